// Conditions: every kind evaluated over small operand sets, the invariants they need,
// the short cuts of the composite kinds, and the reading of condition elements.
#include <gtest/gtest.h>

#include "FormatEngineFixture.h"
#include "foundation/OVRAMessages.h"

using namespace fmt_test;

namespace {
using ConditionTest = FormatEngineTest;
using ConditionElementTest = FormatEngineTest;

// Short names for the operand states, so that the tables below stay readable. The tests share one
// pattern: Begin starts a resolution over some operand sets with a current property, and a
// condition built on the same service is then asked IsMet, which answers 1 or 0. Conditions read
// operands and current property from the service at that moment, so Begin has to come before IsMet
// but not before the condition is built.
constexpr auto NOT_PRESENT = Condition::NOT_PRESENT;
constexpr auto EMPTY = Condition::EMPTY;
constexpr auto PRESENT = Condition::PRESENT;
constexpr auto DONT_CARE = Condition::DONT_CARE;

//! Operand sets by what they hold of decimalSize: "-" nothing, "0" the empty value, "2" and "5".
FormatPropertyValueList Operand(const char* decimals) {
    // The set still holds a formatType, so this is an operand that lacks decimalSize, not an
    // operand without any values.
    if (std::string(decimals) == "-") return Set({Text("formatType", "numberFormat")});
    // The text "0" becomes the number 0, which counts as empty for a numeric property.
    return Set({Num("decimalSize", std::stod(decimals))});
}
}  // namespace

TEST_F(ConditionTest, OperandStatesOfTheUnaryAndPatternKinds) {
    // The value 0 meets both EMPTY and PRESENT, since an empty value is still there; a missing one
    // meets neither. DONT_CARE accepts all three operands.
    struct Row {
        Condition::OperandState state;
        const char* operand;
        bool met;
    } rows[] = {
        {NOT_PRESENT, "-", true}, {NOT_PRESENT, "0", false}, {NOT_PRESENT, "2", false},
        {EMPTY, "-", false},      {EMPTY, "0", true},        {EMPTY, "2", false},
        {PRESENT, "-", false},    {PRESENT, "0", true},      {PRESENT, "2", true},
        {DONT_CARE, "-", true},   {DONT_CARE, "0", true},    {DONT_CARE, "2", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.state) + " over " + row.operand);
        Begin({Operand(row.operand)}, "decimalSize");
        EXPECT_EQ(UnaryCondition(row.state, &service).IsMet(), row.met ? 1 : 0);
        // The same state on either side of a pattern, the other side not caring.
        Begin({Operand(row.operand), Operand("2")}, "decimalSize");
        // The other operand holds 2 and is matched with DONT_CARE, so the outcome depends on the
        // tested side alone. The swapped call below catches a mix-up of left and right.
        EXPECT_EQ(BinaryPatternCondition(row.state, DONT_CARE, &service).IsMet(), row.met ? 1 : 0);
        Begin({Operand("2"), Operand(row.operand)}, "decimalSize");
        EXPECT_EQ(BinaryPatternCondition(DONT_CARE, row.state, &service).IsMet(), row.met ? 1 : 0);
    }
    // An empty text and false are empty too.
    Begin({Set({Text("decimalSize", "")})}, "decimalSize");
    EXPECT_EQ(UnaryCondition(EMPTY, &service).IsMet(), 1);
    Begin({Set({Bool("decimalSize", 0)})}, "decimalSize");
    EXPECT_EQ(UnaryCondition(EMPTY, &service).IsMet(), 1);
    // Pattern ("present", "notPresent") with an empty left value.
    Begin({Operand("0"), Operand("-")}, "decimalSize");
    // The left 0 is empty but present, and the right operand has no decimalSize, so both halves of
    // the pattern hold.
    EXPECT_EQ(BinaryPatternCondition(PRESENT, NOT_PRESENT, &service).IsMet(), 1);
}

TEST_F(ConditionTest, TheNumberOfOperandsDecidesFirst) {
    Begin({Operand("2"), Operand("2")}, "decimalSize");
    // DONT_CARE accepts any state, so a 0 here can come only from the wrong number of operands.
    // The condition is then unmet; it does not raise.
    EXPECT_EQ(UnaryCondition(DONT_CARE, &service).IsMet(), 0);
    Begin({Operand("2")}, "decimalSize");
    EXPECT_EQ(BinaryPatternCondition(DONT_CARE, DONT_CARE, &service).IsMet(), 0);
    EXPECT_EQ(BinaryComparisonCondition(BinaryComparisonCondition::EQUAL, &service).IsMet(), 0);
    // Three operands are too many for a pattern as well: the count has to be exactly two.
    Begin({Operand("2"), Operand("2"), Operand("2")}, "decimalSize");
    EXPECT_EQ(UnaryCondition(DONT_CARE, &service).IsMet(), 0);
    EXPECT_EQ(BinaryPatternCondition(DONT_CARE, DONT_CARE, &service).IsMet(), 0);
}

