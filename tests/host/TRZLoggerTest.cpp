// The host logger: one logger per component and name, on only with a sink, entries that
// reach the right sink, and loggers shared by threads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "host/TRZLogger.h"

namespace {
class TRZLoggerTest : public ::testing::Test {
protected:
    void TearDown() override {
        TRZLog::setSink(nullptr);
        TRZLog::setSink("VOSK", "DataQuery.Format", nullptr);
    }
};
}  // namespace

TEST_F(TRZLoggerTest, OneLoggerPerComponentAndNameWhileItIsHeld) {
    BRNSmartPointer<TRZLogger> perf = TRZLog::getLogger("VOSK", "DataQuery.Perf", 1);
    BRNSmartPointer<TRZLogger> again = TRZLog::getLogger("VOSK", "DataQuery.Perf", 7);
    EXPECT_EQ(perf.get(), again.get());
    EXPECT_EQ(perf->getReferenceCount(), 2u);
    EXPECT_EQ(again->getLevel(), 1);  // the level of the first request stays
    EXPECT_NE(TRZLog::getLogger("VOSK", "DataQuery.Format", 1).get(), perf.get());
    EXPECT_NE(TRZLog::getLogger("OTHER", "DataQuery.Perf", 1).get(), perf.get());
    EXPECT_EQ(perf->getComponent(), "VOSK");
    EXPECT_EQ(perf->getName(), "DataQuery.Perf");

    perf = nullptr;
    again = nullptr;
    // The last release deleted it: the next request makes a new logger, with the new level.
    EXPECT_EQ(TRZLog::getLogger("VOSK", "DataQuery.Perf", 3)->getLevel(), 3);
}

TEST_F(TRZLoggerTest, OffWithoutASinkAndEntriesGoToTheSinkOfTheLogger) {
    auto perf = TRZLog::getLogger("VOSK", "DataQuery.Perf", 1);
    auto format = TRZLog::getLogger("VOSK", "DataQuery.Format", 1);
    EXPECT_EQ(perf->isOn(), 0);
    perf->log("dropped: nobody records it");

    auto all = std::make_shared<TRZMemoryLogSink>();
    auto formatOnly = std::make_shared<TRZMemoryLogSink>();
    TRZLog::setSink(all);
    TRZLog::setSink("VOSK", "DataQuery.Format", formatOnly);
    EXPECT_NE(perf->isOn(), 0);
    EXPECT_NE(format->isOn(), 0);
    perf->log("Started OVRAQuery::DoWalk");
    format->log("Successfully loaded format rules.");

    const auto entries = all->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].component, "VOSK");
    EXPECT_EQ(entries[0].logger, "DataQuery.Perf");
    EXPECT_EQ(entries[0].level, 1);
    EXPECT_EQ(entries[0].text, "Started OVRAQuery::DoWalk");
    ASSERT_EQ(formatOnly->entries().size(), 1u);
    EXPECT_EQ(formatOnly->entries()[0].text, "Successfully loaded format rules.");

    TRZLog::setSink(nullptr);  // the logger's own sink still records it
    EXPECT_EQ(perf->isOn(), 0);
    EXPECT_NE(format->isOn(), 0);
    TRZLog::setSink("VOSK", "DataQuery.Format", nullptr);
    EXPECT_EQ(format->isOn(), 0);
    format->log("dropped too");
    EXPECT_EQ(formatOnly->entries().size(), 1u);

    // A sink installed for a logger before anyone asked for it applies once it exists.
    TRZLog::setSink("VOSK", "DataQuery.Format", formatOnly);
    format = nullptr;
    EXPECT_NE(TRZLog::getLogger("VOSK", "DataQuery.Format", 1)->isOn(), 0);
}

TEST_F(TRZLoggerTest, StreamSinkWritesOneLinePerEntryToAFile) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kelvo_trz_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    {
        auto file = std::make_shared<TRZStreamLogSink>(path.string());
        ASSERT_TRUE(file->isOpen());
        TRZLog::setSink(file);
        auto config = TRZLog::getLogger("VOSK", "Configuration", 1);
        config->log("first");
        config->log("second");
        TRZLog::setSink(nullptr);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(text.str(), "VOSK Configuration: first\nVOSK Configuration: second\n");

    EXPECT_FALSE(TRZStreamLogSink("/nonexistent/kelvo/x.log").isOpen());
    EXPECT_TRUE(TRZStreamLogSink().isOpen());  // standard error
}

TEST_F(TRZLoggerTest, ThreadsShareLoggersAndEveryEntryArrives) {
    constexpr int THREADS = 8, ENTRIES = 200;
    auto sink = std::make_shared<TRZMemoryLogSink>();
    TRZLog::setSink(sink);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < ENTRIES; ++i) {
                // Asking anew each time races the last release of other threads' holders.
                auto logger = TRZLog::getLogger("VOSK", t % 2 ? "DataQuery.Perf" : "DataQuery.Format", 1);
                BRNSmartPointer<TRZLogger> copy = logger;
                if (copy->isOn()) copy->log("entry");
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(sink->entries().size(), static_cast<size_t>(THREADS * ENTRIES));
}
