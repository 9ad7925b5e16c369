// Transformations, cases and expressions deciding one property of a resolution: what each
// result state stores, the warnings, what is taken off the properties still to resolve,
// the narrowing to a format type, case walks, type precedence, and type transformation
// elements.
#include <gtest/gtest.h>

#include "FormatEngineFixture.h"
#include "foundation/OVRAMessages.h"
#include "util/VOSKUtils.h"

using namespace fmt_test;

namespace {
using TransformationTest = FormatEngineTest;
using TypeTransformationTest = FormatEngineTest;
using U = UnaryTransformation;
using B = BinaryTransformation;
using Strings = std::vector<std::string>;

// A precedence list for TypeTransformation: of two operands' types the one standing later wins, so
// here a number format beats all the others.
const std::vector<FormatType> BUILT_IN = {CONSTANT_FORMAT, TIME_FORMAT,     DATE_FORMAT,
                                          PERCENT_FORMAT,  CURRENCY_FORMAT, NUMBER_FORMAT};
// Currency stands last, so a currency times a plain number stays a currency. Time and date are
// left out, and a type not in the list ranks level with the first entry.
const std::vector<FormatType> MULTIPLICATION = {CONSTANT_FORMAT, PERCENT_FORMAT, NUMBER_FORMAT, CURRENCY_FORMAT};

//! A set with decimalSize, or without it for a null text.
FormatPropertyValueList Decimals(const char* value) {
    // The null case still gives a set with one value in it, so the operand exists and merely lacks
    // decimalSize.
    return value ? Set({Num("decimalSize", std::stod(value))}) : Set({Text("unitOfMeasure", "kg")});
}
// The counterpart for formatType. For a null argument the set holds decimalSize instead, so the
// operand is there but has no format type.
FormatPropertyValueList Typed(const char* formatType) {
    return formatType ? Set({Text("formatType", formatType)}) : Set({Num("decimalSize", 1)});
}
}  // namespace

// Runs one transformation per result state on a single operand. Apply answers 1 when it has
// decided the current property, which includes storing nothing (NOT_PRESENT) and giving up with a
// warning. The default 3 for decimalSize comes from the rules and not from the operand, which
// holds 2.
TEST_F(TransformationTest, UnaryResultStates) {
    // This condition holds whatever the operand contains, so the result state alone makes the
    // difference between the rows.
    const ConditionPtr always = new UnaryCondition(Condition::DONT_CARE, &service);
    struct Row {
        const char* operand;  // decimalSize of the one operand, null for none
        const char* current;
        U::UnaryTransformationResult state;
        Strings result;
        Strings logged;
    } rows[] = {
        {"2", "decimalSize", U::NOT_PRESENT, {}, {}},
        {"2", "decimalSize", U::EMPTY, {"decimalSize=0"}, {}},
        {"2", "decimalSize", U::OPERAND_VALUE, {"decimalSize=2"}, {}},
        {nullptr, "decimalSize", U::OPERAND_VALUE, {}, {"WARNING: The property 'decimalSize' is not defined for the "
                                                        "operand.  Cannot copy its value into the result."}},
        {"2", "decimalSize", U::DEFAULT, {"decimalSize=3"}, {}},
        {"2", "decimalSize", U::TRUE_VALUE, {}, {"WARNING: The property 'decimalSize' is not a boolean value.  "
                                                 "Cannot assign the values true or false."}},
        {"2", "useGrouping", U::TRUE_VALUE, {"useGrouping=true"}, {}},
        {"2", "useGrouping", U::FALSE_VALUE, {"useGrouping=false"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.current) + " state " + std::to_string(row.state));
        // The fixture's sink gathers messages across rows, so it is emptied before each one to
        // compare that row's messages alone.
        m_sink->clear();
        Begin({Decimals(row.operand)}, row.current);
        // In some rows the operand does not have the current property, so it is put on the list by
        // hand. Otherwise the last check of the loop would pass without anything having been taken
        // off.
        service.AddPropertyToProcess(service.GetProperty(row.current));
        EXPECT_EQ(U(always, row.state, "", &service).Apply(), 1);  // also after a warning
        EXPECT_EQ(Result(), row.result);
        EXPECT_EQ(Logged(), row.logged);
        // The properties still to resolve are keyed by the CRC of their name, so the lookup has to
        // go through the same function.
        EXPECT_EQ(service.GetPropertiesToProcess().count(VOSKUtils::GetStringCrc(row.current)), 0u);
    }

    // The operand's own value object is stored, not a copy.
    Begin({Decimals("2")}, "decimalSize");
    U(always, U::OPERAND_VALUE, "", &service).Apply();
    // Addresses are compared because a copy holding the value 2 would pass a comparison by value.
    EXPECT_EQ(service.GetResultProperties().GetPropertyValue("decimalSize").get(),
              service.GetOperands()[0].GetPropertyValue("decimalSize").get());

    // An unmet condition changes nothing.
    Begin({Decimals("2")}, "decimalSize");
    // The operand has decimalSize, so the condition NOT_PRESENT fails and Apply answers 0. The
    // property stays on the list for a later transformation to decide.
    EXPECT_EQ(U(new UnaryCondition(Condition::NOT_PRESENT, &service), U::EMPTY, "", &service).Apply(), 0);
    EXPECT_EQ(Result(), Strings{});
    EXPECT_EQ(ToProcess(), Strings{"decimalSize"});

    // A property without a default ends the resolution when its default is asked for.
    HXException e = Raised([&] { U(always, U::DEFAULT, "useGrouping", &service).Apply(); });
    EXPECT_EQ(e.getErrorCode(), OVRAMsg::NO_DEFAULT_VALUE_CODE);
}

