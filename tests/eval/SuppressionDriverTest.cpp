// The suppression driver over both paths (the sub-cube suppression for a connection named
// by string 1202's text, else the classic zero check), each with the in-memory adapter's
// own hooks on and off: which rows each kind of suppression removes, edges checked in
// several chunks whose filters stack, which checks the driver chooses, and the flags and
// edges after a normal end and after a failed cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eval/SuppressionFixture.h"
#include "support/RaisedError.h"

namespace {

using namespace suppressiontest;

//! The four ways over one in-memory grid: path by data-source name, adapter hooks on or off.
struct Way {
    std::string provider;
    int hooks;
    std::string Name() const { return (provider == CLASSIC ? "classic" : "sub-cube") + std::string(hooks ? "+hooks" : ""); }
};
std::vector<Way> Ways() { return {{CLASSIC, 0}, {CLASSIC, 1}, {SubCube(), 0}, {SubCube(), 1}}; }

//! Rows: r0 all null, r1 all zero, r2 a zero and a null, r3 a number, r4 a text; two columns.
std::unique_ptr<Grid> EmptinessGrid(const Way& way, uint32_t flags) {
    auto grid = std::make_unique<Grid>(way.provider, 5, 2);
    grid->query->SetSuppressionHooks(way.hooks);
    grid->Cell(1, 0, 0.0);
    grid->Cell(1, 1, 0.0);
    grid->Cell(2, 0, 0.0);
    grid->Cell(3, 1, 5.0);
    grid->Cell(4, 0, "x");
    grid->AddEdge(grid->Set(grid->row), flags);
    grid->AddEdge(grid->Set(grid->column));
    grid->AddSlicer();
    return grid;
}

TEST(SuppressionDriver, EachKindOfSuppressionRemovesTheRowsItNames) {
    struct Case {
        uint32_t flags;
        const char* rows;
    };
    const Case cases[] = {
        {0, "r0 r1 r2 r3 r4"},
        {1, "r1 r2 r3 r4"},  // nulls: a zero is a value
        {2, "r0 r2 r3 r4"},  // zeros: a null is a value
        {3, "r3 r4"},
        {4, "r0 r1 r2 r3 r4"},  // no suppression bit
    };
    for (const Way& way : Ways())
        for (const Case& c : cases) {
            auto grid = EmptinessGrid(way, c.flags);
            grid->Apply({5, 2, 1});
            EXPECT_EQ(grid->Rows(0), c.rows) << way.Name() << " flags " << c.flags;
            EXPECT_EQ(grid->Rows(1), "c0 c1") << way.Name();
            EXPECT_EQ(grid->Mark(0), (c.flags & 3) ? grid->query->GetEdge(0)->GetNumCoord() : 0u) << way.Name();
        }
}

TEST(SuppressionDriver, RowsAndColumnsAreSuppressedTogether) {
    for (const Way& way : Ways()) {
        Grid grid(way.provider, 4, 4);
        grid.query->SetSuppressionHooks(way.hooks);
        grid.Cell(1, 2, 7.0);
        grid.Cell(3, 2, 0.0);
        grid.Cell(3, 0, 1.0);
        grid.AddEdge(grid.Set(grid.row), 3);
        grid.AddEdge(grid.Set(grid.column), 3);
        grid.AddSlicer();
        grid.Apply({4, 4, 1});
        EXPECT_EQ(grid.Rows(0), "r1 r3") << way.Name();
        EXPECT_EQ(grid.Rows(1), "c0 c2") << way.Name();
        EXPECT_EQ(grid.Mark(0), 2u);
        EXPECT_EQ(grid.Mark(1), 2u);
    }
}

TEST(SuppressionDriver, ThreeSuppressedEdgesKeepTheRowsOfEveryStoredCell) {
    for (const Way& way : Ways()) {
        Grid grid(way.provider, 3, 3, 3);
        grid.query->SetSuppressionHooks(way.hooks);
        grid.Cell(0, 1, 1.0, 2);
        grid.Cell(2, 1, 0.0, 0);  // a zero: suppressed with the zeros
        grid.Cell(2, 2, 3.0, 2);
        grid.AddEdge(grid.Set(grid.row), 3);
        grid.AddEdge(grid.Set(grid.column), 3);
        grid.AddEdge(grid.Set(grid.page), 1);  // nulls only: page 0 keeps for its zero
        grid.AddSlicer();
        grid.Apply({3, 3, 3, 1});
        EXPECT_EQ(grid.Rows(0), "r0 r2") << way.Name();
        EXPECT_EQ(grid.Rows(1), "c1 c2") << way.Name();
        EXPECT_EQ(grid.Rows(2), "p0 p2") << way.Name();
    }
}

// An edge checked chunk by chunk: each call asks for one row more than the mark, so each
// round checks the next 128 rows; the filters of the rounds stack on the edge set.
TEST(SuppressionDriver, FiltersOfSuccessiveChunksStack) {
    const std::vector<std::vector<bool>> sequences = {{true, false, true}, {false, true, true}};  // chunk removes rows
    for (const Way& way : Ways())
        for (const std::vector<bool>& removes : sequences) {
            Grid grid(way.provider, 384, 1);
            grid.query->SetSuppressionHooks(way.hooks);
            std::string expected;
            for (uint32_t r = 0; r < 384; ++r) {
                if (removes[r / 128] && r % 4 == 1) continue;
                grid.Cell(r, 0, 1.0 + r);
                expected += (expected.empty() ? "r" : " r") + std::to_string(r);
            }
            grid.AddEdge(grid.Set(grid.row), 1);
            grid.AddEdge(grid.Set(grid.column));
            grid.AddSlicer();
            uint32_t checked = 0;
            for (int round = 0; round < 3; ++round) {
                grid.Apply({grid.Mark(0) + 1, 1, 1});
                checked += removes[round] ? 96 : 128;
                EXPECT_EQ(grid.Mark(0), checked) << way.Name() << " round " << round;
            }
            EXPECT_EQ(grid.Rows(0), expected) << way.Name();
            EXPECT_EQ(grid.query->GetEdge(0)->GetNumCoord(), checked);
        }
}

TEST(SuppressionDriver, ASubCubeConnectionAlwaysTakesTheSubCubePath) {
    for (const std::string& provider : {CLASSIC, SubCube()}) {
        auto grid = EmptinessGrid({provider, 1}, 3);
        grid->Apply({5, 2, 1});
        EXPECT_EQ(grid->query->offered.empty(), provider == CLASSIC) << provider;
        EXPECT_EQ(grid->query->zeroChecks.empty(), provider != CLASSIC) << provider;
        EXPECT_EQ(grid->Rows(0), "r3 r4");
    }
}

TEST(SuppressionDriver, AnEmptyEdgeSetDisablesTheClassicCheck) {
    Grid grid(CLASSIC, 3, 2);
    grid.query->SetSuppressionHooks(0);
    grid.AddEdge(grid.Set(grid.row), 3);
    grid.AddEdge(new OVRASet(grid.query.get(), 0), 3);
    grid.AddSlicer();
    grid.Apply({3, 0, 1});
    EXPECT_EQ(grid.query->cellCalls, 0u);
    EXPECT_EQ(grid.Rows(0), "r0 r1 r2");
    EXPECT_EQ(grid.Mark(0), 0u);
    EXPECT_EQ(grid.query->IsSuppressionInProgress(), 0);
}

TEST(SuppressionDriver, OnlyTheSlicerOrNoEdgeHasNothingToSuppress) {
    Grid grid(CLASSIC, 3, 2);
    grid.Apply({});
    grid.AddSlicer();
    grid.Apply({1});
    EXPECT_EQ(grid.query->cellCalls, 0u);
    EXPECT_EQ(grid.query->IsSuppressionInProgress(), 0);
}

TEST(SuppressionDriver, TwoSuppressedEdgesThatBothNeedRowsAreCheckedTogether) {
    struct Case {
        uint32_t flags0, flags1;
        std::vector<uint32_t> requested;
        std::vector<std::string> firstRecords;  // of the first ZeroCheck call
        size_t calls;
    };
    const Case cases[] = {
        // the pair, one call of equal types with both results
        {3, 3, {4, 4, 1}, {"4@0+4 calc=- result=yes", "4@0+4 calc=- result=yes"}, 1},
        // the pair of two types: a call for each, each reporting its own edge
        {1, 3, {4, 4, 1}, {"4@0+4 calc=- result=yes", "4@0+4 calc=- result=no"}, 2},
        // one edge suppressed: it alone, crossed with the other, which reports nothing
        {3, 0, {4, 4, 1}, {"4@0+4 calc=- result=yes", "4@0+4 calc=- result=no"}, 1},
        // the columns need no rows: the rows alone
        {3, 3, {4, 0, 1}, {"4@0+4 calc=- result=yes", "4@0+4 calc=- result=no"}, 1},
    };
    for (const Case& c : cases) {
        Grid grid(CLASSIC, 4, 4);
        grid.Cell(1, 2, 7.0);
        grid.AddEdge(grid.Set(grid.row), c.flags0);
        grid.AddEdge(grid.Set(grid.column), c.flags1);
        grid.AddSlicer();
        std::vector<uint32_t> requested = c.requested;
        grid.query->ApplySuppression(requested);
        ASSERT_EQ(grid.query->zeroChecks.size(), c.calls) << c.flags0 << c.flags1;
        EXPECT_EQ(grid.query->zeroChecks[0].records, c.firstRecords) << c.flags0 << c.flags1;
        EXPECT_EQ(grid.Rows(0), "r1");
    }
}

TEST(SuppressionDriver, CountsAlreadyCoveredRunNoCheck) {
    for (const Way& way : Ways()) {
        auto grid = EmptinessGrid(way, 3);
        grid->Apply({2, 2, 1});
        const uint32_t calls = grid->query->cellCalls;
        const std::string rows = grid->Rows(0);
        const size_t offered = grid->query->offered.size(), checks = grid->query->zeroChecks.size();
        grid->Apply({grid->Mark(0), 2, 1});
        grid->Apply({1, 0, 0});
        EXPECT_EQ(grid->query->cellCalls, calls) << way.Name();
        EXPECT_EQ(grid->query->offered.size(), offered);
        EXPECT_EQ(grid->query->zeroChecks.size(), checks);
        EXPECT_EQ(grid->Rows(0), rows);
    }
}

TEST(SuppressionDriver, TheFlagsAreSetWhileTheChecksRunAndClearAfterThem) {
    struct Case {
        std::string provider;
        uint32_t flags0, flags1;
        uint32_t inEffect;
    };
    const Case cases[] = {{CLASSIC, 1, 0, 1}, {CLASSIC, 1, 2, 3}, {SubCube(), 2, 1, 0}};
    for (const Case& c : cases) {
        Grid grid(c.provider, 3, 2);
        grid.query->SetSuppressionHooks(0);
        grid.Cell(1, 1, 2.0);
        grid.AddEdge(grid.Set(grid.row), c.flags0);
        grid.AddEdge(grid.Set(grid.column), c.flags1);
        grid.AddSlicer();
        grid.Apply({3, 2, 1});
        EXPECT_EQ(grid.query->inProgressSeen, 1) << c.provider;
        EXPECT_EQ(grid.query->inEffectSeen, c.inEffect) << c.provider << c.flags0 << c.flags1;
        EXPECT_EQ(grid.query->IsSuppressionInProgress(), 0);
        EXPECT_EQ(grid.query->GetZeroCheckSuppressFlags(), 0u);
    }
}

TEST(SuppressionDriver, AFailedCellLeavesEveryEdgeAsItsLastRoundLeftIt) {
    for (const Way& way : {Way{CLASSIC, 0}, Way{SubCube(), 0}}) {
        Grid grid(way.provider, 400, 2);
        grid.query->SetSuppressionHooks(0);
        for (uint32_t r = 0; r < 400; r += 2) grid.Cell(r, 0, 1.0);
        grid.AddEdge(grid.Set(grid.row), 3);
        grid.AddEdge(grid.Set(grid.column));
        grid.AddSlicer();
        grid.Apply({10, 2, 1});  // one round: 128 rows, 64 kept
        ASSERT_EQ(grid.Mark(0), 64u) << way.Name();
        const std::string rows = grid.Rows(0);
        grid.query->failAtCall = grid.query->cellCalls + 50;
        EXPECT_EQ(InternalErrorOf([&] { grid.Apply({300, 2, 1}); }), "ProbeQuery::ProviderQuery") << way.Name();
        EXPECT_EQ(grid.Mark(0), 64u) << way.Name();
        EXPECT_EQ(grid.Rows(0), rows);
        EXPECT_EQ(grid.Mark(1), way.provider == CLASSIC ? 0u : 2u) << "the columns are not suppressed";
        EXPECT_EQ(grid.query->IsSuppressionInProgress(), 0);
        EXPECT_EQ(grid.query->GetZeroCheckSuppressFlags(), 0u);
        EXPECT_TRUE(grid.query->GetDomainStack().empty()) << way.Name();
        // The next call goes on from there.
        grid.query->failAtCall = 0;
        grid.Apply({300, 2, 1});
        EXPECT_EQ(grid.Mark(0), 200u) << way.Name();
        EXPECT_EQ(grid.query->GetEdge(0)->GetNumCoord(), 200u);
    }
}

TEST(SuppressionDriver, AnAdapterCacheHearsOfEachBlockBeforeItIsEvaluated) {
    struct Case {
        std::string provider;
        uint32_t columnFlags;
        std::vector<std::string> first;  // the announcements of the first round
    };
    const Case cases[] = {
        // the rows' window with every column, then the columns' checked rows with every row
        {SubCube(), 0, {"5@0+5 2@0+2", "2@0+2 5@0+5"}},
        // the rows' chunk crossed with every column
        {CLASSIC, 0, {"5@0+5 2@0+2"}},
        // each chunk of the pair crossed with the whole other edge
        {CLASSIC, 3, {"5@0+5 2@0+2", "2@0+2 5@0+5"}},
    };
    for (const Case& c : cases) {
        auto grid = EmptinessGrid({c.provider, 0}, 3);
        grid->query->GetEdge(1)->SetSuppressFlags(c.columnFlags, 0, I18NString());
        grid->query->hasCache = 1;
        grid->Apply({5, 2, 1});
        ASSERT_GE(grid->query->announcements.size(), c.first.size()) << c.provider;
        EXPECT_EQ(std::vector<std::string>(grid->query->announcements.begin(),
                                           grid->query->announcements.begin() + static_cast<long>(c.first.size())),
                  c.first)
            << c.provider << c.columnFlags;
        EXPECT_EQ(grid->Rows(0), "r3 r4");
    }
}

// A call checks about twice the rows it still needs, at least 128; the next call for more
// rows goes on from the mark and evaluates nothing below it again.
TEST(SuppressionDriver, EachCallChecksTheWindowItNeedsAndTheNextGoesOnFromTheMark) {
    for (const std::string& provider : {CLASSIC, SubCube()}) {
        Grid grid(provider, 1000, 1);
        grid.query->SetSuppressionHooks(0);
        for (uint32_t r = 0; r < 1000; r += 2) grid.Cell(r, 0, 1.0);
        grid.AddEdge(grid.Set(grid.row), 1);
        grid.AddEdge(grid.Set(grid.column));
        grid.AddSlicer();
        grid.Apply({10, 1, 1});
        EXPECT_EQ(grid.query->cellCalls, 128u) << provider;
        EXPECT_EQ(grid.Mark(0), 64u);
        grid.Apply({300, 1, 1});  // 2 x 236 rows: 480
        EXPECT_EQ(grid.query->cellCalls, 128u + 480) << provider;
        EXPECT_EQ(grid.Mark(0), 304u);
        EXPECT_EQ(grid.query->GetEdge(0)->GetNumCoord(), 1000u - 64 - 240);
        for (const auto& [cell, count] : grid.query->perCell) EXPECT_EQ(count, 1) << cell;
    }
}

}  // namespace
