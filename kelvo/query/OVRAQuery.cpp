// The query object: its construction from the connection and the provider's configuration,
// the host entry points that execute and validate a request and the reading of the request
// (query element, cube, options), the request options it keeps, the collection and raising
// of request errors with their error document, the reading of request elements and the
// element path, cancel and close, the program words and query elements, the query's
// dimensions and hierarchies with the working lists that checks collect them in, the
// evaluation context.
#include "query/OVRAQuery.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "core/I18NCollator.h"
#include "delivery/OVRAMasterDataset.h"
#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "host/HXWDispatcher.h"
#include "host/HXWXMLUtil.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace {

const I18NString& text(uint32_t id) {
    return VOSKI18Nres::getString(id);
}

//! Configuration keys that the string table does not name.
constexpr const char* CONVERT_UNKNOWN_ROLLUPS_KEY = "ConvertUnknownRollupsToSum";
constexpr const char* MAX_AGGREGATE_CACHE_KEY = "MaxAggregateCache";

//! The root element of the document that carries a query's errors to the host.
constexpr const char* ERROR_DOCUMENT_ROOT = "VOSKQuery";

//! The attribute of the query element that names the locale of its numbers.
constexpr const char* QUERY_LANGUAGE_ATTR = "xml:lang";

//! Names of the debug dumps of request and response documents.
constexpr const char* EXECUTE_REQUEST_DUMP = "OVRA_FBRequest";
constexpr const char* VALIDATE_REQUEST_DUMP = "JT_VQRequest";
constexpr const char* VALIDATE_RESPONSE_DUMP = "JT_VQResponse";

//! The document that `node` belongs to, or `node` itself when it is one.
BRNIDOM_Document DocumentOf(const BRNIDOM_Node& node) {
    if (node.getNodeType() == BRNIDOM_Node::DOCUMENT_NODE) return BRNIDOM_Document(node.holder());
    return node.getOwnerDocument();
}

// Defaults of the query's configuration.
constexpr uint32_t DEFAULT_MEMBER_LIST_LIMIT = 60000000;
constexpr uint32_t UNCONFIGURED_MEMBER_LIST_LIMIT = 1000000;  //!< when the host has no configuration at all
constexpr int32_t DEFAULT_VALUE_CACHE_ENTRY_LIMIT = 3;
constexpr int32_t DEFAULT_VALUE_CACHE_SIZE_LIMIT = 500;
constexpr uint32_t DEFAULT_MAX_EVALUATION_DEPTH = 30;
// Every nested run is a native recursion through the set algebra; beyond this a
// self-referring definition could exhaust the host thread's stack.
constexpr uint32_t MAX_EVALUATION_DEPTH_LIMIT = 256;
constexpr int32_t DEFAULT_MAX_AGGREGATE_CACHE = 10;

}  // namespace

// --- construction ------------------------------------------------------------------------------

OVRAQuery::OVRAQuery(OVRAConnection* connection)
    : HXWQuery(connection),
      m_connection(connection),
      m_cacheData(this),
      m_numericFormat(I18NLocale("en"), I18NNumericFormat::GENERAL) {
    m_aliasTable.reset(connection->ProviderNewAliasTable());
    connection->GetRunLocale(m_locale);
    m_collator = BRN_GUARDED(std::make_unique<I18NCollator>(m_locale));
    ReadConfiguration();
    if (OVRATimersOn) m_timer = BRN_GUARDED(std::make_unique<OVRATimer>());
    connection->PointCurrentRequestText(&text(OVRAStr::EmptyText));
    // Last, so that a constructor that fails leaves no dangling current query behind.
    connection->SetQuery(this);
}

OVRAQuery::~OVRAQuery() {
    // Alias table first, while the query is still current; what the query holds of the
    // request after it is detached; the rest goes with the fields.
    m_aliasTable.reset();
    m_elementPath.clear();
    m_edges.clear();
    m_dimLine.clear();
    if (m_connection->GetQuery() == this) m_connection->SetQuery(nullptr);
    m_messages.clear();
    m_queryElements.clear();
    m_collator.reset();
    m_encodingExpressions.clear();
    m_expressionsById.clear();
    m_expressions.clear();
    m_expressionEntries.clear();
    if (m_timer) {
        I18NString report;
        m_timer->Dump(report);
        std::fputs(report.toUtf8().c_str(), stdout);
        m_timer.reset();
    }
    m_hierarchyList.clear();
    m_cube = nullptr;
    m_currentEdge = nullptr;
}

