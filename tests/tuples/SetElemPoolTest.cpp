// Set-element nodes: the connection's pool hands them out block by block and takes them
// back last in, first out; and the walks and structure changes of node forests built by
// hand (counts, next leaf, next sibling in the hierarchy, common ancestors, path order,
// merging, purging, copying and the evaluation context of a node).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "support/ValueQuery.h"
#include "tuples/TreeFixture.h"

using namespace tupletest;

namespace {

//! The tuple-list model with forests built by hand from its connection's pool.
struct SetElems : TreeModel {
    //! A new node for `member` with `children` chained under it.
    OVRASetElem* Node(OVRAMember* member, const std::vector<OVRASetElem*>& children = {}) {
        auto* node = new (&connection) OVRASetElem(BRNSmartPointer<OVRAMember>(member));
        node->SetChildren(Chain(children));
        for (OVRASetElem* child : children) child->SetParent(node);
        return node;
    }
    //! Links `nodes` into one chain; its first node.
    static OVRASetElem* Chain(const std::vector<OVRASetElem*>& nodes) {
        for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->SetNext(nodes[i + 1]);
        return nodes.empty() ? nullptr : nodes.front();
    }
    //! Numbers the leaves `depth` depths below `chain` from 0 in tree order.
    static void Number(OVRASetElem* chain, uint32_t depth) {
        OVRASetElem* leaf = chain;
        for (uint32_t d = 0; d < depth; ++d) leaf = leaf->Children();
        for (uint32_t o = 0; leaf; leaf = leaf->NextLeafChild()) leaf->SetOrdinal(o++);
    }
    //! Gives the chain and `depth` depths below it back to the pool.
    void Free(OVRASetElem* chain, uint32_t depth) { OVRASetElem::RemoveChildren(&connection, chain, depth); }

    OVRASetElemPool& pool = connection.GetSetElemPool();
};

}  // namespace

TEST_F(SetElems, ThePoolHandsOutBlocksOfAThousandLastNodeFirstAndTakesNodesBackLastInFirstOut) {
    ASSERT_EQ(pool.BlockCount(), 0u);
    std::vector<OVRASetElem*> taken;
    for (uint32_t i = 0; i < OVRASetElem::BLOCK_SIZE; ++i) taken.push_back(Node(tea));
    ASSERT_EQ(pool.BlockCount(), 1u);
    OVRASetElem* block = pool.Block(0);
    EXPECT_EQ(taken.front(), block + OVRASetElem::BLOCK_SIZE - 1);
    EXPECT_EQ(taken.back(), block);
    EXPECT_EQ(pool.FreeHead(), nullptr);

    taken.push_back(Node(coffee));
    ASSERT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(taken.back(), pool.Block(1) + OVRASetElem::BLOCK_SIZE - 1);

    // A node given back is the next one handed out, its member and links set anew.
    OVRASetElem* node = taken[500];
    node->MarkDeleted();
    node->Delete(&connection);
    EXPECT_EQ(pool.FreeHead(), node);
    OVRASetElem* again = Node(bread);
    EXPECT_EQ(again, node);
    EXPECT_EQ(again->Member().get(), bread);
    EXPECT_EQ(again->Next(), nullptr);
    EXPECT_EQ(again->Parent(), nullptr);
    EXPECT_EQ(pool.BlockCount(), 2u);

    for (OVRASetElem* n : taken) Free(n, 0);
    EXPECT_EQ(pool.BlockCount(), 2u);  // blocks stay with the connection
}

TEST_F(SetElems, ACopyKeepsTheMemberOnlyAndAFailedConstructionGivesTheNodeBack) {
    OVRASetElem* parent = Node(drinks, {Node(tea)});
    auto* copy = new (&connection) OVRASetElem(*parent);
    EXPECT_EQ(copy->Member().get(), drinks);
    EXPECT_EQ(copy->Children(), nullptr);

    // A member whose copy raises: the pooled delete puts the node back and the error goes on.
    struct Raising {
        operator BRNSmartPointer<OVRAMember>() const { OVRA_INTERNAL_ERROR("Raising"); }
    };
    OVRASetElem* head = pool.FreeHead();
    EXPECT_EQ(InternalErrorOf([&] { new (&connection) OVRASetElem(Raising{}); }), "Raising");
    EXPECT_EQ(pool.FreeHead(), head);
    Free(parent, 1);
    Free(copy, 0);
}

