// Format property definitions: typed values from texts, empty and default values, the
// reading of property elements (good and malformed), and the service's values by the rules.
#include <gtest/gtest.h>

#include <optional>

#include "FormatEngineFixture.h"
#include "foundation/OVRAMessages.h"

using namespace fmt_test;

namespace {
// Makes a definition named "p" that applies to number formats. Its default text stays empty unless
// a test passes one, and CreateDefaultValue takes an empty default text to mean that the property
// has no default. The returned smart pointer takes over the new object.
BRNSmartPointer<FormatPropertyDefinition> Definition(FormatPropertyType type, const char* defaultValue = "") {
    return new FormatPropertyDefinition("p", {NUMBER_FORMAT}, type, defaultValue, 0);
}
using PropertyElementTest = FormatEngineTest;
using ServiceValueTest = FormatEngineTest;
}  // namespace

// A text that does not fit the kind gives a null value, not an exception. Text kinds keep what
// they get, blanks included, while booleans accept just the lower-case words "true" and "false".
TEST(FormatPropertyDefinitionTest, MakesTypedValuesFromTexts) {
    struct Row {
        FormatPropertyType type;
        const char* text;
        std::optional<double> number;  // number kind: the value; boolean kind: 0 or 1
        const char* textValue;         // text kind
        bool made;
    } rows[] = {
        {NUMBER_VALUE, "3", 3.0, nullptr, true},
        {NUMBER_VALUE, "-2.5", -2.5, nullptr, true},
        {NUMBER_VALUE, "", 2.2250738585072014e-308, nullptr, true},  // "not given", and not empty
        {TEXT_VALUE, "", std::nullopt, "", true},
        {TEXT_VALUE, " + ", std::nullopt, " + ", true},
        {BOOLEAN_VALUE, "true", 1, nullptr, true},
        {BOOLEAN_VALUE, "false", 0, nullptr, true},
        {BOOLEAN_VALUE, "TRUE", std::nullopt, nullptr, false},
        {BOOLEAN_VALUE, "1", std::nullopt, nullptr, false},
        {BOOLEAN_VALUE, "", std::nullopt, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " as kind " + std::to_string(row.type));
        ValuePtr value = Definition(row.type)->CreatePropertyValue(row.text);
        // Has to be an ASSERT: the lines below dereference the value, so a null where a value was
        // expected must end the test here.
        ASSERT_EQ(!value.isNull(), row.made);
        // Rows that make no value stop here, so their missing number is not read in the switch.
        if (!value) continue;
        EXPECT_EQ(value->GetPropertyName().toUtf8(), "p");
        EXPECT_EQ(value->GetPropertyType(), row.type);
        switch (row.type) {
            // The static casts rely on the definition's kind deciding the class of the value it
            // makes.
            case NUMBER_VALUE: EXPECT_EQ(static_cast<NumberFormatPropertyValue&>(*value).GetValue(), *row.number); break;
            case BOOLEAN_VALUE: EXPECT_EQ(static_cast<BooleanFormatPropertyValue&>(*value).GetValue(), *row.number); break;
            case TEXT_VALUE: EXPECT_EQ(value->GetStringValue().toUtf8(), row.textValue); break;
        }
    }
    // An empty number text is read as the smallest positive normal double. A number counts as
    // empty when it is zero, so this value is not empty, unlike the one CreateEmptyValue makes.
    EXPECT_FALSE(Definition(NUMBER_VALUE)->CreatePropertyValue("")->IsEmpty());
}