void OVRAQuery::ReadConfiguration() {
    const I18NString& provider = m_connection->GetProviderName();
    if (HXWDispatcher::GetConfiguration()) {
        const int memberListLimit = OVRACommon::GetConfigInt(provider, text(OVRAStr::MemberListLimitKey));
        m_memberListLimit = memberListLimit < 1 ? DEFAULT_MEMBER_LIST_LIMIT : static_cast<uint32_t>(memberListLimit);
        const int entryLimit = OVRACommon::GetConfigInt(provider, text(OVRAStr::ValueCacheEntryLimitKey));
        m_valueCacheEntryLimit = entryLimit < 0 ? DEFAULT_VALUE_CACHE_ENTRY_LIMIT : entryLimit;
        const int sizeLimit = OVRACommon::GetConfigInt(provider, text(OVRAStr::ValueCacheSizeKey));
        m_valueCacheSizeLimit = sizeLimit < 0 ? DEFAULT_VALUE_CACHE_SIZE_LIMIT : sizeLimit;
    } else {
        m_memberListLimit = UNCONFIGURED_MEMBER_LIST_LIMIT;
        m_valueCacheEntryLimit = DEFAULT_VALUE_CACHE_ENTRY_LIMIT;
        m_valueCacheSizeLimit = DEFAULT_VALUE_CACHE_SIZE_LIMIT;
    }

    m_dumpFlag = OVRACommon::GetConfigBooleanParameter(provider, text(OVRAStr::QueryDumpKey));
    m_rollupConversion = OVRACommon::GetConfigBooleanParameter(provider, CONVERT_UNKNOWN_ROLLUPS_KEY);

    // Only a whole decimal number counts: a text the numeric format would read in part
    // ("30.9", "1e9") or saturate ("99999999999") keeps the default.
    m_maxEvaluationDepth = DEFAULT_MAX_EVALUATION_DEPTH;
    int depth = 0;
    if (OVRACommon::GetConfigWholeInt(provider, text(OVRAStr::MaxDepthKey), depth) && depth > 0)
        m_maxEvaluationDepth = std::min(static_cast<uint32_t>(depth), MAX_EVALUATION_DEPTH_LIMIT);

    const int aggregateCache = OVRACommon::GetConfigInt(provider, MAX_AGGREGATE_CACHE_KEY);
    m_maxAggregateCache = aggregateCache < 0 ? DEFAULT_MAX_AGGREGATE_CACHE : aggregateCache;
}

// --- adapter hooks ----------------------------------------------------------------------------------

int OVRAQuery::IsMultiHierPerDimSupportOn() { return 0; }

int OVRAQuery::AreAllTuplesNull(OVRASet*, uint32_t) { return 0; }

int OVRAQuery::ProviderDefaultSortIsChildrenOrder() { return 1; }

int OVRAQuery::IsSuppressCalculation(BRNSmartPointer<OVRACalculatedMember>) { return 1; }

// --- the request ------------------------------------------------------------------------------------

int32_t OVRAQuery::Collate(const I18NString& a, const I18NString& b) const {
    return m_collator->compare(a, b);
}

void OVRAQuery::ReadUserLocale(BRNIDOM_Node& request) {
    // A request that names no locale keeps the one the query has, as the metadata query does.
    OVRACommon::ReadUserLocale(request, m_userLocale);
}

void OVRAQuery::ReadOptions(const BRNIDOM_Element& requestElement) {
    bool first = true;
    for (BRNIDOM_Node child = requestElement.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        if (child.getNodeType() != BRNIDOM_Node::ELEMENT_NODE) continue;
        // The first child element is the query itself, never an option.
        if (first) {
            first = false;
            continue;
        }
        ApplyOption(child.toElement());
    }
}

