// The toolkit's life cycle: counted Initialize and Terminate (also from many threads at
// once), the built-in default properties and the loggers that exist exactly while the
// toolkit is initialised, the utility registrations that pair up, and the operation
// tables rebuilt by the first Initialize after a full Terminate.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/OVRACommon.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/TRZLogger.h"
#include "query/OVRAOperationTables.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtilInit.h"

namespace {

// The name under which the toolkit's utility registrations are counted.
constexpr const char* CLIENT = "OVRACommon";

//! Every test starts and must end with the toolkit not initialised.
class LifeCycle : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a count left over
    // from elsewhere.
    void SetUp() override { ASSERT_EQ(OVRACommon::m_OVRACommonRefCount, 0u); }
    // A failed ASSERT leaves a test before its own Terminate calls. The loop gives those users
    // back one by one, so the next test finds a count of 0.
    void TearDown() override {
        while (OVRACommon::m_OVRACommonRefCount > 0) OVRACommon::Terminate();
    }

    // The temporary returned by getLogger holds a reference until the whole expression ends, so it
    // is included in the count: with one holder in the toolkit the count reads 2 and the result is
    // 1.
    static uint32_t loggerReferences(const char* name) {
        // The probe's own reference is one of them.
        return TRZLog::getLogger("VOSK", name, 1)->getReferenceCount() - 1;
    }
};

}  // namespace

TEST_F(LifeCycle, StateLivesFromFirstInitializeToLastTerminate) {
    // All three loggers are checked by their reference counts, which shows who holds them even
    // where the test calls no getter.
    const char* loggers[] = {"DataQuery.Perf", "DataQuery.Format", "Configuration"};
    EXPECT_TRUE(OVRACommon::GetPerfLogger().isNull());
    // An unknown identifier gives the size of the table, which is 0 while the table is empty and
    // 15 once it is built.
    EXPECT_EQ(OVRACommon::GetDefaultPropertyIndex(BRNDBDatatype(25)), 0u) << "empty table";

    OVRACommon::Initialize();
    OVRACommon::Initialize();
    EXPECT_EQ(OVRACommon::m_OVRACommonRefCount, 2u);
    OVRACommon::Terminate();
    // One user is left: everything stays.
    ASSERT_EQ(OVRACommon::m_OVRADefaultPropertyVector.size(), 15u);
    // ASSERT rather than EXPECT, because the lines below go through the pointer.
    ASSERT_FALSE(OVRACommon::GetPerfLogger().isNull());
    EXPECT_EQ(OVRACommon::GetPerfLogger()->getName(), "DataQuery.Perf");
    EXPECT_EQ(OVRACommon::GetFormatLogger()->getName(), "DataQuery.Format");
    EXPECT_EQ(OVRACommon::GetPerfLogger()->getComponent(), "VOSK");
    EXPECT_EQ(OVRACommon::GetPerfLogger()->getLevel(), 1);
    // Two Initialize calls have run and each logger still has one reference, so the toolkit takes
    // it once and not once per call.
    for (const char* name : loggers) EXPECT_EQ(loggerReferences(name), 1u) << name;

    OVRACommon::Terminate();
    EXPECT_EQ(OVRACommon::m_OVRACommonRefCount, 0u);
    EXPECT_TRUE(OVRACommon::m_OVRADefaultPropertyVector.empty());
    EXPECT_TRUE(OVRACommon::GetPerfLogger().isNull());
    EXPECT_TRUE(OVRACommon::GetFormatLogger().isNull());
    for (const char* name : loggers) EXPECT_EQ(loggerReferences(name), 0u) << name;
    // With an empty table even index 0 is out of range and raises.
    EXPECT_EQ(RaisedBy([] { OVRACommon::GetDefaultProperty(0u); }).code, OVRAMsg::INTERNAL_ERROR_CODE);

    // The toolkit starts again from nothing.
    OVRACommon::Initialize();
    EXPECT_EQ(OVRACommon::m_OVRADefaultPropertyVector.size(), 15u);
    // Index 14 is the last row, so reading it also shows that the table is complete again.
    EXPECT_EQ(OVRACommon::GetDefaultProperty(14u)->GetDataType(), BRNDBDatatype(6));
    OVRACommon::Terminate();
}