TEST(FormatPropertyDefinitionTest, EmptyAndDefaultValues) {
    // Asks for the empty value directly, without going through a text. For booleans this matters:
    // CreatePropertyValue("") gives null, but CreateEmptyValue still gives a value.
    for (FormatPropertyType type : {NUMBER_VALUE, TEXT_VALUE, BOOLEAN_VALUE}) {
        ValuePtr empty = Definition(type)->CreateEmptyValue();
        EXPECT_EQ(empty->GetPropertyType(), type);
        EXPECT_TRUE(empty->IsEmpty());
    }
    // The default is held as text and turned into a typed value on request: "3" becomes the number
    // 3.0 under the definition's own name.
    ValuePtr three = Definition(NUMBER_VALUE, "3")->CreateDefaultValue();
    EXPECT_TRUE(*three == NumberFormatPropertyValue("p", 3.0));

    // A missing default has an error code of its own, so a caller can tell it from an internal
    // error. The message carries the property's name as its one parameter.
    HXException none = Raised([] { Definition(NUMBER_VALUE)->CreateDefaultValue(); });
    EXPECT_EQ(none.getErrorCode(), OVRAMsg::NO_DEFAULT_VALUE_CODE);
    EXPECT_EQ(MessageNumber(none), OVRAMsg::NoDefaultValueMsg);
    ASSERT_EQ(none.GetMessages().getMessages().front().getParms().size(), 1u);
    EXPECT_EQ(none.GetMessages().getMessages().front().getParms()[0].getText().toUtf8(), "p");
    // No XML element is involved in this call, so the exception has none attached.
    EXPECT_TRUE(none.GetDOM().isNull());

    // "yes" is no boolean word. CreatePropertyValue would answer null for it, but as the
    // definition's own default it is raised as an internal error.
    HXException unreadable = Raised([] { Definition(BOOLEAN_VALUE, "yes")->CreateDefaultValue(); });
    EXPECT_EQ(unreadable.getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(RaisingOperation(unreadable), "FormatPropertyDefinition::CreateDefaultValue");

    // 9 is none of the three kinds. The constructor accepts it, and the error is raised when an
    // empty value of that kind is asked for.
    HXException noKind = Raised([] { Definition(static_cast<FormatPropertyType>(9))->CreateEmptyValue(); });
    EXPECT_EQ(RaisingOperation(noKind), "FormatPropertyDefinition::CreateEmptyValue");
}

TEST_F(PropertyElementTest, ReadsPropertyElements) {
    using Types = std::vector<FormatType>;
    // The word "all" must expand to the types in the order of ALL_FORMAT_TYPES, because the
    // vectors are compared element by element.
    const Types all(ALL_FORMAT_TYPES.begin(), ALL_FORMAT_TYPES.end());
    struct Row {
        const char* attributes;
        FormatPropertyType type;
        Types types;
        const char* defaultValue;
        // Expected as 1 for the exact word "true"; "True", "1" and a missing attribute all give 0.
        int32_t hidden;
    } rows[] = {
        {R"(name="decimalSize" valueType="number" defaultValue="3" formatTypes="all")", NUMBER_VALUE, all, "3", 0},
        {R"(name="x" valueType="text" formatTypes="constantFormat;numberFormat")", TEXT_VALUE,
         {CONSTANT_FORMAT, NUMBER_FORMAT}, "", 0},
        {R"(name="x" valueType="boolean" formatTypes="percentFormat;currencyFormat;dateFormat")", BOOLEAN_VALUE,
         {PERCENT_FORMAT, CURRENCY_FORMAT, DATE_FORMAT}, "", 0},
        {R"(name="x" valueType="number" formatTypes="numberFormat;")", NUMBER_VALUE, {NUMBER_FORMAT}, "", 0},
        {R"(name="x" valueType="text" formatTypes="timeFormat" hidden="true")", TEXT_VALUE, {TIME_FORMAT}, "", 1},
        {R"(name="x" valueType="text" formatTypes="timeFormat" hidden="True")", TEXT_VALUE, {TIME_FORMAT}, "", 0},
        {R"(name="x" valueType="text" formatTypes="timeFormat" hidden="1")", TEXT_VALUE, {TIME_FORMAT}, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        auto definition = FormatPropertyDefinition::CreateFormatProperty(Parse(std::string("<property ") + row.attributes + "/>"));
        EXPECT_EQ(definition->GetPropertyType(), row.type);
        // The list keeps the order of the attribute, and a semicolon at its end adds no entry:
        // "numberFormat;" gives one type.
        EXPECT_EQ(definition->GetFormatTypeList(), row.types);
        // A missing defaultValue attribute reads as an empty text, the same as having no default.
        EXPECT_EQ(definition->GetDefaultValue().toUtf8(), row.defaultValue);
        EXPECT_EQ(definition->IsHidden(), row.hidden);
    }
}

// Each row breaks one rule: the name is missing or empty, the kind is missing or in the wrong
// case, or the type list is missing, empty, has an empty entry at its start or middle, a
// wrong-case word, "all" beside another type, or a leading blank. A semicolon at the end is
// accepted, as the test above shows.
TEST_F(PropertyElementTest, MalformedPropertyElementsRaiseWithTheElementAttached) {
    const char* rows[] = {
        R"(valueType="number" formatTypes="all")",
        R"(name="" valueType="number" formatTypes="all")",
        R"(name="x" formatTypes="all")",
        R"(name="x" valueType="Number" formatTypes="all")",
        R"(name="x" valueType="number")",
        R"(name="x" valueType="number" formatTypes="")",
        R"(name="x" valueType="number" formatTypes=";numberFormat")",
        R"(name="x" valueType="number" formatTypes="numberFormat;;dateFormat")",
        R"(name="x" valueType="number" formatTypes="numberformat")",
        R"(name="x" valueType="number" formatTypes="all;numberFormat")",
        R"(name="x" valueType="number" formatTypes=" numberFormat")",
    };
    for (const char* attributes : rows) {
        SCOPED_TRACE(attributes);
        // Kept in a variable so that the exception's element can be compared with the very one
        // that was read.
        BRNIDOM_Element element = Parse(std::string("<property mark=\"here\" ") + attributes + "/>");
        HXException e = Raised([&] { FormatPropertyDefinition::CreateFormatProperty(element); });
        EXPECT_EQ(e.getErrorCode(), OVRAMsg::MALFORMED_RULES_CODE);
        EXPECT_EQ(MessageNumber(e), OVRAMsg::MalformedRulesMsg);
        EXPECT_EQ(e.GetDOM(), element);
    }
}

TEST_F(PropertyElementTest, FormatTypeElementsAndWords) {
    EXPECT_EQ(FormattingService::DetermineFormatType(Parse(R"(<formatType typeName="dateFormat"/>)")), DATE_FORMAT);
    // With a null element beside it, an unknown word answers NO_FORMAT. The same word read from an
    // element raises, with that element attached.
    EXPECT_EQ(FormattingService::DetermineFormatType("dateformat", BRNIDOM_Element()), NO_FORMAT);
    BRNIDOM_Element unknown = Parse(R"(<formatType typeName="dateformat"/>)");
    HXException e = Raised([&] { FormattingService::DetermineFormatType(unknown); });
    EXPECT_EQ(e.getErrorCode(), OVRAMsg::MALFORMED_RULES_CODE);
    EXPECT_EQ(e.GetDOM(), unknown);
    // A null element is not reported as a malformed one: the error names the operation that was
    // called.
    EXPECT_EQ(RaisingOperation(Raised([] { FormattingService::DetermineFormatType(BRNIDOM_Element()); })),
              "FormattingService::DetermineFormatType");
}

TEST_F(ServiceValueTest, MakesValuesByItsDefinitions) {
    EXPECT_TRUE(*service.CreatePropertyValue("decimalSize", "2") == NumberFormatPropertyValue("decimalSize", 2));
    // useGrouping is a boolean and "yes" does not fit it, so the value is null, and the check
    // below shows that nothing is logged about it.
    EXPECT_TRUE(service.CreatePropertyValue("useGrouping", "yes").isNull());
    EXPECT_TRUE(Logged().empty());

    // A name without a definition has no kind to go by, so the text is kept as a text value and a
    // warning is logged.
    ValuePtr undefined = service.CreatePropertyValue("colour", "red");
    EXPECT_TRUE(*undefined == TextFormatPropertyValue("colour", "red"));
    EXPECT_EQ(Logged(), std::vector<std::string>{"WARNING: the property 'colour' is not defined in the format rules "
                                                 "file.  It may not appear in certain results."});

    EXPECT_TRUE(*service.CreateNumberPropertyValue("decimalSize", 1.5) == NumberFormatPropertyValue("decimalSize", 1.5));
    // formatType is not a number property, so the typed call refuses it with null.
    EXPECT_TRUE(service.CreateNumberPropertyValue("formatType", 1.5).isNull());
    // Unlike CreatePropertyValue, the typed calls do not fall back to a text value for an
    // undefined name.
    EXPECT_TRUE(service.CreateNumberPropertyValue("colour", 1.5).isNull());
    EXPECT_TRUE(*service.CreateBooleanPropertyValue("useGrouping", 1) == BooleanFormatPropertyValue("useGrouping", 1));
    EXPECT_TRUE(service.CreateBooleanPropertyValue("decimalSize", 1).isNull());
    // Still the one warning from "colour" above: the typed calls refuse a wrong kind or an unknown
    // name without logging.
    EXPECT_EQ(Logged().size(), 1u);
}
