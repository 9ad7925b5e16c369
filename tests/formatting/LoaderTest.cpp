// Loading small rules documents: what a malformed document reports (one line, the
// message naming the rules file followed by the offending element) and what a load keeps;
// where the readers look (direct children for lists, the first element below for a
// transformation's parts); how repeated names, keywords and always-apply marks are filed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formatting/OVRAFormatPropertyValue.h"
#include "formatting/OVRAFormatService.h"
#include "formatting/OVRAFormatTransformation.h"
#include "formatting/RulesLoadFixture.h"

namespace {

using namespace rulestest;
using OVRAFormat::FormattingService;

// Both properties are defined in every document that leaves this layer alone, which is where the
// property counts below start: two as it stands, three once a test adds "scale". "currencyCode",
// "scale" and "unitOfMeasure" are left out, so tests can use them as undefined names.
constexpr const char* DEFINITIONS =
    R"(<property name="formatType" valueType="text" defaultValue="numberFormat" formatTypes="all"/>)"
    R"(<property name="decimalSize" valueType="number" defaultValue="3" formatTypes="all"/>)";
// Two format types, because a transformation of a single one is refused (see
// TypeTransformationOfOneFormatType).
constexpr const char* TYPES =
    R"(<typeTransformation><formatType typeName="numberFormat"/><formatType typeName="currencyFormat"/></typeTransformation>)";

//! The layers of a small document; a test replaces the ones it is about.
struct Layers {
    std::string properties = DEFINITIONS;
    // Left empty, a layer is still written as an element without children, and such a document
    // loads.
    std::string defaults;
    std::string types = TYPES;
    std::string expressions;
};

// Writes all four layers in a fixed order, empty ones included, so a test that needs a layer
// missing or doubled edits the finished text. The layer tags carry no attributes; WithoutLayer,
// TwoPropertyLayers and the reordering test find them by their exact text. The root declares the
// "xsi" prefix that the fragments below use without declaring it.
std::string Document(const Layers& layers) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<expressionFormatRules xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
           "<propertyTransformationLayer>" + layers.properties + "</propertyTransformationLayer>"
           "<defaultTransformationLayer>" + layers.defaults + "</defaultTransformationLayer>"
           "<typeTransformationLayer>" + layers.types + "</typeTransformationLayer>"
           "<expressionTransformationLayer>" + layers.expressions + "</expressionTransformationLayer>"
           "</expressionFormatRules>";
}

Layers WithDefaults(const std::string& defaults) {
    Layers layers;
    layers.defaults = defaults;
    return layers;
}
// Unlike its three siblings this appends instead of replacing, so the standard definitions stay
// ahead of the extra text. A repeated name in `extra` therefore comes second and is the one that
// counts.
Layers WithProperties(const std::string& extra) {
    Layers layers;
    layers.properties += extra;
    return layers;
}
Layers WithTypes(const std::string& types) {
    Layers layers;
    layers.types = types;
    return layers;
}
Layers WithExpressions(const std::string& expressions) {
    Layers layers;
    layers.expressions = expressions;
    return layers;
}

//! A unary transformation that copies the operand's value, with `result` as its result.
std::string Unary(const std::string& result, const std::string& attributes = "") {
    // The attributes are pasted straight behind the closing quote of xsi:type, so a non-empty text
    // must begin with a blank, as in ALWAYS_EMPTY.
    return R"(<transformation xsi:type="unaryTransformation")" + attributes +
           R"(><unaryCondition operandState="present"/>)" + result + "</transformation>";
}

// The neutral filler of these tests: it loads in the default layer, under a property, under an
// expression's property and inside a case, so a list's size shows how many were read there.
const std::string UNARY_COPY = Unary(R"(<result state="operandValue"/>)");

// --- malformed documents -------------------------------------------------------------------

struct MalformedCase {
    const char* name;
    std::string document;
    std::string offending;  //!< the element the report carries, or the whole document
};

