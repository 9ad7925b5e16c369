// The cell iterator over windows of the in-memory cube: the order of cells and every move
// with and without a default value, the cells a default value keeps back and what is
// evaluated for it, the look-ahead over null stored cells, the null context, a failing
// cell, the columns by value kind and the host's switches, the format log line, edge
// coordinates by name, and the internal errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/IteratorFixture.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "support/ProgramBuilder.h"
#include "support/RaisedError.h"
#include "util/VOSKI18Nres.h"

namespace {

using namespace iteratortest;

// Tests of the cell iterator on a small cube. A test adds its edges, stores values or replaces the
// adapter's answer, sets a window and then takes an iterator, in that order, because the iterator
// starts on the first cell it delivers and may evaluate cells to find it. The helpers below turn
// moves into table rows, so that a test reads as one walk with the answer, place and number
// expected after each step. The adapter's count of read cells, `Cells().cells`, shows what a move
// cost.
class CellIterator : public IteratorTest {
protected:
    //! A 3 x 2 window: three days across, tea and coffee down, the land as slicer, with the
    //! values `values` stored in iteration order (NaN: nothing stored).
    void ThreeByTwo(const std::vector<double>& values) {
        // The edge added first varies fastest, and `Where` prints it first: "1,0" is the second
        // day in the tea row. The slicer holds a single tuple and does not appear among the
        // coordinates.
        AddEdge(Cross({Days(3)}), "Columns");
        AddEdge(Cross({{tea, coffee}}), "Rows");
        AddEdge(Cross({{land}}), "Slicer");
        // `i % 3` picks the day and `i < 3` the row: index 4 is the second day with coffee, place
        // "1,1". NaN differs from itself, so it fails the comparison and is not stored. A vector
        // shorter than six leaves the remaining cells without a value too.
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == values[i]) Store({static_cast<MemMember*>(dayMembers[i % 3]), i < 3 ? tea : coffee}, values[i]);
    }
    //! A move of the host and what it should leave.
    struct Move {
        const char* name;
        std::function<int(IVKCellIterator&)> call;
        // 1 when the move was made, 0 when it was refused and the iterator stayed where it was.
        int answer;
        std::string where;  //!< tuple ordinals after the move
        // Counts from 1, while `To` counts from 0: after `To(4)` the number is 5.
        int32_t number;     //!< GetRowNumber after the move
    };
    // Runs the moves in turn on one iterator, so a row's expectation builds on the place the row
    // before it left. A failed row does not end the walk, and the rows after it may then fail as a
    // consequence: look at the first failure. `edges` is the number of coordinates to print.
    void Play(IVKCellIterator& cells, const std::vector<Move>& moves, int edges) {
        for (const Move& move : moves) {
            SCOPED_TRACE(move.name);
            EXPECT_EQ(move.call(cells), move.answer);
            EXPECT_EQ(Where(cells, edges), move.where);
            EXPECT_EQ(cells.GetRowNumber(), move.number);
        }
    }
    static std::function<int(IVKCellIterator&)> Next() {
        return [](IVKCellIterator& c) { return c.Next(); };
    }
    static std::function<int(IVKCellIterator&)> Previous() {
        return [](IVKCellIterator& c) { return c.Previous(); };
    }
    // Goes to a cell by its zero-based number among the delivered cells, which with a default
    // value are fewer than the cells of the window.
    static std::function<int(IVKCellIterator&)> To(int32_t number) {
        return [number](IVKCellIterator& c) { return c.Goto(number); };
    }
    // The lambda keeps its own copy of the vector, so the pointer it passes stays valid for the
    // call. The pointer carries no length: give one coordinate for each edge that can move,
    // counted from the start of the edge and not of the window.
    static std::function<int(IVKCellIterator&)> At(std::vector<int32_t> coordinates) {
        return [coordinates](IVKCellIterator& c) { return c.Goto(coordinates.data()); };
    }
    static std::function<int(IVKCellIterator&)> First() {
        return [](IVKCellIterator& c) { return c.ToFirstRow(); };
    }
    static std::function<int(IVKCellIterator&)> Last() {
        return [](IVKCellIterator& c) { return c.ToLastRow(); };
    }
};

