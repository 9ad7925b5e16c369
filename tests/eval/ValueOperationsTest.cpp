// The value operations of the interpreter over an in-memory cube, in fragments written word
// by word: every operation with its operands in program order and the exact result, the
// null rules under each null-propagation mode, comparisons across the result types with
// incomparable and overflow operands, the short-cut word, member properties of each
// reference form, member identity and ancestry, and the errors of bad programs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemDimension.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/QueryFixtures.h"
#include "support/ConnectedModel.h"
#include "support/ProgramBuilder.h"
#include "support/RaisedError.h"

namespace {

//! The name of the shelf property, which a property keeps by reference.
const I18NString SHELF_NAME("Shelf");

//! An adapter's own default property: a fixed text, remembering the members it was asked for.
class ShelfProperty : public OVRADefaultProperty {
public:
    // The base class is given the namespace-level name, which outlives each property object; a
    // temporary string would not.
    ShelfProperty() : OVRADefaultProperty(SHELF_NAME, nullptr, BRNDB_STRING, BRNDB_STRING, 1, 1) {}
    // The member is noted before the result is made, so a test can tell that this property was
    // asked and not another one that happens to give the same text.
    BRNSmartPointer<OVRAResult> Evaluate(BRNSmartPointer<OVRAMember> member) override {
        asked.push_back(member.get());
        return BRNSmartPointer<OVRAResult>(new OVRAStringResult(member->Connection(), I18NString("top shelf")));
    }
    // In the order of the calls, with repeats kept, so an unexpected second evaluation would show.
    std::vector<OVRAMember*> asked;
};

//! An in-memory connection whose default property 3 is the shelf; it knows no other index.
class ShelfConnection : public MemConnection {
public:
    // The pointer is to the connection's own member, so a caller must not delete it. The using
    // declaration after it keeps the base class's other overloads visible, which this override
    // would hide.
    OVRADefaultProperty* GetDefaultProperty(unsigned int index) override { return index == 3 ? &shelf : nullptr; }
    using MemConnection::GetDefaultProperty;
    ShelfProperty shelf;
};

//! An in-memory query that reads its options as a request would give them.
class OptionsQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::ReadOptions;
};

// Fixture for program fragments. The small helpers turn operands and operations into words, Join
// strings them together, Run appends them to the query's program and evaluates them, and Show
// turns the result into the text the tables expect. ExpectClean then checks that the run left
// nothing on the query's stacks, which matters because one query serves all cases of a test.
class ValueOperations : public ::testing::Test {
protected:
    // Colour is defined on the item level and set for tea alone, so the property tests have a
    // member with a value and members of a level without the property.
    ValueOperations() {
        connectedtest::Connect(connection, "en_US");
        build.AddProperty(item, "Colour", BRNDB_STRING);
        build.SetProperty(tea, "Colour", "green");
        query.SetCube(cube);
        query.SetBufferError(1);
    }

    //! Sets the null-propagation mode through the request option.
    void SetMode(int mode) {
        // The array is indexed by the mode, so `mode` must be 0, 1 or 2; nothing checks this
        // before the access.
        const uint32_t words[] = {OVRAStr::NullPropagationWordA, OVRAStr::NullPropagationWordB,
                                  OVRAStr::NullPropagationWordC};
        const std::string xml = "<Execute><Query/><" + querytest::word(OVRAStr::NullPropagationOption) + " " +
                                querytest::word(OVRAStr::ValueAttr) + "=\"" + querytest::word(words[mode]) +
                                "\"/></Execute>";
        BRNIDOM_Parser parser;
        // A failed ASSERT leaves only this method, not the calling test, which would go on in the
        // mode it had before.
        ASSERT_NE(parser.parse(xml.data(), xml.size()), 0);
        query.ReadOptions(parser.getDocument().getDocumentElement());
        // Reads the mode back, so an option the query did not recognise fails here and not later
        // as a table of wrong results.
        ASSERT_EQ(query.GetNullPropagationMode(), mode);
    }

