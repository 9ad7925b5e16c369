// The edge iterator's walk: its rows, their rowsets, ordinals and cell coordinates, the
// steps forwards and backwards, the moves to a row, to the ends and the row count, and
// the column operations, which the edge's columns answer.
#include "delivery/OVRAEdgeIterator.h"

#include <utility>

#include "core/BRNThrowable.h"
#include "delivery/OVRAPartialDataset.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

// m_columns fetches the query edge from the dataset itself and not from m_queryEdge, because
// m_queryEdge is declared later in the class and is not yet initialised at that point.
OVRAEdgeIterator::OVRAEdgeIterator(OVRAPartialDataset* dataset, uint32_t edge)
    : HXWEdgeIterator(dataset), m_edgeIndex(edge), m_columns(dataset->GetQuery()->GetEdge(edge)), m_partial(dataset),
      m_queryEdge(dataset->GetQuery()->GetEdge(edge)) {
    MakeCurrent();
    // Has to be set before the first Fetch, which sizes the member vector by it.
    m_tupleSize = m_queryEdge->GetDimensionCount();
    m_lastPosition = m_partial->GetPositionCount(edge) - 1;
    const BRNSmartPointer<OVRATupleRef> cursor = Fetch("OVRAEdgeIterator::OVRAEdgeIterator", 0, m_current);
    m_dimension = m_tupleSize - 1;
    Reload(cursor, m_current[m_dimension], m_dimension);
}

OVRAEdgeIterator::~OVRAEdgeIterator() = default;

void OVRAEdgeIterator::MakeCurrent() {
    OVRAQuery* query = m_partial->GetQuery();
    query->Connection()->SetQuery(query);
}

BRNSmartPointer<OVRATupleRef> OVRAEdgeIterator::Fetch(const char* operation, uint32_t position,
                                                      std::vector<BRNSmartPointer<OVRAMember>>& members) {
    BRNSmartPointer<OVRATupleRef> cursor = m_partial->FetchTuple(operation, m_edgeIndex, position);
    // Tuple writes through a bare pointer, one member per tuple position, so the vector must have
    // its full size first. A vector that already fits is reused.
    if (members.size() != m_tupleSize) BRN_GUARDED(members.resize(m_tupleSize));
    cursor->Tuple(members.data());
    return cursor;
}

uint32_t OVRAEdgeIterator::OrdinalOf(uint32_t position) const { return m_partial->GetTupleOrdinal(m_edgeIndex, position); }

bool OVRAEdgeIterator::IsRowset(int32_t rowsetId) const {
    // The sign is tested before the cast, which would turn -1 into a large positive number.
    return rowsetId >= 0 && static_cast<uint32_t>(rowsetId) < m_queryEdge->GetRowsetCount();
}

uint64_t OVRAEdgeIterator::CacheKey(uint32_t ordinal, uint32_t dimension) const {
    // Keys are distinct as long as the dimension is below the tuple size: with size 3, ordinal 4
    // and dimension 2 give 14, and ordinal 5 with dimension 0 gives 15. The cast comes first so
    // that the product is formed in 64 bits.
    return static_cast<uint64_t>(m_tupleSize) * ordinal + dimension;
}

// --- the current row ---------------------------------------------------------------------------------

int32_t OVRAEdgeIterator::ProviderGetRowNumber() {
    MakeCurrent();
    const OVRAEdgeItem* top = TopEdgeItem().Top(0);
    return top ? static_cast<int32_t>(top->GetRowOrdinal()) : -1;
}

int32_t OVRAEdgeIterator::ProviderGetRowsetId() {
    MakeCurrent();
    const OVRAEdgeItem* top = TopEdgeItem().Top(0);
    return top ? static_cast<int32_t>(top->GetRowsetId()) : -1;
}

VKOrdinal OVRAEdgeIterator::ProviderGetOrdinal() {
    MakeCurrent();
    const OVRAEdgeItem* top = TopEdgeItem().Top(0);
    if (!top) return VKOrdinal{};
    return VKOrdinal{static_cast<int32_t>(top->GetRowsetId()), static_cast<int32_t>(top->GetRowOrdinal())};
}

VKOrdinal OVRAEdgeIterator::ProviderGetAncestorOrdinal() {
    MakeCurrent();
    // The row below the top may belong to an outer tuple position or to an ancestor in the same
    // one.
    const OVRAEdgeItem* below = TopEdgeItem().Top(1);
    if (!below) return VKOrdinal{};
    return VKOrdinal{static_cast<int32_t>(below->GetRowsetId()), static_cast<int32_t>(below->GetRowOrdinal())};
}

int32_t OVRAEdgeIterator::ProviderGetDetailRowNumber() {
    MakeCurrent();
    // Only a row of the innermost dimension stands for a whole tuple. For tuple ordinal 7 the
    // detail row number is 8 and the cell coordinate is 7; rows further out give 0 and -1.
    return m_dimension + 1 == m_tupleSize ? static_cast<int32_t>(OrdinalOf(m_position) + 1) : 0;
}

