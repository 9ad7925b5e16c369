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
//
// A query may read several requests (a validation, then the execution): each starts from
// a clean state, so nothing one request set is seen by the next. The host deletes the
// datasets of a request before the query reads another one. One host thread uses a query
// at a time; only ProviderCancel may come from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/BRNMessage.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NLocale.h"
#include "core/I18NNumericFormat.h"
#include "core/I18NString.h"
#include "foundation/OVRAString.h"
#include "delivery/OVRACircularList.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAElement.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMember.h"
#include "host/HXWQuery.h"
#include "query/OVRAEncoderState.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAProgram.h"
#include "query/OVRAQueryCacheData.h"
#include "query/OVRAQueryElement.h"
#include "query/OVRAQueryOrderedSet.h"
#include "query/OVRATimer.h"
#include "query/OVRAWorkingList.h"
#include "tuples/OVRAAggregateOp.h"

class I18NCollator;
class OVRAAggregateMember;
class OVRAAliasTable;
class OVRACalculatedMember;
class OVRAConnection;
class OVRAConstantExpression;
class OVRACube;
class OVRAEmptyResult;
class OVRANumericResult;
class OVRAQueryDimFlag;
class OVRAQueryEdge;
class OVRAResult;
class OVRASet;
class OVRATupleRef;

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

//! A named set of the request: the program position of its expression and, once
//! evaluated, its set.
struct NamedSetRecord {
    BRNSmartPointer<OVRASet> set;  //!< null until evaluated
    uint64_t position = 0;         //!< where the set's expression starts
    int32_t inEvaluation = 0;      //!< 1 while its expression runs
    I18NString name;               //!< the set's name
    I18NString definitionName;     //!< the name of the definition element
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
    //! The adapter's own crossjoin of `sets`, whose list the crossjoin then takes; null
    //! (the default) lets the toolkit make it.
    virtual BRNSmartPointer<OVRASet> CrossjoinSet(std::vector<BRNSmartPointer<OVRASet>>& sets);
    //! The aggregate of `kind` of the fragment at `expression` over `set`, `measure` the
    //! measure of an aggregate by rollup (null for the other kinds). The default is the
    //! set's own aggregation by the rollup GetRollup gives.
    virtual BRNSmartPointer<OVRAResult> AggregateSet(BRNSmartPointer<OVRASet> set, aggregateOp_e kind,
                                                     BRNSmartPointer<OVRAMember> measure, uint64_t expression,
                                                     int flag);
    //! The rollup `measure` aggregates `set` by: 0 without a measure, 15 for the error
    //! member, else the measure's rollup for a set with or without a time dimension (0 for
    //! a member without a measure).
    virtual RollupType_e GetRollup(BRNSmartPointer<OVRASet> set, BRNSmartPointer<OVRAMember> measure);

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
    //! The user-locale text of the request being read or last read (empty when it named
    //! none); the connection's run locale follows it while the query is current.
    const I18NString& GetUserLocale() const { return m_userLocale; }
    //! The name prefix of the request's query element; elements of another prefix are refused.
    const I18NString& GetElementPrefix() const { return m_elementPrefix; }
    //! 1 when the request holds a query prelude.
    int GetPreludeFlag() const { return m_preludeFlag; }
    //! The locale the query keeps for its texts: case mapping and collation.
    const I18NLocale& GetLocale() const { return m_locale; }
    //! Compares two texts by the query's collator: below 0, 0 or above 0.
    int32_t Collate(const I18NString& a, const I18NString& b) const;
    //! The numeric format that reads numbers of the request and of configuration.
    const I18NNumericFormat& GetNumericFormat() const { return m_numericFormat; }
    //! The alias table of the query, made by the connection; owned by the query.
    OVRAAliasTable* GetAliasTable() const { return m_aliasTable.get(); }

    // --- adapter hooks of reading and compiling a request ------------------------------------
    //! Called once per compiled request, before anything is compiled, with the query
    //! element's record. Default: nothing.
    virtual void PreprocessQuery(OVRAQueryElement& queryElement);
    //! Called for each function application compiled, with its operation. Default: nothing.
    virtual void ProviderQueryAnalysis(applyOp_e operation);
    //! Non-zero when the adapter keeps a cell cache that wants blocks of cells announced. Default 0.
    virtual int HasCache();
    //! Non-zero when the adapter wants the edges announced once they are compiled. Default 0.
    virtual int CacheProjectedEdges();
    //! Non-zero when the adapter wants the edge sets announced before cells are evaluated. Default 0.
    virtual int CacheEdgeSetForCellEval();
    //! Non-zero when the adapter does the zero check of edges itself. Default 0.
    virtual int HasZeroCheck();
    //! Non-zero when the adapter's zero check takes one edge at a time. Default 0.
    virtual int HasSingleZeroCheck();
    //! Non-zero when suppression may take a value's emptiness for its value. Default 1.
    virtual int ShortCut();
    //! Hands the request to an adapter that reads it itself; the internal error unless it does.
    virtual void ProviderSetQuery(BRNIDOM_Node& request);
    //! The members the encoder met by name in the request, for an adapter that loads them
    //! ahead; the query's own list by default.
    virtual std::vector<BRNSmartPointer<OVRAMember>>& GetExplicitMemberCache();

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

    // --- reading request elements --------------------------------------------------------------
    //! Appends a record for each element child of `element`, in document order, numbered
    //! among the children of the same local name (1 for the first of each name).
    void GetChildElements(const BRNIDOM_Node& element, std::vector<OVRAQueryElement>& records) const;
    //! The node's local name into `name`; a prefix that is not empty and not the query
    //! element's is reported (the name is set all the same).
    void GetBaseName(const BRNIDOM_Node& node, I18NString& name);
    //! 1 when GetBaseName of `node` is `name`.
    int HasBaseName(const BRNIDOM_Node& node, const I18NString& name);
    //! The element's kind attribute (empty when missing) and the value of its first child
    //! node (empty when it has none).
    void GetCIValues(const BRNIDOM_Element& element, I18NString& kind, I18NString& value) const;
    //! As GetCIValues, but `value` is left as it was when the element has no child node.
    void GetCIValuesKeepText(const BRNIDOM_Element& element, I18NString& kind, I18NString& value) const;

    // --- the element path: the request elements being compiled -------------------------------
    //! Pushes a copy of `record`; whoever pushes pops (PopElementPath or an ElementPathScope).
    void PushElementPath(const OVRAQueryElement& record);
    //! Pops the path back to `depth` records; a depth above the path's is the internal error.
    void PopElementPath(size_t depth);
    //! The number of records on the path.
    size_t GetElementPathDepth() const { return m_elementPath.size(); }
    //! Appends the path text: a slash, then per record from the bottom a slash and the
    //! element's local name, "[@name=value]" when the record has both texts and "[n]" when
    //! its position n is not 1. Reports nothing, whatever the prefixes.
    void GetElementPathText(I18NString& text) const;

    //! Pushes a record on the element path for its life and pops back to where the path
    //! was, however the scope ends.
    class ElementPathScope {
    public:
        ElementPathScope(OVRAQuery& query, const OVRAQueryElement& record)
            : m_query(query), m_depth(query.GetElementPathDepth()) { m_query.PushElementPath(record); }
        //! Never raises: a path already below the depth is left as it is.
        ~ElementPathScope() {
            if (m_depth <= m_query.m_elementPath.size()) m_query.m_elementPath.resize(m_depth);
        }
        ElementPathScope(const ElementPathScope&) = delete;
        ElementPathScope& operator=(const ElementPathScope&) = delete;

