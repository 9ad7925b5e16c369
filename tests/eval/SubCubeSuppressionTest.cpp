// The sub-cube suppression over the in-memory adapter on a connection named by string
// 1202's text: the specs and the order the sub-cubes are offered in, tagged rows kept
// without evaluation, each cell evaluated at most once per round, an adapter walk that ends
// the simple pass, and the limit on the number of edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "eval/SuppressionFixture.h"
#include "support/RaisedError.h"

namespace {

using namespace suppressiontest;

TEST(SubCubeSuppression, SpecsGiveEveryEdgeAChunkWithAtLeastOneWindow) {
    for (int n = 1; n <= 4; ++n) {
        std::vector<uint32_t> specs;
        OVRAQuery::EnumerateCubeSpecs(n - 1, 0, specs);
        uint32_t expected = 1, without = 1;
        for (int i = 0; i < n; ++i) expected *= 3, without *= 2;
        EXPECT_EQ(specs.size(), expected - without) << n;
        EXPECT_TRUE(std::is_sorted(specs.begin(), specs.end())) << n;
        for (uint32_t spec : specs) {
            EXPECT_NE(spec & 0x55555555u, 0u);
            for (int k = 0; k < n; ++k) EXPECT_NE((spec >> (2 * k)) & 3u, 3u);
            EXPECT_LT(spec, 1u << (2 * n));
        }
    }
    std::vector<uint32_t> two;
    OVRAQuery::EnumerateCubeSpecs(1, 0, two);
    EXPECT_EQ(two, (std::vector<uint32_t>{1, 4, 5, 6, 9}));  // IM MI MM MO OM
}

// The sub-cubes are offered without an O chunk first, then with fewer O chunks, and among
// those with more windows first; within a sub-cube the window with most unresolved rows
// is outermost. The order among equals is not fixed.
TEST(SubCubeSuppression, SubCubesAreOfferedInSpecOrder) {
    Grid grid(SubCube(), 300, 300);
    grid.query->SetSuppressionHooks(0);
    for (uint32_t i = 0; i < 300; i += 7) grid.Cell(i, (i * 13) % 300, 1.0);
    grid.AddEdge(grid.Set(grid.row), 3);
    grid.AddEdge(grid.Set(grid.column), 3);
    grid.AddSlicer();
    grid.Apply({10, 10, 1});
    ASSERT_GE(grid.query->offered.size(), 3u);
    EXPECT_TRUE(grid.query->offered[0] == "0M1M" || grid.query->offered[0] == "1M0M") << grid.query->offered[0];
    grid.query->offered.clear();
    grid.Apply({100, 100, 1});  // now the checked rows form I chunks
    const std::vector<std::string>& offered = grid.query->offered;
    ASSERT_GE(offered.size(), 3u);
    std::vector<std::pair<int, int>> keys;  // (O chunks, -M chunks) of each offer
    for (const std::string& spec : offered) {
        EXPECT_EQ(spec[1], 'M') << "a window first: " << spec;
        keys.emplace_back(std::count(spec.begin(), spec.end(), 'O'), -std::count(spec.begin(), spec.end(), 'M'));
    }
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_LE(keys[i - 1], keys[i]) << offered[i - 1] << " " << offered[i];
    EXPECT_EQ(keys.front(), (std::pair<int, int>{0, -2}));
}

TEST(SubCubeSuppression, ARowWithATaggedMemberStaysWithoutEvaluation) {
    for (int hooks : {0, 1}) {
        for (const std::string& provider : {SubCube(), CLASSIC}) {
            Grid grid(provider, 3, 2);
            grid.query->SetSuppressionHooks(hooks);
            grid.Cell(1, 0, 4.0);
            grid.AddEdge(grid.SetOf({grid.row[0], grid.Calculated("T", 1), grid.row[1], grid.row[2]}), 3);
            grid.AddEdge(grid.Set(grid.column));
            grid.AddSlicer();
            grid.Apply({4, 2, 1});
            EXPECT_EQ(grid.Rows(0), "T r1") << provider << hooks;
            for (const auto& [cell, count] : grid.query->perCell)
                EXPECT_EQ(cell.find("T/"), std::string::npos) << cell << " " << provider << hooks;
        }
    }
}

TEST(SubCubeSuppression, EachCellIsEvaluatedAtMostOncePerRound) {
    Grid grid(SubCube(), 20, 20);
    grid.query->SetSuppressionHooks(0);
    for (uint32_t i = 0; i < 20; i += 3) grid.Cell(i, (i * 7) % 20, 1.0);
    grid.Cell(4, 4, 0.0);
    std::vector<MemberPtr> rows(grid.row.begin(), grid.row.end()), columns(grid.column.begin(), grid.column.end());
    rows.insert(rows.begin() + 5, grid.Calculated("A"));
    columns.insert(columns.begin() + 2, grid.Calculated("K", 0, grid.column[0]->Hierarchy().get()));
    grid.AddEdge(grid.SetOf(rows), 3);
    grid.AddEdge(grid.SetOf(columns), 3);
    grid.AddSlicer();
    grid.Apply({21, 21, 1});  // one round: both windows hold every row
    EXPECT_EQ(grid.Mark(0), grid.query->GetEdge(0)->GetNumCoord());
    ASSERT_FALSE(grid.query->perCell.empty());
    for (const auto& [cell, count] : grid.query->perCell) EXPECT_EQ(count, 1) << cell;
    EXPECT_EQ(grid.Rows(0), "r0 r3 r6 r9 r12 r15 r18") << "the calculated row's cells are all null";
    EXPECT_EQ(grid.query->GetMode(), uint32_t{SUBCUBE_COMPLEX}) << "the mode keeps its last value";
}

TEST(SubCubeSuppression, AnAdapterWalkCanEndTheSimplePass) {
    Grid grid(SubCube(), 200, 200);
    grid.AddEdge(grid.Set(grid.row), 3);
    grid.AddEdge(grid.Set(grid.column), 3);
    grid.AddSlicer();
    grid.query->simpleOverride = [](std::vector<OVRASuppressEdge*>& edges) {
        for (OVRASuppressEdge* edge : edges) {
            if (edge->GetCurrentChunkType() != CHUNK_M) continue;
            for (edge->First(); edge->IsValid(); edge->Next()) edge->SetResult();
        }
        return 1;
    };
    grid.Apply({10, 10, 1});
    EXPECT_EQ(grid.query->offered, std::vector<std::string>{grid.query->offered.front()});
    EXPECT_EQ(grid.query->cellCalls, 0u) << "no calculated row: the complex pass evaluates nothing";
    EXPECT_EQ(grid.Mark(0), 128u);
    EXPECT_EQ(grid.Mark(1), 128u);
    EXPECT_EQ(grid.query->GetEdge(0)->GetNumCoord(), 200u);
}

TEST(SubCubeSuppression, NothingToSuppressChangesNoMark) {
    struct Case {
        uint32_t flags;
        bool emptyColumns;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        Grid grid(SubCube(), 3, 2);
        grid.AddEdge(grid.Set(grid.row), c.flags);
        grid.AddEdge(c.emptyColumns ? SetPtr(new OVRASet(grid.query.get(), 0)) : grid.Set(grid.column));
        grid.AddSlicer();
        grid.query->Suppress({3, 2, 1});
        EXPECT_TRUE(grid.query->offered.empty());
        EXPECT_EQ(grid.Mark(0), 0u);
        EXPECT_EQ(grid.Mark(1), 0u);
    }
}

TEST(SubCubeSuppression, SeventeenEdgesBeforeTheSlicerAreTooMany) {
    Grid grid(SubCube(), 2, 1);
    for (int i = 0; i < 17; ++i) grid.AddEdge(grid.Set(grid.row), 3);
    grid.AddSlicer();
    EXPECT_EQ(InternalErrorOf([&] { grid.Apply(std::vector<uint32_t>(18, 2)); }), "OVRAQuery::Suppress");
    EXPECT_EQ(grid.query->IsSuppressionInProgress(), 0);
}

}  // namespace
