// A host made of the stand-in host framework reads whole results of queries over the
// in-memory cube: the dataset description, one partial dataset, every row of every edge
// with its rowset, ordinals and every column, and every cell with its value, state and
// format; then it deletes everything in its own order. The reads are compared with golden
// tables: of edges made straight from sets, over everything, for a window in the middle
// with context positions and with a suppressed edge; and of an executed request.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/IteratorFixture.h"
#include "host/HXWDescriptions.h"
#include "host/IVKDescriptions.h"
#include "query/WalkFixture.h"

namespace {

using namespace iteratortest;

//! A column record as the host shows it.
std::string Shown(const VKColumnValue& record) {
    if (record.state != 0) return "state" + std::to_string(record.state);
    if (record.dataType == BRNDB_SCALED_INTEGER) return std::to_string(*static_cast<const int32_t*>(record.value));
    if (record.dataType == BRNDB_DOUBLE) return ValueOf(record);
    if (!record.value) return "-";
    // Edge columns carry the property's own type: these hold counts and level numbers.
    for (const uint32_t number : {33u, 42u, 44u}) 
        if (record.dataType == number) return std::to_string(*static_cast<const int32_t*>(record.value));
    return static_cast<const I18NString*>(record.value)->toUtf8();
}

//! What a host reads of the result `dataset` (which it then deletes, with everything it
//! asked of it, in its own order) through a window of `starts` and `counts` in the host's
//! `mode`; `suppress` runs once the description is read.
std::vector<std::string> HostRead(IVKMasterDataset* dataset, const std::vector<int32_t>& starts,
                                  const std::vector<int32_t>& counts, int mode,
                                  const std::function<void()>& suppress = [] {}) {
    std::vector<std::string> lines;
    HXWDatasetInfo* info = dataset->GetDatasetInfo();
    std::vector<uint32_t> windowSizes;
    suppress();
    IVKPartialDataset* window = dataset->GetPartialDataset(starts, counts, windowSizes, mode, mode);
    if (!window) {
        lines.push_back("no window");
    } else {
        for (int32_t e = 0; e < info->GetNumEdges(); ++e) {
            IVKEdgeInfo* edgeInfo = info->GetEdgeInfo(e);
            lines.push_back("edge " + edgeInfo->GetName().toUtf8() + " of " +
                            std::to_string(edgeInfo->GetNumCoordinates(0)) + ", window " +
                            std::to_string(windowSizes[static_cast<size_t>(e)]));
            IVKEdgeIterator* rows = window->GetEdgeIterator(e);
            if (!rows) continue;
            rows->ToFirstRow();
            do {
                const int32_t rowset = rows->GetRowsetId();
                const VKOrdinal ordinal = rows->GetOrdinal();
                const VKOrdinal ancestor = rows->GetAncestorOrdinal();
                std::string line = "  " + std::to_string(rowset) + ":" + std::to_string(ordinal.ordinal) + " under " +
                                   std::to_string(ancestor.rowsetId) + ":" + std::to_string(ancestor.ordinal) +
                                   " cell " + std::to_string(rows->GetCellCoordinate()) + " |";
                const int32_t columns = edgeInfo->GetRowsetInfo(rowset)->GetNumColumns();
                std::vector<VKColumnValue> records(static_cast<size_t>(columns));
                std::vector<VKColumnValue*> pointers;
                for (VKColumnValue& record : records) pointers.push_back(&record);
                rows->GetAllColumns(pointers);
                for (const VKColumnValue& record : records) line += " " + Shown(record);
                lines.push_back(line);
            } while (rows->Next());
            delete rows;
        }
        if (IVKCellIterator* cells = window->GetCellIterator()) {
            do {
                VKColumnValue record;
                cells->GetColumn(0, &record);
                std::string line = "cell " + std::to_string(cells->GetRowNumber()) + " at " +
                                   std::to_string(cells->GetEdgeCoordinate(0)) + "," +
                                   std::to_string(cells->GetEdgeCoordinate(1)) + ": " + Shown(record);
                if (record.currencySymbol)
                    line += " " + static_cast<const I18NString*>(record.currencySymbol)->toUtf8();
                line += record.formatText && record.propertySetIdText ? " formatted" : " unformatted";
                lines.push_back(line);
            } while (cells->Next());
            delete cells;
        } else {
            lines.push_back("no cells");
        }
        delete window;
    }
    delete info;
    delete dataset;
    return lines;
}

class ResultRead : public IteratorTest {
protected:
    ResultRead() {
        build.SetMeasureCurrency(units, "EUR");
        Fresh();
        AddEdge(Cross({Days(2)}), "Columns");
        AddEdge(Tuples({{drinks}, {tea}, {coffee}}), "Rows");
        AddEdge(Cross({{land}}), "Slicer");
        MemMember* d1 = static_cast<MemMember*>(dayMembers[0]);
        MemMember* d2 = static_cast<MemMember*>(dayMembers[1]);
        Store({d1, drinks}, 10);
        Store({d2, drinks}, 20);
        Store({d1, tea}, 4);
        Store({d1, coffee}, 6);
        Store({d2, coffee}, 14);
    }

