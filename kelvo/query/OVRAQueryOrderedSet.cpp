// The entries of the query's aggregate caches: the rank by a cached order, and the copy
// of a cached nested-aggregate set.
#include "query/OVRAQueryOrderedSet.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "tuples/OVRASet.h"

// --- the rank cache's entry -------------------------------------------------------------------------

OVRAQueryOrderedSet::OVRAQueryOrderedSet() = default;

OVRAQueryOrderedSet::OVRAQueryOrderedSet(BRNSmartPointer<OVRASet> set, uint64_t keyPosition, uint32_t hash,
                                         std::vector<BRNSmartPointer<OVRAMember>> members, OVRAQuery* query)
    : m_keyPosition(keyPosition), m_hash(hash), m_set(std::move(set)), m_query(query), m_members(std::move(members)) {}

OVRAQueryOrderedSet::~OVRAQueryOrderedSet() = default;

int OVRAQueryOrderedSet::GetRank(const BRNSmartPointer<OVRASet>& tuple) {
    if (!m_set) OVRA_INTERNAL_ERROR("OVRAQueryOrderedSet::GetRank");
    // The order of the first rank, read as that rank read it: its checks of the argument
    // come after the empty set's 0, as they did then.
    if (m_set->IsEmptySet()) return 0;
    if (!m_order) OVRA_INTERNAL_ERROR("OVRAQueryOrderedSet::GetRank");
    return static_cast<int>(m_set->RankInOrder(tuple, *m_order));
}

// --- the nested-aggregate cache's entry ------------------------------------------------------------

NestedAggregateCacheEntry::NestedAggregateCacheEntry(OVRAQuery* query, BRNSmartPointer<OVRASet> set,
                                                     BRNSmartPointer<OVRASet> nested, uint64_t keyPosition,
                                                     uint32_t hash, std::vector<BRNSmartPointer<OVRAMember>> members)
    : m_query(query),
      m_set(std::move(set)),
      m_nested(std::move(nested)),
      m_keyPosition(keyPosition),
      m_hash(hash),
      m_members(std::move(members)) {}

NestedAggregateCacheEntry::~NestedAggregateCacheEntry() = default;

BRNSmartPointer<OVRASet> NestedAggregateCacheEntry::CopyNestedSet() const {
    BRNSmartPointer<OVRASet> copy(BRN_GUARDED(new OVRASet(m_query, 0)));
    copy->DeepCopy(m_nested);
    return copy;
}
