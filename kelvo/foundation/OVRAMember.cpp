// The default bodies of the member base: the kind flags, the accessors derived from the
// hierarchy, the structural primitives written in terms of each other (with the
// descendant walk every member list is built on), the built-in default properties and
// the reporting of member errors. Navigation, member lists and time periods have their
// own files (OVRAMemberNavigation, OVRAMemberSets, OVRAMemberTime).
#include "foundation/OVRAMember.h"

#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

namespace {

// The default GetParent and GetAncestor (unsigned) call each other, as do the default
// GetChildren and GetDescendants. These marks name the member whose default GetParent or
// GetChildren is running on this thread: meeting the same member again means its
// adapter overrides neither primitive of the pair, and navigation would never end.
thread_local OVRAMember* t_defaultParentRunning = nullptr;
// Kept apart from the parent mark because the two pairs can nest: a child list may be built while
// a parent is being looked up. Being per thread, a mark does not disturb another thread that is
// navigating the same member.
thread_local OVRAMember* t_defaultChildrenRunning = nullptr;

//! Marks `member` for the duration of one default primitive; the previous mark comes back after.
class DefaultPrimitiveMark {
public:
    // The old mark is saved by the initialisers before the body overwrites it. If A is marked and
    // its child B starts its own default GetChildren, the mark is B meanwhile and A again
    // afterwards, so A is still guarded while its next child is walked.
    DefaultPrimitiveMark(OVRAMember*& mark, OVRAMember* member) : m_mark(mark), m_previous(mark) { mark = member; }
    // Runs on an exception too, so a failed navigation leaves no stale mark that would make the
    // next call on that member look like endless recursion.
    ~DefaultPrimitiveMark() { m_mark = m_previous; }
    DefaultPrimitiveMark(const DefaultPrimitiveMark&) = delete;
    DefaultPrimitiveMark& operator=(const DefaultPrimitiveMark&) = delete;

private:
    // A reference to the thread's variable itself, which lets one class serve both marks.
    OVRAMember*& m_mark;
    OVRAMember* m_previous;
};

//! Where a member lies relative to the target of a descendant walk.
enum class Position { ABOVE, AT, BELOW };

}  // namespace

OVRAMember::~OVRAMember() = default;

ElementType OVRAMember::GetType() { return MEMBER_ELEMENT; }
OVRAMember* OVRAMember::MemberPtr() { return this; }

// --- kind flags and hooks ------------------------------------------------------------------------

int OVRAMember::IsValid() { return 1; }
// From here the flags describe an ordinary member; special kinds override those that apply to
// them. The default property code below reads IsCalculated and IsCubeCalculated to choose the
// member type word.
int OVRAMember::IsErrorMember() { return 0; }
int OVRAMember::IsNoMember() { return 0; }
int OVRAMember::IsDummyCalcMember() { return 0; }
int OVRAMember::IsCalculated() { return 0; }
int OVRAMember::IsSuppressCalculation() { return 0; }
int OVRAMember::IsCubeCalculated() { return 0; }
int OVRAMember::GetTag() { return 0; }
int OVRAMember::IsAggregate() { return 0; }
int OVRAMember::GetMetadataFlag() { return 1; }
int OVRAMember::IsFillerMember() { return 0; }
int OVRAMember::ReservedFlag() { return 0; }
int OVRAMember::WasInserted() { return 0; }

// Raises instead of answering null, so it cannot be used to probe the kind: ask IsCalculated
// first, and IsAggregate before AggregateMemberPtr. A class that turns on such a flag must
// override the matching accessor as well.
OVRACalculatedMember* OVRAMember::CalculatedMemberPtr() { OVRA_INTERNAL_ERROR("OVRAMember::CalculatedMemberPtr"); }
OVRAAggregateMember* OVRAMember::AggregateMemberPtr() { OVRA_INTERNAL_ERROR("OVRAMember::AggregateMemberPtr"); }
unsigned OVRAMember::GetIndex() { OVRA_INTERNAL_ERROR("OVRAMember::GetIndex"); }

// Reached from OVRALevelProperty::Evaluate once the dimensions match, so there is no default: a
// member class whose levels have such properties has to supply the value.
BRNSmartPointer<OVRAResult> OVRAMember::EvalProperty(OVRALevelProperty*) {
    OVRA_INTERNAL_ERROR("OVRAMember::EvalProperty()");
}

// Zero means that there is no such text, which OVRABuiltInLevelProperty::BuiltInEvaluate turns
// into the null result.
int OVRAMember::GetBuiltInPropertyText(OVRAString&) { return 0; }

