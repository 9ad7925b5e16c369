// Cost of ordering results with Compare, as sets order their tuples by value: sorting
// numbers with missing values among them, and texts by the current query's collator
// and, with no query current, by the run locale's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchConnection.h"
#include "foundation/OVRAResult.h"

namespace {

using bench::BenchConnection;
using bench::Toolkit;
using Ptr = BRNSmartPointer<OVRAResult>;
constexpr int kValues = 10000;

// Sorts the pointers and leaves the results where they are. std::sort needs a strict order, so
// equal values must compare as 0 and missing ones must keep one consistent place among the
// numbers.
void SortBy(std::vector<Ptr>& values) {
    std::sort(values.begin(), values.end(), [](const Ptr& a, const Ptr& b) { return a->Compare(b, 1) < 0; });
}

void BM_SortNumbers(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the connection and the results made with
    // it.
    Toolkit toolkit;
    BenchConnection connection;
    std::mt19937 random(7);
    std::vector<Ptr> values;
    // Every tenth value is missing: 1,000 of the 10,000.
    for (int i = 0; i < kValues; ++i)
        values.push_back(i % 10 == 0 ? connection.NullResult() : Ptr(new OVRANumericResult(&connection, double(random()))));
    for (auto _ : state) {
        // The last sort left the values in order, so they are shuffled again, off the clock;
        // otherwise later iterations would time sorted input.
        state.PauseTiming();
        std::shuffle(values.begin(), values.end(), random);
        state.ResumeTiming();
        SortBy(values);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SortNumbers);

void SortTexts(benchmark::State& state, bool withQuery) {
    Toolkit toolkit;
    BenchConnection connection;
    std::unique_ptr<TestQuery> query;
    // Nothing below names the query: it only has to stay alive during the sorts, for Compare to
    // find it as the current one.
    if (withQuery) query = std::make_unique<TestQuery>(&connection);
    std::mt19937 random(7);
    std::vector<Ptr> values;
    // The shared prefix "Member " makes each comparison go on to the digits, which vary in length
    // from "Member 0" to "Member 99999" and may repeat.
    for (int i = 0; i < kValues; ++i)
        values.push_back(new OVRAStringResult(&connection, "Member " + std::to_string(random() % 100000)));
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(values.begin(), values.end(), random);
        state.ResumeTiming();
        SortBy(values);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_SortTextsByQueryCollator(benchmark::State& state) { SortTexts(state, true); }
BENCHMARK(BM_SortTextsByQueryCollator);

void BM_SortTextsByRunLocaleCollator(benchmark::State& state) { SortTexts(state, false); }
BENCHMARK(BM_SortTextsByRunLocaleCollator);

}  // namespace
