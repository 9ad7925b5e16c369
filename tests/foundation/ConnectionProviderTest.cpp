// The host's view of a connection: the factories, the current query or metadata query
// that the cube model works through, connect and discover, and the run locale.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TestConnection.h"
#include "delivery/OVRAMetadataQuery.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnectRequest.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "host/HXWMetadataQuery.h"
#include "host/HXWQuery.h"
#include "host/TRZLogger.h"
#include "support/RaisedError.h"
#include "util/VOSKI18Nres.h"

namespace {
// Exercises a test connection through its host interface and through the calls that queries and
// the cube model make on it. Creating a query or metadata query makes it current and displaces the
// one before; request text, run locale, report name and cube are then looked up through the
// current object, with the connection's own settings or an empty answer behind it. The connect
// tests depend on process-wide state: a formatting service registered for the provider lets a
// connect succeed, so the test that registers one also terminates it. Discover is checked by
// walking the rewritten document in step with a table.
const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }
std::string Utf8(uint32_t id) { return Text(id).toUtf8(); }

// The parser answers nonzero on success. EXPECT is used because an ASSERT cannot stand in a
// function that returns a value, so after a failed parse the caller still goes on with whatever
// document the parser holds. The document handed back is used after the local parser is gone.
BRNIDOM_Document Parse(const std::string& xml) {
    BRNIDOM_Parser parser;
    EXPECT_NE(parser.parse(xml.data(), xml.size()), 0) << xml;
    return parser.getDocument();
}

//! A request document naming `locale` as its user locale.
BRNIDOM_Document RequestWithLocale(const std::string& locale) {
    // The locale is pasted into the attribute as it stands, so callers may pass only names without
    // quotes or markup characters, such as de_DE. The prefix l is bound here because the locale
    // elements are namespace-qualified while Request is not.
    return Parse("<Request><l:" + Utf8(OVRAStr::LocaleContainerElement) + " xmlns:l=\"" +
                 Utf8(OVRAStr::LocaleNamespace) + "\"><l:" + Utf8(OVRAStr::UserLocaleElement) + " " +
                 Utf8(OVRAStr::ValueAttr) + "=\"" + locale + "\"/></l:" + Utf8(OVRAStr::LocaleContainerElement) +
                 "></Request>");
}

// Answers null when the object is of another type, which the factory test uses as its type check.
// The unique_ptr keeps ownership, so the pointer is valid only as long as the query it came from.
TestQuery* AsTestQuery(const std::unique_ptr<HXWQuery>& query) { return dynamic_cast<TestQuery*>(query.get()); }
}  // namespace

TEST(ConnectionFactories, QueriesMetadataQueriesAndAliasTablesBelongToTheConnection) {
    TestConnection connection;
    std::unique_ptr<HXWQuery> query = connection.Host().NewQuery();
    ASSERT_NE(AsTestQuery(query), nullptr);  // exactly what the adapter's factory made
    EXPECT_EQ(AsTestQuery(query)->Connection(), &connection);
    EXPECT_EQ(connection.GetQuery(), AsTestQuery(query));

    std::unique_ptr<HXWMetadataQuery> metadata = connection.Host().NewMetadataQuery();
    auto* own = dynamic_cast<OVRAMetadataQuery*>(metadata.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Connection(), &connection);
    EXPECT_EQ(connection.GetMetadataQuery(), own);
    // Making the metadata query displaced the query made above, although that query is still alive
    // and open.
    EXPECT_EQ(connection.GetQuery(), nullptr);

    // The factory returns a raw pointer that the caller has to delete, hence the unique_ptr around
    // it.
    std::unique_ptr<OVRAAliasTable> table(connection.ProviderNewAliasTable());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Connection(), &connection);
    EXPECT_NE(AsTestQuery(query)->GetAliasTable(), nullptr);  // each query keeps one of its own
    EXPECT_NE(AsTestQuery(query)->GetAliasTable(), table.get());
}