void OVRAMember::GetHALNCode(I18NString& out) { GetName(out); }
void OVRAMember::GetHALNKey(I18NString& out) { GetName(out); }
void OVRAMember::GetAttributePairs(std::vector<I18NString>&) {}

// --- derived accessors -----------------------------------------------------------------------------

OVRAConnection* OVRAMember::Connection() {
    // The hierarchy is the root of the derived accessors: connection, dimension and level are all
    // reached through it. A member without one is the internal error here, so callers need not
    // test for a null connection.
    BRNSmartPointer<OVRAHierarchy> hierarchy = Hierarchy();
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRAMember::Connection");
    return hierarchy->Connection();
}

BRNSmartPointer<OVRADimension> OVRAMember::Dimension() {
    BRNSmartPointer<OVRAHierarchy> hierarchy = Hierarchy();
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRAMember::Dimension");
    return hierarchy->Dimension();
}

// Only level-based hierarchies have levels. On a parent-child one this records an error and still
// hands back the null level, so code that may meet both kinds must ask IsParentChild first, as
// GetSummaryLevel does.
BRNSmartPointer<OVRALevel> OVRAMember::Level() {
    BRNSmartPointer<OVRAHierarchy> hierarchy = Hierarchy();
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRAMember::Level");
    if (hierarchy->IsParentChild()) {
        Error(OVRAMsg::PARENT_CHILD_LEVEL_CODE, OVRAMsg::ParentChildLevelMsg, 0, "OVRAMember::Level",
              ERROR_LEVEL_ERROR);
        return hierarchy->NullLevel();
    }
    return GetLevel();
}

// Goes through Ancestor, whereas GetParent is the structural primitive that an adapter may
// override.
BRNSmartPointer<OVRAMember> OVRAMember::Parent() { return Ancestor(1); }

// Depth and level ordinal are not interchangeable: a ragged member can lie deeper than its level's
// ordinal suggests. Depth is used only where there are no levels.
unsigned OVRAMember::GetSummaryLevel() {
    if (Hierarchy()->IsParentChild()) return GetDepth();
    return Level()->Ordinal();
}

// This member's hierarchy alone decides how to compare, so the other member is expected to come
// from the same kind of hierarchy; asking a parent-child member for its level would record an
// error.
int OVRAMember::IsSameLevelOrDepth(BRNSmartPointer<OVRAMember> other) {
    if (Hierarchy()->IsParentChild()) return GetDepth() == other->GetDepth();
    return other->Level()->IsEqual(Level());
}

// --- the structural primitives ---------------------------------------------------------------------

BRNSmartPointer<OVRAMember> OVRAMember::GetAncestor(unsigned distance) {
    BRNSmartPointer<OVRAMember> current(this);
    // Stops at the first member that is not valid and returns it, so asking for too great a
    // distance ends early. For a member at depth 2 whose top has an invalid parent, distance 5
    // takes three steps and answers that invalid parent. Distance 0 answers the member itself.
    for (; distance != 0 && current->IsValid(); --distance) current = current->GetParent();
    return current;
}

// An adapter must override this or GetAncestor. If it overrides neither, the default
// GetAncestor(1) calls GetParent on this same member, the mark matches and the internal error
// replaces a stack overflow.
BRNSmartPointer<OVRAMember> OVRAMember::GetParent() {
    if (t_defaultParentRunning == this) OVRA_INTERNAL_ERROR("OVRAMember::GetParent");
    DefaultPrimitiveMark mark(t_defaultParentRunning, this);
    return GetAncestor(1);
}

// Children are the descendants at distance 1, with nobody excluded, no limit and no report when
// there are none. An adapter must override this or GetDescendants: the default walk places this
// member above the target and calls GetChildren on it again, which the mark catches.
void OVRAMember::GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t) {
    if (t_defaultChildrenRunning == this) OVRA_INTERNAL_ERROR("OVRAMember::GetChildren");
    DefaultPrimitiveMark mark(t_defaultChildrenRunning, this);
    GetDescendants(out, DESCENDANTS_SELF, BRNSmartPointer<OVRALevel>(), 1, Hierarchy()->NullMember(),
                   MEMBER_LIST_NO_LIMIT, 0);
}

