// The formatting-service registry: which rules a data source's service is loaded from
// and what the bootstrap logs, one service per data source keyed by the CRC-32 of its
// name, the lookups and logging by name, the registry's life with the toolkit's, and the
// connect step that attaches a connection to its data source's service, which the
// connection keeps beyond the toolkit's last Terminate.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "formatting/FormattingFixture.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "support/TempDir.h"

namespace {

using namespace formattest;

//! A small rules document that loads: it defines a property the built-in rules do not.
const char* const SMALL_RULES = R"(<?xml version="1.0" encoding="UTF-8"?>
<expressionFormatRules xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <defaultTransformationLayer/>
  <propertyTransformationLayer>
    <property name="formatType" valueType="text" defaultValue="numberFormat" formatTypes="all" hidden="true"/>
    <property name="onlyInFile" valueType="text" formatTypes="all"/>
  </propertyTransformationLayer>
  <typeTransformationLayer>
    <typeTransformation><formatType typeName="numberFormat"/><formatType typeName="currencyFormat"/></typeTransformation>
  </typeTransformationLayer>
  <expressionTransformationLayer/>
</expressionFormatRules>)";

// The exact line that ends every load of the built-in rules. Tests compare whole log lines with
// it, so it must match to the final full stop.
const std::string DEFAULT_LOADED = "Successfully loaded default format rules.";

// The tests here call InitFormattingService straight away, so they rely on the base fixture having
// initialised the toolkit and started a readable log. TempDir holds the rules files that single
// tests write.
class RegistryTest : public FormattingTest {
protected:
    //! The service registered for the data source, found as a connection of it finds it.
    static OVRAFormat::FormattingService* ServiceOf(const char* provider) {
        // The connection is never connected: the lookup needs only its provider name. It is gone
        // when the function returns, so the pointer handed back stays good only as long as the
        // registry, or a connected connection, holds the service.
        TestConnection connection(provider);
        return OVRACommon::GetFormattingService(&connection);
    }

    TempDir m_dir;
};

TEST_F(RegistryTest, WithoutARulesFileTheBuiltInRulesAreLoaded) {
    OVRACommon::InitFormattingService("Sales", "not read");
    OVRAFormat::FormattingService* service = ServiceOf("Sales");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetName(), "Sales");
    EXPECT_EQ(service->IsLoaded(), 1);
    EXPECT_EQ(service->GetRulesFile(), "");
    EXPECT_EQ(OVRACommon::GetFormatRulesFile("Sales"), "");
    // decimalSize is defined by the built-in rules and not by SMALL_RULES, while onlyInFile is the
    // reverse. Asking for one of them therefore tells which rules a service was loaded from.
    EXPECT_NE(service->GetProperty("decimalSize"), nullptr);
    EXPECT_EQ(Logged(), std::vector<std::string>{DEFAULT_LOADED});  // one outcome line, no file line
}

TEST_F(RegistryTest, ADataSourceIsInitialisedOnce) {
    OVRACommon::InitFormattingService("Sales", "");
    OVRAFormat::FormattingService* first = ServiceOf("Sales");
    // Drops the line of the first load, so that the empty log expected at the end speaks for the
    // second call alone.
    ClearLog();
    // A rules file configured by now changes nothing either.
    ConfigureRulesFiles({{"Sales", m_dir.write("rules.xml", SMALL_RULES).string()}});
    OVRACommon::InitFormattingService("Sales", "");
    EXPECT_EQ(ServiceOf("Sales"), first);
    EXPECT_EQ(OVRACommon::GetFormatRulesFile("Sales"), "");
    EXPECT_TRUE(Logged().empty());
}

TEST_F(RegistryTest, TheConfiguredRulesFileIsLoaded) {
    const std::string path = m_dir.write("rules.xml", SMALL_RULES).string();
    ConfigureRulesFiles({{"Sales", path}});
    OVRACommon::InitFormattingService("Sales", "");
    OVRAFormat::FormattingService* service = ServiceOf("Sales");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetRulesFile(), path);
    EXPECT_EQ(OVRACommon::GetFormatRulesFile("Sales"), path);
    EXPECT_NE(service->GetProperty("onlyInFile"), nullptr);
    // The file's rules replace the built-in ones instead of adding to them: a property the file
    // leaves out is unknown to the service.
    EXPECT_EQ(service->GetProperty("decimalSize"), nullptr);
    // Comparing the whole log also shows that the built-in rules were not loaded before or after
    // the file.
    EXPECT_EQ(Logged(), std::vector<std::string>{"Successfully loaded format rules."});
}

