// The ancestor search's decision for one row, and the stack of ordinal translations.
//
// Cost: a walk visits rows from the searched one backwards and stops as soon as no
// earlier row can match: when a root of the last dimension is found, when the candidate
// loses its common ancestor with a row, or when the candidate is a root that only a
// shallower member could match.
#include "tuples/OVRAGetAncestorHelper.h"

#include <memory>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

OVRAGetAncestorHelper::OVRAGetAncestorHelper(std::vector<OVRAMemberOrdinal*>& result,
                                             const BRNSmartPointer<OVRAMember>* tuple, uint32_t dimension,
                                             int ancestorsOnly, uint32_t dimensionCount)
    : m_result(result),
      m_tuple(tuple),
      m_dimension(dimension),
      m_ancestorsOnly(ancestorsOnly),
      m_lastDimension(dimension + 1 == dimensionCount ? 1 : 0),
      m_candidate(tuple[dimension]),
      m_dimensionCount(dimensionCount),
      m_scratch(BRN_GUARDED(std::vector<BRNSmartPointer<OVRAMember>>(dimensionCount))) {}

void OVRAGetAncestorHelper::OffsetDimension(int delta) {
    const int64_t offset = static_cast<int64_t>(m_dimensionOffset) + delta;
    if (offset < 0 || offset >= static_cast<int64_t>(m_dimensionCount))
        OVRA_INTERNAL_ERROR("OVRAGetAncestorHelper::OffsetDimension");
    m_dimensionOffset = static_cast<uint32_t>(offset);
}

int OVRAGetAncestorHelper::Accepts(OVRATupleRef* cursor) {
    cursor->Tuple(m_scratch.data());
    const uint32_t n = cursor->DimensionCount();
    const uint32_t difference = OVRATupleList::CompareTuple(n, m_tuple + m_dimensionOffset, m_scratch.data());
    return difference == 0 || difference - 1 >= RelativeDimension() ? 1 : 0;
}

int OVRAGetAncestorHelper::OrSelf() const {
    if ((!m_lastDimension && m_lastWasPush) || m_result.empty()) return 1;
    if (m_ancestorsOnly) return 0;
    return m_candidate->GetDepth() < m_result.back()->GetMember()->GetDepth() ? 1 : 0;
}

int OVRAGetAncestorHelper::Update(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal, uint32_t count) {
    if (!m_candidate) OVRA_INTERNAL_ERROR("OVRAGetAncestorHelper::Update");
    for (auto it = m_adjusters.rbegin(); it != m_adjusters.rend(); ++it) {
        (*it)->Adjust(ordinal, count);
        if (count == 0) return 1;  // the row is hidden in the edge
        if (static_cast<uint64_t>(ordinal) + count > (*it)->List()->Size())
            OVRA_INTERNAL_ERROR("OVRAGetAncestorHelper::Update");
    }
    const unsigned dm = member->GetDepth();
    const unsigned dc = m_candidate->GetDepth();
    const int s = OrSelf();
    if (dm < dc + static_cast<unsigned>(s) && member->IsAncestorOrSelf(m_candidate.get(), s)) {
        if (dm == dc && m_lastWasPush) {
            // The member just found shows again in an earlier row: report that row.
            if (m_lastDimension) OVRA_INTERNAL_ERROR("OVRAGetAncestorHelper::Update");
            m_result.back()->SetOrdinal(ordinal);
            return 1;
        }
        std::unique_ptr<OVRAMemberOrdinal> entry(BRN_GUARDED(new OVRAMemberOrdinal(member, ordinal)));
        BRN_GUARDED(m_result.push_back(entry.get()));
        entry.release();  // the caller's now
        m_lastWasPush = 1;
        m_candidate = member;
        if (m_lastDimension && dm == 0) return 0;
    } else {
        if (!m_ancestorsOnly) {
            m_candidate = m_candidate->FindCommonParent(member);
            if (!m_candidate || !m_candidate->IsValid()) {
                m_lastWasPush = 0;
                return 0;
            }
        }
        m_lastWasPush = 0;
    }
    // Only a shallower member can match the candidate, and a root has none above it.
    return m_candidate->GetDepth() + static_cast<unsigned>(OrSelf()) == 0 ? 0 : 1;
}

OVRAOrdinalAdjuster::OVRAOrdinalAdjuster(OVRAGetAncestorHelper& helper, BRNSmartPointer<OVRATupleList> list)
    : m_helper(helper), m_list(std::move(list)) {
    BRN_GUARDED(m_helper.m_adjusters.push_back(this));
}

OVRAOrdinalAdjuster::~OVRAOrdinalAdjuster() {
    if (!m_helper.m_adjusters.empty()) m_helper.m_adjusters.pop_back();
}
