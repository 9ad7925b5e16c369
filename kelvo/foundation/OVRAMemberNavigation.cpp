// Member navigation: ancestors and the common ancestor, first and last child and sibling,
// siblings by distance, next and previous members at one place across parents, cousins
// and links. Everything is answered from the adapter's primitives (GetParent or
// GetAncestor, GetChildren, GetDepth, GetLevel, IsEqual) and the hierarchy's roots, so
// every adapter gets the same answers, in ragged and multi-root hierarchies too.
//
// The children of a member are what its GetChildren lists. Distances are counted in 64
// bits, so that no int count (INT_MIN included) overflows: a walk that long simply ends
// off the level.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"

namespace {

using MemberList = std::vector<BRNSmartPointer<OVRAMember>>;

//! The magnitude of `n`, which for INT_MIN does not fit an int.
uint64_t Magnitude(int n) {
    return n < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(n)) : static_cast<uint64_t>(n);
}

//! `n` for a report's number, held to the range of an int.
int Reported(uint64_t n) {
    return n > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                       : static_cast<int>(n);
}

}  // namespace

// --- lists and reports ------------------------------------------------------------------------------------

size_t OVRAMember::IndexIn(const std::vector<BRNSmartPointer<OVRAMember>>& list,
                           const BRNSmartPointer<OVRAMember>& member) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->IsEqual(member)) return i;
    return list.size();
}

void OVRAMember::SkippableWarning(long code, unsigned long messageNumber, int number, const char* operationName) {
    if (Connection()->GetSkipMemberWarnings()) return;
    Error(code, messageNumber, number, operationName, ERROR_LEVEL_WARNING);
}

// --- ancestors ------------------------------------------------------------------------------------------

BRNSmartPointer<OVRAMember> OVRAMember::Ancestor(int distance) {
    if (distance < 0) {
        SkippableWarning(OVRAMsg::LEVEL_OR_DISTANCE_CODE, OVRAMsg::LevelOrDistanceMsg, distance,
                         "OVRAMember::Ancestor");
        return Hierarchy()->NullMember();
    }
    BRNSmartPointer<OVRAMember> ancestor = GetAncestor(static_cast<unsigned>(distance));
    if (!ancestor->IsValid()) {
        SkippableWarning(OVRAMsg::NO_ANCESTOR_AT_DISTANCE_CODE, OVRAMsg::NoAncestorAtDistanceMsg, distance,
                         "OVRAMember::Ancestor");
    }
    return ancestor;
}

BRNSmartPointer<OVRAMember> OVRAMember::Ancestor(BRNSmartPointer<OVRALevel> level) {
    if (!level || !level->IsValid()) return Hierarchy()->NullMember();
    if (Hierarchy()->IsParentChild()) {
        if (!Connection()->GetSkipMemberWarnings()) {
            Error(OVRAMsg::PARENT_CHILD_LEVEL_CODE, OVRAMsg::ParentChildLevelMsg, 0, "OVRAMember::Ancestor",
                  ERROR_LEVEL_ERROR);
        }
        return Hierarchy()->NullMember();
    }
    BRNSmartPointer<OVRAMember> ancestor = GetAncestor(level);
    if (!ancestor->IsValid()) {
        SkippableWarning(OVRAMsg::NO_ANCESTOR_AT_LEVEL_CODE, OVRAMsg::NoAncestorAtLevelMsg, 0,
                         "OVRAMember::Ancestor");
    }
    return ancestor;
}

BRNSmartPointer<OVRAMember> OVRAMember::GetAncestor(BRNSmartPointer<OVRALevel> level) {
    if (!level || !level->IsValid() || Hierarchy()->IsParentChild()) return Hierarchy()->NullMember();
    BRNSmartPointer<OVRAMember> current(this);
    // A ragged hierarchy may skip the level: the climb then ends on the null member.
    while (current->IsValid() && !current->Level()->IsEqual(level)) current = current->GetParent();
    return current;
}