    private:
        OVRAQuery& m_query;
        size_t m_depth;
    };

    // --- datasets of the request ----------------------------------------------------------------
    //! Counts a dataset made over the query; datasets call it when they are made.
    void DatasetMade() { ++m_liveDatasets; }
    //! Counts a dataset of the query deleted.
    void DatasetDeleted() { --m_liveDatasets; }
    //! The datasets over the query that are not yet deleted.
    uint32_t GetLiveDatasetCount() const { return m_liveDatasets; }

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
    //! the slicer measure (empty when none) when the context holds none.
    BRNSmartPointer<OVRAMember> GetMeasureMemberFromContext();
    //! The evaluation context, innermost member last.
    const std::vector<BRNSmartPointer<OVRAMember>>& GetDomainStack() const { return m_domainStack; }
    //! Prints " " and the trace text of each member of the last cell domain on standard
    //! output: a trace for debugging an adapter.
    void PrintQuery() const;
    //! The member of the dimension or hierarchy `element` that the context holds: the
    //! innermost match of the evaluation context, else the first of the dimension line,
    //! else the default member. A member of another hierarchy of the dimension is reported
    //! (and gives the asked hierarchy's null member) unless the query works by hierarchies,
    //! where it is passed over; another kind of element is the internal error.
    BRNSmartPointer<OVRAMember> GetCurrentMember(const BRNSmartPointer<OVRAElement>& element);
    //! The innermost aggregate member of the evaluation context that spans a dimension (a
    //! hierarchy, when the query works by hierarchies) that no member above it holds; by
    //! hierarchies, those of `set` (which may be null) count as held. Null when none does.
    BRNSmartPointer<OVRAAggregateMember> FindLastAggregateInContext(const BRNSmartPointer<OVRASet>& set);
    //! The slicer members, one per dimension of the dimension line, in the line's order.
    std::vector<BRNSmartPointer<OVRAMember>>& GetDimLine() { return m_dimLine; }
    //! The measure member of the dimension line; empty when the line holds none.
    const BRNSmartPointer<OVRAMember>& GetSlicerMeasure() const { return m_slicerMeasure; }
    //! Hands the dimension line to the adapter (ProviderSetQueryContext).
    void SetQueryContext();
    //! Receives the dimension line once it is evaluated; the adapter's.
    virtual void ProviderSetQueryContext(std::vector<BRNSmartPointer<OVRAMember>>& dimLine) = 0;
    //! The dependency kind the expression-cache heuristic in effect gives unit `unit` (a
    //! dimension, or a hierarchy when the query works by hierarchies): -1 with no heuristic,
    //! else its entry (made 0 when missing). A unit past the query's is the internal error.
    int GetDimensionCount(uint32_t unit);
    //! The expression-cache heuristics in effect, innermost last; the set caches push and pop them.
    std::vector<std::unordered_map<uint32_t, uint32_t>>& ExpressionCacheHeuristics() { return m_heuristics; }
    //! The currency code of the measures the calculated member being compiled met.
    void GetCurrencyCode(I18NString& out);
    //! The unit of measure of the measures the calculated member being compiled met.
    void GetUnitOfMeasure(I18NString& out);
    //! Sets the string-set ids GetCurrencyCode and GetUnitOfMeasure read (0 for none).
    void SetMeasureCodes(uint32_t currencyCodeId, uint32_t unitOfMeasureId);