//! The XML text of an element (or of a document's root) in the DOM writer's layout, which
//! orders attributes and declares the "xsi" prefix on an element cut out of its document.
std::string AsWritten(const std::string& xml) {
    // Whole documents are told from fragments by the XML declaration at position 0, which Document
    // writes first. A fragment must not start with one.
    const bool document = xml.rfind("<?xml", 0) == 0;
    // A fragment uses xsi:type without declaring the prefix, so it is parsed inside a throw-away
    // element that does.
    const std::string text =
        document ? xml : R"(<w xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)" + xml + "</w>";
    BRNIDOM_Parser parser;
    // A text that does not parse yields a string that no log line contains, so the comparison
    // fails and shows the text at issue.
    if (parser.parse(text.data(), text.size()) == 0) return "unparsable: " + xml;
    const BRNIDOM_Element root = parser.getDocument().getDocumentElement();
    // The wrapper's first child is taken as the element, so a fragment must begin with its tag,
    // with no blank or line break before it.
    return BRNIDOM_Helper::toText(document ? root : root.getFirstChild().toElement()).toUtf8();
}

// GoogleTest finds this by argument lookup and uses it when it prints a parameter; the case then
// appears under its short name.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class MalformedRulesTest : public RulesLoadTest, public ::testing::WithParamInterface<MalformedCase> {};

// Each case checks three things together: the load returns 0, the service stays not loaded, and
// exactly one line is logged. The element follows "malformed." without a blank, and both sides
// have passed through the DOM writer's layout, so attribute order in the table does not matter.
TEST_P(MalformedRulesTest, ReportsTheOffendingElementAndStaysNotLoaded) {
    const MalformedCase& c = GetParam();
    auto service = MakeService("rules/sales.xml");
    EXPECT_EQ(Load(*service, c.document), 0);
    EXPECT_EQ(service->IsLoaded(), 0);
    EXPECT_EQ(Logged(), std::vector<std::string>{"ERROR: The format rules document rules/sales.xml is malformed." +
                                                 AsWritten(c.offending)});
}

std::string Renamed(const char* rootName) {
    std::string text = Document(Layers());
    const std::string root = "expressionFormatRules";
    // Renames the start tag and the end tag alike, so the text stays well-formed and only the
    // root's name is wrong. The search resumes one character after the last hit, so the new name
    // must not contain the old one beyond its first character, or the loop would not end.
    for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at + 1))
        text.replace(at, root.size(), rootName);
    return text;
}

// The layer must be present in the standard document, since the positions found are used
// unchecked.
std::string WithoutLayer(const char* layer) {
    std::string text = Document(Layers());
    const std::string open = std::string("<") + layer + ">";
    const std::string close = std::string("</") + layer + ">";
    const size_t from = text.find(open);
    // The length runs to the end of the closing tag: with "<a>x</a>" at position 10 the closing
    // tag is found at 14, and 14 + 4 - 10 removes 8 characters.
    text.erase(from, text.find(close) + close.size() - from);
    return text;
}

// The second layer is empty and stands right behind the first. That there are two is enough for
// the refusal, and the report carries the whole document, as it does for a missing layer.
std::string TwoPropertyLayers() {
    std::string text = Document(Layers());
    const std::string extra = "<propertyTransformationLayer/>";
    text.insert(text.find("<defaultTransformationLayer>"), extra);
    return text;
}

// Without xsi:type the kind is not inferred from the condition and result, although both would
// suit a unary transformation.
const std::string NO_KIND = R"(<transformation><unaryCondition operandState="present"/><result state="empty"/></transformation>)";
const std::string UNKNOWN_KIND =
    R"(<transformation xsi:type="ternaryTransformation"><unaryCondition operandState="present"/><result state="empty"/></transformation>)";
