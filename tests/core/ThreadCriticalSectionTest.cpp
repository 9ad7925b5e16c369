// Locks: a recursive critical section may be taken again by its holder, a plain one may
// not be taken by another thread while held, and a guard holds its lock for its scope.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/BRNThreadCriticalSection.h"

namespace {
bool tryFromAnotherThread(BRNThreadCriticalSection& cs) {
    bool got = false;
    std::thread t([&] {
        got = cs.tryLock();
        if (got) cs.unlock();
    });
    t.join();
    return got;
}
}  // namespace

TEST(ThreadCriticalSection, RecursiveOneIsTakenAgainByItsHolder) {
    BRNThreadCriticalSection cs(true);
    EXPECT_TRUE(cs.isRecursive());
    cs.lock();
    EXPECT_TRUE(cs.tryLock());  // the same thread again
    {
        BRNThreadGuard g(cs);
        EXPECT_FALSE(tryFromAnotherThread(cs));
    }
    cs.unlock();
    EXPECT_FALSE(tryFromAnotherThread(cs));  // still held once
    cs.unlock();
    EXPECT_TRUE(tryFromAnotherThread(cs));
}

TEST(ThreadCriticalSection, GuardHoldsAPlainLockForItsScope) {
    BRNThreadCriticalSection cs;
    EXPECT_FALSE(cs.isRecursive());
    {
        BRNThreadGuard g(cs);
        EXPECT_FALSE(tryFromAnotherThread(cs));
    }
    EXPECT_TRUE(tryFromAnotherThread(cs));
}

TEST(ThreadCriticalSection, GuardsSerialiseThreads) {
    BRNThreadCriticalSection cs;
    long counter = 0;  // plain: only the lock keeps the increments apart
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                BRNThreadGuard g(cs);
                if (inside.fetch_add(1) != 0) overlap = true;
                ++counter;
                inside.fetch_sub(1);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_FALSE(overlap);
    EXPECT_EQ(counter, 6 * 2000);
}