    // Puts the element in a smart pointer and answers the number the query gives it, which is the
    // operand word that follows the operand's code. Callers can therefore pass a newly made object
    // and not delete it.
    uint32_t Element(OVRAElement* element) { return query.AddQueryElement(BRNSmartPointer<OVRAElement>(element)); }
    // The value is the unscaled number and `scale` counts its decimals: Int(20, 1) is 2.0 and
    // compares equal to Int(2).
    Words Int(int value, int scale = 0) {
        return {OP_integer, Element(new OVRANumericResult(&connection, value, scale))};
    }
    Words Num(double value) { return {OP_float, Element(new OVRANumericResult(&connection, value))}; }
    Words Text(const char* text) { return {OP_string, Element(new OVRAStringResult(&connection, I18NString(text)))}; }
    // The whole part is the day as yyyymmdd and the fraction is the part of the day: 20240102.5 is
    // noon on 2 January 2024.
    Words Datetime(double value, BRNDBDatatype type = BRNDB_DATETIME) {
        return {OP_datetime, Element(new OVRADatetimeResult(&connection, value, type))};
    }
    // Dates, intervals, times and datetimes share one operand code; the type of the result behind
    // the element number tells them apart when an operation reads them.
    Words Date(double yyyymmdd) { return {OP_datetime, Element(new OVRADateResult(&connection, yyyymmdd))}; }
    Words DTInterval(double days) { return {OP_datetime, Element(new OVRADTIntervalResult(&connection, days))}; }
    Words Time(int hhmmss) { return {OP_datetime, Element(new OVRATimeResult(&connection, hhmmss))}; }
    Words Member(OVRAMember* member) { return {OP_memberElement, Element(member)}; }
    // Here the operand word is the state itself and not the number of an element, so nothing is
    // added to the query.
    static Words State(uint32_t state) { return {OP_state, state}; }
    //! The operation's code with its CellQueryFlag word when it takes one.
    static Words Op(uint32_t code, uint32_t cellQueryFlag = 0) {
        // For an operation whose table entry has no further word, the flag argument is dropped
        // without notice. Adding it anyway would make the interpreter read the flag as the next
        // operation.
        if (OpcodeTable[code].words == 1) return {code, cellQueryFlag};
        return {code};
    }

    //! Runs `words` followed by a return.
    BRNSmartPointer<OVRAResult> Run(const Words& words, int shortCut = 0) {
        // Every run appends to the same program and starts at the position where its own words
        // begin, so earlier fragments stay in place but are not executed again.
        const uint64_t at = AddCode(query, words);
        // Without this the interpreter would have no end to the fragment, which is the last code
        // in the program.
        query.AddCode(OP_return);
        return query.EvaluateResult(at, shortCut);
    }

    //! A result as the tables write it: the connection's shared results in capitals (true and
    //! false for the one and zero results), any other state by name, texts quoted, numbers bare.
    std::string Show(const BRNSmartPointer<OVRAResult>& result) {
        // The shared results are recognised by address, before any look at state or value. This
        // order keeps apart the shared null, shown as NULL, from a new null result, shown as null,
        // and the shared one, shown as true, from a computed 1, shown as 1.
        const OVRAResult* r = result.get();
        if (r == connection.NullResult().get()) return "NULL";
        if (r == connection.ErrorResult().get()) return "ERROR";
        if (r == connection.OverflowResult().get()) return "OVERFLOW";
        if (r == connection.DivByZeroResult().get()) return "DIV0";
        if (r == connection.OneResult().get()) return "true";
        if (r == connection.ZeroResult().get()) return "false";
        // Results without a usable value are named here, so the code below reads values only from
        // results in the state RESULT_OK.
        switch (result->GetState()) {
            case RESULT_OK: break;
            case RESULT_NULL: return "null";
            case RESULT_NOT_APPLICABLE: return "n/a";
            case RESULT_OVERFLOW: return "overflow";
            case RESULT_ERROR: return "error";
            default: return "state " + std::to_string(result->GetState());
        }
        if (result->GetResultType() == BRNDB_STRING) {
            I18NString text;
            result->GetValue(text);
            return "'" + text.toUtf8() + "'";
        }
        // Tested before the numeric branch, so a datetime is shown as a date and time and not as a
        // plain number.
        if (result->GetResultType() == BRNDB_DATETIME || result->GetResultType() == BRNDB_DATETIME_TZ) {
            char buffer[OVRAResult::DUMP_BUFFER_SIZE];
            return result->Dump(buffer);
        }
        // Twelve significant digits hide the last binary digits of a double, so a rounding to 2.35
        // is shown as 2.35.
        if (result->IsNumeric()) {
            double value = 0;
            result->GetValue(value);
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.12g", value);
            return buffer;
        }
        // A type no branch covers gives a text no table expects, so the case fails and names the
        // type.
        return "type " + std::to_string(result->GetResultType());
    }

    //! The query as every run must leave it, with nothing reported.
    void ExpectClean(const char* name) {
        // EXPECT and not ASSERT, so all three are reported together. An element left on the stack
        // by one case would become an operand of a later one.
        EXPECT_EQ(query.GetElementStackHeight(), 0u) << name;
        EXPECT_EQ(query.GetEvaluationDepth(), 0u) << name;
        EXPECT_TRUE(query.GetMessageRecords().empty()) << name;
    }

