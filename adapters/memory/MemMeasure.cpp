// The in-memory measure: its texts are its member's.
#include "memory/MemMeasure.h"

#include "foundation/OVRALevel.h"
#include "memory/MemMember.h"

MemMeasure::MemMeasure(MemMember* member, RollupType_e rollup, RollupType_e timeRollup,
                       OVRAFormatStringType formatType, const I18NString& formatString)
    : OVRAMeasure(rollup, timeRollup, 0, 0, 0, 0), m_member(member) {
    SetFormatString(formatType, formatString);
}

void MemMeasure::GetUniqueName(I18NString& out) {
    m_member->GetUniqueName(out);
}

void MemMeasure::GetName(I18NString& out) {
    m_member->GetName(out);
}

int MemMeasure::GetCaption(OVRAString& out) {
    return m_member->GetCaption(out);
}

int MemMeasure::GetDescription(OVRAString& out) {
    return m_member->GetDescription(out);
}

BRNSmartPointer<OVRALevel> MemMeasure::LevelScope() {
    return {};
}
