// The built-in rules document compiled into the library: it parses from memory over its
// whole length, loads, and holds exactly the layers its tables define: every definition
// with its attributes, the kinds of every list in order (always-apply lists apart), the
// type layer's precedence, and every expression by keyword with its own rules.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "formatting/OVRAFormatService.h"
#include "formatting/OVRAFormatTransformation.h"
#include "formatting/RulesLoadFixture.h"

// Loads the embedded rules text into a new formatting service before each test and compares the
// outcome with two hand-written tables, one row per property and one per expression.
// Transformation lists are reduced to short strings, so one table cell states both the length and
// the order of a list. The table tests compare container sizes with the table and then look up
// every row, which exposes a surplus definition as well as a missing one. The ranking inside an
// expression's own type transformation is not visible in the tables, so a separate test applies it
// to pairs of operands.
extern const char kelvoResource_default_rules[];
extern const std::size_t kelvoResource_default_rules_size;

namespace {

using namespace rulestest;
using namespace OVRAFormat;

//! The kinds of a list in order: U unary, B binary, C case, T type transformation.
std::string Kinds(const TransformationList& list) {
    std::string kinds;
    // An empty list gives an empty string, which is what "" in the tables stands for.
    for (const BRNSmartPointer<Transformation>& t : list) {
        if (dynamic_cast<const UnaryTransformation*>(t.get())) kinds += 'U';
        else if (dynamic_cast<const BinaryTransformation*>(t.get())) kinds += 'B';
        else if (dynamic_cast<const CaseTransformation*>(t.get())) kinds += 'C';
        else if (dynamic_cast<const TypeTransformation*>(t.get())) kinds += 'T';
        else kinds += '?';
    }
    return kinds;
}

class DefaultRulesTest : public RulesLoadTest {
protected:
    // GoogleTest builds a new fixture object for each test, so operands and results that one test
    // sets on the service never reach another.
    void SetUp() override {
        RulesLoadTest::SetUp();
        m_service = MakeService();
        // The size is passed explicitly, so the view covers the whole array and does not end at a
        // zero byte. A failed ASSERT here keeps the test body from running on a service that did
        // not load.
        ASSERT_EQ(Load(*m_service, std::string_view(kelvoResource_default_rules, kelvoResource_default_rules_size)), 1);
    }
    std::unique_ptr<FormattingService> m_service;
};

TEST_F(DefaultRulesTest, LoadsWithoutAProblem) {
    EXPECT_EQ(m_service->IsLoaded(), 1);
    EXPECT_TRUE(Logged().empty());
    // The XML declaration is exactly 38 characters long. Comparing that many bytes from the start
    // shows that nothing, not even a byte order mark or a blank, comes before it.
    EXPECT_EQ(std::string(kelvoResource_default_rules, 38), R"(<?xml version="1.0" encoding="UTF-8"?>)");
}

// Order counts: one unary transformation has to come first, followed by four binary ones.
TEST_F(DefaultRulesTest, DefaultLayer) { EXPECT_EQ(Kinds(m_service->GetDefaultLayer()), "UBBBB"); }

TEST_F(DefaultRulesTest, TypeLayerRanksNumberHighest) {
    ASSERT_TRUE(m_service->GetTypeTransformation());
    // The list runs from the lowest rank to the highest, so the last entry, number, wins over the
    // others.
    EXPECT_EQ(m_service->GetTypeTransformation()->GetFormatTypeList(),
              (std::vector<FormatType>{CONSTANT_FORMAT, TIME_FORMAT, DATE_FORMAT, PERCENT_FORMAT, CURRENCY_FORMAT,
                                       NUMBER_FORMAT}));
}

// What the loaded rules must hold for one property. The row is found by name, so the order of rows
// in the table is free, while the order of formatTypes and of the letters in both kinds strings is
// compared.
struct PropertyRow {
    const char* name;
    FormatPropertyType valueType;
    const char* defaultValue;  //!< empty: none
    std::vector<FormatType> formatTypes;
    int32_t hidden;
    const char* list;    //!< kinds of the ordinary list
    const char* always;  //!< kinds of the always-apply list
};

// Copied into a vector so that it compares directly with GetFormatTypeList. These constants have
// to stay above the table, because its rows copy them during initialization, which follows the
// order of definition within a file.
const std::vector<FormatType> ALL(ALL_FORMAT_TYPES.begin(), ALL_FORMAT_TYPES.end());
const std::vector<FormatType> CONSTANT_NUMBER = {CONSTANT_FORMAT, NUMBER_FORMAT};
const std::vector<FormatType> CURRENCY = {CURRENCY_FORMAT};
const std::vector<FormatType> PERCENT = {PERCENT_FORMAT};
const std::vector<FormatType> DATE = {DATE_FORMAT};
const std::vector<FormatType> TIME = {TIME_FORMAT};

const PropertyRow PROPERTIES[] = {
    {"xml:lang", TEXT_VALUE, "", ALL, 0, "", ""},
    {"unitOfMeasure", TEXT_VALUE, "*", ALL, 1, "BC", ""},
    {"formatType", TEXT_VALUE, "numberFormat", ALL, 1, "", "C"},
    {"decimalSize", NUMBER_VALUE, "3", ALL, 0, "BU", ""},
    {"decimalDelimiter", TEXT_VALUE, ".", ALL, 0, "", ""},
    {"scale", NUMBER_VALUE, "", ALL, 0, "B", ""},
    {"useGrouping", BOOLEAN_VALUE, "", ALL, 0, "B", ""},
    {"groupDelimiter", TEXT_VALUE, "", ALL, 0, "", ""},
    {"groupSize", NUMBER_VALUE, "", ALL, 0, "", ""},
    {"sign", TEXT_VALUE, "", ALL, 0, "", ""},
    {"useTrailingSign", BOOLEAN_VALUE, "", ALL, 0, "", ""},
    {"useScientific", BOOLEAN_VALUE, "", CONSTANT_NUMBER, 0, "B", ""},
    {"exponentSymbol", TEXT_VALUE, "", CONSTANT_NUMBER, 0, "", ""},
    {"exponentSize", NUMBER_VALUE, "", CONSTANT_NUMBER, 0, "", ""},
    {"currencyCode", TEXT_VALUE, "", CURRENCY, 0, "", "BBC"},
    {"currencySymbol", TEXT_VALUE, "", CURRENCY, 0, "", "BB"},
    {"intlCurrencySymbol", TEXT_VALUE, "", CURRENCY, 0, "BB", ""},
    {"useIntlSymbol", BOOLEAN_VALUE, "", CURRENCY, 0, "B", ""},
    {"useTrailingSymbol", BOOLEAN_VALUE, "", CURRENCY, 0, "", ""},
    {"percentSymbol", TEXT_VALUE, "", PERCENT, 0, "", ""},
    {"percentScale", NUMBER_VALUE, "", PERCENT, 0, "B", ""},
    {"dateStyle", TEXT_VALUE, "", DATE, 0, "", ""},
    {"displayOrder", TEXT_VALUE, "", DATE, 0, "", ""},
    {"showDays", TEXT_VALUE, "", DATE, 0, "", ""},
    {"showAmPm", BOOLEAN_VALUE, "", TIME, 0, "", ""},
    {"showTimeZone", BOOLEAN_VALUE, "", TIME, 0, "", ""},
    {"showHours", TEXT_VALUE, "", TIME, 0, "", ""},
    {"showMinutes", BOOLEAN_VALUE, "", TIME, 0, "", ""},
    {"showSeconds", BOOLEAN_VALUE, "", TIME, 0, "", ""},
    {"showMilliseconds", BOOLEAN_VALUE, "", TIME, 0, "", ""},
    {"clock", TEXT_VALUE, "", TIME, 0, "", ""},
};

TEST_F(DefaultRulesTest, PropertyLayer) {
    EXPECT_EQ(m_service->GetProperties().size(), std::size(PROPERTIES));
    // Every property has an entry here, even one whose ordinary list is empty, such as "xml:lang".
    EXPECT_EQ(m_service->GetPropertyLists().size(), std::size(PROPERTIES));
    size_t withAlwaysList = 0;
    for (const PropertyRow& row : PROPERTIES) {
        SCOPED_TRACE(row.name);
        const BRNSmartPointer<FormatPropertyDefinition> definition = m_service->GetProperty(row.name);
        // A missing definition ends the test at this row, since the checks below dereference it.
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->GetName(), I18NString(row.name));
        EXPECT_EQ(definition->GetPropertyType(), row.valueType);
        EXPECT_EQ(definition->GetDefaultValue(), I18NString(row.defaultValue));
        EXPECT_EQ(definition->GetFormatTypeList(), row.formatTypes);
        EXPECT_EQ(definition->IsHidden(), row.hidden);
        // Checked apart from the kinds, because an empty kinds string alone would not show that
        // the entry exists.
        EXPECT_EQ(m_service->GetPropertyLists().count(Crc(row.name)), 1u);
        EXPECT_EQ(Kinds(PropertyList(*m_service, row.name)), row.list);
        EXPECT_EQ(Kinds(AlwaysList(*m_service, row.name)), row.always);
        if (*row.always) ++withAlwaysList;
    }
    // Unlike the ordinary lists, an always-apply entry exists just for properties that have such
    // rules. In the table these are formatType, currencyCode and currencySymbol, so 3 is expected.
    EXPECT_EQ(m_service->GetAlwaysApplyLists().size(), withAlwaysList);
}