void OVRAQuery::ApplyOption(const BRNIDOM_Element& option) {
    const I18NString name = HXWXMLUtil::GetName(option);
    const I18NString value = option.getAttribute(text(OVRAStr::ValueAttr));
    bool known = true;
    if (name == text(OVRAStr::NullPropagationOption)) {
        if (value == text(OVRAStr::NullPropagationWordA))
            m_nullPropagationMode = 0;
        else if (value == text(OVRAStr::NullPropagationWordB))
            m_nullPropagationMode = 1;
        else if (value == text(OVRAStr::NullPropagationWordC))
            m_nullPropagationMode = 2;
        else
            known = false;
    } else if (name == text(OVRAStr::ComparisonOption)) {
        if (value == text(OVRAStr::ComparisonOnWord))
            m_comparisonFlag = 1;
        else if (value == text(OVRAStr::ComparisonOffWord))
            m_comparisonFlag = 0;
        else
            known = false;
    } else if (name == text(OVRAStr::AdapterFlagOption)) {
        m_adapterFlag = 1;
    } else if (name == text(OVRAStr::InvalidMemberAsNullOption)) {
        if (value == text(OVRAStr::TrueWord)) m_invalidMemberAsNull = 1;
    } else if (name == text(OVRAStr::AliasTableOption)) {
        // The whole request: an adapter's table may read its captions from anywhere in it.
        m_aliasTable->BuildTable(m_request);
    }
    if (!known)
        QueryError(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::UnknownOptionValueMsg, "OVRAQuery::ProcessQuery()");
}

void OVRAQuery::SetCube(OVRACube* cube) {
    m_cube = cube;
    // Indices and sizes belong to the cube they were taken from.
    m_hierarchyList.clear();
    m_workingDimensions.Reset();
    m_workingHierarchies.Reset();
    m_encoder.timeDimension = nullptr;
    m_encoder.timeSearched = false;
}

// --- adapter hooks of reading and compiling a request ------------------------------------------

void OVRAQuery::PreprocessQuery(OVRAQueryElement&) {}

void OVRAQuery::ProviderQueryAnalysis(applyOp_e) {}

int OVRAQuery::HasCache() { return 0; }

int OVRAQuery::CacheProjectedEdges() { return 0; }

int OVRAQuery::CacheEdgeSetForCellEval() { return 0; }

int OVRAQuery::HasZeroCheck() { return 0; }

int OVRAQuery::HasSingleZeroCheck() { return 0; }

int OVRAQuery::ShortCut() { return 1; }

void OVRAQuery::ProviderSetQuery(BRNIDOM_Node&) { OVRA_INTERNAL_ERROR("OVRAQuery::ProviderSetQuery"); }

std::vector<BRNSmartPointer<OVRAMember>>& OVRAQuery::GetExplicitMemberCache() { return m_explicitMemberCache; }

// --- host entry points ---------------------------------------------------------------------------

void OVRAQuery::BeginRequest(BRNIDOM_Node& request) {
    // Refused before anything changes: a dataset of the last request still reads the
    // query's locale, collator and edges. Named after the reading it keeps from starting.
    if (m_liveDatasets != 0) OVRA_INTERNAL_ERROR("OVRAQuery::ProcessQuery");
    m_connection->SetVariableValues(request);
    // The user locale and the prelude belong to one request: a request that names none
    // gets the connection's run locale, never an earlier request's.
    m_userLocale.clear();
    m_preludeFlag = 0;
    ReadUserLocale(request);
    m_connection->SetQuery(this);
    RefreshRunLocale();
    BRNIDOM_Element prelude;
    if (VOSKUtils::FindFirstElement(request, text(OVRAStr::QueryPreludeElement), prelude, 0)) m_preludeFlag = 1;
}

void OVRAQuery::RefreshRunLocale() {
    // Built aside, so that a failure leaves the locale and the collator as they were.
    I18NLocale locale;
    m_connection->GetRunLocale(locale);
    auto collator = BRN_GUARDED(std::make_unique<I18NCollator>(locale));
    m_locale = locale;
    m_collator = std::move(collator);
}

void OVRAQuery::ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node&, IVKMasterDataset*& dataset) {
    dataset = nullptr;
    BeginRequest(request);
    if (m_dumpFlag) {
        // The first dump takes a number unique in the process; every later one of this query keeps it.
        const long number = VOSKUtils::WriteNodeToFile(DocumentOf(request), EXECUTE_REQUEST_DUMP,
                                                       m_dumpNumber < 0 ? 0 : m_dumpNumber);
        if (m_dumpNumber < 0) m_dumpNumber = number;
    }
    {
        OVRATimer::Scope timed(this, OVRATimer::PROCESS_QUERY);
        ProcessQuery(text(OVRAStr::ExecuteRequestElement), request, 0);
    }

    if (m_hasErrors) {
        // One exception for the whole request: the first record's code, every record's message.
        HXException exception = HXException::CreateException(m_messages.front().code, BRNMessageComponents());
        for (const OVRAQueryMessageRecord& record : m_messages) exception.AddMessage(record.message);
        exception.SetDOM(CreateErrorElement());
        BRN_THROW_OP(exception, "OVRAQuery::ProviderExecute");
    }
    dataset = BRN_GUARDED(new OVRAMasterDataset(this, OVRAMasterDataset::EXECUTE_MODE));
    m_executed = 1;
}

