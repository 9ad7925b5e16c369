// I18NCalendar: the fields (year, month, day, time of day) of an instant, given in
// milliseconds since 1970-01-01 00:00 UTC. The calendar is the proleptic Gregorian one
// (also before 1582) in Greenwich time, so fields never depend on the machine's time
// zone; the locale only sets the first day of the week.
#pragma once

#include <cstdint>
#include <memory>

#include <unicode/utypes.h>

#include "core/I18NLocale.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

//! A Gregorian calendar in Greenwich time.
class I18NCalendar {
public:
    //! The calendar types: only Gregorian (0); other values give it too.
    enum Type_e { GREGORIAN = 0 };

    I18NCalendar(int type, const I18NLocale& locale);
    I18NCalendar(const I18NCalendar& o);
    I18NCalendar& operator=(const I18NCalendar& o);
    ~I18NCalendar();

    //! Sets the instant, in milliseconds since 1970-01-01 00:00 UTC (negative before).
    void setTime(double millis);
    //! The instant, in milliseconds since 1970-01-01 00:00 UTC.
    double getTime() const;
    //! The farthest from year 0, in years, that the fields of set() may reach.
    static constexpr double MAX_FIELD_YEARS = 5000000;
    //! Sets the instant from fields: month 0-based, out-of-range fields carry over
    //! (month 12 is January of the next year). Fields whose year, with the months and days
    //! carried into it, lies more than MAX_FIELD_YEARS from year 0 are refused: answers
    //! false and keeps the instant.
    bool set(int32_t year, int32_t month, int32_t date, int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
             int32_t millisecond = 0);

    //! The year, counted astronomically: 1 BC is 0, 2 BC is -1.
    int32_t getYear() const;
    //! The month, 0 for January to 11 for December.
    int32_t getMonth() const;
    //! The day of the month, from 1.
    int32_t getDate() const;
    int32_t getHour() const;  //!< 0 to 23
    int32_t getMinute() const;
    int32_t getSecond() const;
    int32_t getMillisecond() const;
    //! 1 Sunday to 7 Saturday.
    int32_t getDayOfWeek() const;
    //! 1 for January 1st.
    int32_t getDayOfYear() const;

    int getType() const { return GREGORIAN; }

private:
    int32_t field(int which) const;

    std::unique_ptr<icu::Calendar> m_calendar;
};
