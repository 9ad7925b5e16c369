// The cell iterator's walk: the odometer over the window's positions, the forward and
// backward steps with the default value and the skip marks of the look-ahead, the moves
// by number and by coordinates, the cell count and number, and the evaluation of a cell.
#include "delivery/OVRACellIterator.h"

#include <atomic>

#include "core/BRNThrowable.h"
#include "delivery/OVRAPartialDataset.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRATupleRef.h"

namespace {

//! Process-wide counts of evaluated null and non-null cells and of cells skipped unread.
std::atomic<uint64_t> nullCells{0};
// QueryCell raises this count or the null one after each evaluation that returns; a result in an
// error state counts here too, as it is not null.
std::atomic<uint64_t> valueCells{0};
// Raised in Step when a skip mark lets a cell pass as null without a query, whether or not the
// cell is then delivered.
std::atomic<uint64_t> skippedCells{0};

//! Pops what a cell evaluation pushed on the query's context, however the evaluation ends.
struct DomainHeight {
    OVRAQuery& query;
    size_t height;
    ~DomainHeight() {
        // Only the surplus over the recorded height is popped, so an evaluation that raises after
        // pushing one of two edges still leaves the stack as it was. Recorded height 2 and present
        // height 3 pop one domain.
        const size_t now = query.GetDomainStack().size();
        if (now > height) query.PopQueryDomains(static_cast<unsigned>(now - height));
    }
};

//! The members of the tuple at `position` of `edge`.
std::vector<BRNSmartPointer<OVRAMember>> TupleAt(OVRAPartialDataset& partial, uint32_t edge, int32_t position) {
    // The tuple is read through a cursor fetched for this call, so looking at other positions does
    // not move the cursors that CursorAt keeps for the current cell.
    const BRNSmartPointer<OVRATupleRef> cursor =
        partial.FetchTuple("OVRACellIterator", edge, static_cast<uint32_t>(position));
    std::vector<BRNSmartPointer<OVRAMember>> members(cursor->DimensionCount());
    cursor->Tuple(members.data());
    return members;
}

//! The first tuple position, from the last down, where `upper`'s member is neither an
//! ancestor of nor `lower`'s member; -1 when every position passes.
int FirstFailure(const std::vector<BRNSmartPointer<OVRAMember>>& upper,
                 const std::vector<BRNSmartPointer<OVRAMember>>& lower) {
    // Scanning from the last position down gives the answer 0 a special meaning: every later
    // position passed and just the first one failed. From (Drinks, Units) to (Food, Units) the
    // answer is 0, to (Food, Sales) it is 1, and to (Tea, Units), with Tea below Drinks, it is -1.
    // ColumnRun relies on this.
    for (size_t d = upper.size(); d-- > 0;)
        if (!upper[d]->IsAncestorOrSelf(lower[d].get(), 1)) return static_cast<int>(d);
    return -1;
}

}  // namespace