    connectedtest::FormattingToolkit toolkit;  // first: it outlives the connection
    // The members from here on are initialized in the order of declaration and each uses earlier
    // ones: the cube needs the connection, the builder the cube, and the levels and members the
    // builder. Reordering them would use pointers before they are set.
    ShelfConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
    MemBuilder build{cube};
    MemDimension* product = build.AddDimension("Product");
    MemHierarchy* products = build.AddHierarchy(product, "Products");
    MemLevel* family = build.AddLevel(products, "Family");
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* drinks = build.AddMember(family, "Drinks");
    MemMember* tea = build.AddMember(item, "Tea", drinks);
    MemMember* coffee = build.AddMember(item, "Coffee", drinks);
    // A parent-child hierarchy has its ancestry in the members themselves, here boss above clerk,
    // whereas drinks and tea are related across two levels. The ancestry test covers both kinds.
    MemHierarchy* staff = build.AddHierarchy(build.AddDimension("Staff"), "Staff", MEM_PARENT_CHILD);
    MemMember* boss = build.AddMember(staff, "Boss");
    MemMember* clerk = build.AddMember(staff, "Clerk", boss);
    // Declared last and so destroyed first, while the connection and the cube it refers to still
    // exist.
    OptionsQuery query{&connection};
};

// Unequal operands show the order: 7 and 2 under minus give 5, so the operand written first is the
// left one. The same holds for contains, where "abc" with "b" gives 1 and the reverse gives 0.
TEST_F(ValueOperations, EachOperationTakesItsOperandsInProgramOrder) {
    struct Case {
        const char* name;
        Words words;
        const char* expected;
    };
    // Logic operations and isEmpty answer the shared true and false, while the text tests answer
    // new numbers 1 and 0. Only the number 1 counts as true, so 2 and 1 give false, and so does
    // the negation of a text. In the first chain 2 plus 3 is 5, times 4 is 20, which equals 20,
    // and two negations leave true. Its flag of 1 has no effect, because these runs have no short
    // cut.
    const std::vector<Case> cases = {
        {"plus", Join({Int(2), Num(3.5), Op(OP_plus)}), "5.5"},
        {"minus", Join({Int(7), Int(2), Op(OP_minus)}), "5"},
        {"times", Join({Int(3), Num(-4), Op(OP_times)}), "-12"},
        {"divide", Join({Int(8), Int(2), Op(OP_divide)}), "4"},
        {"divide by zero", Join({Int(8), Int(0), Op(OP_divide)}), "DIV0"},
        {"power", Join({Int(2), Int(10), Op(OP_power)}), "1024"},
        {"an overflow", Join({Num(1e308), Int(10), Op(OP_times)}), "OVERFLOW"},
        {"concat", Join({Text("ab"), Text("cd"), Op(OP_concat)}), "'abcd'"},
        {"contains", Join({Text("abc"), Text("b"), Op(OP_contains)}), "1"},
        {"contains the other way", Join({Text("b"), Text("abc"), Op(OP_contains)}), "0"},
        {"starsWith", Join({Text("abc"), Text("ab"), Op(OP_startsWith)}), "1"},
        {"endsWith", Join({Text("abc"), Text("ab"), Op(OP_endsWith)}), "0"},
        {"toUpper", Join({Text("abc"), Op(OP_toUpper)}), "'ABC'"},
        {"toLower", Join({Text("AbC"), Op(OP_toLower)}), "'abc'"},
        {"round", Join({Num(2.345), Int(2), Op(OP_round)}), "2.35"},
        {"round to hundreds", Join({Int(1250), Int(-2), Op(OP_round)}), "1300"},
        {"roundUp", Join({Num(2.341), Int(2), Op(OP_roundUp)}), "2.35"},
        {"roundDown", Join({Num(2.349), Int(2), Op(OP_roundDown)}), "2.34"},
        {"a number outside the function's domain", Join({Int(2), Op(OP_arcsin)}), "ERROR"},
        {"a text where a number is expected", Join({Text("4"), Op(OP_sqrt)}), "ERROR"},
        {"isEmpty of null", Join({State(RESULT_NULL), Op(OP_isEmpty)}), "true"},
        {"isEmpty of n/a", Join({State(RESULT_NOT_APPLICABLE), Op(OP_isEmpty)}), "true"},
        {"isEmpty of zero", Join({Int(0), Op(OP_isEmpty)}), "false"},
        {"isEmpty of the empty text", Join({Text(""), Op(OP_isEmpty)}), "false"},
        {"isEmpty of an error", Join({State(RESULT_ERROR), Op(OP_isEmpty)}), "false"},
        {"and", Join({Int(1), Int(1), Op(OP_and)}), "true"},
        {"and with false", Join({Int(1), Int(0), Op(OP_and)}), "false"},
        {"and with 2, which is not true", Join({Int(2), Int(1), Op(OP_and)}), "false"},
        {"or", Join({Int(0), Int(1), Op(OP_or)}), "true"},
        {"or of false", Join({Int(0), Int(0), Op(OP_or)}), "false"},
        {"xor", Join({Int(0), Int(1), Op(OP_xor)}), "true"},
        {"xor of two trues", Join({Int(1), Int(1), Op(OP_xor)}), "false"},
        {"not", Join({Int(0), Op(OP_not)}), "true"},
        {"not of true", Join({Num(1.0), Op(OP_not)}), "false"},
        {"not of a text", Join({Text("0"), Op(OP_not)}), "false"},
        // Operations one after another: each goes on at the word after its own.
        {"a chain", Join({Int(2), Int(3), Op(OP_plus, 1), Int(4), Op(OP_times, 1), Int(20), Op(OP_eq),
                          Op(OP_not), Op(OP_not)}),
         "true"},
        {"a chain of texts", Join({Text("ab"), Op(OP_toUpper), Text("cd"), Op(OP_concat), Op(OP_toLower)}), "'abcd'"},
    };
    // All cases run in one query, so a case also shows that those before it left nothing behind.
    for (const Case& c : cases) {
        EXPECT_EQ(Show(Run(c.words)), c.expected) << c.name;
        ExpectClean(c.name);
    }
}

