// Cost of the format cache as a connection meets more and more property sets, and of a
// rounded arithmetic cell whose format the cache already knows.
//
// Registering: each run registers N distinct sets in a fresh cache; the time per set
// should not grow with N (items_per_second stays flat), and the counters compare the
// first thousand sets of a run with its last thousand.
//
// The rounded cell: round(x, 2) evaluated again and again with every format cached. The
// counter allocs_per_eval counts the heap allocations of one evaluation; the result value
// itself is the only one. Its baseline is the hand-written rounding of the same value
// into a new result that carries a known set id.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchAllocations.h"
#include "BenchConnection.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "query/OVRAOperationTables.h"

namespace {

using bench::BenchConnection;
using bench::GeneralNumber;
using bench::Toolkit;
using OVRAFormat::FormatPropertyValueList;
using SetPtr = BRNSmartPointer<FormatPropertyValueList>;

//! N distinct sets shaped like those of measures: a format type, decimals and a currency.
std::vector<SetPtr> DistinctSets(int count) {
    std::vector<SetPtr> sets;
    sets.reserve(count);
    for (int i = 0; i < count; ++i) {
        SetPtr set = new FormatPropertyValueList;
        set->AddPropertyValue(new OVRAFormat::TextFormatPropertyValue("formatType", "currencyFormat"));
        set->AddPropertyValue(new OVRAFormat::NumberFormatPropertyValue("decimalSize", i % 7));
        const I18NString symbol = I18NString("C") + std::to_string(i / 7).c_str();
        set->AddPropertyValue(new OVRAFormat::TextFormatPropertyValue("currencySymbol", symbol));
        sets.push_back(set);
    }
    return sets;
}

double NanosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void BM_RegisterDistinctSets(benchmark::State& state) {
    Toolkit toolkit;
    const int count = static_cast<int>(state.range(0));
    const std::vector<SetPtr> sets = DistinctSets(count);
    constexpr int kEdge = 1000;
    double firstNs = 0, lastNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto connection = std::make_unique<BenchConnection>();
        OVRAFormatCache& cache = connection->GetFormatCache();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            if (i == kEdge) firstNs += NanosecondsSince(start);
            if (i == count - kEdge) start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(cache.AddPropertySet(sets[i]));
        }
        lastNs += NanosecondsSince(start);
        state.PauseTiming();
        connection.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_1000_ns_per_set"] = firstNs / runs / kEdge;
    state.counters["last_1000_ns_per_set"] = lastNs / runs / kEdge;
}
BENCHMARK(BM_RegisterDistinctSets)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RoundedCellCacheHit(benchmark::State& state) {
    Toolkit toolkit;
    BenchConnection connection;
    const BRNSmartPointer<OVRAResult> value = GeneralNumber(connection, 1234.5678);
    const BRNSmartPointer<OVRAResult> digits = GeneralNumber(connection, 2);
    value->Expression(OP_round, digits, 0);  // the formats are resolved and made once, here
    const long long before = bench::g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(value->Expression(OP_round, digits, 0));
    state.counters["allocs_per_eval"] =
        static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoundedCellCacheHit)->Iterations(1000000);

void BM_RoundedCellBaseline(benchmark::State& state) {
    Toolkit toolkit;
    BenchConnection connection;
    const uint32_t twoDecimals =
        connection.GetFormatCache().RoundedPropertySet(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID, 2);
    const double value = 1234.5678;
    const long long before = bench::g_allocations.load();
    for (auto _ : state) {
        BRNSmartPointer<OVRAResult> rounded = new OVRANumericResult(&connection, std::round(value * 100) / 100);
        rounded->SetPropertySetId(twoDecimals);
        benchmark::DoNotOptimize(rounded);
    }
    state.counters["allocs_per_eval"] =
        static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoundedCellBaseline)->Iterations(1000000);

}  // namespace
