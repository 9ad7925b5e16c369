// OVRAQuery: the per-request query object. The adapter derives its query class from it
// and makes it in its connection's NewQuery; the host then drives it through the provider
// operations of HXWQuery. The query is the home of everything that lives as long as one
// request: the request and its options, the chosen cube, the message records of its
// errors and warnings, the compiled program with the query elements it refers to, and the
// evaluation context (the domain stack) that sets and tuple lists push their members on.
//
// Errors of a request all go through QueryError. While the query reads a request, and
// from the first coordinates of a partial dataset on, they are collected as message
// records so that one request reports all its errors at once; otherwise a report is
// raised at once as a host exception carrying an error document.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/BRNMessage.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NLocale.h"
#include "core/I18NNumericFormat.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAElement.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAMember.h"
#include "host/HXWQuery.h"
#include "query/OVRAProgram.h"
#include "query/OVRAQueryCacheData.h"
#include "query/OVRAWorkingList.h"

class I18NCollator;
class OVRAAliasTable;
class OVRACalculatedMember;
class OVRAConnection;
class OVRAConstantExpression;
class OVRACube;
class OVRANumericResult;
class OVRAQueryDimFlag;
class OVRAResult;
class OVRASet;

//! One error or warning reported for a query.
struct OVRAQueryMessageRecord {
    BRNMessage message;                   //!< catalogue, message number and parameters
    I18NString context;                   //!< path of the request elements being compiled; empty outside compilation
    long code = 0;                        //!< the error code (-5050xxx)
    const char* operationName = nullptr;  //!< the reporting operation; kept for debugging, never shown
    I18NString category;                  //!< the category word the error document shows
    int severity = 1;                     //!< 0 for a warning, else an error
    uint32_t repeatCount = 0;             //!< identical reports folded into this one
};

//! The query of one request: options, errors, program and evaluation context.
class OVRAQuery : public HXWQuery {
public:
    //! A query of `connection`, which becomes the connection's current query.
    explicit OVRAQuery(OVRAConnection* connection);
    //! Frees what the query owns and detaches it from the connection when still current.
    ~OVRAQuery() override;
    OVRAQuery(const OVRAQuery&) = delete;
    OVRAQuery& operator=(const OVRAQuery&) = delete;

    // --- adapter hooks: virtual, with the defaults an adapter may replace ------------------
    //! Non-zero when sets are compared and combined by hierarchies rather than dimensions;
    //! must give one answer for the query's whole life. Default 0.
    virtual int IsMultiHierPerDimSupportOn();
    //! Non-zero when every aggregate over `set` at `position` is to have no numeric value. Default 0.
    virtual int AreAllTuplesNull(OVRASet* set, uint32_t position);
    //! Non-zero when the data source's member order already is the hierarchical order. Default 1.
    virtual int ProviderDefaultSortIsChildrenOrder();
    //! Non-zero when the calculation of `member` is switched off where cells and tuple scans
    //! ask. Default 1, for every calculated member.
    virtual int IsSuppressCalculation(BRNSmartPointer<OVRACalculatedMember> member);

    // --- the query and its request -----------------------------------------------------------
    //! The connection the query was made on.
    OVRAConnection* Connection() const { return m_connection; }
    //! The request node the query is reading or has read; null before the first request.
    const BRNIDOM_Node& GetRequest() const { return m_request; }
    //! The cube the request names; null until the request is read.
    OVRACube* GetCube() const { return m_cube; }
    //! Sets the cube of the request (the adapter's; the query does not own it). What the
    //! query knew of the previous cube's dimensions and hierarchies is forgotten.
    void SetCube(OVRACube* cube);
    //! The user-locale text of the last request; the connection's run locale follows it while
    //! the query is current.
    const I18NString& GetUserLocale() const { return m_userLocale; }
    //! The locale the query keeps for its texts: case mapping and collation.
    const I18NLocale& GetLocale() const { return m_locale; }
    //! Compares two texts by the query's collator: below 0, 0 or above 0.
    int32_t Collate(const I18NString& a, const I18NString& b) const;
    //! The numeric format that reads numbers of the request and of configuration.
    const I18NNumericFormat& GetNumericFormat() const { return m_numericFormat; }
    //! The alias table of the query, made by the connection; owned by the query.
    OVRAAliasTable* GetAliasTable() const { return m_aliasTable.get(); }

