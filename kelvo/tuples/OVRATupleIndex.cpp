// The one operation every tuple index shares: extracting its first tuples into a new list.
#include "tuples/OVRATupleIndex.h"

#include <algorithm>
#include <vector>

#include "core/BRNThrowable.h"
#include "tuples/OVRATupleList.h"

uint32_t OVRATupleIndex::DimensionCount() {
    return TupleList()->DimensionCount();
}

// Read from the list on each call, so the base keeps no count that a later AddTuple could outdate.
uint32_t OVRATupleIndex::Size() {
    return TupleList()->Size();
}

BRNSmartPointer<OVRATupleList> OVRATupleIndex::Extract(uint32_t count) {
    // Asking for 10 of 4 tuples gives k = 4; 0 gives an empty list.
    const uint32_t k = std::min(count, Size());
    const uint32_t n = DimensionCount();
    BRNSmartPointer<OVRATupleList> list = OVRATupleList::CreateTupleList(m_connection, n, k);
    std::vector<BRNSmartPointer<OVRAMember>> tuple(BRN_GUARDED(std::vector<BRNSmartPointer<OVRAMember>>(n)));
    for (uint32_t position = 0; position < k; ++position) {
        // Position counts in the index's order, so the new list's ordinals follow the ordering,
        // not the source list's.
        Tuple(position, tuple.data());
        list->AddTuple(tuple.data());
    }
    return list;
}
