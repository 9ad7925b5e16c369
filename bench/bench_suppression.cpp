// Zero and null suppression over the in-memory adapter, on both paths: the sub-cube
// suppression (a connection named by string 1202's text) and the classic zero check.
//
// - bench_suppression_sparse: 10^5 rows by 10^3 columns, 1% of the rows holding 3 numbers;
//   rows null-suppressed, columns not; for the first 100 rows and for all rows. With the
//   adapter's hooks a round costs its stored cells plus the rows of its chunks, so ten
//   times the empty rows (sparse_x10, the same stored cells) adds only the rows' term.
//   Without the hooks every cell of the window is evaluated: the counter cells/s is the
//   toolkit's rate per evaluated cell.
// - bench_suppression_dense: 10^4 by 10^3, every cell holding a fact, both edges suppressed,
//   no hooks. The counter toolkit_allocs is the heap allocations of a run that are not the
//   adapter's (its ProviderQuery makes a key and a result per cell): against the 10^7 steps
//   of the sub-cube walk, none is made per step.
// - bench_suppression_edges: 8 to 12 suppressed edges of 3 rows each, every row holding a
//   stored cell, so that the round's cost is the specs: 3^n - 2^n of them.
// - bench_zero_check: the paired check against one check per edge on the sparse grid,
//   with and without the adapter's zero check, for the first 100 rows and columns.
//
// Each run binds fresh edges (suppression filters them), outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchAllocations.h"
#include "BenchMemoryQuery.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemFacts.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "util/VOSKI18Nres.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! A query that counts the cells it asks the adapter for.
class CountingQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    BRNSmartPointer<OVRAResult> ProviderQuery(Members& cellDomain) override {
        ++cells;
        return MemQuery::ProviderQuery(cellDomain);
    }
    long long cells = 0;
};

//! The model of data source `provider`, its cube of one-level dimensions of `sizes[d]`
//! members each and one measure.
struct Model : bench::MemoryModel {
    Model(const std::string& provider, const std::vector<uint32_t>& sizes) : MemoryModel(provider) {
        for (uint32_t d = 0; d < sizes.size(); ++d) {
            MemLevel* level = build.AddLevel(
                build.AddHierarchy(build.AddDimension(bench::Name("D", d)), bench::Name("H", d), MEM_MULTI_ROOT), "L");
            members.emplace_back();
            for (uint32_t i = 0; i < sizes[d]; ++i) members[d].push_back(build.AddMember(level, bench::Name("m", i)));
        }
        units = build.AddMeasure("Units");
    }
    //! Stores `value` at the members `at` (one index per dimension).
    void Cell(const std::vector<uint32_t>& at, double value) {
        std::vector<MemMember*> key;
        for (size_t d = 0; d < at.size(); ++d) key.push_back(members[d][at[d]]);
        key.push_back(units);
        build.SetCell(key, value);
    }
    //! A fresh query whose edges are the dimensions (edge d suppressed by `flags[d]`) and the slicer.
    std::unique_ptr<CountingQuery> Query(const std::vector<uint32_t>& flags, int hooks) {
        auto query = std::make_unique<CountingQuery>(&connection);
        query->SetCube(cube);
        query->SetSuppressionHooks(hooks);
        for (size_t d = 0; d <= flags.size(); ++d) {
            const Members list = d < flags.size() ? Members(members[d].begin(), members[d].end()) : Members{units};
            OVRAQueryEdge* edge = bench::AddEdge(*query, new OVRASet(query.get(), list, 0));
            edge->SetSuppressFlags(d < flags.size() ? flags[d] : 0, 0, I18NString());
        }
        return query;
    }

    std::vector<std::vector<MemMember*>> members;
    MemMember* units = nullptr;
};

std::string Provider(bool subCube) {
    return subCube ? VOSKI18Nres::getString(OVRAStr::SubCubeProviderName).toUtf8() : MemConnection::PROVIDER;
}

//! The sparse grid: 1% of `rows` rows hold 3 numbers among 1000 columns.
std::unique_ptr<Model> SparseGrid(bool subCube, uint32_t rows) {
    bench::ConfigureMemberListLimit(2000000, Provider(subCube));
    auto model = std::make_unique<Model>(Provider(subCube), std::vector<uint32_t>{rows, 1000});
    for (uint32_t r = 0; r < 100000; r += 100)
        for (uint32_t k = 0; k < 3; ++k) model->Cell({r * (rows / 100000), (r / 100 * 7 + k * 331) % 1000}, 1.0 + k);
    return model;
}

