// Reading request elements: the records of a parent's element children, local names with
// the query element's prefix, the values of cube items, and the element path that gives
// the records of errors reported during compilation their context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRAMessages.h"
#include "host/HXWXMLUtil.h"
#include "query/QueryFixtures.h"
#include "query/RequestFixture.h"
#include "support/ParsedDocument.h"

using namespace querytest;

namespace {

// Parses small XML documents and checks the records, names and error contexts a query derives from
// them. The fixture's `children` turns a document into element records; the path tests push such
// records and read the path back from a reported error or from the path's depth. The prefix test
// uses a request query of its own instead, because the expected prefix is learnt only by
// validating a whole request.
class ElementPath : public ::testing::Test {
protected:
    // Has to stay above `query`: members are initialised in the order they are declared, and
    // makeQuery takes this connection.
    TestConnection connection;
    std::unique_ptr<ReaderQuery> query = makeQuery(connection);

    //! The records of the element children of `document`'s root.
    std::vector<OVRAQueryElement> children(const BRNIDOM_Document& document) {
        std::vector<OVRAQueryElement> records;
        // GetChildElements appends, so the vector has to start empty for the indexes to match the
        // child elements.
        query->GetChildElements(document.getDocumentElement(), records);
        return records;
    }
};

}  // namespace

TEST_F(ElementPath, ChildrenAreNumberedAmongTheirNamesakesAndAppended) {
    // Text and comments make no records, so the five elements and the record already in the vector
    // add up to 6. x:a counts as the second "a", which makes the last one the third.
    BRNIDOM_Document document =
        ParseDocument("<p xmlns:x=\"urn:x\"><a/>text<b/><!-- note --><x:a/><c/><a/></p>");
    std::vector<OVRAQueryElement> records = {OVRAQueryElement{}};  // appended to, not cleared
    query->GetChildElements(document.getDocumentElement(), records);
    ASSERT_EQ(records.size(), 6u);
    std::vector<std::string> names;
    std::vector<uint32_t> positions;
    // Starts at 1 to skip the record that was there before the call.
    for (size_t i = 1; i < records.size(); ++i) {
        names.push_back(HXWXMLUtil::GetName(records[i].element).toUtf8());
        positions.push_back(records[i].position);
        EXPECT_EQ(records[i].attrName, nullptr);
        EXPECT_EQ(records[i].codeStart, 0u);
        EXPECT_EQ(records[i].kind, 0u);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "a", "c", "a"}));
    EXPECT_EQ(positions, (std::vector<uint32_t>{1, 1, 2, 1, 3})) << "by local name, prefixes aside";
}