//! One "property" child of an expression: the kinds of its list and of its always-apply list.
struct ExpressionProperty {
    const char* name;
    const char* list;
    const char* always;
};

// Both strings serve as keys: the ordinary property lists are found by the Crc of the name, the
// expression itself and its always-apply lists by the Crc of the keyword.
struct ExpressionRow {
    const char* name;
    const char* keyword;
    // The table test looks only at whether this is empty; the ranking itself is covered by the
    // test that applies it.
    std::vector<FormatType> typeTransformation;  //!< empty: none of its own
    std::vector<ExpressionProperty> properties;
};

// Ranked from lowest to highest, as in the type layer, but with currency after number and without
// date and time.
const std::vector<FormatType> M = {CONSTANT_FORMAT, PERCENT_FORMAT, NUMBER_FORMAT, CURRENCY_FORMAT};
// Shared by the trigonometric, hyperbolic and logarithm rows. decimalSize has no ordinary rules
// here, yet it still counts as a property of the expression.
const std::vector<ExpressionProperty> T = {{"formatType", "U", ""}, {"decimalSize", "", "U"}};
const std::vector<ExpressionProperty> R = {{"decimalSize", "B", ""}};
const std::vector<ExpressionProperty> E30 = {{"decimalSize", "", "B"}, {"formatType", "B", ""}, {"unitOfMeasure", "B", ""}};

