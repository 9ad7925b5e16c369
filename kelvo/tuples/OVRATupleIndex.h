// OVRATupleIndex: an ordering of the positions of one tuple list. The set operations fill
// it in default (member) order, children (hierarchical) order, a value order computed
// from an expression per tuple or a hierarchical value order, and then read it position
// by position, cut it at a running-sum threshold, rank a tuple in it, reverse it or
// extract it into a new list. "Position" is a place in the ordering; Index (position) is
// the list ordinal standing there.
//
// The base class implements Extract only; the in-memory index of the single, simple and
// tree lists and the big list's index implement the rest. An index refers to its list as
// each kind says (the in-memory kinds hold it) and belongs to the list's connection.
#pragma once

#include <cstdint>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAReferenceCount.h"

class OVRAConnection;
class OVRAQuery;
class OVRATupleList;

//! An ordering of the positions of one tuple list.
class OVRATupleIndex : public OVRAReferenceCount {
public:
    //! An index of a list of `connection`.
    explicit OVRATupleIndex(OVRAConnection* connection) : m_connection(connection) {}

    // --- the interface every kind implements, in slot order ------------------------------------
    //! Sorts by member order (lexicographic from the first dimension) into the main
    //! permutation, or into the second one when `main` is 0.
    virtual void DefaultOrder(int main) = 0;
    //! Sorts by the hierarchy order of the members (lexicographic over the dimensions).
    virtual void ChildrenOrder(OVRAQuery* query) = 0;
    //! Parents before their children, siblings by the value of the fragment at `position`.
    virtual void HierarchicalValueOrder(OVRAQuery* query, int ascending, uint64_t position) = 0;
    //! Sorts by the value of the fragment at `position` per tuple; the sum of the numeric
    //! values goes to `total` when given.
    virtual void ValueOrder(OVRAQuery* query, int ascending, uint64_t position, double* total) = 0;
    //! The list ordinal at `position`.
    virtual uint32_t Index(uint32_t position) = 0;
    //! Copies the tuple at `position` into `out`.
    virtual void Tuple(uint32_t position, BRNSmartPointer<OVRAMember>* out) = 0;
    //! How many leading positions the running sum of values takes to reach `threshold`.
    virtual uint32_t CountToThreshold(double threshold) = 0;
    //! A new list of the first `count` tuples (all when fewer) in index order.
    virtual BRNSmartPointer<OVRATupleList> Extract(uint32_t count);
    //! The 1-based rank of `tuple` in the value order, equal values sharing the best rank;
    //! 0 when the list does not hold it.
    virtual int NormalRank(const BRNSmartPointer<OVRAMember>* tuple) = 0;
    //! Reverses the permutation.
    virtual void Reverse() = 0;
    //! The list ordered.
    virtual OVRATupleList* TupleList() = 0;

    //! The dimension count of the list ordered.
    uint32_t DimensionCount();
    //! The size of the list ordered.
    uint32_t Size();

protected:
    OVRAConnection* m_connection;
};
