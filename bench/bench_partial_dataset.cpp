// Making a window over a query's result as the host asks for one: a partial dataset of a
// 100-row window at the start, the middle and the end of an edge of about 10^6 tuples (a
// crossjoin of 1010 members of a two-level hierarchy, in hierarchy order, by 1000 flat
// members; no suppression), in mode 0 and in mode 2, where the rows of the window's
// ancestors are looked up too. Each window starts on the first child of a parent (of the
// first, the sixth and the last parent), so that the ancestor search has the same way to
// go at every position. Each run also deletes the window.
//
// Growth: nothing walks the edge from its first tuple. Mode 0 costs a constant; mode 2
// adds a cursor from the set's Goto and the ancestor search, whose cost is the distance to
// the ancestors' rows, not the window's position. The baseline is that cursor alone: the
// set's Goto at the window's first tuple.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "delivery/OVRAMasterDataset.h"
#include "host/IVKPartialDataset.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

constexpr uint32_t kParents = 10;
constexpr uint32_t kChildren = 100;
constexpr uint32_t kFlat = 1000;
constexpr int32_t kWindow = 100;

//! The model, its query with the big edge and a slicer, and the master dataset over them.
struct Result {
    Result() {
        MemHierarchy* groups = model->build.AddHierarchy(model->build.AddDimension("Group"), "Groups", MEM_MULTI_ROOT);
        MemLevel* parents = model->build.AddLevel(groups, "Parent");
        MemLevel* children = model->build.AddLevel(groups, "Child");
        MemHierarchy* flat = model->build.AddHierarchy(model->build.AddDimension("Flat"), "Flat", MEM_MULTI_ROOT);
        MemLevel* items = model->build.AddLevel(flat, "Item");
        Members grouped;
        for (uint32_t p = 0; p < kParents; ++p) {
            MemMember* parent = model->build.AddMember(parents, bench::Name("P", p));
            grouped.emplace_back(parent);
            for (uint32_t c = 0; c < kChildren; ++c)
                grouped.emplace_back(model->build.AddMember(children, bench::Name("C", c), parent));
        }
        Members flatMembers;
        for (uint32_t i = 0; i < kFlat; ++i) flatMembers.emplace_back(model->build.AddMember(items, bench::Name("I", i)));
        MemMember* only = model->build.AddMember(items, "Slice");

        query = std::make_unique<MemQuery>(&model->connection);
        query->SetCube(model->cube);
        std::vector<BRNSmartPointer<OVRASet>> factors{new OVRASet(query.get(), grouped, 0),
                                                      new OVRASet(query.get(), flatMembers, 0)};
        edgeSet = OVRASet::CreateCrossJoinSet(factors, 1);
        bench::AddEdge(*query, edgeSet);
        bench::AddEdge(*query, new OVRASet(query.get(), Members{only}, 0));
        master = std::make_unique<OVRAMasterDataset>(query.get());
    }

    // Destroyed in reverse: the dataset before its query, the configuration last.
    bench::MemberListLimit limit{5000000};
    std::unique_ptr<bench::MemoryModel> model = std::make_unique<bench::MemoryModel>();
    std::unique_ptr<MemQuery> query;
    BRNSmartPointer<OVRASet> edgeSet;
    std::unique_ptr<OVRAMasterDataset> master;
};

std::unique_ptr<Result> result;

void Start(const benchmark::State&) { result = std::make_unique<Result>(); }
void Stop(const benchmark::State&) { result.reset(); }

//! A window of 100 rows on the first child of the parent the position (0 start, 1 middle,
//! 2 end) names.
void BM_SetCoordinates(benchmark::State& state) {
    const uint32_t parents[] = {0, kParents / 2, kParents - 1};
    const uint32_t firstChild = parents[state.range(0)] * (kChildren + 1) + 1;
    const int32_t start = static_cast<int32_t>(firstChild * kFlat + 1);
    const int mode = static_cast<int>(state.range(1));
    const std::vector<int32_t> windowStarts{start, 1};
    const std::vector<int32_t> counts{kWindow, 1};
    std::vector<uint32_t> sizes;
    const auto window = [&] {
        std::unique_ptr<IVKPartialDataset> partial(result->master->GetPartialDataset(
            windowStarts, counts, sizes, mode == 2 ? 1 : 0, mode == 2 ? 1 : 0));
        benchmark::DoNotOptimize(partial.get());
    };
    const auto baseline = [&] {
        BRNSmartPointer<OVRATupleRef> cursor = result->edgeSet->Goto(static_cast<uint32_t>(start - 1));
        benchmark::DoNotOptimize(cursor->Ordinal());
    };
    Measure(state, window, baseline);
    state.counters["window"] = static_cast<double>(sizes.empty() ? 0 : sizes[0]);
}
BENCHMARK(BM_SetCoordinates)
    ->Setup(Start)
    ->Teardown(Stop)
    ->ArgNames({"position", "mode"})
    ->ArgsProduct({{0, 1, 2}, {0, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