    // --- calculated members ------------------------------------------------------------------------
    //! Registers `member` of the request, named `name`, under its parent: by the parent's
    //! key, and its parent by the CRC-32 of the name (an equal CRC replaces the parent).
    //! A parent that is not a dimension, hierarchy or member is the internal error.
    virtual void AddCalculatedMember(BRNSmartPointer<OVRACalculatedMember> member, const OVRAString& name);
    //! Appends the calculated members registered under `parent` (equal parents only), in
    //! registration order.
    void GetCalculatedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out, const BRNSmartPointer<OVRAElement>& parent);
    //! The parent registered for a calculated member named `name`; empty when none.
    BRNSmartPointer<OVRAElement> GetCalculatedMemberParentByName(const I18NString& name) const;
    //! The calculated member being evaluated innermost; null when none.
    OVRACalculatedMember* GetCalculatedMember() const;
    //! The calculated members under evaluation, innermost last; the interpreter pushes and pops.
    std::vector<BRNSmartPointer<OVRACalculatedMember>>& CalculatedMembersUnderEvaluation() { return m_calcStack; }
    //! The value of cells that hold no value, from the request's default-value definition; empty for none.
    const BRNSmartPointer<OVRAResult>& GetDefaultValue() const { return m_defaultValue; }

    // --- edges -----------------------------------------------------------------------------------------
    //! A new, empty edge of this query for the caller to bind and hand to AddEdge.
    virtual OVRAQueryEdge* CreateNewOVRAQueryEdge();
    //! Appends `edge`, which the query takes over (also when the append fails).
    void AddEdge(OVRAQueryEdge* edge);
    //! The number of edges.
    uint32_t GetNumEdges() const { return static_cast<uint32_t>(m_edges.size()); }
    //! The edge at `index`, which becomes the current edge; past the edges is the internal error.
    OVRAQueryEdge* GetEdge(uint32_t index);
    //! The edge whose set is being evaluated or counted; null before the first.
    OVRAQueryEdge* GetCurrentEdge() const { return m_currentEdge; }
    //! The index of the first edge named `name`; an unknown name is reported and gives 0.
    uint32_t FindEdge(const I18NString& name);
    //! Once per request: the row counts of the edges to the suppression, each edge made
    //! current from the last to the first.
    void FinalizeRowCounts();
    //! Removes the empty rows and columns the edges' suppression asks for, given the row
    //! count of each edge: by sub-cube suppression for the data source named so, else by
    //! the classic zero check.
    virtual void ApplySuppression(std::vector<uint32_t>& rowCounts);

    // --- timers -----------------------------------------------------------------------------------------
    //! The query's phase timer; null unless timers were on when the query was made.
    OVRATimer* GetTimer() const { return m_timer.get(); }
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

    // --- evaluation: the interpreter's entry points ---------------------------------------------
    // Each run restores, however it ends, the heights of the element and domain stacks, the
    // calculated members under evaluation and the depth; an error recorded while errors are
    // buffered ends the run after the operation that recorded it.
    //! The one result the program fragment at `position` leaves in the current context;
    //! `shortCut` non-zero when only emptiness or zero matters. The connection's error result
    //! after an error.
    virtual BRNSmartPointer<OVRAResult> EvaluateResult(uint64_t position, int shortCut);
    //! The set the program from `position` leaves (a member becomes a one-tuple set);
    //! `keepInvalid` keeps invalid members in tuples, `heuristic` sizes the value caches.
    //! An empty set after an error.
    virtual BRNSmartPointer<OVRASet> EvaluateSet(uint64_t position, int keepInvalid, int heuristic);
    //! The value of the current cell: the calculated member that applies by solve order, or
    //! the adapter's stored value of the cell domain (BuildDomain); `shortCut` non-zero when
    //! only emptiness or zero matters.
    virtual BRNSmartPointer<OVRAResult> Query(int shortCut);
    //! The stored value of the cell given by one member per dimension.
    virtual BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) = 0;
    //! The number of nested runs going on.
    uint32_t GetEvaluationDepth() const { return m_evaluationDepth; }
    //! The height of the element stack.
    size_t GetElementStackHeight() const { return m_elementStack.size(); }
    //! The calculated members whose programs are running, innermost last.
    const std::vector<BRNSmartPointer<OVRACalculatedMember>>& GetCalculatedMembersUnderEvaluation() const {
        return m_calcStack;
    }
    //! The expression id when the instruction at `position` is a cached constant expression, else -1.
    int IsConstantExpression(uint64_t position) const;
    //! The context key of the expression at `position` over the domain stack into `key`: by
    //! the flags of its constant expression, else by those recorded for the position; 0
    //! (and no members) without flags.
    uint32_t BuildContextKey(uint64_t position, std::vector<BRNSmartPointer<OVRAMember>>& key);

    // --- results and sets made for the program ----------------------------------------------------
    //! A new numeric result of the connection with `value` at decimal `scale`.
    OVRANumericResult* AllocateNumericResult(int value, int scale);
    //! A new empty result of the connection in `state`.
    OVRAEmptyResult* AllocateEmptyResult(uint32_t state);
    //! A new empty set of the query.
    OVRASet* AllocateSet(int isTuple);
    //! A set of `members`: one single-member tuple each, or with `isTuple` one tuple of all,
    //! which must come from distinct dimensions (hierarchies), else an empty tuple value.
    OVRASet* AllocateSet(std::vector<BRNSmartPointer<OVRAMember>>& members, int isTuple);
    //! A new deferred set of the members of `element`.
    OVRASet* AllocateMembersSet(BRNSmartPointer<OVRAElement> element, uint32_t flags);
    //! 1 when no two of `members` share a dimension; else 0 after reporting the second one.
    int CheckTupleDistinctDimMap(std::vector<BRNSmartPointer<OVRAMember>>& members);
    //! 1 when no two of `members` share a hierarchy; else 0 after reporting the second one.
    int CheckTupleDistinctHierMap(std::vector<BRNSmartPointer<OVRAMember>>& members);

    // --- named sets -----------------------------------------------------------------------------
    //! A copy (sharing the tuple list) of named set `index`: the request's named sets first,
    //! then the cube's; null past the end. A request's set is evaluated when first asked
    //! for; one defined through itself raises the depth error at once.
    BRNSmartPointer<OVRASet> GetNamedSet(uint32_t index);
    //! The number of the request's named sets.
    uint32_t GetNamedSetRecordCount() const { return static_cast<uint32_t>(m_namedSets.size()); }

    //! Pushes the expression-cache heuristic of a generate over `set`: the enclosing one (or
    //! 1 for every unit before execution, ~0 after), with the row count of `set` for each
    //! unit of its first tuple; always 1. End it with ExpressionCacheHeuristicOff.
    virtual int ExpressionCacheHeuristicOn(BRNSmartPointer<OVRASet> set);
    //! Pops the innermost expression-cache heuristic: 1, or 0 when there was none.
    virtual int ExpressionCacheHeuristicOff();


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

    // --- result delivery ---------------------------------------------------------------------
    //! The cell iterator reads the null-context flag of the dimension line.
    friend class OVRACellIterator;
    //! Clears the has-errors flag once a cell is evaluated; the cell's reports stay recorded.
    void ClearHasErrors() { m_hasErrors = 0; }

    // --- suppression ---
    //! 1 while the suppression driver runs, 255 while a calculated member on an edge is asked
    //! whether suppression evaluates it, else 0.
    void SetSuppressionInProgress(int32_t flag) { m_suppressionInProgress = flag; }
    int32_t IsSuppressionInProgress() const { return m_suppressionInProgress; }
    //! The pass of the sub-cube suppression (an OVRASubCubeMode: 0 simple, 1 complex); set
    //! only by the generic sub-cube walk and kept between calls.
    void SetMode(uint32_t mode) { m_subCubeMode = mode; }
    uint32_t GetMode() const { return m_subCubeMode; }
    //! The zero-check word: the classic zero check clears it before it looks for the
    //! calculated rows of a chunk; an adapter that sets it from the hooks called meanwhile
    //! makes the toolkit evaluate the chunk itself. 1 when the query is made.
    void SetZeroCheckWord(int32_t word) { m_zeroCheckWord = word; }
    int32_t GetZeroCheckWord() const { return m_zeroCheckWord; }
    //! The member `depth` places below the top of the evaluation context (0 the top); deeper
    //! than the context is the internal error.
    BRNSmartPointer<OVRAMember> GetDomainStackMember(uint32_t depth) const;

    //! Checks the rows of the edges before the slicer, in rounds of windows, until each edge
    //! has requested[i] rows checked or none left, removing the rows whose cells are all
    //! empty as the edge's flags ask. The sub-cube suppression; the driver calls it.
    void Suppress(const std::vector<uint32_t>& requested);
    //! The adapter's suppression of one sub-cube: it marks the window rows that show a cell
    //! that cannot be suppressed; non-zero ends the round's simple pass. The default is the
    //! generic walk in the simple mode. (The elaborated name declares the class.)
    virtual int ProviderSubCubeSuppress(std::vector<class OVRASuppressEdge*>& edges);
    //! Sets every suppress edge to its chunk of `spec` and walks the sub-cube when one of them
    //! has window rows without a result: through the adapter in mode 0, generically in mode 1.
    uint32_t SuppressSubCube(uint32_t mode, uint32_t spec, const std::vector<OVRASuppressEdge*>& edges);
    //! The generic walk of the sub-cube `edges` (its first edge outermost) in `mode`; answers 0.
    int SuppressSubCubeGeneric(uint32_t mode, const std::vector<OVRASuppressEdge*>& edges);
    //! The walk below `level` of the sub-cube `edges`: 1 when every window row on the path has
    //! its result. `calc` is 1 when a calculated row is on the path, `need` when a window row
    //! on it still lacks a result.
    uint32_t SuppressWalk(const std::vector<OVRASuppressEdge*>& edges, uint32_t level, int calc, int need);
    //! Appends, in increasing order of their base-4 digits, the specs that give each of
    //! `level` + 1 edges a chunk (I, M or O, two bits each) with at least one window.
    static void EnumerateCubeSpecs(int level, uint32_t spec, std::vector<uint32_t>& specs);

    //! The adapter's own zero check of the window of parameters[0], crossed with the windows
    //! of the other records in the context of `dimLine`: it sets, in every record with a
    //! result, the bit of each row with a cell that is neither null (`nulls` 1) nor zero
    //! (`zeros` 1). Called only when HasZeroCheck answers non-zero; the default is the
    //! internal error. (The elaborated name declares the record.)
    virtual void ZeroCheck(int zeros, int nulls, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                           std::vector<struct OVRAZeroCheckParameters*>& parameters);
    //! The classic zero check of edge `edge` with the flags `type` (bit 0 nulls, bit 1 zeros),
    //! in chunks from its mark, until the mark reaches `requested` or the edge's row count.
    void CheckOne(uint32_t type, uint32_t edge, uint32_t requested);
    //! The classic zero check of edges 0 and 1 together, with their flags `types[0..1]` and
    //! the counts requested per edge.
    void CheckTwo(const uint32_t* types, const uint32_t* requested);

