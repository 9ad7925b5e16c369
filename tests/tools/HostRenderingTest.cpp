// kelvo-host's own rendering of values, from what the toolkit delivers with them: the
// format description of the value's property set, the currency and the scale symbol; and
// the grid laid out from edge rows as the host reads them; and, read through the whole
// road, the cube's totals and a constant whose format stays on the one cell that gave it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "HostCellText.h"
#include "HostGrid.h"
#include "HostQuery.h"
#include "HostResult.h"
#include "HostSession.h"
#include "dom/BRNIDOM.h"

namespace {

std::string Described(const std::string& type, const std::string& attributes) {
    return "<FormatString><" + type + " " + attributes + " xml:lang=\"en\"/></FormatString>";
}

HostValue Number(double number, const std::string& format, const std::string& currency = "",
                 const std::string& scale = "") {
    HostValue value;
    value.state = 0;
    value.dataType = 11;
    value.isNumber = true;
    value.number = number;
    value.text = std::to_string(number);
    value.format = format;
    value.currency = currency;
    value.scale = scale;
    return value;
}

TEST(HostRendering, ValuesAreWrittenAsTheirFormatDescriptionSays) {
    const std::string grouped2 = Described("numberFormat", "decimalSize=\"2\" groupDelimiter=\",\" useGrouping=\"true\"");
    struct Case {
        const char* what;
        HostValue value;
        const char* text;
    } cases[] = {
        {"grouped with decimals", Number(225627.2336, grouped2), "225,627.23"},
        {"no decimal size is none", Number(266773, Described("numberFormat", "useGrouping=\"true\"")), "266,773"},
        {"small numbers are not grouped", Number(12.5, grouped2), "12.50"},
        {"negative", Number(-1234567.891, grouped2), "-1,234,567.89"},
        {"a negative that rounds to zero has no sign", Number(-0.001, grouped2), "0.00"},
        {"other delimiters",
         Number(1234.5, Described("numberFormat", "decimalSize=\"1\" decimalDelimiter=\",\" groupDelimiter=\".\" "
                                                  "useGrouping=\"true\"")),
         "1.234,5"},
        {"percent", Number(0.40155, Described("percentFormat", "decimalSize=\"1\"")), "40.2%"},
        {"currency", Number(99.5, Described("currencyFormat", "decimalSize=\"2\""), "$"), "$99.50"},
        {"thousands", Number(56523813, Described("numberFormat", "scale=\"-3\" useGrouping=\"true\""), "", "K"),
         "56,524K"},
        {"no description: in full", Number(0.1, ""), "0.100000"},
        {"an unreadable description: in full", Number(2.5, "<FormatString><"), "2.500000"},
    };
    for (const Case& c : cases) EXPECT_EQ(HostCellText::Render(c.value), c.text) << c.what;

    HostValue text;
    text.state = 0;
    text.dataType = 1;
    text.text = "Dairy";
    text.format = grouped2;
    EXPECT_EQ(HostCellText::Render(text), "Dairy") << "a text stays as it is";
    for (const auto& [state, shown] : {std::pair{1u, ""}, std::pair{2u, "#N/A"}, std::pair{4u, "#ERR"}, std::pair{32u, "#ERR"}}) {
        HostValue value = Number(1, grouped2);
        value.state = state;
        EXPECT_EQ(HostCellText::Render(value), shown) << state;
    }
}

//! A rowset of `hierarchy` at `level`, with the member name and caption columns.
HostRowsetInfo Rowset(int32_t id, const std::string& hierarchy, uint32_t level) {
    HostRowsetInfo rowset;
    rowset.id = id;
    rowset.hierarchy = hierarchy;
    rowset.columns = {{"MemberUniqueName", "", "", 25, -1, false}, {"MemberCaption", "", "", 26, -1, false}};
    rowset.levels = {{level, "level"}};
    return rowset;
}

HostEdgeRow Row(int32_t rowset, int32_t coordinate, const std::string& name, const std::string& caption) {
    HostEdgeRow row;
    row.rowset = rowset;
    row.cellCoordinate = coordinate;
    for (const std::string& text : {name, caption}) {
        HostValue value;
        value.state = 0;
        value.text = text;
        row.columns.push_back(value);
    }
    return row;
}

TEST(HostRendering, TheGridReplaysTheEdgeRowsIntoTuples) {
    HostResult result;
    // Columns: (Year, Measure) tuples; an outer member's row comes only where it changes.
    HostEdge columns;
    columns.rowsets = {Rowset(0, "[Time]", 1), Rowset(1, "[Measures]", 0)};
    columns.rows = {Row(0, -1, "[Time].[1997]", "1997"), Row(1, 0, "[M].[Units]", "Units"), Row(1, 1, "[M].[Cost]", "Cost"),
                    Row(0, -1, "[Time].[1998]", "1998"), Row(1, 2, "[M].[Units]", "Units")};
    // Rows: a family and its department, indented by level.
    HostEdge rows;
    rows.rowsets = {Rowset(0, "[Product]", 1), Rowset(1, "[Product]", 2)};
    rows.rows = {Row(0, 0, "[Product].[Drink]", "Drink"), Row(1, 1, "[Product].[Drink].[Dairy]", "Dairy")};
    HostEdge slicer;
    slicer.rowsets = {Rowset(0, "[Store]", 2)};
    slicer.rows = {Row(0, 0, "[Store].[USA].[CA]", "CA")};
    result.edges = {columns, rows, slicer};
    const std::string format = Described("numberFormat", "useGrouping=\"true\"");
    result.cellValues = {{{0, 0}, Number(1000, format)}, {{1, 0}, Number(2, format)}, {{2, 1}, Number(30, format)}};

    std::ostringstream grid;
    HostGrid::Write(result, grid);
    EXPECT_EQ(grid.str(),
              "Slicer: [Store].[USA].[CA]\n"
              "          1997  1997   1998\n"
              "         Units  Cost  Units\n"
              "-------  -----  ----  -----\n"
              "Drink    1,000     2\n"
              "  Dairy                  30\n");
}

}  // namespace

