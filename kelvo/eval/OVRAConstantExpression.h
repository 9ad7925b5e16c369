// OVRAConstantExpression: the value cache of one context-dependent sub-expression of a query
// program. The program wraps the expression's body between the operations that ask the
// cache (before the body) and fill it (after it); the cache keys each value by the members
// of the evaluation context on the units the expression depends on, as its dependency
// flags tell. The query owns its expressions; one thread uses them at a time.
//
// Entries form a most-recently-used list (the front is the most recent) with an index by
// context hash beside it, so a lookup compares members only for entries of equal hash and
// never walks the list. Among equal-hash entries that match, the one nearest the front
// answers, as a walk from the front would find it.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAElement.h"
#include "foundation/OVRAMember.h"
#include "query/OVRAQueryDimFlag.h"

class OVRAQuery;

//! One cached value.
struct OVRACacheResult {
    uint32_t m_hash = 0;                                //!< context hash of the entry
    std::vector<BRNSmartPointer<OVRAMember>> m_context;  //!< the key's members, in key order
    BRNSmartPointer<OVRAElement> m_value;               //!< null while no value is stored
    int m_permanent = 0;                                //!< 1: never purged
    uint64_t m_recency = 0;                             //!< greater is more recent; kept by the cache
};

//! The value cache of one constant expression.
class OVRAConstantExpression {
public:
    //! How a lookup compares a key member with an entry's.
    enum Match_e { MATCH_LOOKUP, MATCH_STORE };

    //! The expression `id` of `query`, with a fresh flag map and an empty cache.
    OVRAConstantExpression(OVRAQuery* query, uint32_t id);
    OVRAConstantExpression(const OVRAConstantExpression&) = delete;
    OVRAConstantExpression& operator=(const OVRAConstantExpression&) = delete;

    //! The id the program words name the expression by.
    uint32_t GetID() const { return m_id; }
    //! The expression's dependency flags.
    OVRAQueryDimFlag* GetDimFlag() { return m_dimFlag.get(); }
    //! Non-zero: entries made before the query is executed are permanent.
    void SetPersistentCache(int persistent) { m_persistentCache = persistent; }
    //! The flags of unit `index`.
    OVRAQueryDimFlagDetail GetFlag(uint32_t index) const { return m_dimFlag->GetEntry(index); }
    //! The context key of this expression over `stack` into `key`; answers its hash.
    uint32_t BuildKey(const std::vector<BRNSmartPointer<OVRAMember>>& stack,
                      std::vector<BRNSmartPointer<OVRAMember>>& key);
    //! 1 when the cache is full for a call with `heuristic`, else 0.
    int MaxCacheSize(int heuristic) const;
    //! Inserts a copy of `entry` at the front by the permanence rule; null does nothing.
    void InsertCacheResult(int heuristic, const OVRACacheResult* entry);
    //! Removes the least recently used entry that is not permanent: 1 when one was removed.
    int PurgeCacheResult();
    //! Records `member` for the context of the front entry, replacing an earlier one.
    void AddAggregateMember(BRNSmartPointer<OVRAMember> member);
    //! The member recorded for the context of the front entry; null when none.
    BRNSmartPointer<OVRAMember> FindAggregateMember();

    // --- for the query's lookups and stores ---------------------------------------------------
    //! The entry nearest the front whose hash is `hash` and whose members match `key`; null when none.
    OVRACacheResult* Find(uint32_t hash, const std::vector<BRNSmartPointer<OVRAMember>>& key, Match_e match);
    //! Makes `entry` the most recently used.
    void MoveToFront(OVRACacheResult* entry);
    //! Inserts `entry` at the front by the permanence rule.
    void Insert(int heuristic, OVRACacheResult entry);
    //! The entries, most recently used first.
    const std::list<OVRACacheResult>& GetCache() const { return m_cache; }
    //! Lookup statistics.
    uint32_t GetCalls() const { return m_calls; }
    uint32_t GetHits() const { return m_hits; }
    uint32_t GetMisses() const { return m_misses; }
    void CountCall() { ++m_calls; }
    void CountHit() { ++m_hits; }
    void CountMiss() { ++m_misses; }

private:
    using Entries = std::list<OVRACacheResult>;

    //! The hash of the front entry; an empty cache is the internal error.
    uint32_t GetLastContext() const;
    //! Unlinks `it` from the list and the index.
    void Erase(Entries::iterator it);

    uint32_t m_id;
    OVRAQuery* m_query;
    std::unique_ptr<OVRAQueryDimFlag> m_dimFlag;
    Entries m_cache;
    std::unordered_multimap<uint32_t, Entries::iterator> m_byHash;
    uint64_t m_nextRecency = 0;
    int m_persistentCache = 0;
    uint32_t m_calls = 0;
    uint32_t m_hits = 0;
    uint32_t m_misses = 0;
    std::map<uint32_t, BRNSmartPointer<OVRAMember>> m_aggregateMembers;  //!< by context hash alone
};