// The misspelling is the point. An unknown element is passed over, so what gets reported is the
// transformation that lacks its condition, not the misspelled child.
const std::string MISSPELLED_CONDITION =
    R"(<transformation xsi:type="unaryTransformation"><unaryConditon operandState="present"/><result state="empty"/></transformation>)";
const std::string NO_RESULT = R"(<transformation xsi:type="unaryTransformation"><unaryCondition operandState="present"/></transformation>)";
// "operandValue" is a state of unary results; binary ones use states such as "left". Here the
// report carries only the result element, not the transformation around it.
const std::string BINARY_WITH_UNARY_STATE =
    R"(<transformation xsi:type="binaryTransformation"><binaryCondition xsi:type="binaryComparisonCondition" comparison="eq"/>)"
    R"(<result state="operandValue"/></transformation>)";
// Used in two places where the mark is refused: in the default layer, which belongs to no
// property, and under an expression's property that the property layer does not define.
const std::string ALWAYS_EMPTY = Unary(R"(<result state="empty"/>)", R"( alwaysApply="true")");
const std::string EMPTY_CASE = R"(<transformation xsi:type="caseTransformation"/>)";
// The report stops at the case; the transformation inside it is complete.
const std::string CASE_WITHOUT_CONDITION = R"(<case>)" + UNARY_COPY + "</case>";
// Complete apart from the property name, which DEFINITIONS does not contain. The next two name a
// defined property, so only their operand index can be the reason for the refusal.
const std::string VALUE_CONDITION_UNDEFINED =
    R"(<binaryCondition xsi:type="valueCondition" operandIndex="0" propertyName="currencyCode" value="EUR"/>)";
const std::string VALUE_CONDITION_NEGATIVE =
    R"(<binaryCondition xsi:type="valueCondition" operandIndex="-1" propertyName="formatType" value="numberFormat"/>)";
// A missing index is refused and not read as operand 0.
const std::string VALUE_CONDITION_NO_INDEX =
    R"(<binaryCondition xsi:type="valueCondition" propertyName="formatType" value="numberFormat"/>)";
// Supplies a valid binary result, so the condition passed in is the only thing that can be
// refused.
std::string BinaryOn(const std::string& condition) {
    return R"(<transformation xsi:type="binaryTransformation">)" + condition + R"(<result state="left"/></transformation>)";
}
const std::string ONE_FORMAT_TYPE = R"(<typeTransformation><formatType typeName="numberFormat"/></typeTransformation>)";
const std::string BAD_TYPE_NAME = R"(<formatType typeName="moneyFormat"/>)";
const std::string NO_KEYWORD = R"(<expression name="Division"/>)";
const std::string UNNAMED_EXPRESSION_PROPERTY = R"(<property>)" + UNARY_COPY + "</property>";
// The missing default value is not what is refused: "scale" loads without one elsewhere in these
// tests as soon as it has a value type.
const std::string NO_VALUE_TYPE = R"(<property name="scale" formatTypes="all"/>)";
// The list has an empty entry ahead of its separator, although the type that follows is known.
const std::string LEADING_SEPARATOR = R"(<property name="scale" valueType="number" formatTypes=";numberFormat"/>)";

