// The throwable family: the back-trace grows by one entry at each BRN_RETHROW, a raise
// keeps the exception's own class, and the allocation conventions (BRN_GUARDED) turn
// standard exceptions into the platform's.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BRNThrowable.h"

namespace {
// Throws through the BRN_ macros and inspects what reaches the handler: its class, message,
// recorded site and back-trace. raiseHere stores the line of its throw in this variable, and
// passOn carries that exception up through a chosen number of rethrows. The first test then
// compares the oldest trace entry with the stored line and counts the entries after it. The later
// tests raise in place or run a body inside BRN_GUARDED.
long g_throwLine = 0;

[[noreturn]] void raiseHere() {
    // __LINE__ is the line of this assignment, so the throw has to stay directly below it. A line
    // inserted between them would make the location check fail.
    g_throwLine = __LINE__ + 1;
    BRN_THROW_OP(BRNThrowable(-42), "Test::raiseHere");
}

// Raises, then passes the exception through `levels` handlers that each rethrow it.
void passOn(int levels) {
    if (levels < 0) return;
    if (levels == 0) {
        raiseHere();
    } else {
        try {
            // Only level 0 raises, and each level above it adds one entry on the way out:
            // passOn(2) leaves one BRN_THROW followed by two BRN_RETHROW, three entries in all.
            passOn(levels - 1);
        } catch (BRNThrowable& e) {
            BRN_RETHROW(e);
        }
    }
}

bool endsWith(const char* s, const char* tail) {
    const size_t n = std::strlen(s), m = std::strlen(tail);
    // The length test must come first: with a tail longer than s, s + n - m would point before the
    // start of the string.
    return n >= m && std::strcmp(s + n - m, tail) == 0;
}
}  // namespace

TEST(Throwable, BackTraceGrowsWithEachRethrow) {
    for (int levels : {0, 1, 2, 5}) {
        try {
            passOn(levels);
            FAIL() << "no exception";
        } catch (const BRNThrowable& e) {
            EXPECT_EQ(e.getErrorCode(), -42);
            const auto& trace = e.getBackTrace();
            ASSERT_EQ(trace.size(), static_cast<size_t>(levels + 1)) << levels << " rethrows";
            EXPECT_EQ(trace[0].tag, "BRN_THROW");
            EXPECT_EQ(trace[0].operation, "Test::raiseHere");
            EXPECT_EQ(trace[0].location.line, g_throwLine);
            EXPECT_TRUE(endsWith(trace[0].location.file, "ThrowableTest.cpp")) << trace[0].location.file;
            for (size_t i = 1; i < trace.size(); ++i) {
                EXPECT_EQ(trace[i].tag, "BRN_RETHROW");
                EXPECT_TRUE(trace[i].operation.empty());
                EXPECT_TRUE(endsWith(trace[i].location.file, "ThrowableTest.cpp"));
            }
        }
    }
}

TEST(Throwable, RaiseKeepsTheMostDerivedClass) {
    try {
        BRNAssertError a(12, "x > 0", "file.cpp");
        BRNThrowable& base = a;
        // The call goes through a base reference, yet the handler below expects the derived class.
        // A plain throw of base would copy only its static type, BRNThrowable, and pass that
        // handler by.
        base.hurl(BRN_HERE, "Op", "BRN_THROW");
        FAIL();
    } catch (const BRNAssertError& e) {
        EXPECT_EQ(e.getSite().line, 12);
        EXPECT_STREQ(e.getSite().file, "file.cpp");
        EXPECT_EQ(e.getMessageText(), "assertion failed: x > 0");
        EXPECT_STREQ(e.what(), "assertion failed: x > 0");
        ASSERT_EQ(e.getBackTrace().size(), 1u);
        EXPECT_EQ(e.getBackTrace()[0].operation, "Op");
    }
    try {
        BRN_THROW(BRNOutOfMemoryError(7, "src.cpp"));
    } catch (const BRNOutOfMemoryError& e) {
        EXPECT_EQ(e.getSite().line, 7);
        EXPECT_STREQ(e.getSite().file, "src.cpp");
        EXPECT_EQ(e.getBackTrace().at(0).tag, "BRN_THROW");
    }
}

TEST(Throwable, AssertRaisesOnlyWhenTheInvariantFails) {
    EXPECT_NO_THROW(BRN_ASSERT(1 + 1 == 2));
    try {
        BRN_ASSERT(2 + 2 == 5);
        FAIL();
    } catch (const BRNAssertError& e) {
        EXPECT_EQ(e.getMessageText(), "assertion failed: 2 + 2 == 5");
        EXPECT_TRUE(endsWith(e.getSite().file, "ThrowableTest.cpp"));
    }
}

