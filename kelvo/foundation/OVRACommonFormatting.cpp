// The formatting-service registry: one service per data source, made and loaded once by
// InitFormattingService from the rules file the data source's configuration names, or
// from the built-in rules when there is none or it does not load, and registered under
// the CRC-32 of the data-source name together with the logger of its messages.
//
// The registry holds a counted reference to each service, and so does every connection
// of the data source: a connection that outlives the last Terminate keeps its service.
//
// Lock order: the registry lock comes before FormattingService::m_criticalSection, which
// the rules loader takes while the bootstrap holds the registry lock. A resolution never
// takes the registry lock: its service logs through the logger it was made with. The
// rules file is read before the registry lock is taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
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

//! The registry key of a data-source name: the CRC-32 of all its UTF-8 bytes, so that
//! names that differ only after a NUL are told apart.
uint32_t RegistryKey(const I18NString& name) {
    const std::string bytes = BRN_GUARDED(name.toUtf8());
    return BRNUtCrc32::crc32(0, bytes.data(), bytes.size());
}

//! The bootstrap's messages (a LogText each: names and paths are shown escaped), built
//! and written only while the logger is on.
class BootstrapLog {
public:
    explicit BootstrapLog(const BRNSmartPointer<TRZLogger>& logger) : m_logger(logger) {}

    template <class Build>
    void operator()(Build build) const {
        if (m_logger->isOn()) m_logger->log(OVRAFormat::LogText(build()).GetText());
    }

private:
    const BRNSmartPointer<TRZLogger>& m_logger;
};

//! Where a data source's rules come from, as its configuration says.
struct RulesSource {
    //! The configured rules file; empty when none is configured.
    I18NString path;
    //! The default data source itself names no file: the bootstrap says so.
    bool noneForDefault = false;
};

//! The rules file the data source's configuration names, else the one the default data
//! source's configuration names; no path when neither names one.
RulesSource FindRulesSource(const I18NString& name) {
    const I18NString& parameter = Text(OVRAStr::FormatRulesFileParameter);
    RulesSource source;
    if (OVRACommon::GetConfigParameter(name, parameter, source.path) && !source.path.empty()) return source;
    source.path.clear();
    const I18NString& fallback = Text(OVRAStr::DefaultRulesDataSource);
    if (name == fallback) {
        source.noneForDefault = true;
        return source;
    }
    if (!OVRACommon::GetConfigParameter(fallback, parameter, source.path)) source.path.clear();
    return source;
}

//! Reads the whole rules file at `path` into `bytes`; false when it cannot be read or is
//! not a regular file. It is opened without waiting, so a FIFO or a device named as the
//! rules file is refused at once instead of blocking or never ending.
bool ReadRulesFile(const I18NString& path, std::string& bytes) {
    if (path.units().find(u'\0') != std::u16string::npos) return false;  // would open another file
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool whole = false;
    try {
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            BRN_GUARDED(bytes.reserve(static_cast<size_t>(status.st_size)));
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    whole = n == 0;
                    break;
                }
                BRN_GUARDED(bytes.append(buffer, static_cast<size_t>(n)));
            }
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return whole;
}

//! A service loaded from the rules file at `path`, whose bytes are given when it could be
//! read; null when it was not read, does not parse or its rules do not load.
BRNSmartPointer<FormattingService> LoadFromFile(const I18NString& name, const I18NString& path,
                                                const std::string* bytes, const BRNSmartPointer<TRZLogger>& logger,
                                                const BootstrapLog& log) {
    BRNIDOM_Parser parser(0);
    if (!bytes || !parser.parse(bytes->data(), bytes->size())) {
        log([&] { return OVRAFormat::LogText("ERROR: Could not parse rules file %1", {path}); });
        return nullptr;
    }
    BRNSmartPointer<FormattingService> service = BRN_GUARDED(new FormattingService(name, path, logger));
    if (service->LoadFormatRules(parser.getDocument())) {
        log([] { return OVRAFormat::LogText("Successfully loaded format rules."); });
        return service;
    }
    log([&] { return OVRAFormat::LogText("ERROR: Failed to load format rules from file %1", {path}); });
    return nullptr;
}

