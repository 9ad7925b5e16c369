// The operations of the program that build and transform sets.
#include "query/OVRAQuery.h"

std::optional<uint64_t> OVRAQuery::ApplySetOperation(uint32_t code, uint64_t position, int shortCut, int heuristic) {
    (void)code, (void)position, (void)shortCut, (void)heuristic;
    return std::nullopt;
}