// Everything here is sized by the window's position counts, which the iterator takes as fixed for
// its lifetime. Reset has to run before the first step, because it places the walk one before the
// first cell.
OVRACellIterator::OVRACellIterator(OVRAPartialDataset* dataset, int cellFlag)
    : HXWCellIterator(dataset), m_partial(dataset) {
    if (!dataset) OVRA_INTERNAL_ERROR("OVRACellIterator::OVRACellIterator");
    m_query = dataset->GetQuery();
    // The last edge is the slicer, which has no coordinate in a cell, so the walk covers the edges
    // before it.
    m_edgeCount = dataset->GetEdgeCount() - 1;
    BRN_GUARDED(m_coordinates.assign(m_edgeCount, 0));
    BRN_GUARDED(m_tupleClasses.assign(m_edgeCount, 0));
    BRN_GUARDED(m_cursors.resize(m_edgeCount));
    BRN_GUARDED(m_cursorPositions.assign(m_edgeCount, -1));
    BRN_GUARDED(m_ownCursors.assign(m_edgeCount, false));
    BRN_GUARDED(m_positionClasses.resize(m_edgeCount));
    int64_t cells = 1;
    for (uint32_t e = 0; e < m_edgeCount; ++e) {
        BRN_GUARDED(m_positionCounts.push_back(static_cast<int32_t>(dataset->GetPositionCount(e))));
        BRN_GUARDED(m_positionClasses[e].assign(dataset->GetPositionCount(e), 0));
        cells *= m_positionCounts.back();
    }
    // The look-ahead needs a column edge (0) and a row edge (1). When it is off, m_skip stays
    // empty, and that emptiness is what Step and QueryCell test. An entry of m_skip is the first
    // row of its column that may not be skipped; -1 in m_rowRuns means not yet worked out.
    if (cellFlag && m_edgeCount >= 2) {
        BRN_GUARDED(m_skip.assign(static_cast<size_t>(m_positionCounts[0]), 0));
        BRN_GUARDED(m_rowRuns.assign(static_cast<size_t>(m_positionCounts[1]), -1));
        BRN_GUARDED(m_columnRuns.resize(static_cast<size_t>(m_positionCounts[0])));
        BRN_GUARDED(m_columnRunKnown.assign(static_cast<size_t>(m_positionCounts[0]), false));
    }
    Reset();
    const BRNSmartPointer<OVRAResult>& defaultValue = m_query->GetDefaultValue();
    m_defaultPresent = defaultValue ? 1 : 0;
    // IsDefaultValue dereferences the default value, so its presence has to be tested first.
    m_defaultIsNull = m_defaultPresent && IsDefaultValue(m_query->Connection()->NullResult()) ? 1 : 0;
    // With a default value some cells are left out, so the count is unknown (-1) until a walk
    // reaches the end. Without one it is the product of the position counts: 4 columns and 3 rows
    // give 12.
    m_cellCount = m_defaultPresent ? -1 : static_cast<int32_t>(cells);

    // m_edgeCount is no valid edge index and so stands for "no measure edge". It stays when the
    // context already supplies the measure, and TupleClass then treats no tuple position as the
    // measure.
    m_measureEdge = m_measurePosition = m_edgeCount;
    const BRNSmartPointer<OVRAMember> contextMeasure = m_query->GetMeasureMemberFromContext();
    if (contextMeasure && contextMeasure->GetMeasure()) return;
    for (uint32_t e = 0; e < m_edgeCount && m_measureEdge == m_edgeCount; ++e) {
        if (m_positionCounts[e] == 0) continue;
        // The first tuple is enough to find the measure dimension's place, and that place is then
        // used for every tuple of the edge.
        const BRNSmartPointer<OVRATupleRef> cursor = dataset->FetchTuple("OVRACellIterator", e, 0);
        std::vector<BRNSmartPointer<OVRADimension>> dimensions(cursor->DimensionCount());
        cursor->GetDimensionList(dimensions.data());
        for (uint32_t d = 0; d < dimensions.size(); ++d)
            if (dimensions[d]->IsMeasure()) {
                m_measureEdge = e;
                m_measurePosition = d;
                break;
            }
    }
}

OVRACellIterator::~OVRACellIterator() = default;

void OVRACellIterator::GetCellCounts(uint64_t& nulls, uint64_t& values, uint64_t& skipped) {
    // The three counters are read one after another without a lock, so while other threads
    // evaluate cells the numbers may belong to slightly different moments.
    nulls = nullCells.load(std::memory_order_relaxed);
    values = valueCells.load(std::memory_order_relaxed);
    skipped = skippedCells.load(std::memory_order_relaxed);
}

// The Provider methods here call this before anything else, so the connection's current query is
// this iterator's own while cells are evaluated and compared.
void OVRACellIterator::MakeCurrent() { m_query->Connection()->SetQuery(m_query); }

// --- state --------------------------------------------------------------------------------------------

void OVRACellIterator::Reset() {
    for (int32_t& coordinate : m_coordinates) coordinate = 0;
    // The first edge starts at -1 so that the first Step brings it to 0; the cell number starts at
    // -1 for the same reason.
    if (!m_coordinates.empty()) m_coordinates[0] = -1;
    m_cellNumber = -1;
    m_cellNumberValid = 1;
    m_valueValid = 0;
    for (int32_t& row : m_skip) row = 0;
}

// Slot 0 belongs to the moves and the cell count, slot 1 to Step. They must stay apart, since a
// move calls Step many times and still needs its own starting point when it fails.
void OVRACellIterator::SaveState(int slot) {
    SavedState& saved = m_slots[slot];
    saved.coordinates = m_coordinates;
    saved.cellNumberValid = m_cellNumberValid;
    saved.cellNumber = m_cellNumber;
    saved.valueValid = m_valueValid;
    saved.value = m_value;
}