//! A service loaded from the built-in rules. Should even those not load, the service
//! stays offline (not loaded) and every resolution on it answers the empty set.
BRNSmartPointer<FormattingService> LoadBuiltIn(const I18NString& name, const BRNSmartPointer<TRZLogger>& logger,
                                               const BootstrapLog& log) {
    BRNIDOM_Parser parser(0);
    if (!parser.parse(kelvoResource_default_rules, kelvoResource_default_rules_size))
        OVRA_INTERNAL_ERROR("OVRACommon::InitFormattingService");
    BRNSmartPointer<FormattingService> service =
        BRN_GUARDED(new FormattingService(name, Text(OVRAStr::EmptyText), logger));
    if (service->LoadFormatRules(parser.getDocument())) {
        log([] { return OVRAFormat::LogText("Successfully loaded default format rules."); });
    } else {
        log([] {
            return OVRAFormat::LogText(
                "Failed to load the default format rules. The formatting service is offline and empty formats will "
                "be returned for expressions and aggregations.");
        });
    }
    return service;
}

//! Whether the registry holds an entry under the key.
bool IsRegistered(uint32_t key) {
    BRNThreadGuard guard(OVRACommon::m_formattingServiceMapLocker);
    return OVRACommon::m_formattingServiceMap.count(key) != 0;
}

}  // namespace

void OVRACommon::InitFormattingService(const I18NString& name, const I18NString& /*text*/) {
    const uint32_t key = RegistryKey(name);
    if (IsRegistered(key)) return;  // a data source is initialised once

    // An entry is registered only once it is whole: a service without the logger of its
    // messages would be one that nobody hears from.
    BRNSmartPointer<TRZLogger> logger = GetFormatLogger();
    if (!logger) OVRA_INTERNAL_ERROR("OVRACommon::InitFormattingService");

    // The configuration and the file are read before the registry lock is taken: a rules
    // file that is slow to read holds up no other data source.
    const RulesSource source = FindRulesSource(name);
    std::string bytes;
    const bool read = !source.path.empty() && ReadRulesFile(source.path, bytes);

    BRNThreadGuard guard(m_formattingServiceMapLocker);
    if (m_formattingServiceMap.count(key)) return;  // another thread was first
    const BootstrapLog log(logger);
    if (source.noneForDefault)
        log([&] { return OVRAFormat::LogText("ERROR: No format rules file defined for %1", {name}); });
    BRNSmartPointer<FormattingService> service;
    if (!source.path.empty()) service = LoadFromFile(name, source.path, read ? &bytes : nullptr, logger, log);
    if (!service) service = LoadBuiltIn(name, logger, log);

    OVRAFormattingServiceEntry entry;
    entry.rulesFile = service->GetRulesFile();
    entry.logger = logger;
    entry.service = std::move(service);
    BRN_GUARDED(m_formattingServiceMap.emplace(key, std::move(entry)));
}

BRNSmartPointer<OVRAFormat::FormattingService> OVRACommon::AcquireFormattingService(OVRAConnection* connection) {
    if (!connection) OVRA_INTERNAL_ERROR("OVRACommon::GetFormattingService");
    BRNThreadGuard guard(m_formattingServiceMapLocker);
    const auto found = m_formattingServiceMap.find(RegistryKey(connection->GetProviderName()));
    return found == m_formattingServiceMap.end() ? nullptr : found->second.service;
}

OVRAFormat::FormattingService* OVRACommon::GetFormattingService(OVRAConnection* connection) {
    return AcquireFormattingService(connection).get();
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

int OVRACommon::LogFormattingEvent(const OVRAFormat::LogText& message, const I18NString& name) {
    BRNSmartPointer<TRZLogger> logger = GetFormattingLogger(name);
    if (!logger || !logger->isOn()) return 0;
    logger->log(message.GetText());
    return 1;
}

int OVRACommon::LogFormattingEvent(const OVRAFormat::LogText& message, OVRAConnection* connection) {
    if (!connection) OVRA_INTERNAL_ERROR("OVRACommon::LogFormattingEvent");
    return LogFormattingEvent(message, connection->GetProviderName());
}

int OVRACommon::IsFormattingLoggerEnabled(const I18NString& name) {
    BRNSmartPointer<TRZLogger> logger = GetFormattingLogger(name);
    return logger && logger->isOn() ? 1 : 0;
}