namespace {

//! What the host reads of `query` (the inside of a query element, without the cube's
//! names) over FoodMart's Sales cube, after it went the whole road: read, compiled,
//! evaluated and delivered.
HostResult ReadFromSales(const std::string& query) {
    HostSession session(KELVO_DEMO_DIR "/foodmart/sales.xml");
    const std::string request = "<Execute><Query>" + query +
                                "<CubeItem kind=\"catalog\">FoodMart</CubeItem><CubeItem kind=\"schema\">FoodMart</CubeItem>"
                                "<CubeItem kind=\"cube\">Sales</CubeItem></Query></Execute>";
    BRNIDOM_Parser parser;
    if (!parser.parse(request.data(), request.size())) {
        ADD_FAILURE() << "the request does not parse";
        return {};
    }
    return HostQuery::Read(session.Connection(), parser.getDocument());
}

TEST(HostRoad, TheCubesTotalsComeThroughTheWholeRoad) {
    // The values rendered as their measures' formats say.
    const HostResult result = ReadFromSales(
        "<Edge name=\"Columns\"><Apply><set/>"
        "<CubeItem kind=\"member\">[Measures].[Measures].[Unit Sales]</CubeItem>"
        "<CubeItem kind=\"member\">[Measures].[Measures].[Store Sales]</CubeItem>"
        "<CubeItem kind=\"member\">[Measures].[Measures].[Store Cost]</CubeItem>"
        "<CubeItem kind=\"member\">[Measures].[Measures].[Sales Count]</CubeItem></Apply></Edge>");
    ASSERT_EQ(result.cellValues.size(), 4u);
    std::vector<std::string> shown;
    for (const HostCell& cell : result.cellValues) shown.push_back(HostCellText::Render(cell.value));
    EXPECT_EQ(shown, (std::vector<std::string>{"266,773", "565,238.13", "225,627.23", "86,837"}));
    EXPECT_NEAR(result.cellValues[2].value.number, 225627.2336, 225627.2336 * 1e-9);
}

TEST(HostRoad, ACellsFormatShowsOnNoOtherCellOfTheSameValue) {
    // Five answers every cell with one constant of its program. Share has a format and a
    // lower solve order: it lends its format to the cell where it meets Five, and only there.
    const HostResult result = ReadFromSales(
        "<CalculatedMember solveOrder=\"2\"><CubeItem kind=\"member\">[Measures].[Five]</CubeItem>"
        "<Constant kind=\"integer\">5</Constant></CalculatedMember>"
        "<CalculatedMember solveOrder=\"1\" formatString=\"&lt;FormatString&gt;&lt;percentFormat decimalSize=&quot;1&quot;"
        " decimalDelimiter=&quot;.&quot;/&gt;&lt;/FormatString&gt;\"><CubeItem kind=\"member\">[Product].[Share]</CubeItem>"
        "<Constant kind=\"integer\">1</Constant></CalculatedMember>"
        "<Edge name=\"Columns\"><Apply><set/><CubeItem kind=\"member\">[Measures].[Five]</CubeItem></Apply></Edge>"
        "<Edge name=\"Rows\"><Apply><set/><CubeItem kind=\"member\">[Product].[Drink]</CubeItem>"
        "<CubeItem kind=\"member\">[Product].[Share]</CubeItem><CubeItem kind=\"member\">[Product].[Food]</CubeItem>"
        "</Apply></Edge>");
    ASSERT_EQ(result.cellValues.size(), 3u);
    std::vector<std::string> shown, sets;
    for (const HostCell& cell : result.cellValues) {
        shown.push_back(HostCellText::Render(cell.value));
        sets.push_back(cell.value.propertySet);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "500.0%", "5"}));
    EXPECT_NE(sets[1], sets[0]);
    EXPECT_EQ(sets[2], sets[0]) << "Food's cell shows the constant's own format, not Share's";
    EXPECT_EQ(result.cellValues[2].value.format, result.cellValues[0].value.format);
}

}  // namespace