// The registration is made by each Initialize and given back by each Terminate, unlike the table
// and the loggers, which follow only the first and the last call. Counts are compared with the one
// found at the start, so registrations already there do no harm.
TEST_F(LifeCycle, EveryCallPairsOneUtilityRegistration) {
    const int before = VOSKUtilRegistrationCount(CLIENT);
    OVRACommon::Initialize();
    OVRACommon::Initialize();
    EXPECT_EQ(VOSKUtilRegistrationCount(CLIENT), before + 2);
    OVRACommon::Terminate();
    EXPECT_EQ(VOSKUtilRegistrationCount(CLIENT), before + 1);
    OVRACommon::Terminate();
    EXPECT_EQ(VOSKUtilRegistrationCount(CLIENT), before);
}

TEST_F(LifeCycle, UnmatchedTerminateChangesNothingAndLogsOnce) {
    auto sink = std::make_shared<TRZMemoryLogSink>();
    // The sink must be in place before the unmatched call, or the warning would not be caught.
    TRZLog::setSink("VOSK", "DataQuery.Perf", sink);
    const int registrations = VOSKUtilRegistrationCount(CLIENT);

    OVRACommon::Terminate();
    EXPECT_EQ(OVRACommon::m_OVRACommonRefCount, 0u) << "the count must not wrap";
    // Terminate must not give back a registration that no Initialize made.
    EXPECT_EQ(VOSKUtilRegistrationCount(CLIENT), registrations);
    const auto entries = sink->entries();
    // The entry is read by index below, so the test stops here if nothing was logged.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text.substr(0, 9), "WARNING: ");
    // The fixture does not reset sinks, so the test takes off its own.
    TRZLog::setSink("VOSK", "DataQuery.Perf", nullptr);

    // The next Initialize is a first one again and builds the table.
    OVRACommon::Initialize();
    EXPECT_EQ(OVRACommon::m_OVRADefaultPropertyVector.size(), 15u);
    OVRACommon::Terminate();
    EXPECT_TRUE(OVRACommon::m_OVRADefaultPropertyVector.empty());
}

