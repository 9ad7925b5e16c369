// The edge iterator over edges of the in-memory cube: the rows of edges of one to three
// dimensions with repeated tuples, levels and a parent-child hierarchy, each row's member,
// rowset, ordinals, detail row and cell coordinate; backward sweeps against forward ones
// in windows at and inside the edge, with and without context positions; moves to rows
// and to the ends; row counts; cancel in a move; and rowset ids the edge does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/IteratorFixture.h"
#include "foundation/OVRAMessages.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "host/HXWQuery.h"
#include "support/RaisedError.h"

namespace {

using namespace iteratortest;

//! The current row: "name rowset row (ordinal) (ancestor) detail cell".
std::string Row(OVRAEdgeIterator& rows) {
    VKColumnValue record;
    rows.GetColumn(0, &record);  // the member's unique name, of which its own name is kept
    std::string name = record.value ? static_cast<const I18NString*>(record.value)->toUtf8() : "none";
    name = name.substr(name.rfind('[') + 1);
    if (!name.empty() && name.back() == ']') name.pop_back();
    const VKOrdinal ordinal = rows.GetOrdinal();
    const VKOrdinal ancestor = rows.GetAncestorOrdinal();
    return name + " " + std::to_string(rows.GetRowsetId()) + " " + std::to_string(rows.GetRowNumber()) +
           " (" + std::to_string(ordinal.rowsetId) + "," + std::to_string(ordinal.ordinal) + ") (" +
           std::to_string(ancestor.rowsetId) + "," + std::to_string(ancestor.ordinal) + ") " +
           std::to_string(rows.GetDetailRowNumber()) + " " + std::to_string(rows.GetCellCoordinate());
}

//! Every row from the current one on, stepping forward.
std::vector<std::string> Forward(OVRAEdgeIterator& rows) {
    std::vector<std::string> seen;
    do seen.push_back(Row(rows));
    while (rows.Next());
    return seen;
}

//! Every row from the current one back, stepping backward, in forward order.
std::vector<std::string> Backward(OVRAEdgeIterator& rows) {
    std::vector<std::string> seen;
    do seen.push_back(Row(rows));
    while (rows.Previous());
    std::reverse(seen.begin(), seen.end());
    return seen;
}

class EdgeIterator : public IteratorTest {
protected:
    //! The rows edge over `tuples`, a slicer, and an iterator over the rows of the window
    //! from 1-based `start` on, in the host's mode (1, 1 for context positions).
    std::unique_ptr<OVRAEdgeIterator> Rows(const std::vector<std::vector<OVRAMember*>>& tuples, int32_t start = 1,
                                           int mode = 0) {
        AddEdge(Tuples(tuples), "Rows");
        AddEdge(Cross({{static_cast<OVRAMember*>(dayMembers[0])}}), "Slicer");
        Window({start, 1}, {0, 0}, mode, mode);
        return NewEdgeIterator(0);
    }
};

TEST_F(EdgeIterator, RowsOfEdgesOfOneToThreeDimensions) {
    struct Case {
        const char* name;
        std::vector<std::vector<OVRAMember*>> tuples;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"levels of one hierarchy",
         {{drinks}, {tea}, {coffee}},
         {"Drinks 0 1 (0,1) (-1,-1) 1 0", "Tea 1 2 (1,2) (0,1) 2 1",
          "Coffee 1 3 (1,3) (0,1) 3 2"}},
        {"a parent-child hierarchy has one rowset",
         {{boss}, {clerk}},
         {"Boss 0 1 (0,1) (-1,-1) 1 0", "Clerk 0 2 (0,2) (0,1) 2 1"}},
        {"two dimensions, a tuple repeated",
         {{tea, port}, {tea, town}, {coffee, port}, {coffee, port}},
         {"Tea 0 1 (0,1) (-1,-1) 0 -1", "Port 1 1 (1,1) (0,1) 1 0",
          "Town 1 2 (1,2) (0,1) 2 1", "Coffee 0 3 (0,3) (-1,-1) 0 -1",
          "Port 1 3 (1,3) (0,3) 3 2", "Port 1 4 (1,4) (0,3) 4 3"}},
        {"three dimensions, levels and parent-child",
         {{drinks, land, boss}, {tea, land, boss}, {tea, land, clerk}, {tea, port, clerk}},
         {"Drinks 0 1 (0,1) (-1,-1) 0 -1", "Land 2 1 (2,1) (0,1) 0 -1",
          "Boss 4 1 (4,1) (2,1) 1 0", "Tea 1 2 (1,2) (0,1) 0 -1",
          "Land 2 2 (2,2) (1,2) 0 -1", "Boss 4 2 (4,2) (2,2) 2 1",
          "Clerk 4 3 (4,3) (4,2) 3 2", "Port 3 4 (3,4) (2,2) 0 -1",
          "Clerk 4 4 (4,4) (3,4) 4 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const auto rows = Rows(c.tuples);
        ASSERT_NE(rows, nullptr);
        // A new iterator stands on the innermost row of the first tuple.
        EXPECT_EQ(rows->GetCurrentDimension(), c.tuples[0].size() - 1);
        ASSERT_EQ(rows->ToFirstRow(), 1);
        EXPECT_EQ(Forward(*rows), c.rows);
        EXPECT_EQ(rows->Next(), 0);
        EXPECT_EQ(Row(*rows), c.rows.back());  // unchanged at the end
        EXPECT_EQ(Backward(*rows), c.rows);
        EXPECT_EQ(rows->Previous(), 0);
        EXPECT_EQ(Row(*rows), c.rows.front());
        ASSERT_EQ(rows->ToLastRow(), 1);
        EXPECT_EQ(Row(*rows), c.rows.back());
    }
}

TEST_F(EdgeIterator, BackwardSweepsInWindowsAndModes) {
    MemMember* tea2 = build.AddMember(item, "Tea2", drinks);
    const std::vector<std::vector<OVRAMember*>> tuples = {
        {drinks, land}, {drinks, port}, {tea, land}, {tea, port}, {tea, town}, {coffee, port}, {tea2, town}};
    struct Case {
        const char* name;
        int32_t start;
        int mode;
        size_t rows;
    };
    const Case cases[] = {
        {"mode 0 from the start", 1, 0, 11},
        {"mode 0 inside, from an outer member on", 6, 0, 4},
        {"mode 2 from the start", 1, 1, 11},
        {"mode 2 inside a run: the context positions come first", 5, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const auto rows = Rows(tuples, c.start, c.mode);
        ASSERT_NE(rows, nullptr);
        rows->ToFirstRow();
        const std::vector<std::string> forward = Forward(*rows);
        EXPECT_EQ(forward.size(), c.rows);
        EXPECT_EQ(Backward(*rows), forward);
        // Once more, with stacks the list has kept.
        EXPECT_EQ(Forward(*rows), forward);
        EXPECT_EQ(Backward(*rows), forward);
    }
}

TEST_F(EdgeIterator, ContextPositionsShowTheAncestorsOfTheWindowsFirstRow) {
    // The window starts at coffee (ordinal 2); drinks (ordinal 0) is its context position.
    const auto rows = Rows({{drinks}, {tea}, {coffee}}, 3, 1);
    ASSERT_NE(rows, nullptr);
    rows->ToFirstRow();
    EXPECT_EQ(Forward(*rows), (std::vector<std::string>{"Drinks 0 1 (0,1) (-1,-1) 1 0",
                                                        "Coffee 1 3 (1,3) (0,1) 3 2"}));
    // Goto reaches the context position, and not the tuple between it and the window.
    EXPECT_EQ(rows->Goto(0, 1), 1);
    EXPECT_EQ(Row(*rows), "Drinks 0 1 (0,1) (-1,-1) 1 0");
    EXPECT_EQ(rows->Goto(1, 2), 0);
    EXPECT_EQ(Row(*rows), "Drinks 0 1 (0,1) (-1,-1) 1 0");
    EXPECT_EQ(rows->Goto(VKOrdinal{1, 3}), 1);
    EXPECT_EQ(Row(*rows), "Coffee 1 3 (1,3) (0,1) 3 2");
}

TEST_F(EdgeIterator, GotoAndItsRefusals) {
    const auto rows = Rows({{tea, port}, {tea, town}, {coffee, port}}, 2);  // the window starts at (tea, town)
    ASSERT_NE(rows, nullptr);
    const std::string start = Row(*rows);
    struct Move {
        const char* name;
        int32_t rowset;
        int32_t ordinal;
        int answer;
        std::string row;  //!< empty: unchanged
    };
    const Move moves[] = {
        {"ordinal 0", 1, 0, 0, ""},
        {"before the window, no context position", 1, 1, 0, ""},
        {"past the window", 1, 4, 0, ""},
        {"a negative ordinal", 1, -3, 0, ""},
        {"a rowset of -1", -1, 2, 0, ""},
        {"a rowset past the edge's", 2, 2, 0, ""},
        {"a large rowset", 1 << 30, 2, 0, ""},
        {"the outer row of the last tuple", 0, 3, 1, "Coffee 0 3 (0,3) (-1,-1) 0 -1"},
        {"the inner row of the first", 1, 2, 1, "Town 1 2 (1,2) (0,1) 2 1"},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        const std::string before = Row(*rows);
        EXPECT_EQ(rows->Goto(move.rowset, move.ordinal), move.answer);
        EXPECT_EQ(Row(*rows), move.row.empty() ? before : move.row);
    }
    // The other operations that take a rowset id do nothing with one the edge does not have.
    I18NString name;
    for (const int32_t rowset : {-1, 2, 1 << 30}) {
        EXPECT_EQ(rows->GetAncestorUniqueName(rowset, name), 0);
        rows->UncachePosition(VKOrdinal{rowset, 2});
    }
    EXPECT_EQ(name, I18NString());
    EXPECT_EQ(Row(*rows), "Town 1 2 (1,2) (0,1) 2 1");
}

TEST_F(EdgeIterator, RowCountsOfTheOutermostRowset) {
    const auto rows = Rows({{drinks, port}, {tea, port}, {tea, town}, {coffee, port}, {coffee, town}, {tea, port}});
    ASSERT_NE(rows, nullptr);
    // Drinks' rowset: one run; the items' rowset: tea, coffee, tea again.
    EXPECT_EQ(rows->GetNumRows(), 1);
    std::vector<int32_t> counts;
    rows->ToFirstRow();
    do counts.push_back(rows->GetNumRows());
    while (rows->Next());
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 1, 3, 3, 3, 3, 3, 3, 3, 3}));
    // The window's end bounds the count.
    Fresh();
    const auto shorter = Rows({{drinks, port}, {tea, port}, {coffee, port}, {tea, port}});
    (void)shorter;
    Window({1, 1}, {3, 0});
    const auto window = NewEdgeIterator(0);
    window->Goto(0, 2);
    EXPECT_EQ(window->GetNumRows(), 2);
}