BRNSmartPointer<OVRAMember> OVRAMember::FindCommonParent(BRNSmartPointer<OVRAMember> other) {
    BRNSmartPointer<OVRAHierarchy> hierarchy = Hierarchy();
    if (!other || !hierarchy->IsEqual(other->Hierarchy())) return nullptr;

    if (hierarchy->IsParentChild()) {
        BRNSmartPointer<OVRAMember> mine(this);
        const unsigned d1 = GetDepth(), d2 = other->GetDepth();
        // Counted steps: a placeholder answers its own ancestor with itself and depth 0,
        // so a climb "until the depths match" would never end on one.
        if (d1 > d2) mine = GetAncestor(d1 - d2);
        if (d2 > d1) other = other->GetAncestor(d2 - d1);
        while (mine->IsValid() && other->IsValid()) {
            if (mine->IsEqual(other)) return mine;
            mine = mine->GetAncestor(1u);
            other = other->GetAncestor(1u);
        }
        return nullptr;
    }

    BRNSmartPointer<OVRAMember> common;
    const unsigned deepest = std::min(Level()->Ordinal(), other->Level()->Ordinal());
    for (unsigned i = 0; i <= deepest; ++i) {
        BRNSmartPointer<OVRAElement> element = hierarchy->Levels(i);
        BRNSmartPointer<OVRALevel> level(element->LevelPtr());
        if (!level->IsValid()) OVRA_INTERNAL_ERROR("OVRAMember::FindCommonParent");
        BRNSmartPointer<OVRAMember> mine = GetAncestor(level);
        BRNSmartPointer<OVRAMember> theirs = other->GetAncestor(level);
        // A level that both lines skip (ragged data) says nothing either way.
        if (!mine->IsValid() && !theirs->IsValid()) continue;
        if (!mine->IsEqual(theirs)) break;
        common = mine;
    }
    return common;
}

// --- first and last child and sibling ---------------------------------------------------------------------

BRNSmartPointer<OVRAMember> OVRAMember::FirstChild() {
    // The limit 1 stops the walk at the first child; a member without children still
    // reports that it has none.
    MemberList children;
    GetDescendants(children, DESCENDANTS_SELF, nullptr, 1, Hierarchy()->NullMember(), 1, 1);
    return children.empty() ? Hierarchy()->NullMember() : children.front();
}

BRNSmartPointer<OVRAMember> OVRAMember::LastChild() {
    MemberList children;
    GetDescendants(children, DESCENDANTS_SELF, nullptr, 1, Hierarchy()->NullMember(), MEMBER_LIST_NO_LIMIT, 1);
    return children.empty() ? Hierarchy()->NullMember() : children.back();
}

BRNSmartPointer<OVRAMember> OVRAMember::FirstSibling() {
    BRNSmartPointer<OVRAMember> parent = Ancestor(1);
    if (parent->IsValid()) return parent->FirstChild();
    const MemberList& roots = Hierarchy()->GetRootMemberList();
    if (roots.empty()) OVRA_INTERNAL_ERROR("OVRAMember::FirstSibling");
    return roots.front();
}

BRNSmartPointer<OVRAMember> OVRAMember::LastSibling() {
    BRNSmartPointer<OVRAMember> parent = Ancestor(1);
    if (parent->IsValid()) return parent->LastChild();
    const MemberList& roots = Hierarchy()->GetRootMemberList();
    if (roots.empty()) OVRA_INTERNAL_ERROR("OVRAMember::LastSibling");
    return roots.back();
}

BRNSmartPointer<OVRAMember> OVRAMember::Sibling(int distance) {
    BRNSmartPointer<OVRAMember> parent = GetParent();
    MemberList siblings;
    if (parent->IsValid()) {
        parent->GetChildren(siblings, MEMBER_LIST_NO_LIMIT);
    } else {
        if (distance == 0) return this;
        siblings = Hierarchy()->GetRootMemberList();
    }
    if (siblings.empty()) OVRA_INTERNAL_ERROR("OVRAMember::Sibling");
    const size_t i = IndexIn(siblings, this);
    if (i == siblings.size()) OVRA_INTERNAL_ERROR("OVRAMember::Sibling");
    const int64_t j = static_cast<int64_t>(i) - distance;
    if (j < 0 || j >= static_cast<int64_t>(siblings.size())) {
        SkippableWarning(OVRAMsg::NO_SIBLING_CODE, OVRAMsg::NoSiblingMsg, distance, "OVRAMember::Sibling");
        return Hierarchy()->NullMember();
    }
    return siblings[static_cast<size_t>(j)];
}

// --- next and previous members at one place -------------------------------------------------------------

OVRAMember::PlaceWalk::PlaceWalk(OVRAMember& anchor, bool forward) : m_anchor(anchor), m_forward(forward) {}

void OVRAMember::PlaceWalk::StartAbove(unsigned distance) {
    m_frames.clear();
    m_line = m_anchor.GetAncestor(distance - 1);
    if (!m_line) OVRA_INTERNAL_ERROR(m_forward ? "OVRAMember::FindNextMember" : "OVRAMember::FindPreviousMember");
}

void OVRAMember::PlaceWalk::StartBelow(const BRNSmartPointer<OVRAMember>& member) {
    m_frames.clear();
    m_line = nullptr;
    Descend(member);
}

void OVRAMember::PlaceWalk::Descend(const BRNSmartPointer<OVRAMember>& member) {
    BRN_GUARDED(m_frames.emplace_back());
    Frame& frame = m_frames.back();
    member->GetChildren(frame.members, MEMBER_LIST_NO_LIMIT);
    frame.position = m_forward ? 0 : frame.members.size();
}

