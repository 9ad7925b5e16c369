// The master dataset's description over queries of the in-memory cube: edges with their
// rowsets (ids, parents, children, names, dimensions, hierarchies, levels), columns by the
// data-type rule and the width table, the cell rowset and coordinate counts by suppression
// flags; two descriptions that share nothing; edge and rowset counts worked out once the
// edges are suppressed; the row copy; a master dataset in validation mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "delivery/DeliveryFixture.h"
#include "delivery/OVRADescriptions.h"
#include "delivery/OVRAMasterDataset.h"
#include "delivery/OVRARowCopy.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWDescriptions.h"
#include "host/IVKPartialDataset.h"
#include "support/RaisedError.h"
#include "util/VOSKI18Nres.h"

namespace {

using namespace deliverytest;

// Tests put edges on a WindowQuery, wrap that query in an OVRAMasterDataset and read back the
// description it builds. Sets come from the fixture's cube, and edges are added before the
// description is asked for. Calling MakeQuery gives a fresh query, so table-driven tests call it
// once per row. The run counter of WindowQuery shows when a count had to start suppression and
// when it was answered without it.
class DatasetDescription : public DeliveryTest {
protected:
    // The measure goes into the model before the query over it is made.
    DatasetDescription() {
        units = build.AddMeasure("Units");
        MakeQuery<WindowQuery>();
    }
    // The cast is unchecked. It holds because the constructor and the tests of this suite only
    // make queries of the WindowQuery kind.
    WindowQuery& Suppressing() { return static_cast<WindowQuery&>(Query()); }

    // The dataset is bound to the query current at the call, so after another MakeQuery a new
    // master is needed.
    std::unique_ptr<OVRAMasterDataset> Master(uint32_t mode = OVRAMasterDataset::EXECUTE_MODE) {
        return std::make_unique<OVRAMasterDataset>(&Query(), mode);
    }
    // Takes ownership of the raw pointer GetDatasetInfo returns, so each call gives the test a
    // description of its own to release.
    static std::unique_ptr<HXWDatasetInfo> Info(OVRAMasterDataset& master) {
        return std::unique_ptr<HXWDatasetInfo>(master.GetDatasetInfo());
    }
    //! One line per rowset: "id name parent child dimension hierarchy columns (levels) measure".
    static std::string Rowsets(IVKEdgeInfo& edge) {
        // Level names are joined without a separator, and a rowset without levels prints "()". The
        // cast to the host type is there to reach GetNumLevels.
        std::string text;
        for (int32_t i = 0; i < edge.GetNumRowsets(); ++i) {
            IVKRowsetInfo& rowset = *edge.GetRowsetInfo(i);
            auto& host = static_cast<HXWRowsetInfo&>(rowset);
            text += std::to_string(rowset.GetRowsetId()) + " " + rowset.GetName().toUtf8() + " p" +
                    std::to_string(rowset.GetParentRowsetId()) + " c" + std::to_string(rowset.GetChildRowsetId()) +
                    " " + rowset.GetDimensionUniqueName().toUtf8() + " " + rowset.GetHierarchyUniqueName().toUtf8() +
                    " cols" + std::to_string(rowset.GetNumColumns()) + " (";
            for (int32_t l = 0; l < host.GetNumLevels(); ++l) text += rowset.GetLevelInfo(l)->GetName().toUtf8();
            text += ") m" + std::to_string(rowset.IsMeasureRowSet()) + "\n";
            // These links hold the same value for every rowset, so they are checked here instead
            // of being printed. A mismatch is reported against the calling test, and the text is
            // still completed.
            EXPECT_EQ(rowset.GetNextRowsetId(), -1);
            EXPECT_EQ(rowset.GetHeaderRowsetId(), -1);
            EXPECT_EQ(rowset.GetFooterRowsetId(), -1);
            EXPECT_EQ(rowset.IsTimeRowSet(), 0);
        }
        return text;
    }

