// What the registry, format-cache and resolution suites share: an initialised toolkit
// whose formatting messages go to a memory sink, host configurations that name rules
// files, connections connected as the host connects them, and property sets written
// and read as "name=value" texts.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnectRequest.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"
#include "util/VOSKI18Nres.h"

namespace formattest {

using namespace OVRAFormat;
using ValuePtr = BRNSmartPointer<FormatPropertyValue>;
using SetPtr = BRNSmartPointer<FormatPropertyValueList>;

inline std::string Word(uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); }

inline ValuePtr Num(const char* name, double value) { return new NumberFormatPropertyValue(name, value); }
inline ValuePtr Text(const char* name, const char* value) { return new TextFormatPropertyValue(name, value); }
inline ValuePtr Bool(const char* name, int32_t value) { return new BooleanFormatPropertyValue(name, value); }

//! A new set of the given values.
inline SetPtr Set(std::initializer_list<ValuePtr> values) {
    SetPtr set = new FormatPropertyValueList;
    for (const ValuePtr& value : values) set->AddPropertyValue(value);
    return set;
}

//! The set as "name=value" texts joined by blanks, in name order.
inline std::string Describe(const FormatPropertyValueList& set) {
    std::string text;
    for (const auto& entry : set.GetList())
        text += (text.empty() ? "" : " ") + entry.first.toUtf8() + "=" + entry.second->GetStringValue().toUtf8();
    return text;
}

//! The registered set of an id as Describe writes it; "<none>" when the id is not registered.
inline std::string Describe(OVRAFormatCache& cache, uint32_t id) {
    SetPtr set = cache.GetPropertySet(id);
    return set ? Describe(*set) : "<none>";
}

//! Whether one of the lines is exactly `line`.
inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& logged : lines)
        if (logged == line) return true;
    return false;
}

//! An initialised toolkit whose formatting logger writes into a memory sink.
class FormattingTest : public ::testing::Test {
protected:
    static constexpr const char* COMPONENT = "VOSK";
    static constexpr const char* FORMAT_LOGGER = "DataQuery.Format";

    void SetUp() override {
        LoggerOn();
        OVRACommon::Initialize();
    }
    void TearDown() override {
        OVRACommon::Terminate();
        HXWDispatcher::SetConfiguration(nullptr);
        TRZLog::setSink(COMPONENT, FORMAT_LOGGER, nullptr);
    }

    //! Formatting messages are recorded from now on, into a sink that starts empty.
    void LoggerOn() {
        m_sink = std::make_shared<TRZMemoryLogSink>();
        TRZLog::setSink(COMPONENT, FORMAT_LOGGER, m_sink);
    }
    //! The formatting logger is off: nothing is built or written.
    void LoggerOff() { TRZLog::setSink(COMPONENT, FORMAT_LOGGER, nullptr); }
    //! What was logged so far, in order.
    std::vector<std::string> Logged() const {
        std::vector<std::string> texts;
        for (const TRZLogEntry& entry : m_sink->entries()) texts.push_back(entry.text.toUtf8());
        return texts;
    }
    void ClearLog() { m_sink->clear(); }

    //! Installs a host configuration in which each named data source has the rules-file
    //! parameter with the given value.
    static void ConfigureRulesFiles(const std::map<std::string, std::string>& rulesFiles) {
        std::string xml = "<Configuration>";
        for (const auto& [provider, path] : rulesFiles)
            xml += "<ProviderDetails name=\"" + provider + "\"><" + Word(OVRAStr::ParameterElement) + " " +
                   Word(OVRAStr::ParameterNameAttr) + "=\"" + Word(OVRAStr::FormatRulesFileParameter) + "\" " +
                   Word(OVRAStr::ValueAttr) + "=\"" + path + "\"/></ProviderDetails>";
        xml += "</Configuration>";
        I18NString error;
        auto configuration = HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), &error);
        ASSERT_TRUE(configuration) << error.toUtf8();
        HXWDispatcher::SetConfiguration(std::move(configuration));
    }

    //! Connects the connection as the host does, with the run locale `locale`; a refused
    //! connect raises, for the suites that look at what it raised.
    static void Connect(TestConnection& connection, const std::string& locale = "en_US") {
        OVRAConnectRequest::Connect(connection.Host(), locale);
    }

    std::shared_ptr<TRZMemoryLogSink> m_sink;
};

//! A connection of a data source with the built-in rules, connected in "en_US".
class ConnectedTest : public FormattingTest {
protected:
    void SetUp() override {
        FormattingTest::SetUp();
        OVRACommon::InitFormattingService(TestConnection::PROVIDER, "");
        Connect(connection);
        ASSERT_TRUE(connection.Host().IsConnected());
        ClearLog();
    }

    OVRAFormatCache& Cache() { return connection.GetFormatCache(); }

    TestConnection connection;
};

}  // namespace formattest
