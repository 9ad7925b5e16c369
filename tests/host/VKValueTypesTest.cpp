// The host's date, time and interval values keep exactly what a provider stores.
#include <gtest/gtest.h>

#include <tuple>

#include "host/VKValueTypes.h"

TEST(VKValueTypes, NewValuesAreAllZero) {
    // Start values other than zero reveal an output that is never written: a, b and c are first
    // filled by GetDate, d and e by the day interval, f and u by GetDatetime.
    int a = -1, b = -1, c = -1, d = -1, e = -1, f = -1;
    uint32_t u = 99;
    VKDate().GetDate(a, b, c);
    EXPECT_EQ(std::tie(a, b, c), std::make_tuple(0, 0, 0));
    VKDTInterval().GetInterval(a, b, c, d, e);
    EXPECT_EQ(std::tie(a, b, c, d, e), std::make_tuple(0, 0, 0, 0, 0));
    VKDatetime().GetDatetime(a, b, c, d, e, f, u);
    EXPECT_EQ(std::tie(a, b, c, d, e, f, u), std::make_tuple(0, 0, 0, 0, 0, 0, 0u));
    VKYMInterval().GetInterval(a, b);
    EXPECT_EQ(std::tie(a, b), std::make_tuple(0, 0));
}

TEST(VKValueTypes, DatesAndTimesRoundTrip) {
    // The last fraction is the greatest uint32_t, which a signed int could not hold and which has
    // more than nine digits; it must come back unreduced.
    const std::tuple<int, int, int, int, int, int, uint32_t> stamps[] = {
        {2018, 12, 18, 10, 20, 30, 123u},
        {0, 1, 1, 0, 0, 0, 0u},
        {9999, 12, 31, 23, 59, 59, 999999999u},  // a nine-digit fraction read from a text
        {2024, 2, 29, 0, 0, 0, 4294967295u},
    };
    for (const auto& [y, mo, d, h, mi, s, f] : stamps) {
        VKDate date;
        date.SetDate(y, mo, d);
        int gy, gmo, gd;
        date.GetDate(gy, gmo, gd);
        EXPECT_EQ(std::tie(gy, gmo, gd), std::tie(y, mo, d));

        VKTime time;
        time.SetTime(h, mi, s, f);
        int gh, gmi, gs;
        uint32_t gf;
        time.GetTime(gh, gmi, gs, gf);
        EXPECT_EQ(std::tie(gh, gmi, gs, gf), std::tie(h, mi, s, f));

        VKDatetime stamp;
        stamp.SetDatetime(y, mo, d, h, mi, s, f);
        stamp.GetDatetime(gy, gmo, gd, gh, gmi, gs, gf);
        EXPECT_EQ(std::tie(gy, gmo, gd, gh, gmi, gs, gf), std::tie(y, mo, d, h, mi, s, f));
        // Splitting the stamp must give the same values as setting the date and the time on their
        // own, fraction included.
        EXPECT_EQ(stamp.GetDate(), date);
        EXPECT_EQ(stamp.GetTime(), time);
    }
}

TEST(VKValueTypes, IntervalsKeepTheirSigns) {
    // A negative interval carries its sign on the first field that is not zero.
    const std::tuple<int, int, int, int, int> intervals[] = {
        {-1, 12, 0, 0, 0}, {0, -6, 0, 0, 0}, {0, 0, 0, 0, -500}, {3, 4, 5, 6, 789},
    };
    // Fields come back one by one, not folded into a total: -1 day and 12 hours must not turn into
    // -12 hours, nor -500 in the last field borrow from the seconds.
    for (const auto& [d, h, m, s, f] : intervals) {
        VKDTInterval interval;
        interval.SetInterval(d, h, m, s, f);
        int gd, gh, gm, gs, gf;
        interval.GetInterval(gd, gh, gm, gs, gf);
        EXPECT_EQ(std::tie(gd, gh, gm, gs, gf), std::tie(d, h, m, s, f));
    }
    // With zero years the sign sits on the months, so {0, -5} would lose it if only the years kept
    // one.
    for (const auto& [y, m] : {std::pair{2, 11}, std::pair{0, -5}, std::pair{-3, 0}}) {
        VKYMInterval interval;
        interval.SetInterval(y, m);
        int gy, gm;
        interval.GetInterval(gy, gm);
        EXPECT_EQ(std::tie(gy, gm), std::tie(y, m));
    }
}
