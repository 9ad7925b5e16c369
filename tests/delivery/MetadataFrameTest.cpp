// The frame every metadata answer shares: which answer a request type reaches, where the
// rows go, paging, requested names, the value words, the cube lookup, other captions and
// the life of a metadata query beside its connection.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "delivery/MetadataFixture.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "memory/MemBuilder.h"
#include "query/QueryFixtures.h"
#include "support/RaisedError.h"

using namespace metadatatest;

namespace {

//! A metadata query that records which answer each request reaches and lends the tests
//! its frame.
class RecordingQuery : public OVRAMetadataQuery {
public:
    using OVRAMetadataQuery::OVRAMetadataQuery;
    using OVRAMetadataQuery::AppendOtherCaptions;
    using OVRAMetadataQuery::AppendRow;
    using OVRAMetadataQuery::FindCube;
    using OVRAMetadataQuery::PageEnd;
    using OVRAMetadataQuery::SetNumberText;

    // Kept as a list in order of arrival, so a request that reached two answers, or the same one
    // twice, would show.
    std::vector<std::string> reached;

protected:
// The method name is turned into the recorded text, so the two cannot drift apart, and `override`
// makes the compiler reject a name or signature the base class does not have.
#define RECORD5(name)                                                                                   \
    void name(BRNIDOM_Node&, BRNIDOM_Node&, const I18NString&, const I18NString&, const I18NString&) override { \
        reached.push_back(#name);                                                                      \
    }
    // None of these overrides calls the base answer or writes a row, which is why a dispatched
    // request leaves just an empty response element.
    RECORD5(GetVariableMetadata)
    RECORD5(GetCubeMetadata)
    RECORD5(GetSharedMemberMetadata)
    RECORD5(GetDimensionMetadata)
    RECORD5(GetHierarchyMetadata)
    RECORD5(GetMeasureMetadata)
    RECORD5(GetMeasureScope)
    RECORD5(GetLevelMetadata)
    RECORD5(GetMemberMetadata)
    RECORD5(GetAttributeMetadata)
    RECORD5(GetConversionMetadata)
    RECORD5(GetUnitMetadata)
    RECORD5(GetAliasTableMetadata)
    RECORD5(GetNamedSetMetadata)
    RECORD5(GetMacroMetadata)
#undef RECORD5
    void GetCatalogMetadata(BRNIDOM_Node&, BRNIDOM_Node&) override { reached.push_back("GetCatalogMetadata"); }
    // The catalog and schema answers take fewer names than RECORD5 writes, so both are overridden
    // by hand.
    void GetSchemaMetadata(BRNIDOM_Node&, BRNIDOM_Node&, const I18NString&) override {
        reached.push_back("GetSchemaMetadata");
    }
};

//! Four catalogs C0 to C3, one cube each.
class MetadataFrameTest : public ::testing::Test {
protected:
    // The paging cases rely on the catalogs being listed in the order they are added here.
    MetadataFrameTest() {
        for (const char* name : {"C0", "C1", "C2", "C3"}) connection.AddCube(name, "S", "Cube");
    }
    // As a fixture member it outlives the queries the tests create as locals, which detach
    // themselves from it when they are destroyed.
    CountingConnection connection;
};

TEST_F(MetadataFrameTest, EachRequestTypeReachesItsAnswer) {
    // The 17 entries match the 17 overrides of RecordingQuery one for one. A new request type
    // needs an entry here and an override there.
    const std::vector<std::pair<uint32_t, std::string>> table = {
        {OVRAStr::VariableRequest, "GetVariableMetadata"},   {OVRAStr::CatalogRequest, "GetCatalogMetadata"},
        {OVRAStr::SchemaRequest, "GetSchemaMetadata"},       {OVRAStr::CubeRequest, "GetCubeMetadata"},
        {OVRAStr::SharedMemberRequest, "GetSharedMemberMetadata"}, {OVRAStr::DimensionRequest, "GetDimensionMetadata"},
        {OVRAStr::HierarchyRequest, "GetHierarchyMetadata"}, {OVRAStr::MeasureRequest, "GetMeasureMetadata"},
        {OVRAStr::MeasureScopeRequest, "GetMeasureScope"},   {OVRAStr::LevelRequest, "GetLevelMetadata"},
        {OVRAStr::MemberRequest, "GetMemberMetadata"},       {OVRAStr::AttributeRequest, "GetAttributeMetadata"},
        {OVRAStr::ConversionRequest, "GetConversionMetadata"}, {OVRAStr::UnitRequest, "GetUnitMetadata"},
        {OVRAStr::AliasTableRequest, "GetAliasTableMetadata"}, {OVRAStr::NamedSetRequest, "GetNamedSetMetadata"},
        {OVRAStr::MacroRequest, "GetMacroMetadata"},
    };
    RecordingQuery query(&connection);
    // A set drops duplicates, so if two request types shared a word it would end up smaller than
    // the table.
    std::set<std::string> texts;
    std::vector<std::string> expected;
    for (const auto& [type, answer] : table) {
        texts.insert(word(type));
        Request request;
        request.type = type;
        EXPECT_EQ(Execute(query, request), "<" + word(OVRAStr::ResponseElement) + "/>") << answer;
        expected.push_back(answer);
    }
    // One query served every request, so comparing the whole list also shows that no request
    // reached more than its own answer.
    EXPECT_EQ(query.reached, expected);
    EXPECT_EQ(texts.size(), table.size()) << "request words must differ";

    // A type that matches no word, nor a word in other letter case, reaches nothing.
    for (const std::string& type : {std::string("NoSuchRequest"), std::string(""), word(OVRAStr::CubeRequest) + " "}) {
        Request request;
        // Request::Xml() falls back to `type` when typeText is empty, which would send a valid
        // catalog request; a single blank stands in for the empty case. The last case is the cube
        // word with a blank after it, which must not be trimmed into a match.
        request.typeText = type.empty() ? " " : type;
        query.reached.clear();
        EXPECT_EQ(Execute(query, request), "<" + word(OVRAStr::ResponseElement) + "/>");
        EXPECT_TRUE(query.reached.empty()) << type;
    }
}

TEST_F(MetadataFrameTest, RowsGoUnderAResponseRootOrIntoTheGivenElement) {
    auto query = NewMetadataQuery(connection);
    Request request;
    request.properties = {word(OVRAStr::CatalogNameAttr)};
    // A limit of 1 cuts the four catalogs down to C0, so the expected text needs one row.
    request.rowLimit = 1;
    const std::string row = "<" + word(OVRAStr::RowElement) + " " + word(OVRAStr::CatalogNameAttr) + "=\"C0\"/>";
    EXPECT_EQ(Execute(*query, request),
              "<" + word(OVRAStr::ResponseElement) + ">" + row + "</" + word(OVRAStr::ResponseElement) + ">");

    // The Execute helper always makes a new response document, so these steps are written out to
    // pass an element instead. Read must come before Execute, because it fills the query from the
    // request.
    BRNIDOM_Document document = ParseDocument(request.Xml());
    HXWMetadataRequest::Read(document, *query);
    BRNIDOM_Document holder = BRNIDOM_Document::create("Holder");
    BRNIDOM_Node element = holder.getDocumentElement();
    // Given an element, the query writes its rows directly beneath it and adds no response root of
    // its own.
    query->Execute(document, element);
    EXPECT_EQ(Show(holder), "<Holder>" + row + "</Holder>");
}

TEST_F(MetadataFrameTest, ANullResponseIsRefusedBeforeAnythingIsDone) {
    RecordingQuery query(&connection);
    // The constructor made the query current. Clearing that first means the check for nullptr
    // below would catch an Execute that registered the query before refusing the response.
    connection.SetMetadataQuery(nullptr);
    Request request;
    // The request carries a locale so that the empty GetUserLocale() below means something: an
    // Execute that went on would have taken over de_DE.
    request.extra = "<l:LocaleInfo xmlns:l=\"" + word(OVRAStr::LocaleNamespace) + "\"><l:" +
                    word(OVRAStr::UserLocaleElement) + " value=\"de_DE\"/></l:LocaleInfo>";
    BRNIDOM_Document document = ParseDocument(request.Xml());
    HXWMetadataRequest::Read(document, query);
    // A default-constructed node refers to nothing, which makes it the null response.
    BRNIDOM_Node none;
    EXPECT_THROW(query.Execute(document, none), BRNAssertError);
    EXPECT_TRUE(query.reached.empty());
    EXPECT_EQ(connection.GetMetadataQuery(), nullptr);
    EXPECT_TRUE(query.GetUserLocale().empty());
    EXPECT_EQ(connection.catalogCalls, 0);
}

TEST_F(MetadataFrameTest, PagingVisitsFromTheFirstRowUpToTheLimit) {
    struct Case {
        uint32_t first, limit;
        std::vector<std::string> rows;
        // What GetRowLimit() answers after the request: a limit of 0 is replaced by the number of
        // rows that were listed, while other limits stay as sent.
        uint32_t limitAfter;
    };
    // With limit 0 and first row 0 all four rows come and the limit becomes 4, but with limit 0
    // and first row 3 nothing is listed and it stays 0. A limit past the end is cut: first 2,
    // limit 5 gives C2 and C3. The last two cases guard the sum of first row and limit: 1 +
    // 0xFFFFFFFF wraps to 0 in 32 bits, which would put the end before the start, yet C1 to C3
    // must still come.
    const std::vector<Case> cases = {
        {0, 0, {"C0", "C1", "C2", "C3"}, 4}, {3, 0, {}, 0},          {2, 5, {"C2", "C3"}, 5},
        {1, 2, {"C1", "C2"}, 2},             {0, 1, {"C0"}, 1},     {3, 1, {"C3"}, 1},
        {4, 1, {}, 1},                       {4, 0, {}, 0},         {0, 4, {"C0", "C1", "C2", "C3"}, 4},
        {0xFFFFFFFFu, 0xFFFFFFFFu, {}, 0xFFFFFFFFu}, {1, 0xFFFFFFFFu, {"C1", "C2", "C3"}, 0xFFFFFFFFu},
    };
    // The cases share one query on purpose, so a limit written back by one request must not leak
    // into the next.
    auto query = NewMetadataQuery(connection);
    for (const Case& c : cases) {
        Request request;
        request.properties = {word(OVRAStr::CatalogNameAttr)};
        request.firstRow = c.first;
        request.rowLimit = c.limit;
        std::string rows;
        for (const std::string& name : c.rows)
            rows += "<" + word(OVRAStr::RowElement) + " " + word(OVRAStr::CatalogNameAttr) + "=\"" + name + "\"/>";
        const std::string root = word(OVRAStr::ResponseElement);
        // An element without children is written in its short form, hence the two shapes of the
        // expected text.
        EXPECT_EQ(Execute(*query, request), rows.empty() ? "<" + root + "/>" : "<" + root + ">" + rows + "</" + root + ">")
            << c.first << " " << c.limit;
        EXPECT_EQ(query->GetRowLimit(), c.limitAfter) << c.first << " " << c.limit;
    }
}

// Attributes show in name order whatever the request order: XML gives them no order.
TEST_F(MetadataFrameTest, RequestedNamesTheAnswerKnowsBecomeAttributesOnce) {
    auto query = NewMetadataQuery(connection);
    Request request;
    request.rowLimit = 1;
    const std::string name = word(OVRAStr::CatalogNameAttr), description = word(OVRAStr::DescriptionAttr);
    // Of the five names two survive. The repeated description is written once, while the unknown
    // word and the cube name, which a catalog row does not have, are passed over without an error.
    request.properties = {description, "noSuchWord", name, description, word(OVRAStr::CubeNameAttr)};
    const std::string root = word(OVRAStr::ResponseElement);
    // The description is written although it is empty: a name the answer knows always yields its
    // attribute when requested.
    EXPECT_EQ(Execute(*query, request), "<" + root + "><" + word(OVRAStr::RowElement) + " " + name + "=\"C0\" " +
                                            description + "=\"\"/></" + root + ">");
}

TEST_F(MetadataFrameTest, DataTypesHaveTheirWordsAndOthersAreAnInternalError) {
    // Several codes share one word, so the mapping cannot be turned round to get a code back from
    // its word.
    const std::vector<std::pair<int32_t, uint32_t>> table = {
        {1, OVRAStr::TextTypeWord},      {43, OVRAStr::TextTypeWord},    {13, OVRAStr::DateTypeWord},
        {15, OVRAStr::DateTypeWord},     {59, OVRAStr::DateTypeWord},    {51, OVRAStr::TypeWord51},
        {10, OVRAStr::FloatTypeWord},    {11, OVRAStr::FloatTypeWord},   {3, OVRAStr::IntegerTypeWord},
        {6, OVRAStr::IntegerTypeWord},   {16, OVRAStr::IntegerTypeWord}, {8, OVRAStr::TypeWord8},
        {22, OVRAStr::TypeWord22},       {17, OVRAStr::IntervalTypeWord}, {14, OVRAStr::TimeTypeWord},
    };
    RecordingQuery query(&connection);
    for (const auto& [code, expected] : table) {
        // Starting from "old" shows that the text is replaced, not appended to; in the failing
        // cases below the same start shows that it is left untouched.
        I18NString out = "old";
        query.ConvertDataType(static_cast<BRNDBDatatype>(code), out);
        EXPECT_EQ(out.toUtf8(), word(expected)) << code;
    }
    // 2 and 12 are gaps between handled codes, while -1, 0 and 60 lie just outside the handled
    // range of 1 to 59.
    for (int32_t code : {0, 2, 12, 60, -1}) {
        I18NString out = "old";
        EXPECT_EQ(InternalErrorOf([&] { query.ConvertDataType(static_cast<BRNDBDatatype>(code), out); }),
                  "OVRAMetadataQuery::ConvertDataType")
            << code;
        EXPECT_EQ(out.toUtf8(), "old");
    }
}

TEST_F(MetadataFrameTest, UndecoratedCubeNameKeepsTheFirstBracketedPair) {
    // The name between the first opening bracket and the closing one after it is kept, and text
    // around the pair is dropped. A doubled closing bracket is not an escape: "[Sa]]les]" ends at
    // the first one and gives "Sa". Without a pair in the right order, as in "]Sales[" or
    // "[Sales", the name comes back unchanged.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Sales", "Sales"},           {"[Sales]", "Sales"},   {"[Sales].[Other]", "Sales"},
        {"]Sales[", "]Sales["},       {"[Sa]]les]", "Sa"},    {"[]", ""},
        {"[Sales", "[Sales"},         {"Sales]", "Sales]"},   {"x[Sales]y", "Sales"},
        {"", ""},
    };
    RecordingQuery query(&connection);
    for (const auto& [name, expected] : table) EXPECT_EQ(query.GetUndecoratedCubeName(name).toUtf8(), expected) << name;
}

TEST_F(MetadataFrameTest, HiddenPropertySwitchIsReadAtEachCall) {
    RecordingQuery query(&connection);
    // The properties are set directly on the query, as no request document is needed to ask this
    // question.
    query.SetRequestedProperties({word(OVRAStr::CatalogNameAttr), word(OVRAStr::HiddenAttr)});
    EXPECT_EQ(query.RequestHasHiddenProperty(), 0) << "switch missing";
    {
        querytest::ScopedConfiguration off(querytest::Parameters{{"WO2053", "false"}});
        EXPECT_EQ(query.RequestHasHiddenProperty(), 0);
    }
    {
        querytest::ScopedConfiguration on(querytest::Parameters{{"WO2053", word(OVRAStr::TrueText)}});
        EXPECT_EQ(query.RequestHasHiddenProperty(), 1);
        query.SetRequestedProperties({word(OVRAStr::CatalogNameAttr)});
        EXPECT_EQ(query.RequestHasHiddenProperty(), 0) << "hidden attribute not requested";
        // Puts the hidden attribute back, so that the final 0 after the block can only come from
        // the missing switch.
        query.SetRequestedProperties({word(OVRAStr::HiddenAttr)});
    }
    EXPECT_EQ(query.RequestHasHiddenProperty(), 0) << "switch gone again";
}

TEST_F(MetadataFrameTest, CubeLookupRaisesForAnUnknownCubeAndLoadsAnUnloadedOneOnce) {
    // This cube is needed for its schema, in which the counting cube is then made.
    MemCube* sibling = connection.AddCube("C0", "S", "Other");
    CountingCube* cube = connection.AddCountingCube(sibling, "Counted");
    RecordingQuery query(&connection);

    const auto raised = RaisedException<HXException>([&] { query.FindCube("C0", "S", "Missing"); });
    // The exception is dereferenced next, so the test has to stop here if none was raised.
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->getErrorCode(), OVRAMsg::CUBE_NOT_FOUND_CODE);
    const BRNMessage& message = raised->GetMessages().getMessages().front();
    EXPECT_EQ(message.getNumber(), OVRAMsg::CubeNotFoundMsg);
    EXPECT_EQ(message.getCatalogue(), OVRAMsg::CATALOGUE);
    EXPECT_NE(raised->getMessageText().toUtf8().find("Missing"), std::string::npos);

