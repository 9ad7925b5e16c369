// The aggregation, count and rank operations of the program.
#include "query/OVRAQuery.h"

std::optional<uint64_t> OVRAQuery::ApplyAggregateOperation(uint32_t code, uint64_t position, int shortCut, int heuristic) {
    (void)code, (void)position, (void)shortCut, (void)heuristic;
    return std::nullopt;
}