// Walks the table row by row and checks that index, identifier and name all lead to the same
// property.
TEST_F(LifeCycle, DefaultPropertyTable) {
    struct Row {
        int identifier;
        uint32_t nameId;
        int baseType;
        int nullable;
    };
    // The index of each row is written into query programs, so the order is a contract.
    const Row rows[] = {
        {25, OVRAStr::MemberUniqueNameProperty, 1, 0}, {26, OVRAStr::MemberCaptionProperty, 1, 0},
        {32, OVRAStr::LevelUniqueNameProperty, 1, 1},  {33, OVRAStr::LevelNumberProperty, 6, 0},
        {28, OVRAStr::ParentUniqueNameProperty, 1, 1}, {34, OVRAStr::LevelLabelProperty, 1, 1},
        {49, OVRAStr::MeasureCurrencyProperty, 1, 0}, {27, OVRAStr::DimensionUniqueNameProperty, 1, 0},
        {30, OVRAStr::HierarchyUniqueNameProperty, 1, 0}, {50, OVRAStr::MeasureNameProperty, 1, 1},
        {29, OVRAStr::DescriptionProperty, 1, 1},      {43, OVRAStr::MemberTypeProperty, 1, 1},
        {44, OVRAStr::HasChildrenProperty, 6, 1},      {42, OVRAStr::ParentCountProperty, 6, 1},
        {6, OVRAStr::ParentLevelNumberProperty, 6, 1},
    };
    OVRACommon::Initialize();
    // Equal sizes are required before the loop, which uses one index for both tables.
    ASSERT_EQ(OVRACommon::m_OVRADefaultPropertyVector.size(), std::size(rows));
    for (unsigned i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        OVRADefaultProperty* property = OVRACommon::GetDefaultProperty(i);
        const I18NString& name = VOSKI18Nres::getString(rows[i].nameId);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(property->GetDataType(), BRNDBDatatype(rows[i].identifier));
        EXPECT_EQ(property->GetBaseType(), BRNDBDatatype(rows[i].baseType));
        EXPECT_EQ(property->GetNullable(), rows[i].nullable);
        // The way back from identifier to index works because no identifier occurs twice in the
        // rows.
        EXPECT_EQ(OVRACommon::GetDefaultPropertyIndex(BRNDBDatatype(rows[i].identifier)), i);
        // Comparing pointers shows that the lookup by name hands out the table's own object, the
        // same as the lookup by index.
        EXPECT_EQ(OVRACommon::GetDefaultProperty(name), property);
        I18NString text;
        property->GetUniqueName(text);
        EXPECT_EQ(text, name);
    }
    // The number 6 is also the base type of several rows, the first at index 3. The answer 14
    // shows that the search goes by identifier and not by base type.
    EXPECT_EQ(OVRACommon::GetDefaultPropertyIndex(BRNDBDatatype(6)), 14u);
    // This result is no usable index: handing 15 to GetDefaultProperty raises, as checked below.
    // Callers must compare it with the table's size first.
    EXPECT_EQ(OVRACommon::GetDefaultPropertyIndex(BRNDBDatatype(7)), 15u) << "no property: the table's size";
    // An unknown name gives null, while an index out of range raises, so the two lookups need
    // different handling by the caller.
    EXPECT_EQ(OVRACommon::GetDefaultProperty(I18NString("no such property")), nullptr);
    const Raised raised = RaisedBy([] { OVRACommon::GetDefaultProperty(15u); });
    EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(raised.operation, "OVRACommon::GetDefaultProperty");
    OVRACommon::Terminate();
}

// A connection that outlives the toolkit's last user is reported in the log; Terminate still
// completes.
TEST_F(LifeCycle, LastTerminateReportsConnectionsStillAlive) {
    auto sink = std::make_shared<TRZMemoryLogSink>();
    TRZLog::setSink("VOSK", "DataQuery.Perf", sink);
    OVRACommon::Initialize();
    OVRACommon::Initialize();
    auto connection = std::make_unique<TestConnection>();
    // One of two users leaves, the count stays at 1 and nothing is reported.
    OVRACommon::Terminate();
    EXPECT_TRUE(sink->entries().empty()) << "only the last Terminate deletes what connections use";
    OVRACommon::Terminate();
    // The size is asserted because the next line reads entry 0.
    ASSERT_EQ(sink->entries().size(), 1u);
    const std::string text = sink->entries()[0].text.toUtf8();
    EXPECT_NE(text.find("1 connection(s) still alive"), std::string::npos) << text;

    // Once the connection is gone, a full cycle reports nothing.
    connection.reset();
    OVRACommon::Initialize();
    OVRACommon::Terminate();
    // The one entry is the earlier report; the new cycle has added none.
    EXPECT_EQ(sink->entries().size(), 1u);
    TRZLog::setSink("VOSK", "DataQuery.Perf", nullptr);
}

