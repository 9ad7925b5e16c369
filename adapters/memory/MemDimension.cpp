// The in-memory dimension's texts and counts.
#include "memory/MemDimension.h"

#include <cstdio>

#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAString.h"

MemDimension::MemDimension(OVRAConnection* connection, const I18NString& name, const I18NString& uniqueName,
                           int isTime, int isMeasure)
    : OVRADimension(connection, name, isTime, isMeasure, 0), m_uniqueName(uniqueName) {}

char* MemDimension::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("MemDimension::Dump");
    std::snprintf(buffer, 16, "D[%u]", GetIndex());
    return buffer;
}

void MemDimension::GetUniqueName(I18NString& out) {
    out = m_uniqueName;
}

int MemDimension::GetCaption(OVRAString& out) {
    out = GetName();
    return 1;
}

int MemDimension::GetDescription(OVRAString&) {
    return 0;
}

unsigned MemDimension::GetCardinality() {
    unsigned count = 0;
    for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : GetHierarchyList()) count += hierarchy->GetCardinality();
    return count;
}

BRNSmartPointer<OVRALevel> MemDimension::GetLowestLevel() {
    BRNSmartPointer<OVRAHierarchy> hierarchy = DefaultHierarchy();
    if (!hierarchy) return {};
    std::vector<BRNSmartPointer<OVRALevel>>& levels = hierarchy->GetLevelList();
    return levels.empty() ? hierarchy->NullLevel() : levels.back();
}