// Without a default value a cell's number follows from its place: row * 3 + column + 1, so (1, 1)
// is number 5. The refused moves, at both ends and outside the window, must leave place and number
// alone.
TEST_F(CellIterator, OrderAndMovesWithoutADefaultValue) {
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    WholeWindow();
    const auto cells = NewCellIterator();
    ASSERT_NE(cells, nullptr);
    // The first entry makes no move and just returns 1, so that the place and number the iterator
    // starts with are checked as well.
    Play(*cells,
         {
             {"handed out on the first cell", [](IVKCellIterator&) { return 1; }, 1, "0,0", 1},
             {"next", Next(), 1, "1,0", 2},
             {"next", Next(), 1, "2,0", 3},
             {"next wraps onto the second row", Next(), 1, "0,1", 4},
             {"next", Next(), 1, "1,1", 5},
             {"next", Next(), 1, "2,1", 6},
             {"next at the end stays", Next(), 0, "2,1", 6},
             {"previous", Previous(), 1, "1,1", 5},
             {"cell 4", To(4), 1, "1,1", 5},
             {"cell 0", To(0), 1, "0,0", 1},
             {"previous at the first stays", Previous(), 0, "0,0", 1},
             {"cell 5, the last", To(5), 1, "2,1", 6},
             {"cell 6 is past the end", To(6), 0, "2,1", 6},
             {"cell -1", To(-1), 0, "2,1", 6},
             {"coordinates (2, 0)", At({2, 0}), 1, "2,0", 3},
             {"coordinates outside the window", At({3, 0}), 0, "2,0", 3},
             {"coordinates below the window", At({-1, 0}), 0, "2,0", 3},
             {"first", First(), 1, "0,0", 1},
             {"last", Last(), 1, "2,1", 6},
         },
         2);
    EXPECT_EQ(cells->GetNumRows(), 6);
    // Nothing was read: no cell was evaluated.
    EXPECT_EQ(Cells().cells, 0);
    // The walk ended on the last cell, so this reads the 6 stored at (2, 1), and the count of
    // evaluated cells goes from 0 to 1.
    EXPECT_EQ(Value(*cells), "6");
    EXPECT_EQ(Cells().cells, 1);
}

// A window that starts inside two of its edges. Coordinates keep the ordinals of the edge while
// numbers count inside the window: (page - 1) * 4 + row * 2 + (column - 1) + 1, so (2, 0, 2) is 4
// + 0 + 1 + 1 = 6.
TEST_F(CellIterator, MovesInAWindowInsideThreeEdges) {
    AddEdge(Cross({Days(4)}), "Columns");
    AddEdge(Cross({{tea, coffee}}), "Rows");
    AddEdge(Cross({Days(3, 4)}), "Pages");
    AddEdge(Cross({{land}}), "Slicer");
    // Days 2 and 3 across, both rows, pages 2 and 3 (ordinals 1 and 2).
    Window({2, 1, 2, 1}, {2, 0, 2, 0});
    const auto cells = NewCellIterator();
    ASSERT_NE(cells, nullptr);
    // Coordinate 0 on the first edge exists on the edge but lies before the window, so going there
    // is refused like a place that does not exist.
    Play(*cells,
         {
             {"first cell", [](IVKCellIterator&) { return 1; }, 1, "1,0,1", 1},
             {"next", Next(), 1, "2,0,1", 2},
             {"next wraps the first edge", Next(), 1, "1,1,1", 3},
             {"next wraps two edges", Next(), 1, "2,1,1", 4},
             {"next", Next(), 1, "1,0,2", 5},
             {"cell 7", To(7), 1, "2,1,2", 8},
             {"next at the end", Next(), 0, "2,1,2", 8},
             {"previous wraps back", To(4), 1, "1,0,2", 5},
             {"previous", Previous(), 1, "2,1,1", 4},
             {"coordinates", At({2, 0, 2}), 1, "2,0,2", 6},
             {"a coordinate before the window", At({0, 0, 2}), 0, "2,0,2", 6},
             {"last", Last(), 1, "2,1,2", 8},
         },
         3);
    // Two days, two rows and two pages: 2 * 2 * 2 = 8.
    EXPECT_EQ(cells->GetNumRows(), 8);
    EXPECT_EQ(Cells().cells, 0);
}

