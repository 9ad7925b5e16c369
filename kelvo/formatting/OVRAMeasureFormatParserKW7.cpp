// The measure format parser's KW7 reader and its serial-day conversions. A KW7 format
// string is "code;pattern": the code's beginning, tested against a fixed list in order,
// decides the format type and its properties, the code's run of "0" after its "." the
// decimals; of the pattern only an opening "(" counts (negative numbers in parentheses).
// Serial day numbers count days from 1899-12-30 with the time of day as the fraction; they
// become the yyyymmdd and hhmmss numbers the toolkit's date and time results hold. Days are
// wall-clock days, read in a calendar without time-zone offset, and times are rounded to
// the millisecond before they are split, so that a time written to the second reads back
// to that second.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/I18NCalendar.h"
#include "core/I18NLocale.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatSetBuilder.h"
#include "formatting/OVRAMeasureFormatParser.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

using OVRAFormat::SetBuilder;

namespace {

const I18NString& Word(uint32_t id) { return VOSKI18Nres::getString(id); }

bool StartsWith(const I18NString& text, const I18NString& piece) { return VOSKUtils::StringStartsWith(text, piece); }

//! A date code and the style and day order it shows dates in.
struct DateCode {
    uint32_t code, style, order;
};
constexpr DateCode kDateCodes[] = {
    {OVRAStr::Kw7LongMdyDateCode, OVRAStr::LongDateStyleWord, OVRAStr::MonthDayYearWord},
    {OVRAStr::Kw7ShortMdyDateCode, OVRAStr::ShortDateStyleWord, OVRAStr::MonthDayYearWord},
    {OVRAStr::Kw7LongDmyDateCode, OVRAStr::LongDateStyleWord, OVRAStr::DayMonthYearWord},
    {OVRAStr::Kw7ShortDmyDateCode, OVRAStr::ShortDateStyleWord, OVRAStr::DayMonthYearWord},
};

//! A time code: whether it shows AM/PM, how it shows hours and its clock.
struct TimeCode {
    uint32_t code;
    int32_t amPm;
    uint32_t hours, clock;
};
constexpr TimeCode kTimeCodes[] = {
    {OVRAStr::Kw7TwoDigit12HourCode, 1, OVRAStr::TwoDigitWord, OVRAStr::TwelveHourWord},
    {OVRAStr::Kw7Numeric12HourCode, 1, OVRAStr::NumericWord, OVRAStr::TwelveHourWord},
    {OVRAStr::Kw7TwoDigit24HourCode, 0, OVRAStr::TwoDigitWord, OVRAStr::TwentyFourHourWord},
    {OVRAStr::Kw7Numeric24HourCode, 0, OVRAStr::NumericWord, OVRAStr::TwentyFourHourWord},
};

//! The format type of the date or time code `code` starts with, with its properties; 0
//! when it starts with none.
uint32_t AddDateOrTime(SetBuilder& set, const I18NString& code) {
    for (const DateCode& date : kDateCodes) {
        if (!StartsWith(code, Word(date.code))) continue;
        set.Text(OVRAStr::DateStyleProperty, Word(date.style));
        set.Text(OVRAStr::DisplayOrderProperty, Word(date.order));
        set.Text(OVRAStr::ShowDaysProperty, Word(OVRAStr::NumericWord));
        return OVRAStr::DateFormatWord;
    }
    for (const TimeCode& time : kTimeCodes) {
        if (!StartsWith(code, Word(time.code))) continue;
        set.Boolean(OVRAStr::ShowAmPmProperty, time.amPm);
        set.Boolean(OVRAStr::ShowTimeZoneProperty, 0);
        set.Text(OVRAStr::ShowHoursProperty, Word(time.hours));
        set.Boolean(OVRAStr::ShowMinutesProperty, 1);
        set.Boolean(OVRAStr::ShowSecondsProperty, 1);
        set.Boolean(OVRAStr::ShowMillisecondsProperty, 0);
        set.Text(OVRAStr::ClockProperty, Word(time.clock));
        return OVRAStr::TimeFormatWord;
    }
    return 0;
}

}  // namespace

// --- format strings ------------------------------------------------------------------------------

int32_t OVRAMeasureFormatParser::DetermineDecimalPlacesKW7(const I18NString& code) {
    const int32_t point = code.find(u'.');
    if (point < 0) return 0;
    const int32_t zeros = code.find(u'0', point);
    if (zeros < 0) return -1;
    const int32_t after = code.findFirstNotOf("0", zeros);
    if (after < 0) return code.length() - zeros;
    return StartsWith(code.substr(after), Word(OVRAStr::OptionalDigitMark)) ? -1 : after - zeros;
}

