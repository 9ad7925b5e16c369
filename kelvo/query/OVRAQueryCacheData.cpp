// The query's set-cache data: what the cube model hands to it.
#include "query/OVRAQueryCacheData.h"

// The query caches no sets yet, so every descendant list finds nothing to merge into.
void OVRAQueryCacheData::MergeDescendantsToCache(BRNSmartPointer<OVRAMember>,
                                                 std::vector<BRNSmartPointer<OVRAMember>>&) {}
