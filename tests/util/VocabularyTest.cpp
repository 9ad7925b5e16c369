// The toolkit's vocabulary against the compiled-in string table and message catalogues:
// every id of OVRAStringIds.h is in the table under the same role name; the texts that the
// format rules document and the unique names fix are those texts; names that go into XML
// documents are XML names; words that stand for one another in one place differ; and every
// message number of OVRAMessages.h has a text that takes the parameters its callers pass.
// The two headers are read as source text, so that a constant added to either is checked
// without being listed here again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/BRNMessage.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

namespace {

//! A file of the source tree, which holds the test data folder as tests/data.
std::string sourceText(const std::string& relative) {
    // The data folder is the only path known here, so the root is found by cutting two path parts
    // off it: "/src/tests/data" becomes "/src/tests" and then "/src".
    std::string root = KELVO_TEST_DATA;
    // The path must use forward slashes and end without one, because a trailing slash would use up
    // one of the two cuts. If no slash is left, find_last_of gives npos and erase throws
    // std::out_of_range, which ends the calling test.
    for (int up = 0; up < 2; ++up) root.erase(root.find_last_of('/'));
    const std::string path = root + "/" + relative;
    // Binary mode gives the bytes as they are stored, with no line-end translation, so the text
    // reaches the patterns and the table parser the same on each platform.
    std::ifstream in(path, std::ios::binary);
    // This is an EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one. After a failed open the function goes on and returns an empty
    // text, so callers that loop over what they find also need a check that something was found.
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

//! One constant of a header: its name and value.
struct Constant {
    // The name as spelled in the header. Its ending also sorts string ids into kinds, such as the
    // ones ending in "Element" or "Attr".
    std::string name;
    // Wide and signed, so that one type holds both the unsigned 32-bit ids and message numbers and
    // the negative codes.
    long long value;
};

//! The constants `inline constexpr <type> Name = value;` of a header's text.
std::vector<Constant> constants(const std::string& header, const std::string& type) {
    // Group 1 is the name and group 2 the value. The type goes into the pattern as it stands, so
    // "uint32_t" and "long" pick out different constants of the same header. Only a plain decimal
    // or hexadecimal literal on a declaration with single spaces matches. A constant with a
    // suffix, an expression or other spacing is not seen, so new constants have to keep this form
    // to be checked.
    const std::regex pattern("inline constexpr " + type + " (\\w+) = (-?(?:0x[0-9a-fA-F]+|[0-9]+));");
    std::vector<Constant> out;
    // The iterator refers to the text and the pattern without copying them, and both outlive the
    // loop. Base 0 lets stoll choose by prefix: "0x1F" gives 31, "-5050001" is read as decimal,
    // and a leading zero would mean octal, so "010" would give 8.
    for (std::sregex_iterator it(header.begin(), header.end(), pattern), end; it != end; ++it)
        out.push_back({(*it)[1].str(), std::stoll((*it)[2].str(), nullptr, 0)});
    return out;
}

// The string ids of the header in the order they are declared there, shared by the tests that go
// through roles instead of a fixed list.
const std::vector<Constant>& stringIds() {
    // Read and matched once per process, on the first call. If the header cannot be read, the
    // failure is recorded in the test that made this call, and later tests get the same empty
    // list, which is why they also check how many constants they looked at.
    static const std::vector<Constant> ids = constants(sourceText("kelvo/foundation/OVRAStringIds.h"), "uint32_t");
    return ids;
}

// The table text of an id as UTF-8 bytes. The size checks on marks below therefore count bytes,
// and a size of 1 means a single ASCII character.
std::string text(uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); }

// The size is compared first because the subtraction is unsigned: with a tail longer than the
// string it would wrap round to a huge offset, and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

//! An XML name as the documents here use them: ASCII letters, digits and "_:.-", not
//! starting with a digit, "." or "-".
bool isXmlName(const std::string& s) {
    // Compiled once, as the function runs for hundreds of names. The colon is allowed in first
    // place and later, so a qualified name such as "xml:lang" passes.
    static const std::regex name("[A-Za-z_:][A-Za-z0-9_:.\\-]*");
    // regex_match has to cover the whole string, unlike regex_search, so "a b" fails on its space.
    // The empty string fails too, because the first character is required; callers need no
    // separate check for a missing text.
    return std::regex_match(s, name);
}

//! The properties of a discover answer are child elements named by these.
bool isDiscoverProperty(const std::string& name) {
    // rfind with position 0 can only match at the start, so this is a prefix test that does not
    // scan the string. "Property" may stand anywhere in the name, so a role with a letter or
    // number after that word still counts.
    return name.rfind("Discover", 0) == 0 && name.find("Property") != std::string::npos;
}

//! Words that stand for one another in one place, and so must differ.
struct WordGroup {
    // Printed in failures and also used as the key by which alternatives() finds a group, so
    // renaming a group means changing the string passed there as well.
    const char* what;
    // The ids whose texts must differ from one another. An id may belong to several groups, as
    // TypeTransformationWord does, but must not be listed twice in one, since it would then clash
    // with itself.
    std::vector<uint32_t> ids;
};

// clang-format off
const WordGroup kAlternatives[] = {
    {"configuration booleans", {OVRAStr::TrueText, OVRAStr::FalseText}},
    {"string-set presets", {OVRAStr::EmptyText, OVRAStr::StringSetText1, OVRAStr::StringSetText2}},
    {"currency formatting modes", {OVRAStr::CurrencyModeNumberWord, OVRAStr::CurrencyModeCurrencyWord}},
    {"dimension types", {OVRAStr::RegularDimensionType, OVRAStr::MeasureDimensionType, OVRAStr::TimeDimensionType}},
    {"member types", {OVRAStr::RegularMemberTypeWord, OVRAStr::CubeCalculatedMemberTypeWord,
        OVRAStr::CalculatedMemberTypeWord}},
    {"built-in property names", {OVRAStr::MemberUniqueNameProperty, OVRAStr::MemberCaptionProperty,
        OVRAStr::LevelUniqueNameProperty, OVRAStr::LevelNumberProperty, OVRAStr::ParentUniqueNameProperty,
        OVRAStr::LevelLabelProperty, OVRAStr::MeasureCurrencyProperty, OVRAStr::DimensionUniqueNameProperty,
        OVRAStr::HierarchyUniqueNameProperty, OVRAStr::MeasureNameProperty, OVRAStr::DescriptionProperty,
        OVRAStr::MemberTypeProperty, OVRAStr::HasChildrenProperty, OVRAStr::ParentCountProperty,
        OVRAStr::ParentLevelNumberProperty}},
    {"property roles", {OVRAStr::EmptyText, OVRAStr::BuiltInTextRole, OVRAStr::BuiltInCaptionRole,
        OVRAStr::BusinessKeyRoleWord}},
    {"query request elements", {OVRAStr::ExecuteRequestElement, OVRAStr::ValidateRequestElement,
        OVRAStr::QueryPreludeElement, OVRAStr::QueryElement, OVRAStr::LimitedQueryElement, OVRAStr::CubeItemElement,
        OVRAStr::CalculatedMemberElement, OVRAStr::CalculatedMemberPropertyElement, OVRAStr::NamedSetElement,
        OVRAStr::DefaultValueElement, OVRAStr::IgnoredElement, OVRAStr::CellPropertyElement,
        OVRAStr::RequestFormatElement, OVRAStr::EdgePropertiesElement, OVRAStr::SuppressionElement,
        OVRAStr::NoSuppressionElement, OVRAStr::SuppressNullsElement, OVRAStr::SuppressZerosElement,
        OVRAStr::SuppressionParamElement, OVRAStr::ConstantElement, OVRAStr::ApplyElement,
        OVRAStr::PiecewiseElement, OVRAStr::PieceElement, OVRAStr::OtherwiseElement, OVRAStr::EdgeElement,
        OVRAStr::DimensionLineElement, OVRAStr::NullPropagationOption, OVRAStr::ComparisonOption,
        OVRAStr::AdapterFlagOption, OVRAStr::AliasTableOption, OVRAStr::InvalidMemberAsNullOption}},
    {"kind words", {OVRAStr::DimensionKindWord, OVRAStr::HierarchyKindWord, OVRAStr::LevelKindWord,
        OVRAStr::MemberKindWord, OVRAStr::BehaviourMemberKindWord, OVRAStr::NamedObjectKindWord,
        OVRAStr::AltMemberKindWord, OVRAStr::PropertyKindWord, OVRAStr::CubeItemKind, OVRAStr::CatalogItemKind,
        OVRAStr::SchemaItemKind, OVRAStr::NumberKindWord, OVRAStr::AltNumberKindWord, OVRAStr::StringKindWord,
        OVRAStr::DoubleKindWord, OVRAStr::BooleanKindWord, OVRAStr::IntegerKindWord, OVRAStr::DatetimeKindWord,
        OVRAStr::NullKindWord, OVRAStr::MacroKindWord, OVRAStr::AltIntegerKindWord}},
    {"piecewise kinds", {OVRAStr::ConditionalKindWord, OVRAStr::CaseKindWord, OVRAStr::AltCaseKindWord}},
    {"boolean constants", {OVRAStr::TrueWord, OVRAStr::AltTrueWord, OVRAStr::FalseWord, OVRAStr::AltFalseWord}},
    {"null-propagation words", {OVRAStr::NullPropagationWordA, OVRAStr::NullPropagationWordB,
        OVRAStr::NullPropagationWordC}},
    {"comparison words", {OVRAStr::ComparisonOffWord, OVRAStr::ComparisonOnWord}},
    {"descendants flags", {OVRAStr::DescendantFlagWordA, OVRAStr::DescendantFlagWordB, OVRAStr::DescendantFlagWordC,
        OVRAStr::DescendantFlagWordD}},
    {"inaccessible-member behaviours", {OVRAStr::InaccessibleBehaviourWord1, OVRAStr::InaccessibleBehaviourWord2,
        OVRAStr::InaccessibleBehaviourWord3}},
    {"cell property names", {OVRAStr::ValueAttr, OVRAStr::CellPropertyWordA, OVRAStr::CellPropertyWordB,
        OVRAStr::CellPropertyWordC, OVRAStr::CellPropertyWordD, OVRAStr::CellPropertyWordE}},
    {"error categories", {OVRAStr::QueryErrorCategoryWord, OVRAStr::CubeNotLoadedCategoryWord}},
    {"metadata request types", {OVRAStr::CatalogRequest, OVRAStr::SchemaRequest, OVRAStr::CubeRequest,
        OVRAStr::DimensionRequest, OVRAStr::HierarchyRequest, OVRAStr::MeasureRequest, OVRAStr::MeasureScopeRequest,
        OVRAStr::LevelRequest, OVRAStr::MemberRequest, OVRAStr::SharedMemberRequest, OVRAStr::AttributeRequest,
        OVRAStr::UnitRequest, OVRAStr::ConversionRequest, OVRAStr::VariableRequest, OVRAStr::AliasTableRequest,
        OVRAStr::NamedSetRequest, OVRAStr::MacroRequest}},
    {"metadata data-type words", {OVRAStr::TextTypeWord, OVRAStr::DateTypeWord, OVRAStr::TypeWord51,
        OVRAStr::FloatTypeWord, OVRAStr::IntegerTypeWord, OVRAStr::TypeWord8, OVRAStr::TypeWord22,
        OVRAStr::IntervalTypeWord, OVRAStr::TimeTypeWord}},
    {"cube kinds", {OVRAStr::CubeKindWordA, OVRAStr::CubeKindWordB, OVRAStr::CubeKindWordC,
        OVRAStr::CubeKindWordD}},
    {"variable types", {OVRAStr::VariableTypeWordA, OVRAStr::VariableTypeWordB, OVRAStr::VariableTypeWordC,
        OVRAStr::VariableTypeWordD}},
    {"variable kinds", {OVRAStr::VariableKindWordA, OVRAStr::VariableKindWordB, OVRAStr::VariableKindWordC}},
    {"variable flags", {OVRAStr::VariableFlagWordA, OVRAStr::VariableFlagWordB}},
    {"member flags", {OVRAStr::MemberFlagOffWord, OVRAStr::MemberFlagOnWord}},
    {"member kinds of rows", {OVRAStr::PlainMemberWord, OVRAStr::CalculatedMemberWord}},
    {"rollup words", {OVRAStr::RollupWord0, OVRAStr::RollupWord1, OVRAStr::RollupWord2, OVRAStr::RollupWord3,
        OVRAStr::RollupWord4, OVRAStr::RollupWord5, OVRAStr::RollupWord6, OVRAStr::RollupWord8,
        OVRAStr::RollupWord10, OVRAStr::RollupWord11, OVRAStr::RollupWord12, OVRAStr::RollupWord13,
        OVRAStr::RollupWord14}},
    {"format rules elements", {OVRAStr::RulesRootElement, OVRAStr::DefaultLayerElement,
        OVRAStr::PropertyLayerElement, OVRAStr::TypeLayerElement, OVRAStr::ExpressionLayerElement,
        OVRAStr::TransformationElement, OVRAStr::TypeTransformationWord, OVRAStr::ConditionElement,
        OVRAStr::UnaryConditionWord, OVRAStr::BinaryConditionElement, OVRAStr::PropertyElement,
        OVRAStr::ExpressionElement, OVRAStr::FormatTypeProperty, OVRAStr::ResultElement, OVRAStr::CaseElement}},
    {"format rules attributes", {OVRAStr::XsiTypeAttr, OVRAStr::AlwaysApplyAttr, OVRAStr::RuleNameAttr,
        OVRAStr::ValueTypeAttr, OVRAStr::DefaultValueAttr, OVRAStr::FormatTypesAttr, OVRAStr::RuleHiddenAttr,
        OVRAStr::TypeNameAttr, OVRAStr::MdxKeywordAttr, OVRAStr::OperandStateAttr, OVRAStr::StateAttr,
        OVRAStr::RulePropertyNameAttr, OVRAStr::LeftHandSideAttr, OVRAStr::RightHandSideAttr,
        OVRAStr::ComparisonAttr, OVRAStr::OperandIndexAttr, OVRAStr::ConditionValueAttr}},
    {"transformation and condition kinds", {OVRAStr::UnaryTransformationWord, OVRAStr::BinaryTransformationWord,
        OVRAStr::CaseTransformationWord, OVRAStr::TypeTransformationWord, OVRAStr::UnaryConditionWord,
        OVRAStr::BinaryPatternConditionWord, OVRAStr::BinaryComparisonConditionWord, OVRAStr::ValueConditionWord,
        OVRAStr::AndConditionWord, OVRAStr::OrConditionWord, OVRAStr::NotConditionWord}},
    {"operand states", {OVRAStr::NotPresentWord, OVRAStr::EmptyWord, OVRAStr::PresentWord, OVRAStr::DontCareWord}},
    {"unary results", {OVRAStr::NotPresentWord, OVRAStr::EmptyWord, OVRAStr::OperandValueWord, OVRAStr::DefaultWord,
        OVRAStr::TrueStateWord, OVRAStr::FalseStateWord}},
    {"binary results", {OVRAStr::NotPresentWord, OVRAStr::EmptyWord, OVRAStr::LeftWord, OVRAStr::RightWord,
        OVRAStr::MinWord, OVRAStr::MaxWord, OVRAStr::DefaultWord, OVRAStr::TrueStateWord, OVRAStr::FalseStateWord}},
    {"comparators", {OVRAStr::NotEqualWord, OVRAStr::EqualWord, OVRAStr::LessThanWord, OVRAStr::GreaterThanWord}},
    {"format types", {OVRAStr::ConstantFormatWord, OVRAStr::PercentFormatWord, OVRAStr::CurrencyFormatWord,
        OVRAStr::NumberFormatWord, OVRAStr::DateFormatWord, OVRAStr::TimeFormatWord}},
    {"value types", {OVRAStr::NumberValueTypeWord, OVRAStr::TextValueTypeWord, OVRAStr::BooleanValueTypeWord}},
    {"named formats", {OVRAStr::GeneralFormatName, OVRAStr::ScientificFormatName, OVRAStr::PercentFormatName,
        OVRAStr::AltPercentFormatName}},
    {"KW7 code prefixes", {OVRAStr::Kw7CurrencyCode, OVRAStr::Kw7PlainNumberCode, OVRAStr::Kw7GroupedNumberCode,
        OVRAStr::Kw7LongMdyDateCode, OVRAStr::Kw7ShortMdyDateCode, OVRAStr::Kw7LongDmyDateCode,
        OVRAStr::Kw7ShortDmyDateCode, OVRAStr::Kw7TwoDigit12HourCode, OVRAStr::Kw7Numeric12HourCode,
        OVRAStr::Kw7TwoDigit24HourCode, OVRAStr::Kw7Numeric24HourCode}},
    {"KW7 date words", {OVRAStr::ShortDateStyleWord, OVRAStr::LongDateStyleWord, OVRAStr::DayMonthYearWord,
        OVRAStr::MonthDayYearWord}},
    {"metadata attributes", {OVRAStr::OtherCaptionElement, OVRAStr::CurrentPeriodAttr, OVRAStr::DefaultMeasureAttr,
        OVRAStr::LevelTypeAttr, OVRAStr::RowElement, OVRAStr::CatalogNameAttr, OVRAStr::SchemaNameAttr,
        OVRAStr::CubeNameAttr, OVRAStr::CreateDateAttr, OVRAStr::SchemaUpdateDateAttr, OVRAStr::DataUpdateDateAttr,
        OVRAStr::DimensionUniqueNameAttr, OVRAStr::DimensionNameAttr, OVRAStr::CaptionKeyAttr, OVRAStr::CaptionAttr,
        OVRAStr::RegularDimensionAttr, OVRAStr::MeasureDimensionAttr, OVRAStr::TimeDimensionAttr,
        OVRAStr::DefaultHierarchyAttr, OVRAStr::DescriptionAttr, OVRAStr::HierarchyUniqueNameAttr,
        OVRAStr::HierarchyNameAttr, OVRAStr::SuppressedCodeAttr, OVRAStr::SuppressedParentCodeAttr,
        OVRAStr::BalancedAttr, OVRAStr::RaggedAttr, OVRAStr::NetworkAttr, OVRAStr::ParentChildAttr,
        OVRAStr::DefaultMemberAttr, OVRAStr::RootMemberAttr, OVRAStr::MeasureUniqueNameAttr,
        OVRAStr::ScopeReservedAttr, OVRAStr::MeasureNameAttr, OVRAStr::RollupAttr, OVRAStr::TimeRollupAttr,
        OVRAStr::DataTypeAttr, OVRAStr::MeasureNumberAttrA, OVRAStr::MeasureNumberAttrB,
        OVRAStr::CurrencyMeasureAttr, OVRAStr::LevelUniqueNameAttr, OVRAStr::LevelNameAttr,
        OVRAStr::LevelNumberAttr, OVRAStr::ParentLevelNumberAttr, OVRAStr::LevelFlagAttr,
        OVRAStr::MemberUniqueNameAttr, OVRAStr::MemberNameAttr, OVRAStr::VariableTypeAttr,
        OVRAStr::ParentUniqueNameAttr, OVRAStr::HasChildrenAttr, OVRAStr::TreeOperatorConstraint,
        OVRAStr::SharedHierarchyAttr, OVRAStr::SharedMemberAttr, OVRAStr::TargetHierarchyAttr,
        OVRAStr::SharedMemberUniqueNameAttr, OVRAStr::PropertyUniqueNameAttr, OVRAStr::PropertyNameAttr,
        OVRAStr::UnitNameAttr, OVRAStr::UnitTextAttr, OVRAStr::ConversionNameAttr, OVRAStr::ConversionSourceAttr,
        OVRAStr::ConversionTargetAttr, OVRAStr::ConversionTextAttrA, OVRAStr::ConversionTextAttrB,
        OVRAStr::PairNameElement, OVRAStr::PairValueElement, OVRAStr::ConversionFlagAttr, OVRAStr::HasParentAttr,
        OVRAStr::NotParentChildAttr, OVRAStr::VariableNameAttr, OVRAStr::VariableTextAttrA,
        OVRAStr::VariableTextAttrB, OVRAStr::VariableKindAttr, OVRAStr::VariableFlagAttr,
        OVRAStr::VariableTextAttrC, OVRAStr::VariableTextAttrD, OVRAStr::VariableTextAttrE,
        OVRAStr::VariableTextAttrF, OVRAStr::CardinalityAttr, OVRAStr::NamedSetNameAttr, OVRAStr::NamedSetTextAttr,
        OVRAStr::NamedSetDimensionAttr, OVRAStr::AliasTableNameAttr, OVRAStr::MacroNameAttr, OVRAStr::MacroTypeAttr,
        OVRAStr::CodeAttr, OVRAStr::AttributePairElement, OVRAStr::HiddenAttr, OVRAStr::MemberTypeAttr,
        OVRAStr::CubeKindAttr, OVRAStr::MemberFlagAttr, OVRAStr::DimensionTypeAttr, OVRAStr::PropertyRoleAttr,
        OVRAStr::MeasureFlagAttr, OVRAStr::EmptyValueAttr, OVRAStr::FalseValueAttr, OVRAStr::CurrencyCodeAttr,
        OVRAStr::BusinessKeyAttr, OVRAStr::OptimizedAttr, OVRAStr::HierarchyRequest}},
};
// clang-format on

const WordGroup& alternatives(const std::string& what) {
    // Compares by content, not by pointer, because one side is a std::string. The returned
    // reference stays valid for the whole run, as the groups are constants at namespace scope.
    for (const WordGroup& g : kAlternatives)
        if (what == g.what) return g;
    // A misspelled group name fails the test, but the function still has to return a reference, so
    // it hands back the first group. What the caller then checks is meaningless, and this failure
    // is the one to read.
    ADD_FAILURE() << "no group " << what;
    return kAlternatives[0];
}

//! Each message with its catalogue, the parameters it is raised or reported with (reports
//! through the query pass the first text, the number and the second text as %1, %2 and
//! %3), and its code (0 for the names of built-in properties).
struct MessageUse {
    // Matched against the constants of OVRAMessages.h by value alone, without the catalogue, so a
    // number may stand in only one row even when the catalogues differ.
    uint32_t number;
    // The catalogue in which the number is looked up. The same name opens the file for the raw
    // text and builds the message that is formatted.
    const char* catalogue;
    // The highest placeholder number in the text, not the count of placeholders. A text that uses
    // %1 and %3 but leaves out %2 is listed with 3, because the third parameter must still be
    // passed.
    int parameters;
    // A code other than 0 may stand in one row only; CodesAreNamedOnce checks this and that the
    // codes listed here are exactly those the header declares.
    long code;
};

// clang-format off
const MessageUse kMessages[] = {
    {OVRAMsg::InternalErrorMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::INTERNAL_ERROR_CODE},
    {OVRAMsg::RowCopyColumnMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::ROW_COPY_COLUMN_CODE},
    {OVRAMsg::LevelOrDistanceMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::LEVEL_OR_DISTANCE_CODE},
    {OVRAMsg::UnknownOptionValueMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::UNKNOWN_OPTION_VALUE_CODE},
    {OVRAMsg::OtherHierarchyMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::OTHER_HIERARCHY_CODE},
    {OVRAMsg::RangeLevelsDifferMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::RANGE_LEVELS_DIFFER_CODE},
    {OVRAMsg::NameNoOpenMarkMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::NAME_NO_OPEN_MARK_CODE},
    {OVRAMsg::NameNoCloseMarkMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::NAME_NO_CLOSE_MARK_CODE},
    {OVRAMsg::NameBadPartEndMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::NAME_BAD_PART_END_CODE},
    {OVRAMsg::PropertyDimensionMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::PROPERTY_DIMENSION_CODE},
    {OVRAMsg::EdgePropertiesWithoutSetMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::EDGE_PROPERTIES_WITHOUT_SET_CODE},
    {OVRAMsg::IncomparableValuesMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::INCOMPARABLE_VALUES_CODE},
    {OVRAMsg::UnknownQueryElementMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::UNKNOWN_QUERY_ELEMENT_CODE},
    {OVRAMsg::UnknownEdgeMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNKNOWN_EDGE_CODE},
    {OVRAMsg::ManyTuplesForCellMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::MANY_TUPLES_FOR_CELL_CODE},
    {OVRAMsg::SetTupleSizesMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::SET_TUPLE_SIZES_CODE},
    {OVRAMsg::SetDimensionsMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::SET_DIMENSIONS_CODE},
    {OVRAMsg::RankArgumentMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::RANK_ARGUMENT_CODE},
    {OVRAMsg::HierarchyConflictMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::HIERARCHY_CONFLICT_CODE},
    {OVRAMsg::NamedSetArgumentMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::NAMED_SET_ARGUMENT_CODE},
    {OVRAMsg::UnknownNamedSetMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNKNOWN_NAMED_SET_CODE},
    {OVRAMsg::DuplicateNamedSetMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::DUPLICATE_NAMED_SET_CODE},
    {OVRAMsg::UnexpectedDefinitionChildMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNEXPECTED_DEFINITION_CHILD_CODE},
    {OVRAMsg::UnknownSuppressionMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNKNOWN_SUPPRESSION_CODE},
    {OVRAMsg::UnexpectedMemberDefinitionMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE},
    {OVRAMsg::InvalidConstantMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::INVALID_CONSTANT_CODE},
    {OVRAMsg::CubeItemKindMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::CUBE_ITEM_KIND_CODE},
    {OVRAMsg::UnexpectedElementMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNEXPECTED_ELEMENT_CODE},
    {OVRAMsg::UnknownOperationMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNKNOWN_OPERATION_CODE},
    {OVRAMsg::OperationNotEncodableMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::OPERATION_NOT_ENCODABLE_CODE},
    {OVRAMsg::NotAnIntegerMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::NOT_AN_INTEGER_CODE},
    {OVRAMsg::NotABooleanMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::NOT_A_BOOLEAN_CODE},
    {OVRAMsg::BadEscapeMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::BAD_ESCAPE_CODE},
    {OVRAMsg::NoTimeDimensionMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::NO_TIME_DIMENSION_CODE},
    {OVRAMsg::EdgeNumbersMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::EDGE_NUMBERS_CODE},
    {OVRAMsg::SetHierarchiesMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::SET_HIERARCHIES_CODE},
    {OVRAMsg::LinkMemberToLevelMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::LINK_MEMBER_TO_LEVEL_CODE},
    {OVRAMsg::CalculatedLinkMemberMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::CALCULATED_LINK_MEMBER_CODE},
    {OVRAMsg::NoMemberInContextMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::NO_MEMBER_IN_CONTEXT_CODE},
    {OVRAMsg::LinkMemberToHierarchyMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::LINK_MEMBER_TO_HIERARCHY_CODE},
    {OVRAMsg::ParentChildLevelMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::PARENT_CHILD_LEVEL_CODE},
    {OVRAMsg::MetadataConstraintsMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::METADATA_CONSTRAINTS_CODE},
    {OVRAMsg::EvaluationDepthMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::EVALUATION_DEPTH_CODE},
    {OVRAMsg::CrossjoinDimensionMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::CROSSJOIN_DIMENSION_CODE},
    {OVRAMsg::TupleDimensionMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::TUPLE_DIMENSION_CODE},
    {OVRAMsg::CaseOperandMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::CASE_OPERAND_CODE},
    {OVRAMsg::ChildCountMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::CHILD_COUNT_CODE},
    {OVRAMsg::ResultKindMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::RESULT_KIND_CODE},
    {OVRAMsg::PieceAfterOtherwiseMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::PIECE_AFTER_OTHERWISE_CODE},
    {OVRAMsg::TupleHierarchyMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::TUPLE_HIERARCHY_CODE},
    {OVRAMsg::ExpressionNotStringMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::EXPRESSION_NOT_STRING_CODE},
    {OVRAMsg::DimensionLineTuplesMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::DIMENSION_LINE_TUPLES_CODE},
    {OVRAMsg::CrossjoinHierarchyMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::CROSSJOIN_HIERARCHY_CODE},
    {OVRAMsg::NoAncestorAtLevelMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::NO_ANCESTOR_AT_LEVEL_CODE},
    {OVRAMsg::NoAncestorAtDistanceMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::NO_ANCESTOR_AT_DISTANCE_CODE},
    {OVRAMsg::NoNextMemberMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::NO_NEXT_MEMBER_CODE},
    {OVRAMsg::NoPreviousMemberMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::NO_PREVIOUS_MEMBER_CODE},
    {OVRAMsg::CousinDepthMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::COUSIN_DEPTH_CODE},
    {OVRAMsg::NoSiblingMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::NO_SIBLING_CODE},
    {OVRAMsg::ElementPrefixMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::ELEMENT_PREFIX_CODE},
    {OVRAMsg::CubeNotLoadedMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::CUBE_NOT_LOADED_CODE},
    {OVRAMsg::TooManyEdgesMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::TOO_MANY_EDGES_CODE},
    {OVRAMsg::UnresolvedNameMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNRESOLVED_NAME_CODE},
    {OVRAMsg::NoDescendantsMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::NO_DESCENDANTS_CODE},
    {OVRAMsg::NoCousinMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::NO_COUSIN_CODE},
    {OVRAMsg::MemberListLimitMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::SET_SIZE_LIMIT_CODE},
    {OVRAMsg::CalculatedMemberParentLevelMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::CALCULATED_MEMBER_PARENT_LEVEL_CODE},
    {OVRAMsg::CalculatedMemberParentMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::CALCULATED_MEMBER_PARENT_CODE},
    {OVRAMsg::CubeNotFoundMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::CUBE_NOT_FOUND_CODE},
    {OVRAMsg::UnknownMacroMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNKNOWN_MACRO_CODE},
    {OVRAMsg::TrailingTextMeasureMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::TRAILING_TEXT_MEASURE_CODE},
    {OVRAMsg::UnknownDescendantFlagMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::UNKNOWN_DESCENDANT_FLAG_CODE},
    {OVRAMsg::MalformedRulesMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::MALFORMED_RULES_CODE},
    {OVRAMsg::NoDefaultValueMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::NO_DEFAULT_VALUE_CODE},
    {OVRAMsg::DimensionLineEmptyMsg, OVRAMsg::CATALOGUE, 0, OVRAMsg::DIMENSION_LINE_EMPTY_CODE},
    {OVRAMsg::NoPasswordKeyMsg, OVRAMsg::CATALOGUE, 1, OVRAMsg::NO_PASSWORD_KEY_CODE},
    {OVRAMsg::PasswordKeyFileMsg, OVRAMsg::CATALOGUE, 3, OVRAMsg::PASSWORD_KEY_FILE_CODE},
    {OVRAMsg::PasswordTooLongMsg, OVRAMsg::CATALOGUE, 2, OVRAMsg::PASSWORD_TOO_LONG_CODE},
    {OVRAMsg::CancelMsg, OVRAMsg::HOST_CATALOGUE, 0, OVRAMsg::CANCEL_CODE},
    {OVRAMsg::BuiltInTextNameMsg, OVRAMsg::PROPERTY_NAMES_CATALOGUE, 0, 0},
    {OVRAMsg::BuiltInCaptionNameMsg, OVRAMsg::PROPERTY_NAMES_CATALOGUE, 0, 0},
};
// clang-format on

}  // namespace

