// The query's side of the value caches: the context key over the evaluation context, and
// the lookup and store that the constant-expression operations make around an expression's
// body. A stored value is the caller's to keep: numbers and sets are copied on the way in,
// sets again on the way out so that evaluation may change them, members are kept as they
// are, and results that are not numbers are never stored, so that the expression is
// evaluated again in that context. A copy is of the value's own kind (a tuple value's copy
// is a tuple value, a number the data source calculated stays one), so that a value read
// from the cache is taken as the value first computed was.
#include <algorithm>

#include "core/BRNThrowable.h"
#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "eval/OVRAConstantExpression.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "tuples/OVRASet.h"

namespace {

//! A new set of `query` holding the tuples of `set`, a tuple value still when `set` is one.
BRNSmartPointer<OVRAElement> CopyOfSet(OVRAQuery& query, OVRASet* set) {
    BRNSmartPointer<OVRASet> copy(query.AllocateSet(0));
    copy->CopyValue(BRNSmartPointer<OVRASet>(set));
    return copy;
}

//! The value a cache entry keeps for `value`: a member itself, a copy of a set or of a
//! number, and null for any other result. Another element type is the internal error.
BRNSmartPointer<OVRAElement> StoredValue(OVRAQuery& query, const BRNSmartPointer<OVRAElement>& value) {
    if (!value) OVRA_INTERNAL_ERROR("OVRAQuery::AddValue");
    switch (value->GetType()) {
        case MEMBER_ELEMENT:
            return value;
        case RESULT_ELEMENT: {
            OVRAResult* result = value->ResultPtr();
            if (!result->IsNumeric()) return nullptr;
            return BRNSmartPointer<OVRAElement>(result->CreateCopy().get());
        }
        case SET_ELEMENT:
            return CopyOfSet(query, value->SetPtr());
        default:
            OVRA_INTERNAL_ERROR("OVRAQuery::AddValue");
    }
}

//! 1 when `value` agrees with the value an entry already holds.
bool Agrees(const BRNSmartPointer<OVRAElement>& stored, const BRNSmartPointer<OVRAElement>& value) {
    if (!value || value->GetType() != stored->GetType()) return false;
    switch (stored->GetType()) {
        case RESULT_ELEMENT:
            return stored->ResultPtr()->Compare(BRNSmartPointer<OVRAResult>(value->ResultPtr()), 0) == 0;
        case SET_ELEMENT:
            return stored->SetPtr()->IsEqual(BRNSmartPointer<OVRASet>(value->SetPtr())) != 0;
        case MEMBER_ELEMENT:
            return stored->MemberPtr()->IsEqual(BRNSmartPointer<OVRAMember>(value->MemberPtr())) != 0;
        default:
            return false;
    }
}

}  // namespace

uint32_t OVRAQuery::BuildContextKey(const OVRAQueryDimFlag& flags,
                                    const std::vector<BRNSmartPointer<OVRAMember>>& stack,
                                    std::vector<BRNSmartPointer<OVRAMember>>& key) {
    key.clear();
    const uint32_t units = flags.Size();
    if (stack.empty() || units == 0) return 0;
    const bool byHierarchy = IsMultiHierPerDimSupportOn() != 0;
    // One pass from the top of the stack gives each unit its innermost member; the units are
    // then taken in list order, so the key does not depend on the order of the pushes.
    if (m_keyScratch.size() != units) BRN_GUARDED(m_keyScratch.assign(units, nullptr));
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        OVRAMember* member = it->get();
        if (!member) continue;
        auto claim = [&](uint32_t unit) {
            if (unit < units && !m_keyScratch[unit]) m_keyScratch[unit] = member;
        };
        if (member->IsAggregate()) {
            // An aggregate member stands for every unit its set spans.
            OVRAAggregateMember* aggregate = member->AggregateMemberPtr();
            if (byHierarchy) {
                for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : aggregate->GetHierarchyList())
                    claim(GetHierarchyIndex(hierarchy));
            } else {
                for (const BRNSmartPointer<OVRADimension>& dimension : aggregate->GetDimensionList())
                    claim(GetDimensionIndex(dimension));
            }
            continue;
        }
        claim(byHierarchy ? GetHierarchyIndex(member->Hierarchy()) : GetDimensionIndex(member->Dimension()));
    }
    uint32_t hash = 0;
    auto take = [&](uint32_t unit) {
        OVRAMember* member = m_keyScratch[unit];
        m_keyScratch[unit] = nullptr;
        if (!member || flags.Entries()[unit].kind == DIM_FLAG_D) return;
        BRN_GUARDED(key.emplace_back(member));
        hash += member->GetHashIndex();
    };
    if (byHierarchy) {
        for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : GetHierarchyList()) {
            const uint32_t unit = GetHierarchyIndex(hierarchy);
            if (unit < units) take(unit);
        }
    } else {
        for (const BRNSmartPointer<OVRADimension>& dimension : GetDimensionList()) {
            const uint32_t unit = GetDimensionIndex(dimension);
            if (unit < units) take(unit);
        }
    }
    // Units outside the list leave nothing behind for the next key.
    std::fill(m_keyScratch.begin(), m_keyScratch.end(), nullptr);
    return hash;
}

void OVRAQuery::GetValue(BRNSmartPointer<OVRAElement>& result, OVRAConstantExpression* expression, int heuristic) {
    std::vector<BRNSmartPointer<OVRAMember>> key;
    const uint32_t hash = expression->BuildKey(m_domainStack, key);
    expression->CountCall();
    if (OVRACacheResult* entry = expression->Find(hash, key, OVRAConstantExpression::MATCH_LOOKUP)) {
        expression->MoveToFront(entry);
        expression->CountHit();
        // A set is handed out as a copy, which the caller may change.
        result = entry->m_value && entry->m_value->GetType() == SET_ELEMENT
                     ? CopyOfSet(*this, entry->m_value->SetPtr())
                     : entry->m_value;
        return;
    }
    if (expression->MaxCacheSize(heuristic)) expression->PurgeCacheResult();
    OVRACacheResult entry;
    entry.m_hash = hash;
    entry.m_context = std::move(key);
    expression->Insert(heuristic, std::move(entry));
    expression->CountMiss();
    result = nullptr;
}

void OVRAQuery::AddValue(OVRAConstantExpression* expression, BRNSmartPointer<OVRAElement> value, int heuristic) {
    std::vector<BRNSmartPointer<OVRAMember>> key;
    const uint32_t hash = expression->BuildKey(m_domainStack, key);
    if (OVRACacheResult* entry = expression->Find(hash, key, OVRAConstantExpression::MATCH_STORE)) {
        if (!entry->m_value) {
            entry->m_value = StoredValue(*this, value);
        } else if (!Agrees(entry->m_value, value)) {
            // The same context computed twice must give the same value.
            OVRA_INTERNAL_ERROR("OVRAQuery::AddValue");
        }
        return;
    }
    // Also for an empty cache, which a limit of 0 leaves behind a persistent lookup.
    BRNSmartPointer<OVRAElement> stored = StoredValue(*this, value);
    if (expression->MaxCacheSize(heuristic)) expression->PurgeCacheResult();
    OVRACacheResult entry;
    entry.m_hash = hash;
    entry.m_context = std::move(key);
    entry.m_value = std::move(stored);
    expression->Insert(heuristic, std::move(entry));
}
