// Room for one more element of a vector before an append that must not fail (so that a
// failed allocation changes nothing), grown geometrically so that n appends cost O(n).
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/BRNThrowable.h"

//! Makes room in `vector` for at least `count` elements, doubling its capacity when it grows.
template <class Vector>
void OVRAReserveFor(Vector& vector, size_t count) {
    if (count <= vector.capacity()) return;
    BRN_GUARDED(vector.reserve(std::max(count, 2 * vector.capacity())));
}

//! Makes room in `vector` for one element more than it holds.
template <class Vector>
void OVRAReserveOneMore(Vector& vector) {
    OVRAReserveFor(vector, vector.size() + 1);
}