void OVRAQuery::ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response, IVKMasterDataset*& dataset) {
    dataset = nullptr;
    BeginRequest(request);
    const int noExecute = VOSKUtils::GetNoExecuteFlag(request);
    {
        OVRATimer::Scope timed(this, OVRATimer::PROCESS_QUERY);
        ProcessQuery(text(OVRAStr::ValidateRequestElement), request, noExecute);
    }

    if (m_hasErrors)
        GenerateErrorDOM(response);
    else if (!noExecute)
        dataset = BRN_GUARDED(new OVRAMasterDataset(this, OVRAMasterDataset::VALIDATION_MODE));

    if (m_dumpFlag) {
        // A number of its own for the two documents of this validation.
        const long number = VOSKUtils::WriteNodeToFile(DocumentOf(response), VALIDATE_RESPONSE_DUMP, 0);
        VOSKUtils::WriteNodeToFile(DocumentOf(request), VALIDATE_REQUEST_DUMP, number);
    }
}

// --- reading the request --------------------------------------------------------------------------

void OVRAQuery::ResetRequestState() {
    m_messages.clear();
    m_namedSets.clear();
    m_elementStack.clear();
    m_expressionStack.clear();
    m_runBase = 0;
    m_evaluationDepth = 0;
    m_hasErrors = 0;
    m_hasWarnings = 0;
    m_warningCount = 0;
    m_elementPath.clear();
    m_elementPrefix.clear();
    m_queryElements.clear();
    m_program.CutBack(1);
    // The aggregate caches are keyed by positions of the program just cut back.
    m_nestedAggregateCache.reset();
    m_orderedSetCache.reset();
    m_encodingExpressions.clear();
    m_expressionsById.clear();
    m_expressions.clear();
    m_expressionEntries.clear();
    m_explicitMemberCache.clear();
    m_executed = 0;
    // The options of one request are not those of the next.
    m_numericFormat = I18NNumericFormat(I18NLocale("en"), I18NNumericFormat::GENERAL);
    m_nullPropagationMode = 1;
    m_comparisonFlag = 0;
    m_invalidMemberAsNull = 0;
    m_adapterFlag = 0;
    // The context, calculated members and edges of the last request, its sets with them.
    m_currentEdge = nullptr;
    m_edges.clear();
    m_rowCountsDone = 0;
    m_dimLine.clear();
    m_slicerMeasure = nullptr;
    m_defaultValue = nullptr;
    m_calcParentsByName.clear();
    m_calcMembersByKey.clear();
    m_calcStack.clear();
    m_heuristics.clear();
    // The set caches and the edges of dimensions were the last request's.
    m_cacheData.Clear();
    m_edgeOfDimension.clear();
    m_boundDimensions = 0;
    m_currencyCodeId = 0;
    m_unitOfMeasureId = 0;
    ResetEncoderState();
}

