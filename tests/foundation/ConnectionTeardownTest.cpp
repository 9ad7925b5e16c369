// Teardown of a connection: it never throws and frees everything, even when adapter
// objects it owns still hold pooled strings; a pooled string that outlives its connection
// is reported (and stops a debug build), and its handle can still be destroyed safely.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestConnection.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "host/TRZLogger.h"

namespace {
//! An adapter object that keeps pooled strings and a shared result of its connection.
class CaptionCache : public OVRAOwnedObject {
public:
    CaptionCache(OVRAConnection* connection, bool* destroyed) : m_destroyed(destroyed) {
        for (int i = 0; i < 3; ++i) m_captions.push_back(std::make_unique<OVRAString>(connection, "caption"));
        m_blank = connection->BlankResult();
    }
    ~CaptionCache() override { *m_destroyed = true; }

private:
    std::vector<std::unique_ptr<OVRAString>> m_captions;
    BRNSmartPointer<OVRAResult> m_blank;
    bool* m_destroyed;
};

//! Collects every log entry while it lives.
class LogCapture {
public:
    LogCapture() : m_sink(std::make_shared<TRZMemoryLogSink>()) { TRZLog::setSink(m_sink); }
    ~LogCapture() { TRZLog::setSink(nullptr); }
    std::vector<TRZLogEntry> entries() const { return m_sink->entries(); }

private:
    std::shared_ptr<TRZMemoryLogSink> m_sink;
};
}  // namespace

TEST(ConnectionTeardown, OwnedObjectsGiveTheirStringsBackBeforeThePoolIsChecked) {
    LogCapture log;
    bool destroyed = false;
    {
        TestConnection connection;
        connection.AddOwnedObject(std::make_unique<CaptionCache>(&connection, &destroyed));
        // Every special result made, so that all nine are released with the connection.
        connection.NullResult();
        connection.ErrorResult();
        connection.DivByZeroResult();
        connection.NotAuthResult();
        connection.VoidResult();
        connection.OverflowResult();
        connection.ZeroResult();
        connection.OneResult();
        connection.BlankResult();
        OVRAString scratch(&connection, "given back before the connection goes");
    }
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(log.entries().empty());  // nothing was still lent out
    // LeakSanitizer checks at exit that buffers, results and the owned object are gone.
}

TEST(ConnectionTeardown, AStringThatOutlivesItsConnectionIsReportedAndStillSafeToDestroy) {
    auto outliveConnection = [] {
        LogCapture log;
        auto connection = std::make_unique<TestConnection>();
        auto late = std::make_unique<OVRAString>(connection.get(), "still lent out");
        connection.reset();  // must neither throw nor free the lent buffer
        EXPECT_EQ(late->str(), "still lent out");
        late.reset();  // the orphaned buffer goes with its handle
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].logger, "DataQuery.Perf");
        EXPECT_NE(entries[0].text.toUtf8().find("OVRAConnection::~OVRAConnection"), std::string::npos);
    };
    // A broken invariant: debug builds stop at it, release builds log it and go on.
    EXPECT_DEBUG_DEATH(outliveConnection(), "pooled string outlived its connection");
}
