// Ancestor stacks of the edge iterator over small edges of the in-memory cube: the
// operations of one stack, the choice of a kept stack and its tie rule, the eviction from
// the list of five and the rebuilding of a row through the position cache or the cube, the
// position cache kept, removed and rebuilt, and ancestor names in level and parent-child
// hierarchies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/IteratorFixture.h"
#include "support/RaisedError.h"

namespace {

using namespace iteratortest;

//! The ancestor searches that cursors of counting lists began.
int ancestorSearches = 0;

//! A cursor that counts the ancestor searches it begins.
class CountingRef : public tupletest::TestTupleRef {
public:
    using TestTupleRef::TestTupleRef;
    BRNSmartPointer<OVRATupleRef> Clone() override {
        return new CountingRef(static_cast<tupletest::TestTupleList*>(m_list), m_position);
    }
    int GetAncestors(OVRAGetAncestorHelper& helper) override {
        ++ancestorSearches;
        return TestTupleRef::GetAncestors(helper);
    }
    using OVRATupleRef::GetAncestors;
};

//! A list whose cursors count their ancestor searches.
class CountingList : public tupletest::TestTupleList {
public:
    using TestTupleList::TestTupleList;
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override {
        if (position >= Size()) OVRA_INTERNAL_ERROR("CountingList::Goto");
        return new CountingRef(this, position);
    }
};

class AncestorStack : public IteratorTest {
protected:
    //! An iterator over a rows edge of `tuples` and a slicer.
    std::unique_ptr<OVRAEdgeIterator> Rows(const std::vector<std::vector<OVRAMember*>>& tuples) {
        AddEdge(Tuples(tuples), "Rows");
        AddEdge(Cross({{static_cast<OVRAMember*>(dayMembers[0])}}), "Slicer");
        WholeWindow();
        edge = Query().GetEdge(0);
        return NewEdgeIterator(0);
    }
    //! The rows of `stack`, bottom first: "name@ordinal".
    static std::string Show(const OVRAEdgeItemList& stack) {
        std::string text;
        for (const auto& entry : stack.GetEntries()) {
            I18NString name;
            entry->GetMember()->GetName(name);
            text += (text.empty() ? "" : " ") + name.toUtf8() + "@" + std::to_string(entry->GetOrdinal());
        }
        return text;
    }
    //! The stacks of `rows`' list, front first.
    static std::vector<std::string> Stacks(OVRAEdgeIterator& rows) {
        std::vector<std::string> shown;
        auto& list = rows.GetStackList();
        for (auto* node = list.Front(); node != list.End(); node = node->next) shown.push_back(Show(*node->item));
        return shown;
    }