void OVRAQuery::ProcessQuery(const I18NString& requestType, BRNIDOM_Node& request, int noExecute) {
    ResetRequestState();
    SetRequest(request);
    CheckCancel("OVRAQuery::ProcessQuery()");
    m_bufferErrors = 1;

    BRNIDOM_Element requestElement;
    if (!VOSKUtils::FindFirstElement(request, requestType, requestElement, 1))
        OVRA_INTERNAL_ERROR("OVRAQuery::ProcessQuery");

    std::vector<OVRAQueryElement> children;
    GetChildElements(requestElement, children);
    if (children.empty()) {
        QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, "OVRAQuery::ProcessQuery()", requestType, 0);
        m_bufferErrors = 0;
        return;
    }
    size_t queryIndex = 0;
    I18NString name;
    HXWXMLUtil::GetName(children[0].element, name, m_elementPrefix);
    if (name == text(OVRAStr::QueryPreludeElement)) {
        if (children.size() < 2) {
            QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, "OVRAQuery::ProcessQuery()", requestType, 1);
            m_bufferErrors = 0;
            return;
        }
        queryIndex = 1;
        HXWXMLUtil::GetName(children[1].element, name, m_elementPrefix);
    }
    const BRNIDOM_Element queryElement = children[queryIndex].element;
    if (queryElement.hasAttribute(QUERY_LANGUAGE_ATTR))
        m_numericFormat = I18NNumericFormat(I18NLocale(queryElement.getAttribute(QUERY_LANGUAGE_ATTR)),
                                            I18NNumericFormat::GENERAL);

    const bool limited = name == text(OVRAStr::LimitedQueryElement);
    if (!limited && name != text(OVRAStr::QueryElement)) {
        QueryError(OVRAMsg::UNKNOWN_QUERY_ELEMENT_CODE, OVRAMsg::UnknownQueryElementMsg, "OVRAQuery::ProviderExecute()");
        m_bufferErrors = 0;
        return;
    }

    std::vector<OVRAQueryElement> queryChildren;
    GetChildElements(queryElement, queryChildren);
    ChooseCube(queryChildren);
    ReadOptions(requestElement);

    if (!noExecute) {
        OVRAQueryElement record;
        record.element = queryElement;
        {
            // Popped however the walk ends, so that later records carry no context of it.
            ElementPathScope path(*this, record);
            DoWalk(record);
        }
        // The request's own edges count; the slicer the walk appends does not.
        if (limited) {
            uint32_t edges = 0;
            for (const OVRAQueryElement& child : queryChildren)
                if (HXWXMLUtil::GetName(child.element) == text(OVRAStr::EdgeElement)) ++edges;
            if (edges >= 3) QueryError(OVRAMsg::TOO_MANY_EDGES_CODE, OVRAMsg::TooManyEdgesMsg, "OVRAQuery::DoWalk()");
        }
    }
    m_bufferErrors = 0;
}

void OVRAQuery::ChooseCube(const std::vector<OVRAQueryElement>& queryChildren) {
    I18NString catalog, schema, cube;
    // The first child is the query's first definition, never a parameter.
    for (size_t i = 1; i < queryChildren.size(); ++i) {
        const BRNIDOM_Element& parameter = queryChildren[i].element;
        if (HXWXMLUtil::GetName(parameter) != text(OVRAStr::CubeItemElement)) continue;
        I18NString kind, value;
        GetCIValues(parameter, kind, value);
        if (kind == text(OVRAStr::CatalogItemKind))
            catalog = value;
        else if (kind == text(OVRAStr::SchemaItemKind))
            schema = value;
        else if (kind == text(OVRAStr::CubeItemKind))
            cube = value;
    }
    // A bracketed cube name gives its last part, marks doubled inside it as they stand;
    // a text whose last close mark does not follow its last open mark is taken whole.
    const int32_t open = cube.rfind(text(OVRAStr::UniqueNameOpenMark));
    const int32_t close = cube.rfind(text(OVRAStr::UniqueNameCloseMark));
    if (open >= 0 && close > open) cube = cube.substr(open + 1, close - open - 1);

    OVRACube* found = m_connection->FindCube(catalog, schema, cube);
    if (!found) {
        HXException exception = HXException::CreateException(OVRAMsg::CUBE_NOT_FOUND_CODE, OVRAMsg::CATALOGUE,
                                                             OVRAMsg::CubeNotFoundMsg, cube);
        BRN_THROW_OP(exception, "OVRAQuery::ProcessQuery");
    }
    SetCube(found);
    if (!found->IsLoaded()) {
        found->Load();
        found->PostLoad();
    }
    found->LoadMeasures();
    found->ManageCaches();
    found->UpdateMeasureFormatPropertySets();
    if (!found->IsLoaded()) {
        QueryError(OVRAMsg::CUBE_NOT_LOADED_CODE, OVRAMsg::CubeNotLoadedMsg, "OVRAQuery::ProcessQuery()");
        m_messages.back().category = text(OVRAStr::CubeNotLoadedCategoryWord);
    }
}

// --- the query's dimensions and hierarchies ----------------------------------------------------------

std::vector<BRNSmartPointer<OVRADimension>>& OVRAQuery::GetDimensionList() {
    if (!m_cube) OVRA_INTERNAL_ERROR("OVRAQuery::GetDimensionList");
    return m_cube->GetDimensionList();
}

