// The measure format parser's KW7 reader and serial-day conversions over a connected
// in-memory model with the built-in rules: codes and patterns turned into property sets,
// what the answers are remembered under, and serial days turned into yyyymmdd dates and
// hhmmss times, at the start of the serial calendar, on leap days, for negative and
// fractional serials and for serials no date or time can stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/BRNSmartPointer.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAMeasureFormatParser.h"
#include "foundation/OVRAResult.h"
#include "support/ConnectedModel.h"
#include "foundation/OVRAMessages.h"
#include "support/RaisedError.h"

namespace {

using connectedtest::ConnectedModelTest;

class MeasureFormatParserKW7Test : public ConnectedModelTest {
protected:
    OVRAMeasureFormatParser& parser() { return connection.GetMeasureFormatParser(); }
};

// --- format strings ----------------------------------------------------------------------------------

TEST_F(MeasureFormatParserKW7Test, CodesBecomeTheirPropertySets) {
    const std::string longDate = "dateStyle='long' displayOrder='mdy' formatType='dateFormat' showDays='numeric'";
    const struct {
        std::string format;
        std::string expected;
    } cases[] = {
        {"const", "formatType='constantFormat'"},
        {"$#,##0.00", "decimalSize=2 formatType='currencyFormat' useGrouping=true"},
        {"$#,##0", "decimalSize=0 formatType='currencyFormat' useGrouping=true"},
        {"0", "decimalSize=0 formatType='numberFormat' useGrouping=false"},
        {"0.000", "decimalSize=3 formatType='numberFormat' useGrouping=false"},
        {"#0.00", "decimalSize=2 formatType='numberFormat'"},
        {"#,##0.0", "decimalSize=1 formatType='numberFormat' useGrouping=true"},
        // Decimals: a run of "0" followed by the optional-digit mark, or a "." without a
        // "0" after it, fixes none; the first "0" anywhere after the "." starts the run.
        {"#0.00#", "formatType='numberFormat'"},
        {"#,##0.", "formatType='numberFormat' useGrouping=true"},
        {"#0.00x", "decimalSize=2 formatType='numberFormat'"},
        {"#,##0.#0", "decimalSize=1 formatType='numberFormat' useGrouping=true"},
        {"0." + std::string(40, '0'), "decimalSize=40 formatType='numberFormat' useGrouping=false"},
        // Percent and scientific codes start with the optional-digit mark and end with theirs;
        // "#0" is tested first.
        {"#.00%", "decimalSize=2 formatType='percentFormat' useGrouping=false"},
        {"#%", "decimalSize=0 formatType='percentFormat' useGrouping=false"},
        {"#0.0%", "decimalSize=1 formatType='numberFormat'"},
        {"#.00E+##", "decimalSize=2 formatType='numberFormat' useScientific=true"},
        {"#.##E+##", "formatType='numberFormat' useScientific=true"},
        {"#.00E+#", ""},
        {"#0.00E+##", "decimalSize=2 formatType='numberFormat'"},
        {"mm/dd/yyyy", longDate},
        {"mm/dd/yyyy hh:mm", longDate},
        {"mm/dd/yy", "dateStyle='short' displayOrder='mdy' formatType='dateFormat' showDays='numeric'"},
        {"dd/mm/yyyy", "dateStyle='long' displayOrder='dmy' formatType='dateFormat' showDays='numeric'"},
        {"dd/mm/yy", "dateStyle='short' displayOrder='dmy' formatType='dateFormat' showDays='numeric'"},
        {"hh:mm:ss AM/PM",
         "clock='12' formatType='timeFormat' showAmPm=true showHours='twoDigit' showMilliseconds=false "
         "showMinutes=true showSeconds=true showTimeZone=false"},
        {"h:mm:ss AM/PM",
         "clock='12' formatType='timeFormat' showAmPm=true showHours='numeric' showMilliseconds=false "
         "showMinutes=true showSeconds=true showTimeZone=false"},
        {"hh:mm:ss",
         "clock='24' formatType='timeFormat' showAmPm=false showHours='twoDigit' showMilliseconds=false "
         "showMinutes=true showSeconds=true showTimeZone=false"},
        {"h:mm:ss",
         "clock='24' formatType='timeFormat' showAmPm=false showHours='numeric' showMilliseconds=false "
         "showMinutes=true showSeconds=true showTimeZone=false"},
        // Codes of no known kind.
        {"", ""},
        {"General", ""},
        {"#", ""},
        {"h:mm", ""},
        {"yyyy-mm-dd", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Set(parser().ParseFormatKW7(c.format)), c.expected);
    }
    EXPECT_EQ(parser().ParseFormatKW7("const"), OVRAFormatCache::QUERY_CONSTANT_PROPERTY_SET_ID);
    EXPECT_EQ(parser().ParseFormatKW7("unknown"), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
}

TEST_F(MeasureFormatParserKW7Test, APatternOpeningWithAParenthesisPutsNegativesInParentheses) {
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"#,##0.00;(#,##0.00)", "decimalSize=2 formatType='numberFormat' sign='()' useGrouping=true"},
        {"0;(0);zero", "decimalSize=0 formatType='numberFormat' sign='()' useGrouping=false"},
        {"mm/dd/yy;(", "dateStyle='short' displayOrder='mdy' formatType='dateFormat' showDays='numeric' sign='()'"},
        // Only the text between the first and the second ";" counts, and only its beginning.
        {"#,##0.00;-#,##0.00", "decimalSize=2 formatType='numberFormat' useGrouping=true"},
        {"#,##0;;(#,##0)", "decimalSize=0 formatType='numberFormat' useGrouping=true"},
        {"#,##0; (#,##0)", "decimalSize=0 formatType='numberFormat' useGrouping=true"},
        // The code decides alone: a "." of the pattern fixes no decimals, an unknown code keeps the sign.
        {"#,##0;(#,##0.00)", "decimalSize=0 formatType='numberFormat' sign='()' useGrouping=true"},
        {"unknown;(x)", "sign='()'"},
        {";(", "sign='()'"},
        {";", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Set(parser().ParseFormatKW7(c.format)), c.expected);
    }
}

