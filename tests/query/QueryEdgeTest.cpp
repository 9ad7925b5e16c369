// The query edge over in-memory sets: the levels each position shows, rowset ids dimension
// by dimension and level by level, parent-child and deep hierarchies, properties per
// position, fresh level descriptions, the cursor cache and cancel while levels are read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "delivery/OVRAMasterDataset.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAMessages.h"
#include "host/HXWLevelInfo.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryEdge.h"
#include "support/RaisedError.h"
#include "support/ThreeDimensionModel.h"
#include "tuples/OVRASet.h"

namespace {

using MemberPtr = BRNSmartPointer<OVRAMember>;
using SetPtr = BRNSmartPointer<OVRASet>;

// Constructing the fixture already makes `query`, so every test body starts with one; a test that
// adds its own hierarchies makes a fresh query after them instead.
class QueryEdge : public connectedtest::ThreeDimensionModelTest {
protected:
    QueryEdge() { MakeQuery(); }

    SetPtr Set(const std::vector<OVRAMember*>& members) {
        std::vector<MemberPtr> list(members.begin(), members.end());
        return new OVRASet(query.get(), list, 0);
    }
    // The unique_ptr owns the edge before SetSet runs, so the edge is freed even when SetSet
    // raises, as it does after a cancel. SetSet also reads the levels, so the edge returned is
    // ready for questions about levels and rowsets.
    std::unique_ptr<OVRAQueryEdge> Edge(SetPtr set) {
        std::unique_ptr<OVRAQueryEdge> edge(query->CreateNewOVRAQueryEdge());
        edge->SetSet(std::move(set));
        return edge;
    }
    //! The names of the levels at each position, "|" between positions.
    static std::string Levels(const OVRAQueryEdge& edge) {
        // Each name is followed by a space, so Family and Item at position 0 with Country at
        // position 1 give "Family Item |Country ". A position without levels adds nothing but its
        // separator, as in "|Item ".
        std::string text;
        for (uint32_t i = 0; i < edge.GetDimensionCount(); ++i) {
            if (i) text += "|";
            for (const auto& level : edge.GetLevels(i)) text += level->GetName().toUtf8() + " ";
        }
        return text;
    }
};

TEST_F(QueryEdge, AnEmptySetHasNoPropertiesLevelsOrRowsets) {
    auto edge = Edge(new OVRASet(query.get(), 0));
    EXPECT_EQ(edge->GetDimensionCount(), 0u);
    EXPECT_EQ(edge->GetNumCoord(), 0u);
    EXPECT_EQ(edge->GetRowsetCount(), 0u);
    // With no positions at all even index 0 is out of range, and it is reported as an internal
    // error naming the operation rather than answered with a zero or a null level.
    EXPECT_EQ(InternalErrorOf([&] { edge->GetDimensionPropertiesCount(0); }),
              "OVRAQueryEdge::GetDimensionPropertiesCount");
    EXPECT_EQ(InternalErrorOf([&] { edge->GetLevel(0, 0); }), "OVRAQueryEdge::GetLevel");
}

TEST_F(QueryEdge, LevelsAndRowsetsFollowTheMembersOfTheSet) {
    struct Row {
        const char* name;
        std::vector<std::vector<OVRAMember*>> factors;
        const char* levels;
        // The index in this list is the rowset id and the value is the position that rowset
        // belongs to. For {tea, drinks} x {land}, ids 0 and 1 are the Family and Item levels of
        // position 0 and id 2 is Country at position 1, hence {0, 0, 1}.
        std::vector<uint32_t> rowsetDimensions;
    };
    const Row rows[] = {
        {"one level of each", {{tea, coffee}, {port}}, "Item |City ", {0, 1}},
        {"both levels, hierarchy order whatever the member order", {{tea, drinks}, {land}}, "Family Item |Country ",
         {0, 0, 1}},
        {"a parent-child hierarchy: no levels, one rowset", {{boss, clerk}, {tea}}, "|Item ", {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto edge = Edge(Cross(row.factors));
        EXPECT_EQ(Levels(*edge), row.levels);
        // This has to be an ASSERT, because the loop below uses each expected index as a rowset id
        // and would raise on an edge with fewer rowsets.
        ASSERT_EQ(edge->GetRowsetCount(), row.rowsetDimensions.size());
        for (uint32_t id = 0; id < row.rowsetDimensions.size(); ++id) EXPECT_EQ(edge->GetDimIndex(id), row.rowsetDimensions[id]);
        // Ids run from 0, so the count itself is the first id that must be refused.
        EXPECT_EQ(InternalErrorOf([&] { edge->GetDimIndex(edge->GetRowsetCount()); }), "OVRAQueryEdge::GetDimIndex");
    }
}

TEST_F(QueryEdge, RowsetIdsOfMembers) {
    // The ids come out as 0 for the parent-child hierarchy of boss, 1 for Family, 2 for Item and 3
    // for City.
    auto edge = Edge(Cross({{boss}, {tea, drinks}, {port}}));
    struct Row {
        const char* name;
        MemberPtr member;
        int id;
    };
    // The id depends on the level or hierarchy of a member and not on its presence in the set:
    // clerk and coffee are not in it, yet get 0 and 2. A level that is not on the edge also yields
    // 0, the same answer as for boss, so 0 alone does not prove that a member belongs to the edge.
    // Only null gives -1.
    const Row rows[] = {
        {"null", nullptr, -1},
        {"parent-child, keyed by its hierarchy", clerk, 0},
        {"first level of the second dimension", drinks, 1},
        {"second level", coffee, 2},
        {"third dimension", port, 3},
        {"a level not on the edge", land, 0},
        {"an invalid member: its hierarchy's root level", products->NullMember(), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(edge->GetRowsetId(row.member), row.id);
    }
}

TEST_F(QueryEdge, AHierarchyOfMoreThan32LevelsKeepsItsDeepLevels) {
    MemHierarchy* deep = build.AddHierarchy(build.AddDimension("Deep"), "Deep");
    MemMember* parent = nullptr;
    MemMember* deepest = nullptr;
    // The levels are L0 to L33 with one member each, and each member becomes the parent of the
    // next. The last has level index 33, which a 32-bit mask of levels could not hold.
    for (int k = 0; k < 34; ++k) {
        MemLevel* level = build.AddLevel(deep, ("L" + std::to_string(k)).c_str());
        parent = build.AddMember(level, ("M" + std::to_string(k)).c_str(), parent);
        if (k == 33) deepest = parent;
    }
    // The fixture's query was made before this hierarchy was added, so the test makes another one.
    // It is declared before the edge and therefore outlives it.
    auto fresh = std::make_unique<MemQuery>(&connection);
    fresh->SetCube(cube);
    std::vector<MemberPtr> members{deepest};
    std::unique_ptr<OVRAQueryEdge> edge(fresh->CreateNewOVRAQueryEdge());
    edge->SetSet(new OVRASet(fresh.get(), members, 0));
    // Only the level that has a member in the set is shown, not its 33 ancestors. Rowset ids count
    // the levels shown, so L33 gets id 0 and not 33.
    EXPECT_EQ(Levels(*edge), "L33 ");
    EXPECT_EQ(edge->GetRowsetId(deepest), 0);
}

TEST_F(QueryEdge, PropertiesPerPosition) {
    MemDimension* product = dynamic_cast<MemDimension*>(products->Dimension().get());
    auto edge = Edge(Cross({{tea}, {port}}));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(edge->GetDimensionPropertiesCount(i), 9);
        for (int p = 0; p < 9; ++p)
            EXPECT_EQ(edge->GetDimensionProperty(i, p), OVRACommon::GetDefaultProperty(static_cast<unsigned>(p)));
    }
    OVRADimensionProperty own(product, 0, 0);
    edge->AddDimensionProperty(&own);
    // This property is shown at both positions, while `own` belongs to the product dimension
    // alone. Position 0 thus has 9 + 2 = 11 properties and position 1 has 9 + 1 = 10.
    edge->AddDimensionProperty(OVRACommon::GetDefaultProperty(9u));
    EXPECT_EQ(edge->GetDimensionPropertiesCount(0), 11);
    EXPECT_EQ(edge->GetDimensionPropertiesCount(1), 10) << "a property of another dimension is not shown";
    EXPECT_EQ(edge->GetDimensionProperty(0, 9), &own);
    // A property that is not shown leaves no gap: index 9 is `own` at position 0 but the property
    // added after it at position 1.
    EXPECT_EQ(edge->GetDimensionProperty(1, 9), OVRACommon::GetDefaultProperty(9u));
    // The pairs are a negative position, a position past the two there are, and index 10 at
    // position 1, which would still be valid at position 0 with its 11 properties.
    for (auto bad : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{1, 10}})
        EXPECT_EQ(InternalErrorOf([&] { edge->GetDimensionProperty(bad.first, bad.second); }),
                  "OVRAQueryEdge::GetDimensionProperty");
}

TEST_F(QueryEdge, EveryCallGivesFreshLevelDescriptions) {
    auto edge = Edge(Cross({{tea, drinks}, {port}}));
    // This is a copy, while `second` below refers to the vector the edge returns. The copy keeps
    // the first pointers whatever the second call does to that vector.
    std::vector<HXWLevelInfo*> first = edge->GetLevelInfoVector(0, nullptr);
    std::vector<HXWLevelInfo*>& second = edge->GetLevelInfoVector(0, nullptr);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(second[1]->GetName().toUtf8(), "Item");
    EXPECT_EQ(second[1]->GetOrdinal(), 1u);
    // The caller owns the descriptions, and as both calls made their own objects, both lists have
    // to be deleted.
    for (auto* info : first) delete info;
    for (auto* info : second) delete info;
    EXPECT_EQ(InternalErrorOf([&] { edge->GetLevelInfoVector(2, nullptr); }), "OVRAQueryEdge::GetLevelInfoVector");
}

TEST_F(QueryEdge, RowsReadInOrderStepFromTheRowBefore) {
    MemHierarchy* many = build.AddHierarchy(build.AddDimension("Many"), "Many");
    MemMember* all = build.AddMember(build.AddLevel(many, "Top"), "Everything");
    MemLevel* level = build.AddLevel(many, "Each");
    std::vector<OVRAMember*> members;
    for (int k = 0; k < 100; ++k) members.push_back(build.AddMember(level, ("m" + std::to_string(k)).c_str(), all));
    auto fresh = std::make_unique<MemQuery>(&connection);
    fresh->SetCube(cube);
    std::vector<MemberPtr> list(members.begin(), members.end());
    std::unique_ptr<OVRAQueryEdge> edge(fresh->CreateNewOVRAQueryEdge());
    edge->SetSet(new OVRASet(fresh.get(), list, 0));

    // Row 0 needs a real fetch, and rows 1 to 4 are each reached by one step from the row before,
    // which gives the counts 1 and 4 below. Reading row 4 once more is then answered from the
    // cache.
    for (uint32_t i = 0; i < 5; ++i) {
        BRNSmartPointer<OVRATupleRef> cursor = edge->FetchTuple(i);
        MemberPtr member;
        cursor->Tuple(&member);
        EXPECT_EQ(member.get(), members[i]);
    }
    EXPECT_EQ(edge->GetFetchCount(), 1u);
    EXPECT_EQ(edge->GetNextCount(), 4u);
    edge->FetchTuple(4);
    EXPECT_EQ(edge->GetHitCount(), 1u);

    // The rows are 10, 14 and so on up to 90, all inside the 100 members. Being four apart, none
    // directly follows the one before, and 21 of them are enough to push the cursor of row 0 out.
    for (uint32_t i = 0; i < 21; ++i) edge->FetchTuple(10 + 4 * i);
    const uint32_t fetches = edge->GetFetchCount();
    edge->FetchTuple(0);
    EXPECT_EQ(edge->GetFetchCount(), fetches + 1) << "the cursor of row 0 is gone after 21 others";
    edge->PurgeEdgeCache();
    // Row 0 was read just before the purge and would otherwise still be cached, so the second
    // extra fetch shows that the purge emptied the cache.
    edge->FetchTuple(0);
    EXPECT_EQ(edge->GetFetchCount(), fetches + 2);
}

TEST_F(QueryEdge, CancelWhileLevelsAreRead) {
    // The cancel is set before the edge exists, so SetSet meets it while reading levels; the
    // operation name checked below shows that it was noticed there and not later.
    static_cast<HXWQuery&>(*query).Cancel();
    std::unique_ptr<OVRAQueryEdge> edge(query->CreateNewOVRAQueryEdge());
    const Raised raised = RaisedBy([&] { edge->SetSet(Set({tea})); });
    EXPECT_EQ(raised.code, OVRAMsg::CANCEL_CODE);
    EXPECT_EQ(raised.operation, "OVRAQueryEdge::SetLevels");
}

}  // namespace