// There is one current request at a time: setting either kind empties the slot of the other,
// whether it happens in a constructor or through a setter. Both objects stay alive throughout, so
// the answers change only because of what was set last.
TEST(ConnectionCurrentQuery, QueryAndMetadataQueryExcludeEachOther) {
    TestConnection connection;
    TestQuery query(&connection);
    EXPECT_EQ(connection.GetQuery(), &query);
    OVRAMetadataQuery metadata(&connection);
    EXPECT_EQ(connection.GetMetadataQuery(), &metadata);
    EXPECT_EQ(connection.GetQuery(), nullptr);
    connection.SetQuery(&query);
    EXPECT_EQ(connection.GetQuery(), &query);
    EXPECT_EQ(connection.GetMetadataQuery(), nullptr);
    connection.SetMetadataQuery(&metadata);
    EXPECT_EQ(connection.GetQuery(), nullptr);
    // Clearing does not bring back the query that the metadata query displaced. Nothing is current
    // until something is set again.
    connection.SetMetadataQuery(nullptr);
    EXPECT_EQ(connection.GetQuery(), nullptr);
    EXPECT_EQ(connection.GetMetadataQuery(), nullptr);
}

TEST(ConnectionCurrentQuery, ClosingClearsOnlyWhileStillCurrent) {
    TestConnection connection;
    TestQuery older(&connection);
    TestQuery newer(&connection);
    ASSERT_EQ(connection.GetQuery(), &newer);
    older.Close();  // no longer current: closing must not detach the newer one
    EXPECT_EQ(connection.GetQuery(), &newer);
    newer.Close();
    EXPECT_EQ(connection.GetQuery(), nullptr);

    auto metadata = std::make_unique<OVRAMetadataQuery>(&connection);
    // Constructed after the metadata query, so this query is the current one and the Close below
    // must leave it in place.
    TestQuery query(&connection);
    metadata->Close();
    EXPECT_EQ(connection.GetQuery(), &query);
    // Closing did not bar the metadata query from being made current again, and a second Close
    // detaches it just as the first would have done.
    connection.SetMetadataQuery(metadata.get());
    metadata->Close();
    EXPECT_EQ(connection.GetMetadataQuery(), nullptr);
    connection.SetMetadataQuery(metadata.get());
    metadata.reset();  // a destroyed metadata query never stays current
    EXPECT_EQ(connection.GetMetadataQuery(), nullptr);
}

TEST(ConnectionCurrentQuery, MetadataRequestsBecomeCurrentAndNameTheRequest) {
    TestConnection connection;
    OVRAMetadataQuery metadata(&connection);
    // Constructed last, the query is current at first. It has no request yet, so the request text
    // is the empty one even though a metadata query exists as well.
    TestQuery query(&connection);
    EXPECT_EQ(connection.GetCurrentRequestText(), Text(OVRAStr::EmptyText));
    BRNIDOM_Document request = RequestWithLocale("de_DE");
    BRNIDOM_Document response = BRNIDOM_Document::createEmpty();  // the answer roots it
    metadata.SetRequestType("DimensionsRequest");
    // Executing is what moves the connection over to the metadata query: it displaces the idle
    // query, reads the user locale out of the request and from then on supplies its request type
    // as the request text. The call goes through the host's base class.
    static_cast<HXWMetadataQuery&>(metadata).Execute(request, response);
    EXPECT_EQ(connection.GetMetadataQuery(), &metadata);
    EXPECT_EQ(connection.GetQuery(), nullptr);
    EXPECT_EQ(metadata.GetUserLocale(), "de_DE");
    EXPECT_EQ(connection.GetCurrentRequestText(), "DimensionsRequest");
}

TEST(ConnectionCurrentQuery, RunLocaleFollowsTheRequestBeingServed) {
    TestConnection connection;
    // Starts as a real locale so that the root locale expected next can only come from
    // GetRunLocale overwriting it.
    I18NLocale locale("fr");
    connection.GetRunLocale(locale);
    EXPECT_TRUE(locale.isRoot());  // nothing named anywhere: the locale of the empty text

    // The property is the fallback: it answers while no current request names a locale, and is
    // overruled by de_DE and tr_TR below without being changed.
    connection.SetPropRunLocale("en_GB");
    connection.GetRunLocale(locale);
    EXPECT_EQ(locale.getName(), "en_GB");

    OVRAMetadataQuery metadata(&connection);
    BRNIDOM_Document metadataRequest = RequestWithLocale("de_DE");
    BRNIDOM_Document response = BRNIDOM_Document::createEmpty();  // the answer roots it
    static_cast<HXWMetadataQuery&>(metadata).Execute(metadataRequest, response);
    connection.GetRunLocale(locale);
    EXPECT_EQ(locale.getName(), "de_DE");

    // Construction alone displaces the metadata query; the locale then comes from the request read
    // two lines further on.
    TestQuery query(&connection);
    BRNIDOM_Document queryRequest = RequestWithLocale("tr_TR");
    query.ReadUserLocale(queryRequest);
    connection.GetRunLocale(locale);
    EXPECT_EQ(locale.getName(), "tr_TR");

    // The answer goes back to en_GB and not to de_DE. The metadata query is still alive, but it
    // lost its place when the query was created and closing the query does not restore it.
    query.Close();
    connection.GetRunLocale(locale);
    EXPECT_EQ(locale.getName(), "en_GB");
}

