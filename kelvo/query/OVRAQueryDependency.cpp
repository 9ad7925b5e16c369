// The query's operations on dependency flags: which unit a cube object marks, the merges of
// piecewise parts and of arguments turned into values, the derivation of an application's
// flags from its arguments' by its family's rule tables, and the flags recorded per inline
// block. Every walk goes over the dense entries of two maps of one query side by side.
#include <memory>

#include "core/BRNThrowable.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "eval/OVRAConstantExpression.h"
#include "query/OVRADimFlagRules.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"

namespace {

//! The entries of two maps that a walk combines; maps of different sizes are the internal error.
void CheckSameSize(const OVRAQueryDimFlag& a, const OVRAQueryDimFlag& b, const char* operation) {
    if (a.Size() != b.Size()) OVRA_INTERNAL_ERROR(operation);
}

//! The pre-pass of an application family on one entry of F, given L's entry.
void PrePass(OVRAFlagPrePass_e prePass, OVRAQueryDimFlagDetail& f, const OVRAQueryDimFlagDetail& l) {
    switch (prePass) {
        case FLAG_PREPASS_NONE:
            return;
        case FLAG_PREPASS_SET:
            if (f.kind == DIM_FLAG_U && l.kind == DIM_FLAG_U) {
                f.kind = DIM_FLAG_D;
                f.mark = DIM_FLAG_NOT_P;
            } else if (f.kind == DIM_FLAG_U && l.kind == DIM_FLAG_D) {
                f.kind = DIM_FLAG_D;
            }
            return;
        case FLAG_PREPASS_FILTER:
            if (f.kind == DIM_FLAG_D && f.mark == DIM_FLAG_NOT_P && l.kind != DIM_FLAG_D) f.kind = DIM_FLAG_R;
            return;
        case FLAG_PREPASS_GENERATE:
            if (f.kind == DIM_FLAG_D && f.mark == DIM_FLAG_NOT_P && l.kind == DIM_FLAG_R) f.kind = DIM_FLAG_R;
            return;
        case FLAG_PREPASS_DESCENDANT:
            if (f.kind == DIM_FLAG_U && l.kind == DIM_FLAG_U) {
                f.kind = DIM_FLAG_D;
                f.mark = DIM_FLAG_NOT_P;
            }
            return;
    }
}

}  // namespace

uint32_t OVRAQuery::GetDependencyUnitCount() {
    if (!IsMultiHierPerDimSupportOn()) return GetDimensionCount();
    if (!m_cube) OVRA_INTERNAL_ERROR("OVRAQuery::GetDependencyUnitCount");
    return m_cube->GetHierarchyCount();
}

void OVRAQuery::SetFlag(OVRAElement* element, uint32_t kind, uint32_t mark, OVRAQueryDimFlag& flags) {
    if (!element) return;
    const bool byHierarchy = IsMultiHierPerDimSupportOn() != 0;
    BRNSmartPointer<OVRADimension> dimension;
    BRNSmartPointer<OVRAHierarchy> hierarchy;
    switch (element->GetType()) {
        case DIMENSION_ELEMENT:
            dimension = element->DimensionPtr();
            if (byHierarchy) hierarchy = dimension->DefaultHierarchy();
            break;
        case HIERARCHY_ELEMENT:
            hierarchy = element->HierarchyPtr();
            if (!byHierarchy) dimension = hierarchy->Dimension();
            break;
        case LEVEL_ELEMENT:
            if (byHierarchy)
                hierarchy = element->LevelPtr()->Hierarchy();
            else
                dimension = element->LevelPtr()->Dimension();
            break;
        case MEMBER_ELEMENT:
            if (byHierarchy)
                hierarchy = element->MemberPtr()->Hierarchy();
            else
                dimension = element->MemberPtr()->Dimension();
            break;
        default:
            OVRA_INTERNAL_ERROR("OVRAQuery::SetFlag");
    }
    if (byHierarchy ? !hierarchy : !dimension) OVRA_INTERNAL_ERROR("OVRAQuery::SetFlag");
    const uint32_t index = byHierarchy ? GetHierarchyIndex(hierarchy) : GetDimensionIndex(dimension);
    flags.SetKind(index, kind);
    flags.SetPMark(index, mark);
}

void OVRAQuery::MergeDimFlags(OVRAQueryDimFlag& a, const OVRAQueryDimFlag& b) {
    CheckSameSize(a, b, "OVRAQuery::MergeDimFlags");
    auto& to = a.Entries();
    const auto& from = b.Entries();
    for (size_t i = 0; i < to.size(); ++i) to[i].kind = ApplyFlagRules(MergeKindRules, to[i].kind, from[i].kind);
}

void OVRAQuery::MergeValueDimFlags(OVRAQueryDimFlag& a, const OVRAQueryDimFlag& b) {
    CheckSameSize(a, b, "OVRAQuery::MergeValueDimFlags");
    auto& to = a.Entries();
    const auto& from = b.Entries();
    for (size_t i = 0; i < to.size(); ++i) {
        // A unit the value fixed by a constant depends on the context once the argument does.
        if (to[i].kind == DIM_FLAG_D && to[i].mark == DIM_FLAG_NOT_P && from[i].kind != DIM_FLAG_D)
            to[i].kind = DIM_FLAG_R;
        to[i].kind = ApplyFlagRules(MergeValueKindRules, to[i].kind, from[i].kind);
    }
}

void OVRAQuery::DeriveApplyDimFlags(uint32_t opcode, OVRAQueryDimFlag& flags, const OVRAQueryDimFlag& latest) {
    const OVRAApplyFlagFamily* family = GetApplyFlagFamily(opcode);
    if (!family) return;
    CheckSameSize(flags, latest, "OVRAQuery::DeriveApplyDimFlags");
    auto& f = flags.Entries();
    const auto& l = latest.Entries();
    for (size_t i = 0; i < f.size(); ++i) {
        PrePass(family->prePass, f[i], l[i]);
        f[i].kind = ApplyFlagRules(family->kindRows, f[i].kind, l[i].kind);
        f[i].mark = ApplyFlagRules(family->markRows, f[i].mark, l[i].mark);
    }
}

void OVRAQuery::RecordDimFlag(uint64_t position, const OVRAQueryDimFlag& flags) {
    auto copy = BRN_GUARDED(std::make_unique<OVRAQueryDimFlag>(this));
    copy->Set(flags);
    BRN_GUARDED(m_expressionEntries.insert_or_assign(position, std::move(copy)));
}

OVRAQueryDimFlag* OVRAQuery::FindExpressionMapEntry(uint64_t position) const {
    auto it = m_expressionEntries.find(position);
    return it == m_expressionEntries.end() ? nullptr : it->second.get();
}

void OVRAQuery::SetExpressionDimFlag(OVRAConstantExpression* expression, const OVRAQueryDimFlag& flags) {
    expression->GetDimFlag()->Set(flags);
}
