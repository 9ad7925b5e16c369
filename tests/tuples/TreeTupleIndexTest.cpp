// The tree index: member (default), children and value orders of tree lists, and the
// hierarchical value order: parents before their children, siblings by value, outer
// dimensions slowest; members without a common ancestor ordered as their level or their
// hierarchy would order them; calculated and invalid members after the others, in value
// order; each sibling valued in the context of its path and the common ancestors below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "support/ValueQuery.h"
#include "tuples/TreeFixture.h"

using namespace tupletest;

namespace {

//! The tree-list model with a second level under North and a second child of A.
struct TreeIndexes : TreeModel {
    MemLevel* city = build.AddLevel(stores, "City");
    MemMember* oslo = build.AddMember(city, "Oslo", north);
    MemMember* a2 = build.AddMember(chain, "A2", a);
    BRNSmartPointer<OVRAMember> nullProduct = products->NullMember();
    BRNSmartPointer<MemberDouble> calc{[this] {
        auto* member = new MemberDouble(products, "Calc");
        member->calculated = 1;
        return member;
    }()};
    ValueQuery values{&connection};

    //! The index of `list` after its hierarchical value order.
    BRNSmartPointer<OVRATupleIndex> Hierarchical(const BRNSmartPointer<OVRATreeTupleList>& list, int ascending) {
        BRNSmartPointer<OVRATupleIndex> index = list->GetTupleIndex();
        index->HierarchicalValueOrder(&values, ascending, 1);
        return index;
    }
};

}  // namespace

