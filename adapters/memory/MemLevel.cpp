// The in-memory level's texts, count and properties.
#include "memory/MemLevel.h"

#include <algorithm>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAString.h"
#include "memory/MemHierarchy.h"

// Answers the toolkit's questions about a level from what the object already holds. The unique
// name is fixed at construction and returned as given, the member count is the tally CountMember
// has kept, and the properties are those put into the list that Properties() hands out. So the
// count and the property list are right only once the cube's builder has finished adding to the
// level.
MemLevel::MemLevel(MemHierarchy* hierarchy, unsigned ordinal, const I18NString& name, const I18NString& uniqueName,
                   dateLevel_e kind)
    : OVRALevel(hierarchy, ordinal, name, kind), m_uniqueName(uniqueName) {}

char* MemLevel::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("MemLevel::Dump");
    std::snprintf(buffer, 40, "L[%u.%u %u]", Dimension()->GetIndex(), Hierarchy()->GetIndex(), Ordinal());
    return buffer;
}

unsigned MemLevel::GetCardinality() {
    return m_memberCount;
}

int MemLevel::GetUniqueName(I18NString& out) {
    out = m_uniqueName;
    return 1;
}

int MemLevel::GetCaption(OVRAString& out) {
    out = GetName();
    return 1;
}

int MemLevel::GetDescription(OVRAString&) {
    return 0;
}

void MemLevel::GetPropertyList(std::vector<OVRAProperty*>& properties, OVRAProperty* property) {
    if (!property) {
        BRN_GUARDED(properties.insert(properties.end(), m_properties.begin(), m_properties.end()));
        return;
    }
    // A property of another level adds nothing and reports nothing.
    if (std::find(m_properties.begin(), m_properties.end(), property) != m_properties.end())
        BRN_GUARDED(properties.push_back(property));
}