private:
    //! The working record of one edge for one round of the classic zero check.
    class ZCEdge;
    //! The adapter's part of one chunk: calls ZeroCheck unless the heuristics leave the
    //! chunk to the toolkit, which `complex` then says. Rows [mark, mark + b) of edge `a`
    //! are left out of the crossing.
    void ZeroCheckSingleSimple(ZCEdge& edge, uint32_t a, uint32_t b, int* complex);
    //! The adapter's part of the paired chunks.
    void ZeroCheckDoubleSimple(ZCEdge& first, ZCEdge& second);
    //! The toolkit's part of one chunk: evaluates the rows the adapter could not decide.
    void ZeroCheckSingleComplex(ZCEdge& edge, uint32_t a, uint32_t b, int complex);
    //! The toolkit's part of the paired chunks: the cells where a calculated row meets the
    //! other chunk.
    void ZeroCheckDoubleComplex(ZCEdge& first, ZCEdge& second);
    //! The kind of the cells below edge `e` in the current context (0 keeps the row, bit 0
    //! null, bit 1 zero); `skipStored` non-zero takes cells without a calculated member as
    //! the adapter's.
    uint32_t ComplexQuerySub(ZCEdge& edge, int skipStored, uint32_t type, uint32_t e, uint32_t a, uint32_t b);
    //! The crossing of the edges other than `edge`'s, rows [mark, mark + b) of edge `a` left
    //! out; null when an edge has no row left.
    BRNSmartPointer<OVRASet> BuildOtherEdgesSet(ZCEdge& edge, uint32_t a, uint32_t b);
    //! Announces to the cell cache rows `start` to `start + size - 1` of edge `edge`, crossed
    //! with every row of the other edges before the slicer. It does not ask HasCache.
    void SetEdgeWindowCache(uint32_t edge, uint32_t start, uint32_t size);
    //! True when a calculated member of `members` is to be evaluated by suppression.
    bool HasSuppressCalculation(const std::vector<BRNSmartPointer<OVRAMember>>& members);

    int32_t m_suppressionInProgress = 0;
    uint32_t m_subCubeMode = 0;
    int32_t m_zeroCheckWord = 1;