    // --- the query's dimensions and hierarchies ------------------------------------------------
    //! The dimensions of the query's cube, in cube order; the internal error without a cube.
    virtual std::vector<BRNSmartPointer<OVRADimension>>& GetDimensionList();
    //! The number of dimensions of the query's cube.
    virtual uint32_t GetDimensionCount();
    //! The position of `dimension` among the query's dimensions.
    virtual uint32_t GetDimensionIndex(const BRNSmartPointer<OVRADimension>& dimension);
    //! The position of `hierarchy` among all hierarchies of the query's cube.
    virtual uint32_t GetHierarchyIndex(const BRNSmartPointer<OVRAHierarchy>& hierarchy);
    //! Every hierarchy of the query's dimensions, dimension by dimension, each in its
    //! dimension's order; made on the first call that finds it empty.
    std::vector<BRNSmartPointer<OVRAHierarchy>>& GetHierarchyList();
    //! The size of GetHierarchyList.
    uint32_t GetHierarchyCount();

    // --- working lists: one check at a time collects the dimensions or hierarchies it has met ----
    //! Empties the working dimension list, sizing it for the cube's dimensions on first use.
    void ClearDimensions();
    //! 1 when `dimension` is in the working dimension list, else 0.
    int FindDimension(const BRNSmartPointer<OVRADimension>& dimension);
    //! Appends `dimension` to the working dimension list; more entries than the cube has
    //! dimensions, or no ClearDimensions first, is the internal error.
    void AddDimension(const BRNSmartPointer<OVRADimension>& dimension);
    //! Empties the working hierarchy list, sizing it for the cube's hierarchies on first use.
    void ClearHierarchies();
    //! 1 when `hierarchy` is in the working hierarchy list, else 0.
    int FindHierarchy(const BRNSmartPointer<OVRAHierarchy>& hierarchy);
    //! Appends `hierarchy` to the working hierarchy list; more entries than the cube has
    //! hierarchies, or no ClearHierarchies first, is the internal error.
    void AddHierarchy(const BRNSmartPointer<OVRAHierarchy>& hierarchy);

    // --- configuration, read once when the query is made ----------------------------------------
    //! The greatest size of member lists and tuple lists.
    uint32_t GetSetSizeLimit() const { return m_memberListLimit; }
    //! The most entries a value cache keeps per context.
    int32_t GetValueCacheEntryLimit() const { return m_valueCacheEntryLimit; }
    //! The most values a value cache keeps.
    int32_t GetValueCacheSizeLimit() const { return m_valueCacheSizeLimit; }
    //! The greatest number of nested evaluations.
    uint32_t GetMaxEvaluationDepth() const { return m_maxEvaluationDepth; }
    //! The capacity of the nested-aggregate and ordered-set caches.
    int32_t GetMaxAggregateCache() const { return m_maxAggregateCache; }
    //! Non-zero when the request and response documents are dumped to files.
    int IsQueryDumpOn() const { return m_dumpFlag; }
    //! Non-zero when aggregates by rollup of calculated measures are summed instead of failing.
    int GetConvertUnknownRollupsToSum() const { return m_rollupConversion; }

    // --- request options --------------------------------------------------------------------
    //! Where texts sort beside missing values: 0 before them, 1 after them (option, default 0).
    uint32_t GetTextNullOrder() const { return m_comparisonFlag; }
    //! 0 no null propagation, 1 nulls make expressions and comparisons null, 2 expressions only.
    int GetNullPropagationMode() const { return m_nullPropagationMode; }
    //! Non-zero when invalid context members make evaluations null instead of failing.
    int InvalidMemberAsNull() const { return m_invalidMemberAsNull; }
    //! Non-zero when the request set the adapter's own option flag.
    int GetAdapterFlag() const { return m_adapterFlag; }

