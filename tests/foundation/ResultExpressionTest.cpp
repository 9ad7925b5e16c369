// The expression operators on results: every operator over a table of operand kinds and
// states, with the value, which object answers (an operand, a shared special result or a
// new result) and the format the built-in rules give it; operands and shared results that
// are never changed; the zero-check shortcut; and the misuse that is the internal error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formatting/OVRAFormatCache.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnectRequest.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"

namespace {

using Ptr = BRNSmartPointer<OVRAResult>;
using OVRAFormat::FormatPropertyValueList;

//! The sets the built-in rules give most numbers: the general number format, and the
//! default decimals.
const std::string GENERAL = "decimalSize=0 formatType=numberFormat useGrouping=false";
// Tables expect this where the answer gets the default decimals, as with divide, most scientific
// functions and rounding to negative decimals. Format() is compared with it as one whole text, so
// the names and their order must match the list in the cache exactly.
const std::string THREE = "decimalSize=3 formatType=numberFormat useGrouping=false";

//! A connection of a data source with the built-in rules, connected in `locale`.
class ExpressionConnection : public TestConnection {
public:
    // Connecting happens while the object is built, so a test can use the formatting rules at
    // once. The check is an EXPECT because the ASSERT macros return from the function they stand
    // in, which a constructor does not allow; a refused connection is reported and the test runs
    // on.
    explicit ExpressionConnection(const std::string& locale = "en_US") {
        I18NString refusal;
        EXPECT_TRUE(OVRAConnectRequest::TryConnect(Host(), locale, &refusal)) << refusal.toUtf8();
    }
};

//! One operator over two operands (the right one empty for no operand) and its answer:
//! which object (left, right, shared or new), its value, and for a new value the format.
struct Row {
    // Operands are written in the notation Make() reads, for instance "i2" for the scaled integer
    // 2 and "2" for the double.
    const char* left;
    uint32_t op;
    // Must be "" and not a null pointer for a missing operand, since RunRows() looks at its first
    // character.
    const char* right;
    const char* who;
    const char* value;
    // Compared only when `who` is "new"; rows answered by an operand or a shared result leave it
    // empty. For a new result "" is a real expectation: a set that exists but holds no property.
    std::string format;
};

class ResultExpressionTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object and so before the first connection of a test is
    // built.
    static void SetUpTestSuite() {
        OVRACommon::Initialize();
        OVRACommon::InitFormattingService(TestConnection::PROVIDER, "");
    }
    // Runs after the last test, when the connection of each fixture object has already been
    // destroyed.
    static void TearDownTestSuite() { OVRACommon::Terminate(); }