TEST_F(RegistryTest, RulesFilesThatDoNotLoadFallBackToTheBuiltInRules) {
    const std::string missing = (m_dir.path() / "missing.xml").string();
    // The root element is never closed, so this is not well-formed XML and fails in the parser,
    // with the same message as a file that does not exist.
    const std::string notXml = m_dir.write("broken.xml", "<expressionFormatRules>").string();
    // This one is well-formed and passes the parser. It fails only when the rules are read from
    // it, because of its root element, hence the different message.
    const std::string wrongRoot = m_dir.write("wrong.xml", "<rules/>").string();
    struct Case {
        std::string path;
        std::string expectedLine;  // logged before the built-in rules are loaded
    };
    const Case cases[] = {
        {missing, "ERROR: Could not parse rules file " + missing},
        {notXml, "ERROR: Could not parse rules file " + notXml},
        {wrongRoot, "ERROR: Failed to load format rules from file " + wrongRoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ConfigureRulesFiles({{"Sales", c.path}});
        OVRACommon::InitFormattingService("Sales", "");
        OVRAFormat::FormattingService* service = ServiceOf("Sales");
        // The pointer is fetched again in each round, since the Terminate at the end of a round
        // empties the registry and no connection holds the service.
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->IsLoaded(), 1);
        EXPECT_EQ(service->GetRulesFile(), "");
        EXPECT_EQ(OVRACommon::GetFormatRulesFile("Sales"), "");
        const std::vector<std::string> logged = Logged();
        // An assertion and not an expectation: once the line is found the log cannot be empty,
        // which the call of back() below needs.
        ASSERT_TRUE(Contains(logged, c.expectedLine));
        EXPECT_EQ(logged.back(), DEFAULT_LOADED);
        // Start over for the next case: the registry lives as long as the toolkit.
        OVRACommon::Terminate();
        // Must follow the Terminate at once, because InitFormattingService raises the internal
        // error while the toolkit is not initialised.
        OVRACommon::Initialize();
        ClearLog();
    }
}

TEST_F(RegistryTest, ADataSourceWithoutARulesFileTakesTheDefaultDataSourcesFile) {
    const std::string path = m_dir.write("rules.xml", SMALL_RULES).string();
    // Sales has no entry of its own here. The entry for Other shows that the fallback goes by the
    // default data source's name and does not take just any configured file.
    ConfigureRulesFiles({{Word(OVRAStr::DefaultRulesDataSource), path}, {"Other", "unused"}});
    OVRACommon::InitFormattingService("Sales", "");
    EXPECT_EQ(OVRACommon::GetFormatRulesFile("Sales"), path);
    ASSERT_NE(ServiceOf("Sales"), nullptr);
    EXPECT_NE(ServiceOf("Sales")->GetProperty("onlyInFile"), nullptr);
}

TEST_F(RegistryTest, TheDefaultDataSourceWithoutARulesFileSaysSoAndTakesTheBuiltInRules) {
    const std::string name = Word(OVRAStr::DefaultRulesDataSource);
    OVRACommon::InitFormattingService(name, "");
    const std::vector<std::string> logged = Logged();
    ASSERT_FALSE(logged.empty());
    // With no file configured at all, Sales gets by with the one success line, as the first test
    // shows. The default data source is the last place to look for a file, so only its own missing
    // entry is logged as an error.
    EXPECT_EQ(logged.front(), "ERROR: No format rules file defined for " + name);
    EXPECT_EQ(logged.back(), DEFAULT_LOADED);
    EXPECT_EQ(OVRACommon::GetFormatRulesFile(name), "");
}