uint32_t OVRAQuery::GetDimensionCount() { return static_cast<uint32_t>(GetDimensionList().size()); }

uint32_t OVRAQuery::GetDimensionIndex(const BRNSmartPointer<OVRADimension>& dimension) { return dimension->GetIndex(); }

uint32_t OVRAQuery::GetHierarchyIndex(const BRNSmartPointer<OVRAHierarchy>& hierarchy) { return hierarchy->GetIndex(); }

std::vector<BRNSmartPointer<OVRAHierarchy>>& OVRAQuery::GetHierarchyList() {
    // An empty list is made again at every call, so dimensions that get their hierarchies
    // later are still seen; it is built aside so that a failed build leaves no part behind.
    if (m_hierarchyList.empty()) {
        std::vector<BRNSmartPointer<OVRAHierarchy>> list;
        for (const BRNSmartPointer<OVRADimension>& dimension : GetDimensionList()) dimension->GetHierarchyList(list);
        m_hierarchyList.swap(list);
    }
    return m_hierarchyList;
}

uint32_t OVRAQuery::GetHierarchyCount() { return static_cast<uint32_t>(GetHierarchyList().size()); }

// --- working lists -------------------------------------------------------------------------------------

void OVRAQuery::ClearDimensions() {
    if (!m_workingDimensions.IsSized()) m_workingDimensions.Size(GetDimensionCount());
    m_workingDimensions.Clear();
}

int OVRAQuery::FindDimension(const BRNSmartPointer<OVRADimension>& dimension) {
    return m_workingDimensions.Find(GetDimensionIndex(dimension));
}

void OVRAQuery::AddDimension(const BRNSmartPointer<OVRADimension>& dimension) {
    if (!m_workingDimensions.Add(GetDimensionIndex(dimension)))
        OVRA_INTERNAL_ERROR("OVRAQuery::AddDimension");
}

void OVRAQuery::ClearHierarchies() {
    if (!m_workingHierarchies.IsSized()) {
        if (!m_cube) OVRA_INTERNAL_ERROR("OVRAQuery::ClearHierarchies");
        m_workingHierarchies.Size(m_cube->GetHierarchyCount());
    }
    m_workingHierarchies.Clear();
}

int OVRAQuery::FindHierarchy(const BRNSmartPointer<OVRAHierarchy>& hierarchy) {
    return m_workingHierarchies.Find(GetHierarchyIndex(hierarchy));
}

void OVRAQuery::AddHierarchy(const BRNSmartPointer<OVRAHierarchy>& hierarchy) {
    if (!m_workingHierarchies.Add(GetHierarchyIndex(hierarchy)))
        OVRA_INTERNAL_ERROR("OVRAQuery::AddHierarchy");
}

// --- errors and warnings --------------------------------------------------------------------------------

void OVRAQuery::QueryError(long code, unsigned long messageNumber, const char* catalogue, const char* operationName,
                           const I18NString& text1, int number, const I18NString& text2, int severity) {
    if (severity == 0) {
        m_hasWarnings = 1;
        // A limit of L keeps L + 1 warnings: the count is tested before it goes up.
        const int limit = m_connection->GetWarningLimit();
        if (limit != -1 && m_warningCount > static_cast<uint32_t>(limit)) return;
        ++m_warningCount;
    } else {
        m_hasErrors = 1;
    }

    if (!m_messages.empty() && m_bufferErrors == 1 && text1.empty() && text2.empty()) {
        OVRAQueryMessageRecord& last = m_messages.back();
        if (last.code == code && last.severity == severity) {
            ++last.repeatCount;
            return;
        }
    }

    BRN_GUARDED(([&] {
        // Every report passes all three parameters, empty texts included, so that %1, %2
        // and %3 of a catalogue text always name the first text, the number and the second text.
        BRNMessage message(catalogue, static_cast<uint32_t>(messageNumber));
        message.addParm(BRNMessageParm(text1));
        message.addParm(BRNMessageParm(number, BRNMessageParm::INTEGER));
        message.addParm(BRNMessageParm(text2));
        // Outside compilation the path is empty and no text is built.
        I18NString context;
        if (!m_elementPath.empty()) GetElementPathText(context);
        m_messages.push_back(OVRAQueryMessageRecord{std::move(message), std::move(context), code, operationName,
                                                    text(OVRAStr::QueryErrorCategoryWord), severity, 0});
    }()));
    if (m_bufferErrors == 1) return;

    // The record's own message, so that the exception and its error document read alike.
    HXException exception = HXException::CreateException(code, BRNMessageComponents(m_messages.back().message));
    exception.SetDOM(CreateErrorElement());
    BRN_THROW_OP(exception, "OVRAQuery::QueryError");
}

