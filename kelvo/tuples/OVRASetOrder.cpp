// Ordering, top and bottom, rank: the set operations that reorder a set or pick tuples by
// the value of an expression evaluated once per tuple. The sorting, running sums and
// ranks by value are the tuple index's; this file decides which ordering applies and what
// the set becomes. A top or bottom selection by count picks its tuples itself, keeping only
// the best k while it reads the values, so it costs O(n log k) instead of a full sort and
// keeps exactly the tuples the stable full sort would put first.
#include <algorithm>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMessages.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryOrderedSet.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRASortHelper.h"
#include "tuples/OVRATupleIndex.h"

namespace {

//! 1 when some tuple of `list` holds a calculated member or one that is not valid: the
//! hierarchical value order covers neither, so such a list is ordered by value alone.
int HoldsUncoveredMembers(OVRATupleList& list) {
    std::vector<BRNSmartPointer<OVRAMember>> tuple(list.DimensionCount());
    for (BRNSmartPointer<OVRATupleRef> cursor = list.Goto(0); cursor->IsValid(); ++*cursor) {
        cursor->Tuple(tuple.data());
        for (const BRNSmartPointer<OVRAMember>& member : tuple)
            if (member->IsCalculated() || !member->IsValid()) return 1;
    }
    return 0;
}

}  // namespace

void OVRASet::HierarchizeSet(uint32_t reverse) {
    if (GetRowCount() >= 2) Update(m_tupleList->Hierarchize(m_query, static_cast<int>(reverse)));
}

void OVRASet::OrderSet(uint32_t ascending, uint32_t hierarchical, uint64_t expression) {
    const uint32_t rows = GetRowCount();
    if (rows < 2) return;
    const CacheGuard cached(*this);
    m_query->SetInvalidMemberSeen(0);
    BRNSmartPointer<OVRATupleIndex> index = m_tupleList->GetTupleIndex();
    const int calculated = m_connection->CheckCalcsForSorting() ? m_tupleList->HasCalculation() : 0;
    const bool plain = !hierarchical || m_tupleList->HasCommonParent() || calculated ||
                       HoldsUncoveredMembers(*m_tupleList);
    if (plain) index->ValueOrder(m_query, static_cast<int>(ascending), expression, nullptr);
    else index->HierarchicalValueOrder(m_query, static_cast<int>(ascending), expression);
    if (m_query->InvalidMemberSeen()) Clear();
    else Update(index->Extract(rows));
}

void OVRASet::TopBottom(uint32_t top, topBottomOp_e operation, int n, uint64_t expression) {
    if (IsEmptySet()) return;
    if (operation == TOP_BOTTOM_COUNT && n < 1) {
        Clear();
        return;
    }
    const CacheGuard cached(*this);
    const int ascending = top ? 0 : 1;
    const uint32_t rows = GetRowCount();
    const uint32_t size = GetTupleSize();

    if (operation == TOP_BOTTOM_COUNT) {
        std::vector<BRNSmartPointer<OVRAResult>> values;
        BRN_GUARDED(values.reserve(rows));
        for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
            BRN_GUARDED(values.push_back(cursor->Evaluate(m_query, size, expression, 0)));
            if (m_query->InvalidMemberSeen()) {
                Clear();
                return;
            }
        }
        // Equal values keep their list order, as in the stable sort.
        const OVRAValueComparator byValue(ascending, values);
        const auto before = [&](uint32_t a, uint32_t b) { return byValue(a, b) || (!byValue(b, a) && a < b); };
        const uint32_t k = std::min(static_cast<uint32_t>(n), rows);
        std::vector<uint32_t> kept;
        BRN_GUARDED(kept.reserve(k));
        for (uint32_t ordinal = 0; ordinal < rows; ++ordinal) {
            if (kept.size() < k) {
                kept.push_back(ordinal);
                std::push_heap(kept.begin(), kept.end(), before);
            } else if (before(ordinal, kept.front())) {
                std::pop_heap(kept.begin(), kept.end(), before);
                kept.back() = ordinal;
                std::push_heap(kept.begin(), kept.end(), before);
            }
        }
        std::sort_heap(kept.begin(), kept.end(), before);
        BRNSmartPointer<OVRATupleList> list = OVRATupleList::CreateTupleList(m_connection, size, k);
        std::vector<BRNSmartPointer<OVRAMember>> tuple(size);
        BRNSmartPointer<OVRATupleRef> cursor = m_tupleList->Goto(0);
        for (uint32_t ordinal : kept) {
            cursor->Goto(ordinal);
            cursor->Tuple(tuple.data());
            list->AddTuple(tuple.data());
        }
        Update(list);
        return;
    }

    BRNSmartPointer<OVRATupleIndex> index = m_tupleList->GetTupleIndex();
    double total = 0.0;
    index->ValueOrder(m_query, ascending, expression, &total);
    if (m_query->InvalidMemberSeen()) {
        Clear();
        return;
    }
    double threshold = total;
    if (operation == TOP_BOTTOM_PERCENT) threshold = static_cast<double>(n) * total / 100.0;
    else if (operation == TOP_BOTTOM_SUM) threshold = static_cast<double>(n);
    const uint32_t k = index->CountToThreshold(threshold);
    if (k == 0) Clear();
    else Update(index->Extract(k));
}

int OVRASet::RankArgument(const BRNSmartPointer<OVRASet>& other, const char* operationName,
                          std::vector<BRNSmartPointer<OVRAMember>>& tuple) {
    if (other->GetRowCount() != 1) {
        Error(OVRAMsg::RANK_ARGUMENT_CODE, OVRAMsg::RankArgumentMsg, static_cast<int>(other->GetRowCount()),
              operationName);
        return 0;
    }
    if (!CheckMap(other)) return 0;
    tuple = other->OnlyTuple(operationName);
    return 1;
}

uint32_t OVRASet::RankSet(const BRNSmartPointer<OVRASet>& other) {
    if (IsEmptySet()) return 0;
    std::vector<BRNSmartPointer<OVRAMember>> tuple;
    if (!RankArgument(other, "OVRASet::RankSet()", tuple)) return 0;
    std::vector<uint32_t> positions;
    if (!Find(tuple.data(), 0, GetRowCount(), &positions) || positions.empty()) return 0;
    return positions.front() + 1;
}

uint32_t OVRASet::NormalRankSet(const BRNSmartPointer<OVRASet>& other, uint64_t expression,
                                OVRAQueryOrderedSet* entry) {
    if (IsEmptySet()) return 0;
    BRNSmartPointer<OVRATupleIndex> index = m_tupleList->GetTupleIndex();
    {
        const CacheGuard cached(*this);
        index->ValueOrder(m_query, 0, expression, nullptr);
    }
    if (entry) entry->SetIndex(index);
    return RankInOrder(other, *index);
}

uint32_t OVRASet::RankInOrder(const BRNSmartPointer<OVRASet>& other, OVRATupleIndex& order) {
    if (IsEmptySet()) return 0;
    std::vector<BRNSmartPointer<OVRAMember>> tuple;
    if (!RankArgument(other, "OVRASet::NormalRankSet", tuple)) return 0;
    return static_cast<uint32_t>(order.NormalRank(tuple.data()));
}
