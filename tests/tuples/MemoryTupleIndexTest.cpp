// The in-memory tuple index over single and simple lists: value orders and their totals,
// threshold counts and ranks of small lists, what an invalid member leaves behind, the
// default, children and hierarchical value orders, and the internal errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "foundation/OVRACalculatedMember.h"
#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "support/StandInQuery.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRASingleTupleList.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {
constexpr long INTERNAL_ERROR = -5050002;
constexpr uint64_t PROGRAM = 77;  // where the ordered expression's program starts

using IndexPtr = BRNSmartPointer<OVRATupleIndex>;
//! A value a test gives a member: a number, a text, or none (null).
using Value = std::variant<std::monostate, double, const char*>;

// Each test runs on a fresh fixture: the hierarchy of TupleModel, one more member under Drinks and
// a query double that supplies member values. The double also records which members were
// evaluated, at which program positions and in what order, so the tests check the work done as
// well as the resulting order.
struct Indexes : TupleModel {
    // The rank test uses Juice as the member that no ranked list holds; the hierarchical test uses
    // it as a third sibling of Tea and Coffee.
    MemMember* juice = build.AddMember(item, "Juice", drinks);
    StandInQuery values{&connection};

    // The list constructor takes an array of smart pointers and a count, so the raw pointers are
    // first wrapped in a Members array that lives only for this call.
    BRNSmartPointer<OVRASimpleTupleList> Simple(const std::vector<OVRAMember*>& members) {
        Members stored(members.begin(), members.end());
        return new OVRASimpleTupleList(&connection, stored.data(), static_cast<uint32_t>(stored.size()));
    }
    //! Gives each member its value.
    void Give(const std::vector<std::pair<OVRAMember*, Value>>& given) {
        // A variant holds exactly one alternative, so exactly one of the three branches runs for
        // each member.
        for (const auto& [member, value] : given) {
            if (const double* number = std::get_if<double>(&value)) values.Give(member, *number);
            if (const char* const* text = std::get_if<const char*>(&value)) values.GiveText(member, *text);
            // Null has to be set actively. The cases of a test share one query, so without Forget
            // a member would keep the number or text that an earlier case gave it.
            if (std::holds_alternative<std::monostate>(value)) values.Forget(member);
        }
    }
    //! An index of a simple list of `members` with `given` values, in value order.
    IndexPtr ValueOrdered(const std::vector<std::pair<OVRAMember*, Value>>& given, int ascending,
                          double* total = nullptr) {
        // List order follows the order of the given pairs, so pair i becomes ordinal i. The
        // expected orders in the tables count on this.
        std::vector<OVRAMember*> members;
        for (const auto& entry : given) members.push_back(entry.first);
        Give(given);
        // The temporary handle on the list is gone after this statement, so the returned index has
        // to work without the caller holding the list.
        IndexPtr index = Simple(members)->GetTupleIndex();
        index->ValueOrder(&values, ascending, PROGRAM, total);
        return index;
    }
};

//! The first `n` ordinals of the index's order.
std::vector<uint32_t> Order(OVRATupleIndex& index, uint32_t n) {
    // Entry p is the ordinal of the tuple at place p, not the place of tuple p. The count must not
    // exceed the size of the list, because Index raises for a position past the end.
    std::vector<uint32_t> order;
    for (uint32_t p = 0; p < n; ++p) order.push_back(index.Index(p));
    return order;
}

//! The names of the members an evaluation ran for, in order.
std::string Names(const std::vector<OVRAMember*>& members) {
    std::string text;
    for (OVRAMember* m : members) text += (text.empty() ? "" : " ") + Name(m);
    return text;
}
}  // namespace

