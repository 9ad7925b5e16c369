// Member lists over a hierarchy of more than a million members, built with the in-memory
// adapter: all descendants of the root, the children of a member with 100,000 children,
// ranges along a level (across parents, and among 100,000 siblings) and last periods.
// Each must cost in proportion to what it lists: a list never grows at its front, and a
// walk along a level lists each parent's children once, not once per step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/I18NString.h"
#include "foundation/OVRAMember.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"

namespace {

constexpr int kFanOut = 100;          // groups, blocks per group, items per block: 1,010,101 members
constexpr int kWideChildren = 100000;  // the items of the one wide block, in group 0

using MemberList = std::vector<BRNSmartPointer<OVRAMember>>;

//! `prefix` followed by the decimal digits of `n`.
I18NString Numbered(const char* prefix, int n) {
    I18NString text(prefix);
    text += I18NString::fromInt(n);
    return text;
}

//! All > 100 groups > 100 blocks each > 100 items each, and in group 0 one more block with
//! 100,000 items.
struct Tree {
    Tree() {
        MemCube* cube = connection.AddCube("Catalog", "Schema", "Big");
        MemBuilder build(cube);
        MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension("Big"), "Tree");
        MemLevel* top = build.AddLevel(hierarchy, "(All)");
        MemLevel* group = build.AddLevel(hierarchy, "Group");
        MemLevel* block = build.AddLevel(hierarchy, "Block");
        MemLevel* item = build.AddLevel(hierarchy, "Item");
        root = build.AddMember(top, "All");
        for (int g = 0; g < kFanOut; ++g) {
            MemMember* groupMember = build.AddMember(group, Numbered("g", g), root);
            for (int b = 0; b < kFanOut; ++b) {
                MemMember* blockMember = build.AddMember(block, Numbered("b", b), groupMember);
                for (int i = 0; i < kFanOut; ++i) items.push_back(build.AddMember(item, Numbered("i", i), blockMember));
            }
            if (g == 0) {
                wide = build.AddMember(block, "wide", groupMember);
                for (int i = 0; i < kWideChildren; ++i)
                    wideItems.push_back(build.AddMember(item, Numbered("w", i), wide));
            }
        }
    }

    MemConnection connection;
    MemMember* root = nullptr;
    MemMember* wide = nullptr;
    std::vector<MemMember*> items;      //!< the items of the narrow blocks, in hierarchy order
    std::vector<MemMember*> wideItems;  //!< the items of the wide block, in order
};

Tree& BigTree() {
    static Tree tree;
    return tree;
}

void BM_DescendantsOfTheRoot(benchmark::State& state) {
    Tree& tree = BigTree();
    size_t listed = 0;
    for (auto _ : state) {
        MemberList list;
        tree.root->DescendantSet(list, DESCENDANTS_AFTER, 0, MEMBER_LIST_NO_LIMIT);
        listed = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * listed));
}
BENCHMARK(BM_DescendantsOfTheRoot)->Unit(benchmark::kMillisecond);

void BM_ChildrenOfAWideMember(benchmark::State& state) {
    Tree& tree = BigTree();
    for (auto _ : state) {
        MemberList list;
        tree.wide->ChildrenSet(list, MEMBER_LIST_NO_LIMIT);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(int64_t{state.iterations()} * kWideChildren);
}
BENCHMARK(BM_ChildrenOfAWideMember)->Unit(benchmark::kMillisecond);

// A range along the item level through the blocks of one group: its cost follows its length.
void BM_RangeAcrossParents(benchmark::State& state) {
    Tree& tree = BigTree();
    const auto length = static_cast<size_t>(state.range(0));
    const size_t first = kFanOut * kFanOut;  // the first item of group 1
    BRNSmartPointer<OVRAMember> last(tree.items[first + length - 1]);
    for (auto _ : state) {
        MemberList list;
        tree.items[first]->RangeSet(list, last);
        if (list.size() != length) state.SkipWithError("the range has the wrong length");
        benchmark::DoNotOptimize(list.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(BM_RangeAcrossParents)->Arg(1000)->Arg(3000)->Arg(10000)->Complexity(benchmark::oN);

// A range of siblings of the wide block; its parent's 100,000 children are listed once.
void BM_RangeOfSiblings(benchmark::State& state) {
    Tree& tree = BigTree();
    const auto length = static_cast<size_t>(state.range(0));
    BRNSmartPointer<OVRAMember> last(tree.wideItems[length - 1]);
    for (auto _ : state) {
        MemberList list;
        tree.wideItems[0]->RangeSet(list, last);
        if (list.size() != length) state.SkipWithError("the range has the wrong length");
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(BM_RangeOfSiblings)->Arg(10000)->Arg(100000);

// The last periods of an item in the middle of the narrow blocks, reaching back over many parents.
void BM_LastPeriods(benchmark::State& state) {
    Tree& tree = BigTree();
    const auto count = static_cast<int>(state.range(0));
    MemMember* member = tree.items[tree.items.size() / 2];
    for (auto _ : state) {
        MemberList list;
        member->LastPeriods(list, count);
        if (list.size() != static_cast<size_t>(count)) state.SkipWithError("too few periods");
        benchmark::DoNotOptimize(list.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(int64_t{state.iterations()} * count);
}
BENCHMARK(BM_LastPeriods)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace
