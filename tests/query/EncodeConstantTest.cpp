// Constants: every kind word with the push it compiles to and the value it registers, the
// special states, the texts that are refused, the flags of a constant and the integer that
// GetCNInteger reads at compile time.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "memory/MemBuilder.h"
#include "query/EncodeFixture.h"

namespace encodetest {
namespace {

//! A registered constant as the table shows it: "I<value>(<scale>)", "F<double>", the
//! quoted text, or "T" for a datetime; with "#2" when it carries the constant format.
std::string Show(const BRNSmartPointer<OVRAElement>& element) {
    // The value is read back through the registered element's result, so the tables check what the
    // query holds and not the source text. The result type picks the GetValue overload, and a type
    // without a case shows as "?".
    OVRAResult* result = element->ResultPtr();
    std::string text;
    switch (result->GetResultType()) {
        case BRNDB_SCALED_INTEGER: {
            // Scale is printed even when it is 0, so the integer 12 reads "I12(0)" and a scaled
            // value could not pass for a plain one.
            int value = 0, scale = 0;
            result->GetValue(value, scale);
            text = "I" + std::to_string(value) + "(" + std::to_string(scale) + ")";
            break;
        }
        case BRNDB_DOUBLE: {
            double value = 0;
            result->GetValue(value);
            // With %g trailing zeros are dropped: 3.0 shows as "F3" and -0.25 as "F-0.25". Its six
            // significant digits keep the text well inside the 32 bytes.
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "F%g", value);
            text = buffer;
            break;
        }
        case BRNDB_STRING: {
            I18NString value;
            result->GetValue(value);
            text = "'" + value.toUtf8() + "'";
            break;
        }
        case BRNDB_DATETIME: {
            char buffer[OVRAResult::DUMP_BUFFER_SIZE];
            text = std::string("T") + result->Dump(buffer);
            break;
        }
        default: text = "?"; break;
    }
    // Property set 2 is the constant format that "#2" stands for in the tables; an element with
    // another id shows its bare value, as the macro rows expect.
    return result->GetPropertySetId() == 2 ? text + "#2" : text;
}

//! `text` as XML character data.
std::string Escaped(const std::string& text) {
    std::string out;
    // Each source character is replaced once, so the ampersands this writes are not escaped again.
    // Quotes are left alone, which suits element content but not attribute values.
    for (const char c : text) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

TEST_F(EncodeTest, ConstantsOfEveryKind) {
    // The macros go in before MakeEncoder replaces the query from SetUp, so the encoder under test
    // is built over a cube that already has them.
    build.AddMacro("Rate", BRNDB_DOUBLE, 1.5);
    build.AddMacro("Label", BRNDB_STRING, "each");
    MakeEncoder();
    struct Row {
        std::string kind;
        std::string text;
        uint32_t push;      //!< the push operation, or OP_state
        std::string value;  //!< the registered value, or the state word
        std::vector<std::string> records;
    };
    const std::string integerWord = word(OVRAStr::IntegerKindWord);
    const std::string numberWord = word(OVRAStr::NumberKindWord);
    const std::string doubleWord = word(OVRAStr::DoubleKindWord);
    const std::string booleanWord = word(OVRAStr::BooleanKindWord);
    // The kind decides how the same text ends: "1.5" without a kind gives state 32 and a record,
    // but as a number it is pushed as a float. A state need not leave a record: 1E400, beyond the
    // range of a double, gives state 8 silently. The reverse also holds: "maybe" as a boolean
    // leaves a record and still pushes 0.
    const std::vector<Row> rows = {
        {"", "12", OP_integer, "I12(0)#2", {}},
        {"", "1.5", OP_state, "32", {"-5050043 0x99d14386 OVRAQuery::CN() [1.5|0|]"}},
        {integerWord, "-7", OP_integer, "I-7(0)#2", {}},
        {integerWord, "", OP_integer, "I0(0)#2", {}},
        {integerWord, "2.5", OP_state, "32", {"-5050043 0x99d14386 OVRAQuery::CN() [2.5|0|" + integerWord + "]"}},
        {word(OVRAStr::AltIntegerKindWord), "40", OP_integer, "I40(0)#2", {}},
        {numberWord, "7", OP_integer, "I7(0)#2", {}},
        {numberWord, "1.5", OP_float, "F1.5#2", {}},
        {numberWord, "", OP_integer, "I0(0)#2", {}},
        {word(OVRAStr::AltNumberKindWord), "-0.25", OP_float, "F-0.25#2", {}},
        {numberWord, "seven", OP_state, "32", {"-5050038 0x99d97abc OVRAQuery::CN() [seven|0|]"}},
        {doubleWord, "3", OP_float, "F3#2", {}},
        {doubleWord, "", OP_float, "F0#2", {}},
        {doubleWord, "1E400", OP_state, "8", {}},
        {doubleWord, "x", OP_state, "32", {"-5050038 0x99d97abc OVRAQuery::CN() [x|0|]"}},
        {booleanWord, word(OVRAStr::TrueWord), OP_integer, "I1(0)#2", {}},
        {booleanWord, word(OVRAStr::AltTrueWord), OP_integer, "I1(0)#2", {}},
        {booleanWord, word(OVRAStr::FalseWord), OP_integer, "I0(0)#2", {}},
        {booleanWord, word(OVRAStr::AltFalseWord), OP_integer, "I0(0)#2", {}},
        {booleanWord, "maybe", OP_integer, "I0(0)#2", {"-5050045 0x99df1894 OVRAQuery::CN() [maybe|0|]"}},
        {word(OVRAStr::NullKindWord), "anything", OP_state, "1", {}},
        {word(OVRAStr::StringKindWord), "a <b> & c", OP_string, "'a <b> & c'#2", {}},
        {word(OVRAStr::StringKindWord), "", OP_string, "''#2", {}},
        {word(OVRAStr::DatetimeKindWord), "2024-03-05T10:20:30", OP_datetime, "T2024/03/05 10:20:30.000#2", {}},
        {word(OVRAStr::DatetimeKindWord), "not a date", OP_state, "32", {}},
        // Macro values come back as the cube holds them, without the constant format.
        {word(OVRAStr::MacroKindWord), "Rate", OP_float, "F1.5", {}},
        {word(OVRAStr::MacroKindWord), "Label", OP_string, "'each'", {}},
        {word(OVRAStr::MacroKindWord), "None", OP_state, "32", {"-5050098 0x99d73d2a OVRAQuery::CN() [None|0|]"}},
        {"Bogus", "1", OP_state, "32", {"-5050038 0x99d97abc OVRAQuery::CN() [Bogus|0|]"}},
    };
    // All rows share one query, whose program and records keep growing; Compile returns only what
    // its own call added, so rows do not see each other's output.
    for (const Row& row : rows) {
        const std::string xml = cnWord(row.kind, Escaped(row.text));
        SCOPED_TRACE(xml);
        const Compiled c = Compile(xml);
        EXPECT_EQ(c.kind, RESULT_ELEMENT);
        EXPECT_EQ(c.records, row.records);
        // This has to be an ASSERT because both words are indexed below; a wrong count ends the
        // whole test, not just this row.
        ASSERT_EQ(c.words.size(), 2u);
        EXPECT_EQ(c.words[0], row.push);
        // The second word has two meanings: after OP_state it is the state itself, compared as
        // decimal text, and after any other push it is the index of a query element, which Show
        // renders.
        if (row.push == OP_state)
            EXPECT_EQ(std::to_string(c.words[1]), row.value);
        else
            EXPECT_EQ(Show(query->GetQueryElement(c.words[1])), row.value);
        // A constant depends on no dimension.
        for (const OVRAQueryDimFlagDetail& entry : flags->Entries())
            EXPECT_EQ(entry, (OVRAQueryDimFlagDetail{DIM_FLAG_D, DIM_FLAG_NOT_P}));
    }
}

TEST_F(EncodeTest, StatesMarkTheExpressionNonArithmetic) {
    // The integer goes first because Compile does not clear the mark itself, and the zero is
    // expected while no state has been encoded on this query.
    Compile(cn(OVRAStr::IntegerKindWord, "1"));
    EXPECT_EQ(query->GetNonArithmeticMark(), 0u);
    Compile(cn(OVRAStr::NullKindWord, ""));
    EXPECT_EQ(query->GetNonArithmeticMark(), 1u);
}

TEST_F(EncodeTest, ConstantsReadAsIntegers) {
    struct Row {
        uint32_t kind;
        std::string text;
        int32_t value;
    };
    // Fractions are cut towards zero, so -2.9 gives -2 where rounding down would give -3. Values
    // outside 32 bits stop at the nearest limit: 1E20 gives INT32_MAX. Text that its kind refuses
    // gives 0, so "1.5" as an integer is 0, not 1, although 7.99 as a number gives 7.
    const std::vector<Row> rows = {
        {OVRAStr::IntegerKindWord, "5", 5},
        {OVRAStr::NumberKindWord, "-12", -12},
        {OVRAStr::DoubleKindWord, "2.9", 2},
        {OVRAStr::DoubleKindWord, "-2.9", -2},
        {OVRAStr::NumberKindWord, "7.99", 7},
        {OVRAStr::DoubleKindWord, "1E20", INT32_MAX},
        {OVRAStr::DoubleKindWord, "-1E20", INT32_MIN},
        {OVRAStr::StringKindWord, "abc", 0},
        {OVRAStr::NullKindWord, "", 0},
        {OVRAStr::IntegerKindWord, "1.5", 0},
    };
    for (const Row& row : rows) {
        // Nothing is compiled here: the value is read from the parsed element, whose document the
        // fixture keeps alive in its list.
        OVRAQueryElement record = Fragment(cn(row.kind, row.text));
        EXPECT_EQ(query->GetCNInteger(record), row.value) << row.text;
    }
}

}  // namespace
}  // namespace encodetest
