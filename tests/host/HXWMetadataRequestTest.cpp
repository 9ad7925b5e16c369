// The host stand-in's reader of metadata request documents: what a sound request puts into
// the metadata query, and the malformed requests it refuses without changing anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HXException.h"
#include "host/HXWMetadataQuery.h"
#include "host/HXWMetadataRequest.h"
#include "support/ParsedDocument.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"

namespace {

//! A metadata query that answers nothing: it holds what the reader gives it.
class HeldRequest : public HXWMetadataQuery {
public:
    using HXWMetadataQuery::HXWMetadataQuery;

protected:
    // The tests look only at what the reader stores, so running, cancelling and closing the query
    // do nothing.
    void ProviderExecute(BRNIDOM_Node&, BRNIDOM_Node&) override {}
    void ProviderCancel() override {}
    void ProviderClose() override {}
};

//! What the query holds, as one line.
std::string Held(const HXWMetadataQuery& query) {
    // The counters are printed as numbers and the refresh flag as 0 or 1, so a whole query
    // compares as one string and a failed check shows every field at once.
    std::string text = "type=" + query.GetRequestType().toUtf8() + " first=" + std::to_string(query.GetFirstRow()) +
                       " limit=" + std::to_string(query.GetRowLimit()) + " refresh=" +
                       std::to_string(query.GetRefreshFlag()) + " properties=";
    // Each name ends in a comma, so repeats and their order stay visible: b, a, b gives "b,a,b,".
    for (const I18NString& property : query.GetRequestedProperties()) text += property.toUtf8() + ",";
    text += " constraints=";
    // The colon and the comma are written even for an empty value, so a constraint x without text
    // shows as "x:," and differs from no constraint.
    for (const auto& [name, value] : query.GetConstraints()) text += name.toUtf8() + ":" + value.toUtf8() + ",";
    return text;
}

TEST(HXWMetadataRequestTest, ReadsEverythingTheHostBaseHolds) {
    TestConnection connection;
    HeldRequest query(&connection);
    // The first case takes the greatest 32-bit row limit, keeps a repeated property, decodes &amp;
    // to & and passes over child elements it does not know. The second shows that a prefixed root
    // and an empty type are accepted, and that absent attributes mean first row 0, limit 0 and
    // refresh on. The third accepts leading zeros, 007 being 7.
    const struct {
        std::string xml, held;
    } cases[] = {
        {"<MetadataRequest type=\"Cube\" firstRow=\"2\" rowLimit=\"4294967295\" refresh=\"false\">"
         "<Property name=\"b\"/><Property name=\"a\"/><Property name=\"b\"/>"
         "<Constraint name=\"cubeName\" value=\"[S&amp;P]\"/><Constraint name=\"x\" value=\"\"/>"
         "<MemberCode>7</MemberCode><Other/></MetadataRequest>",
         "type=Cube first=2 limit=4294967295 refresh=0 properties=b,a,b, constraints=cubeName:[S&P],x:,"},
        {"<p:MetadataRequest xmlns:p=\"urn:p\" type=\"\"/>",
         "type= first=0 limit=0 refresh=1 properties= constraints="},
        {"<MetadataRequest type=\"Catalog\" firstRow=\"007\" refresh=\"true\"/>",
         "type=Catalog first=7 limit=0 refresh=1 properties= constraints="},
    };
    for (const auto& c : cases) {
        // No expected text contains "left:over,", so a read that added to the old constraints
        // instead of replacing them would fail here.
        query.SetConstraint("left", "over");
        HXWMetadataRequest::Read(ParseDocument(c.xml), query);
        EXPECT_EQ(Held(query), c.held) << c.xml;
    }
    // The root element reads like its document.
    BRNIDOM_Document document = ParseDocument("<MetadataRequest type=\"Unit\" rowLimit=\"3\"/>");
    // The query still holds first row 7 from the last case; the expected 0 shows that an absent
    // attribute resets its field.
    HXWMetadataRequest::Read(document.getDocumentElement(), query);
    EXPECT_EQ(Held(query), "type=Unit first=0 limit=3 refresh=1 properties= constraints=");
}

TEST(HXWMetadataRequestTest, MalformedRequestsAreRefusedAndChangeNothing) {
    // Numbers must be plain digits that fit 32 bits: 4294967296 is one too many, and the 23-digit
    // limit would overflow 64 bits as well. A constraint needs a value attribute, though an empty
    // one will do, and its name may not repeat as a property's may. In the last entry the first
    // constraint is sound, so a reader that stored as it went would leave a trace.
    const std::vector<std::string> malformed = {
        "<Other type=\"Cube\"/>",
        "<MetadataRequest/>",
        "<MetadataRequest type=\"Cube\" firstRow=\"\"/>",
        "<MetadataRequest type=\"Cube\" firstRow=\"-1\"/>",
        "<MetadataRequest type=\"Cube\" firstRow=\"+1\"/>",
        "<MetadataRequest type=\"Cube\" firstRow=\" 1\"/>",
        "<MetadataRequest type=\"Cube\" rowLimit=\"4294967296\"/>",
        "<MetadataRequest type=\"Cube\" rowLimit=\"99999999999999999999999\"/>",
        "<MetadataRequest type=\"Cube\" rowLimit=\"1e3\"/>",
        "<MetadataRequest type=\"Cube\" refresh=\"1\"/>",
        "<MetadataRequest type=\"Cube\"><Property/></MetadataRequest>",
        "<MetadataRequest type=\"Cube\"><Property name=\"\"/></MetadataRequest>",
        "<MetadataRequest type=\"Cube\"><Property name=\"memberN#ame\"/></MetadataRequest>",
        "<MetadataRequest type=\"Cube\"><Property name=\"1st\"/></MetadataRequest>",
        "<MetadataRequest type=\"Cube\"><Constraint value=\"v\"/></MetadataRequest>",
        "<MetadataRequest type=\"Cube\"><Constraint name=\"n\"/></MetadataRequest>",
        "<MetadataRequest type=\"Cube\"><Constraint name=\"n\" value=\"1\"/><Constraint name=\"n\" value=\"2\"/>"
        "</MetadataRequest>",
    };
    TestConnection connection;
    HeldRequest query(&connection);
    // Each field gets a value other than its default, so a refusal that reset the query would show
    // as clearly as one that filled it.
    HXWMetadataRequest::Read(ParseDocument("<MetadataRequest type=\"Kept\" firstRow=\"1\" rowLimit=\"2\" refresh=\"false\">"
                                           "<Property name=\"p\"/><Constraint name=\"c\" value=\"v\"/></MetadataRequest>"),
                             query);
    const std::string before = Held(query);
    for (const std::string& xml : malformed) {
        const Raised raised = RaisedBy([&] { HXWMetadataRequest::Read(ParseDocument(xml), query); });
        EXPECT_EQ(raised.code, HXWMetadataRequest::MALFORMED_REQUEST_CODE) << xml;
        EXPECT_EQ(raised.message, HXWMetadataRequest::MALFORMED_REQUEST_MSG) << xml;
        EXPECT_EQ(Held(query), before) << xml;
    }
    EXPECT_EQ(RaisedBy([&] { HXWMetadataRequest::Read(BRNIDOM_Node(), query); }).code,
              HXWMetadataRequest::MALFORMED_REQUEST_CODE);
    const auto text = RaisedException<HXException>([&] {
        HXWMetadataRequest::Read(ParseDocument("<MetadataRequest type=\"Cube\" refresh=\"maybe\"/>"), query);
    });
    // Stops the test when nothing was raised, since the text is dereferenced below.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getMessageText().toUtf8(), "The metadata request is not valid: refresh is neither true nor false.");
}

}  // namespace