uint32_t OVRAMeasureFormatParser::ParseFormatKW7(const I18NString& format) {
    static constexpr const char* kOperation = "OVRAMeasureFormatParser::ParseFormatKW7";
    OVRAConnection& connection = RequireConnection(kOperation);
    const FormatStringKey key = MakeKey(KW7_FORMAT, format, 0, Word(OVRAStr::EmptyText));
    if (const uint32_t cached = GetCachedPropertySetId(key)) return cached;

    const int32_t separator = format.find(u';');
    const I18NString code = separator < 0 ? format : format.substr(0, separator);
    I18NString pattern;
    if (separator >= 0) {
        const int32_t end = format.find(u';', separator + 1);
        pattern = format.substr(separator + 1, end < 0 ? I18NString::NPOS : end - separator - 1);
    }
    SetBuilder set(RequireService(kOperation));

    const auto addDecimals = [&] {
        const int32_t decimals = DetermineDecimalPlacesKW7(code);
        if (decimals != -1) set.Number(OVRAStr::Kw7DecimalSizeProperty, decimals);
    };
    const I18NString& optionalDigit = Word(OVRAStr::OptionalDigitMark);
    uint32_t typeWord = 0;
    if (StartsWith(code, "const")) {
        typeWord = OVRAStr::ConstantFormatWord;
    } else if (StartsWith(code, Word(OVRAStr::Kw7CurrencyCode))) {
        typeWord = OVRAStr::CurrencyFormatWord;
        set.Boolean(OVRAStr::UseGroupingProperty, 1);
        addDecimals();
    } else if (StartsWith(code, Word(OVRAStr::Kw7PlainNumberCode))) {
        typeWord = OVRAStr::NumberFormatWord;
        set.Boolean(OVRAStr::UseGroupingProperty, 0);
        addDecimals();
    } else if (StartsWith(code, "#0")) {
        typeWord = OVRAStr::NumberFormatWord;
        addDecimals();
    } else if (StartsWith(code, Word(OVRAStr::Kw7GroupedNumberCode))) {
        typeWord = OVRAStr::NumberFormatWord;
        set.Boolean(OVRAStr::UseGroupingProperty, 1);
        addDecimals();
    } else if (StartsWith(code, optionalDigit) && VOSKUtils::StringEndsWith(code, Word(OVRAStr::PercentMark))) {
        typeWord = OVRAStr::PercentFormatWord;
        set.Boolean(OVRAStr::UseGroupingProperty, 0);
        addDecimals();
    } else if (StartsWith(code, optionalDigit) && VOSKUtils::StringEndsWith(code, "E+##")) {
        typeWord = OVRAStr::NumberFormatWord;
        set.Boolean(OVRAStr::UseScientificProperty, 1);
        addDecimals();
    } else {
        typeWord = AddDateOrTime(set, code);
    }
    if (typeWord != 0) set.Text(OVRAStr::FormatTypeProperty, Word(typeWord));
    if (StartsWith(pattern, Word(OVRAStr::OpenParenthesisMark)))
        set.Text(OVRAStr::SignProperty, Word(OVRAStr::ParenthesesSignWord));
    return CachePropertySetId(key, set.Register(connection));
}

// --- serial days -----------------------------------------------------------------------------------

void OVRAMeasureFormatParser::ConvertKW7DateTimeToNumericDate(double serial, int& out) {
    OVRAConnection& connection = RequireConnection("OVRAMeasureFormatParser::ConvertKW7DateTimeToNumericDate");
    out = 0;
    // Far past the years a date can have, and short of where the calendar stops counting.
    static constexpr double kFarthestDay = 1e9;
    const double day = std::floor(serial) - KW7_SERIAL_OF_1970;
    if (!(std::fabs(day) < kFarthestDay)) return;
    I18NLocale locale;
    connection.GetRunLocale(locale);
    I18NCalendar calendar(I18NCalendar::GREGORIAN, locale);
    calendar.setTime(day * static_cast<double>(OVRATimeResult::MS_PER_DAY));
    const int32_t year = calendar.getYear();
    if (year < 0 || year > 9999) return;
    out = year * 10000 + (calendar.getMonth() + 1) * 100 + calendar.getDate();
}

void OVRAMeasureFormatParser::ConvertKW7DateTimeToNumericTime(double serial, int& out) {
    out = 0;
    if (!std::isfinite(serial)) return;
    const double ms = std::round((serial - std::floor(serial)) * static_cast<double>(OVRATimeResult::MS_PER_DAY));
    const BRNTime2 time =
        OVRATimeResult::TimeOfDay(std::min(static_cast<long long>(ms), OVRATimeResult::MS_PER_DAY - 1));
    out = (time.hour * 100 + time.minute) * 100 + time.second;
}