//! args: sub-cube path, hooks, rows requested (0: all), empty-row factor (1 or 10).
void BM_SuppressionSparse(benchmark::State& state) {
    const bool subCube = state.range(0) != 0;
    const int hooks = static_cast<int>(state.range(1));
    const uint32_t rows = 100000 * static_cast<uint32_t>(state.range(3));
    const auto model = SparseGrid(subCube, rows);
    long long cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto query = model->Query({1, 0}, hooks);
        std::vector<uint32_t> requested{state.range(2) ? static_cast<uint32_t>(state.range(2)) : rows, 1000, 1};
        state.ResumeTiming();
        query->ApplySuppression(requested);
        cells += query->cells;
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}

void BM_SuppressionDense(benchmark::State& state) {
    const bool subCube = state.range(0) != 0;
    Model model(Provider(subCube), {10000, 1000});
    // Ten million stored cells as a fact table: a fact per cell.
    auto facts = std::make_unique<MemFacts>(3, 1);
    facts->AddMeasure(model.units, 0);
    const double one = 1.0;
    for (uint32_t r = 0; r < 10000; ++r)
        for (uint32_t c = 0; c < 1000; ++c) facts->AddFact({model.members[0][r], model.members[1][c], nullptr}, &one);
    model.cube->SetFacts(std::move(facts));
    long long allocations = 0, cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto query = model.Query({3, 3}, 0);
        std::vector<uint32_t> requested{10000, 1000, 1};
        const long long before = bench::g_allocations.load();
        state.ResumeTiming();
        query->ApplySuppression(requested);
        state.PauseTiming();
        allocations += bench::g_allocations.load() - before;
        cells += query->cells;
        query.reset();
        state.ResumeTiming();
    }
    // The adapter makes two allocations a cell, its key and its result; the rest are the
    // toolkit's, to be set against the walk's 10^7 steps on the sub-cube path.
    const double runs = static_cast<double>(state.iterations());
    state.counters["toolkit_allocs"] = (static_cast<double>(allocations) - 2.0 * static_cast<double>(cells)) / runs;
    state.counters["cells"] = static_cast<double>(cells) / runs;
}

void BM_SuppressionEdges(benchmark::State& state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    Model model(Provider(true), std::vector<uint32_t>(n, 3));
    for (uint32_t i = 0; i < 3; ++i) model.Cell(std::vector<uint32_t>(n, i), 1.0);
    for (auto _ : state) {
        state.PauseTiming();
        auto query = model.Query(std::vector<uint32_t>(n, 3), 1);
        std::vector<uint32_t> requested(n + 1, 3);
        state.ResumeTiming();
        query->ApplySuppression(requested);
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
    uint32_t three = 1, two = 1;
    for (uint32_t i = 0; i < n; ++i) three *= 3, two *= 2;
    state.counters["specs"] = three - two;
}

//! args: paired (1) or one edge at a time (0), the adapter's zero check.
void BM_ZeroCheck(benchmark::State& state) {
    const bool paired = state.range(0) != 0;
    const int hooks = static_cast<int>(state.range(1));
    const auto model = SparseGrid(false, 100000);
    long long cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto query = model->Query({1, 1}, hooks);
        const uint32_t types[2] = {1, 1}, requested[3] = {100, 100, 1};
        state.ResumeTiming();
        if (paired) {
            query->CheckTwo(types, requested);
        } else {
            query->CheckOne(1, 0, 100);
            query->CheckOne(1, 1, 100);
        }
        cells += query->cells;
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_SuppressionSparse)
    ->Name("bench_suppression_sparse")
    ->ArgNames({"subcube", "hooks", "rows", "x"})
    ->Args({1, 1, 100, 1})
    ->Args({1, 1, 0, 1})
    ->Args({1, 1, 0, 10})
    ->Args({0, 1, 100, 1})
    ->Args({0, 1, 0, 1})
    ->Args({0, 1, 0, 10})
    ->Args({1, 0, 100, 1})
    ->Args({0, 0, 100, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuppressionDense)->Name("bench_suppression_dense")->ArgName("subcube")->Arg(1)->Arg(0)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_SuppressionEdges)->Name("bench_suppression_edges")->DenseRange(8, 12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeroCheck)
    ->Name("bench_zero_check")
    ->ArgNames({"paired", "hooks"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