TEST_F(EdgeIterator, TheSameTupleTwiceReplacesTheInnermostRow) {
    const auto rows = Rows({{tea}, {tea}});
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(Forward(*rows),
              (std::vector<std::string>{"Tea 0 1 (0,1) (-1,-1) 1 0", "Tea 0 2 (0,2) (-1,-1) 2 1"}));
    EXPECT_EQ(rows->GetStackList().Front()->item->Size(), 1u);
}

TEST_F(EdgeIterator, EveryHostCallMakesItsQueryCurrent) {
    const auto rows = Rows({{tea, port}, {tea, town}});
    CellQuery other(&connection);
    VKColumnValue record;
    std::vector<VKColumnValue*> records{&record};
    I18NString name;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"next", [&] { rows->Next(); }},
        {"previous", [&] { rows->Previous(); }},
        {"goto", [&] { rows->Goto(1, 1); }},
        {"goto by ordinal", [&] { rows->Goto(VKOrdinal{1, 2}); }},
        {"first", [&] { rows->ToFirstRow(); }},
        {"last", [&] { rows->ToLastRow(); }},
        {"rows", [&] { rows->GetNumRows(); }},
        {"row number", [&] { rows->GetRowNumber(); }},
        {"rowset", [&] { rows->GetRowsetId(); }},
        {"detail", [&] { rows->GetDetailRowNumber(); }},
        {"ordinal", [&] { rows->GetOrdinal(); }},
        {"ancestor ordinal", [&] { rows->GetAncestorOrdinal(); }},
        {"cell coordinate", [&] { rows->GetCellCoordinate(); }},
        {"switches", [&] { rows->SetColumnProperties(VKColumnValue::ColumnProperties{}); }},
        {"column", [&] { rows->GetColumn(0, &record); }},
        {"all columns", [&] { rows->GetAllColumns(records); }},
        {"cache", [&] { rows->CachePosition(); }},
        {"uncache", [&] { rows->UncachePosition(VKOrdinal{1, 1}); }},
        {"ancestor name", [&] { rows->GetAncestorUniqueName(0, name); }},
    };
    for (const auto& [label, call] : calls) {
        SCOPED_TRACE(label);
        connection.SetQuery(&other);
        call();
        EXPECT_EQ(connection.GetQuery(), &Query());
    }
    connection.SetQuery(&Query());
}