// The same checks for two operands. The minimum and the maximum need just one side: with
// decimalSize missing on the left, the minimum is the right's 5. They warn when both sides lack
// it, while LEFT and RIGHT warn as soon as their own side does.
TEST_F(TransformationTest, BinaryResultStates) {
    const ConditionPtr always = new BinaryPatternCondition(Condition::DONT_CARE, Condition::DONT_CARE, &service);
    const std::string minimumMissing = "WARNING: The property 'decimalSize' is not defined for either operand "
                                       "operand.  Cannot set a minimum value to the result.";
    const std::string maximumMissing = "WARNING: The property 'decimalSize' is not defined for either operand "
                                       "operand.  Cannot set a maximum value to the result.";
    struct Row {
        const char* left;
        const char* right;
        B::BinaryTransformationResult state;
        // Null covers three outcomes: the state stores nothing by design, the value is missing, or
        // the kind does not fit the state.
        const char* stored;  // the decimalSize stored, null for none
        std::string logged;
    } rows[] = {
        {"2", "5", B::NOT_PRESENT, nullptr, ""},
        {"2", "5", B::EMPTY, "0", ""},
        {"2", "5", B::LEFT, "2", ""},
        {"2", "5", B::RIGHT, "5", ""},
        {"2", "5", B::MINIMUM, "2", ""},
        {"2", "5", B::MAXIMUM, "5", ""},
        {"5", "2", B::MINIMUM, "2", ""},
        {"5", "2", B::MAXIMUM, "5", ""},
        {"2", "5", B::DEFAULT, "3", ""},
        {nullptr, "5", B::LEFT, nullptr,
         "WARNING: The property 'decimalSize' is not defined for the left hand operand.  Cannot copy its value into "
         "the result."},
        {"2", nullptr, B::RIGHT, nullptr,
         "WARNING: The property 'decimalSize' is not defined for the right hand operand.  Cannot copy its value "
         "into the result."},
        {nullptr, "5", B::MINIMUM, "5", ""},
        {"2", nullptr, B::MAXIMUM, "2", ""},
        {nullptr, nullptr, B::MINIMUM, nullptr, minimumMissing},
        {nullptr, nullptr, B::MAXIMUM, nullptr, maximumMissing},
        {"2", "5", B::TRUE_VALUE, nullptr,
         "WARNING: The property 'decimalSize' is not a boolean value.  Cannot assign the values true or false."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.left ? row.left : "-") + ", " + (row.right ? row.right : "-") + " state " +
                     std::to_string(row.state));
        m_sink->clear();
        Begin({Decimals(row.left), Decimals(row.right)}, "decimalSize");
        // When neither operand has decimalSize it would not be among the properties to resolve, so
        // it is added here to make the removal check below mean something.
        service.AddPropertyToProcess(service.GetProperty("decimalSize"));
        // The answer is 1 in the warning rows too: a transformation that could not store a value
        // still ends the work on the property.
        EXPECT_EQ(B(always, row.state, "", &service).Apply(), 1);
        EXPECT_EQ(Result(), row.stored ? Strings{std::string("decimalSize=") + row.stored} : Strings{});
        EXPECT_EQ(Logged(), row.logged.empty() ? Strings{} : Strings{row.logged});
        EXPECT_EQ(service.GetPropertiesToProcess().count(VOSKUtils::GetStringCrc("decimalSize")), 0u);
    }
}

