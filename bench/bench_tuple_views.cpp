// A filtered view over a union of many small parts, as a filtered generate or a
// suppressed union of sets gives it: walked from end to end and read at random positions.
//
// Growth, which Complexity fits over 1,000 to 100,000 parts:
// - the walk is O(n) in all, O(1) a row: the filtered cursor Skips to the next kept bit
//   within a word or two and steps the union cursor, which steps its part cursor and
//   crosses to the next part holding tuples with a look at the next part;
// - a random position is O(log n): a rank search in the bit set's directory, then a binary
//   search over the union's running part sizes, and a new cursor on the part found; past
//   the caches' size (10,000 parts and more) the misses of reaching scattered parts add to
//   the fit's residue.
// - a search of the union for a tuple that every one of its n parts holds is O(n): the
//   positions found grow geometrically, not by each part's count.
// Baseline: a hand-written loop over the same tuples kept in one flat array, with a keep
// mask for the walk and a table of kept positions for random reads. Each view benchmark
// reports its time per row over the baseline's as the counter "x_baseline".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/I18NString.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "support/TupleListDoubles.h"
#include "tuples/OVRAFilteredTupleList.h"
#include "tuples/OVRAUnionTupleList.h"

namespace {
using tupletest::Members;

constexpr int kMembers = 1000;
constexpr uint32_t kWindowStart = 10;
constexpr size_t kRandomPositions = 4096;

//! `n` parts of 0 to 3 tuples over 1,000 members, their union with two rows in three kept
//! from row 10 on, and the same tuples flat for the baseline.
struct Views {
    explicit Views(uint32_t parts) {
        MemCube* cube = connection.AddCube("Catalog", "Schema", "Views");
        MemBuilder build(cube);
        MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension("Item"), "Item", MEM_MULTI_ROOT);
        MemLevel* level = build.AddLevel(hierarchy, "Item");
        for (int i = 0; i < kMembers; ++i) {
            I18NString name("m");
            name += I18NString::fromInt(i);
            members.push_back(build.AddMember(level, name));
        }
        std::vector<BRNSmartPointer<OVRATupleList>> lists;
        for (uint32_t part = 0; part < parts; ++part) {
            std::vector<Members> tuples;
            for (uint32_t k = 0; k < part % 4; ++k) {
                OVRAMember* member = members[flat.size() % members.size()];
                flat.push_back(member);
                tuples.push_back({BRNSmartPointer<OVRAMember>(member)});
            }
            lists.push_back(tupletest::MakeList(&connection, 1, tuples));
        }
        BRNSmartPointer<OVRATupleList> all(new OVRAUnionTupleList(lists));
        const auto size = static_cast<uint32_t>(flat.size());
        BRNSmartPointer<OVRAFlags> flags = OVRAFlags::CreateFlags(size - kWindowStart);
        for (uint32_t s = 0; s < size; ++s) {
            const bool keep = s < kWindowStart || s % 3 != 1;
            mask.push_back(keep ? 1 : 0);
            if (keep) kept.push_back(s);
            if (keep && s >= kWindowStart) flags->Set(s - kWindowStart);
        }
        view = all->ApplyFilter(kWindowStart, flags);
        for (size_t n = 0; n < kRandomPositions; ++n)
            positions.push_back(static_cast<uint32_t>((n * 2654435761u) % kept.size()));
    }

    MemConnection connection;
    std::vector<OVRAMember*> members;
    BRNSmartPointer<OVRATupleList> view;
    std::vector<OVRAMember*> flat;       //!< the union's tuples in order
    std::vector<uint8_t> mask;           //!< 1 where the view keeps the row
    std::vector<uint32_t> kept;          //!< the source row of each view row
    std::vector<uint32_t> positions;     //!< view rows to read at random
};

//! The views of `parts` parts, made once per size.
Views& ViewsOf(uint32_t parts) {
    static std::map<uint32_t, std::unique_ptr<Views>> made;
    std::unique_ptr<Views>& views = made[parts];
    if (!views) views = std::make_unique<Views>(parts);
    return *views;
}

// ---- The hand-written loops ----

uintptr_t BaselineWalk(const Views& views) {
    uintptr_t sum = 0;
    for (size_t s = 0; s < views.flat.size(); ++s)
        if (views.mask[s]) sum += reinterpret_cast<uintptr_t>(views.flat[s]);
    return sum;
}

