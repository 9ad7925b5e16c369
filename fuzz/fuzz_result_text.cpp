// Fuzz target of the text conversions of results: any text is read as a number, a
// datetime and a year-month interval, and made a text result that is dumped and
// compared. Nothing may crash or throw; what converts must lie in range and read back
// the same from the text written for it; a number that converts agrees with the
// date checks and rounds to a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAQuery.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

//! A connection with no data source, for the text results.
class FuzzConnection : public OVRAConnection {
public:
    FuzzConnection() : OVRAConnection("FuzzProvider", "") {}
    OVRACube* FindCube(const I18NString&, const I18NString&, const I18NString&) override { return nullptr; }

protected:
    void Connect(BRNIDOM_Node&) override {}
    I18NString GetDiscoverValue() override { return I18NString(); }
    OVRAQuery* NewQuery() override { return nullptr; }
};

void checkNumber(const I18NString& text) {
    int representation = -1, value = -1, scale = -1;
    double number = -1.0;
    if (!OVRANumericResult::TextToNumeric(text, representation, number, value, scale)) {
        check(representation == 0 && value == 0 && scale == 0 && number == 0.0);
        return;
    }
    check(std::isfinite(number));
    check(representation == 0 || representation == 1);
    if (representation == 0) {
        // The scaled integer is the number, and its own text reads back to it.
        const double scaled = OVRANumericResult(nullptr, value, scale).GetValue();
        check(std::fabs(scaled - number) <= 1e-12 * std::fabs(number) || (scaled == 0.0 && number == 0.0));
        char written[64];
        std::snprintf(written, sizeof written, "%de%d", value, -scale);
        int r = -1, v = -1, s = -1;
        double n = 0;
        check(OVRANumericResult::TextToNumeric(written, r, n, v, s) == 1);
        check(r == 0 && v == value && (s == scale || value == 0));
    } else {
        check(value == 0 && scale == 0);  // its digits do not fit 32 bits
    }
    // A number is a date exactly when its whole part is.
    BRNTimestamp2 timestamp;
    const int date = OVRADatetimeResult::FloatToDatetime(number, timestamp);
    check(date == OVRADatetimeResult::CheckDate(number));
    if (date) check(timestamp.month < 12 && timestamp.day >= 1 && timestamp.hour < 24 && timestamp.fraction < 1000);

    for (double digits : {-3.0, 0.0, 2.0, 400.0}) {
        double rounded = 0.0;
        if (OVRAResult::Round(number, digits, 0.5, rounded)) check(std::isfinite(rounded));
    }
}

void checkDatetime(const I18NString& text) {
    BRNTimestamp2 timestamp;
    const int converted = OVRADatetimeResult::TextToDatetime(text, timestamp);
    BRNDate2 date{1, 1, 1};
    BRNTime2 time{1, 1, 1, 1};
    check(OVRADatetimeResult::TextToDatetime(text, date, time) == converted);
    check(date == (BRNDate2{timestamp.year, timestamp.month, timestamp.day}));
    check(time == (BRNTime2{timestamp.hour, timestamp.minute, timestamp.second, timestamp.fraction}));
    if (!converted) {
        check(timestamp.isZero());
        return;
    }
    check(timestamp.year <= 9999 && timestamp.month < 12 && timestamp.day >= 1 && timestamp.day <= 31);
    check(timestamp.hour < 24 && timestamp.minute < 60 && timestamp.second < 60 && timestamp.fraction <= 999999999u);

    // Written in full, it reads back the same.
    char written[64];
    std::snprintf(written, sizeof written, "%04u-%02u-%02uT%02u:%02u:%02u.%u", unsigned{timestamp.year},
                  timestamp.month + 1u, unsigned{timestamp.day}, unsigned{timestamp.hour}, unsigned{timestamp.minute},
                  unsigned{timestamp.second}, timestamp.fraction);
    BRNTimestamp2 again;
    check(OVRADatetimeResult::TextToDatetime(written, again) == 1);
    check(OVRADatetimeResult::Compare(again, timestamp) == 0);

    // The metadata text of the timestamp reads back to the same second.
    I18NString metadata;
    OVRACommon::FormatTimestampText(timestamp, metadata);
    if (!metadata.empty()) {
        check(OVRADatetimeResult::TextToDatetime(metadata, again) == 1);
        check(OVRACommon::AreTimestampsEqual(again, timestamp) == 1);
    }
}

void checkYearMonth(const I18NString& text) {
    I18NString scratch;
    int years = -1, months = -1;
    if (!OVRAYMIntervalResult::TextToYearMonth(text, scratch, years, months)) {
        check(years == 0 && months == 0);
        return;
    }
    check(months >= -11 && months <= 11);
    check(months >= 0 || years == 0);
    // Written back with its sign in front, it reads the same.
    const long long wholeYears = years;
    const bool negative = years < 0 || months < 0;
    const std::string written = std::string(negative ? "-" : "") + std::to_string(std::llabs(wholeYears)) + "," +
                                std::to_string(std::abs(months));
    int y = 0, m = 0;
    check(OVRAYMIntervalResult::TextToYearMonth(written.c_str(), scratch, y, m) == 1);
    check(y == years && m == months);
}

void checkTextResult(FuzzConnection& connection, const I18NString& text) {
    BRNSmartPointer<OVRAResult> whole = new OVRAStringResult(&connection, text);
    char buffer[OVRAResult::DUMP_BUFFER_SIZE];
    whole->Dump(buffer);
    check(std::strlen(buffer) < sizeof buffer);

    // The two halves, compared with no current query, by the run locale's collator.
    const int32_t half = text.length() / 2;
    BRNSmartPointer<OVRAResult> left = new OVRAStringResult(&connection, text.substr(0, half));
    BRNSmartPointer<OVRAResult> right = new OVRAStringResult(&connection, text.substr(half));
    for (int nullsAsValues : {0, 1}) {
        const int order = left->Compare(right, nullsAsValues);
        check(order >= -1 && order <= 1 && order == -right->Compare(left, nullsAsValues));
        check(left->Compare(left, nullsAsValues) == 0);
        check(whole->Compare(connection.NullResult(), nullsAsValues) == (nullsAsValues && text.empty() ? 0 : 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each byte is one code unit, with 0xff escaping the next two bytes as a raw unit, so
    // digits and separators are easy to reach and every code unit is possible.
    I18NString text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xff && i + 2 < size) {
            text += static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]);
            i += 2;
        } else {
            text += static_cast<char16_t>(data[i]);
        }
    }
    static FuzzConnection connection;
    checkNumber(text);
    checkDatetime(text);
    checkYearMonth(text);
    checkTextResult(connection, text);
    return 0;
}