// Depth-first walk that puts a parent before its children. Each call places this member above, at
// or below the target, takes it if the flags ask for that position, then passes the walk to its
// children. With distance 2 and SELF, this member and its children are above (2, then 1) and the
// grandchildren, reached with 0, are taken. The target is a level when one is given; distance then
// has no effect.
void OVRAMember::GetDescendants(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                                BRNSmartPointer<OVRALevel> level, int distance, BRNSmartPointer<OVRAMember> excluded,
                                uint32_t limit, int reportEmpty) {
    // A query with errors gets no more members: its result is failing anyway, and this
    // also ends a walk once the size-limit report below has been recorded.
    OVRAQuery* query = Connection()->GetQuery();
    if (query && query->HasErrors()) return;

    Position position;
    int handedDistance = distance;
    if (!level) {
        if (distance == 0) {
            position = Position::AT;
        } else if (distance > 0) {
            position = Position::ABOVE;
            handedDistance = distance - 1;
        } else {
            // A negative distance starts below the target. Without BEFORE it is handed on
            // unchanged, so all descendants count as below too. With BEFORE it rises by one per
            // generation: from -2 the children get -1 and the grandchildren 0, which is at the
            // target.
            position = Position::BELOW;
            if (flags & DESCENDANTS_BEFORE) handedDistance = distance + 1;
        }
    } else {
        // A level means nothing in a parent-child hierarchy, so the walk ends here with one error
        // and adds nothing. The test comes before Level(), which would record its own.
        if (Hierarchy()->IsParentChild()) {
            Error(OVRAMsg::PARENT_CHILD_LEVEL_CODE, OVRAMsg::ParentChildLevelMsg, 0, "OVRAMember::GetDescendants",
                  ERROR_LEVEL_ERROR);
            return;
        }
        BRNSmartPointer<OVRALevel> own = Level();
        // Levels are compared by ordinal, except that only the target itself is "at" the top level.
        if (level->Ordinal() == 0) {
            position = own->IsEqual(level) ? Position::AT : Position::BELOW;
        } else if (own->Ordinal() == 0 || own->Ordinal() < level->Ordinal()) {
            position = Position::ABOVE;
        } else {
            // For a target level with ordinal 2, a member on ordinal 1 is above, on 2 at, and on 3
            // below.
            position = own->Ordinal() == level->Ordinal() ? Position::AT : Position::BELOW;
        }
    }

    // Each flag matches exactly one position, so they combine freely: SELF with AFTER takes the
    // target and what lies under it.
    const bool taken = ((flags & DESCENDANTS_SELF) && position == Position::AT) ||
                       ((flags & DESCENDANTS_BEFORE) && position == Position::ABOVE) ||
                       ((flags & DESCENDANTS_AFTER) && position == Position::BELOW);
    // Exclusion skips this one member only; its children are still walked below and may be taken.
    if (taken && !(excluded && IsEqual(excluded))) {
        // The check precedes the insertion, so with a limit of 1000 the 1000th member still goes
        // in and the next one is reported. The size includes members the caller already had in the
        // list.
        if (query && out.size() >= query->GetSetSizeLimit()) {
            Error(OVRAMsg::SET_SIZE_LIMIT_CODE, OVRAMsg::MemberListLimitMsg, static_cast<int>(out.size()),
                  "OVRAMember::GetDescendants", ERROR_LEVEL_RAISE);
            return;
        }
        // The caller's limit is a quiet cut, not an error. The child loop tests it before each
        // step, so this line serves a list that was already full when the walk began.
        if (out.size() >= limit) return;
        BRN_GUARDED(out.emplace_back(this));
    }

    // At the target without AFTER nothing deeper can be wanted, so the branch ends and its
    // children are not even fetched.
    if (position != Position::AT || (flags & DESCENDANTS_AFTER)) {
        uint32_t childFlags = flags;
        // With distance 1 and AFTER alone, the children are at the target and skipped; their own
        // children then arrive with SELF and distance 0 and are taken, as are all below them. A
        // level target needs no such change, since deeper ordinals already come out as below.
        if (!level && position == Position::AT) {
            // Below the target every member counts as at it, so AFTER takes them all.
            childFlags |= DESCENDANTS_SELF;
            handedDistance = 0;
        }
        std::vector<BRNSmartPointer<OVRAMember>> children;
        // Gathered in a list of its own, because children may only be passed through and must not
        // land in out untested. No limit is given, as it is unknown how many of them will be
        // taken.
        GetChildren(children, MEMBER_LIST_NO_LIMIT);
        for (const BRNSmartPointer<OVRAMember>& child : children) {
            if (out.size() >= limit) break;
            // The last argument is 0 so that a barren branch is not reported; only the outermost
            // call judges the result as a whole.
            child->GetDescendants(out, childFlags, level, handedDistance, excluded, limit, 0);
        }
    }

    // Looks at the whole list, so a caller that passes in one that already has members gets no
    // report even if this walk added none.
    if (reportEmpty && out.empty()) {
        Error(OVRAMsg::NO_DESCENDANTS_CODE, OVRAMsg::NoDescendantsMsg, 0, "OVRAMember::GetDescendants",
              ERROR_LEVEL_ERROR);
    }
}