// Compares the header with the table in both directions, so that a constant without a row, a row
// without a constant and a role that differs between the two are each reported with the id
// concerned.
TEST(Vocabulary, HeaderAndTableNameTheSameIds) {
    const std::vector<Constant>& ids = stringIds();
    // A lower bound, not an exact count, so new ids need no change here. Without it an unreadable
    // header would give an empty list, and the loop over the constants would pass without checking
    // one.
    ASSERT_GT(ids.size(), 600u) << "OVRAStringIds.h was not read";

    // The role names are taken from the source text of the table, while hasString below asks the
    // table that the program itself uses. An id therefore has to be in both.
    std::vector<VOSKI18Nres::Entry> entries;
    std::vector<std::string> faults;
    VOSKI18Nres::parse(sourceText("platform/resources/strings.txt"), entries, faults);
    // Ends the test, since a partly parsed table would make many ids look absent. The message
    // reads faults[0] only when the assertion fails, which is when the list has at least one
    // entry.
    ASSERT_TRUE(faults.empty()) << faults[0];
    std::map<uint32_t, std::string> roleOf;
    // Keyed by id, so if two rows carried the same id the later one would decide the role.
    for (const auto& e : entries) roleOf[e.id] = e.role;

    std::set<std::string> names;
    std::set<long long> values;
    for (const Constant& c : ids) {
        // Adds the name of the constant to each failure in this turn of the loop, which is why the
        // messages below give only the id.
        SCOPED_TRACE(c.name);
        // The insert reports false in its second member when the name is already there. Names and
        // values are checked apart, because one name with two ids and one id with two names are
        // different mistakes.
        EXPECT_TRUE(names.insert(c.name).second) << "role defined twice";
        EXPECT_TRUE(values.insert(c.value).second) << "id " << c.value << " has two roles";
        EXPECT_TRUE(VOSKI18Nres::hasString(static_cast<uint32_t>(c.value))) << "id " << c.value << " not in the table";
        // Indexing the map with an absent id adds an empty role for it. The comparison then fails
        // as it should, and the loop after this one finds that id among the constants, so it is
        // not reported a second time as a row without a constant.
        EXPECT_EQ(roleOf[static_cast<uint32_t>(c.value)], c.name) << "the table names id " << c.value << " otherwise";
    }
    // The reverse direction: a row whose id has no constant in the header fails here. This is also
    // how a constant shows up that is in the header but written in a form the pattern of
    // constants() does not match.
    for (const auto& [id, role] : roleOf) EXPECT_EQ(values.count(id), 1u) << role << " (" << id << ") has no constant";
}

