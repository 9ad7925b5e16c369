// The text and number conversions of results: decimal texts to numbers, texts and
// yyyymmdd numbers to timestamps, and texts to year-month intervals. Their input comes
// from the request (constants of query programs) and from the data source, so each
// reads only ASCII digits and separators, rejects what its target cannot hold, reports
// failure by answering 0 with its outputs all zero, and never throws.
#include <algorithm>
#include <cmath>

#include "foundation/OVRAResult.h"

namespace {

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int DigitValue(char16_t c) {
    return c - u'0';
}

//! Fraction digits a number keeps; later ones are dropped.
constexpr long long MAX_FRACTION_DIGITS = 8;
//! The largest exponent read: beyond it every double has overflowed or underflowed.
constexpr long long MAX_EXPONENT = 400;
//! The magnitude from which a number is a double rather than a scaled integer.
constexpr double INTEGER_LIMIT = 2147483648.0;

}  // namespace

// --- numbers ---------------------------------------------------------------------------------

int OVRANumericResult::TextToNumeric(const I18NString& text, int& representation, double& number, int& value,
                                     int& scale) {
    representation = 0;
    number = 0.0;
    value = 0;
    scale = 0;
    const int32_t n = text.length();
    int32_t i = 0;
    while (i < n && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

    double magnitude = 0.0;
    long long counted = 0;  // the scale: fraction digits kept, less the exponent
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'.') {
            if (point) return 0;
            point = true;
        } else if (!IsDigit(c)) {
            break;
        } else if (!point) {
            magnitude = magnitude * 10.0 + DigitValue(c);
        } else if (counted < MAX_FRACTION_DIGITS) {
            magnitude = magnitude * 10.0 + DigitValue(c);
            ++counted;
        }
    }
    if (i < n && text[i] == u'e') {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) negativeExponent = text[i++] == u'-';
        if (i >= n || !IsDigit(text[i])) return 0;
        long long exponent = 0;
        for (; i < n && IsDigit(text[i]); ++i)
            if (exponent <= MAX_EXPONENT) exponent = exponent * 10 + DigitValue(text[i]);
        if (exponent > MAX_EXPONENT) return 0;
        counted += negativeExponent ? exponent : -exponent;
    }
    while (i < n && IsSpace(text[i])) ++i;
    if (i < n) return 0;

    // The double uses the scale as counted, before the integer form trims it.
    double result = Scaled(magnitude, counted);
    // A number no double holds (too many digits, overflow, or underflow to 0) is no number.
    if (!std::isfinite(result) || (result == 0.0 && magnitude != 0.0)) return 0;
    if (negative) result = -result;

    if (magnitude >= INTEGER_LIMIT && !(negative && magnitude == INTEGER_LIMIT)) {
        representation = 1;
    } else {
        // Formed in 64 bits and negated there: -2147483648 has no positive int.
        long long integer = static_cast<long long>(magnitude);
        long long trimmedScale = counted;
        while (trimmedScale > 0 && integer % 10 == 0) {
            integer /= 10;
            --trimmedScale;
        }
        value = static_cast<int>(negative ? -integer : integer);
        scale = static_cast<int>(trimmedScale);
    }
    number = result;
    return 1;
}

// --- timestamps --------------------------------------------------------------------------------

