// OVRAConnection: the base of an adapter's connection class. The host creates, pools and
// reuses connections and drives them through their provider operations: connect,
// discover, and the factories of queries and metadata queries. Everything the queries
// of one connection share lives here: the pooled strings and the interned-string set,
// the pool of set-element nodes that tree tuple lists are built of, one shared object
// for each special result value, the provider settings read once, and the current query
// or metadata query through which the cube model reaches the request being served.
// Cube-model errors are routed through Error to that query.
//
// The host reaches a connection through HXWConnection's public entry points; Connect and
// NewQuery here are the adapter's own steps, which those entry points lead to.
//
// A connection and everything it owns are used by one thread at a time; nothing here
// takes a lock. Pooled strings (OVRAString), tree tuple lists and queries must not outlive
// their connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NConverter.h"
#include "core/I18NLocale.h"
#include "core/I18NNumericFormat.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAMeasureFormatParser.h"
#include "foundation/OVRAStringSet.h"
#include "host/HXWConnection.h"
#include "tuples/OVRASetElemPool.h"

class HXWQuery;
class HXWMetadataQuery;
class I18NCollator;
class OVRAAliasTable;
class OVRACatalog;
class OVRACube;
class OVRADefaultProperty;
class OVRAElement;
class OVRAMetadataQuery;
class OVRAProperty;
class OVRAQuery;
class OVRAResult;
class OVRASchema;
class OVRAStringInternal;
class OVRAVariable;
namespace OVRAFormat {
class FormattingService;
}

//! Severity of a cube-model error handed to OVRAConnection::Error.
enum ErrorLevel_e : int {
    ERROR_LEVEL_WARNING = 0,  //!< recorded as a warning by the current query, else dropped
    ERROR_LEVEL_ERROR = 1,    //!< recorded as an error by the current query, else dropped
    ERROR_LEVEL_RAISE = 2,    //!< an error; raised at once when no query is current
};

//! How numbers of currency measures are formatted (text of the configuration parameter).
enum OVRACurrencyMeasureNumericFormattingMode_e : int {
    CURRENCY_MODE_NOT_READ = 0,  //!< the setting has not been read yet
    CURRENCY_MODE_NUMBER = 1,    //!< as numbers (the default)
    CURRENCY_MODE_CURRENCY = 2,  //!< number formats of currency measures become currency formats
};

//! Base of adapter objects that a connection owns and deletes with itself.
class OVRAOwnedObject {
public:
    virtual ~OVRAOwnedObject() = default;
};

//! The abstract base of an adapter's connection.
class OVRAConnection : public HXWConnection {
public:
    //! The ancestor-cache size when the configuration names none.
    static constexpr int DEFAULT_MAX_CACHED_ANCESTOR_VKORDINALS = 100;

    //! A connection of the provider `providerName`; `text` is kept for the adapter.
    OVRAConnection(const I18NString& providerName, const I18NString& text);
    //! Releases everything the connection owns; never throws.
    ~OVRAConnection() override;
    //! How many connections exist in the process now (the last Terminate reports any left).
    static uint32_t LiveCount() { return m_liveConnections.load(std::memory_order_relaxed); }

    // --- factories --------------------------------------------------------------------
    //! A new alias table on this connection, owned by the caller (each query keeps one).
    virtual OVRAAliasTable* ProviderNewAliasTable();

