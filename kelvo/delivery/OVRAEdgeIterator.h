// OVRAEdgeIterator: the host's walk over the rows of one edge of a partial dataset. A
// tuple contributes one row for each dimension from the first in which it differs from
// the tuple before it down to the innermost one; each row stands for the member of its
// tuple at that dimension, in the rowset of the member's level on the edge. Beside the
// current row the iterator keeps an ancestor stack, the rows above it that are still
// open, from which it answers the row's rowset, ordinal and parent row. Its last five
// stacks stay in a most-recently-used list, so that moving back and forth reuses them,
// and the host may keep a row's stack in the position cache and have it back later.
//
// The partial dataset makes it; the host owns it and deletes it before the partial
// dataset. It keeps plain pointers to the partial dataset and the query edge, which
// outlive it. Every host call first makes the query the connection's current query.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "delivery/OVRACircularList.h"
#include "delivery/OVRAEdgeColumns.h"
#include "delivery/OVRAEdgeItem.h"
#include "host/HXWIterators.h"

class OVRAMember;
class OVRAMemberOrdinal;
class OVRAPartialDataset;
class OVRAQueryEdge;
class OVRATupleRef;

//! The rows of one edge of a window, for the host.
class OVRAEdgeIterator : public HXWEdgeIterator {
public:
    //! The number of ancestor stacks kept.
    static constexpr uint32_t STACK_LIST_CAPACITY = 5;

    //! An iterator over edge `edge` of `dataset`, standing on the innermost row of the
    //! window's first position.
    OVRAEdgeIterator(OVRAPartialDataset* dataset, uint32_t edge);
    ~OVRAEdgeIterator() override;

    int ReservedOperation() override { return 0; }

    // --- operations the host declares ------------------------------------------------------
    //! The unique name of the current row's ancestor in `rowsetId`: the member of the outer
    //! tuple position when the rowset is that position's, else the nearest ancestor of the
    //! current member in the rowset (the deepest one in a parent-child hierarchy). 1 when a
    //! name was written; 0 for none and for a rowset the edge does not have.
    int GetAncestorUniqueName(int32_t rowsetId, I18NString& out) override;
    //! Keeps a copy of the current stack for the current row; a kept copy stays.
    void CachePosition() override;
    //! Forgets the copy kept for the row at `ordinal`; a rowset the edge does not have
    //! changes nothing.
    void UncachePosition(const VKOrdinal& ordinal) override;

    // --- ancestor stacks ----------------------------------------------------------------------
    //! A new stack holding `entries` (by default none) at the front of the stack list.
    OVRAEdgeItemList* NewEdgeItemList(OVRAEdgeItemList::Entries entries = {});
    //! The stack holding the row (`member`, `ordinal`) with the fewest rows above it (the
    //! least recently used on a tie), moved to the front; null when none holds it.
    OVRAEdgeItemList* BestEdgeItemList(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal);
    //! Makes the front stack end with the row (`member`, `ordinal`) when some stack holds it:
    //! the best stack, cut back to the row (on a copy when more than its top must go).
    bool FindEdgeItem(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal);
    //! The stack of the row (`member`, `ordinal`) entered by a forward step: found, or the
    //! current stack kept up to the rows the member stays under, with the row pushed.
    void NextEdgeItem(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal);
    //! The stack of the row of `member` at tuple position `dimension` of the tuple at
    //! `cursor`: found, or from the position cache, or rebuilt from the cube.
    void Reload(const BRNSmartPointer<OVRATupleRef>& cursor, const BRNSmartPointer<OVRAMember>& member,
                uint32_t dimension);
    //! The current stack; a missing one is the internal error.
    OVRAEdgeItemList& TopEdgeItem();
    //! The stack list, front (current) first.
    OVRACircularList<OVRAEdgeItemList>& GetStackList() { return m_stacks; }
    //! The number of rows the position cache keeps.
    size_t GetPositionCacheSize() const { return m_positionCache.size(); }

