// The edges, the dimension line and the walk as a whole over the in-memory adapter: the
// suppression and properties of edges, edge numbers, the query context the dimension line
// sets, the checks of the two passes, the slicer edge, and a whole request executed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "query/OVRAOperationTables.h"
#include "query/WalkFixture.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

using namespace walktest;

namespace {

using Suppression = RecordingEdge::Suppression;

//! The set of the members named.
std::string setOf(const std::vector<std::string>& members) {
    // Keeps the order of the names, which decides the order of the rows the tests expect. The text
    // can be nested as an argument of other set operations.
    std::string arguments;
    for (const std::string& name : members) arguments += member(name);
    return application(OVRAStr::SetOpElement, arguments);
}

//! The tuple of the members named.
std::string tupleOf(const std::vector<std::string>& members) {
    // Here the order of the names becomes the order of the positions within one tuple.
    std::string arguments;
    for (const std::string& name : members) arguments += member(name);
    return application(OVRAStr::TupleOpElement, arguments);
}

//! An edge named `name` with `content`, and more attributes.
std::string edge(const std::string& name, const std::string& content, const std::string& attributes = "") {
    // The name always comes first; the separating blank is added only when more attributes follow.
    return element(OVRAStr::EdgeElement, content, attribute(OVRAStr::NameAttr, name) + (attributes.empty() ? "" : " " + attributes));
}

// Drinks and Food share a hierarchy, and Units and Sales are both measures, so they can stand in
// one set. Boss and Year come from two further dimensions and are used for cross joins and for the
// dimension line.
const std::string DRINKS = "[Product].[Products].[Drinks]";
const std::string FOOD = "[Product].[Products].[Food]";
const std::string BOSS = "[Org].[Staff].[Boss]";
const std::string YEAR = "[Time].[Calendar].[2024]";
const std::string UNITS = "[Measures].[Measures].[Units]";
const std::string SALES = "[Measures].[Measures].[Sales]";

// Runs one request on a shared query through Walk, which keeps the dataset so that sets can still
// be read afterwards. Tests over a table of cases make a local query instead, so that edges,
// messages and recordings do not add up from case to case.
class WalkEdges : public ::testing::Test {
protected:
    WalkModel model;
    WalkQuery query{&model.connection};

    void Walk(const std::string& definitions, uint32_t queryId = OVRAStr::QueryElement) {
        BRNIDOM_Document document = walkRequest(definitions, OVRAStr::ValidateRequestElement, queryId);
        // Validate runs before the assignment lets go of the previous dataset. A test that walks
        // twice on this query therefore has to reset the dataset itself first.
        dataset = Validate(query, document);
    }

    //! The unique names of the members of `set`'s tuple `row`, joined by blanks.
    static std::string Row(OVRASet& set, uint32_t row) {
        // Tuple writes through a bare pointer, so the buffer must already have one slot for each
        // position of the tuple.
        std::vector<BRNSmartPointer<OVRAMember>> members(set.GetTupleSize());
        set.Goto(row)->Tuple(members.data());
        std::string text;
        for (const BRNSmartPointer<OVRAMember>& member : members) {
            I18NString name;
            member->GetUniqueName(name);
            // No blank before the first name. A row of two members reads like
            // "[Time].[Calendar].[2024] [Org].[Staff].[Boss]".
            text += (text.empty() ? "" : " ") + name.toUtf8();
        }
        return text;
    }

    // Declared last, so it is destroyed first, while the query and the model it came from still
    // exist.
    std::unique_ptr<IVKMasterDataset> dataset;
};

}  // namespace

TEST_F(WalkEdges, TheProjectedEdgesAreAnnouncedWhenTheAdapterAsks) {
    // Rows crosses two dimensions but is still one edge, so the block expected below has two
    // numbers and not three.
    const std::string edges = edge("Columns", setOf({DRINKS})) +
                              edge("Rows", application(OVRAStr::CrossJoinSetOpElement, setOf({BOSS}) + setOf({UNITS})));
    for (int projected : {0, 1}) {
        dataset.reset();  // the query reads no request while a dataset of the last one lives
        query.projected = projected;
        // Both rounds use the same query, which keeps adding to its recordings; without this the
        // second round could see the first one's.
        query.announced.clear();
        Walk(edges);
        ASSERT_TRUE(query.GetMessageRecords().empty());
        // One block over every edge before the slicer, each from its first row.
        const std::vector<std::vector<uint32_t>> expected =
            projected ? std::vector<std::vector<uint32_t>>{{1, 1}} : std::vector<std::vector<uint32_t>>{};
        EXPECT_EQ(query.announced, expected) << projected;
    }
}

