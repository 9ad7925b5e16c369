// The simple tuple list: any number of one-dimension tuples as a plain member array, with
// its cursor and its index. It is the list of a one-dimension set, the expansion of a
// members list and the union of one-dimension simple and single lists.
//
// The list keeps its ordinals in member order (the search order), sorted on the first
// search or default ordering and kept until the next AddTuple; AddTuple also forgets the
// hash, so a list appended to in place answers for what it now holds. The index adds the
// hierarchical value order of one dimension: parents before their children, siblings by
// value, and the positions no ancestor list covers (calculated and invalid members) after
// all others, by value.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "tuples/OVRASmallTupleIndex.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

//! A list of one-dimension tuples in one member array.
class OVRASimpleTupleList : public OVRATupleList {
public:
    //! The tuples of the first `count` members of `members` (none for an empty list), on `connection`.
    OVRASimpleTupleList(OVRAConnection* connection, const BRNSmartPointer<OVRAMember>* members, uint32_t count);
    //! A copy of another simple list's members on that list's connection; a list of another
    //! kind is the internal error.
    explicit OVRASimpleTupleList(OVRATupleList& list);
    //! The union of one-dimension simple and single lists, in order, on the first list's
    //! connection; no list, another kind or another dimension count is the internal error.
    explicit OVRASimpleTupleList(const std::vector<BRNSmartPointer<OVRATupleList>>& lists);

    //! A new cursor at `position`, not checked here.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    //! A new index of the list.
    BRNSmartPointer<OVRATupleIndex> GetTupleIndex() override;
    uint32_t ListType() override { return SIMPLE_TUPLE_LIST; }
    //! The first member's dimension; an empty list is the internal error.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    //! The first member's hierarchy; an empty list is the internal error.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! Appends the tuple's only member; the hash and the search order are made anew when
    //! next asked for.
    void AddTuple(const BRNSmartPointer<OVRAMember>* tuple) override;
    //! The member at `ordinal`; past the end or a dimension other than 0 is the internal error.
    BRNSmartPointer<OVRAMember> Member(uint32_t ordinal, uint32_t dimension) override;
    //! out[0] = Member (ordinal, 0).
    void Tuple(uint32_t ordinal, BRNSmartPointer<OVRAMember>* out) override;
    //! The hash of the members in list order, computed once per content.
    uint32_t GetHash() override;
    //! 1 for a simple list with as many members, pairwise equal.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    uint32_t FindMaxCount(uint32_t) override { return 0; }
    //! Inserts every member's level unless the members are of a parent-child hierarchy; an
    //! empty list is the internal error.
    void CollectLevels(std::set<OVRALevel*>& levels) override;
    //! 1 when the member occurs at an ordinal in [first, end); a null member matches every
    //! ordinal of the range. An empty list is the internal error.
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    //! 1 when every member has the first member's parent (roots share having none); 0 when empty.
    int HasCommonParent() override;
    //! 1 when some member is calculated.
    int HasCalculation() override;
    //! Prints the header and the members with their ordinals.
    void Dump(uint32_t indent) override;
    //! Marks the ordinals of the run whose member's calculation is suppressed (and tagged);
    //! a run beyond the end is the internal error.
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override;
    const char* TypeName() override { return "Simple"; }

    //! The members in list order.
    const std::vector<BRNSmartPointer<OVRAMember>>& Members() const { return m_members; }
    //! The ordinals sorted stably by member order, made when first asked for after a change.
    const std::vector<uint32_t>& SearchOrder();

private:
    std::vector<BRNSmartPointer<OVRAMember>> m_members;
    std::vector<uint32_t> m_searchOrder;  //!< empty until SearchOrder after a change
};

//! The cursor of a simple list.
class OVRASimpleTupleRef : public OVRATupleRef {
public:
    OVRASimpleTupleRef(OVRASimpleTupleList* list, uint32_t position);

    uint32_t ListType() override { return SIMPLE_TUPLE_LIST; }
    BRNSmartPointer<OVRATupleRef> Clone() override;
    void operator++() override;
    //! Moves to `position`; past the end is the internal error.
    void Goto(uint32_t position) override;
    OVRATupleList* TupleList() override { return m_list; }
    //! The member at the position.
    void Tuple(BRNSmartPointer<OVRAMember>* out) override;
    //! Pushes the member at the position.
    void PushQueryDomain(OVRAQuery* query) override;
    //! Hands the members from the position back to ordinal 0 to the search, one by one,
    //! until it stops.
    int GetAncestors(OVRAGetAncestorHelper& helper) override;
    using OVRATupleRef::GetAncestors;

private:
    OVRASimpleTupleList* List() const { return static_cast<OVRASimpleTupleList*>(m_list); }
};

//! The index of a simple list.
class OVRASimpleTupleIndex : public OVRASmallTupleIndex {
public:
    //! An index of `list`, which it keeps alive.
    explicit OVRASimpleTupleIndex(OVRASimpleTupleList* list);

    //! The ordinals by member order, into the main or the second permutation.
    void DefaultOrder(int main) override;
    //! The ordinals by the hierarchy order of their members.
    void ChildrenOrder(OVRAQuery* query) override;
    //! Parents before their descendants and siblings by the value of the fragment at
    //! `position`, over the members that cover the list in hierarchy order (their common
    //! ancestor's descendants, else the common level or the hierarchy), of which only the
    //! list's members and their ancestors are evaluated. Positions the covering members do
    //! not reach follow, by value. An evaluation that meets an invalid member marks the
    //! index failed and leaves the permutation empty; an index already ordered is the
    //! internal error.
    void HierarchicalValueOrder(OVRAQuery* query, int ascending, uint64_t position) override;
    //! The tuple at `position`; past the permutation is the internal error.
    void Tuple(uint32_t position, BRNSmartPointer<OVRAMember>* out) override;
    OVRATupleList* TupleList() override { return m_list.get(); }

private:
    BRNSmartPointer<OVRASimpleTupleList> m_list;
};