// Holds the texts against literals, byte for byte and with their case. Changing one of these words
// in the table alone fails here, because documents and names written with the old word would no
// longer be recognised.
TEST(Vocabulary, FixedTextsAreTheWordsOthersUse) {
    // The marks of unique names, the true word, and the words of the format rules document,
    // which the built-in rules are written in.
    struct Fixed {
        uint32_t id;
        const char* text;
    };
    // Two ids may carry the same word when they are used in different places: TrueText and
    // TrueStateWord are both "true". AlternativeWordsDiffer asks for different words only within
    // one group, so this is no clash.
    const Fixed fixed[] = {
        {OVRAStr::TrueText, "true"}, {OVRAStr::UniqueNameOpenMark, "["}, {OVRAStr::UniqueNameCloseMark, "]"},
        {OVRAStr::PartSeparator, "."}, {OVRAStr::XmlLangProperty, "xml:lang"},
        {OVRAStr::RulesRootElement, "expressionFormatRules"}, {OVRAStr::DefaultLayerElement, "defaultTransformationLayer"},
        {OVRAStr::PropertyLayerElement, "propertyTransformationLayer"}, {OVRAStr::TypeLayerElement, "typeTransformationLayer"},
        {OVRAStr::ExpressionLayerElement, "expressionTransformationLayer"}, {OVRAStr::TransformationElement, "transformation"},
        {OVRAStr::TypeTransformationWord, "typeTransformation"}, {OVRAStr::ConditionElement, "condition"},
        {OVRAStr::UnaryConditionWord, "unaryCondition"}, {OVRAStr::BinaryConditionElement, "binaryCondition"},
        {OVRAStr::PropertyElement, "property"}, {OVRAStr::ExpressionElement, "expression"},
        {OVRAStr::FormatTypeProperty, "formatType"}, {OVRAStr::ResultElement, "result"}, {OVRAStr::CaseElement, "case"},
        {OVRAStr::XsiTypeAttr, "xsi:type"}, {OVRAStr::AlwaysApplyAttr, "alwaysApply"}, {OVRAStr::RuleNameAttr, "name"},
        {OVRAStr::ValueTypeAttr, "valueType"}, {OVRAStr::DefaultValueAttr, "defaultValue"},
        {OVRAStr::FormatTypesAttr, "formatTypes"}, {OVRAStr::RuleHiddenAttr, "hidden"}, {OVRAStr::TypeNameAttr, "typeName"},
        {OVRAStr::MdxKeywordAttr, "mdxKeyword"}, {OVRAStr::OperandStateAttr, "operandState"}, {OVRAStr::StateAttr, "state"},
        {OVRAStr::RulePropertyNameAttr, "propertyName"}, {OVRAStr::LeftHandSideAttr, "leftHandSide"},
        {OVRAStr::RightHandSideAttr, "rightHandSide"}, {OVRAStr::ComparisonAttr, "comparison"},
        {OVRAStr::OperandIndexAttr, "operandIndex"}, {OVRAStr::ConditionValueAttr, "value"},
        {OVRAStr::UnaryTransformationWord, "unaryTransformation"}, {OVRAStr::BinaryTransformationWord, "binaryTransformation"},
        {OVRAStr::CaseTransformationWord, "caseTransformation"}, {OVRAStr::BinaryPatternConditionWord, "binaryPatternCondition"},
        {OVRAStr::BinaryComparisonConditionWord, "binaryComparisonCondition"}, {OVRAStr::ValueConditionWord, "valueCondition"},
        {OVRAStr::AndConditionWord, "andCondition"}, {OVRAStr::OrConditionWord, "orCondition"},
        {OVRAStr::NotConditionWord, "notCondition"}, {OVRAStr::NotPresentWord, "notPresent"}, {OVRAStr::EmptyWord, "empty"},
        {OVRAStr::PresentWord, "present"}, {OVRAStr::DontCareWord, "dontCare"}, {OVRAStr::OperandValueWord, "operandValue"},
        {OVRAStr::LeftWord, "left"}, {OVRAStr::RightWord, "right"}, {OVRAStr::MinWord, "min"}, {OVRAStr::MaxWord, "max"},
        {OVRAStr::DefaultWord, "default"}, {OVRAStr::TrueStateWord, "true"}, {OVRAStr::FalseStateWord, "false"},
        {OVRAStr::NotEqualWord, "neq"}, {OVRAStr::EqualWord, "eq"}, {OVRAStr::ConstantFormatWord, "constantFormat"},
        {OVRAStr::PercentFormatWord, "percentFormat"}, {OVRAStr::CurrencyFormatWord, "currencyFormat"},
        {OVRAStr::NumberFormatWord, "numberFormat"}, {OVRAStr::DateFormatWord, "dateFormat"},
        {OVRAStr::TimeFormatWord, "timeFormat"}, {OVRAStr::NumberValueTypeWord, "number"},
        {OVRAStr::TextValueTypeWord, "text"}, {OVRAStr::BooleanValueTypeWord, "boolean"},
        {OVRAStr::AllFormatTypesWord, "all"}, {OVRAStr::FormatTypesSeparator, ";"},
    };
    // An EXPECT in a loop, so one run lists each text that differs instead of stopping at the
    // first.
    for (const Fixed& f : fixed) EXPECT_EQ(text(f.id), f.text) << "id " << f.id;
}

