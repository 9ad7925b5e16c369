// The filtered view: translation between its ordinals and its source's, its cursor, its
// shape and equality, searches and calculated tuples over its range, filters stacked on it
// (over a storing list and over a union), decomposition, the debug print and the ancestor
// search through it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "support/RaisedError.h"
#include "tuples/OVRAFilteredTupleList.h"
#include "tuples/ViewFixture.h"

using namespace tupletest;

namespace {
using Filtered = ViewModel;

//! A view of `source` from `windowStart` with the bit set.
BRNSmartPointer<OVRAFilteredTupleList> View(BRNSmartPointer<OVRATupleList> source, uint32_t windowStart,
                                            BRNSmartPointer<OVRAFlags> flags) {
    // Both pointers are moved on, so the view takes over the references that came in with the
    // arguments.
    return new OVRAFilteredTupleList(std::move(source), windowStart, std::move(flags));
}

// A pair in its default state: nothing is remembered, and the translation has to count from the
// window's start.
const OVRAOrdinalPair NONE{};
}  // namespace

TEST_F(Filtered, TranslatesBetweenViewAndSourceOrdinals) {
    // Ten source rows; the window 3 to 6 keeps 3 and 5, so the view has 8 rows.
    BRNSmartPointer<OVRAFilteredTupleList> view = View(Rows(0, 10), 3, Bits(4, {0, 2}));
    // Ten rows less the two hidden ones, 4 and 6. Rows before and after the window are visible
    // without having a bit.
    EXPECT_EQ(view->Size(), 8u);
    EXPECT_EQ(Read(view.get()), "All Drinks Tea Coffee Bread North South A");
    EXPECT_EQ(ReadByGoto(view.get()), Read(view.get()));

    // Before the window both ordinals agree. Inside it the answer is the row of the matching set
    // bit: position 4 is the second kept row, 3 + 2 = 5. Behind it the hidden rows are added: 5 +
    // 2 = 7.
    const struct {
        uint32_t position;
        // A pair can only save counting. It must never change the result, so several rows repeat a
        // position with and without one.
        OVRAOrdinalPair remembered;
        uint32_t source;
    } toSource[] = {
        {0, NONE, 0}, {2, NONE, 2}, {3, NONE, 3}, {4, NONE, 5}, {5, NONE, 7}, {7, NONE, 9},
        {4, {3, 3}, 5},  // a Skip from the remembered kept row
        {3, {3, 3}, 3},  // no step
        {3, {4, 5}, 3},  // a pair ahead of the position is not used
        {5, {3, 3}, 7},  // past the kept part the pair is not needed
        {2, {4, 5}, 2},  // before the window
    };
    for (const auto& test : toSource)
        EXPECT_EQ(view->SourceOrdinal(test.position, test.remembered), test.source)
            << test.position << " from (" << test.remembered.filtered << ", " << test.remembered.source << ")";

    // The way back counts the visible rows before the source row. Row 6 is hidden and has five
    // visible ones before it (0, 1, 2, 3 and 5), so it gives 5, the position that belongs to row
    // 7.
    const struct {
        uint32_t source;
        OVRAOrdinalPair remembered;
        uint32_t position;
    } toView[] = {
        {0, NONE, 0}, {3, NONE, 3}, {4, NONE, 4},  // a hidden row gives the next kept one's position
        {5, NONE, 4}, {6, NONE, 5}, {7, NONE, 5}, {9, NONE, 7},
        {5, {3, 3}, 4},  // counting forward from the pair
        {6, {3, 3}, 5},
        {3, {4, 5}, 3},  // counting back from the pair
        {4, {4, 5}, 4},
    };
    for (const auto& test : toView)
        EXPECT_EQ(view->FilteredOrdinal(test.source, test.remembered), test.position)
            << test.source << " from (" << test.remembered.filtered << ", " << test.remembered.source << ")";
}