// Each row holds the test's name, the document and the element its report must carry. The
// fragments above are strings built at start-up in the order they are written, so a new one has to
// be defined above this table to be filled when the table copies it.
const MalformedCase MALFORMED[] = {
    {"RootNamedOtherwise", Renamed("formatRules"), Renamed("formatRules")},
    {"SecondPropertyLayer", TwoPropertyLayers(), TwoPropertyLayers()},
    {"NoDefaultLayer", WithoutLayer("defaultTransformationLayer"), WithoutLayer("defaultTransformationLayer")},
    {"NoExpressionLayer", WithoutLayer("expressionTransformationLayer"), WithoutLayer("expressionTransformationLayer")},
    {"PropertyWithoutValueType", Document(WithProperties(NO_VALUE_TYPE)), NO_VALUE_TYPE},
    {"FormatTypesStartingWithSeparator", Document(WithProperties(LEADING_SEPARATOR)), LEADING_SEPARATOR},
    {"TransformationWithoutKind", Document(WithDefaults(NO_KIND)), NO_KIND},
    {"UnknownTransformationKind", Document(WithDefaults(UNKNOWN_KIND)), UNKNOWN_KIND},
    {"MisspelledConditionElement", Document(WithDefaults(MISSPELLED_CONDITION)), MISSPELLED_CONDITION},
    {"TransformationWithoutResult", Document(WithDefaults(NO_RESULT)), NO_RESULT},
    {"ResultWithoutState", Document(WithDefaults(Unary("<result/>"))), "<result/>"},
    {"UnaryStateInABinaryResult", Document(WithDefaults(BINARY_WITH_UNARY_STATE)), R"(<result state="operandValue"/>)"},
    {"ResultNamingAnUndefinedProperty",
     Document(WithDefaults(Unary(R"(<result state="empty" propertyName="currencyCode"/>)"))),
     R"(<result state="empty" propertyName="currencyCode"/>)"},
    {"ValueConditionOnAnUndefinedProperty", Document(WithDefaults(BinaryOn(VALUE_CONDITION_UNDEFINED))),
     VALUE_CONDITION_UNDEFINED},
    {"NegativeOperandIndex", Document(WithDefaults(BinaryOn(VALUE_CONDITION_NEGATIVE))),
     VALUE_CONDITION_NEGATIVE},
    {"MissingOperandIndex", Document(WithDefaults(BinaryOn(VALUE_CONDITION_NO_INDEX))),
     VALUE_CONDITION_NO_INDEX},
    {"CaseTransformationWithoutCases", Document(WithDefaults(EMPTY_CASE)), EMPTY_CASE},
    {"CaseWithoutCondition",
     Document(WithDefaults(R"(<transformation xsi:type="caseTransformation">)" + CASE_WITHOUT_CONDITION + "</transformation>")),
     CASE_WITHOUT_CONDITION},
    {"AlwaysApplyInTheDefaultLayer", Document(WithDefaults(ALWAYS_EMPTY)), ALWAYS_EMPTY},
    {"AlwaysApplyForAnUndefinedExpressionProperty",
     Document(WithExpressions(R"(<expression name="Sine" mdxKeyword="SIN"><property name="scale">)" +
                              ALWAYS_EMPTY + "</property></expression>")),
     ALWAYS_EMPTY},
    {"TypeTransformationOfOneFormatType", Document(WithTypes(ONE_FORMAT_TYPE)), ONE_FORMAT_TYPE},
    {"UnknownTypeName",
     Document(WithTypes(R"(<typeTransformation><formatType typeName="numberFormat"/>)" + BAD_TYPE_NAME + "</typeTransformation>")),
     BAD_TYPE_NAME},
    {"ExpressionWithoutKeyword", Document(WithExpressions(NO_KEYWORD)), NO_KEYWORD},
    {"ExpressionPropertyWithoutName",
     Document(WithExpressions(R"(<expression name="Sine" mdxKeyword="SIN">)" + UNNAMED_EXPRESSION_PROPERTY + "</expression>")),
     UNNAMED_EXPRESSION_PROPERTY},
};

// The row names become part of the test names, so they must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Documents, MalformedRulesTest, ::testing::ValuesIn(MALFORMED),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RulesLoadTest, BuiltInDocumentIsNamedByAnEmptyPath) {
    auto service = MakeService();
    EXPECT_EQ(Load(*service, Document(WithDefaults(NO_KIND))), 0);
    // The empty path leaves two blanks in a row in the message. NO_KIND can be compared as it
    // stands, without AsWritten: it uses no prefix, and its elements have at most one attribute
    // each.
    EXPECT_EQ(Logged(), std::vector<std::string>{"ERROR: The format rules document  is malformed." + NO_KIND});
}

