// Registration counting of the utility library, alone and from many threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "util/VOSKUtilInit.h"

// Both calls answer the client's count after the call, or -1 when they refuse. The counts outlive
// the test body, so each client is brought back to 0 before it ends.
TEST(VOSKUtilInit, CountsRegistrationsPerClient) {
    EXPECT_EQ(VOSKUtilInitialize("CountA"), 1);
    EXPECT_EQ(VOSKUtilInitialize("CountA"), 2);
    EXPECT_EQ(VOSKUtilInitialize("CountB"), 1) << "each client counts on its own";
    EXPECT_EQ(VOSKUtilRegistrationCount("CountA"), 2);
    EXPECT_EQ(VOSKUtilTerminate("CountA"), 1);
    EXPECT_EQ(VOSKUtilTerminate("CountA"), 0);
    EXPECT_EQ(VOSKUtilTerminate("CountA"), -1) << "an unmatched terminate changes nothing";
    EXPECT_EQ(VOSKUtilRegistrationCount("CountA"), 0);
    EXPECT_EQ(VOSKUtilInitialize("CountA"), 1) << "a client can register again";
    EXPECT_EQ(VOSKUtilTerminate("CountA"), 0);
    EXPECT_EQ(VOSKUtilRegistrationCount("CountB"), 1);
    EXPECT_EQ(VOSKUtilTerminate("CountB"), 0);
    EXPECT_EQ(VOSKUtilTerminate("NeverRegistered"), -1);
    // A null client name is refused by both calls.
    EXPECT_EQ(VOSKUtilInitialize(nullptr), -1);
    EXPECT_EQ(VOSKUtilTerminate(nullptr), -1);
}

TEST(VOSKUtilInit, CountsExactlyUnderConcurrentUse) {
    constexpr int kThreads = 8, kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            // A thread makes all its registrations before its first end, so no end in this phase
            // is unmatched and the final count is exact.
            for (int i = 0; i < kRounds; ++i) VOSKUtilInitialize("Concurrent");
            // Interleave: one end per registration, while the other threads still register.
            for (int i = 0; i < kRounds / 2; ++i) VOSKUtilTerminate("Concurrent");
        });
    for (std::thread& t : threads) t.join();
    // 8 threads * 2000 registrations less 8 * 1000 ends leaves 8000.
    EXPECT_EQ(VOSKUtilRegistrationCount("Concurrent"), kThreads * kRounds / 2);

    // The joined threads must go, or the second join loop would join them again.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            // 16000 ends meet the 8000 registrations that are left.
            for (int i = 0; i < kRounds; ++i) VOSKUtilTerminate("Concurrent");  // half of these are unmatched
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(VOSKUtilRegistrationCount("Concurrent"), 0) << "unmatched ends never drive the count below zero";
    // Starting again at 1 shows that the surplus ends left no debt behind.
    EXPECT_EQ(VOSKUtilInitialize("Concurrent"), 1);
    EXPECT_EQ(VOSKUtilTerminate("Concurrent"), 0);
}