// Works in two steps: first the ids the rules use are tied to literal words, then the ids that
// some parsers use of their own are tied to those. A property written under any other word would
// be dropped by the rules without an error.
TEST(Vocabulary, FormatPropertiesAreThoseTheBuiltInRulesDefine) {
    // The rules keep only the properties they define, so the ids under which the parsers
    // and the preset sets write a property name the built-in rules' words.
    struct Named {
        uint32_t id;
        // The word as the built-in rules spell it; the comparison is exact, so "decimalsize" would
        // not match "decimalSize".
        const char* rule;
    };
    const Named named[] = {
        {OVRAStr::DecimalSizeProperty, "decimalSize"}, {OVRAStr::UseGroupingProperty, "useGrouping"},
        {OVRAStr::UseScientificProperty, "useScientific"}, {OVRAStr::GroupDelimiterProperty, "groupDelimiter"},
        {OVRAStr::DecimalDelimiterProperty, "decimalDelimiter"}, {OVRAStr::CurrencyCodeProperty, "currencyCode"},
        {OVRAStr::PatternCurrencySymbolProperty, "currencySymbol"}, {OVRAStr::ScaleProperty, "scale"},
        {OVRAStr::ExponentSizeProperty, "exponentSize"}, {OVRAStr::SignProperty, "sign"},
        {OVRAStr::DateStyleProperty, "dateStyle"}, {OVRAStr::DisplayOrderProperty, "displayOrder"},
        {OVRAStr::ShowDaysProperty, "showDays"}, {OVRAStr::ShowAmPmProperty, "showAmPm"},
        {OVRAStr::ShowTimeZoneProperty, "showTimeZone"}, {OVRAStr::ShowHoursProperty, "showHours"},
        {OVRAStr::ShowMinutesProperty, "showMinutes"}, {OVRAStr::ShowSecondsProperty, "showSeconds"},
        {OVRAStr::ShowMillisecondsProperty, "showMilliseconds"}, {OVRAStr::ClockProperty, "clock"},
    };
    for (const Named& n : named) EXPECT_EQ(text(n.id), n.rule) << "id " << n.id;

    // The named and KW7 parsers write some properties under ids of their own.
    const std::pair<uint32_t, uint32_t> same[] = {
        {OVRAStr::NamedCurrencySymbolProperty, OVRAStr::PatternCurrencySymbolProperty},
        {OVRAStr::NamedGroupDelimiterProperty, OVRAStr::GroupDelimiterProperty},
        {OVRAStr::NamedUseGroupingProperty, OVRAStr::UseGroupingProperty},
        {OVRAStr::NamedDecimalDelimiterProperty, OVRAStr::DecimalDelimiterProperty},
        {OVRAStr::Kw7DecimalSizeProperty, OVRAStr::DecimalSizeProperty},
        {OVRAStr::PercentPatternFormatWord, OVRAStr::PercentFormatWord},
    };
    // Compares texts, not ids, since the two ids of a pair are separate rows of the table and one
    // could be edited without the other.
    for (const auto& [own, rule] : same) EXPECT_EQ(text(own), text(rule)) << "ids " << own << " and " << rule;
}