// With no root there is no element to quote, so the line ends after "malformed.".
TEST_F(RulesLoadTest, NullDocumentIsMalformed) {
    auto service = MakeService("rules/sales.xml");
    EXPECT_EQ(service->LoadFormatRules(BRNIDOM_Document()), 0);
    EXPECT_EQ(Logged(), std::vector<std::string>{"ERROR: The format rules document rules/sales.xml is malformed."});
}

// The layer is there but holds a bare format type. This is reported differently from the malformed
// cases: the message names a source position and no element.
TEST_F(RulesLoadTest, TypeLayerWithoutTypeTransformationIsAnInternalError) {
    auto service = MakeService();
    EXPECT_EQ(Load(*service, Document(WithTypes(R"(<formatType typeName="numberFormat"/>)"))), 0);
    const std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), 1u);
    // Only the beginning is compared, because the line number that follows changes whenever the
    // loader's source is edited.
    EXPECT_EQ(logged[0].rfind("ERROR: Internal error in kelvo/formatting/OVRAFormatServiceLoad at line ", 0), 0u)
        << logged[0];
}

// The expression layer comes last and its second expression lacks a keyword, so everything ahead
// of that point has been read when the load gives up. Nothing is rolled back: callers must go by
// IsLoaded and not by whether the collections are filled.
TEST_F(RulesLoadTest, FailedLoadKeepsWhatWasReadBeforeTheFault) {
    auto service = MakeService();
    const Layers layers = WithExpressions(R"(<expression name="Sine" mdxKeyword="SIN"/>)" + NO_KEYWORD);
    Layers withLists = layers;
    // The same two definitions again, now with a transformation under "decimalSize", so that there
    // is a property list to be kept.
    withLists.properties =
        R"(<property name="formatType" valueType="text" defaultValue="numberFormat" formatTypes="all"/>)"
        R"(<property name="decimalSize" valueType="number" defaultValue="3" formatTypes="all">)" + UNARY_COPY + "</property>";
    withLists.defaults = UNARY_COPY;
    EXPECT_EQ(Load(*service, Document(withLists)), 0);
    EXPECT_EQ(service->IsLoaded(), 0);
    EXPECT_EQ(service->GetProperties().size(), 2u);
    EXPECT_EQ(PropertyList(*service, "decimalSize").size(), 1u);
    EXPECT_EQ(service->GetDefaultLayer().size(), 1u);
    EXPECT_TRUE(service->GetTypeTransformation());
    ASSERT_EQ(service->GetExpressions().size(), 1u);
    EXPECT_EQ(service->GetExpressions().begin()->second->GetExpressionName(), I18NString("Sine"));
}

// A return of 0 alone would not tell a refused load from a failed one. The empty log does, since a
// failed load writes a line, and "<broken/>" would be reported for its root's name if it were
// examined.
TEST_F(RulesLoadTest, LoadedServiceReadsNothingMore) {
    auto service = MakeService();
    ASSERT_EQ(Load(*service, Document(Layers())), 1);
    m_sink->clear();
    EXPECT_EQ(Load(*service, Document(WithProperties(R"(<property name="scale" valueType="number" formatTypes="all"/>)"))), 0);
    EXPECT_EQ(Load(*service, "<broken/>"), 0);
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(service->IsLoaded(), 1);
    // The document was valid and would have added "scale"; its absence shows that the first load's
    // contents are untouched.
    EXPECT_FALSE(service->GetProperty("scale"));
}

// --- documents that load -------------------------------------------------------------------