// Each function is compared with the standard library's, so two codes exchanged in the interpreter
// would give the wrong number for both.
TEST_F(ValueOperations, EveryFunctionCodeComputesItsOwnFunction) {
    struct Case {
        uint32_t code;
        double argument;
        double expected;
    };
    // One half lies in the domain of every function in the table, the inverse ones, the logarithms
    // and the root included. For abs the argument is negated, since abs of 0.5 would equal its
    // argument and prove nothing.
    const double x = 0.5;
    const Case cases[] = {
        {OP_tanhyp, x, std::tanh(x)}, {OP_coshyp, x, std::cosh(x)},   {OP_sinhyp, x, std::sinh(x)},
        {OP_tan, x, std::tan(x)},     {OP_cos, x, std::cos(x)},       {OP_sin, x, std::sin(x)},
        {OP_arctan, x, std::atan(x)}, {OP_arccos, x, std::acos(x)},   {OP_arcsin, x, std::asin(x)},
        {OP_log10, x, std::log10(x)}, {OP_ln, x, std::log(x)},        {OP_exp, x, std::exp(x)},
        {OP_sqrt, x, std::sqrt(x)},   {OP_abs, -x, x},
    };
    // Ties the number of rows to the range of codes from OP_tanhyp to OP_abs, so a code added
    // within it stops the build until it has a row. It counts the rows but does not check that
    // their codes differ.
    static_assert(std::size(cases) == OP_abs - OP_tanhyp + 1);
    for (const Case& c : cases) {
        BRNSmartPointer<OVRAResult> result = Run(Join({Num(c.argument), Op(c.code)}));
        // Stops the test at a result without a value, since reading a number from it below would
        // be meaningless.
        ASSERT_EQ(result->GetState(), RESULT_OK) << OpcodeTable[c.code].mnemonic;
        double value = 0;
        result->GetValue(value);
        // The tolerance allows for a difference in the last bits of a double and for nothing a
        // wrong function could give.
        EXPECT_NEAR(value, c.expected, 1e-15) << OpcodeTable[c.code].mnemonic;
        ExpectClean(OpcodeTable[c.code].mnemonic);
    }
}

