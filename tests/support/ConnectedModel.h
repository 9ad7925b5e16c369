// A connected in-memory model for suites that need what a connection has from connect on:
// the toolkit started, the built-in format rules registered for the in-memory provider, a
// connection with one cube being declared, connected in a run locale, and the formatting
// log caught in memory. Format property sets are shown as one line each, so that a test
// compares a set with the text it expects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnectRequest.h"
#include "foundation/OVRAStringIds.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "util/VOSKI18Nres.h"

namespace connectedtest {

//! The toolkit started, with the in-memory provider's formatting service on the built-in
//! rules, for as long as it lives; the formatting log goes to `sink`.
struct FormattingToolkit {
    FormattingToolkit() {
        TRZLog::setSink("VOSK", "DataQuery.Format", sink);
        OVRACommon::Initialize();
        OVRACommon::InitFormattingService(MemConnection::PROVIDER, "");
        sink->clear();
    }
    ~FormattingToolkit() {
        OVRACommon::Terminate();
        TRZLog::setSink("VOSK", "DataQuery.Format", nullptr);
    }
    FormattingToolkit(const FormattingToolkit&) = delete;
    FormattingToolkit& operator=(const FormattingToolkit&) = delete;

    //! The texts logged so far, in order.
    std::vector<std::string> Logged() const {
        std::vector<std::string> texts;
        for (const TRZLogEntry& entry : sink->entries()) texts.push_back(entry.text.toUtf8());
        return texts;
    }

    std::shared_ptr<TRZMemoryLogSink> sink = std::make_shared<TRZMemoryLogSink>();
};

//! Connects `connection` as the host does, naming `locale` as the run locale.
inline void Connect(OVRAConnection& connection, const std::string& locale) {
    I18NString refusal;
    ASSERT_TRUE(OVRAConnectRequest::TryConnect(connection, locale, &refusal)) << refusal.toUtf8();
}

//! A set's values in name order, "name=value" each and separated by blanks: texts quoted,
//! numbers bare, switches true or false; "none" for an id that is not registered.
inline std::string Describe(const OVRAFormatCache& cache, uint32_t id) {
    const OVRAFormatCache::PropertySetPtr set = cache.GetPropertySet(id);
    if (!set) return "none";
    std::string text;
    for (const auto& [name, value] : set->GetList()) {
        if (!text.empty()) text += " ";
        text += name.toUtf8() + "=";
        switch (value->GetPropertyType()) {
            case OVRAFormat::TEXT_VALUE: text += "'" + value->GetStringValue().toUtf8() + "'"; break;
            case OVRAFormat::BOOLEAN_VALUE:
                text += static_cast<const OVRAFormat::BooleanFormatPropertyValue&>(*value).GetValue() ? "true" : "false";
                break;
            default: text += value->GetStringValue().toUtf8(); break;
        }
    }
    return text;
}

//! The toolkit, and a connection "Memory" connected in en_US whose default cube "Sales"
//! is being declared.
class ConnectedModelTest : public ::testing::Test {
protected:
    ConnectedModelTest() { Connect(connection, "en_US"); }

    //! The set of `id` in the connection's format cache, as Describe shows it.
    std::string Set(uint32_t id) { return Describe(connection.GetFormatCache(), id); }

    FormattingToolkit toolkit;  // first: it outlives the connection
    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
    MemBuilder build{cube};
};

}  // namespace connectedtest
