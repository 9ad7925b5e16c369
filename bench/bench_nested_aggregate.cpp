// A sum over the nested-aggregate set of an aggregate member of 10^3 tuples, evaluated
// 10^4 times: with the cache, where every evaluation but the first finds the nested set,
// and with "MaxAggregateCache" 0, where every one builds it again from 10^3 runs of the
// inner set expression. Each iteration is one evaluation. The baseline is a hand loop
// over the same cells.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "tuples/OVRASet.h"

namespace {

constexpr int kTuples = 1000;

//! "MaxAggregateCache" 0 in the in-memory data source's configuration, while it lives.
struct NoAggregateCache {
    NoAggregateCache() {
        std::string xml("<Configuration><ProviderDetails name=\"");
        xml.append(MemConnection::PROVIDER)
            .append("\"><")
            .append(VOSKI18Nres::getString(OVRAStr::ParameterElement).toUtf8())
            .append(" ")
            .append(VOSKI18Nres::getString(OVRAStr::ParameterNameAttr).toUtf8())
            .append("=\"MaxAggregateCache\" ")
            .append(VOSKI18Nres::getString(OVRAStr::ValueAttr).toUtf8())
            .append("=\"0\"/></ProviderDetails></Configuration>");
        I18NString error;
        HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), &error));
    }
    ~NoAggregateCache() { HXWDispatcher::SetConfiguration(nullptr); }
};

//! Evaluations of sum(nested set) where the context holds an aggregate member over 10^3
//! markets and the inner set expression is one product; with `cached` false the cache keeps nothing.
void NestedSum(benchmark::State& state, bool cached) {
    std::optional<NoAggregateCache> noCache;
    if (!cached) noCache.emplace();
    bench::MemoryModel model;
    MemHierarchy* products = model.build.AddHierarchy(model.build.AddDimension("Product"), "Products");
    MemMember* tea = model.build.AddMember(model.build.AddLevel(products, "Item"), "Tea");
    MemHierarchy* markets = model.build.AddHierarchy(model.build.AddDimension("Market"), "Markets", MEM_MULTI_ROOT);
    MemLevel* city = model.build.AddLevel(markets, "City");
    MemMember* units = model.build.AddMeasure("Units");
    std::vector<BRNSmartPointer<OVRAMember>> cities;
    std::vector<std::vector<BRNSmartPointer<OVRAMember>>> cells;
    for (int i = 0; i < kTuples; ++i) {
        MemMember* m = model.build.AddMember(city, bench::Name("C", i));
        model.build.SetCell({tea, m, units}, static_cast<double>(i % 10));
        cities.emplace_back(m);
        cells.push_back({BRNSmartPointer<OVRAMember>(tea), BRNSmartPointer<OVRAMember>(m),
                         BRNSmartPointer<OVRAMember>(units)});
    }

    MemQuery query(&model.connection);
    query.SetCube(model.cube);
    const uint32_t inner = query.AddQueryElement(
        BRNSmartPointer<OVRAElement>(new OVRASet(&query, std::vector<BRNSmartPointer<OVRAMember>>{tea}, 0)));
    const uint64_t start = query.GetProgram().Size();
    for (uint32_t word : {uint32_t(OP_queryAggregate), 3u, uint32_t(OP_dimensionElement), inner,
                          uint32_t(OP_return), uint32_t(OP_sum), 0u, 3u, uint32_t(OP_queryContext), 0u,
                          uint32_t(OP_return), uint32_t(OP_return)})
        query.AddCode(word);
    BRNSmartPointer<OVRACalculatedMember> name(
        new OVRACalculatedMember(&query, "Agg", 1, 1, BRNSmartPointer<OVRAElement>()));
    std::vector<BRNSmartPointer<OVRAMember>> tuples = cities;
    query.PushQueryDomain(new OVRAAggregateMember(&query, name, new OVRASet(&query, std::move(tuples), 0)));

    double expected = 0;
    const auto baseline = [&] {
        double sum = 0;
        for (std::vector<BRNSmartPointer<OVRAMember>>& cell : cells) {
            double value = 0;
            model.cube->CellValue(cell)->GetValue(value);
            sum += value;
        }
        expected = sum;
        benchmark::DoNotOptimize(sum);
    };
    double sum = 0;
    Measure(state, [&] { query.EvaluateResult(start, 0)->GetValue(sum); }, baseline);
    if (sum != expected) state.SkipWithError("the sum differs from the baseline's");
}

void BM_NestedAggregateHits(benchmark::State& state) { NestedSum(state, true); }
void BM_NestedAggregateMisses(benchmark::State& state) { NestedSum(state, false); }

}  // namespace

BENCHMARK(BM_NestedAggregateHits)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedAggregateMisses)->Iterations(10000)->Unit(benchmark::kMicrosecond);
