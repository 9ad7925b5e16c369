// Member sets: the lists that start from one member (children, descendants with their
// flags, ascendants, ancestors, siblings and ranges). Each appends to the caller's list
// in hierarchy order; the descendant walk itself (GetDescendants) is a structural
// primitive of the member base. While a query is current no list grows to the query's
// set size limit: it stops there with one report.
#include <cstddef>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryCacheData.h"

namespace {

using MemberList = std::vector<BRNSmartPointer<OVRAMember>>;

//! Tells the current query's set cache of a descendant list, so that it can answer the
//! same list again from the cache.
void TellCache(OVRAConnection* connection, OVRAMember* start, MemberList& list) {
    if (OVRAQuery* query = connection->GetQuery()) query->CacheData().MergeDescendantsToCache(start, list);
}

}  // namespace

void OVRAMember::GetAggregateDescendants(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                                         BRNSmartPointer<OVRALevel> level, int distance,
                                         BRNSmartPointer<OVRAMember> excluded, uint32_t limit, int reportEmpty) {
    OVRAMember::GetDescendants(out, flags, std::move(level), distance, std::move(excluded), limit, reportEmpty);
}

void OVRAMember::ChildrenSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) {
    GetDescendants(out, DESCENDANTS_SELF, nullptr, 1, Hierarchy()->NullMember(), limit, 0);
}

void OVRAMember::AscendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out) {
    for (BRNSmartPointer<OVRAMember> member(this); member->IsValid(); member = member->GetParent())
        BRN_GUARDED(out.push_back(member));
}

void OVRAMember::DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags, int distance,
                               uint32_t limit) {
    const bool keepStart = (flags & DESCENDANTS_WITH_START) || ((flags & DESCENDANTS_SELF) && distance == 0);
    GetDescendants(out, flags, nullptr, distance,
                   keepStart ? Hierarchy()->NullMember() : BRNSmartPointer<OVRAMember>(this), limit, 0);
    TellCache(Connection(), this, out);
}

void OVRAMember::DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                               BRNSmartPointer<OVRALevel> level, uint32_t limit) {
    // A parent-child hierarchy has no levels to ask for; the walk reports that once.
    const bool onOwnLevel = level && !Hierarchy()->IsParentChild() && level->IsEqual(Level());
    const bool keepStart = (flags & DESCENDANTS_WITH_START) || ((flags & DESCENDANTS_SELF) && onOwnLevel);
    GetDescendants(out, flags, level, 0, keepStart ? Hierarchy()->NullMember() : BRNSmartPointer<OVRAMember>(this),
                   limit, 0);
    TellCache(Connection(), this, out);
}

void OVRAMember::AncestorSet(std::vector<BRNSmartPointer<OVRAMember>>& out, int distance) {
    BRNSmartPointer<OVRAMember> ancestor = Ancestor(distance);
    if (ancestor->IsValid()) BRN_GUARDED(out.push_back(ancestor));
}

void OVRAMember::AncestorSet(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRALevel> level) {
    BRNSmartPointer<OVRAMember> ancestor = Ancestor(level);
    if (ancestor->IsValid()) BRN_GUARDED(out.push_back(ancestor));
}

