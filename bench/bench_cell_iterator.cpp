// Reading cells through the cell iterator over the in-memory adapter.
//
// ReadEveryCell: every cell of a 1000 x 1000 window (10^6 cells, every one stored) through
// Next and GetColumn, against a baseline loop that reads the same cells straight from the
// adapter: its own lookup of each cell's stored value by one member per dimension, then the
// number. The goal is at most twice the baseline. Growth: linear in the cells.
//
// GotoWithADefault: with a default value (every third cell holds it), 10^4 random moves by
// cell number, each followed by GetRowNumber, in a 100 x 100 window. A walk by number goes
// from the nearest checkpoint, so a move costs at most the cells between two checkpoints,
// not the cells before it.
//
// LookAhead: a sparse 100 x 100 x 10 window (ten parents of nine children down, one cell
// in ten of the parents' rows stored, children under stored parents only) read with the
// look-ahead and, as its baseline, without it: the look-ahead skips the children of null
// parents without asking the adapter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "delivery/OVRACellIterator.h"
#include "delivery/OVRAMasterDataset.h"
#include "delivery/OVRAPartialDataset.h"
#include "host/IVKIterators.h"
#include "tuples/OVRASet.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! A query that may have a default value.
class DefaultQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::SetDefaultValue;
};

//! A cube of flat dimensions and one measure, a query with one edge per dimension and a
//! slicer, and a window over everything.
struct Grid {
    Grid(const std::vector<uint32_t>& sizes, const std::function<double(const std::vector<uint32_t>&)>& value,
         bool hierarchicalRows = false) {
        for (size_t d = 0; d < sizes.size(); ++d) {
            MemHierarchy* hierarchy =
                model->build.AddHierarchy(model->build.AddDimension(bench::Name("D", static_cast<uint32_t>(d))), "H", MEM_MULTI_ROOT);
            MemLevel* top = model->build.AddLevel(hierarchy, "Top");
            MemLevel* below = hierarchicalRows && d == 1 ? model->build.AddLevel(hierarchy, "Below") : nullptr;
            std::vector<MemMember*> made;
            MemMember* parent = nullptr;
            for (uint32_t i = 0; i < sizes[d]; ++i) {
                if (below && i % 10 != 0) {
                    made.push_back(model->build.AddMember(below, bench::Name("M", i), parent));
                } else {
                    made.push_back(parent = model->build.AddMember(top, bench::Name("M", i)));
                }
            }
            members.push_back(made);
        }
        slice = model->build.AddMember(model->build.AddLevel(model->build.AddHierarchy(model->build.AddDimension("S"), "S"), "S"), "Only");
        measure = model->build.AddMeasure("Units");
        std::vector<uint32_t> at(sizes.size(), 0);
        for (bool more = true; more;) {
            const double v = value(at);
            if (v == v) {
                std::vector<MemMember*> cell{slice, measure};
                for (size_t d = 0; d < sizes.size(); ++d) cell.push_back(members[d][at[d]]);
                model->build.SetCell(cell, v);
            }
            more = false;
            for (size_t d = 0; d < sizes.size() && !more; ++d) {
                if (++at[d] < sizes[d]) more = true;
                else at[d] = 0;
            }
        }
        query = std::make_unique<DefaultQuery>(&model->connection);
        query->SetCube(model->cube);
        for (const auto& made : members)
            bench::AddEdge(*query, new OVRASet(query.get(), Members(made.begin(), made.end()), 0));
        bench::AddEdge(*query, new OVRASet(query.get(), Members{slice}, 0));
    }
    //! A window over everything.
    void Open() {
        master = std::make_unique<OVRAMasterDataset>(query.get());
        const size_t edges = members.size() + 1;
        std::vector<uint32_t> sizes;
        partial.reset(static_cast<OVRAPartialDataset*>(
            master->GetPartialDataset(std::vector<int32_t>(edges, 1), std::vector<int32_t>(edges, 0), sizes, 0, 0)));
    }

