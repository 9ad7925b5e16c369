// The aggregation, count and rank operations of the program, with the two caches that keep
// their costly answers: the nested-aggregate sets (operation 135) and the orders of ranks by
// an expression (operation 75).
//
// The set algebra does the work: it aggregates, sorts and builds nested sets, running the
// inline fragment once per tuple; these operations pick the kind, the short-cut word and
// the set to run over, then skip the fragment. Both caches are most-recently-used lists of
// the query keyed by the set, a program position and the members of the context that the
// fragment depends on; every answer is computed or copied so that the caller may change it
// and the cache stays as it was. A capacity of 0 keeps nothing and answers the same.
#include <climits>
#include <memory>

#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"

namespace {

//! Whether a cached entry's key (set, position, hash, members) matches the one asked for.
//! The cheap parts go first: position and hash, then the members, then the sets, where two
//! sets sharing one tuple list are equal without a walk.
template <class Entry>
int MatchesKey(Entry& entry, const BRNSmartPointer<OVRASet>& set, uint64_t keyPosition, int hash,
               const std::vector<BRNSmartPointer<OVRAMember>>& members) {
    if (entry.GetKeyPosition() != keyPosition || entry.GetHash() != static_cast<uint32_t>(hash)) return 0;
    const std::vector<BRNSmartPointer<OVRAMember>>& own = entry.GetContextMembers();
    // Every member asked for must be compared; an entry with more members may still match.
    if (own.size() < members.size()) return 0;
    for (size_t i = 0; i < members.size(); ++i) {
        const BRNSmartPointer<OVRAMember>& given = members[i];
        const BRNSmartPointer<OVRAMember>& cached = own[i];
        if (!given && !cached) continue;
        if (!given || !cached) return 0;
        if (!given->IsValid() && !cached->IsValid()) continue;
        if (!given->IsEqual(cached)) return 0;
    }
    const BRNSmartPointer<OVRASet>& kept = entry.GetSet();
    if (!kept || !set) return 0;
    if (kept.get() == set.get()) return 1;
    if (kept->TupleList() && kept->TupleList().get() == set->TupleList().get()) return 1;
    return kept->IsEqual(set) ? 1 : 0;
}

//! `cache`, made with room for `capacity` entries the first time it is asked for.
template <class Entry>
OVRACircularList<Entry>& MadeOnDemand(std::unique_ptr<OVRACircularList<Entry>>& cache, int32_t capacity) {
    if (!cache) cache = BRN_GUARDED(std::make_unique<OVRACircularList<Entry>>(static_cast<uint32_t>(capacity)));
    return *cache;
}

}  // namespace

// --- the dispatch -----------------------------------------------------------------------------------

std::optional<uint64_t> OVRAQuery::ApplyAggregateOperation(uint32_t code, uint64_t position, int shortCut, int) {
    switch (code) {
        case OP_aggregate:
        case OP_avg:
        case OP_max:
        case OP_min:
        case OP_stddev:
        case OP_var:
        case OP_median:
        case OP_sum:
            // The codes follow the kinds 0 to 7 in order.
            return ApplyAggregation(static_cast<aggregateOp_e>(code - OP_aggregate), position, shortCut);
        case OP_count: return ApplyCount(position, shortCut);
        case OP_rank: return ApplyRank(position);
        case OP_queryAggregate: return ApplyQueryAggregate(position);
        default: return std::nullopt;
    }
}

// --- the operations ---------------------------------------------------------------------------------

uint64_t OVRAQuery::ApplyAggregation(aggregateOp_e kind, uint64_t position, int shortCut) {
    const int cut = ShortCutWord(position, shortCut);
    const uint32_t length = Operand(position + 1);
    const uint64_t fragment = position + 2;
    BRNSmartPointer<OVRASet> set = PopSet();
    Push(BRNSmartPointer<OVRAElement>(set->AggregateSet(kind, fragment, cut)), 0);
    return fragment + length;
}

uint64_t OVRAQuery::ApplyCount(uint64_t position, int shortCut) {
    const uint32_t mode = Operand(position);
    const int cut = ShortCutWord(position + 1, shortCut);
    const uint32_t length = Operand(position + 2);
    const uint64_t fragment = position + 3;
    BRNSmartPointer<OVRASet> set = PopSet();
    BRNSmartPointer<OVRAResult> count;
    if (mode != 1) {
        count = set->AggregateSet(AGGREGATE_COUNT_NUMERIC, fragment, cut);
    } else if (FindLastAggregateInContext(set)) {
        count = set->AggregateSet(AGGREGATE_COUNT_TUPLES, fragment, cut);
    } else {
        // Outside an aggregate the tuples are counted without running the fragment.
        const uint32_t rows = set->GetRowCount();
        if (rows > static_cast<uint32_t>(INT_MAX))
            count = BRN_GUARDED(new OVRANumericResult(m_connection, static_cast<double>(rows)));
        else
            count = AllocateNumericResult(static_cast<int>(rows), 0);
    }
    Push(BRNSmartPointer<OVRAElement>(count), 0);
    return fragment + length;
}

