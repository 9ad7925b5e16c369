// The set operations of the interpreter over a million tuples: a program crossjoins two
// sets of 1,000 members and filters, orders or keeps the top 10 of the result by a
// one-operation fragment that reads each tuple's cell. The baseline is the same set
// operation called on the set algebra directly, with a stand-in expression that reads the
// same cell: what remains is the interpreter's cost per tuple (a nested run with its scope,
// the fetch and dispatch of the fragment's two words and its one result on the stack).
// Counters: ns_per_tuple, ns_per_tuple_beyond_algebra (over the baseline) and vs_baseline.
//
// The host configuration raises the set size limit above the million tuples, which a host
// without configuration allows no list to reach.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchMemoryQuery.h"
#include "query/OVRAOperationTables.h"
#include "support/ExpressionQuery.h"
#include "tuples/OVRASet.h"

namespace {

constexpr uint32_t kMembers = 1000;
constexpr double kTuples = 1e6;

//! 1,000 products and 1,000 cities with a cell for each product in ten cities; the
//! interpreter's query and the stand-in query of the baseline, each with its crossjoin.
struct Model {
    bench::MemberListLimit limit{2000000};  // first: the queries read it when they are made
    bench::MemoryModel model;
    MemHierarchy* products = model.build.AddHierarchy(model.build.AddDimension("Product"), "Products", MEM_MULTI_ROOT);
    MemHierarchy* markets = model.build.AddHierarchy(model.build.AddDimension("Market"), "Markets", MEM_MULTI_ROOT);
    MemMember* units = model.build.AddMeasure("Units");
    std::vector<BRNSmartPointer<OVRAMember>> items, cities;
    std::unique_ptr<MemQuery> query;
    std::unique_ptr<ExpressionQuery> standIn;
    uint64_t cell = 0;  //!< the stand-in's expression: the tuple's cell, read as the interpreter reads it

    Model() {
        MemLevel* item = model.build.AddLevel(products, "Item");
        MemLevel* city = model.build.AddLevel(markets, "City");
        for (uint32_t i = 0; i < kMembers; ++i) {
            items.emplace_back(model.build.AddMember(item, I18NString::fromInt(static_cast<int>(i))));
            cities.emplace_back(model.build.AddMember(city, I18NString::fromInt(static_cast<int>(i))));
        }
        for (uint32_t i = 0; i < kMembers; ++i)
            for (uint32_t j = 0; j < 10; ++j)
                model.build.SetCell({static_cast<MemMember*>(items[i].get()), static_cast<MemMember*>(cities[j].get()),
                                     units},
                                    static_cast<double>((i * 31 + j * 7) % 11));
        query = std::make_unique<MemQuery>(&model.connection);
        query->SetCube(model.cube);
        standIn = std::make_unique<ExpressionQuery>(&model.connection);
        standIn->SetCube(model.cube);
        cell = standIn->AddValue([](ExpressionQuery& q) { return q.OVRAQuery::Query(0); });
    }

    //! The crossjoin of the products and the cities, a set of `owner`.
    BRNSmartPointer<OVRASet> Crossjoin(OVRAQuery* owner) {
        std::vector<BRNSmartPointer<OVRASet>> factors{
            BRNSmartPointer<OVRASet>(new OVRASet(owner, std::vector<BRNSmartPointer<OVRAMember>>(items), 0)),
            BRNSmartPointer<OVRASet>(new OVRASet(owner, std::vector<BRNSmartPointer<OVRAMember>>(cities), 0))};
        return OVRASet::CreateCrossJoinSet(factors, 1);
    }
};

Model& TheModel() {
    static Model model;
    return model;
}

//! Runs the program `operation` (after the crossjoin) per iteration against `direct` on the
//! algebra, best of three for the baseline.
template <class Direct>
void Measure(benchmark::State& state, std::vector<uint32_t> operation, Direct direct) {
    Model& m = TheModel();
    OVRAQuery& q = *m.query;
    const BRNSmartPointer<OVRASet> joined = m.Crossjoin(&q);
    const uint64_t start = q.GetProgram().Size();
    q.AddCode(OP_dimensionElement);
    q.AddCode(q.AddQueryElement(BRNSmartPointer<OVRAElement>(joined.get())));
    for (uint32_t word : operation) q.AddCode(word);
    q.AddCode(OP_return);

    const BRNSmartPointer<OVRASet> standInJoined = m.Crossjoin(m.standIn.get());
    double baseline = 1e30;
    for (int run = 0; run < 3; ++run) {
        BRNSmartPointer<OVRASet> set(new OVRASet(*standInJoined));
        const auto begin = std::chrono::steady_clock::now();
        direct(*set, m.cell);
        baseline = std::min(baseline, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        benchmark::DoNotOptimize(set->GetRowCount());
    }

    double total = 0;
    for (auto _ : state) {
        // The operations change the pushed set in place: each run starts from the whole crossjoin.
        joined->DeepCopy(m.Crossjoin(&q));
        const auto begin = std::chrono::steady_clock::now();
        BRNSmartPointer<OVRASet> result = q.EvaluateSet(start, 0, 0);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(result->GetRowCount());
    }
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters["ns_per_tuple"] = perRun / kTuples * 1e9;
    state.counters["ns_per_tuple_beyond_algebra"] = (perRun - baseline) / kTuples * 1e9;
    state.counters["vs_baseline"] = perRun / baseline;
}

// The fragment of every operation: its length, the cell of the tuple and the return.
constexpr uint32_t kFragment[] = {3, OP_queryContext, 0, OP_return};

void BM_InterpretedFilter(benchmark::State& state) {
    std::vector<uint32_t> words{OP_filterSet};
    words.insert(words.end(), std::begin(kFragment), std::end(kFragment));
    Measure(state, words, [](OVRASet& set, uint64_t cell) { set.FilterSet(cell); });
}

void BM_InterpretedOrder(benchmark::State& state) {
    std::vector<uint32_t> words{OP_orderSet, 0, 0};
    words.insert(words.end(), std::begin(kFragment), std::end(kFragment));
    Measure(state, words, [](OVRASet& set, uint64_t cell) { set.OrderSet(0, 0, cell); });
}

void BM_InterpretedTopCount10(benchmark::State& state) {
    OVRAQuery& q = *TheModel().query;
    const uint32_t ten =
        q.AddQueryElement(BRNSmartPointer<OVRAElement>(new OVRANumericResult(q.Connection(), 10, 0)));
    std::vector<uint32_t> words{OP_integer, ten, OP_topCountSet};
    words.insert(words.end(), std::begin(kFragment), std::end(kFragment));
    Measure(state, words, [](OVRASet& set, uint64_t cell) { set.TopBottom(1, TOP_BOTTOM_COUNT, 10, cell); });
}

}  // namespace

BENCHMARK(BM_InterpretedFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterpretedOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterpretedTopCount10)->Unit(benchmark::kMillisecond);