TEST_F(ElementPath, RecordsMadeDuringCompilationCarryThePathTextAndOthersNone) {
    BRNIDOM_Document document = ParseDocument("<Query xmlns:y=\"urn:y\"><Edge/><Edge><y:Set/></Edge></Query>");
    // The records below hold pointers to these strings, so they have to live as long as the
    // records are used.
    const I18NString nameText = "name", valueText = "Sales";
    OVRAQueryElement queryRecord;
    queryRecord.element = document.getDocumentElement();
    std::vector<OVRAQueryElement> edges = children(document);
    OVRAQueryElement set;
    // Built by hand rather than with `children`, which reads only the root's children; its
    // position keeps the default value, and the path shows no number for it.
    set.element = edges[1].element.getFirstChild().toElement();

    struct Case {
        const char* name;
        std::vector<OVRAQueryElement> path;
        std::string context;
    };
    OVRAQueryElement named = edges[1];
    named.attrName = &nameText;
    named.attrValue = &valueText;
    OVRAQueryElement nameOnly = edges[0];
    nameOnly.attrName = &nameText;
    // A step is written as name, then attribute, then position, as in Edge[@name=Sales][2]. The
    // attribute appears only when both its name and its value are set, and a position of 1 is left
    // out, as the case with the first edge shows.
    const std::vector<Case> cases = {
        {"outside compilation", {}, ""},
        {"the query element", {queryRecord}, "//Query"},
        {"its second edge", {queryRecord, edges[1]}, "//Query/Edge[2]"},
        {"an attribute and a position", {queryRecord, named}, "//Query/Edge[@name=Sales][2]"},
        {"an attribute name alone is not shown", {queryRecord, nameOnly}, "//Query/Edge"},
        {"a foreign prefix is shown without it and reports nothing", {queryRecord, edges[1], set},
         "//Query/Edge[2]/Set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's query with a new one for each case, so that the path and the message
        // records start empty.
        auto query = makeQuery(connection);
        // With buffering on, the error is kept as a message record that can be read afterwards.
        query->SetBufferError(1);
        for (const OVRAQueryElement& record : c.path) query->PushElementPath(record);
        query->QueryError(OVRAMsg::UNKNOWN_EDGE_CODE, OVRAMsg::UnknownEdgeMsg, "Op", "Rows");
        // Exactly one record also shows that writing the path of y:Set did not report its prefix
        // as a further error.
        ASSERT_EQ(query->GetMessageRecords().size(), 1u);
        EXPECT_EQ(query->GetMessageRecords()[0].context.toUtf8(), c.context);
    }
}

TEST_F(ElementPath, AScopePopsBackToWhereThePathWasHoweverItEnds) {
    BRNIDOM_Document document = ParseDocument("<Query><Edge/></Query>");
    OVRAQueryElement record;
    record.element = document.getDocumentElement();
    query->PushElementPath(record);
    try {
        // The constructor pushes the record, making the depth 2. The exception leaves the block
        // while `scope` is alive, so its destructor has to bring the depth back to 1.
        OVRAQuery::ElementPathScope scope(*query, children(document)[0]);
        EXPECT_EQ(query->GetElementPathDepth(), 2u);
        throw std::runtime_error("the walk failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(query->GetElementPathDepth(), 1u);
    // The argument is the depth to return to, not a number of steps to remove. From depth 1, going
    // back to 2 is an error, while 0 empties the path.
    EXPECT_EQ(InternalErrorOf([&] { query->PopElementPath(2); }), "OVRAQuery::PopElementPath");
    query->PopElementPath(0);
    EXPECT_EQ(query->GetElementPathDepth(), 0u);
}

TEST_F(ElementPath, APrefixOtherThanTheQueryElementsIsReportedAndTheNameKept) {
    // The query element's prefix is "q" once a request with a q:Query element is read.
    requesttest::RequestConnection memory;
    requesttest::RequestQuery reader(&memory);
    // The three elements after q:Query cover the cases for a name: no prefix, the query element's
    // own prefix, and a different one.
    BRNIDOM_Document request = ParseDocument(
        "<" + word(OVRAStr::ValidateRequestElement) + " xmlns:q=\"urn:q\" xmlns:r=\"urn:r\"><q:" +
        word(OVRAStr::QueryElement) + ">" + requesttest::unitsEdge() + requesttest::salesCube() +
        "</q:" + word(OVRAStr::QueryElement) + "><Plain/><q:Same/><r:Other/></" +
        word(OVRAStr::ValidateRequestElement) + ">");
    BRNIDOM_Element root = request.getDocumentElement();
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element responseRoot = response.getDocumentElement();
    // Validating is what makes the reader learn the prefix "q"; the dataset it returns is not
    // needed and is released at once.
    std::unique_ptr<IVKMasterDataset> dataset(reader.Validate(request, responseRoot));
    dataset.reset();
    ASSERT_EQ(reader.GetElementPrefix(), "q");

    // Buffering lets the loop go on past the reported name, so the names of all four elements can
    // be compared.
    reader.SetBufferError(1);
    std::vector<OVRAQueryElement> records;
    reader.GetChildElements(root, records);
    std::vector<std::string> names;
    for (const OVRAQueryElement& record : records) {
        I18NString name;
        reader.GetBaseName(record.element, name);
        names.push_back(name.toUtf8());
    }
    EXPECT_EQ(names, (std::vector<std::string>{word(OVRAStr::QueryElement), "Plain", "Same", "Other"}));
    ASSERT_EQ(reader.GetMessageRecords().size(), 1u) << "only r:Other";
    const OVRAQueryMessageRecord& record = reader.GetMessageRecords()[0];
    EXPECT_EQ(record.code, OVRAMsg::ELEMENT_PREFIX_CODE);
    EXPECT_EQ(record.message.getNumber(), OVRAMsg::ElementPrefixMsg);
    // The message carries the full name with its prefix, although GetBaseName returned just
    // "Other".
    EXPECT_EQ(record.message.getParms().front(), BRNMessageParm("r:Other"));
    EXPECT_EQ(reader.HasBaseName(records[1].element, "Plain"), 1);
    EXPECT_EQ(reader.HasBaseName(records[1].element, "Same"), 0);
}

TEST_F(ElementPath, CubeItemValuesAreTheKindAndTheFirstChildsValue) {
    const std::string kind = word(OVRAStr::KindAttr);
    struct Case {
        const char* name;
        std::string xml;
        std::string kind, value, keptValue;  // keptValue: GetCIValuesKeepText from "before"
    };
    // The two methods differ only when there is no child: GetCIValues empties the value, while
    // GetCIValuesKeepText leaves it as it was. The comment inside "Sales" splits it into two text
    // nodes, so only "Sa" is read. A child element counts as a child without a value, so both
    // methods give an empty string.
    const std::vector<Case> cases = {
        {"kind and text", "<CI " + kind + "=\"cube\">Sales</CI>", "cube", "Sales", "Sales"},
        {"no kind", "<CI>Sales</CI>", "", "Sales", "Sales"},
        {"no child", "<CI " + kind + "=\"cube\"/>", "cube", "", "before"},
        {"the first child only", "<CI>Sa<!-- x -->les</CI>", "", "Sa", "Sa"},
        {"a first child that is an element has no value", "<CI><b>x</b></CI>", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BRNIDOM_Document document = ParseDocument(c.xml);
        // Starting from "before" tells a string that was set to empty from one that was never
        // written.
        I18NString gotKind = "before", value = "before";
        query->GetCIValues(document.getDocumentElement(), gotKind, value);
        EXPECT_EQ(gotKind.toUtf8(), c.kind);
        EXPECT_EQ(value.toUtf8(), c.value);
        I18NString kept = "before";
        query->GetCIValuesKeepText(document.getDocumentElement(), gotKind, kept);
        EXPECT_EQ(kept.toUtf8(), c.keptValue);
    }
}
