// The set algebra of the tuple-list base on a storing list: distinct, intersection and
// difference as the positions they keep, subsets, filters, hierarchical order, the
// search over a sorted order and the member list that covers a dimension.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAHierarchy.h"
#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {
constexpr long INTERNAL_ERROR = -5050002;

//! A query of a data source whose member order is not the hierarchical order.
class ChildrenOrderQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    // The rows marked childrenOrder depend on this 0: given such a query, Hierarchize cannot take
    // the source's own member order for the hierarchical one.
    int ProviderDefaultSortIsChildrenOrder() override { return 0; }
};

//! The positions a filtering operation kept, and what the result reads; "self" when the
//! receiver itself came back.
struct Filtered {
    // Positions in the receiver, in ascending order. It is empty both when no flag was set and
    // when no filter was recorded.
    std::vector<uint32_t> kept;
    // An operation that keeps nothing returns a null list, which shows here as "none".
    std::string result;
};

// The operation must run as the argument of this call: its result exists before the body starts,
// so lastFilter already holds the flags it left behind. `list` is a reference, so the order in
// which the arguments are evaluated does not matter.
Filtered Outcome(TestTupleList& list, const BRNSmartPointer<OVRATupleList>& result) {
    return {SetBits(list.lastFilter.get()), result.get() == &list ? "self" : Read(result.get())};
}

// Positions and text are compared separately because they can fail apart: the right rows may be
// kept, yet a new list come back where the receiver was due.
void ExpectOutcome(const Filtered& got, const Filtered& expected) {
    EXPECT_EQ(got.kept, expected.kept);
    EXPECT_EQ(got.result, expected.result);
}

using TupleOperations = TupleModel;
}  // namespace