TEST_F(ConditionTest, ComparisonsOfTheTwoValues) {
    using C = BinaryComparisonCondition;
    // The four flags are the expected answers of the four comparators. When a value is missing all
    // of them are false, so NOT_EQUAL is not simply the opposite of EQUAL.
    struct Row {
        const char* left;
        const char* right;
        bool neq, lt, eq, gt;
    } rows[] = {
        {"2", "5", true, true, false, false},
        {"5", "2", true, false, false, true},
        {"5", "5", false, false, true, false},
        {"-", "5", false, false, false, false},  // a missing value meets no comparator
        {"2", "-", false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.left) + " against " + row.right);
        Begin({Operand(row.left), Operand(row.right)}, "decimalSize");
        EXPECT_EQ(C(C::NOT_EQUAL, &service).IsMet(), row.neq ? 1 : 0);
        EXPECT_EQ(C(C::LESS_THAN, &service).IsMet(), row.lt ? 1 : 0);
        EXPECT_EQ(C(C::EQUAL, &service).IsMet(), row.eq ? 1 : 0);
        EXPECT_EQ(C(C::GREATER_THAN, &service).IsMet(), row.gt ? 1 : 0);
        // A comparator outside the four known ones is met by no pair, whatever the operands hold.
        EXPECT_EQ(C(static_cast<C::BinaryComparator>(7), &service).IsMet(), 0);
    }
    // Values of different kinds are unequal, and cannot be ordered.
    Begin({Set({Num("decimalSize", 1)}), Set({Text("decimalSize", "1")})}, "decimalSize");
    // The number 1 and the text "1" differ in kind, which is enough to make them unequal.
    EXPECT_EQ(C(C::NOT_EQUAL, &service).IsMet(), 1);
    EXPECT_EQ(C(C::EQUAL, &service).IsMet(), 0);
    // Equality has an answer for mixed kinds but order has none, so LESS_THAN raises an internal
    // error instead of answering 0.
    EXPECT_EQ(Raised([&] { C(C::LESS_THAN, &service).IsMet(); }).getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
}

TEST_F(ConditionTest, KindsThatReadTheCurrentPropertyNeedOne) {
    // A null name leaves the resolution without a current property. The operand count is right for
    // both binary kinds, so the missing property is what makes them raise.
    Begin({Operand("2"), Operand("2")}, nullptr);
    EXPECT_EQ(RaisingOperation(Raised([&] { BinaryPatternCondition(DONT_CARE, DONT_CARE, &service).IsMet(); })),
              "BinaryPatternCondition::IsMet");
    EXPECT_EQ(RaisingOperation(Raised([&] { BinaryComparisonCondition(BinaryComparisonCondition::EQUAL, &service).IsMet(); })),
              "BinaryComparisonCondition::IsMet");
    // One operand this time, since with two the unary condition could be unmet by its count before
    // it looks for the property.
    Begin({Operand("2")}, nullptr);
    EXPECT_EQ(RaisingOperation(Raised([&] { UnaryCondition(DONT_CARE, &service).IsMet(); })), "UnaryCondition::IsMet");
}

TEST_F(ConditionTest, ValueConditionsLookAtTheirOwnPropertyOfOneOperand) {
    const FormatPropertyValueList currency = Set({Text("formatType", "currencyFormat"), Num("decimalSize", 3)});
    const FormatPropertyValueList number = Set({Text("formatType", "numberFormat")});
    struct Row {
        std::vector<FormatPropertyValueList> operands;
        // Counts operands from 0. An index past the last operand, like 1 with a single operand,
        // leaves the condition unmet and does not raise.
        uint32_t index;
        const char* property;
        // Text that is converted to the kind of the property before comparing: "3" and "3.0" both
        // match the number 3, where comparing texts would reject the second.
        const char* value;
        bool met;
    } rows[] = {
        {{currency}, 0, "formatType", "currencyFormat", true},
        {{currency}, 0, "formatType", "numberFormat", false},
        {{currency}, 0, "decimalSize", "3", true},
        {{currency}, 0, "decimalSize", "3.0", true},
        {{currency}, 1, "formatType", "currencyFormat", false},  // no second operand
        {{number}, 0, "decimalSize", "0", false},                // the operand lacks it
        {{number, currency}, 1, "formatType", "currencyFormat", true},
        {{number, number, currency}, 2, "decimalSize", "3", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.property) + "=" + row.value + " at " + std::to_string(row.index));
        // The current property is unitOfMeasure, which none of the operands holds. Rows that are
        // met therefore prove that the condition reads the property it names.
        Begin(row.operands, "unitOfMeasure");
        EXPECT_EQ(ValueCondition(row.index, row.property, row.value, &service).IsMet(), row.met ? 1 : 0);
    }

    // A boolean text that is neither word fails when evaluated, and only when the operand has the property.
    Begin({Set({Bool("useGrouping", 1)})}, "decimalSize");
    // Building the condition with "yes" succeeds; the text is converted when the condition is
    // evaluated, so the error shows up that late.
    EXPECT_EQ(RaisingOperation(Raised([&] { ValueCondition(0, "useGrouping", "yes", &service).IsMet(); })),
              "ValueCondition::IsMet");
    Begin({number}, "decimalSize");
    // The same condition over an operand without useGrouping is just unmet, because the lookup
    // fails before the text is converted.
    EXPECT_EQ(ValueCondition(0, "useGrouping", "yes", &service).IsMet(), 0);
}

