// BRNDate2 and BRNTime2: the core library's calendar date and time of day, the two
// halves of a BRNTimestamp2. They follow its conventions: the month counts from 0
// (January), and the fraction of a second is an unsigned count whose unit the producer
// chooses (the toolkit gives milliseconds for times it computes).
#pragma once

#include <cstdint>

//! A calendar date.
struct BRNDate2 {
    uint16_t year = 0;
    uint8_t month = 0;  //!< 0 for January, as in BRNTimestamp2
    uint8_t day = 0;

    bool operator==(const BRNDate2&) const = default;
};

//! A time of day with a fraction of a second.
struct BRNTime2 {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint32_t fraction = 0;

    bool operator==(const BRNTime2&) const = default;
};
