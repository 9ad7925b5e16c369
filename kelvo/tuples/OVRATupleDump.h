// What the debug prints of the storing tuple lists share: the indentation and a buffer
// large enough for a member's trace text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

//! Room for the trace text a member's Dump writes.
inline constexpr size_t OVRA_MEMBER_DUMP_SIZE = 512;

//! Prints ". " `indent` times to standard output.
inline void OVRADumpIndent(uint32_t indent) {
    for (uint32_t i = 0; i < indent; ++i) std::fputs(". ", stdout);
}
