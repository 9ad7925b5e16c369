// Dimension properties: the property of a whole dimension, joining the like-named level
// properties of its levels. The dimension makes one for each pair of name and system flag
// the first time a level property of that pair is added (OVRADimension::AddDimensionProperty)
// and owns it; the dimension property owns its level properties. A member answers the
// dimension property through the level property of its own level.
//
// OVRABuiltInDimensionProperty is the dimension-wide form of a built-in level property: it
// asks the member directly, without looking for a level property.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAProperty.h"

//! The property of a whole dimension.
class OVRADimensionProperty : public OVRAProperty {
public:
    //! A property of `dimension` (which owns it; only a plain pointer is kept) named by the
    //! string-set id `nameId`, with the system flag.
    OVRADimensionProperty(OVRADimension* dimension, unsigned nameId, int system);
    //! Deletes the level properties.
    ~OVRADimensionProperty() override;

    //! The text of the name id; the level is not used.
    void GetName(BRNSmartPointer<OVRALevel> level, I18NString& out) override;
    //! The data type its level properties share; 22 when they differ, 0 when there are none.
    BRNDBDatatype GetDataType() override;
    //! Its own GetDataType.
    BRNDBDatatype GetBaseType() override;
    //! The format of the level property of `member`'s level; the empty text when there is none.
    void GetFormat(BRNSmartPointer<OVRAMember> member, I18NString& out) override;
    //! The dimension's unique name followed by the bracketed property name.
    void GetUniqueName(I18NString& out) override;
    //! Appends the dimension-property marker, the dimension's element index, the name id and
    //! the system flag, which tells apart two properties of one name.
    void Encode(OVRAQuery* query) override;
    //! The value of the level property of `member`'s level, or a calculated member's own
    //! value; the null result for a member of another dimension or of a level without this
    //! property.
    BRNSmartPointer<OVRAResult> Evaluate(BRNSmartPointer<OVRAMember> member) override;
    //! The dimension.
    BRNSmartPointer<OVRADimension> Dimension() override;
    //! 1.
    int GetNullable() override;
    //! The empty text.
    const I18NString& GetRole() override;
    //! 1.
    int GetVisible() override;
    //! Whether `a` is of the property's dimension, where given; `b` is not looked at.
    int CheckConstraints(BRNSmartPointer<OVRAElement> a, BRNSmartPointer<OVRAElement> b) override;
    //! This property.
    OVRADimensionProperty* DimensionPropertyPtr() override;
    //! The level property of `level` (of level name id 0 for an empty level); null when none.
    virtual OVRALevelProperty* GetLevelProperty(BRNSmartPointer<OVRALevel> level);

    //! The id of the property's name in the connection's string set.
    unsigned GetNameIndex() const { return m_nameId; }
    //! The system flag.
    int GetSystem() const { return m_system; }
    //! The level properties, one per level that has the property; owned.
    std::vector<OVRALevelProperty*>& GetLevelPropertyList() { return m_levelProperties; }
    //! The text of the name id.
    const I18NString& GetName() const;
    //! The dimension's connection.
    OVRAConnection* Connection() const;
    //! 1 when both belong to equal dimensions and have the same name id and system flag.
    int IsEqual(OVRADimensionProperty* other);
    //! The level property of the level named exactly `levelName`; null when none.
    OVRALevelProperty* FindLevelProperty(const I18NString& levelName);
    //! The first level property of that level name id; null when none.
    OVRALevelProperty* FindLevelPropertyById(uint32_t levelNameId) const;

protected:
    //! The level a member answers this property on: none in a parent-child hierarchy.
    static BRNSmartPointer<OVRALevel> MemberLevel(BRNSmartPointer<OVRAMember> member);

private:
    uint32_t m_nameId;
    int32_t m_system;
    std::vector<OVRALevelProperty*> m_levelProperties;  //!< owned
    OVRADimension* m_dimension;                         //!< not owned: it owns this property
};

//! The dimension-wide form of a built-in level property.
class OVRABuiltInDimensionProperty : public OVRADimensionProperty {
public:
    OVRABuiltInDimensionProperty(OVRADimension* dimension, unsigned nameId, int system, BuiltIn_e kind);

    using OVRADimensionProperty::GetName;
    //! The level's caption (the hierarchy's for an invalid level), a blank and the kind's word.
    void GetName(BRNSmartPointer<OVRALevel> level, I18NString& out) override;
    //! The kind's role text.
    const I18NString& GetRole() override;
    //! The member's caption or built-in text as a string result; the null result when it has none.
    BRNSmartPointer<OVRAResult> Evaluate(BRNSmartPointer<OVRAMember> member) override;
    //! 0: built-in properties are not listed among their dimension's properties.
    int GetVisibleDimensionProperty() override;

    //! The kind.
    BuiltIn_e GetKind() const { return m_kind; }

private:
    BuiltIn_e m_kind;
};
