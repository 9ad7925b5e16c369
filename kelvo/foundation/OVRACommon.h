// OVRACommon: the toolkit's process-wide services, all static. The adapter starts and
// stops the toolkit through it (counted, so several users may share one process); it
// keeps the built-in default properties and the three loggers while the toolkit is
// initialised, reads provider configuration and the request locale, splits, escapes
// and unescapes the unique names of cube objects, and keeps the registry of the data
// sources' formatting services with the loggers of their formatting messages.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/BRNThreadCriticalSection.h"
#include "core/BRNTimestamp2.h"
#include "core/I18NString.h"
#include "formatting/OVRAFormatLogText.h"
#include "host/VKColumnValue.h"
#include "foundation/OVRAProperty.h"

class BRNIDOM_Node;
class OVRAConnection;
class TRZLogger;
namespace OVRAFormat {
class FormattingService;
}

//! One entry of the formatting-service registry. An entry is registered whole, so its
//! service and logger are never null.
struct OVRAFormattingServiceEntry {
    //! The data source's service; its connections hold it too.
    BRNSmartPointer<OVRAFormat::FormattingService> service;
    //! Receives the data source's formatting messages: the toolkit's "DataQuery.Format"
    //! logger when the entry was made.
    BRNSmartPointer<TRZLogger> logger;
    //! The path the rules came from; empty for the built-in rules.
    I18NString rulesFile;
};

//! Process-wide services of the toolkit: life cycle, configuration, unique names.
class OVRACommon {
public:
    OVRACommon() = delete;

    // --- life cycle ----------------------------------------------------------------
    //! Starts the toolkit for one user; the first call builds the process-wide tables.
    static void Initialize();
    //! Ends one Initialize; the last one frees the default properties, deletes the
    //! formatting services and lets the loggers go.
    static void Terminate();

    //! The built-in default property at `index` (internal error when out of range).
    static OVRADefaultProperty* GetDefaultProperty(unsigned int index);
    //! Index of the first default property with that identifier; the table's size when none has it.
    static unsigned int GetDefaultPropertyIndex(BRNDBDatatype identifier);
    //! The first default property whose name is exactly `name`; null when none.
    static OVRADefaultProperty* GetDefaultProperty(const I18NString& name);

    //! The "DataQuery.Perf" logger; empty while the toolkit is not initialised.
    static BRNSmartPointer<TRZLogger> GetPerfLogger();
    //! The "DataQuery.Format" logger; empty while the toolkit is not initialised.
    static BRNSmartPointer<TRZLogger> GetFormatLogger();
    //! A "Configuration" logger fetched anew for `component` (for the adapter).
    static BRNSmartPointer<TRZLogger> GetConfigurationLogger(const I18NString& component);

    // --- configuration ---------------------------------------------------------------
    //! The value of parameter `name` of `provider`; 1 when found, else 0.
    static int GetConfigParameter(const I18NString& provider, const I18NString& name, I18NString& value);
    //! The keyed lookup: of the entries nested in parameter `name`, the first whose
    //! `matchAttribute` equals `matchValue` ignoring letter case gives its `valueAttribute`.
    static int GetConfigParameter(const I18NString& provider, const I18NString& name,
                                  const I18NString& matchAttribute, const I18NString& valueAttribute,
                                  const I18NString& matchValue, I18NString& value);
    //! 1 only when the parameter exists and equals the true word exactly.
    static int GetConfigBooleanParameter(const I18NString& provider, const I18NString& name);
    //! Like GetConfigBooleanParameter, but `defaultValue` when the parameter is missing.
    static int GetConfigBooleanWithDefault(const I18NString& provider, const I18NString& name,
                                           const int& defaultValue);
    //! The parameter's leading decimal number (0 when it has none, saturated); -1 when missing.
    static int GetConfigInt(const I18NString& provider, const I18NString& name);
    //! 1 and the number in `value` when the parameter's whole text (blanks around it aside)
    //! is a decimal number within the range of int; else 0 and `value` unchanged.
    static int GetConfigWholeInt(const I18NString& provider, const I18NString& name, int& value);

    // The same lookups under a connection's provider name; a null connection is the internal error.
    static int GetConfigParameter(OVRAConnection* connection, const I18NString& name, I18NString& value);
    static int GetConfigParameter(OVRAConnection* connection, const I18NString& name,
                                  const I18NString& matchAttribute, const I18NString& valueAttribute,
                                  const I18NString& matchValue, I18NString& value);
    static int GetConfigBoolean(OVRAConnection* connection, const I18NString& name);
    static int GetConfigBooleanWithDefault(OVRAConnection* connection, const I18NString& name,
                                           const int& defaultValue);
    static int GetConfigInt(OVRAConnection* connection, const I18NString& name);

