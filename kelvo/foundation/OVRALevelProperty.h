// Level properties: a property that the members of one level carry (a key, a colour, a
// population). The adapter makes OVRALevelProperty for the properties its data source
// defines and hands each to its dimension (OVRADimension::AddDimensionProperty), which
// joins the like-named level properties of its levels under one dimension property; from
// then on that dimension property owns the level property. OVRABuiltInLevelProperty is
// the kind the toolkit answers itself from the member's own texts.
//
// A level property reaches its dimension through its dimension property; until the
// dimension links them, the operations that need the link are the internal error.
#pragma once

#include <cstdint>

#include "foundation/OVRAProperty.h"

class OVRAConnection;

//! The kind of a built-in property: which of the member's own texts it answers.
enum BuiltIn_e : int32_t {
    BUILT_IN_TEXT = 0,     //!< the member's built-in property text
    BUILT_IN_CAPTION = 1,  //!< the member's caption
};

//! A property of the members of one level.
class OVRALevelProperty : public OVRAProperty {
public:
    //! A property of the level whose name has id `levelNameId` in the connection's string set.
    OVRALevelProperty(unsigned levelNameId, BRNDBDatatype dataType, const I18NString& format, int visible);
    ~OVRALevelProperty() override;

    //! The dimension property's name; the level is not used.
    void GetName(BRNSmartPointer<OVRALevel> level, I18NString& out) override;
    //! The data type given at construction.
    BRNDBDatatype GetDataType() override;
    //! The data type given at construction.
    BRNDBDatatype GetBaseType() override;
    //! The format text; the member is not used.
    void GetFormat(BRNSmartPointer<OVRAMember> member, I18NString& out) override;
    //! The dimension's unique name, then the level and the property as bracketed parts.
    void GetUniqueName(I18NString& out) override;
    //! The level name id.
    unsigned GetLevelNameIndex() override;
    //! Appends the level-property marker, the dimension's element index, the dimension
    //! property's name id and system flag, and the level name id.
    void Encode(OVRAQuery* query) override;
    //! The member's own value of this property when it is of the property's dimension, else the null result.
    BRNSmartPointer<OVRAResult> Evaluate(BRNSmartPointer<OVRAMember> member) override;
    //! The dimension property's dimension; empty while the property is not linked.
    BRNSmartPointer<OVRADimension> Dimension() override;
    //! 1.
    int GetNullable() override;
    //! The empty text.
    const I18NString& GetRole() override;
    //! The visible flag given at construction.
    int GetVisible() override;
    //! Whether `a` is of the property's dimension and `b` is the property's level, where given.
    int CheckConstraints(BRNSmartPointer<OVRAElement> a, BRNSmartPointer<OVRAElement> b) override;
    //! This property.
    OVRALevelProperty* LevelPropertyPtr() override;

    //! Links the property to the dimension property that owns it (the dimension does).
    void SetDimensionProperty(OVRADimensionProperty* property) { m_dimensionProperty = property; }
    //! The dimension property; null until linked.
    OVRADimensionProperty* DimensionProperty() const { return m_dimensionProperty; }
    //! The connection of the dimension.
    OVRAConnection* Connection();
    //! 1 when both belong to equal dimension properties and the same level name.
    int IsEqual(OVRALevelProperty* other);

protected:
    //! The dimension property, or the internal error naming `operationName` while unlinked.
    OVRADimensionProperty* RequireDimensionProperty(const char* operationName) const;

private:
    I18NString m_format;
    BRNDBDatatype m_dataType;
    int32_t m_visible;
    OVRADimensionProperty* m_dimensionProperty = nullptr;  //!< not owned: it owns this property
    uint32_t m_levelNameId;
};

//! A level property that the toolkit answers from the member's own caption or text.
class OVRABuiltInLevelProperty : public OVRALevelProperty {
public:
    OVRABuiltInLevelProperty(unsigned levelNameId, BRNDBDatatype dataType, const I18NString& format, int visible,
                             BuiltIn_e kind);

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

    // What both built-in kinds (level and dimension) answer alike.
    //! The built-in name of a property of `kind` of `dimension` for `level` (may be empty);
    //! an unknown kind is the internal error naming `operationName`.
    static void BuiltInName(BuiltIn_e kind, BRNSmartPointer<OVRADimension> dimension, BRNSmartPointer<OVRALevel> level,
                            I18NString& out, const char* operationName);
    //! The role text of `kind`; an unknown kind is the internal error naming `operationName`.
    static const I18NString& BuiltInRole(BuiltIn_e kind, const char* operationName);
    //! The value of a property of `kind` for `member`; an unknown kind is the internal error
    //! naming `operationName`.
    static BRNSmartPointer<OVRAResult> BuiltInEvaluate(BuiltIn_e kind, BRNSmartPointer<OVRAMember> member,
                                                       const char* operationName);

private:
    BuiltIn_e m_kind;
};