//! Cancel in Goto, with the connection's setting configured as `value` (null: not at all).
class CancelInGoto : public EdgeIterator {
protected:
    void TearDown() override { HXWDispatcher::SetConfiguration(nullptr); }
    Raised CancelledGoto(const char* value) {
        if (value) {
            const std::string xml = std::string("<Configuration><ProviderDetails name=\"") + MemConnection::PROVIDER +
                                    "\"><Parameter name=\"CancelSupportedForGoto\" value=\"" + value +
                                    "\"/></ProviderDetails></Configuration>";
            HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size()));
        }
        const auto rows = Rows({{tea, port}, {tea, town}});
        static_cast<HXWQuery&>(Query()).Cancel();
        Raised raised = RaisedBy([&] { EXPECT_EQ(rows->Goto(1, 2), 1); });
        return raised;
    }
};

TEST_F(CancelInGoto, OnRaisesTheHostsCancel) {
    const Raised raised = CancelledGoto("true");
    EXPECT_EQ(raised.code, OVRAMsg::CANCEL_CODE);
    EXPECT_EQ(raised.message, OVRAMsg::CancelMsg);
}

TEST_F(CancelInGoto, MissingIsOn) {
    const Raised raised = CancelledGoto(nullptr);
    EXPECT_EQ(raised.code, OVRAMsg::CANCEL_CODE);
    EXPECT_EQ(raised.message, 0xa2d44ff0u);
}

TEST_F(CancelInGoto, OffLetsTheMoveProceed) { EXPECT_EQ(CancelledGoto("false").code, 0); }

}  // namespace
