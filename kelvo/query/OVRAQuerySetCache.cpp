// What the query does for an adapter's cell cache: the announcement of a block of cells in
// its three forms and of the projected edges, the test whether the current cell lies in the block announced last, the
// test whether a set may join the block being built, the dimension line that completes a
// block, the expression-cache heuristics of generates, and the dimensions whose default
// members the request names.
//
// FindQuery runs for every stored cell: it marks the cell's dimensions in a vector by
// dimension index and searches each announced set through the set's index, so its cost is
// O(d) plus one indexed search per set, and it allocates nothing once its vectors are sized.
#include <algorithm>
#include <utility>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "query/OVRATimer.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

// --- announcements ------------------------------------------------------------------------------------

void OVRAQuery::SetCache(std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                         std::vector<uint32_t>& sizes) {
    std::vector<BRNSmartPointer<OVRAMember>> dimLine;
    GetCacheDimLine(sets, dimLine);
    std::vector<BRNSmartPointer<OVRAMember>> extra;
    const OVRATimer::Scope timed(this, OVRATimer::SET_CACHE);
    SetCache(0, sets, starts, sizes, dimLine, extra);
}

void OVRAQuery::SetCache(uint32_t depth, std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                         std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                         std::vector<BRNSmartPointer<OVRAMember>>& extra) {
    std::vector<BRNSmartPointer<OVRATupleRef>> cursors;
    for (size_t i = 0; i < sets.size(); ++i) {
        if (sets[i]->IsEmptySet()) return;
        BRNSmartPointer<OVRATupleRef> cursor = sets[i]->Goto(starts[i]);
        if (!cursor || !cursor->IsValid()) OVRA_INTERNAL_ERROR("OVRAQuery::SetCache");
        BRN_GUARDED(cursors.push_back(std::move(cursor)));
    }
    SetCache(depth, cursors, sizes, dimLine, extra);
}

void OVRAQuery::SetCache(uint32_t, std::vector<BRNSmartPointer<OVRATupleRef>>&, std::vector<uint32_t>&,
                         std::vector<BRNSmartPointer<OVRAMember>>&, std::vector<BRNSmartPointer<OVRAMember>>&) {
    OVRA_INTERNAL_ERROR("OVRAQuery::SetCache");
}

void OVRAQuery::GetCacheDimLine(std::vector<BRNSmartPointer<OVRASet>>& sets,
                                std::vector<BRNSmartPointer<OVRAMember>>& dimLine) {
    std::vector<BRNSmartPointer<OVRADimension>> covered;
    for (const BRNSmartPointer<OVRASet>& set : sets)
        for (const BRNSmartPointer<OVRADimension>& dimension : set->GetDimensionList())
            BRN_GUARDED(covered.push_back(dimension));
    const size_t first = dimLine.size();
    const auto visit = [&](const BRNSmartPointer<OVRAMember>& member) {
        const BRNSmartPointer<OVRADimension> dimension = member->Dimension();
        for (const BRNSmartPointer<OVRADimension>& known : covered)
            if (dimension->IsEqual(known)) return;
        for (size_t i = first; i < dimLine.size(); ++i)
            if (dimension->IsEqual(dimLine[i]->Dimension())) return;
        BRN_GUARDED(dimLine.push_back(member));
    };
    for (size_t i = m_domainStack.size(); i-- > 0;) visit(m_domainStack[i]);
    for (const BRNSmartPointer<OVRAMember>& member : m_dimLine) visit(member);
}

void OVRAQuery::AnnounceProjectedEdges() {
    if (!CacheProjectedEdges()) return;
    std::vector<BRNSmartPointer<OVRASet>> sets;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> sizes;
    for (uint32_t e = 0; e + 1 < GetNumEdges(); ++e) {
        const BRNSmartPointer<OVRASet> set = GetEdge(e)->GetSet();
        if (!set || set->IsEmptySet()) continue;
        BRN_GUARDED(sets.push_back(set));
        BRN_GUARDED(starts.push_back(0));
        BRN_GUARDED(sizes.push_back(set->GetRowCount()));
        m_cacheData.PushCache(set);
    }
    // An empty block would tell the adapter nothing, and its default form refuses it.
    if (!sets.empty()) SetCache(sets, starts, sizes);
}

// --- the block of the current cell -------------------------------------------------------------------

