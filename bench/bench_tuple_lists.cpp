// The tuple-list base on large lists: the ancestor search over a flat edge of 100,000
// rows, over 100,000 siblings under a root and along a chain 100,000 members deep, and
// distinct and intersection of a million tuples, counting the member comparisons they
// make against a hand-written sort-and-scan over the same tuples.
//
// Growth: a search on a flat edge stops at its own row whatever the row (constant); among
// siblings whose parent the edge does not show it walks back to the first row, since the
// parent could stand in any earlier row (the row's position); along a chain it reports
// every row (the chain's length). Distinct and
// intersection sort once and merge: n log n comparisons, as the baseline makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "core/I18NString.h"
#include "foundation/OVRAMember.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "support/TupleListDoubles.h"

using tupletest::MakeList;
using tupletest::Members;
using tupletest::TestTupleList;

namespace {

constexpr uint32_t kRows = 100000;
constexpr uint32_t kTuples = 1000000;

uint64_t g_comparisons = 0;

//! A member ordered by a number, which counts every comparison made, under a parent of
//! its own (none for a root). Parents outlive their children.
class CountingMember : public OVRAMember {
public:
    explicit CountingMember(uint32_t key, CountingMember* parent = nullptr)
        : OVRAMember(nullptr), m_key(key), m_parent(parent), m_depth(parent ? parent->m_depth + 1 : 0) {}
    int Compare(BRNSmartPointer<OVRAMember> other) override {
        ++g_comparisons;
        const uint32_t key = static_cast<CountingMember&>(*other).m_key;
        return m_key < key ? -1 : m_key > key ? 1 : 0;
    }
    int IsEqual(BRNSmartPointer<OVRAMember> other) override { return other.get() == this; }
    uint32_t GetHashIndex() override { return m_key; }
    char* Dump(char* buffer) override { return buffer; }
    int GetUniqueName(I18NString&) override { return 0; }
    BRNSmartPointer<OVRAHierarchy> Hierarchy() override { return nullptr; }
    OVRAMeasure* GetMeasure() override { return nullptr; }
    int IsAncestorOrSelf(OVRAMember* other, int orSelf) override {
        if (other == this) return orSelf;
        for (CountingMember* above = static_cast<CountingMember*>(other)->m_parent; above; above = above->m_parent)
            if (above == this) return 1;
        return 0;
    }
    unsigned GetDepth() override { return m_depth; }
    void GetName(I18NString&) override {}
    int GetDescription(OVRAString&) override { return 0; }
    int GetCaption(OVRAString&) override { return 0; }
    int GetLevelLabel(OVRAString&) override { return 0; }
    void GetCaptionFormat(I18NString&) override {}
    int HasChildren() override { return 0; }
    void SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>&, BRNSmartPointer<OVRAHierarchy>) override {}
    unsigned GetParentCount() override { return 0; }
    BRNSmartPointer<OVRALevel> GetLevel() override { return nullptr; }

private:
    uint32_t m_key;
    CountingMember* m_parent;
    unsigned m_depth;
};

I18NString Numbered(const char* prefix, uint32_t n) {
    I18NString text(prefix);
    text += I18NString::fromInt(static_cast<int>(n));
    return text;
}

//! A flat level of kRows roots and kRows children of one root in an in-memory cube, and
//! a chain kRows deep (whose unique names the in-memory adapter would spell out in full),
//! each as a one-dimension list in hierarchy order.
struct Edges {
    Edges() {
        MemCube* cube = connection.AddCube("Catalog", "Schema", "Edges");
        MemBuilder build(cube);
        MemHierarchy* flatHierarchy = build.AddHierarchy(build.AddDimension("Flat"), "Flat", MEM_MULTI_ROOT);
        MemLevel* flatLevel = build.AddLevel(flatHierarchy, "Leaf");
        MemHierarchy* wideHierarchy = build.AddHierarchy(build.AddDimension("Wide"), "Wide");
        MemLevel* top = build.AddLevel(wideHierarchy, "Top");
        MemLevel* leaf = build.AddLevel(wideHierarchy, "Leaf");
        MemMember* root = build.AddMember(top, "All");
        std::vector<Members> flatRows, wideRows, chainRows;
        CountingMember* above = nullptr;
        for (uint32_t i = 0; i < kRows; ++i) {
            flatRows.push_back({build.AddMember(flatLevel, Numbered("f", i))});
            wideRows.push_back({build.AddMember(leaf, Numbered("w", i), root)});
            above = new CountingMember(i, above);
            chainRows.push_back({above});
        }
        flat = MakeList(&connection, 1, flatRows);
        wide = MakeList(&connection, 1, wideRows);
        chain = MakeList(&connection, 1, chainRows);
    }

    MemConnection connection;
    BRNSmartPointer<TestTupleList> flat, wide, chain;
};

Edges& TheEdges() {
    static Edges edges;
    return edges;
}

//! Searches the member of `row` of `list` once; the number of entries found.
size_t Search(TestTupleList& list, uint32_t row, int ancestorsOnly) {
    Members tuple(1);
    list.Tuple(row, tuple.data());
    std::vector<OVRAMemberOrdinal*> found;
    list.Goto(row)->GetAncestors(tuple.data(), 0, found, ancestorsOnly);
    const size_t count = found.size();
    for (OVRAMemberOrdinal* entry : found) delete entry;
    return count;
}

