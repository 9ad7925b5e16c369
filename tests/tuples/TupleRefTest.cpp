// Cursors: position, tuple, stepping and jumping, the evaluation context they push, the
// null cursor, and the ancestor search in both modes, through views' adjusters and into
// its internal errors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/RaisedError.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {
constexpr long INTERNAL_ERROR = -5050002;

//! The entries of an ancestor search as "name@row", which it then deletes.
std::string Describe(std::vector<OVRAMemberOrdinal*>& found) {
    std::string text;
    // The search hands over entries the caller owns. Each is deleted once its text is taken, and
    // the vector is cleared afterwards so that no dangling pointer stays and it can be filled
    // again. An empty text means nothing was found.
    for (OVRAMemberOrdinal* entry : found) {
        if (!text.empty()) text += " ";
        text += Name(entry->GetMember().get()) + "@" + std::to_string(entry->GetOrdinal());
        delete entry;
    }
    found.clear();
    return text;
}

//! A view's adjuster that hides one row of the list below it and closes the gap.
class HidingAdjuster : public OVRAOrdinalAdjuster {
public:
    HidingAdjuster(OVRAGetAncestorHelper& helper, BRNSmartPointer<OVRATupleList> view, uint32_t hidden)
        : OVRAOrdinalAdjuster(helper, std::move(view)), m_hidden(hidden) {}
    void Adjust(uint32_t& first, uint32_t& count) override {
        // Setting the count to 0 drops the row. Rows behind the hidden one move up by one: with
        // row 1 hidden, 2 becomes 1 and 0 stays 0.
        if (first == m_hidden) count = 0;
        if (first > m_hidden) --first;
    }

private:
    uint32_t m_hidden;
};

//! An adjuster that reports every row one past its view's end.
class OverrunAdjuster : public OVRAOrdinalAdjuster {
public:
    using OVRAOrdinalAdjuster::OVRAOrdinalAdjuster;
    // Rows run from 0 to Size() - 1, so this is the first one outside the view. The count is left
    // alone, so the row is not taken for a hidden one.
    void Adjust(uint32_t& first, uint32_t&) override { first = List()->Size(); }
};

using Cursors = TupleModel;
}  // namespace

TEST_F(Cursors, WalkJumpAndCopyTheTuple) {
    BRNSmartPointer<TestTupleList> list = List2({{north, tea}, {south, coffee}});
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0);
    Members tuple(2);
    EXPECT_EQ(cursor->Ordinal(), 0u);
    EXPECT_EQ(cursor->IsValid(), 1);
    EXPECT_EQ(cursor->DimensionCount(), 2u);
    EXPECT_EQ(cursor->TupleList(), list.get());
    cursor->Tuple(tuple.data());
    EXPECT_EQ(Name(tuple[0].get()) + "*" + Name(tuple[1].get()), "North*Tea");

    ++*cursor;
    cursor->Tuple(tuple.data());
    EXPECT_EQ(Name(tuple[1].get()), "Coffee");
    // The clone is taken at row 1, before the original steps off the end.
    BRNSmartPointer<OVRATupleRef> clone = cursor->Clone();
    ++*cursor;
    EXPECT_EQ(cursor->IsValid(), 0);
    ++*cursor;
    EXPECT_EQ(cursor->Ordinal(), 2u) << "a cursor that is not valid stays";
    EXPECT_EQ(clone->Ordinal(), 1u) << "the clone moves on its own";

    // Jumping back makes a cursor that ran off the end valid again.
    cursor->Goto(0);
    EXPECT_EQ(cursor->Ordinal(), 0u);
    // Row 2 equals the size. Stepping may come to rest there, but jumping there is an error.
    EXPECT_EQ(RaisedBy([&] { cursor->Goto(2); }).code, INTERNAL_ERROR);

    // The caller supplies one slot for each dimension, and the slots are filled in dimension
    // order.
    BRNSmartPointer<OVRADimension> dimensions[2];
    cursor->GetDimensionList(dimensions);
    EXPECT_EQ(dimensions[1].get(), tea->Dimension().get());
    BRNSmartPointer<OVRAHierarchy> hierarchies[2];
    cursor->GetHierarchyList(hierarchies);
    EXPECT_EQ(hierarchies[0].get(), north->Hierarchy().get());

    const Members same{north, tea}, other{north, coffee};
    // Both tuples are arguments, not the cursor's own row; the arrays have no length, so the width
    // comes from the cursor.
    EXPECT_EQ(cursor->CompareTuple(same.data(), same.data()), 0u);
    EXPECT_EQ(cursor->CompareTuple(same.data(), other.data()), 2u) << "1-based first difference";
}