// Only a transformation made by hand can carry a state the document has no word for.
TEST_F(TransformationTest, AStateWithoutMeaningIsABrokenInvariantOnceTheConditionHolds) {
    const ConditionPtr unaryHolds = new UnaryCondition(Condition::DONT_CARE, &service);
    const ConditionPtr binaryHolds = new BinaryPatternCondition(Condition::DONT_CARE, Condition::DONT_CARE, &service);
    Begin({Decimals("2")}, "decimalSize");
    // One number below the known states and one above them, so Apply has to reject both ends.
    for (int32_t state : {-1, 6}) {
        const auto unknown = static_cast<U::UnaryTransformationResult>(state);
        EXPECT_EQ(RaisingOperation(Raised([&] { U(unaryHolds, unknown, "", &service).Apply(); })),
                  "UnaryTransformation::Apply") << state;
        // The condition is looked at before the state, so an unknown state goes unnoticed as long
        // as the condition does not hold.
        EXPECT_EQ(U(new UnaryCondition(Condition::NOT_PRESENT, &service), unknown, "", &service).Apply(), 0);
    }
    Begin({Decimals("2"), Decimals("5")}, "decimalSize");
    for (int32_t state : {-1, 9}) {
        EXPECT_EQ(RaisingOperation(Raised([&] {
                      B(binaryHolds, static_cast<B::BinaryTransformationResult>(state), "", &service).Apply();
                  })),
                  "BinaryTransformation::Apply") << state;
    }
    // The error comes before any change: nothing was stored, and the property is still waiting to
    // be resolved.
    EXPECT_EQ(Result(), Strings{});
    EXPECT_EQ(ToProcess(), Strings{"decimalSize"});
}

// With equal values the answer cannot be told from the number, so the test compares which
// operand's object was stored. A change to the comparison inside the minimum or maximum, such as
// swapping its sides, would show up here.
TEST_F(TransformationTest, EqualValuesKeepTheLeftForTheMinimumAndTheRightForTheMaximum) {
    const ConditionPtr always = new BinaryPatternCondition(Condition::DONT_CARE, Condition::DONT_CARE, &service);
    Begin({Decimals("4"), Decimals("4")}, "decimalSize");
    const FormatPropertyValue* left = service.GetOperands()[0].GetPropertyValue("decimalSize").get();
    const FormatPropertyValue* right = service.GetOperands()[1].GetPropertyValue("decimalSize").get();
    B(always, B::MINIMUM, "", &service).Apply();
    EXPECT_EQ(service.GetResultProperties().GetPropertyValue("decimalSize").get(), left);
    // Applied without a new Begin. The property is already off the list, yet it is still the
    // current one, and the stored right-hand value replaces the left-hand one.
    B(always, B::MAXIMUM, "", &service).Apply();
    EXPECT_EQ(service.GetResultProperties().GetPropertyValue("decimalSize").get(), right);

    // Choosing a minimum needs an order, and a number and a text under one name have none. The
    // error raised by the comparison reaches the caller.
    Begin({Decimals("4"), Set({Text("decimalSize", "4")})}, "decimalSize");
    EXPECT_EQ(Raised([&] { B(always, B::MINIMUM, "", &service).Apply(); }).getErrorCode(),
              OVRAMsg::INTERNAL_ERROR_CODE);
}