TEST_F(TupleOperations, DistinctKeepsTheFirstOfEachTupleInListOrder) {
    // The receiver comes back when no position is dropped. So {tea} and {tea, tea, tea} both keep
    // just position 0, but the first gives "self" and the second a new list reading "Tea".
    const struct {
        const char* what;
        std::function<BRNSmartPointer<TestTupleList>()> list;
        Filtered expected;
    } cases[] = {
        {"repeats", [&] { return List1({bread, tea, bread, cake, tea}); }, {{0, 1, 3}, "Bread Tea Cake"}},
        {"two dimensions", [&] { return List2({{north, tea}, {north, cake}, {north, tea}, {south, tea}}); },
         {{0, 1, 3}, "North*Tea North*Cake South*Tea"}},
        {"all different", [&] { return List1({cake, tea, bread}); }, {{0, 1, 2}, "self"}},
        {"one tuple", [&] { return List1({tea}); }, {{0}, "self"}},
        {"one tuple repeated", [&] { return List1({tea, tea, tea}); }, {{0}, "Tea"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BRNSmartPointer<TestTupleList> list = test.list();
        ExpectOutcome(Outcome(*list, list->Distinct()), test.expected);
        // Calling the row's function again builds a fresh list, whose size is what the receiver
        // must still have.
        EXPECT_EQ(list->Size(), test.list()->Size()) << "the receiver is not changed";
    }
}

TEST_F(TupleOperations, IntersectAndDifferenceMergeTheDefaultOrders) {
    using Op = BRNSmartPointer<OVRATupleList> (OVRATupleList::*)(BRNSmartPointer<OVRATupleList>, int);
    const Op intersect = &OVRATupleList::Intersect, difference = &OVRATupleList::Difference;
    // The default order is that of the hierarchy: Tea, Coffee, Bread, Cake. In the last row the
    // left side sorts to Tea (1), Cake (0), Cake (2), and the right side is used up after Tea. The
    // second Cake must still be dropped as a repeat, which leaves position 0.
    const struct {
        const char* what;
        Op op;
        std::vector<OVRAMember*> left, right;
        // The value 1 keeps each copy of a tuple. Any other value tried here, 2 included, keeps
        // the first copy.
        int all;
        Filtered expected;
    } cases[] = {
        {"intersect, first copy", intersect, {tea, cake, tea}, {tea}, 0, {{0}, "Tea"}},
        {"intersect, all copies", intersect, {tea, cake, tea}, {tea}, 1, {{0, 2}, "Tea Tea"}},
        {"intersect, only 1 means all", intersect, {tea, cake, tea}, {tea}, 2, {{0}, "Tea"}},
        {"intersect, repeats on the right", intersect, {cake, tea}, {tea, tea, cake}, 0, {{0, 1}, "self"}},
        {"intersect, nothing in common", intersect, {tea, cake}, {bread}, 1, {{}, "none"}},
        {"intersect, the right runs out first", intersect, {cake, bread, tea}, {bread}, 0, {{1}, "Bread"}},
        {"difference, first copy", difference, {tea, cake, cake, bread}, {bread}, 0, {{0, 1}, "Tea Cake"}},
        {"difference, all copies", difference, {tea, cake, cake, bread}, {bread}, 1,
         {{0, 1, 2}, "Tea Cake Cake"}},
        {"difference, every tuple removed", difference, {tea, cake}, {cake, tea, bread}, 0, {{}, "none"}},
        {"difference, nothing removed", difference, {tea, cake}, {bread}, 1, {{0, 1}, "self"}},
        {"difference, repeats of a removed tuple", difference, {tea, tea, cake}, {tea}, 1, {{2}, "Cake"}},
        {"difference, repeats beyond the right", difference, {cake, tea, cake}, {tea}, 0, {{0}, "Cake"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BRNSmartPointer<TestTupleList> left = List1(test.left);
        // Kept positions always refer to the left list, which is the receiver; the right one just
        // supplies tuples to compare with.
        ExpectOutcome(Outcome(*left, ((*left).*test.op)(List1(test.right), test.all)), test.expected);
    }
}

TEST_F(TupleOperations, ApplyFilterAnswersTheReceiverOrNothingWhereNoViewIsNeeded) {
    // The qualified calls below run the base class's ApplyFilter itself and pass by any override
    // in TestTupleList.
    BRNSmartPointer<TestTupleList> list = List1({tea, cake, bread});
    BRNSmartPointer<OVRAFlags> every = OVRAFlags::CreateFlags(2);
    every->Set(0, 2);
    // The flags cover a window of positions, here 1 and 2. Position 0 lies outside it and stays,
    // so nothing is removed.
    EXPECT_EQ(list->OVRATupleList::ApplyFilter(1, every).get(), list.get()) << "no bit clear";
    EXPECT_EQ(list->OVRATupleList::ApplyFilter(0, OVRAFlags::CreateFlags(0)).get(), list.get()) << "no window";
    // All three positions are in the window and clear, so the answer is null and not an empty
    // list; callers have to test for it.
    EXPECT_EQ(list->OVRATupleList::ApplyFilter(0, OVRAFlags::CreateFlags(3)).get(), nullptr) << "nothing stays";
}

TEST_F(TupleOperations, SubsetRunsMustLieInTheList) {
    BRNSmartPointer<TestTupleList> list = List1({tea, cake, bread});
    // A start equal to the size is refused even for a count of 0. In the last two rows first +
    // count wraps to 0 and 1 in 32 bits, so comparing that sum with the size would let them
    // through.
    const struct {
        uint32_t first, count;
    } cases[] = {{2, 2}, {4, 0}, {3, 0}, {1, 0xffffffffu}, {0xffffffffu, 2}};
    for (const auto& test : cases) {
        const Raised raised = RaisedBy([&] { list->Subset(test.first, test.count); });
        EXPECT_EQ(raised.code, INTERNAL_ERROR) << test.first << "+" << test.count;
        EXPECT_EQ(raised.operation, "OVRATupleList::Subset");
    }
}

TEST_F(TupleOperations, HierarchizeByMemberOrderOrByChildrenOrder) {
    // First hangs under Drinks and Second under All. If the parents decided, Second would come
    // first; the expected order follows the fourth argument, 0 before 1.
    BRNSmartPointer<OVRAMember> first(new OVRACalculatedMember(&query, "First", 0, 0, BRNSmartPointer<OVRAElement>(drinks)));
    BRNSmartPointer<OVRAMember> second(new OVRACalculatedMember(&query, "Second", 0, 1, BRNSmartPointer<OVRAElement>(all)));
    // A real object whose IsValid() is false, not a null pointer, so the sort has to place it.
    BRNSmartPointer<OVRAMember> invalid = products->NullMember();
    // Parents come before their children and siblings in the order they were built. The parent
    // need not be in the list: Bread and Cake follow Tea although Food is absent. Reversing turns
    // the whole order round, so children then come before their parents.
    const struct {
        const char* what;
        bool childrenOrder;
        std::vector<OVRAMember*> members;
        int reverse;
        std::string expected;
    } cases[] = {
        {"member order", false, {cake, all, tea, drinks, bread}, 0, "All Drinks Tea Bread Cake"},
        {"member order backwards", false, {cake, all, tea, drinks}, 1, "Cake Tea Drinks All"},
        {"children order", true, {cake, tea, drinks, bread}, 0, "Drinks Tea Bread Cake"},
        {"children order backwards", true, {cake, tea, drinks}, 1, "Cake Tea Drinks"},
        {"calculated members last in their order of definition, then invalid ones", true,
         {invalid.get(), second.get(), cake, first.get(), tea}, 0, "Tea Cake First Second invalid"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ChildrenOrderQuery childrenQuery(&connection);
        // The query passed to Hierarchize selects the way of sorting; the list is built alike for
        // both.
        OVRAQuery* q = test.childrenOrder ? static_cast<OVRAQuery*>(&childrenQuery) : &query;
        BRNSmartPointer<TestTupleList> list = List1(test.members);
        EXPECT_EQ(Read(list->Hierarchize(q, test.reverse).get()), test.expected);
    }
}

TEST_F(TupleOperations, IndexedFindHonoursTheRange) {
    BRNSmartPointer<TestTupleList> pairs = List2({{north, tea}, {south, cake}, {north, bread}, {north, tea}});
    BRNSmartPointer<TestTupleList> singles = List1({tea, cake, bread, tea});
    // A null member matches any member, and `end` is exclusive. Positions come in the order of the
    // sorted index, not of the list: {north, null} gives 0 and 3 for the two North*Tea rows and
    // then 2 for North*Bread. Equal tuples stay in list order.
    const struct {
        const char* what;
        TestTupleList* list;
        Members tuple;
        uint32_t first, end;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"a wildcard second member", pairs.get(), {north, nullptr}, 0, 4, {0, 3, 2}},
        {"a wildcard, part of the range", pairs.get(), {north, nullptr}, 1, 3, {2}},
        {"a wildcard first member", pairs.get(), {nullptr, tea}, 0, 4, {0, 3}},
        {"every member a wildcard", pairs.get(), {nullptr, nullptr}, 1, 3, {2, 1}},
        {"a whole tuple", pairs.get(), {north, tea}, 0, 4, {0, 3}},
        {"not held", pairs.get(), {south, tea}, 0, 4, {}},
        {"matches on both sides of the range only", singles.get(), {tea}, 1, 3, {}},
        {"the range's end is not in it", singles.get(), {tea}, 0, 3, {0}},
        {"a match at the end of the range", singles.get(), {tea}, 1, 4, {3}},
        {"an empty range", singles.get(), {tea}, 3, 3, {}},
        {"a range past the end", singles.get(), {tea}, 4, 9, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<uint32_t> positions;
        EXPECT_EQ(test.list->Find(test.tuple.data(), test.first, test.end, &positions), test.expected.empty() ? 0 : 1);
        EXPECT_EQ(positions, test.expected);
        // The output vector is optional. Without it the answer must still be 1 for a match and 0
        // for none, and a range past the end counts as no match, not as an error.
        EXPECT_EQ(test.list->Find(test.tuple.data(), test.first, test.end, nullptr), test.expected.empty() ? 0 : 1)
            << "without positions";
    }
}

TEST_F(TupleOperations, TheMemberListThatCoversADimension) {
    BRNSmartPointer<MemberDouble> calculated(new BareMember(products, "Calc"));
    // This member is in the Products hierarchy, so it is the flag that keeps it out of the search
    // for a common parent.
    calculated->calculated = 1;
    // The result covers the list and may hold more. For {cake, drinks} the common ancestor is All,
    // and the levels from Family to Item below it are returned whole, without All itself. Flags of
    // 0 let the method choose the levels; in the row with flags of its own, Drinks is added.
    const struct {
        const char* what;
        std::vector<OVRAMember*> members;
        uint32_t flags;
        std::vector<std::string> expected;
    } cases[] = {
        {"one level under one parent", {coffee, tea}, 0, {"Tea", "Coffee"}},
        {"a parent and its child", {tea, drinks}, 0, {"Drinks", "Tea", "Coffee"}},
        {"two levels under the root", {cake, drinks}, 0, {"Drinks", "Tea", "Coffee", "Food", "Bread", "Cake"}},
        {"the caller's flags", {coffee, tea}, DESCENDANTS_SELF | DESCENDANTS_BEFORE | DESCENDANTS_WITH_START,
         {"Drinks", "Tea", "Coffee"}},
        {"no common ancestor: the level", {south, north}, 0, {"North", "South"}},
        {"parent-child: the hierarchy", {a11, a1}, 0, {"A", "A1", "A11"}},
        {"calculated members take no part", {calculated.get(), bread, cake}, 0, {"Bread", "Cake"}},
        {"nothing takes part", {calculated.get()}, 0, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<BRNSmartPointer<OVRAMember>> out;
        // The call answers 1 even when no member takes part and `out` stays empty.
        EXPECT_EQ(List1(test.members)->GetDescendantsForCommonParent(0, out, test.flags), 1);
        std::vector<std::string> names;
        for (const auto& m : out) names.push_back(Name(m.get()));
        EXPECT_EQ(names, test.expected);
    }
}

TEST_F(TupleOperations, TupleComparisons) {
    // The result of CompareTuple is 0 for equal tuples, otherwise the 1-based dimension of the
    // first difference. Null is no wildcard here, unlike in Find.
    const Members x{north, tea}, y{north, cake}, same{north, tea}, withNull{north, nullptr};
    EXPECT_EQ(OVRATupleList::CompareTuple(2, x.data(), same.data()), 0u);
    EXPECT_EQ(OVRATupleList::CompareTuple(2, x.data(), y.data()), 2u);
    EXPECT_EQ(OVRATupleList::CompareTuple(2, x.data(), withNull.data()), 2u) << "a null member agrees with nothing";
    EXPECT_EQ(OVRATupleList::CompareTuple(2, withNull.data(), withNull.data()), 0u) << "but with itself";
    // With a width of 0 no member is looked at, so tuples that differ compare as equal.
    EXPECT_EQ(OVRATupleList::CompareTuple(0, x.data(), y.data()), 0u);
    EXPECT_EQ(OVRATupleList::CompareMembers(2, x.data(), same.data()), 0);
    // The sign follows the hierarchy, where Drinks and its children precede Food, and not the
    // alphabet.
    EXPECT_LT(OVRATupleList::CompareMembers(2, x.data(), y.data()), 0) << "Tea comes before Cake";
    EXPECT_GT(OVRATupleList::CompareMembers(2, y.data(), x.data()), 0);
}