// With a default value, numbers count the delivered cells: (0, 0), (2, 0), (0, 1) and (2, 1) are 1
// to 4, and the two cells holding 0 get no number.
TEST_F(CellIterator, ADefaultValueKeepsItsCellsBack) {
    // Default 0 over 5, 0, 7 / nothing, 0, 9: the cells 5, 7, null and 9 are delivered.
    ThreeByTwo({5, 0, 7, NAN, 0, 9});
    // Set before the iterator is made, because finding the first cell to deliver already compares
    // values with it.
    Cells().SetDefaultValue(new OVRANumericResult(&connection, 0, 0));
    WholeWindow();
    const auto cells = NewCellIterator();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(Cells().cells, 1);  // the first cell had to be evaluated to be delivered
    // Moves by number and by coordinates treat a kept-back cell differently. `To` counts past it,
    // so number 1 is (2, 0). Coordinates that name it, here (1, 1), are accepted and lead forward
    // to the next delivered cell, (2, 1).
    Play(*cells,
         {
             {"first cell", [](IVKCellIterator&) { return 1; }, 1, "0,0", 1},
             {"next passes over the default", Next(), 1, "2,0", 2},
             {"a null cell is delivered beside a default of 0", Next(), 1, "0,1", 3},
             {"next", Next(), 1, "2,1", 4},
             {"next at the end", Next(), 0, "2,1", 4},
             {"previous passes over the default", Previous(), 1, "0,1", 3},
             {"cell 1 by walking", To(1), 1, "2,0", 2},
             {"cell 4 is past the end", To(4), 0, "2,0", 2},
             {"coordinates of a default cell go on to the next delivered", At({1, 1}), 1, "2,1", 4},
             {"coordinates of a delivered cell", At({0, 1}), 1, "0,1", 3},
             {"first", First(), 1, "0,0", 1},
             {"last", Last(), 1, "2,1", 4},
         },
         2);
    // Six cells less the two that equal the default. Counting does not move the iterator: the next
    // line still reads the 9 of the last cell.
    EXPECT_EQ(cells->GetNumRows(), 4);
    EXPECT_EQ(Value(*cells), "9");
}

