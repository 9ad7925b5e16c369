// The value cache of a constant expression: its limits, the permanence rule, insertion and
// eviction, the matching of context members, and the aggregate members kept for adapters.
#include "eval/OVRAConstantExpression.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"

namespace {

//! Members of a key and an entry as a lookup compares them: null equals null, and two
//! members that are both not valid are equal.
bool SameForLookup(const BRNSmartPointer<OVRAMember>& a, const BRNSmartPointer<OVRAMember>& b) {
    if (!a || !b) return !a && !b;
    const bool aValid = a->IsValid() != 0;
    const bool bValid = b->IsValid() != 0;
    if (!aValid && !bValid) return true;
    return a->IsEqual(b) != 0;
}

//! Members as a store compares them: a null never matches, and a valid member never
//! matches one that is not.
bool SameForStore(const BRNSmartPointer<OVRAMember>& a, const BRNSmartPointer<OVRAMember>& b) {
    if (!a || !b) return false;
    const bool aValid = a->IsValid() != 0;
    const bool bValid = b->IsValid() != 0;
    if (aValid != bValid) return false;
    return !aValid || a->IsEqual(b) != 0;
}

}  // namespace

OVRAConstantExpression::OVRAConstantExpression(OVRAQuery* query, uint32_t id)
    : m_id(id), m_query(query), m_dimFlag(BRN_GUARDED(std::make_unique<OVRAQueryDimFlag>(query))) {}

uint32_t OVRAConstantExpression::BuildKey(const std::vector<BRNSmartPointer<OVRAMember>>& stack,
                                          std::vector<BRNSmartPointer<OVRAMember>>& key) {
    return m_query->BuildContextKey(*m_dimFlag, stack, key);
}

int OVRAConstantExpression::MaxCacheSize(int heuristic) const {
    // Inside a generate's heuristic, an expression may keep the large number of values
    // unless it depends on a unit the heuristic has no row count for.
    bool uncounted = heuristic == 0;
    const std::vector<OVRAQueryDimFlagDetail>& entries = m_dimFlag->Entries();
    for (uint32_t unit = 0; !uncounted && unit < entries.size(); ++unit)
        if (entries[unit].kind != DIM_FLAG_D && m_query->GetDimensionCount(unit) < 0) uncounted = true;
    const int32_t limit = uncounted ? m_query->GetValueCacheEntryLimit() : m_query->GetValueCacheSizeLimit();
    return m_cache.size() >= static_cast<uint32_t>(limit) ? 1 : 0;
}

void OVRAConstantExpression::InsertCacheResult(int heuristic, const OVRACacheResult* entry) {
    if (!entry) return;
    Insert(heuristic, BRN_GUARDED(OVRACacheResult(*entry)));
}

void OVRAConstantExpression::Insert(int heuristic, OVRACacheResult entry) {
    if (!m_query->IsExecuted() && m_persistentCache) {
        // Pinned for the life of the query, so never past the limit.
        if (MaxCacheSize(heuristic)) return;
        entry.m_permanent = 1;
    } else {
        entry.m_permanent = 0;
    }
    entry.m_recency = ++m_nextRecency;
    BRN_GUARDED(m_cache.push_front(std::move(entry)));
    try {
        m_byHash.emplace(m_cache.front().m_hash, m_cache.begin());
    } catch (...) {
        m_cache.pop_front();
        throw;
    }
}

int OVRAConstantExpression::PurgeCacheResult() {
    for (auto it = m_cache.end(); it != m_cache.begin();) {
        --it;
        if (it->m_permanent == 0) {
            Erase(it);
            return 1;
        }
    }
    return 0;
}

void OVRAConstantExpression::Erase(Entries::iterator it) {
    auto [first, last] = m_byHash.equal_range(it->m_hash);
    for (auto at = first; at != last; ++at)
        if (at->second == it) {
            m_byHash.erase(at);
            break;
        }
    m_cache.erase(it);
}

OVRACacheResult* OVRAConstantExpression::Find(uint32_t hash, const std::vector<BRNSmartPointer<OVRAMember>>& key,
                                              Match_e match) {
    OVRACacheResult* best = nullptr;
    auto [first, last] = m_byHash.equal_range(hash);
    for (auto at = first; at != last; ++at) {
        OVRACacheResult& entry = *at->second;
        if (best && entry.m_recency < best->m_recency) continue;
        // A shorter context cannot hold the key; a longer one matches on the key's positions.
        if (entry.m_context.size() < key.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < key.size(); ++i)
            same = match == MATCH_LOOKUP ? SameForLookup(key[i], entry.m_context[i])
                                         : SameForStore(key[i], entry.m_context[i]);
        if (same) best = &entry;
    }
    return best;
}

void OVRAConstantExpression::MoveToFront(OVRACacheResult* entry) {
    entry->m_recency = ++m_nextRecency;
    if (&m_cache.front() == entry) return;
    // The index leads to the node; splice keeps it, so the index stays valid.
    auto [first, last] = m_byHash.equal_range(entry->m_hash);
    for (auto at = first; at != last; ++at)
        if (&*at->second == entry) {
            m_cache.splice(m_cache.begin(), m_cache, at->second);
            return;
        }
}

uint32_t OVRAConstantExpression::GetLastContext() const {
    if (m_cache.empty()) OVRA_INTERNAL_ERROR("OVRAConstantExpression::GetLastContext");
    return m_cache.front().m_hash;
}

void OVRAConstantExpression::AddAggregateMember(BRNSmartPointer<OVRAMember> member) {
    BRN_GUARDED(m_aggregateMembers.insert_or_assign(GetLastContext(), std::move(member)));
}

BRNSmartPointer<OVRAMember> OVRAConstantExpression::FindAggregateMember() {
    auto it = m_aggregateMembers.find(GetLastContext());
    return it == m_aggregateMembers.end() ? nullptr : it->second;
}
