// The set operations over a million tuples: the crossjoin of two sets of 1,000 members,
// walked to its end; and, over a million one-member tuples (1,000 members, each a thousand
// times, in a shuffled order) with a stand-in query whose expression answers each member's
// number, order, top 10, the rank by value of every tuple, sum and standard deviation. Each reports "vs_baseline", its time over that of a hand-written loop over the
// same data in vectors (a double loop over the two member arrays, a stable sort, a partial sort of ten, a sort then one rank
// lookup per tuple, a sum, a two-pass deviation), so what the evaluation per tuple and the
// set's own work cost shows beside the arithmetic.
//
// Growth: the crossjoin is made without copying and walked in linear time; the aggregations and the rank lookups are linear; the order is n log n; top 10 is
// a partial selection, n log 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchConnection.h"
#include "foundation/OVRACommon.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "query/OVRAQueryOrderedSet.h"
#include "support/ExpressionQuery.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleIndex.h"

namespace {

constexpr uint32_t kMembers = 1000;
constexpr uint32_t kTuples = 1000000;

//! The toolkit with the in-memory data source's formatting service, while it lives, under
//! a host configuration that names no limits, so that queries take the default set size
//! limit (sixty million) instead of the one of a host without configuration (a million).
struct Toolkit {
    Toolkit() {
        const std::string xml = "<Configuration></Configuration>";
        HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), nullptr));
        OVRACommon::Initialize();
        OVRACommon::InitFormattingService(MemConnection::PROVIDER, "");
    }
    ~Toolkit() {
        OVRACommon::Terminate();
        HXWDispatcher::SetConfiguration(nullptr);
    }
};

//! The toolkit started and a connected in-memory connection with a million-tuple set.
struct Model {
    Model() {
        bench::Connect(connection, "en");

        MemBuilder build{cube};
        MemHierarchy* products = build.AddHierarchy(build.AddDimension("Product"), "Products");
        MemLevel* top = build.AddLevel(products, "Total");
        MemLevel* item = build.AddLevel(products, "Item");
        MemMember* all = build.AddMember(top, "All");
        std::map<OVRAMember*, BRNSmartPointer<OVRAResult>> given;
        std::mt19937 random(7);
        std::vector<double> byMember;
        for (uint32_t i = 0; i < kMembers; ++i) {
            MemMember* member = build.AddMember(item, I18NString::fromInt(static_cast<int>(i)), all);
            members.push_back(member);
            byMember.push_back(static_cast<double>(random() % 100000) / 100.0);
            given[member] = query.Number(byMember.back(), OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
        }
        expression = query.AddByMember(given);
        std::vector<uint32_t> order(kTuples);
        for (uint32_t t = 0; t < kTuples; ++t) order[t] = t % kMembers;
        std::shuffle(order.begin(), order.end(), random);
        std::vector<BRNSmartPointer<OVRAMember>> tuples;
        for (uint32_t m : order) {
            tuples.emplace_back(members[m]);
            values.push_back(byMember[m]);
        }
        set = new OVRASet(&query, std::move(tuples), 0);

        MemHierarchy* markets = build.AddHierarchy(build.AddDimension("Market"), "Markets", MEM_MULTI_ROOT);
        MemLevel* city = build.AddLevel(markets, "City");
        for (uint32_t i = 0; i < kMembers; ++i)
            cities.push_back(build.AddMember(city, I18NString::fromInt(static_cast<int>(i))));
    }
    Toolkit toolkit;  // first: it outlives the connection
    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
    ExpressionQuery query{&connection};
    std::vector<MemMember*> members;
    std::vector<MemMember*> cities;
    uint64_t expression = 0;
    BRNSmartPointer<OVRASet> set;
    std::vector<double> values;  //!< the number of each tuple, in set order
};

Model& TheModel() {
    static Model model;
    return model;
}

//! Seconds one run of `baseline` takes, the best of three.
template <class F>
double Seconds(F baseline) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        baseline();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

//! Runs `work` per iteration and reports its time over the baseline's.
template <class Work>
void Measure(benchmark::State& state, double baseline, Work work) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["vs_baseline"] = total / static_cast<double>(state.iterations()) / baseline;
    state.SetItemsProcessed(state.iterations() * kTuples);
}

//! A one-dimension set of `members`, in the storage the factory picks.
BRNSmartPointer<OVRASet> SetOf(Model& model, const std::vector<MemMember*>& members) {
    return new OVRASet(&model.query, std::vector<BRNSmartPointer<OVRAMember>>(members.begin(), members.end()), 0);
}