// Checks how the marks relate to one another, whereas the test of fixed texts gives the literal
// values of the brackets and the dot. With those values a name of two parts looks like "[a].[b]".
TEST(Vocabulary, UniqueNameMarksLetSplitAndJoinRoundTrip) {
    const std::string open = text(OVRAStr::UniqueNameOpenMark), close = text(OVRAStr::UniqueNameCloseMark);
    const std::string separator = text(OVRAStr::PartSeparator);
    const std::string mark = text(OVRAStr::EmptyPartMark), tail = text(OVRAStr::EmptyPartTail);
    // The three marks must be one byte long before the comparisons below mean anything, so these
    // checks end the test when they fail.
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(close.size(), 1u);
    ASSERT_EQ(separator.size(), 1u);
    // If any two of the three marks were equal, a reader going through a name character by
    // character could not tell the start of a part, its end and the gap between parts from one
    // another.
    EXPECT_NE(open, close);
    EXPECT_NE(open, separator);
    EXPECT_NE(close, separator);
    // "[]." must read as an empty part followed by a separator: the reader goes on after the
    // mark's second character only when that is the separator.
    ASSERT_EQ(mark.size(), 2u);
    // With the fixed texts the mark is "].", the two characters that follow the opening bracket in
    // "[].[a]". Nothing stands between the bracket and the mark, so the first part is empty.
    EXPECT_EQ(mark.substr(0, 1), close);
    EXPECT_EQ(mark.substr(1), separator);
    // A split that leaves a name ending in the tail restores an empty part there; a name of
    // bracketed parts always ends in the close mark, which must not be taken for it.
    ASSERT_EQ(tail.size(), 1u);
    // "[a].[b]" ends in the close mark and is complete, while a remainder such as "[a]." ends in
    // the separator and has one more, empty part. If the tail were the close mark, each complete
    // name would gain an empty part at its end.
    EXPECT_NE(tail, close);
    // This equality already implies the line before it as long as close mark and separator differ;
    // the two are kept apart so that a failure tells which rule was broken.
    EXPECT_EQ(tail, separator);
    // The second separator has an id of its own but must have the same text, or names joined with
    // it would not be split again at the usual separator.
    EXPECT_EQ(text(OVRAStr::AlternatePartSeparator), separator) << "calculated-member names must stay readable";
}