    OVRAQueryEdge* edge = nullptr;
};

TEST_F(AncestorStack, OperationsOfOneStack) {
    const auto rows = Rows({{drinks, land}, {tea, port}, {coffee, town}});
    ASSERT_NE(rows, nullptr);
    OVRAEdgeItemList stack(edge);
    EXPECT_EQ(stack.Top(0), nullptr);
    EXPECT_EQ(InternalErrorOf([&] { stack.Pop(); }), "OVRAEdgeItemList::Pop");
    stack.Push(drinks, 0);
    stack.Push(land, 0);
    stack.Push(tea, 1);
    EXPECT_EQ(Show(stack), "Drinks@0 Land@0 Tea@1");
    EXPECT_EQ(stack.Top(0)->GetRowOrdinal(), 2u);
    EXPECT_EQ(stack.Top(0)->GetTuplePosition(), 0u);
    EXPECT_EQ(stack.Top(1)->GetRowsetId(), static_cast<uint32_t>(edge->GetRowsetId(land)));
    EXPECT_EQ(stack.Top(1)->GetTuplePosition(), 1u);

    struct Match {
        OVRAMember* member;
        uint32_t ordinal;
        size_t depth;
    };
    for (const Match& m : {Match{tea, 1, 3}, Match{land, 0, 2}, Match{drinks, 0, 1}, Match{tea, 0, 0}, Match{port, 1, 0}})
        EXPECT_EQ(stack.MatchDepth(m.member, m.ordinal), m.depth);
    // The rows a new row stays under: an entry of an outer position, or a proper ancestor
    // at its own position.
    struct Keep {
        OVRAMember* member;
        size_t depth;
    };
    for (const Keep& k : {Keep{coffee, 1}, Keep{port, 3}, Keep{drinks, 0}, Keep{tea, 1}}) EXPECT_EQ(stack.KeepDepth(k.member), k.depth);

    const std::unique_ptr<OVRAEdgeItemList> copy = stack.Copy(2);
    EXPECT_EQ(Show(*copy), "Drinks@0 Land@0");
    EXPECT_NE(copy->GetSerialNumber(), stack.GetSerialNumber());
    EXPECT_EQ(copy->GetEntries()[0].get(), stack.GetEntries()[0].get());  // the rows are shared
    EXPECT_EQ(InternalErrorOf([&] { stack.Copy(4); }), "OVRAEdgeItemList::Copy");
    stack.Pop();
    EXPECT_EQ(Show(stack), "Drinks@0 Land@0");
}

TEST_F(AncestorStack, TheBestStackHasTheFewestRowsAboveTheRowAndTheOldestWinsATie) {
    const auto rows = Rows({{drinks, land}, {tea, port}, {coffee, town}});
    ASSERT_NE(rows, nullptr);
    auto stackOf = [&](std::vector<std::pair<OVRAMember*, uint32_t>> entries) {
        OVRAEdgeItemList made(edge);
        for (const auto& [member, ordinal] : entries) made.Push(member, ordinal);
        return rows->NewEdgeItemList(made.GetEntries());
    };
    // Front to back after these: the last made first.
    OVRAEdgeItemList* twoAbove = stackOf({{drinks, 0}, {tea, 1}, {port, 1}, {town, 2}});
    OVRAEdgeItemList* oneAbove = stackOf({{drinks, 0}, {tea, 1}, {port, 1}});
    OVRAEdgeItemList* alsoOneAbove = stackOf({{drinks, 0}, {tea, 1}, {town, 2}});
    EXPECT_EQ(rows->BestEdgeItemList(tea, 1), oneAbove);  // one above, and older than alsoOneAbove
    EXPECT_EQ(rows->GetStackList().Front()->item, oneAbove);
    EXPECT_EQ(rows->BestEdgeItemList(town, 2), twoAbove);  // none above in both: the older
    EXPECT_EQ(rows->GetStackList().Front()->item, twoAbove);
    EXPECT_EQ(rows->BestEdgeItemList(coffee, 2), nullptr);
    EXPECT_EQ(rows->GetStackList().Front()->item, twoAbove);

    // Finding a row cuts the stack back to it: the top only in place, more on a copy that
    // goes to the front while the stack stays as it was.
    ASSERT_TRUE(rows->FindEdgeItem(tea, 1));
    EXPECT_EQ(rows->GetStackList().Front()->item, alsoOneAbove);
    EXPECT_EQ(Show(*alsoOneAbove), "Drinks@0 Tea@1");
    OVRAEdgeItemList* coffees = stackOf({{coffee, 2}, {port, 1}, {town, 2}});
    ASSERT_TRUE(rows->FindEdgeItem(coffee, 2));
    EXPECT_EQ(Stacks(*rows)[0], "Coffee@2");
    EXPECT_EQ(rows->GetStackList().Front()->next->item, coffees);
    EXPECT_EQ(Show(*coffees), "Coffee@2 Port@1 Town@2");
    EXPECT_FALSE(rows->FindEdgeItem(port, 2));
}

TEST_F(AncestorStack, NextKeepsTheRowsTheNewRowStaysUnder) {
    const auto rows = Rows({{drinks, land}, {tea, port}, {coffee, town}});
    ASSERT_NE(rows, nullptr);
    OVRAEdgeItemList made(edge);
    made.Push(drinks, 0);
    made.Push(land, 0);
    made.Push(port, 1);
    rows->NewEdgeItemList(made.GetEntries());
    // A row of its own position under its parent keeps the stack up to the parent.
    rows->NextEdgeItem(town, 2);
    EXPECT_EQ(Show(rows->TopEdgeItem()), "Drinks@0 Land@0 Town@2");
    // A row of an outer position keeps everything up to the nearest entry of an outer one.
    rows->NextEdgeItem(coffee, 2);
    EXPECT_EQ(Show(rows->TopEdgeItem()), "Drinks@0 Coffee@2");
    // A row a kept stack holds is found there.
    rows->NextEdgeItem(land, 0);
    EXPECT_EQ(Show(rows->TopEdgeItem()), "Drinks@0 Land@0");
}

TEST_F(AncestorStack, TheListKeepsFiveStacksAndRebuildsWhatItLost) {
    // Six tuples whose rows each need a stack of their own on a walk by Goto.
    const auto rows = Rows({{drinks, land}, {drinks, port}, {drinks, town}, {tea, land}, {tea, port}, {tea, town}});
    ASSERT_NE(rows, nullptr);
    const int32_t city = edge->GetRowsetId(port);
    ASSERT_EQ(rows->Goto(city, 2), 1);
    const OVRAEdgeItem* first = rows->TopEdgeItem().Top(0);
    const auto firstEntries = rows->TopEdgeItem().GetEntries();  // holds the rows
    // Five stacks more push every stack holding Port at ordinal 1 out of the list of five.
    for (int i = 0; i < 5; ++i) rows->NewEdgeItemList();
    EXPECT_EQ(rows->GetStackList().Count(), OVRAEdgeIterator::STACK_LIST_CAPACITY);
    EXPECT_EQ(rows->BestEdgeItemList(port, 1), nullptr);
    // So the row is rebuilt from the cube, in new rows.
    ASSERT_EQ(rows->Goto(city, 2), 1);
    EXPECT_EQ(Show(rows->TopEdgeItem()), "Drinks@0 Land@0 Port@1");
    EXPECT_NE(rows->TopEdgeItem().Top(0), first);
    EXPECT_EQ(firstEntries.back().get(), first);
}

TEST_F(AncestorStack, ThePositionCacheKeepsRemovesAndRebuilds) {
    const auto rows = Rows({{drinks, land}, {drinks, port}, {drinks, town}, {tea, land}, {tea, port}, {tea, town}});
    ASSERT_NE(rows, nullptr);
    const int32_t city = edge->GetRowsetId(port);
    ASSERT_EQ(rows->Goto(city, 2), 1);
    rows->CachePosition();
    const OVRAEdgeItem* cachedTop = rows->TopEdgeItem().Top(0);
    const OVRAEdgeItemList::Entries cached = rows->TopEdgeItem().GetEntries();  // keeps the rows alive
    const OVRAEdgeItem* cachedBottom = cached[0].get();
    EXPECT_EQ(rows->GetPositionCacheSize(), 1u);
    // A second copy for the same row does not replace the first.
    rows->Next();
    rows->Previous();
    rows->CachePosition();
    EXPECT_EQ(rows->GetPositionCacheSize(), 1u);
    // Five other stacks push the row's stack out; the cache gives its rows back.
    for (int i = 0; i < 5; ++i) rows->NewEdgeItemList();
    ASSERT_EQ(rows->Goto(city, 2), 1);
    EXPECT_EQ(Show(rows->TopEdgeItem()), "Drinks@0 Land@0 Port@1");
    EXPECT_EQ(rows->TopEdgeItem().GetEntries()[0].get(), cachedBottom);
    EXPECT_NE(rows->TopEdgeItem().Top(0), cachedTop);  // the row itself is pushed anew
    // Removed, the row is rebuilt from the cube once its stacks are gone again.
    rows->UncachePosition(VKOrdinal{city, 2});
    EXPECT_EQ(rows->GetPositionCacheSize(), 0u);
    rows->UncachePosition(VKOrdinal{city, 2});  // nothing left to remove
    for (int i = 0; i < 5; ++i) rows->NewEdgeItemList();
    ASSERT_EQ(rows->Goto(city, 2), 1);
    EXPECT_EQ(Show(rows->TopEdgeItem()), "Drinks@0 Land@0 Port@1");
    EXPECT_NE(rows->TopEdgeItem().GetEntries()[0].get(), cachedBottom);
}

TEST_F(AncestorStack, TheCubeIsSearchedOnlyWhenNeitherTheListNorTheCacheHoldsTheRow) {
    BRNSmartPointer<CountingList> list = new CountingList(&connection, 2);
    for (const auto& tuple : tupletest::CrossRows({{drinks, tea}, {land, port, town}})) list->AddTuple(tuple.data());
    AddEdge(new OVRASet(&Query(), list), "Rows");
    AddEdge(Cross({{static_cast<OVRAMember*>(dayMembers[0])}}), "Slicer");
    WholeWindow();
    edge = Query().GetEdge(0);
    const auto rows = NewEdgeIterator(0);
    ASSERT_NE(rows, nullptr);
    const int32_t city = edge->GetRowsetId(port);
    struct Step {
        const char* name;
        std::function<void()> act;
        int searches;  //!< one per tuple position searched
    };
    const Step steps[] = {
        {"a row no stack holds", [&] { rows->Goto(city, 5); }, 2},
        {"the same row again", [&] { rows->Goto(city, 5); }, 0},
        {"forward and back through kept stacks", [&] { rows->Next(); rows->Previous(); }, 0},
        {"kept for the host", [&] { rows->CachePosition(); }, 0},
        {"pushed out of the list, back from the cache",
         [&] {
             for (int i = 0; i < 5; ++i) rows->NewEdgeItemList();
             rows->Goto(city, 5);
         },
         0},
        {"pushed out and no longer cached",
         [&] {
             rows->UncachePosition(VKOrdinal{city, 5});
             for (int i = 0; i < 5; ++i) rows->NewEdgeItemList();
             rows->Goto(city, 5);
         },
         2},
        {"an outer row is searched at its own position only",
         [&] {
             for (int i = 0; i < 5; ++i) rows->NewEdgeItemList();
             rows->Goto(edge->GetRowsetId(tea), 4);
         },
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ancestorSearches = 0;
        step.act();
        EXPECT_EQ(ancestorSearches, step.searches);
    }
    EXPECT_EQ(Show(rows->TopEdgeItem()), "Drinks@0 Tea@3");
}

TEST_F(AncestorStack, AncestorNamesInLevelAndParentChildHierarchies) {
    MemMember* temp = build.AddMember(staff, "Temp", clerk);
    const auto rows = Rows({{drinks, boss}, {tea, boss}, {tea, clerk}, {tea, temp}});
    ASSERT_NE(rows, nullptr);
    const int32_t family = edge->GetRowsetId(drinks);
    const int32_t items = edge->GetRowsetId(tea);
    const int32_t people = edge->GetRowsetId(boss);
    struct Ask {
        const char* name;
        int32_t ordinal;  //!< of the row of the staff position moved to
        int32_t rowset;
        std::string answer;  //!< empty: none
    };
    const Ask asks[] = {
        {"the outer position's member, by its rowset", 4, items, "[Product].[Products].[Drinks].[Tea]"},
        {"an outer rowset its member is not in", 4, family, ""},
        {"the deepest ancestor in a parent-child hierarchy", 4, people, "[Staff].[Staff].[Boss].[Clerk]"},
        {"the next row, a sibling's ancestors reused", 3, people, "[Staff].[Staff].[Boss]"},
        {"a root has none", 2, people, ""},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.name);
        ASSERT_EQ(rows->Goto(people, ask.ordinal), 1);
        I18NString name;
        EXPECT_EQ(rows->GetAncestorUniqueName(ask.rowset, name), ask.answer.empty() ? 0 : 1);
        EXPECT_EQ(name.toUtf8(), ask.answer);
    }
}

TEST_F(AncestorStack, AncestorNamesInALevelHierarchy) {
    const auto rows = Rows({{land, drinks}, {port, drinks}, {port, tea}});
    ASSERT_NE(rows, nullptr);
    const int32_t country = edge->GetRowsetId(land);
    const int32_t cities = edge->GetRowsetId(port);
    const int32_t family = edge->GetRowsetId(drinks);
    ASSERT_EQ(rows->Goto(edge->GetRowsetId(tea), 3), 1);
    I18NString name;
    EXPECT_EQ(rows->GetAncestorUniqueName(family, name), 1);  // tea's family
    EXPECT_EQ(name.toUtf8(), "[Product].[Products].[Drinks]");
    EXPECT_EQ(rows->GetAncestorUniqueName(cities, name), 1);  // the outer position's member
    EXPECT_EQ(name.toUtf8(), "[Region].[Regions].[Land].[Port]");
    name = I18NString();
    EXPECT_EQ(rows->GetAncestorUniqueName(country, name), 0);  // not the outer member's rowset
    EXPECT_EQ(name.toUtf8(), "");
    ASSERT_EQ(rows->Goto(cities, 2), 1);
    EXPECT_EQ(rows->GetAncestorUniqueName(country, name), 1);
    EXPECT_EQ(name.toUtf8(), "[Region].[Regions].[Land]");
    EXPECT_EQ(rows->GetAncestorUniqueName(cities, name), 0);  // its own rowset: no ancestor there
}

}  // namespace
