// The crossjoin view over three factors of an in-memory cube: a walk of every tuple with a
// cursor, searches with wildcard members over windows of growing width, and the
// calculated-tuple scan over windows of growing width, each beside a hand-written loop over
// the same members that does the same work tuple by tuple.
//
// Growth: the walk costs the number of tuples (n = the product of the factor sizes), a
// constant factor above nested loops over the member arrays. A search with wildcards costs
// the factor positions the window reaches (at most its width w, and at most the factor's
// size, per factor) plus the hits, never n; the hand-written scan of the window costs w.
// The calculated-tuple scan marks whole blocks and copies the pattern of one
// block to the others, so it costs the factor positions the window reaches (at most the sum
// of the factor sizes) plus the words of bits written, where the hand-written scan costs w
// member tests per member of a tuple.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "BenchBaseline.h"
#include "core/I18NString.h"
#include "foundation/OVRAMember.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "tuples/OVRACrossjoinTupleList.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASimpleTupleList.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

constexpr uint32_t kFactors = 3;

//! A member of the cube whose calculation is suppressed.
class SuppressedMember : public MemMember {
public:
    using MemMember::MemMember;
    int IsSuppressCalculation() override { return 1; }
};

I18NString Numbered(const char* prefix, uint32_t n) {
    I18NString text(prefix);
    text += I18NString::fromInt(static_cast<int>(n));
    return text;
}

//! Three dimensions of `size` members each, their member arrays, and the crossjoin of the
//! three simple lists of them; with `calculated`, every 10th member of the second factor and
//! every 7th of the third have their calculation suppressed.
struct Factors {
    Factors(uint32_t size, bool calculated) {
        MemCube* cube = connection.AddCube("Catalog", "Schema", "Cross");
        MemBuilder build(cube);
        std::vector<BRNSmartPointer<OVRATupleList>> lists;
        for (uint32_t f = 0; f < kFactors; ++f) {
            MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension(Numbered("D", f)), "H", MEM_MULTI_ROOT);
            MemLevel* level = build.AddLevel(hierarchy, "L");
            for (uint32_t i = 0; i < size; ++i) {
                BRNSmartPointer<OVRAMember> member = build.AddMember(level, Numbered("m", i));
                const uint32_t every = f == 1 ? 10 : f == 2 ? 7 : 0;
                if (calculated && every && i % every == 0)
                    member = new SuppressedMember(hierarchy, level, nullptr, Numbered("c", i), 1000000 + i);
                members[f].push_back(member);
            }
            lists.push_back(new OVRASimpleTupleList(&connection, members[f].data(), size));
        }
        crossjoin = new OVRACrossjoinTupleList(lists);
    }

    MemConnection connection;
    std::vector<BRNSmartPointer<OVRAMember>> members[kFactors];
    BRNSmartPointer<OVRACrossjoinTupleList> crossjoin;
};

Factors& TheFactors(uint32_t size, bool calculated) {
    static Factors small(20, false), middle(50, false), large(100, false), marked(100, true);
    if (calculated) return marked;
    return size == 20 ? small : size == 50 ? middle : large;
}

// --- the walk ---------------------------------------------------------------------------------------

//! The baseline of a walk: nested loops copying each combination into one tuple.
uint64_t HandWrittenWalk(const Factors& factors) {
    Members tuple(kFactors);
    uint64_t sum = 0;
    for (const auto& x : factors.members[0])
        for (const auto& y : factors.members[1])
            for (const auto& z : factors.members[2]) {
                tuple[0] = x;
                tuple[1] = y;
                tuple[2] = z;
                sum += reinterpret_cast<uintptr_t>(tuple[2].get()) & 1u;
            }
    return sum;
}

uint64_t CursorWalk(OVRACrossjoinTupleList& crossjoin) {
    Members tuple(kFactors);
    uint64_t sum = 0;
    for (BRNSmartPointer<OVRATupleRef> cursor = crossjoin.Goto(0); cursor->IsValid(); ++*cursor) {
        cursor->Tuple(tuple.data());
        sum += reinterpret_cast<uintptr_t>(tuple[2].get()) & 1u;
    }
    return sum;
}