int32_t OVRAEdgeIterator::ProviderGetCellCoordinate() {
    MakeCurrent();
    return m_dimension + 1 == m_tupleSize ? static_cast<int32_t>(OrdinalOf(m_position)) : -1;
}

int32_t OVRAEdgeIterator::ProviderGetNumRows() {
    MakeCurrent();
    const int32_t outermost = m_queryEdge->GetRowsetId(m_current[0]);
    // The edge's set does not change under the iterator: each rowset is counted once.
    if (const auto found = m_rowCounts.find(outermost); found != m_rowCounts.end()) return found->second;
    const uint32_t end = m_partial->GetEnd(m_edgeIndex);
    std::vector<BRNSmartPointer<OVRAMember>> tuple(m_tupleSize);
    BRNSmartPointer<OVRAMember> lastCounted;
    int32_t count = 0;
    // The count starts at the set's first tuple and not at the window's begin, so rows before the
    // window are included.
    for (BRNSmartPointer<OVRATupleRef> cursor = m_queryEdge->GetSet()->Goto(0);
         cursor->IsValid() && cursor->Ordinal() < end; ++*cursor) {
        cursor->Tuple(tuple.data());
        if (m_queryEdge->GetRowsetId(tuple[0]) != outermost) continue;
        // Only repeats of the member counted last are merged: A, A, B, A gives 3. Tuples of
        // another rowset were skipped above and leave lastCounted alone, so they do not separate
        // two equal members.
        if (lastCounted && tuple[0]->IsEqual(lastCounted)) continue;
        ++count;
        lastCounted = tuple[0];
    }
    BRN_GUARDED(m_rowCounts.emplace(outermost, count));
    return count;
}

// --- moves ----------------------------------------------------------------------------------------------

int OVRAEdgeIterator::ProviderNext() {
    MakeCurrent();
    if (m_dimension + 1 < m_tupleSize) {
        // The next row is the next dimension of the same tuple, under the current row.
        TopEdgeItem().Push(m_current[m_dimension + 1], OrdinalOf(m_position));
        ++m_dimension;
        return 1;
    }
    // On the innermost row of the last position the step fails and leaves the current row and its
    // stack as they were.
    if (m_position >= m_lastPosition) return 0;
    std::vector<BRNSmartPointer<OVRAMember>> next;
    const BRNSmartPointer<OVRATupleRef> cursor = Fetch("OVRAEdgeIterator::ProviderNext", m_position + 1, next);
    // After the two swaps m_previous holds the tuple just left and m_current the new one; the
    // older tuple ends up in the local vector and is dropped.
    m_previous.swap(m_current);
    m_current.swap(next);
    ++m_position;
    const uint32_t ordinal = OrdinalOf(m_position);
    // k is the 1-based place of the first difference, 0 for equal tuples. From (2020, East, Tea)
    // to (2020, West, Tea) k is 2, so the walk enters at dimension 1 with West, and the following
    // call pushes Tea at dimension 2.
    const uint32_t k = cursor->CompareTuple(m_current.data(), m_previous.data());
    if (k > 0) {
        m_dimension = k - 1;
        NextEdgeItem(m_current[m_dimension], ordinal);
    } else {
        // The same tuple again: its innermost row takes the place of the one before.
        m_dimension = m_tupleSize - 1;
        OVRAEdgeItemList& stack = TopEdgeItem();
        // The walk is on the innermost dimension here, so the top is the old tuple's innermost
        // row. Replacing only that row keeps the open rows beneath it.
        stack.Pop();
        stack.Push(m_current[m_dimension], ordinal);
    }
    return 1;
}

int OVRAEdgeIterator::ProviderPrevious() {
    MakeCurrent();
    // The first position has no tuple before it to compare with, so it shows a row for every
    // dimension, and the walk goes up one dimension at a time until it reaches the outermost.
    if (m_position == 0) {
        if (m_dimension == 0) return 0;
        const BRNSmartPointer<OVRATupleRef> cursor = m_partial->FetchTuple("OVRAEdgeIterator::ProviderPrevious", m_edgeIndex, 0);
        Reload(cursor, m_current[m_dimension - 1], m_dimension - 1);
        --m_dimension;
        return 1;
    }
    std::vector<BRNSmartPointer<OVRAMember>> before;
    const BRNSmartPointer<OVRATupleRef> cursor = Fetch("OVRAEdgeIterator::ProviderPrevious", m_position - 1, before);
    uint32_t k = cursor->CompareTuple(m_current.data(), before.data());
    // A repeated tuple contributes only its innermost row, as in ProviderNext; setting k to the
    // tuple size makes the test below see it that way.
    if (k == 0) k = m_tupleSize;
    // With three dimensions and k = 2 the tuple shows rows at dimensions 1 and 2. From dimension 2
    // the test 1 >= 2 fails and the walk goes up to dimension 1; from there 1 >= 1 holds and it
    // moves to the innermost row of the tuple before.
    if (k - 1 >= m_dimension) {
        // The current row is the first of its tuple: the walk goes on in the tuple before.
        Reload(cursor, before[m_tupleSize - 1], m_tupleSize - 1);
        m_previous.swap(m_current);
        m_current.swap(before);
        m_dimension = m_tupleSize - 1;
        --m_position;
    } else {
        // The stack is rebuilt from the current position's own tuple: the position before may
        // be a context position, whose successor is not the current tuple.
        const BRNSmartPointer<OVRATupleRef> here =
            m_partial->FetchTuple("OVRAEdgeIterator::ProviderPrevious", m_edgeIndex, m_position);
        Reload(here, m_current[m_dimension - 1], m_dimension - 1);
        // The position stays the same here, so the tuple fetched for comparison becomes
        // m_previous, the neighbour before the current one.
        m_previous.swap(before);
        --m_dimension;
    }
    return 1;
}