TEST_F(Filtered, RememberedPairsAgreeWithCountingOverAWindowOfManyWords) {
    // 300 rows; the window 17 to 266 keeps a pattern with a run of 100 clear bits.
    std::vector<OVRAMember*> members;
    // The fixture's rows are repeated to fill 300; only the ordinals matter in this test.
    for (size_t i = 0; i < 300; ++i) members.push_back(rows[i % rows.size()]);
    // The bits must start out clear, since the loop only sets the ones to keep.
    BRNSmartPointer<OVRAFlags> flags = OVRAFlags::CreateFlags(250);
    for (uint32_t i = 0; i < 250; ++i)
        if ((i < 40 || i >= 140) && i % 3 != 1) flags->Set(i);
    BRNSmartPointer<OVRAFilteredTupleList> view = View(List1(members), 17, flags);

    // The reference tables, filled without any remembered pair or word-wise counting.
    std::vector<uint32_t> sourceOf, viewOf;  // by counting bit by bit
    // viewOf is filled before the row itself is counted, so a hidden row gets the position of the
    // next visible one, just as FilteredOrdinal is expected to answer.
    for (uint32_t s = 0; s < 300; ++s) {
        viewOf.push_back(static_cast<uint32_t>(sourceOf.size()));
        if (s < 17 || s >= 267 || flags->Value(s - 17)) sourceOf.push_back(s);
    }
    ASSERT_EQ(view->Size(), sourceOf.size());
    // Each position is asked without a pair and then from pairs at several distances behind it. 33
    // and 70 reach over more than 32 and 64 visible rows, and p itself starts from the very first
    // row.
    for (uint32_t p = 0; p < view->Size(); ++p) {
        EXPECT_EQ(view->SourceOrdinal(p, NONE), sourceOf[p]) << p;
        for (const uint32_t back : {1u, 2u, 33u, 70u, p}) {
            if (back > p) continue;
            const OVRAOrdinalPair pair{p - back, sourceOf[p - back]};
            EXPECT_EQ(view->SourceOrdinal(p, pair), sourceOf[p]) << p << " from " << pair.filtered;
        }
    }
    for (uint32_t s = 0; s < 300; ++s) {
        EXPECT_EQ(view->FilteredOrdinal(s, NONE), viewOf[s]) << s;
        // These are positions in the view. 17 is the first kept row, 60 and 100 lie behind the
        // long run of clear bits, and 150 is the last row, source 299. Pairs thus lie on both
        // sides of the row asked for.
        for (const uint32_t kept : {17u, 60u, 100u, 150u}) {
            const OVRAOrdinalPair pair{kept, sourceOf[kept]};
            EXPECT_EQ(view->FilteredOrdinal(s, pair), viewOf[s]) << s << " from " << kept;
        }
    }
}

TEST_F(Filtered, CursorWalksJumpsAndClones) {
    BRNSmartPointer<OVRAFilteredTupleList> view = View(Rows(0, 10), 3, Bits(4, {0, 2}));
    // Position 3 is the first kept row of the window. Two steps pass the hidden rows 4 and 6 and
    // reach source row 7, North.
    BRNSmartPointer<OVRATupleRef> cursor = view->Goto(3);
    EXPECT_EQ(cursor->ListType(), 6u);
    EXPECT_EQ(cursor->TupleList(), view.get());
    BRNSmartPointer<OVRATupleRef> clone = cursor->Clone();
    ++*cursor;
    ++*cursor;
    Members tuple(1);
    cursor->Tuple(tuple.data());
    EXPECT_EQ(Name(tuple[0].get()), "North");
    clone->Tuple(tuple.data());
    EXPECT_EQ(Name(tuple[0].get()), "Coffee") << "the clone stays";
    // The clone walks on from its own place and has to jump over the hidden Food row as well, from
    // Coffee to Bread.
    ++*clone;
    clone->Tuple(tuple.data());
    EXPECT_EQ(Name(tuple[0].get()), "Bread");

    // Jumping back in front of the window works after walking past it, so the cursor may not rely
    // on the source row it had before.
    cursor->Goto(1);
    cursor->PushQueryDomain(&query);
    ASSERT_EQ(query.GetDomainStack().size(), 1u);
    EXPECT_EQ(query.GetDomainStack().back().get(), drinks);
    // Takes the member off again, since the query belongs to the fixture.
    query.PopQueryDomains(1);

    // 7 is the last position, and the step from it makes the cursor invalid without an error. The
    // first case below depends on that state.
    cursor->Goto(7);
    ++*cursor;
    EXPECT_EQ(cursor->IsValid(), 0);
    const struct {
        const char* operation;
        std::function<void()> call;
    } errors[] = {
        {"OVRAFilteredTupleRef::operator ++", [&] { ++*cursor; }},
        {"OVRAFilteredTupleRef::Goto", [&] { clone->Goto(8); }},
    };
    for (const auto& test : errors) {
        const Raised raised = RaisedBy(test.call);
        EXPECT_EQ(raised.code, INTERNAL_ERROR_CODE) << test.operation;
        EXPECT_EQ(raised.operation, test.operation);
    }
}