TEST_F(ConditionTest, CompositesStopAtTheFirstOperandThatDecides) {
    Begin({Set({Bool("useGrouping", 1)})}, "useGrouping");
    // These conditions are shared by the composites below and can be evaluated repeatedly, as they
    // read the operands from the service on each call.
    const ConditionPtr yes = new UnaryCondition(PRESENT, &service);
    const ConditionPtr no = new UnaryCondition(NOT_PRESENT, &service);
    // Works as a tripwire: evaluating it raises, so a composite that returns normally cannot have
    // reached it.
    const ConditionPtr raises = new ValueCondition(0, "useGrouping", "yes", &service);

    EXPECT_EQ(AndCondition({yes, yes}, &service).IsMet(), 1);
    // The second operand already makes the result false. Going on to the third would raise and
    // fail the test.
    EXPECT_EQ(AndCondition({yes, no, raises}, &service).IsMet(), 0);
    EXPECT_EQ(OrCondition({no, no}, &service).IsMet(), 0);
    // The mirror case for "or": the first true operand settles it, after one false operand that
    // does not.
    EXPECT_EQ(OrCondition({no, yes, raises}, &service).IsMet(), 1);
    EXPECT_EQ(NotCondition(no, &service).IsMet(), 1);
    EXPECT_EQ(NotCondition(yes, &service).IsMet(), 0);
    // A true operand does not settle an "and", so evaluation moves on to the tripwire, and its
    // exception passes through the composite.
    EXPECT_EQ(Raised([&] { AndCondition({yes, raises}, &service).IsMet(); }).getErrorCode(),
              OVRAMsg::INTERNAL_ERROR_CODE);
}

TEST_F(ConditionElementTest, ReadsEachKind) {
    // Three operands to choose from: decimalSize 2, decimalSize 5, and one without decimalSize.
    const FormatPropertyValueList two = Set({Num("decimalSize", 2), Text("formatType", "numberFormat")});
    const FormatPropertyValueList five = Set({Num("decimalSize", 5)});
    const FormatPropertyValueList none = Set({Text("formatType", "dateFormat")});
    // A row holds the element, the operands and the expected answer. With 2 against 5, "neq" and
    // "lt" are met while "eq" and "gt" are not. The "and" row fails on its second part, since 2 is
    // present but not empty, and the "not" row succeeds for the same reason. The value condition
    // without a value attribute is accepted when read, and is not met by the format type
    // numberFormat.
    struct Row {
        const char* xml;
        std::vector<FormatPropertyValueList> operands;
        bool met;
    } rows[] = {
        {R"(<unaryCondition operandState="present"/>)", {two}, true},
        {R"(<condition xsi:type="unaryCondition" operandState="notPresent"/>)", {two}, false},
        // The element's name wins over its kind.
        {R"(<unaryCondition xsi:type="binaryPatternCondition" operandState="empty" leftHandSide="present"
             rightHandSide="present"/>)", {none}, false},
        {R"(<binaryCondition xsi:type="binaryPatternCondition" leftHandSide="present" rightHandSide="notPresent"/>)",
         {two, none}, true},
        {R"(<binaryCondition xsi:type="binaryComparisonCondition" comparison="neq"/>)", {two, five}, true},
        {R"(<binaryCondition xsi:type="binaryComparisonCondition" comparison="eq"/>)", {two, five}, false},
        {R"(<binaryCondition xsi:type="binaryComparisonCondition" comparison="lt"/>)", {two, five}, true},
        {R"(<binaryCondition xsi:type="binaryComparisonCondition" comparison="gt"/>)", {two, five}, false},
        // A value condition is a valid condition of a binary transformation.
        {R"(<binaryCondition xsi:type="valueCondition" operandIndex="1" propertyName="decimalSize" value="5"/>)",
         {two, five}, true},
        {R"(<condition xsi:type="valueCondition" operandIndex="0" propertyName="formatType"/>)", {two}, false},
        {R"(<condition xsi:type="andCondition"><condition xsi:type="unaryCondition" operandState="present"/>
             <condition xsi:type="unaryCondition" operandState="empty"/></condition>)", {two}, false},
        {R"(<condition xsi:type="orCondition"><condition xsi:type="unaryCondition" operandState="notPresent"/>
             <condition xsi:type="unaryCondition" operandState="present"/></condition>)", {two}, true},
        {R"(<condition xsi:type="notCondition"><condition xsi:type="unaryCondition" operandState="empty"/>
             </condition>)", {two}, true},
        // Only direct "condition" children are operands: the inner one of <x> is not.
        {R"(<condition xsi:type="orCondition"><condition xsi:type="unaryCondition" operandState="notPresent"/>
             <x><condition xsi:type="unaryCondition" operandState="present"/></x></condition>)", {two}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xml);
        // The element is read before any operands exist. Reading depends on the XML and the
        // service's property definitions, and operands come into play at IsMet.
        ConditionPtr condition = Condition::CreateCondition(Parse(row.xml), &service);
        ASSERT_FALSE(condition.isNull());
        // decimalSize is current for all rows. The unary and binary kinds test it, while the value
        // conditions go by their own propertyName.
        Begin(row.operands, "decimalSize");
        EXPECT_EQ(condition->IsMet(), row.met ? 1 : 0);
    }
}

