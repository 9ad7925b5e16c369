// The rank of every member of a set of n members by value, through the query's rank
// cache: one rank instruction is run once per member, each time under the one context of
// the whole run, so the first rank sorts the set and every later one reads the cached
// order. The value is the member's cell, set apart for each member. Each iteration is the
// whole run over a new query (an empty cache), for n = 10^3, 10^4 and 10^5; the total
// must grow as n log n. The counters show the first rank (the sort) and the others apart.
// The baseline sorts the values by hand and finds each rank by binary search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "support/CellCountingQuery.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace {

//! n members of one level with a value each, and the set of them.
struct RankModel {
    explicit RankModel(int n) {
        MemHierarchy* hierarchy = model.build.AddHierarchy(model.build.AddDimension("Product"), "Products");
        MemMember* all = model.build.AddMember(model.build.AddLevel(hierarchy, "Total"), "All");
        MemLevel* item = model.build.AddLevel(hierarchy, "Item");
        MemMember* units = model.build.AddMeasure("Units");
        std::mt19937 random(7);
        std::uniform_int_distribution<int> draw(0, n / 4);  // ties among the values
        for (int i = 0; i < n; ++i) {
            MemMember* member = model.build.AddMember(item, bench::Name("M", i), all);
            const double value = draw(random);
            model.build.SetCell({member, units}, value);
            members.emplace_back(member);
            values.push_back(value);
        }
    }

    bench::MemoryModel model;
    std::vector<BRNSmartPointer<OVRAMember>> members;
    std::vector<double> values;
};

//! What one run took: the first rank (which sorts) and all the others (which read the order).
struct Phases {
    double firstSeconds = 0;
    double restSeconds = 0;
};

//! The ranks of every member through one rank instruction of a new query; answers their sum.
uint64_t RankEveryMember(RankModel& m, int& cells, Phases& phases) {
    CellCountingQuery<MemQuery> query(&m.model.connection);
    query.SetCube(m.model.cube);
    std::vector<BRNSmartPointer<OVRAMember>> all = m.members;
    const uint32_t set = query.AddQueryElement(BRNSmartPointer<OVRAElement>(new OVRASet(&query, std::move(all), 0)));
    // The tuple the instruction pops: each row writes its member's tuple into it, as the
    // current row's tuple value.
    BRNSmartPointer<OVRASet> row(new OVRASet(&query, 1));
    const uint32_t tuple = query.AddQueryElement(BRNSmartPointer<OVRAElement>(row));
    const uint64_t start = query.GetProgram().Size();
    for (uint32_t word : {uint32_t(OP_dimensionElement), tuple, uint32_t(OP_dimensionElement), set, uint32_t(OP_rank),
                          3u, uint32_t(OP_queryContext), 0u, uint32_t(OP_return), uint32_t(OP_return)})
        query.AddCode(word);
    // The ordering depends on no dimension: every row finds the order the first one sorted.
    OVRAQueryDimFlag flags(&query);
    for (uint32_t unit = 0; unit < flags.Size(); ++unit) flags.SetKind(unit, DIM_FLAG_D);
    query.RecordDimFlag(start + 6, flags);

    std::vector<BRNSmartPointer<OVRASet>> rows;
    rows.reserve(m.members.size());
    for (const BRNSmartPointer<OVRAMember>& member : m.members)
        rows.emplace_back(new OVRASet(&query, std::vector<BRNSmartPointer<OVRAMember>>{member}, 1));

    uint64_t sum = 0;
    const auto began = std::chrono::steady_clock::now();
    auto firstDone = began;
    for (const BRNSmartPointer<OVRASet>& own : rows) {
        row->DeepCopy(own);
        BRNSmartPointer<OVRAResult> rank = query.EvaluateResult(start, 0);
        int value = 0, scale = 0;
        rank->GetValue(value, scale);
        if (sum == 0) firstDone = std::chrono::steady_clock::now();
        sum += static_cast<uint64_t>(value);
    }
    phases.firstSeconds += std::chrono::duration<double>(firstDone - began).count();
    phases.restSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - firstDone).count();
    cells = query.cells;
    return sum;
}

void BM_RankCache(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RankModel model(n);
    uint64_t expected = 0;
    const auto baseline = [&] {
        std::vector<double> sorted = model.values;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        uint64_t ranks = 0;
        for (double v : model.values)
            ranks += static_cast<uint64_t>(std::lower_bound(sorted.begin(), sorted.end(), v, std::greater<>()) -
                                           sorted.begin()) + 1;
        expected = ranks;
        benchmark::DoNotOptimize(ranks);
    };
    int cells = 0;
    uint64_t sum = 0;
    Phases phases;
    Measure(state, [&] { sum = RankEveryMember(model, cells, phases); }, baseline);
    if (sum != expected) state.SkipWithError("the ranks differ from the baseline's");
    state.counters["sorts"] = static_cast<double>(cells) / n;
    // Milliseconds per run: the first rank with its sort, then the n - 1 ranks by the cached order.
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_rank_ms"] = phases.firstSeconds * 1e3 / runs;
    state.counters["other_ranks_ms"] = phases.restSeconds * 1e3 / runs;
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_RankCache)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