TEST_F(Filtered, ShapeAndEquality) {
    BRNSmartPointer<TestTupleList> source = Rows(0, 6);
    // The window covers rows 1 to 3 and keeps Tea, so the view shows All, Tea, Food and Bread.
    BRNSmartPointer<OVRAFilteredTupleList> view = View(source, 1, Bits(3, {1}));
    EXPECT_EQ(view->ListType(), 6u);
    EXPECT_STREQ(view->TypeName(), "Filtered");
    EXPECT_EQ(view->DimensionCount(), 1u);
    EXPECT_EQ(view->Connection(), &connection);
    // The list has one dimension, so a single pointer can stand in for the array.
    BRNSmartPointer<OVRADimension> dimension;
    view->GetDimensionList(&dimension);
    EXPECT_EQ(dimension.get(), all->Dimension().get());
    BRNSmartPointer<OVRAHierarchy> hierarchy;
    view->GetHierarchyList(&hierarchy);
    EXPECT_EQ(hierarchy.get(), products);
    // Only visible rows count. Food alone brings in the family level here, as Drinks is hidden.
    std::set<OVRALevel*> levels;
    view->CollectLevels(levels);
    EXPECT_EQ(levels, (std::set<OVRALevel*>{allLevel, family, item})) << "Drinks is hidden, Food is not";
    // The union is asked first, to show that the 0 of the view does not simply come from a source
    // without a count.
    BRNSmartPointer<OVRATupleList> maxed = Union({new ShapedList(&connection, 1, 5), Rows(0, 2)});
    EXPECT_EQ(maxed->FindMaxCount(1), 5u);
    EXPECT_EQ(View(maxed, 0, Bits(1, {}))->FindMaxCount(1), 0u) << "whatever the source";

    // Two views are equal when the window's start, the bits and the sources are equal. The last
    // case holds the same tuples in a plain list and is still unequal, so the comparison says
    // nothing about equal contents.
    const struct {
        const char* what;
        BRNSmartPointer<OVRATupleList> other;
        int equal;
    } cases[] = {
        {"itself", view, 1},
        {"the same window over an equal source", View(Rows(0, 6), 1, Bits(3, {1})), 1},
        {"another window start", View(source, 2, Bits(3, {1})), 0},
        {"other bits", View(source, 1, Bits(3, {2})), 0},
        {"another source", View(Rows(1, 6), 1, Bits(3, {1})), 0},
        {"the same tuples, not filtered", List1({all, tea, food, bread}), 0},
    };
    for (const auto& test : cases) EXPECT_EQ(view->IsEqual(test.other), test.equal) << test.what;

    // A view may be built with no visible row at all. ApplyFilter, in contrast, gives a null list
    // when nothing stays.
    EXPECT_EQ(View(source, 0, Bits(6, {}))->Size(), 0u) << "every row hidden";
    EXPECT_EQ(FilteredTupleListPtr(BRNSmartPointer<OVRATupleList>(view)).get(), view.get());
    // A window of 3 from row 4 would end at 7, beyond the 6 rows of the source. A null bit set is
    // refused too.
    const struct {
        const char* operation;
        std::function<void()> call;
    } errors[] = {
        {"FilteredTupleListPtr", [&] { FilteredTupleListPtr(source); }},
        {"OVRAFilteredTupleList::OVRAFilteredTupleList", [&] { View(source, 4, Bits(3, {0})); }},
        {"OVRAFilteredTupleList::OVRAFilteredTupleList", [&] { View(source, 0, nullptr); }},
    };
    for (const auto& test : errors) {
        const Raised raised = RaisedBy(test.call);
        EXPECT_EQ(raised.code, INTERNAL_ERROR_CODE) << test.operation;
        EXPECT_EQ(raised.operation, test.operation);
    }
}