TEST_F(TransformationTest, ATransformationNamingAnotherPropertyDecidesItAndLetsTheListGoOn) {
    const ConditionPtr always = new BinaryPatternCondition(Condition::DONT_CARE, Condition::DONT_CARE, &service);
    Begin({Decimals("2"), Typed("dateFormat")}, "decimalSize");
    // The first entry names formatType while decimalSize is the current property; the second has
    // no name and so decides decimalSize.
    const TransformationList list = {new B(always, B::DEFAULT, "formatType", &service),
                                     new B(always, B::DEFAULT, "", &service)};
    EXPECT_EQ(ToProcess(), (Strings{"decimalSize", "formatType"}));
    // The answer 0 means "the current property is not decided yet" and not "nothing happened":
    // formatType has been stored and taken off the list.
    EXPECT_EQ(list[0]->Apply(), 0);
    EXPECT_EQ(ToProcess(), Strings{"decimalSize"});
    // Walks the list from its start. The first entry decides formatType once more and answers 0,
    // so the walk goes on to the second, which decides decimalSize and ends it with 1.
    EXPECT_EQ(ApplyTransformations(list), 1);
    // Both values are defaults from the rules: the operands held 2 and dateFormat.
    EXPECT_EQ(Result(), (Strings{"decimalSize=3", "formatType=numberFormat"}));
    EXPECT_EQ(ToProcess(), Strings{});
}

