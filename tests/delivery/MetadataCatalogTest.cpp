// The catalog, schema and cube answers over the in-memory adapter, counted through its list
// calls, and the request and response dumps of the metadata query.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "delivery/MetadataFixture.h"
#include "foundation/OVRAConnection.h"
#include "memory/MemBuilder.h"
#include "query/QueryFixtures.h"
#include "support/RaisedError.h"
#include "support/TempDir.h"

using namespace metadatatest;

namespace {

//! `<Response>rows</Response>`, or `<Response/>` without rows.
std::string Response(const std::string& rows) {
    // The tests compare answers as whole strings, so the rowless case has to be spelled as the
    // self-closing element and not as an open and close pair.
    const std::string root = word(OVRAStr::ResponseElement);
    return rows.empty() ? "<" + root + "/>" : "<" + root + ">" + rows + "</" + root + ">";
}

//! One row with attributes given as name-value pairs (in name order, as XML shows them).
std::string Row(const std::vector<std::pair<uint32_t, std::string>>& attributes) {
    // Values go in unescaped, so an expected value must hold no character that XML would write as
    // an entity. Attributes out of name order make the text comparison fail even if the row is
    // right.
    std::string row = "<" + word(OVRAStr::RowElement);
    for (const auto& [id, value] : attributes) row += " " + word(id) + "=\"" + value + "\"";
    return row + "/>";
}

//! Catalogs North and South; North has schemas A and B, South schema A.
class MetadataCatalogTest : public ::testing::Test {
protected:
    // The repeats are deliberate: schema A and a cube Sales exist under both catalogs, so an
    // answer that ignores the catalog constraint shows extra rows. The order of adding is also the
    // order in which the tests expect the rows.
    MetadataCatalogTest() {
        sales = connection.AddCube("North", "A", "Sales");
        connection.AddCube("North", "B", "Stock");
        connection.AddCube("South", "A", "Sales");
    }
    CountingConnection connection;
    // North's Sales, kept so tests can add measures to it or list a counting cube beside it.
    MemCube* sales;
};

// The expected rows are built with the same word() the query uses, so two ids sharing one text
// would go unnoticed in the other tests. This one rules that out for each group of words.
TEST_F(MetadataCatalogTest, EveryAttributeWordOfAnAnswerHasItsOwnText) {
    const std::vector<std::vector<uint32_t>> answers = {
        {OVRAStr::CatalogNameAttr, OVRAStr::DescriptionAttr},
        {OVRAStr::SchemaNameAttr, OVRAStr::DescriptionAttr, OVRAStr::CatalogNameAttr},
        {OVRAStr::CubeNameAttr, OVRAStr::DescriptionAttr, OVRAStr::CatalogNameAttr, OVRAStr::SchemaNameAttr,
         OVRAStr::CreateDateAttr, OVRAStr::DataUpdateDateAttr, OVRAStr::SchemaUpdateDateAttr, OVRAStr::OptimizedAttr,
         OVRAStr::CurrentPeriodAttr, OVRAStr::DefaultMeasureAttr, OVRAStr::CubeKindAttr},
        {OVRAStr::CubeKindWordA, OVRAStr::CubeKindWordB, OVRAStr::CubeKindWordC, OVRAStr::CubeKindWordD},
    };
    for (const auto& words : answers) {
        // The set drops duplicates, so its size equals the number of ids only if every text in the
        // group differs.
        std::set<std::string> texts;
        for (uint32_t id : words) texts.insert(word(id));
        EXPECT_EQ(texts.size(), words.size()) << word(words.front());
    }
}

TEST_F(MetadataCatalogTest, CatalogsPagedFromTheKeptListRefreshedWithoutRepeats) {
    auto query = NewMetadataQuery(connection);
    Request request;
    request.properties = {word(OVRAStr::CatalogNameAttr), word(OVRAStr::DescriptionAttr)};
    // With a limit of one, the first answer holds North alone although two catalogs exist.
    request.rowLimit = 1;
    const std::string north = Row({{OVRAStr::CatalogNameAttr, "North"}, {OVRAStr::DescriptionAttr, ""}});
    const std::string south = Row({{OVRAStr::CatalogNameAttr, "South"}, {OVRAStr::DescriptionAttr, ""}});
    EXPECT_EQ(Execute(*query, request), Response(north));
    request.refresh = false;
    // Rows count from 0, so 1 skips North and starts at South.
    request.firstRow = 1;
    EXPECT_EQ(Execute(*query, request), Response(south));
    EXPECT_EQ(connection.catalogCalls, 1) << "the second page comes from the kept list";

    request.refresh = true;
    request.firstRow = 0;
    // A row limit of 0 means no limit: both catalogs come back.
    request.rowLimit = 0;
    EXPECT_EQ(Execute(*query, request), Response(north + south));
    EXPECT_EQ(Execute(*query, request), Response(north + south)) << "a refresh lists anew, not more";
    // One listing for the first page, none for the second, and one for each of the two refreshing
    // calls.
    EXPECT_EQ(connection.catalogCalls, 3);
}

TEST_F(MetadataCatalogTest, SchemasOfTheConstrainedCatalogOnly) {
    auto query = NewMetadataQuery(connection);
    Request request;
    request.type = OVRAStr::SchemaRequest;
    request.properties = {word(OVRAStr::SchemaNameAttr), word(OVRAStr::CatalogNameAttr), word(OVRAStr::DescriptionAttr)};
    request.constraints = {{word(OVRAStr::CatalogNameAttr), "North"}};
    // Attributes are in name order here, while the request asks for schema, catalog, description:
    // the answer's order does not follow the request.
    const auto row = [](const std::string& catalog, const std::string& schema) {
        return Row({{OVRAStr::CatalogNameAttr, catalog}, {OVRAStr::DescriptionAttr, ""}, {OVRAStr::SchemaNameAttr, schema}});
    };
    EXPECT_EQ(Execute(*query, request), Response(row("North", "A") + row("North", "B")));
    request.constraints = {{word(OVRAStr::CatalogNameAttr), "South"}};
    EXPECT_EQ(Execute(*query, request), Response(row("South", "A"))) << "none of the earlier catalog's schemas";
    request.refresh = false;
    EXPECT_EQ(Execute(*query, request), Response(row("South", "A")));
    // Three requests but two listings: one for North, one for South, and the repeat with refresh
    // off reuses South's.
    EXPECT_EQ(connection.schemaCalls, 2);
    request.refresh = true;
    request.constraints = {{word(OVRAStr::CatalogNameAttr), "Nowhere"}};
    // An unknown catalog is no error; it gives an empty response.
    EXPECT_EQ(Execute(*query, request), Response(""));
}

TEST_F(MetadataCatalogTest, CubeRowsWithEveryWordAskingTheAdapterEachTime) {
    CountingCube* cube = connection.AddCountingCube(sales, "[Counted]");
    // Months count from 0 in this timestamp: 0 is shown as 01 and the 11 below as 12.
    cube->SetCreateDate(BRNTimestamp2{2024, 0, 31, 23, 5, 9});
    cube->SetLastDataUpdateDate(BRNTimestamp2{1999, 11, 1, 0, 0, 0});
    auto query = NewMetadataQuery(connection);

    Request request;
    request.type = OVRAStr::CubeRequest;
    // North's schema A lists Sales, then the counted cube, shown without its marks.
    request.constraints = {{word(OVRAStr::CatalogNameAttr), "North"}, {word(OVRAStr::SchemaNameAttr), "A"}};
    // Skips Sales at row 0, leaving the counted cube as the single row.
    request.firstRow = 1;
    request.rowLimit = 1;
    request.properties = {word(OVRAStr::CubeNameAttr),       word(OVRAStr::DescriptionAttr),
                          word(OVRAStr::CatalogNameAttr),    word(OVRAStr::SchemaNameAttr),
                          word(OVRAStr::CreateDateAttr),     word(OVRAStr::DataUpdateDateAttr),
                          word(OVRAStr::SchemaUpdateDateAttr), word(OVRAStr::OptimizedAttr),
                          word(OVRAStr::CubeKindAttr)};
    // Same attributes as requested, rearranged into name order. The schema update date was never
    // set on the cube and is expected as an empty attribute, not a missing one.
    std::vector<std::pair<uint32_t, std::string>> row = {
        {OVRAStr::CatalogNameAttr, "North"},
        {OVRAStr::CreateDateAttr, "2024-01-31T23:05:09.0000"},
        {OVRAStr::CubeKindAttr, word(OVRAStr::CubeKindWordA)},
        {OVRAStr::CubeNameAttr, "Counted"},
        {OVRAStr::DataUpdateDateAttr, "1999-12-01T00:00:00.0000"},
        {OVRAStr::DescriptionAttr, ""},
        {OVRAStr::OptimizedAttr, word(OVRAStr::TrueText)},
        {OVRAStr::SchemaNameAttr, "A"},
        {OVRAStr::SchemaUpdateDateAttr, ""},
    };
    EXPECT_EQ(Execute(*query, request), Response(Row(row)));
    EXPECT_EQ(cube->loads, 0) << "names and dates load nothing";

    // Unlike catalogs and schemas, cubes are not answered from a kept list, so turning refresh off
    // still adds a second listing.
    request.refresh = false;
    EXPECT_EQ(Execute(*query, request), Response(Row(row)));
    EXPECT_EQ(connection.cubeCalls, 2) << "cubes are listed again at every call";
    EXPECT_EQ(connection.findCalls, 0);

    // Kinds 0 to 2 each have their own word; 3 and everything tried above it share the last one.
    // The largest unsigned value would be -1 if read as signed and must still land there.
    const std::vector<std::pair<uint32_t, uint32_t>> kinds = {
        {0, OVRAStr::CubeKindWordA}, {1, OVRAStr::CubeKindWordB}, {2, OVRAStr::CubeKindWordC},
        {3, OVRAStr::CubeKindWordD}, {5, OVRAStr::CubeKindWordD}, {0xFFFFFFFFu, OVRAStr::CubeKindWordD}};
    request.properties = {word(OVRAStr::CubeKindAttr)};
    // Refresh is still off, yet each new kind must show at the next call. The paging set above
    // keeps selecting the counted cube.
    for (const auto& [kind, expected] : kinds) {
        cube->SetCubeKind(kind);
        EXPECT_EQ(Execute(*query, request), Response(Row({{OVRAStr::CubeKindAttr, word(expected)}}))) << kind;
    }
}

TEST_F(MetadataCatalogTest, OnlyCurrentPeriodAndDefaultMeasureLoadTheCube) {
    CountingCube* cube = connection.AddCountingCube(sales, "Counted");
    auto query = NewMetadataQuery(connection);
    Request request;
    request.type = OVRAStr::CubeRequest;
    request.constraints = {{word(OVRAStr::CubeNameAttr), "Counted"}};
    request.properties = {word(OVRAStr::DefaultMeasureAttr), word(OVRAStr::CurrentPeriodAttr)};
    // Sales has no measure yet, and both attributes are answered as empty text.
    EXPECT_EQ(Execute(*query, request),
              Response(Row({{OVRAStr::CurrentPeriodAttr, ""}, {OVRAStr::DefaultMeasureAttr, ""}})))
        << "no default measure: empty";
    // Two attributes that need the loaded cube cost a single load.
    EXPECT_EQ(cube->loads, 1);
    EXPECT_EQ(cube->postLoads, 1);

    // The cube's default measure, by unique name; a loaded cube is not loaded again.
    {
        MemBuilder build(sales);
        build.AddMeasure("Units");
    }
    // All three names are needed, because South has a Sales in a schema A too.
    request.constraints = {{word(OVRAStr::CubeNameAttr), "Sales"}, {word(OVRAStr::SchemaNameAttr), "A"},
                           {word(OVRAStr::CatalogNameAttr), "North"}};
    request.properties = {word(OVRAStr::DefaultMeasureAttr)};
    EXPECT_EQ(Execute(*query, request), Response(Row({{OVRAStr::DefaultMeasureAttr, "[Measures].[Measures].[Units]"}})));
    request.constraints = {{word(OVRAStr::CubeNameAttr), "Counted"}};
    Execute(*query, request);
    EXPECT_EQ(cube->loads, 1);
}

//! The dump files in `dir`, by name.
std::set<std::string> DumpFiles(const std::filesystem::path& dir) {
    // The set sorts the names, which the dump test relies on to tell the request file from the
    // response file.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

//! Points the platform's dumps at a fresh directory for one test.
class ScopedDumpDir {
public:
    // The member directory exists before this body runs, so its path is valid here. The last
    // argument replaces a value already in the environment.
    ScopedDumpDir() { ::setenv("KELVO_DUMP_DIR", dir.path().c_str(), 1); }
    // Runs before the member directory is destroyed, so the variable never points at a removed
    // directory.
    ~ScopedDumpDir() { ::unsetenv("KELVO_DUMP_DIR"); }
    TempDir dir;
};

//! A metadata query whose dimension answer fails on a cube that does not exist.
class FailingQuery : public OVRAMetadataQuery {
public:
    using OVRAMetadataQuery::OVRAMetadataQuery;

protected:
    // Only the dimension answer is replaced; a catalog request on this query still succeeds, which
    // lets one query show both outcomes.
    void GetDimensionMetadata(BRNIDOM_Node&, BRNIDOM_Node&, const I18NString& catalog, const I18NString& schema,
                              const I18NString& cube) override {
        FindCube(catalog, schema, cube);
    }
};

TEST_F(MetadataCatalogTest, DumpsShareOneNumberAndAreOffByDefault) {
    ScopedDumpDir dumps;
    Request request;
    request.properties = {word(OVRAStr::CatalogNameAttr)};
    {
        auto query = NewMetadataQuery(connection);
        Execute(*query, request);
    }
    EXPECT_TRUE(DumpFiles(dumps.dir.path()).empty()) << "off by default";

    // Stays in force to the end of the test, covering both the successful and the failing request.
    querytest::ScopedConfiguration on(querytest::Parameters{{word(OVRAStr::MetadataDumpKey), word(OVRAStr::TrueText)}});
    FailingQuery query(&connection);
    Execute(query, request);
    const std::set<std::string> written = DumpFiles(dumps.dir.path());
    ASSERT_EQ(written.size(), 2u);
    // "JT_MDRequest" sorts before "JT_MDResponse" since q comes before s, so the first name is the
    // request and the last the response.
    const std::string requestFile = *written.begin(), responseFile = *written.rbegin();
    const std::string pid = std::to_string(::getpid());
    // rfind from position 0 matches only at the start, which makes this a prefix test. Stopping on
    // failure keeps the substr calls below within the names.
    ASSERT_EQ(requestFile.rfind("JT_MDRequest_" + pid + "_", 0), 0u) << requestFile;
    ASSERT_EQ(responseFile.rfind("JT_MDResponse_" + pid + "_", 0), 0u) << responseFile;
    // With the differing prefixes cut off, the process id, number and ending must be identical.
    EXPECT_EQ(requestFile.substr(std::string("JT_MDRequest").size()),
              responseFile.substr(std::string("JT_MDResponse").size()));

    // An answer that raises writes its request and no response.
    request.type = OVRAStr::DimensionRequest;
    request.constraints = {{word(OVRAStr::CubeNameAttr), "Missing"}};
    EXPECT_EQ(RaisedBy([&] { Execute(query, request); }).code, OVRAMsg::CUBE_NOT_FOUND_CODE);
    const std::set<std::string> after = DumpFiles(dumps.dir.path());
    // Two files from the first request plus the lone request file of the failed one.
    EXPECT_EQ(after.size(), 3u);
    int responses = 0;
    // The comparison adds 1 for a response file and 0 for a request file.
    for (const std::string& name : after) responses += name.rfind("JT_MDResponse", 0) == 0;
    EXPECT_EQ(responses, 1);
}

}  // namespace
