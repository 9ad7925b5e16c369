// Deriving an application's dependency flags from its argument's, as the encoder does at
// every function application: over 30 dimensions, and over 300 hierarchies when the query
// compares sets by hierarchies. Each iteration is one derivation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchMemoryQuery.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQueryDimFlag.h"

namespace {

template <class Query>
void DeriveOverUnits(benchmark::State& state, int dimensions, int hierarchiesEach) {
    bench::MemoryModel model;
    for (int d = 0; d < dimensions; ++d) {
        MemDimension* dimension = model.build.AddDimension(bench::Name("D", d));
        for (int h = 0; h < hierarchiesEach; ++h) model.build.AddHierarchy(dimension, bench::Name("H", h));
    }
    Query query(&model.connection);
    query.SetCube(model.cube);
    OVRAQueryDimFlag flags(&query);
    OVRAQueryDimFlag latest(&query);
    for (uint32_t i = 0; i < latest.Size(); ++i) latest.SetKind(i, i % 3);
    for (auto _ : state) {
        query.DeriveApplyDimFlags(OP_plus, flags, latest);
        benchmark::DoNotOptimize(flags.Entries().data());
    }
    state.counters["units"] = flags.Size();
}

void BM_DeriveApplyDimFlags30Dimensions(benchmark::State& state) { DeriveOverUnits<MemQuery>(state, 30, 1); }
void BM_DeriveApplyDimFlags300Hierarchies(benchmark::State& state) {
    DeriveOverUnits<bench::MultiHierarchyQuery>(state, 30, 10);
}

}  // namespace

BENCHMARK(BM_DeriveApplyDimFlags30Dimensions)->Iterations(1000000);
BENCHMARK(BM_DeriveApplyDimFlags300Hierarchies)->Iterations(1000000);
