// The in-memory tuple index: the value order, position lookup, threshold counting, the
// rank by value and reversal shared by the single, simple and tree indexes.
#include "tuples/OVRASmallTupleIndex.h"

#include <algorithm>
#include <numeric>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASortHelper.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

// Orders a list by sorting its ordinals and answers positions, thresholds and ranks from the
// result. ValueOrder evaluates each tuple through a cursor, stores the results by list ordinal and
// sorts only the permutation, so a value is reached as m_values[m_main[position]]. An ordering
// must run before the reads. Orderings take their permutation from Permutation, which clears the
// rank tables; NormalRank rebuilds them when their size no longer fits the list. Writing m_main by
// another way would leave stale ranks behind.
std::vector<uint32_t>& OVRASmallTupleIndex::Permutation(int main) {
    m_place.clear();
    m_runStart.clear();
    return main ? m_main : m_second;
}

void OVRASmallTupleIndex::Ordinals(std::vector<uint32_t>& order, uint32_t size) {
    BRN_GUARDED(order.resize(size));
    std::iota(order.begin(), order.end(), 0u);
}

void OVRASmallTupleIndex::MarkFailed() {
    // Only the presence of this result matters to the readers, which test the pointer and not the
    // value.
    m_failureMark = m_connection->NullResult();
}

void OVRASmallTupleIndex::ValueOrder(OVRAQuery* query, int ascending, uint64_t position, double* total) {
    OVRATupleList* list = TupleList();
    const uint32_t dimensions = list->DimensionCount();
    std::vector<uint32_t>& main = Permutation(1);
    // The ordinals are filled in before the evaluation, so a failure midway leaves the permutation
    // in list order.
    Ordinals(main, list->Size());
    m_values.clear();
    BRN_GUARDED(m_values.reserve(list->Size()));
    double sum = 0.0;
    for (BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0); cursor->IsValid(); ++*cursor) {
        BRNSmartPointer<OVRAResult> value = cursor->Evaluate(query, dimensions, position, 0);
        if (query->InvalidMemberSeen()) {
            MarkFailed();
            // Values gathered before the failure are dropped, so that no partial set is read
            // later.
            m_values.clear();
            return;
        }
        if (value->IsNumeric()) sum += value->NumericPtr()->GetValue();
        BRN_GUARDED(m_values.push_back(std::move(value)));
    }
    if (total) *total = sum;
    // The comparator looks up a value for each ordinal, so the cursor must have visited exactly as
    // many tuples as the list's size.
    if (m_values.size() != main.size()) OVRA_INTERNAL_ERROR("OVRASmallTupleIndex::ValueOrder");
    // A stable sort keeps tuples of equal value in list order, ascending or descending.
    BRN_GUARDED(std::stable_sort(main.begin(), main.end(), OVRAValueComparator(ascending, m_values)));
}

uint32_t OVRASmallTupleIndex::Index(uint32_t position) {
    if (position >= m_main.size()) OVRA_INTERNAL_ERROR("OVRASmallTupleIndex::Index");
    return m_main[position];
}

uint32_t OVRASmallTupleIndex::CountToThreshold(double threshold) {
    if (m_failureMark || m_values.empty()) return 0;
    const auto value = [this](uint32_t position) {
        const uint32_t ordinal = Index(position);
        if (ordinal >= m_values.size()) OVRA_INTERNAL_ERROR("OVRASmallTupleIndex::CountToThreshold");
        OVRAResult& r = *m_values[ordinal];
        return r.IsNumeric() ? r.NumericPtr()->GetValue() : 0.0;
    };
    const uint32_t n = static_cast<uint32_t>(m_values.size());
    // Values 5, 3, 2 in index order with threshold 7: 5 is too small, 5 + 3 = 8 reaches it, and
    // the count is 2. Threshold 20 is never reached and gives 3; threshold 4 gives 1.
    double sum = value(0);
    uint32_t count = 1;
    for (; count < n; ++count) {
        if (threshold <= sum) return count;
        sum += value(count);
    }
    return count;
}

int OVRASmallTupleIndex::NormalRank(const BRNSmartPointer<OVRAMember>* tuple) {
    OVRATupleList* list = TupleList();
    const uint32_t size = list->Size();
    if (m_main.size() < size) OVRA_INTERNAL_ERROR("OVRASmallTupleIndex::NormalRank");
    if (m_failureMark) return 1;
    std::vector<uint32_t> positions;
    if (!list->Find(tuple, 0, size, &positions)) return 0;
    if (positions.empty()) OVRA_INTERNAL_ERROR("OVRASmallTupleIndex::NormalRank");
    // The tables are built once and reused until an ordering or Reverse clears them, so later
    // ranks cost only the search.
    if (m_place.size() != size) BuildRanks(size);
    const uint32_t ordinal = positions.front();
    if (ordinal >= size || m_place[ordinal] == NO_PLACE) OVRA_INTERNAL_ERROR("OVRASmallTupleIndex::NormalRank");
    const uint32_t runStart = m_runStart[m_place[ordinal]];
    if (runStart == NO_PLACE) OVRA_INTERNAL_ERROR("OVRASmallTupleIndex::NormalRank");
    return static_cast<int>(runStart + 1);
}

void OVRASmallTupleIndex::BuildRanks(uint32_t size) {
    BRN_GUARDED(m_place.assign(size, NO_PLACE));
    BRN_GUARDED(m_runStart.assign(m_main.size(), NO_PLACE));
    // From the back, so that an ordinal's first place wins.
    for (size_t p = m_main.size(); p-- > 0;)
        if (m_main[p] < size) m_place[m_main[p]] = static_cast<uint32_t>(p);
    // A place whose value or whose predecessor's lies outside the values stays NO_PLACE,
    // and so does every place of a run that reaches back to it.
    const size_t valueCount = m_values.size();
    // Main {2, 0, 1} with values 9 for ordinal 2 and 5 for ordinals 0 and 1 gives run starts {0,
    // 1, 1}. Ordinal 1 has place 2, its run starts at 1, and so its rank is 2, shared with ordinal
    // 0.
    for (size_t p = 0; p < m_main.size(); ++p) {
        if (p == 0) {
            m_runStart[p] = 0;
        } else if (m_main[p] < valueCount && m_main[p - 1] < valueCount) {
            const bool tied = m_values[m_main[p]]->Compare(m_values[m_main[p - 1]], 0) == 0;
            m_runStart[p] = tied ? m_runStart[p - 1] : static_cast<uint32_t>(p);
        }
    }
}

// The values stay put, being kept by ordinal. Tuples of equal value are reversed among themselves
// too, and the run starts are made anew on the next rank.
void OVRASmallTupleIndex::Reverse() {
    std::vector<uint32_t>& main = Permutation(1);
    std::reverse(main.begin(), main.end());
}
