// The suppress edge: its window for a request, its suppression type, the walk over a chunk
// that skips calculated rows in the simple pass, the decision of one cell for the current
// row, and the misuses that are internal errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eval/SuppressionFixture.h"
#include "foundation/OVRAResult.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"
#include "support/RaisedError.h"

namespace {

using namespace suppressiontest;

// Exercises an OVRASuppressEdge over a small in-memory grid and checks which rows it puts in its
// window, how it steps through them and which of them it marks as kept. A test first fills grid,
// through MakeEdge or by hand when it needs a crossjoin or calculated rows, and only then calls
// Edge, which builds the object under test on edge 0 of that grid's query. From there a test picks
// a chunk, steps with First, IsValid and Next, and feeds cells to Suppress or reads the result
// flags. The query's mode and domain stack are shared between the grid and the edge.
struct SuppressEdgeTest : ::testing::Test {
    //! A grid whose single edge before the slicer has `rows` rows and the flags `flags`.
    void MakeEdge(uint32_t rows, uint32_t flags, uint32_t mark = 0) {
        // Replaces any earlier grid and destroys its query, so an edge built on the old one must
        // be gone by now; the loops here create theirs inside the body for that reason.
        grid = std::make_unique<Grid>(CLASSIC, rows, 1);
        // Added before the slicer, so that it gets index 0, the one Edge() asks for.
        grid->AddEdge(grid->Set(grid->row), flags)->SetZeroCheckMark(mark);
        grid->AddSlicer();
    }
    // The flags given here decide the suppression type, whatever flags the query edge itself
    // carries; the mark does come from the query edge, so it has to be set before this call.
    std::unique_ptr<OVRASuppressEdge> Edge(uint32_t requested, uint32_t flags = 3) {
        return std::make_unique<OVRASuppressEdge>(grid->query.get(), 0, requested, flags);
    }
    std::unique_ptr<Grid> grid;
};

// The limit to the rows left is applied after the rounding, which is why 940, 200 and 60 need not
// be multiples of 32. With mark 100, request 300 and 550 rows, the shortfall of 200 doubles to 400
// and rounds to 416, which still fits in the 450 rows left.
TEST_F(SuppressEdgeTest, TheWindowIsTwiceTheShortfallInMultiplesOf32BetweenTheFloorAndTheRowsLeft) {
    struct Case {
        uint32_t mark, requested, rows, window;
    };
    const Case cases[] = {
        {0, 20, 1000, 128},   // 40 rises to 100, rounded up to 128
        {100, 292, 1000, 384},  // already a multiple of 32
        {100, 300, 550, 416},   // 400 rounds up when 450 rows follow the mark
        {100, 300, 300, 200},   // only 200 follow it
        {0, 50, 60, 60},        // the whole edge is smaller than the floor
        {50, 50, 1000, 128},    // a mark at its request checks the smallest window
        {60, 50, 1000, 940},    // a mark beyond it wraps: every row left, at most the cap
        {0, 1000, 0, 0},        // nothing to check
    };
    for (const Case& c : cases) {
        MakeEdge(c.rows, 3, c.mark);
        const auto edge = Edge(c.requested);
        EXPECT_EQ(edge->GetMidSize(), c.window) << c.mark << " " << c.requested << " " << c.rows;
        EXPECT_EQ(edge->GetMark(), c.mark);
        EXPECT_EQ(edge->GetResultFlagsSize(), c.window);
        EXPECT_EQ(edge->GetResultFlagsCount(), 0u);
        // A new edge stands on its window at once; with no window it starts on the checked rows
        // and already counts as resolved.
        EXPECT_EQ(edge->GetCurrentChunkType(), c.window ? CHUNK_M : CHUNK_I);
        EXPECT_EQ(edge->GetCurrentChunkSize(), c.window ? c.window : 0);
        EXPECT_EQ(edge->IsResolved(), c.window ? 0 : 1);
    }
}

TEST_F(SuppressEdgeTest, TheWindowStopsAtTenMillionRows) {
    // 5000 x 4000 rows: a crossjoin view, never listed row by row.
    grid = std::make_unique<Grid>(CLASSIC, 5000, 4000);
    std::vector<SetPtr> factors{grid->Set(grid->row), grid->Set(grid->column)};
    grid->AddEdge(OVRASet::CreateCrossJoinSet(factors, 1), 3);
    grid->AddSlicer();
    // Twice 6000000 is 12000000, and 20000000 rows are left, so it is the cap that decides.
    EXPECT_EQ(Edge(6000000)->GetMidSize(), 10000000u);
    grid->query->GetEdge(0)->SetZeroCheckMark(15000000);
    EXPECT_EQ(Edge(1)->GetMidSize(), 5000000u) << "a mark beyond the request: the rest, within the cap";
}

TEST_F(SuppressEdgeTest, ChunksSplitTheEdgeAtTheMarkAndAfterTheWindow) {
    MakeEdge(300, 1, 10);
    const auto edge = Edge(20);
    // Indexed by chunk type, start then size. The shortfall of 10 doubles to 20 and is raised to
    // 128, so the window covers rows 10 to 137 and the remaining 162 rows start at 138.
    const uint32_t expected[3][2] = {{0, 10}, {10, 128}, {138, 162}};
    for (uint32_t type : {CHUNK_I, CHUNK_M, CHUNK_O}) {
        edge->SetCurrentChunkType(type);
        EXPECT_EQ(edge->GetCurrentChunkType(), type);
        EXPECT_EQ(edge->GetCurrentChunkStart(), expected[type][0]);
        EXPECT_EQ(edge->GetCurrentChunkSize(), expected[type][1]);
    }
}

TEST_F(SuppressEdgeTest, AnEdgeWithoutFlagsIsAllCheckedRows) {
    MakeEdge(300, 0, 10);
    const auto edge = Edge(1000, 0);
    EXPECT_EQ(edge->GetSuppressionType(), SUPPRESS_NONE);
    // The edge's own mark of 10 is not used: without suppression every row counts as checked, so
    // the mark is the row count and no flags are allocated.
    EXPECT_EQ(edge->GetMark(), 300u);
    EXPECT_EQ(edge->GetMidSize(), 0u);
    EXPECT_FALSE(edge->GetResultFlags());
    EXPECT_EQ(edge->IsResolved(), 1);
    edge->SetCurrentChunkType(CHUNK_I);
    EXPECT_EQ(edge->GetCurrentChunkSize(), 300u);
    for (uint32_t type : {CHUNK_M, CHUNK_O}) {
        edge->SetCurrentChunkType(type);
        EXPECT_EQ(edge->GetCurrentChunkSize(), 0u);
    }
}

TEST_F(SuppressEdgeTest, EveryFlagsValueGivesItsSuppressionType) {
    // The query edge keeps flags 3 throughout, so the differing types below can come only from the
    // argument.
    MakeEdge(10, 3);
    // bit 0 nulls, bit 1 zeros; the bits above do not count.
    const OVRAEdgeSuppressionType types[8] = {SUPPRESS_NONE,  SUPPRESS_NULLS, SUPPRESS_ZEROS, SUPPRESS_ZEROS_AND_NULLS,
                                              SUPPRESS_NONE,  SUPPRESS_NULLS, SUPPRESS_ZEROS, SUPPRESS_ZEROS_AND_NULLS};
    for (uint32_t flags = 0; flags < 8; ++flags) EXPECT_EQ(Edge(5, flags)->GetSuppressionType(), types[flags]) << flags;
}

TEST_F(SuppressEdgeTest, TheSimplePassWalksPastCalculatedRowsAndTheComplexPassDoesNot) {
    grid = std::make_unique<Grid>(CLASSIC, 4, 1);
    const MemberPtr a = grid->Calculated("A"), b = grid->Calculated("B");
    grid->AddEdge(grid->SetOf({a, grid->row[0], b, grid->row[1]}), 3);
    grid->AddSlicer();
    const auto edge = Edge(4);
    // Starts again from First, so one edge can be walked once per mode; the mode is read from the
    // query during the walk and the edge need not be rebuilt.
    const auto walk = [&] {
        std::string rows;
        for (edge->First(); edge->IsValid(); edge->Next())
            rows += std::to_string(edge->GetCurrentIndex()) + (edge->GetMode() ? "c" : "") + " ";
        return rows;
    };
    // One bit per row of the window, set for A and B at rows 0 and 2.
    EXPECT_EQ(Bits(edge->GetCalcMap(CHUNK_M)), "1010");
    grid->query->SetMode(SUBCUBE_SIMPLE);
    EXPECT_EQ(walk(), "1 3 ");
    grid->query->SetMode(SUBCUBE_COMPLEX);
    EXPECT_EQ(walk(), "0c 1 2c 3 ");
}

TEST_F(SuppressEdgeTest, AWindowOfCalculatedRowsOnlyIsEmptyInTheSimplePass) {
    grid = std::make_unique<Grid>(CLASSIC, 1, 1);
    grid->AddEdge(grid->SetOf({grid->Calculated("A"), grid->Calculated("B")}), 3);
    grid->AddSlicer();
    const auto edge = Edge(2);
    grid->query->SetMode(SUBCUBE_SIMPLE);
    // First has to skip both rows itself and ends one past the last, at index 2.
    edge->First();
    EXPECT_EQ(edge->IsValid(), 0);
    EXPECT_EQ(edge->GetCurrentIndex(), 2u);
    grid->query->SetMode(SUBCUBE_COMPLEX);
    edge->First();
    EXPECT_EQ(edge->IsValid(), 1);
    EXPECT_EQ(edge->GetCurrentIndex(), 0u);
}

TEST_F(SuppressEdgeTest, ACellKeepsItsRowUnlessItIsAnEmptinessTheEdgeSuppresses) {
    MakeEdge(10, 3);
    OVRAQuery& query = *grid->query;
    const auto number = [&](double v) { return ResultPtr(new OVRANumericResult(&grid->connection, v)); };
    const auto empty = [&](uint32_t state) { return ResultPtr(query.AllocateEmptyResult(state)); };
    struct Case {
        const char* name;
        ResultPtr value;
        int kept[3];  // under zeros (flags 2), nulls (1), both (3)
    };
    const Case cases[] = {
        {"zero", number(0.0), {0, 1, 0}},
        {"integer zero", ResultPtr(query.AllocateNumericResult(0, 2)), {0, 1, 0}},
        {"number", number(5.0), {1, 1, 1}},
        {"text", ResultPtr(new OVRAStringResult(&grid->connection, I18NString("0"))), {1, 1, 1}},
        {"null", empty(RESULT_NULL), {1, 0, 0}},
        {"not applicable", empty(RESULT_NOT_APPLICABLE), {1, 1, 1}},
        {"divide by zero", empty(RESULT_DIV_BY_ZERO), {1, 1, 1}},
        {"overflow", empty(RESULT_OVERFLOW), {1, 1, 1}},
        {"not authorised", empty(RESULT_NOT_AUTHORISED), {1, 1, 1}},
        {"error", empty(RESULT_ERROR), {1, 1, 1}},
    };
    // In the order of the kept columns: zeros, nulls, both.
    const uint32_t flags[3] = {2, 1, 3};
    for (const Case& c : cases)
        for (int t = 0; t < 3; ++t) {
            // A fresh edge for each value and type, because a mark left by an earlier cell would
            // make Suppress answer 1.
            const auto edge = Edge(10, flags[t]);
            edge->First();
            // Moves to row 1, so the expected bit shows that the mark follows the current row and
            // not simply the first one.
            edge->Next();
            EXPECT_EQ(edge->Suppress(c.value), c.kept[t]) << c.name << " flags " << flags[t];
            EXPECT_EQ(Bits(edge->GetResultFlags()), c.kept[t] ? "0100000000" : "0000000000") << c.name;
            // A value that these flags would suppress on an unmarked row: a null where bit 0 is
            // set, otherwise a zero.
            const ResultPtr suppressible = flags[t] & 1 ? empty(RESULT_NULL) : number(0.0);
            if (c.kept[t]) {
                EXPECT_EQ(edge->Suppress(suppressible), 1) << "a marked row stays marked";
            }
        }
}

TEST_F(SuppressEdgeTest, OutsideTheWindowNoCellIsDecided) {
    MakeEdge(300, 3, 10);
    const auto empty = [&](uint32_t state) { return ResultPtr(grid->query->AllocateEmptyResult(state)); };
    const auto edge = Edge(20);
    edge->SetCurrentChunkType(CHUNK_I);
    edge->First();
    EXPECT_EQ(edge->Suppress(empty(RESULT_NULL)), 1);
    EXPECT_EQ(edge->GetResultFlagsCount(), 0u);
}

TEST_F(SuppressEdgeTest, MisusesAreInternalErrors) {
    MakeEdge(300, 3, 10);
    const auto edge = Edge(20);
    // Chunk types run from 0 to 2, so 3 is the first invalid one.
    EXPECT_EQ(InternalErrorOf([&] { edge->SetCurrentChunkType(3); }), "OVRASuppressEdge::SetCurrentChunkType");
    edge->SetCurrentChunkType(CHUNK_O);
    edge->First();
    EXPECT_EQ(InternalErrorOf([&] { edge->IsResult(); }), "OVRASuppressEdge::IsResult");
    EXPECT_EQ(InternalErrorOf([&] { edge->SetResult(); }), "OVRASuppressEdge::SetResult");
    edge->SetCurrentChunkType(CHUNK_M);
    // The empty loop runs the cursor past the last row, so that there is no current row to push.
    for (edge->First(); edge->IsValid(); edge->Next()) {}
    const size_t height = grid->query->GetDomainStack().size();
    EXPECT_EQ(InternalErrorOf([&] { edge->PushQueryDomain(grid->query.get()); }), "OVRASuppressEdge::PushQueryDomain");
    // The error must come before anything is pushed, or the caller's stack would be left
    // unbalanced.
    EXPECT_EQ(grid->query->GetDomainStack().size(), height);
    // Without suppression there is no window to read.
    const auto none = Edge(20, 0);
    none->SetCurrentChunkType(CHUNK_M);
    EXPECT_EQ(InternalErrorOf([&] { none->IsResult(); }), "OVRASuppressEdge::IsResult");
}

TEST_F(SuppressEdgeTest, TheWalkPushesTheRowsOfTheCurrentChunk) {
    MakeEdge(300, 3, 10);
    const auto edge = Edge(20);
    edge->SetCurrentChunkType(CHUNK_O);
    std::vector<std::string> names;
    // Three names are enough to show that the walk starts at row 138, after the window of 128 rows
    // from row 10.
    for (edge->First(); edge->IsValid() && names.size() < 3; edge->Next()) {
        edge->PushQueryDomain(grid->query.get());
        I18NString name;
        grid->query->GetDomainStackMember(0)->GetName(name);
        names.push_back(name.toUtf8());
        // Each row pushes one member; without this pop, position 0 would not stand for the row
        // just pushed.
        grid->query->PopQueryDomains(1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"r138", "r139", "r140"}));
}

