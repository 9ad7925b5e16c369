// The partial dataset: setting a window's coordinates (checks, suppression, clamping, the
// query's context, the cell cache's announcement), its context positions, and the
// translation of window positions into tuple ordinals.
#include "delivery/OVRAPartialDataset.h"

#include <utility>

#include "core/BRNThrowable.h"
#include "delivery/OVRACellIterator.h"
#include "delivery/OVRAEdgeIterator.h"
#include "delivery/OVRAMasterDataset.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace {

//! Raises the error of a window the host asked for that cannot be made.
[[noreturn]] void BadWindow() {
    BRN_THROW_OP(HXException::CreateException(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::CATALOGUE,
                                              OVRAMsg::UnknownOptionValueMsg),
                 "OVRAPartialDataset::SetCoordinates");
}

//! Pops what it counts off the query's set cache, however the scope ends.
struct CachePops {
    OVRAQueryCacheData& data;
    // Raised only after a push has returned, so a push that throws is not popped.
    uint32_t count = 0;
    ~CachePops() {
        for (; count > 0; --count) data.PopCache();
    }
};

}  // namespace

// The edge count is taken once, here, and later bounds follow it. The mode becomes 2 for modes 1
// and 1, 1 for modes 1 and 0, and 0 for every other pair; SetCoordinates builds context positions
// only in mode 2.
OVRAPartialDataset::OVRAPartialDataset(OVRAMasterDataset* dataset, OVRAQuery* query, int firstMode, int secondMode)
    : HXWPartialDataset(dataset, query), m_query(query), m_edgeCount(query->GetNumEdges()),
      m_mode(firstMode == 1 ? (secondMode == 1 ? 2 : secondMode == 0 ? 1 : 0) : 0) {
    m_query->DatasetMade();
}

OVRAPartialDataset::~OVRAPartialDataset() {
    try {
        // Takes back the pushes SetCoordinates left standing for cell evaluation, which last as
        // long as the window does.
        for (; m_cellEvalPushes > 0; --m_cellEvalPushes) m_query->CacheData().PopCache();
    } catch (...) {
        // The set cache was emptied behind the window's back; there is nothing left to pop.
    }
    m_query->DatasetDeleted();
}

void OVRAPartialDataset::MakeCurrent() { m_query->Connection()->SetQuery(m_query); }