TEST_F(Filtered, FindSearchesTheRangeAndSkipsHiddenRows) {
    // Tea Coffee Tea Bread Tea Cake Tea, with Coffee and Bread hidden: Tea Tea Tea Cake Tea.
    BRNSmartPointer<OVRAFilteredTupleList> view =
        View(List1({tea, coffee, tea, bread, tea, cake, tea}), 1, Bits(4, {1, 3}));
    // Coffee Tea Bread Tea Coffee, with the second Tea hidden; in member order the rows
    // come Tea, Coffee, Bread, so a search with a wildcard meets them out of position order.
    BRNSmartPointer<OVRAFilteredTupleList> mixed =
        View(List1({coffee, tea, bread, tea, coffee}), 1, Bits(4, {0, 1, 3}));
    BRNSmartPointer<OVRAFilteredTupleList> pairs =
        View(List2({{north, tea}, {south, tea}, {north, coffee}, {south, coffee}}), 1, Bits(1, {}));
    // Positions are the view's. A hidden row translates to the next visible position, so the
    // Coffee at source row 1 would come out as 1, where a Tea stands, if hidden hits were not
    // dropped first.
    const struct {
        OVRAFilteredTupleList* list;
        Members key;
        // The range is in view positions too, with an exclusive end. It may be empty, as [3, 3),
        // or run past the size, as [2, 99).
        uint32_t first, end;
        std::string positions;
    } cases[] = {
        {view.get(), {tea}, 0, 5, "0 1 2 4"},
        {view.get(), {tea}, 1, 3, "1 2"},
        {view.get(), {tea}, 3, 4, ""},
        {view.get(), {tea}, 2, 99, "2 4"},
        {view.get(), {cake}, 0, 5, "3"},
        {view.get(), {cake}, 0, 3, ""},
        {view.get(), {coffee}, 0, 5, ""},  // only at a hidden row
        {view.get(), {bread}, 0, 5, ""},
        {view.get(), {tea}, 3, 3, ""},
        {mixed.get(), {nullptr}, 0, 4, "1 0 3 2"},
        {mixed.get(), {nullptr}, 1, 3, "1 2"},
        {pairs.get(), {north, nullptr}, 0, 3, "0 1"},
        {pairs.get(), {south, nullptr}, 0, 3, "2"},
        {pairs.get(), {south, tea}, 0, 3, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(Name(test.key[0].get()) + " in [" + std::to_string(test.first) + ", " +
                     std::to_string(test.end) + ")");
        // The order counts as well: Tea at 1, Coffee at 0 and 3 and Bread at 2 give "1 0 3 2",
        // which the view passes on without sorting.
        EXPECT_EQ(Found(test.list, test.key, test.first, test.end), test.positions);
    }
}

TEST_F(Filtered, StackedFiltersComposeIntoOneViewOverTheSource) {
    // A chunk of rows filtered at a mark, as suppression does; the second source is the
    // same twelve rows as a union of parts, one of them empty.
    using Filter = std::pair<uint32_t, BRNSmartPointer<OVRAFlags>>;
    // From the second filter on, an offset counts positions of the view made so far. In the first
    // case Tea is hidden, so position 8 is source row 9, and the clear bit 1 at offset 7 hides A.
    const struct {
        const char* what;
        std::vector<Filter> filters;
        std::string expected;
    } cases[] = {
        {"a chunk, a chunk without removals, then a chunk at the mark",
         {{0, Bits(4, {0, 1, 3})}, {7, Bits(4, {0, 2, 3})}},
         "All Drinks Coffee Food Bread Cake North South A1 A11"},
        {"a first chunk without removals, so the window starts later",
         {{4, Bits(4, {0, 2})}, {6, Bits(4, {0, 2, 3})}},
         "All Drinks Tea Coffee Food Cake South A1 A11"},
        {"a copy without the other edge's chunk", {{4, Bits(4, {0, 2})}, {6, Bits(2, {})}},
         "All Drinks Tea Coffee Food Cake A1 A11"},
        {"before the old window", {{4, Bits(4, {0, 2})}, {1, Bits(2, {1})}},
         "All Tea Coffee Food Cake South A A1 A11"},
        {"across the old window's start", {{4, Bits(4, {0, 2})}, {3, Bits(3, {0, 2})}},
         "All Drinks Tea Coffee Cake South A A1 A11"},
        {"from 0 over and past the old window", {{2, Bits(3, {1})}, {0, Bits(6, {0, 1, 3, 5})}},
         "All Drinks Bread North South A A1 A11"},
        {"after the old window, to the end", {{0, Bits(2, {1})}, {9, Bits(2, {0})}},
         "Drinks Tea Coffee Food Bread Cake North South A A1"},
        {"three filters", {{0, Bits(4, {0, 1, 3})}, {7, Bits(4, {0, 2, 3})}, {0, Bits(1, {})}},
         "Drinks Coffee Food Bread Cake North South A1 A11"},
        {"nothing stays", {{4, Bits(4, {0, 2})}, {0, Bits(10, {})}}, "none"},
    };
    BRNSmartPointer<TestTupleList> rowsList = Rows(0, 12);
    // The parts have 3, 0, 5 and 4 rows, so their borders fall inside several of the windows.
    const std::vector<BRNSmartPointer<OVRATupleList>> sources{
        rowsList, Union({Rows(0, 3), Rows(3, 0), Rows(3, 5), Rows(8, 4)})};
    for (const BRNSmartPointer<OVRATupleList>& source : sources) {
        for (const auto& test : cases) {
            SCOPED_TRACE(std::string(test.what) + " over a " + source->TypeName() + " list");
            BRNSmartPointer<OVRATupleList> list = source;
            // The first filter names the base class's method outright, which bypasses any override
            // of the source and makes a filtered view over both kinds of list. The later ones go
            // through the view's own ApplyFilter.
            for (const auto& [offset, flags] : test.filters)
                list = list == source ? source->OVRATupleList::ApplyFilter(offset, flags) : list->ApplyFilter(offset, flags);
            EXPECT_EQ(Read(list.get()), test.expected);
            // When nothing stays the result is a null list, so there is no cursor or source to
            // look at.
            if (!list) continue;
            EXPECT_EQ(ReadByGoto(list.get()), test.expected);
            // The new bits are merged with the old ones into one view, so a row is translated once
            // however many filters were applied.
            EXPECT_EQ(FilteredTupleListPtr(list)->Source().get(), source.get()) << "never a view of a view";
        }
    }
    // Leaves 10 of the 12 rows. The filter that follows has both its bits set, and the same view
    // comes back instead of a copy.
    BRNSmartPointer<OVRATupleList> view = rowsList->OVRATupleList::ApplyFilter(4, Bits(4, {0, 2}));
    EXPECT_EQ(view->ApplyFilter(3, Bits(2, {0, 1})).get(), view.get()) << "nothing hidden";
}

TEST_F(Filtered, CalculatedTuplesLandAtTheViewsPositions) {
    // A member with tag 0 is marked only as calculated, one with tag 1 in both bit sets.
    const auto calc = [](const char* name, int tag) { return new SuppressedMember(name, tag); };
    // Tea C1 Coffee C2+ Bread C3+ Cake C4 with Coffee and C3 hidden: Tea C1 C2+ Bread Cake C4.
    BRNSmartPointer<OVRAFilteredTupleList> view =
        View(List1({tea, calc("C1", 0), coffee, calc("C2", 1), bread, calc("C3", 1), cake, calc("C4", 0)}), 2,
             Bits(4, {1, 2}));
    // A mark goes to offset + position - first. C4 is at position 5, so a scan of two from 4 with
    // offset 1 sets bit 1 + 5 - 4 = 2. The hidden C3 lies between Bread and Cake and leaves no
    // mark. An empty range at the end of the view is allowed.
    const struct {
        uint32_t first, count, offset, size;
        std::string bits;  // calculated | tagged
    } cases[] = {
        {0, 6, 0, 6, "1 2 5 | 2"},
        {2, 3, 10, 16, "10 | 10"},
        {3, 2, 0, 2, "null | null"},
        {4, 2, 1, 3, "2 | null"},
        {6, 0, 0, 1, "null | null"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.first) + "+" + std::to_string(test.count));
        EXPECT_EQ(CalculatedBits(view.get(), test.first, test.count, test.offset, test.size), test.bits);
    }
    // The first call would read up to position 7 of 6, the second would write 6 marks into 3 bits.
    // Both are refused.
    for (const auto& [first, count, size] : {std::tuple{5u, 2u, 8u}, std::tuple{0u, 6u, 3u}}) {
        BRNSmartPointer<OVRAFlags> calculated, tagged;
        const Raised raised = RaisedBy([&] { view->FindCalculatedTuples(first, count, 0, size, calculated, tagged); });
        EXPECT_EQ(raised.code, INTERNAL_ERROR_CODE) << first << "+" << count << " into " << size;
        EXPECT_EQ(raised.operation, "OVRAFilteredTupleList::FindCalculatedTuples");
    }
}