    // --- the current query --------------------------------------------------------------
    //! The current query; null when none.
    virtual OVRAQuery* GetQuery() { return m_query; }
    //! Makes `query` current and clears the current metadata query.
    void SetQuery(OVRAQuery* query);
    //! The current metadata query; null when none.
    OVRAMetadataQuery* GetMetadataQuery() const { return m_metadataQuery; }
    //! Makes `query` the current metadata query and clears the current query.
    void SetMetadataQuery(OVRAMetadataQuery* query);
    //! The current query's cube when it has one, else the default cube.
    OVRACube* Cube();
    //! The cube used while no query with a cube is current; the adapter may set it (not owned).
    void SetDefaultCube(OVRACube* cube) { m_defaultCube = cube; }
    OVRACube* GetDefaultCube() const { return m_defaultCube; }
    //! The text cube-model errors carry first: the metadata request's type, or for a query the
    //! name of the operation being run (empty between operations).
    const I18NString& GetCurrentRequestText() const { return *m_currentRequestText; }
    //! Keeps a copy of `text` (a metadata request's type) as the current request text.
    void SetCurrentRequestText(const I18NString& text) {
        m_requestTextCopy = text;
        m_currentRequestText = &m_requestTextCopy;
    }
    //! Makes a text that lives for the process (an operation name, the empty text) the current
    //! request text without copying it: the interpreter does this before every instruction.
    void PointCurrentRequestText(const I18NString* processText) { m_currentRequestText = processText; }
    //! The locale of the request being served: the current query's user locale (the run
    //! locale named at connect when it is empty), else the current metadata query's, else
    //! the run locale named at connect.
    void GetRunLocale(I18NLocale& locale);
    //! The collator of the run locale, for texts compared while no query is current. It is
    //! kept and made again only when the run locale changes.
    const I18NCollator& GetRunLocaleCollator();
    //! The report name of the current query's request; 1 when there is one, else 0 (and empty).
    int ExtractReportName(I18NString& name);

    // --- the adapter's catalogue, for metadata requests -----------------------------------
    //! Appends the adapter's catalogs; the base adds nothing.
    virtual void GetCatalogList(std::vector<OVRACatalog*>& catalogs);
    //! Appends the schemas of `catalog`; the base adds nothing.
    virtual void GetSchemaList(std::vector<OVRASchema*>& schemas, const I18NString& catalog);
    //! Appends the cubes matching the names (empty: any); the base adds nothing.
    virtual void GetCubeList(std::vector<OVRACube*>& cubes, const I18NString& catalog, const I18NString& schema,
                             const I18NString& cube);
    //! The cube of that catalog, schema and name; null when there is none.
    virtual OVRACube* FindCube(const I18NString& catalog, const I18NString& schema, const I18NString& cube) = 0;
    //! Appends the adapter's variables; the base adds nothing.
    virtual void GetVariableList(std::vector<OVRAVariable*>& variables);
    //! Takes the variable values of a request; the base ignores them.
    virtual void SetVariableValues(BRNIDOM_Node& values);

    // --- the adapter's own connection properties (apart from the built-in ones) -------------
    //! Appends the adapter's connection properties; the base adds nothing.
    virtual void GetDefaultProperties(std::vector<OVRAProperty*>& properties);
    //! The adapter's property at `index`; null in the base.
    virtual OVRADefaultProperty* GetDefaultProperty(unsigned int index);
    //! The adapter's property named `name`; null in the base.
    virtual OVRADefaultProperty* GetDefaultProperty(const I18NString& name);
    //! Sets `index` to the adapter's property named `name` and answers 1; the base answers 0.
    virtual int GetDefaultPropertyIndex(const I18NString& name, unsigned int& index);
    //! The name of the business key of `element`; the base writes the business-key word.
    virtual void GetBusinessKeyName(BRNSmartPointer<OVRAElement> element, I18NString& name);

    // --- errors --------------------------------------------------------------------------
    //! Reports a cube-model error: to the current query's QueryError when there is one;
    //! without one, raised as a host exception at level 2 and dropped otherwise.
    virtual void Error(long code, unsigned long messageNumber, const char* operationName, const I18NString& text1,
                       int number, const I18NString& text2, ErrorLevel_e level);
    //! The property a request names: a built-in default property, an adapter's connection
    //! property, or a unique name of a dimension property ([dimension].[property]) or of a
    //! level property ([dimension].[level].[property]) of the current cube. A name that
    //! resolves to nothing is reported through Error (level 2) and answers null.
    virtual OVRAProperty* ParsePropertyName(const I18NString& name, int system);

