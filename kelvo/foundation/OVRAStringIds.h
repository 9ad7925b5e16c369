// String-table ids of the toolkit's vocabulary, each named once by its role. The texts
// are the string table's (VOSKI18Nres::getString).
#pragma once

#include <cstdint>

namespace OVRAStr {

inline constexpr uint32_t TrueText = 0;
inline constexpr uint32_t FalseText = 1;
inline constexpr uint32_t EmptyText = 3;

}  // namespace OVRAStr
