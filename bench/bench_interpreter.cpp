// The interpreter loop over the in-memory adapter. Each iteration is a million runs:
//  - a 20-instruction fragment of integer constants, conditional and plain jumps and a
//    cached constant expression, against a hand-written loop doing the same tests and the
//    same cache lookup;
//  - a cell read through the member-context operation, against the same cell asked of the
//    adapter directly with a hand-built cell domain.
// Counters: instructions per second, heap allocations per run, and vs_baseline, the time
// of a run over the hand-written loop's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchAllocations.h"
#include "BenchMemoryQuery.h"
#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQueryDimFlag.h"

namespace {

constexpr int kRuns = 1000000;
constexpr int kInstructions = 20;

//! A cube of two products and two cities with stored units, and a query over it.
struct Model {
    bench::MemoryModel model;
    MemHierarchy* products = model.build.AddHierarchy(model.build.AddDimension("Product"), "Products", MEM_MULTI_ROOT);
    MemLevel* item = model.build.AddLevel(products, "Item");
    MemMember* a = model.build.AddMember(item, "a");
    MemMember* b = model.build.AddMember(item, "b");
    MemHierarchy* markets = model.build.AddHierarchy(model.build.AddDimension("Market"), "Markets", MEM_MULTI_ROOT);
    MemMember* m1 = model.build.AddMember(model.build.AddLevel(markets, "City"), "m1");
    MemMember* units = model.build.AddMeasure("Units");
    MemQuery query{&model.connection};

    Model() {
        model.build.SetCell({a, m1, units}, 1.0);
        model.build.SetCell({b, m1, units}, 2.0);
        query.SetCube(model.cube);
    }
};

//! Seconds `runs` takes, the best of three.
template <class F>
double Seconds(F runs) {
    double best = 1e30;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        runs();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

//! Runs `work` (a million runs) per iteration; reports allocations per run and the time over the baseline's.
template <class Work>
void Measure(benchmark::State& state, double baseline, int instructions, Work work) {
    double total = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::g_allocations.load();
        const auto start = std::chrono::steady_clock::now();
        work();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::g_allocations.load() - before;
    }
    const double runs = static_cast<double>(state.iterations()) * kRuns;
    state.counters["vs_baseline"] = total / static_cast<double>(state.iterations()) / baseline;
    state.counters["allocs_per_run"] = static_cast<double>(allocations) / runs;
    state.counters["instructions"] = benchmark::Counter(runs * instructions, benchmark::Counter::kIsRate);
}

void BM_ConstantsJumpsAndACachedExpression(benchmark::State& state) {
    Model m;
    OVRAQuery& q = m.query;
    OVRAConstantExpression* expression = q.NewConstantExpression(1);
    q.ExpressionsBeingEncoded().clear();
    expression->GetDimFlag()->SetKind(0, DIM_FLAG_R);
    expression->GetDimFlag()->SetKind(1, DIM_FLAG_D);
    expression->GetDimFlag()->SetKind(2, DIM_FLAG_D);
    BRNSmartPointer<OVRAElement> one(new OVRANumericResult(&m.model.connection, 1, 0));
    const uint32_t oneIndex = q.AddQueryElement(one);
    const uint64_t start = q.GetProgram().Size();
    for (int i = 0; i < 8; ++i) {
        q.AddCode(OP_integer);
        q.AddCode(oneIndex);
        q.AddCode(OP_jmpf);
        q.AddCode(0);
    }
    for (uint32_t word : {uint32_t(OP_jmp), 0u, uint32_t(OP_jmp), 0u, uint32_t(OP_constantExp), 1u, 4u,
                          uint32_t(OP_queryContext), 0u, uint32_t(OP_constantValue), 1u, uint32_t(OP_return)})
        q.AddCode(word);
    q.PushQueryDomain(m.a);
    q.EvaluateResult(start, 0);  // fills the cache: every measured run hits it

    const double baseline = Seconds([&] {
        for (int run = 0; run < kRuns; ++run) {
            int taken = 0;
            for (int i = 0; i < 8; ++i) {
                int value = 0;
                int scale = 0;
                one->ResultPtr()->GetValue(value, scale);
                taken += value == 0;
            }
            BRNSmartPointer<OVRAElement> cached;
            q.GetValue(cached, expression, 0);
            benchmark::DoNotOptimize(taken);
            benchmark::DoNotOptimize(cached);
        }
    });
    Measure(state, baseline, kInstructions, [&] {
        for (int run = 0; run < kRuns; ++run) benchmark::DoNotOptimize(q.EvaluateResult(start, 0));
    });
}

void BM_CellReadsThroughTheMemberContext(benchmark::State& state) {
    Model m;
    OVRAQuery& q = m.query;
    const uint32_t member = q.AddQueryElement(BRNSmartPointer<OVRAElement>(m.b));
    const uint64_t start = q.GetProgram().Size();
    for (uint32_t word : {uint32_t(OP_memberElement), member, uint32_t(OP_queryElement), 0u, uint32_t(OP_return)})
        q.AddCode(word);
    q.PushQueryDomain(m.m1);

    std::vector<BRNSmartPointer<OVRAMember>> domain{BRNSmartPointer<OVRAMember>(m.b),
                                                    BRNSmartPointer<OVRAMember>(m.m1),
                                                    BRNSmartPointer<OVRAMember>(m.units)};
    const double baseline = Seconds([&] {
        for (int run = 0; run < kRuns; ++run) benchmark::DoNotOptimize(q.ProviderQuery(domain));
    });
    Measure(state, baseline, 3, [&] {
        for (int run = 0; run < kRuns; ++run) benchmark::DoNotOptimize(q.EvaluateResult(start, 0));
    });
}

BENCHMARK(BM_ConstantsJumpsAndACachedExpression)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CellReadsThroughTheMemberContext)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
