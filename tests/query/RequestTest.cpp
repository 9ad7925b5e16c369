// Reading a request over the in-memory adapter: the query element, the cube parameters and
// the loading of the cube, the options, the walk, and what a faulty request leaves behind:
// the records of the errors collected, or the error raised at once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/BRNMessage.h"
#include "delivery/OVRAMasterDataset.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"
#include "host/HXWXMLUtil.h"
#include "query/RequestFixture.h"
#include "support/RaisedError.h"
#include "util/VOSKUtils.h"

using namespace requesttest;

namespace {

// The members are made in the order they are declared: the query needs the address of the
// connection and is destroyed before it. Datasets are local to the tests and therefore go before
// the query they refer to.
class Request : public ::testing::Test {
protected:
    // This member starts the toolkit through its base class. Tests that make a RequestConnection
    // of their own do so while this one is alive, so starting and ending the toolkit has to work
    // when nested.
    RequestConnection connection;
    RequestQuery query{&connection};

    //! Validates `document`; errors go into the response, which the test may read.
    std::unique_ptr<IVKMasterDataset> Validate(BRNIDOM_Document& document) {
        // The response belongs to the fixture, so what is written below this root can be read
        // after the call. The returned pointer is raw and the caller owns it, hence the wrapping;
        // it may also be null.
        BRNIDOM_Element root = response.getDocumentElement();
        return std::unique_ptr<IVKMasterDataset>(query.Validate(document, root));
    }
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
};

//! The three parameters every report carries: text1, the number, text2.
std::vector<BRNMessageParm> parms(const std::string& text1, int number = 0) {
    // The list always has three entries because parameters are compared as a whole:
    // parms(validate, 1) stands for the element's name, the integer 1 and an empty text, and
    // parms("") for an empty text, 0 and an empty text.
    return {BRNMessageParm(I18NString(text1)), BRNMessageParm(number, BRNMessageParm::INTEGER),
            BRNMessageParm(I18NString())};
}

}  // namespace