    // The first lookup finds the cube unloaded and runs Load and PostLoad; the second must return
    // the same object without repeating either, so both counters stay at 1.
    EXPECT_EQ(query.FindCube("C0", "S", "Counted"), cube);
    EXPECT_EQ(query.FindCube("C0", "S", "Counted"), cube);
    EXPECT_EQ(cube->loads, 1);
    EXPECT_EQ(cube->postLoads, 1);
}

TEST_F(MetadataFrameTest, NumbersAreWrittenUnsigned) {
    RecordingQuery query(&connection);
    OVRAString text(&connection);
    // The last two values are the critical ones: as signed 32-bit numbers, 2147483648 would be
    // written with a minus sign and 4294967295 would become -1. The same text object is reused, so
    // each call also has to replace the earlier digits.
    for (const auto& [number, expected] : std::vector<std::pair<uint32_t, std::string>>{
             {0, "0"}, {7, "7"}, {2147483648u, "2147483648"}, {4294967295u, "4294967295"}}) {
        RecordingQuery::SetNumberText(number, text);
        EXPECT_EQ(text.str().toUtf8(), expected);
    }
}

//! An alias table with two other captions for every dimension, given out of key order;
//! it counts its destructions.
class CaptionTable : public OVRAAliasTable {
public:
    // The counter belongs to the test and is written in the destructor, so it must outlive the
    // table.
    CaptionTable(OVRAConnection* connection, int* destroyed) : OVRAAliasTable(connection), m_destroyed(destroyed) {}
    ~CaptionTable() override { ++*m_destroyed; }
    int HasOtherCaptions() override { return 1; }
    void GetRequestedCaptions(BRNSmartPointer<OVRADimension> dimension,
                              std::map<I18NString, I18NString>& captions) override {
        // Emptying the map first means the captions describe this dimension alone, whatever the
        // caller passed in. Since std::map iterates by key, inserting "fr" before "de" still
        // yields "de" first.
        captions.clear();
        captions["fr"] = "fr " + dimension->GetName().toUtf8();
        captions["de"] = "de " + dimension->GetName().toUtf8();
    }

private:
    int* m_destroyed;
};