protected:
    //! Reads and compiles the request, raising its errors together as one host exception
    //! with an error document; answers the request's master dataset otherwise.
    void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response, IVKMasterDataset*& dataset) override;
    //! Executes through the single form and appends the dataset made, if any.
    void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response,
                         std::vector<IVKMasterDataset*>& datasets) override;
    //! Reads the request and, unless it asks for no execution, compiles it; errors are
    //! written into `response` instead of raised. Answers a master dataset in validation
    //! mode when there are no errors and the request is to be executed, else null.
    void ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response, IVKMasterDataset*& dataset) override;
    //! Validates through the single form and appends the dataset made, if any.
    void ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response,
                          std::vector<IVKMasterDataset*>& datasets) override;
    using HXWQuery::ProviderValidate;
    //! Nothing to prepare: the request is read when it is executed or validated.
    void ProviderPrepare(BRNIDOM_Node&, BRNIDOM_Node&) override {}
    void ProviderIgnoredOperationA() override {}
    void ProviderIgnoredOperationB() override {}
    void ProviderIgnoredOperationC() override {}
    void ProviderIgnoredOperationD() override {}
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
    //! Compiles the request whose query element `queryElement` is at the bottom of the
    //! element path: its definitions, dimension line and edges, then the slicer edge.
    void DoWalk(OVRAQueryElement& queryElement);
    //! Ends the buffering of errors at the normal end of reading a request.
    void EndBufferError() { m_bufferErrors = 0; }

    // --- for the value caches --------------------------------------------------------------------
    //! Sets the executed flag (the host's execute sets it once the request runs).
    void SetExecuted(int executed) { m_executed = executed; }

    // --- for the dimension line and the default value -------------------------------------------------
    //! A member of the compiled dimension line: a calculated member goes on the evaluation
    //! context, any other on the dimension line; a measure also becomes the slicer measure.
    void AddDimensionContext(BRNSmartPointer<OVRAMember> member);
    //! Replaces the value of cells that hold no value.
    void SetDefaultValue(BRNSmartPointer<OVRAResult> value);

    // --- for the walk -------------------------------------------------------------------------------
    //! Called once the set of an edge, of the dimension line or of a named set is evaluated,
    //! with whether that set is empty (not read): with `dropWarnings` non-zero every warning
    //! recorded so far is removed, errors staying in their order. The warning count stays, so
    //! the warning limit holds for the whole query.
    void HandleWarnings(int emptyResult, int dropWarnings);
    //! Appends a record for the named set `name` whose expression starts at `position`;
    //! answers its index.
    uint32_t AddNamedSetRecord(const I18NString& name, const I18NString& definitionName, uint64_t position);
    //! Evaluates, in order, every named set of the request not evaluated yet.
    void EvaluateNamedSet();

    // --- the encoder: dispatch, cube items, values, constants, piecewise expressions ------------
    //! Encodes the expression element of `element` into the program, checking its result kind
    //! `kind` against `mask`; errors are reported, clear `status` and leave `kind` 0.
    void Encode(OVRAQueryElement& element, uint32_t& kind, uint32_t mask, uint32_t& status, OVRAQueryDimFlag& flags,
                uint32_t cellQueryFlag);
    //! Encodes a reference to a cube item by its unique name; answers the result kind.
    uint32_t EncodeCI(OVRAQueryElement& element, uint32_t mask, uint32_t& status, OVRAQueryDimFlag& flags);
    //! Encodes an argument that must give a value; answers where its code starts.
    uint64_t EncodeValue(OVRAQueryElement& element, uint32_t expectedKind, uint32_t& status, OVRAQueryDimFlag& flags,
                         uint32_t cellQueryFlag);
    //! Encodes a constant; answers the value kind.
    uint32_t EncodeCN(OVRAQueryElement& element, OVRAQueryDimFlag& flags);
    //! Encodes a piecewise expression; answers the value kind.
    uint32_t EncodePiecewise(OVRAQueryElement& element, uint32_t mask, uint32_t& status, OVRAQueryDimFlag& flags,
                             uint32_t cellQueryFlag);
    //! Encodes one piece: its condition, a jump past its value, the value and a jump whose
    //! length word the caller patches; `heldOperand` is the first operand the case-like
    //! conditions must share (null until the first piece).
    void EncodePiece(OVRAQueryElement& piece, int caseFlag, BRNIDOM_Node& heldOperand, uint32_t mask,
                     uint32_t& status, OVRAQueryDimFlag& flags, uint32_t cellQueryFlag);
    //! Encodes the fallback value of a piecewise expression.
    void EncodeOtherwise(OVRAQueryElement& otherwise, uint32_t mask, uint32_t& status, OVRAQueryDimFlag& flags,
                         uint32_t cellQueryFlag);
    //! The result of a constant element; the error result after a reported error, never null.
    BRNSmartPointer<OVRAResult> CN(OVRAQueryElement element);
    //! A constant read as an integer at compile time: doubles truncated toward zero, 0 for
    //! any other value or an error.
    int32_t GetCNInteger(OVRAQueryElement element);
    //! The inaccessible-member behaviour (0 to 3) a member reference asks for; answers 1.
    int GetInaccessibleBehaviourFromCI(const BRNIDOM_Element& element, int& behaviour);

    //! Emits the current member of the cube's time dimension; reported without one.
    void CurrentTimeMember();
    //! Emits the reference to the named set `name`: the request's first of that name, else
    //! the cube's; an unknown name is reported and makes `kind` 0.
    void EncodeNamedSet(const I18NString& name, uint32_t& kind);
    //! 1 when the hierarchy of `element` (a hierarchy, level or member) is the first one
    //! used for its dimension, which it becomes when there was none; else 0.
    int HierarchyEncoded(const BRNSmartPointer<OVRAElement>& element);
    //! Notes that an expression named the default member of `dimension` (null: nothing).
    void AddReferencedDimension(const BRNSmartPointer<OVRADimension>& dimension);
    //! 1 when an expression named the default member of `dimension`.
    int IsDimensionReferenced(const BRNSmartPointer<OVRADimension>& dimension) const;
    //! 1 when two request expressions are alike: same names, constants and cube items of one
    //! kind and text, children alike pairwise in order.
    int IsSameExpression(const BRNIDOM_Node& a, const BRNIDOM_Node& b);

    //! A flag map lent from the query's pool for one scope, reset; once the pool has grown
    //! to the nesting of an expression, lending allocates nothing.
    class ScratchFlags {
    public:
        explicit ScratchFlags(OVRAQuery& query);
        ~ScratchFlags() { --m_query.m_encoder.flagPoolUsed; }
        ScratchFlags(const ScratchFlags&) = delete;
        ScratchFlags& operator=(const ScratchFlags&) = delete;
        OVRAQueryDimFlag& operator*() const { return *m_flags; }
        OVRAQueryDimFlag* operator->() const { return m_flags; }

    private:
        OVRAQuery& m_query;
        OVRAQueryDimFlag* m_flags;
    };

    //! The non-arithmetic mark of the calculated member being compiled.
    uint32_t GetNonArithmeticMark() const { return m_encoder.nonArithmeticMark; }
    //! Sets or clears the non-arithmetic mark.
    void SetNonArithmeticMark(uint32_t mark) { m_encoder.nonArithmeticMark = mark; }
    //! Starts collecting the currency and unit of the measures an expression names.
    void StartMeasureCollection();
    //! Non-zero while measures of one currency, respectively one unit, have been met.
    uint32_t GetCurrencyCollect() const { return m_encoder.currencyCollect; }
    uint32_t GetUnitCollect() const { return m_encoder.unitCollect; }

    // --- the encoder: function applications -----------------------------------------------------
    //! Encodes a function application; `operationName` receives its element name. Answers the
    //! result kind.
    uint32_t EncodeApply(OVRAQueryElement& element, I18NString& operationName, uint32_t mask, uint32_t& status,
                         OVRAQueryDimFlag& flags, uint32_t cellQueryFlag);
    //! Encodes each element child of `element` with mask 0xDE into a fresh flag map, only so
    //! that the errors inside them are reported; the code they leave is never run.
    void EncodeChildrenForErrors(const OVRAQueryElement& element, uint32_t& status);
    //! A head of `arguments` (head, or topCount of two arguments): the head of a member,
    //! children or descendant set becomes that set operation with the head's count in place
    //! of "all"; any other head is operation 31. `kind` receives the first argument's kind.
    void EncodeHead(std::vector<OVRAQueryElement>& arguments, uint32_t& kind, uint32_t& status,
                    const I18NString& operationName, OVRAQueryDimFlag& flags, OVRAQueryDimFlag& latest);
    //! A tail of `arguments` (tail, or bottomCount of two arguments): operation 32.
    void EncodeTail(std::vector<OVRAQueryElement>& arguments, uint32_t& kind, uint32_t& status,
                    const I18NString& operationName, OVRAQueryDimFlag& flags, OVRAQueryDimFlag& latest);
    //! The count of a head or tail: its second argument as a value, else the integer 1.
    void EncodeSelectionCount(std::vector<OVRAQueryElement>& arguments, uint32_t& status, OVRAQueryDimFlag& latest);
    //! After the 13 of defaultMember, whose argument's code began at `argumentStart`: when the
    //! argument was exactly a dimension or hierarchy pushed by name, and not of the measures,
    //! its dimension is noted as referenced.
    void NoteDefaultMemberReference(uint64_t argumentStart);
    //! One application being encoded: its arguments, flag maps and the layouts that write
    //! its words (defined with the encoder of applications).
    struct ApplyFrame;
    //! Where the count of the member, children or descendant set that the last application
    //! encoded begins (the 126 of its "all" count); 0 when the last one was something else.
    uint64_t m_headMark = 0;

    // --- calculated members, named sets, default value, edges, dimension line, the walk ---------
    //! What one walk keeps between its passes: the definitions pass 1 registered, in
    //! request order, and the dimension line pass 2 found. Released when the walk ends.
    struct WalkLists {
        std::vector<BRNSmartPointer<OVRACalculatedMember>> members;  //!< registered calculated members
        std::vector<OVRAQueryElement> memberExpressions;             //!< entry i: the expression of member i
        std::vector<OVRAQueryElement> memberDefinitions;             //!< entry i: the definition of member i
        std::vector<NamedSetRecord*> namedSets;                      //!< registered named sets (the query owns them)
        std::vector<OVRAQueryElement> namedSetExpressions;           //!< entry i: the expression of named set i
        std::vector<OVRAQueryElement> namedSetDefinitions;           //!< entry i: the definition of named set i
        std::unordered_map<I18NString, uint32_t> namedSetNames;      //!< the first record of each name
        OVRAQueryElement dimensionLine;                              //!< the last dimension line; no element when none
    };

    //! Registers the calculated member `definition` defines (pass 1), appending it with its
    //! expression and definition to `lists`; a definition that fails registers nothing.
    void CalculatedMember(const OVRAQueryElement& definition, WalkLists& lists);
    //! Compiles the properties, then the value, of a registered calculated member, and
    //! completes it.
    void EncodeCalculatedMember(OVRACalculatedMember& member, OVRAQueryElement& expression,
                                const OVRAQueryElement& definition);
    //! Compiles one property definition of `member` and records where its code starts.
    void CalculatedMemberProperty(OVRACalculatedMember& member, const OVRAQueryElement& property);
    //! Registers the named sets `definition` defines (pass 1): one record per child.
    void NamedSetDefinition(const OVRAQueryElement& definition, WalkLists& lists);
    //! Compiles the expression of one registered named set into the program.
    void NamedSetDefinition(NamedSetRecord& record, OVRAQueryElement& expression);
    //! Sets the query's default value from a default-value definition.
    void DefaultValue(const OVRAQueryElement& definition);
    //! Compiles, runs and binds one edge and appends it, also when its set failed.
    void Edge(const OVRAQueryElement& edge);
    //! Enters the edge numbers of `edge`'s dimensions from `element`'s edge-number attribute
    //! and checks that all edges or none carry one.
    void NumberEdge(OVRAQueryEdge& edge, const BRNIDOM_Element& element);
    //! Adds to `edge` the properties its properties element names; clears `status` for a
    //! name that is no property.
    void ShowEdgeProperties(OVRAQueryEdge& edge, const OVRAQueryElement& properties, uint32_t& status);
    //! Compiles `expression`, which must give `kind` (a set or a tuple), runs it with
    //! `keepInvalid` and cuts its code off the program again; null after an error. The
    //! program dump names it by `label` and `name`.
    BRNSmartPointer<OVRASet> RunExpression(OVRAQueryElement& expression, uint32_t kind, uint32_t& status,
                                           const I18NString& label, const I18NString& name, int keepInvalid);
    //! Compiles and runs the dimension line (`line` may hold no element) and hands its
    //! members to the query context; answers its set, an empty one when there is none.
    BRNSmartPointer<OVRASet> DimensionLine(const OVRAQueryElement& line);
    //! In multi-hierarchy mode, fills the hierarchy list with the hierarchies the request's
    //! cube items name, in order of first reference.
    void CollectRequestHierarchies(const OVRAQueryElement& queryElement);
    //! Sets to null every entry of `dimensions` that is a dimension of `set`.
    void RemoveUsedDimensions(OVRASet& set, std::vector<BRNSmartPointer<OVRADimension>>& dimensions);
    //! 0, with the measure's name, when a request with a prelude has a text measure after a
    //! measure position in the first tuple of `set`; else 1.
    int CheckTrailingMeasures(OVRASet& set, I18NString& measureName);
    //! Non-zero when missing operands make expressions missing (the null-propagation mode is not 0).
    int PropogateNullsInExpression() const { return m_nullPropagationMode != 0 ? 1 : 0; }
    //! Non-zero when missing operands make comparisons missing (the null-propagation mode is 1).
    int PropogateNullsInComparison() const { return m_nullPropagationMode == 1 ? 1 : 0; }
    //! Reads a whole number of a request attribute with `format`, the query's numeric format
    //! when null (empty is 0); a text that is no 32-bit integer is reported with -5050038
    //! naming `operationName` and gives false.
    bool ReadRequestInteger(const I18NString& text, const char* operationName, int32_t& value,
                            const I18NNumericFormat* format = nullptr);

    //! What the compiling of a calculated member's value is told, and may tell back: 1 while
    //! it is compiled; an adapter that sets 2 meanwhile makes the member evaluate to the error.
    int GetCalculatedMemberCompileFlag() const { return m_calcCompileFlag; }
    void SetCalculatedMemberCompileFlag(int flag) { m_calcCompileFlag = flag; }
    //! What is being compiled, for the adapter: 0 an edge, 1 a calculated member or its
    //! property, 2 a named set, 3 the dimension line.
    uint32_t GetEncodingContext() const { return m_encodingContext; }
    //! 1 when the dimension line met an invalid member while invalid members count as null:
    //! every cell is then delivered as null.
    int GetNullContextFlag() const { return m_nullContext; }
    //! 1 when the request's edges carry edge numbers, else 0.
    uint32_t GetEdgeNumberMode() const { return m_edgeNumberMode; }

    int32_t m_calcCompileFlag = 0;
    uint32_t m_encodingContext = 0;
    uint32_t m_calcSerial = 0;                   //!< the serial the next calculated member takes
    uint32_t m_edgeNumberMode = 0;
    int32_t m_nullContext = 0;

    // --- set caches and cell values -------------------------------------------------------------
    friend class OVRAQueryCacheData;

