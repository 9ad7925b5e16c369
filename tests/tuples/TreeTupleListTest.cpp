// The tree tuple list: tuples share exactly the prefix they have with the tuple before,
// random and sequential access, the hash and equality that follow the forest's shape, the
// search, counts and levels, the calculated-tuple scan, the debug print and the cursor's
// ancestor walk; and appends to a list that has been read drop what was derived from it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "memory/MemLevel.h"
#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "support/ValueQuery.h"
#include "tuples/OVRAFlags.h"
#include "tuples/TreeFixture.h"

using namespace tupletest;

namespace {

using TreeLists = TreeModel;

//! A calculated member whose calculation is suppressed, tagged or not.
class SuppressedCalc : public MemberDouble {
public:
    SuppressedCalc(OVRAHierarchy* hierarchy, const char* name, int tag) : MemberDouble(hierarchy, name), m_tag(tag) {
        // Set in the body because the flag belongs to the base class and so cannot stand in this
        // constructor's initializer list.
        calculated = 1;
    }
    int IsSuppressCalculation() override { return 1; }
    // Decides whether a marked tuple also enters the second bit set of FindCalculatedTuples: with
    // tag 0 the tuple is in the calculated set alone, with tag 1 in both.
    int GetTag() override { return m_tag; }

private:
    int m_tag;
};

//! The ordinals `list` finds `tuple` at in [first, end), or "none".
std::string Found(OVRATupleList& list, const Members& tuple, uint32_t first, uint32_t end) {
    std::vector<uint32_t> positions;
    // A zero return becomes "none", so a failed search reads differently from a successful one
    // that listed no positions.
    if (!list.Find(tuple.data(), first, end, &positions)) return "none";
    std::string text;
    // The positions stay in the order Find delivered them. Sorting them here would hide the member
    // order that the search test expects.
    for (uint32_t p : positions) text += (text.empty() ? "" : " ") + std::to_string(p);
    return text;
}

}  // namespace

TEST_F(TreeLists, ATupleSharesOnlyThePrefixItHasWithTheTupleBefore) {
    // The node count shows the sharing. In the first case four tuples of two members would need 8
    // nodes, but the first two share Drinks, which leaves 7. The last tuple opens a new Drinks
    // root because Food came between, even though a Drinks root already exists.
    const struct {
        std::vector<std::vector<OVRAMember*>> tuples;
        std::string shape;
        uint32_t nodes;
    } cases[] = {
        {{{drinks, north}, {drinks, south}, {food, north}, {drinks, tea}}, "Drinks(North South) Food(North) Drinks(Tea)", 7},
        {{{drinks, north}, {drinks, north}}, "Drinks(North North)", 3},  // a repeat is a second leaf
        {{{north, drinks, tea}, {north, drinks, coffee}, {north, food, tea}, {south, food, tea}},
         "North(Drinks(Tea Coffee) Food(Tea)) South(Food(Tea))", 9},
        {{{tea}, {tea}, {coffee}}, "Tea Tea Coffee", 3},
    };
    // The nodes of the connection's pool that are not free.
    const auto inUse = [this] {
        const OVRASetElemPool& pool = connection.GetSetElemPool();
        // Free nodes are chained through Next, so the nodes in use are the capacity of all blocks
        // less the length of that chain.
        uint32_t free = 0;
        for (OVRASetElem* n = pool.FreeHead(); n; n = n->Next()) ++free;
        return static_cast<uint32_t>(pool.BlockCount() * OVRASetElem::BLOCK_SIZE) - free;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        BRNSmartPointer<OVRATreeTupleList> list = Tree(c.tuples);
        // Shape takes the number of depths below the roots, one less than the number of
        // dimensions.
        EXPECT_EQ(Shape(list->Roots(), list->DimensionCount() - 1), c.shape);
        EXPECT_EQ(inUse(), c.nodes);
        EXPECT_EQ(list->Size(), c.tuples.size());
        // The expected text comes from the input tuples themselves, so reading the forest back
        // must restore members that were stored once for several tuples.
        std::string expected;
        for (const auto& t : c.tuples) {
            std::string tuple;
            for (OVRAMember* m : t) tuple += (tuple.empty() ? "" : "*") + Name(m);
            expected += (expected.empty() ? "" : " ") + tuple;
        }
        EXPECT_EQ(Read(list.get()), expected);
        // Drops the last reference before the count. The next case compares absolute node counts,
        // so a node left over here would also fail that one.
        list = nullptr;
        EXPECT_EQ(inUse(), 0u);  // every node is back in the pool
    }
    // With two dimensions a second leaf under Drinks ends the single path, yet two roots in a
    // one-dimension list still count as one.
    EXPECT_EQ(Tree({{drinks, north}})->IsSinglePath(), 1u);
    EXPECT_EQ(Tree({{drinks, north}, {drinks, south}})->IsSinglePath(), 0u);
    EXPECT_EQ(Tree({{drinks}, {food}})->IsSinglePath(), 1u);
}

