// BRNTimestamp2: the core library's date and time of day, as cubes and datetime results
// keep them. The month counts from 0; the fraction word and the byte before it are kept
// as they come and only matter to tell an all-zero timestamp, which stands for "no date".
#pragma once

#include <cstdint>

//! A date with a time of day (12 bytes).
struct BRNTimestamp2 {
    uint16_t year = 0;
    uint8_t month = 0;   //!< 0 for January
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t reserved = 0;
    uint32_t fraction = 0;

    //! Whether every field, the last two included, is 0.
    bool isZero() const {
        return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0 && reserved == 0 &&
               fraction == 0;
    }
};
static_assert(sizeof(BRNTimestamp2) == 12, "a timestamp is 12 bytes");
