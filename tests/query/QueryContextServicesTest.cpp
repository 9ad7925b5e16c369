// The query's context services over an in-memory cube: which member of a dimension or
// hierarchy the context holds (aggregates too), the innermost uncovered aggregate, the
// dimension line and its slicer measure, the registry of calculated members, the
// heuristic by unit, and the edges found by name and counted once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryEdge.h"
#include "support/FlagCube.h"
#include "support/RaisedError.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleDump.h"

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
    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) override {
        if (printCell) {
            testing::internal::CaptureStdout();
            PrintQuery();
            printed = testing::internal::GetCapturedStdout();
        }
        return MemQuery::ProviderQuery(cellDomain);
    }

    int multi = 0;
    int printCell = 0;    //!< print the cell domain while the adapter reads the cell
    std::string printed;  //!< what it printed
    std::vector<std::vector<uint32_t>> handed;
    OVRAQueryEdge* currentAtHandOver = nullptr;
};

class ContextServices : public flagcube::FlagCubeTest {
protected:
    ContextServices() {
        query = std::make_unique<ContextQuery>(&connection);
        query->SetCube(cube);
        query->SetBufferError(1);
        overProducts = Aggregate({tea, coffee}, 0);
        overProductsAndRegions = Aggregate({tea, north}, 1);
        overBrandsAndRegions = Aggregate({brand, north}, 1);
    }

    //! An aggregate member without a calculated member over `members`, as one tuple when
    //! `isTuple` is set, else one tuple per member.
    BRNSmartPointer<OVRAAggregateMember> Aggregate(std::vector<MemberPtr> members, int isTuple) {
        return new OVRAAggregateMember(query.get(), nullptr, new OVRASet(query.get(), std::move(members), isTuple));
    }

    //! The context member of a letter code shared by the tables below: t tea, c coffee,
    //! a Acme (Brands), n north, g the aggregate of tea and coffee (one dimension), p the
    //! aggregate of the tuple (tea, north), q that of (Acme, north); x the dummy calculated
    //! member of Products.
    MemberPtr Member(char code) {
        switch (code) {
            case 't': return tea;
            case 'c': return coffee;
            case 'a': return brand;
            case 'n': return north;
            case 'g': return overProducts;
            case 'p': return overProductsAndRegions;
            case 'q': return overBrandsAndRegions;
            default: return products->DummyCalcMember();
        }
    }

    //! A new query of the cube buffering its errors, in the mode `multi`, with the members
    //! of the codes `stack` (bottom to top) pushed on its evaluation context.
    std::unique_ptr<ContextQuery> Fresh(int multi, const char* stack) {
        auto fresh = std::make_unique<ContextQuery>(&connection);
        fresh->SetCube(cube);
        fresh->SetBufferError(1);
        fresh->multi = multi;
        for (const char* c = stack; *c; ++c) fresh->PushQueryDomain(Member(*c));
        return fresh;
    }

    //! A calculated member named `name` of the query under `parent`.
    BRNSmartPointer<OVRACalculatedMember> Calculated(const char* name, OVRAElement* parent) {
        return new OVRACalculatedMember(query.get(), name, 0, serial++, parent);
    }

    std::unique_ptr<ContextQuery> query;
    unsigned serial = 0;
    BRNSmartPointer<OVRAAggregateMember> overProducts;
    BRNSmartPointer<OVRAAggregateMember> overProductsAndRegions;
    BRNSmartPointer<OVRAAggregateMember> overBrandsAndRegions;
};

