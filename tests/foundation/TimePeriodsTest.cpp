// Time-period functions over the time dimension's hierarchies (a calendar of two years,
// a fiscal year with a short period, a parent-child one) and the other shapes: parallel
// periods, last periods, periods to date and its year, quarter, month and week forms,
// opening and closing periods, each with the members it must answer and its reports.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/MemberNavigationFixture.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"

using namespace navtest;

namespace {

// These three look a level up by name in the calendar hierarchy of the cube they are given. A case
// that needs a level of the fiscal, product or place hierarchy has to call NavCube::LevelOf
// itself.
BRNSmartPointer<OVRALevel> Year(NavCube& c) { return NavCube::LevelOf(c.calendar, "Year"); }
BRNSmartPointer<OVRALevel> Quarter(NavCube& c) { return NavCube::LevelOf(c.calendar, "Quarter"); }
BRNSmartPointer<OVRALevel> Month(NavCube& c) { return NavCube::LevelOf(c.calendar, "Month"); }

//! The months of the calendar from `first` (0 for January 2024) on, `count` of them.
Names Months(int first, int count) {
    // Indexed by the month within its year, so the order must stay that of the calendar.
    static const char* const NAMES[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Names months;
    // Nothing is checked here: `first` must not be negative, since a negative remainder would
    // index before NAMES, and indexes from 24 on name months after 2025. A count of 0 gives an
    // empty list.
    for (int m = first; m < first + count; ++m) {
        // The running index splits into year, quarter and month. For m = 14, 14 / 12 = 1 gives
        // 2025, the remainder 2 gives quarter 2 / 3 + 1 = 1 and the name "Mar", so the path is
        // "2025.Q1.Mar".
        const int inYear = m % 12;
        months.push_back(std::to_string(2024 + m / 12) + ".Q" + std::to_string(inYear / 3 + 1) + "." + NAMES[inYear]);
    }
    return months;
}

}  // namespace

// A parallel period is found through the ancestor at the given level: that ancestor is moved back
// by the distance, and the answer is the member at the same position below it. For August 2024 and
// two quarters, Q3 moves to Q1, and August, the second month of its quarter, becomes February.
TEST(TimePeriods, ParallelPeriods) {
    NavCube c;
    // A row holds a label, the call, the path of the expected member ("null" for none) and the
    // expected reports, each a code with a number. For a step off the end of a level the number is
    // the distance without its sign: going on by -1 from December 2025 reports NO_NEXT with 1.
    // INT_MIN has no positive counterpart in an int, so its row expects INT_MAX.
    ExpectCases(c, {
        {"the same month a year earlier", [](NavCube& c) { return c.T("2025.Q1.Mar")->ParallelPeriod(Year(c), 1); },
         "2024.Q1.Mar", {}},
        {"the own level: the previous member", [](NavCube& c) { return c.T("2024.Q3")->ParallelPeriod(Quarter(c), 1); },
         "2024.Q2", {}},
        {"two quarters earlier", [](NavCube& c) { return c.T("2024.Q3.Aug")->ParallelPeriod(Quarter(c), 2); },
         "2024.Q1.Feb", {}},
        {"a negative distance goes forward",
         [](NavCube& c) { return c.T("2024.Q1.Jan")->ParallelPeriod(Year(c), -1); }, "2025.Q1.Jan", {}},
        {"before the first year", [](NavCube& c) { return c.T("2024.Q1.Jan")->ParallelPeriod(Year(c), 1); }, "null",
         {{NO_PREVIOUS, 1}}},
        {"after the last year", [](NavCube& c) { return c.T("2025.Q4.Dec")->ParallelPeriod(Year(c), -1); }, "null",
         {{NO_NEXT, 1}}},
        {"INT_MIN", [](NavCube& c) { return c.T("2024.Q2.May")->ParallelPeriod(Month(c), INT_MIN); }, "null",
         {{NO_NEXT, INT_MAX}}},
        {"a shorter period", [](NavCube& c) {
             // FY1 ends with P2.M5, so nothing in it stands where M6 stands in FY2. The answer
             // must be null with NO_COUSIN, not the nearest month.
             return c.F("FY2.P2.M6")->ParallelPeriod(NavCube::LevelOf(c.fiscal, "Year"), 1);
         },
         "null", {{NO_COUSIN, 0}}},
        {"a level of another hierarchy",
         [](NavCube& c) { return c.T("2024.Q2.May")->ParallelPeriod(NavCube::LevelOf(c.products, "Family"), 1); },
         "null", {{NO_ANCESTOR_AT_LEVEL, 0}}},
        {"parent-child", [](NavCube& c) { return c.Find(c.periods, "Whole.Part")->ParallelPeriod(Year(c), 1); },
         "null", {{PARENT_CHILD_LEVEL, 0}}},
    });
}

// The count includes the member itself. A positive count ends the run at the member, a negative
// one starts it there, and both list in time order. A run that meets the end of the level is cut
// short without a report, and it crosses parents, as the parent-child row shows by going from
// Ana.Cy back into Ana.Ben.
TEST(TimePeriods, LastPeriods) {
    NavCube c;
    // Expected months are written as running indexes. February 2025 is index 13, so three periods
    // ending there are 11 to 13, or Months(11, 3). November 2025 is index 22 and the last index is
    // 23, so -5 yields just Months(22, 2).
    ExpectCases(c, {
        {"fewer where the level starts", [](NavCube& c, MemberList& l) { c.T("2024.Q1.Feb")->LastPeriods(l, 3); },
         Months(0, 2), {}},
        {"across a year", [](NavCube& c, MemberList& l) { c.T("2025.Q1.Feb")->LastPeriods(l, 3); }, Months(11, 3), {}},
        {"forwards", [](NavCube& c, MemberList& l) { c.T("2024.Q1.Feb")->LastPeriods(l, -2); }, Months(1, 2), {}},
        {"fewer where the level ends", [](NavCube& c, MemberList& l) { c.T("2025.Q4.Nov")->LastPeriods(l, -5); },
         Months(22, 2), {}},
        {"none", [](NavCube& c, MemberList& l) { c.T("2024.Q1.Feb")->LastPeriods(l, 0); }, {}, {}},
        {"quarters", [](NavCube& c, MemberList& l) { c.T("2025.Q1")->LastPeriods(l, 2); }, {"2024.Q4", "2025.Q1"}, {}},
        {"INT_MIN without a query reaches the end",
         [](NavCube& c, MemberList& l) { c.T("2024.Q1.Jan")->LastPeriods(l, INT_MIN); }, Months(0, 24), {}},
        {"INT_MAX reaches the start", [](NavCube& c, MemberList& l) { c.T("2025.Q4.Dec")->LastPeriods(l, INT_MAX); },
         Months(0, 24), {}},
        {"appended after what the list holds",
         [](NavCube& c, MemberList& l) {
             // The list is filled beforehand to show that LastPeriods adds to it and neither
             // clears nor reorders it.
             l.push_back(c.T("2025"));
             c.T("2024.Q1.Mar")->LastPeriods(l, 2);
         },
         {"2025", "2024.Q1.Feb", "2024.Q1.Mar"}, {}},
        {"parent-child", [](NavCube& c, MemberList& l) { c.S("Ana.Cy.Fay")->LastPeriods(l, 9); },
         {"Ana.Ben.Dee", "Ana.Ben.Eli", "Ana.Cy.Fay"}, {}},
    });
}

// With a query present, the size limit is tested against the requested count and not against the
// members that exist: INT_MAX is refused although September 2024 has only nine months up to and
// including itself. Without a query, the same extreme counts are simply cut at the ends of the
// level, as in the test above.
TEST(TimePeriods, LastPeriodsBeyondTheQuerysSizeLimitListNothing) {
    // A limit of 4 still admits a list of exactly 4; the first count refused is 5, in either
    // direction.
    NavCube c({{querytest::word(OVRAStr::MemberListLimitKey), "4"}});
    const struct {
        int count;
        size_t listed;
        Reports reports;
    } cases[] = {
        {4, 4, {}},
        {-4, 4, {}},
        {5, 0, {{SET_SIZE_LIMIT, 5}}},
        {-5, 0, {{SET_SIZE_LIMIT, 5}}},
        {INT_MIN, 0, {{SET_SIZE_LIMIT, INT_MAX}}},
        {INT_MAX, 0, {{SET_SIZE_LIMIT, INT_MAX}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.count);
        // Each row gets a query of its own, so an error left by one row cannot empty the list of
        // the next.
        MemQuery query(&c.connection);
        query.SetBufferError(1);
        MemberList list;
        // September 2024 is index 8 of 24, with more than five months available both ways. An
        // empty list for 5 or -5 therefore comes from the limit and not from the end of the level.
        c.T("2024.Q3.Sep")->LastPeriods(list, test.count);
        EXPECT_EQ(list.size(), test.listed);
        EXPECT_EQ(c.TakeReports(), test.reports);
    }
}

TEST(TimePeriods, PeriodsToDate) {
    NavCube c;
    // A bare pointer taken from a temporary smart pointer: it relies on the cube holding the
    // member, so `c` has to live as long as `calculated`. Being declared first, it is destroyed
    // last.
    auto* q1 = static_cast<MemMember*>(c.T("2024.Q1").get());
    // A calculated month under the first quarter. The last two rows expect it to list nothing and
    // report nothing, even for a level that lies above it.
    BRNSmartPointer<OVRAMember> calculated(new CalculatedMember(
        q1, static_cast<MemLevel*>(Month(c).get()), "[Time].[Calendar].[2024].[Q1].[Calc]"));
    // The list starts with the first member, on the member's own level, below its ancestor at the
    // given level, and ends with the member itself. May 2024 is index 4: its year starts at 0,
    // giving Months(0, 5), its quarter at 3, giving Months(3, 2), and its own level gives May
    // alone. The null level lists nothing silently, while a level below the member is reported.
    ExpectCases(c, {
        {"the year so far", [](NavCube& c, MemberList& l) { c.T("2024.Q2.May")->PeriodsToDate(l, Year(c)); },
         Months(0, 5), {}},
        {"the quarter so far", [](NavCube& c, MemberList& l) { c.T("2024.Q2.May")->PeriodsToDate(l, Quarter(c)); },
         Months(3, 2), {}},
        {"the own level", [](NavCube& c, MemberList& l) { c.T("2024.Q2.May")->PeriodsToDate(l, Month(c)); },
         Months(4, 1), {}},
        {"quarters", [](NavCube& c, MemberList& l) { c.T("2025.Q3")->PeriodsToDate(l, Year(c)); },
         {"2025.Q1", "2025.Q2", "2025.Q3"}, {}},
        {"a short fiscal period",
         [](NavCube& c, MemberList& l) { c.F("FY1.P2.M5")->PeriodsToDate(l, NavCube::LevelOf(c.fiscal, "Year")); },
         {"FY1.P1.M1", "FY1.P1.M2", "FY1.P1.M3", "FY1.P2.M4", "FY1.P2.M5"}, {}},
        {"the null level",
         [](NavCube& c, MemberList& l) { c.T("2024.Q2.May")->PeriodsToDate(l, c.calendar->NullLevel()); }, {}, {}},
        {"a level below", [](NavCube& c, MemberList& l) { c.T("2024")->PeriodsToDate(l, Month(c)); }, {},
         {{NO_ANCESTOR_AT_LEVEL, 0}}},
        {"a level of another hierarchy",
         [](NavCube& c, MemberList& l) {
             // PeriodsToDate answers a foreign level with OTHER_HIERARCHY, whereas ParallelPeriod
             // reports NO_ANCESTOR_AT_LEVEL for one.
             c.T("2024.Q2.May")->PeriodsToDate(l, NavCube::LevelOf(c.fiscal, "Year"));
         },
         {}, {{OTHER_HIERARCHY, 0}}},
        {"appended after what the list holds",
         [](NavCube& c, MemberList& l) {
             l.push_back(c.T("2025"));
             c.T("2024.Q1.Feb")->PeriodsToDate(l, Quarter(c));
         },
         {"2025", "2024.Q1.Jan", "2024.Q1.Feb"}, {}},
        {"year to date", [](NavCube& c, MemberList& l) { c.T("2025.Q2.Apr")->YTD(l); }, Months(12, 4), {}},
        {"quarter to date", [](NavCube& c, MemberList& l) { c.T("2025.Q2.Apr")->QTD(l); }, Months(15, 1), {}},
        {"month to date", [](NavCube& c, MemberList& l) { c.T("2025.Q2.Apr")->MTD(l); }, Months(15, 1), {}},
        {"quarters to date", [](NavCube& c, MemberList& l) { c.T("2024.Q2")->YTD(l); }, {"2024.Q1", "2024.Q2"}, {}},
        {"a year has no quarter to date", [](NavCube& c, MemberList& l) { c.T("2024")->QTD(l); }, {},
         {{NO_ANCESTOR_AT_LEVEL, 0}}},
        {"no week level", [](NavCube& c, MemberList& l) { c.T("2025.Q2.Apr")->WTD(l); }, {}, {{LEVEL_OR_DISTANCE, 4}}},
        {"not a time dimension", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->YTD(l); }, {},
         {{NO_TIME_DIMENSION, 0}}},
        {"a parent-child time hierarchy", [](NavCube& c, MemberList& l) { c.Find(c.periods, "Whole.Part")->MTD(l); },
         {}, {{PARENT_CHILD_LEVEL, 0}}},
        {"a calculated member, to date", [&](NavCube&, MemberList& l) { calculated->YTD(l); }, {}, {}},
        {"a calculated member, by level", [&](NavCube& c, MemberList& l) { calculated->PeriodsToDate(l, Quarter(c)); },
         {}, {}},
    });
}

TEST(TimePeriods, PeriodsToDateOfAQueryWithErrorsAreNone) {
    NavCube c;
    MemQuery query(&c.connection);
    query.SetBufferError(1);
    // A month is a leaf, so asking for its first child is the means of putting the query into
    // error before the call under test.
    EXPECT_EQ(Path(c.T("2024.Q1.Jan")->FirstChild()), "null");
    ASSERT_EQ(query.HasErrors(), 1);
    // Discards the report of that FirstChild call, so that the last check sees only what YTD adds.
    c.TakeReports();
    MemberList list;
    c.T("2024.Q2.May")->YTD(list);
    EXPECT_TRUE(list.empty()) << "the walk of a failing query lists nothing, and that breaks no hierarchy";
    EXPECT_EQ(c.TakeReports(), Reports{});
}

TEST(TimePeriods, OpeningAndClosingPeriods) {
    NavCube c;
    // OpeningPeriod takes the first and ClosingPeriod the last descendant, chosen either by level
    // or by a number of steps down. Distance 0 and the own level give the member itself. A target
    // that cannot be reached, above the member or below a leaf, gives null without a report. In a
    // parent-child hierarchy steps work, but a level is refused with PARENT_CHILD_LEVEL.
    ExpectCases(c, {
        {"the first month", [](NavCube& c) { return c.T("2024")->OpeningPeriod(Month(c)); }, "2024.Q1.Jan", {}},
        {"the last month", [](NavCube& c) { return c.T("2024")->ClosingPeriod(Month(c)); }, "2024.Q4.Dec", {}},
        {"the own level opens", [](NavCube& c) { return c.T("2025")->OpeningPeriod(Year(c)); }, "2025", {}},
        {"and closes", [](NavCube& c) { return c.T("2025")->ClosingPeriod(Year(c)); }, "2025", {}},
        {"a level above", [](NavCube& c) { return c.T("2024.Q3")->OpeningPeriod(Year(c)); }, "null", {}},
        {"one step down", [](NavCube& c) { return c.T("2025")->OpeningPeriod(1); }, "2025.Q1", {}},
        {"two steps down, the last", [](NavCube& c) { return c.T("2025")->ClosingPeriod(2); }, "2025.Q4.Dec", {}},
        {"distance 0 opens", [](NavCube& c) { return c.T("2024.Q2.May")->OpeningPeriod(0); }, "2024.Q2.May", {}},
        {"and closes", [](NavCube& c) { return c.T("2024.Q2.May")->ClosingPeriod(0); }, "2024.Q2.May", {}},
        {"below a leaf, without a report", [](NavCube& c) { return c.T("2024.Q2.May")->OpeningPeriod(1); }, "null",
         {}},
        {"a short period closes early",
         [](NavCube& c) { return c.F("FY1")->ClosingPeriod(NavCube::LevelOf(c.fiscal, "Month")); }, "FY1.P2.M5", {}},
        {"ragged: the last city of a continent",
         [](NavCube& c) { return c.G("Europe")->ClosingPeriod(NavCube::LevelOf(c.places, "City")); },
         "Europe.Spain.Madrid", {}},
        {"parent-child by distance", [](NavCube& c) { return c.S("Ana")->ClosingPeriod(2); }, "Ana.Cy.Fay", {}},
        {"parent-child by level", [](NavCube& c) { return c.Find(c.periods, "Whole")->OpeningPeriod(Month(c)); },
         "null", {{PARENT_CHILD_LEVEL, 0}}},
    });
}