    // --- errors and warnings ------------------------------------------------------------------
    //! Reports an error (severity non-zero) or a warning (0) of `catalogue` whose parameters
    //! are text1 (only when not empty), then the number, then text2. Recorded while errors
    //! are buffered, else raised at once as an HXException with an error document.
    void QueryError(long code, unsigned long messageNumber, const char* catalogue, const char* operationName,
                    const I18NString& text1, int number, const I18NString& text2, int severity);
    //! The same report of the toolkit's own catalogue.
    void QueryError(long code, unsigned long messageNumber, const char* operationName,
                    const I18NString& text1 = I18NString(), int number = 0,
                    const I18NString& text2 = I18NString(), int severity = 1);
    //! Switches buffering of errors on for the rest of the query (the argument is not read).
    void SetBufferError(int on);
    //! 1 while reports are recorded rather than raised.
    int IsBufferingErrors() const { return m_bufferErrors == 1 ? 1 : 0; }
    //! Non-zero when warnings beyond the connection's warning limit are being dropped.
    int ReachedWarningLimit() const;
    //! Non-zero once an error has been reported.
    int HasErrors() const { return m_hasErrors; }
    //! The message records in report order.
    const std::vector<OVRAQueryMessageRecord>& GetMessageRecords() const { return m_messages; }
    //! Raises the records collected so far as one host exception, as a request that ends
    //! with errors does: the first record's code, every record's message and the error
    //! document, named after `operationName`. Without records it is the internal error.
    [[noreturn]] void RaiseErrors(const char* operationName) const;

    // --- cancel and close ----------------------------------------------------------------------
    //! Non-zero once the host asked to cancel the query; it stays set.
    int GetCancelQueryFlag() const { return m_cancel.load(std::memory_order_relaxed); }
    //! Raises the host's cancel exception, naming `operationName`, when the query is cancelled.
    void CheckCancel(const char* operationName) const;

    // --- program and query elements ----------------------------------------------------------------
    //! Appends one word to the program.
    void AddCode(uint32_t word);
    //! The compiled program; it holds word 0 from the start, so no instruction starts at 0.
    const OVRAProgram& GetProgram() const { return m_program; }
    //! Appends an element that programs refer to and answers its index (no search for an equal one).
    uint32_t AddQueryElement(BRNSmartPointer<OVRAElement> element);
    //! The element at `index`; empty at or past the end of the list.
    BRNSmartPointer<OVRAElement> GetQueryElement(uint32_t index) const;

    // --- evaluation context ------------------------------------------------------------------------
    //! Puts a member on top of the evaluation context.
    void PushQueryDomain(BRNSmartPointer<OVRAMember> member);
    //! Removes the top `n` members; more than the context holds is the internal error.
    void PopQueryDomains(unsigned n);
    //! 1 when one of the top `n` members answers a non-zero tag; `n` beyond the context is the internal error.
    int DomainStackHasTag(unsigned n) const;
    //! The innermost member of the evaluation context that belongs to the measure dimension;
    //! empty when the context holds none.
    BRNSmartPointer<OVRAMember> GetMeasureMemberFromContext();
    //! The evaluation context, innermost member last.
    const std::vector<BRNSmartPointer<OVRAMember>>& GetDomainStack() const { return m_domainStack; }
    //! The query's set-cache data, which learns of the member lists built while the query is current.
    OVRAQueryCacheData& CacheData() { return m_cacheData; }
    //! 1 when the last evaluation met an invalid member and gave the null result instead.
    uint32_t InvalidMemberSeen() const { return m_invalidMemberSeen; }
    //! Sets or clears the invalid-member flag (evaluations clear it when they start).
    void SetInvalidMemberSeen(uint32_t seen) { m_invalidMemberSeen = seen; }
    //! The suppression flags (bit 0 nulls, bit 1 zeros) of the edges whose classic zero
    //! check is running; 0 at other times. The value shortcuts of the zero check read it.
    uint32_t GetZeroCheckSuppressFlags() const { return m_zeroCheckSuppressFlags; }
    //! Set by the suppression of edges while their classic zero check runs, 0 after it.
    void SetZeroCheckSuppressFlags(uint32_t flags) { m_zeroCheckSuppressFlags = flags; }

