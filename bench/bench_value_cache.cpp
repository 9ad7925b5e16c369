// Lookups into a constant expression's value cache of 500 entries (the entry limit set to
// 500 in the data source's configuration): hits over 500 contexts held, and misses over
// 1,000 contexts taken in turn, so that each lookup purges the least recently used entry.
// Then FindExpression over 1,000 constant expressions. Each iteration is one lookup.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchMemoryQuery.h"
#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAResult.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "query/OVRAQueryDimFlag.h"

namespace {

//! The in-memory data source's configuration with an entry limit of 500, while it lives.
struct EntryLimit500 {
    EntryLimit500() {
        // Appended piece by piece: GCC 12 misreads "<" + string as overlapping copies.
        auto parameter = [](uint32_t key, const char* value) {
            std::string text("<");
            text.append(VOSKI18Nres::getString(OVRAStr::ParameterElement).toUtf8())
                .append(" ")
                .append(VOSKI18Nres::getString(OVRAStr::ParameterNameAttr).toUtf8())
                .append("=\"")
                .append(VOSKI18Nres::getString(key).toUtf8())
                .append("\" ")
                .append(VOSKI18Nres::getString(OVRAStr::ValueAttr).toUtf8())
                .append("=\"")
                .append(value)
                .append("\"/>");
            return text;
        };
        const std::string xml = std::string("<Configuration><ProviderDetails name=\"") + MemConnection::PROVIDER +
                                "\">" + parameter(OVRAStr::ValueCacheEntryLimitKey, "500") +
                                "</ProviderDetails></Configuration>";
        I18NString error;
        HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), &error));
    }
    ~EntryLimit500() { HXWDispatcher::SetConfiguration(nullptr); }
};

//! Lookups (and, on a miss, the store) over `contexts` members of one dimension taken in turn.
void Lookups(benchmark::State& state, int contexts) {
    EntryLimit500 limit;
    bench::MemoryModel model;
    MemHierarchy* hierarchy = model.build.AddHierarchy(model.build.AddDimension("Product"), "Products");
    MemMember* all = model.build.AddMember(model.build.AddLevel(hierarchy, "Total"), "All products");
    MemLevel* item = model.build.AddLevel(hierarchy, "Item");
    std::vector<BRNSmartPointer<OVRAMember>> members;
    for (int i = 0; i < contexts; ++i) members.emplace_back(model.build.AddMember(item, bench::Name("M", i), all));
    model.build.AddMeasure("Units");
    MemQuery query(&model.connection);
    query.SetCube(model.cube);
    OVRAConstantExpression* expression = query.NewConstantExpression(1);
    expression->GetDimFlag()->SetKind(0, DIM_FLAG_R);
    expression->GetDimFlag()->SetKind(1, DIM_FLAG_D);
    BRNSmartPointer<OVRAElement> value(new OVRANumericResult(&model.connection, 7, 0));
    query.PushQueryDomain(members[0]);
    size_t next = 0;
    for (auto _ : state) {
        query.PopQueryDomains(1);
        query.PushQueryDomain(members[next]);
        next = next + 1 == members.size() ? 0 : next + 1;
        BRNSmartPointer<OVRAElement> cached;
        query.GetValue(cached, expression, 0);
        if (!cached) query.AddValue(expression, value, 0);
        benchmark::DoNotOptimize(cached.get());
    }
    state.counters["entries"] = static_cast<double>(expression->GetCache().size());
    state.counters["hits"] = expression->GetHits();
}

void BM_ValueCacheHits(benchmark::State& state) { Lookups(state, 500); }
void BM_ValueCacheMisses(benchmark::State& state) { Lookups(state, 1000); }

void BM_FindExpression(benchmark::State& state) {
    bench::MemoryModel model;
    model.build.AddMeasure("Units");
    MemQuery query(&model.connection);
    query.SetCube(model.cube);
    for (uint32_t id = 0; id < 1000; ++id) query.NewConstantExpression(id * 7);
    uint32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(query.FindExpression(id * 7));
        id = id + 1 == 1000 ? 0 : id + 1;
    }
}

}  // namespace

BENCHMARK(BM_ValueCacheHits)->Iterations(1000000);
BENCHMARK(BM_ValueCacheMisses)->Iterations(1000000);
BENCHMARK(BM_FindExpression)->Iterations(1000000);
