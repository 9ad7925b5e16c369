// The date, time and interval kinds of result: the time of day and the day-time interval
// (numbers underneath), the adapter's date and year-month interval, and the datetime
// with its timestamp. Construction, the host values they hand out, and their dumps; the
// comparison of times and timestamps field by field.
#include <cmath>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAResult.h"

// --- time ------------------------------------------------------------------------------------

OVRATimeResult::OVRATimeResult(OVRAConnection* connection, int hhmmss)
    : OVRANumericResult(connection, static_cast<double>(hhmmss)) {
    // The argument packs the time in decimal digits, two each for minute and second: 134509 gives
    // hour 13, then 4509 / 100 = 45 minutes, then 9 seconds. The numeric base keeps the packed
    // number itself, so that number is no count of seconds.
    const int hour = hhmmss / 10000;
    const int minute = (hhmmss - hour * 10000) / 100;
    const int second = hhmmss - hour * 10000 - minute * 100;
    // The adapter gives a time of day; each part is kept in its 8 bits as given.
    m_time.hour = static_cast<uint8_t>(hour);
    m_time.minute = static_cast<uint8_t>(minute);
    m_time.second = static_cast<uint8_t>(second);
    m_time.fraction = 0;
}

BRNSmartPointer<OVRAResult> OVRATimeResult::CreateCopy() { return BRN_GUARDED(new OVRATimeResult(*this)); }

// The buffer must hold at least DUMP_BUFFER_SIZE characters, and it is handed back so that the
// call can stand inside an expression. The fraction is left out of the text.
char* OVRATimeResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRATimeResult::Dump");
    std::snprintf(buffer, DUMP_BUFFER_SIZE, "%02d/%02d/%02d", m_time.hour, m_time.minute, m_time.second);
    return buffer;
}

void OVRATimeResult::GetValue(VKTime& time) {
    time.SetTime(m_time.hour, m_time.minute, m_time.second, m_time.fraction);
}

// Orders by the split fields in m_time, not by the number in the base. A null operand is an
// internal error, not a value that sorts first.
int OVRATimeResult::Compare(const BRNSmartPointer<OVRATimeResult>& other) {
    if (!other) OVRA_INTERNAL_ERROR("OVRATimeResult::Compare");
    return Compare(m_time, other->m_time);
}

// Expects a count from 0 up to less than one day: the hour is the one part not reduced by a
// remainder, so a longer span would run past 23. For example, 5025678 ms gives 1:23:45 with
// fraction 678, the fraction being in milliseconds.
BRNTime2 OVRATimeResult::TimeOfDay(long long ms) {
    BRNTime2 time;
    time.hour = static_cast<uint8_t>(ms / 3600000);
    time.minute = static_cast<uint8_t>(ms / 60000 % 60);
    time.second = static_cast<uint8_t>(ms / 1000 % 60);
    time.fraction = static_cast<uint32_t>(ms % 1000);
    return time;
}

// Goes from the largest unit to the smallest; the first field that differs decides, and 0 comes
// back only when all four are equal.
int OVRATimeResult::Compare(const BRNTime2& a, const BRNTime2& b) {
    if (int order = OVRACommon::Compare(a.hour, b.hour)) return order;
    if (int order = OVRACommon::Compare(a.minute, b.minute)) return order;
    if (int order = OVRACommon::Compare(a.second, b.second)) return order;
    return OVRACommon::Compare(a.fraction, b.fraction);
}

// --- day-time interval ---------------------------------------------------------------------------

OVRADTIntervalResult::OVRADTIntervalResult(OVRAConnection* connection, double days)
    : OVRANumericResult(connection, days) {}

BRNSmartPointer<OVRAResult> OVRADTIntervalResult::CreateCopy() { return BRN_GUARDED(new OVRADTIntervalResult(*this)); }