    // --- evaluation entry points, run by the interpreter ------------------------------------------
    // Until the interpreter is in place each raises the internal error naming itself; they
    // are virtual so that a stand-in for the interpreter can answer them.
    //! The one result the program fragment at `position` leaves in the current context;
    //! `shortCut` non-zero when only emptiness or zero matters.
    virtual BRNSmartPointer<OVRAResult> EvaluateResult(uint64_t position, int shortCut);
    //! The set the program from `position` leaves (a member becomes a one-tuple set);
    //! `keepInvalid` keeps invalid members in tuples, `heuristic` sizes the value caches.
    virtual BRNSmartPointer<OVRASet> EvaluateSet(uint64_t position, int keepInvalid, int heuristic);
    //! The value of the current cell in the current context.
    virtual BRNSmartPointer<OVRAResult> Query(int shortCut);


    // --- program services, dependency flags and value caches ---------------------------------
    //! Makes the name of operation `opcode` the connection's current request text (a pointer
    //! store: the names live for the process); 145 or more is the internal error.
    void SetCurrentOpName(uint32_t opcode);
    //! A new integer result of scale 0 of the query's connection; the caller counts it.
    OVRANumericResult* NewIntegerResult(uint32_t value);
    //! A new constant expression with `id`, appended to the query's list (which owns it) and
    //! pushed on the stack of constant expressions being encoded.
    OVRAConstantExpression* NewConstantExpression(uint32_t id);
    //! Appends `expression` to the query's list, which takes it over.
    void AddExpression(OVRAConstantExpression* expression);
    //! The first expression of the list with `id`; null when none.
    OVRAConstantExpression* FindExpression(uint32_t id) const;
    //! The constant expressions being encoded, innermost last; the encoder pops what it pushed.
    std::vector<OVRAConstantExpression*>& ExpressionsBeingEncoded() { return m_encodingExpressions; }
    //! Prints the program from `start` under a "kind/name:" heading when the code trace is on.
    void LogCode(const I18NString& kind, const I18NString& name, uint64_t start);

    //! The number of units that dependency flags have an entry for: the cube's dimensions, or
    //! in multi-hierarchy mode all of the cube's hierarchies.
    uint32_t GetDependencyUnitCount();
    //! Gives the unit of `element` (a dimension, hierarchy, level or member) `kind` and `mark`;
    //! in multi-hierarchy mode a dimension stands for its default hierarchy. A null element
    //! changes nothing; another element type is the internal error.
    void SetFlag(OVRAElement* element, uint32_t kind, uint32_t mark, OVRAQueryDimFlag& flags);
    //! Combines the flags of a piecewise expression's part `b` into `a`.
    void MergeDimFlags(OVRAQueryDimFlag& a, const OVRAQueryDimFlag& b);
    //! Combines the flags `b` of an argument turned into a value into `a`.
    void MergeValueDimFlags(OVRAQueryDimFlag& a, const OVRAQueryDimFlag& b);
    //! Combines the flags `latest` of the latest arguments of application `opcode` into `flags`.
    void DeriveApplyDimFlags(uint32_t opcode, OVRAQueryDimFlag& flags, const OVRAQueryDimFlag& latest);
    //! Keeps a copy of `flags` for the inline block at `position`, replacing an earlier one.
    void RecordDimFlag(uint64_t position, const OVRAQueryDimFlag& flags);
    //! The flags recorded for `position`; null when none.
    OVRAQueryDimFlag* FindExpressionMapEntry(uint64_t position) const;
    //! Copies `flags` into the expression's own map.
    void SetExpressionDimFlag(OVRAConstantExpression* expression, const OVRAQueryDimFlag& flags);

    //! The context key of `flags` over `stack` into `key`, answering its hash: for each unit
    //! not of kind D, the innermost member of the stack that belongs to it.
    uint32_t BuildContextKey(const OVRAQueryDimFlag& flags, const std::vector<BRNSmartPointer<OVRAMember>>& stack,
                             std::vector<BRNSmartPointer<OVRAMember>>& key);
    //! The value cached by `expression` for the current context into `result`; null on a miss.
    void GetValue(BRNSmartPointer<OVRAElement>& result, OVRAConstantExpression* expression, int heuristic);
    //! Stores `value` in `expression`'s cache for the current context.
    void AddValue(OVRAConstantExpression* expression, BRNSmartPointer<OVRAElement> value, int heuristic);
    //! 1 once the query is executed: entries of persistent caches made before stay for good.
    int IsExecuted() const { return m_executed; }

protected:
    //! Marks the query cancelled; only stores the flag, so the host may call it from another thread.
    void ProviderCancel() override;
    //! Detaches the query from its connection when it is still the current query.
    void ProviderClose() override;

