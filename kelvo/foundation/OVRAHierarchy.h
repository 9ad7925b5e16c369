// OVRAHierarchy: one hierarchy of a dimension. It holds its levels (a parent-child
// hierarchy has depths instead), its root members and its default member, and makes on
// first request the placeholders that stand for missing positions in it: the null, error,
// no- and dummy-calculated members, the null level, and one filler member per level. The
// adapter derives from it, adds its levels and roots, and answers the few operations only
// the data source knows (unique name, caption, description, cardinality, hash key, dump).
//
// Ragged hierarchies may ask for surrogate roots: a member below the top level that has no
// parent is hung under the filler of the level above it, fillers chain up to a top-level
// filler, and that filler takes the member's place among the roots.
//
// The hierarchy holds everything it lists through smart pointers; levels, placeholders and
// fillers point back to it, and it to its dimension, with plain pointers.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAElement.h"
#include "foundation/OVRALevel.h"

class OVRAString;

//! A hierarchy of a dimension.
class OVRAHierarchy : public OVRAElement {
public:
    //! A hierarchy of `dimension` (which holds it) named `name`, with its shape flags;
    //! note that multi-root comes before parent-child.
    OVRAHierarchy(OVRADimension* dimension, const I18NString& name, int balanced, int ragged, int network,
                  int multiRoot, int parentChild);
    //! Releases levels, default member, roots, placeholders and fillers.
    ~OVRAHierarchy() override;

    //! Always HIERARCHY_ELEMENT.
    ElementType GetType() override;
    //! This hierarchy.
    OVRAHierarchy* HierarchyPtr() override;

    // --- structure --------------------------------------------------------------------------
    //! The level list itself, in ordinal order; the adapter adds its levels through it.
    virtual std::vector<BRNSmartPointer<OVRALevel>>& GetLevelList();
    //! A new depth of this hierarchy at every call.
    virtual BRNSmartPointer<OVRADepth> GetDepth(unsigned depth);
    //! The default member: the one set, else the first root (the null member without roots), kept.
    virtual BRNSmartPointer<OVRAMember> DefaultMember();
    //! 1.
    virtual int IsDefaultHierarchy();
    //! The ragged flag.
    virtual int IsRagged();
    //! 0.
    virtual int IsJagged();
    //! The network flag.
    virtual int IsNetwork();
    //! The balanced flag.
    virtual int IsBalanced();
    //! The multi-root flag.
    virtual int IsMultiRoot();
    //! The parent-child flag.
    virtual int IsParentChild();
    //! The root list itself, after surrogate roots are inserted when they are required.
    virtual std::vector<BRNSmartPointer<OVRAMember>>& GetRootMemberList();
    //! Non-zero when `other` is this very hierarchy.
    virtual int IsEqual(BRNSmartPointer<OVRAHierarchy> other);
    //! Appends the whole hierarchy in hierarchy order, each root followed by its subtree,
    //! while the list holds fewer than `limit` members.
    virtual void MemberSet(std::vector<BRNSmartPointer<OVRAMember>>& list, unsigned limit);

    // --- texts and numbers --------------------------------------------------------------------
    //! The hierarchy's code for the host: its name.
    virtual const I18NString& GetHALNCode();
    //! Writes the hierarchy's key for the host: its name.
    virtual void GetHALNKey(I18NString& out);
    //! Writes the hierarchy's unique name.
    virtual void GetUniqueName(I18NString& out) = 0;
    //! The same unique name; the number is not used.
    virtual void GetUniqueName(I18NString& out, int unused);
    //! The number of members.
    virtual unsigned GetCardinality() = 0;
    //! A caption for the alias `alias`; 0 (none) in the base.
    virtual int GetCaption(I18NString& alias, OVRAString& out);
    //! Writes the caption; non-zero when there is one.
    virtual int GetCaption(OVRAString& out) = 0;
    //! Writes the description; non-zero when there is one.
    virtual int GetDescription(OVRAString& out) = 0;
    //! The hierarchy's key in hashes.
    virtual uint32_t GetHashIndex() = 0;
    //! 0: hierarchies are shown.
    virtual int IsHidden();
    //! Non-zero when parentless members below the top level need surrogate roots; 0 in the base.
    virtual int RequiresSurrogateRoots();