// Windows become half-open, zero-based ranges from m_begin to m_end. The order matters: raw ranges
// first, then suppression, then clamping to the row counts read after it, then context positions,
// and last the announcement to the cell cache, which needs the final sizes and first ordinals.
int OVRAPartialDataset::SetCoordinates(const std::vector<int32_t>& starts, const std::vector<int32_t>& counts,
                                       std::vector<uint32_t>& sizes) {
    const uint32_t edges = m_edgeCount;
    if (starts.size() < edges || counts.size() < edges) BadWindow();
    sizes.assign(edges, 0);
    // The last edge is the slicer, so a window needs at least one more edge before it.
    if (edges < 2) BadWindow();
    const uint32_t slicer = edges - 1;

    m_begin.assign(edges, 0);
    m_end.assign(edges, 0);
    // Starts count from 1, and 0 also means the first row. Start 11 with count 20 gives begin 10
    // and end 30.
    for (uint32_t e = 0; e < edges; ++e)
        if (starts[e] > 0) m_begin[e] = static_cast<uint32_t>(starts[e] - 1);
    for (uint32_t e = 0; e < edges; ++e) {
        if (starts[e] < 0 || counts[e] < 0) BadWindow();
        // A count of 0 asks for everything up to the end of the edge.
        m_end[e] = counts[e] == 0 ? m_query->GetEdge(e)->GetNumCoord() : m_begin[e] + static_cast<uint32_t>(counts[e]);
    }

    m_query->SetBufferError(1);
    {
        // The edge sets stand on the set cache while suppression evaluates their cells.
        CachePops pops{m_query->CacheData()};
        if (m_query->HasCache())
            for (uint32_t e = 0; e < edges; ++e) {
                const BRNSmartPointer<OVRASet> set = m_query->GetEdge(e)->GetSet();
                // Edges without tuples are not pushed, and the pop count leaves them out too.
                if (!set || set->IsEmptySet()) continue;
                m_query->CacheData().PushCache(set);
                ++pops.count;
            }
        m_query->ApplySuppression(m_end);
    }
    // For the slicer only a start of 0 or 1 is accepted.
    if (m_begin[slicer] > 0) BadWindow();
    m_query->SetQueryContext();

    for (uint32_t e = 0; e < slicer; ++e) {
        const uint32_t rows = m_query->GetEdge(e)->GetNumCoord();
        // Cuts the window to the rows there are. With 25 rows, begin 10 and end 30 become 10 to
        // 25, size 15; begin 40 lies past the edge, so its end becomes 0 and its size 0.
        if (m_end[e] >= rows) m_end[e] = m_begin[e] >= rows ? 0 : rows;
    }
    // The slicer's window is its single tuple or nothing, whatever count was asked for.
    m_end[slicer] = m_query->GetEdge(slicer)->GetNumCoord() > 0 ? 1 : 0;
    for (uint32_t e = 0; e < edges; ++e) sizes[e] = m_end[e] >= m_begin[e] ? m_end[e] - m_begin[e] : 0;

    BRN_GUARDED(m_contextLists.resize(edges));
    const BRNSmartPointer<OVRAMember> contextMember = m_query->GetMeasureMemberFromContext();
    OVRAMeasure* contextMeasure = contextMember ? contextMember->GetMeasure() : nullptr;
    if (m_mode == 2)
        for (uint32_t e = 0; e < slicer; ++e) {
            const BRNSmartPointer<OVRASet> set = m_query->GetEdge(e)->GetSet();
            // A begin beyond the end marks a window that starts past its edge; there is no first
            // row whose ancestors could be collected.
            if (m_begin[e] > m_end[e] || !set || set->IsEmptySet()) continue;
            SetupEdgeCaches(e, set->Goto(m_begin[e]));
        }
    // Set with three or more edges when the context has no measure or one that is not calculated;
    // ProviderGetCellIterator hands it to the cell iterator.
    if (edges >= 3) m_cellFlag = !contextMeasure || !contextMeasure->IsCalculated() ? 1 : 0;
    if (m_query->GetEdge(slicer)->GetNumCoord() > 1) OVRA_INTERNAL_ERROR("OVRAPartialDataset::SetCoordinates");

    if (m_query->HasCache()) {
        std::vector<BRNSmartPointer<OVRASet>> sets;
        std::vector<uint32_t> firsts;
        std::vector<uint32_t> windowSizes;
        for (uint32_t e = 0; e < slicer; ++e) {
            // Edges with an empty window are left out, so the three lists stay in step with each
            // other but their index is not an edge number.
            if (sizes[e] == 0) continue;
            const BRNSmartPointer<OVRASet> set = m_query->GetEdge(e)->GetSet();
            BRN_GUARDED(sets.push_back(set));
            BRN_GUARDED(firsts.push_back(GetTupleOrdinal(e, 0)));
            BRN_GUARDED(windowSizes.push_back(sizes[e]));
            if (m_query->CacheEdgeSetForCellEval()) {
                m_query->CacheData().PushCache(set);
                // Unlike the suppression pushes above, these outlive the call; the count tells the
                // destructor how many to pop.
                ++m_cellEvalPushes;
            }
        }
        if (!m_query->CacheProjectedEdges() && !sets.empty()) m_query->SetCache(sets, firsts, windowSizes);
    }
    return 1;
}

// --- window positions ---------------------------------------------------------------------------------

uint32_t OVRAPartialDataset::GetPositionCount(uint32_t edge) const {
    // Context positions come before the window's rows and are counted with them: 2 context
    // positions and a window from 10 to 15 give 7. The comparison keeps the unsigned subtraction
    // from wrapping when the end was set to 0.
    const uint32_t window = m_end[edge] >= m_begin[edge] ? m_end[edge] - m_begin[edge] : 0;
    return GetContextCount(edge) + window;
}

uint32_t OVRAPartialDataset::FindEdgeIndex(const I18NString& name) const {
    // FindEdge records an unknown name and answers edge 0, which must not stand in for it.
    const uint32_t index = m_query->FindEdge(name);
    // The edge count stands for "not found"; callers must test for it before using the index.
    return index < m_edgeCount && m_query->GetEdge(index)->GetName() == name ? index : m_edgeCount;
}

uint32_t OVRAPartialDataset::GetTupleOrdinal(uint32_t edge, uint32_t position) const {
    const auto& context = m_contextLists[edge];
    if (position < context.size()) return context[position]->GetOrdinal();
    // With begin 10 and 2 context positions, position 2 gives 10 - 2 + 2 = 10, the first window
    // row. A begin smaller than the context size wraps in between, but unsigned arithmetic brings
    // the sum back to the right ordinal.
    return m_begin[edge] - static_cast<uint32_t>(context.size()) + position;
}

BRNSmartPointer<OVRATupleRef> OVRAPartialDataset::FetchTuple(const char*, uint32_t edge, uint32_t position) {
    // Must come before GetTupleOrdinal, which indexes the context lists unchecked. The lists get
    // their size in SetCoordinates, so a fetch before that ends here.
    if (edge >= m_contextLists.size()) OVRA_INTERNAL_ERROR("OVRAPartialDataset::FetchTuple");
    BRNSmartPointer<OVRATupleRef> cursor = m_query->GetEdge(edge)->FetchTuple(GetTupleOrdinal(edge, position));
    if (!cursor || !cursor->IsValid()) OVRA_INTERNAL_ERROR("OVRAPartialDataset::FetchTuple");
    return cursor;
}

