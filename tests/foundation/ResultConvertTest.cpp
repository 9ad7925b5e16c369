// Text and number conversions of results: good and bad inputs with their exact outcomes,
// and the month of a timestamp from a text through to the metadata text of a date.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/OVRACommon.h"
#include "foundation/OVRAResult.h"
#include "support/TestConnection.h"

namespace {

TEST(ResultConversions, TextToNumeric) {
    struct Case {
        const char* text;
        int ok;
        int representation;
        int value;
        int scale;
        double number;
    };
    const std::string manyDigits(400, '9');
    const Case cases[] = {
        // What fits a scaled integer keeps its digits, trailing fraction zeros trimmed.
        {" -12.500 ", 1, 0, -125, 1, -12.5},
        {"1.123456789", 1, 0, 112345678, 8, 1.12345678},  // 8 fraction digits kept
        {"1.10", 1, 0, 11, 1, 1.1},
        {"100", 1, 0, 100, 0, 100.0},
        {"0.000", 1, 0, 0, 0, 0.0},
        {"+5", 1, 0, 5, 0, 5.0},
        {"\t7\n", 1, 0, 7, 0, 7.0},
        {"1e3", 1, 0, 1, -3, 1000.0},
        {"1.5e1", 1, 0, 15, 0, 15.0},
        {"25e-3", 1, 0, 25, 3, 0.025},
        {"2147483647", 1, 0, INT_MAX, 0, 2147483647.0},
        {"-2147483648", 1, 0, INT_MIN, 0, -2147483648.0},
        // Beyond a 32-bit value the number is a double.
        {"2147483648", 1, 1, 0, 0, 2147483648.0},
        {"-2147483649", 1, 1, 0, 0, -2147483649.0},
        {"3000000000", 1, 1, 0, 0, 3e9},
        {"21474836.48", 1, 1, 0, 0, 21474836.48},
        // Zero stays zero whatever its exponent.
        {"0e400", 1, 0, 0, -400, 0.0},
        {"0e-400", 1, 0, 0, 0, 0.0},
        // No digit at all reads as 0.
        {"", 1, 0, 0, 0, 0.0},
        {"-", 1, 0, 0, 0, 0.0},
        {".", 1, 0, 0, 0, 0.0},
        // Not numbers.
        {"1.2.3", 0, 0, 0, 0, 0.0},
        {"12a", 0, 0, 0, 0, 0.0},
        {"12 3", 0, 0, 0, 0, 0.0},
        {"1E3", 0, 0, 0, 0, 0.0},
        {"1e", 0, 0, 0, 0, 0.0},
        {"1e+", 0, 0, 0, 0, 0.0},
        {"--1", 0, 0, 0, 0, 0.0},
        {"1e99999999999", 0, 0, 0, 0, 0.0},  // an exponent beyond every double
        {"1e400", 0, 0, 0, 0, 0.0},
        {"1e-400", 0, 0, 0, 0, 0.0},  // would underflow to 0
        {"9e308", 0, 0, 0, 0, 0.0},
        {manyDigits.c_str(), 0, 0, 0, 0, 0.0},
        {"\xd9\xa1\xd9\xa2", 0, 0, 0, 0, 0.0},  // digits of another script
    };
    for (const Case& c : cases) {
        int representation = -1, value = -1, scale = -1;
        double number = -1.0;
        EXPECT_EQ(OVRANumericResult::TextToNumeric(c.text, representation, number, value, scale), c.ok) << c.text;
        EXPECT_EQ(representation, c.representation) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(scale, c.scale) << c.text;
        EXPECT_DOUBLE_EQ(number, c.number) << c.text;
    }
}

TEST(ResultConversions, TextToDatetime) {
    struct Case {
        const char* text;
        int ok;
        BRNTimestamp2 timestamp;  // month from 0
    };
    const Case cases[] = {
        {"2018-12-18", 1, {2018, 11, 18, 0, 0, 0, 0, 0}},
        {"2018-12-18T10:20:30.123", 1, {2018, 11, 18, 10, 20, 30, 0, 123}},
        {"2018-12-18 10:20:30.123456789", 1, {2018, 11, 18, 10, 20, 30, 0, 123456789}},
        {"2018-12-18T10:20:30.5", 1, {2018, 11, 18, 10, 20, 30, 0, 5}},  // the fraction keeps its digits
        {"2018.1.5 7:3:9", 1, {2018, 0, 5, 7, 3, 9, 0, 0}},              // short parts before a separator
        {"2018-12-18T1", 1, {2018, 11, 18, 1, 0, 0, 0, 0}},              // a short last part is read
        {"2018-12-18T10:2", 1, {2018, 11, 18, 10, 2, 0, 0, 0}},
        {"2018-12-18 ", 1, {2018, 11, 18, 0, 0, 0, 0, 0}},
        {"2018-12-18T10:20:30.1 ", 1, {2018, 11, 18, 10, 20, 30, 0, 1}},
        {"0000-01-01", 1, {0, 0, 1, 0, 0, 0, 0, 0}},
        {"2018/12/18", 0, {}},  // "/" is no separator
        {"2018-1", 0, {}},      // shorter than a date
        {"2018-12-18Z", 0, {}},
        {"2018-13-01", 0, {}},
        {"2018-00-10", 0, {}},
        {"2018-12-45", 0, {}},
        {"2018-12-00", 0, {}},
        {"2018-12-18 24:00", 0, {}},
        {"2018-12-18 10:60", 0, {}},
        {"2018-12-18 10:20:60", 0, {}},
        {"2018-12-18  10", 0, {}},  // two separators leave a part without digits
        {"20181-12-18", 0, {}},
        {"2018-12-18T10:20:30.1234567890", 0, {}},  // more than nine fraction digits
        {"2018-12-18T10:20:30.123 x", 0, {}},
    };
    for (const Case& c : cases) {
        BRNTimestamp2 timestamp{1, 1, 1, 1, 1, 1, 0, 1};
        EXPECT_EQ(OVRADatetimeResult::TextToDatetime(c.text, timestamp), c.ok) << c.text;
        EXPECT_EQ(OVRADatetimeResult::Compare(timestamp, c.timestamp), 0) << c.text;

        BRNDate2 date{1, 1, 1};
        BRNTime2 time{1, 1, 1, 1};
        EXPECT_EQ(OVRADatetimeResult::TextToDatetime(c.text, date, time), c.ok) << c.text;
        EXPECT_EQ(date, (BRNDate2{c.timestamp.year, c.timestamp.month, c.timestamp.day})) << c.text;
        EXPECT_EQ(time, (BRNTime2{c.timestamp.hour, c.timestamp.minute, c.timestamp.second, c.timestamp.fraction}))
            << c.text;
    }
}

TEST(ResultConversions, FloatToDatetimeAndCheckDate) {
    struct Case {
        double number;
        int ok;
        BRNTimestamp2 timestamp;
    };
    const Case cases[] = {
        {20181218, 1, {2018, 11, 18, 0, 0, 0, 0, 0}},
        {20181218.5, 1, {2018, 11, 18, 12, 0, 0, 0, 0}},
        {20181218 + 1.0 / 24, 1, {2018, 11, 18, 1, 0, 0, 0, 0}},  // an exact hour, not 0:59:59.999
        {20181218.75 + 1.5 / 86400, 1, {2018, 11, 18, 18, 0, 1, 0, 500}},
        {std::nextafter(20181219.0, 0.0), 1, {2018, 11, 18, 23, 59, 59, 0, 999}},  // stays on its day
        {101, 1, {0, 0, 1, 0, 0, 0, 0, 0}},
        {99991231, 1, {9999, 11, 31, 0, 0, 0, 0, 0}},
        {20181318, 0, {}},
        {20180001, 0, {}},
        {20181232, 0, {}},
        {20181200, 0, {}},
        {-20180101, 0, {}},
        {-0.5, 0, {}},
        {100000101, 0, {}},  // a five-digit year
        {NAN, 0, {}},
        {INFINITY, 0, {}},
    };
    for (const Case& c : cases) {
        BRNTimestamp2 timestamp{1, 1, 1, 1, 1, 1, 0, 1};
        EXPECT_EQ(OVRADatetimeResult::FloatToDatetime(c.number, timestamp), c.ok) << c.number;
        EXPECT_EQ(OVRADatetimeResult::Compare(timestamp, c.timestamp), 0) << c.number;
        EXPECT_EQ(OVRADatetimeResult::CheckDate(c.number), c.ok) << c.number;
    }
    EXPECT_EQ(OVRADatetimeResult::CheckDate(20181218.7), 1) << "the whole part is the date";
}

TEST(ResultConversions, TextToYearMonth) {
    struct Case {
        const char* text;
        int ok;
        int years;
        int months;
    };
    const Case cases[] = {
        {"2,3", 1, 2, 3},
        {"+12,3", 1, 12, 3},  // the digit after "+" is a digit of the years
        {"-1,3", 1, -1, 3},   // the sign stays with the years
        {"-0,3", 1, 0, -3},   // unless there are none
        {" 5", 1, 5, 0},
        {"1, 11 ", 1, 1, 11},
        {",4", 1, 0, 4},
        {"7,", 1, 7, 0},
        {"-2147483648,0", 1, INT_MIN, 0},
        {"1,12", 0, 0, 0},
        {"1,-1", 0, 0, 0},
        {"1,3.5", 0, 0, 0},
        {"1,x", 0, 0, 0},
        {"x", 0, 0, 0},
        {"1;3", 0, 0, 0},
        {"2147483648,0", 0, 0, 0},  // years beyond an int
        {"+-3", 0, 0, 0},
    };
    for (const Case& c : cases) {
        I18NString scratch("left over");
        int years = -9, months = -9;
        EXPECT_EQ(OVRAYMIntervalResult::TextToYearMonth(c.text, scratch, years, months), c.ok) << c.text;
        EXPECT_EQ(years, c.years) << c.text;
        EXPECT_EQ(months, c.months) << c.text;
    }
}

// Timestamps keep the month from 0 wherever they are stored; what reads a date from a
// text and what writes it for the host must agree on it.
TEST(ResultConversions, TheMonthSurvivesTextTimestampAndMetadataText) {
    TestConnection connection;
    for (int month = 1; month <= 12; ++month) {
        char text[32];
        std::snprintf(text, sizeof text, "2018-%02d-05T10:07:09", month);
        BRNTimestamp2 timestamp;
        ASSERT_EQ(OVRADatetimeResult::TextToDatetime(text, timestamp), 1) << text;
        EXPECT_EQ(timestamp.month, month - 1);

        I18NString written;
        OVRACommon::FormatTimestampText(timestamp, written);
        EXPECT_EQ(written.toUtf8(), std::string(text) + ".0000");

        BRNSmartPointer<OVRAResult> datetime = new OVRADatetimeResult(&connection, timestamp, BRNDB_DATETIME);
        VKDatetime host;
        datetime->GetValue(host);
        int year, hostMonth, day, hour, minute, second;
        uint32_t fraction;
        host.GetDatetime(year, hostMonth, day, hour, minute, second, fraction);
        EXPECT_EQ(hostMonth, month);

        BRNTimestamp2 fromNumber;
        ASSERT_EQ(OVRADatetimeResult::FloatToDatetime(20180005 + month * 100, fromNumber), 1);
        EXPECT_EQ(fromNumber.month, timestamp.month);
    }
}

}  // namespace