TEST_F(TreeLists, RandomAccessCountsLevelsFromTheLeaves) {
    // Three tuples of three members, so ordinals and levels both run from 0 to 2. Levels count
    // backwards from the last dimension: level 1 of tuple 2 is Food, and level 2 would be South.
    BRNSmartPointer<OVRATreeTupleList> list = Tree({{north, drinks, tea}, {north, food, bread}, {south, food, cake}});
    EXPECT_EQ(list->Member(1, 0).get(), bread);  // level 0: the last dimension
    EXPECT_EQ(list->Member(1, 2).get(), north);  // the first
    EXPECT_EQ(list->Member(2, 1).get(), food);
    Members tuple(3);
    list->Tuple(2, tuple.data());
    EXPECT_EQ(tuple, (Members{south, food, cake}));
    // Walks the forest from the roots for each ordinal and must reach the same node as the list's
    // own leaf lookup. The 2 is the number of depths below the roots.
    for (uint32_t o = 0; o < list->Size(); ++o)
        EXPECT_EQ(OVRATreeTupleList::FindOrdinal(o, list->Roots(), 2), list->Leaf(o));
    list->AssignOrdinals(1);
    EXPECT_EQ(list->Leaf(2)->GetOrdinal(0), 2u);

    BRNSmartPointer<OVRADimension> dimensions[3];
    BRNSmartPointer<OVRAHierarchy> hierarchies[3];
    // The two calls receive bare arrays without a length, so each array needs one entry per
    // dimension. Unlike levels, the entries count from the first dimension: entry 0 is that of
    // North.
    list->GetDimensionList(dimensions);
    list->GetHierarchyList(hierarchies);
    EXPECT_EQ(dimensions[0], north->Dimension());
    EXPECT_EQ(dimensions[2], tea->Dimension());
    EXPECT_EQ(hierarchies[1].get(), products);

    // Knows its two dimensions by number but holds no tuple, and asking it for dimensions or
    // hierarchies raises an error.
    BRNSmartPointer<OVRATreeTupleList> empty(new OVRATreeTupleList(&connection, 2));
    // An ordinal or level of 3 is the first value out of range. The last two entries hand a list
    // and a cursor of another kind to the checked conversions.
    const struct {
        const char* operation;
        std::function<void()> call;
    } errors[] = {
        {"OVRATreeTupleList::Goto", [&] { list->Goto(3); }},
        {"OVRATreeTupleList::Member", [&] { list->Member(3, 0); }},
        {"OVRATreeTupleList::Member", [&] { list->Member(0, 3); }},
        {"OVRATreeTupleList::Tuple", [&] { list->Tuple(3, tuple.data()); }},
        {"OVRATreeTupleList::FindOrdinal", [&] { OVRATreeTupleList::FindOrdinal(3, list->Roots(), 2); }},
        {"OVRATreeTupleList::GetDimensionList", [&] { empty->GetDimensionList(dimensions); }},
        {"OVRATreeTupleList::GetHierarchyList", [&] { empty->GetHierarchyList(hierarchies); }},
        {"TreeTupleListPtr", [&] { TreeTupleListPtr(List1({tea})); }},
        {"TreeTupleRefPtr", [&] { TreeTupleRefPtr(List1({tea})->Goto(0)); }},
    };
    for (const auto& e : errors) EXPECT_EQ(InternalErrorOf(e.call), e.operation);
    EXPECT_EQ(TreeTupleListPtr(list), list.get());
}

