// The query's set-cache data: the set cache and set stack the set operations keep their
// sets on while they evaluate, and what the cube model hands to it.
#include "query/OVRAQueryCacheData.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "tuples/OVRASet.h"

OVRAQueryCacheData::OVRAQueryCacheData() = default;

OVRAQueryCacheData::~OVRAQueryCacheData() = default;

// No cached set is ever merged into yet, so every descendant list finds nothing to merge into.
void OVRAQueryCacheData::MergeDescendantsToCache(BRNSmartPointer<OVRAMember>,
                                                 std::vector<BRNSmartPointer<OVRAMember>>&) {}

void OVRAQueryCacheData::PushCache(BRNSmartPointer<OVRASet> set) {
    BRN_GUARDED(m_cachedSets.push_back(std::move(set)));
}

void OVRAQueryCacheData::PopCache() {
    if (m_cachedSets.empty()) OVRA_INTERNAL_ERROR("OVRAQueryCacheData::PopCache");
    m_cachedSets.pop_back();
}

void OVRAQueryCacheData::PushSet(BRNSmartPointer<OVRASet> set) {
    BRN_GUARDED(m_setStack.push_back(std::move(set)));
}

void OVRAQueryCacheData::PopSet() {
    if (m_setStack.empty()) OVRA_INTERNAL_ERROR("OVRAQueryCacheData::PopSet");
    m_setStack.pop_back();
}