//! A dimension answer written on the frame, to show where other captions go.
class CaptionQuery : public OVRAMetadataQuery {
public:
    using OVRAMetadataQuery::OVRAMetadataQuery;

protected:
    // Each dimension becomes one row from AppendRow, and AppendOtherCaptions then hangs the
    // captions of the alias table beneath that row.
    void GetDimensionMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString&, const I18NString&,
                              const I18NString&) override {
        std::vector<BRNSmartPointer<OVRADimension>> dimensions;
        GetDimensionList(dimensions);
        for (const BRNSmartPointer<OVRADimension>& dimension : dimensions) {
            // The callback ignores the attribute id and gives the name for both, which is why the
            // caption in the expected text equals the dimension name.
            BRNIDOM_Element row = AppendRow(parent, {OVRAStr::DimensionNameAttr, OVRAStr::CaptionAttr},
                                            [&](uint32_t, I18NString& value) { value = dimension->GetName(); });
            // The captions are fetched through a callback that fills the map; when the caption
            // attribute was not requested, no caption elements follow.
            AppendOtherCaptions(row, [&](std::map<I18NString, I18NString>& captions) {
                GetAliasTable()->GetRequestedCaptions(dimension, captions);
            });
        }
    }
};

TEST_F(MetadataFrameTest, OtherCaptionsFollowTheAttributesInKeyOrder) {
    MemCube* cube = connection.AddCube("C0", "S", "Dims");
    int destroyed = 0;
    // The factory returns a raw pointer and the connection fixture keeps no hold on it; the
    // metadata query that asked for the table is the one to delete it.
    connection.makeAliasTable = [&](OVRAConnection* c) { return new CaptionTable(c, &destroyed); };
    MemBuilder build(cube);
    build.AddDimension("Product");
    {
        // The query lives in its own block so that its destructor has run before the destruction
        // counter is read.
        CaptionQuery query(&connection);
        Request request;
        request.type = OVRAStr::DimensionRequest;
        request.properties = {word(OVRAStr::DimensionNameAttr), word(OVRAStr::CaptionAttr)};
        const std::string root = word(OVRAStr::ResponseElement), row = word(OVRAStr::RowElement);
        const auto other = [](const std::string& key, const std::string& caption) {
            return "<" + word(OVRAStr::OtherCaptionElement) + " " + word(OVRAStr::CaptionAttr) + "=\"" + caption +
                   "\" " + word(OVRAStr::CaptionKeyAttr) + "=\"" + key + "\"/>";
        };
        EXPECT_EQ(Execute(query, request), "<" + root + "><" + row + " " + word(OVRAStr::CaptionAttr) + "=\"Product\" " +
                                               word(OVRAStr::DimensionNameAttr) + "=\"Product\">" +
                                               other("de", "de Product") + other("fr", "fr Product") + "</" + row +
                                               "></" + root + ">");

        // The same query runs again with the caption attribute dropped, and the row loses both the
        // attribute and its child elements.
        request.properties = {word(OVRAStr::DimensionNameAttr)};
        EXPECT_EQ(Execute(query, request), "<" + root + "><" + row + " " + word(OVRAStr::DimensionNameAttr) +
                                               "=\"Product\"/></" + root + ">")
            << "no caption asked, no other captions";
    }
    EXPECT_EQ(destroyed, 1) << "the alias table goes with its metadata query";
}

