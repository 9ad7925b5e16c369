// Time-period functions: parallel periods, last periods, periods to date with the year,
// quarter, month and week forms, opening and closing periods. Nothing here reads a
// calendar: periods are members, and "earlier" and "later" mean hierarchy order at one
// level, so these are built on navigation and the descendant walk.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "query/OVRAQuery.h"

BRNSmartPointer<OVRAMember> OVRAMember::ParallelPeriod(BRNSmartPointer<OVRALevel> level, int distance) {
    BRNSmartPointer<OVRAMember> period = Ancestor(level)->PreviousMember(distance);
    if (level && level->IsEqual(GetLevel())) return period;
    return Cousin(period);
}

void OVRAMember::LastPeriods(std::vector<BRNSmartPointer<OVRAMember>>& out, int count) {
    // In 64 bits the magnitude of INT_MIN fits.
    const int64_t wide = count;
    const uint64_t magnitude = static_cast<uint64_t>(wide < 0 ? -wide : wide);
    OVRAQuery* query = Connection()->GetQuery();
    if (query && query->GetSetSizeLimit() < magnitude) {
        const uint64_t largest = std::numeric_limits<int>::max();
        Error(OVRAMsg::SET_SIZE_LIMIT_CODE, OVRAMsg::MemberListLimitMsg, static_cast<int>(std::min(magnitude, largest)),
              "OVRAMember::LastPeriods", ERROR_LEVEL_RAISE);
        return;
    }
    if (magnitude == 0) return;

    // Backwards the periods are collected latest first and turned round once at the end,
    // so that the list never grows at its front.
    const bool forward = count < 0;
    const size_t start = out.size();
    PlaceWalk walk(*this, forward);
    walk.StartAbove(1);
    for (BRNSmartPointer<OVRAMember> member(this); member; member = walk.Next()) {
        BRN_GUARDED(out.push_back(member));
        if (out.size() - start == magnitude) break;
    }
    if (!forward) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

void OVRAMember::PeriodsToDate(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRALevel> level) {
    if (level && level->IsValid() && !level->Hierarchy()->IsEqual(Hierarchy())) {
        Error(OVRAMsg::OTHER_HIERARCHY_CODE, OVRAMsg::OtherHierarchyMsg, 0, "OVRAMember::PeriodsToDate",
              ERROR_LEVEL_ERROR);
        return;
    }
    BRNSmartPointer<OVRAMember> ancestor = Ancestor(level);
    if (!ancestor->IsValid()) return;
    BRNSmartPointer<OVRALevel> own = Level();
    if (level->Ordinal() > own->Ordinal()) return;

    const size_t start = out.size();
    ancestor->GetDescendants(out, DESCENDANTS_SELF, own, 0, Hierarchy()->NullMember(), MEMBER_LIST_NO_LIMIT, 0);
    for (size_t i = start; i < out.size(); ++i) {
        if (out[i]->IsEqual(this)) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, out.end());
            return;
        }
    }
    // A calculated member is never among the adapter's members, so its periods to date are
    // none. So are they while the query has errors, as the walk then lists nothing. Else an
    // adapter's member missing there means its hierarchy is broken.
    out.resize(start);
    OVRAQuery* query = Connection()->GetQuery();
    if (!IsCalculated() && !(query && query->HasErrors())) OVRA_INTERNAL_ERROR("OVRAMember::PeriodsToDate");
}

void OVRAMember::PeriodsToDateOfKind(std::vector<BRNSmartPointer<OVRAMember>>& out, dateLevel_e kind,
                                     const char* operationName) {
    if (!Dimension()->IsTime()) {
        Error(OVRAMsg::NO_TIME_DIMENSION_CODE, OVRAMsg::NoTimeDimensionMsg, 0, operationName, ERROR_LEVEL_ERROR);
        return;
    }
    BRNSmartPointer<OVRAHierarchy> hierarchy = Hierarchy();
    if (hierarchy->IsParentChild()) {
        Error(OVRAMsg::PARENT_CHILD_LEVEL_CODE, OVRAMsg::ParentChildLevelMsg, 0, operationName, ERROR_LEVEL_ERROR);
        return;
    }
    // A hierarchy without a level of the kind reports that itself and answers the null
    // level, of which there are no periods.
    PeriodsToDate(out, hierarchy->DateLevel(kind));
}

void OVRAMember::YTD(std::vector<BRNSmartPointer<OVRAMember>>& out) {
    PeriodsToDateOfKind(out, DATE_LEVEL_YEAR, "OVRAMember::YTD");
}

void OVRAMember::QTD(std::vector<BRNSmartPointer<OVRAMember>>& out) {
    PeriodsToDateOfKind(out, DATE_LEVEL_QUARTER, "OVRAMember::QTD");
}

void OVRAMember::MTD(std::vector<BRNSmartPointer<OVRAMember>>& out) {
    PeriodsToDateOfKind(out, DATE_LEVEL_MONTH, "OVRAMember::MTD");
}

void OVRAMember::WTD(std::vector<BRNSmartPointer<OVRAMember>>& out) {
    PeriodsToDateOfKind(out, DATE_LEVEL_WEEK, "OVRAMember::WTD");
}

BRNSmartPointer<OVRAMember> OVRAMember::PeriodBelow(BRNSmartPointer<OVRALevel> level, int distance,
                                                    BRNSmartPointer<OVRAMember> excluded, bool first) {
    // Depth first in the adapter's order: the first member taken is the opening period,
    // and the walk may stop there.
    std::vector<BRNSmartPointer<OVRAMember>> periods;
    GetDescendants(periods, DESCENDANTS_SELF, std::move(level), distance, std::move(excluded),
                   first ? 1 : MEMBER_LIST_NO_LIMIT, 0);
    if (periods.empty()) return Hierarchy()->NullMember();
    return first ? periods.front() : periods.back();
}

BRNSmartPointer<OVRAMember> OVRAMember::OpeningPeriod(BRNSmartPointer<OVRALevel> level) {
    const bool ownLevel = level && !Hierarchy()->IsParentChild() && level->IsEqual(Level());
    return PeriodBelow(level, 0, ownLevel ? Hierarchy()->NullMember() : BRNSmartPointer<OVRAMember>(this), true);
}

BRNSmartPointer<OVRAMember> OVRAMember::OpeningPeriod(int distance) {
    return PeriodBelow(nullptr, distance, distance == 0 ? Hierarchy()->NullMember() : BRNSmartPointer<OVRAMember>(this),
                       true);
}

BRNSmartPointer<OVRAMember> OVRAMember::ClosingPeriod(BRNSmartPointer<OVRALevel> level) {
    const bool ownLevel = level && !Hierarchy()->IsParentChild() && level->IsEqual(Level());
    return PeriodBelow(level, 0, ownLevel ? Hierarchy()->NullMember() : BRNSmartPointer<OVRAMember>(this), false);
}

BRNSmartPointer<OVRAMember> OVRAMember::ClosingPeriod(int distance) {
    return PeriodBelow(nullptr, distance, distance == 0 ? Hierarchy()->NullMember() : BRNSmartPointer<OVRAMember>(this),
                       false);
}