TEST_F(SuppressEdgeTest, TracesGoToTheDebugLogNotToStandardOutput) {
    auto sink = std::make_shared<TRZMemoryLogSink>();
    TRZLog::setSink("VOSK", "DataQuery.Suppress", sink);
    MakeEdge(300, 3, 10);
    const auto edge = Edge(20);
    testing::internal::CaptureStdout();
    edge->DumpEdge();
    // Each number packs one chunk type per edge in two bits, the first edge highest: 6 is binary
    // 01 10, which prints as MO, and 9 is 10 01, which prints as OM.
    OVRASuppressEdge::PrintOrderedSpec({1, 4, 5, 6, 9}, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The sink is set on the logger, not on this test, so it is detached here to keep later traces
    // out; the entries stay readable through the local pointer.
    TRZLog::setSink("VOSK", "DataQuery.Suppress", nullptr);
    std::vector<std::string> lines;
    for (const TRZLogEntry& entry : sink->entries()) lines.push_back(entry.text.toUtf8());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Edge 0 rows 300 zcMark 10 type 3 mark 10 requested 20 chunk M result 128/0 (128) I 0+10 "
                         "M 10+128 O 138+162",
                         "IM", "MI", "MM", "MO", "OM"}));
    EXPECT_EQ(edge->GetCurrentChunkType(), CHUNK_M) << "the current chunk stays";
}

}  // namespace
