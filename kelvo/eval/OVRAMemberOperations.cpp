// The operations of the program that navigate the cube model: from a member to its
// dimension, hierarchy, level, parent, ancestors, children, siblings, cousins and
// neighbours, the time periods, and the member sets of dimensions, hierarchies, levels,
// depths and members. Each pops its operands, asks the cube model one question and pushes
// the answer. The cube model does the navigation and reports what it finds wrong itself, so
// whatever member it answers (its null or error member included) is pushed as it comes.
//
// The set-valued operations collect their members in the query's member scratch list, which
// keeps its room from one operation to the next, and push one one-member tuple per member in
// the order the cube model gave them.
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! The operation name of a wrong element type found by an operation's own check.
constexpr const char* APPLY = "OVRAQuery::Apply()";

//! `a` minus `b` for two depths, as the distance the cube model takes.
int DepthDistance(unsigned a, unsigned b) {
    // Widened first because unsigned depths would wrap: 2 minus 5 must come out as -3.
    return static_cast<int>(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

//! The member view of a popped operand; another element type is the view's internal error.
BRNSmartPointer<OVRAMember> MemberOf(const BRNSmartPointer<OVRAElement>& element) {
    // Made for calls such as MemberOf(Pop()): the popped element lives to the end of that full
    // expression, so the view is still valid while the new pointer is built from it.
    return BRNSmartPointer<OVRAMember>(element->MemberPtr());
}

//! The level view of a popped operand; another element type is the view's internal error.
BRNSmartPointer<OVRALevel> LevelOf(const BRNSmartPointer<OVRAElement>& element) {
    return BRNSmartPointer<OVRALevel>(element->LevelPtr());
}

}  // namespace

// Looks without popping, for operations that take one of several operand types. With nothing above
// the run's base it answers ANY_ELEMENT, so callers fall to their integer branch, where Pop raises
// the internal error.
ElementType OVRAQuery::TopElementType() const {
    if (m_elementStack.size() <= m_runBase) return ANY_ELEMENT;
    return m_elementStack.back()->GetType();
}

// Raising here names the operation that failed to get an answer. A good answer is pushed as an
// ordinary value, without the mark of a constant expression.
void OVRAQuery::PushAnswer(BRNSmartPointer<OVRAElement> answer) {
    // The cube model answers its placeholders for "nothing"; an empty pointer would only
    // fail later, at whichever operation read it.
    if (!answer) OVRA_INTERNAL_ERROR("OVRAQuery::Apply(): the cube model gave no answer");
    Push(std::move(answer), 0);
}

// `fill` receives the shared scratch list and adds the members in the order wanted. It must not
// itself lead to another PushMemberSet, which would empty the list under it. Operands have to be
// popped before the call or while its argument is built.
template <typename Fill>
void OVRAQuery::PushMemberSet(Fill fill) {
    // Emptied on the way out too, so that no member stays held by the list after a failure.
    struct Emptied {
        std::vector<BRNSmartPointer<OVRAMember>>& list;
        ~Emptied() { list.clear(); }
    } emptied{m_memberScratch};
    // Clearing keeps the vector's capacity, so a later operation of similar size need not allocate
    // for the list again.
    m_memberScratch.clear();
    fill(m_memberScratch);
    // The set is built while the list is still full; the guard empties it only when the scope
    // ends. If `fill` raises, nothing is pushed.
    Push(BRNSmartPointer<OVRAElement>(AllocateSet(m_memberScratch, 0)), 0);
}

// Pops the reach from the top and then the member below it. The reach is a level, a depth or a
// number; a non-null `level` tells the caller to use it, otherwise `distance` holds. A missing
// number gives distance 0.
BRNSmartPointer<OVRAMember> OVRAQuery::PopMemberWithReach(BRNSmartPointer<OVRALevel>& level, int& distance,
                                                          bool upward) {
    // Both outputs are reset first, since callers choose by `level` and a leftover one would win
    // over the distance.
    level = nullptr;
    distance = 0;
    switch (TopElementType()) {
        case LEVEL_ELEMENT:
            level = LevelOf(Pop());
            return MemberOf(Pop());
        case DEPTH_ELEMENT: {
            // The depth is copied out as a number while the popped element still lives, because
            // the member beneath is needed before the distance can be worked out.
            const unsigned depth = Pop()->DepthPtr()->GetDepth();
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            const unsigned own = member->GetDepth();
            // The distance is positive in the direction asked for. Upward from a member at depth 5
            // to depth 2 gives 3; downward from 2 to 5 also gives 3. A depth on the wrong side
            // gives a negative distance, which is passed on as it is.
            distance = upward ? DepthDistance(own, depth) : DepthDistance(depth, own);
            return member;
        }
        default:
            // Also takes elements of a wrong type, which PopInteger turns into the internal error.
            distance = PopInteger();
            return MemberOf(Pop());
    }
}

// Answers the unchanged position for operations without an operand word, one more for those with a
// flags word, and nothing for a code of another family. The last two parameters have no name
// because no navigation here depends on short cuts or the heuristic.
std::optional<uint64_t> OVRAQuery::ApplyMemberOperation(uint32_t code, uint64_t position, int, int) {
    switch (code) {
        // --- single-valued operations -----------------------------------------------------------
        case OP_dimension: {
            // The element is held in a local for the whole case, as the answer is asked through a
            // bare pointer into it. A dimension as operand isn't accepted: it ends in the internal
            // error.
            BRNSmartPointer<OVRAElement> x = Pop();
            switch (x->GetType()) {
                case HIERARCHY_ELEMENT: PushAnswer(x->HierarchyPtr()->Dimension()); break;
                case LEVEL_ELEMENT: PushAnswer(x->LevelPtr()->Dimension()); break;
                case MEMBER_ELEMENT: PushAnswer(x->MemberPtr()->Dimension()); break;
                default: OVRA_INTERNAL_ERROR(APPLY);
            }
            return position;
        }
        case OP_hierarchy: {
            BRNSmartPointer<OVRAElement> x = Pop();
            switch (x->GetType()) {
                case LEVEL_ELEMENT: PushAnswer(x->LevelPtr()->Hierarchy()); break;
                case MEMBER_ELEMENT: PushAnswer(x->MemberPtr()->Hierarchy()); break;
                default: OVRA_INTERNAL_ERROR(APPLY);
            }
            return position;
        }
        case OP_level:
            PushAnswer(MemberOf(Pop())->Level());
            return position;
        case OP_levels: {
            // The index lies on top of its hierarchy, so it must come off first. A missing index
            // reads as 0, and no range is tested here.
            const int index = PopInteger();
            PushAnswer(Pop()->HierarchyPtr()->Levels(static_cast<unsigned>(index)));
            return position;
        }
        case OP_ordinal: {
            // Both a level and a depth can stand for a position in the hierarchy; the level
            // answers its ordinal, the depth its own number, each already as a result element.
            BRNSmartPointer<OVRAElement> x = Pop();
            switch (x->GetType()) {
                case LEVEL_ELEMENT: PushAnswer(x->LevelPtr()->OrdinalResult()); break;
                case DEPTH_ELEMENT: PushAnswer(x->DepthPtr()->DepthResult()); break;
                default: OVRA_INTERNAL_ERROR(APPLY);
            }
            return position;
        }

        // --- member-valued operations -----------------------------------------------------------
        case OP_parent:
            PushAnswer(MemberOf(Pop())->Parent());
            return position;
        case OP_ancestor: {
            BRNSmartPointer<OVRALevel> level;
            int distance = 0;
            BRNSmartPointer<OVRAMember> member = PopMemberWithReach(level, distance, true);
            // The two overloads take different arguments, so the test on `level` picks between
            // them; for a member at depth 4 and a depth operand of 1 the call is Ancestor(3).
            PushAnswer(level ? member->Ancestor(level) : member->Ancestor(distance));
            return position;
        }
        case OP_currentMember: {
            BRNSmartPointer<OVRAElement> x = Pop();
            // Checked here because GetCurrentMember is given the whole element, not a typed view
            // that would reject a wrong type.
            if (x->GetType() != DIMENSION_ELEMENT && x->GetType() != HIERARCHY_ELEMENT) OVRA_INTERNAL_ERROR(APPLY);
            PushAnswer(GetCurrentMember(x));
            return position;
        }
        case OP_defaultMember: {
            BRNSmartPointer<OVRAElement> x = Pop();
            switch (x->GetType()) {
                case DIMENSION_ELEMENT: PushAnswer(x->DimensionPtr()->DefaultMember()); break;
                case HIERARCHY_ELEMENT: PushAnswer(x->HierarchyPtr()->DefaultMember()); break;
                default: OVRA_INTERNAL_ERROR(APPLY);
            }
            return position;
        }
        case OP_firstChild:
            PushAnswer(MemberOf(Pop())->FirstChild());
            return position;
        case OP_lastChild:
            PushAnswer(MemberOf(Pop())->LastChild());
            return position;
        case OP_previousMember:
            // The fixed distance 1 makes this the same question as OP_lag with 1, and
            // OP_nextMember the same as OP_lead with 1.
            PushAnswer(MemberOf(Pop())->PreviousMember(1));
            return position;
        case OP_nextMember:
            PushAnswer(MemberOf(Pop())->NextMember(1));
            return position;
        case OP_firstSibling:
            PushAnswer(MemberOf(Pop())->FirstSibling());
            return position;
        case OP_lastSibling:
            PushAnswer(MemberOf(Pop())->LastSibling());
            return position;
        case OP_cousin: {
            // Popped in a statement of its own so that the top element is surely the anchor. With
            // both pops in one expression, the member asked would be taken first and the two would
            // change places.
            BRNSmartPointer<OVRAMember> anchor = MemberOf(Pop());
            PushAnswer(MemberOf(Pop())->Cousin(anchor));
            return position;
        }
        case OP_linkMember: {
            // The target is passed on as an element of whatever type it is; only the operand below
            // it must be a member.
            BRNSmartPointer<OVRAElement> target = Pop();
            PushAnswer(MemberOf(Pop())->LinkMember(target));
            return position;
        }
        case OP_noMember:
            PushAnswer(Pop()->HierarchyPtr()->NoMember());
            return position;
        case OP_parallelPeriod: {
            // From the top the stack holds the member, the distance and the level, so the three
            // pops must stay in this order.
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            const int distance = PopInteger();
            BRNSmartPointer<OVRALevel> level = LevelOf(Pop());
            PushAnswer(member->ParallelPeriod(level, distance));
            return position;
        }
        case OP_openingPeriod:
        case OP_closingPeriod: {
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            const bool opening = code == OP_openingPeriod;
            // The member lies on top here and the level or number beneath it, the reverse of what
            // PopMemberWithReach expects. A depth isn't accepted: it would go to PopInteger and
            // raise.
            if (TopElementType() == LEVEL_ELEMENT) {
                BRNSmartPointer<OVRALevel> level = LevelOf(Pop());
                PushAnswer(opening ? member->OpeningPeriod(level) : member->ClosingPeriod(level));
            } else {
                const int distance = PopInteger();
                PushAnswer(opening ? member->OpeningPeriod(distance) : member->ClosingPeriod(distance));
            }
            return position;
        }
        case OP_lead:
        case OP_lag: {
            // The distance is on top of the member. A lead of 3 asks for NextMember(3) and a lag
            // of 3 for PreviousMember(3); a negative distance is handed over with its sign.
            const int distance = PopInteger();
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            PushAnswer(code == OP_lead ? member->NextMember(distance) : member->PreviousMember(distance));
            return position;
        }

        // --- set-valued operations --------------------------------------------------------------
        case OP_rootMembers: {
            BRNSmartPointer<OVRAElement> h = Pop();
            // The type is tested before the scratch list is touched, so a wrong operand never gets
            // as far as the fill.
            if (h->GetType() != HIERARCHY_ELEMENT) OVRA_INTERNAL_ERROR(APPLY);
            PushMemberSet([&](Members& out) { BRN_GUARDED(out = h->HierarchyPtr()->GetRootMemberList()); });
            return position;
        }
        case OP_memberSet: {
            // These flags are a value computed on the stack, unlike those of OP_descendantSet and
            // OP_siblingSet, which are a word of the program.
            const uint32_t flags = static_cast<uint32_t>(PopInteger());
            BRNSmartPointer<OVRAElement> x = Pop();
            // The type is chosen inside the fill, so a wrong one raises while the list is in use;
            // the guard in PushMemberSet still empties it.
            PushMemberSet([&](Members& out) {
                switch (x->GetType()) {
                    case DIMENSION_ELEMENT: x->DimensionPtr()->MemberSet(out, flags); break;
                    case HIERARCHY_ELEMENT: x->HierarchyPtr()->MemberSet(out, flags); break;
                    case LEVEL_ELEMENT: x->LevelPtr()->MemberSet(out, flags); break;
                    case DEPTH_ELEMENT: x->DepthPtr()->MemberSet(out, flags); break;
                    default: OVRA_INTERNAL_ERROR(APPLY);
                }
            });
            return position;
        }
        case OP_childrenSet: {
            const uint32_t flags = static_cast<uint32_t>(PopInteger());
            // The member is held by this local, which outlives the fill that refers to it; the
            // stack has already let go of it.
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            PushMemberSet([&](Members& out) { member->ChildrenSet(out, flags); });
            return position;
        }
        case OP_ascendantSet: {
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            PushMemberSet([&](Members& out) { member->AscendantSet(out); });
            return position;
        }
        case OP_descendantSet: {
            // The flags come from the program word, which is why this case returns one position
            // further. From the top the stack holds the limit, the reach and the member.
            const uint32_t flags = Operand(position);
            const uint32_t limit = static_cast<uint32_t>(PopInteger());
            BRNSmartPointer<OVRALevel> level;
            int distance = 0;
            // `false` asks for a downward distance: for a member at depth 1 and a depth operand of
            // 3 it is 2.
            BRNSmartPointer<OVRAMember> member = PopMemberWithReach(level, distance, false);
            PushMemberSet([&](Members& out) {
                if (level)
                    member->DescendantSet(out, flags, level, limit);
                else
                    member->DescendantSet(out, flags, distance, limit);
            });
            return position + 1;
        }
        case OP_ancestorSet: {
            BRNSmartPointer<OVRALevel> level;
            int distance = 0;
            // Reads its operands just as OP_ancestor does, upward, and differs only in collecting
            // a set of members.
            BRNSmartPointer<OVRAMember> member = PopMemberWithReach(level, distance, true);
            PushMemberSet([&](Members& out) {
                if (level)
                    member->AncestorSet(out, level);
                else
                    member->AncestorSet(out, distance);
            });
            return position;
        }
        case OP_siblingSet: {
            const uint32_t flags = Operand(position);
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            PushMemberSet([&](Members& out) { member->SiblingSet(out, flags); });
            return position + 1;
        }
        case OP_rangeSet: {
            // The end of the range was pushed last, so it is popped first; swapping the two lines
            // would turn the range round.
            BRNSmartPointer<OVRAMember> last = MemberOf(Pop());
            BRNSmartPointer<OVRAMember> first = MemberOf(Pop());
            PushMemberSet([&](Members& out) { first->RangeSet(out, last); });
            return position;
        }
        case OP_periodsToDate: {
            // The level is on top and the member below it.
            BRNSmartPointer<OVRALevel> level = LevelOf(Pop());
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            PushMemberSet([&](Members& out) { member->PeriodsToDate(out, level); });
            return position;
        }
        case OP_lastPeriods: {
            // Here the member is on top and the count below, the opposite of OP_lead and OP_lag. A
            // missing count is passed on as 0.
            BRNSmartPointer<OVRAMember> member = MemberOf(Pop());
            const int count = PopInteger();
            PushMemberSet([&](Members& out) { member->LastPeriods(out, count); });
            return position;
        }
        case OP_yTD:
            // The capture pops the member while the argument is being built, so the operand is off
            // the stack before PushMemberSet starts. The lambda then holds the member until the
            // set has been pushed.
            PushMemberSet([member = MemberOf(Pop())](Members& out) { member->YTD(out); });
            return position;
        case OP_qTD:
            PushMemberSet([member = MemberOf(Pop())](Members& out) { member->QTD(out); });
            return position;
        case OP_mTD:
            PushMemberSet([member = MemberOf(Pop())](Members& out) { member->MTD(out); });
            return position;
        case OP_wTD:
            PushMemberSet([member = MemberOf(Pop())](Members& out) { member->WTD(out); });
            return position;
        default:
            // Nothing has been popped on this path, so the next family finds the operands
            // untouched.
            return std::nullopt;
    }
}