// Every row of a flat edge in turn: each search stops at its own row.
void BM_AncestorsOnAFlatEdge(benchmark::State& state) {
    TestTupleList& list = *TheEdges().flat;
    uint32_t row = 0;
    for (auto _ : state) {
        if (Search(list, row, 0) != 1) state.SkipWithError("a flat member has no ancestor");
        row = (row + 7919) % kRows;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AncestorsOnAFlatEdge);

// Siblings under a root that the edge does not show, with and without the member itself:
// the root may stand in any earlier row, so the search walks back to the first row; it
// costs the row's position.
void BM_AncestorsAmongSiblings(benchmark::State& state, int ancestorsOnly) {
    TestTupleList& list = *TheEdges().wide;
    const auto row = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Search(list, row, ancestorsOnly));
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_AncestorsAmongSiblings, with_the_member, 0)
    ->Arg(10000)->Arg(30000)->Arg(99999)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_AncestorsAmongSiblings, ancestors_only, 1)
    ->Arg(10000)->Arg(30000)->Arg(99999)->Complexity(benchmark::oN);

// Along a chain every earlier row is an ancestor: the search reports them all.
void BM_AncestorsAlongAChain(benchmark::State& state) {
    TestTupleList& list = *TheEdges().chain;
    const auto row = static_cast<uint32_t>(state.range(0));
    for (auto _ : state)
        if (Search(list, row, 0) != row + 1) state.SkipWithError("an ancestor is missing");
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AncestorsAlongAChain)->Arg(10000)->Arg(30000)->Arg(99999)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// --- distinct and intersection ------------------------------------------------------------------

//! kTuples two-member tuples over 1,000 x 1,000 keys drawn at random (about 40% repeats),
//! from members made once per key and `seed`.
BRNSmartPointer<TestTupleList> RandomTuples(const std::vector<BRNSmartPointer<OVRAMember>>& keys, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint32_t> pick(0, 999);
    BRNSmartPointer<TestTupleList> list(new TestTupleList(nullptr, 2));
    for (uint32_t i = 0; i < kTuples; ++i) {
        const Members tuple{keys[pick(random)], keys[1000 + pick(random)]};
        list->AddTuple(tuple.data());
    }
    return list;
}

struct Tuples {
    Tuples() {
        for (uint32_t k = 0; k < 2000; ++k) keys.push_back(new CountingMember(k % 1000));
        left = RandomTuples(keys, 1);
        right = RandomTuples(keys, 2);
    }
    std::vector<BRNSmartPointer<OVRAMember>> keys;
    BRNSmartPointer<TestTupleList> left, right;
};

Tuples& TheTuples() {
    static Tuples tuples;
    return tuples;
}

//! The baseline: the ordinals stably sorted by their tuples, then the first of each run of
//! equal tuples marked, as one would write it by hand.
uint32_t HandWrittenDistinct(TestTupleList& list) {
    std::vector<uint32_t> order(list.Size());
    std::iota(order.begin(), order.end(), 0u);
    Members a(2), b(2);
    const auto before = [&](uint32_t x, uint32_t y) {
        list.Tuple(x, a.data());
        list.Tuple(y, b.data());
        return OVRATupleList::CompareMembers(2, a.data(), b.data()) < 0;
    };
    std::stable_sort(order.begin(), order.end(), before);
    uint32_t kept = order.empty() ? 0 : 1;
    for (size_t p = 1; p < order.size(); ++p) kept += before(order[p - 1], order[p]) ? 1 : 0;
    return kept;
}

void BM_DistinctOfAMillionTuples(benchmark::State& state) {
    TestTupleList& list = *TheTuples().left;
    g_comparisons = 0;
    const uint32_t expected = HandWrittenDistinct(list);
    const double baseline = static_cast<double>(g_comparisons);
    g_comparisons = 0;
    for (auto _ : state) {
        BRNSmartPointer<OVRATupleList> result = list.Distinct();
        if (result->Size() != expected) state.SkipWithError("distinct kept another count");
    }
    const double comparisons = static_cast<double>(g_comparisons) / static_cast<double>(state.iterations());
    state.counters["comparisons_per_tuple"] = comparisons / kTuples;
    state.counters["ratio_to_baseline"] = comparisons / baseline;
    state.SetItemsProcessed(state.iterations() * kTuples);
}
BENCHMARK(BM_DistinctOfAMillionTuples)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HandWrittenDistinctOfAMillionTuples(benchmark::State& state) {
    TestTupleList& list = *TheTuples().left;
    for (auto _ : state) benchmark::DoNotOptimize(HandWrittenDistinct(list));
    state.SetItemsProcessed(state.iterations() * kTuples);
}
BENCHMARK(BM_HandWrittenDistinctOfAMillionTuples)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IntersectionOfAMillionTuples(benchmark::State& state) {
    Tuples& tuples = TheTuples();
    g_comparisons = 0;
    HandWrittenDistinct(*tuples.left);
    HandWrittenDistinct(*tuples.right);
    const double baseline = static_cast<double>(g_comparisons);  // sorting both is most of the work
    g_comparisons = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tuples.left->Intersect(tuples.right, 0).get());
    const double comparisons = static_cast<double>(g_comparisons) / static_cast<double>(state.iterations());
    state.counters["comparisons_per_tuple"] = comparisons / (2.0 * kTuples);
    state.counters["ratio_to_baseline"] = comparisons / baseline;
    state.SetItemsProcessed(state.iterations() * 2 * kTuples);
}
BENCHMARK(BM_IntersectionOfAMillionTuples)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
