// The query's context services over an in-memory cube: which member of a dimension or
// hierarchy the context holds, the dimension line and its slicer measure, the registry of
// calculated members, the heuristic by unit, and the edges found by name and counted once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryEdge.h"
#include "support/ConnectedModel.h"
#include "support/RaisedError.h"
#include "tuples/OVRASet.h"

namespace {

using MemberPtr = BRNSmartPointer<OVRAMember>;

//! The in-memory query with its multi-hierarchy mode chosen, the dimension line open to
//! the test, and the row counts the suppression was handed.
class ContextQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::AddDimensionContext;
    using OVRAQuery::SetBufferError;
    int IsMultiHierPerDimSupportOn() override { return multi; }
    void ApplySuppression(std::vector<uint32_t>& rowCounts) override {
        handed.push_back(rowCounts);
        currentAtHandOver = GetCurrentEdge();
    }

    int multi = 0;
    std::vector<std::vector<uint32_t>> handed;
    OVRAQueryEdge* currentAtHandOver = nullptr;
};

class ContextServices : public connectedtest::ConnectedModelTest {
protected:
    ContextServices() {
        product = build.AddDimension("Product");
        products = build.AddHierarchy(product, "Products");
        brands = build.AddHierarchy(product, "Brands");
        region = build.AddDimension("Region");
        regions = build.AddHierarchy(region, "Regions");
        MemMember* drinks = build.AddMember(build.AddLevel(products, "Family"), "Drinks");
        MemLevel* item = build.AddLevel(products, "Item");
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        acme = build.AddMember(build.AddLevel(brands, "Brand"), "Acme");
        north = build.AddMember(build.AddLevel(regions, "Area"), "North");
        units = build.AddMeasure("Units");
        query = std::make_unique<ContextQuery>(&connection);
        query->SetCube(cube);
        query->SetBufferError(1);
    }

    //! A calculated member named `name` of the query under `parent`.
    BRNSmartPointer<OVRACalculatedMember> Calculated(const char* name, OVRAElement* parent) {
        return new OVRACalculatedMember(query.get(), name, 0, serial++, parent);
    }

    MemDimension* product = nullptr;
    MemDimension* region = nullptr;
    MemHierarchy* products = nullptr;
    MemHierarchy* brands = nullptr;
    MemHierarchy* regions = nullptr;
    MemMember* tea = nullptr;
    MemMember* coffee = nullptr;
    MemMember* acme = nullptr;
    MemMember* north = nullptr;
    MemMember* units = nullptr;
    std::unique_ptr<ContextQuery> query;
    unsigned serial = 0;
};