uintptr_t BaselineRandom(const Views& views) {
    uintptr_t sum = 0;
    for (const uint32_t p : views.positions) sum += reinterpret_cast<uintptr_t>(views.flat[views.kept[p]]);
    return sum;
}

//! Nanoseconds a row of `loop` (handling `rows` rows a call) takes, the best of a few runs.
template <class Loop>
double NanosecondsPerRow(Loop loop, size_t rows) {
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(loop());
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        const double perRow = took.count() / static_cast<double>(rows);
        if (run == 0 || perRow < best) best = perRow;
    }
    return best;
}

//! Sets the counter "x_baseline": this benchmark's time per row over `baselinePerRow`.
void ReportRatio(benchmark::State& state, double seconds, int64_t rows, double baselinePerRow) {
    if (rows == 0 || baselinePerRow <= 0) return;
    state.counters["x_baseline"] = seconds * 1e9 / static_cast<double>(rows) / baselinePerRow;
}

// ---- The view ----

void BM_FilteredUnionWalk(benchmark::State& state) {
    Views& views = ViewsOf(static_cast<uint32_t>(state.range(0)));
    const double baseline = NanosecondsPerRow([&] { return BaselineWalk(views); }, views.kept.size());
    Members tuple(1);
    int64_t rows = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (BRNSmartPointer<OVRATupleRef> cursor = views.view->Goto(0); cursor->IsValid(); ++*cursor) {
            cursor->Tuple(tuple.data());
            benchmark::DoNotOptimize(tuple[0].get());
        }
        rows += views.view->Size();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (rows / state.iterations() != static_cast<int64_t>(views.kept.size())) state.SkipWithError("rows went missing");
    state.SetItemsProcessed(rows);
    state.SetComplexityN(state.range(0));
    ReportRatio(state, took.count(), rows, baseline);
}
BENCHMARK(BM_FilteredUnionWalk)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_FilteredUnionRandomPositions(benchmark::State& state) {
    Views& views = ViewsOf(static_cast<uint32_t>(state.range(0)));
    const double baseline = NanosecondsPerRow([&] { return BaselineRandom(views); }, views.positions.size());
    Members tuple(1);
    BRNSmartPointer<OVRATupleRef> cursor = views.view->Goto(0);
    int64_t rows = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const uint32_t p : views.positions) {
            cursor->Goto(p);
            cursor->Tuple(tuple.data());
            benchmark::DoNotOptimize(tuple[0].get());
        }
        rows += static_cast<int64_t>(views.positions.size());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (tuple[0].get() != views.flat[views.kept[views.positions.back()]]) state.SkipWithError("read the wrong row");
    state.SetItemsProcessed(rows);
    state.SetComplexityN(state.range(0));
    ReportRatio(state, took.count(), rows, baseline);
}
BENCHMARK(BM_FilteredUnionRandomPositions)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);

// ---- A search through every part ----

void BM_UnionFindInEveryPart(benchmark::State& state) {
    const auto parts = static_cast<uint32_t>(state.range(0));
    Views& views = ViewsOf(1000);
    const Members tuple{BRNSmartPointer<OVRAMember>(views.members[0])};
    std::vector<BRNSmartPointer<OVRATupleList>> lists;
    for (uint32_t part = 0; part < parts; ++part) lists.push_back(tupletest::MakeList(&views.connection, 1, {tuple}));
    BRNSmartPointer<OVRATupleList> all(new OVRAUnionTupleList(lists));
    std::vector<uint32_t> positions;
    for (auto _ : state) {
        positions = std::vector<uint32_t>();  // the search's own growth, from nothing
        all->Find(tuple.data(), 0, parts, &positions);
        benchmark::DoNotOptimize(positions.data());
    }
    if (positions.size() != parts) state.SkipWithError("positions went missing");
    state.SetComplexityN(parts);
}
BENCHMARK(BM_UnionFindInEveryPart)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// ---- The baselines, on their own ----

void BM_BaselineFlatWalk(benchmark::State& state) {
    Views& views = ViewsOf(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BaselineWalk(views));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(views.kept.size()));
}
BENCHMARK(BM_BaselineFlatWalk)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

void BM_BaselineFlatRandomPositions(benchmark::State& state) {
    Views& views = ViewsOf(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BaselineRandom(views));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(views.positions.size()));
}
BENCHMARK(BM_BaselineFlatRandomPositions)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
}  // namespace
