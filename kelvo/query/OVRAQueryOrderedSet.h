// The entries of a query's two aggregate caches. An OVRAQueryOrderedSet is one entry of the
// rank cache: a rank by value sorts its set once and leaves the sorted order here, so that
// later ranks in the same set by the same expression in an equal context read the order
// instead of sorting again. A NestedAggregateCacheEntry is one entry of the
// nested-aggregate cache: the set an inner set expression gave over the tuples of an
// aggregate member's set.
//
// Both are keyed by the set, a program position and the context members the expression
// depends on with their hash (OVRAQuery::MatchAggregateCacheKey compares them). The query's
// most-recently-used lists own the entries; an entry holds its sets, order and members and
// keeps a plain pointer to its query, which it must not outlive. An entry is never
// changed once it is in a cache; answers made from it are copies.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "tuples/OVRATupleIndex.h"

class OVRAQuery;
class OVRASet;

//! An entry of the query's rank cache: the value-sorted order of a ranked set.
class OVRAQueryOrderedSet {
public:
    //! An entry with no key, for a rank that keeps its order outside the caches.
    OVRAQueryOrderedSet();
    //! The entry of `set` at `keyPosition` in the context `members` of hash `hash`; the
    //! order comes with the first rank.
    OVRAQueryOrderedSet(BRNSmartPointer<OVRASet> set, uint64_t keyPosition, uint32_t hash,
                        std::vector<BRNSmartPointer<OVRAMember>> members, OVRAQuery* query);
    ~OVRAQueryOrderedSet();
    OVRAQueryOrderedSet(const OVRAQueryOrderedSet&) = delete;
    OVRAQueryOrderedSet& operator=(const OVRAQueryOrderedSet&) = delete;

    //! The order the first rank sorted; null before it.
    const BRNSmartPointer<OVRATupleIndex>& GetIndex() const { return m_order; }
    //! Replaces the order the entry holds.
    void SetIndex(BRNSmartPointer<OVRATupleIndex> index) { m_order = std::move(index); }

    //! The position of the rank instruction the entry was made for.
    uint64_t GetKeyPosition() const { return m_keyPosition; }
    //! The hash of the context members.
    uint32_t GetHash() const { return static_cast<uint32_t>(m_hash); }
    //! The ranked set.
    const BRNSmartPointer<OVRASet>& GetSet() const { return m_set; }
    //! The context members the ordering expression depends on.
    const std::vector<BRNSmartPointer<OVRAMember>>& GetContextMembers() const { return m_members; }

    //! The rank of the one tuple of `tuple` by the entry's order, checked as the first rank
    //! checked its argument (not one tuple, or of other dimensions: reported, 0). An empty
    //! argument or set gives 0; an entry without its set, or with rows and no order, is the
    //! internal error.
    int GetRank(const BRNSmartPointer<OVRASet>& tuple);

private:
    uint64_t m_keyPosition = 0;
    uint64_t m_hash = 0;
    BRNSmartPointer<OVRATupleIndex> m_order;
    BRNSmartPointer<OVRASet> m_set;
    OVRAQuery* m_query = nullptr;
    std::vector<BRNSmartPointer<OVRAMember>> m_members;
};

//! An entry of the query's nested-aggregate cache: the nested set of an aggregate member's set.
class NestedAggregateCacheEntry {
public:
    //! The entry whose answer `nested` belongs to `set` at `keyPosition` in the context
    //! `members` of hash `hash`.
    NestedAggregateCacheEntry(OVRAQuery* query, BRNSmartPointer<OVRASet> set, BRNSmartPointer<OVRASet> nested,
                              uint64_t keyPosition, uint32_t hash, std::vector<BRNSmartPointer<OVRAMember>> members);
    ~NestedAggregateCacheEntry();
    NestedAggregateCacheEntry(const NestedAggregateCacheEntry&) = delete;
    NestedAggregateCacheEntry& operator=(const NestedAggregateCacheEntry&) = delete;

    //! The fragment position (or the constant expression's id) of the inner set expression.
    uint64_t GetKeyPosition() const { return m_keyPosition; }
    //! The hash of the context members.
    uint32_t GetHash() const { return m_hash; }
    //! The aggregate member's set.
    const BRNSmartPointer<OVRASet>& GetSet() const { return m_set; }
    //! The cached answer.
    const BRNSmartPointer<OVRASet>& GetNestedSet() const { return m_nested; }
    //! The context members the inner set expression depends on.
    const std::vector<BRNSmartPointer<OVRAMember>>& GetContextMembers() const { return m_members; }

    //! A new set of the query sharing the cached answer's tuple list, for the caller to change.
    BRNSmartPointer<OVRASet> CopyNestedSet() const;

private:
    OVRAQuery* m_query;
    BRNSmartPointer<OVRASet> m_set;
    BRNSmartPointer<OVRASet> m_nested;
    uint64_t m_keyPosition;
    uint32_t m_hash;
    std::vector<BRNSmartPointer<OVRAMember>> m_members;
};
