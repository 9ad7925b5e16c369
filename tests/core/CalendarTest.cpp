// Calendars: the fields of known instants in Greenwich time (the epoch, a leap day,
// negative times, the Gregorian switch, year 0), checked against a reference civil-date
// computation over a wide range, and setting from fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/I18NCalendar.h"

namespace {
// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2) ++y;
}

const int64_t kDay = 86400000;
}  // namespace

TEST(Calendar, FieldsOfKnownInstants) {
    struct Case {
        double millis;
        int year, month, date, hour, minute, second, ms, dayOfWeek;
    } cases[] = {
        {0, 1970, 0, 1, 0, 0, 0, 0, 5},                              // Thursday
        {1582979696789.0, 2020, 1, 29, 12, 34, 56, 789, 7},          // leap day, a Saturday
        {951782400000.0, 2000, 1, 29, 0, 0, 0, 0, 3},                // leap day of a 400-year
        {-1, 1969, 11, 31, 23, 59, 59, 999, 4},                      // one millisecond before
        {-86400000.0, 1969, 11, 31, 0, 0, 0, 0, 4},
        {-2208988800000.0, 1900, 0, 1, 0, 0, 0, 0, 2},               // 1900 is not a leap year
        {-2203891200000.0, 1900, 2, 1, 0, 0, 0, 0, 5},               // so March follows Feb 28
        {253402300799999.0, 9999, 11, 31, 23, 59, 59, 999, 6},
        {-12219292800000.0, 1582, 9, 15, 0, 0, 0, 0, 6},             // first Gregorian day
        {-12219379200000.0, 1582, 9, 14, 0, 0, 0, 0, 5},             // proleptic: not Julian Oct 4
        {-62135596800000.0, 1, 0, 1, 0, 0, 0, 0, 2},                 // 0001-01-01, a Monday
        {-62135596800000.0 - 86400000.0, 0, 11, 31, 0, 0, 0, 0, 1},  // 1 BC is year 0
        {1e12 + 0.4, 2001, 8, 9, 1, 46, 40, 0, 1},                   // fractions of a ms are dropped
    };
    for (const auto& c : cases) {
        I18NCalendar cal(0, I18NLocale("en"));
        cal.setTime(c.millis);
        SCOPED_TRACE(testing::Message() << "millis " << static_cast<int64_t>(c.millis));
        EXPECT_EQ(cal.getYear(), c.year);
        EXPECT_EQ(cal.getMonth(), c.month);
        EXPECT_EQ(cal.getDate(), c.date);
        EXPECT_EQ(cal.getHour(), c.hour);
        EXPECT_EQ(cal.getMinute(), c.minute);
        EXPECT_EQ(cal.getSecond(), c.second);
        EXPECT_EQ(cal.getMillisecond(), c.ms);
        EXPECT_EQ(cal.getDayOfWeek(), c.dayOfWeek);
    }
}

TEST(Calendar, AgreesWithTheReferenceOverTwelveThousandYears) {
    I18NCalendar cal(0, I18NLocale("de"));
    std::mt19937_64 rng(20240229);
    std::uniform_int_distribution<int64_t> days(-2200000, 2200000);  // about 4000 BC to 7900 AD
    for (int i = 0; i < 5000; ++i) {
        const int64_t z = days(rng);
        int64_t y;
        int m, d;
        civilFromDays(z, y, m, d);
        cal.setTime(static_cast<double>(z * kDay + 3723004));  // 01:02:03.004
        ASSERT_EQ(cal.getYear(), y) << z;
        ASSERT_EQ(cal.getMonth(), m - 1) << z;
        ASSERT_EQ(cal.getDate(), d) << z;
        ASSERT_EQ(cal.getHour(), 1);
        ASSERT_EQ(cal.getMillisecond(), 4);
    }
}