// What BRN_GUARDED makes of each kind of exception thrown inside it.
TEST(Throwable, GuardedTurnsStandardExceptionsIntoThePlatformsOwn) {
    enum Outcome { OUT_OF_MEMORY, STD_EXCEPTION, PASSED_ON_WITH_RETHROW, UNTOUCHED };
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*body)();
        Outcome outcome;
        // Null where the wording belongs to the standard library, as for out_of_range; the handler
        // then only requires that there is some text.
        const char* stdText;
    } cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, OUT_OF_MEMORY, ""},
        {"bad_array_new_length (a bad_alloc)", [] { throw std::bad_array_new_length(); }, OUT_OF_MEMORY, ""},
        {"runtime_error", [] { throw std::runtime_error("disk on fire"); }, STD_EXCEPTION, "disk on fire"},
        {"out_of_range", [] { (void)std::string("ab").at(5); }, STD_EXCEPTION, nullptr},
        {"logic_error", [] { throw std::logic_error("bad logic"); }, STD_EXCEPTION, "bad logic"},
        {"platform throwable", [] { BRN_THROW(BRNThrowable(-7)); }, PASSED_ON_WITH_RETHROW, ""},
        {"an int", [] { throw 17; }, UNTOUCHED, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        long guardLine = 0;
        try {
            // Must stay directly above the guarded call, since the handlers compare this number
            // with the line recorded by the macro.
            guardLine = __LINE__ + 1;
            BRN_GUARDED(c.body());
            FAIL() << "no exception";
        } catch (const BRNOutOfMemoryError& e) {
            EXPECT_EQ(c.outcome, OUT_OF_MEMORY);
            EXPECT_EQ(e.getSite().line, guardLine);
            ASSERT_EQ(e.getBackTrace().size(), 1u);
            EXPECT_EQ(e.getBackTrace()[0].tag, "BRN_THROW");
            EXPECT_EQ(e.getBackTrace()[0].location.line, guardLine);
        } catch (const BRNStdExceptionError& e) {
            EXPECT_EQ(c.outcome, STD_EXCEPTION);
            if (c.stdText) {
                EXPECT_EQ(e.getStdText(), c.stdText);
            }
            EXPECT_FALSE(e.getStdText().empty());
            ASSERT_EQ(e.getBackTrace().size(), 1u);
            EXPECT_EQ(e.getBackTrace()[0].location.line, guardLine);
            // The standard exception itself travels along.
            ASSERT_TRUE(e.getOriginal());
            EXPECT_THROW(std::rethrow_exception(e.getOriginal()), std::exception);
        } catch (const BRNThrowable& e) {
            EXPECT_EQ(c.outcome, PASSED_ON_WITH_RETHROW);
            EXPECT_EQ(e.getErrorCode(), -7);
            // One entry comes from the BRN_THROW inside the body and the second from the guard,
            // which passes the exception on with its code of -7 unchanged. The converted
            // exceptions above start a new trace and so have one entry.
            ASSERT_EQ(e.getBackTrace().size(), 2u);
            EXPECT_EQ(e.getBackTrace()[0].tag, "BRN_THROW");
            EXPECT_EQ(e.getBackTrace()[1].tag, "BRN_RETHROW");
            EXPECT_EQ(e.getBackTrace()[1].location.line, guardLine);
        } catch (int v) {
            EXPECT_EQ(c.outcome, UNTOUCHED);
            EXPECT_EQ(v, 17);
        }
    }
}

TEST(Throwable, GuardedAnswersTheValueWhenNothingIsThrown) {
    // The macro is used as an expression here, so it has to hand back the pointer made inside it;
    // the call further down shows that a void expression is accepted too.
    int* p = BRN_GUARDED(new int(41));
    ++*p;
    EXPECT_EQ(*p, 42);
    delete p;
    int calls = 0;
    BRN_GUARDED((void)++calls);
    EXPECT_EQ(calls, 1);
}

TEST(Throwable, StdExceptionTextIsTheMessage) {
    const BRNStdExceptionError e(std::runtime_error("boom"));
    EXPECT_EQ(e.getMessageText(), "standard exception: boom");
    // Built directly from an exception object rather than by a guard, the error has the text but
    // no captured exception to rethrow.
    EXPECT_FALSE(e.getOriginal());
    EXPECT_EQ(BRNThrowable(-5).getMessageText(), "error -5");
    // A null file name is answered as an empty string, so callers can read the site's file without
    // a null check.
    EXPECT_EQ(BRNOutOfMemoryError(1, nullptr).getSite().file, std::string());
}
