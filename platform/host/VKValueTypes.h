// The host result API's date, time and interval values. Providers store the date, time
// and interval values of results in them and the host reads them back. They are plain
// values: each keeps exactly what it was given (no checking, no normalising), so what a
// provider stores is what the host reads. Months and days count from 1. The fraction of a
// time is an unsigned count of sub-second units; the unit is the provider's (the toolkit
// gives milliseconds for values it computes). An interval is negative when one of its
// fields is.
#pragma once

#include <cstdint>

//! A calendar date.
class VKDate {
public:
    void SetDate(int year, int month, int day) { m_year = year; m_month = month; m_day = day; }
    void GetDate(int& year, int& month, int& day) const { year = m_year; month = m_month; day = m_day; }
    bool operator==(const VKDate&) const = default;

private:
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
};

//! A time of day.
class VKTime {
public:
    void SetTime(int hour, int minute, int second, uint32_t fraction) {
        m_hour = hour; m_minute = minute; m_second = second; m_fraction = fraction;
    }
    void GetTime(int& hour, int& minute, int& second, uint32_t& fraction) const {
        hour = m_hour; minute = m_minute; second = m_second; fraction = m_fraction;
    }
    bool operator==(const VKTime&) const = default;

private:
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    uint32_t m_fraction = 0;
};

//! A date with a time of day.
class VKDatetime {
public:
    void SetDatetime(int year, int month, int day, int hour, int minute, int second, uint32_t fraction) {
        m_date.SetDate(year, month, day);
        m_time.SetTime(hour, minute, second, fraction);
    }
    void GetDatetime(int& year, int& month, int& day, int& hour, int& minute, int& second, uint32_t& fraction) const {
        m_date.GetDate(year, month, day);
        m_time.GetTime(hour, minute, second, fraction);
    }
    //! The date part.
    const VKDate& GetDate() const { return m_date; }
    //! The time part.
    const VKTime& GetTime() const { return m_time; }
    bool operator==(const VKDatetime&) const = default;

private:
    VKDate m_date;
    VKTime m_time;
};

//! A day-time interval: days, hours, minutes, seconds and a fraction of a second.
class VKDTInterval {
public:
    void SetInterval(int days, int hours, int minutes, int seconds, int fraction) {
        m_days = days; m_hours = hours; m_minutes = minutes; m_seconds = seconds; m_fraction = fraction;
    }
    void GetInterval(int& days, int& hours, int& minutes, int& seconds, int& fraction) const {
        days = m_days; hours = m_hours; minutes = m_minutes; seconds = m_seconds; fraction = m_fraction;
    }
    bool operator==(const VKDTInterval&) const = default;

private:
    int m_days = 0;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    int m_fraction = 0;
};

//! A year-month interval.
class VKYMInterval {
public:
    void SetInterval(int years, int months) { m_years = years; m_months = months; }
    void GetInterval(int& years, int& months) const { years = m_years; months = m_months; }
    bool operator==(const VKYMInterval&) const = default;

private:
    int m_years = 0;
    int m_months = 0;
};
