// Levels and depths: how a hierarchy is divided. A level-based hierarchy has levels,
// numbered from 0 at the top; OVRALevel is the abstract level the adapter derives from,
// and OVRANullLevel the hierarchy's placeholder level, which no member lies on. A
// parent-child hierarchy has no levels: it is divided into depths counted from its roots,
// and OVRADepth is the toolkit's own element for one depth, made anew at every request.
//
// Levels and depths point back to their hierarchy with a plain pointer: the hierarchy
// holds its levels, and a depth's caller holds the depth while the hierarchy lives.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAElement.h"

class OVRAProperty;
class OVRAString;

//! The date kind of a level; any other value means the level is no date level.
enum dateLevel_e : int {
    DATE_LEVEL_NONE = 0,
    DATE_LEVEL_YEAR = 1,
    DATE_LEVEL_QUARTER = 2,
    DATE_LEVEL_MONTH = 3,
    DATE_LEVEL_WEEK = 4,
};

//! The abstract level of a level-based hierarchy.
class OVRALevel : public OVRAElement {
public:
    //! A level of `hierarchy` (which holds it) at `ordinal`; interns `name` in the connection.
    OVRALevel(OVRAHierarchy* hierarchy, unsigned ordinal, const I18NString& name, dateLevel_e kind);
    //! Releases the ordinal result.
    ~OVRALevel() override;

    //! Always LEVEL_ELEMENT.
    ElementType GetType() override;
    //! This level.
    OVRALevel* LevelPtr() override;

    //! The level's position in its hierarchy: 0 for the top level.
    virtual unsigned Ordinal();
    //! The ordinal as a numeric result, made once; callers must not change it.
    virtual BRNSmartPointer<OVRAResult> OrdinalResult();
    //! 1: a level of the hierarchy (the null level answers 0).
    virtual int IsValid();
    //! Appends the level's members in hierarchy order, while the list holds fewer than `limit`.
    virtual void MemberSet(std::vector<BRNSmartPointer<OVRAMember>>& list, unsigned limit);
    //! Non-zero when `other` is this very level.
    virtual int IsEqual(BRNSmartPointer<OVRALevel> other);
    //! The level's code for the host: its name.
    virtual const I18NString& GetHALNCode();
    //! Writes the level's key for the host: its name.
    virtual void GetHALNKey(I18NString& out);
    //! The number of members on the level.
    virtual unsigned GetCardinality() = 0;
    //! Writes the level's unique name; non-zero when it wrote one.
    virtual int GetUniqueName(I18NString& out) = 0;
    //! Writes the caption; non-zero when there is one.
    virtual int GetCaption(OVRAString& out) = 0;
    //! Writes the description; non-zero when there is one.
    virtual int GetDescription(OVRAString& out) = 0;
    //! Appends the level's properties, or only `property` when it is given and the level has it.
    virtual void GetPropertyList(std::vector<OVRAProperty*>& properties, OVRAProperty* property) = 0;
    //! 0: levels are shown.
    virtual int IsHidden();

    //! Replaces the ordinal.
    void SetOrdinal(unsigned ordinal) { m_ordinal = ordinal; }
    //! The hierarchy the level belongs to.
    BRNSmartPointer<OVRAHierarchy> Hierarchy() const;
    //! The hierarchy's dimension.
    BRNSmartPointer<OVRADimension> Dimension() const;
    //! The hierarchy's connection.
    OVRAConnection* Connection() const;
    //! The level's name, as interned.
    const I18NString& GetName() const;
    //! The id of the name in the connection's string set.
    uint32_t GetNameIndex() const { return m_name; }
    //! The date kind.
    dateLevel_e GetDateLevel() const { return m_dateLevel; }

private:
    OVRAHierarchy* m_hierarchy;  //!< not owned: the hierarchy holds the level
    uint32_t m_ordinal;
    uint32_t m_name;
    dateLevel_e m_dateLevel;
    BRNSmartPointer<OVRAResult> m_ordinalResult;
};

//! The placeholder level of a hierarchy: ordinal 0, no name, not valid, no members.
class OVRANullLevel : public OVRALevel {
public:
    //! The null level of `hierarchy`, which holds it.
    explicit OVRANullLevel(OVRAHierarchy* hierarchy);

    //! Writes "NULL".
    char* Dump(char* buffer) override;
    //! The internal error: only valid levels have a cardinality.
    unsigned GetCardinality() override;
    //! 0, nothing written.
    int GetUniqueName(I18NString& out) override;
    //! 0, nothing written.
    int GetCaption(OVRAString& out) override;
    //! 0, nothing written.
    int GetDescription(OVRAString& out) override;
    //! Adds nothing.
    void GetPropertyList(std::vector<OVRAProperty*>& properties, OVRAProperty* property) override;
    //! 0.
    int IsValid() override;
};

//! One depth of a parent-child hierarchy: the members with that many ancestors.
class OVRADepth : public OVRAElement {
public:
    //! The depth `depth` of `hierarchy`; the caller holds the depth, the hierarchy outlives it.
    OVRADepth(OVRAHierarchy* hierarchy, unsigned depth);
    //! Releases the depth result.
    ~OVRADepth() override;

    //! Always DEPTH_ELEMENT.
    ElementType GetType() override;
    //! Writes "D[<dimension index>.<hierarchy index> <depth>]"; a null buffer is the internal error.
    char* Dump(char* buffer) override;
    //! The hierarchy.
    OVRAHierarchy* HierarchyPtr() override;
    //! This depth.
    OVRADepth* DepthPtr() override;
    //! Appends the members at this depth below each root, while the list holds fewer than `limit`.
    virtual void MemberSet(std::vector<BRNSmartPointer<OVRAMember>>& list, unsigned limit);

    //! The hierarchy.
    BRNSmartPointer<OVRAHierarchy> Hierarchy() const;
    //! The number of ancestors of the members it stands for.
    unsigned GetDepth() const { return m_depth; }
    //! The depth as a numeric result, made once; callers must not change it.
    BRNSmartPointer<OVRAResult> DepthResult();

private:
    uint32_t m_depth;
    OVRAHierarchy* m_hierarchy;  //!< not owned
    BRNSmartPointer<OVRAResult> m_depthResult;
};