TEST_F(ContextServices, TheCurrentMemberIsTheInnermostMatchOfTheContext) {
    // Members are named by a letter so that the rows read as one table:
    // t tea, c coffee, a acme (Brands), n north, x the dummy calculated member of Products.
    auto member = [&](char code) -> MemberPtr {
        switch (code) {
            case 't': return tea;
            case 'c': return coffee;
            case 'a': return acme;
            case 'n': return north;
            default: return products->DummyCalcMember();
        }
    };
    struct Row {
        const char* name;
        int multi;
        const char* stack;    // bottom to top
        const char* dimLine;  // first to last
        bool askHierarchy;    // Products, else the Product dimension
        char expected;        // a member code, 'D' the default member, '0' the null member of Products
        long error;
    };
    const Row rows[] = {
        {"empty context: the default hierarchy's default member", 0, "", "", false, 'D', 0},
        {"the dimension line alone", 0, "", "c", false, 'c', 0},
        {"the stack over the dimension line", 0, "t", "c", false, 't', 0},
        {"the innermost of the stack", 0, "ct", "", true, 't', 0},
        {"other dimensions passed over", 0, "tn", "", false, 't', 0},
        {"another hierarchy of the dimension without multi", 0, "ta", "", true, '0',
         OVRAMsg::HIERARCHY_CONFLICT_CODE},
        {"another hierarchy on the dimension line without multi", 0, "", "a", true, '0',
         OVRAMsg::HIERARCHY_CONFLICT_CODE},
        {"another hierarchy passed over with multi", 1, "ta", "", true, 't', 0},
        {"the dimension asked: any hierarchy matches", 0, "ta", "", false, 'a', 0},
        {"a dummy calculated member with multi: its default member", 1, "x", "", true, 'D', 0},
        {"a dummy calculated member without multi: as it is", 0, "x", "", true, 'x', 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto fresh = std::make_unique<ContextQuery>(&connection);
        fresh->SetCube(cube);
        fresh->SetBufferError(1);
        fresh->multi = row.multi;
        for (const char* c = row.stack; *c; ++c) fresh->PushQueryDomain(member(*c));
        for (const char* c = row.dimLine; *c; ++c) fresh->GetDimLine().push_back(member(*c));
        BRNSmartPointer<OVRAElement> asked =
            row.askHierarchy ? BRNSmartPointer<OVRAElement>(products) : BRNSmartPointer<OVRAElement>(product);
        const MemberPtr found = fresh->GetCurrentMember(asked);
        const MemberPtr expected = row.expected == 'D'   ? products->DefaultMember()
                                   : row.expected == '0' ? products->NullMember()
                                                         : member(row.expected);
        EXPECT_EQ(found.get(), expected.get());
        if (row.error) {
            ASSERT_EQ(fresh->GetMessageRecords().size(), 1u);
            EXPECT_EQ(fresh->GetMessageRecords()[0].code, row.error);
            EXPECT_EQ(fresh->GetMessageRecords()[0].message.getNumber(), OVRAMsg::HierarchyConflictMsg);
            EXPECT_NE(fresh->GetMessageRecords()[0].message.format().toUtf8().find("Product"), std::string::npos);
        } else {
            EXPECT_TRUE(fresh->GetMessageRecords().empty());
        }
    }
}

TEST_F(ContextServices, ANoMemberPlaceholderIsRaisedAtOnceEvenWhileBuffering) {
    query->multi = 1;
    query->PushQueryDomain(products->NoMember());
    const Raised raised = RaisedBy([&] { query->GetCurrentMember(products); });
    EXPECT_EQ(raised.code, OVRAMsg::NO_MEMBER_IN_CONTEXT_CODE);
    EXPECT_EQ(raised.message, OVRAMsg::NoMemberInContextMsg);
    EXPECT_EQ(raised.operation, "OVRAQuery::GetCurrentMember");
}

TEST_F(ContextServices, OnlyDimensionsAndHierarchiesHaveACurrentMember) {
    EXPECT_EQ(InternalErrorOf([&] { query->GetCurrentMember(tea); }), "OVRAQuery::GetCurrentMember");
    // A dimension without hierarchies has no default hierarchy to answer from, in either mode.
    MemDimension* bare = build.AddDimension("Bare");
    for (int multi : {0, 1}) {
        query->multi = multi;
        EXPECT_EQ(InternalErrorOf([&] { query->GetCurrentMember(bare); }), "OVRAQuery::GetCurrentMember");
    }
}

TEST_F(ContextServices, TheDimensionLineTakesPlainMembersAndTheStackCalculatedOnes) {
    BRNSmartPointer<OVRACalculatedMember> share = Calculated("Share", product);
    query->AddDimensionContext(north);
    query->AddDimensionContext(share);
    EXPECT_EQ(query->GetMeasureMemberFromContext().get(), nullptr);
    query->AddDimensionContext(units);

    ASSERT_EQ(query->GetDimLine().size(), 2u);
    EXPECT_EQ(query->GetDimLine()[0].get(), north);
    EXPECT_EQ(query->GetDimLine()[1].get(), units);
    ASSERT_EQ(query->GetDomainStack().size(), 1u);
    EXPECT_EQ(query->GetDomainStack()[0].get(), share.get());
    EXPECT_EQ(query->GetSlicerMeasure().get(), units);
    EXPECT_EQ(query->GetMeasureMemberFromContext().get(), units) << "the slicer measure when the context has none";

    query->SetQueryContext();
    ASSERT_EQ(query->GetQueryContext().size(), 2u);
    EXPECT_EQ(query->GetQueryContext()[1].get(), units);
}

TEST_F(ContextServices, CalculatedMembersAreFoundUnderEqualParentsInRegistrationOrder) {
    // A member parent is keyed by its own hash index; the dimension by its default hierarchy's.
    auto first = Calculated("First", products);
    auto second = Calculated("Second", tea);
    auto third = Calculated("Third", products);
    auto fourth = Calculated("Fourth", product);
    for (auto* calc : {&first, &second, &third, &fourth}) {
        OVRAString name(&connection, (*calc)->Name());
        query->AddCalculatedMember(*calc, name);
    }
    struct Row {
        const char* name;
        OVRAElement* parent;
        std::vector<OVRACalculatedMember*> expected;
    };
    const Row rows[] = {
        {"hierarchy", products, {first.get(), third.get()}},
        {"member", tea, {second.get()}},
        {"another member", coffee, {}},
        {"dimension", product, {fourth.get()}},
        {"another hierarchy", brands, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<MemberPtr> found;
        query->GetCalculatedMembers(found, row.parent);
        ASSERT_EQ(found.size(), row.expected.size());
        for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].get(), row.expected[i]);
    }
    EXPECT_EQ(query->GetCalculatedMemberParentByName("Second").get(), tea);
    EXPECT_EQ(query->GetCalculatedMemberParentByName("Fourth").get(), product);
    EXPECT_EQ(query->GetCalculatedMemberParentByName("Fifth").get(), nullptr);

    EXPECT_EQ(InternalErrorOf([&] {
                  std::vector<MemberPtr> found;
                  query->GetCalculatedMembers(found, products->RootLevel());
              }),
              "OVRAQuery::GetCalculatedMembers");
}