void OVRAMember::SiblingSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t includeSelf) {
    BRNSmartPointer<OVRAMember> parent = GetParent();
    if (!parent->IsValid()) {
        // The siblings of a root are the roots, and they replace what the list held.
        BRN_GUARDED(out = Hierarchy()->GetRootMemberList());
        if (!IsCalculated() && !includeSelf) {
            const size_t i = IndexIn(out, this);
            if (i < out.size()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
    if (IsCalculated()) {
        // A calculated member is not among its parent's children: all of them are its siblings.
        parent->GetChildren(out, MEMBER_LIST_NO_LIMIT);
        return;
    }
    parent->GetDescendants(out, DESCENDANTS_SELF, nullptr, 1,
                           includeSelf ? Hierarchy()->NullMember() : BRNSmartPointer<OVRAMember>(this),
                           MEMBER_LIST_NO_LIMIT, 0);
}

void OVRAMember::RangeSet(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRAMember> last) {
    if (!last || !last->IsValid()) return;
    if (IsEqual(last)) {
        BRN_GUARDED(out.emplace_back(this));
        return;
    }
    BRNSmartPointer<OVRAHierarchy> hierarchy = Hierarchy();
    if (!hierarchy->IsEqual(last->Hierarchy())) {
        Error(OVRAMsg::OTHER_HIERARCHY_CODE, OVRAMsg::OtherHierarchyMsg, 0, "OVRAMember::RangeSet", ERROR_LEVEL_ERROR);
        return;
    }
    if (hierarchy->IsParentChild()) {
        Error(OVRAMsg::PARENT_CHILD_LEVEL_CODE, OVRAMsg::ParentChildLevelMsg, 0, "OVRAMember::RangeSet",
              ERROR_LEVEL_ERROR);
        return;
    }
    if (!Level()->IsEqual(last->Level())) {
        Error(OVRAMsg::RANGE_LEVELS_DIFFER_CODE, OVRAMsg::RangeLevelsDifferMsg, 0, "OVRAMember::RangeSet",
              ERROR_LEVEL_WARNING);
        return;
    }

    // Climb both ends to the branches they take under their common ancestor; in a ragged
    // hierarchy the deeper parent climbs first, so that both parents stand on one level.
    BRNSmartPointer<OVRAMember> x(this), y(last);
    BRNSmartPointer<OVRAMember> px = x->Ancestor(1), py = y->Ancestor(1);
    unsigned lx = px->GetSummaryLevel(), ly = py->GetSummaryLevel();
    while (ly < lx) {
        x = px;
        px = px->Ancestor(1);
        lx = px->GetSummaryLevel();
    }
    while (lx < ly) {
        y = py;
        py = py->Ancestor(1);
        ly = py->GetSummaryLevel();
    }
    bool underRoots = false;
    for (;;) {
        if (lx != ly) OVRA_INTERNAL_ERROR("OVRAMember::RangeSet");
        if (px->IsEqual(py)) break;
        if (lx == 0) {
            // Two different tops: only a multi-root hierarchy has them, and its roots are
            // the branches (a root keeps its place, its parent being the null member).
            if (!hierarchy->IsMultiRoot()) OVRA_INTERNAL_ERROR("OVRAMember::RangeSet");
            if (px->IsValid()) x = px;
            if (py->IsValid()) y = py;
            underRoots = true;
            break;
        }
        x = px;
        y = py;
        px = px->Ancestor(1);
        py = py->Ancestor(1);
        lx = px->GetSummaryLevel();
        ly = py->GetSummaryLevel();
    }

    MemberList branches;
    if (underRoots) {
        branches = hierarchy->GetRootMemberList();
    } else {
        px->GetChildren(branches, MEMBER_LIST_NO_LIMIT);
    }
    const size_t i = IndexIn(branches, x), j = IndexIn(branches, y);
    if (i == branches.size() || j == branches.size()) OVRA_INTERNAL_ERROR("OVRAMember::RangeSet");
    if (i > j) return;

    // One walk along the level from this member to the last.
    OVRAQuery* query = Connection()->GetQuery();
    PlaceWalk walk(*this, true);
    walk.StartAbove(1);
    for (BRNSmartPointer<OVRAMember> member(this); member; member = walk.Next()) {
        if (query && out.size() >= query->GetSetSizeLimit()) {
            Error(OVRAMsg::SET_SIZE_LIMIT_CODE, OVRAMsg::MemberListLimitMsg, static_cast<int>(out.size()),
                  "OVRAMember::RangeSet", ERROR_LEVEL_RAISE);
            return;
        }
        BRN_GUARDED(out.push_back(member));
        if (member->IsEqual(last)) return;
    }
    OVRA_INTERNAL_ERROR("OVRAMember::RangeSet");
}