TEST_F(ContextServices, TheCurrentMemberIsTheInnermostMatchOfTheContext) {
    struct Row {
        const char* name;
        int multi;
        const char* stack;    // bottom to top
        const char* dimLine;  // first to last
        char asked;           // d Product, h Products, r Region, R Regions
        char expected;        // a member code, 'D' the default member, '0' the null member of the asked hierarchy
        long error;
    };
    const Row rows[] = {
        {"empty context: the default hierarchy's default member", 0, "", "", 'd', 'D', 0},
        {"the dimension line alone", 0, "", "c", 'd', 'c', 0},
        {"the stack over the dimension line", 0, "t", "c", 'd', 't', 0},
        {"the innermost of the stack", 0, "ct", "", 'h', 't', 0},
        {"other dimensions passed over", 0, "tn", "", 'd', 't', 0},
        {"another hierarchy of the dimension without multi", 0, "ta", "", 'h', '0',
         OVRAMsg::HIERARCHY_CONFLICT_CODE},
        {"another hierarchy on the dimension line without multi", 0, "", "a", 'h', '0',
         OVRAMsg::HIERARCHY_CONFLICT_CODE},
        {"another hierarchy passed over with multi", 1, "ta", "", 'h', 't', 0},
        {"the dimension asked: any hierarchy matches", 0, "ta", "", 'd', 'a', 0},
        {"a dummy calculated member with multi: its default member", 1, "x", "", 'h', 'D', 0},
        {"a dummy calculated member without multi: as it is", 0, "x", "", 'h', 'x', 0},
        {"an aggregate over one dimension matches like a plain member", 0, "tg", "", 'h', 'g', 0},
        {"an aggregate over one dimension of another dimension passed over", 0, "ng", "", 'r', 'n', 0},
        {"an aggregate over two dimensions matches its first", 0, "cp", "", 'd', 'p', 0},
        {"an aggregate over two dimensions matches its second", 0, "np", "", 'r', 'p', 0},
        {"an aggregate over two dimensions matches its second hierarchy", 0, "np", "", 'R', 'p', 0},
        {"an aggregate over two dimensions of another hierarchy without multi", 0, "tq", "", 'h', '0',
         OVRAMsg::HIERARCHY_CONFLICT_CODE},
        {"an aggregate over two dimensions of another hierarchy passed over with multi", 1, "tq", "", 'h', 't', 0},
        {"an aggregate on the dimension line is a plain member", 0, "", "p", 'r', 'D', 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto fresh = Fresh(row.multi, row.stack);
        for (const char* c = row.dimLine; *c; ++c) fresh->GetDimLine().push_back(Member(*c));
        const bool ofRegion = row.asked == 'r' || row.asked == 'R';
        MemHierarchy* hierarchy = ofRegion ? regions : products;
        BRNSmartPointer<OVRAElement> asked;
        if (row.asked == 'h' || row.asked == 'R') asked = hierarchy;
        else asked = ofRegion ? region : product;
        const MemberPtr found = fresh->GetCurrentMember(asked);
        const MemberPtr expected = row.expected == 'D'   ? hierarchy->DefaultMember()
                                   : row.expected == '0' ? hierarchy->NullMember()
                                                         : Member(row.expected);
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

TEST_F(ContextServices, TheLastAggregateIsTheInnermostOneNotCoveredAbove) {
    struct Row {
        const char* name;
        int multi;
        const char* stack;  // bottom to top, codes of Member
        char set;           // '-' none, 'P' the set of tea, 'Q' the tuple (Acme, north)
        char expected;      // an aggregate's code, '-' none
    };
    const Row rows[] = {
        {"an empty context", 0, "", '-', '-'},
        {"an aggregate alone", 0, "g", '-', 'g'},
        {"covered by a member above", 0, "gt", '-', '-'},
        {"a member of another dimension above", 0, "gn", '-', 'g'},
        {"one of two dimensions uncovered", 0, "pt", '-', 'p'},
        {"both dimensions covered", 0, "ptn", '-', '-'},
        {"the innermost of two", 0, "gp", '-', 'p'},
        {"a covered aggregate passed over for a deeper one", 0, "pgt", '-', 'p'},
        {"another hierarchy covers the dimension", 0, "ga", '-', '-'},
        {"the set is not consulted by dimensions", 0, "g", 'P', 'g'},
        {"by hierarchies: an aggregate alone", 1, "g", '-', 'g'},
        {"by hierarchies: covered by the set", 1, "g", 'P', '-'},
        {"by hierarchies: another hierarchy does not cover", 1, "ga", '-', 'g'},
        {"by hierarchies: one of two hierarchies uncovered", 1, "qt", '-', 'q'},
        {"by hierarchies: both covered by the set", 1, "q", 'Q', '-'},
        {"by hierarchies: a covered aggregate passed over", 1, "qgt", '-', 'q'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto fresh = Fresh(row.multi, row.stack);
        BRNSmartPointer<OVRASet> set;
        if (row.set == 'P') set = new OVRASet(fresh.get(), std::vector<MemberPtr>{tea}, 0);
        if (row.set == 'Q') set = new OVRASet(fresh.get(), std::vector<MemberPtr>{brand, north}, 1);
        const BRNSmartPointer<OVRAAggregateMember> found = fresh->FindLastAggregateInContext(set);
        EXPECT_EQ(static_cast<OVRAMember*>(found.get()), row.expected == '-' ? nullptr : Member(row.expected).get());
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
    for (MemMember* m : {tea, coffee, brand, north})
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

TEST_F(ContextServices, PrintQueryShowsTheCellDomain) {
    std::unique_ptr<ContextQuery> fresh = Fresh(0, "tn");
    fresh->printCell = 1;
    fresh->Query(0);
    const std::string printed = fresh->printed;
    // One entry per dimension, each after a blank: the context's members and the default measure.
    std::string expected;
    char text[OVRA_MEMBER_DUMP_SIZE];
    for (OVRAMember* member : {static_cast<OVRAMember*>(tea), static_cast<OVRAMember*>(north),
                               static_cast<OVRAMember*>(units)}) {
        const std::string entry = std::string(" ") + member->Dump(text);
        EXPECT_NE(printed.find(entry), std::string::npos) << entry << " in " << printed;
        expected += entry;
    }
    EXPECT_EQ(printed.size(), expected.size()) << printed;
}

}  // namespace