void OVRAQuery::QueryError(long code, unsigned long messageNumber, const char* operationName, const I18NString& text1,
                           int number, const I18NString& text2, int severity) {
    QueryError(code, messageNumber, OVRAMsg::CATALOGUE, operationName, text1, number, text2, severity);
}

void OVRAQuery::RaiseErrors(const char* operationName) const {
    if (m_messages.empty()) OVRA_INTERNAL_ERROR(operationName);
    BRNMessageComponents messages;
    BRN_GUARDED(([&] {
        for (const OVRAQueryMessageRecord& record : m_messages) messages.append(record.message);
    }()));
    HXException exception = HXException::CreateException(m_messages.front().code, messages);
    exception.SetDOM(CreateErrorElement());
    BRN_THROW_OP(exception, operationName);
}

void OVRAQuery::SetBufferError(int) { m_bufferErrors = 1; }

void OVRAQuery::HandleWarnings(int, int dropWarnings) {
    if (!dropWarnings || !m_hasWarnings) return;
    std::erase_if(m_messages, [](const OVRAQueryMessageRecord& record) { return record.severity == 0; });
    m_hasWarnings = 0;
}

int OVRAQuery::ReachedWarningLimit() const {
    const int limit = m_connection->GetWarningLimit();
    if (limit == -1) return 0;
    return m_warningCount > static_cast<uint32_t>(limit) ? 1 : 0;
}

BRNIDOM_Element OVRAQuery::CreateErrorElement() const {
    BRNIDOM_Document document = BRNIDOM_DOMImplementation::createDocument(I18NString(), ERROR_DOCUMENT_ROOT);
    // The response element is handed over on its own, not placed under the root.
    BRNIDOM_Element response = document.createElement(text(OVRAStr::ResponseElement));
    GenerateErrorDOM(response);
    return response;
}

void OVRAQuery::GenerateErrorDOM(BRNIDOM_Node& target) const {
    BRNIDOM_Document document = DocumentOf(target);
    BRNIDOM_Element list = document.createElement(text(OVRAStr::ErrorListElement));
    for (const OVRAQueryMessageRecord& record : m_messages) {
        BRNIDOM_Element error = document.createElement(text(OVRAStr::ErrorElement));
        error.setAttribute(text(OVRAStr::ErrorCategoryAttr), record.category);
        error.setAttribute(text(OVRAStr::ErrorCodeAttr), I18NString::fromInt(record.code));
        error.setAttribute(text(OVRAStr::ErrorMessageAttr), record.message.format());
        error.setAttribute(text(OVRAStr::ErrorContextAttr), record.context);
        list.appendChild(error);
    }
    target.appendChild(list);
}

// --- reading request elements ----------------------------------------------------------------------------

void OVRAQuery::GetChildElements(const BRNIDOM_Node& element, std::vector<OVRAQueryElement>& records) const {
    // One pass with a count per local name, so k children cost O(k) whatever their names.
    std::unordered_map<I18NString, uint32_t> seen;
    for (BRNIDOM_Node child = element.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        if (child.getNodeType() != BRNIDOM_Node::ELEMENT_NODE) continue;
        OVRAQueryElement record;
        record.element = child.toElement();
        record.position = ++seen[HXWXMLUtil::GetName(child)];
        BRN_GUARDED(records.push_back(record));
    }
}

void OVRAQuery::GetBaseName(const BRNIDOM_Node& node, I18NString& name) {
    I18NString prefix;
    HXWXMLUtil::GetName(node, name, prefix);
    if (!prefix.empty() && prefix != m_elementPrefix)
        QueryError(OVRAMsg::ELEMENT_PREFIX_CODE, OVRAMsg::ElementPrefixMsg, "OVRAQuery::GetBaseName",
                   prefix + ":" + name);
}

int OVRAQuery::HasBaseName(const BRNIDOM_Node& node, const I18NString& name) {
    I18NString base;
    GetBaseName(node, base);
    return base == name ? 1 : 0;
}

void OVRAQuery::GetCIValues(const BRNIDOM_Element& element, I18NString& kind, I18NString& value) const {
    value.clear();
    GetCIValuesKeepText(element, kind, value);
}