    // --- formatting hooks ------------------------------------------------------------------
    //! The symbol of thousands (scale -3); the base writes the string table's word.
    virtual void DetermineThousandsScaleSymbol(I18NString& symbol);
    //! The symbol of millions (scale -6); the base writes the string table's word.
    virtual void DetermineMillionsScaleSymbol(I18NString& symbol);
    //! Non-zero when calculated tuples force plain value order; 0 in the base.
    virtual int CheckCalcsForSorting() { return 0; }
    //! The provider's formatting service, known from connect on. The connection holds it,
    //! so it stays usable after the toolkit's last Terminate until the connection goes.
    OVRAFormat::FormattingService* GetFormattingService() const { return m_formattingService.get(); }
    //! The connection's numbered format property sets, initialised at connect.
    OVRAFormatCache& GetFormatCache() { return m_formatCache; }
    //! The reader of measure format strings into the format cache, bound to the connection at connect.
    OVRAMeasureFormatParser& GetMeasureFormatParser() { return m_measureFormatParser; }

    // --- pooled and interned strings ---------------------------------------------------------
    //! Lends a buffer: the one given back last, or a new one.
    OVRAStringInternal* AllocateString();
    //! Takes a lent buffer back; its text stays until the next borrower sets it.
    void FreeString(OVRAStringInternal* buffer) noexcept;
    //! The interned id of `text` in the connection's string set.
    uint32_t AddString(const I18NString& text) { return m_stringSet.AddString(text); }
    //! The connection's interned-string set.
    OVRAStringSet& GetStringSet() { return m_stringSet; }
    //! The converter of byte strings into pooled strings (the default encoding).
    I18NConverter& GetConverter() { return m_converter; }
    //! The numeric format for "en", general style, that queries read and write numbers with.
    I18NNumericFormat& GetNumericFormat() { return m_numericFormat; }

    // --- shared special results (made on first request, one object each) ------------------------
    BRNSmartPointer<OVRAResult> NullResult();       //!< the null value
    BRNSmartPointer<OVRAResult> ErrorResult();      //!< the error value
    BRNSmartPointer<OVRAResult> DivByZeroResult();  //!< the divide-by-zero value
    BRNSmartPointer<OVRAResult> NotAuthResult();    //!< the not-authorised value
    BRNSmartPointer<OVRAResult> VoidResult();       //!< the not-applicable value
    BRNSmartPointer<OVRAResult> OverflowResult();   //!< the overflow value
    BRNSmartPointer<OVRAResult> ZeroResult();       //!< the number 0
    BRNSmartPointer<OVRAResult> OneResult();        //!< the number 1
    BRNSmartPointer<OVRAResult> BlankResult();      //!< the empty text
    //! OneResult when `value` is non-zero, else ZeroResult.
    BRNSmartPointer<OVRAResult> BoolResult(int value);

    // --- provider settings (read on first use, kept for the connection's life) ------------------
    //! "WarningLimit": -1 (no limit) when absent or below -1.
    int GetWarningLimit();
    //! "SkipMemberWarnings": on when absent.
    int GetSkipMemberWarnings();
    //! "CancelSupportedForGoto": on when absent.
    int GetCancelSupportedForGoto();
    //! The ancestor-cache size: the configured value, DEFAULT_MAX_CACHED_ANCESTOR_VKORDINALS when absent.
    int GetMaxAncestorVKOrdinalCacheEntries();
    //! How numbers of currency measures are formatted: CURRENCY_MODE_NUMBER unless configured otherwise.
    OVRACurrencyMeasureNumericFormattingMode_e GetCurrencyMeasureNumericFormattingMode();
    //! The configuration parameter `name` of this connection's provider; 1 when found, else 0.
    int GetHXWConfigParameter(const I18NString& name, I18NString& value);

    // --- set-element nodes ------------------------------------------------------------------------
    //! The store the tree tuple lists of this connection take their nodes from.
    OVRASetElemPool& GetSetElemPool() { return m_setElemPool; }