TEST_F(SetElems, OrdinalsCountsAndTheNextLeaf) {
    // Drinks(Tea Coffee) Food(Bread Cake North South Tea), leaves numbered 0 to 6.
    OVRASetElem* roots = Chain({Node(drinks, {Node(tea), Node(coffee)}),
                                Node(food, {Node(bread), Node(cake), Node(north), Node(south), Node(tea)})});
    Number(roots, 1);
    OVRASetElem* food = roots->Next();
    OVRASetElem* firstLeaf = roots->Children();
    EXPECT_EQ(roots->GetOrdinal(1), 0u);
    EXPECT_EQ(food->GetOrdinal(1), 2u);
    EXPECT_EQ(InternalErrorOf([&] { firstLeaf->GetOrdinal(1); }), "OVRASetElem::GetOrdinal()");
    EXPECT_EQ(firstLeaf->GetDetailRowNumber(0), 1u);
    EXPECT_EQ(firstLeaf->GetDetailRowNumber(1), 0u);

    EXPECT_EQ(roots->FindMaxCount(0, 0), 2u);
    EXPECT_EQ(roots->FindMaxCount(1, 1), 2u);  // the first node's children only
    EXPECT_EQ(roots->FindMaxCount(1, 0), 5u);

    OVRASetElem* lastUnderDrinks = firstLeaf->Next();
    EXPECT_EQ(firstLeaf->NextLeafChild(), lastUnderDrinks);
    EXPECT_EQ(lastUnderDrinks->NextLeafChild(), food->Children());
    OVRASetElem* last = food->Children();
    while (last->Next()) last = last->Next();
    EXPECT_EQ(last->NextLeafChild(), nullptr);
    Free(roots, 1);
}

TEST_F(SetElems, NextSiblingOrAncestorStepsOverDescendantsAndStaysBelowTheStopNode) {
    // A chain in hierarchy order: All Drinks Tea Coffee Food Bread.
    std::vector<OVRASetElem*> n = {Node(all), Node(drinks), Node(tea), Node(coffee), Node(food), Node(bread)};
    OVRASetElem* chain = Chain(n);
    OVRASetElem** link = nullptr;
    const struct {
        OVRASetElem* from;
        OVRASetElem* stop;
        OVRASetElem* expected;
    } cases[] = {
        {n[0], nullptr, nullptr},  // everything after All lies below it
        {n[1], nullptr, n[4]},     // Drinks steps over Tea and Coffee to Food
        {n[1], n[0], n[4]},        // Food is below the stop node All
        {n[2], n[1], n[3]},        // Tea to its sibling Coffee under Drinks
        {n[3], n[1], nullptr},     // Food is not below Drinks
        {n[3], n[0], n[4]},        // Coffee to Food, both below All
        {n[4], n[0], nullptr},     // Bread lies below Food
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.from->Member().get()));
        EXPECT_EQ(c.from->NextSiblingOrAncestor(c.stop, 0, nullptr), c.expected);
    }
    ASSERT_EQ(n[1]->NextSiblingOrAncestor(nullptr, 0, &link), n[4]);
    EXPECT_EQ(*link, n[4]);  // the link that leads to the answer: Coffee's
    EXPECT_EQ(n[1]->IsChild(n[2]), 1);
    EXPECT_EQ(n[2]->IsChild(n[1]), 0);
    EXPECT_EQ(n[1]->IsChild(n[1]), 0);
    Free(chain, 0);
}

TEST_F(SetElems, TheCommonParentOfAChainOrOfTheMembersBelowIt) {
    const struct {
        std::vector<OVRAMember*> leaves;
        std::string expected;
    } cases[] = {
        {{tea, coffee}, "Drinks"},
        {{tea, bread, cake}, "All"},
        {{tea}, "Tea"},
        {{north, south}, "invalid"},  // no common ancestor: the hierarchy's null member
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<OVRASetElem*> leaves;
        for (OVRAMember* m : c.leaves) leaves.push_back(Node(m));
        OVRASetElem* chain = Chain(leaves);
        EXPECT_EQ(Name(chain->FindCommonParent(0).get()), c.expected);
        Free(chain, 0);

        // The same members one depth further down, the first under North, the rest under South.
        std::vector<OVRASetElem*> rest;
        for (size_t i = 1; i < c.leaves.size(); ++i) rest.push_back(Node(c.leaves[i]));
        OVRASetElem* top = Chain({Node(north, {Node(c.leaves.front())})});
        if (!rest.empty()) top->SetNext(Node(south, rest));
        EXPECT_EQ(Name(top->FindCommonParent(1).get()), c.expected);
        Free(top, 1);
    }
    OVRASetElem* leaf = Node(tea);
    OVRASetElem* childless = Node(drinks);
    EXPECT_EQ(InternalErrorOf([&] { childless->FindCommonParent(1); }), "OVRASetElem::FindCommonParent()");
    Free(leaf, 0);
    Free(childless, 0);
}

