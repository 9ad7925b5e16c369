// The toolkit's life cycle and process-wide state. Initialize and Terminate are counted
// under one lock so that several users of one process can start and stop the toolkit
// independently: the first Initialize builds the built-in default properties and the
// encoder's operation tables, every call refreshes the three loggers, and the last
// Terminate frees the properties, empties the formatting-service registry and lets the
// loggers go. A failed first Initialize installs nothing, so the next attempt starts
// from a clean state.
#include "foundation/OVRACommon.h"

#include <iterator>
#include <memory>
#include <utility>

#include "core/BRNThrowable.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "host/TRZLogger.h"
#include "query/OVRAOperationTables.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtilInit.h"

uint32_t OVRACommon::m_OVRACommonRefCount = 0;
BRNThreadCriticalSection OVRACommon::m_OVRADefaultPropertiesLocker(false);
std::vector<OVRADefaultProperty*> OVRACommon::m_OVRADefaultPropertyVector;
BRNThreadCriticalSection OVRACommon::m_OVRAConfigLocker(false);
BRNThreadCriticalSection OVRACommon::m_formattingServiceMapLocker(true);
BRNSmartPointer<TRZLogger> OVRACommon::m_pPerfLogger;
BRNSmartPointer<TRZLogger> OVRACommon::m_pFormatLogger;
BRNSmartPointer<TRZLogger> OVRACommon::m_pConfigLogger;
BRNThreadCriticalSection OVRACommon::m_loggerLocker(false);

namespace {

const I18NString LOGGER_COMPONENT("VOSK");
const I18NString FORMAT_LOGGER_NAME("DataQuery.Format");
const I18NString PERF_LOGGER_NAME("DataQuery.Perf");
const I18NString CONFIG_LOGGER_NAME("Configuration");
constexpr int LOGGER_LEVEL = 1;
constexpr const char* UTIL_CLIENT_NAME = "OVRACommon";

//! One row of the built-in default properties.
struct DefaultPropertyRow {
    BRNDBDatatype identifier;
    uint32_t nameId;
    BRNDBDatatype baseType;
    unsigned nullable;
};

// The index of a row is what the encoder writes into programs: the order is fixed.
constexpr DefaultPropertyRow DEFAULT_PROPERTIES[] = {
    {BRNDBDatatype(25), OVRAStr::MemberUniqueNameProperty, BRNDB_STRING, 0},
    {BRNDBDatatype(26), OVRAStr::MemberCaptionProperty, BRNDB_STRING, 0},
    {BRNDBDatatype(32), OVRAStr::LevelUniqueNameProperty, BRNDB_STRING, 1},
    {BRNDBDatatype(33), OVRAStr::LevelNumberProperty, BRNDB_SCALED_INTEGER, 0},
    {BRNDBDatatype(28), OVRAStr::ParentUniqueNameProperty, BRNDB_STRING, 1},
    {BRNDBDatatype(34), OVRAStr::LevelLabelProperty, BRNDB_STRING, 1},
    {BRNDBDatatype(49), OVRAStr::MeasureCurrencyProperty, BRNDB_STRING, 0},
    {BRNDBDatatype(27), OVRAStr::DimensionUniqueNameProperty, BRNDB_STRING, 0},
    {BRNDBDatatype(30), OVRAStr::HierarchyUniqueNameProperty, BRNDB_STRING, 0},
    {BRNDBDatatype(50), OVRAStr::MeasureNameProperty, BRNDB_STRING, 1},
    {BRNDBDatatype(29), OVRAStr::DescriptionProperty, BRNDB_STRING, 1},
    {BRNDBDatatype(43), OVRAStr::MemberTypeProperty, BRNDB_STRING, 1},
    {BRNDBDatatype(44), OVRAStr::HasChildrenProperty, BRNDB_SCALED_INTEGER, 1},
    {BRNDBDatatype(42), OVRAStr::ParentCountProperty, BRNDB_SCALED_INTEGER, 1},
    {BRNDBDatatype(6), OVRAStr::ParentLevelNumberProperty, BRNDB_SCALED_INTEGER, 1},
};
constexpr size_t DEFAULT_PROPERTY_COUNT = std::size(DEFAULT_PROPERTIES);

BRNSmartPointer<TRZLogger> fetchLogger(const I18NString& name) {
    return TRZLog::getLogger(LOGGER_COMPONENT, name, LOGGER_LEVEL);
}

//! The default-property table, built aside: nothing is installed unless all of it was made.
std::vector<OVRADefaultProperty*> buildDefaultProperties() {
    std::vector<std::unique_ptr<OVRADefaultProperty>> made;
    std::vector<OVRADefaultProperty*> table;
    BRN_GUARDED(made.reserve(DEFAULT_PROPERTY_COUNT));
    BRN_GUARDED(table.reserve(DEFAULT_PROPERTY_COUNT));
    for (const DefaultPropertyRow& row : DEFAULT_PROPERTIES) {
        made.push_back(BRN_GUARDED(std::make_unique<OVRADefaultProperty>(
            VOSKI18Nres::getString(row.nameId), nullptr, row.identifier, row.baseType, row.nullable)));
    }
    for (auto& property : made) table.push_back(property.release());
    return table;
}

void deleteDefaultProperties(std::vector<OVRADefaultProperty*>& table) {
    for (OVRADefaultProperty*& property : table) {
        delete property;
        property = nullptr;
    }
    table.clear();
}

}  // namespace

