// The query's set-cache data: the set stack of generates, the cache entries of set
// functions with the count each push added, and the choice and announcement of the block
// of cells around the current cell. The shaping of a set into entries and the merge of
// listed descendants are in OVRAQueryCacheShaping.cpp.
#include "query/OVRAQueryCacheData.h"

#include <algorithm>
#include <set>

#include "core/BRNThrowable.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "query/OVRATimer.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

// Keeps a stack of walked sets beside a stack of cache entries and builds from the newest entries
// the block handed to the query's adapter. PushSet merely records a set; PushCache turns the
// stacked sets and its own set into entries through NewCache. SetCache later reads the entries
// from the newest back and leaves its choice in members that its next call passes to FindQuery and
// that GetContext copies out. Pushes and pops must nest, since a pop takes off whatever was pushed
// last.
OVRAQueryCacheData::OVRAQueryCacheData(OVRAQuery* query) : m_query(query) {}

OVRAQueryCacheData::~OVRAQueryCacheData() { m_query = nullptr; }

// --- the nesting of set functions -------------------------------------------------------------

void OVRAQueryCacheData::PushSet(BRNSmartPointer<OVRASet> set) {
    if (!m_query->HasCache()) return;
    BRNSmartPointer<OVRASet> stacked(BRN_GUARDED(new OVRASet(m_query, 0)));
    const bool inTop = !m_setStack.empty() && !m_setStack.back()->IsEmptySet() && !set->IsEmptySet() &&
                       m_setStack.back()->GetTupleSize() == 1 && set->GetTupleSize() == 1 &&
                       m_setStack.back()->IsSubset(set);
    // Walking a subset of the set already walked brings no cell of its own.
    if (!inTop) stacked->DeepCopy(set);
    BRN_GUARDED(m_setStack.push_back(std::move(stacked)));
}

void OVRAQueryCacheData::PopSet() {
    if (!m_query->HasCache()) return;
    if (m_setStack.empty()) OVRA_INTERNAL_ERROR("OVRAQueryCacheData::PopSet");
    m_setStack.pop_back();
}

void OVRAQueryCacheData::PushCache(BRNSmartPointer<OVRASet> set) {
    if (!m_query->HasCache()) return;
    // Room for the count is made before any entry is added.
    OVRAReserveOneMore(m_pushCounts);
    // Entries added before a failure are dropped again, so a push adds all or nothing.
    const size_t before = m_entries.size();
    try {
        uint32_t count = 0;
        if (!m_setStack.empty()) {
            BRN_GUARDED(m_dimensionMarks.assign(m_query->GetDimensionCount(), 0));
            const auto mark = [&](const BRNSmartPointer<OVRADimension>& dimension) {
                const uint32_t index = m_query->GetDimensionIndex(dimension);
                if (index >= m_dimensionMarks.size()) OVRA_INTERNAL_ERROR("OVRAQueryCacheData::PushCache");
                const bool taken = m_dimensionMarks[index] != 0;
                m_dimensionMarks[index] = 1;
                return taken;
            };
            // The pushed set claims its dimensions first, so a stacked set sharing one of them
            // adds no entries.
            for (const BRNSmartPointer<OVRADimension>& dimension : set->GetDimensionList()) mark(dimension);
            // Going from the innermost set outwards lets the inner one win a dimension. With Time
            // stacked, then Product, and a push over Measures, the entries become Product, Time,
            // Measures.
            for (size_t i = m_setStack.size(); i-- > 0;) {
                const BRNSmartPointer<OVRASet>& stacked = m_setStack[i];
                if (stacked->IsEmptySet()) continue;
                bool free = true;
                for (const BRNSmartPointer<OVRADimension>& dimension : stacked->GetDimensionList())
                    if (mark(dimension)) {
                        free = false;
                        break;
                    }
                if (free) count += NewCache(stacked);
            }
        }
        // The pushed set goes in last, which makes its final part the newest entry, the one
        // SetCache looks at first.
        count += NewCache(set);
        m_pushCounts.push_back(count);
    } catch (...) {
        m_entries.resize(before);
        throw;
    }
    // Raised after the try block, so a failed push leaves the depth as it was.
    ++m_depth;
}

void OVRAQueryCacheData::PopCache() {
    if (!m_query->HasCache()) return;
    --m_depth;
    if (m_pushCounts.empty()) return;
    const size_t count = std::min<size_t>(m_pushCounts.back(), m_entries.size());
    // The count covers the stacked sets' entries as well: if a push added 2 for them and 1 for its
    // own set, 3 go here.
    m_entries.resize(m_entries.size() - count);
    m_pushCounts.pop_back();
}

// Entries and their counts must go together, because PopCache trims the one by the other. The
// dimension marks can stay, as PushCache refills them before use.
void OVRAQueryCacheData::Clear() {
    m_cacheSets.clear();
    m_cacheDimLine.clear();
    m_cacheStarts.clear();
    m_cacheSizes.clear();
    m_dimPositions.clear();
    m_probe.clear();
    m_depth = 0;
    m_setStack.clear();
    m_pushCounts.clear();
    m_entries.clear();
}