    //! An operand of the tables: a state ("null", "n/a", "err", "/0", "ovf"), a text in
    //! quotes, a date, datetime, dt (day-time) or ym interval or time, a scaled integer
    //! "i<n>", or a double; numbers carry the general number format.
    Ptr Make(const std::string& what) {
        // The states are taken from the connection and not built here, so that Who() can recognise
        // them by address. Two "null" operands are therefore compared with the same shared object.
        if (what == "null") return connection.NullResult();
        if (what == "n/a") return connection.VoidResult();
        if (what == "err") return connection.ErrorResult();
        if (what == "/0") return connection.DivByZeroResult();
        if (what == "ovf") return connection.OverflowResult();
        // Drops the two quotes, so "''" gives an empty text. Reading the first character needs a
        // text that is not empty; RunRows() calls Make() for the right operand only if there is
        // one.
        if (what.front() == '\'') return new OVRAStringResult(&connection, what.substr(1, what.size() - 2));
        // Dates are numbers of the form year, month, day, with the time as a fraction of the day:
        // 20180101.5 below is noon, which the tables see as 2018/01/01 12:00:00.000. In the same
        // way the day-time interval 1.5 is 1 day and 12 hours.
        if (what == "date") return new OVRADateResult(&connection, 20180101);
        if (what == "datetime") return new OVRADatetimeResult(&connection, 20180101.5, BRNDB_DATETIME);
        if (what == "dt") return new OVRADTIntervalResult(&connection, 1.5);
        if (what == "ym") return new OVRAYMIntervalResult(&connection, 1, 2);
        if (what == "time") return new OVRATimeResult(&connection, 101010);
        // Whatever was not matched above is taken for a number. A misspelt kind is not passed
        // over: std::stoi and std::stod throw when they find no number to read.
        Ptr number = what.front() == 'i' ? new OVRANumericResult(&connection, std::stoi(what.substr(1)), 0)
                                         : new OVRANumericResult(&connection, std::stod(what));
        // Only numbers are given a set, which is why rows on texts, dates and intervals expect an
        // empty format or none at all.
        number->SetPropertySetId(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
        return number;
    }

    //! The value or state of a result.
    static std::string Value(const Ptr& result) {
        // The state is looked at first, and only a result in the OK state goes on to have its
        // value read.
        switch (result->GetState()) {
            case RESULT_OK: break;
            case RESULT_NULL: return "null";
            case RESULT_NOT_APPLICABLE: return "n/a";
            case RESULT_DIV_BY_ZERO: return "divide by zero";
            case RESULT_OVERFLOW: return "overflow";
            default: return "error";
        }
        char number[64];
        switch (result->GetResultType()) {
            case BRNDB_STRING: return "text '" + result->StringPtr()->GetText().toUtf8() + "'";
            case BRNDB_SCALED_INTEGER:
            case BRNDB_DOUBLE:
                // Both representations are read as a double, so "number 7" does not tell a scaled
                // integer from a double. Ten significant digits hide the last bits of a
                // calculation: the arctangent of 1 is written 0.7853981634.
                std::snprintf(number, sizeof number, "%.10g", result->NumericPtr()->GetValue());
                return std::string("number ") + number;
            default: {
                // Dates, times and intervals are written as their type number and their own dump,
                // such as "kind 13 2018/01/01". The type number keeps two kinds apart whose dumps
                // might read alike.
                char dump[OVRAResult::DUMP_BUFFER_SIZE];
                return "kind " + std::to_string(result->GetResultType()) + " " + result->Dump(dump);
            }
        }
    }

    //! Which object answered: an operand, a shared special result, or a new result.
    std::string Who(const Ptr& answer, const Ptr& left, const Ptr& right) {
        // Addresses are compared, not values. The operands come before the shared results because
        // an operand may itself be shared: null plus null is reported as "left", not as "shared".
        if (answer == left) return "left";
        if (right && answer == right) return "right";
        // Only these results count as shared. An answer equal in value to one of them but held in
        // another object falls through to "new".
        for (const Ptr& shared : {connection.NullResult(), connection.VoidResult(), connection.ErrorResult(),
                                  connection.DivByZeroResult(), connection.OverflowResult(), connection.ZeroResult(),
                                  connection.OneResult(), connection.BlankResult()})
            if (answer == shared) return "shared";
        return "new";
    }

    //! The answer's property set as "name=value" texts.
    std::string Format(const Ptr& answer) {
        // An id the cache has no set for gives "<no set>", which differs from the empty text of a
        // set without properties.
        BRNSmartPointer<FormatPropertyValueList> set = connection.GetFormatCache().GetPropertySet(answer->GetPropertySetId());
        if (!set) return "<no set>";
        std::string text;
        for (const auto& entry : set->GetList())
            text += (text.empty() ? "" : " ") + entry.first.toUtf8() + "=" + entry.second->GetStringValue().toUtf8();
        return text;
    }

    //! Runs each row and checks its answer; the operands must come out unchanged.
    void RunRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            // Adds the operands and the operator to each failure message of this turn, since the
            // line number alone would not tell which row failed.
            SCOPED_TRACE(std::string(row.left) + " " + GetOpName(row.op).toUtf8() + " " + row.right);
            const Ptr left = Make(row.left);
            const Ptr right = *row.right ? Make(row.right) : Ptr();
            // The set ids are noted before the call, because an operator that wrote its format
            // onto an operand would otherwise go unnoticed.
            const uint32_t leftSet = left->GetPropertySetId();
            const uint32_t rightSet = right ? right->GetPropertySetId() : 0;
            // The last argument is the zero check; 0 keeps the shortcut for minus out of all
            // tables.
            const Ptr answer = left->Expression(row.op, right, 0);
            // A missing answer ends RunRows() here, as the checks below would read through it. The
            // remaining rows of the table are then not run.
            ASSERT_TRUE(answer);
            EXPECT_EQ(Who(answer, left, right), row.who);
            EXPECT_EQ(Value(answer), row.value);
            if (std::string(row.who) == "new") {
                EXPECT_EQ(Format(answer), row.format);
            }
            EXPECT_EQ(left->GetPropertySetId(), leftSet);
            if (right) {
                EXPECT_EQ(right->GetPropertySetId(), rightSet);
            }
        }
    }

    // Each test gets its own connection, as the framework builds a new fixture object for every
    // test.
    ExpressionConnection connection;
};

