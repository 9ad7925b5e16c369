// OVRAQueryCacheData: the query's set-cache data. While a query evaluates, the sets it is
// working through are kept on stacks: the set cache holds each set whose tuples are being
// evaluated (an ordering, a filter, an aggregation), so that sets computed earlier in the
// same query can be reused, and the set stack holds the sets a generate walks. The cube
// model tells it of every descendant list it builds, so that a repeated descendant set of
// the same member can come from the cache.
//
// The query holds one as part of itself. Every push is matched by one pop; the set
// operations pop through guards, so an exception leaves both stacks as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"

class OVRASet;

//! The set-cache data of one query.
class OVRAQueryCacheData {
public:
    OVRAQueryCacheData();
    ~OVRAQueryCacheData();
    OVRAQueryCacheData(const OVRAQueryCacheData&) = delete;
    OVRAQueryCacheData& operator=(const OVRAQueryCacheData&) = delete;

    //! Merges `list`, the descendants of `member` just built, into the cached sets; nothing
    //! when the list is empty or no set is cached. The list is left as it is.
    void MergeDescendantsToCache(BRNSmartPointer<OVRAMember> member, std::vector<BRNSmartPointer<OVRAMember>>& list);

    //! Makes `set` known to the set cache while its tuples are evaluated.
    void PushCache(BRNSmartPointer<OVRASet> set);
    //! Forgets the set pushed last; an empty cache stack is the internal error.
    void PopCache();
    //! The number of sets on the set cache.
    uint32_t CachedSetCount() const { return static_cast<uint32_t>(m_cachedSets.size()); }

    //! Puts `set` on the set stack of a generate.
    void PushSet(BRNSmartPointer<OVRASet> set);
    //! Removes the set pushed last; an empty set stack is the internal error.
    void PopSet();
    //! The number of sets on the set stack.
    uint32_t SetStackDepth() const { return static_cast<uint32_t>(m_setStack.size()); }

private:
    std::vector<BRNSmartPointer<OVRASet>> m_cachedSets;
    std::vector<BRNSmartPointer<OVRASet>> m_setStack;
};
