// The formats of computed values: an operation and its operands' property-set ids are
// resolved once by the data source's formatting service and remembered, so every later
// value of the same kind costs one map lookup and never reaches the services' lock. A
// value whose format cannot be resolved gets the empty set and fails nothing; while the
// formatting log is off, that failure is remembered as well.
#include <vector>

#include "core/BRNThrowable.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAOperationTables.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

using OVRAFormat::FormatPropertyValueList;
using OVRAFormat::FormattingService;

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The first operation code of the aggregations (aggregateOp_e 0, by the rollup).
constexpr uint32_t FIRST_AGGREGATION_OPCODE = OP_aggregate;
//! The last aggregateOp_e with an operation of its own; the counting kinds after it share OP_count.
constexpr uint32_t LAST_DISTINCT_AGGREGATION = 7;
//! The last aggregateOp_e the keyword map knows.
constexpr uint32_t LAST_AGGREGATION = 10;

static_assert(FIRST_AGGREGATION_OPCODE + LAST_DISTINCT_AGGREGATION + 1 == OP_count);

}  // namespace

uint32_t OVRAFormatCache::GetResultProperties(OVRAOperationIdentifier operation,
                                              const std::vector<uint32_t>& operandIds) {
    return GetResultProperties(operation, operandIds.data(), operandIds.size());
}

uint32_t OVRAFormatCache::GetResultProperties(OVRAOperationIdentifier operation, const uint32_t* operandIds,
                                              size_t count) {
    static constexpr const char* kOperation = "OVRAFormatCache::GetResultProperties";
    if (count == 0 || !operandIds || !m_connection) OVRA_INTERNAL_ERROR(kOperation);
    const OVRAExpressionCacheKey::View lookup{operation, {operandIds, count}};
    const auto MakeKey = [&] {
        return OVRAExpressionCacheKey{operation, BRN_GUARDED(std::vector<uint32_t>(operandIds, operandIds + count))};
    };
    const bool logging = IsLogging();
    const I18NString keyText = logging ? CacheKeyToString(MakeKey()) : I18NString();

    if (const auto cached = m_resultCache.find(lookup); cached != m_resultCache.end()) {
        if (logging)
            Log({"Found in result cache:%1 with result property set id %2",
                 {keyText, FormattingService::ToString(static_cast<int32_t>(cached->second))}});
        return cached->second;
    }
    // The rules and the operands' sets never change, so a failure would fail again; only
    // while the log is read is it tried again, for the reasons it logs.
    if (!logging && m_unresolved.count(lookup)) return EMPTY_PROPERTY_SET_ID;

    std::vector<FormatPropertyValueList> operands;
    BRN_GUARDED(operands.reserve(count));
    for (uint32_t id : lookup.operands) {
        const PropertySetPtr set = GetPropertySet(id);
        if (!set) OVRA_INTERNAL_ERROR(kOperation);
        BRN_GUARDED(operands.push_back(*set));  // the copies share their values
    }

    const I18NString keyword = GetMdxKeyword(operation);
    if (keyword.empty()) {
        if (logging)
            Log({"No MDX Keyword found for operation of type '%1' with operation id %2",
                 {operation.type == OVRAOperationIdentifier::AGGREGATION ? "aggregation" : "expression",
                  FormattingService::ToString(static_cast<int32_t>(operation.id))}});
        return EMPTY_PROPERTY_SET_ID;
    }

    FormattingService* service = m_connection->GetFormattingService();
    if (!service) OVRA_INTERNAL_ERROR(kOperation);
    int32_t resolved = 0;
    const PropertySetPtr result = service->Resolve(keyword, operands, resolved);
    if (!resolved) {
        BRN_GUARDED(m_unresolved.insert(MakeKey()));
        return EMPTY_PROPERTY_SET_ID;
    }

    const uint32_t id = AddPropertySet(result);
    BRN_GUARDED(m_resultCache.emplace(MakeKey(), id));
    if (logging)
        Log({"Result of operation %1 has property set id %2",
             {keyText, FormattingService::ToString(static_cast<int32_t>(id))}});
    return id;
}

I18NString OVRAFormatCache::GetMdxKeyword(OVRAOperationIdentifier operation) {
    if (!m_connection) OVRA_INTERNAL_ERROR("OVRAFormatCache::GetMdxKeyword");
    if (const auto cached = m_keywordCache.find(operation); cached != m_keywordCache.end())
        return StringOf(cached->second);

    uint32_t code = operation.id;
    if (operation.type == OVRAOperationIdentifier::AGGREGATION) {
        if (code > LAST_AGGREGATION) return Text(OVRAStr::EmptyText);
        code = code <= LAST_DISTINCT_AGGREGATION ? FIRST_AGGREGATION_OPCODE + code : static_cast<uint32_t>(OP_count);
    }
    const int32_t element = GetOpcodeElementId(code);
    const I18NString* keyword = element < 0 ? nullptr : VOSKUtils::GetMDXKeywordFromMap(element);
    const I18NString& text = keyword ? *keyword : Text(OVRAStr::EmptyText);
    BRN_GUARDED(m_keywordCache.emplace(operation, m_connection->AddString(text)));
    return text;
}

I18NString OVRAFormatCache::CacheKeyToString(const OVRAExpressionCacheKey& key) {
    const I18NString& separator = Text(OVRAStr::WordSeparator);
    I18NString text = GetMdxKeyword(key.operation) + Text(OVRAStr::OpenParenthesisMark) + separator;
    for (uint32_t id : key.operands) text += FormattingService::ToString(static_cast<int32_t>(id)) + separator;
    return text + Text(OVRAStr::CloseParenthesisMark);
}