TEST_F(SetElems, PathsCompareFromTheFirstDepthAndCalculationsAreFoundOnThePath) {
    OVRASetElem* roots = Chain({Node(drinks, {Node(north), Node(south)}), Node(food, {Node(north)})});
    OVRASetElem* drinksNorth = roots->Children();
    OVRASetElem* drinksSouth = drinksNorth->Next();
    OVRASetElem* foodNorth = roots->Next()->Children();
    EXPECT_EQ(drinksNorth->CompareSetElem(drinksNorth), 0);
    EXPECT_LT(drinksNorth->CompareSetElem(drinksSouth), 0);
    EXPECT_LT(drinksSouth->CompareSetElem(foodNorth), 0);  // decided by Drinks before Food
    EXPECT_EQ(drinksNorth->CompareSetElem(roots->Next()), 1);  // a node with a parent after one without
    EXPECT_EQ(roots->CompareSetElem(drinksNorth), -1);
    EXPECT_EQ(InternalErrorOf([&] { roots->CompareSetElem(nullptr); }), "OVRASetElem::CompareSetElem()");
    EXPECT_LT(roots->CompareMember(roots->Next()), 0);

    BRNSmartPointer<MemberDouble> calc(new MemberDouble(products, "Calc"));
    calc->calculated = 1;
    OVRASetElem* underCalc = Node(calc.get(), {Node(north)});
    EXPECT_EQ(drinksNorth->HasCalculation(), 0);
    EXPECT_EQ(underCalc->Children()->HasCalculation(), 1);
    Free(roots, 1);
    Free(underCalc, 1);
}

TEST_F(SetElems, MergingJoinsEqualNeighboursButNeverLeaves) {
    // Depth 1: Food(Tea Bread) Food(Bread Cake) become Food(Tea Bread Bread Cake).
    OVRASetElem* flat = Chain({Node(food, {Node(tea), Node(bread)}), Node(food, {Node(bread), Node(cake)})});
    EXPECT_EQ(flat->MergeElements(&connection, 1), 1);
    EXPECT_EQ(Shape(flat, 1), "Food(Tea Bread Bread Cake)");
    for (OVRASetElem* child = flat->Children(); child; child = child->Next()) EXPECT_EQ(child->Parent(), flat);
    EXPECT_EQ(InternalErrorOf([&] { flat->MergeElements(&connection, 1); }), "OVRASetElem::MergeElements");
    EXPECT_EQ(flat->MergeElements(&connection, 0), 0);

    // Depth 2: the seam merges one depth further down.
    OVRASetElem* deep = Chain({Node(north, {Node(drinks, {Node(tea)}), Node(food, {Node(bread)})}),
                               Node(north, {Node(food, {Node(cake)}), Node(drinks, {Node(coffee)})})});
    EXPECT_EQ(deep->MergeElements(&connection, 2), 1);
    EXPECT_EQ(Shape(deep, 2), "North(Drinks(Tea) Food(Bread Cake) Drinks(Coffee))");

    // Different members: nothing changes.
    OVRASetElem* apart = Chain({Node(north, {Node(tea)}), Node(south, {Node(tea)})});
    EXPECT_EQ(apart->MergeElements(&connection, 1), 0);
    EXPECT_EQ(Shape(apart, 1), "North(Tea) South(Tea)");
    Free(flat, 1);
    Free(deep, 2);
    Free(apart, 1);
}

TEST_F(SetElems, PurgingFreesMarkedLeavesEmptiedParentsAndMergesTheNeighboursThatMeet) {
    const uint32_t freeBefore = [&] {
        OVRASetElem* probe = Node(tea);  // make sure a block exists, then give the node back
        Free(probe, 0);
        uint32_t count = 0;
        for (OVRASetElem* n = pool.FreeHead(); n; n = n->Next()) ++count;
        return count;
    }();

    // Every leaf marked: the chain empties and the purge counts them.
    std::vector<OVRASetElem*> leaves = {Node(tea), Node(coffee), Node(bread)};
    OVRASetElem* chain = Chain(leaves);
    for (OVRASetElem* leaf : leaves) leaf->MarkDeleted();
    EXPECT_EQ(OVRASetElem::PurgeChildren(&connection, 0, &chain), 3u);
    EXPECT_EQ(chain, nullptr);

    // Drinks(Tea) Food(-) Drinks(Coffee -): Food goes, the two Drinks meet and merge.
    OVRASetElem* roots = Chain({Node(drinks, {Node(tea)}), Node(food, {Node(bread)}),
                                Node(drinks, {Node(coffee), Node(cake)}), Node(south, {Node(tea)})});
    roots->Next()->Children()->MarkDeleted();
    roots->Next()->Next()->Children()->Next()->MarkDeleted();
    EXPECT_EQ(OVRASetElem::PurgeChildren(&connection, 1, &roots), 2u);
    EXPECT_EQ(Shape(roots, 1), "Drinks(Tea Coffee) South(Tea)");
    Free(roots, 1);

    uint32_t freeAfter = 0;
    for (OVRASetElem* n = pool.FreeHead(); n; n = n->Next()) ++freeAfter;
    EXPECT_EQ(freeAfter, freeBefore);  // every node is back in the pool
}

