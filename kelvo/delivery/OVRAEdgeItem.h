// OVRAEdgeItem and OVRAEdgeItemList: the rows of an edge iterator's ancestor stacks. An
// edge item is one row: a member with the ordinal of the tuple that shows it, the tuple
// position and rowset of the member's level on the edge, and the 1-based ordinal the host
// sees. An ancestor stack lists the rows that are open above and at the current row,
// outermost first; the edge iterator keeps its last stacks in a most-recently-used list
// and copies of stacks in its position cache.
//
// Items are counted and shared between stacks and cache entries; a stack keeps a plain
// pointer to the query edge, which outlives it. One thread uses them at a time, except the
// serial counter of stacks, which is process-wide and counts without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAReferenceCount.h"

class OVRAQueryEdge;

//! One row of an ancestor stack.
class OVRAEdgeItem : public OVRAReferenceCount {
public:
    //! The row of `member` shown by the tuple of 0-based `ordinal` on `edge`.
    OVRAEdgeItem(OVRAQueryEdge* edge, BRNSmartPointer<OVRAMember> member, uint32_t ordinal);

    const BRNSmartPointer<OVRAMember>& GetMember() const { return m_member; }
    //! The 0-based ordinal of the tuple that shows the row.
    uint32_t GetOrdinal() const { return m_ordinal; }
    //! The tuple position of the dimension of the row's rowset.
    uint32_t GetTuplePosition() const { return m_tuplePosition; }
    //! The rowset of the member's level (or parent-child hierarchy) on the edge.
    uint32_t GetRowsetId() const { return m_rowsetId; }
    //! The ordinal the host sees: the tuple's ordinal + 1.
    uint32_t GetRowOrdinal() const { return m_rowOrdinal; }

private:
    BRNSmartPointer<OVRAMember> m_member;
    uint32_t m_ordinal;
    uint32_t m_tuplePosition;
    uint32_t m_rowsetId;
    uint32_t m_rowOrdinal;
};

//! An ancestor stack: the open rows, outermost first.
class OVRAEdgeItemList {
public:
    using Entries = std::vector<BRNSmartPointer<OVRAEdgeItem>>;

    //! An empty stack of rows of `edge`, with a new serial number.
    explicit OVRAEdgeItemList(OVRAQueryEdge* edge);
    //! A stack of rows of `edge` holding `entries`, with a new serial number.
    OVRAEdgeItemList(OVRAQueryEdge* edge, Entries entries);

    //! Pushes the row of `member` shown by the tuple of `ordinal`.
    void Push(BRNSmartPointer<OVRAMember> member, uint32_t ordinal);
    //! The top row, or with `below` the row under it; null when the stack is too short.
    OVRAEdgeItem* Top(int below) const;
    //! Drops the top row; an empty stack is the internal error.
    void Pop();
    //! A new stack of the bottom `n` rows; more than the stack holds is the internal error.
    std::unique_ptr<OVRAEdgeItemList> Copy(size_t n) const;
    //! The 1-based depth of the highest row of `member` shown by `ordinal`; 0 for none.
    size_t MatchDepth(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal) const;
    //! The 1-based depth of the highest row that `member`'s row stays under: one of an outer
    //! tuple position, or of its own position whose member is a proper ancestor of `member`;
    //! 0 for none. The rows above it are those `member` closes.
    size_t KeepDepth(const BRNSmartPointer<OVRAMember>& member) const;

    size_t Size() const { return m_entries.size(); }
    const Entries& GetEntries() const { return m_entries; }
    OVRAQueryEdge* GetQueryEdge() const { return m_edge; }
    //! Labels the stack in debug traces.
    uint32_t GetSerialNumber() const { return m_serial; }

private:
    OVRAQueryEdge* m_edge;
    Entries m_entries;
    uint32_t m_serial;
};