void OVRADTIntervalResult::GetValue(VKDTInterval& interval) {
    // Set first, so that the early return below leaves the caller with a defined interval.
    interval.SetInterval(0, 0, 0, 0, 0);
    // The qualified name is needed because this class's own GetValue hides the one that returns
    // the number.
    const double days = OVRANumericResult::GetValue();
    // The split works on the magnitude so that quotients and remainders are not negative; the sign
    // is put back at the end.
    const double magnitude = std::fabs(days);
    // The host's fields are ints: an interval beyond them (or not finite) reads as zeros,
    // like an interval without a value.
    constexpr double MAX_DAYS = 2147483647.0;
    // Written as a negated "less than" so that NaN, for which every such comparison is false,
    // returns here too. The limit also keeps the millisecond count below well within a long long.
    if (!(magnitude < MAX_DAYS)) return;
    // Split whole milliseconds, not the double step by step: floors of a double turn an
    // exact hour (1/24 day) into 0:59:59.999.
    const long long ms = std::llround(magnitude * static_cast<double>(OVRATimeResult::MS_PER_DAY));
    // The remainder is under one day, as TimeOfDay needs. With 1.5 days, 129600000 ms splits into
    // 1 day and 43200000 ms, which is 12:00:00.
    const BRNTime2 time = OVRATimeResult::TimeOfDay(ms % OVRATimeResult::MS_PER_DAY);
    int fields[5] = {static_cast<int>(ms / OVRATimeResult::MS_PER_DAY), time.hour, time.minute, time.second,
                     static_cast<int>(time.fraction)};
    // A negative interval carries its sign on its first field that is not 0.
    if (days < 0.0) {
        // So -1.5 days becomes -1 day and 12 hours, while -0.25 days becomes 0 days and -6 hours.
        // A reader must apply that one sign to the whole interval. An interval that rounds to 0 ms
        // has no field to carry it and reads as plain zero.
        for (int& field : fields) {
            if (field == 0) continue;
            field = -field;
            break;
        }
    }
    interval.SetInterval(fields[0], fields[1], fields[2], fields[3], fields[4]);
}

char* OVRADTIntervalResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRADTIntervalResult::Dump");
    VKDTInterval interval;
    GetValue(interval);
    int days, hours, minutes, seconds, ms;
    interval.GetInterval(days, hours, minutes, seconds, ms);
    std::snprintf(buffer, DUMP_BUFFER_SIZE, "%d %02ld:%02ld:%02ld.%03ld", days, static_cast<long>(hours),
                  static_cast<long>(minutes), static_cast<long>(seconds), static_cast<long>(ms));
    return buffer;
}

// --- date -------------------------------------------------------------------------------------------

OVRADateResult::OVRADateResult(OVRAConnection* connection, double yyyymmdd) : OVRANumericResult(connection, yyyymmdd) {}

BRNSmartPointer<OVRAResult> OVRADateResult::CreateCopy() { return BRN_GUARDED(new OVRADateResult(*this)); }

// Returns 1 with the date set, or 0 with the caller's date left untouched when the number is no
// date.
int OVRADateResult::GetValue(VKDate& date) {
    BRNTimestamp2 timestamp;
    // Truncation drops any fractional part before the conversion, so only the whole number decides
    // the date.
    if (!OVRADatetimeResult::FloatToDatetime(std::trunc(OVRANumericResult::GetValue()), timestamp)) return 0;
    // The timestamp counts months from 0, the host's date from 1.
    date.SetDate(timestamp.year, timestamp.month + 1, timestamp.day);
    return 1;
}

char* OVRADateResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRADateResult::Dump");
    VKDate date;
    GetValue(date);
    int year, month, day;
    date.GetDate(year, month, day);
    std::snprintf(buffer, DUMP_BUFFER_SIZE, "%04d/%02d/%02d", year, month, day);
    return buffer;
}

// --- datetime -----------------------------------------------------------------------------------------

BRNDBDatatype OVRADatetimeResult::CheckedDatatype(BRNDBDatatype datatype) {
    // Runs in the constructors' initializer lists, so a wrong datatype is caught before m_datatype
    // is set; it returns its argument for that use.
    if (datatype != BRNDB_DATETIME && datatype != BRNDB_DATETIME_TZ)
        OVRA_INTERNAL_ERROR("OVRADatetimeResult::OVRADatetimeResult");
    return datatype;
}

// The month is taken over unchanged and must already count from 0, since GetValue and Dump add 1.
OVRADatetimeResult::OVRADatetimeResult(OVRAConnection* connection, const BRNDate2& date, const BRNTime2& time,
                                       BRNDBDatatype datatype)
    : OVRAResult(connection), m_datatype(CheckedDatatype(datatype)) {
    m_timestamp.year = date.year;
    m_timestamp.month = date.month;
    m_timestamp.day = date.day;
    m_timestamp.hour = time.hour;
    m_timestamp.minute = time.minute;
    m_timestamp.second = time.second;
    m_timestamp.fraction = time.fraction;
}

