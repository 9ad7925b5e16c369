// Reading the rows of a query edge through its cursor cache: forwards, backwards and at
// random over an edge of 10^6 rows (the crossjoin of two sets of 1,000 members) and over a
// filtered edge of 10^6 rows that keeps every other row of 2 * 10^6, and binding each set
// to an edge.
//
// Growth: a row whose predecessor's cursor is cached is stepped from it, so reading forwards
// costs one cursor advance per row (linear in the rows); backwards and at random each row
// is positioned anew, which costs a crossjoin the arithmetic of its factors and a filtered
// list a rank over its bit set. Binding a set makes the edge's level masks from its
// members' levels, a pass over the members of each factor, not over the rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "BenchMemoryQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRACrossjoinTupleList.h"
#include "tuples/OVRAFilteredTupleList.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRATupleRef.h"

namespace {

I18NString Numbered(const char* prefix, uint32_t n) {
    I18NString text(prefix);
    text += I18NString::fromInt(static_cast<int>(n));
    return text;
}

//! Two dimensions of 1,000 and 2,000 members, a crossjoin edge of 1,000 x 1,000 rows and a
//! filtered edge keeping every other row of the 2,000 x 1,000 crossjoin.
struct Edges : bench::MemoryModel {
    Edges() {
        std::vector<BRNSmartPointer<OVRATupleList>> plain;
        std::vector<BRNSmartPointer<OVRATupleList>> wide;
        for (uint32_t f = 0; f < 2; ++f) {
            MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension(Numbered("D", f)), "H", MEM_MULTI_ROOT);
            MemLevel* level = build.AddLevel(hierarchy, "L");
            for (uint32_t i = 0; i < 2000; ++i) members[f].push_back(build.AddMember(level, Numbered("m", i)));
            wide.push_back(new OVRASimpleTupleList(&connection, members[f].data(), f == 0 ? 2000 : 1000));
            plain.push_back(new OVRASimpleTupleList(&connection, members[f].data(), 1000));
        }
        query = std::make_unique<MemQuery>(&connection);
        query->SetCube(cube);
        BRNSmartPointer<OVRATupleList> crossjoin(new OVRACrossjoinTupleList(plain));
        BRNSmartPointer<OVRATupleList> source(new OVRACrossjoinTupleList(wide));
        BRNSmartPointer<OVRAFlags> kept(new OVRAFlags(source->Size()));
        for (uint32_t i = 0; i < source->Size(); i += 2) kept->Set(i);
        BRNSmartPointer<OVRATupleList> filtered(new OVRAFilteredTupleList(source, 0, kept));
        crossjoinSet = new OVRASet(query.get(), crossjoin);
        filteredSet = new OVRASet(query.get(), filtered);
        crossjoinEdge.reset(query->CreateNewOVRAQueryEdge());
        crossjoinEdge->SetSet(crossjoinSet);
        filteredEdge.reset(query->CreateNewOVRAQueryEdge());
        filteredEdge->SetSet(filteredSet);
    }

    std::vector<BRNSmartPointer<OVRAMember>> members[2];
    std::unique_ptr<MemQuery> query;
    BRNSmartPointer<OVRASet> crossjoinSet;
    BRNSmartPointer<OVRASet> filteredSet;
    std::unique_ptr<OVRAQueryEdge> crossjoinEdge;
    std::unique_ptr<OVRAQueryEdge> filteredEdge;
};

Edges& TheEdges() {
    static Edges edges;
    return edges;
}

OVRAQueryEdge& EdgeOf(benchmark::State& state) {
    return state.range(0) ? *TheEdges().filteredEdge : *TheEdges().crossjoinEdge;
}

void Label(benchmark::State& state, uint32_t rows) {
    state.SetLabel(state.range(0) ? "filtered" : "crossjoin");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
}

void BM_FetchForward(benchmark::State& state) {
    OVRAQueryEdge& edge = EdgeOf(state);
    const uint32_t rows = edge.GetSet()->GetRowCount();
    for (auto _ : state)
        for (uint32_t i = 0; i < rows; ++i) benchmark::DoNotOptimize(edge.FetchTuple(i).get());
    Label(state, rows);
}
BENCHMARK(BM_FetchForward)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FetchBackward(benchmark::State& state) {
    OVRAQueryEdge& edge = EdgeOf(state);
    const uint32_t rows = edge.GetSet()->GetRowCount();
    for (auto _ : state)
        for (uint32_t i = rows; i-- > 0;) benchmark::DoNotOptimize(edge.FetchTuple(i).get());
    Label(state, rows);
}
BENCHMARK(BM_FetchBackward)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FetchRandom(benchmark::State& state) {
    OVRAQueryEdge& edge = EdgeOf(state);
    const uint32_t rows = edge.GetSet()->GetRowCount();
    std::vector<uint32_t> order(rows);
    std::mt19937 random(7);
    for (uint32_t& row : order) row = static_cast<uint32_t>(random() % rows);
    for (auto _ : state)
        for (uint32_t row : order) benchmark::DoNotOptimize(edge.FetchTuple(row).get());
    Label(state, rows);
}
BENCHMARK(BM_FetchRandom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SetSet(benchmark::State& state) {
    Edges& edges = TheEdges();
    const BRNSmartPointer<OVRASet>& set = state.range(0) ? edges.filteredSet : edges.crossjoinSet;
    for (auto _ : state) {
        std::unique_ptr<OVRAQueryEdge> edge(edges.query->CreateNewOVRAQueryEdge());
        edge->SetSet(set);
        benchmark::DoNotOptimize(edge.get());
    }
    state.SetLabel(state.range(0) ? "filtered" : "crossjoin");
}
BENCHMARK(BM_SetSet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