void OVRACellIterator::RestoreState(int slot) {
    const SavedState& saved = m_slots[slot];
    m_coordinates = saved.coordinates;
    m_cellNumberValid = saved.cellNumberValid;
    m_cellNumber = saved.cellNumber;
    m_valueValid = saved.valueValid;
    m_value = saved.value;
    // The classes the walk worked out belong to the cells it passed, not to this one.
    for (uint32_t& tupleClass : m_tupleClasses) tupleClass = 0;
    // A mark covers the rows from the null cell down to its end, so it would be wrong for a cell
    // restored from further up.
    for (int32_t& row : m_skip) row = 0;
}

// To be called after the coordinates have been set directly. The old value no longer belongs to
// the cell, and with m_storedCell at 0 a null found next sets no skip marks.
void OVRACellIterator::ForgetCell() {
    m_valueValid = 0;
    m_storedCell = 0;
    for (uint32_t& tupleClass : m_tupleClasses) tupleClass = 0;
    for (int32_t& row : m_skip) row = 0;
}

// The place counts cells in the order Step visits them, with edge 0 changing fastest and
// undelivered cells included. With 4 columns and 3 rows, coordinates (2, 1) give 2 + 1 * 4 = 6.
uint64_t OVRACellIterator::Linear(const std::vector<int32_t>& coordinates) const {
    uint64_t place = 0;
    uint64_t scale = 1;
    for (uint32_t e = 0; e < m_edgeCount; ++e) {
        place += static_cast<uint64_t>(coordinates[e]) * scale;
        scale *= static_cast<uint64_t>(m_positionCounts[e]);
    }
    return place;
}

// --- tuple classes and the default value ----------------------------------------------------------------

OVRATupleRef& OVRACellIterator::CursorAt(uint32_t edge) {
    // The coordinate must not be -1 here. The returned reference is good until the next call for
    // the same edge, which may step the cursor or replace it.
    const int32_t position = m_coordinates[edge];
    if (m_cursors[edge] && m_cursorPositions[edge] == position) return *m_cursors[edge];
    // Neighbouring positions need not hold neighbouring tuples, because context tuples stand
    // before the window's own. The cursor is therefore stepped only when both the position and the
    // ordinal go up by one; otherwise it is fetched anew.
    const uint32_t ordinal = m_partial->GetTupleOrdinal(edge, static_cast<uint32_t>(position));
    BRNSmartPointer<OVRATupleRef>& cursor = m_cursors[edge];
    if (cursor && m_cursorPositions[edge] + 1 == position && cursor->Ordinal() + 1 == ordinal) {
        // The next tuple of the edge: the iterator's own copy of the cursor steps there.
        if (!m_ownCursors[edge]) cursor = cursor->Clone();
        m_ownCursors[edge] = true;
        ++*cursor;
        if (!cursor->IsValid()) OVRA_INTERNAL_ERROR("OVRACellIterator::CursorAt");
    } else {
        cursor = m_partial->FetchTuple("OVRACellIterator", edge, static_cast<uint32_t>(position));
        m_ownCursors[edge] = false;
    }
    m_cursorPositions[edge] = position;
    return *cursor;
}

// Class 1 is a tuple of stored members, class 2 one with a calculated or parent-child member, and
// 0 means not yet known. m_tupleClasses holds the classes for the current coordinates and must be
// cleared when they change, while m_positionClasses keeps them by position.
uint32_t OVRACellIterator::TupleClass(uint32_t edge) {
    if (m_tupleClasses[edge] != 0) return m_tupleClasses[edge];
    // A tuple's class depends on its members alone: it is worked out once per position.
    uint8_t& known = m_positionClasses[edge][static_cast<size_t>(m_coordinates[edge])];
    if (known != 0) return m_tupleClasses[edge] = known;
    OVRATupleRef& cursor = CursorAt(edge);
    std::vector<BRNSmartPointer<OVRAMember>> members(cursor.DimensionCount());
    cursor.Tuple(members.data());
    uint32_t tupleClass = 1;
    for (uint32_t d = 0; d < members.size() && tupleClass == 1; ++d) {
        OVRAMember& member = *members[d];
        // A member at the measure's place is judged by whether its measure is calculated, not by
        // IsCubeCalculated, which is used for the other places.
        const bool measure = edge == m_measureEdge && d == m_measurePosition;
        if (member.Hierarchy()->IsParentChild() || member.IsCalculated()) tupleClass = 2;
        else if (!measure && member.IsCubeCalculated()) tupleClass = 2;
        else if (measure && member.GetMeasure() && member.GetMeasure()->IsCalculated()) tupleClass = 2;
    }
    m_tupleClasses[edge] = tupleClass;
    known = static_cast<uint8_t>(tupleClass);
    return tupleClass;
}

