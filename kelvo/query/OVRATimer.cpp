// The phase timers: the table of kinds, the remapping of generic kinds under the running
// phase, start and stop with nesting, and the report.
#include "query/OVRATimer.h"

#include <cstdio>
#include <ctime>

#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"

int OVRATimersOn = 0;

namespace {

//! One row of the table of kinds.
struct Kind {
    // Must equal the row's position in the table, since rows are looked up by index; the
    // constructor checks it.
    uint32_t number;
    const char* name;
    // Depth in the report, two spaces a step.
    uint32_t indent;
};

// Expands to thirteen rows numbered from `first`. Every copy has the same order, which is what
// lets one offset carry a generic kind to its counterpart in another copy.
#define OVRA_GENERIC_KINDS(first, indent)                                                                   \
    {first, "Query", indent}, {first + 1, "ProvQuery", indent + 1}, {first + 2, "SetCache", indent},        \
        {first + 3, "NestedAggr", indent}, {first + 4, "Aggregate", indent}, {first + 5, "GetChildren", indent}, \
        {first + 6, "GetDescendants", indent}, {first + 7, "CustomA", indent}, {first + 8, "CustomB", indent}, \
        {first + 9, "CustomC", indent}, {first + 10, "CustomD", indent}, {first + 11, "CustomE", indent},      \
        {first + 12, "CustomF", indent}

// The copies start at 3, 20, 50 and 63; the last is the generic kinds themselves.
constexpr Kind KINDS[OVRATimer::KIND_COUNT] = {
    {0, "ProcessQuery", 0},
    {1, "DoWalk", 1},
    {2, "ParseUniqueName", 2},
    OVRA_GENERIC_KINDS(3, 2),
    {16, "GetPDS", 0},
    {17, "Suppress", 1},
    {18, "ProviderSuppress", 2},
    {19, "GenericSuppress", 2},
    OVRA_GENERIC_KINDS(20, 3),
    {33, "EdgeIterator", 0},
    {34, "FindEdgeItem", 2},
    {35, "NextEdgeItem", 2},
    {36, "GotoEdgeItem", 2},
    {37, "Next", 1},
    {38, "Previous", 1},
    {39, "Goto", 1},
    {40, "First", 1},
    {41, "Last", 1},
    {42, "GetAncestor", 1},
    {43, "GetColumn", 1},
    {44, "CellIterator", 0},
    {45, "Next", 1},
    {46, "Previous", 1},
    {47, "Goto", 1},
    {48, "GetColumn", 1},
    {49, "CIQuery", 2},
    OVRA_GENERIC_KINDS(50, 3),
    OVRA_GENERIC_KINDS(63, 0),
};

#undef OVRA_GENERIC_KINDS

constexpr uint32_t GENERIC_FIRST = OVRATimer::QUERY;

}  // namespace

OVRATimer::OVRATimer() {
    for (uint32_t i = 0; i < KIND_COUNT; ++i)
        if (KINDS[i].number != i) OVRA_INTERNAL_ERROR("OVRATimer::OVRATimer");
}

// Finds the entry and, for four phase kinds, also changes the offset later generic kinds use. Stop
// comes through here too, so a generic kind must be stopped under the same offset it was started
// with, or the stop reaches another entry.
OVRATimer::Entry& OVRATimer::Remap(uint32_t kind) {
    if (kind >= KIND_COUNT) OVRA_INTERNAL_ERROR("OVRATimer::Remap");
    // Each phase moves the generic kinds onto its own copies of them.
    switch (kind) {
        // The offset is the first row of the phase's copy minus 63, here 3 - 63 = -60.
        // GET_CHILDREN, 68, then lands on row 8, and under GET_PDS on 68 - 43 = 25.
        case PROCESS_QUERY: m_base = -60; break;
        case GET_PDS: m_base = -43; break;
        case EDGE_ITERATOR: m_base = 0; break;
        case CELL_ITERATOR: m_base = -13; break;
        default:
            // The sum is done signed because the offset may be negative. It stays between 63 - 60
            // = 3 and 75.
            if (kind >= GENERIC_FIRST) return m_entries[static_cast<uint32_t>(static_cast<int32_t>(kind) + m_base)];
            break;
    }
    return m_entries[kind];
}

void OVRATimer::Start(uint32_t kind) {
    Entry& entry = Remap(kind);
    // Two nested starts count one outer start and two starts, and the clock is read once.
    if (entry.depth == 0) {
        ++entry.outerStarts;
        entry.startClock = static_cast<uint32_t>(std::clock());
    }
    ++entry.starts;
    ++entry.depth;
}

void OVRATimer::Stop(uint32_t kind) {
    Entry& entry = Remap(kind);
    // A stop without a start is ignored, which keeps the unsigned depth from wrapping below zero.
    if (entry.depth == 0) return;
    if (entry.depth == 1) {
        // Unsigned subtraction gives the right run even if the 32-bit clock wrapped: from
        // 0xFFFFFFF0 to 0x10 is 32 ticks.
        const int32_t run = static_cast<int32_t>(static_cast<uint32_t>(std::clock()) - entry.startClock);
        entry.total += run;
        if (run > entry.longest) entry.longest = run;
    }
    --entry.depth;
}

void OVRATimer::Start(OVRAQuery* query, uint32_t kind) {
    if (query && query->GetTimer()) query->GetTimer()->Start(kind);
}

void OVRATimer::Stop(OVRAQuery* query, uint32_t kind) {
    if (query && query->GetTimer()) query->GetTimer()->Stop(kind);
}

// After PROCESS_QUERY, generic counts are therefore found under 3 to 15, not under 63 to 75.
const OVRATimer::Entry& OVRATimer::GetEntry(uint32_t kind) const {
    if (kind >= KIND_COUNT) OVRA_INTERNAL_ERROR("OVRATimer::GetEntry");
    return m_entries[kind];
}

void OVRATimer::Dump(I18NString& out) const {
    for (uint32_t i = 0; i < KIND_COUNT; ++i) {
        const Entry& entry = m_entries[i];
        if (entry.outerStarts == 0) continue;
        char line[160];
        // The empty string padded to a width makes the indent. Dividing by 1000 gives milliseconds
        // where clock ticks are microseconds.
        std::snprintf(line, sizeof line, "%*s%s %.3f %.3f %u", static_cast<int>(2 * KINDS[i].indent), "",
                      KINDS[i].name, entry.total / 1000.0, entry.longest / 1000.0, entry.outerStarts);
        out += line;
        if (entry.starts != entry.outerStarts) {
            std::snprintf(line, sizeof line, " (%u)", entry.starts);
            out += line;
        }
        // The star marks a kind still running, whose current run is not yet in the total.
        if (entry.depth != 0) out += " *";
        out += "\n";
    }
}