int OVRAQuery::FindQuery(std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                         std::vector<uint32_t>& positions, std::vector<BRNSmartPointer<OVRAMember>>& probe) {
    const uint32_t dimensions = GetDimensionCount();
    if (m_cellDimensionMarks.size() != dimensions) BRN_GUARDED(m_cellDimensionMarks.assign(dimensions, 0));
    const auto indexOf = [&](const BRNSmartPointer<OVRAMember>& member) {
        const uint32_t index = GetDimensionIndex(member->Dimension());
        if (index >= dimensions || index >= positions.size()) OVRA_INTERNAL_ERROR("OVRAQuery::FindQuery");
        return index;
    };
    // Before the first block the positions are empty: the cell lies in no block.
    if (positions.size() != dimensions) return 0;

    // The marks are cleared again before any return, so they are all 0 between calls.
    size_t width = m_cellDomain.size();
    for (const BRNSmartPointer<OVRAMember>& member : m_cellDomain) m_cellDimensionMarks[indexOf(member)] = 1;
    for (const BRNSmartPointer<OVRAMember>& member : m_dimLine)
        if (!m_cellDimensionMarks[indexOf(member)]) ++width;
    for (const BRNSmartPointer<OVRAMember>& member : m_cellDomain) m_cellDimensionMarks[indexOf(member)] = 0;
    if (probe.size() != width) return 0;

    for (BRNSmartPointer<OVRAMember>& slot : probe) slot = nullptr;
    // A cell-domain member replaces the dimension-line member of its dimension.
    for (const auto* list : {&m_dimLine, &m_cellDomain})
        for (const BRNSmartPointer<OVRAMember>& member : *list) {
            const uint32_t place = positions[indexOf(member)];
            if (place >= probe.size()) return 0;
            probe[place] = member;
        }
    for (const BRNSmartPointer<OVRAMember>& slot : probe)
        if (!slot) return 0;
    size_t place = 0;
    for (const BRNSmartPointer<OVRASet>& set : sets) {
        if (!set->Find(&probe[place], 0, set->GetRowCount())) return 0;
        place += set->GetTupleSize();
    }
    for (const BRNSmartPointer<OVRAMember>& member : dimLine)
        if (!probe[place++]->IsEqual(member)) return 0;
    return 1;
}

int OVRAQuery::CheckCacheDomains(const BRNSmartPointer<OVRASet>& set, std::set<uint32_t>& domains) {
    if (set->GetRowCount() <= 1) return 0;
    const std::vector<BRNSmartPointer<OVRADimension>>& dimensions = set->GetDimensionList();
    BRN_GUARDED(m_domainProbe.assign(dimensions.size(), nullptr));
    for (size_t i = 0; i < dimensions.size(); ++i) {
        const uint32_t index = GetDimensionIndex(dimensions[i]);
        if (domains.count(index)) return 0;
        for (const BRNSmartPointer<OVRAMember>& member : m_cellDomain)
            if (GetDimensionIndex(member->Dimension()) == index) {
                // A calculated or aggregate member of the cell matches any member of the set.
                if (!member->IsCalculated() && !member->IsAggregate()) m_domainProbe[i] = member;
                break;
            }
    }
    const int found = set->Find(m_domainProbe.data(), 0, set->GetRowCount());
    m_domainProbe.clear();
    if (!found) return 0;
    for (const BRNSmartPointer<OVRADimension>& dimension : dimensions)
        BRN_GUARDED(domains.insert(GetDimensionIndex(dimension)));
    return 1;
}

// --- expression-cache heuristics -----------------------------------------------------------------------

int OVRAQuery::ExpressionCacheHeuristicOn(BRNSmartPointer<OVRASet> set) {
    const int byHierarchies = IsMultiHierPerDimSupportOn();
    std::unordered_map<uint32_t, uint32_t> counts;
    if (m_heuristics.empty()) {
        const uint32_t units = byHierarchies ? GetHierarchyCount() : GetDimensionCount();
        for (uint32_t unit = 0; unit < units; ++unit) BRN_GUARDED(counts[unit] = m_executed ? ~0u : 1u);
    } else {
        BRN_GUARDED(counts = m_heuristics.back());
    }
    if (!set->IsEmptySet()) {
        std::vector<BRNSmartPointer<OVRAMember>> tuple(set->GetTupleSize());
        set->Goto(0)->Tuple(tuple.data());
        for (const BRNSmartPointer<OVRAMember>& member : tuple) {
            const uint32_t unit =
                byHierarchies ? GetHierarchyIndex(member->Hierarchy()) : GetDimensionIndex(member->Dimension());
            BRN_GUARDED(counts[unit] = set->GetRowCount());
        }
    }
    BRN_GUARDED(m_heuristics.push_back(std::move(counts)));
    return 1;
}

int OVRAQuery::ExpressionCacheHeuristicOff() {
    if (m_heuristics.empty()) return 0;
    m_heuristics.pop_back();
    return 1;
}