// Storing a format type narrows two places at once: the values already stored and the properties
// still to resolve. For currencyFormat the stored percentScale goes away silently, while
// currencySymbol stays on the list; for percentFormat it is the other way round. A property the
// rules do not define is dropped with a warning.
TEST_F(TransformationTest, StoringAFormatTypeDropsWhatThatTypeDoesNotAllow) {
    const ConditionPtr always = new UnaryCondition(Condition::DONT_CARE, &service);
    struct Row {
        const char* formatType;
        Strings result;
        Strings toProcess;
    } rows[] = {
        {"currencyFormat", {"formatType=currencyFormat"}, {"currencySymbol", "decimalSize"}},
        {"percentFormat", {"formatType=percentFormat", "percentScale=1"}, {"decimalSize"}},
        {"dateformat", {"colour=red", "formatType=dateformat", "percentScale=1"}, {"currencySymbol", "decimalSize"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.formatType);
        m_sink->clear();
        Begin({Set({Text("formatType", row.formatType), Num("percentScale", 1), Text("currencySymbol", "$"),
                    Num("decimalSize", 2)})},
              "formatType");
        // Stores percentScale first, so that the narrowing finds something in the result to keep
        // or drop. The answer is 0 because formatType is the current property.
        EXPECT_EQ(U(always, U::OPERAND_VALUE, "percentScale", &service).Apply(), 0);
        // Put straight into the result, past the service's definitions, to have an undefined
        // property there.
        service.GetResultProperties().AddPropertyValue(Text("colour", "red"));
        // This step stores formatType and sets off the narrowing. The order matters: values stored
        // after it would not show what the narrowing removes.
        EXPECT_EQ(U(always, U::OPERAND_VALUE, "", &service).Apply(), 1);
        EXPECT_EQ(Result(), row.result);
        EXPECT_EQ(ToProcess(), row.toProcess);
        // A word that is no format type narrows nothing and warns about nothing.
        const bool narrowed = std::string(row.formatType) != "dateformat";
        EXPECT_EQ(Logged(), narrowed ? Strings{"WARNING: Unrecognized property 'colour' will not be included in "
                                               "the result."}
                                     : Strings{});
    }
}

TEST_F(TransformationTest, ABinaryTransformationOverOneOperandIsABrokenInvariantOnceItsConditionHolds) {
    Begin({Typed("currencyFormat")}, "decimalSize");
    // Looks at operand 0 alone, so it can hold although there is no second operand.
    const ConditionPtr holds = new ValueCondition(0, "formatType", "currencyFormat", &service);
    // LEFT would not use the right-hand value, but the error comes from fetching the right-hand
    // properties. A binary transformation therefore needs two operands for whatever state it has.
    EXPECT_EQ(RaisingOperation(Raised([&] { B(holds, B::LEFT, "", &service).Apply(); })),
              "FormattingService::GetRightHandProperties");
    const ConditionPtr fails = new ValueCondition(0, "formatType", "numberFormat", &service);
    // With the condition unmet the operands are not fetched, so the missing second one causes no
    // error.
    EXPECT_EQ(B(fails, B::LEFT, "", &service).Apply(), 0);
}

TEST_F(TransformationTest, CasesTryEveryHoldingCaseUntilOneDecides) {
    const ConditionPtr yes = new UnaryCondition(Condition::DONT_CARE, &service);
    // Fails because decimalSize is 2 in the operand and so not empty.
    const ConditionPtr no = new UnaryCondition(Condition::EMPTY, &service);
    Begin({Set({Num("decimalSize", 2), Text("unitOfMeasure", "kg"), Text("formatType", "numberFormat")})},
          "decimalSize");
    // The first holding case decides only unitOfMeasure; the unmet one would store the default.
    const std::vector<BRNSmartPointer<Case>> cases = {
        new Case(yes, {new U(yes, U::OPERAND_VALUE, "unitOfMeasure", &service)}),
        new Case(no, {new U(yes, U::DEFAULT, "", &service)}),
        new Case(yes, {new U(no, U::EMPTY, "", &service), new U(yes, U::OPERAND_VALUE, "", &service)}),
    };
    // The first case stores unitOfMeasure and answers 0, the second is skipped, and the third
    // passes over its unmet entry before copying decimalSize. The result holds 2 and not the
    // default 3, which shows that the skipped case did not run.
    EXPECT_EQ(CaseTransformation(cases, &service).Apply(), 1);
    EXPECT_EQ(Result(), (Strings{"decimalSize=2", "unitOfMeasure=kg"}));

    // No case decides: 0, and what the cases stored stays.
    Begin({Set({Num("decimalSize", 2), Text("unitOfMeasure", "kg")})}, "decimalSize");
    // Leaves out the third case, the one that decides decimalSize. A caller that gets 0 must
    // expect values of other properties in the result already.
    EXPECT_EQ(CaseTransformation({cases[0], cases[1]}, &service).Apply(), 0);
    EXPECT_EQ(Result(), Strings{"unitOfMeasure=kg"});
    EXPECT_EQ(ToProcess(), Strings{"decimalSize"});
}

// The position in the list is the rank, and the higher rank wins: in the first row numberFormat at
// index 5 beats dateFormat at index 2. On a tie the left operand wins. If one side has no format
// type, the other side's is taken; if both lack it, the answer is 0 and nothing is stored.
TEST_F(TypeTransformationTest, LaterInTheListWins) {
    struct Row {
        const std::vector<FormatType>& list;
        const char* left;
        const char* right;
        int32_t answer;
        const char* chosen;  // "left", "right" or null
    } rows[] = {
        {BUILT_IN, "numberFormat", "dateFormat", 1, "left"},
        {BUILT_IN, "currencyFormat", "numberFormat", 1, "right"},
        {BUILT_IN, "dateFormat", "percentFormat", 1, "right"},
        {MULTIPLICATION, "dateFormat", "constantFormat", 1, "left"},  // both rank first
        {MULTIPLICATION, "timeFormat", "dateFormat", 1, "left"},
        {MULTIPLICATION, "numberFormat", "currencyFormat", 1, "right"},
        {BUILT_IN, "timeFormat", "timeFormat", 1, "left"},
        {BUILT_IN, nullptr, "dateFormat", 1, "right"},
        {BUILT_IN, "dateFormat", nullptr, 1, "left"},
        {BUILT_IN, nullptr, nullptr, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.left ? row.left : "-") + ", " + (row.right ? row.right : "-"));
        Begin({Typed(row.left), Typed(row.right)}, "formatType");
        // Gives the list a second property, so the check at the end of the loop can show that
        // formatType alone was taken off. It works because the rules allow decimalSize for all the
        // types chosen in these rows.
        service.AddPropertyToProcess(service.GetProperty("decimalSize"));
        EXPECT_EQ(TypeTransformation(row.list, &service).Apply(), row.answer);
        const BRNSmartPointer<FormatPropertyValue> stored = service.GetResultProperties().GetPropertyValue("formatType");
        // Without a chosen side there is no operand value to compare with, so the row ends here.
        if (!row.chosen) {
            EXPECT_TRUE(stored.isNull());
            continue;
        }
        const size_t side = std::string(row.chosen) == "left" ? 0 : 1;
        // The address tells the sides apart even where both operands say timeFormat and their
        // texts are equal.
        EXPECT_EQ(stored.get(), service.GetOperands()[side].GetPropertyValue("formatType").get());
        EXPECT_EQ(ToProcess(), Strings{"decimalSize"});
    }
}

