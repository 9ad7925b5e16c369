// OVRAQueryCacheData: what a query tells an adapter's cell cache. An adapter that fetches
// many cells in one request declares a cache (OVRAQuery::HasCache); before the toolkit asks
// it for one stored cell after another, it announces the block those cells lie in: a list
// of sets, each over one or more dimensions, crossed with one member of every other
// dimension. This object decides which block to announce.
//
// Set functions that evaluate an expression per tuple push their set (PushCache) while
// they run, generates push the set they walk (PushSet); each such push leaves cache
// entries, shaped so that the block covers the cells evaluation will ask for (a crossjoin
// split into its factors, the default members' tuple added, calculated members widened by
// the stored members the request names). For a cell outside the block announced last, the
// newest entries that bring dimensions of their own and hold the cell's members become the
// next block. Everything stacked or announced is a copy, so sets filtered in place later do
// not change it.
//
// With the default HasCache (0) every operation but GetContext and MergeDescendantsToCache
// returns at once and keeps nothing. The query holds one as part of itself; one thread at
// a time uses it, as it does the query.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"

class OVRAQuery;
class OVRASet;
class OVRATupleRef;

//! What an adapter keeps beside a calculated member's value in its own cache; the toolkit
//! only hands the pointer from ProviderCacheGet to ProviderCachePut.
class OVRAProviderCacheData;

//! One entry of the set cache: a set that may join an announced block.
struct OVRACacheEntry {
    BRNSmartPointer<OVRASet> set;  //!< the shaped set
    uint32_t fresh = 1;            //!< 0 once announced while it was the newest entry
};

//! The set-cache data of one query.
class OVRAQueryCacheData {
public:
    //! The cache data of `query`, which owns it.
    explicit OVRAQueryCacheData(OVRAQuery* query);
    ~OVRAQueryCacheData();
    OVRAQueryCacheData(const OVRAQueryCacheData&) = delete;
    OVRAQueryCacheData& operator=(const OVRAQueryCacheData&) = delete;

    // --- the nesting of set functions ------------------------------------------------------
    //! Stacks a copy of `set`, which a generate walks; an empty set instead when `set` is a
    //! one-dimensional subset of the one-dimensional set stacked last.
    void PushSet(BRNSmartPointer<OVRASet> set);
    //! Removes the set stacked last; an empty stack is the internal error.
    void PopSet();
    //! Adds the entries of `set`, whose tuples are about to be evaluated, after those of
    //! every stacked set that brings dimensions of its own.
    void PushCache(BRNSmartPointer<OVRASet> set);
    //! Removes the entries the matching PushCache added.
    void PopCache();
    //! Forgets every stacked set, entry and announced block, as a new request begins.
    void Clear();

    // --- announcements -----------------------------------------------------------------------
    //! Announces the block of the query's current cell to the adapter unless the cell lies in
    //! the block announced last.
    void SetCache();
    //! The block announced last for the adapter: a cursor at the first row of each of its
    //! non-empty sets, their row counts and the members of the other dimensions.
    void GetContext(std::vector<BRNSmartPointer<OVRATupleRef>>& cursors, std::vector<uint32_t>& sizes,
                    std::vector<BRNSmartPointer<OVRAMember>>& dimLine);
    //! Merges `descendants` of `member`, just listed, into the one-dimensional set stacked
    //! last when it is on the member's dimension and holds the member or ancestors of all of
    //! them; the list is left as it is.
    void MergeDescendantsToCache(BRNSmartPointer<OVRAMember> member,
                                 std::vector<BRNSmartPointer<OVRAMember>>& descendants);

    // --- reading the state -------------------------------------------------------------------
    //! The number of PushCache calls not yet popped.
    uint32_t CachedSetCount() const { return static_cast<uint32_t>(m_pushCounts.size()); }
    //! The number of sets on the set stack.
    uint32_t SetStackDepth() const { return static_cast<uint32_t>(m_setStack.size()); }
    //! The sets on the set stack, innermost last.
    const std::vector<BRNSmartPointer<OVRASet>>& GetSetStack() const { return m_setStack; }
    //! The cache entries, newest last.
    const std::vector<OVRACacheEntry>& GetEntries() const { return m_entries; }
    //! The PushCache calls not yet matched by PopCache; handed to the adapter with each block.
    uint32_t GetDepth() const { return m_depth; }

private:
    //! Appends the shaped parts of `set` as fresh entries; answers how many.
    uint32_t NewCache(const BRNSmartPointer<OVRASet>& set);
    //! Appends to `out` the sets that stand for `set` in the cache (at least one).
    void OptimizeCachedSet(const BRNSmartPointer<OVRASet>& set, std::vector<BRNSmartPointer<OVRASet>>& out);
    //! `set`, or a union that puts the tuples of default members before it.
    BRNSmartPointer<OVRASet> AddDefaultMemberToSet(const BRNSmartPointer<OVRASet>& set);
    //! 1 when the first tuple of `set` holds a member of a non-default hierarchy; 0 otherwise
    //! and for an empty set.
    int NonDefaultHierarchySet(const BRNSmartPointer<OVRASet>& set);
    //! Gives the dimension of index `index` the place `position` in the announced block's
    //! tuple; an index beyond the query's dimensions is the internal error.
    void Position(uint32_t index, uint32_t position);

    OVRAQuery* m_query;
    std::vector<BRNSmartPointer<OVRASet>> m_cacheSets;       //!< the sets of the block announced last
    std::vector<BRNSmartPointer<OVRAMember>> m_cacheDimLine;  //!< its members of the other dimensions
    std::vector<uint32_t> m_cacheStarts;                      //!< first row of each set (always 0)
    std::vector<uint32_t> m_cacheSizes;                       //!< row count of each set
    std::vector<uint32_t> m_dimPositions;  //!< per dimension index, its place in the block's tuple
    std::vector<BRNSmartPointer<OVRAMember>> m_probe;  //!< one slot per place of the block; FindQuery's
    uint32_t m_depth = 0;
    std::vector<BRNSmartPointer<OVRASet>> m_setStack;
    std::vector<uint32_t> m_pushCounts;  //!< per open PushCache, the entries it added
    std::vector<OVRACacheEntry> m_entries;
    std::vector<uint8_t> m_dimensionMarks;  //!< PushCache's dimensions taken, per dimension index
};
