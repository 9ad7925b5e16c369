// The single tuple list: exactly one tuple of any dimension count, the value of a tuple
// expression, with its cursor and its index. The tuple is given at construction and never
// changes; it is read through a cursor (the list has no random access).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "tuples/OVRASmallTupleIndex.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

//! A list of exactly one tuple.
class OVRASingleTupleList : public OVRATupleList {
public:
    //! The tuple of the first `count` members of `members`, on `connection`.
    OVRASingleTupleList(OVRAConnection* connection, const BRNSmartPointer<OVRAMember>* members, uint32_t count);
    //! A copy of another single list's tuple on that list's connection; a list of another
    //! kind is the internal error.
    explicit OVRASingleTupleList(OVRATupleList& list);

    //! A new cursor at `position`, not checked here.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    //! A new index of the list.
    BRNSmartPointer<OVRATupleIndex> GetTupleIndex() override;
    uint32_t ListType() override { return SINGLE_TUPLE_LIST; }
    //! Entry i is member i's dimension; an empty tuple is the internal error.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    //! Entry i is member i's hierarchy; an empty tuple is the internal error.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! The hash of the tuple's members, computed once.
    uint32_t GetHash() override;
    //! 1 for a single list whose tuple agrees member by member.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    uint32_t FindMaxCount(uint32_t) override { return 0; }
    //! Inserts the level of each member whose hierarchy is not parent-child; an empty
    //! tuple is the internal error.
    void CollectLevels(std::set<OVRALevel*>& levels) override;
    //! 1 when ordinal 0 lies in [first, end) and every non-null member of `tuple` is the
    //! member at its dimension; then 0 is appended to `positions` when given.
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    //! Prints the header and the members.
    void Dump(uint32_t indent) override;
    //! Sets bit `offset` when the run holds the tuple and a member's calculation is
    //! suppressed (and in `tagged` when a member is tagged too); a run beyond the tuple is
    //! the internal error.
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override;
    const char* TypeName() override { return "Single"; }

    //! The tuple, DimensionCount members.
    const BRNSmartPointer<OVRAMember>* Members() const { return m_tuple.data(); }

private:
    //! The internal error when the tuple is empty.
    void CheckNotEmpty(const char* operation) const;

    std::vector<BRNSmartPointer<OVRAMember>> m_tuple;
};

//! The cursor of a single list.
class OVRASingleTupleRef : public OVRATupleRef {
public:
    OVRASingleTupleRef(OVRASingleTupleList* list, uint32_t position);

    uint32_t ListType() override { return SINGLE_TUPLE_LIST; }
    BRNSmartPointer<OVRATupleRef> Clone() override;
    void operator++() override;
    //! Moves to `position`; past the tuple is the internal error.
    void Goto(uint32_t position) override;
    OVRATupleList* TupleList() override { return m_list; }
    //! Copies the whole tuple.
    void Tuple(BRNSmartPointer<OVRAMember>* out) override;
    //! Pushes the members from the last dimension to the first.
    void PushQueryDomain(OVRAQuery* query) override;
    //! Hands the tuple's member at the searched dimension to the search, as ordinal 0.
    int GetAncestors(OVRAGetAncestorHelper& helper) override;
    using OVRATupleRef::GetAncestors;

private:
    OVRASingleTupleList* List() const { return static_cast<OVRASingleTupleList*>(m_list); }
};

//! The index of a single list: every ordering is the one ordinal 0.
class OVRASingleTupleIndex : public OVRASmallTupleIndex {
public:
    //! An index of `list`, which it keeps alive.
    explicit OVRASingleTupleIndex(OVRASingleTupleList* list);

    void DefaultOrder(int main) override;
    //! DefaultOrder (1).
    void ChildrenOrder(OVRAQuery* query) override;
    //! DefaultOrder (1).
    void HierarchicalValueOrder(OVRAQuery* query, int ascending, uint64_t position) override;
    //! Copies the tuple, whatever the position.
    void Tuple(uint32_t position, BRNSmartPointer<OVRAMember>* out) override;
    OVRATupleList* TupleList() override { return m_list.get(); }

private:
    BRNSmartPointer<OVRASingleTupleList> m_list;
};