TEST(Calendar, LocaleDoesNotMoveTheFields) {
    for (const char* locale : {"en_US", "ja_JP", "ar_SA", "th_TH", "root", "not a locale"}) {
        I18NCalendar cal(0, I18NLocale(locale));
        cal.setTime(1582979696789.0);
        EXPECT_EQ(cal.getYear(), 2020) << locale;  // Gregorian, even where another calendar is usual
        EXPECT_EQ(cal.getMonth(), 1) << locale;
        EXPECT_EQ(cal.getDate(), 29) << locale;
        EXPECT_EQ(cal.getHour(), 12) << locale;  // Greenwich, whatever the machine's zone
    }
}

TEST(Calendar, SetFromFieldsCarriesOver) {
    I18NCalendar cal(0, I18NLocale("en"));
    struct Case {
        int y, mo, d, h, mi, s, ms;
        double millis;
        int year, month, date;
    } cases[] = {
        {1970, 0, 1, 0, 0, 0, 0, 0, 1970, 0, 1},
        {2020, 1, 29, 12, 34, 56, 789, 1582979696789.0, 2020, 1, 29},
        {2021, 1, 29, 0, 0, 0, 0, 1614556800000.0, 2021, 2, 1},   // Feb 29 of a common year
        {2021, 12, 1, 0, 0, 0, 0, 1640995200000.0, 2022, 0, 1},   // month 12
        {1970, 0, 0, 0, 0, 0, 0, -86400000.0, 1969, 11, 31},      // day 0
        {1970, 0, 1, 0, 0, 0, -1, -1, 1969, 11, 31},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(cal.set(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms));
        EXPECT_EQ(cal.getTime(), c.millis) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(cal.getYear(), c.year);
        EXPECT_EQ(cal.getMonth(), c.month);
        EXPECT_EQ(cal.getDate(), c.date);
    }
    const I18NCalendar copy = cal;
    cal.setTime(0);
    EXPECT_EQ(copy.getYear(), 1969);
    EXPECT_EQ(cal.getYear(), 1970);
}

TEST(Calendar, FieldsBeyondTheRangeAreRefusedAndKeepTheInstant) {
    I18NCalendar cal(0, I18NLocale("en"));
    struct Case {
        int32_t y, mo, d;
        bool accepted;
        int32_t year;  // read back when accepted
    } cases[] = {
        {4999999, 0, 1, true, 4999999},
        {-4999999, 0, 1, true, -4999999},
        {2000, 12 * 4000000, 1, true, 4002000},    // months carried into the year
        {6000000, 0, 1, false, 0},                 // ICU would wrap this round to a negative year
        {-6000000, 0, 1, false, 0},
        {2000000000, 0, 1, false, 0},
        {2000, INT32_MAX, 1, false, 0},
        {2000, 0, INT32_MAX, false, 0},
        {4999999, 0, 400, false, 0},               // days carried beyond the range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
        cal.setTime(1582979696789.0);
        EXPECT_EQ(cal.set(c.y, c.mo, c.d), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(cal.getYear(), c.year);
            EXPECT_EQ(cal.getMonth(), 0);
            EXPECT_EQ(cal.getDate(), 1);
        } else {
            EXPECT_EQ(cal.getTime(), 1582979696789.0);
            EXPECT_EQ(cal.getYear(), 2020);
        }
    }
}

TEST(Calendar, ExtremeTimesStopAtTheEndsOfTheRange) {
    // Every instant beyond an end of the calendar's range (about 5.8 million years) gives
    // that end, never a time wrapped round to the other side.
    const double inf = std::numeric_limits<double>::infinity();
    for (double sign : {1.0, -1.0}) {
        I18NCalendar cal(0, I18NLocale("en"));
        cal.setTime(sign * inf);
        const double end = cal.getTime();
        SCOPED_TRACE(testing::Message() << "end " << end);
        EXPECT_TRUE(std::isfinite(end));
        EXPECT_GT(sign * end, 1.8e17);
        EXPECT_GT(sign * cal.getYear(), 5000000);
        for (double t : {1e300, 1.9e17}) {
            cal.setTime(sign * t);
            EXPECT_EQ(cal.getTime(), end) << t;
        }
    }
    I18NCalendar cal(0, I18NLocale("en"));
    cal.setTime(std::nan(""));
    EXPECT_EQ(cal.getTime(), 0);
    EXPECT_EQ(cal.getYear(), 1970);
}