void OVRACommon::Initialize() {
    VOSKUtilInitialize(UTIL_CLIENT_NAME);
    try {
        BRNThreadGuard guard(m_OVRADefaultPropertiesLocker);
        // Everything that can fail is made first, so a failure changes nothing.
        BRNSmartPointer<TRZLogger> perf = fetchLogger(PERF_LOGGER_NAME);
        BRNSmartPointer<TRZLogger> format = fetchLogger(FORMAT_LOGGER_NAME);
        BRNSmartPointer<TRZLogger> config = fetchLogger(CONFIG_LOGGER_NAME);
        if (m_OVRACommonRefCount == 0) {
            std::vector<OVRADefaultProperty*> table = buildDefaultProperties();
            try {
                InitOperationTables();
            } catch (...) {
                deleteDefaultProperties(table);
                throw;
            }
            m_OVRADefaultPropertyVector.swap(table);
        }
        ++m_OVRACommonRefCount;

        BRNThreadGuard loggers(m_loggerLocker);
        m_pPerfLogger = perf;
        m_pFormatLogger = format;
        m_pConfigLogger = config;
    } catch (BRNThrowable& e) {
        VOSKUtilTerminate(UTIL_CLIENT_NAME);
        BRN_RETHROW(e);
    } catch (...) {
        VOSKUtilTerminate(UTIL_CLIENT_NAME);
        throw;
    }
}

void OVRACommon::Terminate() {
    // The loggers and the registry's references to the formatting services are moved out
    // under the locks and let go after them, so no teardown of theirs runs while the
    // toolkit's locks are held. A service that a connection still holds lives on with it.
    BRNSmartPointer<TRZLogger> released[3];
    std::map<uint32_t, OVRAFormattingServiceEntry> services;
    bool unmatched = false;
    uint32_t liveConnections = 0;
    {
        BRNThreadGuard guard(m_OVRADefaultPropertiesLocker);
        // A Terminate without its Initialize owns no registration to end: it changes nothing.
        unmatched = m_OVRACommonRefCount == 0;
        if (!unmatched) {
            if (--m_OVRACommonRefCount == 0) deleteDefaultProperties(m_OVRADefaultPropertyVector);
            VOSKUtilTerminate(UTIL_CLIENT_NAME);
            if (m_OVRACommonRefCount == 0) {
                liveConnections = OVRAConnection::LiveCount();
                {
                    BRNThreadGuard registry(m_formattingServiceMapLocker);
                    services.swap(m_formattingServiceMap);
                }
                BRNThreadGuard loggers(m_loggerLocker);
                released[0] = std::move(m_pPerfLogger);
                released[1] = std::move(m_pFormatLogger);
                released[2] = std::move(m_pConfigLogger);
            }
        }
    }
    if (unmatched) {
        BRNSmartPointer<TRZLogger> perf = fetchLogger(PERF_LOGGER_NAME);
        if (perf->isOn()) perf->log("WARNING: OVRACommon::Terminate without a matching OVRACommon::Initialize");
    }
    // A pooled connection that outlives the toolkit keeps its formatting service, but it
    // cannot connect again until the toolkit is initialised: the host should hear of it.
    if (liveConnections > 0 && released[0]->isOn())
        released[0]->log("WARNING: OVRACommon::Terminate: " + I18NString::fromInt(static_cast<long long>(liveConnections)) +
                         " connection(s) still alive; they keep their formatting services until they are "
                         "destroyed, and connect again only after the next Initialize");
}

OVRADefaultProperty* OVRACommon::GetDefaultProperty(unsigned int index) {
    if (index >= m_OVRADefaultPropertyVector.size()) OVRA_INTERNAL_ERROR("OVRACommon::GetDefaultProperty");
    return m_OVRADefaultPropertyVector[index];
}

unsigned int OVRACommon::GetDefaultPropertyIndex(BRNDBDatatype identifier) {
    const auto& table = m_OVRADefaultPropertyVector;
    unsigned int index = 0;
    while (index < table.size() && table[index]->GetDataType() != identifier) ++index;
    return index;
}

OVRADefaultProperty* OVRACommon::GetDefaultProperty(const I18NString& name) {
    I18NString propertyName;
    for (OVRADefaultProperty* property : m_OVRADefaultPropertyVector) {
        property->GetUniqueName(propertyName);
        if (propertyName == name) return property;
    }
    return nullptr;
}

BRNSmartPointer<TRZLogger> OVRACommon::GetPerfLogger() {
    BRNThreadGuard guard(m_loggerLocker);
    return m_pPerfLogger;
}

BRNSmartPointer<TRZLogger> OVRACommon::GetFormatLogger() {
    BRNThreadGuard guard(m_loggerLocker);
    return m_pFormatLogger;
}

BRNSmartPointer<TRZLogger> OVRACommon::GetConfigurationLogger(const I18NString& component) {
    return TRZLog::getLogger(component, CONFIG_LOGGER_NAME, LOGGER_LEVEL);
}