// Puts a document together from the single marks of the table and lets the XML parser judge it, so
// a wrong or missing mark shows up as a parse error or a wrong name, without literals for the
// marks here.
TEST(Vocabulary, FormatStringMarkupMakesWellFormedXml) {
    // The format description as the format cache writes it: wrapper, type element, one
    // attribute per property, the locale; the references decode to their characters.
    const std::string lt = text(OVRAStr::TagOpenMark), gt = text(OVRAStr::TagCloseMark);
    const std::string slash = text(OVRAStr::SlashMark), quote = text(OVRAStr::AttributeQuoteMark);
    const std::string wrapper = text(OVRAStr::FormatStringElement), type = text(OVRAStr::NumberFormatWord);
    // Gives one attribute with the separator in front, so several can be appended one after
    // another. The value goes in as it is, without escaping, so only values free of markup
    // characters, such as "2" and "en", may be passed.
    auto attribute = [&](uint32_t nameId, const std::string& value) {
        return text(OVRAStr::WordSeparator) + text(nameId) + text(OVRAStr::EqualsMark) + quote + value + quote;
    };
    // The result is the wrapper element around one empty numberFormat element that carries
    // decimalSize with the value 2 and xml:lang with the value en. The slash mark serves twice, to
    // close the inner element in place and to open the wrapper's end tag.
    const std::string format = lt + wrapper + gt + lt + type + attribute(OVRAStr::DecimalSizeProperty, "2") +
                               attribute(OVRAStr::XmlLangProperty, "en") + slash + gt + lt + slash + wrapper + gt;
    BRNIDOM_Parser parser;
    // A parse result of 0 means failure here. The check ends the test because the lines below read
    // the parsed document, and it prints the text that was rejected.
    ASSERT_NE(parser.parse(format.data(), format.size()), 0) << format;
    const BRNIDOM_Element root = parser.getDocument().getDocumentElement();
    EXPECT_EQ(root.getTagName(), VOSKI18Nres::getString(OVRAStr::FormatStringElement));
    // The inner element directly follows the wrapper's start tag, so the first child is that
    // element and not a text node of white space. The null check after this line covers a first
    // child that is not an element.
    const BRNIDOM_Element inner = root.getFirstChild().toElement();
    ASSERT_FALSE(inner.isNull()) << format;
    EXPECT_EQ(inner.getTagName(), VOSKI18Nres::getString(OVRAStr::NumberFormatWord));
    // The attribute is looked up by the same table text it was written with, so this proves that
    // the markup round the name is right; the spelling of the name itself is held by the test of
    // format properties.
    EXPECT_EQ(inner.getAttribute(VOSKI18Nres::getString(OVRAStr::DecimalSizeProperty)), "2");
    EXPECT_EQ(inner.getAttribute(VOSKI18Nres::getString(OVRAStr::XmlLangProperty)), "en");

    // Each pair holds the escaped form first and then the plain character that a parser must read
    // from it.
    const std::pair<uint32_t, uint32_t> references[] = {
        {OVRAStr::LessThanReference, OVRAStr::LessThanCharacter}, {OVRAStr::GreaterThanReference, OVRAStr::GreaterThanCharacter},
        {OVRAStr::QuoteReference, OVRAStr::QuoteCharacter}, {OVRAStr::ApostropheReference, OVRAStr::ApostropheCharacter},
        {OVRAStr::AmpersandReference, OVRAStr::AmpersandCharacter},
    };
    for (const auto& [reference, character] : references) {
        // The reference is put into a quoted attribute value, where a plain ampersand, less-than
        // sign or double quote could not stand. For the less-than pair the value is written as the
        // reference and must come back as the one character.
        const std::string doc = "<x v=\"" + text(reference) + "\"/>";
        // A parser of its own for each reference, so that the document read in one turn cannot
        // have an effect on the next.
        BRNIDOM_Parser p;
        ASSERT_NE(p.parse(doc.data(), doc.size()), 0) << doc;
        EXPECT_EQ(p.getDocument().getDocumentElement().getAttribute("v"), VOSKI18Nres::getString(character)) << doc;
    }
}