uint32_t OVRAQueryCacheData::NewCache(const BRNSmartPointer<OVRASet>& set) {
    std::vector<BRNSmartPointer<OVRASet>> parts;
    OptimizeCachedSet(set, parts);
    if (parts.empty()) OVRA_INTERNAL_ERROR("OVRAQueryCacheData::NewCache");
    // One set may yield several parts; a crossjoin split into two factors adds two entries and
    // answers 2.
    OVRAReserveFor(m_entries, m_entries.size() + parts.size());
    for (BRNSmartPointer<OVRASet>& part : parts) m_entries.push_back(OVRACacheEntry{std::move(part), 1});
    return static_cast<uint32_t>(parts.size());
}

// --- announcements ---------------------------------------------------------------------------------

void OVRAQueryCacheData::Position(uint32_t index, uint32_t position) {
    if (index >= m_dimPositions.size()) OVRA_INTERNAL_ERROR("OVRAQueryCacheData::SetCache");
    m_dimPositions[index] = position;
}

void OVRAQueryCacheData::SetCache() {
    if (!m_query->HasCache()) return;
    // The previous block is still intact here, and a cell inside it needs no new announcement.
    if (m_query->FindQuery(m_cacheSets, m_cacheDimLine, m_dimPositions, m_probe)) return;

    m_cacheSets.clear();
    m_cacheStarts.clear();
    m_cacheSizes.clear();
    m_cacheDimLine.clear();
    m_probe.clear();
    const uint32_t dimensions = m_query->GetDimensionCount();
    // The dimension count serves as "no place yet": with 5 dimensions the places run from 0 to 4,
    // so 5 cannot be a real one.
    BRN_GUARDED(m_dimPositions.assign(dimensions, dimensions));
    uint32_t position = 0;
    std::set<uint32_t> domains;
    // The walk ends at the first spent entry, so whatever lies beneath it stays out of the block.
    for (size_t i = m_entries.size(); i-- > 0 && m_entries[i].fresh;) {
        OVRACacheEntry& entry = m_entries[i];
        if (!m_query->CheckCacheDomains(entry.set, domains)) continue;
        BRNSmartPointer<OVRASet> copy(BRN_GUARDED(new OVRASet(m_query, 0)));
        copy->DeepCopy(entry.set);
        BRN_GUARDED(m_cacheSets.push_back(copy));
        BRN_GUARDED(m_cacheStarts.push_back(0));
        BRN_GUARDED(m_cacheSizes.push_back(copy->GetRowCount()));
        for (const BRNSmartPointer<OVRADimension>& dimension : copy->GetDimensionList())
            Position(m_query->GetDimensionIndex(dimension), position++);
        // Older entries stay fresh even when announced. With A below B and both announced, B is
        // spent and blocks further walks; once B is popped, A is the newest and can be announced
        // again.
        if (i + 1 == m_entries.size()) entry.fresh = 0;
    }
    // The old block is already forgotten at this point, and the adapter is told nothing.
    if (m_cacheSets.empty()) return;

    m_query->GetCacheDimLine(m_cacheSets, m_cacheDimLine);
    for (const BRNSmartPointer<OVRAMember>& member : m_cacheDimLine)
        Position(m_query->GetDimensionIndex(member->Dimension()), position++);
    // By now the places of sets and single members are both counted: sets over 2 and 1 dimensions
    // take 0 to 2, two remaining members take 3 and 4, giving 5 slots.
    BRN_GUARDED(m_probe.resize(position));
    std::vector<BRNSmartPointer<OVRAMember>> extra;
    const OVRATimer::Scope timed(m_query, OVRATimer::SET_CACHE);
    m_query->SetCache(m_depth, m_cacheSets, m_cacheStarts, m_cacheSizes, m_cacheDimLine, extra);
}

void OVRAQueryCacheData::GetContext(std::vector<BRNSmartPointer<OVRATupleRef>>& cursors, std::vector<uint32_t>& sizes,
                                    std::vector<BRNSmartPointer<OVRAMember>>& dimLine) {
    cursors.clear();
    sizes.clear();
    dimLine.clear();
    for (const BRNSmartPointer<OVRASet>& set : m_cacheSets) {
        // An empty set has no row 0 to put a cursor on.
        if (set->IsEmptySet()) continue;
        BRNSmartPointer<OVRATupleRef> cursor = set->Goto(0);
        if (!cursor || !cursor->IsValid()) OVRA_INTERNAL_ERROR("OVRAQueryCacheData::GetContext");
        BRN_GUARDED(cursors.push_back(std::move(cursor)));
    }
    BRN_GUARDED(sizes = m_cacheSizes);
    BRN_GUARDED(dimLine = m_cacheDimLine);
}
