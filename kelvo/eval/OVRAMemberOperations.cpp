// The operations of the program that navigate members, levels and hierarchies.
#include "query/OVRAQuery.h"

std::optional<uint64_t> OVRAQuery::ApplyMemberOperation(uint32_t code, uint64_t position, int shortCut, int heuristic) {
    (void)code, (void)position, (void)shortCut, (void)heuristic;
    return std::nullopt;
}