uint64_t OVRAQuery::ApplyRank(uint64_t position) {
    const uint32_t length = Operand(position);
    BRNSmartPointer<OVRASet> set = PopSet();
    BRNSmartPointer<OVRASet> tuple = PopSet();
    // The instruction's own position (its operation code) keys the ordered-set cache.
    const int rank = length > 0 ? GetRankInOrderedSet(set, position - 1, position + 1, tuple)
                                : static_cast<int>(set->RankSet(tuple));
    Push(BRNSmartPointer<OVRAElement>(AllocateNumericResult(rank, 0)), 0);
    return position + 1 + length;
}

uint64_t OVRAQuery::ApplyQueryAggregate(uint64_t position) {
    const uint32_t length = Operand(position);
    const uint64_t fragment = position + 1;
    const BRNSmartPointer<OVRAAggregateMember> aggregate = FindLastAggregateInContext(BRNSmartPointer<OVRASet>());
    BRNSmartPointer<OVRASet> result;
    if (aggregate) {
        BRNSmartPointer<OVRASet> set = aggregate->GetSet();
        if (!set) OVRA_INTERNAL_ERROR("OVRAQuery::Apply: an aggregate member without a set");
        result = GetNestedAggregateSet(std::move(set), fragment);
    } else {
        result = EvaluateSet(fragment, 0, 0);
    }
    Push(BRNSmartPointer<OVRAElement>(result), 0);
    return fragment + length;
}

// --- the caches -------------------------------------------------------------------------------------

OVRACircularList<NestedAggregateCacheEntry>& OVRAQuery::NestedAggregateCache() {
    return MadeOnDemand(m_nestedAggregateCache, m_maxAggregateCache);
}

OVRACircularList<OVRAQueryOrderedSet>& OVRAQuery::OrderedSetCache() {
    return MadeOnDemand(m_orderedSetCache, m_maxAggregateCache);
}

int OVRAQuery::MatchAggregateCacheKey(NestedAggregateCacheEntry* entry, BRNSmartPointer<OVRASet> set,
                                      uint64_t keyPosition, int hash,
                                      const std::vector<BRNSmartPointer<OVRAMember>>& members) {
    return MatchesKey(*entry, set, keyPosition, hash, members);
}

int OVRAQuery::MatchAggregateCacheKey(OVRAQueryOrderedSet* entry, BRNSmartPointer<OVRASet> set, uint64_t keyPosition,
                                      int hash, const std::vector<BRNSmartPointer<OVRAMember>>& members) {
    return MatchesKey(*entry, set, keyPosition, hash, members);
}

BRNSmartPointer<OVRASet> OVRAQuery::GetNestedAggregateSet(BRNSmartPointer<OVRASet> set, uint64_t position) {
    std::vector<BRNSmartPointer<OVRAMember>> members;
    const int hash = static_cast<int>(BuildContextKey(position, members));
    // A cached constant expression is known by its id wherever its code stands.
    const int id = IsConstantExpression(position);
    const uint64_t keyPosition = id > 0 ? static_cast<uint64_t>(id) : position;
    OVRACircularList<NestedAggregateCacheEntry>& cache = NestedAggregateCache();
    if (NestedAggregateCacheEntry* hit = cache.FindAndMoveToFront([&](NestedAggregateCacheEntry& entry) {
            return MatchAggregateCacheKey(&entry, set, keyPosition, hash, members) != 0;
        }))
        return hit->CopyNestedSet();

    BRNSmartPointer<OVRASet> nested = set->NestedAggregateSet(position);
    if (!nested) OVRA_INTERNAL_ERROR("OVRAQuery::GetNestedAggregateSet");
    auto entry = BRN_GUARDED(std::make_unique<NestedAggregateCacheEntry>(this, std::move(set), std::move(nested),
                                                                         keyPosition, static_cast<uint32_t>(hash),
                                                                         std::move(members)));
    // The answer is made before the entry goes in: the list may evict it at once.
    BRNSmartPointer<OVRASet> answer = entry->CopyNestedSet();
    cache.InsertFront(std::move(entry));
    return answer;
}

int OVRAQuery::GetRankInOrderedSet(BRNSmartPointer<OVRASet> set, uint64_t instruction, uint64_t position,
                                   const BRNSmartPointer<OVRASet>& tuple) {
    std::vector<BRNSmartPointer<OVRAMember>> members;
    const int hash = static_cast<int>(BuildContextKey(position, members));
    OVRACircularList<OVRAQueryOrderedSet>& cache = OrderedSetCache();
    if (OVRAQueryOrderedSet* hit = cache.FindAndMoveToFront([&](OVRAQueryOrderedSet& entry) {
            return MatchAggregateCacheKey(&entry, set, instruction, hash, members) != 0;
        }))
        return hit->GetRank(tuple);

    auto entry = BRN_GUARDED(std::make_unique<OVRAQueryOrderedSet>(set, instruction, static_cast<uint32_t>(hash),
                                                                   std::move(members), this));
    const int rank = static_cast<int>(set->NormalRankSet(tuple, position, entry.get()));
    cache.InsertFront(std::move(entry));
    return rank;
}