// Chooses the texts to check by the ending of their role name. A new constant that keeps to this
// naming is covered without an entry here, while one with another ending is skipped.
TEST(Vocabulary, NamesThatGoIntoDocumentsAreXmlNames) {
    // Element, attribute, option, request, property and discover names are written into or
    // matched against element and attribute names; so are the format types of format strings.
    size_t checked = 0;
    for (const Constant& c : stringIds()) {
        // DecimalSizeProperty, for example, is chosen for its ending and its text "decimalSize"
        // passes. The discover names need a test of their own because "Property" does not have to
        // be their last word.
        const bool name = endsWith(c.name, "Element") || endsWith(c.name, "Attr") || endsWith(c.name, "Option") ||
                          endsWith(c.name, "Request") || endsWith(c.name, "Property") || isDiscoverProperty(c.name);
        if (!name) continue;
        ++checked;
        const std::string word = text(static_cast<uint32_t>(c.value));
        // The quotes in the message make an empty text or a stray space visible, both of which
        // fail the name pattern.
        EXPECT_TRUE(isXmlName(word)) << c.name << ": '" << word << "'";
    }
    // A lower bound that catches an unread header or endings that no longer match; without it the
    // loop could check nothing and still pass.
    EXPECT_GT(checked, 400u);
    // These roles end in "Word", so the choice by ending passes them over, yet they are used as
    // element names in format strings and have to be listed by hand.
    for (uint32_t id : {OVRAStr::ConstantFormatWord, OVRAStr::PercentFormatWord, OVRAStr::CurrencyFormatWord,
                        OVRAStr::NumberFormatWord, OVRAStr::DateFormatWord, OVRAStr::TimeFormatWord})
        EXPECT_TRUE(isXmlName(text(id))) << id;
}

