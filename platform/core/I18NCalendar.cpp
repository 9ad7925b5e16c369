// Calendars on ICU's GregorianCalendar with the time zone fixed to GMT and the Julian
// switch moved to the beginning of time (proleptic Gregorian).
#include "core/I18NCalendar.h"

#include <cmath>
#include <new>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace {
std::unique_ptr<icu::Calendar> create(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::TimeZone* gmt = icu::TimeZone::getGMT();
    auto cal = std::make_unique<icu::GregorianCalendar>(*gmt, locale, status);
    if (U_FAILURE(status)) {
        if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
        status = U_ZERO_ERROR;
        cal = std::make_unique<icu::GregorianCalendar>(*gmt, icu::Locale::getRoot(), status);
        if (U_FAILURE(status)) throw std::bad_alloc();
    }
    status = U_ZERO_ERROR;
    cal->setGregorianChange(-INFINITY, status);
    cal->setLenient(true);
    cal->setTime(0, status);
    return cal;
}

std::unique_ptr<icu::Calendar> cloneOf(const icu::Calendar& c) {
    std::unique_ptr<icu::Calendar> copy(c.clone());
    if (!copy) throw std::bad_alloc();
    return copy;
}
}  // namespace

I18NCalendar::I18NCalendar(int /*type*/, const I18NLocale& locale) : m_calendar(create(locale.getIcuLocale())) {}
I18NCalendar::I18NCalendar(const I18NCalendar& o) : m_calendar(cloneOf(*o.m_calendar)) {}
I18NCalendar& I18NCalendar::operator=(const I18NCalendar& o) {
    if (this != &o) m_calendar = cloneOf(*o.m_calendar);
    return *this;
}
I18NCalendar::~I18NCalendar() = default;

void I18NCalendar::setTime(double millis) {
    if (std::isnan(millis)) millis = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(millis, status);  // ICU clamps to its range of about ±1.8e17 ms
}

double I18NCalendar::getTime() const {
    UErrorCode status = U_ZERO_ERROR;
    const UDate t = m_calendar->getTime(status);
    return U_SUCCESS(status) ? t : 0;
}

bool I18NCalendar::set(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute, int32_t second,
                       int32_t millisecond) {
    // ICU counts days in 32 bits and, far beyond its range of about 5.8 million years,
    // wraps round without an error; such fields are refused before ICU sees them. The
    // time of day ICU adds in doubles, and at most 250,000 years' worth.
    const double monthYears = year + std::floor(month / 12.0);
    const double dateYears = monthYears + date / 365.2425;
    if (std::fabs(monthYears) > MAX_FIELD_YEARS || std::fabs(dateYears) > MAX_FIELD_YEARS) return false;

    UErrorCode status = U_ZERO_ERROR;
    const UDate before = m_calendar->getTime(status);
    m_calendar->clear();
    m_calendar->set(UCAL_EXTENDED_YEAR, year);
    m_calendar->set(UCAL_MONTH, month);
    m_calendar->set(UCAL_DATE, date);
    m_calendar->set(UCAL_HOUR_OF_DAY, hour);
    m_calendar->set(UCAL_MINUTE, minute);
    m_calendar->set(UCAL_SECOND, second);
    m_calendar->set(UCAL_MILLISECOND, millisecond);
    // Compute now, so that the getters read the carried-over fields.
    status = U_ZERO_ERROR;
    const UDate t = m_calendar->getTime(status);
    const bool computed = U_SUCCESS(status);
    status = U_ZERO_ERROR;
    m_calendar->setTime(computed ? t : before, status);
    return computed;
}

int32_t I18NCalendar::field(int which) const {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t v = m_calendar->get(static_cast<UCalendarDateFields>(which), status);
    return U_SUCCESS(status) ? v : 0;
}

int32_t I18NCalendar::getYear() const { return field(UCAL_EXTENDED_YEAR); }
int32_t I18NCalendar::getMonth() const { return field(UCAL_MONTH); }
int32_t I18NCalendar::getDate() const { return field(UCAL_DATE); }
int32_t I18NCalendar::getHour() const { return field(UCAL_HOUR_OF_DAY); }
int32_t I18NCalendar::getMinute() const { return field(UCAL_MINUTE); }
int32_t I18NCalendar::getSecond() const { return field(UCAL_SECOND); }
int32_t I18NCalendar::getMillisecond() const { return field(UCAL_MILLISECOND); }
int32_t I18NCalendar::getDayOfWeek() const { return field(UCAL_DAY_OF_WEEK); }
int32_t I18NCalendar::getDayOfYear() const { return field(UCAL_DAY_OF_YEAR); }