bool OVRACellIterator::IsCalculatedCell() {
    // One tuple of class 2 is enough. Such a cell is neither skipped by a mark nor allowed to set
    // one, because a null above it does not settle its own value.
    for (uint32_t e = 0; e < m_edgeCount; ++e)
        if (TupleClass(e) == 2) return true;
    return false;
}

bool OVRACellIterator::IsDefaultValue(const BRNSmartPointer<OVRAResult>& value) const {
    try {
        // A default value must be present. The second argument 0 asks Compare not to treat nulls
        // as values, which is why IsDelivered handles null results itself.
        return m_query->GetDefaultValue()->Compare(value, 0) == 0;
    } catch (const HXException& error) {
        // A text beside a numeric default is simply not the default.
        if (error.getErrorCode() == OVRAMsg::INCOMPARABLE_VALUES_CODE) return false;
        throw;
    }
}

bool OVRACellIterator::IsDelivered(const BRNSmartPointer<OVRAResult>& value) const {
    // The answer for null was worked out once in the constructor, so no comparison is needed for
    // it. A delivered cell is one that differs from the default value.
    if (value->GetState() == RESULT_NULL) return !m_defaultIsNull;
    return !IsDefaultValue(value);
}

// --- steps ------------------------------------------------------------------------------------------------

int OVRACellIterator::Step() {
    // Kept so that a step that finds no further cell can put the iterator back on the cell it
    // left.
    SaveState(1);
    for (;;) {
        uint32_t moved = m_edgeCount;
        // The edges count like the digits of an odometer: one at its last position returns to 0
        // and carries to the next. With 4 columns, (3, 0) becomes (0, 1). The classes of the edges
        // that move are dropped on the way.
        for (uint32_t e = 0; e < m_edgeCount; ++e) {
            m_tupleClasses[e] = 0;
            if (m_coordinates[e] == m_positionCounts[e] - 1) {
                m_coordinates[e] = 0;
                continue;
            }
            ++m_coordinates[e];
            moved = e;
            break;
        }
        // Each edge has wrapped, so the walk is over. If it was numbered throughout, its last
        // number plus one is the count that was still unknown.
        if (moved == m_edgeCount) {
            if (m_cellNumberValid && m_cellCount < 0) m_cellCount = m_cellNumber + 1;
            RestoreState(1);
            return 0;
        }
        // Marks name rows for the present positions of the edges beyond the first two, so they
        // lose their meaning once one of those moves.
        if (moved >= 2)
            for (int32_t& row : m_skip) row = 0;
        const bool calculated = IsCalculatedCell();
        if (!m_skip.empty() && !calculated && m_coordinates[1] < m_skip[static_cast<size_t>(m_coordinates[0])]) {
            skippedCells.fetch_add(1, std::memory_order_relaxed);
            // When null is the default the skipped cell is not delivered and the walk goes on.
            // Otherwise it is delivered with a ready null value, and no query runs for it.
            if (m_defaultIsNull) continue;
            m_value = m_query->Connection()->NullResult();
            m_valueValid = 1;
        } else {
            m_storedCell = calculated ? 0 : 1;
            // With no default value each cell is delivered, so evaluation can wait for the read.
            // With one, the value has to be known now to decide whether the cell counts.
            if (!m_defaultPresent) {
                m_valueValid = 0;
            } else {
                QueryCell();
                if (!IsDelivered(m_value)) continue;
            }
        }
        // Undelivered cells have already gone back to the top of the loop, so they use up no
        // number. A checkpoint is added only when it is the next one due: a repeated walk adds no
        // duplicates, and the list stays ascending both by number and by place.
        if (m_cellNumberValid) {
            ++m_cellNumber;
            if (m_defaultPresent && m_cellNumber % CHECKPOINT_INTERVAL == 0 &&
                static_cast<size_t>(m_cellNumber / CHECKPOINT_INTERVAL) == m_checkpoints.size())
                BRN_GUARDED(m_checkpoints.push_back(Checkpoint{m_coordinates, m_cellNumber}));
        }
        return 1;
    }
}