TEST_F(Cursors, PushTheFirstDimensionsMemberOnTop) {
    BRNSmartPointer<TestTupleList> list = List2({{north, tea}});
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0);
    // The members are pushed from the last dimension to the first: Tea goes on the stack first and
    // North ends on top.
    cursor->PushQueryDomain(&query);
    const auto& stack = query.GetDomainStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.back().get(), north);
    EXPECT_EQ(stack.front().get(), tea);
    // The push leaves the cleanup to its caller, with one pop for each dimension.
    query.PopQueryDomains(2);
}

TEST_F(Cursors, TheNullCursorRefersToNothing) {
    BRNSmartPointer<OVRATupleRef> cursor(new OVRANullTupleRef);
    EXPECT_EQ(cursor->ListType(), 0u);
    // With no position to keep apart, the clone can be the same object.
    EXPECT_EQ(cursor->Clone().get(), cursor.get());
    EXPECT_EQ(cursor->IsValid(), 0);
    EXPECT_EQ(cursor->TupleList(), nullptr);
    EXPECT_EQ(cursor->DimensionCount(), 0u);
    ++*cursor;
    // A jump to any row is accepted without an error and changes nothing, unlike in a list's
    // cursor.
    cursor->Goto(7);
    EXPECT_EQ(cursor->Ordinal(), 0u);
    Members tuple{tea};
    cursor->Tuple(tuple.data());
    EXPECT_EQ(tuple[0].get(), tea) << "the caller's array is left as it was";
    cursor->PushQueryDomain(&query);
    EXPECT_TRUE(query.GetDomainStack().empty());
    std::vector<OVRAMemberOrdinal*> found;
    cursor->GetAncestors(tuple.data(), 0, found, 0);
    EXPECT_TRUE(found.empty());
}