int OVRAEdgeIterator::ProviderToFirstRow() {
    MakeCurrent();
    std::vector<BRNSmartPointer<OVRAMember>> first;
    const BRNSmartPointer<OVRATupleRef> cursor = Fetch("OVRAEdgeIterator::ProviderToFirstRow", 0, first);
    Reload(cursor, first[0], 0);
    m_current.swap(first);
    m_position = 0;
    // The walk stands on the outermost row, unlike after construction, which leaves it on the
    // innermost row of the same position. ProviderNext then goes down through the remaining
    // dimensions.
    m_dimension = 0;
    return 1;
}

int OVRAEdgeIterator::ProviderToLastRow() {
    MakeCurrent();
    std::vector<BRNSmartPointer<OVRAMember>> last;
    const BRNSmartPointer<OVRATupleRef> cursor = Fetch("OVRAEdgeIterator::ProviderToLastRow", m_lastPosition, last);
    Reload(cursor, last[m_tupleSize - 1], m_tupleSize - 1);
    m_previous.swap(m_current);
    m_current.swap(last);
    m_position = m_lastPosition;
    // The last row of the window is the innermost one of its last tuple, so a ProviderNext from
    // here returns 0.
    m_dimension = m_tupleSize - 1;
    return 1;
}

int OVRAEdgeIterator::ProviderGoto(int32_t rowsetId, int32_t ordinal) {
    MakeCurrent();
    OVRAQuery* query = m_partial->GetQuery();
    if (!query) OVRA_INTERNAL_ERROR("OVRAEdgeIterator::ProviderGoto");
    if (query->Connection()->GetCancelSupportedForGoto()) query->CheckCancel("OVRAEdgeIterator::ProviderGoto");
    // The host's rowset id indexes the edge's rowsets: one the edge does not have is no row.
    if (!IsRowset(rowsetId) || ordinal <= 0) return 0;
    // The host counts from 1 and the set from 0. The check above has ruled out ordinals of 0 or
    // less, so the subtraction cannot go below zero.
    const uint32_t tuple = static_cast<uint32_t>(ordinal - 1);
    const uint32_t begin = m_partial->GetBegin(m_edgeIndex);
    const uint32_t contexts = m_partial->GetContextCount(m_edgeIndex);
    if (tuple >= m_partial->GetEnd(m_edgeIndex)) return 0;
    // Context positions come first in the window, followed by its tuples in order: with begin 100
    // and 2 contexts, tuple 103 is at position 5. For a tuple before begin this value is not used
    // and the search below replaces it.
    uint32_t position = contexts + tuple - begin;
    if (tuple < begin) {
        // The ordinals of context positions follow no formula here, so they are searched one by
        // one. A tuple before the window that is not among them is no row.
        position = 0;
        while (position < contexts && OrdinalOf(position) != tuple) ++position;
        if (position == contexts) return 0;
    }
    const uint32_t dimension = m_queryEdge->GetDimIndex(static_cast<uint32_t>(rowsetId));
    std::vector<BRNSmartPointer<OVRAMember>> members;
    // Nothing in the iterator has changed up to this point, so each return of 0 above leaves the
    // host on the row it was on.
    const BRNSmartPointer<OVRATupleRef> cursor = Fetch("OVRAEdgeIterator::ProviderGoto", position, members);
    Reload(cursor, members[dimension], dimension);
    m_current.swap(members);
    m_position = position;
    m_dimension = dimension;
    return 1;
}

int OVRAEdgeIterator::ProviderGoto(const VKOrdinal& ordinal) { return ProviderGoto(ordinal.rowsetId, ordinal.ordinal); }

// --- columns ------------------------------------------------------------------------------------------

void OVRAEdgeIterator::ProviderSetColumnProperties(const VKColumnValue::ColumnProperties& properties) {
    MakeCurrent();
    m_columns.SetColumnProperties(properties);
}

void OVRAEdgeIterator::ProviderGetColumn(int32_t index, VKColumnValue* record) {
    MakeCurrent();
    // The current dimension selects both the member and the set of properties, so the same column
    // index can mean another property after a step to a row of another dimension.
    m_columns.GetColumn(m_dimension, m_current[m_dimension], index, record);
}

void OVRAEdgeIterator::ProviderGetAllColumns(std::vector<VKColumnValue*>& records) {
    MakeCurrent();
    m_columns.GetAllColumns(m_dimension, m_current[m_dimension], records);
}