TEST_F(RulesLoadTest, SmallDocumentLoadsQuietly) {
    auto service = MakeService();
    EXPECT_EQ(Load(*service, Document(WithDefaults(UNARY_COPY))), 1);
    EXPECT_EQ(service->IsLoaded(), 1);
    EXPECT_TRUE(Logged().empty());  // success is reported by whoever asked for the load
    EXPECT_EQ(service->GetProperties().size(), 2u);
    EXPECT_EQ(service->GetDefaultLayer().size(), 1u);
    ASSERT_TRUE(service->GetTypeTransformation());
    // The list keeps the order of the document's elements, and the comparison depends on it.
    EXPECT_EQ(service->GetTypeTransformation()->GetFormatTypeList(),
              (std::vector<OVRAFormat::FormatType>{OVRAFormat::NUMBER_FORMAT, OVRAFormat::CURRENCY_FORMAT}));
}

// Loads the same content in two orders and compares the results. With the property layer last, the
// default and expression layers stand ahead of the definitions, so reading must not depend on a
// property being defined earlier in the text.
TEST_F(RulesLoadTest, LayersLoadInAnyOrder) {
    Layers layers = WithDefaults(UNARY_COPY + UNARY_COPY);
    layers.properties += R"(<property name="scale" valueType="number" formatTypes="all">)" + UNARY_COPY + "</property>";
    layers.expressions = R"(<expression name="Sine" mdxKeyword="SIN"/>)";
    const std::string usual = Document(layers);
    // The same layers, expression layer first and property layer last.
    std::string reordered = usual;
    // Takes the first stretch from `open` to the end of `close` out of the text and returns it
    // with its tags, ready to be inserted elsewhere.
    const auto cut = [&reordered](const std::string& open, const std::string& close) {
        const size_t from = reordered.find(open);
        const std::string piece = reordered.substr(from, reordered.find(close) + close.size() - from);
        reordered.erase(from, piece.size());
        return piece;
    };
    const std::string properties = cut("<propertyTransformationLayer>", "</propertyTransformationLayer>");
    const std::string expressions = cut("<expressionTransformationLayer>", "</expressionTransformationLayer>");
    // Both pieces are already out, so the insertions cannot disturb a later cut. The resulting
    // order is expressions, defaults, types, properties.
    reordered.insert(reordered.find("<defaultTransformationLayer>"), expressions);
    reordered.insert(reordered.find("</expressionFormatRules>"), properties);

    auto first = MakeService();
    auto second = MakeService();
    ASSERT_EQ(Load(*first, usual), 1);
    ASSERT_EQ(Load(*second, reordered), 1);
    EXPECT_EQ(second->GetProperties().size(), 3u);
    EXPECT_EQ(second->GetDefaultLayer().size(), 2u);
    EXPECT_EQ(PropertyList(*second, "scale").size(), 1u);
    EXPECT_EQ(second->GetExpressions().size(), 1u);
    EXPECT_EQ(second->GetPropertyLists().size(), first->GetPropertyLists().size());
}

TEST_F(RulesLoadTest, UnknownElementsAndAttributesAreIgnored) {
    // An ordinary element that happens to be called "comment", not an XML comment, so the reader
    // really meets it and has to pass over it.
    Layers layers = WithDefaults(R"(<comment>reads nothing</comment>)" + UNARY_COPY);
    layers.properties += R"(<property name="scale" valueType="number" formatTypes="all" unit="pt"><note/></property>)";
    // A transformation directly in the property layer belongs to no property: it is not read.
    layers.properties += UNARY_COPY;
    auto service = MakeService();
    EXPECT_EQ(Load(*service, Document(layers)), 1);
    // The two standard definitions and "scale": its unknown attribute and child do not keep it
    // from being read.
    EXPECT_EQ(service->GetProperties().size(), 3u);
    EXPECT_EQ(service->GetDefaultLayer().size(), 1u);
    EXPECT_TRUE(PropertyList(*service, "scale").empty());
}

