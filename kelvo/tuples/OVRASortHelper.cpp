// The comparisons of the tuple-index orderings, and the ranks of the children order.
#include "tuples/OVRASortHelper.h"

#include <algorithm>
#include <numeric>

#include "core/BRNThrowable.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAInternalError.h"
#include "tuples/OVRATupleList.h"

// Supplies the "comes before" tests that the index orderings hand to a stable sort over ordinals.
// The member and default-order tests compare members directly and the value test compares stored
// results, while the children order works out a number per ordinal and dimension up front and then
// compares only numbers. Each test is strict, so equal items are never before one another and keep
// their list order. The third argument of the member test is ignored.
bool OVRAMemberSortHelper::operator()(uint32_t a, uint32_t b, uint32_t) {
    return (*m_members)[a]->Compare((*m_members)[b]) < 0;
}

OVRADefaultOrderSortHelper::OVRADefaultOrderSortHelper(BRNSmartPointer<OVRATupleList> list) : m_list(std::move(list)) {}

OVRADefaultOrderSortHelper::~OVRADefaultOrderSortHelper() = default;

bool OVRADefaultOrderSortHelper::operator()(uint32_t a, uint32_t b, uint32_t level) {
    // `level` is the dimension compared. Both members are fetched by ordinal on each call, so the
    // list must offer random access through Member.
    return m_list->Member(a, level)->Compare(m_list->Member(b, level)) < 0;
}

OVRAChildrenOrderSortHelper::OVRAChildrenOrderSortHelper(OVRATupleList& list) {
    const uint32_t size = list.Size();
    const uint32_t dimensions = list.DimensionCount();
    BRN_GUARDED(m_ranks.resize(dimensions));
    for (uint32_t d = 0; d < dimensions; ++d) {
        std::vector<BRNSmartPointer<OVRAMember>> members;
        list.GetDescendantsForCommonParent(static_cast<int>(d), members, 0);
        // Members are found by member order, their ranks are their places in hierarchy order.
        std::vector<uint32_t> byOrder(members.size());
        std::iota(byOrder.begin(), byOrder.end(), 0u);
        OVRAMemberSortHelper memberOrder(&members);
        // This sorts places and leaves `members` in hierarchy order, since a member's place there
        // is its rank.
        BRN_GUARDED(std::stable_sort(byOrder.begin(), byOrder.end(), OVRASortBinding{memberOrder, 0}));

        std::vector<uint32_t>& ranks = m_ranks[d];
        BRN_GUARDED(ranks.resize(size));
        for (uint32_t i = 0; i < size; ++i) {
            BRNSmartPointer<OVRAMember> x = list.Member(i, d);
            if (x->IsCalculated()) {
                // Calculated members follow all others, in the order of their definition.
                ranks[i] = x->CalculatedMemberPtr()->GetSerial() + 1 + static_cast<uint32_t>(members.size());
                continue;
            }
            if (!x->IsValid()) {
                // Invalid members share one rank, so a stable sort keeps them in list order.
                ranks[i] = INVALID_RANK;
                continue;
            }
            // The binary search relies on byOrder being sorted by the same Compare. If byOrder is
            // {2, 0, 1} and x equals members[0], it stops at the second entry and the rank is 0.
            const auto at = std::partition_point(byOrder.begin(), byOrder.end(),
                                                 [&](uint32_t j) { return x->Compare(members[j]) > 0; });
            if (at == byOrder.end() || x->Compare(members[*at]) != 0)
                OVRA_INTERNAL_ERROR("OVRAChildOrderSortHelper::OVRAChildOrderSortHelper");
            ranks[i] = *at;
        }
    }
}

// `level` picks the dimension whose ranks are compared; a and b must be ordinals of the list given
// at construction.
bool OVRAChildrenOrderSortHelper::operator()(uint32_t a, uint32_t b, uint32_t level) {
    return m_ranks[level][a] < m_ranks[level][b];
}

bool OVRAValueComparator::operator()(uint32_t a, uint32_t b) const {
    const int c = (*m_values)[a]->Compare((*m_values)[b], 0);
    // Descending swaps the test to c > 0 instead of negating c < 0, which would put equal values
    // before each other and break the ordering the sort requires.
    return m_ascending ? c < 0 : c > 0;
}