// Checks three kinds of words: the groups listed above, the elements of operations together with
// the request elements, and the discover properties.
TEST(Vocabulary, AlternativeWordsDiffer) {
    for (const WordGroup& group : kAlternatives) {
        // A new map for each group, so a word may come back in another group. HierarchyRequest is
        // in both the request types and the metadata attributes, for instance.
        std::map<std::string, uint32_t> seen;
        for (uint32_t id : group.ids) {
            // emplace leaves an existing entry alone, so on a clash the iterator points to the id
            // that had the word first, and the message can name both ids.
            const auto [it, fresh] = seen.emplace(text(id), id);
            EXPECT_TRUE(fresh) << group.what << ": ids " << it->second << " and " << id << " are both '" << it->first
                               << "'";
        }
    }
    // The elements that open a function application are request elements too.
    std::map<std::string, std::string> request;
    // The values are strings because the map holds two kinds of owner: ids written as numbers for
    // the request elements and role names for the operations added below. Clashes within the group
    // are ignored here, as the loop above has reported them.
    for (uint32_t id : alternatives("query request elements").ids) request.emplace(text(id), std::to_string(id));
    size_t operations = 0;
    for (const Constant& c : stringIds()) {
        // The ending alone marks an operation element, so a constant named this way takes part
        // without being listed.
        if (!endsWith(c.name, "OpElement")) continue;
        ++operations;
        // Each operation is added to the same map it is checked against, so operations are
        // compared with one another as well as with the request elements.
        const auto [it, fresh] = request.emplace(text(static_cast<uint32_t>(c.value)), c.name);
        EXPECT_TRUE(fresh) << c.name << " and " << it->second << " are both '" << it->first << "'";
    }
    // An exact count: adding or removing an operation element in the header means changing this
    // number too, which is a reminder to keep the request element table in step.
    EXPECT_EQ(operations, 118u) << "one element per row of the request element table";
    // Discover properties are told apart by name.
    std::set<std::string> discover;
    for (const Constant& c : stringIds()) {
        if (isDiscoverProperty(c.name)) {
            EXPECT_TRUE(discover.insert(text(static_cast<uint32_t>(c.value))).second) << c.name;
        }
    }
    // Counts distinct texts, not constants, so two discover properties with the same word fail
    // both in the loop and here. A new discover property means raising this number.
    EXPECT_EQ(discover.size(), 66u);
}

// Works in two parts: the first holds the rows of kMessages against the header, the second holds
// each row against its catalogue text, first as stored and then as formatted.
TEST(Messages, EveryNumberHasATextThatTakesItsParameters) {
    // Only the message numbers are of this type in the pattern; the codes in the same header are
    // declared as long and are read by CodesAreNamedOnce.
    const std::vector<Constant> numbers = constants(sourceText("kelvo/foundation/OVRAMessages.h"), "uint32_t");
    std::set<long long> listed;
    for (const MessageUse& e : kMessages) listed.insert(e.number);
    std::set<long long> declared;
    for (const Constant& c : numbers) {
        EXPECT_TRUE(declared.insert(c.value).second) << c.name << " repeats a message number";
        // A message added to the header without a row in kMessages fails here, since nothing would
        // then say how many parameters its text has to take.
        EXPECT_EQ(listed.count(c.value), 1u) << c.name << " has no parameter count here";
    }
    // Each declared number is listed, so equal sizes leave no room for a row that repeats a number
    // or one whose number the header does not declare. An unread header fails here as well, with 0
    // numbers against the rows of the table.
    EXPECT_EQ(declared.size(), std::size(kMessages));

    // Takes one digit from 1 to 9, so at most nine parameters can be told apart and "%12" would be
    // read as parameter 1 followed by a 2.
    const std::regex parameter("%([1-9])");
    for (const MessageUse& e : kMessages) {
        // Message numbers are shown in hexadecimal together with their catalogue, as the loop goes
        // through more than one catalogue.
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << e.number << " of " << e.catalogue);
        const BRNMessageFile file(e.catalogue);
        // Ends the whole test, not just this turn, because the text read below would mean nothing
        // for a number the catalogue does not have.
        ASSERT_TRUE(file.hasMessage(e.number));
        const std::string raw = file.getRawText(e.number).toUtf8();
        // At least four bytes, so an empty text or one that is little more than a placeholder,
        // such as "%1.", does not count as a message.
        EXPECT_GT(raw.size(), 3u);
        // Stays 0 for a text without placeholders, which is what rows with no parameters expect.
        int highest = 0;
        // Takes the highest number, not the last one found, because a translation or a sentence
        // may use them in any order: "%2 of %1" gives 2.
        for (std::sregex_iterator it(raw.begin(), raw.end(), parameter), end; it != end; ++it)
            highest = std::max(highest, std::stoi((*it)[1].str()));
        // Must be equal, not just large enough. A text that asks for more would leave a
        // placeholder unfilled, and one that asks for less would drop a value its callers pass.
        EXPECT_EQ(highest, e.parameters) << raw;

        BRNMessage message(e.catalogue, e.number);
        // Parameters are filled in by the order in which they are added, so the loop starts at 1
        // and gives each its own number as its text. The temporary string lives until the end of
        // the statement, so the pointer from c_str stays good during the call.
        for (int i = 1; i <= e.parameters; ++i) message.addParm(BRNMessageParm(("<p" + std::to_string(i) + ">").c_str()));
        const std::string formatted = message.format().toUtf8();
        // Without parameters there is no last value to look for, and the search for one numbered 0
        // would fail.
        if (e.parameters > 0) {
            // Looks for the last parameter only. Finding it shows that the values were counted
            // from 1 in the order they were added, so the second of two really lands at %2.
            EXPECT_NE(formatted.find("<p" + std::to_string(e.parameters) + ">"), std::string::npos) << formatted;
        }
        // After formatting no placeholder may be left, which covers the parameters the check above
        // does not look for.
        EXPECT_FALSE(std::regex_search(formatted, parameter)) << formatted;
    }
}

// Checks the codes as the header declares them and then against the rows of kMessages, so that a
// reported code leads back to one message.
TEST(Messages, CodesAreNamedOnce) {
    const std::vector<Constant> codes = constants(sourceText("kelvo/foundation/OVRAMessages.h"), "long");
    std::set<std::string> names;
    std::set<long long> values;
    for (const Constant& c : codes) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        EXPECT_TRUE(values.insert(c.value).second) << c.name << " repeats " << c.value;
        // Codes run from -5050000 down to -5050999, since -5051000 is already excluded; that
        // leaves room for 1000 of them. The cancel code is the one exception and is let through by
        // comparing with its constant.
        EXPECT_TRUE(c.value == OVRAMsg::CANCEL_CODE || (c.value <= -5050000 && c.value > -5051000)) << c.name;
    }
    std::set<long long> paired;
    for (const MessageUse& m : kMessages) {
        // The names of built-in properties both carry 0 because they are texts and not errors;
        // without this test the second of them would be reported as a repeated code.
        if (m.code != 0) {
            EXPECT_TRUE(paired.insert(m.code).second) << m.code << " reports two messages";
        }
    }
    // Comparing the sets in both directions finds a code in the header that no row uses as well as
    // a row whose code was not read from the header. If the header gave no codes at all, this is
    // the check that fails.
    EXPECT_EQ(values, paired) << "every code reports one message";
}

// Cancel is the one row that takes its text from the host's catalogue, so its code and the place
// of its message are held here apart from the others.
TEST(Messages, CancelIsTheHostsMessage) {
    // The literal is needed because the range check in CodesAreNamedOnce exempts the constant
    // whatever its value is, so a changed cancel code would pass there.
    EXPECT_EQ(OVRAMsg::CANCEL_CODE, -5);
    EXPECT_TRUE(BRNMessageFile(OVRAMsg::HOST_CATALOGUE).hasMessage(OVRAMsg::CancelMsg));
    // The number must be absent from the toolkit's own catalogue, so that the message has one
    // source and a lookup under the wrong catalogue name finds nothing instead of another text.
    EXPECT_FALSE(BRNMessageFile(OVRAMsg::CATALOGUE).hasMessage(OVRAMsg::CancelMsg));
}
