// Interning cost of the connection's string set at a million distinct texts: entering
// them all, then finding each again. Texts look like the unique names caches key on.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/I18NString.h"
#include "foundation/OVRAStringSet.h"

namespace {
// Both the number of texts built and the item count per iteration, so the reported rates are per
// text.
constexpr uint32_t kTexts = 1000000;

// Built on the first call and shared by the three benchmarks, each of which calls it before its
// timed loop.
const std::vector<I18NString>& Texts() {
    static const std::vector<I18NString> texts = [] {
        std::vector<I18NString> t;
        t.reserve(kTexts);
        // The item number alone keeps texts distinct while families repeat: 0 and 997 both give
        // Family 0, but Item 0 and Item 997.
        for (uint32_t i = 0; i < kTexts; ++i)
            t.emplace_back("[Product].[Family " + std::to_string(i % 997) + "].[Item " + std::to_string(i) + "]");
        return t;
    }();
    return texts;
}

void BM_InternDistinct(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        // A fresh set per iteration keeps every add a first entry; its construction and
        // destruction are timed too.
        OVRAStringSet set;
        for (const auto& t : texts) benchmark::DoNotOptimize(set.AddString(t));
    }
    state.SetItemsProcessed(int64_t{state.iterations()} * kTexts);
}
BENCHMARK(BM_InternDistinct)->Unit(benchmark::kMillisecond);

void BM_FindInterned(benchmark::State& state) {
    const auto& texts = Texts();
    OVRAStringSet set;
    // Filled outside the timed loop, so every lookup seeks a text already added.
    for (const auto& t : texts) set.AddString(t);
    uint32_t id = 0;
    for (auto _ : state) {
        for (const auto& t : texts) benchmark::DoNotOptimize(set.FindString(t, id));
    }
    state.SetItemsProcessed(int64_t{state.iterations()} * kTexts);
}
BENCHMARK(BM_FindInterned)->Unit(benchmark::kMillisecond);

void BM_AddExisting(benchmark::State& state) {
    const auto& texts = Texts();
    OVRAStringSet set;
    // This untimed pass makes every timed add a repeat, even in the first iteration.
    for (const auto& t : texts) set.AddString(t);
    for (auto _ : state) {
        for (const auto& t : texts) benchmark::DoNotOptimize(set.AddString(t));
    }
    state.SetItemsProcessed(int64_t{state.iterations()} * kTexts);
}
BENCHMARK(BM_AddExisting)->Unit(benchmark::kMillisecond);
}  // namespace