TEST_F(TreeIndexes, MemberChildrenAndValueOrders) {
    // Drinks appears twice on the first depth: both runs are ordered together.
    BRNSmartPointer<OVRATreeTupleList> list =
        Tree({{food, north}, {drinks, south}, {drinks, north}, {tea, north}, {drinks, south}});
    values.weights = {{drinks, 1}, {food, 3}, {tea, 2}, {south, 5}};
    const struct {
        const char* order;
        std::function<void(OVRATupleIndex&)> sort;
        std::string expected;
    } cases[] = {
        {"member", [](OVRATupleIndex& i) { i.DefaultOrder(1); },
         "Drinks*North Drinks*South Drinks*South Tea*North Food*North"},
        {"children", [&](OVRATupleIndex& i) { i.ChildrenOrder(&values); },
         "Drinks*North Drinks*South Drinks*South Tea*North Food*North"},
        {"value ascending", [&](OVRATupleIndex& i) { i.ValueOrder(&values, 1, 1, nullptr); },
         "Drinks*North Tea*North Food*North Drinks*South Drinks*South"},
        {"value descending", [&](OVRATupleIndex& i) { i.ValueOrder(&values, 0, 1, nullptr); },
         "Drinks*South Drinks*South Food*North Tea*North Drinks*North"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        BRNSmartPointer<OVRATupleIndex> index = list->GetTupleIndex();
        c.sort(*index);
        EXPECT_EQ(Ordered(index.get()), c.expected);
        EXPECT_EQ(index->TupleList(), list.get());
    }
    double total = 0;
    list->GetTupleIndex()->ValueOrder(&values, 1, 1, &total);
    EXPECT_EQ(total, 18.0);

    // A member that is not valid follows every other in children order.
    BRNSmartPointer<OVRATreeTupleList> withInvalid = Tree({{tea, north}, {nullProduct.get(), north}, {drinks, south}});
    BRNSmartPointer<OVRATupleIndex> children = withInvalid->GetTupleIndex();
    children->ChildrenOrder(&values);
    EXPECT_EQ(Ordered(children.get()), "Drinks*South Tea*North invalid*North");

    BRNSmartPointer<OVRATupleIndex> second = list->GetTupleIndex();
    second->DefaultOrder(0);  // the second permutation: the main one stays empty
    EXPECT_EQ(InternalErrorOf([&] { second->Index(0); }), "OVRASmallTupleIndex::Index");
    Members tuple(2);
    EXPECT_EQ(InternalErrorOf([&] { second->Tuple(0, tuple.data()); }), "OVRATreeTupleIndex::Tuple");
}

TEST_F(TreeIndexes, HierarchicalValueOrderKeepsParentsFirstAndOrdersSiblingsByValue) {
    const struct {
        const char* shape;
        std::vector<std::vector<OVRAMember*>> tuples;
        std::vector<std::pair<OVRAMember*, double>> weights;
        std::string ascending, descending;
    } cases[] = {
        {"a parent and two of its children",
         {{tea, north}, {drinks, north}, {coffee, north}},
         {{tea, 1}, {coffee, 2}},
         "Drinks*North Tea*North Coffee*North",
         "Drinks*North Coffee*North Tea*North"},
        {"sibling groups on both dimensions, under parents present and absent",
         {{food, north}, {drinks, south}, {drinks, north}, {bread, north}, {tea, south}},
         {{drinks, 5}, {food, 3}, {south, 1}, {north, 2}},
         "Food*North Bread*North Drinks*South Drinks*North Tea*South",
         "Drinks*North Drinks*South Tea*South Food*North Bread*North"},
        {"equal values keep hierarchy order both ways",
         {{coffee, north}, {tea, north}, {cake, north}},
         {},
         "Tea*North Coffee*North Cake*North",
         "Tea*North Coffee*North Cake*North"},
        {"one root-level member: its tuples by the next dimension",
         {{all, north}, {all, south}},
         {{north, 1}, {south, 2}},
         "All*North All*South",
         "All*South All*North"},
        {"roots without a common ancestor, on one level: ordered as the level",
         {{north, tea}, {south, drinks}, {south, tea}},
         {{north, 1}, {south, 2}},
         "North*Tea South*Drinks South*Tea",
         "South*Drinks South*Tea North*Tea"},
        {"no common ancestor over two levels: ordered as the hierarchy, through the roots",
         {{oslo, tea}, {south, tea}},
         {{north, 5}, {south, 1}},
         "South*Tea Oslo*Tea",
         "Oslo*Tea South*Tea"},
        {"a parent-child dimension",
         {{a2, north}, {a1, north}, {a, north}},
         {{a1, 2}, {a2, 1}},
         "A*North A2*North A1*North",
         "A*North A1*North A2*North"},
        {"calculated and invalid members follow the others, in value order",
         {{tea, north}, {calc.get(), north}, {coffee, north}, {nullProduct.get(), north}},
         {{tea, 3}, {coffee, 1}, {calc.get(), 2}},
         "Coffee*North Tea*North invalid*North Calc*North",
         "Tea*North Coffee*North Calc*North invalid*North"},
        {"only calculated members",
         {{calc.get(), north}, {calc.get(), south}},
         {{south, 1}},
         "Calc*North Calc*South",
         "Calc*South Calc*North"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        values.weights.clear();
        for (const auto& [member, weight] : c.weights) values.weights[member] = weight;
        BRNSmartPointer<OVRATreeTupleList> list = Tree(c.tuples);
        EXPECT_EQ(Ordered(Hierarchical(list, 1).get()), c.ascending);
        EXPECT_EQ(Ordered(Hierarchical(list, 0).get()), c.descending);
        EXPECT_TRUE(values.GetDomainStack().empty());
    }
}

TEST_F(TreeIndexes, SiblingsAreValuedUnderTheCommonAncestorsOfTheWholeDimensionsBelow) {
    // Under Drinks only Tea stands, yet Drinks is valued with All, the common ancestor
    // of Tea and Bread, as it would be over the whole range of the second dimension.
    values.weights = {{drinks, 2}, {food, 1}};
    BRNSmartPointer<OVRATreeTupleList> list = Tree({{drinks, tea}, {food, tea}, {food, bread}});
    EXPECT_EQ(Ordered(Hierarchical(list, 1).get()), "Food*Bread Food*Tea Drinks*Tea");
    EXPECT_EQ(values.contexts, (std::vector<std::string>{"All Drinks", "All Food", "Food Drinks", "Food Food"}));

    // A parent-child dimension below stands at its hierarchy's root; a sibling alone under
    // its parent is never valued.
    values.contexts.clear();
    Hierarchical(Tree({{tea, a1}, {coffee, a2}}), 1);
    EXPECT_EQ(values.contexts, (std::vector<std::string>{"A Tea", "A Coffee"}));
}

TEST_F(TreeIndexes, AnInvalidMemberMetWhileValuingEndsTheOrderWithTheIndexFailed) {
    values.invalidAsNull = true;
    BRNSmartPointer<OVRATreeTupleList> list = Tree({{tea, north}, {nullProduct.get(), north}, {coffee, north}});
    BRNSmartPointer<OVRATupleIndex> index = Hierarchical(list, 1);
    EXPECT_EQ(static_cast<OVRASmallTupleIndex&>(*index).Failed(), 1);
    EXPECT_EQ(InternalErrorOf([&] { index->Index(0); }), "OVRASmallTupleIndex::Index");

    values.invalidAsNull = false;
    BRNSmartPointer<OVRATupleIndex> ordered = Hierarchical(list, 1);
    EXPECT_EQ(InternalErrorOf([&] { ordered->HierarchicalValueOrder(&values, 1, 1); }),
              "OVRATreeTupleIndex::HierarchicalValueOrder");
}