OVRADatetimeResult::OVRADatetimeResult(OVRAConnection* connection, BRNDBDatatype datatype)
    : OVRAResult(connection), m_datatype(CheckedDatatype(datatype)) {}

OVRADatetimeResult::OVRADatetimeResult(OVRAConnection* connection, const BRNTimestamp2& timestamp,
                                       BRNDBDatatype datatype)
    : OVRAResult(connection), m_datatype(CheckedDatatype(datatype)) {
    Copy(m_timestamp, timestamp);
}

OVRADatetimeResult::OVRADatetimeResult(OVRAConnection* connection, double datetime, BRNDBDatatype datatype)
    : OVRAResult(connection), m_datatype(CheckedDatatype(datatype)) {
    FloatToDatetime(datetime, m_timestamp);  // leaves the timestamp all zero when it is no date
}

BRNSmartPointer<OVRAResult> OVRADatetimeResult::CreateCopy() { return BRN_GUARDED(new OVRADatetimeResult(*this)); }

// A field added to the timestamp must be added here and in Compare as well.
void OVRADatetimeResult::Copy(BRNTimestamp2& destination, const BRNTimestamp2& source) {
    destination.year = source.year;
    destination.month = source.month;
    destination.day = source.day;
    destination.hour = source.hour;
    destination.minute = source.minute;
    destination.second = source.second;
    destination.fraction = source.fraction;
}

// The month goes out counted from 1, so a timestamp of all zeros is handed over as month 1, day 0.
void OVRADatetimeResult::GetValue(VKDatetime& datetime) {
    const BRNTimestamp2& t = m_timestamp;
    datetime.SetDatetime(t.year, t.month + 1, t.day, t.hour, t.minute, t.second, t.fraction);
}

char* OVRADatetimeResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRADatetimeResult::Dump");
    const BRNTimestamp2& t = m_timestamp;
    std::snprintf(buffer, DUMP_BUFFER_SIZE, "%04d/%02d/%02d %02ld:%02ld:%02ld.%03ld", t.year, t.month + 1, t.day,
                  static_cast<long>(t.hour), static_cast<long>(t.minute), static_cast<long>(t.second),
                  static_cast<long>(t.fraction));
    return buffer;
}

// Only the timestamp fields count: the datatypes are not compared, and no time zone conversion
// takes place here.
int OVRADatetimeResult::Compare(const BRNSmartPointer<OVRADatetimeResult>& other) {
    if (!other) OVRA_INTERNAL_ERROR("OVRADatetimeResult::Compare");
    return Compare(m_timestamp, other->m_timestamp);
}

int OVRADatetimeResult::Compare(const BRNTimestamp2& a, const BRNTimestamp2& b) {
    if (int order = OVRACommon::Compare(a.year, b.year)) return order;
    if (int order = OVRACommon::Compare(a.month, b.month)) return order;
    if (int order = OVRACommon::Compare(a.day, b.day)) return order;
    // The time of day orders as a time does.
    return OVRATimeResult::Compare(BRNTime2{a.hour, a.minute, a.second, a.fraction},
                                   BRNTime2{b.hour, b.minute, b.second, b.fraction});
}

// --- year-month interval ------------------------------------------------------------------------------

OVRAYMIntervalResult::OVRAYMIntervalResult(OVRAConnection* connection, int years, int months)
    : OVRAResult(connection), m_years(years), m_months(months) {}

BRNSmartPointer<OVRAResult> OVRAYMIntervalResult::CreateCopy() { return BRN_GUARDED(new OVRAYMIntervalResult(*this)); }

// Unless the state is RESULT_OK both parts read as 0, whatever the members hold. Months are given
// as stored, with no carry of 12 or more into the years.
void OVRAYMIntervalResult::GetValue(int& years, int& months) {
    const bool ok = GetState() == RESULT_OK;
    years = ok ? m_years : 0;
    months = ok ? m_months : 0;
}

// Goes through the overload above so that the state check stays in one place.
void OVRAYMIntervalResult::GetValue(VKYMInterval& interval) {
    int years, months;
    GetValue(years, months);
    interval.SetInterval(years, months);
}

// Five years and three months print as "5 03", and a result that is not RESULT_OK as "0 00".
char* OVRAYMIntervalResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRAYMIntervalResult::Dump");
    int years, months;
    GetValue(years, months);
    std::snprintf(buffer, DUMP_BUFFER_SIZE, "%d %02ld", years, static_cast<long>(months));
    return buffer;
}
