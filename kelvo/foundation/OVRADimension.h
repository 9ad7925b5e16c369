// OVRADimension: one axis of analysis of a cube (time, measures, products), grouping the
// hierarchies that cut the cube along it. The adapter derives from it, adds it to its cube
// and adds its hierarchies; hierarchies are numbered across the whole cube in the order
// they are added. The dimension also collects its dimension properties, each joining the
// like-named level properties of its levels.
//
// The dimension holds its hierarchies through smart pointers and owns its dimension
// properties; both point back to it with plain pointers, so no count cycle arises.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAElement.h"

class OVRABuiltInLevelProperty;
class OVRADimensionProperty;
class OVRALevelProperty;
class OVRAString;

//! A dimension of a cube.
class OVRADimension : public OVRAElement {
public:
    //! A dimension without a name (the empty text) and without flags.
    explicit OVRADimension(OVRAConnection* connection);
    //! A dimension named `name` (interned in the connection) with its kind flags.
    OVRADimension(OVRAConnection* connection, const I18NString& name, int isTime, int isMeasure, int isCurrency);
    //! Releases the hierarchies and deletes the dimension properties.
    ~OVRADimension() override;
    OVRADimension(const OVRADimension&) = delete;
    OVRADimension& operator=(const OVRADimension&) = delete;

    //! Always DIMENSION_ELEMENT.
    ElementType GetType() override;
    //! This dimension.
    OVRADimension* DimensionPtr() override;

    // --- hierarchies -----------------------------------------------------------------------
    //! Non-zero when `other` is this very dimension.
    virtual int IsEqual(BRNSmartPointer<OVRADimension> other);
    //! Appends a hierarchy and numbers it after every hierarchy of the connection's cube.
    //! Without a connection, a cube or a hierarchy it is the internal error and nothing changes.
    virtual void AddHierarchy(BRNSmartPointer<OVRAHierarchy> hierarchy);
    //! Appends the hierarchies to `out`, in the order they were added.
    virtual void GetHierarchyList(std::vector<BRNSmartPointer<OVRAHierarchy>>& out);
    //! The hierarchy list itself.
    virtual std::vector<BRNSmartPointer<OVRAHierarchy>>& GetHierarchyList();
    //! The first hierarchy named exactly `name`; empty when none.
    virtual BRNSmartPointer<OVRAHierarchy> FindHierarchy(const I18NString& name);

    // --- kind ----------------------------------------------------------------------------------
    //! The time flag.
    virtual int IsTime();
    //! The measure flag.
    virtual int IsMeasure();
    //! The currency flag.
    virtual int IsCurrency();
    //! The dimension-type word: measure before time before regular, as the flags answer.
    virtual const I18NString& GetDimensionType();
    //! The default hierarchy's default member; without a default hierarchy, the internal error.
    virtual BRNSmartPointer<OVRAMember> DefaultMember();

    // --- texts and numbers -----------------------------------------------------------------------
    //! The dimension's code for the host: its name.
    virtual const I18NString& GetHALNCode();
    //! Writes the dimension's key for the host: its name.
    virtual void GetHALNKey(I18NString& out);
    //! Writes the dimension's unique name.
    virtual void GetUniqueName(I18NString& out) = 0;
    //! A caption for the alias `alias`; 0 (none) in the base.
    virtual int GetCaption(I18NString& alias, OVRAString& out);
    //! Writes the caption; non-zero when there is one.
    virtual int GetCaption(OVRAString& out) = 0;
    //! Writes the description; non-zero when there is one.
    virtual int GetDescription(OVRAString& out) = 0;
    //! The number of members.
    virtual unsigned GetCardinality() = 0;
    //! The bottom level.
    virtual BRNSmartPointer<OVRALevel> GetLowestLevel() = 0;
    //! Appends the members of every hierarchy, one hierarchy after another.
    virtual void MemberSet(std::vector<BRNSmartPointer<OVRAMember>>& list, unsigned limit);
    //! 0: dimensions are shown.
    virtual int IsHidden();

    // --- the dimension in its cube -----------------------------------------------------------------
    //! The connection the dimension was made on.
    OVRAConnection* Connection() const { return m_connection; }
    //! The dimension's name, as interned.
    const I18NString& GetName() const;
    //! The id of the name in the connection's string set.
    uint32_t GetNameIndex() const { return m_name; }
    //! The position of the dimension in its cube's list.
    unsigned GetIndex() const { return m_index; }
    //! Sets the position (the cube does, when the dimension is added).
    void SetIndex(unsigned index) { m_index = index; }
    //! The default hierarchy; empty until set.
    BRNSmartPointer<OVRAHierarchy> DefaultHierarchy() const;
    //! Replaces the default hierarchy.
    void SetDefaultHierarchy(BRNSmartPointer<OVRAHierarchy> hierarchy);

    // --- dimension properties ------------------------------------------------------------------------
    //! The dimension properties, in the order they were made.
    std::vector<OVRADimensionProperty*>& GetDimensionPropertyList() { return m_dimensionProperties; }
    //! The dimension property named exactly `name` with that system flag; null when none.
    OVRADimensionProperty* GetProperty(const I18NString& name, int system);
    //! Adds `levelProperty` to the dimension property of that name and flag, made when it is
    //! new. The dimension property then owns the level property.
    void AddDimensionProperty(const I18NString& name, int system, OVRALevelProperty* levelProperty);
    //! The same for a built-in level property; a new dimension property is built-in of its kind.
    void AddDimensionProperty(const I18NString& name, int system, OVRABuiltInLevelProperty* levelProperty);
    //! The dimension property of that name id and flag; null when none.
    OVRADimensionProperty* FindProperty(uint32_t nameId, int system) const;

private:
    //! Appends `levelProperty` to the dimension property of that name and flag, made with
    //! `make` (name id, flag) when there is none.
    template <class Make>
    void AddLevelProperty(const I18NString& name, int system, OVRALevelProperty* levelProperty, Make make);

    OVRAConnection* m_connection;
    std::vector<BRNSmartPointer<OVRAHierarchy>> m_hierarchies;
    BRNSmartPointer<OVRAHierarchy> m_defaultHierarchy;
    std::vector<OVRADimensionProperty*> m_dimensionProperties;  //!< owned
    int32_t m_isTime = 0;
    int32_t m_isMeasure = 0;
    int32_t m_isCurrency = 0;
    uint32_t m_name = 0;
    uint32_t m_index = 0;
};
