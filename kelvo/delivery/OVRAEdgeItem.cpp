// Edge items and the operations of one ancestor stack: push, top, pop, copy of its bottom
// part, and the two scans from the top that find a row and the rows a new row stays under.
#include "delivery/OVRAEdgeItem.h"

#include <atomic>
#include <utility>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQueryEdge.h"

namespace {

//! The serial number of the last stack made, in every connection.
std::atomic<uint32_t> lastStackSerial{0};

// fetch_add returns the value before the addition, so the first stack gets 1. Relaxed order is
// enough because the number only has to be distinct and guards no other data.
uint32_t NextSerial() { return lastStackSerial.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace

OVRAEdgeItem::OVRAEdgeItem(OVRAQueryEdge* edge, BRNSmartPointer<OVRAMember> member, uint32_t ordinal)
    : m_member(std::move(member)), m_ordinal(ordinal) {
    // Reads m_member because the parameter has already been moved from. The rowset comes first,
    // since the tuple position is derived from it.
    m_rowsetId = static_cast<uint32_t>(edge->GetRowsetId(m_member));
    m_tuplePosition = edge->GetDimIndex(m_rowsetId);
    m_rowOrdinal = ordinal + 1;
}

OVRAEdgeItemList::OVRAEdgeItemList(OVRAQueryEdge* edge) : m_edge(edge), m_serial(NextSerial()) {}

OVRAEdgeItemList::OVRAEdgeItemList(OVRAQueryEdge* edge, Entries entries)
    : m_edge(edge), m_entries(std::move(entries)), m_serial(NextSerial()) {}

void OVRAEdgeItemList::Push(BRNSmartPointer<OVRAMember> member, uint32_t ordinal) {
    BRNSmartPointer<OVRAEdgeItem> item = BRN_GUARDED(new OVRAEdgeItem(m_edge, std::move(member), ordinal));
    BRN_GUARDED(m_entries.push_back(std::move(item)));
}

OVRAEdgeItem* OVRAEdgeItemList::Top(int below) const {
    // With rows A, B (B on top), Top(0) gives B and Top(1) gives A; with A alone, Top(1) gives
    // null.
    const size_t wanted = below ? 2 : 1;
    return m_entries.size() < wanted ? nullptr : m_entries[m_entries.size() - wanted].get();
}

void OVRAEdgeItemList::Pop() {
    if (m_entries.empty()) OVRA_INTERNAL_ERROR("OVRAEdgeItemList::Pop");
    m_entries.pop_back();
}

std::unique_ptr<OVRAEdgeItemList> OVRAEdgeItemList::Copy(size_t n) const {
    if (n > m_entries.size()) OVRA_INTERNAL_ERROR("OVRAEdgeItemList::Copy");
    // Only the counted pointers are copied, so both stacks share the items, while a later push or
    // pop on one leaves the other alone.
    Entries kept = BRN_GUARDED(Entries(m_entries.begin(), m_entries.begin() + static_cast<long>(n)));
    return std::unique_ptr<OVRAEdgeItemList>(BRN_GUARDED(new OVRAEdgeItemList(m_edge, std::move(kept))));
}

size_t OVRAEdgeItemList::MatchDepth(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal) const {
    // The index is tested before it is decremented, so the unsigned count ends at 0 without
    // wrapping. Going down from the top makes the first match the highest one.
    for (size_t i = m_entries.size(); i-- > 0;) {
        const OVRAEdgeItem& entry = *m_entries[i];
        if (entry.GetOrdinal() == ordinal && entry.GetMember()->IsEqual(member)) return i + 1;
    }
    return 0;
}

size_t OVRAEdgeItemList::KeepDepth(const BRNSmartPointer<OVRAMember>& member) const {
    const uint32_t position = m_edge->GetDimIndex(static_cast<uint32_t>(m_edge->GetRowsetId(member)));
    for (size_t i = m_entries.size(); i-- > 0;) {
        const OVRAEdgeItem& entry = *m_entries[i];
        // With rows 2020 and Q1 at position 0 and a store at position 1, a new member Q2 at
        // position 0 passes over the store (inner position) and Q1 (no ancestor) and stops at
        // 2020, giving depth 1.
        if (entry.GetTuplePosition() < position) return i + 1;
        if (entry.GetTuplePosition() == position && entry.GetMember()->IsAncestorOrSelf(member.get(), 0)) return i + 1;
    }
    return 0;
}