int OVRADatetimeResult::TextToDatetime(const I18NString& text, BRNTimestamp2& timestamp) {
    timestamp = BRNTimestamp2{};
    const int32_t n = text.length();
    if (n < 10) return 0;

    // Year, month, day, hour, minute, second, fraction: each up to its width of digits
    // (fewer before a separator or the end), at least one; one separator after each.
    constexpr int PARTS = 7;
    constexpr int32_t WIDTHS[PARTS] = {4, 2, 2, 2, 2, 2, 9};
    uint32_t parts[PARTS] = {};
    int32_t i = 0;
    for (int part = 0; part < PARTS && i < n; ++part) {
        const int32_t end = std::min(n, i + WIDTHS[part]);
        const int32_t start = i;
        for (; i < end && IsDigit(text[i]); ++i) parts[part] = parts[part] * 10 + DigitValue(text[i]);
        if (i == start) return 0;
        if (i == n) break;
        if (part == PARTS - 1) break;
        const char16_t separator = text[i];
        if (separator != u':' && separator != u'-' && separator != u' ' && separator != u'.' && separator != u'T')
            return 0;
        ++i;
    }
    // Nothing but white space follows the fraction.
    while (i < n && IsSpace(text[i])) ++i;
    if (i < n) return 0;

    const uint32_t month = parts[1], day = parts[2], hour = parts[3], minute = parts[4], second = parts[5];
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return 0;
    timestamp.year = static_cast<uint16_t>(parts[0]);
    timestamp.month = static_cast<uint8_t>(month - 1);
    timestamp.day = static_cast<uint8_t>(day);
    timestamp.hour = static_cast<uint8_t>(hour);
    timestamp.minute = static_cast<uint8_t>(minute);
    timestamp.second = static_cast<uint8_t>(second);
    timestamp.fraction = parts[6];
    return 1;
}

int OVRADatetimeResult::TextToDatetime(const I18NString& text, BRNDate2& date, BRNTime2& time) {
    BRNTimestamp2 timestamp;
    const int converted = TextToDatetime(text, timestamp);  // all zero when it fails
    date = BRNDate2{timestamp.year, timestamp.month, timestamp.day};
    time = BRNTime2{timestamp.hour, timestamp.minute, timestamp.second, timestamp.fraction};
    return converted;
}

int OVRADatetimeResult::FloatToDatetime(double datetime, BRNTimestamp2& timestamp) {
    timestamp = BRNTimestamp2{};
    // Negative numbers and years beyond four digits are no dates (NaN fails here too).
    if (!(datetime >= 0.0 && datetime < 1e8)) return 0;
    const double whole = std::floor(datetime);
    const int yyyymmdd = static_cast<int>(whole);
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;

    // The time of day in whole milliseconds: floors of the double step by step would turn
    // an exact hour into 0:59:59.999. A fraction that rounds to the next day stays on this one.
    constexpr long long MS_PER_DAY = OVRATimeResult::MS_PER_DAY;
    const BRNTime2 time = OVRATimeResult::TimeOfDay(
        std::min(std::llround((datetime - whole) * static_cast<double>(MS_PER_DAY)), MS_PER_DAY - 1));
    timestamp.year = static_cast<uint16_t>(year);
    timestamp.month = static_cast<uint8_t>(month - 1);
    timestamp.day = static_cast<uint8_t>(day);
    timestamp.hour = time.hour;
    timestamp.minute = time.minute;
    timestamp.second = time.second;
    timestamp.fraction = time.fraction;
    return 1;
}

int OVRADatetimeResult::CheckDate(double yyyymmdd) {
    BRNTimestamp2 timestamp;
    return FloatToDatetime(std::trunc(yyyymmdd), timestamp);
}

// --- year-month intervals -------------------------------------------------------------------------

int OVRAYMIntervalResult::TextToYearMonth(const I18NString& text, I18NString& scratch, int& years, int& months) {
    scratch.clear();
    years = 0;
    months = 0;
    const int32_t n = text.length();
    int32_t i = 0;
    while (i < n && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        scratch.append(text[i++]);
    }
    while (i < n && IsDigit(text[i])) scratch.append(text[i++]);
    if (i < n && text[i] == u',') ++i;

    // The years are a sign and digits only, so a number that reads as a scaled integer
    // has scale 0; one that needs a double does not fit the years.
    int representation = 0, value = 0, scale = 0;
    double number = 0.0;
    if (!OVRANumericResult::TextToNumeric(scratch, representation, number, value, scale) || representation != 0)
        return 0;
    const int readYears = value;

    if (!OVRANumericResult::TextToNumeric(text.substr(i), representation, number, value, scale)) return 0;
    if (number != std::floor(number) || number < 0.0 || number > 11.0) return 0;
    const int readMonths = static_cast<int>(number);

    years = readYears;
    months = negative && readYears == 0 ? -readMonths : readMonths;
    return 1;
}