// The lookup has three outcomes: the current query's cube if it has one, else the default cube,
// else null. The default stays set while a query overrides it, so it answers again once that query
// is closed.
TEST(ConnectionCurrentQuery, CubeIsTheQuerysElseTheDefault) {
    TestConnection connection;
    auto* defaultCube = reinterpret_cast<OVRACube*>(0x1000);  // never dereferenced: only passed along
    auto* queryCube = reinterpret_cast<OVRACube*>(0x2000);
    EXPECT_EQ(connection.Cube(), nullptr);
    connection.SetDefaultCube(defaultCube);
    EXPECT_EQ(connection.Cube(), defaultCube);
    TestQuery query(&connection);
    EXPECT_EQ(connection.Cube(), defaultCube);  // the query has not chosen its cube yet
    query.SetCube(queryCube);
    EXPECT_EQ(connection.Cube(), queryCube);
    query.Close();
    EXPECT_EQ(connection.Cube(), defaultCube);
}

TEST(ConnectionCurrentQuery, ReportNameComesFromTheCurrentQuerysRequest) {
    TestConnection connection;
    // A stale text shows that the name is cleared even when there is no current query to search
    // and the answer is 0.
    I18NString name = "stale";
    EXPECT_EQ(connection.ExtractReportName(name), 0);
    EXPECT_TRUE(name.empty());

    const std::string report = Utf8(OVRAStr::ReportElement);
    const std::string nameAttr = Utf8(OVRAStr::ReportNameAttr);
    struct Case {
        std::string xml;
        bool requestIsDocument;  // else the query keeps the request element, and the search starts at its owner
        int found;
        const char* name;
    };
    // The first two rows hold the same document and differ only in the node given to the query, so
    // the report is found from either starting point, here one level below Request in Header. A
    // report element with an empty name counts as not found, the same as no report element at all.
    const Case cases[] = {
        {"<Request><Header><" + report + " " + nameAttr + "=\"Monthly sales\"/></Header></Request>", false, 1,
         "Monthly sales"},
        {"<Request><Header><" + report + " " + nameAttr + "=\"Monthly sales\"/></Header></Request>", true, 1,
         "Monthly sales"},
        {"<Request><" + report + " " + nameAttr + "=\"\"/></Request>", false, 0, ""},
        {"<Request><Query/></Request>", true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // Being constructed makes this query current, so the connection searches this row's
        // request. It is destroyed at the end of each pass.
        TestQuery query(&connection);
        BRNIDOM_Document document = Parse(c.xml);
        query.SetRequest(c.requestIsDocument ? BRNIDOM_Node(document) : BRNIDOM_Node(document.getDocumentElement()));
        name = "stale";
        EXPECT_EQ(connection.ExtractReportName(name), c.found);
        EXPECT_EQ(name, c.name);
    }
}

// Relies on no formatting service being registered for the test provider when it runs. The failure
// has to come from the toolkit's own part of connecting, which the first back trace entry shows,
// and before the adapter is called.
TEST(ConnectionConnect, WithoutAFormattingServiceIsTheInternalError) {
    TestConnection connection;
    BRNIDOM_Node node = OVRAConnectRequest::Create("it_IT");
    try {
        connection.Host().Connect(node);
        FAIL() << "connecting a provider without a formatting service must fail";
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
        ASSERT_FALSE(e.getBackTrace().empty());
        EXPECT_EQ(e.getBackTrace().front().operation, "OVRAConnection::ProviderConnect");
    }
    EXPECT_EQ(connection.connectCalls, 0);  // the adapter's step never runs on a toolkit failure
    EXPECT_FALSE(connection.Host().IsConnected());
    EXPECT_EQ(connection.GetFormattingService(), nullptr);
}

TEST(ConnectionConnect, TheConnectNodeNeverReachesALog) {
    auto sink = std::make_shared<TRZMemoryLogSink>();
    // The sink is process-wide. The local shared_ptr keeps its entries readable after it has been
    // detached below.
    TRZLog::setSink(sink);
    {
        // The inner block destroys the connection while the sink is still installed, so whatever
        // teardown logs is searched too.
        TestConnection connection;
        BRNIDOM_Document connect = Parse("<Connect user=\"alice\" password=\"s3cr3t-pw\"><" +
                                         Utf8(OVRAStr::LocaleElement) + " " + Utf8(OVRAStr::ValueAttr) +
                                         "=\"en\"/><Credentials>s3cr3t-pw</Credentials></Connect>");
        BRNIDOM_Node node = connect;
        // The test accepts a connect that succeeds as well as one that raises. If it raises, the
        // message shown to the user is held to the same rule as the log. The searched prefix is
        // common to the password attribute and the Credentials text.
        try {
            connection.Host().Connect(node);
        } catch (const HXException& e) {
            EXPECT_EQ(e.getMessageText().toUtf8().find("s3cr3t"), std::string::npos);
        }
        // Declared after the connection, so its buffer goes back first; a string still lent out at
        // teardown would itself be logged and would stop a debug build.
        OVRAString lent(&connection, "given back in time");
    }
    TRZLog::setSink(nullptr);
    for (const TRZLogEntry& entry : sink->entries())
        EXPECT_EQ(entry.text.toUtf8().find("s3cr3t"), std::string::npos) << entry.text.toUtf8();
}

TEST(ConnectionConnect, TheRequestOfALocaleConnectsInThatLocaleWhateverItsName) {
    OVRACommon::Initialize();
    OVRACommon::InitFormattingService(TestConnection::PROVIDER, "");
    // Names a request written as text would have to escape reach the connection unchanged.
    for (const char* locale : {"de_DE", "", "a\"b<c>&d'e", "\xc3\xa9t\xc3\xa9"}) {
        TestConnection connection;
        // A successful connect must not write to the refusal text, so this value has to survive
        // the call.
        I18NString refusal = "untouched";
        EXPECT_TRUE(OVRAConnectRequest::TryConnect(connection.Host(), locale, &refusal)) << locale;
        EXPECT_EQ(refusal, "untouched") << locale;
        EXPECT_TRUE(connection.Host().IsConnected()) << locale;
        EXPECT_EQ(connection.connectCalls, 1) << locale;
        // The locale name travels through the connect node into the run locale property. A name
        // such as a"b<c>&d'e has to come back character for character, and the empty name is
        // accepted as well.
        EXPECT_EQ(connection.GetPropRunLocale(), I18NString(locale)) << locale;
    }
    // Removes the service registered above. Left in place, it would let the connects succeed that
    // the next test expects to be refused.
    OVRACommon::Terminate();
}

TEST(ConnectionConnect, ARefusedConnectRaisesOrAnswersFalseWithItsText) {
    // Without a formatting service for its data source a connection refuses to connect.
    const auto raised = RaisedException<HXException>([] { OVRAConnectRequest::Connect(TestConnection().Host(), "en"); });
    ASSERT_TRUE(raised);

    TestConnection connection;
    I18NString refusal;
    EXPECT_FALSE(OVRAConnectRequest::TryConnect(connection.Host(), "en", &refusal));
    EXPECT_FALSE(refusal.empty());
    // Both entry points report the same refusal: Connect raises it, TryConnect catches it and
    // hands over its message. The text pointer is optional, as the last call shows.
    EXPECT_EQ(refusal, raised->getMessageText());
    EXPECT_FALSE(connection.Host().IsConnected());
    EXPECT_EQ(connection.connectCalls, 0);
    EXPECT_FALSE(OVRAConnectRequest::TryConnect(connection.Host(), "en")) << "no text asked for, still refused";
}

TEST(ConnectionDiscover, KnownPropertiesGetTheirValuesAndTheAdapterIsAskedPerProperty) {
    TestConnection connection;
    connection.discoverValue = "Kelvo test source";
    struct Case {
        uint32_t property;  // a string-table id naming the property; 0: a name the toolkit does not know
        uint32_t value;     // the string-table id of the value; 0: the adapter's; UINT32_MAX: left alone
    };
    // The rows are in document order, because the same table first builds the request and later
    // checks it.
    const Case cases[] = {
        {OVRAStr::DiscoverProperty707, OVRAStr::TrueWord},
        {OVRAStr::DiscoverAdapterValueProperty, 0},
        {OVRAStr::DiscoverProperty761, OVRAStr::TrueWord},
        {OVRAStr::DiscoverProperty764, OVRAStr::FalseWord},
        {OVRAStr::DiscoverProperty768, OVRAStr::DiscoverValue775},
        {OVRAStr::DiscoverProperty774, OVRAStr::DiscoverValue776},
        {OVRAStr::DiscoverProperty790, OVRAStr::TrueWord},
        {OVRAStr::DiscoverProperty815, OVRAStr::FalseWord},
        {OVRAStr::DiscoverProperty824, OVRAStr::DiscoverValue826},
        {OVRAStr::DiscoverProperty831, OVRAStr::TrueWord},
        {0, UINT32_MAX},
    };
    const std::string value = Utf8(OVRAStr::ValueAttr);
    std::string xml = "<Properties>";
    // The line break after each element puts text nodes between the properties, which the walk
    // over the children has to skip.
    for (const Case& c : cases)
        xml += "<" + (c.property ? Utf8(c.property) : std::string("UnknownProperty")) + " " + value + "=\"untouched\"/>\n";
    xml += "</Properties>";
    BRNIDOM_Document document = Parse(xml);
    BRNIDOM_Node request = document;
    BRNIDOM_Node properties = document.getDocumentElement();
    connection.Host().Discover(request, properties);

    // The adapter is asked once for each of the eleven properties, including those whose value the
    // toolkit fixes and the unknown one, so its answer alone does not decide what gets written.
    EXPECT_EQ(connection.discoverValueCalls, static_cast<int>(std::size(cases)));
    BRNIDOM_Node child = properties.getFirstChild();
    for (const Case& c : cases) {
        while (!child.isNull() && child.toElement().isNull()) child = child.getNextSibling();
        ASSERT_FALSE(child.isNull());
        SCOPED_TRACE(child.getNodeName().toUtf8());
        const I18NString written = child.toElement().getAttribute(Text(OVRAStr::ValueAttr));
        if (c.value == UINT32_MAX)
            EXPECT_EQ(written, "untouched");
        else if (c.value == 0)
            EXPECT_EQ(written, "Kelvo test source");
        else
            EXPECT_EQ(written, Text(c.value));
        // Steps past the element just checked; the skipping loop above stops at elements and would
        // otherwise stay on this one for the next row.
        child = child.getNextSibling();
    }
}

TEST(ConnectionDefaults, OperationsAnAdapterMayReplace) {
    TestConnection connection;
    I18NString text;
    connection.GetBusinessKeyName(nullptr, text);
    EXPECT_EQ(text, Text(OVRAStr::BusinessKeyAttr));
    connection.DetermineThousandsScaleSymbol(text);
    EXPECT_EQ(text, Text(OVRAStr::ThousandsScaleSymbol));
    connection.DetermineMillionsScaleSymbol(text);
    EXPECT_EQ(text, Text(OVRAStr::MillionsScaleSymbol));
    EXPECT_EQ(connection.CheckCalcsForSorting(), 0);
    // The 0 answer means no default property, and 42 shows that the index is then left alone;
    // callers must test the answer before using the index.
    unsigned int index = 42;
    EXPECT_EQ(connection.GetDefaultPropertyIndex("Anything", index), 0);
    EXPECT_EQ(index, 42u);
    // 0u picks the overload that takes an index, the I18NString below the one that takes a name.
    // Both answer null when there is no default property.
    EXPECT_EQ(connection.GetDefaultProperty(0u), nullptr);
    EXPECT_EQ(connection.GetDefaultProperty(I18NString("Anything")), nullptr);
    EXPECT_EQ(connection.GetConstructorText(), "test connection");
}