// The same fragments run in all three modes. An entry of NULL means a rule answered with the
// connection's shared null; null in small letters means the operation was computed and its own
// result was null.
TEST_F(ValueOperations, NullRulesByPropagationMode) {
    struct Case {
        const char* rule;
        const char* name;
        Words words;
        // Indexed by the mode, so the order of the three texts must be that of the modes.
        std::array<const char*, 3> expected;  // modes 0, 1, 2
    };
    // Null and not applicable are separate states, and the rules differ in whether they treat the
    // second like the first, so most groups test both.
    const Words null = State(RESULT_NULL), na = State(RESULT_NOT_APPLICABLE);
    // In mode 0 a missing operand of plus or minus counts as nothing, so null plus 5 is 5, but it
    // makes power and round an error. Where a comparison is computed, null behaves like 0 beside a
    // number: it equals 0, and 5 is greater. In the text tests it behaves like the empty text,
    // with which "abc" ends but which does not contain "b".
    const std::vector<Case> cases = {
        // E2: a missing operand makes the arithmetic null unless the mode is 0.
        {"E2", "null plus 5", Join({null, Int(5), Op(OP_plus)}), {"5", "NULL", "NULL"}},
        {"E2", "5 minus n/a", Join({Int(5), na, Op(OP_minus)}), {"5", "NULL", "NULL"}},
        {"E2", "zero times 5", Join({Int(0), Int(5), Op(OP_times)}), {"0", "0", "0"}},
        {"E2", "a text plus null", Join({Text("a"), null, Op(OP_plus)}), {"ERROR", "NULL", "NULL"}},
        {"E2", "null divided by null", Join({null, null, Op(OP_divide)}), {"null", "NULL", "NULL"}},
        {"E2", "a datetime plus null", Join({Datetime(20240102.5), null, Op(OP_plus)}),
         {"2024/01/02 12:00:00.000", "NULL", "NULL"}},
        {"E2", "2 to the power null", Join({Int(2), null, Op(OP_power)}), {"ERROR", "NULL", "NULL"}},
        // E1: only the first operand is tested, also by the roundings.
        {"E1", "sqrt of n/a", Join({na, Op(OP_sqrt)}), {"n/a", "NULL", "NULL"}},
        {"E1", "abs of null", Join({null, Op(OP_abs)}), {"null", "NULL", "NULL"}},
        {"E1", "round of null", Join({null, Int(2), Op(OP_round)}), {"ERROR", "NULL", "NULL"}},
        {"E1", "round with null digits", Join({Num(2.345), null, Op(OP_round)}), {"ERROR", "ERROR", "ERROR"}},
        // U: only null, not n/a.
        {"U", "toUpper of n/a", Join({na, Op(OP_toUpper)}), {"n/a", "n/a", "n/a"}},
        {"U", "toLower of null", Join({null, Op(OP_toLower)}), {"null", "NULL", "NULL"}},
        // N: only null.
        {"N", "not null", Join({null, Op(OP_not)}), {"false", "NULL", "NULL"}},
        {"N", "not n/a", Join({na, Op(OP_not)}), {"false", "false", "false"}},
        // T: a null operand of a text test, in mode 1 only.
        {"T", "contains with null", Join({null, Text("b"), Op(OP_contains)}), {"0", "NULL", "0"}},
        {"T", "endsWith null", Join({Text("abc"), null, Op(OP_endsWith)}), {"1", "NULL", "1"}},
        {"T", "starsWith with n/a", Join({na, Text("a"), Op(OP_startsWith)}), {"0", "0", "0"}},
        // CMP: a null operand of a comparison, in mode 1 only; else compared as an empty value.
        {"CMP", "null eq 5", Join({null, Int(5), Op(OP_eq)}), {"false", "NULL", "false"}},
        {"CMP", "null eq 0", Join({null, Int(0), Op(OP_eq)}), {"true", "NULL", "true"}},
        {"CMP", "5 gt null", Join({Int(5), null, Op(OP_gt)}), {"true", "NULL", "true"}},
        {"CMP", "null ne null", Join({null, null, Op(OP_ne)}), {"false", "NULL", "false"}},
        {"CMP", "null le a text", Join({null, Text("a"), Op(OP_le)}), {"false", "NULL", "false"}},
        {"CMP", "n/a eq 0", Join({na, Int(0), Op(OP_eq)}), {"true", "true", "true"}},
        {"CMP", "a datetime lt null", Join({Datetime(20240102), null, Op(OP_lt)}), {"false", "NULL", "false"}},
        // LOG: null beside null or beside true is null; beside anything else it is computed.
        {"LOG", "null and true", Join({null, Int(1), Op(OP_and)}), {"false", "NULL", "NULL"}},
        {"LOG", "true and null", Join({Num(1.0), null, Op(OP_and)}), {"false", "NULL", "NULL"}},
        {"LOG", "null and null", Join({null, null, Op(OP_and)}), {"false", "NULL", "NULL"}},
        {"LOG", "null or true", Join({null, Int(1), Op(OP_or)}), {"false", "NULL", "NULL"}},
        {"LOG", "true xor null", Join({Int(1), null, Op(OP_xor)}), {"false", "NULL", "NULL"}},
        {"LOG", "null and false", Join({null, Int(0), Op(OP_and)}), {"false", "false", "false"}},
        {"LOG", "false or null", Join({Int(0), null, Op(OP_or)}), {"false", "false", "false"}},
        {"LOG", "null or 2", Join({null, Int(2), Op(OP_or)}), {"false", "false", "false"}},
        {"LOG", "null and a text", Join({null, Text("1"), Op(OP_and)}), {"false", "false", "false"}},
        {"LOG", "a text or null", Join({Text("1"), null, Op(OP_or)}), {"false", "false", "false"}},
        {"LOG", "n/a and true", Join({na, Int(1), Op(OP_and)}), {"false", "false", "false"}},
        // No rule: emptiness and concatenation are never propagated.
        {"-", "isEmpty of null", Join({null, Op(OP_isEmpty)}), {"true", "true", "true"}},
        {"-", "concat of null and a text", Join({null, Text("b"), Op(OP_concat)}), {"'b'", "'b'", "'b'"}},
    };
    // The mode is set once and holds for the whole table. The operand words are built once before
    // the loop and run again in each mode, so the element numbers in them stay valid for the life
    // of the query.
    for (int mode : {0, 1, 2}) {
        SetMode(mode);
        for (const Case& c : cases) {
            EXPECT_EQ(Show(Run(c.words)), c.expected[mode]) << c.rule << ": " << c.name << " in mode " << mode;
            ExpectClean(c.name);
        }
    }
}

