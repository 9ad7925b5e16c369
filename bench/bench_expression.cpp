// Cost of the result operators on the path every computed cell value takes: plus of two
// numbers whose format the connection's cache already knows, and that cache hit alone.
#include <benchmark/benchmark.h>

#include "BenchConnection.h"
#include "formatting/OVRAFormatCache.h"
#include "query/OVRAOperationTables.h"

namespace {

using bench::BenchConnection;
using bench::GeneralNumber;
using bench::Toolkit;


void BM_ExpressionPlusWithCachedFormat(benchmark::State& state) {
    Toolkit toolkit;
    BenchConnection connection;
    const BRNSmartPointer<OVRAResult> left = GeneralNumber(connection, 1234.5);
    const BRNSmartPointer<OVRAResult> right = GeneralNumber(connection, 6.25);
    left->Expression(OP_plus, right, 0);  // the format is resolved once, here
    for (auto _ : state) benchmark::DoNotOptimize(left->Expression(OP_plus, right, 0));
}
BENCHMARK(BM_ExpressionPlusWithCachedFormat);

void BM_GetResultPropertiesCacheHit(benchmark::State& state) {
    Toolkit toolkit;
    BenchConnection connection;
    OVRAFormatCache& cache = connection.GetFormatCache();
    const OVRAOperationIdentifier plus{OVRAOperationIdentifier::EXPRESSION, OP_plus};
    const std::vector<uint32_t> operands{OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID,
                                         OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID};
    cache.GetResultProperties(plus, operands);
    for (auto _ : state) benchmark::DoNotOptimize(cache.GetResultProperties(plus, operands));
}
BENCHMARK(BM_GetResultPropertiesCacheHit);

}  // namespace