TEST_F(TreeLists, TheCursorWalksLeafByLeafAndStopsPastTheLast) {
    BRNSmartPointer<OVRATreeTupleList> list = Tree({{drinks, north}, {drinks, south}, {food, north}});
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(1);
    Members tuple(2);
    cursor->Tuple(tuple.data());
    EXPECT_EQ(tuple, (Members{drinks, south}));
    // The clone keeps its own position: it still stands at ordinal 1 after the original has moved
    // on to 3.
    BRNSmartPointer<OVRATupleRef> copy = cursor->Clone();
    ++*cursor;
    cursor->Tuple(tuple.data());
    EXPECT_EQ(tuple, (Members{food, north}));
    ++*cursor;
    // Stepping may leave the cursor one past the last tuple, at ordinal 3 of a three-tuple list,
    // where it has no leaf. Goto refuses that same ordinal.
    EXPECT_EQ(cursor->Ordinal(), 3u);
    EXPECT_EQ(cursor->IsValid(), 0);
    EXPECT_EQ(TreeTupleRefPtr(cursor)->Leaf(), nullptr);
    ++*cursor;  // not valid: stays
    EXPECT_EQ(cursor->Ordinal(), 3u);
    EXPECT_EQ(copy->Ordinal(), 1u);
    EXPECT_EQ(InternalErrorOf([&] { cursor->Goto(3); }), "OVRATreeTupleRef::Goto");
    // A cursor past the end is not spent: a jump to a valid ordinal makes it usable again.
    cursor->Goto(0);
    cursor->Tuple(tuple.data());
    EXPECT_EQ(tuple, (Members{drinks, north}));

    // The first dimension's member ends on top of the context.
    cursor->PushQueryDomain(&query);
    EXPECT_EQ(ValueQuery::Describe(query.GetDomainStack()), "North Drinks");
    // Takes off the two entries pushed above, one per dimension, so the fixture's query gets its
    // stack back balanced.
    query.PopQueryDomains(2);
}

TEST_F(TreeLists, HashAndEqualityFollowTheForestsShape) {
    // Computes the expected hash independently: start at 0, multiply by 3 and add the next hash
    // index, wrapping at 32 bits. Indices 2 and 5 would give 2 * 3 + 5 = 11. A result of 0 is
    // replaced by 1.
    const auto hash = [](std::vector<OVRAMember*> folded) {
        uint32_t h = 0;
        for (OVRAMember* m : folded) h = h * 3 + m->GetHashIndex();
        return h ? h : 1;
    };
    BRNSmartPointer<OVRATreeTupleList> shared = Tree({{drinks, north}, {drinks, south}, {food, north}, {drinks, tea}});
    // Nodes are folded parent first, then children, and a shared node counts once: the first
    // Drinks stands for two tuples, so seven members are folded instead of eight.
    EXPECT_EQ(shared->GetHash(), hash({drinks, north, south, food, north, drinks, tea}));
    EXPECT_EQ(Tree({{drinks, north}})->GetHash(), hash({drinks, north}));

    // The third case moves Food to the end. All three Drinks tuples then share one root, giving
    // six nodes instead of seven, so the lists differ although they hold the same tuples. The
    // fifth differs in its number of dimensions.
    const struct {
        BRNSmartPointer<OVRATupleList> other;
        int equal;
    } cases[] = {
        {shared, 1},
        {Tree({{drinks, north}, {drinks, south}, {food, north}, {drinks, tea}}), 1},
        {Tree({{drinks, north}, {drinks, south}, {drinks, tea}, {food, north}}), 0},  // same tuples, another shape
        {Tree({{drinks, north}, {drinks, south}, {food, north}, {drinks, coffee}}), 0},
        {Tree({{drinks, north, tea}, {drinks, south, tea}, {food, north, tea}, {drinks, tea, tea}}), 0},
        {List2({{drinks, north}, {drinks, south}, {food, north}, {drinks, tea}}), 0},  // another kind
    };
    for (const auto& c : cases) EXPECT_EQ(shared->IsEqual(c.other), c.equal);
}

TEST_F(TreeLists, AnAppendDropsTheHashTheLeafTableAndTheSearchOrder) {
    BRNSmartPointer<OVRATreeTupleList> list = Tree({{drinks, north}, {food, south}});
    // The hash, the search and the member access are all used before the append, so that a stale
    // result of any of them would show afterwards.
    const uint32_t before = list->GetHash();
    EXPECT_EQ(Found(*list, {food, south}, 0, 2), "1");
    EXPECT_EQ(list->Member(1, 1).get(), food);  // builds the leaf table

    Members tuple{tea, north};
    list->AddTuple(tuple.data());
    EXPECT_NE(list->GetHash(), before);
    // A list extended after being read must hash like one built in a single pass.
    EXPECT_EQ(list->GetHash(), Tree({{drinks, north}, {food, south}, {tea, north}})->GetHash());
    // Ordinal 2 did not exist when the leaf table was first built for two tuples.
    EXPECT_EQ(list->Member(2, 1).get(), tea);
    EXPECT_EQ(Found(*list, {tea, north}, 0, 3), "2");
    EXPECT_EQ(Read(list->Goto(2)->TupleList()), "Drinks*North Food*South Tea*North");
}