// Each pair goes through all six comparisons, so answers that contradict each other, such as equal
// but not less or equal, would show in the pattern.
TEST_F(ValueOperations, ComparisonsAcrossResultTypes) {
    struct Case {
        const char* name;
        Words a;
        Words b;
        // One digit per comparison, 1 for true. An equal pair gives 100101, a greater left side
        // 011100, a smaller one 010011, and an incomparable pair 010000, where only "not equal" is
        // true.
        const char* answers;  // eq ne gt ge lt le
    };
    // Incomparable pairs are tried with a text on either side, since the left operand's type may
    // choose the way to compare. A date beside 3 is compared by its number 20240102 and so is
    // greater.
    const std::vector<Case> cases = {
        {"equal integers", Int(2), Int(20, 1), "100101"},
        {"an integer below a double", Int(2), Num(2.5), "010011"},
        {"a double above an integer", Num(2.5), Int(2), "011100"},
        {"texts by the collator", Text("b"), Text("a"), "011100"},
        {"a text beside a number is incomparable", Text("2"), Int(2), "010000"},
        {"a number beside a text is incomparable", Int(2), Text("2"), "010000"},
        {"a datetime and the same with a time zone", Datetime(20240102.5), Datetime(20240102.5, BRNDB_DATETIME_TZ),
         "100101"},
        {"a datetime with a time zone before a datetime", Datetime(20240102, BRNDB_DATETIME_TZ),
         Datetime(20240103), "010011"},
        {"a datetime beside a date is incomparable", Datetime(20240102), Date(20240102), "010000"},
        {"a datetime beside a text is incomparable", Datetime(20240102), Text("2024-01-02"), "010000"},
        {"a datetime with a time zone beside a text is incomparable", Datetime(20240102, BRNDB_DATETIME_TZ),
         Text("x"), "010000"},
        {"a date is compared as its number", Date(20240102), Int(3), "011100"},
        {"a day-time interval is compared as its days", DTInterval(1.5), Num(1.5), "100101"},
        {"two times", Time(120000), Time(130000), "010011"},
        {"an error sorts after a number", State(RESULT_ERROR), Int(2), "011100"},
    };
    // The order must be that of the digits in `answers`.
    const uint32_t codes[] = {OP_eq, OP_ne, OP_gt, OP_ge, OP_lt, OP_le};
    for (const Case& c : cases) {
        std::string answers;
        for (uint32_t code : codes) {
            const std::string shown = Show(Run(Join({c.a, c.b, Op(code)})));
            // Any other result is put in parentheses with its text, so a null shows as (NULL) and
            // cannot pass for a digit.
            answers += shown == "true" ? "1" : shown == "false" ? "0" : "(" + shown + ")";
        }
        EXPECT_EQ(answers, c.answers) << c.name;
        ExpectClean(c.name);
    }

    // Types the result comparison cannot order raise its error, which passes through.
    const std::vector<Case> raising = {
        {"a time beside a number", Time(120000), Int(2), ""},
        {"a datetime with a time zone beside a date", Datetime(20240102, BRNDB_DATETIME_TZ), Date(20240102), ""},
    };
    // These rows leave `answers` empty, because the comparison raises an error before it has an
    // answer.
    for (const Case& c : raising) {
        // Only one comparison is run, as the error comes from ordering the two types.
        const Raised raised = RaisedBy([&] { Run(Join({c.a, c.b, Op(OP_lt)})); });
        EXPECT_EQ(raised.code, OVRAMsg::INCOMPARABLE_VALUES_CODE) << c.name;
        EXPECT_EQ(raised.message, 0x99d7bb56u) << c.name;
        // The error leaves the evaluation halfway, so this checks that the operands and the
        // evaluation depth were cleared on the way out.
        ExpectClean(c.name);
    }
}