void BM_CrossjoinWalk(benchmark::State& state) {
    Factors& factors = TheFactors(static_cast<uint32_t>(state.range(0)), false);
    const uint32_t n = factors.crossjoin->Size();
    Measure(state, [&] { benchmark::DoNotOptimize(CursorWalk(*factors.crossjoin)); },
            [&] { benchmark::DoNotOptimize(HandWrittenWalk(factors)); });
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CrossjoinWalk)->Arg(20)->Arg(50)->Arg(100)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// --- searches with wildcards ------------------------------------------------------------------------

//! The baseline of a windowed search for (any, y, any): the window's tuples tested one by one.
uint32_t HandWrittenFind(const Factors& factors, const BRNSmartPointer<OVRAMember>& y, uint32_t first, uint32_t end) {
    const auto size = static_cast<uint32_t>(factors.members[1].size());
    const auto last = static_cast<uint32_t>(factors.members[2].size());
    uint32_t hits = 0;
    for (uint32_t p = first; p < end; ++p) hits += factors.members[1][(p / last) % size]->IsEqual(y) ? 1 : 0;
    return hits;
}

// A window of w tuples in the middle of the million: (any, y, any) hits w / 100 of them.
void BM_CrossjoinWildcardFind(benchmark::State& state) {
    Factors& factors = TheFactors(100, false);
    const auto w = static_cast<uint32_t>(state.range(0));
    const uint32_t first = 123457, end = first + w;
    const Members key{nullptr, factors.members[1][42], nullptr};
    const uint32_t expected = HandWrittenFind(factors, key[1], first, end);
    std::vector<uint32_t> positions;
    Measure(state, [&] {
                positions.clear();
                factors.crossjoin->Find(key.data(), first, end, &positions);
                if (positions.size() != expected) state.SkipWithError("another number of hits");
            },
            [&] { benchmark::DoNotOptimize(HandWrittenFind(factors, key[1], first, end)); });
    state.SetComplexityN(w);
    state.SetItemsProcessed(state.iterations() * w);
}
BENCHMARK(BM_CrossjoinWildcardFind)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

// --- the calculated-tuple scan ----------------------------------------------------------------------

//! The baseline: every tuple of the window tested member by member.
uint32_t HandWrittenScan(const Factors& factors, uint32_t first, uint32_t count, BRNSmartPointer<OVRAFlags>& bits) {
    const uint32_t n1 = static_cast<uint32_t>(factors.members[1].size()), n2 = static_cast<uint32_t>(factors.members[2].size());
    uint32_t marked = 0;
    for (uint32_t p = first; p < first + count; ++p) {
        const uint32_t i0 = p / (n1 * n2), i1 = (p / n2) % n1, i2 = p % n2;
        if (factors.members[0][i0]->IsSuppressCalculation() || factors.members[1][i1]->IsSuppressCalculation() ||
            factors.members[2][i2]->IsSuppressCalculation()) {
            if (!bits) bits = OVRAFlags::CreateFlags(count);
            bits->Set(p - first);
            ++marked;
        }
    }
    return marked;
}

// Windows of w tuples from an unaligned start of the million.
void BM_CrossjoinCalculatedScan(benchmark::State& state) {
    Factors& factors = TheFactors(100, true);
    const auto w = static_cast<uint32_t>(state.range(0));
    const uint32_t first = w == factors.crossjoin->Size() ? 0 : 3711;
    BRNSmartPointer<OVRAFlags> expected;
    HandWrittenScan(factors, first, w, expected);
    Measure(state, [&] {
                BRNSmartPointer<OVRAFlags> calculated, tagged;
                factors.crossjoin->FindCalculatedTuples(first, w, 0, w, calculated, tagged);
                if (!calculated || calculated->Count() != expected->Count()) state.SkipWithError("other marks");
            },
            [&] {
                BRNSmartPointer<OVRAFlags> bits;
                benchmark::DoNotOptimize(HandWrittenScan(factors, first, w, bits));
            });
    state.SetComplexityN(w);
    state.SetItemsProcessed(state.iterations() * w);
}
BENCHMARK(BM_CrossjoinCalculatedScan)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::oN);

}  // namespace