public:
    //! Announces to the adapter's cell cache the block made of rows starts[i] to
    //! starts[i] + sizes[i] - 1 of each sets[i], crossed with the context's member of every
    //! other dimension (GetCacheDimLine), at depth 0. It does not ask HasCache: callers ask first.
    void SetCache(std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                  std::vector<uint32_t>& sizes);
    //! The adapter's announcement of a block of cells given by sets, starts and sizes,
    //! crossed with `dimLine`; `depth` is the set cache's nesting, 0 for a window, and
    //! `extra` always empty. The default positions a cursor at each start (an empty set
    //! announces nothing) and calls the cursor form.
    virtual void SetCache(uint32_t depth, std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                          std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                          std::vector<BRNSmartPointer<OVRAMember>>& extra);
    //! The same announcement given by a cursor at each block's first row. The default is the
    //! internal error: an adapter that declares a cache overrides one of the two forms.
    virtual void SetCache(uint32_t depth, std::vector<BRNSmartPointer<OVRATupleRef>>& cursors,
                          std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                          std::vector<BRNSmartPointer<OVRAMember>>& extra);
    //! Appends to `dimLine` one member of every dimension that `sets` do not cover: the
    //! innermost of the evaluation context, else the dimension line's.
    void GetCacheDimLine(std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<BRNSmartPointer<OVRAMember>>& dimLine);
    //! When the adapter asks for projected edges: pushes every non-empty edge set but the
    //! slicer's on the set cache for the rest of the query (each edge made current in turn)
    //! and announces the whole edges; nothing is announced when every such edge is empty.
    void AnnounceProjectedEdges();
    //! Reduces the evaluation context to the cell domain, one member per dimension from the
    //! innermost outwards, and answers 1 with the calculated member that applies (or null)
    //! and the format property-set id to give the value (or 0); answers 0 when the cell has
    //! a fixed answer, the null or the error result, which is then in `result`.
    virtual int BuildDomain(BRNSmartPointer<OVRACalculatedMember>& calculated, uint32_t& propertySetId,
                            BRNSmartPointer<OVRAResult>& result);
    //! Appends the cube's default measure to the cell domain.
    virtual void PushDefaultMeasure();
    //! The members of the cell being read, valid during Query; empty between cells.
    const std::vector<BRNSmartPointer<OVRAMember>>& GetCellDomain() const { return m_cellDomain; }
    //! The adapter's cached value of `member` in the current context, with what it keeps
    //! beside it in `data`; null (the default) to run the member's expression.
    virtual BRNSmartPointer<OVRAResult> ProviderCacheGet(BRNSmartPointer<OVRACalculatedMember> member,
                                                         OVRAProviderCacheData*& data);
    //! Hands the adapter the value of a calculated member with the `data` its get gave. Default: nothing.
    virtual void ProviderCachePut(BRNSmartPointer<OVRAResult> result, OVRAProviderCacheData* data);

protected:
    //! 1 when the current cell lies in the block `sets` and `dimLine` describe, with
    //! `positions` the place of each dimension in the block's tuple and `probe` one slot per
    //! place; else 0.
    int FindQuery(std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                  std::vector<uint32_t>& positions, std::vector<BRNSmartPointer<OVRAMember>>& probe);
    //! 1 when `set` can join the block being built for the current cell: more than one row,
    //! no dimension in `domains`, and a tuple matching the cell's stored members on its
    //! dimensions; its dimension indices then join `domains`.
    int CheckCacheDomains(const BRNSmartPointer<OVRASet>& set, std::set<uint32_t>& domains);
    //! Binds the dimension of index `dimensionIndex` to the edge numbered `edgeNumber`; the
    //! cell domain is regrouped by these numbers once the query is executed.
    void SetEdgeOfDimension(uint32_t dimensionIndex, uint32_t edgeNumber);
    //! The edge number the dimension of index `dimensionIndex` is bound to (the slicer's
    //! dimensions at 0xFFFFFFFF), or NoEdge when the edges carry no numbers.
    uint64_t GetEdgeOfDimension(uint32_t dimensionIndex) const;
    //! What GetEdgeOfDimension answers for a dimension bound to no edge.
    static constexpr uint64_t NoEdge = ~uint64_t{0};