TEST_F(RegistryTest, WithTheLoggerOffNothingIsWrittenAndLoggingAnswersZero) {
    // Switched off before the service is made, so that the load has its chance to log too. The
    // full comparison of the log further down would show its line.
    LoggerOff();
    OVRACommon::InitFormattingService("Sales", "");
    // Zero is also the answer for a data source without an entry. The service must be seen to
    // exist first, or the zeros below would prove nothing about the logger.
    ASSERT_NE(ServiceOf("Sales"), nullptr);
    EXPECT_EQ(OVRACommon::IsFormattingLoggerEnabled("Sales"), 0);
    EXPECT_EQ(OVRACommon::LogFormattingEvent("unheard", "Sales"), 0);

    LoggerOn();  // the entry's logger is the same object: it is on again
    EXPECT_EQ(OVRACommon::IsFormattingLoggerEnabled("Sales"), 1);
    EXPECT_EQ(OVRACommon::LogFormattingEvent("heard", "Sales"), 1);
    TestConnection connection("Sales");
    EXPECT_EQ(OVRACommon::LogFormattingEvent("heard through the connection", &connection), 1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"heard", "heard through the connection"}));
    // The entry shares the toolkit's one logger object and has no copy, which is why switching
    // that logger reaches data sources that are already initialised.
    EXPECT_EQ(OVRACommon::GetFormattingLogger("Sales").get(), OVRACommon::GetFormatLogger().get());
}