TEST_F(ConditionElementTest, MalformedConditionsRaiseWithTheOffendingElement) {
    struct Row {
        // Attribute words and kinds are matched exactly, so "Present", "UnaryCondition" and "ne"
        // are rejected. operandIndex must be a whole number from 0 up, which rules out "-1",
        // "1.5", "one" and the empty text. propertyName must have a definition in the service, and
        // "colour" has none. Composites need operands: at least one for "and" and "or", exactly
        // one for "not".
        const char* xml;
        const char* offending;  // the "id" of the element that must be attached
    } rows[] = {
        {R"(<condition id="c"/>)", "c"},
        {R"(<condition id="c" xsi:type="ternaryCondition"/>)", "c"},
        {R"(<condition id="c" xsi:type="UnaryCondition" operandState="present"/>)", "c"},
        {R"(<unaryCondition id="c"/>)", "c"},
        {R"(<unaryCondition id="c" operandState="Present"/>)", "c"},
        {R"(<condition id="c" xsi:type="binaryPatternCondition" leftHandSide="present"/>)", "c"},
        {R"(<condition id="c" xsi:type="binaryComparisonCondition" comparison="ne"/>)", "c"},
        {R"(<condition id="c" xsi:type="valueCondition" operandIndex="-1" propertyName="decimalSize"/>)", "c"},
        {R"(<condition id="c" xsi:type="valueCondition" operandIndex="" propertyName="decimalSize"/>)", "c"},
        {R"(<condition id="c" xsi:type="valueCondition" operandIndex="one" propertyName="decimalSize"/>)", "c"},
        {R"(<condition id="c" xsi:type="valueCondition" operandIndex="1.5" propertyName="decimalSize"/>)", "c"},
        {R"(<condition id="c" xsi:type="valueCondition" operandIndex="0" propertyName="colour"/>)", "c"},
        {R"(<condition id="c" xsi:type="andCondition"/>)", "c"},
        {R"(<condition id="c" xsi:type="orCondition"><x/></condition>)", "c"},
        {R"(<condition id="c" xsi:type="notCondition"><condition xsi:type="unaryCondition" operandState="empty"/>
             <condition xsi:type="unaryCondition" operandState="empty"/></condition>)", "c"},
        {R"(<condition id="c" xsi:type="andCondition"><condition xsi:type="unaryCondition" operandState="empty"/>
             <condition id="inner" xsi:type="unaryCondition" operandState="full"/></condition>)", "inner"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xml);
        BRNIDOM_Element element = Parse(row.xml);
        // Begin is not called, because these errors must surface while the rules are read and not
        // during a later resolution.
        HXException e = Raised([&] { Condition::CreateCondition(element, &service); });
        EXPECT_EQ(e.getErrorCode(), OVRAMsg::MALFORMED_RULES_CODE);
        EXPECT_EQ(MessageNumber(e), OVRAMsg::MalformedRulesMsg);
        // The exception carries the element at fault, so a rules author can find it. In the last
        // row that is the nested condition, not the "and" around it: the inner error must come
        // through without being attached to the parent.
        EXPECT_EQ(e.GetDOM().getAttribute("id").toUtf8(), row.offending);
    }
}