private:
    //! Rewrites the cell domain edge by edge in ascending edge number, keeping its order
    //! within each edge; a dimension bound to no edge is the internal error.
    void RegroupCellDomainByEdge();

    std::vector<uint64_t> m_edgeOfDimension;    //!< per dimension index, its edge number; NO_EDGE for none
    uint32_t m_boundDimensions = 0;             //!< the entries of m_edgeOfDimension that are not NO_EDGE
    std::vector<uint64_t> m_cellEdges;          //!< the edge of each cell-domain member while regrouping
    std::vector<uint8_t> m_cellDimensionMarks;  //!< per dimension index, 1 when the cell domain has it
    std::vector<BRNSmartPointer<OVRAMember>> m_domainProbe;  //!< CheckCacheDomains' tuple; keeps its room

private:
    //! Reads the request of `requestType` (the request element's name) from `request`, with
    //! errors buffered: the query element, the cube, the options and, unless `noExecute`,
    //! the walk. Cancel, an unknown cube and a missing request element are raised at once.
    void ProcessQuery(const I18NString& requestType, BRNIDOM_Node& request, int noExecute);
    //! Reads the cube parameters among the query element's children and lets the adapter
    //! find and load the cube; an unknown cube is raised.
    void ChooseCube(const std::vector<OVRAQueryElement>& queryChildren);
    //! Forgets what an earlier request set: its records and their flags, options, numeric
    //! format, element prefix and path, program, query elements, constant expressions with
    //! their recorded flags, and executed flag.
    void ResetRequestState();
    //! What ProviderExecute and ProviderValidate do first: refuse while a dataset of the
    //! last request lives (the internal error), then variables, user locale, current query
    //! with its run locale, prelude.
    void BeginRequest(BRNIDOM_Node& request);
    //! Appends `dataset` to `datasets`, deleting it when the list cannot take it.
    static void AppendDataset(std::vector<IVKMasterDataset*>& datasets, IVKMasterDataset* dataset);
    //! Makes the run locale and the collator again from the connection's run locale.
    void RefreshRunLocale();
    //! Applies one option element; an unknown value of a known option is reported.
    void ApplyOption(const BRNIDOM_Element& option);
    //! Appends the error list of every record to `target`.
    void GenerateErrorDOM(BRNIDOM_Node& target) const;
    //! A response element of a new error document, filled with the error list.
    BRNIDOM_Element CreateErrorElement() const;
    //! Reads the configuration of the query's provider.
    void ReadConfiguration();
    //! The key calculated members of `parent` are registered under; the internal error
    //! naming `operationName` for another kind of parent.
    uint32_t CalculatedParentKey(OVRAElement& parent, const char* operationName);

    // --- the interpreter ----------------------------------------------------------------------
    class RunScope;
    //! Runs the program from `position` until its return.
    void Evaluate(uint64_t position, int shortCut, int keepInvalid, int heuristic);
    //! Runs one operation of `code` whose inline words start at `position`; answers the
    //! position after it.
    uint64_t Apply(uint32_t code, uint64_t position, int shortCut, int heuristic);
    //! The inline word at `position`; past the program is the internal error.
    uint32_t Operand(uint64_t position) const;
    //! The short-cut word of an operation whose CellQueryFlag is at `position`: 1 when the
    //! flag is 1 and the run's `shortCut` is set.
    int ShortCutWord(uint64_t position, int shortCut) const;
    //! Appends `element`; with `constant` 0 its constant-expression record is null.
    void Push(BRNSmartPointer<OVRAElement> element, int constant);
    //! Removes and answers the top element; none above the run's base is the internal error.
    BRNSmartPointer<OVRAElement> Pop();
    //! Pops a result as an integer: missing values are 0, a scaled integer its integer
    //! field, a double truncated; anything else is reported and 0.
    int PopInteger();
    //! Pops what lies above `height` on the element stack.
    void DropElements(size_t height);
    //! Records the constant expression that produced the top element.
    void PushExpression(OVRAConstantExpression* expression);
    //! Removes and answers the top constant-expression record; null when there is none.
    OVRAConstantExpression* PopExpression();
    //! Runs the named set of `record` and stores its set.
    void EvaluateNamedSetRecord(NamedSetRecord& record);
    //! The member of the top element; another element type is the internal error.
    BRNSmartPointer<OVRAMember> PopMember();
    //! The set of the top element; another element type is the internal error.
    BRNSmartPointer<OVRASet> PopSet();
    //! The cell of the one tuple of `set` (Query with its members pushed), the null result
    //! for none, the error result and a report for more.
    BRNSmartPointer<OVRAResult> QueryTuple(OVRASet* set, int shortCut);
    //! The operation families beyond control and cell context: each runs `code` when it is
    //! one of its own and answers the position after the instruction, else nothing.
    std::optional<uint64_t> ApplyMemberOperation(uint32_t code, uint64_t position, int shortCut, int heuristic);
    std::optional<uint64_t> ApplySetOperation(uint32_t code, uint64_t position, int shortCut, int heuristic);
    std::optional<uint64_t> ApplyAggregateOperation(uint32_t code, uint64_t position, int shortCut, int heuristic);
    std::optional<uint64_t> ApplyValueOperation(uint32_t code, uint64_t position, int shortCut, int heuristic);

    // --- operations on members, levels and hierarchies ------------------------------------------
    //! The element type of the top element of the running program, left on the stack;
    //! ANY_ELEMENT when the run has none (the pop that follows raises).
    ElementType TopElementType() const;
    //! Pushes `answer` of the cube model; an empty answer is the internal error.
    void PushAnswer(BRNSmartPointer<OVRAElement> answer);
    //! Pushes the set of one-member tuples, in order, of the members that `fill` appends to
    //! the member scratch list; the list is empty again afterwards, however it ends.
    template <typename Fill>
    void PushMemberSet(Fill fill);
    //! The member below a level, depth or distance operand, popped together with it, and
    //! what the operand says: the level, or the distance `upward` (the member's depth minus
    //! a depth's number) or downward (the reverse), or the integer as it is.
    BRNSmartPointer<OVRAMember> PopMemberWithReach(BRNSmartPointer<OVRALevel>& level, int& distance, bool upward);

    std::vector<BRNSmartPointer<OVRAMember>> m_memberScratch;  //!< set-valued navigation; keeps its room

    // --- set operations -------------------------------------------------------------------------
    //! Pops `count` sets, answered in the order they were pushed.
    std::vector<BRNSmartPointer<OVRASet>> PopSets(uint32_t count);
    //! Pops `count` members and pushes their tuple value: empty when an invalid member
    //! (not a placeholder) is met outside a keep-invalid run, or when two share a dimension.
    void ApplyTuple(uint32_t count);
    //! Pops an index and a set and pushes the member at that index of a tuple value, or the
    //! tuple at that index of a set as a tuple value.
    void ApplyItem();

    // --- aggregation, count and rank operations and their caches --------------------------------
    // Operations 66 to 75 and 135. The nested-aggregate and ordered-set caches are made at
    // their first use with the capacity "MaxAggregateCache" and emptied with each request.
    //! Aggregation of `kind` (66 to 73): pops a set, pushes the set algebra's aggregate of the
    //! inline fragment.
    uint64_t ApplyAggregation(aggregateOp_e kind, uint64_t position, int shortCut);
    //! Count (74): the row count of the popped set, or the count of its tuples or numeric values.
    uint64_t ApplyCount(uint64_t position, int shortCut);
    //! Rank (75): pops a set and a tuple, pushes the rank of the tuple, by its ordering
    //! expression when the instruction has one.
    uint64_t ApplyRank(uint64_t position);
    //! Nested aggregation (135): pushes the set of the inline set expression, over the
    //! aggregate member's set when the context holds one.
    uint64_t ApplyQueryAggregate(uint64_t position);
    //! A copy of the nested-aggregate set of `set` for the set expression at `position`,
    //! from the cache when an equal context asked before.
    BRNSmartPointer<OVRASet> GetNestedAggregateSet(BRNSmartPointer<OVRASet> set, uint64_t position);
    //! The rank of `tuple`'s one tuple in `set` ordered by the expression at `position`, for
    //! the rank instruction at `instruction`; the order comes from the cache when an equal
    //! context ranked in an equal set before.
    int GetRankInOrderedSet(BRNSmartPointer<OVRASet> set, uint64_t instruction, uint64_t position,
                            const BRNSmartPointer<OVRASet>& tuple);
    //! 1 when `entry` is the entry of `set` at `keyPosition` for the context `members` of
    //! hash `hash`: the entry's members may go on past `members`, never stop short of them.
    int MatchAggregateCacheKey(NestedAggregateCacheEntry* entry, BRNSmartPointer<OVRASet> set, uint64_t keyPosition,
                               int hash, const std::vector<BRNSmartPointer<OVRAMember>>& members);
    int MatchAggregateCacheKey(OVRAQueryOrderedSet* entry, BRNSmartPointer<OVRASet> set, uint64_t keyPosition,
                               int hash, const std::vector<BRNSmartPointer<OVRAMember>>& members);
    //! The nested-aggregate cache, made on first use.
    OVRACircularList<NestedAggregateCacheEntry>& NestedAggregateCache();
    //! The ordered-set cache, made on first use.
    OVRACircularList<OVRAQueryOrderedSet>& OrderedSetCache();

    std::unique_ptr<OVRACircularList<NestedAggregateCacheEntry>> m_nestedAggregateCache;
    std::unique_ptr<OVRACircularList<OVRAQueryOrderedSet>> m_orderedSetCache;

    // --- value operations -----------------------------------------------------------------------
    //! Pops the top element through its typed view `view`; another element type is that
    //! view's internal error.
    template <typename T>
    BRNSmartPointer<T> PopView(T* (OVRAElement::*view)());
    //! The answer of the comparison `code` (eq to le) of `a` with `b`: an overflow operand
    //! itself, the null result under mode 1 beside a null operand, else a boolean.
    BRNSmartPointer<OVRAResult> CompareOperands(uint32_t code, const BRNSmartPointer<OVRAResult>& a,
                                                const BRNSmartPointer<OVRAResult>& b);

    //! The checks of CheckTupleDistinctDimMap and CheckTupleDistinctHierMap.
    template <typename Unit, typename Clear, typename Find, typename Add>
    int CheckTupleDistinct(std::vector<BRNSmartPointer<OVRAMember>>& members, Unit unit, Clear clear, Find find,
                           Add add, long code, uint32_t message, const char* operationName);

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
    I18NString m_elementPrefix;
    std::vector<OVRAQueryElement> m_elementPath;
    std::vector<BRNSmartPointer<OVRAMember>> m_explicitMemberCache;
    int32_t m_preludeFlag = 0;
    long m_dumpNumber = -1;        //!< shared by every execution dump of the query; -1 before the first
    uint32_t m_liveDatasets = 0;  //!< datasets over the query not yet deleted

    // --- program services, dependency flags and value caches ---------------------------------
    std::vector<std::unique_ptr<OVRAConstantExpression>> m_expressions;
    std::unordered_map<uint32_t, OVRAConstantExpression*> m_expressionsById;  //!< the first of each id
    std::vector<OVRAConstantExpression*> m_encodingExpressions;
    std::unordered_map<uint64_t, std::unique_ptr<OVRAQueryDimFlag>> m_expressionEntries;
    std::vector<OVRAMember*> m_keyScratch;  //!< per unit, the member a key takes; empty between keys
    int32_t m_executed = 0;

    // --- the encoder ------------------------------------------------------------------------
    //! Forgets what the encoder kept of the last request (the time dimension stays).
    void ResetEncoderState();
    //! A mark of the reports recorded so far: it changes whenever one more is recorded.
    std::pair<size_t, uint32_t> ReportMark() const;
    //! True when an error (not a warning) was recorded after `mark` was taken.
    bool ErrorRecordedSince(const std::pair<size_t, uint32_t>& mark) const;
    //! The encoding of an element that is no expression element: reported, and its
    //! children encoded for their own errors, unless it names an operation after an error.
    void EncodeUnexpected(OVRAQueryElement& element, const I18NString& name, uint32_t& status);
    //! Encodes the measure member `member` of the measures dimension: currency, unit and
    //! the calculated member's mark.
    void CollectMeasure(OVRAMember& member);
    //! Appends `member` to the explicit-member list unless that object is there.
    void NoteExplicitMember(const BRNSmartPointer<OVRAMember>& member);
    OVRAEncoderState m_encoder;

    // --- context, calculated members, edges ----------------------------------------------------
    std::vector<BRNSmartPointer<OVRAMember>> m_dimLine;
    BRNSmartPointer<OVRAMember> m_slicerMeasure;
    BRNSmartPointer<OVRAResult> m_defaultValue;
    std::unordered_map<uint32_t, BRNSmartPointer<OVRAElement>> m_calcParentsByName;  //!< by CRC-32 of the name
    std::unordered_map<uint32_t, std::vector<BRNSmartPointer<OVRACalculatedMember>>> m_calcMembersByKey;
    std::vector<BRNSmartPointer<OVRACalculatedMember>> m_calcStack;
    std::vector<std::unordered_map<uint32_t, uint32_t>> m_heuristics;
    uint32_t m_currencyCodeId = 0;
    uint32_t m_unitOfMeasureId = 0;
    std::vector<std::unique_ptr<OVRAQueryEdge>> m_edges;
    OVRAQueryEdge* m_currentEdge = nullptr;
    int32_t m_rowCountsDone = 0;
    std::unique_ptr<OVRATimer> m_timer;
    // --- the interpreter ----------------------------------------------------------------------
    std::vector<BRNSmartPointer<OVRAElement>> m_elementStack;     //!< reused by every run
    std::vector<OVRAConstantExpression*> m_expressionStack;       //!< what produced each element
    std::vector<std::unique_ptr<NamedSetRecord>> m_namedSets;
    std::vector<BRNSmartPointer<OVRAMember>> m_cellDomain;        //!< reused by every cell read
    size_t m_runBase = 0;            //!< the element-stack height the innermost run began at
    uint32_t m_evaluationDepth = 0;
    int32_t m_keepInvalid = 0;       //!< the keep-invalid flag of the innermost run
};