    // --- the hierarchy in its cube -------------------------------------------------------------
    //! Sets the position of the hierarchy among all hierarchies of its cube.
    void SetIndex(unsigned index) { m_index = index; }
    //! The position of the hierarchy among all hierarchies of its cube; 0 until set.
    unsigned GetIndex() const { return m_index; }
    //! The dimension the hierarchy belongs to.
    BRNSmartPointer<OVRADimension> Dimension() const;
    //! The dimension's connection.
    OVRAConnection* Connection() const;
    //! The hierarchy's name, as interned.
    const I18NString& GetName() const;
    //! The id of the name in the connection's string set.
    uint32_t GetNameIndex() const { return m_name; }

    // --- levels --------------------------------------------------------------------------------
    //! The top level; empty for a parent-child hierarchy, the null level when there are no levels.
    BRNSmartPointer<OVRALevel> RootLevel();
    //! The level of ordinal `i`, or in a parent-child hierarchy a new depth `i`. An index
    //! beyond the levels is reported and answers the null level.
    BRNSmartPointer<OVRAElement> Levels(unsigned i);
    //! The first level named exactly `name`; empty when none and in a parent-child hierarchy.
    BRNSmartPointer<OVRALevel> FindLevel(const I18NString& name);
    //! The first level of date kind `kind`; reported and the null level when none; empty in
    //! a parent-child hierarchy.
    BRNSmartPointer<OVRALevel> DateLevel(dateLevel_e kind);
    //! Appends the levels in order; nothing for a parent-child hierarchy.
    void GetLevelList(std::vector<BRNSmartPointer<OVRALevel>>& out);

    // --- members -------------------------------------------------------------------------------
    //! Replaces the default member.
    void SetDefaultMember(BRNSmartPointer<OVRAMember> member);
    //! Appends a root member.
    void AddRootMember(BRNSmartPointer<OVRAMember> member);
    //! The placeholder of a missing member, made once.
    BRNSmartPointer<OVRAMember> NullMember();
    //! The placeholder of a position whose evaluation failed, made once.
    BRNSmartPointer<OVRAMember> ErrorMember();
    //! The placeholder that explicitly stands for no member, made once.
    BRNSmartPointer<OVRAMember> NoMember();
    //! The placeholder of the hierarchy while a calculated member is evaluated, made once.
    BRNSmartPointer<OVRAMember> DummyCalcMember();
    //! The placeholder level, made once.
    BRNSmartPointer<OVRALevel> NullLevel();
    //! The filler member of the level of that ordinal. The fillers are made once, for the
    //! levels there are at the first request; an ordinal beyond them is the internal error.
    BRNSmartPointer<OVRAMember> GetFillerMember(unsigned levelOrdinal);
    //! The filler member of `level`'s ordinal.
    BRNSmartPointer<OVRAMember> GetFillerMember(BRNSmartPointer<OVRALevel> level);

protected:
    //! The filler of the level just above `member`'s; a top-level member is the internal error.
    BRNSmartPointer<OVRAMember> FindSurrogateParent(BRNSmartPointer<OVRAMember> member);
    //! Hangs `member` under its surrogate parent, links the fillers above it, and answers
    //! the top-level filler of the chain.
    BRNSmartPointer<OVRAMember> FindOrCreateSurrogateRoot(BRNSmartPointer<OVRAMember> member);
    //! Replaces every root below the top level by its top-level filler, listing each root once.
    void InsertSurrogateRootMembers();

private:
    //! The report of a level index or date kind that the hierarchy has no level for.
    void ReportMissingLevel(const char* operationName, int number);
    //! The placeholder in `slot`, made with `make` on first request.
    template <class Make>
    BRNSmartPointer<OVRAMember> Placeholder(BRNSmartPointer<OVRAMember>& slot, Make make);

    std::vector<BRNSmartPointer<OVRAMember>> m_fillerMembers;
    BRNSmartPointer<OVRAMember> m_nullMember;
    BRNSmartPointer<OVRALevel> m_nullLevel;
    BRNSmartPointer<OVRAMember> m_errorMember;
    BRNSmartPointer<OVRAMember> m_noMember;
    BRNSmartPointer<OVRAMember> m_dummyCalcMember;
    OVRADimension* m_dimension;  //!< not owned: the dimension holds the hierarchy
    uint32_t m_name;
    std::vector<BRNSmartPointer<OVRAMember>> m_rootMembers;
    BRNSmartPointer<OVRAMember> m_defaultMember;
    std::vector<BRNSmartPointer<OVRALevel>> m_levels;
    int32_t m_balanced;
    int32_t m_ragged;
    int32_t m_network;
    int32_t m_parentChild;
    int32_t m_multiRoot;
    uint32_t m_index = 0;
};