int OVRACellIterator::StepBack() {
    if (m_cellNumberValid && m_cellNumber == 0) return 0;
    for (;;) {
        // Marks hold only downwards from the cell that set them. If a null in row 4 set the mark
        // 9, stepping back to row 2 and forward again would wrongly skip row 3, as 3 is less than
        // 9.
        for (int32_t& row : m_skip) row = 0;
        bool moved = false;
        for (uint32_t e = 0; e < m_edgeCount; ++e) {
            if (m_coordinates[e] <= 0) {
                m_coordinates[e] = m_positionCounts[e] - 1;
                continue;
            }
            --m_coordinates[e];
            moved = true;
            break;
        }
        // No edge could be lowered, so no delivered cell lies before the starting one. The
        // iterator is put on the first delivered cell, and 0 tells the caller that it did not move
        // back.
        if (!moved) {
            Reset();
            Step();
            return 0;
        }
        // With this at 0 a null found while walking backwards sets no marks, so the tuple classes
        // need not be worked out here.
        m_storedCell = 0;
        for (uint32_t& tupleClass : m_tupleClasses) tupleClass = 0;
        if (!m_defaultPresent) {
            m_valueValid = 0;
            break;
        }
        QueryCell();
        if (IsDelivered(m_value)) break;
    }
    if (m_cellNumberValid) --m_cellNumber;
    return 1;
}

int OVRACellIterator::ProviderNext() {
    MakeCurrent();
    return Step();
}

int OVRACellIterator::ProviderPrevious() {
    MakeCurrent();
    return StepBack();
}

// --- moves -------------------------------------------------------------------------------------------------

void OVRACellIterator::ToCheckpoint(int32_t number, bool byPlace, uint64_t place) {
    // The target is a cell number, or a place as Linear counts it when the number is unknown. The
    // checkpoints ascend in both, so the search stops at the first one past the target.
    const Checkpoint* best = nullptr;
    for (const Checkpoint& checkpoint : m_checkpoints) {
        if (byPlace ? Linear(checkpoint.coordinates) > place : checkpoint.number > number) break;
        best = &checkpoint;
    }
    if (!best) return;
    // The walk goes on from where it stands when that is no farther from the target.
    if (m_cellNumberValid && m_cellNumber >= best->number &&
        (byPlace ? Linear(m_coordinates) <= place : m_cellNumber <= number))
        return;
    m_coordinates = best->coordinates;
    m_cellNumber = best->number;
    m_cellNumberValid = 1;
    ForgetCell();
}

int OVRACellIterator::GotoNumber(int32_t number) {
    SaveState(0);
    if (m_cellNumberValid && m_cellNumber != 0 && m_cellNumber == number) return 1;
    if (m_defaultPresent) {
        ToCheckpoint(number, false, 0);
        // From below half the present number it is shorter to start over: from cell 100 to cell 30
        // takes 31 steps from the start instead of 70 back.
        if (!m_cellNumberValid || number < m_cellNumber / 2) Reset();
        while (number > m_cellNumber)
            if (!Step()) break;
        while (number < m_cellNumber)
            if (!StepBack()) break;
        // A number past the last cell ends the forward loop early. The old cell is then restored,
        // while a count recorded by that walk is kept.
        if (m_cellNumberValid && m_cellNumber == number) return 1;
        RestoreState(0);
        return 0;
    }
    if (number < 0 || number >= m_cellCount) return 0;
    m_cellNumber = number;
    m_cellNumberValid = 1;
    // Without a default value the number is the place, so this undoes Linear: with 4 columns,
    // number 6 gives column 6 % 4 = 2, and the remaining 6 / 4 = 1 is the row.
    int32_t rest = number;
    for (uint32_t e = 0; e < m_edgeCount; ++e) {
        m_coordinates[e] = rest % m_positionCounts[e];
        rest /= m_positionCounts[e];
    }
    ForgetCell();
    return 1;
}

int OVRACellIterator::ProviderGoto(int32_t number) {
    MakeCurrent();
    return GotoNumber(number);
}

int OVRACellIterator::ProviderToFirstRow() {
    MakeCurrent();
    return GotoNumber(0);
}