TEST_F(RegistryTest, ADataSourceNeverInitialisedHasNoEntry) {
    // Puts one entry into the registry, so that the lookups below fail for the name and not
    // because the registry is empty.
    OVRACommon::InitFormattingService("Sales", "");
    TestConnection stranger("Stranger");
    EXPECT_EQ(OVRACommon::GetFormattingService(&stranger), nullptr);
    EXPECT_EQ(OVRACommon::GetFormattingLogger("Stranger"), nullptr);
    EXPECT_EQ(OVRACommon::GetFormatRulesFile("Stranger"), "");
    EXPECT_EQ(OVRACommon::IsFormattingLoggerEnabled("Stranger"), 0);
    ClearLog();
    // The logger is on at this point. The zero comes from the missing entry, and the event is not
    // passed on to the shared logger instead.
    EXPECT_EQ(OVRACommon::LogFormattingEvent("nowhere", &stranger), 0);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(RegistryTest, NamesAreToldApartOnlyByTheCrcOfTheirUtf8Bytes) {
    // These two names have one CRC-32 over their UTF-8 bytes (not over UTF-16).
    const char* first = "Stock-127909";
    // The escapes are the two UTF-8 bytes of a u with diaeresis. The hyphen after them matters: a
    // hexadecimal escape takes in every hexadecimal digit that follows, so a digit there would
    // become part of it.
    const char* second = "Ventes-\xC3\xBC-500602";
    OVRACommon::InitFormattingService(first, "");
    ClearLog();
    OVRACommon::InitFormattingService(second, "");
    // No load line appears because the second name finds the first one's entry and counts as
    // initialised already.
    EXPECT_TRUE(Logged().empty());
    ASSERT_NE(ServiceOf(second), nullptr);
    EXPECT_EQ(ServiceOf(second), ServiceOf(first));
    // The shared service keeps the name it was made with, so it can answer with a name other than
    // the one asked for.
    EXPECT_EQ(ServiceOf(second)->GetName(), first);
    // With a plain u the bytes differ, and so does the CRC: no entry is found.
    EXPECT_EQ(ServiceOf("Ventes-u-500602"), nullptr);
}

TEST_F(RegistryTest, NamesAreReadWholePastANul) {
    const I18NString name("NulA");
    // The NUL is added as a counted string of one character, since a plain literal would end at
    // it. The longer name has 4 + 1 + 5 = 10 characters. A key taken only up to the NUL would be
    // NulA for both names, and the second call would then load nothing.
    const I18NString longer = name + I18NString(1, u'\0') + "other";
    OVRACommon::InitFormattingService(name, "");
    ClearLog();
    OVRACommon::InitFormattingService(longer, "");
    EXPECT_EQ(Logged(), std::vector<std::string>{DEFAULT_LOADED}) << "a data source of its own, loaded";
    TestConnection first(name), second(longer);
    ASSERT_NE(OVRACommon::GetFormattingService(&second), nullptr);
    EXPECT_NE(OVRACommon::GetFormattingService(&second), OVRACommon::GetFormattingService(&first));
    EXPECT_EQ(OVRACommon::GetFormattingService(&second)->GetName(), longer);
}

TEST_F(RegistryTest, ARulesFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::string fifo = (m_dir.path() / "rules.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ConfigureRulesFiles({{"Sales", fifo}});
    // A writer offers the rules through the FIFO: a reader that waited for it would load them.
    std::thread writer([&fifo] {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        // Writing to a FIFO without a reader raises SIGPIPE, which by default ends the whole
        // process. With the signal blocked in this thread, the write merely fails.
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);  // a reader gone by now is no fault here
        // Opening for writing waits until some reader opens the FIFO, so this thread may still be
        // stuck here when InitFormattingService has returned.
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        [[maybe_unused]] const ssize_t written = ::write(fd, SMALL_RULES, std::strlen(SMALL_RULES));
        ::close(fd);
    });
    OVRACommon::InitFormattingService("Sales", "");
    // A non-blocking open for reading succeeds at once, even with no writer, and wakes a writer
    // waiting in its own open. It must come before the join, which could otherwise wait for ever,
    // and stay open until after it.
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer finish in any case
    writer.join();
    ::close(release);

    // Had the rules been read from the FIFO, the log would hold the success line for a file
    // instead of these two.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"ERROR: Could not parse rules file " + fifo, DEFAULT_LOADED}));
    EXPECT_EQ(OVRACommon::GetFormatRulesFile("Sales"), "");
    // A character device and a directory: both exist, so it is their kind and not their absence
    // that gets them refused.
    for (const char* other : {"/dev/null", "/"}) {
        // Each path needs a data source name of its own, because a second call for a known name
        // would do nothing.
        const std::string name = std::string("Other ") + other;
        ConfigureRulesFiles({{name, other}});
        OVRACommon::InitFormattingService(name, "");
        EXPECT_TRUE(Contains(Logged(), "ERROR: Could not parse rules file " + std::string(other))) << other;
    }
}

TEST_F(RegistryTest, ConnectingAttachesTheServiceAndInitialisesTheFormatCache) {
    OVRACommon::InitFormattingService(TestConnection::PROVIDER, "");
    TestConnection connection;
    Connect(connection);
    ASSERT_TRUE(connection.Host().IsConnected());
    EXPECT_EQ(connection.connectCalls, 1);
    EXPECT_EQ(connection.GetFormattingService(), ServiceOf(TestConnection::PROVIDER));
    // The set is looked up by its fixed id, which works only once connecting has filled the cache.
    EXPECT_EQ(Describe(connection.GetFormatCache(), OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID),
              "decimalSize=0 formatType=numberFormat useGrouping=false");
}

TEST_F(RegistryTest, ConnectingADataSourceWithoutAServiceIsTheInternalErrorEvenBesideOthers) {
    OVRACommon::InitFormattingService("Sales", "");
    TestConnection connection("Stranger");
    EXPECT_EQ(InternalErrorOf([&] { Connect(connection); }), "OVRAConnection::ProviderConnect");
    EXPECT_FALSE(connection.Host().IsConnected());
    // The service is looked up before the step counted here, so a connection without one is
    // refused with no connect call made.
    EXPECT_EQ(connection.connectCalls, 0);
    EXPECT_EQ(connection.GetFormattingService(), nullptr);
    // Not even the empty set is there, so the failed attempt left the cache unfilled.
    EXPECT_EQ(connection.GetFormatCache().GetPropertySet(OVRAFormatCache::EMPTY_PROPERTY_SET_ID), nullptr);
}

TEST_F(RegistryTest, AConnectionKeepsItsServiceAcrossTheLastTerminate) {
    OVRACommon::InitFormattingService(TestConnection::PROVIDER, "");
    auto pooled = std::make_unique<TestConnection>();
    Connect(*pooled);
    // A bare pointer that owns nothing. It stays valid past Terminate only because the pooled
    // connection holds the service.
    OVRAFormat::FormattingService* held = pooled->GetFormattingService();
    //! The format description of 1.25 rounded to one decimal, computed on the connection.
    const auto FormatThrough = [](TestConnection& connection) {
        const auto Number = [&](double value) {
            BRNSmartPointer<OVRAResult> number = new OVRANumericResult(&connection, value);
            // The operands start from the general set, whose decimalSize is 0. A decimalSize of 1
            // in the final text can therefore only come from the rounding.
            number->SetPropertySetId(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
            return number;
        };
        const BRNSmartPointer<OVRAResult> rounded = Number(1.25)->Expression(OP_round, Number(1.0), 0);
        OVRAFormatCache& cache = connection.GetFormatCache();
        // The way from result to text has three steps: the result's property set id, the format
        // string id the cache gives for it, and the text in the connection's own string set.
        return connection.GetStringSet().GetString(cache.GetFormatStringId(rounded->GetPropertySetId())).toUtf8();
    };

    OVRACommon::Terminate();
    EXPECT_EQ(OVRACommon::GetFormattingService(pooled.get()), nullptr) << "the registry is empty";
    // Runs while the toolkit is terminated, so the computation has to manage with what the
    // connection itself holds.
    const std::string formatted = FormatThrough(*pooled);
    EXPECT_NE(formatted.find("decimalSize=\"1\""), std::string::npos) << formatted;

    // The next start makes new services for new connections; the old one keeps its own.
    OVRACommon::Initialize();
    OVRACommon::InitFormattingService(TestConnection::PROVIDER, "");
    TestConnection fresh;
    Connect(fresh);
    // Comparing addresses is sound here because the old service is still alive, so the new one
    // cannot have been given its memory.
    EXPECT_NE(fresh.GetFormattingService(), held);
    EXPECT_EQ(pooled->GetFormattingService(), held);
    EXPECT_EQ(FormatThrough(fresh), formatted);
    EXPECT_EQ(FormatThrough(*pooled), formatted);
    // Releases the connection that outlived a Terminate while the toolkit is running again and the
    // newer connection still exists.
    pooled.reset();
}

// --- the registry's life with the toolkit's -------------------------------------------------------

TEST(RegistryLifeTest, TheToolkitMustBeInitialisedFirst) {
    // Holds only while no Initialize is open, so tests run earlier in the same process must have
    // paired their calls.
    EXPECT_EQ(InternalErrorOf([] { OVRACommon::InitFormattingService("Sales", ""); }),
              "OVRACommon::InitFormattingService");
    // Unlike InitFormattingService, the lookups do not raise without the toolkit; they answer
    // null.
    EXPECT_EQ(OVRACommon::GetFormattingLogger("Sales"), nullptr);
    TestConnection connection("Sales");
    EXPECT_EQ(OVRACommon::GetFormattingService(&connection), nullptr);
}

TEST(RegistryLifeTest, TheLastTerminateEmptiesTheRegistry) {
    OVRACommon::Initialize();
    // Initialize calls are counted: after two of them the first Terminate leaves the registry as
    // it was, and only the second empties it.
    OVRACommon::Initialize();
    OVRACommon::InitFormattingService("Sales", "");
    // Never connected, so it holds no service itself and each lookup through it shows the
    // registry's present state.
    TestConnection connection("Sales");
    OVRACommon::Terminate();
    EXPECT_NE(OVRACommon::GetFormattingService(&connection), nullptr);
    OVRACommon::Terminate();
    EXPECT_EQ(OVRACommon::GetFormattingService(&connection), nullptr);
    EXPECT_EQ(OVRACommon::GetFormattingLogger("Sales"), nullptr);

    // After a new start the data source is initialised anew.
    OVRACommon::Initialize();
    OVRACommon::InitFormattingService("Sales", "");
    EXPECT_NE(OVRACommon::GetFormattingService(&connection), nullptr);
    // Closes the last Initialize, leaving the count at zero for tests that expect an uninitialised
    // toolkit.
    OVRACommon::Terminate();
}

}  // namespace