TEST_F(TreeLists, FindSearchesByMemberWithWildcardsWithinTheRange) {
    BRNSmartPointer<OVRATreeTupleList> list =
        Tree({{food, north}, {drinks, south}, {food, south}, {drinks, north}, {food, north}});
    // The range is half open and a null member matches anything. With both members null, the range
    // 2 to 4 holds Food*South and Drinks*North, and Drinks sorts before Food, hence "3 2".
    const struct {
        Members tuple;
        uint32_t first, end;
        std::string found;
    } cases[] = {
        {{food, north}, 0, 5, "0 4"},
        {{food, north}, 1, 5, "4"},
        {{food, north}, 1, 4, "none"},
        {{drinks, nullptr}, 0, 5, "3 1"},  // in member order: North before South
        {{nullptr, nullptr}, 2, 4, "3 2"},
        {{tea, north}, 0, 5, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.end));
        EXPECT_EQ(Found(*list, c.tuple, c.first, c.end), c.found);
    }
    // Without a vector for the positions, Find just answers whether there is a match.
    EXPECT_EQ(list->Find(Members{drinks, north}.data(), 0, 5, nullptr), 1);
    BRNSmartPointer<OVRATreeTupleList> empty(new OVRATreeTupleList(&connection, 2));
    // The range reaches past the end of an empty list, and the search reports no match instead of
    // raising an error.
    EXPECT_EQ(Found(*empty, {drinks, north}, 0, 1), "none");
}

TEST_F(TreeLists, MaximumCountsAndLevels) {
    BRNSmartPointer<OVRATreeTupleList> list = Tree({{drinks, north}, {food, north}, {food, south}, {tea, north}});
    // Counts the longest sibling chain at a depth: three roots at depth 0, and at depth 1 the two
    // stores under Food, not the four leaves together.
    EXPECT_EQ(list->FindMaxCount(0), 3u);
    EXPECT_EQ(list->FindMaxCount(1), 2u);
    // One path: only the first chain of each depth is looked at.
    EXPECT_EQ(Tree({{drinks, north}})->FindMaxCount(1), 1u);

    std::set<OVRALevel*> expected{family, item, region};
    std::set<OVRALevel*> found;
    list->CollectLevels(found);
    EXPECT_EQ(found, expected);
    // CollectLevels adds to the set it is given, so the earlier levels must go first.
    found.clear();
    Tree({{a1, tea}, {a, coffee}})->CollectLevels(found);  // the parent-child chain adds none
    EXPECT_EQ(found, std::set<OVRALevel*>{item});
}

TEST_F(TreeLists, CalculatedTuplesMarkWholeSubtreesAndOnlyTheRangeAsked) {
    BRNSmartPointer<SuppressedCalc> calc(new SuppressedCalc(products, "Calc", 0));
    BRNSmartPointer<SuppressedCalc> tagged(new SuppressedCalc(stores, "Tagged", 1));
    // Calc's subtree holds ordinals 1 to 3; Tagged stands at the last dimension of ordinal 5.
    BRNSmartPointer<OVRATreeTupleList> list = Tree({{drinks, north},
                                                    {calc.get(), north},
                                                    {calc.get(), south},
                                                    {calc.get(), tagged.get()},
                                                    {food, north},
                                                    {food, tagged.get()}});
    // A tuple's bit is its ordinal less first plus offset. In the third case ordinals 2, 3 and 5
    // become bits 4, 5 and 7, in a set of 10 bits that is larger than the range scanned.
    const struct {
        uint32_t first, count, offset, size;
        std::vector<uint32_t> calculated, tagged;
    } cases[] = {
        // Calc marks its subtree without a look below it, so Tagged counts only under Food.
        {0, 6, 0, 6, {1, 2, 3, 5}, {5}},
        {2, 3, 0, 3, {0, 1}, {}},  // starts inside Calc's subtree
        {2, 4, 4, 10, {4, 5, 7}, {7}},
        {4, 1, 0, 1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.count));
        BRNSmartPointer<OVRAFlags> calculatedBits, taggedBits;
        list->FindCalculatedTuples(c.first, c.count, c.offset, c.size, calculatedBits, taggedBits);
        EXPECT_EQ(SetBits(calculatedBits.get()), c.calculated);
        EXPECT_EQ(SetBits(taggedBits.get()), c.tagged);
        // The pointer may still be null when the range held nothing to mark, so the size is
        // checked only on a set that exists.
        if (calculatedBits) {
            EXPECT_EQ(calculatedBits->Size(), c.size);
        }
    }
    BRNSmartPointer<OVRAFlags> none, alsoNone;
    // Ordinals 3 to 6 are asked for, but the last tuple is 5. The four bits would suffice for the
    // count, so it is the range that raises the error.
    EXPECT_EQ(InternalErrorOf([&] { list->FindCalculatedTuples(3, 4, 0, 4, none, alsoNone); }),
              "OVRATreeTupleList::FindCalculatedTuples");
}