// An error operand wins over a missing one on either side, so null divided by an error answers the
// right operand. Between two errors, or two missing operands, the left one answers: divide by zero
// times overflow stays divide by zero.
TEST_F(ResultExpressionTest, MissingAndErrorOperandsAnswerThemselves) {
    const std::vector<Row> rows = {
        {"null", OP_plus, "null", "left", "null", ""},
        {"n/a", OP_plus, "null", "left", "n/a", ""},
        {"null", OP_plus, "n/a", "left", "null", ""},
        {"null", OP_sin, "", "left", "null", ""},
        {"err", OP_plus, "5", "left", "error", ""},
        {"/0", OP_times, "ovf", "left", "divide by zero", ""},
        {"5", OP_plus, "ovf", "right", "overflow", ""},
        {"null", OP_divide, "err", "right", "error", ""},
        {"'abc'", OP_concat, "/0", "right", "divide by zero", ""},
    };
    RunRows(rows);
}

// Beside a number, a missing operand counts as 0: null minus 5 is -5, 5 times null is 0, and 5
// divided by null is a division by zero. Results beyond the range of a double, such as 1e308 times
// 10, answer the shared overflow. Only divide changes the format, to three decimals.
TEST_F(ResultExpressionTest, Arithmetic) {
    const std::vector<Row> rows = {
        {"5", OP_plus, "i2", "new", "number 7", GENERAL},
        {"5", OP_plus, "null", "new", "number 5", GENERAL},
        {"null", OP_plus, "5", "new", "number 5", GENERAL},
        {"n/a", OP_plus, "5", "new", "number 5", GENERAL},
        {"5", OP_minus, "i2", "new", "number 3", GENERAL},
        {"null", OP_minus, "5", "new", "number -5", GENERAL},
        {"5", OP_minus, "null", "new", "number 5", GENERAL},
        {"5", OP_times, "i2", "new", "number 10", GENERAL},
        {"5", OP_times, "null", "new", "number 0", GENERAL},
        {"null", OP_times, "5", "new", "number 0", GENERAL},
        {"5", OP_divide, "i2", "new", "number 2.5", THREE},
        {"null", OP_divide, "5", "new", "number 0", THREE},
        {"5", OP_divide, "null", "shared", "divide by zero", ""},
        {"5", OP_divide, "0", "shared", "divide by zero", ""},
        {"1e308", OP_times, "10", "shared", "overflow", ""},
        {"1e308", OP_plus, "1e308", "shared", "overflow", ""},
        {"-1e308", OP_minus, "1e308", "shared", "overflow", ""},
    };
    RunRows(rows);
}

// Arguments outside the domain, such as the logarithm of -1 or the arccosine of 2, are errors,
// while the logarithm of 0, which tends to minus infinity, is an overflow. The hyperbolic tangent
// of 1000 is simply 1, as it is bounded. The absolute value keeps the general format; the other
// functions answer with three decimals.
TEST_F(ResultExpressionTest, ScientificFunctions) {
    const std::vector<Row> rows = {
        {"1000", OP_exp, "", "shared", "overflow", ""},
        {"0", OP_exp, "", "new", "number 1", THREE},
        {"0", OP_log10, "", "shared", "overflow", ""},
        {"-1", OP_log10, "", "shared", "error", ""},
        {"100", OP_log10, "", "new", "number 2", THREE},
        {"0", OP_ln, "", "shared", "overflow", ""},
        {"-1", OP_ln, "", "shared", "error", ""},
        {"-4", OP_sqrt, "", "shared", "error", ""},
        {"16", OP_sqrt, "", "new", "number 4", THREE},
        {"2", OP_arccos, "", "shared", "error", ""},
        {"-2", OP_arcsin, "", "shared", "error", ""},
        {"1", OP_arccos, "", "new", "number 0", THREE},
        {"1", OP_arctan, "", "new", "number 0.7853981634", THREE},
        {"-3", OP_abs, "", "new", "number 3", GENERAL},
        // Hyperbolic functions overflow like every other arithmetic.
        {"1000", OP_sinhyp, "", "shared", "overflow", ""},
        {"1000", OP_coshyp, "", "shared", "overflow", ""},
        {"1000", OP_tanhyp, "", "new", "number 1", THREE},
        {"0", OP_sin, "", "new", "number 0", THREE},
        {"0", OP_cos, "", "new", "number 1", THREE},
        {"0", OP_tan, "", "new", "number 0", THREE},
    };
    RunRows(rows);
}

