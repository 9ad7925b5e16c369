// The union view, its cursor and its adjuster for the ancestor search.
//
// Cost: placing a cursor at a position looks at the current and the next part and
// otherwise searches the running part sizes, O(log parts); stepping stays in the part
// cursor and crosses to the next part holding tuples the same way, so empty parts cost
// nothing. Find and FindCalculatedTuples start at the part holding the first position and
// visit only the parts the range reaches.
#include "tuples/OVRAUnionTupleList.h"

#include <algorithm>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"

// ---- The view ----

OVRAUnionTupleList::OVRAUnionTupleList(const std::vector<BRNSmartPointer<OVRATupleList>>& lists)
    : OVRATupleList(lists.empty() || !lists.front() ? nullptr : lists.front()->Connection()) {
    static constexpr const char* kOperation = "OVRAUnionTupleList::OVRAUnionTupleList";
    for (const BRNSmartPointer<OVRATupleList>& list : lists) {
        if (!list) OVRA_INTERNAL_ERROR(kOperation);
        // A union among the lists is replaced by its parts, so a position is resolved in one step.
        // One level is enough, as the inner union's constructor has already done the same.
        if (auto* inner = dynamic_cast<OVRAUnionTupleList*>(list.get()))
            BRN_GUARDED(m_parts.insert(m_parts.end(), inner->m_parts.begin(), inner->m_parts.end()));
        else
            BRN_GUARDED(m_parts.push_back(list));
    }
    if (!m_parts.empty()) m_dimensionCount = m_parts.front()->DimensionCount();
    // One entry more than there are parts: the last is the total, so the size of part i is
    // m_starts[i + 1] - m_starts[i] for the last part too. Parts of 3, 0 and 2 tuples give 0, 3,
    // 3, 5.
    BRN_GUARDED(m_starts.reserve(m_parts.size() + 1));
    uint64_t total = 0;
    for (const BRNSmartPointer<OVRATupleList>& part : m_parts) {
        // A part of another width would write past the caller's tuple arrays.
        if (part->DimensionCount() != m_dimensionCount) OVRA_INTERNAL_ERROR(kOperation);
        m_starts.push_back(static_cast<uint32_t>(total));
        total += part->Size();
        // The 64-bit sum is tested before it is narrowed for the next start, so no stored start
        // can have wrapped.
        if (total > UINT32_MAX) OVRA_INTERNAL_ERROR(kOperation);
    }
    m_starts.push_back(static_cast<uint32_t>(total));
    m_size = static_cast<uint32_t>(total);
}

// Finds the part holding a position, with the hint serving steps and short jumps. With starts 0,
// 3, 3, 5, position 3 and hint 0, neither part 0 nor the empty part 1 holds it, and the search
// gives part 2. A position at or past the end gives the number of parts, which callers test for.
uint32_t OVRAUnionTupleList::PartOf(uint32_t position, uint32_t hint) const {
    const size_t parts = m_parts.size();
    const auto holds = [&](size_t part) {
        return part < parts && m_starts[part] <= position && position < m_starts[part + 1];
    };
    if (holds(hint)) return hint;
    if (holds(size_t{hint} + 1)) return hint + 1;
    // The last part starting at or before the position; empty parts before it start there too.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return static_cast<uint32_t>(after - m_starts.begin() - 1);
}

BRNSmartPointer<OVRATupleRef> OVRAUnionTupleList::Goto(uint32_t position) {
    if (position >= m_size) OVRA_INTERNAL_ERROR("OVRAUnionTupleList::Goto");
    return BRN_GUARDED(new OVRAUnionTupleRef(this, position));
}

// The first part answers for the union. The constructor has checked that the widths agree, so the
// caller's array fits whichever part is read.
void OVRAUnionTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    if (m_parts.empty()) OVRA_INTERNAL_ERROR("OVRAUnionTupleList::GetDimensionList");
    m_parts.front()->GetDimensionList(out);
}

void OVRAUnionTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    if (m_parts.empty()) OVRA_INTERNAL_ERROR("OVRAUnionTupleList::GetHierarchyList");
    m_parts.front()->GetHierarchyList(out);
}

// Each step multiplies by 4, so the order of the parts counts: part hashes 5 and 7 give 27, while
// 7 and 5 give 33. Overflow simply wraps.
uint32_t OVRAUnionTupleList::GetHash() {
    if (m_hash) return m_hash;
    uint32_t h = 0;
    for (const BRNSmartPointer<OVRATupleList>& part : m_parts) h = h * 4 + part->GetHash();
    m_hash = h ? h : 1;  // 0 stands for "not computed yet"
    return m_hash;
}

// Compares part by part. Two unions that show the same tuples but are divided differently are not
// equal here, so 0 does not prove that the tuples differ.
int OVRAUnionTupleList::IsEqual(BRNSmartPointer<OVRATupleList> other) {
    if (other.get() == this) return 1;
    auto* union_ = dynamic_cast<OVRAUnionTupleList*>(other.get());
    if (!union_ || union_->m_parts.size() != m_parts.size()) return 0;
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (!m_parts[i]->IsEqual(union_->m_parts[i])) return 0;
    return 1;
}