    //! The tuple position of the current row.
    uint32_t GetCurrentDimension() const { return m_dimension; }

protected:
    //! The top row's 1-based ordinal; -1 without one.
    int32_t ProviderGetRowNumber() override;
    //! The top row's rowset; -1 without one.
    int32_t ProviderGetRowsetId() override;
    //! On the innermost dimension the current tuple's ordinal + 1, else 0.
    int32_t ProviderGetDetailRowNumber() override;
    //! The top row's address; (-1, -1) without one.
    VKOrdinal ProviderGetOrdinal() override;
    //! The address of the row under the top row; (-1, -1) for a stack of fewer than two.
    VKOrdinal ProviderGetAncestorOrdinal() override;
    //! On the innermost dimension the current tuple's ordinal, else -1.
    int32_t ProviderGetCellCoordinate() override;
    //! The number of runs of outermost members in the current tuple's outermost rowset, up
    //! to the window's end.
    int32_t ProviderGetNumRows() override;
    int ProviderNext() override;
    int ProviderPrevious() override;
    //! Moves to the row of `rowsetId` shown by the tuple of 1-based `ordinal`: a window
    //! tuple, or below the window a context position. Raises the host's cancel exception
    //! when the query is cancelled and the connection supports cancel for go-to.
    int ProviderGoto(int32_t rowsetId, int32_t ordinal) override;
    int ProviderGoto(const VKOrdinal& ordinal) override;
    int ProviderToFirstRow() override;
    int ProviderToLastRow() override;
    //! Takes the host's switches 1, 3, 5, 6, 8 and 9.
    void ProviderSetColumnProperties(const VKColumnValue::ColumnProperties& properties) override;
    //! Fills `record` with column `index` of the current row.
    void ProviderGetColumn(int32_t index, VKColumnValue* record) override;
    //! Fills entry i of `records` with column i of the current row.
    void ProviderGetAllColumns(std::vector<VKColumnValue*>& records) override;

private:
    //! Makes the query the connection's current query.
    void MakeCurrent();
    //! The tuple at window `position`, copied into `members`; `operation` names the step.
    BRNSmartPointer<OVRATupleRef> Fetch(const char* operation, uint32_t position,
                                        std::vector<BRNSmartPointer<OVRAMember>>& members);
    //! The tuple ordinal of window `position`.
    uint32_t OrdinalOf(uint32_t position) const;
    //! 1 when `rowsetId` names a rowset of the edge.
    bool IsRowset(int32_t rowsetId) const;
    //! The position-cache key of the row at tuple `ordinal` and tuple position `dimension`.
    uint64_t CacheKey(uint32_t ordinal, uint32_t dimension) const;
    //! Makes the ancestor cache fit the current row (collected for it, or reused from the
    //! row at the previous position, or collected anew).
    void FitAncestorCache();

    uint32_t m_edgeIndex;
    OVRAEdgeColumns m_columns;
    OVRAPartialDataset* m_partial;
    uint32_t m_tupleSize;
    uint32_t m_position = 0;
    std::vector<BRNSmartPointer<OVRAMember>> m_current;
    uint32_t m_dimension = 0;
    std::vector<BRNSmartPointer<OVRAMember>> m_previous;
    OVRACircularList<OVRAEdgeItemList> m_stacks{STACK_LIST_CAPACITY};
    std::vector<std::unique_ptr<OVRAMemberOrdinal>> m_ancestorCache;
    bool m_ancestorCacheSet = false;  //!< false until collected: a new cache fits no row
    uint32_t m_ancestorPosition = 0;
    uint32_t m_ancestorDimension = 0;
    uint32_t m_lastPosition = 0;
    std::unordered_map<uint64_t, OVRAEdgeItemList::Entries> m_positionCache;
    OVRAQueryEdge* m_queryEdge;
    std::map<int32_t, int32_t> m_rowCounts;  //!< per outermost rowset, up to the window's end
};