TEST_F(WalkEdges, SuppressionFlagsAccumulateOverTheSuppressionElementsOfAnEdge) {
    const std::string nulls = element(OVRAStr::SuppressNullsElement);
    const std::string zeros = element(OVRAStr::SuppressZerosElement);
    const std::string none = element(OVRAStr::NoSuppressionElement);
    // Wraps the settings in one suppression element. How the settings are split over such elements
    // matters, because the adapter is called once for each element.
    const auto suppression = [](const std::string& settings) { return element(OVRAStr::SuppressionElement, settings); };
    // The parameter `number` hides the helper of the same name inside this lambda.
    const auto parameter = [](const std::string& number, const std::string& text) {
        return element(OVRAStr::SuppressionParamElement, "",
                       attribute(OVRAStr::SuppressionNumberAttr, number) + " " + attribute(OVRAStr::SuppressionTextAttr, text));
    };
    struct Case {
        const char* name;
        std::string settings;
        // One entry for each call to the adapter: the flags so far, the parameter's number and its
        // text.
        std::vector<Suppression> calls;
        std::vector<long> codes;
    };
    // The flags add up as nulls 1, zeros 2 and parameter 4, while no suppression is 8 and replaces
    // the rest. Nulls and zeros in two elements give two calls, 1 and then 3; a parameter and
    // nulls in one element give a single call with 5. In zeros, none, nulls the 2 is dropped and
    // the nulls are not read, leaving 8. An empty second element repeats flag 4 and the text, but
    // its number is back at 0. An unreadable number or an unknown setting is reported and the scan
    // goes on.
    const std::vector<Case> cases = {
        {"none", "", {}, {}},
        {"nulls, then zeros", suppression(nulls) + suppression(zeros), {{1, 0, ""}, {3, 0, ""}}, {}},
        {"no suppression ends the scan", suppression(zeros + none + nulls), {{8, 0, ""}}, {}},
        {"no suppression after others", suppression(nulls) + suppression(none), {{1, 0, ""}, {8, 0, ""}}, {}},
        {"a parameter", suppression(parameter("5", "by five")), {{4, 5, "by five"}}, {}},
        {"a parameter then nulls", suppression(parameter("5", "t") + nulls), {{5, 5, ""}}, {}},
        {"a parameter without number", suppression(parameter("", "t")), {{4, 0, "t"}}, {}},
        {"the text carries over, the number does not", suppression(parameter("5", "t")) + suppression(""),
         {{4, 5, "t"}, {4, 0, "t"}}, {}},
        {"an unreadable number", suppression(parameter("five", "t")), {{4, 0, "t"}}, {OVRAMsg::INVALID_CONSTANT_CODE}},
        {"an unknown setting", suppression(element(OVRAStr::IgnoredElement) + zeros), {{2, 0, ""}},
         {OVRAMsg::UNKNOWN_SUPPRESSION_CODE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkQuery query(&model.connection);
        // The suppression stands before the set expression here; both are children of the same
        // edge.
        BRNIDOM_Document document = walkRequest(edge("Rows", c.settings + setOf({DRINKS})));
        Validate(query, document);
        // Checked in the error cases too: the adapter is still called with what could be read.
        EXPECT_EQ(query.suppressions, c.calls);
        EXPECT_EQ(codes(query), c.codes);
        if (!c.codes.empty()) {
            EXPECT_STREQ(query.GetMessageRecords()[0].operationName, "OVRAQuery::Edge");
        }
    }
}

TEST_F(WalkEdges, PropertiesApplyOnceTheSetIsBoundWhereverTheyStand) {
    const auto property = [](uint32_t kind, const std::string& name) { return cubeItem(kind, name); };
    // Holds a property of the Product dimension, an ignorable element that must pass without a
    // message, and a property that belongs to no dimension.
    const std::string properties =
        element(OVRAStr::EdgePropertiesElement, property(OVRAStr::PropertyKindWord, "[Product].[Colour]") +
                                                    element(OVRAStr::IgnoredElement) +
                                                    property(OVRAStr::PropertyKindWord, word(OVRAStr::DescriptionProperty)));
    // The properties stand before the set, so the walk has to hold them back: which tuple position
    // a property belongs to is known only once the set is bound. Position 0 is then Product and
    // position 1 Org.
    Walk(edge("Rows", properties + application(OVRAStr::CrossJoinSetOpElement, setOf({DRINKS}) + setOf({BOSS}))));

    ASSERT_TRUE(query.GetMessageRecords().empty());
    // Rows and the slicer, which is appended because the walk had no errors.
    ASSERT_EQ(query.GetNumEdges(), 2u);
    OVRAQueryEdge* rows = query.GetEdge(0);
    // Org, at position 1, gets nothing but the description on top of what is there by default, so
    // its count less one is the number of default properties.
    const int defaults = rows->GetDimensionPropertiesCount(1) - 1;
    EXPECT_EQ(rows->GetDimensionPropertiesCount(0), defaults + 2) << "the product property and the description";
    // Requested properties follow the defaults, so index `defaults` is the first requested one:
    // Colour at position 0.
    EXPECT_EQ(rows->GetDimensionProperty(0, defaults)->Dimension()->GetName(), "Product");
    // The same index at position 1 is already the description, which shows that Colour was not
    // added to Org.
    EXPECT_EQ(rows->GetDimensionProperty(1, defaults), model.connection.ParsePropertyName(word(OVRAStr::DescriptionProperty), 0))
        << "a property without a dimension is shown at every position";
}

TEST_F(WalkEdges, PropertyReferencesOfAnotherKindOrNamingNothingAddNothing) {
    // The first reference has a good name but the wrong kind, the second the right kind but a name
    // that resolves to nothing. They fail at different steps and give different codes.
    const std::string properties =
        element(OVRAStr::EdgePropertiesElement, cubeItem(OVRAStr::MemberKindWord, "[Product].[Colour]") +
                                                    cubeItem(OVRAStr::PropertyKindWord, "[Product].[Nothing]"));
    Walk(edge("Rows", setOf({DRINKS}) + properties));

    // The name that resolves to nothing is reported by the connection's lookup, not by the edge.
    EXPECT_EQ(codes(query), (std::vector<long>{OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::UNRESOLVED_NAME_CODE}));
    EXPECT_EQ(firstText(query.GetMessageRecords()[0]), word(OVRAStr::MemberKindWord));
    ASSERT_EQ(query.GetNumEdges(), 1u) << "no slicer after errors";
    // The count with nothing added: neither reference may leave an entry behind.
    EXPECT_EQ(query.GetEdge(0)->GetDimensionPropertiesCount(0), 9);
}

TEST_F(WalkEdges, AnEdgeWithoutOrWithTwoSetExpressionsOrAStrayChildIsReported) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<long> codes;
        std::string text;
        // Whether the edge has a set after the walk, which does not follow from the message alone.
        bool bound;
    };
    // With two expressions the first one, Drinks, is bound and the second reported. With the stray
    // child in front the edge stays unbound although a good set follows, and the bad cube item
    // inside the stray child gives the second message.
    const std::vector<Case> cases = {
        {"no expression", element(OVRAStr::SuppressionElement), {OVRAMsg::CHILD_COUNT_CODE}, word(OVRAStr::EdgeElement),
         false},
        {"two expressions", setOf({DRINKS}) + setOf({FOOD}), {OVRAMsg::UNEXPECTED_ELEMENT_CODE},
         word(OVRAStr::ApplyElement), true},
        {"a stray child, compiled for its errors",
         element(OVRAStr::IgnoredElement, cubeItem(OVRAStr::CubeItemKind, "x")) + setOf({DRINKS}),
         {OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::CUBE_ITEM_KIND_CODE}, word(OVRAStr::IgnoredElement), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkQuery query(&model.connection);
        BRNIDOM_Document document = walkRequest(edge("Rows", c.content));
        Validate(query, document);
        EXPECT_EQ(codes(query), c.codes);
        EXPECT_EQ(firstText(query.GetMessageRecords()[0]), c.text);
        ASSERT_EQ(query.GetNumEdges(), 1u) << "appended all the same, and no slicer";
        EXPECT_EQ(query.GetEdge(0)->GetSet() != nullptr, c.bound);
        // After errors the walk leaves the current edge set to the last one; after a walk without
        // errors it is null, as the slicer test checks.
        EXPECT_EQ(query.GetCurrentEdge(), query.GetEdge(0));
        EXPECT_EQ(query.GetEdge(0)->GetName(), "Rows");
    }
}

TEST_F(WalkEdges, EdgeNumbersMapEveryDimensionAndTheSlicersComeLast) {
    const std::string first = edge("Columns", setOf({DRINKS}), attribute(OVRAStr::EdgeNumberAttr, "0"));
    // The cross join puts two dimensions on edge 1, so the mapping has to cover each position of
    // the set and not just one dimension per edge.
    const std::string second =
        edge("Rows", application(OVRAStr::CrossJoinSetOpElement, setOf({BOSS}) + setOf({UNITS})),
             attribute(OVRAStr::EdgeNumberAttr, "1"));
    // Year is on no edge of the request, so its dimension ends up on the slicer.
    Walk(first + second + element(OVRAStr::DimensionLineElement, tupleOf({YEAR})));

    ASSERT_TRUE(query.GetMessageRecords().empty());
    EXPECT_EQ(query.GetEdgeNumberMode(), 1u);
    std::map<std::string, uint32_t> numbers;
    // Dimensions without an edge are skipped before the cast to 32 bits, so the 0xFFFFFFFF found
    // in the map stands for the slicer alone.
    for (uint32_t index = 0; index < query.GetDimensionCount(); ++index)
        if (query.GetEdgeOfDimension(index) != WalkQuery::NoEdge)
            numbers[query.GetDimensionList()[index]->GetName().toUtf8()] = static_cast<uint32_t>(query.GetEdgeOfDimension(index));
    // Product comes from Columns, Org and Measures both from Rows. The slicer is not given the
    // next number, 2, but the highest 32-bit value.
    EXPECT_EQ(numbers, (std::map<std::string, uint32_t>{{"Product", 0}, {"Org", 1}, {"Measures", 1}, {"Time", 0xFFFFFFFF}}));
}

TEST_F(WalkEdges, EdgeNumbersOnSomeEdgesOnlyOrUnreadableAreReported) {
    struct Case {
        const char* name;
        std::string edges;
        long code;
        std::string text;
    };
    // A numbered and an unnumbered edge over different dimensions, so their combination causes no
    // error other than the one about numbers.
    const std::string numbered = edge("A", setOf({DRINKS}), attribute(OVRAStr::EdgeNumberAttr, "0"));
    const std::string plain = edge("B", setOf({BOSS}));
    // Numbering is all or nothing, and both orders are tried because the conflict shows only at
    // the second edge. That message carries no text, whereas an unreadable or negative number is
    // quoted as written.
    const std::vector<Case> cases = {
        {"numbered, then not", numbered + plain, OVRAMsg::EDGE_NUMBERS_CODE, ""},
        {"not, then numbered", plain + numbered, OVRAMsg::EDGE_NUMBERS_CODE, ""},
        {"negative", edge("A", setOf({DRINKS}), attribute(OVRAStr::EdgeNumberAttr, "-1")), OVRAMsg::INVALID_CONSTANT_CODE,
         "-1"},
        {"no number", edge("A", setOf({DRINKS}), attribute(OVRAStr::EdgeNumberAttr, "one")), OVRAMsg::INVALID_CONSTANT_CODE,
         "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkQuery query(&model.connection);
        BRNIDOM_Document document = walkRequest(c.edges);
        Validate(query, document);
        // Exactly one message, so the edge with the bad number causes no follow-up error.
        ASSERT_EQ(codes(query), std::vector<long>{c.code});
        EXPECT_EQ(firstText(query.GetMessageRecords()[0]), c.text);
        EXPECT_STREQ(query.GetMessageRecords()[0].operationName, "OVRAQuery::Edge");
    }
}

TEST_F(WalkEdges, TheDimensionLineHandsItsMembersToTheContextInTupleOrder) {
    // Year before Drinks is the reverse of the cube's order, in which Product comes before Time,
    // so a context sorted by the cube would fail below.
    Walk(element(OVRAStr::DimensionLineElement, tupleOf({YEAR, DRINKS})));
    ASSERT_TRUE(query.GetMessageRecords().empty());
    std::vector<std::string> context;
    for (const BRNSmartPointer<OVRAMember>& member : query.GetQueryContext()) {
        I18NString name;
        member->GetUniqueName(name);
        context.push_back(name.toUtf8());
    }
    EXPECT_EQ(context, (std::vector<std::string>{YEAR, DRINKS}));
    // The counterpart to the next test: with valid members the context is not null.
    EXPECT_EQ(query.GetNullContextFlag(), 0);
}

TEST_F(WalkEdges, AnInvalidMemberOfTheDimensionLineMakesTheContextNullWhereInvalidMembersCountAsNull) {
    // Year is valid and stands first; one invalid member is enough to make the whole context null.
    const std::string line = element(OVRAStr::DimensionLineElement, tupleOf({YEAR, WalkCube::INVALID_PRODUCT}));
    const std::string asNull = "<" + word(OVRAStr::InvalidMemberAsNullOption) + " " +
                               attribute(OVRAStr::ValueAttr, word(OVRAStr::TrueWord)) + "/>";
    // Built by hand and not with walkRequest because the option has to stand beside the query
    // element, inside the request. The cube is therefore added here as well.
    BRNIDOM_Document document = ParseDocument(element(
        OVRAStr::ValidateRequestElement, element(OVRAStr::QueryElement, line + salesCube()) + asNull));
    dataset = Validate(query, document);
    // With the option on, the invalid member must not be reported; it shows only in the flag.
    ASSERT_TRUE(query.GetMessageRecords().empty());
    EXPECT_EQ(query.GetNullContextFlag(), 1);
}

TEST_F(WalkEdges, TheDimensionLineRunsFirstThenEachNamedSetOnceThenTheEdges) {
    const std::string named = application(OVRAStr::NamedSetOpElement, constant(OVRAStr::StringKindWord, "Foods"));
    // The request lists edge, named set and dimension line, the reverse of the order in which they
    // must run, so following the order of the text would fail. The union names Foods twice.
    Walk(edge("Rows", application(OVRAStr::UnionSetOpElement, setOf({DRINKS}) + named + named)) +
         element(OVRAStr::NamedSetElement, setOf({FOOD}), attribute(OVRAStr::NameAttr, "Foods")) +
         element(OVRAStr::DimensionLineElement, tupleOf({YEAR})));
    ASSERT_TRUE(query.GetMessageRecords().empty());
    // Food appears once although the edge uses the set twice, so the second use takes the rows
    // already evaluated. It also comes before Drinks, which belongs to the edge itself.
    EXPECT_EQ(query.evaluated, (std::vector<std::string>{YEAR, FOOD, DRINKS}));
}

TEST_F(WalkEdges, OnlyTheLastDimensionLineIsCompiledAndItsStrayChildrenAreReported) {
    // The first line is well formed and the second has a stray child, so the expected message can
    // only come from the second.
    Walk(element(OVRAStr::DimensionLineElement, tupleOf({YEAR})) +
         element(OVRAStr::DimensionLineElement, tupleOf({FOOD}) + element(OVRAStr::IgnoredElement)));
    ASSERT_EQ(codes(query), std::vector<long>{OVRAMsg::UNEXPECTED_ELEMENT_CODE});
    EXPECT_STREQ(query.GetMessageRecords()[0].operationName, "OVRAQuery::DimensionLine");
    // The position [2] confirms which of the two lines was compiled.
    EXPECT_EQ(query.GetMessageRecords()[0].context.toUtf8(),
              "//" + word(OVRAStr::QueryElement) + "/" + word(OVRAStr::DimensionLineElement) + "[2]");
    // The stray child does not discard the line: its tuple was still evaluated and gives one
    // member.
    ASSERT_EQ(query.GetDimLine().size(), 1u);
    EXPECT_TRUE(query.GetDimLine()[0]->IsEqual(BRNSmartPointer<OVRAMember>(model.food))) << "the first line was never run";
}

TEST_F(WalkEdges, TheSlicerCrossesTheDimensionLineWithTheDefaultMembersOfUnusedDimensionsInCubeOrder) {
    struct Case {
        const char* name;
        std::string definitions;
        std::vector<std::string> slicer;  //!< the one row's members
    };
    // Taken from the model so that the cases below need not repeat its default members. The list
    // is in cube order, which is also the order the slicer must follow for dimensions not used
    // elsewhere.
    std::vector<std::string> defaults;
    for (const BRNSmartPointer<OVRADimension>& dimension : model.cube->GetDimensionList()) {
        I18NString name;
        dimension->DefaultMember()->GetUniqueName(name);
        defaults.push_back(name.toUtf8());
    }
    // The cases index this list, so a wrong count must stop the test.
    ASSERT_EQ(defaults.size(), 4u);  // Product, Org, Time, Measures
    // In the second case the line gives Sales and Year in its own order, Product is on the edge,
    // and just Org is left to be filled in: defaults[1]. In the third case all four dimensions are
    // taken and the slicer is the line alone. With no definitions it consists of the four
    // defaults.
    const std::vector<Case> cases = {
        {"nothing but the cube", "", defaults},
        {"a dimension line and an edge",
         element(OVRAStr::DimensionLineElement, tupleOf({SALES, YEAR})) + edge("Rows", setOf({DRINKS})),
         {SALES, YEAR, defaults[1]}},
        {"every dimension used", element(OVRAStr::DimensionLineElement, tupleOf({SALES, YEAR})) +
                                     edge("Rows", application(OVRAStr::CrossJoinSetOpElement, setOf({DRINKS}) + setOf({BOSS}))),
         {SALES, YEAR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkQuery query(&model.connection);
        BRNIDOM_Document document = walkRequest(c.definitions);
        // Hides the fixture's dataset and keeps this one alive while the slicer's rows are read.
        auto dataset = Validate(query, document);
        ASSERT_TRUE(query.GetMessageRecords().empty());
        // Null once the walk has finished without errors, although the slicer was the last edge
        // appended.
        EXPECT_EQ(query.GetCurrentEdge(), nullptr);
        // The slicer is found by position, since it is appended after the request's own edges.
        OVRAQueryEdge* slicer = query.GetEdge(query.GetNumEdges() - 1);
        ASSERT_TRUE(slicer->GetSet());
        ASSERT_EQ(slicer->GetSet()->GetRowCount(), 1u);
        // The lambda joins the expected names with blanks in the same way as Row, so the two texts
        // can be compared directly.
        EXPECT_EQ(Row(*slicer->GetSet(), 0), [&] {
            std::string text;
            for (const std::string& name : c.slicer) text += (text.empty() ? "" : " ") + name;
            return text;
        }());
        // The element is null exactly in the case without definitions, which is also the one case
        // here without a dimension line.
        EXPECT_EQ(slicer->GetElement().isNull(), c.definitions.empty()) << "the slicer's element is the dimension line's";
    }
}

TEST_F(WalkEdges, PassOneChecksTopLevelExpressionsBeforeAnythingElseIsReported) {
    const std::string op = element(OVRAStr::ExpressionOpElement);
    const std::string text = constant(OVRAStr::StringKindWord, "1 + 1");
    struct Case {
        const char* name;
        std::string expression;
        long code;
        std::string text;
        // The expected second parameter of the message; 1 in the case where the expression has a
        // single child.
        int number;
    };
    // The checks build on each other: the number of children, then the kind of the first child,
    // then whether the second is a string constant.
    const std::vector<Case> cases = {
        {"well formed", element(OVRAStr::ApplyElement, op + text), 0, "", 0},
        {"one child", element(OVRAStr::ApplyElement, op), OVRAMsg::CHILD_COUNT_CODE, word(OVRAStr::ApplyElement), 1},
        {"another first child", element(OVRAStr::ApplyElement, element(OVRAStr::IgnoredElement) + text),
         OVRAMsg::UNEXPECTED_ELEMENT_CODE, word(OVRAStr::IgnoredElement), 0},
        {"no text", element(OVRAStr::ApplyElement, op + number("2")), OVRAMsg::EXPRESSION_NOT_STRING_CODE, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkQuery query(&model.connection);
        // The stray element stands first, yet pass 2 reports it after the expression.
        BRNIDOM_Document document = walkRequest(element(OVRAStr::SuppressionElement) + c.expression);
        Validate(query, document);
        // The stray element gives a message in every case, so even the well-formed expression
        // leaves one record. A faulty expression comes before it, although it stands later in the
        // request.
        const std::vector<long> expected =
            c.code ? std::vector<long>{c.code, OVRAMsg::UNEXPECTED_DEFINITION_CHILD_CODE}
                   : std::vector<long>{OVRAMsg::UNEXPECTED_DEFINITION_CHILD_CODE};
        ASSERT_EQ(codes(query), expected);
        EXPECT_EQ(firstText(query.GetMessageRecords().back()), word(OVRAStr::SuppressionElement));
        // Without an expected code the first record is the stray element's, and the checks below
        // do not apply to it.
        if (!c.code) continue;
        const OVRAQueryMessageRecord& record = query.GetMessageRecords()[0];
        EXPECT_EQ(firstText(record), c.text);
        // Parameter 0 is the text checked above, so the number is at index 1.
        EXPECT_EQ(record.message.getParms()[1].getInteger(), c.number);
        EXPECT_STREQ(record.operationName, "OVRAQuery::DoWalk");
    }
}

TEST_F(WalkEdges, PassTwoAcceptsTheCubeParametersAndReportsOtherCubeItems) {
    // Of the five elements two are reported: the cube item of the level kind and the format
    // "twelve". The ignored element, the cell property and the format "12" pass without a message,
    // and the errors do not stop the pass, since the last element is still read.
    Walk(element(OVRAStr::IgnoredElement) + cubeItem(OVRAStr::LevelKindWord, "[Product].[Products].[Item]") +
         element(OVRAStr::CellPropertyElement) + element(OVRAStr::RequestFormatElement, "", attribute(OVRAStr::RequestFormatAttrC, "12")) +
         element(OVRAStr::RequestFormatElement, "", attribute(OVRAStr::RequestFormatAttrC, "twelve")));
    EXPECT_EQ(codes(query), (std::vector<long>{OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::INVALID_CONSTANT_CODE}));
    // The preprocessing step is expected to run once even though the walk had errors.
    EXPECT_EQ(query.preprocessed, 1);
    EXPECT_EQ(query.GetNumEdges(), 0u) << "no slicer after errors";
}

TEST_F(WalkEdges, DefinitionsMayReferToDefinitionsThatFollowThem) {
    const std::string later = "[Product].[Products].[Drinks].[Later]";
    // Each reference stands before its target: Earlier uses Later, while the edge and First both
    // use Second. This works only if all names are known before any of the definitions is
    // compiled.
    Walk(calculated("[Product].[Products].[Drinks].[Earlier]", member(later)) +
         edge("Rows", application(OVRAStr::NamedSetOpElement, constant(OVRAStr::StringKindWord, "Second"))) +
         element(OVRAStr::NamedSetElement, application(OVRAStr::NamedSetOpElement, constant(OVRAStr::StringKindWord, "Second")),
                 attribute(OVRAStr::NameAttr, "First")) +
         calculated(later, number("1")) +
         element(OVRAStr::NamedSetElement, setOf({DRINKS, FOOD}), attribute(OVRAStr::NameAttr, "Second")));

    ASSERT_TRUE(query.GetMessageRecords().empty());
    ASSERT_EQ(query.GetNamedSetRecordCount(), 2u);
    // Index 0 is First, the set that merely refers to Second, so its two rows are Drinks and Food
    // taken from there.
    EXPECT_EQ(query.GetNamedSet(0)->GetRowCount(), 2u);
    EXPECT_EQ(query.GetEdge(0)->GetSet()->GetRowCount(), 2u);
}

TEST_F(WalkEdges, InMultiHierarchyModeTheRequestsHierarchiesAreListedInOrderOfFirstReference) {
    query.multiHierarchy = 1;
    // The calculated member is compiled first, yet the edge's hierarchy comes first in the request.
    Walk(edge("Rows", application(OVRAStr::CrossJoinSetOpElement, setOf({BOSS}) + setOf({"[Product].[Brands].[Acme]"}))) +
         calculated("[Measures].[Ratio]", member("[Product].[Products].[Drinks]")) +
         edge("Columns", setOf({"[Org].[Staff].[Boss].[Clerk]"})));
    ASSERT_TRUE(query.GetMessageRecords().empty());
    std::vector<std::string> hierarchies;
    for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : query.GetHierarchyList()) {
        I18NString name;
        hierarchy->GetUniqueName(name, 0);
        hierarchies.push_back(name.toUtf8());
    }
    // Rows gives Staff and Brands. The calculated member then gives Measures, listed by its
    // hierarchy although the definition names just the dimension, and its value gives Products.
    EXPECT_EQ(hierarchies, (std::vector<std::string>{"[Org].[Staff]", "[Product].[Brands]", "[Measures].[Measures]",
                                                     "[Product].[Products]"}));
}

TEST_F(WalkEdges, AfterTheWalkTheProgramHoldsOnlyTheDefinitions) {
    const std::string definitions =
        calculated("[Measures].[Double]", number("2")) +
        element(OVRAStr::NamedSetElement, setOf({DRINKS}), attribute(OVRAStr::NameAttr, "Set"));
    // A second query compiles the definitions alone, and its program size is the measure for the
    // full request. No size is written down, so the test survives changes in the generated code.
    WalkQuery alone(&model.connection);
    BRNIDOM_Document onlyDefinitions = walkRequest(definitions);
    Validate(alone, onlyDefinitions);
    ASSERT_TRUE(alone.GetMessageRecords().empty());

    // Adds a dimension line and two edges, one with a set of its own and one using the named set,
    // so there is code that has to disappear again.
    Walk(definitions + element(OVRAStr::DimensionLineElement, tupleOf({YEAR})) + edge("Rows", setOf({DRINKS, FOOD})) +
         edge("Columns", application(OVRAStr::NamedSetOpElement, constant(OVRAStr::StringKindWord, "Set"))));
    ASSERT_TRUE(query.GetMessageRecords().empty());
    // Equal sizes mean that the code for the line and the edges was removed after it ran, while
    // that of the member and the named set stayed.
    EXPECT_EQ(query.GetProgram().Size(), alone.GetProgram().Size());
    // Rows, Columns and the slicer: removing the code does not remove the edges.
    EXPECT_EQ(query.GetNumEdges(), 3u);
}

TEST_F(WalkEdges, AWholeRequestExecutesAndEveryEdgeGetsItsSetTheSlicerLast) {
    const std::string caption = word(OVRAStr::MemberCaptionProperty);
    // Combines the parts that the other tests check singly. All refers to Foods, which is defined
    // after it. Columns has its suppression before the set and its properties after it, and Rows
    // the other way round.
    const std::string request =
        calculated("[Measures].[Twice]", number("2"), memberProperty(caption, constant(OVRAStr::StringKindWord, "Two"))) +
        element(OVRAStr::NamedSetElement, application(OVRAStr::UnionSetOpElement,
                                                      application(OVRAStr::NamedSetOpElement,
                                                                  constant(OVRAStr::StringKindWord, "Foods")) +
                                                          setOf({DRINKS})),
                attribute(OVRAStr::NameAttr, "All")) +
        element(OVRAStr::NamedSetElement, setOf({FOOD}), attribute(OVRAStr::NameAttr, "Foods")) +
        element(OVRAStr::DimensionLineElement, tupleOf({YEAR})) +
        edge("Columns",
             element(OVRAStr::SuppressionElement, element(OVRAStr::SuppressZerosElement)) +
                 setOf({UNITS, "[Measures].[Twice]"}) +
                 element(OVRAStr::EdgePropertiesElement,
                         cubeItem(OVRAStr::PropertyKindWord, word(OVRAStr::DescriptionProperty)))) +
        edge("Rows", element(OVRAStr::EdgePropertiesElement, cubeItem(OVRAStr::PropertyKindWord, "[Product].[Colour]")) +
                         application(OVRAStr::NamedSetOpElement, constant(OVRAStr::StringKindWord, "All")) +
                         element(OVRAStr::SuppressionElement, element(OVRAStr::SuppressNullsElement))) +
        element(OVRAStr::DefaultValueElement, number("0"));
    // The execute request goes with Execute, which also takes an element of the response document.
    BRNIDOM_Document document = walkRequest(request, OVRAStr::ExecuteRequestElement);
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element root = response.getDocumentElement();
    // Takes ownership of the bare pointer returned. It ends with the test body, before the
    // fixture's query and model do.
    std::unique_ptr<IVKMasterDataset> executed(query.Execute(document, root));

    ASSERT_NE(executed, nullptr);
    EXPECT_TRUE(query.GetMessageRecords().empty());
    ASSERT_EQ(query.GetNumEdges(), 3u);
    OVRAQueryEdge* columns = query.GetEdge(0);
    OVRAQueryEdge* rows = query.GetEdge(1);
    OVRAQueryEdge* slicer = query.GetEdge(2);
    EXPECT_EQ(columns->GetName(), "Columns");
    // Row 1 is the calculated measure, whose unique name has the two parts given in its
    // definition.
    EXPECT_EQ(Row(*columns->GetSet(), 1), "[Measures].[Twice]");
    // Zeros alone give 2 here, and nulls alone give 1 on the rows, so the settings of one edge do
    // not carry over to the other.
    EXPECT_EQ(columns->GetProviderSuppressFlags(), 2u);
    EXPECT_EQ(rows->GetSet()->GetRowCount(), 2u);
    // The union lists Foods before Drinks, so Food is row 0.
    EXPECT_EQ(Row(*rows->GetSet(), 0), FOOD) << "the named set referring to one defined after it";
    EXPECT_EQ(rows->GetProviderSuppressFlags(), 1u);
    // Each edge asks for one property at position 0, the description or the colour, so the counts
    // are equal.
    EXPECT_EQ(rows->GetDimensionPropertiesCount(0), columns->GetDimensionPropertiesCount(0));
    // Measures and Product are on the edges and Time on the dimension line. Org is the one
    // dimension left, and its default member Boss completes the slicer.
    EXPECT_EQ(Row(*slicer->GetSet(), 0), YEAR + " [Org].[Staff].[Boss]");
    // The request gives a default of 0, which must still produce a result object.
    EXPECT_NE(query.GetDefaultValue().get(), nullptr);
    EXPECT_EQ(query.IsExecuted(), 1);
}