void BM_SetCrossjoin(benchmark::State& state) {
    Model& model = TheModel();
    const double baseline = Seconds([&] {
        uintptr_t sum = 0;
        for (MemMember* product : model.members)
            for (MemMember* city : model.cities) sum += reinterpret_cast<uintptr_t>(product) ^ reinterpret_cast<uintptr_t>(city);
        benchmark::DoNotOptimize(sum);
    });
    const BRNSmartPointer<OVRASet> products = SetOf(model, model.members);
    const BRNSmartPointer<OVRASet> cities = SetOf(model, model.cities);
    model.query.SetCube(model.cube);
    Measure(state, baseline, [&] {
        std::vector<BRNSmartPointer<OVRASet>> factors{products, cities};
        const BRNSmartPointer<OVRASet> joined = OVRASet::CreateCrossJoinSet(factors, 0);
        uintptr_t sum = 0;
        BRNSmartPointer<OVRAMember> tuple[2];
        for (BRNSmartPointer<OVRATupleRef> cursor = joined->Goto(0); cursor->IsValid(); ++*cursor) {
            cursor->Tuple(tuple);
            sum += reinterpret_cast<uintptr_t>(tuple[0].get()) ^ reinterpret_cast<uintptr_t>(tuple[1].get());
        }
        benchmark::DoNotOptimize(sum);
    });
}

void BM_SetSum(benchmark::State& state) {
    Model& model = TheModel();
    const double baseline = Seconds([&] {
        benchmark::DoNotOptimize(std::accumulate(model.values.begin(), model.values.end(), 0.0));
    });
    Measure(state, baseline, [&] {
        benchmark::DoNotOptimize(model.set->DoAggregation(AGGREGATE_SUM, ROLLUP_NONE, model.expression, 0));
    });
}

void BM_SetStandardDeviation(benchmark::State& state) {
    Model& model = TheModel();
    const double baseline = Seconds([&] {
        const double mean = std::accumulate(model.values.begin(), model.values.end(), 0.0) / kTuples;
        double squares = 0;
        for (double v : model.values) squares += (v - mean) * (v - mean);
        benchmark::DoNotOptimize(std::sqrt(squares / (kTuples - 1)));
    });
    Measure(state, baseline, [&] {
        benchmark::DoNotOptimize(model.set->DoAggregation(AGGREGATE_STDDEV, ROLLUP_NONE, model.expression, 0));
    });
}

void BM_SetOrder(benchmark::State& state) {
    Model& model = TheModel();
    const double baseline = Seconds([&] {
        std::vector<uint32_t> order(kTuples);
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t x, uint32_t y) { return model.values[x] > model.values[y]; });
        benchmark::DoNotOptimize(order.data());
    });
    Measure(state, baseline, [&] {
        BRNSmartPointer<OVRASet> ordered(new OVRASet(*model.set));
        ordered->OrderSet(0, 0, model.expression);
        benchmark::DoNotOptimize(ordered->GetRowCount());
    });
}

void BM_SetTop10(benchmark::State& state) {
    Model& model = TheModel();
    const double baseline = Seconds([&] {
        std::vector<uint32_t> order(kTuples);
        std::iota(order.begin(), order.end(), 0u);
        std::partial_sort(order.begin(), order.begin() + 10, order.end(), [&](uint32_t x, uint32_t y) {
            return model.values[x] > model.values[y] || (model.values[x] == model.values[y] && x < y);
        });
        benchmark::DoNotOptimize(order.data());
    });
    Measure(state, baseline, [&] {
        BRNSmartPointer<OVRASet> top(new OVRASet(*model.set));
        top->TopBottom(1, TOP_BOTTOM_COUNT, 10, model.expression);
        benchmark::DoNotOptimize(top->GetRowCount());
    });
}

void BM_SetRankOfEveryTuple(benchmark::State& state) {
    Model& model = TheModel();
    const double baseline = Seconds([&] {
        std::vector<double> sorted = model.values;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        uint64_t ranks = 0;
        for (double v : model.values)
            ranks += static_cast<uint64_t>(std::lower_bound(sorted.begin(), sorted.end(), v, std::greater<>()) -
                                           sorted.begin()) + 1;
        benchmark::DoNotOptimize(ranks);
    });
    Measure(state, baseline, [&] {
        OVRAQueryOrderedSet entry;
        std::vector<BRNSmartPointer<OVRAMember>> one{BRNSmartPointer<OVRAMember>(model.members[0])};
        BRNSmartPointer<OVRASet> first(new OVRASet(&model.query, std::move(one), 0));
        model.set->NormalRankSet(first, model.expression, &entry);
        uint64_t ranks = 0;
        BRNSmartPointer<OVRAMember> tuple[1];
        for (BRNSmartPointer<OVRATupleRef> cursor = model.set->Goto(0); cursor->IsValid(); ++*cursor) {
            cursor->Tuple(tuple);
            ranks += static_cast<uint64_t>(entry.GetIndex()->NormalRank(tuple));
        }
        benchmark::DoNotOptimize(ranks);
    });
}

}  // namespace

BENCHMARK(BM_SetCrossjoin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetStandardDeviation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTop10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetRankOfEveryTuple)->Unit(benchmark::kMillisecond);
