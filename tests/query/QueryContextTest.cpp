// The query over its cube: the dimensions and hierarchies it numbers, the working lists
// that checks collect dimensions and hierarchies in (bounded by the cube, so a check that
// adds more than the cube has is caught), and the measure member of the evaluation context.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/OVRAMessages.h"
#include "memory/MemDimension.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "support/FlagCube.h"
#include "support/RaisedError.h"

namespace {

//! The flag cube (three dimensions, one of them with two hierarchies, and two measures);
//! the query is made once the cube is declared, since hierarchies are numbered in the cube
//! of the current query.
class QueryContext : public flagcube::FlagCubeTest {
protected:
    std::unique_ptr<MemQuery> query = MakeQuery();
};

TEST_F(QueryContext, DimensionsAndHierarchiesAreTheCubesInCubeOrder) {
    std::vector<BRNSmartPointer<OVRADimension>>& dimensions = query->GetDimensionList();
    EXPECT_EQ(&dimensions, &cube->GetDimensionList());
    ASSERT_EQ(query->GetDimensionCount(), 3u) << "Product, Region and the measure dimension";
    for (uint32_t i = 0; i < dimensions.size(); ++i) EXPECT_EQ(query->GetDimensionIndex(dimensions[i]), i);

    const std::vector<BRNSmartPointer<OVRAHierarchy>>& hierarchies = query->GetHierarchyList();
    ASSERT_EQ(query->GetHierarchyCount(), cube->GetHierarchyCount());
    ASSERT_EQ(hierarchies.size(), 4u);
    EXPECT_EQ(hierarchies[0].get(), products);
    EXPECT_EQ(hierarchies[1].get(), brands);
    EXPECT_EQ(hierarchies[2].get(), regions);
    EXPECT_EQ(hierarchies[3].get(), units->Hierarchy().get());
    for (uint32_t i = 0; i < hierarchies.size(); ++i) EXPECT_EQ(query->GetHierarchyIndex(hierarchies[i]), i);
}

TEST_F(QueryContext, WithoutACubeTheQueryHasNoDimensionsToWorkOn) {
    query->SetCube(nullptr);
    EXPECT_EQ(InternalErrorOf([&] { query->ClearDimensions(); }), "OVRAQuery::GetDimensionList");
    EXPECT_EQ(InternalErrorOf([&] { query->ClearHierarchies(); }), "OVRAQuery::ClearHierarchies");
    EXPECT_EQ(InternalErrorOf([&] { query->GetHierarchyList(); }), "OVRAQuery::GetDimensionList");
}

//! One working list as a check sees it, over the units (dimensions or hierarchies) of the cube.
struct WorkingList {
    const char* name;
    std::function<void(OVRAQuery&)> clear;
    std::function<int(OVRAQuery&, uint32_t)> find;  //!< of the unit at that position
    std::function<void(OVRAQuery&, uint32_t)> add;
    std::function<uint32_t(OVRAQuery&)> units;
    const char* fullError;
};

std::vector<WorkingList> WorkingLists() {
    return {
        {"dimensions", [](OVRAQuery& q) { q.ClearDimensions(); },
         [](OVRAQuery& q, uint32_t i) { return q.FindDimension(q.GetDimensionList()[i]); },
         [](OVRAQuery& q, uint32_t i) { q.AddDimension(q.GetDimensionList()[i]); },
         [](OVRAQuery& q) { return q.GetDimensionCount(); }, "OVRAQuery::AddDimension"},
        {"hierarchies", [](OVRAQuery& q) { q.ClearHierarchies(); },
         [](OVRAQuery& q, uint32_t i) { return q.FindHierarchy(q.GetHierarchyList()[i]); },
         [](OVRAQuery& q, uint32_t i) { q.AddHierarchy(q.GetHierarchyList()[i]); },
         [](OVRAQuery& q) { return q.GetHierarchyCount(); }, "OVRAQuery::AddHierarchy"},
    };
}

TEST_F(QueryContext, AWorkingListFindsWhatWasAddedSinceItWasCleared) {
    for (const WorkingList& list : WorkingLists()) {
        SCOPED_TRACE(list.name);
        const uint32_t n = list.units(*query);
        list.clear(*query);
        for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(list.find(*query, i), 0) << i;
        // Every other unit, from the last one down: the list is a set, not a prefix.
        for (uint32_t i = n; i-- > 0;)
            if (i % 2 == 1) list.add(*query, i);
        for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(list.find(*query, i), i % 2) << i;

        list.clear(*query);
        for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(list.find(*query, i), 0) << "cleared, " << i;
        // A cleared list has its whole room again.
        for (uint32_t i = 0; i < n; ++i) list.add(*query, i);
        for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(list.find(*query, i), 1) << "refilled, " << i;
    }
}

TEST_F(QueryContext, AWorkingListHoldsAsManyEntriesAsTheCubeHasUnits) {
    for (const WorkingList& list : WorkingLists()) {
        SCOPED_TRACE(list.name);
        const uint32_t n = list.units(*query);
        EXPECT_EQ(InternalErrorOf([&] { list.add(*query, 0); }), list.fullError) << "not cleared yet";

        list.clear(*query);
        // Repeats count too: the list records, the check decides what a repeat means.
        for (uint32_t i = 0; i < n; ++i) list.add(*query, 0);
        EXPECT_EQ(InternalErrorOf([&] { list.add(*query, 1); }), list.fullError);
        EXPECT_EQ(list.find(*query, 0), 1) << "a refused add keeps what was there";
        EXPECT_EQ(list.find(*query, 1), 0) << "and adds nothing";
    }
}

TEST_F(QueryContext, AnotherCubeSizesTheWorkingListsAnew) {
    MemCube* small = connection.AddCube("Catalog", "Schema", "Small");
    {
        query->SetCube(nullptr);  // hierarchies are numbered in the current query's cube
        MemBuilder smallBuild(small);
        smallBuild.AddHierarchy(smallBuild.AddDimension("Only"), "Only");
    }
    query->SetCube(cube);
    query->ClearDimensions();
    query->ClearHierarchies();

    query->SetCube(small);
    ASSERT_EQ(query->GetDimensionCount(), 1u);
    ASSERT_EQ(query->GetHierarchyCount(), 1u);
    query->ClearDimensions();
    query->AddDimension(query->GetDimensionList()[0]);
    EXPECT_EQ(InternalErrorOf([&] { query->AddDimension(query->GetDimensionList()[0]); }),
              "OVRAQuery::AddDimension");
    query->ClearHierarchies();
    query->AddHierarchy(query->GetHierarchyList()[0]);
    EXPECT_EQ(InternalErrorOf([&] { query->AddHierarchy(query->GetHierarchyList()[0]); }),
              "OVRAQuery::AddHierarchy");
}

TEST_F(QueryContext, TheMeasureMemberIsTheInnermostMeasureOfTheContext) {
    const struct {
        const char* context;
        std::vector<MemMember*> stack;  //!< bottom first
        MemMember* expected;
    } cases[] = {
        {"empty", {}, nullptr},
        {"no measure", {tea, north}, nullptr},
        {"one measure", {units}, units},
        {"members above it", {units, tea, north}, units},
        {"members below it", {tea, price}, price},
        {"two measures", {units, tea, price, north}, price},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        for (MemMember* member : c.stack) query->PushQueryDomain(member);
        EXPECT_EQ(query->GetMeasureMemberFromContext().get(), c.expected);
        query->PopQueryDomains(static_cast<unsigned>(c.stack.size()));
    }
}

}  // namespace
