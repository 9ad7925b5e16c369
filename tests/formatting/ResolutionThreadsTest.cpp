// Many host threads resolving formats at once, each on its own connection, while further
// data sources are initialised and formatting messages are logged by name: the one lock
// of all services and the registry lock are always taken in one order, so nothing waits
// for ever, and every connection gets the formats it would get alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "formatting/FormattingFixture.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"

namespace {

using namespace formattest;

constexpr int kResolvingThreads = 8;
constexpr int kRounds = 40;
constexpr int kLateDataSources = 12;

class ResolutionThreadsTest : public FormattingTest {};

TEST_F(ResolutionThreadsTest, ConnectionsResolveAtOnceWhileDataSourcesAreInitialised) {
    OVRACommon::InitFormattingService("Sales", "");
    OVRACommon::InitFormattingService("Stock", "");
    std::atomic<int> mismatches{0};
    std::atomic<bool> resolving{true};

    std::vector<std::thread> threads;
    for (int t = 0; t < kResolvingThreads; ++t) {
        threads.emplace_back([t, &mismatches] {
            TestConnection connection(t % 2 ? "Sales" : "Stock");
            Connect(connection);
            OVRAFormatCache& cache = connection.GetFormatCache();
            for (int round = 0; round < kRounds; ++round) {
                // New sets every round, so every round resolves under the services' lock; the
                // undefined property makes each resolution log while it holds that lock.
                const int leftDecimals = round % 7;
                const int rightDecimals = (round + t) % 5 + 1;
                const uint32_t left = cache.AddPropertySet(
                    Set({Text("formatType", "numberFormat"), Num("decimalSize", leftDecimals),
                         Text("colour", std::to_string(t * 1000 + round).c_str())}));
                const uint32_t right =
                    cache.AddPropertySet(Set({Text("formatType", "numberFormat"), Num("decimalSize", rightDecimals)}));
                const std::string expected =
                    "decimalSize=" + std::to_string(std::max(leftDecimals, rightDecimals)) + " formatType=numberFormat";
                const uint32_t id = cache.GetResultProperties({OVRAOperationIdentifier::EXPRESSION, OP_plus}, {left, right});
                if (Describe(cache, id) != expected) ++mismatches;

                BRNSmartPointer<OVRAResult> a = new OVRANumericResult(&connection, double(round));
                BRNSmartPointer<OVRAResult> b = new OVRANumericResult(&connection, double(t));
                a->SetPropertySetId(left);
                b->SetPropertySetId(right);
                BRNSmartPointer<OVRAResult> sum = a->Expression(OP_plus, b, 0);
                if (sum->GetPropertySetId() != id || sum->NumericPtr()->GetValue() != double(round + t)) ++mismatches;
                cache.GetFormatStringId(id);
            }
        });
    }
    // Meanwhile data sources are initialised (registry lock, then the services' lock to
    // load their rules) and logged to by name (registry lock).
    std::thread bootstrap([&resolving] {
        for (int i = 0; i < kLateDataSources; ++i) {
            const std::string name = "Late-" + std::to_string(i);
            OVRACommon::InitFormattingService(name, "");
            OVRACommon::LogFormattingEvent("late data source ready", name);
            OVRACommon::LogFormattingEvent("still there", "Sales");
        }
        while (resolving.load()) {
            OVRACommon::IsFormattingLoggerEnabled("Stock");
            std::this_thread::yield();
        }
    });
    for (std::thread& thread : threads) thread.join();
    resolving = false;
    bootstrap.join();

    EXPECT_EQ(mismatches.load(), 0);
    for (int i = 0; i < kLateDataSources; ++i) {
        TestConnection late("Late-" + std::to_string(i));
        EXPECT_NE(OVRACommon::GetFormattingService(&late), nullptr);
    }
}

}  // namespace
