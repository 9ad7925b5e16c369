// Making a query as the host does for every request, with a host configuration present:
// the query reads its seven settings from the configuration each time (so that a change
// is seen by the next query), makes its alias table, collator and program word 0, and
// goes. Run on 1, 4 and 16 threads, each with a connection of its own, to show what the
// configuration lock shared by all connections costs when many queries start at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "BenchConnection.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "util/VOSKI18Nres.h"

namespace {

std::unique_ptr<bench::Toolkit> toolkit;

//! The toolkit and a configuration of the data source holding every key a query reads.
void StartHost(const benchmark::State&) {
    toolkit = std::make_unique<bench::Toolkit>();
    const auto key = [](uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); };
    std::string xml = "<Configuration><ProviderDetails name=\"";
    xml += bench::kProvider;
    xml += "\">";
    const auto parameter = [&](const std::string& name, const std::string& value) {
        for (const std::string& piece : {std::string("<"), key(OVRAStr::ParameterElement), std::string(" "),
                                         key(OVRAStr::ParameterNameAttr), std::string("=\""), name, std::string("\" "),
                                         key(OVRAStr::ValueAttr), std::string("=\""), value, std::string("\"/>")})
            xml += piece;
    };
    parameter(key(OVRAStr::MemberListLimitKey), "5000000");
    parameter(key(OVRAStr::ValueCacheEntryLimitKey), "5");
    parameter(key(OVRAStr::ValueCacheSizeKey), "800");
    parameter(key(OVRAStr::QueryDumpKey), "false");
    parameter(key(OVRAStr::MaxDepthKey), "40");
    parameter("ConvertUnknownRollupsToSum", "false");
    parameter("MaxAggregateCache", "12");
    xml += "</ProviderDetails></Configuration>";
    HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), nullptr));
}

void StopHost(const benchmark::State&) {
    HXWDispatcher::SetConfiguration(nullptr);
    toolkit.reset();
}

void BM_MakeQuery(benchmark::State& state) {
    bench::BenchConnection connection;
    for (auto _ : state) {
        TestQuery query(&connection);
        benchmark::DoNotOptimize(query.GetMaxEvaluationDepth());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeQuery)->Setup(StartHost)->Teardown(StopHost)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

}  // namespace