    // --- for the request reader ---------------------------------------------------------------------
    //! Keeps the request node being read.
    void SetRequest(const BRNIDOM_Node& request) { m_request = request; }
    //! Reads the user locale of `request` into the query.
    void ReadUserLocale(BRNIDOM_Node& request);
    //! Applies the options among the children of the request element (from its second child
    //! on), in document order, so that the last occurrence of an option wins.
    void ReadOptions(const BRNIDOM_Element& requestElement);
    //! Ends the buffering of errors at the normal end of reading a request.
    void EndBufferError() { m_bufferErrors = 0; }

    // --- for the value caches --------------------------------------------------------------------
    //! Sets the executed flag (the host's execute sets it once the request runs).
    void SetExecuted(int executed) { m_executed = executed; }

    // --- for the walk -------------------------------------------------------------------------------
    //! Called once the set of an edge, of the dimension line or of a named set is evaluated,
    //! with whether that set is empty (not read): with `dropWarnings` non-zero every warning
    //! recorded so far is removed, errors staying in their order. The warning count stays, so
    //! the warning limit holds for the whole query.
    void HandleWarnings(int emptyResult, int dropWarnings);

private:
    //! Applies one option element; an unknown value of a known option is reported.
    void ApplyOption(const BRNIDOM_Element& option);
    //! Appends the error list of every record to `target`.
    void GenerateErrorDOM(BRNIDOM_Element& target) const;
    //! A response element of a new error document, filled with the error list.
    BRNIDOM_Element CreateErrorElement() const;
    //! Reads the configuration of the query's provider.
    void ReadConfiguration();

    OVRAConnection* m_connection;
    int32_t m_rollupConversion = 0;
    BRNIDOM_Node m_request;
    std::unique_ptr<OVRAAliasTable> m_aliasTable;
    std::vector<BRNSmartPointer<OVRAMember>> m_domainStack;
    OVRAWorkingList m_workingDimensions;
    OVRAWorkingList m_workingHierarchies;
    std::vector<BRNSmartPointer<OVRAHierarchy>> m_hierarchyList;
    OVRAQueryCacheData m_cacheData;
    uint32_t m_invalidMemberSeen = 0;
    uint32_t m_zeroCheckSuppressFlags = 0;
    int32_t m_valueCacheEntryLimit = 0;
    int32_t m_valueCacheSizeLimit = 0;
    OVRAProgram m_program;
    I18NNumericFormat m_numericFormat;
    I18NLocale m_locale;
    std::unique_ptr<I18NCollator> m_collator;
    std::vector<OVRAQueryMessageRecord> m_messages;
    int32_t m_bufferErrors = 0;
    int32_t m_hasErrors = 0;
    int32_t m_hasWarnings = 0;  //!< a warning was reported since the last HandleWarnings
    std::atomic<int32_t> m_cancel{0};  //!< written by the host's cancelling thread
    uint32_t m_comparisonFlag = 0;
    int32_t m_invalidMemberAsNull = 0;
    uint32_t m_memberListLimit = 0;
    int32_t m_adapterFlag = 0;
    std::vector<BRNSmartPointer<OVRAElement>> m_queryElements;
    uint32_t m_warningCount = 0;
    int32_t m_dumpFlag = 0;
    uint32_t m_maxEvaluationDepth = 0;
    int32_t m_maxAggregateCache = 0;
    OVRACube* m_cube = nullptr;
    I18NString m_userLocale;
    int32_t m_nullPropagationMode = 1;

    // --- program services, dependency flags and value caches ---------------------------------
    std::vector<std::unique_ptr<OVRAConstantExpression>> m_expressions;
    std::unordered_map<uint32_t, OVRAConstantExpression*> m_expressionsById;  //!< the first of each id
    std::vector<OVRAConstantExpression*> m_encodingExpressions;
    std::unordered_map<uint64_t, std::unique_ptr<OVRAQueryDimFlag>> m_expressionEntries;
    std::vector<OVRAMember*> m_keyScratch;  //!< per unit, the member a key takes; empty between keys
    int32_t m_executed = 0;
};
