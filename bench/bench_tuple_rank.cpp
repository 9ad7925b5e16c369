// Benchmark of the rank by value: every tuple of a one-dimension set ranked in the index
// that ordered it by value, as a query ranks the tuples of a set it has sorted once. The
// members are the roots of a flat level of an in-memory cube, the list holds them in a
// shuffled order, and the values either all differ or fall into ten values (runs of
// equal values a tenth of the set long, which every rank inside a run must see past).
//
// Growth: each rank is a search of the tuple in the list's member order (log n) and then a
// look-up of its place and of the start of its run of equal values in tables made once
// from the order (constant), so ranking every tuple costs n log n whatever the ties. The
// baseline is the hand-written equivalent over the same values and order: a hash of the
// members to their ordinals and the same two tables. What each side makes once (the
// toolkit's member order and rank tables on its first rank, the baseline's hash and
// tables) is made before the timing; ratio_to_baseline is the toolkit's time over the
// baseline's, both ranking every tuple.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

#include "core/I18NString.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "support/StandInQuery.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRASortHelper.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

constexpr uint32_t kMembers = 100000;
constexpr uint64_t kProgram = 1;

//! kMembers roots of a flat level and a query that values member i at i, or at i % 10.
struct RankedSet {
    RankedSet() {
        MemCube* cube = connection.AddCube("Catalog", "Schema", "Ranks");
        MemBuilder build(cube);
        MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension("Flat"), "Flat", MEM_MULTI_ROOT);
        MemLevel* level = build.AddLevel(hierarchy, "Leaf");
        for (uint32_t i = 0; i < kMembers; ++i) {
            I18NString name("m");
            name += I18NString::fromInt(static_cast<int>(i));
            members.push_back(build.AddMember(level, name));
        }
        std::shuffle(members.begin(), members.end(), std::mt19937(7));
    }

    //! The first `n` members as a list, each valued by `value` of its place in the level.
    BRNSmartPointer<OVRASimpleTupleList> List(uint32_t n, uint32_t (*value)(uint32_t)) {
        for (uint32_t i = 0; i < n; ++i) query.Give(members[i].get(), value(i));
        return new OVRASimpleTupleList(&connection, members.data(), n);
    }

    MemConnection connection;
    StandInQuery query{&connection};
    Members members;
};

RankedSet& TheSet() {
    static RankedSet set;
    return set;
}

uint32_t Distinct(uint32_t i) { return i; }
uint32_t TenValues(uint32_t i) { return i % 10; }

//! The hand-written ranks of the members of a list, descending by value: the order sorted
//! once, then per member its ordinal by hash, its place and the start of its run.
class HandWrittenRanks {
public:
    HandWrittenRanks(OVRASimpleTupleList& list, uint32_t (*value)(uint32_t))
        : m_list(list), m_place(list.Size()), m_runStart(list.Size()) {
        const uint32_t n = list.Size();
        std::vector<uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return value(a) > value(b); });
        for (uint32_t p = 0; p < n; ++p) {
            m_place[order[p]] = p;
            m_runStart[p] = p > 0 && value(order[p]) == value(order[p - 1]) ? m_runStart[p - 1] : p;
        }
        for (uint32_t o = 0; o < n; ++o) m_ordinals.emplace(list.Members()[o].get(), o);
    }
    //! The ranks of every member, summed.
    uint64_t RankAll() {
        uint64_t sum = 0;
        for (const BRNSmartPointer<OVRAMember>& member : m_list.Members())
            sum += m_runStart[m_place[m_ordinals.find(member.get())->second]] + 1;
        return sum;
    }

private:
    OVRASimpleTupleList& m_list;
    std::vector<uint32_t> m_place, m_runStart;
    std::unordered_map<OVRAMember*, uint32_t> m_ordinals;
};

//! The ranks the index gives every member of `list`, summed.
uint64_t Ranks(OVRATupleIndex& index, OVRASimpleTupleList& list) {
    uint64_t sum = 0;
    for (const BRNSmartPointer<OVRAMember>& member : list.Members()) sum += index.NormalRank(&member);
    return sum;
}

void BM_RankOfEveryTuple(benchmark::State& state, uint32_t (*value)(uint32_t)) {
    RankedSet& set = TheSet();
    const auto n = static_cast<uint32_t>(state.range(0));
    BRNSmartPointer<OVRASimpleTupleList> list = set.List(n, value);
    BRNSmartPointer<OVRATupleIndex> index = list->GetTupleIndex();
    index->ValueOrder(&set.query, 0, kProgram, nullptr);
    Ranks(*index, *list);  // the list's member order and the index's rank tables, made once

    HandWrittenRanks handWritten(*list, value);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t expected = handWritten.RankAll();
    const std::chrono::duration<double> baseline = std::chrono::steady_clock::now() - start;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const uint64_t sum = Ranks(*index, *list);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (sum != expected) state.SkipWithError("the ranks differ from the hand-written ones");
    }
    state.counters["ratio_to_baseline"] = seconds / static_cast<double>(state.iterations()) / baseline.count();
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_RankOfEveryTuple, distinct_values, Distinct)
    ->Arg(10000)->Arg(30000)->Arg(kMembers)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RankOfEveryTuple, ten_values, TenValues)
    ->Arg(10000)->Arg(30000)->Arg(kMembers)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

void BM_HandWrittenRankOfEveryTuple(benchmark::State& state, uint32_t (*value)(uint32_t)) {
    BRNSmartPointer<OVRASimpleTupleList> list = TheSet().List(kMembers, value);
    HandWrittenRanks handWritten(*list, value);
    for (auto _ : state) benchmark::DoNotOptimize(handWritten.RankAll());
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK_CAPTURE(BM_HandWrittenRankOfEveryTuple, distinct_values, Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HandWrittenRankOfEveryTuple, ten_values, TenValues)->Unit(benchmark::kMillisecond);

}  // namespace