// Halves round away from zero: 1.25 to one decimal is 1.3 and -2.5 is -3. Rounding down goes
// towards zero (-2.7 gives -2) and rounding up away from it (-2.1 gives -3). The second operand
// becomes the decimal size when it is 0 or 1; with -2 the default decimals apply. A negative base
// with a fractional power is an overflow here, not an error.
TEST_F(ResultExpressionTest, RoundingWritesItsDecimalsAndPowerOverflows) {
    const std::vector<Row> rows = {
        {"1.25", OP_round, "1", "new", "number 1.3", "decimalSize=1 formatType=numberFormat useGrouping=false"},
        {"-2.5", OP_round, "0", "new", "number -3", GENERAL},
        {"1234", OP_round, "-2", "new", "number 1200", THREE},
        {"-2.7", OP_roundDown, "0", "new", "number -2", GENERAL},
        {"2.1", OP_roundUp, "0", "new", "number 3", GENERAL},
        {"-2.1", OP_roundUp, "0", "new", "number -3", GENERAL},
        {"5", OP_round, "400", "shared", "error", ""},
        {"2", OP_power, "10", "new", "number 1024", GENERAL},
        {"10", OP_power, "400", "shared", "overflow", ""},
        {"-8", OP_power, "0.5", "shared", "overflow", ""},
    };
    RunRows(rows);
}

// In the text tests null acts as an empty text: every text contains it, and it contains only an
// empty one. The 'abab' row needs a match at the end, not just the first one found. The literals
// with umlauts are split in two because the letters after a hex escape, here B and C, would be
// read as more hex digits.
TEST_F(ResultExpressionTest, TextsAndTheirTests) {
    const std::vector<Row> rows = {
        {"'ab'", OP_concat, "'cd'", "new", "text 'abcd'", ""},
        {"'abc'", OP_concat, "null", "left", "text 'abc'", ""},
        {"null", OP_concat, "'abc'", "right", "text 'abc'", ""},
        {"'abc'", OP_contains, "null", "new", "number 1", ""},
        {"null", OP_contains, "'abc'", "new", "number 0", ""},
        {"null", OP_contains, "''", "new", "number 1", ""},
        {"'abc'", OP_contains, "'b'", "new", "number 1", ""},
        {"'abc'", OP_contains, "'x'", "new", "number 0", ""},
        {"'abc'", OP_startsWith, "'ab'", "new", "number 1", ""},
        {"'abc'", OP_startsWith, "'bc'", "new", "number 0", ""},
        {"null", OP_startsWith, "'a'", "new", "number 0", ""},
        {"'abc'", OP_endsWith, "'bc'", "new", "number 1", ""},
        {"'abab'", OP_endsWith, "'ab'", "new", "number 1", ""},
        {"'abc'", OP_endsWith, "'abcd'", "new", "number 0", ""},
        {"'a'", OP_endsWith, "null", "new", "number 1", ""},
        {"'abc'", OP_toUpper, "", "new", "text 'ABC'", ""},
        {"'\xC3\x84" "BC'", OP_toLower, "", "new", "text '\xC3\xA4" "bc'", ""},
    };
    RunRows(rows);
}