TEST_F(MeasureFormatParserKW7Test, AnswersAreRememberedApartFromOtherLanguages) {
    // The same text is another set as a named format; each language keeps its own answer.
    const uint32_t kw7 = parser().ParseFormatKW7("#0");
    const uint32_t named = parser().ParseFormat("#0", 0);
    EXPECT_NE(kw7, named);
    EXPECT_EQ(Set(kw7), "decimalSize=0 formatType='numberFormat'");
    EXPECT_EQ(parser().ParseFormatKW7("#0"), kw7);
    EXPECT_EQ(parser().ParseFormat("#0", 0), named);
    // An equal set in another run locale keeps its id.
    connection.SetPropRunLocale("de_DE");
    EXPECT_EQ(parser().ParseFormatKW7("#0"), kw7);
}

TEST(MeasureFormatParserKW7, TheDateNeedsAConnection) {
    OVRAMeasureFormatParser parser;
    int date = -1;
    const Raised raised = RaisedBy([&] { parser.ConvertKW7DateTimeToNumericDate(25569.0, date); });
    EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(raised.operation, "OVRAMeasureFormatParser::ConvertKW7DateTimeToNumericDate");
}

// --- serial days ---------------------------------------------------------------------------------------

TEST_F(MeasureFormatParserKW7Test, SerialDaysBecomeDates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double serial;
        int date;  // 0: no date
    } cases[] = {
        // The start of the serial calendar: day 0 is 1899-12-30, and 1900 has no February 29.
        {0.0, 18991230}, {1.0, 18991231}, {2.0, 19000101}, {59.0, 19000227}, {60.0, 19000228}, {61.0, 19000301},
        {25568.0, 19691231}, {25569.0, 19700101}, {25569.75, 19700101}, {25569.999999999, 19700101},
        // Leap days, and the century years that have none or one.
        {36584.0, 20000228}, {36585.0, 20000229}, {36586.0, 20000301}, {45351.0, 20240229}, {45352.5, 20240301},
        {73109.0, 21000228}, {73110.0, 21000301},
        // Before day 0: a fraction still belongs to the day it falls in.
        {-0.5, 18991229}, {-1.0, 18991229}, {-1.25, 18991228}, {-36522.0, 18000101},
        // The first and last days of the years a date can have: 0000-01-01 to 9999-12-31.
        {-693959.0, 101}, {-693594.0, 1231}, {-693593.0, 10101}, {2958465.0, 99991231}, {2958465.9, 99991231},
        {-693960.0, 0}, {2958466.0, 0}, {1e12, 0}, {-1e300, 0}, {nan, 0}, {inf, 0}, {-inf, 0},
    };
    // A zone far from Greenwich changes no day.
    for (const char* locale : {"en_US", "ja_JP"}) {
        connection.SetPropRunLocale(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + std::to_string(c.serial));
            int date = -1;
            parser().ConvertKW7DateTimeToNumericDate(c.serial, date);
            EXPECT_EQ(date, c.date);
            // The toolkit's date result reads the number as that date, and 0 as no date.
            VKDate host;
            const BRNSmartPointer<OVRADateResult> result(new OVRADateResult(&connection, date));
            EXPECT_EQ(result->GetValue(host), c.date != 0 ? 1 : 0);
            if (c.date == 0) continue;
            int year = 0, month = 0, day = 0;
            host.GetDate(year, month, day);
            EXPECT_EQ(year * 10000 + month * 100 + day, c.date);
        }
    }
}

TEST(MeasureFormatParserKW7, SerialFractionsBecomeTimes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double serial;
        int time;
    } cases[] = {
        {0.0, 0}, {0.5, 120000}, {25569.75, 180000}, {0.999999, 235959},
        // Rounded to the millisecond, never past the day's last one.
        {44000.416666666664, 100000}, {45000.0 + (13 * 3600 + 5 * 60 + 7) / 86400.0, 130507},
        {0.9999999999, 235959}, {1.0 / 86400000.0 * 499.0 / 1000.0, 0},
        // Negative serials count from the beginning of their day.
        {-0.25, 180000}, {-1.5, 120000}, {-0.000011574074074074073, 235959},
        // Too large to keep a fraction, or no number.
        {1e20, 0}, {-1e300, 0}, {nan, 0}, {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        int time = -1;
        OVRAMeasureFormatParser::ConvertKW7DateTimeToNumericTime(c.serial, time);
        EXPECT_EQ(time, c.time) << c.serial;
    }
}

TEST(MeasureFormatParserKW7, EverySecondOfADayReadsBackToThatSecond) {
    for (const double day : {44000.0, 45000.0, -2.0}) {
        int wrong = 0;
        for (int second = 0; second < 86400; ++second) {
            int time = -1;
            OVRAMeasureFormatParser::ConvertKW7DateTimeToNumericTime(day + second / 86400.0, time);
            const int expected = (second / 3600 * 100 + second / 60 % 60) * 100 + second % 60;
            if (time != expected && wrong++ < 5) ADD_FAILURE() << day << " + " << second << " s gave " << time;
        }
        EXPECT_EQ(wrong, 0) << day;
    }
}

}  // namespace
