// The last release of a logger runs in destructors (of the smart pointers that hold it),
// where an exception ends the process: it must need no memory. The test executable's
// allocation functions fail on request, on the calling thread only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "host/TRZLogger.h"

namespace {
thread_local bool t_failAllocations = false;

//! Makes every allocation of this thread fail for its lifetime.
class FailingAllocations {
public:
    FailingAllocations() { t_failAllocations = true; }
    ~FailingAllocations() { t_failAllocations = false; }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};
}  // namespace

void* operator new(std::size_t size) {
    if (!t_failAllocations)
        if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(TRZLoggerRelease, TheLastReleaseNeedsNoMemory) {
    // Names longer than a short-string buffer, as the toolkit's are ("DataQuery.Perf").
    BRNSmartPointer<TRZLogger> logger = TRZLog::getLogger("VOSK.Component", "Release.Without.Memory", 1);
    {
        FailingAllocations failing;
        BRNSmartPointer<TRZLogger> last = std::move(logger);
    }  // `last` goes first, while allocations still fail
    // The released logger left the registry: the name now makes a new one.
    EXPECT_EQ(TRZLog::getLogger("VOSK.Component", "Release.Without.Memory", 5)->getLevel(), 5);
}