// Having no rule is an ordinary answer, the shared error result, and not an exception. A null on
// the right of plus or minus leaves a date or interval as it is, but null minus a date is an
// error, although null minus a number is its negative. An interval divided by null is also this
// error and not a division by zero.
TEST_F(ResultExpressionTest, KindsWithoutARuleAndDateArithmeticAreErrors) {
    const std::vector<Row> rows = {
        {"'abc'", OP_plus, "5", "shared", "error", ""},
        {"5", OP_concat, "'abc'", "shared", "error", ""},
        {"'abc'", OP_sin, "", "shared", "error", ""},
        {"5", OP_toUpper, "", "shared", "error", ""},
        {"5", OP_sin, "5", "shared", "error", ""},
        {"time", OP_plus, "5", "shared", "error", ""},
        {"date", OP_times, "5", "shared", "error", ""},
        {"date", OP_plus, "5", "shared", "error", ""},
        {"date", OP_minus, "dt", "shared", "error", ""},
        {"datetime", OP_plus, "5", "shared", "error", ""},
        {"datetime", OP_plus, "dt", "shared", "error", ""},
        {"dt", OP_plus, "dt", "shared", "error", ""},
        {"dt", OP_plus, "date", "shared", "error", ""},
        {"dt", OP_times, "5", "shared", "error", ""},
        {"dt", OP_divide, "null", "shared", "error", ""},
        {"ym", OP_plus, "ym", "shared", "error", ""},
        {"5", OP_plus, "ym", "shared", "error", ""},
        {"null", OP_minus, "date", "shared", "error", ""},
        {"null", OP_minus, "dt", "shared", "error", ""},
        // With a null beside them, dates and intervals are answered as they are.
        {"date", OP_plus, "null", "left", "kind 13 2018/01/01", ""},
        {"null", OP_plus, "datetime", "right", "kind 15 2018/01/01 12:00:00.000", ""},
        {"dt", OP_minus, "null", "left", "kind 16 1 12:00:00.000", ""},
        {"ym", OP_plus, "null", "left", "kind 17 1 02", ""},
    };
    RunRows(rows);
}

// Normally a text or date beside a null is answered as the same object. Here the rules produce a
// set other than the operand's own, and writing it onto the operand would change a value its other
// holders still use, so a copy must carry it.
TEST_F(ResultExpressionTest, AnOperandAnsweredWithANewFormatIsAnsweredAsACopy) {
    // Operands of a set the rules change: its undefined property is left out.
    const uint32_t tagged = connection.GetFormatCache().AddPropertySet(new FormatPropertyValueList([] {
        FormatPropertyValueList set;
        set.AddPropertyValue(new OVRAFormat::TextFormatPropertyValue("formatType", "numberFormat"));
        set.AddPropertyValue(new OVRAFormat::TextFormatPropertyValue("colour", "red"));
        return set;
    }()));
    struct Case {
        const char* operand;
        uint32_t op;
        bool operandOnTheRight;
    };
    // The minus cases keep the operand on the left, as null minus a date or interval is an error
    // and would never reach the copy.
    const Case cases[] = {{"'abc'", OP_concat, false}, {"'abc'", OP_concat, true}, {"date", OP_plus, false},
                          {"datetime", OP_minus, false}, {"dt", OP_plus, true},     {"ym", OP_minus, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operand);
        const Ptr operand = Make(c.operand);
        operand->SetPropertySetId(tagged);
        const Ptr null = connection.NullResult();
        const Ptr answer = c.operandOnTheRight ? null->Expression(c.op, operand, 0) : operand->Expression(c.op, null, 0);
        EXPECT_EQ(Who(answer, operand, null), "new");
        // The copy must keep both value and type and differ in its set alone; the operand's own
        // set is checked last.
        EXPECT_EQ(Value(answer), Value(operand));
        EXPECT_EQ(answer->GetResultType(), operand->GetResultType());
        EXPECT_EQ(Format(answer), "formatType=numberFormat");
        EXPECT_EQ(operand->GetPropertySetId(), tagged);
    }
}