const ExpressionRow EXPRESSIONS[] = {
    {"Concatenation", " || ", {}, {}},
    {"Addition", " + ", {}, {}},
    {"Subtraction", " - ", {}, {}},
    {"Multiplication", " * ", M, {{"unitOfMeasure", "BB", ""}, {"decimalSize", "C", ""}}},
    {"Division", " / ", M, {{"unitOfMeasure", "CBBBB", ""}, {"decimalSize", "CB", ""}, {"formatType", "CB", ""}}},
    {"Hyperbolic Tangent", "TANHYP", {}, T},
    {"Hyperbolic Cosine", "COSHYP", {}, T},
    {"Hyperbolic Sine", "SINHYP", {}, T},
    {"Tangent", "TAN", {}, T},
    {"Cosine", "COS", {}, T},
    {"Sine", "SIN", {}, T},
    {"Inverse Tangent", "ARCTAN", {}, T},
    {"Inverse Cosine", "ARCCOS", {}, T},
    {"Inverse Sine", "ARCSIN", {}, T},
    {"Log Base 10", "LOG10", {}, T},
    {"Natural Log", "LN", {}, T},
    {"Exponential", "EXP", {}, {{"formatType", "U", ""}}},
    {"Square Root", "SQRT", {}, {{"decimalSize", "", "C"}, {"unitOfMeasure", "U", ""}}},
    {"Absolute Value", "ABS", {}, {{"decimalSize", "U", ""}}},
    {"Round", "ROUND", {}, R},
    {"Round Down", "ROUNDDOWN", {}, R},
    {"Round Up", "ROUNDUP", {}, R},
    {"Power", "POWER", {}, {{"formatType", "B", ""}}},
    {"Aggregate", "AGGREGATE", {}, {}},
    {"Average", "AVG", {}, {}},
    {"Sum", "SUM", {}, {}},
    {"Minimum", "MIN", {}, {}},
    {"Maximum", "MAX", {}, {}},
    {"Standard Deviation", "STDDEV", {}, {{"formatType", "B", ""}}},
    {"Variance", "VAR", {}, E30},
    {"Median", "MEDIAN", {}, {}},
    {"Count", "COUNT", {}, {{"decimalSize", "", "B"}, {"formatType", "B", ""}, {"unitOfMeasure", "B", ""}}},
    {"Contains", "CONTAINS", {}, {}},
    {"Starts With", "STARTSWITH", {}, {}},
    {"Ends With", "ENDSWITH", {}, {}},
    {"To Uppercase", "TOUPPER", {}, {}},
    {"To Lowercase", "TOLOWER", {}, {}},
};