// Lists are the direct "transformation" children; a transformation's condition and result
// are the first elements of their names anywhere below it, also inside unknown elements.
TEST_F(RulesLoadTest, ListsReadChildrenAndTransformationsTheFirstElementBelow) {
    Layers layers;
    // Two traps in one property: an unknown element inside the transformation that holds a result
    // of its own, and another beside it that holds a whole transformation. Only the first is
    // looked into, hence the single entry in the list.
    layers.properties =
        R"(<property name="formatType" valueType="text" defaultValue="numberFormat" formatTypes="all"/>)"
        R"(<property name="decimalSize" valueType="number" defaultValue="3" formatTypes="all">)" +
        Unary(R"(<note><result state="empty"/></note><result state="operandValue"/>)") +
        "<note>" + UNARY_COPY + "</note></property>";
    auto service = MakeService();
    ASSERT_EQ(Load(*service, Document(layers)), 1);
    const OVRAFormat::TransformationList list = PropertyList(*service, "decimalSize");
    ASSERT_EQ(list.size(), 1u);

    OVRAFormat::FormatPropertyValueList operand;
    // A present value, so the condition holds, and the two results can be told apart: copying the
    // operand would give 2, the nested result gives an empty value.
    operand.AddPropertyValue(new OVRAFormat::NumberFormatPropertyValue("decimalSize", 2.0));
    service->BeginResolution({operand});
    // The result names no property, so the transformation works on the current one. Operands and
    // current property therefore have to be set before Apply.
    service->SetCurrentProperty(service->GetProperty("decimalSize"));
    EXPECT_EQ(list[0]->Apply(), 1);
    // The nested result ("empty") was read, not the later direct child ("operandValue").
    const BRNSmartPointer<OVRAFormat::FormatPropertyValue> value =
        service->GetResultProperties().GetPropertyValue("decimalSize");
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->IsEmpty());
}

// The counterpart of ResultNamingAnUndefinedProperty: a name is accepted when it is defined
// anywhere in the property layer, even below the result that uses it.
TEST_F(RulesLoadTest, ResultMayNameAPropertyDefinedFurtherDown) {
    Layers layers;
    layers.properties =
        R"(<property name="formatType" valueType="text" defaultValue="numberFormat" formatTypes="all">)" +
        Unary(R"(<result state="default" propertyName="unitOfMeasure"/>)") + "</property>" +
        R"(<property name="unitOfMeasure" valueType="text" defaultValue="*" formatTypes="all"/>)";
    auto service = MakeService();
    EXPECT_EQ(Load(*service, Document(layers)), 1);
    EXPECT_EQ(PropertyList(*service, "formatType").size(), 1u);
}

TEST_F(RulesLoadTest, LaterDefinitionsAndExpressionsReplaceEarlierOnes) {
    // The second "decimalSize" differs in value type and brings two transformations where the
    // first has none, so both the definition and its list show which one was kept.
    Layers layers = WithProperties(R"(<property name="decimalSize" valueType="text" formatTypes="numberFormat">)" +
                                   UNARY_COPY + UNARY_COPY + "</property>");
    // The first two share a keyword, the first and third a name. Expressions are filed by keyword,
    // so " / " ends with "Quotient" and "DIV" is added: two entries from three elements. Property
    // lists are filed by expression name, so the third element replaces those of the first.
    layers.expressions =
        R"(<expression name="Division" mdxKeyword=" / "><property name="decimalSize">)" + UNARY_COPY + "</property></expression>"
        R"(<expression name="Quotient" mdxKeyword=" / "/>)"
        R"(<expression name="Division" mdxKeyword="DIV"><property name="scale"/></expression>)";
    auto service = MakeService();
    ASSERT_EQ(Load(*service, Document(layers)), 1);

    ASSERT_TRUE(service->GetProperty("decimalSize"));
    EXPECT_EQ(service->GetProperty("decimalSize")->GetPropertyType(), OVRAFormat::TEXT_VALUE);
    EXPECT_EQ(PropertyList(*service, "decimalSize").size(), 2u);

    ASSERT_EQ(service->GetExpressions().size(), 2u);
    EXPECT_EQ(service->GetExpressions().at(Crc(" / "))->GetExpressionName(), I18NString("Quotient"));
    // Crc is applied to the keyword here and to the expression's name for the lists below; mixing
    // the two finds nothing.
    EXPECT_EQ(service->GetExpressions().at(Crc("DIV"))->GetExpressionName(), I18NString("Division"));
    // The later "Division" replaced the earlier one's lists, which " / " no longer reaches either.
    const auto& lists = service->GetExpressionPropertyLists().at(Crc("Division"));
    EXPECT_EQ(lists.size(), 1u);
    // "scale" is not a defined property, yet it may be named here, because no always-apply
    // transformation stands under it.
    EXPECT_EQ(lists.count(Crc("scale")), 1u);
}

