// The operations of the program that compute with values.
#include "query/OVRAQuery.h"

std::optional<uint64_t> OVRAQuery::ApplyValueOperation(uint32_t code, uint64_t position, int shortCut, int heuristic) {
    (void)code, (void)position, (void)shortCut, (void)heuristic;
    return std::nullopt;
}