int OVRACellIterator::ProviderToLastRow() {
    MakeCurrent();
    if (m_cellCount == 0) OVRA_INTERNAL_ERROR("OVRARowIterator::ProviderToLastRow");
    if (m_cellCount > 0) return GotoNumber(m_cellCount - 1);
    // After a move by coordinates the number is unknown, and only a numbered walk can record the
    // count at its end.
    if (!m_cellNumberValid) Reset();
    ToCheckpoint(INT32_MAX, false, 0);
    // The last Step fails, records the cell count and returns the iterator to the cell it had
    // reached.
    while (Step()) {
    }
    return 1;
}

int OVRACellIterator::ProviderGoto(const int32_t* coordinates) {
    MakeCurrent();
    if (!coordinates) OVRA_INTERNAL_ERROR("OVRACellIterator::ProviderGoto");
    std::vector<int32_t> positions(m_edgeCount);
    for (uint32_t e = 0; e < m_edgeCount; ++e) {
        // The caller gives tuple ordinals of the edge, one for each of the cell's edges, while the
        // walk uses positions with the context tuples first. With begin 10 and 2 context tuples,
        // ordinal 12 has offset 2 and becomes position 4. An ordinal outside the window answers 0
        // before any state has changed.
        const int64_t offset = static_cast<int64_t>(coordinates[e]) - m_partial->GetBegin(e);
        const uint32_t context = m_partial->GetContextCount(e);
        if (offset < 0 || offset >= static_cast<int64_t>(m_partial->GetPositionCount(e) - context)) return 0;
        positions[e] = static_cast<int32_t>(context + offset);
    }
    SaveState(0);
    m_coordinates = positions;
    ForgetCell();
    if (m_defaultPresent) {
        // How many delivered cells come before this one is not known without walking, so the
        // number is left open until ProviderGetRowNumber or a numbered walk needs it.
        m_cellNumberValid = 0;
        QueryCell();
        // If the cell asked for holds the default value, the iterator moves on to the next
        // delivered cell. If none follows, it returns to where it was.
        if (!IsDelivered(m_value) && !Step()) {
            RestoreState(0);
            return 0;
        }
        return 1;
    }
    m_cellNumber = static_cast<int32_t>(Linear(m_coordinates));
    m_cellNumberValid = 1;
    return 1;
}

int32_t OVRACellIterator::ProviderGetNumRows() {
    MakeCurrent();
    if (m_cellCount >= 0) return m_cellCount;
    SaveState(0);
    // This is a reference on purpose: when the walk passes the starting cell its number is written
    // into the slot, and RestoreState then brings the cell back with its number known.
    SavedState& start = m_slots[0];
    if (!m_cellNumberValid) Reset();
    if (start.cellNumberValid)
        ToCheckpoint(INT32_MAX, false, 0);
    else
        ToCheckpoint(0, true, Linear(start.coordinates));
    while (Step())
        if (!start.cellNumberValid && m_coordinates == start.coordinates) {
            start.cellNumber = m_cellNumber;
            start.cellNumberValid = 1;
        }
    RestoreState(0);
    return m_cellCount;
}

int32_t OVRACellIterator::ProviderGetRowNumber() {
    MakeCurrent();
    if (m_cellCount == 0) OVRA_INTERNAL_ERROR("OVRACellIterator::ProviderGetRowNumber");
    if (!m_cellNumberValid) {
        // Copied because Reset overwrites the coordinates. The walk then counts from the start or
        // a checkpoint until it stands on the same cell again; a delivered cell has to be met, so
        // running out of cells is an internal error.
        const std::vector<int32_t> target = m_coordinates;
        Reset();
        ToCheckpoint(0, true, Linear(target));
        while (m_coordinates != target)
            if (!Step()) OVRA_INTERNAL_ERROR("OVRACellIterator::ProviderGetPosition");
    }
    // Cell numbers count from 0 and row numbers from 1.
    return m_cellNumber + 1;
}

int32_t OVRACellIterator::ProviderGetEdgeCoordinate(int32_t index) {
    MakeCurrent();
    if (index < 0 || static_cast<uint32_t>(index) >= m_edgeCount) return 0;
    const int32_t position = m_coordinates[static_cast<uint32_t>(index)];
    // Before the first cell the answer is 0, as it is for an edge that does not exist, so 0 alone
    // does not prove that the cell is on the first tuple.
    if (position < 0) return 0;
    return static_cast<int32_t>(m_partial->GetTupleOrdinal(static_cast<uint32_t>(index), static_cast<uint32_t>(position)));
}