TEST_F(RulesLoadTest, AlwaysApplyTransformationsGoToTheListsOfTheirProperty) {
    const std::string always = Unary(R"(<result state="default"/>)", R"( alwaysApply="true")");
    // The condition is "dontCare" because a case without one is refused; the marked transformation
    // inside is what the test follows.
    const std::string caseWithAlways = R"(<transformation xsi:type="caseTransformation"><case>)"
                                       R"(<condition xsi:type="unaryCondition" operandState="dontCare"/>)" +
                                       always + "</case></transformation>";
    Layers layers;
    layers.properties =
        R"(<property name="formatType" valueType="text" defaultValue="numberFormat" formatTypes="all">)" + always +
        UNARY_COPY + "</property>" +
        R"(<property name="decimalSize" valueType="number" defaultValue="3" formatTypes="all"/>)";
    // "decimalSize" has to be defined in the property layer, or the marked transformation would
    // make the document malformed.
    layers.expressions = R"(<expression name="Sine" mdxKeyword="SIN"><property name="decimalSize">)" + always +
                         caseWithAlways + "</property></expression>";
    auto service = MakeService();
    ASSERT_EQ(Load(*service, Document(layers)), 1);

    // Two transformations stand under the property. The marked one is moved to the other list, not
    // entered in both, so each list has one.
    EXPECT_EQ(PropertyList(*service, "formatType").size(), 1u);
    EXPECT_EQ(AlwaysList(*service, "formatType").size(), 1u);
    // Directly in the expression: the expression's always-apply list, by keyword.
    EXPECT_EQ(ExpressionAlwaysList(*service, "SIN", "decimalSize").size(), 1u);
    // Inside a case the expression is not known: the property layer's always-apply list.
    EXPECT_EQ(AlwaysList(*service, "decimalSize").size(), 1u);
    // This helper takes the expression's name, while ExpressionAlwaysList above takes its keyword.
    // The case transformation carries no mark itself and so stays in the ordinary list, even
    // though its inner transformation was filed elsewhere.
    const OVRAFormat::TransformationList list = ExpressionList(*service, "Sine", "decimalSize");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(dynamic_cast<OVRAFormat::CaseTransformation*>(list[0].get()));
}

// The kind normally has a layer of its own. Written as a transformation with xsi:type it is also
// accepted in the default layer, next to the one TYPES supplies.
TEST_F(RulesLoadTest, TypeTransformationMayStandInAList) {
    auto service = MakeService();
    ASSERT_EQ(Load(*service, Document(WithDefaults(R"(<transformation xsi:type="typeTransformation">)"
                                                   R"(<formatType typeName="dateFormat"/><formatType typeName="timeFormat"/>)"
                                                   "</transformation>"))),
              1);
    ASSERT_EQ(service->GetDefaultLayer().size(), 1u);
    // A borrowed pointer into the service's list, null if the entry is of another kind; it must
    // not outlive `service`.
    const auto* type = dynamic_cast<OVRAFormat::TypeTransformation*>(service->GetDefaultLayer()[0].get());
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetFormatTypeList(),
              (std::vector<OVRAFormat::FormatType>{OVRAFormat::DATE_FORMAT, OVRAFormat::TIME_FORMAT}));
}

}  // namespace