TEST_F(DefaultRulesTest, ExpressionLayer) {
    EXPECT_EQ(m_service->GetExpressions().size(), std::size(EXPRESSIONS));
    // An expression without any property, such as "Addition", still owns an entry, so this size
    // equals the number of rows.
    EXPECT_EQ(m_service->GetExpressionPropertyLists().size(), std::size(EXPRESSIONS));
    size_t withAlwaysLists = 0;
    for (const ExpressionRow& row : EXPRESSIONS) {
        SCOPED_TRACE(row.name);
        const auto found = m_service->GetExpressions().find(Crc(row.keyword));
        ASSERT_NE(found, m_service->GetExpressions().end());
        const Expression& expression = *found->second;
        EXPECT_EQ(expression.GetExpressionName(), I18NString(row.name));
        EXPECT_EQ(expression.GetMdxKeyword(), I18NString(row.keyword));
        // The getter returns an int flag, hence the explicit 0 or 1.
        EXPECT_EQ(expression.HasTypeTransformation(), row.typeTransformation.empty() ? 0 : 1);

        const auto lists = m_service->GetExpressionPropertyLists().find(Crc(row.name));
        ASSERT_NE(lists, m_service->GetExpressionPropertyLists().end());
        // Properties that carry only always-apply rules are counted too: "Square Root" has 2
        // entries, although the ordinary list of its decimalSize is empty.
        EXPECT_EQ(lists->second.size(), row.properties.size());
        size_t always = 0;
        for (const ExpressionProperty& property : row.properties) {
            SCOPED_TRACE(property.name);
            EXPECT_EQ(lists->second.count(Crc(property.name)), 1u);
            EXPECT_EQ(Kinds(ExpressionList(*m_service, row.name, property.name)), property.list);
            EXPECT_EQ(Kinds(ExpressionAlwaysList(*m_service, row.keyword, property.name)), property.always);
            if (*property.always) ++always;
        }
        const auto alwaysLists = m_service->GetExpressionAlwaysApplyLists().find(Crc(row.keyword));
        // No entry counts as zero lists, and the end iterator is never dereferenced. For "SQRT"
        // only decimalSize has always-apply rules, so 1 is expected.
        EXPECT_EQ(alwaysLists == m_service->GetExpressionAlwaysApplyLists().end() ? 0 : alwaysLists->second.size(),
                  always);
        // Counted once per expression, however many of its properties have always-apply rules. The
        // size check after the loop then rules out entries for expressions that have none.
        if (always) ++withAlwaysLists;
    }
    EXPECT_EQ(m_service->GetExpressionAlwaysApplyLists().size(), withAlwaysLists);
}

// An expression's own type transformation shows its precedence only when applied:
// "Multiplication" and "Division" rank currency above number, unlike the type layer, and
// leave date out (it ranks like the first entry, so the left operand's type stays).
TEST_F(DefaultRulesTest, MultiplicationAndDivisionRankCurrencyHighest) {
    struct Pair {
        const char* left;
        const char* right;
        FormatType chosen;
    };
    // With constant at position 0, percent at 1, number at 2 and currency at 3, the first pair
    // gives currency (3 over 2) and the second percent (1 over 0). Date is not in the list and
    // ties with constant at 0, so the left operand's date stays. The type layer would choose
    // number for the first pair.
    const Pair pairs[] = {{"numberFormat", "currencyFormat", CURRENCY_FORMAT},
                          {"percentFormat", "constantFormat", PERCENT_FORMAT},
                          {"dateFormat", "constantFormat", DATE_FORMAT}};
    for (const char* keyword : {" * ", " / "}) {
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(std::string(keyword) + pair.left + " " + pair.right);
            FormatPropertyValueList left;
            left.AddPropertyValue(new TextFormatPropertyValue("formatType", pair.left));
            FormatPropertyValueList right;
            right.AddPropertyValue(new TextFormatPropertyValue("formatType", pair.right));
            // ApplyTypeTransformation takes no arguments, so the operands and the current property
            // must be set on the service beforehand. The left operand goes first, which decides
            // the tie in the date pair.
            m_service->BeginResolution({left, right});
            m_service->SetCurrentProperty(m_service->GetProperty("formatType"));
            EXPECT_EQ(m_service->GetExpressions().at(Crc(keyword))->ApplyTypeTransformation(), 1);
            EXPECT_EQ(m_service->GetResultProperties().GetFormatType(), pair.chosen);
        }
    }
}

TEST_F(DefaultRulesTest, OperatorKeywordsKeepTheirBlanks) {
    // The blanks are part of the text that Crc hashes, so " + " is found and "+" is not. Trimming
    // keywords during loading would break this test and the operator lookups above.
    for (const char* bare : {"||", "+", "-", "*", "/"}) EXPECT_EQ(m_service->GetExpressions().count(Crc(bare)), 0u) << bare;
}

}  // namespace
