// Lists that stand for tuples they have not listed yet. OVRADeferredTupleList is the base
// of such lazy lists: its tuples live in a second list, the expanded list, that the kind
// makes on first demand, and nearly every operation is answered by that list.
// OVRAMembersTupleList is the one kind: all members of a dimension, hierarchy, level or
// depth as a one-dimension list, listed (once) only when a caller needs the tuples. Its
// dimension, hierarchy, equality, largest count and debug print come from the element
// alone and never list the members.
//
// A members list holds its element and, once expanded, the simple list of the members;
// it never goes back. Cursors of a members list are cursors of the expanded list. A list
// is used by one thread at a time; the expansion takes no lock.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAElement.h"
#include "tuples/OVRATupleList.h"

//! A list whose tuples are those of an expanded list made on first demand.
class OVRADeferredTupleList : public OVRATupleList {
public:
    explicit OVRADeferredTupleList(OVRAConnection* connection) : OVRATupleList(connection) {}

    //! The expanded list's cursor at `position`.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    //! The expanded list's index.
    BRNSmartPointer<OVRATupleIndex> GetTupleIndex() override;
    //! The expanded list's size.
    uint32_t Size() override;
    //! The expanded list's.
    uint32_t DimensionCount() override;
    //! The expanded list's.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    //! The expanded list's.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! The expanded list's.
    uint32_t GetHash() override;
    //! The expanded list's.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    //! The expanded list's.
    uint32_t FindMaxCount(uint32_t depth) override;
    //! The expanded list's.
    void CollectLevels(std::set<OVRALevel*>& levels) override;
    //! The expanded list's.
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    //! The expanded list's.
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override;
    const char* TypeName() override { return "Deferred"; }

    //! The list of the tuples, made on the first call and kept.
    virtual BRNSmartPointer<OVRATupleList> GetExpandedTupleListPtr() = 0;
};

//! The members of a dimension, hierarchy, level or depth, listed when first needed.
class OVRAMembersTupleList : public OVRADeferredTupleList {
public:
    //! The members of `element` (a dimension, hierarchy, level or depth; anything else is the
    //! internal error), at most `memberLimit` of them, on `connection`.
    OVRAMembersTupleList(OVRAConnection* connection, BRNSmartPointer<OVRAElement> element, uint32_t memberLimit);

    uint32_t ListType() override { return MEMBERS_TUPLE_LIST; }
    const char* TypeName() override { return "Members"; }
    //! 1.
    uint32_t DimensionCount() override { return 1; }
    //! The element's dimension.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    //! The element's hierarchy; a dimension is the internal error.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! 0.
    uint32_t FindMaxCount(uint32_t) override { return 0; }
    //! 1 for a members list of an equal element with the same limit; neither list is expanded.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    //! "MembersTL (Expanded:T|F):", the element, then the expanded list when there is one.
    void Dump(uint32_t indent) override;
    //! The simple list of the element's members, listed on the first call.
    BRNSmartPointer<OVRATupleList> GetExpandedTupleListPtr() override;

    //! The element whose members the list holds.
    const BRNSmartPointer<OVRAElement>& Element() const { return m_element; }
    //! The most members listed.
    uint32_t MemberLimit() const { return m_memberLimit; }
    //! 1 once the members are listed.
    int IsExpanded() const { return m_expanded ? 1 : 0; }
    //! `list` as a members list; another kind is the internal error.
    static BRNSmartPointer<OVRAMembersTupleList> MembersTupleListPtr(const BRNSmartPointer<OVRATupleList>& list);

private:
    BRNSmartPointer<OVRAElement> m_element;
    uint32_t m_memberLimit;
    BRNSmartPointer<OVRATupleList> m_expanded;  //!< null until first needed
};