void OVRAQuery::GetCIValuesKeepText(const BRNIDOM_Element& element, I18NString& kind, I18NString& value) const {
    kind = element.getAttribute(text(OVRAStr::KindAttr));
    const BRNIDOM_Node first = element.getFirstChild();
    if (!first.isNull()) value = first.getNodeValue();
}

// --- the element path --------------------------------------------------------------------------------------

void OVRAQuery::PushElementPath(const OVRAQueryElement& record) { BRN_GUARDED(m_elementPath.push_back(record)); }

void OVRAQuery::PopElementPath(size_t depth) {
    if (depth > m_elementPath.size()) OVRA_INTERNAL_ERROR("OVRAQuery::PopElementPath");
    m_elementPath.resize(depth);
}

void OVRAQuery::GetElementPathText(I18NString& out) const {
    // The plain local name: a context is built while an error is reported, so building it
    // must report nothing itself.
    out += "/";
    for (const OVRAQueryElement& record : m_elementPath) {
        out += "/";
        out += HXWXMLUtil::GetName(record.element);
        if (record.attrName && record.attrValue) {
            out += "[@";
            out += *record.attrName;
            out += "=";
            out += *record.attrValue;
            out += "]";
        }
        if (record.position != 1) {
            out += "[";
            out += I18NString::fromInt(record.position);
            out += "]";
        }
    }
}

// --- cancel and close --------------------------------------------------------------------------------------

void OVRAQuery::ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response,
                                std::vector<IVKMasterDataset*>& datasets) {
    IVKMasterDataset* dataset = nullptr;
    ProviderExecute(request, response, dataset);
    if (dataset) AppendDataset(datasets, dataset);
}

void OVRAQuery::ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response,
                                 std::vector<IVKMasterDataset*>& datasets) {
    IVKMasterDataset* dataset = nullptr;
    ProviderValidate(request, response, dataset);
    if (dataset) AppendDataset(datasets, dataset);
}

void OVRAQuery::AppendDataset(std::vector<IVKMasterDataset*>& datasets, IVKMasterDataset* dataset) {
    try {
        BRN_GUARDED(datasets.push_back(dataset));
    } catch (...) {
        delete dataset;  // the list could not take it, so nobody else would free it
        throw;
    }
}

void OVRAQuery::ProviderCancel() { m_cancel.store(1, std::memory_order_relaxed); }

void OVRAQuery::ProviderClose() {
    if (m_connection->GetQuery() == this) m_connection->SetQuery(nullptr);
}

void OVRAQuery::CheckCancel(const char* operationName) const {
    if (!GetCancelQueryFlag()) return;
    HXException exception =
        HXException::CreateException(OVRAMsg::CANCEL_CODE, OVRAMsg::HOST_CATALOGUE, OVRAMsg::CancelMsg);
    BRN_THROW_OP(exception, operationName);
}

// --- program and query elements ----------------------------------------------------------------------------

void OVRAQuery::AddCode(uint32_t word) { m_program.AddCode(word); }

uint32_t OVRAQuery::AddQueryElement(BRNSmartPointer<OVRAElement> element) {
    BRN_GUARDED(m_queryElements.push_back(std::move(element)));
    return static_cast<uint32_t>(m_queryElements.size() - 1);
}

BRNSmartPointer<OVRAElement> OVRAQuery::GetQueryElement(uint32_t index) const {
    if (index >= m_queryElements.size()) return nullptr;
    return m_queryElements[index];
}

// --- evaluation context ----------------------------------------------------------------------------------------

void OVRAQuery::PushQueryDomain(BRNSmartPointer<OVRAMember> member) {
    BRN_GUARDED(m_domainStack.push_back(std::move(member)));
}

void OVRAQuery::PopQueryDomains(unsigned n) {
    if (n > m_domainStack.size()) OVRA_INTERNAL_ERROR("OVRAQuery::PopQueryDomains");
    m_domainStack.resize(m_domainStack.size() - n);
}

int OVRAQuery::DomainStackHasTag(unsigned n) const {
    if (n > m_domainStack.size()) OVRA_INTERNAL_ERROR("OVRAQuery::DomainStackHasTag");
    for (auto it = m_domainStack.end() - n; it != m_domainStack.end(); ++it)
        if ((*it)->GetTag() != 0) return 1;
    return 0;
}