uint32_t OVRAUnionTupleList::FindMaxCount(uint32_t depth) {
    uint32_t most = 0;
    for (const BRNSmartPointer<OVRATupleList>& part : m_parts) most = std::max(most, part->FindMaxCount(depth));
    return most;
}

void OVRAUnionTupleList::CollectLevels(std::set<OVRALevel*>& levels) {
    for (const BRNSmartPointer<OVRATupleList>& part : m_parts) part->CollectLevels(levels);
}

// Splits the range among the parts and shifts their hits back to union positions. With starts 0,
// 3, 3, 5 and the range 2 to 5, part 0 is searched from 2 to 3 and part 2 from 0 to 2; a hit at 1
// in part 2 is reported as 4. An `end` beyond the size is cut back. Hits are appended part by
// part, and inside a part in the order that part gives.
int OVRAUnionTupleList::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                             std::vector<uint32_t>* positions) {
    if (end > m_size) end = m_size;
    if (first >= end) return 0;
    int any = 0;
    std::vector<uint32_t> found;
    for (uint32_t part = PartOf(first, 0); part < m_parts.size() && m_starts[part] < end; ++part) {
        const uint32_t base = m_starts[part], partEnd = m_starts[part + 1];
        if (base == partEnd) continue;
        const uint32_t from = std::max(first, base) - base, to = std::min(end, partEnd) - base;
        if (!positions) {
            if (m_parts[part]->Find(tuple, from, to, nullptr)) return 1;
            continue;
        }
        // Each part gets an empty buffer, since earlier hits left in it would be shifted again by
        // the wrong base.
        found.clear();
        if (!m_parts[part]->Find(tuple, from, to, &found)) continue;
        any = 1;
        OVRAReserveFor(*positions, positions->size() + found.size());
        for (const uint32_t p : found) positions->push_back(base + p);
    }
    return any;
}

void OVRAUnionTupleList::Dump(uint32_t indent) {
    for (uint32_t i = 0; i < indent; ++i) std::fputs(". ", stdout);
    std::printf("UnionTL (N:%u Sz:%u nD:%d nT:%u):\n", static_cast<unsigned>(Serial()), static_cast<unsigned>(Size()),
                static_cast<int>(DimensionCount()), static_cast<unsigned>(m_parts.size()));
    for (const BRNSmartPointer<OVRATupleList>& part : m_parts) part->Dump(indent + 1);
}

// Hands each part its share of the range and moves `offset` along with `first`. With starts 0, 3,
// 3, 5, first 2, count 3 and offset 10, part 0 gets one tuple at offset 10 and part 2 gets two at
// offset 11.
void OVRAUnionTupleList::FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                                              BRNSmartPointer<OVRAFlags>& calculated,
                                              BRNSmartPointer<OVRAFlags>& tagged) {
    static constexpr const char* kOperation = "OVRAUnionTupleList::FindCalculatedTuples";
    if (uint64_t{first} + count > m_size) OVRA_INTERNAL_ERROR(kOperation);
    if (count == 0) return;
    for (uint32_t part = PartOf(first, 0); count > 0; ++part) {
        if (part >= m_parts.size()) OVRA_INTERNAL_ERROR(kOperation);
        const uint32_t local = first - m_starts[part], n = m_starts[part + 1] - m_starts[part];
        // Only an empty part gets here: `first` always stands at the start of the part reached, or
        // inside the first one.
        if (local >= n) continue;
        const uint32_t k = std::min(count, n - local);
        m_parts[part]->FindCalculatedTuples(local, k, offset, size, calculated, tagged);
        first += k;
        offset += k;
        count -= k;
    }
}

// A null pointer fails the cast just as another kind of list does, so both raise the internal
// error.
BRNSmartPointer<OVRAUnionTupleList> UnionTupleListPtr(const BRNSmartPointer<OVRATupleList>& list) {
    auto* union_ = dynamic_cast<OVRAUnionTupleList*>(list.get());
    if (!union_) OVRA_INTERNAL_ERROR("UnionTupleListPtr");
    return union_;
}

// ---- The cursor ----

OVRAUnionTupleRef::OVRAUnionTupleRef(OVRAUnionTupleList* list, uint32_t position) : OVRATupleRef(position) {
    m_list = list;
    m_part = list->PartOf(position, 0);
    if (m_part >= list->Parts().size()) OVRA_INTERNAL_ERROR("OVRAUnionTupleRef::Init");
    m_partCursor = list->Parts()[m_part]->Goto(position - list->PartStart(m_part));
}

// Takes over a cursor that is already placed. It must stand in `part` at `position` minus that
// part's start; nothing here checks this.
OVRAUnionTupleRef::OVRAUnionTupleRef(OVRAUnionTupleList* list, uint32_t position, uint32_t part,
                                     BRNSmartPointer<OVRATupleRef> cursor)
    : OVRATupleRef(position), m_part(part), m_partCursor(std::move(cursor)) {
    m_list = list;
}