TEST_F(MetadataFrameTest, LifeCycleBesideTheConnection) {
    // Construction alone makes a query the connection's current one; nothing has been executed
    // yet.
    RecordingQuery first(&connection);
    EXPECT_EQ(connection.GetMetadataQuery(), &first);
    {
        RecordingQuery second(&connection);
        EXPECT_EQ(connection.GetMetadataQuery(), &second);
        Request request;
        request.type = OVRAStr::CubeRequest;
        // `first` runs while `second` is still alive and current, so the switch back can only come
        // from executing the request.
        Execute(first, request);
        EXPECT_EQ(connection.GetMetadataQuery(), &first) << "each request makes its query current";
        EXPECT_EQ(connection.GetCurrentRequestText().toUtf8(), word(OVRAStr::CubeRequest));
    }
    EXPECT_EQ(connection.GetMetadataQuery(), &first) << "a query that is not current leaves it alone";
    // Close() detaches the query while the object lives on, and it is used again further down.
    first.Close();
    EXPECT_EQ(connection.GetMetadataQuery(), nullptr);
    {
        // It becomes current and detaches again at the closing brace. The connection is then left
        // with nullptr and does not fall back to an older query.
        RecordingQuery third(&connection);
    }
    EXPECT_EQ(connection.GetMetadataQuery(), nullptr) << "destruction detaches";

    // Each request's user locale, none carried over.
    const auto locale = [](const std::string& value) {
        return "<l:LocaleInfo xmlns:l=\"" + word(OVRAStr::LocaleNamespace) + "\"><l:" +
               word(OVRAStr::UserLocaleElement) + " value=\"" + value + "\"/></l:LocaleInfo>";
    };
    Request request;
    request.extra = locale("de_DE");
    // `first` was closed above and still serves requests, so closing does not end its use.
    Execute(first, request);
    EXPECT_EQ(first.GetUserLocale().toUtf8(), "de_DE");
    request.extra = locale("fr_FR");
    Execute(first, request);
    EXPECT_EQ(first.GetUserLocale().toUtf8(), "fr_FR");
    // With no locale element in the request the value must return to empty; fr_FR left over here
    // would put one request's language on the next.
    request.extra.clear();
    Execute(first, request);
    EXPECT_EQ(first.GetUserLocale().toUtf8(), "");
}

}  // namespace