BRNSmartPointer<OVRAMember> OVRAPartialDataset::GetTupleMember(uint32_t edge, uint32_t position) const {
    const auto& context = m_contextLists[edge];
    // Only context positions carry a member of their own; a window row answers null.
    return position < context.size() ? context[position]->GetMember() : nullptr;
}

void OVRAPartialDataset::SetupEdgeCaches(uint32_t edge, const BRNSmartPointer<OVRATupleRef>& cursor) {
    const uint32_t tupleSize = cursor->DimensionCount();
    std::vector<BRNSmartPointer<OVRAMember>> tuple(tupleSize);
    cursor->Tuple(tuple.data());
    auto& context = m_contextLists[edge];
    // Runs from the last dimension to the first, and the order of appending becomes the order of
    // context positions 0, 1 and so on.
    for (uint32_t d = tupleSize; d-- > 0;) {
        std::vector<std::unique_ptr<OVRAMemberOrdinal>> found = CollectAncestors(*cursor, tuple.data(), d, 0);
        // The search ends with the row's own member, which is no context position.
        if (!found.empty() && found.back()->GetMember()->IsEqual(tuple[d])) found.pop_back();
        OVRAReserveFor(context, context.size() + found.size());
        for (std::unique_ptr<OVRAMemberOrdinal>& pair : found) context.push_back(std::move(pair));
    }
}

std::vector<std::unique_ptr<OVRAMemberOrdinal>> OVRAPartialDataset::CollectAncestors(
    OVRATupleRef& cursor, const BRNSmartPointer<OVRAMember>* tuple, uint32_t dimension, int ancestorsOnly) {
    std::vector<OVRAMemberOrdinal*> found;
    std::vector<std::unique_ptr<OVRAMemberOrdinal>> owned;
    try {
        // Fills the list with plain pointers this method must delete. Should the call or the
        // reservation throw, the pairs found so far are deleted before the error goes on.
        cursor.GetAncestors(tuple, dimension, found, ancestorsOnly);
        BRN_GUARDED(owned.reserve(found.size()));
    } catch (...) {
        for (OVRAMemberOrdinal* pair : found) delete pair;
        throw;
    }
    // The capacity is already reserved, so no allocation can fail while ownership moves over.
    for (OVRAMemberOrdinal* pair : found) owned.emplace_back(pair);
    return owned;
}

// --- what the host asks for ----------------------------------------------------------------------------

IVKEdgeIterator* OVRAPartialDataset::ProviderGetEdgeIterator(const I18NString& name) {
    // The connection is pointed at this window's query before any other work, as in the other
    // Provider operations.
    MakeCurrent();
    const uint32_t index = FindEdgeIndex(name);
    if (index >= m_edgeCount) return nullptr;
    return ProviderGetEdgeIterator(static_cast<int32_t>(index));
}

IVKEdgeIterator* OVRAPartialDataset::ProviderGetEdgeIterator(int32_t index) {
    MakeCurrent();
    // Null before coordinates are set, when m_end is still empty, and for an edge without rows or
    // a window starting past its edge, both of which have end 0.
    if (index < 0 || static_cast<uint32_t>(index) >= m_end.size() || m_end[static_cast<uint32_t>(index)] == 0)
        return nullptr;
    return BRN_GUARDED(new OVRAEdgeIterator(this, static_cast<uint32_t>(index)));
}

IVKCellIterator* OVRAPartialDataset::ProviderGetCellIterator() {
    MakeCurrent();
    if (m_begin.empty()) return nullptr;
    // The slicer is left out of this test, so an empty slicer alone does not prevent a cell
    // iterator.
    for (uint32_t e = 0; e + 1 < m_edgeCount; ++e)
        if (GetPositionCount(e) == 0) return nullptr;
    std::unique_ptr<OVRACellIterator> cells(BRN_GUARDED(new OVRACellIterator(this, m_cellFlag)));
    // Handed out standing on its first delivered cell, or not at all.
    if (!static_cast<IVKCellIterator&>(*cells).Next()) return nullptr;
    return cells.release();
}

int OVRAPartialDataset::ProviderIsEmpty() {
    MakeCurrent();
    // Answers 0 even when a window has no positions; emptiness shows in the sizes and in null
    // iterators.
    return 0;
}

int OVRAPartialDataset::ProviderPause() {
    MakeCurrent();
    return 0;
}