TEST_F(LifeCycle, OperationTablesAreRebuiltAfterAFullTerminate) {
    const I18NString& sum = VOSKI18Nres::getString(OVRAStr::SumOpElement);
    OVRACommon::Initialize();
    const OVRAElementOp* first = FindElementOp(sum);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->opcode, uint32_t(OP_sum));
    // A copy of the contents, kept for comparison with the entry of the rebuilt table.
    const OVRAElementOp entry = *first;
    // The address is kept as a number, so the later comparison does not depend on the old pointer
    // still being valid.
    const auto firstAddress = reinterpret_cast<uintptr_t>(first);

    // A further user finds the tables as they are.
    OVRACommon::Initialize();
    // The same pointer means that a second Initialize did not rebuild the tables, so entries
    // already handed out stay usable.
    EXPECT_EQ(FindElementOp(sum), first);
    OVRACommon::Terminate();
    OVRACommon::Terminate();

    // The next first Initialize builds them anew, beside the old ones.
    OVRACommon::Initialize();
    const OVRAElementOp* rebuilt = FindElementOp(sum);
    ASSERT_NE(rebuilt, nullptr);
    // Different addresses can be expected only because the old tables stay in memory; if they were
    // freed, the new entry could land in the same place.
    EXPECT_NE(reinterpret_cast<uintptr_t>(rebuilt), firstAddress);
    // The place is new but the contents must be equal.
    EXPECT_EQ(*rebuilt, entry);
    OVRACommon::Terminate();
}

// Each run makes 8 x 200 = 1600 pairs of Initialize and Terminate, first with a user who stays
// throughout and then without one.
TEST_F(LifeCycle, ThreadsStartAndStopTogether) {
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 200;
    const int registrations = VOSKUtilRegistrationCount(CLIENT);
    // All threads add to this one counter, so it must be atomic.
    std::atomic<int> faults{0};
    // Each thread holds its own Initialize while it reads, so the table cannot go meanwhile.
    const auto churn = [&] {
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([&] {
                for (int r = 0; r < ROUNDS; ++r) {
                    OVRACommon::Initialize();
                    // Row 14 is the last of the 15, so it can be read only when the table is
                    // complete. An Initialize that returned while another thread was still
                    // building would show up here.
                    if (OVRACommon::GetDefaultProperty(14u)->GetDataType() != BRNDBDatatype(6)) ++faults;
                    if (OVRACommon::GetPerfLogger().isNull() || OVRACommon::GetFormatLogger().isNull()) ++faults;
                    // The pair closes within the round, after the last read, so every thread
                    // leaves the count as it found it.
                    OVRACommon::Terminate();
                }
            });
        }
        // The threads refer to the test's local variables, so they must end before the lambda
        // returns.
        for (auto& thread : threads) thread.join();
    };

    // With a holder the count never reaches 0: the table is built once.
    OVRACommon::Initialize();
    // The pointer is remembered to find out afterwards whether the table was replaced.
    OVRADefaultProperty* held = OVRACommon::GetDefaultProperty(0u);
    churn();
    EXPECT_EQ(OVRACommon::m_OVRACommonRefCount, 1u);
    // The same object after 1600 pairs shows that the holder kept the table alive.
    EXPECT_EQ(OVRACommon::GetDefaultProperty(0u), held);
    OVRACommon::Terminate();

    // Without one the count reaches 0 again and again, and the table is rebuilt each time.
    churn();
    // Covers both runs, since the counter is never reset between them.
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(OVRACommon::m_OVRACommonRefCount, 0u);
    EXPECT_TRUE(OVRACommon::m_OVRADefaultPropertyVector.empty());
    EXPECT_TRUE(OVRACommon::GetPerfLogger().isNull());
    // However the threads interleave, registrations must balance as the user count does.
    EXPECT_EQ(VOSKUtilRegistrationCount(CLIENT), registrations);
}

// No Initialize is called here: this logger is available at a count of 0 and carries the component
// the caller names, whereas GetPerfLogger is null until the toolkit is initialised.
TEST_F(LifeCycle, ConfigurationLoggerIsFetchedForTheComponent) {
    BRNSmartPointer<TRZLogger> logger = OVRACommon::GetConfigurationLogger("Adapter");
    ASSERT_FALSE(logger.isNull());
    EXPECT_EQ(logger->getComponent(), "Adapter");
    EXPECT_EQ(logger->getName(), "Configuration");
    EXPECT_EQ(logger->getLevel(), 1);
}
