// The dense dependency-flag map: sizing from the query's cube, reset, copy and one-entry edits.
#include "query/OVRAQueryDimFlag.h"

#include <algorithm>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"

// Keeps one flag entry per dependency unit of a query in an array sized at construction, which
// later calls overwrite but never resize. Edits of one entry go through a shared bounds check, and
// whole-map copies require equal sizes.
OVRAQueryDimFlag::OVRAQueryDimFlag(OVRAQuery* query) : m_query(query) {
    BRN_GUARDED(m_entries.resize(query->GetDependencyUnitCount()));
}

void OVRAQueryDimFlag::Reset() {
    for (OVRAQueryDimFlagDetail& entry : m_entries) entry = OVRAQueryDimFlagDetail{};
}

void OVRAQueryDimFlag::Set(const OVRAQueryDimFlag& other) {
    // Checked first because std::copy writes into the existing entries and does not grow them.
    if (other.m_entries.size() != m_entries.size()) OVRA_INTERNAL_ERROR("OVRAQueryDimFlag::Set");
    std::copy(other.m_entries.begin(), other.m_entries.end(), m_entries.begin());
}

void OVRAQueryDimFlag::SetKind(uint32_t index, uint32_t kind) { At(index, "OVRAQueryDimFlag::SetKind").kind = kind; }

void OVRAQueryDimFlag::SetPMark(uint32_t index, uint32_t mark) { At(index, "OVRAQueryDimFlag::SetPMark").mark = mark; }

OVRAQueryDimFlagDetail OVRAQueryDimFlag::GetEntry(uint32_t index) const {
    if (index >= m_entries.size()) OVRA_INTERNAL_ERROR("OVRAQueryDimFlag::GetEntry");
    return m_entries[index];
}

OVRAQueryDimFlagDetail& OVRAQueryDimFlag::At(uint32_t index, const char* operation) {
    // With three units the valid indexes are 0 to 2; the caller passes its own name so that the
    // error points to the setter used.
    if (index >= m_entries.size()) OVRA_INTERNAL_ERROR(operation);
    return m_entries[index];
}