TEST_F(TreeLists, TheDumpShowsTheHeaderAndTheForest) {
    BRNSmartPointer<OVRATreeTupleList> list = Tree({{drinks, north}, {drinks, south}});
    OVRASetElem* roots = list->Roots();
    // The capture must start before Dump prints, and reading the captured text ends it.
    testing::internal::CaptureStdout();
    list->Dump(1);
    const std::string printed = testing::internal::GetCapturedStdout();
    char expected[512];
    // Node addresses and the serial number vary between runs, so the expected text is built from
    // this very list. The address in the header is that of the South node, the last leaf.
    std::snprintf(expected, sizeof expected,
                  ". TreeTL (N:%u Sz:2 nD:2 pL:%p hI:0 Ba:0 OA:1):\n. . (%p) M[Drinks]\n. . . (%p) M[North]\n. . . (%p) M[South]\n",
                  list->Serial(), static_cast<void*>(roots->Children()->Next()), static_cast<void*>(roots),
                  static_cast<void*>(roots->Children()), static_cast<void*>(roots->Children()->Next()));
    EXPECT_EQ(printed, expected);
}

TEST_F(TreeLists, TheAncestorSearchWalksTheChainOfTheSearchedDimension) {
    const auto search = [](OVRATupleList& list, uint32_t row, uint32_t dimension, int ancestorsOnly) {
        Members tuple(list.DimensionCount());
        BRNSmartPointer<OVRATupleRef> cursor = list.Goto(row);
        // The search takes the cursor's own tuple as input, so it has to be loaded first.
        cursor->Tuple(tuple.data());
        std::vector<OVRAMemberOrdinal*> found;
        cursor->GetAncestors(tuple.data(), dimension, found, ancestorsOnly);
        std::string text;
        for (OVRAMemberOrdinal* entry : found) {
            text += (text.empty() ? "" : " ") + Name(entry->GetMember().get()) + "@" + std::to_string(entry->GetOrdinal());
            // The entries belong to the caller once GetAncestors returns. Each is deleted only
            // after its member and ordinal have been copied into the text.
            delete entry;
        }
        return text;
    };
    BRNSmartPointer<OVRATreeTupleList> rows = Tree({{all, north}, {drinks, north}, {tea, north}});
    BRNSmartPointer<OVRATreeTupleList> nested = Tree({{north, all}, {north, drinks}, {north, tea}});
    // Both layouts hold the same chain from All to Tea. In the first the members are roots, in the
    // second siblings under one North. A zero flag adds the row's own member, so Tea@2 joins its
    // ancestors.
    const struct {
        OVRATupleList* list;
        uint32_t row, dimension;
        int ancestorsOnly;
        std::string found;
    } cases[] = {
        {rows.get(), 2, 0, 1, "All@0 Drinks@1"},
        {rows.get(), 2, 0, 0, "All@0 Drinks@1 Tea@2"},
        {nested.get(), 2, 1, 1, "All@0 Drinks@1"},
        {rows.get(), 2, 1, 0, "North@2"},  // Tea's North: the rows before lie under other members
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        EXPECT_EQ(search(*c.list, c.row, c.dimension, c.ancestorsOnly), c.found);
    }
}
