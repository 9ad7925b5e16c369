// Tree tuple lists at scale. A list of 10 million tuples over three dimensions is built,
// walked with a cursor and destroyed; its nodes come from the connection's pool, so the
// heap is touched once per 1,000 nodes (and not at all once the pool holds enough), which
// the benchmark checks by counting every heap allocation of the process. The baseline is
// a hand-written loop over the same tuples in one flat array of member pointers.
//
// The hierarchical value order of a sparse two-dimension set (10,000 tuples over
// 1,000,000 x 100,000 leaves under two levels each) looks only at the members present and
// their ancestors: its evaluations grow with the tuples and the depth, not with the member
// ranges. The baseline is a hand-written plain value order of the same tuples.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "BenchAllocations.h"
#include "core/I18NString.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "support/ValueQuery.h"
#include "tuples/OVRASetElem.h"
#include "tuples/OVRASortHelper.h"
#include "tuples/OVRATreeTupleIndex.h"
#include "tuples/OVRATreeTupleList.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;
using Clock = std::chrono::steady_clock;

//! `prefix` followed by the decimal digits of `n`.
I18NString Numbered(const char* prefix, int n) {
    I18NString text(prefix);
    text += I18NString::fromInt(n);
    return text;
}

//! The peak resident size of the process so far, in MiB.
double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

//! Seconds since `start`.
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- 10 million tuples over three dimensions -----------------------------------------------------------

constexpr int kOuter = 100, kMiddle = 100, kInner = 1000;  // 10,000,000 tuples

//! Three flat dimensions of 100, 100 and 1,000 members.
struct ThreeDimensions {
    ThreeDimensions() {
        MemBuilder build(cube);
        const auto flat = [&](const char* name, int count, std::vector<MemMember*>& out) {
            MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension(name), name, MEM_MULTI_ROOT);
            MemLevel* level = build.AddLevel(hierarchy, name);
            for (int i = 0; i < count; ++i) out.push_back(build.AddMember(level, Numbered(name, i)));
        };
        flat("a", kOuter, a);
        flat("b", kMiddle, b);
        flat("c", kInner, c);
    }
    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Wide");
    std::vector<MemMember*> a, b, c;
};

ThreeDimensions& Wide() {
    static ThreeDimensions model;
    return model;
}

//! Builds, walks and destroys a flat array of the same tuples; the sum of the last members' hash keys.
uint64_t FlatBaseline(ThreeDimensions& m) {
    Members flat;
    flat.reserve(static_cast<size_t>(kOuter) * kMiddle * kInner * 3);
    for (MemMember* x : m.a)
        for (MemMember* y : m.b)
            for (MemMember* z : m.c) {
                flat.emplace_back(x);
                flat.emplace_back(y);
                flat.emplace_back(z);
            }
    uint64_t sum = 0;
    for (size_t i = 2; i < flat.size(); i += 3) sum += flat[i]->GetHashIndex();
    return sum;
}

void BM_TreeListOf10MillionTuplesBuiltWalkedAndDestroyed(benchmark::State& state) {
    ThreeDimensions& m = Wide();
    const Clock::time_point baselineStart = Clock::now();
    benchmark::DoNotOptimize(FlatBaseline(m));
    const double baseline = Since(baselineStart);

    long long allocations = 0;
    double elapsed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const long long before = bench::g_allocations.load(std::memory_order_relaxed);
        {
            BRNSmartPointer<OVRATreeTupleList> list(new OVRATreeTupleList(&m.connection, 3));
            Members tuple(3);
            for (MemMember* x : m.a)
                for (MemMember* y : m.b)
                    for (MemMember* z : m.c) {
                        tuple[0] = x;
                        tuple[1] = y;
                        tuple[2] = z;
                        list->AddTuple(tuple.data());
                    }
            uint64_t sum = 0;
            for (BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0); cursor->IsValid(); ++*cursor) {
                cursor->Tuple(tuple.data());
                sum += tuple[2]->GetHashIndex();
            }
            benchmark::DoNotOptimize(sum);
        }
        allocations = bench::g_allocations.load(std::memory_order_relaxed) - before;
        elapsed += Since(start);
    }
    const OVRASetElemPool& pool = m.connection.GetSetElemPool();
    state.SetItemsProcessed(int64_t{state.iterations()} * kOuter * kMiddle * kInner);
    state.counters["nodes"] = kOuter + kOuter * kMiddle + static_cast<double>(kOuter) * kMiddle * kInner;
    state.counters["pool_MiB"] =
        static_cast<double>(pool.BlockCount()) * OVRASetElem::BLOCK_SIZE * sizeof(OVRASetElem) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["heap_allocs_last_iteration"] = static_cast<double>(allocations);
    state.counters["ratio_to_flat_array"] = elapsed / static_cast<double>(state.iterations()) / baseline;
}
BENCHMARK(BM_TreeListOf10MillionTuplesBuiltWalkedAndDestroyed)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- hierarchical value order of a sparse set ----------------------------------------------------------

