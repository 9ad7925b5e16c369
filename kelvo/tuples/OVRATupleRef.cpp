// What every cursor shares: validity, the shape of the list walked, and the start and end
// of the ancestor search.
#include "tuples/OVRATupleRef.h"

#include <algorithm>

#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleList.h"

// A position equal to the size is already past the end, and a cursor without a list is not valid
// at any position.
int OVRATupleRef::IsValid() {
    return m_list && m_position < m_list->Size() ? 1 : 0;
}

uint32_t OVRATupleRef::DimensionCount() {
    return m_list ? m_list->DimensionCount() : 0;
}

void OVRATupleRef::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    if (m_list) m_list->GetDimensionList(out);
}

void OVRATupleRef::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    if (m_list) m_list->GetHierarchyList(out);
}

BRNSmartPointer<OVRASet> OVRATupleRef::EvaluateSet(OVRAQuery* query, uint64_t position, int keepInvalid,
                                                   int heuristic) {
    PushQueryDomain(query);
    // Made only after the push has succeeded. A guard standing earlier would pop entries that a
    // failed push never added.
    const DomainGuard guard{query, DimensionCount()};
    return query->EvaluateSet(position, keepInvalid, heuristic);
}

uint32_t OVRATupleRef::CompareTuple(const BRNSmartPointer<OVRAMember>* a, const BRNSmartPointer<OVRAMember>* b) {
    return OVRATupleList::CompareTuple(DimensionCount(), a, b);
}

void OVRATupleRef::GetAncestors(const BRNSmartPointer<OVRAMember>* tuple, uint32_t dimension,
                                std::vector<OVRAMemberOrdinal*>& result, int ancestorsOnly) {
    // The caller may pass a vector that already holds entries. They stay in front, untouched, and
    // only what this search appends is reversed.
    const size_t start = result.size();
    OVRAGetAncestorHelper helper(result, tuple, dimension, ancestorsOnly, DimensionCount());
    GetAncestors(helper);
    // The walk found the nearest first; the caller reads the outermost first.
    std::reverse(result.begin() + static_cast<std::ptrdiff_t>(start), result.end());
    // After the reversal the member itself, if the walk recorded it, can only be the last entry.
    // The size test keeps an entry from before this call from being deleted, and the entry is
    // freed here because the caller will no longer see it.
    if (ancestorsOnly && result.size() > start && result.back()->GetMember()->IsEqual(tuple[dimension])) {
        delete result.back();
        result.pop_back();
    }
}