TEST_F(Cursors, AncestorSearch) {
    // The search walks from the given row towards row 0, and the result is in row order. In {all,
    // tea, bread}, Tea is no ancestor of Bread, so the walk goes on for their common ancestor All
    // and finds it at row 0. In {drinks, all, tea} the root All ends the walk, so Drinks at row 0
    // is not reported although it is Tea's parent.
    const struct {
        const char* what;
        std::function<BRNSmartPointer<TestTupleList>()> rows;
        uint32_t row;
        // In the last dimension the walk stops at a row whose first member differs. In an earlier
        // dimension the same member can fill several rows, and the earliest one reached is
        // reported: Tea@1 for a search from row 2.
        uint32_t dimension;
        int ancestorsOnly;
        std::string expected;
    } cases[] = {
        {"a chain, ancestors only", [&] { return List1({a, a1, a11}); }, 2, 0, 1, "A@0 A1@1"},
        {"a chain, with the member", [&] { return List1({a, a1, a11}); }, 2, 0, 0, "A@0 A1@1 A11@2"},
        {"a sibling row turns the search to the common ancestor",
         [&] { return List1({all, tea, bread}); }, 2, 0, 0, "All@0 Bread@2"},
        {"ancestors only: the candidate stays", [&] { return List1({all, tea, bread}); }, 2, 0, 1, "All@0"},
        {"a root of the last dimension ends the search", [&] { return List1({drinks, all, tea}); }, 2, 0, 0,
         "All@1 Tea@2"},
        {"no common ancestor ends the search", [&] { return List1({a, north, a1}); }, 2, 0, 0, "A1@2"},
        {"last dimension, rows of the same first member",
         [&] { return List2({{south, all}, {north, all}, {north, drinks}, {north, tea}}); }, 3, 1, 0,
         "All@1 Drinks@2 Tea@3"},
        {"a row of another first member is not walked",
         [&] { return List2({{north, all}, {south, drinks}, {south, tea}}); }, 2, 1, 0, "Drinks@1 Tea@2"},
        {"not the last dimension: a repeated member takes the earlier row",
         [&] { return List2({{drinks, north}, {tea, north}, {tea, south}}); }, 2, 0, 0, "Drinks@0 Tea@1"},
        {"the searched row alone", [&] { return List1({tea}); }, 0, 0, 0, "Tea@0"},
        {"nothing but the member, ancestors only", [&] { return List1({tea}); }, 0, 0, 1, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BRNSmartPointer<TestTupleList> list = test.rows();
        Members tuple(list->DimensionCount());
        // The tuple handed to the search is read from the row it starts at, so the two agree.
        list->Tuple(test.row, tuple.data());
        std::vector<OVRAMemberOrdinal*> found;
        list->Goto(test.row)->GetAncestors(tuple.data(), test.dimension, found, test.ancestorsOnly);
        EXPECT_EQ(Describe(found), test.expected);
    }
}

TEST_F(Cursors, AncestorsOfRowsAViewHidesAreSkipped) {
    BRNSmartPointer<TestTupleList> list = List1({a, a1, a11});
    BRNSmartPointer<TestTupleList> view = List1({a, a11});  // what the view shows
    const Members tuple{a11};
    std::vector<OVRAMemberOrdinal*> found;
    // The arguments after the tuple start with the searched dimension, and the last is the tuple's
    // width; the helper collects into `found` throughout the search.
    OVRAGetAncestorHelper helper(found, tuple.data(), 0, 0, 1);
    {
        // Constructing the adjuster is enough to attach it to the helper, since GetAncestors is
        // not told of it. The block limits its life to the search. Row 2 is reported as 1, row 1
        // is dropped, and row 0 stays 0.
        HidingAdjuster adjuster(helper, view, 1);
        EXPECT_EQ(list->Goto(2)->GetAncestors(helper), 0) << "the root ended the search";
    }
    // Used directly, the helper leaves the entries in the order they were met, whereas the search
    // without one gives row order.
    EXPECT_EQ(Describe(found), "A11@1 A@0") << "nearest first, in the view's rows";
}

TEST_F(Cursors, AncestorSearchInconsistencies) {
    BRNSmartPointer<TestTupleList> list = List2({{north, tea}, {south, tea}});
    const Members tuple{south, tea};
    const Members nullMember{nullptr, tea};
    // All rows share this vector, so an entry added by any failing call would show in the check
    // after the loop.
    std::vector<OVRAMemberOrdinal*> found;
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRATupleList::Prepare",
         [&] {
             OVRAGetAncestorHelper helper(found, tuple.data(), 1, 0, 2);
             // Row 0 starts with North and the tuple with South. When the last dimension is
             // searched the members before it must agree, so Prepare refuses the row.
             OVRATupleList::Prepare(helper, list->Goto(0).get());  // another first member
         }},
        {"OVRAGetAncestorHelper::Update",
         [&] {
             OVRAGetAncestorHelper helper(found, nullMember.data(), 0, 0, 2);
             // The searched dimension is 0, where the tuple holds null, so there is nothing to
             // compare Tea with.
             helper.Update(tea, 0, 1);
         }},
        {"OVRAGetAncestorHelper::Update",
         [&] {
             OVRAGetAncestorHelper helper(found, tuple.data(), 1, 0, 2);
             OverrunAdjuster adjuster(helper, list);
             // The adjuster turns row 0 into row 2 of a list of two rows, and Update checks the
             // row after the adjustment.
             helper.Update(tea, 0, 1);
         }},
        {"OVRAGetAncestorHelper::OffsetDimension",
         [&] {
             OVRAGetAncestorHelper helper(found, tuple.data(), 1, 0, 2);
             // The offset starts at 0 and may not become negative.
             helper.OffsetDimension(-1);
         }},
        {"OVRAGetAncestorHelper::OffsetDimension",
         [&] {
             OVRAGetAncestorHelper helper(found, tuple.data(), 1, 0, 2);
             // The searched dimension is 1, so an offset of 2 would put it before the start of the
             // factor, at 1 - 2 = -1.
             helper.OffsetDimension(2);
         }},
    };
    for (const auto& test : cases) {
        const Raised raised = RaisedBy(test.call);
        EXPECT_EQ(raised.code, INTERNAL_ERROR) << test.operation;
        EXPECT_EQ(raised.operation, test.operation);
    }
    EXPECT_TRUE(found.empty());

    OVRAGetAncestorHelper helper(found, tuple.data(), 1, 0, 2);
    // The relative dimension is the searched one less the offset: 1 - 1 = 0. Offsets add up, so
    // the later call with -1 undoes this one and brings back 1.
    helper.OffsetDimension(1);
    EXPECT_EQ(helper.RelativeDimension(), 0u) << "the searched dimension within a second factor";
    EXPECT_EQ(helper.DimensionOffset(), 1u);
    helper.OffsetDimension(-1);
    EXPECT_EQ(helper.RelativeDimension(), 1u);
}