TEST_F(Request, ExecuteFindsAndLoadsTheCubeAppliesTheOptionsAndAnswersAnExecutedDataset) {
    struct Case {
        const char* name;
        int loadedBefore;
        std::vector<std::string> steps;
    };
    // The loaded flag decides only about the first two steps. The measures, the caches and the
    // format property sets are handled for each request, so a cube that is loaded already still
    // logs three steps out of five.
    const std::vector<Case> cases = {
        {"a cube not loaded yet",
         0,
         {"Load", "PostLoad", "LoadMeasures", "ManageCaches", "UpdateMeasureFormatPropertySets"}},
        {"a loaded cube", 1, {"LoadMeasures", "ManageCaches", "UpdateMeasureFormatPropertySets"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These hide the fixture's members of the same names, so the log and the lookups begin
        // empty in each round and can be compared as whole lists.
        RequestConnection connection;
        RequestQuery query(&connection);
        // The flag has to be set before the request runs, as it is what makes the query load the
        // cube or leave it out.
        connection.cube->SetLoaded(c.loadedBefore);
        // The option follows the query element, since the first child element of a request is not
        // read as an option.
        BRNIDOM_Document document =
            request(OVRAStr::ExecuteRequestElement,
                    salesQuery() + option(OVRAStr::ComparisonOption, word(OVRAStr::ComparisonOnWord)));
        auto dataset = Execute(query, document);

        // Comparing the whole list proves that the cube is looked up exactly once, with catalog,
        // schema and name each in its own place.
        EXPECT_EQ(connection.lookups, (std::vector<CubeLookup>{{"Catalog", "Schema", "Sales"}}));
        EXPECT_EQ(connection.log, c.steps);
        EXPECT_EQ(query.GetCube(), connection.cube.get());
        EXPECT_EQ(query.GetTextNullOrder(), 1u) << "the options are applied";
        EXPECT_TRUE(query.GetMessageRecords().empty());
        EXPECT_EQ(query.walks, 1);
        EXPECT_EQ(query.walkedElement, word(OVRAStr::QueryElement));
        EXPECT_EQ(query.pathWhileWalking, "//" + word(OVRAStr::QueryElement)) << "the query element is the path's bottom";
        EXPECT_EQ(query.GetElementPathDepth(), 0u) << "and is popped after the walk";
        // The host gets an interface pointer, so the test casts it down to reach the query and the
        // mode. The cast also answers null for a null dataset, so one assertion covers both
        // failures.
        auto* master = dynamic_cast<OVRAMasterDataset*>(dataset.get());
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->GetQuery(), &query);
        EXPECT_EQ(master->GetMode(), 0u);
        EXPECT_EQ(query.IsExecuted(), 1);
        // The query counts the datasets that are still alive, and destroying one lowers the count
        // from 1 to 0. The dataset must be released while its query exists.
        EXPECT_EQ(query.GetLiveDatasetCount(), 1u);
        dataset.reset();
        EXPECT_EQ(query.GetLiveDatasetCount(), 0u);
    }
}

TEST_F(Request, ValidationAnswersADatasetOnlyForACleanRequestThatIsToBeExecuted) {
    // This option carries the true word and asks for no execution. In the table below it stops the
    // walk in both cases that contain it.
    const std::string noExecute = "<" + std::string(VOSKUtils::NO_EXECUTE_ELEMENT) + " " + word(OVRAStr::ValueAttr) +
                                  "=\"" + word(OVRAStr::TrueWord) + "\"/>";
    const std::string badOption = option(OVRAStr::ComparisonOption, "Sideways");
    struct Case {
        const char* name;
        std::string options;
        bool dataset;
        int walks;
        size_t errorElements;
    };
    // Two things decide the outcome. The option against execution keeps the walk from running, so
    // walks is 0. An error does not stop the walk, as the bad option alone still has walks at 1,
    // but it withholds the dataset. A dataset comes back only when neither is present.
    const std::vector<Case> cases = {
        {"no execution: nothing compiled, no dataset", noExecute, false, 0, 0},
        {"to be executed: a dataset in validation mode", "", true, 1, 0},
        {"with errors: an error list in the response", badOption, false, 1, 1},
        {"with errors and no execution", noExecute + badOption, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestConnection connection;
        RequestQuery query(&connection);
        // Being made last, this query takes the current place from the one under test. Without it
        // the check of the current query after validation would hold even if Validate did nothing
        // about it.
        RequestQuery other(&connection);  // current now: validation makes the query current again
        BRNIDOM_Document document = request(OVRAStr::ValidateRequestElement, salesQuery() + c.options);
        BRNIDOM_Document response = BRNIDOM_Document::create("Response");
        BRNIDOM_Element root = response.getDocumentElement();
        // Declared outside the lambda so that the dataset outlives the call that is watched for
        // exceptions.
        std::unique_ptr<IVKMasterDataset> dataset;
        // A code of 0 means that nothing was raised. It holds for the faulty requests too, because
        // validation reports its errors in the response instead.
        EXPECT_EQ(RaisedBy([&] { dataset.reset(query.Validate(document, root)); }).code, 0) << "nothing raised";

        EXPECT_EQ(connection.GetQuery(), &query);
        EXPECT_EQ(query.walks, c.walks);
        EXPECT_EQ(query.IsExecuted(), 0);
        auto* master = dynamic_cast<OVRAMasterDataset*>(dataset.get());
        EXPECT_EQ(master != nullptr, c.dataset);
        if (master) {
            // Validation marks its dataset with mode 1, where an execution gives 0, and the query
            // still does not count as executed.
            EXPECT_EQ(master->GetMode(), 1u);
        }
        std::vector<BRNIDOM_Element> lists, errors;
        VOSKUtils::GetChildElementsByTagName(response.getDocumentElement(), word(OVRAStr::ErrorListElement), lists, 0);
        VOSKUtils::GetChildElementsByTagName(response.getDocumentElement(), word(OVRAStr::ErrorElement), errors, 1);
        // A clean request leaves no error list at all, not an empty one. With errors there is a
        // single list, whatever the number of errors in it.
        EXPECT_EQ(lists.size(), c.errorElements == 0 ? 0u : 1u);
        EXPECT_EQ(errors.size(), c.errorElements);
    }
}

TEST_F(Request, AFaultyRequestLeavesItsRecordAndSkipsWhatFollows) {
    const std::string validate = word(OVRAStr::ValidateRequestElement);
    const std::string prelude = element(OVRAStr::QueryPreludeElement);
    // These two edges are added to the one that salesQuery writes first, which makes the three
    // edges of the last case.
    const std::string edges = unitsEdge() + unitsEdge();
    struct Case {
        const char* name;
        std::string content;
        int loads;
        long code;
        uint32_t message;
        std::vector<BRNMessageParm> parameters;
        uint32_t category;
        size_t lookups;  // how often the cube was looked up
        int walks;
    };
    const uint32_t queryCategory = OVRAStr::QueryErrorCategoryWord;
    // The last two numbers show how far the request got. A wrong number of children or an unknown
    // query element ends it before the cube is looked up, so both are 0. An unknown option value,
    // a cube that stays unloaded or too many edges leave a record and the walk still runs, so both
    // are 1. The number in the child count error is the count found: 0 for an empty request, 1 for
    // a prelude alone.
    const std::vector<Case> cases = {
        {"no child of the request element", "", 1, OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg,
         parms(validate, 0), queryCategory, 0, 0},
        {"a prelude only", prelude, 1, OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, parms(validate, 1),
         queryCategory, 0, 0},
        {"a query element of another name", element(OVRAStr::EdgeElement, salesCube()), 1,
         OVRAMsg::UNKNOWN_QUERY_ELEMENT_CODE, OVRAMsg::UnknownQueryElementMsg, parms(""), queryCategory, 0, 0},
        {"a prelude and a query element of another name", prelude + element(OVRAStr::EdgeElement, salesCube()), 1,
         OVRAMsg::UNKNOWN_QUERY_ELEMENT_CODE, OVRAMsg::UnknownQueryElementMsg, parms(""), queryCategory, 0, 0},
        {"an unknown option value", salesQuery() + option(OVRAStr::NullPropagationOption, "Sometimes"), 1,
         OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::UnknownOptionValueMsg, parms(""), queryCategory, 1, 1},
        {"a cube still not loaded after loading", salesQuery(), 0, OVRAMsg::CUBE_NOT_LOADED_CODE,
         OVRAMsg::CubeNotLoadedMsg, parms(""), OVRAStr::CubeNotLoadedCategoryWord, 1, 1},
        {"a limited query of three edges", salesQuery(OVRAStr::LimitedQueryElement, edges), 1,
         OVRAMsg::TOO_MANY_EDGES_CODE, OVRAMsg::TooManyEdgesMsg, parms(""), queryCategory, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestConnection connection;
        // With 0 the Load step still runs but leaves the cube marked as not loaded, which the
        // query has to notice afterwards. It must be set before the request is validated.
        connection.cube->loads = c.loads;
        RequestQuery query(&connection);
        BRNIDOM_Document document = request(OVRAStr::ValidateRequestElement, c.content);
        BRNIDOM_Document response = BRNIDOM_Document::create("Response");
        BRNIDOM_Element root = response.getDocumentElement();
        std::unique_ptr<IVKMasterDataset> dataset(query.Validate(document, root));

        EXPECT_EQ(dataset, nullptr);
        // Exactly one record is expected, so a fault must not set off further errors in the steps
        // that are skipped. The assertion also guards the call of front below.
        ASSERT_EQ(query.GetMessageRecords().size(), 1u);
        const OVRAQueryMessageRecord& record = query.GetMessageRecords().front();
        EXPECT_EQ(record.code, c.code);
        EXPECT_EQ(record.message.getNumber(), c.message);
        EXPECT_EQ(record.message.getParms(), c.parameters);
        EXPECT_EQ(record.severity, 1);
        EXPECT_EQ(record.category, VOSKI18Nres::getString(c.category));
        EXPECT_TRUE(record.context.empty()) << "made outside compilation";
        EXPECT_EQ(connection.lookups.size(), c.lookups);
        EXPECT_EQ(query.walks, c.walks);
        // With buffering off again, an error reported between requests is raised and not stored.
        // This holds after a request that ends normally, even with errors; a request left by an
        // exception behaves differently, as a later test shows.
        EXPECT_EQ(RaisedBy([&] { query.QueryError(OVRAMsg::UNKNOWN_EDGE_CODE, OVRAMsg::UnknownEdgeMsg, "Op"); }).code,
                  OVRAMsg::UNKNOWN_EDGE_CODE)
            << "buffering ended with the request";
    }
}

TEST_F(Request, TheAliasTableOptionHandsTheWholeRequestToTheAliasTableEachTime) {
    const std::string alias = "<" + word(OVRAStr::AliasTableOption) + "/>";
    // The option is given twice on purpose. Two builds show that each occurrence is acted on and
    // that the query does not remember having built the table already.
    BRNIDOM_Document document = request(OVRAStr::ExecuteRequestElement, salesQuery() + alias + alias);
    auto dataset = Execute(query, document);
    // The size is asserted first because both entries are read by index below. The nodes are
    // collected on the connection, which hands its recording list to the tables it makes.
    ASSERT_EQ(connection.aliasBuilds.size(), 2u);
    EXPECT_EQ(connection.aliasBuilds[0], BRNIDOM_Node(document)) << "the request node, not the option element";
    EXPECT_EQ(connection.aliasBuilds[1], BRNIDOM_Node(document));
}

TEST_F(Request, ALimitedQueryCountsTheRequestsEdgesNotTheSlicer) {
    BRNIDOM_Document document =
        request(OVRAStr::ValidateRequestElement, salesQuery(OVRAStr::LimitedQueryElement, unitsEdge()));
    // The request has two edges, one from salesQuery and one added, and is accepted without a
    // record. Together with the refused case of three edges this fixes the limit of such a query
    // at two.
    EXPECT_NE(Validate(document), nullptr);
    EXPECT_TRUE(query.GetMessageRecords().empty());
}

TEST_F(Request, CancelAnUnknownCubeAndAMissingRequestElementAreRaisedAtOnce) {
    BRNIDOM_Document clean = request(OVRAStr::ExecuteRequestElement, salesQuery());
    // The connection knows no cube named Stock and answers null for it, and the brackets have to
    // be gone by the time the name reaches the error message.
    BRNIDOM_Document unknownCube =
        request(OVRAStr::ExecuteRequestElement,
                element(OVRAStr::QueryElement, unitsEdge() + cubeItem(OVRAStr::CubeItemKind, "[Stock]")));
    // The content is in order and only the root is the wrong one: it is the validation element,
    // handed to Execute further down.
    BRNIDOM_Document misnamed = request(OVRAStr::ValidateRequestElement, salesQuery());

    const Raised unknown = RaisedBy([&] { Execute(query, unknownCube); });
    EXPECT_EQ(unknown.code, OVRAMsg::CUBE_NOT_FOUND_CODE);
    EXPECT_EQ(unknown.message, OVRAMsg::CubeNotFoundMsg);
    EXPECT_EQ(unknown.operation, "OVRAQuery::ProcessQuery");
    // The request runs a second time because the message parameters can only be read from the
    // exception object itself. The parameter is the bare name Stock, and this run adds the second
    // of the two lookups counted at the end.
    auto e = RaisedException<HXException>([&] { Execute(query, unknownCube); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetMessages().getMessages().front().getParms(), std::vector<BRNMessageParm>{BRNMessageParm("Stock")});
    EXPECT_EQ(query.walks, 0);
    // This has to be checked before the next line, which reports an error that is then stored.
    EXPECT_TRUE(query.GetMessageRecords().empty()) << "not recorded";
    // A code of 0 says that the error was stored and not raised. Code that catches an exception
    // from Execute and goes on with the same query must expect its later errors to be collected
    // silently.
    EXPECT_EQ(RaisedBy([&] { query.QueryError(OVRAMsg::UNKNOWN_EDGE_CODE, OVRAMsg::UnknownEdgeMsg, "Op"); }).code, 0)
        << "buffering stays on after an exception left the request";

    EXPECT_EQ(InternalErrorOf([&] { Execute(query, misnamed); }), "OVRAQuery::ProcessQuery")
        << "an execution reads the execute request element only";

    // The cancel comes last because it stays in force: any request run on this query afterwards
    // would end in the same way.
    query.Cancel();
    const Raised cancelled = RaisedBy([&] { Execute(query, clean); });
    EXPECT_EQ(cancelled.code, OVRAMsg::CANCEL_CODE);
    EXPECT_EQ(cancelled.message, OVRAMsg::CancelMsg);
    EXPECT_EQ(cancelled.operation, "OVRAQuery::ProcessQuery()");
    // Both lookups come from the two runs with the unknown cube. The misnamed request and the
    // cancelled one add none, so each of them stops before the search for the cube.
    EXPECT_TRUE(connection.lookups.size() == 2) << "a cancelled query looks up no cube";
}

TEST_F(Request, TheCubeParameterGivesFindCubeItsLastBracketedPart) {
    struct Case {
        const char* name;
        std::vector<std::string> cubeTexts;  // one cube parameter each, in order
        std::string received;
    };
    // The name is the text between the last open mark and the last close mark, provided the close
    // mark comes later; otherwise the whole text is used. In "[A].[B" the last close mark stands
    // before the last open mark, so nothing is cut. In "[Sa]]les]" the last close mark is the
    // final character, which leaves "Sa]]les" with its doubled mark not reduced. When two
    // parameters have the same kind, the later one replaces the earlier.
    const std::vector<Case> cases = {
        {"plain", {"Sales"}, "Sales"},
        {"one bracketed part", {"[Sales]"}, "Sales"},
        {"several parts", {"[Catalog].[Schema].[Sales]"}, "Sales"},
        {"no close mark", {"[Sales"}, "[Sales"},
        {"no open mark", {"Sales]"}, "Sales]"},
        {"the last close mark before the last open mark", {"[A].[B"}, "[A].[B"},
        {"marks in the wrong order", {"x]y[z"}, "x]y[z"},
        {"a doubled close mark stands as it is", {"[Sa]]les]"}, "Sa]]les"},
        {"an empty part", {"[]"}, ""},
        {"the same kind twice: the later", {"[Stock]", "[Sales]"}, "Sales"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestConnection connection;
        RequestQuery query(&connection);
        std::string parameters;
        for (const std::string& text : c.cubeTexts) parameters += cubeItem(OVRAStr::CubeItemKind, text);
        // The schema stands before the cube and the catalog after it, yet the lookup expects them
        // as catalog, schema and cube, so parameters are matched by their kind and not by
        // position. The edge comes first because the first child is not read as a parameter.
        BRNIDOM_Document document = request(
            OVRAStr::ExecuteRequestElement,
            element(OVRAStr::QueryElement, unitsEdge() + cubeItem(OVRAStr::SchemaItemKind, "S") +
                                               parameters + cubeItem(OVRAStr::CatalogItemKind, "C")));
        // Any name other than Sales finds no cube and raises an error. The result is dropped on
        // purpose, since only the texts that reached FindCube matter here.
        RaisedBy([&] { Execute(query, document); });
        EXPECT_EQ(connection.lookups, (std::vector<CubeLookup>{{"C", "S", c.received}}));
    }
}

// The cube parameter is the only child and stands first, so it is passed over. The query does not
// stop at the missing name: it looks up a cube with three empty texts, and the error comes from
// finding none.
TEST_F(Request, TheFirstChildOfTheQueryElementIsNeverACubeParameter) {
    BRNIDOM_Document document =
        request(OVRAStr::ExecuteRequestElement, element(OVRAStr::QueryElement, cubeItem(OVRAStr::CubeItemKind, "Sales")));
    EXPECT_EQ(RaisedBy([&] { Execute(query, document); }).code, OVRAMsg::CUBE_NOT_FOUND_CODE);
    EXPECT_EQ(connection.lookups, (std::vector<CubeLookup>{{"", "", ""}}));
}

TEST_F(Request, APreludeComesBeforeTheQueryElementAndIsSeenByValidationToo) {
    for (uint32_t type : {OVRAStr::ExecuteRequestElement, OVRAStr::ValidateRequestElement}) {
        SCOPED_TRACE(word(type));
        RequestConnection connection;
        RequestQuery query(&connection);
        // With a prelude in front, the query element is the second child. The walk must still
        // receive the query element, and it must run once and not once for each child.
        BRNIDOM_Document document = request(type, element(OVRAStr::QueryPreludeElement) + salesQuery());
        BRNIDOM_Element root = response.getDocumentElement();
        // Both calls return a raw pointer of the same type, and the dataset takes it over. It is
        // declared after the query of this round and so is destroyed before it.
        std::unique_ptr<IVKMasterDataset> dataset(type == OVRAStr::ExecuteRequestElement
                                                      ? query.Execute(document, root)
                                                      : query.Validate(document, root));
        EXPECT_NE(dataset, nullptr);
        EXPECT_EQ(query.GetPreludeFlag(), 1);
        EXPECT_EQ(query.walks, 1);
        EXPECT_EQ(query.walkedElement, word(OVRAStr::QueryElement));
    }
}

TEST_F(Request, TheQueryElementsPrefixAndLanguageAreKept) {
    // The text is put together by hand because the element helper writes neither a prefix nor
    // attributes. Only the query element carries the prefix; its edge and cube parameters have
    // none and are still found.
    BRNIDOM_Document document = ParseDocument(
        "<" + word(OVRAStr::ExecuteRequestElement) + " xmlns:q=\"urn:q\"><q:" + word(OVRAStr::QueryElement) +
        " xml:lang=\"de\">" + unitsEdge() + salesCube() + "</q:" + word(OVRAStr::QueryElement) +
        "></" + word(OVRAStr::ExecuteRequestElement) + ">");
    auto dataset = Execute(query, document);
    EXPECT_EQ(query.GetElementPrefix(), "q");
    // The language goes into the format used for reading numbers and not only into a stored name:
    // for German the decimal separator becomes a comma.
    EXPECT_EQ(query.GetNumericFormat().getLocale().getName(), "de") << "numbers of the request read in its language";
    EXPECT_EQ(query.GetNumericFormat().getDecimalSeparator(), ",");
}

TEST_F(Request, ErrorsAreRaisedTogetherWithTheFirstRecordsCodeAndADetachedErrorDocument) {
    // The cube stays unloaded after Load, which gives the first error; the option value further
    // down gives the second. Their order follows the reading of the request, with the cube before
    // the options.
    connection.cube->loads = 0;
    BRNIDOM_Document document =
        request(OVRAStr::ExecuteRequestElement, salesQuery() + option(OVRAStr::ComparisonOption, "Sideways"));
    // The first error does not end the execution. Both are collected and leave together in one
    // exception, which is raised under the name of ProviderExecute.
    auto e = RaisedException<HXException>([&] { Execute(query, document); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getErrorCode(), OVRAMsg::CUBE_NOT_LOADED_CODE);
    EXPECT_EQ(e->getBackTrace().front().operation, "OVRAQuery::ProviderExecute");
    // The numbers are gathered into a list so that one comparison checks how many messages there
    // are, which they are and their order.
    std::vector<uint32_t> numbers;
    for (const BRNMessage& message : e->GetMessages().getMessages()) numbers.push_back(message.getNumber());
    EXPECT_EQ(numbers, (std::vector<uint32_t>{OVRAMsg::CubeNotLoadedMsg, OVRAMsg::UnknownOptionValueMsg}));

    // This is a reference into the exception, so e has to stay alive as long as the element is
    // used.
    const BRNIDOM_Element& dom = e->GetDOM();
    ASSERT_FALSE(dom.isNull());
    EXPECT_EQ(dom.getTagName(), VOSKI18Nres::getString(OVRAStr::ResponseElement));
    EXPECT_TRUE(dom.getParentNode().isNull()) << "detached from the document's root";
    // The element has no parent but still belongs to a document, whose root has a different name.
    // Code that needs the errors has to start from the element and not from the document's root.
    EXPECT_EQ(dom.getOwnerDocument().getDocumentElement().getTagName(), "VOSKQuery");
    std::vector<BRNIDOM_Element> errors;
    VOSKUtils::GetChildElementsByTagName(dom, word(OVRAStr::ErrorElement), errors, 1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].getAttribute(VOSKI18Nres::getString(OVRAStr::ErrorCategoryAttr)),
              VOSKI18Nres::getString(OVRAStr::CubeNotLoadedCategoryWord));
    // The second error element carries its code as text. The elements come in the same order as
    // the messages, so index 1 is the option error.
    EXPECT_EQ(errors[1].getAttribute(VOSKI18Nres::getString(OVRAStr::ErrorCodeAttr)), "-5050007");
    EXPECT_EQ(query.IsExecuted(), 0);
    EXPECT_EQ(query.GetLiveDatasetCount(), 0u);
}

// A warning is recorded like an error but with severity 0, and it does not hold back the dataset.
// Once a real error joins it, the exception takes its code from the first record, even though that
// record is the warning.
TEST_F(Request, WarningsAloneGiveADatasetAndAFirstWarningGivesTheExceptionItsCode) {
    connection.cube->warnWhileLoading = 1;
    // No edge: the walk drops the warnings recorded before it evaluates an edge's set.
    const std::string noEdge = element(OVRAStr::QueryElement, element(OVRAStr::IgnoredElement) + salesCube());
    BRNIDOM_Document clean = request(OVRAStr::ExecuteRequestElement, noEdge);
    auto dataset = Execute(query, clean);
    EXPECT_NE(dataset, nullptr);
    ASSERT_EQ(query.GetMessageRecords().size(), 1u);
    EXPECT_EQ(query.GetMessageRecords()[0].severity, 0);
    // The dataset is released before the same query runs its second request.
    dataset.reset();

    // The first execution left the cube loaded, and a loaded cube skips Load, where the warning is
    // made. Clearing the flag makes the second request load again and so record the warning ahead
    // of the option error.
    connection.cube->SetLoaded(0);
    BRNIDOM_Document faulty =
        request(OVRAStr::ExecuteRequestElement, noEdge + option(OVRAStr::ComparisonOption, "Sideways"));
    auto e = RaisedException<HXException>([&] { Execute(query, faulty); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getErrorCode(), OVRAMsg::NO_NEXT_MEMBER_CODE) << "the code of the first record, a warning";
    // The two messages are the new warning and the option error. The warning of the first
    // execution is not among them, or there would be three, so each request starts with an empty
    // list of records.
    EXPECT_EQ(e->GetMessages().getMessages().size(), 2u);
}