TEST_F(TypeTransformationTest, UnknownWordsAndOneOperand) {
    TypeTransformation type(BUILT_IN, &service);
    // With two operands the words have to be ranked, so a word in the wrong case is an error: it
    // is logged, nothing is stored, and the valid right-hand type is not taken in its place.
    Begin({Typed("numberformat"), Typed("numberFormat")}, "formatType");
    EXPECT_EQ(type.Apply(), 0);
    EXPECT_EQ(Logged(), Strings{"ERROR: Unknown format type 'numberformat'."});
    EXPECT_EQ(Result(), Strings{});

    // One operand's value is taken as it is, and so is the first of three.
    for (const std::vector<FormatPropertyValueList>& operands :
         {std::vector{Typed("numberformat")}, std::vector{Typed("numberformat"), Typed("dateFormat"), Typed(nullptr)}}) {
        // No ranking takes place for these operand counts, so the unknown word is neither checked
        // nor logged but passed on into the result.
        Begin(operands, "formatType");
        EXPECT_EQ(type.Apply(), 1);
        EXPECT_EQ(Result(), Strings{"formatType=numberformat"});
    }
    // A single operand without a format type leaves nothing to copy, so the property stays
    // undecided.
    Begin({Typed(nullptr)}, "formatType");
    EXPECT_EQ(type.Apply(), 0);
}

// A type transformation standing in another property's list stores the format type but
// never claims that property, so the list goes on and the property gets decided.
TEST_F(TypeTransformationTest, InAnotherPropertysListItDecidesOnlyTheFormatType) {
    Begin({Set({Text("formatType", "currencyFormat"), Num("decimalSize", 2), Num("percentScale", 1)})}, "decimalSize");
    // The second entry decides decimalSize by its default, which differs from the operand's 2, so
    // the final result shows which entry stored it.
    const TransformationList list = {new TypeTransformation(BUILT_IN, &service),
                                     new U(new UnaryCondition(Condition::DONT_CARE, &service), U::DEFAULT, "", &service)};
    // Answers 0 although it stored a value, because the current property is decimalSize.
    EXPECT_EQ(list[0]->Apply(), 0);
    EXPECT_EQ(Result(), Strings{"formatType=currencyFormat"});
    EXPECT_EQ(ToProcess(), Strings{"decimalSize"});  // percentScale dropped: currencies do not allow it
    // The type transformation runs a second time and stores the same type again, which does no
    // harm; the walk then reaches the default.
    EXPECT_EQ(ApplyTransformations(list), 1);
    EXPECT_EQ(Result(), (Strings{"decimalSize=3", "formatType=currencyFormat"}));
}

