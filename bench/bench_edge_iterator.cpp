// Walking edges through the edge iterator over the in-memory adapter.
//
// Sweeps: Next from the first row to the last and Previous back, over an edge of 10^5
// tuples of three dimensions (a crossjoin of 100 x 100 x 10 flat members), against a
// baseline that steps a cursor over the edge's set and copies each tuple. Growth: linear
// in the rows; a backward step rebuilds its stack, or finds it among the five kept.
//
// ParentChildBackward: ToLastRow, then Previous to the first row, over an edge of the 10^4
// members of a parent-child hierarchy of 500 chains of depth 20, in hierarchy order;
// baseline the same cursor sweep. Each backward step fetches the tuple before through the
// edge's cursor cache and rebuilds the stack of a row the list no longer holds.
//
// RowCountAfterEveryNext: GetNumRows after every Next over 10^4 rows; the count of the
// outermost rowset is kept, so only the first call walks the edge.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "delivery/OVRAEdgeIterator.h"
#include "delivery/OVRAMasterDataset.h"
#include "delivery/OVRAPartialDataset.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! A query with one rows edge over `set` and a slicer, and an edge iterator over the whole edge.
struct Walk {
    Walk() {
        query = std::make_unique<MemQuery>(&model->connection);
        query->SetCube(model->cube);
    }
    void Open(BRNSmartPointer<OVRASet> rows) {
        set = rows;
        bench::AddEdge(*query, rows);
        MemMember* only = model->build.AddMember(
            model->build.AddLevel(model->build.AddHierarchy(model->build.AddDimension("S"), "S"), "S"), "Only");
        bench::AddEdge(*query, new OVRASet(query.get(), Members{only}, 0));
        master = std::make_unique<OVRAMasterDataset>(query.get());
        std::vector<uint32_t> sizes;
        partial.reset(static_cast<OVRAPartialDataset*>(master->GetPartialDataset({1, 1}, {0, 0}, sizes, 0, 0)));
        rowsIterator.reset(static_cast<OVRAEdgeIterator*>(partial->GetEdgeIterator(0)));
    }
    //! A flat multi-root dimension of `count` members.
    Members Flat(const char* name, uint32_t count) {
        MemHierarchy* hierarchy = model->build.AddHierarchy(model->build.AddDimension(name), name, MEM_MULTI_ROOT);
        MemLevel* level = model->build.AddLevel(hierarchy, name);
        Members made;
        for (uint32_t i = 0; i < count; ++i) made.emplace_back(model->build.AddMember(level, bench::Name("M", i)));
        return made;
    }
    //! The baseline: a cursor over the set, each tuple copied.
    void Sweep() {
        std::vector<BRNSmartPointer<OVRAMember>> tuple(set->GetTupleSize());
        uint32_t n = 0;
        for (BRNSmartPointer<OVRATupleRef> cursor = set->Goto(0); cursor->IsValid(); ++*cursor, ++n)
            cursor->Tuple(tuple.data());
        benchmark::DoNotOptimize(n);
    }

    // Destroyed in reverse: the iterators before their datasets, the configuration last.
    bench::MemberListLimit limit{5000000};
    std::unique_ptr<bench::MemoryModel> model = std::make_unique<bench::MemoryModel>();
    std::unique_ptr<MemQuery> query;
    BRNSmartPointer<OVRASet> set;
    std::unique_ptr<OVRAMasterDataset> master;
    std::unique_ptr<OVRAPartialDataset> partial;
    std::unique_ptr<OVRAEdgeIterator> rowsIterator;
};

void BM_Sweeps(benchmark::State& state) {
    Walk walk;
    std::vector<BRNSmartPointer<OVRASet>> factors{new OVRASet(walk.query.get(), walk.Flat("A", 100), 0),
                                                  new OVRASet(walk.query.get(), walk.Flat("B", 100), 0),
                                                  new OVRASet(walk.query.get(), walk.Flat("C", 10), 0)};
    walk.Open(OVRASet::CreateCrossJoinSet(factors, 1));
    OVRAEdgeIterator& rows = *walk.rowsIterator;
    IVKEdgeIterator& host = rows;
    const bool backward = state.range(0) == 1;
    const auto work = [&] {
        uint32_t n = 0;
        if (backward) {
            host.ToLastRow();
            while (host.Previous()) ++n;
        } else {
            host.ToFirstRow();
            while (host.Next()) ++n;
        }
        benchmark::DoNotOptimize(n);
    };
    Measure(state, work, [&] { walk.Sweep(); });
    state.counters["tuples"] = walk.set->GetRowCount();
}
BENCHMARK(BM_Sweeps)->ArgName("backward")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParentChildBackward(benchmark::State& state) {
    Walk walk;
    MemHierarchy* chains = walk.model->build.AddHierarchy(walk.model->build.AddDimension("P"), "P", MEM_PARENT_CHILD | MEM_MULTI_ROOT);
    Members inOrder;
    for (uint32_t chain = 0; chain < 500; ++chain) {
        MemMember* parent = nullptr;
        for (uint32_t depth = 0; depth < 20; ++depth) {
            parent = walk.model->build.AddMember(chains, bench::Name("N", chain * 20 + depth), parent);
            inOrder.emplace_back(parent);
        }
    }
    walk.Open(new OVRASet(walk.query.get(), inOrder, 0));
    IVKEdgeIterator& host = *walk.rowsIterator;
    const auto work = [&] {
        host.ToLastRow();
        uint32_t n = 0;
        while (host.Previous()) ++n;
        benchmark::DoNotOptimize(n);
    };
    Measure(state, work, [&] { walk.Sweep(); });
    state.counters["members"] = static_cast<double>(inOrder.size());
}
BENCHMARK(BM_ParentChildBackward)->Unit(benchmark::kMillisecond);

void BM_RowCountAfterEveryNext(benchmark::State& state) {
    Walk walk;
    walk.Open(new OVRASet(walk.query.get(), walk.Flat("A", 10000), 0));
    IVKEdgeIterator& host = *walk.rowsIterator;
    const auto work = [&] {
        host.ToFirstRow();
        int64_t sum = host.GetNumRows();
        while (host.Next()) sum += host.GetNumRows();
        benchmark::DoNotOptimize(sum);
    };
    Measure(state, work, [&] { walk.Sweep(); });
}
BENCHMARK(BM_RowCountAfterEveryNext)->Unit(benchmark::kMillisecond);

}  // namespace