// --- default properties ------------------------------------------------------------------------------

BRNSmartPointer<OVRAResult> OVRAMember::GetDefaultProperty(const I18NString&) { return Connection()->NullResult(); }

// The property id travels in a BRNDBDatatype and is cast to an integer to be compared with the
// PROPERTY_ID values. The groups of cases choose the numeric or the text getter, and a zero from
// either becomes the null result. A new id needs a case here and in its getter, or it ends in the
// internal error.
BRNSmartPointer<OVRAResult> OVRAMember::GetDefaultProperty(BRNDBDatatype id) {
    OVRAConnection* connection = Connection();
    switch (static_cast<int32_t>(id)) {
        case PROPERTY_ID_PARENT_LEVEL_NUMBER:
        case PROPERTY_ID_LEVEL_NUMBER:
        case PROPERTY_ID_PARENT_COUNT:
        case PROPERTY_ID_HAS_CHILDREN: {
            int value = -1;
            // The null result depends on the return value, not on -1: the parent level number of a
            // top member is a genuine numeric -1.
            if (!GetDefaultIntegerProperty(id, value)) return connection->NullResult();
            return BRN_GUARDED(BRNSmartPointer<OVRAResult>(new OVRANumericResult(connection, value, 0)));
        }
        case PROPERTY_ID_MEMBER_UNIQUE_NAME:
        case PROPERTY_ID_MEMBER_CAPTION:
        case PROPERTY_ID_DIMENSION_UNIQUE_NAME:
        case PROPERTY_ID_PARENT_UNIQUE_NAME:
        case PROPERTY_ID_DESCRIPTION:
        case PROPERTY_ID_HIERARCHY_UNIQUE_NAME:
        case PROPERTY_ID_PARENT_LEVEL_UNIQUE_NAME:
        case PROPERTY_ID_LEVEL_UNIQUE_NAME:
        case PROPERTY_ID_LEVEL_LABEL:
        case PROPERTY_ID_MEMBER_TYPE:
        case PROPERTY_ID_MEASURE_CURRENCY:
        case PROPERTY_ID_MEASURE_NAME: {
            OVRAString text(connection);
            if (!GetDefaultStringProperty(id, text)) return connection->NullResult();
            return BRN_GUARDED(BRNSmartPointer<OVRAResult>(new OVRAStringResult(connection, text.str())));
        }
        default:
            OVRA_INTERNAL_ERROR("OVRAMember::GetDefaultProperty()");
    }
}