TEST_F(Filtered, DecomposeReportsTheSourceAndTheBitSet) {
    BRNSmartPointer<TestTupleList> source = Rows(0, 5);
    BRNSmartPointer<OVRAFlags> bits = Bits(2, {1});
    BRNSmartPointer<OVRAFilteredTupleList> view = View(source, 2, bits);
    BRNSmartPointer<OVRAFlags> flags;
    // Starts with one entry, so that a Decompose which cleared the list or wrote over it would be
    // noticed.
    std::vector<BRNSmartPointer<OVRATupleList>> lists{Rows(0, 1)};
    view->Decompose(flags, lists);
    ASSERT_EQ(lists.size(), 2u) << "appended";
    EXPECT_EQ(lists[1].get(), source.get());
    // The view hands out its own bit set and not a copy, so a change to it would reach the view.
    EXPECT_EQ(flags.get(), bits.get());

    // A view built on a view: the inner one reports a bit set, so it stays whole.
    BRNSmartPointer<OVRAFilteredTupleList> outer = View(view, 0, Bits(1, {}));
    lists.clear();
    outer->Decompose(flags, lists);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].get(), view.get());
    // flags still held the inner view's bits from the first call; they are replaced, whereas the
    // lists are appended to.
    EXPECT_EQ(flags.get(), outer->Flags().get());
}

