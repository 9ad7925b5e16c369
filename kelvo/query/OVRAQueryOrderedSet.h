// OVRAQueryOrderedSet: one entry of a query's rank cache. A rank by value sorts its set
// once and leaves the sorted index here, so that later ranks of tuples of the same set by
// the same expression read the index instead of sorting again. The query owns its
// entries; an entry holds its index.
#pragma once

#include "core/BRNSmartPointer.h"
#include "tuples/OVRATupleIndex.h"

//! An entry of the query's rank cache: the value-sorted index of a ranked set.
class OVRAQueryOrderedSet {
public:
    //! The index the last rank sorted; null before the first.
    const BRNSmartPointer<OVRATupleIndex>& GetIndex() const { return m_index; }
    //! Replaces the index the entry holds.
    void SetIndex(BRNSmartPointer<OVRATupleIndex> index) { m_index = std::move(index); }

private:
    BRNSmartPointer<OVRATupleIndex> m_index;
};