int OVRAMember::GetDefaultStringProperty(BRNDBDatatype id, OVRAString& out) {
    // Refers to the string inside out, so getters that take an I18NString and those that take the
    // OVRAString fill the same result.
    I18NString& text = out.str();
    switch (static_cast<int32_t>(id)) {
        case PROPERTY_ID_MEMBER_UNIQUE_NAME:
            return GetUniqueName(text);
        case PROPERTY_ID_MEMBER_CAPTION:
            return GetCaption(out);
        case PROPERTY_ID_DIMENSION_UNIQUE_NAME:
            Dimension()->GetUniqueName(text);
            return 1;
        case PROPERTY_ID_PARENT_UNIQUE_NAME:
            return GetParent()->GetUniqueName(text);
        case PROPERTY_ID_DESCRIPTION:
            return GetDescription(out);
        case PROPERTY_ID_HIERARCHY_UNIQUE_NAME:
            Hierarchy()->GetUniqueName(text);
            return 1;
        case PROPERTY_ID_PARENT_LEVEL_UNIQUE_NAME:
            // Tested before Level() is asked, since on a parent-child hierarchy that call would
            // record an error where the property is merely absent.
            if (Hierarchy()->IsParentChild()) return 0;
            return GetParent()->Level()->GetUniqueName(text);
        case PROPERTY_ID_LEVEL_UNIQUE_NAME: {
            if (Hierarchy()->IsParentChild()) return 0;
            // Below the top of the measure dimension, and on a top level that a ragged member
            // lies deeper than, the level name would mislead: there is none to show.
            if (Dimension()->IsMeasure() && GetDepth() != 0) return 0;
            BRNSmartPointer<OVRALevel> level = Level();
            // A member at depth 2 or more whose level has ordinal 0 gets no level name, while one
            // at depth 1 still does.
            if ((GetDepth() > 1 && level->Ordinal() == 0) || !level->IsValid()) return 0;
            level->GetUniqueName(text);
            return 1;
        }
        case PROPERTY_ID_LEVEL_LABEL:
            if (Hierarchy()->IsParentChild()) return 0;
            return GetLevelLabel(out);
        case PROPERTY_ID_MEMBER_TYPE: {
            // Cube-calculated is asked first, so a member that answers both flags is given the
            // cube word.
            uint32_t word = OVRAStr::RegularMemberTypeWord;
            if (IsCubeCalculated()) {
                word = OVRAStr::CubeCalculatedMemberTypeWord;
            } else if (IsCalculated()) {
                word = OVRAStr::CalculatedMemberTypeWord;
            }
            text = VOSKI18Nres::getString(word);
            return 1;
        }
        case PROPERTY_ID_MEASURE_CURRENCY: {
            // Outside the measure dimension the currency is found and empty, whereas a measure
            // member without a measure has none and ends as the null result. The measure name
            // below differs: there a member of another dimension answers 0.
            if (!Dimension()->IsMeasure()) {
                text = VOSKI18Nres::getString(OVRAStr::EmptyText);
                return 1;
            }
            OVRAMeasure* measure = GetMeasure();
            if (!measure) return 0;
            text = Connection()->GetStringSet().GetString(measure->GetCurrencyCodeId());
            return 1;
        }
        case PROPERTY_ID_MEASURE_NAME:
            if (!Dimension()->IsMeasure()) return 0;
            GetName(text);
            return 1;
        default:
            OVRA_INTERNAL_ERROR("OVRAMember::GetDefaultStringProperty()");
    }
}

int OVRAMember::GetDefaultIntegerProperty(BRNDBDatatype id, int& out) {
    // Set before the switch so that a top member, whose parent is not valid, can return success
    // with -1 as its parent's level number.
    out = -1;
    switch (static_cast<int32_t>(id)) {
        case PROPERTY_ID_PARENT_LEVEL_NUMBER: {
            BRNSmartPointer<OVRAMember> parent = Parent();
            if (!parent->IsValid()) return 1;
            // The same choice as in GetSummaryLevel, applied to the parent: depth without levels,
            // else the ordinal.
            out = static_cast<int>(Hierarchy()->IsParentChild() ? parent->GetDepth() : parent->Level()->Ordinal());
            return 1;
        }
        case PROPERTY_ID_LEVEL_NUMBER:
            out = static_cast<int>(Hierarchy()->IsParentChild() ? GetDepth() : Level()->Ordinal());
            return 1;
        case PROPERTY_ID_PARENT_COUNT:
            out = static_cast<int>(GetParentCount());
            return 1;
        case PROPERTY_ID_HAS_CHILDREN:
            out = HasChildren() ? 1 : 0;
            return 1;
        default:
            OVRA_INTERNAL_ERROR("OVRAMember::GetDefaultIntegerProperty()");
    }
}

// --- errors ------------------------------------------------------------------------------------------

void OVRAMember::Error(long code, unsigned long messageNumber, int number, const char* operationName,
                       ErrorLevel_e level) {
    // Supplies the connection's current request text as the message text; the other overload lets
    // the caller pass its own.
    Error(code, messageNumber, Connection()->GetCurrentRequestText(), number, operationName, level);
}

void OVRAMember::Error(long code, unsigned long messageNumber, const I18NString& text, int number,
                       const char* operationName, ErrorLevel_e level) {
    OVRAConnection* connection = Connection();
    if (level == ERROR_LEVEL_WARNING) {
        OVRAQuery* query = connection->GetQuery();
        // Only warnings are dropped at the limit; higher levels always go on to the connection.
        // Without a query there is no limit to reach. Testing here also spares building the unique
        // name for a dropped warning.
        if (query && query->ReachedWarningLimit()) return;
    }
    OVRAString uniqueName(connection);
    // The member names itself in the report. A GetUniqueName override must therefore not report
    // through Error on the same member, or the two would call each other without end.
    GetUniqueName(uniqueName.str());
    connection->Error(code, messageNumber, operationName, text, number, uniqueName.str(), level);
}
