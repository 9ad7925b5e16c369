// Cell values over the in-memory adapter: every cell of a 1,000 x 1,000 grid read through
// OVRAQuery::Query, once for a stored measure and once for a calculated measure
// ([A] / [B] * 100 where [B] > 0). Each runs beside a hand-written loop over the same cube's
// cell table that builds the cell domain itself and asks the adapter (and, for the
// calculated measure, does the arithmetic in C++).
// Counters: ratio_to_baseline (the toolkit's time per cell over the loop's), ns_per_cell,
// and toolkit_allocs_per_cell (the allocations per cell beyond the loop's, which are the
// adapter's own results).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchAllocations.h"
#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "support/ProgramBuilder.h"

namespace {

//! The name of the member numbered `n` of its level.
I18NString Numbered(int n) { return I18NString(std::to_string(n).c_str()); }

constexpr int kSide = 1000;

//! A grid of rows by columns with measures A and B stored in every cell, and a query.
struct Grid {
    bench::MemoryModel model;
    MemHierarchy* rows = model.build.AddHierarchy(model.build.AddDimension("Row"), "Rows", MEM_MULTI_ROOT);
    MemHierarchy* columns = model.build.AddHierarchy(model.build.AddDimension("Column"), "Columns", MEM_MULTI_ROOT);
    std::vector<MemMember*> rowMembers;
    std::vector<MemMember*> columnMembers;
    MemMember* a = model.build.AddMeasure("A");
    MemMember* b = model.build.AddMeasure("B");
    MemQuery query{&model.connection};
    BRNSmartPointer<OVRAMember> ratio;

    Grid() {
        MemLevel* rowLevel = model.build.AddLevel(rows, "R");
        MemLevel* columnLevel = model.build.AddLevel(columns, "C");
        for (int i = 0; i < kSide; ++i) {
            rowMembers.push_back(model.build.AddMember(rowLevel, Numbered(i)));
            columnMembers.push_back(model.build.AddMember(columnLevel, Numbered(i)));
        }
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                model.build.SetCell({rowMembers[i], columnMembers[j], a}, static_cast<double>(i + j));
                model.build.SetCell({rowMembers[i], columnMembers[j], b}, static_cast<double>((i * j) % 7));
            }
        query.SetCube(model.cube);
        query.SetBufferError(1);

        // [A] / [B] * 100 when [B] > 0, else null.
        const auto element = [&](OVRAElement* e) { return query.AddQueryElement(BRNSmartPointer<OVRAElement>(e)); };
        const uint32_t ia = element(a);
        const uint32_t ib = element(b);
        const uint32_t zero = element(new OVRANumericResult(&model.connection, 0, 0));
        const uint32_t hundred = element(new OVRANumericResult(&model.connection, 100, 0));
        const uint64_t position = AddCode(query, {OP_memberElement, ib, OP_queryElement, 0, OP_integer, zero, OP_gt,
                                                  OP_jmpf, 15, OP_memberElement, ia, OP_queryElement, 0,
                                                  OP_memberElement, ib, OP_queryElement, 0, OP_divide, 0, OP_integer,
                                                  hundred, OP_times, 0, OP_return, OP_state, RESULT_NULL, OP_return});
        BRNSmartPointer<OVRACalculatedMember> calc(new OVRACalculatedMember(
            &query, I18NString("Ratio"), 0, 1, BRNSmartPointer<OVRAElement>(a->Hierarchy().get())));
        calc->FinalizeConstruction(0, 0, position);
        ratio = calc->MemberPtr();
    }
};

//! The number of `result`, 0 when it holds none.
double Number(const BRNSmartPointer<OVRAResult>& result) {
    double value = 0;
    if (result->IsNumeric() && result->GetState() == RESULT_OK) result->GetValue(value);
    return value;
}

//! Reads every cell of the grid through Query with `measure`, answering the sum.
double ThroughTheToolkit(Grid& g, const BRNSmartPointer<OVRAMember>& measure) {
    double sum = 0;
    for (MemMember* row : g.rowMembers)
        for (MemMember* column : g.columnMembers) {
            g.query.PushQueryDomain(row);
            g.query.PushQueryDomain(column);
            g.query.PushQueryDomain(measure);
            sum += Number(g.query.Query(0));
            g.query.PopQueryDomains(3);
        }
    return sum;
}

//! The hand-written loop: the same cells asked of the adapter's cube directly.
double ByHand(Grid& g, bool calculated) {
    std::vector<BRNSmartPointer<OVRAMember>> domain(3);
    double sum = 0;
    MemCube* cube = g.model.cube;
    for (MemMember* row : g.rowMembers)
        for (MemMember* column : g.columnMembers) {
            domain[0] = row;
            domain[1] = column;
            domain[2] = g.a;
            const double a = Number(cube->CellValue(domain));
            if (!calculated) {
                sum += a;
                continue;
            }
            domain[2] = g.b;
            const double b = Number(cube->CellValue(domain));
            if (b > 0) {
                domain[2] = g.a;
                sum += Number(cube->CellValue(domain)) / b * 100;
            }
        }
    return sum;
}

void Run(benchmark::State& state, bool calculated) {
    Grid g;
    const BRNSmartPointer<OVRAMember> measure = calculated ? g.ratio : BRNSmartPointer<OVRAMember>(g.a);
    const double expected = ByHand(g, calculated);
    const double got = ThroughTheToolkit(g, measure);
    if (got < expected * 0.999999 || got > expected * 1.000001) {
        state.SkipWithError("the toolkit's cells differ from the loop's");
        return;
    }
    long long before = bench::g_allocations.load();
    ByHand(g, calculated);
    const long long baselineAllocations = bench::g_allocations.load() - before;
    before = bench::g_allocations.load();
    ThroughTheToolkit(g, measure);
    const long long toolkitAllocations = bench::g_allocations.load() - before;

    const double cells = static_cast<double>(kSide) * kSide;
    Measure(state, [&] { benchmark::DoNotOptimize(ThroughTheToolkit(g, measure)); },
            [&] { benchmark::DoNotOptimize(ByHand(g, calculated)); });
    state.counters["ns_per_cell"] =
        benchmark::Counter(cells * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["toolkit_allocs_per_cell"] =
        static_cast<double>(toolkitAllocations - baselineAllocations) / cells;
}

void BM_StoredMeasure(benchmark::State& state) { Run(state, false); }
void BM_CalculatedMeasure(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_StoredMeasure)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalculatedMeasure)->Unit(benchmark::kMillisecond)->Iterations(3);