// An overflow is passed on instead of being compared, so the result is neither true nor false,
// whatever the mode and the other operand.
TEST_F(ValueOperations, AnOverflowOperandIsTheComparisonsAnswer) {
    // Two separate objects instead of the connection's shared overflow result, so that comparing
    // addresses tells which operand was answered.
    OVRAResult* first = new OVRAEmptyResult(&connection, RESULT_OVERFLOW);
    OVRAResult* second = new OVRAEmptyResult(&connection, RESULT_OVERFLOW);
    // The operand code for integers is used for a result that holds no number; what counts is the
    // element its word refers to.
    const Words a = {OP_integer, Element(first)}, b = {OP_integer, Element(second)};
    // Mode 1 matters most here: it would otherwise make every comparison with a null operand null.
    for (int mode : {0, 1, 2}) {
        SetMode(mode);
        for (uint32_t code : {OP_eq, OP_ne, OP_gt, OP_ge, OP_lt, OP_le}) {
            // Before the null rule, and the left one first.
            EXPECT_EQ(Run(Join({a, State(RESULT_NULL), Op(code)})).get(), first) << code;
            // The overflow is the second operand here, so a null first operand must not settle the
            // answer before the second is examined.
            EXPECT_EQ(Run(Join({State(RESULT_NULL), b, Op(code)})).get(), second) << code;
            EXPECT_EQ(Run(Join({a, b, Op(code)})).get(), first) << code;
            // 1e308 times 10 exceeds the range of a double, so the overflow is made by the program
            // itself. The text beside it would otherwise be incomparable and give false or true.
            EXPECT_EQ(Show(Run(Join({Num(1e308), Int(10), Op(OP_times), Text("x"), Op(code)}))), "OVERFLOW") << code;
        }
    }
    ExpectClean("overflow");
}

// The short cut needs both the word 1 after the operation and a run started with the short cut.
// Then 2 plus 3 gives 1 and not 5; with either missing, or with the word 2, the sum is computed.
TEST_F(ValueOperations, TheShortCutWordNeedsTheFlagAndTheRunsShortCut) {
    // While the zero check suppresses null cells only, a short-cut value is a new 1 at once.
    query.SetZeroCheckSuppressFlags(1);
    struct Case {
        const char* name;
        Words words;
        // Passed on to EvaluateResult by Run; the flag in the operation's own word is separate
        // from it.
        int shortCut;
        const char* expected;
    };
    // The expected "1" is a new number, not the shared one result, which would show as true.
    // Operations without a flag word, such as concat, have nowhere to ask for the short cut and
    // are computed. The last row sets no mode, so it relies on the query's default mode making
    // plus with a null operand null.
    const std::vector<Case> cases = {
        {"plus with flag and short cut", Join({Int(2), Int(3), Op(OP_plus, 1)}), 1, "1"},
        {"plus without the flag", Join({Int(2), Int(3), Op(OP_plus, 0)}), 1, "5"},
        {"plus without the run's short cut", Join({Int(2), Int(3), Op(OP_plus, 1)}), 0, "5"},
        {"a flag other than 1", Join({Int(2), Int(3), Op(OP_plus, 2)}), 1, "5"},
        {"sqrt", Join({Int(16), Op(OP_sqrt, 1)}), 1, "1"},
        {"round", Join({Num(2.345), Int(2), Op(OP_round, 1)}), 1, "1"},
        {"concat never", Join({Text("a"), Text("b"), Op(OP_concat)}), 1, "'ab'"},
        {"toUpper never", Join({Text("a"), Op(OP_toUpper)}), 1, "'A'"},
        {"the null rule first", Join({State(RESULT_NULL), Int(3), Op(OP_plus, 1)}), 1, "NULL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(Run(c.words, c.shortCut)), c.expected) << c.name;
        ExpectClean(c.name);
    }
}

// A property is named in the program by words after the operation, and each kind of property has
// its own form. A property that does not exist, or that does not apply to the member, gives the
// shared null and no error.
TEST_F(ValueOperations, PropertyValuesOfEachReferenceForm) {
    OVRADimensionProperty* colour = product->GetProperty("Colour", 0);
    ASSERT_NE(colour, nullptr);
    // The dimension property spans levels and the level property belongs to one. Colour was added
    // to the item level alone, so the first level property is that of items.
    OVRALevelProperty* itemColour = colour->GetLevelPropertyList().front();
    struct Case {
        const char* name;
        OVRAMember* member;
        Words reference;  // empty: the property's own encoding
        // Null when `reference` spells out the words by hand; otherwise its own Encode writes
        // them, so the test also checks that the encoder and the interpreter agree.
        OVRAProperty* property;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a built-in default property", tea, {}, OVRACommon::GetDefaultProperty(0),
         "'[Product].[Products].[Drinks].[Tea]'"},
        {"another built-in default property", coffee, {}, OVRACommon::GetDefaultProperty(1), "'Coffee'"},
        {"a default property of the connection", tea, {OP_providerDefaultProperty, 3}, nullptr, "'top shelf'"},
        {"an index the connection has no property of", tea, {OP_providerDefaultProperty, 4}, nullptr, "NULL"},
        {"a dimension property", tea, {}, colour, "'green'"},
        {"a dimension property its level has not", drinks, {}, colour, "NULL"},
        {"a dimension property of another dimension", boss, {}, colour, "NULL"},
        {"a level property", tea, {}, itemColour, "'green'"},
    };
    for (const Case& c : cases) {
        // The start is taken before any word is added. Run cannot be used, because Encode writes
        // straight into the query's program and not into a list of words.
        const uint64_t at = query.GetProgram().Size();
        for (uint32_t word : Join({Member(c.member), {OP_propertyValue}, c.reference})) query.AddCode(word);
        // Must come directly after the operation's word, since the interpreter reads the reference
        // from there, and before the return.
        if (c.property) c.property->Encode(&query);
        query.AddCode(OP_return);
        EXPECT_EQ(Show(query.EvaluateResult(at, 0)), c.expected) << c.name;
        ExpectClean(c.name);
    }
    // Only the row with index 3 reaches the shelf property, and once. For index 4 the connection
    // answers null, so there is no property to ask.
    EXPECT_EQ(connection.shelf.asked, (std::vector<OVRAMember*>{tea}));
}