// The part cursor is cloned as well. If it were shared, stepping one union cursor would move the
// other.
BRNSmartPointer<OVRATupleRef> OVRAUnionTupleRef::Clone() {
    return BRN_GUARDED(new OVRAUnionTupleRef(List(), m_position, m_part, m_partCursor->Clone()));
}

void OVRAUnionTupleRef::operator++() {
    static constexpr const char* kOperation = "OVRAUnionTupleRef::operator ++";
    if (!IsValid()) OVRA_INTERNAL_ERROR(kOperation);
    ++m_position;
    // At the end the part cursor is left on the last row, so it remains usable and a later Goto
    // can bring this cursor back.
    if (!IsValid()) return;
    ++*m_partCursor;
    if (m_partCursor->IsValid()) return;
    const OVRAUnionTupleList& list = *List();
    const uint32_t next = list.PartOf(m_position, m_part);
    if (next >= list.Parts().size()) OVRA_INTERNAL_ERROR(kOperation);
    m_part = next;
    // The position has just moved past the old part, so it is the first row of the next part that
    // holds tuples, and the local row is 0.
    m_partCursor = list.Parts()[next]->Goto(0);
}

void OVRAUnionTupleRef::Goto(uint32_t position) {
    static constexpr const char* kOperation = "OVRAUnionTupleRef::Goto";
    const OVRAUnionTupleList& list = *List();
    if (position >= m_list->Size()) OVRA_INTERNAL_ERROR(kOperation);
    const uint32_t part = list.PartOf(position, m_part);
    if (part >= list.Parts().size()) OVRA_INTERNAL_ERROR(kOperation);
    const uint32_t local = position - list.PartStart(part);
    // Within the same part the existing cursor is moved, which saves making a new one. m_position
    // is set last, so it does not change if placing the part cursor raises.
    if (part == m_part) {
        m_partCursor->Goto(local);
    } else {
        m_partCursor = list.Parts()[part]->Goto(local);
        m_part = part;
    }
    m_position = position;
}

void OVRAUnionTupleRef::Tuple(BRNSmartPointer<OVRAMember>* out) {
    // Past the end the part cursor still stands on the last row. Without this test the last tuple
    // would be handed out again.
    if (!IsValid()) OVRA_INTERNAL_ERROR("OVRAUnionTupleRef::Tuple");
    m_partCursor->Tuple(out);
}

void OVRAUnionTupleRef::PushQueryDomain(OVRAQuery* query) {
    if (!IsValid()) OVRA_INTERNAL_ERROR("OVRAUnionTupleRef::Tuple");
    m_partCursor->PushQueryDomain(query);
}

// Walks backwards through the parts, starting with the current one. It gives 0 as soon as a part
// ends the search or a row no longer agrees with it, and 1 when the rows of the union run out.
int OVRAUnionTupleRef::GetAncestors(OVRAGetAncestorHelper& helper) {
    OVRATupleList::Prepare(helper, this);
    OVRAUnionTupleList* list = List();
    uint32_t part = m_part;
    // The walk moves on in local variables, so m_part and m_partCursor keep naming this cursor's
    // own row.
    BRNSmartPointer<OVRATupleRef> cursor = m_partCursor;
    for (;;) {
        {
            // Lives for the walk of one part only. The block ends it before the next part, which
            // has another base, gets its own.
            const OVRAUnionOrdinalAdjuster adjuster(helper, list, list->PartStart(part));
            if (!cursor->GetAncestors(helper)) return 0;
        }
        // The walk goes on in the nearest earlier part that holds tuples, found as the part
        // of the union row just before this part, while its last row agrees with the search.
        const uint32_t start = list->PartStart(part);
        // A start of 0 means that no tuples come before, even if empty parts do. Past this test
        // `part` is at least 1, so the hint `part - 1` below cannot wrap.
        if (start == 0) return 1;
        part = list->PartOf(start - 1, part - 1);
        cursor = list->Parts()[part]->Goto(start - 1 - list->PartStart(part));
        if (!helper.Accepts(cursor.get())) return 0;
    }
}

BRNSmartPointer<OVRAUnionTupleRef> UnionTupleRefPtr(const BRNSmartPointer<OVRATupleRef>& cursor) {
    auto* union_ = dynamic_cast<OVRAUnionTupleRef*>(cursor.get());
    if (!union_) OVRA_INTERNAL_ERROR("UnionTupleRefPtr");
    return union_;
}

// ---- The adjuster ----

OVRAUnionOrdinalAdjuster::OVRAUnionOrdinalAdjuster(OVRAGetAncestorHelper& helper, OVRAUnionTupleList* list,
                                                   uint32_t base)
    : OVRAOrdinalAdjuster(helper, list), m_base(base) {}

// Turns a row counted within the part into a row of the union: with base 3, row 1 becomes 4. The
// second value is left as it is.
void OVRAUnionOrdinalAdjuster::Adjust(uint32_t& first, uint32_t&) {
    first += m_base;
}