// The same stored values under two defaults, to show that null and 0 are different values and that
// a default is compared with results of another kind.
TEST_F(CellIterator, NullCellsBesideANullOrAValueDefault) {
    struct Row {
        const char* name;
        bool nullDefault;
        std::vector<std::string> delivered;
    };
    // Stored are 5, nothing, 0 in the tea row and nothing, 'abc', nothing in the coffee row. A
    // null default holds back the three empty cells and keeps the 0. No cell equals 7, so the
    // second default delivers all six.
    const Row rows[] = {
        {"a null default keeps null cells back", true, {"0,0=5", "2,0=0", "1,1='abc'"}},
        {"a default of 7 delivers them", false, {"0,0=5", "1,0=null", "2,0=0", "0,1=null", "1,1='abc'", "2,1=null"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Comes first in each case, since `ThreeByTwo` adds edges and the case before has already
        // added its own.
        Fresh();
        ThreeByTwo({5, NAN, 0});
        Store({static_cast<MemMember*>(dayMembers[1]), coffee}, "abc");  // a text beside a numeric default
        Cells().SetDefaultValue(row.nullDefault ? connection.NullResult()
                                                : BRNSmartPointer<OVRAResult>(new OVRANumericResult(&connection, 7, 0)));
        WholeWindow();
        const auto cells = NewCellIterator();
        ASSERT_NE(cells, nullptr);
        std::vector<std::string> delivered;
        // The iterator already stands on the first delivered cell, so the loop reads before it
        // moves. Calling `Next` first would lose that cell.
        do delivered.push_back(Where(*cells, 2) + "=" + Value(*cells));
        while (cells->Next());
        EXPECT_EQ(delivered, row.delivered);
        EXPECT_EQ(cells->GetNumRows(), static_cast<int32_t>(row.delivered.size()));
        // Comparing the text 'abc' with the numeric default 7 simply finds them different and
        // leaves no message with the query.
        EXPECT_TRUE(Query().GetMessageRecords().empty());
    }
}

// Of the 800 cells, those whose index row * 40 + column divides by 3 hold the default: 267 of
// them, 0 to 798. That leaves 533 to deliver.
TEST_F(CellIterator, CheckpointsKeepCellNumbersOfLongWalks) {
    // 40 x 20 cells, every third one the default: cell numbers far apart, found by walking
    // from the nearest checkpoint, must be those of a walk from the start.
    std::vector<OVRAMember*> rows;
    for (int i = 0; i < 20; ++i) rows.push_back(build.AddMember(item, "Item" + std::to_string(i), drinks));
    std::vector<OVRAMember*> columns;
    for (int i = 0; i < 40; ++i) columns.push_back(build.AddMember(city, "City" + std::to_string(i), land));
    Fresh();
    AddEdge(Cross({columns}), "Columns");
    AddEdge(Cross({rows}), "Rows");
    // The cities on the columns are children of `land`, so this test takes its slicer from
    // elsewhere instead of using `land` as the others do.
    AddEdge(Cross({{boss}}), "Slicer");
    // The places of the delivered cells in iteration order, columns inside rows, so that an index
    // into this list is the zero-based cell number to ask for.
    std::vector<std::string> expected;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 40; ++c) {
            const int value = (r * 40 + c) % 3 == 0 ? 0 : r * 40 + c;
            Store({static_cast<MemMember*>(columns[c]), static_cast<MemMember*>(rows[r])}, value);
            if (value) expected.push_back(std::to_string(c) + "," + std::to_string(r));
        }
    Cells().SetDefaultValue(new OVRANumericResult(&connection, 0, 0));
    WholeWindow();
    const auto cells = NewCellIterator();
    ASSERT_NE(cells, nullptr);
    const int32_t total = static_cast<int32_t>(expected.size());
    EXPECT_EQ(cells->GetNumRows(), total);
    // Long and short jumps in both directions, starting from the last cell. Number 300, for
    // example, is the cell with index 451, at place "11,11". The last entry, `total`, is one past
    // the end and must be refused.
    for (const int32_t number : {total - 1, 3, 300, 299, 511, 257, 256, 0, 520, total}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(cells->Goto(number), number < total ? 1 : 0);
        if (number >= total) continue;
        EXPECT_EQ(Where(*cells, 2), expected[static_cast<size_t>(number)]);
        EXPECT_EQ(cells->GetRowNumber(), number + 1);
    }
    // A cell reached by its coordinates gets its number by walking.
    ASSERT_EQ(cells->Goto(std::vector<int32_t>{5, 12}.data()), 1);
    // Place (5, 12) has index 12 * 40 + 5 = 485. Of the indexes below it, 162 divide by 3, which
    // leaves 323 delivered cells before it, so its row number is 324.
    const auto place = std::find(expected.begin(), expected.end(), "5,12");
    EXPECT_EQ(cells->GetRowNumber(), place - expected.begin() + 1);
}

// When no default can hold a cell back, places, numbers and counts need no values. Adapter reads
// are expensive for a large cube, so moving alone must not cause them.
TEST_F(CellIterator, WithoutADefaultNothingIsEvaluatedUntilRead) {
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    WholeWindow();
    const auto cells = NewCellIterator();
    ASSERT_NE(cells, nullptr);
    while (cells->Next()) {
    }
    cells->Goto(3);
    cells->Goto(std::vector<int32_t>{1, 1}.data());
    cells->GetNumRows();
    cells->GetRowNumber();
    cells->ToLastRow();
    EXPECT_EQ(Cells().cells, 0);
    EXPECT_EQ(Value(*cells), "6");
    // A second read of the same cell uses the result of the first, so the count stays at 1.
    EXPECT_EQ(Value(*cells), "6");  // read once
    EXPECT_EQ(Cells().cells, 1);
}

// When a stored cell is null, the cells of the rows right below it that are its descendants are
// taken as null without asking the adapter. The test counts adapter reads and skipped cells for a
// plain run of descendants and for one that a calculated row interrupts.
TEST_F(CellIterator, LookAheadSkipsTheRowsUnderANullStoredCell) {
    MemHierarchy* fruits = build.AddHierarchy(build.AddDimension("Fruit"), "Fruits", MEM_MULTI_ROOT);
    MemLevel* kind = build.AddLevel(fruits, "Kind");
    MemLevel* sort = build.AddLevel(fruits, "Sort");
    MemMember* citrus = build.AddMember(kind, "Citrus");
    MemMember* lemon = build.AddMember(sort, "Lemon", citrus);
    MemMember* lime = build.AddMember(sort, "Lime", citrus);
    MemMember* berry = build.AddMember(kind, "Berry");
    MemMember* cherry = build.AddMember(sort, "Cherry", berry);
    struct Row {
        const char* name;
        bool calculatedRow;  //!< a calculated member of citrus after lemon
        int evaluated;  //!< cells the adapter reads
        uint64_t skipped;
        std::vector<std::string> values;
    };
    // Rows citrus, lemon, (extra,) lime, berry, cherry; two days across; citrus null on D1,
    // so the cells of lemon and lime on D1 are null without being read.
    const Row rows[] = {
        {"the children of a null row are skipped", false, 8, 2, {"null", "1", "null", "2", "null", "3", "4", "5", "6", "7"}},
        // The adapter does not count it among citrus's descendants: it is read (by its own
        // program, not the adapter), and ends the run.
        {"a calculated row is read and ends the run", true, 9, 1,
         {"null", "1", "null", "2", "null", "null", "null", "3", "4", "5", "6", "7"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        // The parent stands directly before its children, because the skipping works on the rows
        // that follow the null cell.
        std::vector<OVRAMember*> down{citrus, lemon, lime, berry, cherry};
        // Declared outside the branch, so that the calculated member lives until the end of the
        // case: `down` holds plain pointers and does not keep it alive.
        BRNSmartPointer<OVRACalculatedMember> extra;
        if (row.calculatedRow) {
            extra = new OVRACalculatedMember(&Query(), "Extra", 0, 1, BRNSmartPointer<OVRAElement>(citrus));
            extra->FinalizeConstruction(0, 0, AddCode(Query(), {OP_state, RESULT_NULL, OP_return}));  // a null value
            // Position 2 is between lemon and lime. Lemon is still skipped, but lime comes after
            // the end of the run and is read, although it gives null as well.
            down.insert(down.begin() + 2, extra->MemberPtr());
        }
        AddEdge(Cross({Days(2)}), "Columns");
        AddEdge(Cross({down}), "Rows");
        AddEdge(Cross({{land}}), "Slicer");
        MemMember* d1 = static_cast<MemMember*>(dayMembers[0]);
        MemMember* d2 = static_cast<MemMember*>(dayMembers[1]);
        // Nothing is stored for D1 with citrus. That missing value is the null the look-ahead
        // starts from.
        Store({d2, citrus}, 1);
        Store({d2, lemon}, 2);
        Store({d1, lemon}, 99);  // under the null citrus cell: never read
        Store({d2, lime}, 3);
        Store({d1, berry}, 4);
        Store({d2, berry}, 5);
        Store({d1, cherry}, 6);
        Store({d2, cherry}, 7);
        WholeWindow();
        // Two edges and a slicer give flag 1 here. With a single edge and the slicer the flag is
        // 0, as the next test shows, and nothing is skipped.
        EXPECT_EQ(partial->GetCellFlag(), 1);
        // The counters are static and keep running across iterators, so just the difference means
        // anything. The first reading is taken before the iterator is made, so that nothing it
        // skips is missed.
        uint64_t nulls = 0, stored = 0, skippedBefore = 0, skippedAfter = 0;
        OVRACellIterator::GetCellCounts(nulls, stored, skippedBefore);
        const auto cells = NewCellIterator();
        ASSERT_NE(cells, nullptr);
        std::vector<std::string> values;
        do values.push_back(Value(*cells));
        while (cells->Next());
        // Had the adapter's value been read for lemon on D1, 99 would stand here in place of the
        // third entry, null.
        EXPECT_EQ(values, row.values);
        EXPECT_EQ(Cells().cells, row.evaluated);
        OVRACellIterator::GetCellCounts(nulls, stored, skippedAfter);
        EXPECT_EQ(skippedAfter - skippedBefore, row.skipped);
    }
}

// `drinks` has no stored value and is the parent of tea, much like citrus above, yet tea's 99 must
// be delivered and all three cells read.
TEST_F(CellIterator, WindowsOfTwoEdgesSkipNothing) {
    AddEdge(Cross({{drinks, tea, coffee}}), "Rows");
    AddEdge(Cross({{land}}), "Slicer");
    Store({tea}, 99);
    WholeWindow();
    EXPECT_EQ(partial->GetCellFlag(), 0);
    const auto cells = NewCellIterator();
    std::vector<std::string> values;
    do values.push_back(Value(*cells));
    while (cells->Next());
    EXPECT_EQ(values, (std::vector<std::string>{"null", "99", "null"}));
    EXPECT_EQ(Cells().cells, 3);
}

TEST_F(CellIterator, TheNullContextMakesEveryCellNull) {
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    // With this flag set the adapter is not asked at all, although six values are stored: the
    // count stays 0 in both halves of the test.
    Cells().SetNullContextFlag(1);
    Cells().SetDefaultValue(connection.NullResult());
    WholeWindow();
    // Every cell is null, and a null default keeps them all back.
    EXPECT_EQ(NewCellIterator(), nullptr);
    EXPECT_EQ(Cells().cells, 0);

    // The second half has the same flag but no default, so the null cells are delivered, and an
    // iterator is handed out.
    Fresh();
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    Cells().SetNullContextFlag(1);
    WholeWindow();
    const auto cells = NewCellIterator();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(Value(*cells), "null");
    EXPECT_EQ(Cells().cells, 0);
}

TEST_F(CellIterator, AFailingCellShowsItsErrorWhileTheQueryCollectsIt) {
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    // Takes the place of the stored values: a cell whose domain holds coffee records an error and
    // returns the error result, and other cells give 1.
    Cells().answer = [&](const std::vector<MemberPtr>& domain) -> ResultPtr {
        for (const MemberPtr& member : domain)
            if (member.get() == coffee) {
                Query().QueryError(OVRAMsg::INTERNAL_ERROR_CODE + 1, 0x99d00002, "Test::Cell");
                return connection.ErrorResult();
            }
        return new OVRANumericResult(&connection, 1, 0);
    };
    WholeWindow();
    const auto cells = NewCellIterator();
    ASSERT_EQ(cells->Goto(4), 1);
    // Taken before the read, so that the checks below show the evaluation put back every domain it
    // pushed, after an error result and after an exception alike.
    const size_t height = Query().GetDomainStack().size();
    EXPECT_EQ(Value(*cells), "state 32");
    // The error is kept as a message, and the query itself does not count as failed, so the host
    // can go on reading other cells.
    EXPECT_EQ(Query().HasErrors(), 0);
    ASSERT_EQ(Query().GetMessageRecords().size(), 1u);
    EXPECT_EQ(Query().GetMessageRecords()[0].code, OVRAMsg::INTERNAL_ERROR_CODE + 1);
    EXPECT_EQ(Query().GetDomainStack().size(), height);

    // An adapter that raises leaves the evaluation context as it was.
    Cells().answer = [](const std::vector<MemberPtr>&) -> ResultPtr { OVRA_INTERNAL_ERROR("Test::Raise"); };
    // Moves to another cell, because the value of cell 4 has already been read and would not be
    // asked for again.
    ASSERT_EQ(cells->Goto(5), 1);
    EXPECT_EQ(InternalErrorOf([&] { Value(*cells); }), "Test::Raise");
    EXPECT_EQ(Query().GetDomainStack().size(), height);
}

TEST_F(CellIterator, EdgeCoordinatesByIndexAndName) {
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    WholeWindow();
    const auto cells = NewCellIterator();
    ASSERT_EQ(cells->Goto(4), 1);
    EXPECT_EQ(cells->GetEdgeCoordinate(I18NString("Columns")), 1);
    EXPECT_EQ(cells->GetEdgeCoordinate(I18NString("Rows")), 1);
    // The iterator stands on (1, 1), so a 0 cannot be the coordinate of either moving edge. Index
    // 2 is the slicer, and 3 is past the last edge.
    for (const int32_t index : {-1, 2, 3}) EXPECT_EQ(cells->GetEdgeCoordinate(index), 0) << index;
    // A name no edge has: 0, not the first edge's coordinate.
    ASSERT_EQ(cells->Goto(5), 1);
    // Cell 5 is at (2, 1), so an answer of 0 for an unknown name differs from both real
    // coordinates.
    EXPECT_EQ(cells->GetEdgeCoordinate(I18NString("Pages")), 0);
    EXPECT_EQ(cells->GetEdgeCoordinate(I18NString("Slicer")), 0);
}

TEST_F(CellIterator, InternalErrors) {
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    WholeWindow();
    const auto cells = NewCellIterator();
    // A null window, null coordinates and a null record each raise an internal error that names
    // the operation, where using the pointer would crash.
    EXPECT_EQ(InternalErrorOf([&] { OVRACellIterator none(nullptr, 0); }), "OVRACellIterator::OVRACellIterator");
    EXPECT_EQ(InternalErrorOf([&] { cells->Goto(static_cast<const int32_t*>(nullptr)); }), "OVRACellIterator::ProviderGoto");
    EXPECT_EQ(InternalErrorOf([&] { cells->GetColumn(0, nullptr); }), "OVRACellIterator::ProviderGetColumn");

    // A value of a kind no cell may have.
    struct VariantResult : OVRANumericResult {
        using OVRANumericResult::OVRANumericResult;
        // The value is an ordinary number. The reported kind alone makes the column refuse it.
        BRNDBDatatype GetResultType() override { return BRNDB_VARIANT; }
    };
    Cells().answer = [&](const std::vector<MemberPtr>&) -> ResultPtr { return new VariantResult(&connection, 1, 0); };
    // Going to the cell does not evaluate it, as there is no default. The new answer is used first
    // by `GetColumn`, which is where the error is raised.
    ASSERT_EQ(cells->Goto(1), 1);
    VKColumnValue record;
    EXPECT_EQ(InternalErrorOf([&] { cells->GetColumn(0, &record); }), "OVRARowIterator::ProviderGetColumn()");
}

TEST_F(CellIterator, CountsOfZeroAreInternalErrors) {
    // A default that every cell equals: the walk that counts finds none.
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    WholeWindow();
    const auto cells = NewCellIterator();
    ASSERT_NE(cells, nullptr);
    Cells().SetDefaultValue(new OVRANumericResult(&connection, 0, 0));
    Cells().answer = [&](const std::vector<MemberPtr>&) -> ResultPtr { return new OVRANumericResult(&connection, 0, 0); };
    // Built directly, because `NewCellIterator` hands out null when there is no cell to deliver,
    // and this test needs an iterator in just that state.
    OVRACellIterator empty(partial.get(), 0);
    // Counting no cells is a valid answer. Asking for the last cell or for a row number has none
    // to give and raises.
    EXPECT_EQ(empty.GetNumRows(), 0);
    EXPECT_EQ(InternalErrorOf([&] { empty.ToLastRow(); }), "OVRARowIterator::ProviderToLastRow");
    EXPECT_EQ(InternalErrorOf([&] { empty.GetRowNumber(); }), "OVRACellIterator::ProviderGetRowNumber");

    // A cell whose number a walk cannot find.
    OVRACellIterator lost(partial.get(), 0);
    // The adapter changes its answers under the iterator. While it gives 1, cell (1, 1) differs
    // from the default and can be reached. Then it gives 0, so the walk that counts delivered
    // cells up to (1, 1) passes over every one and never arrives.
    Cells().answer = [&](const std::vector<MemberPtr>&) -> ResultPtr { return new OVRANumericResult(&connection, 1, 0); };
    ASSERT_EQ(lost.Goto(std::vector<int32_t>{1, 1}.data()), 1);
    Cells().answer = [&](const std::vector<MemberPtr>&) -> ResultPtr { return new OVRANumericResult(&connection, 0, 0); };
    EXPECT_EQ(InternalErrorOf([&] { lost.GetRowNumber(); }), "OVRACellIterator::ProviderGetPosition");
}

TEST_F(CellIterator, EveryHostCallMakesItsQueryCurrent) {
    ThreeByTwo({1, 2, 3, 4, 5, 6});
    WholeWindow();
    const auto cells = NewCellIterator();
    // A second query on the same connection, to be made current before each call.
    CellQuery other(&connection);
    VKColumnValue record;
    std::vector<VKColumnValue*> records{&record};
    // The calls share one iterator, and their results do not matter here: what is checked is which
    // query the connection holds afterwards.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"next", [&] { cells->Next(); }},
        {"previous", [&] { cells->Previous(); }},
        {"goto", [&] { cells->Goto(1); }},
        {"goto coordinates", [&] { cells->Goto(std::vector<int32_t>{0, 0}.data()); }},
        {"first", [&] { cells->ToFirstRow(); }},
        {"last", [&] { cells->ToLastRow(); }},
        {"rows", [&] { cells->GetNumRows(); }},
        {"row number", [&] { cells->GetRowNumber(); }},
        {"switches", [&] { cells->SetColumnProperties(VKColumnValue::ColumnProperties{}); }},
        {"column", [&] { cells->GetColumn(0, &record); }},
        {"all columns", [&] { cells->GetAllColumns(records); }},
        {"coordinate", [&] { cells->GetEdgeCoordinate(0); }},
        {"coordinate by name", [&] { cells->GetEdgeCoordinate(I18NString("Rows")); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Repeated for each call, because the call before has already brought the first query
        // back.
        connection.SetQuery(&other);
        call();
        EXPECT_EQ(connection.GetQuery(), &Query());
    }
    // If a call above fails its check, `other` is still current. It ends with this scope, so the
    // connection must not be left pointing at it.
    connection.SetQuery(&Query());
}

}  // namespace
