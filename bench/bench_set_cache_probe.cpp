// The set cache's test of every stored cell: a block of N products x 1,000 months is
// announced to an adapter with a cell cache, then 10^6 stored cells spread over the whole
// block are read through OVRAQuery::Query, each found inside the block. N runs from 10^3
// to 10^5: the time per cell must not grow with the announced rows. The adapter answers
// every cell with one shared number, so what is measured is the toolkit's work per cell;
// the baseline is the same loop of pushes and pops around the adapter's call alone.
// Counters: ns_per_cell, ratio_to_baseline, blocks (announcements made; 1 expected) and
// allocs_per_cell.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchAllocations.h"
#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "foundation/OVRAResult.h"
#include "tuples/OVRASet.h"

namespace {

//! The name of the member numbered `n` of its level.
I18NString Numbered(int n) { return I18NString(std::to_string(n).c_str()); }

constexpr int kMonths = 1000;
constexpr int kCells = 1000000;

//! A query that declares a cell cache, counts its blocks and answers one shared number.
class ProbeQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    int HasCache() override { return 1; }
    void SetCache(uint32_t, std::vector<BRNSmartPointer<OVRASet>>&, std::vector<uint32_t>&, std::vector<uint32_t>&,
                  std::vector<BRNSmartPointer<OVRAMember>>&, std::vector<BRNSmartPointer<OVRAMember>>&) override {
        ++blocks;
    }
    using OVRAQuery::SetCache;
    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>&) override { return value; }

    BRNSmartPointer<OVRAResult> value;
    int blocks = 0;
};

void BM_CellsInsideAnAnnouncedBlock(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    bench::MemoryModel model;
    MemHierarchy* productHierarchy =
        model.build.AddHierarchy(model.build.AddDimension("Product"), "Products", MEM_MULTI_ROOT);
    MemHierarchy* monthHierarchy = model.build.AddHierarchy(model.build.AddDimension("Time"), "Months", MEM_MULTI_ROOT);
    MemLevel* item = model.build.AddLevel(productHierarchy, "Item");
    MemLevel* month = model.build.AddLevel(monthHierarchy, "Month");
    std::vector<BRNSmartPointer<OVRAMember>> productMembers;
    std::vector<BRNSmartPointer<OVRAMember>> monthMembers;
    for (int i = 0; i < products; ++i)
        productMembers.push_back(model.build.AddMember(item, Numbered(i)));
    for (int i = 0; i < kMonths; ++i)
        monthMembers.push_back(model.build.AddMember(month, Numbered(i)));
    MemMember* units = model.build.AddMeasure("Units");

    ProbeQuery query(&model.connection);
    query.SetCube(model.cube);
    query.value = new OVRANumericResult(&model.connection, 1.0);
    query.PushQueryDomain(units);
    query.CacheData().PushCache(BRNSmartPointer<OVRASet>(new OVRASet(&query, productMembers, 0)));
    query.CacheData().PushCache(BRNSmartPointer<OVRASet>(new OVRASet(&query, monthMembers, 0)));

    // The cells walk the products with a stride that visits the whole block.
    std::vector<BRNSmartPointer<OVRAMember>> domain(3);
    const auto cells = [&](bool toolkit) {
        size_t p = 0;
        for (int cell = 0; cell < kCells; ++cell) {
            p = (p + 7919) % productMembers.size();
            query.PushQueryDomain(productMembers[p]);
            query.PushQueryDomain(monthMembers[static_cast<size_t>(cell) % kMonths]);
            if (toolkit)
                benchmark::DoNotOptimize(query.Query(0));
            else {
                domain.assign(query.GetDomainStack().rbegin(), query.GetDomainStack().rend());
                benchmark::DoNotOptimize(query.ProviderQuery(domain));
            }
            query.PopQueryDomains(2);
        }
    };
    cells(true);  // the first cell announces the block
    const long long before = bench::g_allocations.load();
    cells(true);
    const long long allocations = bench::g_allocations.load() - before;

    Measure(state, [&] { cells(true); }, [&] { cells(false); });
    state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(kCells) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["blocks"] = query.blocks;
    state.counters["allocs_per_cell"] = static_cast<double>(allocations) / kCells;
    query.CacheData().PopCache();
    query.CacheData().PopCache();
    query.PopQueryDomains(1);
}

}  // namespace

BENCHMARK(BM_CellsInsideAnAnnouncedBlock)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