int32_t OVRACellIterator::ProviderGetEdgeCoordinate(const I18NString& name) {
    MakeCurrent();
    // The slicer's name, like a name no edge has, is past the cell's edges.
    const uint32_t index = m_partial->FindEdgeIndex(name);
    if (index >= m_edgeCount) return 0;
    return ProviderGetEdgeCoordinate(static_cast<int32_t>(index));
}

// --- evaluation -------------------------------------------------------------------------------------------

void OVRACellIterator::QueryCell() {
    if (m_query->GetNullContextFlag()) {
        m_value = m_query->Connection()->NullResult();
        m_valueValid = 1;
        return;
    }
    // The result is kept locally until the evaluation has ended, so one that raises leaves the
    // iterator's value and its validity as they were.
    BRNSmartPointer<OVRAResult> value;
    {
        const DomainHeight restore{*m_query, m_query->GetDomainStack().size()};
        // Each edge adds its current tuple to the query's context, and the query then answers for
        // the point where the tuples meet. The guard above takes them off again at the end of this
        // block, before the look-ahead.
        for (uint32_t e = 0; e < m_edgeCount; ++e) CursorAt(e).PushQueryDomain(m_query);
        value = m_query->Query(0);
        // An error recorded while evaluating one cell does not stay on the query and so does not
        // mark the cells after it.
        m_query->ClearHasErrors();
    }
    m_value = value;
    m_valueValid = 1;
    const bool isNull = value->GetState() == RESULT_NULL;
    (isNull ? nullCells : valueCells).fetch_add(1, std::memory_order_relaxed);
    if (isNull && m_storedCell && !m_skip.empty()) LookAhead();
}

int32_t OVRACellIterator::RowRunEnd(int32_t row) {
    // The run is the unbroken stretch of rows whose members equal this row's or lie below them,
    // and the answer is the first row past it. With Drinks in row 2, Tea and Coffee below it in
    // rows 3 and 4 and Food in row 5, row 2 gives 5.
    int32_t& known = m_rowRuns[static_cast<size_t>(row)];
    if (known >= 0) return known;
    const std::vector<BRNSmartPointer<OVRAMember>> upper = TupleAt(*m_partial, 1, row);
    int32_t r = row + 1;
    for (; r < m_positionCounts[1]; ++r)
        if (FirstFailure(upper, TupleAt(*m_partial, 1, r)) >= 0) break;
    known = r;
    return r;
}

const std::vector<int32_t>& OVRACellIterator::ColumnRun(int32_t column) {
    std::vector<int32_t>& run = m_columnRuns[static_cast<size_t>(column)];
    if (m_columnRunKnown[static_cast<size_t>(column)]) return run;
    const std::vector<BRNSmartPointer<OVRAMember>> upper = TupleAt(*m_partial, 0, column);
    for (int32_t c = column + 1; c < m_positionCounts[0]; ++c) {
        const int failure = FirstFailure(upper, TupleAt(*m_partial, 0, c));
        // A column failing at a later position is passed over, because covered ones may still
        // follow: after (Drinks, Units) come (Drinks, Sales), which fails, and (Tea, Units), which
        // is covered. A failure at the first position alone ends the search.
        if (failure == 0) break;
        if (failure < 0) BRN_GUARDED(run.push_back(c));
    }
    // A separate flag is needed because an empty run is a valid answer too.
    m_columnRunKnown[static_cast<size_t>(column)] = true;
    return run;
}

void OVRACellIterator::LookAhead() {
    // A stored null is taken to hold for the cells below it in both directions. If column 0 is
    // null in row 2, its row run ends at 5 and its column run is {2}, then columns 0 and 2 get the
    // mark 5, and Step skips column 2 in row 2 and both columns in rows 3 and 4.
    const int32_t column = m_coordinates[0];
    const int32_t end = RowRunEnd(m_coordinates[1]);
    int32_t& own = m_skip[static_cast<size_t>(column)];
    if (own < end) own = end;
    for (const int32_t c : ColumnRun(column)) {
        int32_t& entry = m_skip[static_cast<size_t>(c)];
        // A mark is only ever raised here, since a farther end set by an earlier null still holds.
        if (entry < end) entry = end;
    }
}