// The first operand is the supposed ancestor. The relation is strict: tea is not its own ancestor,
// and neither a child nor a sibling counts.
TEST_F(ValueOperations, IsAndIsAncestor) {
    struct Case {
        uint32_t code;
        OVRAMember* a;
        OVRAMember* b;
        const char* expected;
    };
    // Each ancestry is tried in both directions, so operands taken in the wrong order would fail
    // in both hierarchies.
    const Case cases[] = {
        {OP_is, tea, tea, "true"},
        {OP_is, tea, coffee, "false"},
        {OP_is, drinks, tea, "false"},
        {OP_isAncestor, drinks, tea, "true"},
        {OP_isAncestor, tea, drinks, "false"},
        {OP_isAncestor, tea, tea, "false"},
        {OP_isAncestor, coffee, tea, "false"},
        {OP_isAncestor, boss, clerk, "true"},
        {OP_isAncestor, clerk, boss, "false"},
    };
    for (const Case& c : cases) {
        I18NString a, b;
        c.a->GetName(a);
        c.b->GetName(b);
        // The names are read from the members only to label a failure, for example with both
        // member names after the mnemonic.
        const std::string name = std::string(OpcodeTable[c.code].mnemonic) + "(" + a.toUtf8() + ", " + b.toUtf8() + ")";
        EXPECT_EQ(Show(Run(Join({Member(c.a), Member(c.b), Op(c.code)}))), c.expected) << name;
        ExpectClean(name.c_str());
    }
}

// A wrong kind of operand, or too few of them, must raise the internal error and still leave the
// query fit for the next evaluation.
TEST_F(ValueOperations, BadProgramsAreTheInternalErrorAndLeaveTheStacksAsTheyWere) {
    struct Case {
        const char* name;
        Words words;
        // The function expected in the error's text, which tells a wrong kind of operand, found on
        // conversion to a value or a member, from a stack with too few operands.
        const char* raised;
    };
    // The wrong operand stands first in some rows and second in others, so both operands are seen
    // to be checked. In the row for a missing operand, plus takes the 1 and finds the stack empty
    // when it asks for the other.
    const std::vector<Case> cases = {
        {"a member where a value is expected", Join({Member(tea), Int(1), Op(OP_plus)}), "OVRAElement::ResultPtr"},
        {"a member to compare", Join({Int(1), Member(tea), Op(OP_eq)}), "OVRAElement::ResultPtr"},
        {"a member for a logic operation", Join({Member(tea), Op(OP_not)}), "OVRAElement::ResultPtr"},
        {"a value where a member is expected", Join({Member(tea), Int(1), Op(OP_is)}), "OVRAElement::MemberPtr"},
        {"a value for isAncestor", Join({Int(1), Member(tea), Op(OP_isAncestor)}), "OVRAElement::MemberPtr"},
        {"the property of a value", Join({Int(1), {OP_propertyValue, OP_defaultProperty, 0}}),
         "OVRAElement::MemberPtr"},
        // What a property reference the encoder could not resolve leaves: one operand for two.
        {"an operand missing", Join({Int(1), Op(OP_plus, 1)}), "OVRAQuery::Pop"},
        {"no operand at all", Op(OP_sqrt), "OVRAQuery::Pop"},
    };
    for (const Case& c : cases) {
        const std::string raised = InternalErrorOf([&] { Run(c.words); });
        // Searches for the name instead of comparing the whole text, so further words around it do
        // not matter. A run that raises nothing fails too, as the text then lacks the name.
        EXPECT_NE(raised.find(c.raised), std::string::npos) << c.name << ": " << raised;
        // Operands were already pushed when the error came, as tea and 1 were for plus, so an
        // empty stack here means they were removed while the error passed through.
        ExpectClean(c.name);
    }
}

}  // namespace
