// OVRATreeTupleIndex: the ordering of a tree tuple list. It gives the default (member)
// order and the children order through the list's member sort, and the hierarchical value
// order: each dimension's members in hierarchy order (parents before their children) with
// the children of one parent ordered by the value of an expression, the outer dimensions
// varying slowest. The plain value order, position lookup, thresholds, ranks, reversal
// and extraction are the in-memory index's.
//
// The hierarchical value order looks only at the members present and their ancestors up
// to their common ancestor (the whole member ranges between would give the same order at
// the cost of their crossjoin). Each node is valued in the context the whole ranges would
// give it: its path, and for every dimension below it the common ancestor of that
// dimension's members. Tuples that hold a calculated or invalid member have no place in a
// hierarchy; they follow the others, in value order. The index holds its list.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "tuples/OVRASmallTupleIndex.h"

class OVRATreeTupleList;

//! The ordering of a tree tuple list.
class OVRATreeTupleIndex : public OVRASmallTupleIndex {
public:
    //! An empty index of `list`, which it holds.
    explicit OVRATreeTupleIndex(OVRATreeTupleList* list);
    ~OVRATreeTupleIndex() override;

    //! Appends the ordinals in member order to the main permutation, or to the second one
    //! when `main` is 0.
    void DefaultOrder(int main) override;
    //! Appends the ordinals in the hierarchy order of their members to the main permutation.
    void ChildrenOrder(OVRAQuery* query) override;
    //! Fills the main permutation in hierarchical value order; on an index already ordered
    //! it is the internal error. An evaluation that meets an invalid member marks the index
    //! failed and leaves the permutation empty.
    void HierarchicalValueOrder(OVRAQuery* query, int ascending, uint64_t position) override;
    //! The tuple at `position` of the ordering; past the permutation is the internal error.
    void Tuple(uint32_t position, BRNSmartPointer<OVRAMember>* out) override;
    OVRATupleList* TupleList() override;

private:
    //! How the member list of one dimension covers the members present.
    struct Expansion {
        BRNSmartPointer<OVRAMember> top;      //!< the common ancestor, where the hierarchy climbs stop; null when none
        int toRoots = 0;                      //!< without a common ancestor: climb to the roots (else no climb)
        BRNSmartPointer<OVRAMember> context;  //!< pushed for this dimension below a valued node; null when none
    };
    //! One member of a dimension's expansion.
    struct Node;
    //! The state of one hierarchical value order.
    struct Ordering;

    //! The expansion of every dimension over the tuples at `ordinals`.
    void ExpandHierarchies(const std::vector<uint32_t>& ordinals, std::vector<Expansion>& out);
    //! Appends to the ordering's output the tuples at `ordinals`, which share the members
    //! of `path` (one per dimension before `dimension`), in hierarchical value order from
    //! `dimension` on. False once an evaluation met an invalid member.
    bool OrderSubtree(Ordering& ordering, uint32_t dimension, const std::vector<uint32_t>& ordinals,
                      std::vector<BRNSmartPointer<OVRAMember>>& path);
    //! Orders the siblings `group` of `nodes` by value, then places each with its subtree.
    bool OrderGroup(Ordering& ordering, uint32_t dimension, std::vector<Node>& nodes, std::vector<uint32_t> group,
                    std::vector<BRNSmartPointer<OVRAMember>>& path);
    //! Appends the tuples at `ordinals` in value order. False once an evaluation met an
    //! invalid member.
    bool OrderByValue(Ordering& ordering, const std::vector<uint32_t>& ordinals);

    BRNSmartPointer<OVRATreeTupleList> m_list;
};