bool OVRAMember::PlaceWalk::Climb() {
    const char* operation = m_forward ? "OVRAMember::FindNextMember" : "OVRAMember::FindPreviousMember";
    // One step up from the last climb, not a new climb from the anchor: a walk to the top of
    // a deep parent-child hierarchy takes as many steps as it is deep, not their square.
    BRNSmartPointer<OVRAMember> line = m_line;
    m_line = nullptr;
    BRNSmartPointer<OVRAMember> above = line->IsValid() ? line->GetParent() : line;
    if (!above) OVRA_INTERNAL_ERROR(operation);
    Frame frame;
    if (above->IsValid()) {
        above->GetChildren(frame.members, MEMBER_LIST_NO_LIMIT);
        if (frame.members.empty()) OVRA_INTERNAL_ERROR(operation);
        m_line = above;
    } else {
        // Above the roots: only a multi-root hierarchy has more to offer, its other roots.
        // Once the line itself is off the hierarchy there is nothing left at all.
        BRNSmartPointer<OVRAHierarchy> hierarchy = m_anchor.Hierarchy();
        if (!hierarchy->IsMultiRoot() || !line->IsValid()) return false;
        frame.members = hierarchy->GetRootMemberList();
        if (frame.members.empty()) OVRA_INTERNAL_ERROR(operation);
    }
    const size_t i = IndexIn(frame.members, line);
    if (i == frame.members.size()) OVRA_INTERNAL_ERROR(operation);
    frame.position = m_forward ? i + 1 : i;
    BRN_GUARDED(m_frames.push_back(std::move(frame)));
    return true;
}

BRNSmartPointer<OVRAMember> OVRAMember::PlaceWalk::Next() {
    for (;;) {
        while (!m_frames.empty()) {
            Frame& frame = m_frames.back();
            if (m_forward ? frame.position == frame.members.size() : frame.position == 0) {
                m_frames.pop_back();
                continue;
            }
            BRNSmartPointer<OVRAMember> candidate = m_forward ? frame.members[frame.position++]
                                                              : frame.members[--frame.position];
            // A member at the place ends this step; its own subtree holds none, so the walk
            // goes on after it. Any other member is searched below.
            if (m_anchor.IsSameLevelOrDepth(candidate)) return candidate;
            Descend(candidate);
        }
        if (!m_line || !Climb()) return nullptr;
    }
}

// Under the member itself (distance 0) nothing lies at its place, so such a search goes on
// one step up, as for distance 1.
BRNSmartPointer<OVRAMember> OVRAMember::FindNextMember(unsigned distance) {
    PlaceWalk walk(*this, true);
    walk.StartAbove(distance == 0 ? 1 : distance);
    BRNSmartPointer<OVRAMember> next = walk.Next();
    return next ? next : Hierarchy()->NullMember();
}

BRNSmartPointer<OVRAMember> OVRAMember::FindPreviousMember(unsigned distance) {
    PlaceWalk walk(*this, false);
    walk.StartAbove(distance == 0 ? 1 : distance);
    BRNSmartPointer<OVRAMember> previous = walk.Next();
    return previous ? previous : Hierarchy()->NullMember();
}

BRNSmartPointer<OVRAMember> OVRAMember::FindNextInDescendants(BRNSmartPointer<OVRAMember> member) {
    PlaceWalk walk(*this, true);
    walk.StartBelow(member);
    BRNSmartPointer<OVRAMember> next = walk.Next();
    return next ? next : Hierarchy()->NullMember();
}

BRNSmartPointer<OVRAMember> OVRAMember::FindPreviousInDescendants(BRNSmartPointer<OVRAMember> member) {
    PlaceWalk walk(*this, false);
    walk.StartBelow(member);
    BRNSmartPointer<OVRAMember> previous = walk.Next();
    return previous ? previous : Hierarchy()->NullMember();
}

BRNSmartPointer<OVRAMember> OVRAMember::StepAtPlace(bool forward, uint64_t distance, long code,
                                                    unsigned long messageNumber, int reported,
                                                    const char* operationName) {
    if (distance == 0) return this;
    // One walk for all the steps: each step goes on where the last one stopped.
    PlaceWalk walk(*this, forward);
    walk.StartAbove(1);
    BRNSmartPointer<OVRAMember> current;
    for (uint64_t step = 0; step < distance; ++step) {
        current = walk.Next();
        if (!current) break;
    }
    if (current) return current;
    Error(code, messageNumber, reported, operationName, ERROR_LEVEL_WARNING);
    return Hierarchy()->NullMember();
}