    // Destroyed in reverse: the window before its dataset and query, the configuration last.
    bench::MemberListLimit limit{5000000};
    std::unique_ptr<bench::MemoryModel> model = std::make_unique<bench::MemoryModel>();
    std::vector<std::vector<MemMember*>> members;
    MemMember* slice = nullptr;
    MemMember* measure = nullptr;
    std::unique_ptr<DefaultQuery> query;
    std::unique_ptr<OVRAMasterDataset> master;
    std::unique_ptr<OVRAPartialDataset> partial;
};

//! Reads the cells from the current one to the end; answers the sum of their numbers.
double ReadAll(IVKCellIterator& cells) {
    double sum = 0;
    VKColumnValue record;
    do {
        cells.GetColumn(0, &record);
        if (record.state == 0) sum += *static_cast<const double*>(record.value);
    } while (cells.Next());
    return sum;
}

void BM_ReadEveryCell(benchmark::State& state) {
    Grid grid({1000, 1000}, [](const std::vector<uint32_t>& at) { return 1.0 + at[0] + at[1]; });
    grid.Open();
    VKColumnValue::ColumnProperties valueOnly;
    for (const int number : {5, 6, 8}) valueOnly.switches[number - 1] = 0;
    const auto work = [&] {
        std::unique_ptr<IVKCellIterator> cells(grid.partial->GetCellIterator());
        cells->SetColumnProperties(valueOnly);
        benchmark::DoNotOptimize(ReadAll(*cells));
    };
    const auto baseline = [&] {
        double sum = 0;
        std::vector<BRNSmartPointer<OVRAMember>> domain(4);
        domain[2] = grid.slice;
        domain[3] = grid.measure;
        for (MemMember* row : grid.members[1])
            for (MemMember* column : grid.members[0]) {
                domain[0] = column;
                domain[1] = row;
                double value = 0;
                grid.model->cube->CellValue(domain)->GetValue(value);
                sum += value;
            }
        benchmark::DoNotOptimize(sum);
    };
    Measure(state, work, baseline);
    state.counters["cells"] = 1e6;
}
BENCHMARK(BM_ReadEveryCell)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GotoWithADefault(benchmark::State& state) {
    Grid grid({100, 100}, [](const std::vector<uint32_t>& at) { return (at[0] + at[1]) % 3 == 0 ? 0.0 : 1.0 + at[0]; });
    grid.query->SetDefaultValue(new OVRANumericResult(&grid.model->connection, 0, 0));
    grid.Open();
    std::unique_ptr<IVKCellIterator> cells(grid.partial->GetCellIterator());
    const int32_t count = cells->GetNumRows();
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> pick(0, count - 1);
    std::vector<int32_t> targets(10000);
    for (int32_t& target : targets) target = pick(random);
    const auto work = [&] {
        int64_t sum = 0;
        for (const int32_t target : targets) {
            cells->Goto(target);
            sum += cells->GetRowNumber();
        }
        benchmark::DoNotOptimize(sum);
    };
    // The baseline: a walk over every delivered cell, once.
    const auto baseline = [&] {
        cells->ToFirstRow();
        int32_t n = 0;
        while (cells->Next()) ++n;
        benchmark::DoNotOptimize(n);
    };
    Measure(state, work, baseline);
    state.counters["cells"] = count;
}
BENCHMARK(BM_GotoWithADefault)->Unit(benchmark::kMillisecond);

void BM_LookAhead(benchmark::State& state) {
    // Stored: one parent row in ten per column, and the children of stored parents.
    Grid grid(
        {100, 100, 10},
        [](const std::vector<uint32_t>& at) {
            const uint32_t parent = at[1] - at[1] % 10;
            if ((parent / 10 + at[0]) % 10 != 0) return std::nan("");
            return 1.0 + at[2];
        },
        true);
    grid.Open();
    const auto read = [&](int cellFlag) {
        OVRACellIterator cells(grid.partial.get(), cellFlag);
        IVKCellIterator& host = cells;
        host.Next();
        benchmark::DoNotOptimize(ReadAll(host));
    };
    Measure(state, [&] { read(1); }, [&] { read(0); });
    state.counters["cell_flag"] = grid.partial->GetCellFlag();
}
BENCHMARK(BM_LookAhead)->Unit(benchmark::kMillisecond);

}  // namespace
