// The query object: its construction from the connection and the provider's configuration,
// the request options it keeps, the collection and raising of request errors with their
// error document, cancel and close, the program words and query elements, the query's
// dimensions and hierarchies with the working lists that checks collect them in, the
// evaluation context, and the entry points of evaluation.
#include "query/OVRAQuery.h"

#include "core/I18NCollator.h"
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
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& text(uint32_t id) {
    return VOSKI18Nres::getString(id);
}

//! Configuration keys that the string table does not name.
constexpr const char* CONVERT_UNKNOWN_ROLLUPS_KEY = "ConvertUnknownRollupsToSum";
constexpr const char* MAX_AGGREGATE_CACHE_KEY = "MaxAggregateCache";

//! The root element of the document that carries a query's errors to the host.
constexpr const char* ERROR_DOCUMENT_ROOT = "VOSKQuery";

// Defaults of the query's configuration.
constexpr uint32_t DEFAULT_MEMBER_LIST_LIMIT = 60000000;
constexpr uint32_t UNCONFIGURED_MEMBER_LIST_LIMIT = 1000000;  //!< when the host has no configuration at all
constexpr int32_t DEFAULT_VALUE_CACHE_ENTRY_LIMIT = 3;
constexpr int32_t DEFAULT_VALUE_CACHE_SIZE_LIMIT = 500;
constexpr uint32_t DEFAULT_MAX_EVALUATION_DEPTH = 30;
constexpr int32_t DEFAULT_MAX_AGGREGATE_CACHE = 10;

}  // namespace

// --- construction ------------------------------------------------------------------------------

OVRAQuery::OVRAQuery(OVRAConnection* connection)
    : HXWQuery(connection),
      m_connection(connection),
      m_numericFormat(I18NLocale("en"), I18NNumericFormat::GENERAL) {
    m_aliasTable.reset(connection->ProviderNewAliasTable());
    connection->GetRunLocale(m_locale);
    m_collator = BRN_GUARDED(std::make_unique<I18NCollator>(m_locale));
    ReadConfiguration();
    connection->PointCurrentRequestText(&text(OVRAStr::EmptyText));
    // Last, so that a constructor that fails leaves no dangling current query behind.
    connection->SetQuery(this);
}

OVRAQuery::~OVRAQuery() {
    m_aliasTable.reset();
    if (m_connection->GetQuery() == this) m_connection->SetQuery(nullptr);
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
        m_maxEvaluationDepth = static_cast<uint32_t>(depth);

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
        m_messages.push_back(OVRAQueryMessageRecord{std::move(message), I18NString(), code, operationName,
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

void OVRAQuery::GenerateErrorDOM(BRNIDOM_Element& target) const {
    BRNIDOM_Document document = target.getOwnerDocument();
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

// --- cancel and close --------------------------------------------------------------------------------------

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

BRNSmartPointer<OVRAMember> OVRAQuery::GetMeasureMemberFromContext() {
    for (auto it = m_domainStack.rbegin(); it != m_domainStack.rend(); ++it)
        if ((*it)->Dimension()->IsMeasure()) return *it;
    return nullptr;
}

int OVRAQuery::DomainStackHasTag(unsigned n) const {
    if (n > m_domainStack.size()) OVRA_INTERNAL_ERROR("OVRAQuery::DomainStackHasTag");
    for (auto it = m_domainStack.end() - n; it != m_domainStack.end(); ++it)
        if ((*it)->GetTag() != 0) return 1;
    return 0;
}

// --- evaluation entry points -------------------------------------------------------------------------------------

BRNSmartPointer<OVRAResult> OVRAQuery::EvaluateResult(uint64_t, int) {
    OVRA_INTERNAL_ERROR("OVRAQuery::EvaluateResult");
}

BRNSmartPointer<OVRASet> OVRAQuery::EvaluateSet(uint64_t, int, int) {
    OVRA_INTERNAL_ERROR("OVRAQuery::EvaluateSet");
}

BRNSmartPointer<OVRAResult> OVRAQuery::Query(int) {
    OVRA_INTERNAL_ERROR("OVRAQuery::Query");
}
