// The value operations through the interpreter over the in-memory adapter: a fragment of
// 20 instructions (constants, plus, times, minus, divide, a square root, a comparison, a
// logical and, a conditional and a plain jump, times and abs), run a million times per
// iteration, against the same result operators called by hand on the same results.
// Counters: instructions per second, heap allocations per value-producing instruction
// (nine of the twenty), and ratio_to_baseline, the time of a run over the hand-written one's.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchAllocations.h"
#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"

namespace {

constexpr int kRuns = 1000000;
constexpr int kInstructions = 20;
constexpr int kValueInstructions = 9;

//! The value a run answers; 0 for anything but a number.
double ValueOf(const BRNSmartPointer<OVRAResult>& result) {
    double value = 0;
    if (result->GetState() == RESULT_OK && result->IsNumeric()) result->GetValue(value);
    return value;
}

void BM_TwentyValueInstructions(benchmark::State& state) {
    bench::MemoryModel model;
    MemConnection& connection = model.connection;
    MemQuery query{&connection};
    const auto number = [&](int value) {
        return BRNSmartPointer<OVRAResult>(new OVRANumericResult(&connection, value, 0));
    };
    const auto real = [&](double value) {
        return BRNSmartPointer<OVRAResult>(new OVRANumericResult(&connection, value));
    };
    const BRNSmartPointer<OVRAResult> one = number(1), two = number(2), three = number(3), four = number(4);
    const BRNSmartPointer<OVRAResult> oneAndAHalf = real(1.5), half = real(0.5), quarter = real(0.25);
    const auto index = [&](const BRNSmartPointer<OVRAResult>& result) { return query.AddQueryElement(result); };

    const uint64_t start = query.GetProgram().Size();
    const std::vector<uint32_t> words = {
        OP_integer, index(two), OP_integer, index(three), OP_plus, 0, OP_integer, index(four), OP_times, 0,
        OP_float, index(oneAndAHalf), OP_minus, 0, OP_integer, index(two), OP_divide, 0, OP_sqrt, 0,
        OP_integer, index(three), OP_gt, OP_integer, index(one), OP_and,
        OP_jmpf, 4, OP_float, index(half), OP_jmp, 2, OP_float, index(quarter),
        OP_integer, index(two), OP_times, 0, OP_abs, 0, OP_return};
    for (uint32_t word : words) query.AddCode(word);

    const BRNSmartPointer<OVRAResult> none;
    const auto byHand = [&] {
        BRNSmartPointer<OVRAResult> value = two->Expression(OP_plus, three, 0);
        value = value->Expression(OP_times, four, 0);
        value = value->Expression(OP_minus, oneAndAHalf, 0);
        value = value->Expression(OP_divide, two, 0);
        value = value->Expression(OP_sqrt, none, 0);
        BRNSmartPointer<OVRAResult> test = connection.BoolResult(value->Compare(three, 1) >= 1);
        test = connection.BoolResult(one->BoolCompare(OP_and, test));
        value = ValueOf(test) == 0 ? quarter : half;
        value = value->Expression(OP_times, two, 0);
        return value->Expression(OP_abs, none, 0);
    };
    if (ValueOf(query.EvaluateResult(start, 0)) != 1.0 || ValueOf(byHand()) != 1.0) {
        state.SkipWithError("the fragment does not answer 1");
        return;
    }

    long long allocations = 0;
    Measure(
        state,
        [&] {
            const long long before = bench::g_allocations.load();
            for (int run = 0; run < kRuns; ++run) benchmark::DoNotOptimize(query.EvaluateResult(start, 0));
            allocations += bench::g_allocations.load() - before;
        },
        [&] {
            for (int run = 0; run < kRuns; ++run) benchmark::DoNotOptimize(byHand());
        });
    const double runs = static_cast<double>(state.iterations()) * kRuns;
    state.counters["instructions"] = benchmark::Counter(runs * kInstructions, benchmark::Counter::kIsRate);
    state.counters["allocs_per_value_op"] = static_cast<double>(allocations) / (runs * kValueInstructions);
}
BENCHMARK(BM_TwentyValueInstructions)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