TEST_F(SetElems, ADeepCopyCopiesTheGivenDepthsWithoutOrdinals) {
    OVRASetElem* roots = Chain({Node(north, {Node(drinks, {Node(tea), Node(coffee)})}), Node(south, {Node(food, {Node(bread)})})});
    Number(roots, 2);
    OVRASetElem* copy = roots->DeepCopy(&connection, nullptr, 3);
    EXPECT_EQ(Shape(copy, 2), Shape(roots, 2));
    EXPECT_EQ(copy->Children()->Parent(), copy);
    EXPECT_EQ(copy->Next()->Children()->Children()->GetOrdinal(0), 0u);  // Bread was 2
    OVRASetElem* top = roots->DeepCopy(&connection, roots, 1);
    EXPECT_EQ(Shape(top, 0), "North South");
    EXPECT_EQ(top->Parent(), roots);
    EXPECT_EQ(top->Children(), nullptr);
    Free(roots, 2);
    Free(copy, 2);
    Free(top, 0);
}

TEST_F(SetElems, ANodeIsValuedInTheContextOfItsPathAndOfTheCommonAncestorsBelowIt) {
    ValueQuery values(&connection);
    values.weights[tea] = 2;
    // North(Drinks(Tea Coffee)) South(Drinks(Tea) Food(Bread)), three dimensions.
    OVRASetElem* roots =
        Chain({Node(north, {Node(drinks, {Node(tea), Node(coffee)})}), Node(south, {Node(drinks, {Node(tea)}), Node(food, {Node(bread)})})});
    const struct {
        OVRASetElem* node;
        uint32_t depth;
        std::string context;
        double value;
    } cases[] = {
        {roots, 2, "Drinks Drinks North", 0},    // the deepest dimension's ancestor first
        {roots->Next(), 2, "All All South", 0},  // Tea and Bread meet at All, Drinks and Food too
        {roots->Children(), 1, "Drinks North Drinks", 0},
        {roots->Children()->Children(), 0, "North Drinks Tea", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        const uint32_t pushed = static_cast<uint32_t>(std::count(c.context.begin(), c.context.end(), ' ') + 1);
        values.contexts.clear();
        BRNSmartPointer<OVRAResult> value = c.node->Evaluate(7, pushed, c.depth, &values);
        EXPECT_EQ(values.contexts, std::vector<std::string>{c.context});
        EXPECT_EQ(value->NumericPtr()->GetValue(), c.value);
        EXPECT_TRUE(values.GetDomainStack().empty());
    }
    // A common ancestor that is not valid is not pushed: North and South share none.
    OVRASetElem* stores = Node(drinks, {Node(north), Node(south)});
    values.contexts.clear();
    stores->Evaluate(7, 1, 1, &values);
    EXPECT_EQ(values.contexts, std::vector<std::string>{"Drinks"});
    Free(roots, 2);
    Free(stores, 1);
}

TEST_F(SetElems, TheDumpPrintsEachNodeIndentedByItsDepth) {
    OVRASetElem* roots = Chain({Node(drinks, {Node(tea)}), Node(food, {Node(bread)})});
    roots->Next()->Children()->MarkDeleted();
    testing::internal::CaptureStdout();
    OVRASetElem::DumpSetElem(roots, 1, 1);
    const std::string printed = testing::internal::GetCapturedStdout();
    char expected[512];
    std::snprintf(expected, sizeof expected, ". (%p) M[Drinks]\n. . (%p) M[Tea]\n. (%p) M[Food]\n. . (%p) deleted\n",
                  static_cast<void*>(roots), static_cast<void*>(roots->Children()), static_cast<void*>(roots->Next()),
                  static_cast<void*>(roots->Next()->Children()));
    EXPECT_EQ(printed, expected);
    Free(roots, 1);
}