TEST_F(TypeTransformationTest, ReadsTypeTransformationElements) {
    // Goes from the XML text to the list of types, so the checks below see the order in which the
    // elements were written.
    auto list = [&](const char* xml) {
        return TypeTransformation::CreateTypeTransformation(Parse(xml), &service)->GetFormatTypeList();
    };
    EXPECT_EQ(list(R"(<typeTransformation><formatType typeName="constantFormat"/><formatType typeName="timeFormat"/>
                      <formatType typeName="dateFormat"/></typeTransformation>)"),
              (std::vector<FormatType>{CONSTANT_FORMAT, TIME_FORMAT, DATE_FORMAT}));
    // The second spelling gives the type in an xsi:type attribute. Naming a type twice is accepted
    // and both entries are kept, which also satisfies the minimum of two.
    EXPECT_EQ(list(R"(<transformation xsi:type="typeTransformation"><formatType typeName="numberFormat"/>
                      <formatType typeName="numberFormat"/></transformation>)"),
              (std::vector<FormatType>{NUMBER_FORMAT, NUMBER_FORMAT}));

    struct Row {
        const char* xml;
        // The id of the element expected in the exception. Too few types are reported on the
        // transformation itself, an unknown word on the formatType element that carries it.
        const char* offending;
    } rows[] = {
        {R"(<typeTransformation id="t"><formatType typeName="numberFormat"/></typeTransformation>)", "t"},
        // Only direct children count.
        {R"(<typeTransformation id="t"><formatType typeName="numberFormat"/>
             <x><formatType typeName="dateFormat"/></x></typeTransformation>)", "t"},
        {R"(<typeTransformation id="t"><formatType typeName="numberFormat"/><formatType id="f" typeName="money"/>
             </typeTransformation>)", "f"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xml);
        HXException e = Raised([&] { TypeTransformation::CreateTypeTransformation(Parse(row.xml), &service); });
        EXPECT_EQ(e.getErrorCode(), OVRAMsg::MALFORMED_RULES_CODE);
        EXPECT_EQ(e.GetDOM().getAttribute("id").toUtf8(), row.offending);
    }
    // The element has two good formatType children but announces another transformation type, so
    // the reader raises from its own operation. Whoever dispatches on the type has to pick the
    // matching reader.
    EXPECT_EQ(RaisingOperation(Raised([&] {
                  TypeTransformation::CreateTypeTransformation(Parse(R"(<transformation xsi:type="caseTransformation">
                      <formatType typeName="numberFormat"/><formatType typeName="dateFormat"/></transformation>)"),
                                                               &service);
              })),
              "TypeTransformation::CreateTypeTransformation");
}

TEST_F(TypeTransformationTest, ExpressionsApplyTheirOwnTypeTransformation) {
    // A null type transformation is allowed and means that the expression has none of its own.
    const Expression plain("Addition", " + ", nullptr);
    EXPECT_EQ(plain.HasTypeTransformation(), 0);
    // Callers have to ask HasTypeTransformation first: applying one that is not there raises
    // instead of answering 0.
    EXPECT_EQ(RaisingOperation(Raised([&] { plain.ApplyTypeTransformation(); })), "Expression::ApplyTypeTransformation");

    // The expression keeps the new type transformation, and its keyword comes back with the blanks
    // around it.
    const Expression product("Multiplication", " * ", new TypeTransformation(MULTIPLICATION, &service));
    EXPECT_EQ(product.HasTypeTransformation(), 1);
    EXPECT_EQ(product.GetMdxKeyword().toUtf8(), " * ");
    Begin({Typed("currencyFormat"), Typed("numberFormat")}, "formatType");
    // In this list currencyFormat at index 3 outranks numberFormat at index 2, so the left
    // operand's type is stored. With BUILT_IN the number format would have won.
    EXPECT_EQ(product.ApplyTypeTransformation(), 1);
    EXPECT_EQ(Result(), Strings{"formatType=currencyFormat"});
}