    // --- owned objects -------------------------------------------------------------------------
    //! Hands an object to the connection, which deletes it when it is destroyed.
    void AddOwnedObject(std::unique_ptr<OVRAOwnedObject> object);
    //! The text given at construction.
    const I18NString& GetConstructorText() const { return m_constructorText; }

protected:
    // --- provider operations the host calls ------------------------------------------------------
    //! Answers exactly what the adapter's NewQuery makes.
    HXWQuery* ProviderNewQuery() override;
    //! A new metadata query on this connection, which becomes the current metadata query.
    HXWMetadataQuery* ProviderNewMetadataQuery() override;
    //! Keeps the connect node, takes its run locale, attaches the provider's formatting
    //! service (none is the internal error), initialises the format cache, binds the measure
    //! format parser and calls the adapter's Connect.
    void ProviderConnect(BRNIDOM_Node& connectNode) override;
    //! Writes the value of every discover property the toolkit knows into its element.
    void ProviderDiscover(BRNIDOM_Node& request, BRNIDOM_Node& properties) override;

    // --- what the adapter implements ---------------------------------------------------------------
    //! The adapter's own connect step, after the toolkit's.
    virtual void Connect(BRNIDOM_Node& connectNode) = 0;
    //! The value of the discover property that names the data source's own value.
    virtual I18NString GetDiscoverValue() = 0;
    //! Makes the adapter's query object (derived from OVRAQuery).
    virtual OVRAQuery* NewQuery() = 0;

private:
    //! Answers the shared result in `slot`, making it with `make` on first request.
    template <class Make>
    BRNSmartPointer<OVRAResult> Shared(BRNSmartPointer<OVRAResult>& slot, Make make);
    //! Frees the pool at teardown; a buffer still lent out is logged and left to its handle.
    void ReleaseStringPool() noexcept;
    //! The name of the run locale (see GetRunLocale).
    const I18NString& RunLocaleName() const;

    I18NConverter m_converter;
    I18NNumericFormat m_numericFormat;

    std::vector<OVRAStringInternal*> m_freeStrings;                 //!< given back last is handed out first
    std::vector<std::unique_ptr<OVRAStringInternal>> m_madeStrings;  //!< every buffer made

    BRNSmartPointer<OVRAResult> m_nullResult;
    BRNSmartPointer<OVRAResult> m_errorResult;
    BRNSmartPointer<OVRAResult> m_divByZeroResult;
    BRNSmartPointer<OVRAResult> m_notAuthResult;
    BRNSmartPointer<OVRAResult> m_voidResult;
    BRNSmartPointer<OVRAResult> m_overflowResult;
    BRNSmartPointer<OVRAResult> m_zeroResult;
    BRNSmartPointer<OVRAResult> m_oneResult;
    BRNSmartPointer<OVRAResult> m_blankResult;

    OVRASetElemPool m_setElemPool;  //!< its blocks are freed after the owned objects

    I18NString m_requestTextCopy;
    const I18NString* m_currentRequestText = &m_requestTextCopy;  //!< never null
    int m_maxAncestorCacheEntries = -1;
    OVRACurrencyMeasureNumericFormattingMode_e m_currencyMode = CURRENCY_MODE_NOT_READ;
    OVRAQuery* m_query = nullptr;
    OVRAMetadataQuery* m_metadataQuery = nullptr;
    OVRAStringSet m_stringSet;
    std::unique_ptr<I18NCollator> m_runLocaleCollator;  //!< made for m_runLocaleCollatorName
    I18NString m_runLocaleCollatorName;
    std::vector<std::unique_ptr<OVRAOwnedObject>> m_ownedObjects;
    OVRACube* m_defaultCube = nullptr;
    BRNIDOM_Node m_connectNode;  //!< may carry credentials: never logged or dumped
    I18NString m_constructorText;
    BRNSmartPointer<OVRAFormat::FormattingService> m_formattingService;  //!< the provider's, shared
    OVRAFormatCache m_formatCache;
    OVRAMeasureFormatParser m_measureFormatParser;

    int m_warningLimit = -9999;
    int m_skipMemberWarningsRead = 0;
    int m_skipMemberWarnings = 1;
    int m_cancelSupportedForGoto = 1;
    int m_cancelSupportedForGotoRead = 0;

    //! Connections made on any thread and not yet destroyed.
    static std::atomic<uint32_t> m_liveConnections;
};
