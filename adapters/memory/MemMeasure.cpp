// The in-memory measure: its texts are its member's.
#include "memory/MemMeasure.h"

#include "foundation/OVRADimension.h"
#include "foundation/OVRALevel.h"
#include "memory/MemMember.h"

MemMeasure::MemMeasure(MemMember* member, RollupType_e rollup, RollupType_e timeRollup,
                       OVRAFormatStringType formatType, const I18NString& formatString)
    : OVRAMeasure(rollup, timeRollup, 0, 0, 0, 0), m_member(member) {
    // The texts below are read from the member on each call, but the format string is kept here in
    // the toolkit's measure.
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

BRNSmartPointer<OVRALevel> MemMeasure::LevelScope(const BRNSmartPointer<OVRADimension>& dimension) {
    // Dimensions are matched by object identity, not by name. SetLevelScope keeps one entry per
    // dimension, so the first match is the only one.
    for (const BRNSmartPointer<OVRALevel>& level : m_scopes)
        if (level->Dimension().get() == dimension.get()) return level;
    return {};
}

void MemMeasure::SetLevelScope(const BRNSmartPointer<OVRALevel>& level) {
    // The loop variable is a reference, so the assignment below overwrites the stored entry:
    // declaring Store Country and then Store State for one dimension leaves a single entry, Store
    // State.
    for (BRNSmartPointer<OVRALevel>& kept : m_scopes)
        if (kept->Dimension().get() == level->Dimension().get()) {
            kept = level;
            return;
        }
    m_scopes.push_back(level);
}
