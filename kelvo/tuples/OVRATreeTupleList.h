// OVRATreeTupleList: the storage of tuples of two or more dimensions. The tuples are kept
// as a forest of set-element nodes (OVRASetElem), one depth per dimension and a leaf per
// tuple; a tuple added shares the nodes of the members it has in common with the tuple
// added before it, so a crossjoin-shaped or hierarchized list costs little more than its
// distinct members. Every leaf holds its tuple's ordinal, so the tuples under one node
// are the consecutive ordinals from that node's first leaf on.
//
// OVRATreeTupleRef walks the list leaf by leaf; OVRATreeTupleIndex orders it. Random
// access goes through a table of leaves built on first use; Find through the ordinals in
// member order, also built on first use. Both, and the hash, are dropped when a tuple is
// added, so a list that sets share stays consistent when one of them appends to it.
//
// The list owns its nodes and gives them back to its connection's pool when destroyed;
// it must not outlive its connection. A list belongs to one query on one thread.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "tuples/OVRASetElem.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

class OVRASortHelper;

//! A tuple list kept as a forest of set-element nodes that shares common prefixes.
class OVRATreeTupleList : public OVRATupleList {
public:
    //! An empty list of `dimensionCount` dimensions of `connection`.
    OVRATreeTupleList(OVRAConnection* connection, uint32_t dimensionCount);
    //! Gives every node back to the connection's pool.
    ~OVRATreeTupleList() override;

    // --- the tuple-list interface ----------------------------------------------------------------
    //! A tree cursor at `position`; at or beyond the size is the internal error.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    //! A new tree index on the list.
    BRNSmartPointer<OVRATupleIndex> GetTupleIndex() override;
    uint32_t ListType() override { return TREE_TUPLE_LIST; }
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! Appends a tuple, sharing the members it has in common with the last tuple added.
    void AddTuple(const BRNSmartPointer<OVRAMember>* tuple) override;
    //! The member `level` depths above the leaf of `ordinal`: level 0 is the last
    //! dimension, DimensionCount - 1 the first (the sense the sort helpers pass).
    BRNSmartPointer<OVRAMember> Member(uint32_t ordinal, uint32_t level) override;
    void Tuple(uint32_t ordinal, BRNSmartPointer<OVRAMember>* out) override;
    //! Folds every node's member depth first, so shared nodes count once.
    uint32_t GetHash() override;
    //! 1 when `other` is a tree list whose forest has the same shape and members.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    uint32_t FindMaxCount(uint32_t depth) override;
    void CollectLevels(std::set<OVRALevel*>& levels) override;
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    void Dump(uint32_t indent) override;
    //! A suppressed calculated member at an upper depth marks its whole subtree at once.
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override;
    const char* TypeName() override { return "Tree"; }

    // --- the tree's own ------------------------------------------------------------------------
    //! The first node of the first depth; null while empty.
    OVRASetElem* Roots() const { return m_roots; }
    //! 1 while every chain below the first depth is the only one of its depth.
    uint32_t IsSinglePath() const { return m_singlePath; }
    //! Numbers the leaves in tree order unless they are numbered and `force` is 0; a leaf
    //! count other than the size is the internal error.
    void AssignOrdinals(int force);
    //! The leaf of `ordinal` under `chain`, which has `depth` depths below it, found from the
    //! first-leaf ordinals without the leaf table.
    static OVRASetElem* FindOrdinal(uint32_t ordinal, OVRASetElem* chain, uint32_t depth);
    //! Appends to `out` the ordinals of the tuples under `group` (leaves, each the first
    //! of its node `level` depths up) ordered by `helper`, level by level: runs of equal
    //! members, also from different branches, are ordered together one depth down.
    void MemberSort(OVRASortHelper& helper, const std::vector<OVRASetElem*>& group, uint32_t level,
                    std::vector<uint32_t>& out);
    //! The leaf of `ordinal`, from the leaf table (built when empty).
    OVRASetElem* Leaf(uint32_t ordinal);
    //! The first leaf; null while empty.
    OVRASetElem* FirstLeaf() const;
    //! The first ordinal after the tuples under `node`, which has `depth` depths below it.
    uint32_t EndOrdinal(const OVRASetElem* node, uint32_t depth) const;

private:
    //! Collects the levels of `chain` and, while `more` holds, of the chains below it.
    void SetLevels(OVRASetElem* chain, int& more, uint32_t depth, std::set<OVRALevel*>& levels);
    //! Marks the calculated tuples of `count` from `ordinal` on at `depth` (counted from the
    //! leaves), walking the chain that `starts[depth]` begins.
    void FindCalculatedMembers(uint32_t depth, uint32_t ordinal, uint32_t count, std::vector<OVRASetElem*>& starts,
                               uint32_t first, uint32_t offset, uint32_t size, BRNSmartPointer<OVRAFlags>& calculated,
                               BRNSmartPointer<OVRAFlags>& tagged);
    //! A chain of new nodes for the members of `tuple` from `depth` on under `parent`; its
    //! top node. The leaf it ends in goes to m_lastLeaf.
    OVRASetElem* BuildChain(const BRNSmartPointer<OVRAMember>* tuple, uint32_t depth, OVRASetElem* parent);

    OVRASetElem* m_roots = nullptr;
    OVRASetElem* m_lastLeaf = nullptr;
    uint32_t m_singlePath = 1;
    uint32_t m_ordinalsAssigned = 0;
    std::vector<OVRASetElem*> m_leafTable;  //!< the leaf of each ordinal; empty until needed
    std::vector<uint32_t> m_searchOrder;    //!< the ordinals in member order; empty until the first Find
};

//! A cursor over a tree list: its position and the leaf of its tuple.
class OVRATreeTupleRef : public OVRATupleRef {
public:
    //! A cursor on `list` at `position`, standing on `leaf`.
    OVRATreeTupleRef(OVRATreeTupleList* list, uint32_t position, OVRASetElem* leaf);

    uint32_t ListType() override { return TREE_TUPLE_LIST; }
    BRNSmartPointer<OVRATupleRef> Clone() override;
    //! Steps to the next leaf; past the last the leaf is null and the cursor not valid.
    void operator++() override;
    void Goto(uint32_t position) override;
    OVRATupleList* TupleList() override { return m_list; }
    void Tuple(BRNSmartPointer<OVRAMember>* out) override;
    //! Pushes the leaf's member, then its parent's, so the first dimension's ends on top.
    void PushQueryDomain(OVRAQuery* query) override;
    int GetAncestors(OVRAGetAncestorHelper& helper) override;
    using OVRATupleRef::GetAncestors;

    //! The leaf the cursor stands on; null past the end.
    OVRASetElem* Leaf() const { return m_leaf; }

private:
    OVRASetElem* m_leaf;
};

//! `list` as a tree list; the internal error for another kind.
OVRATreeTupleList* TreeTupleListPtr(const BRNSmartPointer<OVRATupleList>& list);
//! `cursor` as a tree cursor; the internal error for another kind.
OVRATreeTupleRef* TreeTupleRefPtr(const BRNSmartPointer<OVRATupleRef>& cursor);