    MemMember* units = nullptr;
};

// Rowset ids run through the whole edge, and parent and child link neighbours even across
// dimensions. Only levels with a member in the set get a rowset: tea and coffee alone give Item,
// without Family above it.
TEST_F(DatasetDescription, EdgesRowsetsAndLevels) {
    struct Row {
        const char* name;
        std::vector<std::vector<OVRAMember*>> factors;  // empty: an empty set
        int32_t coordinates;
        const char* rowsets;
    };
    // In the second row, one city crossed with two products gives 1 x 2 = 2 coordinates but three
    // rowsets: City 0, Family 1 and Item 2. Family names City as its parent although it belongs to
    // another dimension.
    const Row rows[] = {
        {"one dimension, one level shown", {{tea, coffee}}, 2,
         "0 [Product].[Products].[Item] p-1 c-1 [Product] [Product].[Products] cols9 (Item) m0\n"},
        {"two levels of the second dimension", {{port}, {drinks, tea}}, 2,
         "0 [Region].[Regions].[City] p-1 c1 [Region] [Region].[Regions] cols9 (City) m0\n"
         "1 [Product].[Products].[Family] p0 c2 [Product] [Product].[Products] cols9 (Family) m0\n"
         "2 [Product].[Products].[Item] p1 c-1 [Product] [Product].[Products] cols9 (Item) m0\n"},
        {"parent-child: no levels, a rowset named by its hierarchy", {{boss, clerk}, {land}}, 2,
         "0 [Staff].[Staff] p-1 c1 [Staff] [Staff].[Staff] cols9 () m0\n"
         "1 [Region].[Regions].[Country] p0 c-1 [Region] [Region].[Regions] cols9 (Country) m0\n"},
        {"the measure dimension", {{units}}, 1,
         "0 [Measures].[Measures].[Measures] p-1 c-1 [Measures] [Measures].[Measures] cols9 (Measures) m1\n"},
        {"an empty set", {}, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Edges accumulate on a query, so without a fresh one the second row would find four edges
        // instead of two.
        MakeQuery<WindowQuery>();
        AddEdge(row.factors.empty() ? Empty() : Cross(row.factors), "Rows");
        AddEdge(Cross({{town}}), "Slicer");
        auto master = Master();
        const auto info = Info(*master);
        // An assertion that stops the test, since the lines below dereference the edges.
        ASSERT_EQ(info->GetNumEdges(), 2);
        IVKEdgeInfo& edge = *info->GetEdgeInfo(0);
        EXPECT_EQ(edge.GetName(), I18NString("Rows"));
        EXPECT_EQ(edge.GetNumCoordinates(0), row.coordinates);
        // Each rowset prints exactly one line, so the newlines in the expected text give the
        // expected rowset count: 3 for the second row, 0 for the empty set.
        const std::string expected = row.rowsets;
        EXPECT_EQ(edge.GetNumRowsets(), std::count(expected.begin(), expected.end(), '\n'));
        EXPECT_EQ(Rowsets(edge), row.rowsets);
        // The index one past the last rowset answers null; for the empty set that is already index
        // 0.
        EXPECT_EQ(edge.GetRowsetInfo(edge.GetNumRowsets()), nullptr);
        // Ids start again at 0 on the second edge, and its rowset has no link to those of the
        // first.
        EXPECT_EQ(Rowsets(*info->GetEdgeInfo(1)), "0 [Region].[Regions].[City] p-1 c-1 [Region] [Region].[Regions] cols9 (City) m0\n");
        EXPECT_EQ(info->GetEdgeInfo(2), nullptr);
        EXPECT_EQ(static_cast<HXWEdgeInfo&>(edge).GetOwner(), master.get());
    }
}

TEST_F(DatasetDescription, ColumnsByDataTypeBaseTypeAndWidth) {
    // Extra properties after the nine defaults of every position.
    PropertyDouble tenth{"[Tenth]", BRNDB_SCALED_INTEGER, BRNDB_DOUBLE};
    PropertyDouble kept{"[Kept]", static_cast<BRNDBDatatype>(44), BRNDB_STRING};
    // Differs from the double's default of 1, so the column must take its nullability from the
    // property.
    kept.nullable = 0;
    // The properties are added once to the edge but show up in both of its rowsets, which makes 9
    // + 2 = 11 columns in each.
    OVRAQueryEdge* rows = AddEdge(Cross({{tea}, {units}}), "Rows");
    rows->AddDimensionProperty(&tenth);
    rows->AddDimensionProperty(&kept);
    AddEdge(Cross({{town}}), "Slicer");
    auto master = Master();
    const auto info = Info(*master);
    struct Expected {
        int32_t type;
        int32_t width;
        int nullable;
    };
    // Product from the tenth column on reports base types but for 44; the measure
    // dimension reports data types through its tenth column.
    const std::vector<Expected> product{{BRNDB_DOUBLE, 8, 1}, {44, -1, 0}};
    // The tenth column differs from Product only in the reported type. Its width stays 8 because
    // width follows the base type, which is a double in both rowsets.
    const std::vector<Expected> measures{{BRNDB_SCALED_INTEGER, 8, 1}, {44, -1, 0}};
    for (int32_t rowset = 0; rowset < 2; ++rowset) {
        SCOPED_TRACE(rowset);
        IVKRowsetInfo& described = *info->GetEdgeInfo(0)->GetRowsetInfo(rowset);
        ASSERT_EQ(described.GetNumColumns(), 11);
        // The nine default columns report the property's own data type, and its unique name serves
        // as both name and caption.
        for (int p = 0; p < 9; ++p) {
            OVRAProperty* property = rows->GetDimensionProperty(rowset, p);
            const HXWColumnInfo& column = *described.GetColumnInfo(p);
            EXPECT_EQ(column.GetDataType(), property->GetDataType());
            I18NString name;
            property->GetUniqueName(name);
            EXPECT_EQ(column.GetName(), name);
            EXPECT_EQ(column.GetCaption(), name);
        }
        const auto& expected = rowset == 0 ? product : measures;
        // Columns 9 and 10 map to entries 0 and 1 of the expected list.
        for (int p = 9; p < 11; ++p) {
            const HXWColumnInfo& column = *described.GetColumnInfo(p);
            EXPECT_EQ(column.GetDataType(), expected[p - 9].type);
            EXPECT_EQ(column.GetWidth(), expected[p - 9].width);
            EXPECT_EQ(column.IsNullable(), expected[p - 9].nullable);
            EXPECT_EQ(column.GetName(), I18NString(p == 9 ? "[Tenth]" : "[Kept]"));
            EXPECT_EQ(column.GetCurrency(), I18NString());
            EXPECT_EQ(column.GetOwner(), master.get());
        }
        // Indexes outside 0 to 10 answer null at either end and raise nothing.
        EXPECT_EQ(described.GetColumnInfo(11), nullptr);
        EXPECT_EQ(described.GetColumnInfo(-1), nullptr);
    }
}

TEST_F(DatasetDescription, TheWidthTableAndABaseTypeOutsideIt) {
    // Pairs of base type and expected width, where -1 is the answer for a type without a fixed
    // number.
    const std::vector<std::pair<int32_t, int32_t>> widths{{1, -1}, {3, 1},  {6, 4},  {13, 4}, {14, 4},  {10, 8},
                                                          {11, 8}, {15, 8}, {16, 8}, {17, 8}, {22, 88}, {59, 12}};
    for (const auto& [base, width] : widths) {
        SCOPED_TRACE(base);
        MakeQuery<WindowQuery>();
        // The data type stays at 44 in every round, so a change in width can only come from the
        // base type.
        PropertyDouble extra{"[Extra]", static_cast<BRNDBDatatype>(44), static_cast<BRNDBDatatype>(base)};
        AddEdge(Cross({{tea}}), "Rows")->AddDimensionProperty(&extra);
        AddEdge(Cross({{town}}), "Slicer");
        auto master = Master();
        // The temporary description lives until the end of the full expression, so the chained
        // pointers stay valid while the width is read. Column 9 is the first after the nine
        // defaults.
        EXPECT_EQ(Info(*master)->GetEdgeInfo(0)->GetRowsetInfo(0)->GetColumnInfo(9)->GetWidth(), width);
    }
    MakeQuery<WindowQuery>();
    // Base type 2 is not in the table. The error comes while the description is being built,
    // before any column is read.
    PropertyDouble outside{"[Outside]", BRNDB_STRING, static_cast<BRNDBDatatype>(2)};
    AddEdge(Cross({{tea}}), "Rows")->AddDimensionProperty(&outside);
    AddEdge(Cross({{town}}), "Slicer");
    auto master = Master();
    EXPECT_EQ(InternalErrorOf([&] { Info(*master); }), "OVRAMasterDataset::ProviderGetDatasetInfo");
}

TEST_F(DatasetDescription, TheCellRowset) {
    // The currency code is set on the query before the description is made; the value column must
    // then report it.
    Query().SetMeasureCodes(connection.AddString("EUR"), 0);
    AddEdge(Cross({{tea}}), "Rows");
    AddEdge(Cross({{town}}), "Slicer");
    auto master = Master();
    const auto info = Info(*master);
    IVKRowsetInfo& cells = *info->GetCellRowsetInfo();
    EXPECT_EQ(cells.GetName(), I18NString());
    EXPECT_EQ(cells.GetNumColumns(), 1);
    // The row count is reported as -1, and it stays so even after suppression has run.
    EXPECT_EQ(cells.GetNumRows(), -1);
    EXPECT_EQ(cells.GetRowsetId(), 0);
    EXPECT_EQ(cells.GetParentRowsetId(), -1);
    EXPECT_EQ(cells.GetChildRowsetId(), -1);
    EXPECT_EQ(cells.GetDimensionUniqueName(), I18NString());
    EXPECT_EQ(cells.GetHierarchyUniqueName(), I18NString());
    EXPECT_EQ(cells.GetLevelInfo(0), nullptr);
    const HXWColumnInfo& value = *cells.GetColumnInfo(0);
    EXPECT_EQ(value.GetDataType(), BRNDB_VARIANT);
    EXPECT_EQ(value.GetName(), VOSKI18Nres::getString(OVRAStr::ValueAttr));
    EXPECT_EQ(value.IsNullable(), 1);
    EXPECT_EQ(value.GetWidth(), 8);
    EXPECT_EQ(value.GetCurrency(), I18NString("EUR"));
    EXPECT_EQ(Suppressing().runs, 0);  // the cells never ask for row counts
}

TEST_F(DatasetDescription, CoordinateCountsByTheSuppressionFlags) {
    // Pairs of suppression flags and expected count. Flags 1, 2 and 4, alone or combined, make the
    // count unknown (-1), while 8 alone leaves it at 2. The value 9 is 8 + 1, so the 1 decides and
    // the answer is -1.
    const std::pair<uint32_t, int32_t> rows[] = {{0, 2}, {8, 2}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {9, -1}};
    for (const auto& [flags, count] : rows) {
        SCOPED_TRACE(flags);
        MakeQuery<WindowQuery>();
        AddEdge(Cross({{tea, coffee}}), "Rows", flags);
        AddEdge(Cross({{town}}), "Slicer");
        auto master = Master();
        EXPECT_EQ(Info(*master)->GetEdgeInfo(0)->GetNumCoordinates(0), count);
    }
}

TEST_F(DatasetDescription, TwoDescriptionsShareNothing) {
    // The parent-child dimension gives a rowset without levels and the products give two with
    // levels, so both kinds are read after the release.
    AddEdge(Cross({{boss}, {drinks, tea, coffee}}), "Rows");
    AddEdge(Cross({{town}}), "Slicer");
    auto master = Master();
    auto first = Info(*master);
    auto second = Info(*master);
    // Taken while both descriptions exist, to compare with the same text once the first is gone.
    const std::string before = Rowsets(*second->GetEdgeInfo(0));
    first.reset();
    // Every object of the second, read after the first is gone.
    EXPECT_EQ(Rowsets(*second->GetEdgeInfo(0)), before);
    for (int32_t e = 0; e < second->GetNumEdges(); ++e) {
        IVKEdgeInfo& edge = *second->GetEdgeInfo(e);
        for (int32_t r = 0; r < edge.GetNumRowsets(); ++r) {
            IVKRowsetInfo& rowset = *edge.GetRowsetInfo(r);
            for (int32_t c = 0; c < rowset.GetNumColumns(); ++c) EXPECT_FALSE(rowset.GetColumnInfo(c)->GetName().empty());
            for (int32_t l = 0; l < static_cast<HXWRowsetInfo&>(rowset).GetNumLevels(); ++l)
                EXPECT_EQ(rowset.GetLevelInfo(l)->GetOwner(), master.get());
        }
    }
    EXPECT_EQ(second->GetCellRowsetInfo()->GetColumnInfo(0)->GetWidth(), 8);
}

// --- counts once the edges are suppressed ------------------------------------------------------------

TEST_F(DatasetDescription, CoordinateCountsWithAndWithoutRecomputing) {
    // Rows 0 and 2 of the first edge survive. The list has no entry for the slicer, so that edge
    // is left alone.
    Suppressing().kept = {{0, 2}};
    AddEdge(Cross({{drinks, tea, coffee}}), "Rows", 1);
    AddEdge(Cross({{town}}), "Slicer");
    auto master = Master();
    const auto info = Info(*master);
    IVKEdgeInfo& rows = *info->GetEdgeInfo(0);
    // Argument 0 only reports what is already known, so the answer is -1 and suppression does not
    // start.
    EXPECT_EQ(rows.GetNumCoordinates(0), -1);
    EXPECT_EQ(Suppressing().runs, 0);
    // Argument 1 makes suppression run first: three rows go in, rows 0 and 2 remain, and the count
    // is 2.
    EXPECT_EQ(rows.GetNumCoordinates(1), 2);
    // Suppression was handed the row counts from before filtering, 3 for Rows and 1 for the
    // slicer.
    EXPECT_EQ(Suppressing().requested, (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(rows.GetNumCoordinates(0), 2);  // kept from then on
    EXPECT_EQ(info->GetEdgeInfo(1)->GetNumCoordinates(1), 1);
    EXPECT_EQ(Suppressing().runs, 1);  // once per query
}

TEST_F(DatasetDescription, RowCountsByTuplePosition) {
    // The first position holds drinks and tea, so 2. The second holds three regions under drinks
    // and one under tea, and the larger number, 3, counts.
    AddEdge(Tuples({{drinks, port}, {drinks, town}, {drinks, land}, {tea, town}}), "Rows", 1);
    AddEdge(Cross({{town}}), "Slicer");
    auto master = Master();
    const auto info = Info(*master);
    IVKEdgeInfo& rows = *info->GetEdgeInfo(0);
    // Family and Item at the first position, two members there; Country and City at the
    // second, at most three under one first member.
    ASSERT_EQ(rows.GetNumRowsets(), 4);
    const int32_t expected[] = {2, 2, 3, 3};
    // Asking for a row count starts suppression by itself. Four calls still cause a single run,
    // and rowsets of the same tuple position answer alike.
    for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(rows.GetRowsetInfo(r)->GetNumRows(), expected[r]) << r;
    EXPECT_EQ(Suppressing().runs, 1);
    EXPECT_EQ(info->GetCellRowsetInfo()->GetNumRows(), -1);
}

TEST_F(DatasetDescription, ARowsetOfAnEdgeLeftEmptyIsCountedAgainAtEachCall) {
    // An empty list alone would mean the edge is left untouched; the emptied flag below turns it
    // into a filter that keeps no row.
    Suppressing().kept = {{}};
    Suppressing().emptied[0] = true;
    OVRAQueryEdge* rows = AddEdge(Tuples({{tea, port}, {coffee, port}}), "Rows", 1);
    AddEdge(Cross({{town}}), "Slicer");
    auto master = Master();
    const auto info = Info(*master);
    IVKRowsetInfo& items = *info->GetEdgeInfo(0)->GetRowsetInfo(0);
    EXPECT_EQ(items.GetNumRows(), 0);
    EXPECT_EQ(items.GetNumRows(), 0);
    EXPECT_EQ(Suppressing().runs, 1);
    // Refills the edge's set directly, without another suppression run. The next call answers 1,
    // which shows that the earlier 0 was not kept as a final result.
    rows->GetSet()->DeepCopy(Tuples({{tea, port}}));
    EXPECT_EQ(items.GetNumRows(), 1);
    EXPECT_EQ(items.GetNumRows(), 1);
}

TEST_F(DatasetDescription, AWarningOfSuppressionBeforeAnyWindowReachesTheHost) {
    // Makes ApplySuppression report a query error. The description is made outside the checked
    // call, so the message must come from the coordinate count that starts suppression.
    Suppressing().warning = 1;
    AddEdge(Cross({{tea, coffee}}), "Rows", 1);
    AddEdge(Cross({{town}}), "Slicer");
    auto master = Master();
    const auto info = Info(*master);
    EXPECT_EQ(RaisedBy([&] { info->GetEdgeInfo(0)->GetNumCoordinates(1); }).code, OVRAMsg::EDGE_NUMBERS_CODE);
}

// --- the row copy --------------------------------------------------------------------------------------

//! A row copy whose host operations a test may call.
class OpenRowCopy : public OVRARowCopy {
public:
    using OVRARowCopy::OVRARowCopy;
    using OVRARowCopy::ProviderHostOperationA;
    using OVRARowCopy::ProviderHostOperationB;
    using OVRARowCopy::ProviderHostOperationC;
    using OVRARowCopy::ProviderHostOperationD;
    using OVRARowCopy::ProviderHostOperationE;
};

TEST_F(DatasetDescription, RowCopy) {
    auto master = Master();
    OpenRowCopy copy(master.get(), 5, 99);
    EXPECT_EQ(copy.ReservedOperation(), 0);
    EXPECT_EQ(copy.GetValue(), 99u);
    EXPECT_EQ(copy.GetOwner(), master.get());
    EXPECT_EQ(copy.ProviderHostOperationA(), 0);
    EXPECT_EQ(copy.ProviderHostOperationB() + copy.ProviderHostOperationC() + copy.ProviderHostOperationD() +
                  copy.ProviderHostOperationE(),
              4);

    // Gives back what GetColumn raised for an index, using a fresh record at each call.
    const auto refusedColumn = [&](int32_t index) {
        VKColumnValue record;
        return RaisedBy([&] { copy.GetColumn(index, &record); });
    };
    // No column has been added yet, so even index 0 is refused.
    for (const int32_t index : {-1, 0}) {
        SCOPED_TRACE(index);
        const Raised raised = refusedColumn(index);
        EXPECT_EQ(raised.code, OVRAMsg::ROW_COPY_COLUMN_CODE);
        EXPECT_EQ(raised.message, OVRAMsg::RowCopyColumnMsg);
        EXPECT_EQ(raised.operation, "OVRARowCopy::ProviderGetColumn()");
    }
    // Unlike a missing column, a missing edge coordinate raises nothing and answers -1, by index
    // or by name.
    EXPECT_EQ(copy.GetEdgeCoordinate(0), -1);
    EXPECT_EQ(copy.GetEdgeCoordinate(I18NString("Rows")), -1);

    // Coordinates are numbered in the order they are added: Rows is index 0 with 7, Columns is
    // index 1 with 3.
    copy.AddEdgeCoordinate("Rows", 7);
    copy.AddEdgeCoordinate("Columns", 3);
    EXPECT_EQ(copy.GetEdgeCoordinate(1), 3);
    EXPECT_EQ(copy.GetEdgeCoordinate(2), -1);
    EXPECT_EQ(copy.GetEdgeCoordinate(-1), -1);
    EXPECT_EQ(copy.GetEdgeCoordinate(I18NString("Rows")), 7);
    EXPECT_EQ(copy.GetEdgeCoordinate(I18NString("Pages")), -1);

    static const int32_t number = 12;
    VKColumnValue stored;
    stored.state = 0;
    stored.dataType = BRNDB_SCALED_INTEGER;
    stored.value = &number;
    copy.AddColumn(stored);
    VKColumnValue record;
    // Preset to a value other than 0, so the 0 read below proves that the field was overwritten.
    record.field2 = 5;
    std::vector<VKColumnValue*> all{&record};
    copy.GetAllColumns(all);
    EXPECT_EQ(record.state, 0u);
    EXPECT_EQ(record.dataType, uint32_t{BRNDB_SCALED_INTEGER});
    EXPECT_EQ(record.field2, 0u);
    // Compares addresses: the record receives the stored pointer, not a copy of the number, so the
    // number must outlive its readers.
    EXPECT_EQ(record.value, &number);
    // With one column stored, index 1 is now the first to be refused.
    EXPECT_EQ(refusedColumn(1).code, OVRAMsg::ROW_COPY_COLUMN_CODE);
}

// --- the master dataset ----------------------------------------------------------------------------------

TEST_F(DatasetDescription, AValidatedRequestGivesNoWindowAndNoDetailQueries) {
    AddEdge(Cross({{tea}}), "Rows");
    AddEdge(Cross({{town}}), "Slicer");
    auto validated = Master(OVRAMasterDataset::VALIDATION_MODE);
    EXPECT_EQ(validated->ReservedOperation(), 0);
    std::vector<uint32_t> sizes{9, 9};
    // Both values of the mode argument are tried, and either way the answer is null instead of a
    // window.
    for (const int firstMode : {0, 1})
        EXPECT_EQ(validated->GetPartialDataset({1, 1}, {0, 0}, sizes, firstMode, 1), nullptr);
    EXPECT_TRUE(validated->GetDetailQueries().empty());
    EXPECT_EQ(Suppressing().runs, 0);

    // Built without a mode argument, to show that execution is the default.
    OVRAMasterDataset executed(&Query());
    EXPECT_EQ(executed.GetMode(), uint32_t{OVRAMasterDataset::EXECUTE_MODE});
    EXPECT_TRUE(executed.GetDetailQueries().empty());
    // Both datasets are still alive here, and the query counts each of them whatever its mode.
    EXPECT_EQ(Query().GetLiveDatasetCount(), 2u);
}

}  // namespace