TEST_F(ContextServices, EqualKeysWithUnequalParentsAreKeptApart) {
    // In-memory hierarchies hash to their index and members to their serial: find a member
    // and a hierarchy that share a key, and two members under the same key with them.
    MemMember* member = nullptr;
    MemHierarchy* hierarchy = nullptr;
    for (MemMember* m : {tea, coffee, acme, north})
        for (MemHierarchy* h : {products, brands, regions})
            if (!member && m->GetHashIndex() == h->GetHashIndex()) member = m, hierarchy = h;
    ASSERT_NE(member, nullptr);
    auto underMember = Calculated("UnderMember", member);
    auto underHierarchy = Calculated("UnderHierarchy", hierarchy);
    OVRAString a(&connection, "UnderMember"), b(&connection, "UnderHierarchy");
    query->AddCalculatedMember(underMember, a);
    query->AddCalculatedMember(underHierarchy, b);
    for (OVRAElement* parent : std::vector<OVRAElement*>{member, hierarchy}) {
        std::vector<MemberPtr> found;
        query->GetCalculatedMembers(found, parent);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].get(), parent == member ? underMember.get() : underHierarchy.get());
    }
}

TEST_F(ContextServices, TheHeuristicByUnitAndItsBounds) {
    EXPECT_EQ(query->GetDimensionCount(0u), -1) << "no heuristic";
    query->ExpressionCacheHeuristics().push_back({{1u, 2u}});
    EXPECT_EQ(query->GetDimensionCount(1u), 2);
    EXPECT_EQ(query->GetDimensionCount(2u), 0) << "a unit without an entry";
    const uint32_t dimensions = query->GetDimensionCount();
    EXPECT_EQ(InternalErrorOf([&] { query->GetDimensionCount(dimensions); }), "OVRAQuery::GetDimensionCount");
    query->multi = 1;
    EXPECT_EQ(query->GetDimensionCount(dimensions), 0) << "hierarchies outnumber dimensions";
    const uint32_t hierarchies = query->GetHierarchyCount();
    EXPECT_EQ(InternalErrorOf([&] { query->GetDimensionCount(hierarchies); }), "OVRAQuery::GetDimensionCount");
}

TEST_F(ContextServices, EdgesAreFoundByNameAndCountedOncePerRequest) {
    const uint32_t sizes[] = {2, 1, 0};
    const char* names[] = {"Columns", "Rows", "Pages"};
    for (int i = 0; i < 3; ++i) {
        OVRAQueryEdge* edge = query->CreateNewOVRAQueryEdge();
        query->AddEdge(edge);
        edge->SetName(names[i]);
        std::vector<MemberPtr> members;
        if (sizes[i] > 0) members.push_back(tea);
        if (sizes[i] > 1) members.push_back(coffee);
        edge->SetSet(new OVRASet(query.get(), members, 0));
    }
    EXPECT_EQ(query->GetNumEdges(), 3u);
    EXPECT_EQ(query->FindEdge("Rows"), 1u);
    EXPECT_TRUE(query->GetMessageRecords().empty());
    EXPECT_EQ(query->FindEdge("Chapters"), 0u) << "an unknown name answers the first edge";
    ASSERT_EQ(query->GetMessageRecords().size(), 1u);
    EXPECT_EQ(query->GetMessageRecords()[0].code, OVRAMsg::UNKNOWN_EDGE_CODE);
    EXPECT_EQ(query->GetMessageRecords()[0].message.getNumber(), OVRAMsg::UnknownEdgeMsg);

    EXPECT_EQ(InternalErrorOf([&] { query->GetEdge(3); }), "OVRAQuery::GetEdge");
    OVRAQueryEdge* last = query->GetEdge(2);
    EXPECT_EQ(query->GetCurrentEdge(), last);

    query->FinalizeRowCounts();
    query->FinalizeRowCounts();
    ASSERT_EQ(query->handed.size(), 1u) << "once per request";
    EXPECT_EQ(query->handed[0], (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(query->currentAtHandOver, query->GetEdge(0)) << "counted from the last edge to the first";
}

}  // namespace
