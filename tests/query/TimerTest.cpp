// Phase timers: switched off a query has none and the static calls change nothing; a timer
// made directly counts nested starts once, books generic kinds under the phase started
// last and reports only what ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "query/OVRATimer.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"

namespace {

TEST(Timer, SwitchedOffAQueryHasNoTimerAndPrintsNothing) {
    // Stops the test when timers are compiled on, because the null timer and the empty output
    // expected below hold only with the switch at 0.
    ASSERT_EQ(OVRATimersOn, 0);
    TestConnection connection;
    // The inner block ends the query before the captured text is read, so output from its
    // destructor would be caught as well.
    testing::internal::CaptureStdout();
    {
        TestQuery query(&connection);
        EXPECT_EQ(query.GetTimer(), nullptr);
        OVRATimer::Start(&query, OVRATimer::PROCESS_QUERY);
        OVRATimer::Stop(&query, OVRATimer::PROCESS_QUERY);
        OVRATimer::Start(nullptr, OVRATimer::KIND_COUNT);  // no query: not even checked
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Timer, NestedStartsCountOnceAndStopsWithoutStartsChangeNothing) {
    OVRATimer timer;
    // A stop with no start before it must leave the depth at 0 and not count down from there.
    timer.Stop(OVRATimer::DO_WALK);
    EXPECT_EQ(timer.GetEntry(OVRATimer::DO_WALK).depth, 0u);
    timer.Start(OVRATimer::DO_WALK);
    timer.Start(OVRATimer::DO_WALK);
    timer.Stop(OVRATimer::DO_WALK);
    const OVRATimer::Entry& running = timer.GetEntry(OVRATimer::DO_WALK);
    EXPECT_EQ(running.outerStarts, 1u);
    EXPECT_EQ(running.starts, 2u);
    EXPECT_EQ(running.depth, 1u);
    timer.Stop(OVRATimer::DO_WALK);
    // One stop more than the two starts; the depth must stay at 0.
    timer.Stop(OVRATimer::DO_WALK);
    EXPECT_EQ(timer.GetEntry(OVRATimer::DO_WALK).depth, 0u);
    EXPECT_GE(timer.GetEntry(OVRATimer::DO_WALK).total, 0);
    EXPECT_EQ(timer.GetEntry(OVRATimer::DO_WALK).longest, timer.GetEntry(OVRATimer::DO_WALK).total)
        << "one outer run";
}

TEST(Timer, GenericKindsCountUnderThePhaseStartedLast) {
    struct Row {
        OVRATimer::Type_e phase;
        // For EDGE_ITERATOR this equals the kind's own number, so there Query is not moved to
        // another entry.
        uint32_t queryEntry;  // where "Query" (63) is booked
    };
    const Row rows[] = {{OVRATimer::PROCESS_QUERY, 3},
                        {OVRATimer::GET_PDS, 20},
                        {OVRATimer::EDGE_ITERATOR, 63},
                        {OVRATimer::CELL_ITERATOR, 50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.queryEntry);
        // A fresh timer per row keeps the start counts at 1 and lets no earlier phase decide the
        // booking.
        OVRATimer timer;
        timer.Start(row.phase);
        timer.Start(OVRATimer::QUERY);
        timer.Start(OVRATimer::CUSTOM_F);
        EXPECT_EQ(timer.GetEntry(row.queryEntry).starts, 1u);
        // Under PROCESS_QUERY, for example, Query is booked at 3 and CustomF at 15.
        EXPECT_EQ(timer.GetEntry(row.queryEntry + 12).starts, 1u) << "CustomF twelve entries on";
        timer.Stop(OVRATimer::QUERY);
        EXPECT_EQ(timer.GetEntry(row.queryEntry).depth, 0u) << "stopped where it was started";
    }
    OVRATimer timer;
    // The error names Remap although the test calls Start, so the kind is refused while its entry
    // is being looked up.
    EXPECT_EQ(InternalErrorOf([&] { timer.Start(OVRATimer::KIND_COUNT); }), "OVRATimer::Remap");
}

TEST(Timer, TheReportListsOnlyEntriesThatRan) {
    OVRATimer timer;
    I18NString empty;
    timer.Dump(empty);
    EXPECT_EQ(empty.toUtf8(), "");

    // Started first so that ProvQuery is booked under the query phase, and not stopped, which
    // gives its line the trailing star.
    timer.Start(OVRATimer::PROCESS_QUERY);
    timer.Start(OVRATimer::PROV_QUERY);
    timer.Start(OVRATimer::PROV_QUERY);
    timer.Stop(OVRATimer::PROV_QUERY);
    timer.Stop(OVRATimer::PROV_QUERY);
    I18NString report;
    timer.Dump(report);
    const std::string text = report.toUtf8();
    // ProcessQuery at indent 0 still running; the query phase's ProvQuery at indent 3, two starts.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    // A search from the back limited to position 0 tests that the text begins with this name.
    EXPECT_EQ(text.rfind("ProcessQuery ", 0), 0u) << text;
    EXPECT_NE(text.find(" 1 *\n"), std::string::npos) << text;
    // Six blanks are indent 3 at two blanks a step.
    EXPECT_NE(text.find("\n      ProvQuery "), std::string::npos) << text;
    EXPECT_NE(text.find(" 1 (2)\n"), std::string::npos) << text;
}

}  // namespace