// A test for a text has the same two values as the shared 1 and 0, but its answer also carries a
// format derived from the operand. Setting that on the shared objects would show up wherever else
// the connection hands them out.
TEST_F(ResultExpressionTest, StringTestsNeverChangeTheSharedTruthValues) {
    const uint32_t tagged = connection.GetFormatCache().AddPropertySet(new FormatPropertyValueList([] {
        FormatPropertyValueList set;
        set.AddPropertyValue(new OVRAFormat::TextFormatPropertyValue("formatType", "numberFormat"));
        return set;
    }()));
    const Ptr text = Make("'abc'");
    text->SetPropertySetId(tagged);
    // One text that is found and one that is not, so that both truth values are covered.
    for (const char* searched : {"'b'", "'x'"}) {
        const Ptr answer = text->Expression(OP_contains, Make(searched), 0);
        EXPECT_EQ(Who(answer, text, nullptr), "new");
        EXPECT_EQ(Format(answer), "formatType=numberFormat");
    }
    EXPECT_EQ(connection.OneResult()->GetPropertySetId(), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(connection.ZeroResult()->GetPropertySetId(), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
}

// Two minus two is normally 0; with the shortcut the answer is 1, which makes the two paths easy
// to tell apart.
TEST_F(ResultExpressionTest, TheZeroCheckShortcutAppliesOnlyWhileNullCellsAloneAreSuppressed) {
    TestQuery query(&connection);
    // The connection belongs to the fixture and outlives this local query, so the query is taken
    // off again at the end of the test.
    connection.SetQuery(&query);
    const Ptr two = Make("2");
    struct Case {
        uint32_t flags;
        int zeroCheck;
        std::string value;
    };
    // The shortcut needs the flags to be exactly 1 and the zero check to be set. Flags of 3
    // contain that bit too, yet the plain difference is answered, so testing the single bit would
    // not be enough.
    const Case cases[] = {{1, 1, "number 1"}, {3, 1, "number 0"}, {2, 1, "number 0"}, {1, 0, "number 0"}, {0, 1, "number 0"}};
    for (const Case& c : cases) {
        query.SetZeroCheckSuppressFlags(c.flags);
        const Ptr answer = two->Expression(OP_minus, Make("2"), c.zeroCheck);
        EXPECT_EQ(Value(answer), c.value) << c.flags << " " << c.zeroCheck;
    }
    // Missing and error operands still answer themselves first.
    query.SetZeroCheckSuppressFlags(1);
    EXPECT_EQ(Value(Make("err")->Expression(OP_minus, two, 1)), "error");
    connection.SetQuery(nullptr);
}

// The same text is changed through two connections. In Turkish the capital of "i" keeps its dot,
// written as the bytes C4 B0, while the en_US connection of the fixture gives a plain "I". The
// locale therefore has to come from the connection of the operand.
TEST_F(ResultExpressionTest, CaseChangesFollowTheLocale) {
    ExpressionConnection turkish("tr");
    const Ptr text = new OVRAStringResult(&turkish, "istanbul");
    EXPECT_EQ(Value(text->Expression(OP_toUpper, nullptr, 0)), "text '\xC4\xB0STANBUL'");
    EXPECT_EQ(Value(Make("'istanbul'")->Expression(OP_toUpper, nullptr, 0)), "text 'ISTANBUL'");
}

//! A value of a type the operators do not know.
class VariantResult : public OVRAResult {
public:
    using OVRAResult::OVRAResult;
    // This type is what the operators refuse. The dump below leaves the buffer unwritten, so such
    // a result must not be passed to Value(), which would read it as text.
    BRNDBDatatype GetResultType() override { return BRNDB_VARIANT; }
    uint32_t GetSize() override { return 0; }
    char* Dump(char* buffer) override { return buffer; }
};

// Unlike kinds without a rule, these cases raise an exception. The expected name tells which check
// refused the call: operator numbers and the missing set are refused in Expression itself, an
// unknown operand type in GetExpressionType.
TEST_F(ResultExpressionTest, MisuseIsTheInternalError) {
    const Ptr five = Make("5");
    for (uint32_t op : {0u, 78u, 84u, 90u, 93u, 117u, 1000u}) {
        EXPECT_EQ(InternalErrorOf([&] { five->Expression(op, five, 0); }), "OVRAResult::Expression") << op;
    }
    // The unknown type is tried on both sides, since each operand's type has to be checked.
    const Ptr variant = new VariantResult(&connection);
    EXPECT_EQ(InternalErrorOf([&] { variant->Expression(OP_plus, five, 0); }), "OVRAResult::GetExpressionType");
    EXPECT_EQ(InternalErrorOf([&] { five->Expression(OP_plus, variant, 0); }), "OVRAResult::GetExpressionType");
    // Both operands are plain numbers that could be added; only the set id of the right one makes
    // the call fail.
    const Ptr unformatted = Make("2");
    unformatted->SetPropertySetId(OVRAFormatCache::NO_CACHE_ID);
    EXPECT_EQ(InternalErrorOf([&] { five->Expression(OP_plus, unformatted, 0); }), "OVRAResult::Expression");
}

}  // namespace