    //! The user locale named by the request that holds `requestNode`; unchanged when it names none.
    static void ReadUserLocale(BRNIDOM_Node& requestNode, I18NString& locale);

    // --- unique names ------------------------------------------------------------------
    //! Reads the part at `position` into `component` and moves `position` to the next
    //! part (-1 at the end). Errors go to `code`/`messageNumber` when both are given
    //! (answer 0), else they are raised.
    static int GetNextComponent(const I18NString& name, int& position, I18NString& component, long* code,
                                unsigned long* messageNumber, int collapseEscapes);
    //! Splits off the last part of `name` into `component`, leaving the parts before it.
    //! A one-part or malformed name cannot be split: 0 (or the raise), nothing changed.
    static int ExtractLastComponent(I18NString& name, I18NString& component, long* code,
                                    unsigned long* messageNumber, int collapseEscapes);
    //! `text` with every closing mark doubled, ready to stand inside a part.
    static I18NString EscapeClosingSquareBrackets(const I18NString& text);
    //! Replaces each "&" and the four hexadecimal digits after it by that code unit.
    static void TranslateEscapes(I18NString& text);

    // --- formatting services ----------------------------------------------------------------
    //! Creates, loads and registers the formatting service of the data source `name`,
    //! once: from the rules file its configuration names, else from the built-in rules.
    //! `text` is not read. The toolkit must be initialised.
    static void InitFormattingService(const I18NString& name, const I18NString& text);
    //! The service of the connection's data source; null when it was never initialised.
    static OVRAFormat::FormattingService* GetFormattingService(OVRAConnection* connection);
    //! The same service, counted: a holder keeps it alive after the last Terminate.
    static BRNSmartPointer<OVRAFormat::FormattingService> AcquireFormattingService(OVRAConnection* connection);
    //! The logger of the data source's formatting messages; null without an entry.
    static BRNSmartPointer<TRZLogger> GetFormattingLogger(const I18NString& name);
    //! The rules file the data source's service was loaded from; empty for the built-in
    //! rules and without an entry.
    static I18NString GetFormatRulesFile(const I18NString& name);
    //! Writes `message` (fixed text, its arguments shown escaped) to the data source's
    //! formatting logger when it is on: 1 when written, else 0.
    static int LogFormattingEvent(const OVRAFormat::LogText& message, const I18NString& name);
    static int LogFormattingEvent(const OVRAFormat::LogText& message, OVRAConnection* connection);
    //! 1 when the data source has an entry and its formatting logger is on, else 0.
    static int IsFormattingLoggerEnabled(const I18NString& name);

    // --- small shared services ----------------------------------------------------------
    //! 1 when a > b, -1 when a < b, 0 when equal.
    static int Compare(unsigned int a, unsigned int b);
    //! 1 when the dates and times of day agree to the second (the fraction is not compared).
    static int AreTimestampsEqual(const BRNTimestamp2& a, const BRNTimestamp2& b);
    //! Appends the timestamp as "yyyy-mm-ddThh:mm:ss.0000"; an all-zero one empties `out`.
    static void FormatTimestampText(const BRNTimestamp2& timestamp, I18NString& out);
    //! Sets a host column value to its empty state (state 1, everything else 0); null is left alone.
    static void ResetColumnValue(VKColumnValue* value);

    // --- process-wide state ---------------------------------------------------------------
    //! Initialize calls not yet matched by a Terminate.
    static uint32_t m_OVRACommonRefCount;
    //! Guards the count, the default-property table and the logger pointers.
    static BRNThreadCriticalSection m_OVRADefaultPropertiesLocker;
    //! The built-in default properties in table order; owned.
    static std::vector<OVRADefaultProperty*> m_OVRADefaultPropertyVector;
    //! The process-wide loggers, held while the toolkit is initialised.
    static BRNSmartPointer<TRZLogger> m_pPerfLogger;
    static BRNSmartPointer<TRZLogger> m_pFormatLogger;
    static BRNSmartPointer<TRZLogger> m_pConfigLogger;
    //! Taken by every configuration lookup.
    static BRNThreadCriticalSection m_OVRAConfigLocker;
    //! The formatting services by the CRC-32 of the data-source name's UTF-8 bytes.
    static std::map<uint32_t, OVRAFormattingServiceEntry> m_formattingServiceMap;
    //! Guards the formatting-service registry (recursive). Taken before
    //! OVRAFormat::FormattingService::m_criticalSection, never while holding it.
    static BRNThreadCriticalSection m_formattingServiceMapLocker;

private:
    // The logger pointers are copied by any thread at any time; this lock is taken for
    // nothing else, so readers never wait behind a whole Initialize and no lock order
    // with the other locks can arise.
    static BRNThreadCriticalSection m_loggerLocker;
};