TEST_F(Filtered, DumpPrintsTheBitSetAndTheSourceOneStepDeeper) {
    BRNSmartPointer<TestTupleList> source = Rows(0, 10);
    BRNSmartPointer<OVRAFilteredTupleList> view = View(source, 3, Bits(4, {0, 2}));
    testing::internal::CaptureStdout();
    view->Dump(1);
    // The bits are printed as offsets into the window, 0 and 2, and not as the source rows 3 and 5
    // they stand for. The sizes differ by the two hidden rows.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              ". FilteredTL (N:" + std::to_string(view->Serial()) + " Sz:8):\n. . Included 0 2\n. . TestTL (N:" +
                  std::to_string(source->Serial()) + " Sz:10)\n");
}

TEST_F(Filtered, AncestorsAreReportedOnlyAtVisibleRows) {
    // The row asked for and the rows reported are both view positions. With North hidden, A1 and
    // A11 at source rows 2 and 3 are reported at 1 and 2.
    const struct {
        const char* what;
        BRNSmartPointer<OVRATupleList> view;
        uint32_t row;
        int ancestorsOnly;
        std::string expected;
    } cases[] = {
        {"an unrelated hidden row", View(List1({a, north, a1, a11}), 1, Bits(1, {})), 2, 0, "A@0 A1@1 A11@2"},
        {"the same, ancestors only", View(List1({a, north, a1, a11}), 1, Bits(1, {})), 2, 1, "A@0 A1@1"},
        {"a hidden ancestor", View(List1({a, a1, a11}), 1, Bits(1, {})), 1, 0, "A@0 A11@1"},
        {"a hidden ancestor in a union's part", View(Union({List1({a, a1}), List1({a11})}), 1, Bits(1, {})), 1, 0,
         "A@0 A11@1"},
    };
    // A hidden ancestor has to be left out, not translated: A1 at source row 1 would otherwise be
    // reported at position 1, which is the row of A11. The same holds when the ancestor and the
    // row lie in different parts of a union.
    for (const auto& test : cases) EXPECT_EQ(Ancestors(test.view.get(), test.row, 0, test.ancestorsOnly), test.expected)
        << test.what;
}