constexpr int kTuples = 10000;

//! Two dimensions, All > groups > leaves: 1,000 x 1,000 leaves and 100 x 1,000 leaves,
//! with 10,000 random tuples of leaves, weights for the members they reach, and a query.
struct SparseSet {
    SparseSet() {
        MemBuilder build(cube);
        const auto deep = [&](const char* name, int groups, std::vector<MemMember*>& leaves) {
            MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension(name), name);
            MemMember* top = build.AddMember(build.AddLevel(hierarchy, "Total"), "All");
            MemLevel* groupLevel = build.AddLevel(hierarchy, "Group");
            MemLevel* leafLevel = build.AddLevel(hierarchy, "Leaf");
            for (int g = 0; g < groups; ++g) {
                MemMember* group = build.AddMember(groupLevel, Numbered("g", g), top);
                for (int l = 0; l < 1000; ++l) leaves.push_back(build.AddMember(leafLevel, Numbered("l", l), group));
            }
        };
        deep("x", 1000, xs);
        deep("y", 100, ys);

        std::mt19937 random(16);
        std::uniform_real_distribution<double> weight(0.0, 100.0);
        list = BRNSmartPointer<OVRATreeTupleList>(new OVRATreeTupleList(&connection, 2));
        Members tuple(2);
        for (int i = 0; i < kTuples; ++i) {
            MemMember* x = xs[random() % xs.size()];
            MemMember* y = ys[random() % ys.size()];
            tuple[0] = x;
            tuple[1] = y;
            list->AddTuple(tuple.data());
            for (OVRAMember* m : {static_cast<OVRAMember*>(x), static_cast<OVRAMember*>(y)})
                for (BRNSmartPointer<OVRAMember> above = m; above && above->IsValid(); above = above->Parent())
                    query.weights.emplace(above.get(), weight(random));
        }
        query.keepContexts = false;
    }
    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sparse");
    std::vector<MemMember*> xs, ys;
    ValueQuery query{&connection};
    BRNSmartPointer<OVRATreeTupleList> list;
};

//! The hand-written plain value order: each tuple valued in its own context, then sorted.
void PlainValueOrder(SparseSet& s) {
    Members tuple(2);
    std::vector<BRNSmartPointer<OVRAResult>> values;
    values.reserve(kTuples);
    for (uint32_t o = 0; o < s.list->Size(); ++o) {
        s.list->Tuple(o, tuple.data());
        s.query.PushQueryDomain(tuple[1]);
        s.query.PushQueryDomain(tuple[0]);
        values.push_back(s.query.EvaluateResult(1, 0));
        s.query.PopQueryDomains(2);
    }
    std::vector<uint32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), OVRAValueComparator(0, values));
    benchmark::DoNotOptimize(order.data());
}

void BM_HierarchicalValueOrderOfASparseSet(benchmark::State& state) {
    static SparseSet sparse;
    PlainValueOrder(sparse);  // warms the leaf table and the caches the baseline reads
    const Clock::time_point baselineStart = Clock::now();
    constexpr int kBaselineRuns = 5;
    for (int i = 0; i < kBaselineRuns; ++i) PlainValueOrder(sparse);
    const double baseline = Since(baselineStart) / kBaselineRuns;

    uint64_t evaluations = 0;
    double elapsed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const uint64_t before = sparse.query.evaluations;
        BRNSmartPointer<OVRATupleIndex> index = sparse.list->GetTupleIndex();
        index->HierarchicalValueOrder(&sparse.query, 0, 1);
        benchmark::DoNotOptimize(index->Index(0));
        evaluations = sparse.query.evaluations - before;
        elapsed += Since(start);
    }
    state.SetItemsProcessed(int64_t{state.iterations()} * kTuples);
    state.counters["evaluations"] = static_cast<double>(evaluations);
    state.counters["ratio_to_plain_value_order"] = elapsed / static_cast<double>(state.iterations()) / baseline;
}
BENCHMARK(BM_HierarchicalValueOrderOfASparseSet)->Unit(benchmark::kMillisecond);

}  // namespace