TEST_F(Indexes, ValueOrderSortsStablyAndTotalsTheNumbers) {
    // With 5, 1, 3 ascending, Coffee (ordinal 1) comes first, then Bread (2), then Tea (0), so the
    // order reads 1, 2, 0 and the total is 5 + 1 + 3 = 9. In the null case the total is 5 - 2 = 3.
    // Among texts the null comes last when ascending: "a", "b", null.
    const struct {
        const char* what;
        std::vector<Value> values;  // of Tea, Coffee, Bread
        int ascending;
        std::vector<uint32_t> order;
        double total;
    } cases[] = {
        {"ascending", {5.0, 1.0, 3.0}, 1, {1, 2, 0}, 9},
        {"descending", {5.0, 1.0, 3.0}, 0, {0, 2, 1}, 9},
        {"equal values keep list order, ascending", {3.0, 1.0, 3.0}, 1, {1, 0, 2}, 7},
        {"equal values keep list order, descending", {3.0, 1.0, 3.0}, 0, {0, 2, 1}, 7},
        {"a null adds nothing and sorts between negative and positive", {5.0, Value{}, -2.0}, 1, {2, 1, 0}, 3},
        {"texts add nothing and still take part", {"b", Value{}, "a"}, 1, {2, 0, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record of evaluated members grows with each ordering, so it is emptied here to
        // compare one case at a time.
        values.evaluated.clear();
        // No case totals -1, so even the expected 0 of the text case proves that the total was
        // written.
        double total = -1;
        IndexPtr index =
            ValueOrdered({{tea, c.values[0]}, {coffee, c.values[1]}, {bread, c.values[2]}}, c.ascending, &total);
        EXPECT_EQ(Order(*index, 3), c.order);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(Names(values.evaluated), "Tea Coffee Bread") << "each tuple once, in list order";
    }
    // The loop leaves the positions of all cases behind; the last one shows that the evaluation
    // ran at the position handed to ValueOrder.
    EXPECT_EQ(values.positions.back(), PROGRAM);
    EXPECT_TRUE(values.GetDomainStack().empty()) << "every push was popped";
}

// The count includes the value that reaches the threshold. Descending 9, 7, 5 with 10.5: 9 is too
// little, 9 + 7 = 16 is enough, so the answer is 2. After an ordering the count is at least one,
// even for a threshold of 0, and it ends at the list size when the sum never gets there. For -5,
// -1, -1 descending, the first value -1 already lies above -3, so one tuple is enough.
TEST_F(Indexes, CountToThresholdSumsValuesInIndexOrder) {
    const struct {
        const char* what;
        std::vector<Value> values;  // of Tea, Coffee, Bread
        int ascending;
        double threshold;
        uint32_t expected;
    } cases[] = {
        {"top percent 50: 9 < 10.5 <= 9 + 7", {5.0, 9.0, 7.0}, 0, 10.5, 2},
        {"reached by the first value", {5.0, 9.0, 7.0}, 0, 9, 1},
        {"at least one", {5.0, 9.0, 7.0}, 0, 0, 1},
        {"never reached: all", {5.0, 9.0, 7.0}, 0, 100, 3},
        {"bottom: 5 + 7 >= 12", {5.0, 9.0, 7.0}, 1, 12, 2},
        {"negative values reach a negative threshold at once", {-5.0, -1.0, -1.0}, 0, -3, 1},
        {"texts count 0", {"a", "b", "c"}, 0, 0, 1},
        {"texts never reach a positive threshold", {"a", "b", "c"}, 0, 1, 3},
        {"nulls add nothing", {Value{}, 4.0, Value{}}, 0, 4, 1},
        {"nulls add nothing past the numbers", {Value{}, 4.0, Value{}}, 0, 5, 3},
    };
    for (const auto& c : cases) {
        IndexPtr index = ValueOrdered({{tea, c.values[0]}, {coffee, c.values[1]}, {bread, c.values[2]}}, c.ascending);
        EXPECT_EQ(index->CountToThreshold(c.threshold), c.expected) << c.what;
    }
    // This index was never ordered. CountToThreshold then answers 0 instead of raising, whereas
    // NormalRank raises on an index without an order.
    EXPECT_EQ(Simple({tea, coffee})->GetTupleIndex()->CountToThreshold(1), 0u) << "no values: nothing to count";
}

// A rank is one more than the number of tuples with a strictly better value. For 7, 7, 5, 5
// descending both sevens rank 1 and both fives rank 3; rank 2 stays unused. A tuple the list
// doesn't hold ranks 0.
TEST_F(Indexes, RanksByValueShareTheBestPlaceAmongEqualValues) {
    const struct {
        const char* what;
        std::vector<Value> values;  // of Tea, Coffee, Bread, Cake
        int ascending;
        std::vector<int> ranks;  // of Tea, Coffee, Bread, Cake, and of Juice (not held)
    } cases[] = {
        {"distinct, descending", {1.0, 4.0, 3.0, 2.0}, 0, {4, 1, 2, 3, 0}},
        {"7, 7, 5 and a tie below", {7.0, 7.0, 5.0, 5.0}, 0, {1, 1, 3, 3, 0}},
        {"a run of ties in the middle", {9.0, 4.0, 4.0, 4.0}, 0, {1, 2, 2, 2, 0}},
        {"all equal", {2.0, 2.0, 2.0, 2.0}, 1, {1, 1, 1, 1, 0}},
        {"ascending", {1.0, 4.0, 3.0, 2.0}, 1, {1, 4, 3, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IndexPtr index = ValueOrdered(
            {{tea, c.values[0]}, {coffee, c.values[1]}, {bread, c.values[2]}, {cake, c.values[3]}}, c.ascending);
        std::vector<int> ranks;
        // Juice is asked last because the expected ranks end with the 0 for a member that is not
        // held.
        for (OVRAMember* m : {tea, coffee, bread, cake, juice})
            ranks.push_back(index->NormalRank(Members{m}.data()));
        EXPECT_EQ(ranks, c.ranks);
    }

    // Reversed after ranking, the order ranks anew.
    IndexPtr reversed = ValueOrdered({{tea, 1.0}, {coffee, 4.0}, {bread, 3.0}}, 0);
    // Descending, the order is Coffee, Bread, Tea, so Tea ranks 3. Asking before Reverse matters:
    // an index that kept its ranks across the reversal would still answer 3 below.
    EXPECT_EQ(reversed->NormalRank(Members{tea}.data()), 3);
    reversed->Reverse();
    EXPECT_EQ(reversed->NormalRank(Members{tea}.data()), 1);
    EXPECT_EQ(reversed->NormalRank(Members{coffee}.data()), 3);

    // A list holding a member twice ranks it by its first place.
    IndexPtr twice = ValueOrdered({{tea, 1.0}, {coffee, 5.0}, {tea, 1.0}}, 0);
    // The order is Coffee, Tea, Tea. Tea stands at places 2 and 3 and gets the better one.
    EXPECT_EQ(twice->NormalRank(Members{tea}.data()), 2);
    // The single list ranks its tuple first.
    BRNSmartPointer<OVRATupleList> single(new OVRASingleTupleList(&connection, Members{tea, north}.data(), 2));
    IndexPtr one = single->GetTupleIndex();
    // A null total is accepted when the caller doesn't need the sum.
    one->ValueOrder(&values, 0, PROGRAM, nullptr);
    EXPECT_EQ(one->NormalRank(Members{tea, north}.data()), 1);
    // All members of a tuple have to match: Tea with South is not the held Tea with North, so it
    // ranks 0.
    EXPECT_EQ(one->NormalRank(Members{tea, south}.data()), 0);
}

// A failed value order differs from a missing one: the index can still be read in list order,
// counts 0 towards any threshold and gives rank 1 to whatever tuple is asked for.
TEST_F(Indexes, AnInvalidMemberAbandonsTheValueOrder) {
    Give({{tea, 5.0}, {bread, 3.0}});
    values.ReachesInvalid(coffee);
    BRNSmartPointer<OVRASimpleTupleList> list = Simple({tea, coffee, bread});
    // The cast gives access to Failed. A second smart pointer is built here from the raw pointer
    // of the first, which requires the reference count to be kept in the object itself.
    BRNSmartPointer<OVRASmallTupleIndex> index(static_cast<OVRASmallTupleIndex*>(list->GetTupleIndex().get()));
    // The start value has to survive: a failed ordering must not leave a partial sum, such as
    // Tea's 5, in the caller's variable.
    double total = -1;
    index->ValueOrder(&values, 1, PROGRAM, &total);
    EXPECT_EQ(index->Failed(), 1);
    EXPECT_EQ(Names(values.evaluated), "Tea Coffee") << "the walk stops at the invalid member";
    EXPECT_EQ(Order(*index, 3), (std::vector<uint32_t>{0, 1, 2})) << "list order stays";
    EXPECT_EQ(total, -1) << "no total is written";
    EXPECT_EQ(index->CountToThreshold(0), 0u);
    EXPECT_EQ(index->NormalRank(Members{bread}.data()), 1);
    EXPECT_EQ(index->NormalRank(Members{juice}.data()), 1) << "any tuple";
    EXPECT_EQ(values.InvalidMemberSeen(), 1u) << "left for the caller to read";
}

TEST_F(Indexes, DefaultChildrenReversedAndExtracted) {
    BRNSmartPointer<OVRASimpleTupleList> list = Simple({cake, drinks, tea, cake, all});
    IndexPtr index = list->GetTupleIndex();
    // With 0 the call leaves no order that Index could read, so even position 0 raises; with 1 the
    // order can be read.
    index->DefaultOrder(0);
    EXPECT_EQ(RaisedBy([&] { index->Index(0); }).operation, "OVRASmallTupleIndex::Index")
        << "the second permutation is not the order";
    index->DefaultOrder(1);
    // The order is All, Drinks, Tea, then the two Cakes. The Cakes are equal, so they keep list
    // order, ordinal 0 before 3. Reverse turns the finished permutation around, which puts ordinal
    // 3 before 0.
    EXPECT_EQ(Order(*index, 5), (std::vector<uint32_t>{4, 1, 2, 0, 3}));
    index->Reverse();
    EXPECT_EQ(Order(*index, 5), (std::vector<uint32_t>{3, 0, 2, 1, 4}));
    // Extract takes tuples from the front of the current order, so after the reversal these are
    // the last three of the default order.
    EXPECT_EQ(Read(index->Extract(3).get()), "Cake Cake Tea");
    EXPECT_EQ(Read(index->Extract(9).get()), "Cake Cake Tea Drinks All") << "at most the whole list";
    BRNSmartPointer<OVRATupleList> none = index->Extract(0);
    EXPECT_EQ(none->ListType(), SIMPLE_TUPLE_LIST);
    // Extracting nothing gives a real list of size 0, not a null pointer, so callers can use the
    // result without a check.
    EXPECT_EQ(none->Size(), 0u);

    BRNSmartPointer<OVRAMember> calculated(
        new OVRACalculatedMember(&values, "Calc", 0, 0, BRNSmartPointer<OVRAElement>(drinks)));
    IndexPtr children = Simple({calculated.get(), bread, drinks, tea})->GetTupleIndex();
    // Calc is first in the list but ends up last: the calculated member follows the regular ones.
    // Those come in hierarchy order, parent before child, with Bread's branch after that of
    // Drinks.
    children->ChildrenOrder(&values);
    EXPECT_EQ(Read(children->Extract(4).get()), "Drinks Tea Bread Calc");

    BRNSmartPointer<OVRATupleList> single(new OVRASingleTupleList(&connection, Members{tea, north}.data(), 2));
    for (const auto& order : std::vector<std::function<void(OVRATupleIndex&)>>{
             [](OVRATupleIndex& i) { i.DefaultOrder(1); }, [&](OVRATupleIndex& i) { i.ChildrenOrder(&values); },
             [&](OVRATupleIndex& i) { i.HierarchicalValueOrder(&values, 1, PROGRAM); }}) {
        // Each ordering gets an index of its own, so none builds on the result of the one before.
        IndexPtr one = single->GetTupleIndex();
        order(*one);
        EXPECT_EQ(Order(*one, 1), std::vector<uint32_t>{0});
        Members tuple(2);
        // Position 5 lies far beyond the one tuple. The index of a simple list raises for such a
        // position, while the single one ignores it.
        one->Tuple(5, tuple.data());
        EXPECT_EQ(tuple[1].get(), north) << "any position reads the tuple";
    }
    // The record was never cleared in this test, so it being empty also shows that the default and
    // children orders evaluate no member.
    EXPECT_TRUE(values.evaluated.empty()) << "the single list's hierarchical order evaluates nothing";
}

// Siblings are sorted by value, but a subtree moves as a whole and an ancestor stays ahead of its
// descendants in both directions. With Drinks 10 and Food 4, descending puts Coffee (3) and Tea
// (1) before Food, although 4 is more than either, because the unlisted Drinks outranks Food.
// Ascending puts Food and Bread first. The evaluations start at the closest common ancestor:
// Drinks for its children alone, All once Food or Bread joins in.
TEST_F(Indexes, HierarchicalValueOrderKeepsDescendantsUnderTheirAncestors) {
    BRNSmartPointer<OVRAMember> calculated(
        new OVRACalculatedMember(&values, "Calc", 0, 0, BRNSmartPointer<OVRAElement>(drinks)));
    // The invalid member is no part of the hierarchy, so it sorts with the calculated one behind
    // all regular members. Its 7 beats Calc's 5 when descending, yet both come after Coffee with
    // 2.
    OVRAMember* invalid = products->NullMember().get();
    const struct {
        const char* what;
        std::vector<OVRAMember*> members;
        std::vector<std::pair<OVRAMember*, Value>> given;
        int ascending;
        std::string expected, evaluated;
    } cases[] = {
        {"siblings by value, descending", {tea, coffee, juice}, {{tea, 1.0}, {coffee, 3.0}, {juice, 2.0}}, 0,
         "Coffee Juice Tea", "Drinks Tea Coffee Juice"},
        {"siblings by value, ascending", {tea, coffee, juice}, {{tea, 1.0}, {coffee, 3.0}, {juice, 2.0}}, 1,
         "Tea Juice Coffee", "Drinks Tea Coffee Juice"},
        {"an absent parent orders its subtree", {bread, tea, coffee, food},
         {{tea, 1.0}, {coffee, 3.0}, {bread, 2.0}, {drinks, 10.0}, {food, 4.0}}, 0, "Coffee Tea Food Bread",
         "All Drinks Tea Coffee Food Bread"},
        {"the same, ascending", {bread, tea, coffee, food},
         {{tea, 1.0}, {coffee, 3.0}, {bread, 2.0}, {drinks, 10.0}, {food, 4.0}}, 1, "Food Bread Tea Coffee",
         "All Drinks Tea Coffee Food Bread"},
        {"equal values keep hierarchy order", {coffee, tea}, {{tea, 1.0}, {coffee, 1.0}}, 0, "Tea Coffee",
         "Drinks Tea Coffee"},
        {"roots without a common ancestor", {north, south}, {{north, 1.0}, {south, 2.0}}, 0, "South North",
         "North South"},
        {"calculated and invalid members follow by value", {calculated.get(), tea, invalid, coffee},
         {{calculated.get(), 5.0}, {invalid, 7.0}, {tea, 1.0}, {coffee, 2.0}}, 0, "Coffee Tea invalid Calc",
         "Drinks Tea Coffee Calc invalid"},
        {"nothing covered", {calculated.get(), invalid}, {{calculated.get(), 5.0}, {invalid, 7.0}}, 1, "Calc invalid",
         "Calc invalid"},
        {"a member held twice", {tea, drinks, tea}, {{tea, 1.0}, {drinks, 2.0}}, 0, "Drinks Tea Tea", "Drinks Tea"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Give touches only the members a case names, so nothing here resets the others between
        // cases.
        Give(c.given);
        values.evaluated.clear();
        BRNSmartPointer<OVRASimpleTupleList> list = Simple(c.members);
        IndexPtr index = list->GetTupleIndex();
        index->HierarchicalValueOrder(&values, c.ascending, PROGRAM);
        EXPECT_EQ(Read(index->Extract(list->Size()).get()), c.expected);
        // A member held twice is evaluated once, though it appears twice in the extracted list.
        EXPECT_EQ(Names(values.evaluated), c.evaluated) << "only the members held and their ancestors";
        EXPECT_TRUE(values.GetDomainStack().empty());
    }
}

// Unlike a failed ValueOrder, which leaves list order in place, a failed hierarchical order leaves
// nothing to read, so Index raises even for position 0.
TEST_F(Indexes, AnInvalidMemberLeavesTheHierarchicalOrderEmpty) {
    BRNSmartPointer<OVRAMember> calculated(
        new OVRACalculatedMember(&values, "Calc", 0, 0, BRNSmartPointer<OVRAElement>(drinks)));
    // Two points of failure are covered: Drinks, which is not in the list and is evaluated only as
    // an ancestor, and Calc, which is evaluated after the hierarchy has been walked.
    for (OVRAMember* reaching : {static_cast<OVRAMember*>(drinks), static_cast<OVRAMember*>(calculated.get())}) {
        SCOPED_TRACE(Name(reaching));
        // Each pass has its own query, so the member marked in the first pass doesn't also fail
        // the second.
        StandInQuery query(&connection);
        query.ReachesInvalid(reaching);
        BRNSmartPointer<OVRATupleList> list = Simple({tea, calculated.get(), coffee});
        BRNSmartPointer<OVRASmallTupleIndex> index(static_cast<OVRASmallTupleIndex*>(list->GetTupleIndex().get()));
        index->HierarchicalValueOrder(&query, 0, PROGRAM);
        EXPECT_EQ(index->Failed(), 1);
        EXPECT_EQ(RaisedBy([&] { index->Index(0); }).operation, "OVRASmallTupleIndex::Index");
        EXPECT_TRUE(query.GetDomainStack().empty());
    }
}

TEST_F(Indexes, InternalErrors) {
    BRNSmartPointer<OVRASimpleTupleList> list = Simple({tea, coffee});
    // One list can hand out several independent indexes: ordering the second leaves this one
    // unordered, which two of the cases need.
    IndexPtr unordered = list->GetTupleIndex();
    IndexPtr ordered = list->GetTupleIndex();
    ordered->DefaultOrder(1);
    Members tuple(1);
    // The list holds two tuples, so position 2 is the first one out of range. The last case shows
    // that a hierarchical value order must start from an index that has no order yet.
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRASmallTupleIndex::Index", [&] { ordered->Index(2); }},
        {"OVRASmallTupleIndex::NormalRank", [&] { unordered->NormalRank(Members{tea}.data()); }},
        {"OVRASimpleTupleIndex::Tuple", [&] { ordered->Tuple(2, tuple.data()); }},
        {"OVRASimpleTupleIndex::Tuple", [&] { unordered->Tuple(0, tuple.data()); }},
        {"OVRASimpleTupleIndex::HierarchicalValueOrder", [&] { ordered->HierarchicalValueOrder(&values, 1, PROGRAM); }},
    };
    for (const auto& c : cases) {
        const Raised raised = RaisedBy(c.call);
        EXPECT_EQ(raised.code, INTERNAL_ERROR) << c.operation;
        EXPECT_EQ(raised.operation, c.operation);
    }
    // This check stands after the loop because the failing calls share the index: a refused second
    // ordering must not disturb the first.
    EXPECT_EQ(Order(*ordered, 2), (std::vector<uint32_t>{0, 1})) << "the order is left as it was";
}
