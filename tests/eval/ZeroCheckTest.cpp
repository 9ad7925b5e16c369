// The classic zero check over the in-memory adapter, with and without its own zero check:
// what the adapter's hook receives, what the toolkit still evaluates, calculated measures
// that are more than arithmetic, tagged members, the paired check after one edge runs out,
// the heuristics that leave a chunk to the toolkit, and the misuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eval/SuppressionFixture.h"
#include "support/RaisedError.h"

namespace {

using namespace suppressiontest;

//! Rows r0.. with one calculated row A at position 1; columns c0 c1 c2 and a calculated
//! column K; two pages. r0 and r2 hold data.
std::unique_ptr<Grid> CrossedGrid() {
    auto grid = std::make_unique<Grid>(CLASSIC, 4, 3, 2);
    grid->Cell(0, 1, 3.0, 1);
    grid->Cell(2, 2, 5.0, 0);
    grid->Cell(3, 0, 0.0, 0);
    grid->AddEdge(grid->SetOf({grid->row[0], grid->Calculated("A"), grid->row[1], grid->row[2], grid->row[3]}), 3);
    std::vector<MemberPtr> columns(grid->column.begin(), grid->column.end());
    columns.push_back(grid->Calculated("K", 0, grid->column[0]->Hierarchy().get()));
    grid->AddEdge(grid->SetOf(columns));
    grid->AddEdge(grid->Set(grid->page));
    grid->AddSlicer();
    return grid;
}

TEST(ZeroCheck, TheAdapterGetsTheChunkAndTheCrossingOfTheOtherEdges) {
    struct Case {
        uint32_t type;
        int zeros, nulls;
        const char* rows;
    };
    for (const Case& c : {Case{1, 0, 1, "r0 r2 r3"}, Case{2, 1, 0, "r0 A r1 r2 r3"}, Case{3, 1, 1, "r0 r2"}}) {
        auto grid = CrossedGrid();
        grid->query->CheckOne(c.type, 0, 5);
        ASSERT_EQ(grid->query->zeroChecks.size(), 1u) << c.type;
        const ZeroCheckCall& call = grid->query->zeroChecks[0];
        EXPECT_EQ(call.zeros, c.zeros);
        EXPECT_EQ(call.nulls, c.nulls);
        EXPECT_EQ(call.dimLine, 0u);
        // the rows' chunk, its calculated row; the columns by pages, the last varying fastest
        EXPECT_EQ(call.records,
                  (std::vector<std::string>{"5@0+5 calc=01000 result=yes", "8@0+8 calc=00000011 result=no"}));
        EXPECT_EQ(grid->Rows(0), c.rows) << "A is null everywhere: a value only where nulls are; a zero on a nulls-only edge stays";
        EXPECT_EQ(grid->Mark(0), grid->query->GetEdge(0)->GetNumCoord());
        // The toolkit evaluated only cells with a calculated member.
        ASSERT_FALSE(grid->query->perCell.empty());
        for (const auto& [cell, count] : grid->query->perCell)
            EXPECT_TRUE(cell.find("A/") != std::string::npos || cell.find("K/") != std::string::npos) << cell;
    }
}

TEST(ZeroCheck, WithoutTheAdapterEveryCellOfTheChunkIsEvaluatedUntilOneKeepsTheRow) {
    auto grid = CrossedGrid();
    grid->query->SetSuppressionHooks(0);
    grid->query->CheckOne(3, 0, 5);
    EXPECT_TRUE(grid->query->zeroChecks.empty());
    EXPECT_EQ(grid->Rows(0), "r0 r2");
    // r0 stops at its 4th cell (c1 p1); A, r1 and r3 see all 8; r2 stops at its 5th (c2 p0).
    EXPECT_EQ(grid->query->cellCalls, 4u + 8 + 8 + 5 + 8);
}

TEST(ZeroCheck, AMeasureThatIsMoreThanArithmeticIsCheckedAgain) {
    Grid grid(CLASSIC, 2, 1);
    const MemberPtr ratio = grid.Calculated("Ratio", 0, grid.units->Hierarchy().get());
    ratio->CalculatedMemberPtr()->SetReferencesCalculatedFlag(1);
    const MemberPtr sum = grid.Calculated("Sum", 0, grid.units->Hierarchy().get());
    grid.Cell(0, 0, 1.0);
    grid.Cell(1, 0, 2.0);
    std::vector<SetPtr> factors{grid.Set(grid.row), grid.SetOf({MemberPtr(grid.units), ratio, sum})};
    grid.AddEdge(OVRASet::CreateCrossJoinSet(factors, 1), 3);
    grid.AddSlicer();
    grid.query->suppressCalculation = 0;  // the adapter says it knows the calculated members,
    grid.query->zeroCheckWord = 1;        // and still has the toolkit look at the chunk
    grid.query->zeroCheckOverride = [](std::vector<OVRAZeroCheckParameters*>& parameters) {
        parameters[0]->m_result->Set(0, parameters[0]->m_count);  // every row has data, it says
    };
    grid.query->CheckOne(3, 0, 6);
    EXPECT_EQ(grid.Rows(0), "r0 Units r0 Sum r1 Units r1 Sum") << "Ratio's cells are null";
    EXPECT_EQ(grid.query->cellCalls, 2u) << "only the rows of Ratio";
}

TEST(ZeroCheck, ATagOneMemberOnACrossedEdgeCountsAsNonEmpty) {
    for (int hooks : {0, 1}) {
        Grid grid(CLASSIC, 3, 1);
        grid.query->SetSuppressionHooks(hooks);
        grid.AddEdge(grid.Set(grid.row), 3);
        grid.AddEdge(grid.SetOf({MemberPtr(grid.column[0]), grid.Calculated("T", 1, grid.column[0]->Hierarchy().get())}));
        grid.AddSlicer();
        grid.query->CheckOne(3, 0, 3);
        EXPECT_EQ(grid.Rows(0), "r0 r1 r2") << hooks;
        for (const auto& [cell, count] : grid.query->perCell) EXPECT_EQ(cell.find("T/"), std::string::npos) << cell;
    }
}

// Rows 0 to 599, a number on every tenth; 50 columns, each with data. The first round of
// the paired check exhausts the columns; the rounds after it must still cross the rows
// with every column.
TEST(ZeroCheck, ThePairedCheckGoesOnAfterOneEdgeRunsOut) {
    for (int hooks : {1, 0}) {
        Grid grid(CLASSIC, 600, 50);
        grid.query->SetSuppressionHooks(hooks);
        std::string expected;
        for (uint32_t r = 0; r < 600; r += 10) {
            grid.Cell(r, (r / 10) % 50, 1.0);
            expected += (expected.empty() ? "r" : " r") + std::to_string(r);
        }
        grid.AddEdge(grid.Set(grid.row), 3);
        grid.AddEdge(grid.Set(grid.column), 3);
        grid.AddSlicer();
        grid.Apply({100, 50, 1});
        EXPECT_EQ(grid.Rows(0), expected) << hooks;
        EXPECT_EQ(grid.Mark(0), 60u);
        EXPECT_EQ(grid.Mark(1), 50u);
        EXPECT_EQ(grid.query->GetEdge(1)->GetNumCoord(), 50u);
    }
}

// Half the columns are calculated: the adapter is not asked, and the stored columns are
// then the toolkit's to evaluate as well.
TEST(ZeroCheck, WhenTheHeuristicsSkipTheAdapterEveryCellIsEvaluated) {
    Grid grid(CLASSIC, 2, 2);
    grid.Cell(0, 1, 8.0);
    grid.AddEdge(grid.Set(grid.row), 3);
    OVRAHierarchy* columns = grid.column[0]->Hierarchy().get();
    grid.AddEdge(grid.SetOf({MemberPtr(grid.column[0]), MemberPtr(grid.column[1]), grid.Calculated("A", 0, columns),
                             grid.Calculated("B", 0, columns)}));
    grid.AddSlicer();
    grid.query->CheckOne(3, 0, 2);
    EXPECT_TRUE(grid.query->zeroChecks.empty());
    EXPECT_EQ(grid.Rows(0), "r0");
}

TEST(ZeroCheck, MisusesAreInternalErrors) {
    {
        Grid grid(CLASSIC, 3, 1);
        grid.AddEdge(grid.Set(grid.row), 3);
        grid.AddEdge(grid.Set(grid.column));
        grid.AddSlicer();
        grid.query->baseZeroCheck = 1;
        EXPECT_EQ(InternalErrorOf([&] { grid.query->CheckOne(3, 0, 3); }), "OVRAQuery::ZeroCheck");
        EXPECT_TRUE(grid.query->GetDomainStack().empty());
        EXPECT_EQ(grid.Mark(0), 0u);
    }
    Grid grid(CLASSIC, 3, 1);
    grid.AddEdge(grid.Set(grid.row), 3);
    EXPECT_EQ(InternalErrorOf([&] { grid.query->CheckOne(3, 0, 3); }), "OVRAQuery::ZeroCheckSingleSimple");
    EXPECT_EQ(InternalErrorOf([&] { grid.query->GetDomainStackMember(0); }), "OVRAQuery::GetDomainStackMember");
}

}  // namespace