    //! What the host reads of the query's result through a window of `starts` and `counts`;
    //! `suppress` runs once the description is read.
    std::vector<std::string> Read(const std::vector<int32_t>& starts, const std::vector<int32_t>& counts, int mode,
                                  const std::function<void()>& suppress = [] {}) {
        return HostRead(new OVRAMasterDataset(&Query()), starts, counts, mode, suppress);
    }
};

// The columns of each row: unique name, caption, level unique name, level number, parent
// unique name (null at a root), level label, currency (empty), dimension and hierarchy.
const char* const D1 = "| [Day].[Days].[D1] D1 [Day].[Days].[Day] 0 state1 Day  [Day] [Day].[Days]";
const char* const D2 = "| [Day].[Days].[D2] D2 [Day].[Days].[Day] 0 state1 Day  [Day] [Day].[Days]";
const char* const DRINKS =
    "| [Product].[Products].[Drinks] Drinks [Product].[Products].[Family] 0 state1 Family  [Product] [Product].[Products]";
const char* const TEA = "| [Product].[Products].[Drinks].[Tea] Tea [Product].[Products].[Item] 1 [Product].[Products].[Drinks] Item  "
                        "[Product] [Product].[Products]";
const char* const COFFEE = "| [Product].[Products].[Drinks].[Coffee] Coffee [Product].[Products].[Item] 1 "
                           "[Product].[Products].[Drinks] Item  [Product] [Product].[Products]";
const char* const LAND =
    "| [Region].[Regions].[Land] Land [Region].[Regions].[Country] 0 state1 Country  [Region] [Region].[Regions]";

std::vector<std::string> Golden(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (auto& part : parts) {
        std::string line;
        for (const std::string& piece : part) line += piece;
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ResultRead, Everything) {
    EXPECT_EQ(Read({1, 1, 1}, {0, 0, 0}, 0),
              Golden({{"edge Columns of 2, window 2"},
                      {"  0:1 under -1:-1 cell 0 ", D1},
                      {"  0:2 under -1:-1 cell 1 ", D2},
                      {"edge Rows of 3, window 3"},
                      {"  0:1 under -1:-1 cell 0 ", DRINKS},
                      {"  1:2 under 0:1 cell 1 ", TEA},
                      {"  1:3 under 0:1 cell 2 ", COFFEE},
                      {"edge Slicer of 1, window 1"},
                      {"  0:1 under -1:-1 cell 0 ", LAND},
                      {"cell 1 at 0,0: 10 formatted"},
                      {"cell 2 at 1,0: 20 formatted"},
                      {"cell 3 at 0,1: 4 formatted"},
                      {"cell 4 at 1,1: state1 formatted"},
                      {"cell 5 at 0,2: 6 formatted"},
                      {"cell 6 at 1,2: 14 formatted"}}));
}

TEST_F(ResultRead, AWindowInTheMiddleWithContextPositions) {
    // The second day across and coffee down; drinks, coffee's parent, comes first as a context row.
    EXPECT_EQ(Read({2, 3, 1}, {1, 1, 0}, 1),
              Golden({{"edge Columns of 2, window 1"},
                      {"  0:2 under -1:-1 cell 1 ", D2},
                      {"edge Rows of 3, window 1"},
                      {"  0:1 under -1:-1 cell 0 ", DRINKS},
                      {"  1:3 under 0:1 cell 2 ", COFFEE},
                      {"edge Slicer of 1, window 1"},
                      {"  0:1 under -1:-1 cell 0 ", LAND},
                      {"cell 1 at 1,0: 20 formatted"},
                      {"cell 2 at 1,2: 14 formatted"}}));
}

TEST_F(ResultRead, ASuppressedEdge) {
    // The window's suppression leaves drinks and coffee.
    EXPECT_EQ(Read({1, 1, 1}, {0, 0, 0}, 0, [&] { Cells().kept = {{}, {0, 2}}; }),
              Golden({{"edge Columns of 2, window 2"},
                      {"  0:1 under -1:-1 cell 0 ", D1},
                      {"  0:2 under -1:-1 cell 1 ", D2},
                      {"edge Rows of 3, window 2"},  // described before the window was suppressed
                      {"  0:1 under -1:-1 cell 0 ", DRINKS},
                      {"  1:2 under 0:1 cell 1 ", COFFEE},
                      {"edge Slicer of 1, window 1"},
                      {"  0:1 under -1:-1 cell 0 ", LAND},
                      {"cell 1 at 0,0: 10 formatted"},
                      {"cell 2 at 1,0: 20 formatted"},
                      {"cell 3 at 0,1: 6 formatted"},
                      {"cell 4 at 1,1: 14 formatted"}}));
}

//! A request executed by a query of the walk's cube, its cells stored in the cube.
class ExecutedResult : public ::testing::Test {
protected:
    ExecutedResult() {
        MemBuilder build(model.cube);
        const auto store = [&](std::vector<MemMember*> members, double value) {
            for (const BRNSmartPointer<OVRADimension>& dimension : model.cube->GetDimensionList()) {
                bool given = false;
                for (MemMember* member : members) given |= member->Dimension() == dimension;
                if (!given) members.push_back(static_cast<MemMember*>(dimension->DefaultMember().get()));
            }
            build.SetCell(members, value);
        };
        store({model.drinks, model.units}, 12);
        store({model.tea, model.units}, 5);
        store({model.coffee, model.units}, 7);
        store({model.drinks, model.sales}, 30);
        store({model.coffee, model.sales}, 21);
    }

    walktest::WalkModel model;
    walktest::WalkQuery query{&model.connection};
};

TEST_F(ExecutedResult, AHostExecutesARequestAndReadsItsWholeResult) {
    using walktest::application;
    using walktest::attribute;
    using walktest::element;
    using walktest::member;
    const auto edge = [](const char* name, const std::string& members) {
        return element(OVRAStr::EdgeElement, application(OVRAStr::SetOpElement, members), attribute(OVRAStr::NameAttr, name));
    };
    BRNIDOM_Document request = walktest::walkRequest(
        edge("Columns", member("[Measures].[Measures].[Units]") + member("[Measures].[Measures].[Sales]")) +
            edge("Rows", member("[Product].[Products].[Drinks]") + member("[Product].[Products].[Drinks].[Tea]") +
                             member("[Product].[Products].[Drinks].[Coffee]")),
        OVRAStr::ExecuteRequestElement);
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element root = response.getDocumentElement();
    const auto execute = [&] {
        IVKMasterDataset* executed = static_cast<HXWQuery&>(query).Execute(request, root);
        EXPECT_NE(executed, nullptr);
        EXPECT_TRUE(query.GetMessageRecords().empty());
        return executed;
    };
    const std::string units = "| [Measures].[Measures].[Units] Units [Measures].[Measures].[Measures] 0 state1 Measures EUR "
                              "[Measures] [Measures].[Measures]";
    const std::string sales = "| [Measures].[Measures].[Sales] Sales [Measures].[Measures].[Measures] 0 state1 Measures EUR "
                              "[Measures] [Measures].[Measures]";
    // The slicer: the default members of the dimensions no edge uses, the staff's root first.
    const std::string boss = "| [Org].[Staff].[Boss] Boss state1 0 state1 state1  [Org] [Org].[Staff]";
    const std::string year = "| [Time].[Calendar].[2024] 2024 [Time].[Calendar].[Year] 0 state1 Year  [Time] [Time].[Calendar]";
    EXPECT_EQ(HostRead(execute(), {1, 1, 1}, {0, 0, 0}, 0),
              Golden({{"edge Columns of 2, window 2"},
                      {"  0:1 under -1:-1 cell 0 ", units},
                      {"  0:2 under -1:-1 cell 1 ", sales},
                      {"edge Rows of 3, window 3"},
                      {"  0:1 under -1:-1 cell 0 ", DRINKS},
                      {"  1:2 under 0:1 cell 1 ", TEA},
                      {"  1:3 under 0:1 cell 2 ", COFFEE},
                      {"edge  of 1, window 1"},
                      {"  0:1 under -1:-1 cell -1 ", boss},
                      {"  1:1 under 0:1 cell 0 ", year},
                      {"cell 1 at 0,0: 12 formatted"},
                      {"cell 2 at 1,0: 30 formatted"},
                      {"cell 3 at 0,1: 5 formatted"},
                      {"cell 4 at 1,1: state1 formatted"},
                      {"cell 5 at 0,2: 7 formatted"},
                      {"cell 6 at 1,2: 21 formatted"}}));
    // Executed again, read through the sales column and the coffee row in mode 2: drinks,
    // coffee's parent, comes first as a context row.
    EXPECT_EQ(HostRead(execute(), {2, 3, 1}, {1, 1, 0}, 1),
              Golden({{"edge Columns of 2, window 1"},
                      {"  0:2 under -1:-1 cell 1 ", sales},
                      {"edge Rows of 3, window 1"},
                      {"  0:1 under -1:-1 cell 0 ", DRINKS},
                      {"  1:3 under 0:1 cell 2 ", COFFEE},
                      {"edge  of 1, window 1"},
                      {"  0:1 under -1:-1 cell -1 ", boss},
                      {"  1:1 under 0:1 cell 0 ", year},
                      {"cell 1 at 1,0: 30 formatted"},
                      {"cell 2 at 1,2: 21 formatted"}}));
}

}  // namespace
