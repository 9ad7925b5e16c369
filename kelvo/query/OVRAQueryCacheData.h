// OVRAQueryCacheData: the query's set-cache data. While a query evaluates, the sets it is
// working through are kept on a stack so that sets computed earlier in the same query can
// be reused; the cube model tells it of every descendant list it builds, so that a
// repeated descendant set of the same member can come from the cache.
//
// The query holds one as part of itself. Until the query caches sets, there is nothing
// to merge a list into, and the merge leaves everything as it was.
#pragma once

#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"

//! The set-cache data of one query.
class OVRAQueryCacheData {
public:
    //! Merges `list`, the descendants of `member` just built, into the cached sets; nothing
    //! when the list is empty or no set is cached. The list is left as it is.
    void MergeDescendantsToCache(BRNSmartPointer<OVRAMember> member, std::vector<BRNSmartPointer<OVRAMember>>& list);
};
