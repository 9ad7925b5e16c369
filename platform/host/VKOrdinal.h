// VKOrdinal: the host's address of one edge row: the rowset the row belongs to and the
// 1-based ordinal of the row's tuple in the edge set. (-1, -1) addresses no row.
#pragma once

#include <cstdint>

//! A rowset id and the 1-based ordinal of a tuple in its edge set.
struct VKOrdinal {
    int32_t rowsetId = -1;
    int32_t ordinal = -1;
    bool operator==(const VKOrdinal&) const = default;
};