BRNSmartPointer<OVRAMember> OVRAMember::NextMember(int distance) {
    if (distance < 0) {
        return StepAtPlace(false, Magnitude(distance), OVRAMsg::NO_PREVIOUS_MEMBER_CODE, OVRAMsg::NoPreviousMemberMsg,
                           Reported(Magnitude(distance)), "OVRAMember::PreviousMember");
    }
    return StepAtPlace(true, Magnitude(distance), OVRAMsg::NO_NEXT_MEMBER_CODE, OVRAMsg::NoNextMemberMsg, distance,
                       "OVRAMember::NextMember");
}

BRNSmartPointer<OVRAMember> OVRAMember::PreviousMember(int distance) {
    if (distance < 0) {
        return StepAtPlace(true, Magnitude(distance), OVRAMsg::NO_NEXT_MEMBER_CODE, OVRAMsg::NoNextMemberMsg,
                           Reported(Magnitude(distance)), "OVRAMember::NextMember");
    }
    return StepAtPlace(false, Magnitude(distance), OVRAMsg::NO_PREVIOUS_MEMBER_CODE, OVRAMsg::NoPreviousMemberMsg,
                       distance, "OVRAMember::PreviousMember");
}

// --- cousins and links ---------------------------------------------------------------------------------------

BRNSmartPointer<OVRAMember> OVRAMember::Cousin(BRNSmartPointer<OVRAMember> anchor) { return FindCousin(anchor); }

BRNSmartPointer<OVRAMember> OVRAMember::FindCousin(BRNSmartPointer<OVRAMember> anchor) {
    if (!anchor) OVRA_INTERNAL_ERROR("OVRAMember::FindCousin");
    if (!anchor->IsValid()) return Hierarchy()->NullMember();
    int64_t d = static_cast<int64_t>(GetDepth()) - static_cast<int64_t>(anchor->GetDepth());
    if (d < 1) {
        SkippableWarning(OVRAMsg::COUSIN_DEPTH_CODE, OVRAMsg::CousinDepthMsg, 0, "OVRAMember::FindCousin");
        return Hierarchy()->NullMember();
    }
    // This member's line up to the ancestor d steps up, each of them asked for once: asking
    // for each ancestor by its distance would climb again at every depth.
    MemberList line{BRNSmartPointer<OVRAMember>(this)};
    for (int64_t k = 0; k < d; ++k) {
        BRNSmartPointer<OVRAMember> above = line.back()->GetParent();
        if (!above->IsValid()) OVRA_INTERNAL_ERROR("OVRAMember::FindCousin");
        BRN_GUARDED(line.push_back(above));
    }
    BRNSmartPointer<OVRAMember> cousin = anchor;
    for (; d > 0; --d) {
        // Where this member's line turns at this depth, the cousin's line turns the same way.
        MemberList lineSiblings;
        line[static_cast<size_t>(d)]->GetChildren(lineSiblings, MEMBER_LIST_NO_LIMIT);
        const size_t i = IndexIn(lineSiblings, line[static_cast<size_t>(d - 1)]);
        if (i == lineSiblings.size()) OVRA_INTERNAL_ERROR("OVRAMember::FindCousin");
        MemberList children;
        cousin->GetChildren(children, MEMBER_LIST_NO_LIMIT);
        if (children.size() <= i) {
            SkippableWarning(OVRAMsg::NO_COUSIN_CODE, OVRAMsg::NoCousinMsg, 0, "OVRAMember::FindCousin");
            return Hierarchy()->NullMember();
        }
        cousin = children[i];
    }
    return cousin;
}

BRNSmartPointer<OVRAMember> OVRAMember::LinkMember(BRNSmartPointer<OVRAElement> target) {
    if (target && (target->GetType() == LEVEL_ELEMENT || target->GetType() == HIERARCHY_ELEMENT)) {
        OVRAConnection* connection = Connection();
        OVRAString targetName(connection);
        long code = OVRAMsg::LINK_MEMBER_TO_LEVEL_CODE;
        unsigned long message = OVRAMsg::LinkMemberToLevelMsg;
        if (target->GetType() == LEVEL_ELEMENT) {
            target->LevelPtr()->GetUniqueName(targetName.str());
        } else {
            target->HierarchyPtr()->GetUniqueName(targetName.str());
            code = OVRAMsg::LINK_MEMBER_TO_HIERARCHY_CODE;
            message = OVRAMsg::LinkMemberToHierarchyMsg;
        }
        OVRAString uniqueName(connection);
        GetUniqueName(uniqueName.str());
        connection->Error(code, message, "OVRAMember::LinkMember", targetName.str(), 0, uniqueName.str(),
                          ERROR_LEVEL_ERROR);
    }
    return Hierarchy()->NullMember();
}
