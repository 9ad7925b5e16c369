// The formatting-service registry: one service per data source, made and loaded once by
// InitFormattingService from the rules file the data source's configuration names, or
// from the built-in rules when there is none or it does not load, and registered under
// the CRC-32 of the data-source name together with the logger of its messages.
//
// Lock order: the registry lock comes before FormattingService::m_criticalSection, which
// the rules loader takes while the bootstrap holds the registry lock. A resolution never
// takes the registry lock: its service logs through the logger it was made with.
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/BRNThrowable.h"
#include "core/BRNUtCrc32.h"
#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "host/TRZLogger.h"
#include "util/VOSKI18Nres.h"

extern const char kelvoResource_default_rules[];
extern const std::size_t kelvoResource_default_rules_size;

std::map<uint32_t, OVRAFormattingServiceEntry> OVRACommon::m_formattingServiceMap;

namespace {

using OVRAFormat::FormattingService;

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The registry key of a data-source name: the CRC-32 of its UTF-8 bytes.
uint32_t RegistryKey(const I18NString& name) {
    const char* bytes = name.c_str();
    return BRNUtCrc32::crc32(0, bytes, std::strlen(bytes));
}

//! The bootstrap's messages: built and written only while the logger is on.
class BootstrapLog {
public:
    explicit BootstrapLog(const BRNSmartPointer<TRZLogger>& logger) : m_logger(logger) {}

    template <class Build>
    void operator()(Build build) const {
        if (m_logger->isOn()) m_logger->log(build());
    }

private:
    const BRNSmartPointer<TRZLogger>& m_logger;
};

//! The rules file the data source's configuration names, else the one the default data
//! source's configuration names; empty when neither names one.
I18NString RulesFilePath(const I18NString& name, const BootstrapLog& log) {
    const I18NString& parameter = Text(OVRAStr::FormatRulesFileParameter);
    I18NString path;
    if (OVRACommon::GetConfigParameter(name, parameter, path) && !path.empty()) return path;
    path.clear();
    const I18NString& fallback = Text(OVRAStr::DefaultRulesDataSource);
    if (name == fallback) {
        log([&] { return "ERROR: No format rules file defined for " + name; });
        return path;
    }
    if (!OVRACommon::GetConfigParameter(fallback, parameter, path)) path.clear();
    return path;
}

//! A service loaded from the rules file at `path`; null when the file does not parse or
//! its rules do not load.
std::unique_ptr<FormattingService> LoadFromFile(const I18NString& name, const I18NString& path,
                                                const BRNSmartPointer<TRZLogger>& logger, const BootstrapLog& log) {
    auto service = BRN_GUARDED(std::make_unique<FormattingService>(name, path, logger));
    BRNIDOM_Parser parser(0);
    if (!parser.parse(path.c_str())) {
        log([&] { return "ERROR: Could not parse rules file " + path; });
        return nullptr;
    }
    if (service->LoadFormatRules(parser.getDocument())) {
        log([] { return I18NString("Successfully loaded format rules."); });
        return service;
    }
    log([&] { return "ERROR: Failed to load format rules from file " + path; });
    return nullptr;
}

//! A service loaded from the built-in rules. Should even those not load, the service
//! stays offline (not loaded) and every resolution on it answers the empty set.
std::unique_ptr<FormattingService> LoadBuiltIn(const I18NString& name, const BRNSmartPointer<TRZLogger>& logger,
                                               const BootstrapLog& log) {
    BRNIDOM_Parser parser(0);
    if (!parser.parse(kelvoResource_default_rules, kelvoResource_default_rules_size))
        OVRA_INTERNAL_ERROR("OVRACommon::InitFormattingService");
    auto service = BRN_GUARDED(std::make_unique<FormattingService>(name, Text(OVRAStr::EmptyText), logger));
    if (service->LoadFormatRules(parser.getDocument())) {
        log([] { return I18NString("Successfully loaded default format rules."); });
    } else {
        log([] {
            return I18NString(
                "Failed to load the default format rules. The formatting service is offline and empty formats will "
                "be returned for expressions and aggregations.");
        });
    }
    return service;
}

}  // namespace

void OVRACommon::InitFormattingService(const I18NString& name, const I18NString& /*text*/) {
    BRNThreadGuard guard(m_formattingServiceMapLocker);
    const uint32_t key = RegistryKey(name);
    if (m_formattingServiceMap.count(key)) return;  // a data source is initialised once

    // An entry is registered only once it is whole: a service without the logger of its
    // messages would be one that nobody hears from.
    BRNSmartPointer<TRZLogger> logger = GetFormatLogger();
    if (!logger) OVRA_INTERNAL_ERROR("OVRACommon::InitFormattingService");
    const BootstrapLog log(logger);

    const I18NString path = RulesFilePath(name, log);
    std::unique_ptr<FormattingService> service;
    if (!path.empty()) service = LoadFromFile(name, path, logger, log);
    if (!service) service = LoadBuiltIn(name, logger, log);

    OVRAFormattingServiceEntry entry;
    entry.rulesFile = service->GetRulesFile();
    entry.logger = logger;
    entry.service = std::move(service);
    BRN_GUARDED(m_formattingServiceMap.emplace(key, std::move(entry)));
}

OVRAFormat::FormattingService* OVRACommon::GetFormattingService(OVRAConnection* connection) {
    if (!connection) OVRA_INTERNAL_ERROR("OVRACommon::GetFormattingService");
    BRNThreadGuard guard(m_formattingServiceMapLocker);
    const auto found = m_formattingServiceMap.find(RegistryKey(connection->GetProviderName()));
    return found == m_formattingServiceMap.end() ? nullptr : found->second.service.get();
}

BRNSmartPointer<TRZLogger> OVRACommon::GetFormattingLogger(const I18NString& name) {
    BRNThreadGuard guard(m_formattingServiceMapLocker);
    const auto found = m_formattingServiceMap.find(RegistryKey(name));
    return found == m_formattingServiceMap.end() ? BRNSmartPointer<TRZLogger>() : found->second.logger;
}

I18NString OVRACommon::GetFormatRulesFile(const I18NString& name) {
    BRNThreadGuard guard(m_formattingServiceMapLocker);
    const auto found = m_formattingServiceMap.find(RegistryKey(name));
    return found == m_formattingServiceMap.end() ? Text(OVRAStr::EmptyText) : found->second.rulesFile;
}

int OVRACommon::LogFormattingEvent(const I18NString& message, const I18NString& name) {
    BRNSmartPointer<TRZLogger> logger = GetFormattingLogger(name);
    if (!logger || !logger->isOn()) return 0;
    logger->log(message);
    return 1;
}

int OVRACommon::LogFormattingEvent(const I18NString& message, OVRAConnection* connection) {
    if (!connection) OVRA_INTERNAL_ERROR("OVRACommon::LogFormattingEvent");
    return LogFormattingEvent(message, connection->GetProviderName());
}

int OVRACommon::IsFormattingLoggerEnabled(const I18NString& name) {
    BRNSmartPointer<TRZLogger> logger = GetFormattingLogger(name);
    return logger && logger->isOn() ? 1 : 0;
}
