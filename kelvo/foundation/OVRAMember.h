// OVRAMember: the abstract base of every member of every hierarchy. The adapter derives
// its member classes from it and answers the primitives only the data source knows
// (names, caption, hierarchy, level, depth, parent and children, equality, order, hash
// key); the toolkit's own kinds (calculated, aggregate, placeholder and filler members)
// derive from it too. On those primitives the base answers the derived accessors, the
// built-in default properties and the reporting of member errors.
//
// A member adds no data to its element base: it finds its connection through its
// hierarchy. Navigation never answers an empty pointer where a member is expected: a
// missing member is the hierarchy's null member, which is not valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/BRNDBDatatype.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAElement.h"

class OVRAAggregateMember;
class OVRACalculatedMember;
class OVRALevelProperty;
class OVRAMeasure;
class OVRAString;
enum ErrorLevel_e : int;
enum dateLevel_e : int;

//! Descendant flags of member lists: take the members at the target.
inline constexpr uint32_t DESCENDANTS_SELF = 0x10;
//! Take the members between the start member and the target.
inline constexpr uint32_t DESCENDANTS_BEFORE = 0x20;
//! Take the members below the target.
inline constexpr uint32_t DESCENDANTS_AFTER = 0x40;
//! The start member itself may be taken.
inline constexpr uint32_t DESCENDANTS_WITH_START = 0x80;
//! The limit of a member list that stands for no limit.
inline constexpr uint32_t MEMBER_LIST_NO_LIMIT = 0x7fffffff;

//! Identifiers of the built-in default properties every member answers (their declared
//! type is BRNDBDatatype, but they name properties, not data types).
enum OVRADefaultPropertyId_e : int32_t {
    PROPERTY_ID_PARENT_LEVEL_NUMBER = 6,
    PROPERTY_ID_MEMBER_UNIQUE_NAME = 25,
    PROPERTY_ID_MEMBER_CAPTION = 26,
    PROPERTY_ID_DIMENSION_UNIQUE_NAME = 27,
    PROPERTY_ID_PARENT_UNIQUE_NAME = 28,
    PROPERTY_ID_DESCRIPTION = 29,
    PROPERTY_ID_HIERARCHY_UNIQUE_NAME = 30,
    PROPERTY_ID_PARENT_LEVEL_UNIQUE_NAME = 31,
    PROPERTY_ID_LEVEL_UNIQUE_NAME = 32,
    PROPERTY_ID_LEVEL_NUMBER = 33,
    PROPERTY_ID_LEVEL_LABEL = 34,
    PROPERTY_ID_PARENT_COUNT = 42,
    PROPERTY_ID_MEMBER_TYPE = 43,
    PROPERTY_ID_HAS_CHILDREN = 44,
    PROPERTY_ID_MEASURE_CURRENCY = 49,
    PROPERTY_ID_MEASURE_NAME = 50,
};

//! A member of a hierarchy: one position along a dimension of a cube.
class OVRAMember : public OVRAElement {
public:
    //! The connection goes to the element base, which does not keep it.
    explicit OVRAMember(OVRAConnection* connection) : OVRAElement(connection) {}
    ~OVRAMember() override;

    //! Always MEMBER_ELEMENT.
    ElementType GetType() override;
    //! This member.
    OVRAMember* MemberPtr() override;

    // --- kind flags -------------------------------------------------------------------------
    //! Non-zero for a member of the hierarchy; 0 for a placeholder.
    virtual int IsValid();
    //! Non-zero for the placeholder of a position whose evaluation failed.
    virtual int IsErrorMember();
    //! Non-zero for the placeholder that explicitly stands for no member.
    virtual int IsNoMember();
    //! Non-zero for the placeholder that holds a hierarchy's place while a calculated member is evaluated.
    virtual int IsDummyCalcMember();
    //! Non-zero for a calculated member.
    virtual int IsCalculated();
    //! Non-zero when the member's calculation is switched off.
    virtual int IsSuppressCalculation();
    //! Non-zero for a member the cube itself calculates.
    virtual int IsCubeCalculated();
    //! The tag of a calculated member (which kinds mark for the evaluator); 0 for every other kind.
    virtual int GetTag();
    //! Non-zero for an aggregate member.
    virtual int IsAggregate();
    //! The member flag metadata answers show.
    virtual int GetMetadataFlag();
    //! Non-zero for a filler member (a surrogate parent of a ragged hierarchy).
    virtual int IsFillerMember();
    //! The calculated member's own view; the internal error for every other kind.
    virtual OVRACalculatedMember* CalculatedMemberPtr();
    //! The aggregate member's own view; the internal error for every other kind.
    virtual OVRAAggregateMember* AggregateMemberPtr();

    // --- identity and order: the adapter's primitives -------------------------------------------
    //! Writes the member's unique name; non-zero when it wrote one.
    virtual int GetUniqueName(I18NString& out) = 0;
    //! Non-zero exactly when `other` is the same member.
    virtual int IsEqual(BRNSmartPointer<OVRAMember> other) = 0;
    //! The member's hierarchy.
    virtual BRNSmartPointer<OVRAHierarchy> Hierarchy() = 0;
    //! The measure a member of the measure dimension stands for; null otherwise.
    virtual OVRAMeasure* GetMeasure() = 0;
    //! The member's key in hashes and caches: the same member always gives the same key, and
    //! members that are IsEqual give equal keys.
    virtual uint32_t GetHashIndex() = 0;
    //! The member's position in the adapter's numbering; the base has none (internal error).
    virtual unsigned GetIndex();
    //! Non-zero when this member is an ancestor of `other`, or `other` itself when `orSelf` is set.
    virtual int IsAncestorOrSelf(OVRAMember* other, int orSelf) = 0;
    //! Orders two members: negative, zero (the same member) or positive.
    virtual int Compare(BRNSmartPointer<OVRAMember> other) = 0;
    //! The number of ancestors: 0 for a member without a parent.
    virtual unsigned GetDepth() = 0;
    //! The deepest member that is an ancestor-or-self of both this member and `other`; an
    //! empty pointer when they share none or lie in different hierarchies.
    virtual BRNSmartPointer<OVRAMember> FindCommonParent(BRNSmartPointer<OVRAMember> other);

    // --- texts ---------------------------------------------------------------------------------
    //! Writes the member's name.
    virtual void GetName(I18NString& out) = 0;
    //! Writes the text of the built-in text property; 0 (nothing written) in the base.
    virtual int GetBuiltInPropertyText(OVRAString& out);
    //! Writes the description; non-zero when there is one.
    virtual int GetDescription(OVRAString& out) = 0;
    //! A hook for adapters; 0 in the base, and nothing in the toolkit asks it.
    virtual int ReservedFlag();
    //! Writes the caption; non-zero when there is one.
    virtual int GetCaption(OVRAString& out) = 0;
    //! Writes the label of the member's level; non-zero when there is one.
    virtual int GetLevelLabel(OVRAString& out) = 0;
    //! Writes the format text of the caption.
    virtual void GetCaptionFormat(I18NString& out) = 0;
    //! The member's value of a level property; only calculated members have one of their own.
    virtual BRNSmartPointer<OVRAResult> EvalProperty(OVRALevelProperty* property);
    //! Non-zero when the member has at least one child.
    virtual int HasChildren() = 0;

    // --- derived accessors, by the hierarchy ------------------------------------------------------
    //! The hierarchy's connection.
    virtual OVRAConnection* Connection();
    //! The hierarchy's dimension.
    virtual BRNSmartPointer<OVRADimension> Dimension();
    //! The member's level; a parent-child hierarchy has none (reported; the null level).
    virtual BRNSmartPointer<OVRALevel> Level();
    //! The parent: Ancestor (1), with its warnings.
    virtual BRNSmartPointer<OVRAMember> Parent();
    //! The member's level number: its depth in a parent-child hierarchy, else its level's ordinal.
    virtual unsigned GetSummaryLevel();

    // --- default properties -------------------------------------------------------------------------
    //! The value of a default property asked by name: no member has one (the null result).
    virtual BRNSmartPointer<OVRAResult> GetDefaultProperty(const I18NString& name);
    //! The value of the built-in default property `id`; the null result when the member has none.
    virtual BRNSmartPointer<OVRAResult> GetDefaultProperty(BRNDBDatatype id);

    //! Fills `out` with the members of `hierarchy` that correspond to this member.
    virtual void SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out,
                               BRNSmartPointer<OVRAHierarchy> hierarchy) = 0;

    // --- navigation: every search that finds nothing answers the null member ---------------
    //! The ancestor `distance` steps up; a negative distance or no such ancestor reports a
    //! skippable warning and answers the null member.
    virtual BRNSmartPointer<OVRAMember> Ancestor(int distance);
    //! The ancestor on `level` (this member when it is on it); a skippable report when there
    //! is none or the hierarchy is parent-child.
    virtual BRNSmartPointer<OVRAMember> Ancestor(BRNSmartPointer<OVRALevel> level);
    //! The first child; a member without children reports -5050086.
    virtual BRNSmartPointer<OVRAMember> FirstChild();
    //! The last child; a member without children reports -5050086.
    virtual BRNSmartPointer<OVRAMember> LastChild();
    //! The member `distance` places before this one at its place in hierarchy order (after
    //! it for a negative distance), across parents; off the level reports -5050075.
    virtual BRNSmartPointer<OVRAMember> PreviousMember(int distance);
    //! The member `distance` places after this one at its place in hierarchy order (before
    //! it for a negative distance), across parents; off the level reports -5050074.
    virtual BRNSmartPointer<OVRAMember> NextMember(int distance);
    //! The first child of the parent; the first root for a root.
    virtual BRNSmartPointer<OVRAMember> FirstSibling();
    //! The last child of the parent; the last root for a root.
    virtual BRNSmartPointer<OVRAMember> LastSibling();
    //! The member under `anchor` at the position this member has under its own ancestor at
    //! the anchor's depth.
    virtual BRNSmartPointer<OVRAMember> Cousin(BRNSmartPointer<OVRAMember> anchor);
    //! The member of another hierarchy linked to this one: none in the base, which reports a
    //! level or hierarchy given as the target.
    virtual BRNSmartPointer<OVRAMember> LinkMember(BRNSmartPointer<OVRAElement> target);

    // --- time periods: periods are members, earlier and later mean hierarchy order --------------
    //! The member at this member's position under the ancestor on `level` that lies
    //! `distance` places earlier (later for a negative distance).
    virtual BRNSmartPointer<OVRAMember> ParallelPeriod(BRNSmartPointer<OVRALevel> level, int distance);

    // --- member lists: each appends to `out`, in hierarchy order ----------------------------------
    //! Appends the children, at most `limit` of them.
    virtual void ChildrenSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit);
    //! Appends this member and its ancestors, the top one last.
    virtual void AscendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out);
    //! Appends, in hierarchy order, the members below this one that `flags` pick relative to
    //! the members `distance` steps down; the member itself only with DESCENDANTS_WITH_START,
    //! or with DESCENDANTS_SELF at distance 0. At most `limit` members.
    virtual void DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags, int distance,
                               uint32_t limit);
    //! The same relative to the members of `level`; the member itself only with
    //! DESCENDANTS_WITH_START, or with DESCENDANTS_SELF on its own level.
    virtual void DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                               BRNSmartPointer<OVRALevel> level, uint32_t limit);
    //! Appends the ancestor `distance` steps up, when there is one.
    virtual void AncestorSet(std::vector<BRNSmartPointer<OVRAMember>>& out, int distance);
    //! Appends the ancestor on `level`, when there is one.
    virtual void AncestorSet(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRALevel> level);
    //! Appends the children of the parent, this member only when `includeSelf` is set. For a
    //! root the list is replaced by the roots.
    virtual void SiblingSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t includeSelf);
    //! Appends the members of this member's level from it to `last`, in hierarchy order;
    //! nothing when `last` lies before it.
    virtual void RangeSet(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRAMember> last);

    // --- time-period lists and periods ------------------------------------------------------------
    //! Appends `count` members of this member's level ending with it (starting with it and
    //! going forward for a count below 1), fewer where the level ends.
    virtual void LastPeriods(std::vector<BRNSmartPointer<OVRAMember>>& out, int count);
    //! Appends the members of this member's level under its ancestor on `level`, from the
    //! first up to this one.
    virtual void PeriodsToDate(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRALevel> level);
    //! PeriodsToDate of the hierarchy's year level, in a time dimension.
    virtual void YTD(std::vector<BRNSmartPointer<OVRAMember>>& out);
    //! PeriodsToDate of the hierarchy's quarter level, in a time dimension.
    virtual void QTD(std::vector<BRNSmartPointer<OVRAMember>>& out);
    //! PeriodsToDate of the hierarchy's month level, in a time dimension.
    virtual void MTD(std::vector<BRNSmartPointer<OVRAMember>>& out);
    //! PeriodsToDate of the hierarchy's week level, in a time dimension.
    virtual void WTD(std::vector<BRNSmartPointer<OVRAMember>>& out);
    //! The first descendant on `level`; this member on its own level.
    virtual BRNSmartPointer<OVRAMember> OpeningPeriod(BRNSmartPointer<OVRALevel> level);
    //! The first descendant `distance` steps down; this member for 0.
    virtual BRNSmartPointer<OVRAMember> OpeningPeriod(int distance);
    //! The last descendant on `level`; this member on its own level.
    virtual BRNSmartPointer<OVRAMember> ClosingPeriod(BRNSmartPointer<OVRALevel> level);
    //! The last descendant `distance` steps down; this member for 0.
    virtual BRNSmartPointer<OVRAMember> ClosingPeriod(int distance);

    // --- codes of the host --------------------------------------------------------------------------------
    //! Writes the member's code for the host; its name in the base.
    virtual void GetHALNCode(I18NString& out);
    //! Writes the member's key for the host; its name in the base.
    virtual void GetHALNKey(I18NString& out);
    //! Appends the member's attribute pairs; nothing in the base.
    virtual void GetAttributePairs(std::vector<I18NString>& out);
    //! A hook for adapters; 0 in the base, and nothing in the toolkit asks it.
    virtual int WasInserted();

    //! The number of parents: 0 for a root.
    virtual unsigned GetParentCount() = 0;
    //! The member's level in a level-based hierarchy; Level asks it only there.
    virtual BRNSmartPointer<OVRALevel> GetLevel() = 0;

    //! GetDescendants with the same arguments, for a kind that overrides it and still needs
    //! the base behaviour.
    void GetAggregateDescendants(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                                 BRNSmartPointer<OVRALevel> level, int distance, BRNSmartPointer<OVRAMember> excluded,
                                 uint32_t limit, int reportEmpty);

protected:
    //! The value of a text default property; 1 when it wrote one, 0 when the member has none.
    virtual int GetDefaultStringProperty(BRNDBDatatype id, OVRAString& out);
    //! The value of an integer default property (-1 first); 1 for every identifier it knows.
    virtual int GetDefaultIntegerProperty(BRNDBDatatype id, int& out);

    // --- searches of navigation ---------------------------------------------------------------
    //! The sibling `distance` places before this one (after it for a negative distance); a
    //! skippable report and the null member outside the siblings.
    virtual BRNSmartPointer<OVRAMember> Sibling(int distance);
    //! The previous member at this member's place, looking under the ancestor `distance`
    //! steps up and further up; the null member when there is none.
    virtual BRNSmartPointer<OVRAMember> FindPreviousMember(unsigned distance);
    //! The last member at this member's place below `member`, depth first; the null member when none.
    virtual BRNSmartPointer<OVRAMember> FindPreviousInDescendants(BRNSmartPointer<OVRAMember> member);
    //! The next member at this member's place, looking under the ancestor `distance` steps
    //! up and further up; the null member when there is none.
    virtual BRNSmartPointer<OVRAMember> FindNextMember(unsigned distance);
    //! The first member at this member's place below `member`, depth first; the null member when none.
    virtual BRNSmartPointer<OVRAMember> FindNextInDescendants(BRNSmartPointer<OVRAMember> member);
    //! What Cousin answers.
    virtual BRNSmartPointer<OVRAMember> FindCousin(BRNSmartPointer<OVRAMember> anchor);
    //! The ancestor-or-self on `level`; the null member when there is none, the level is not
    //! valid or the hierarchy is parent-child.
    virtual BRNSmartPointer<OVRAMember> GetAncestor(BRNSmartPointer<OVRALevel> level);

    //! The position of the first entry of `list` that IsEqual answers for `member`; the
    //! size of the list when none does.
    static size_t IndexIn(const std::vector<BRNSmartPointer<OVRAMember>>& list,
                          const BRNSmartPointer<OVRAMember>& member);

    //! Walks the members at one member's place (its level, or its depth in a parent-child
    //! hierarchy) in hierarchy order, forwards or backwards, one at a time. It holds the
    //! child lists it is inside of, so a walk of n members lists each child list once
    //! instead of once per step.
    class PlaceWalk {
    public:
        //! A walk at the place of `anchor`, which outlives it.
        PlaceWalk(OVRAMember& anchor, bool forward);
        //! Starts after (before) the anchor's line under its ancestor `distance` steps up,
        //! climbing further up as the walk needs.
        void StartAbove(unsigned distance);
        //! Starts at the first (last) child of `member` and stays below it.
        void StartBelow(const BRNSmartPointer<OVRAMember>& member);
        //! The next member of the walk; an empty pointer once there is none.
        BRNSmartPointer<OVRAMember> Next();

    private:
        //! A child list and the position of the next entry to look at: forwards the index,
        //! backwards the count of entries left.
        struct Frame {
            std::vector<BRNSmartPointer<OVRAMember>> members;
            size_t position = 0;
        };
        //! Pushes the frame of the children of `member`.
        void Descend(const BRNSmartPointer<OVRAMember>& member);
        //! Pushes the frame of the ancestor the climb reached; false when the climb is over.
        bool Climb();

        OVRAMember& m_anchor;
        bool m_forward;
        //! The anchor's line: the ancestor (or the anchor) whose parent the next climb lists
        //! the children of; empty when the walk climbs no further.
        BRNSmartPointer<OVRAMember> m_line;
        std::vector<Frame> m_frames;
    };

    // --- the structural primitives: an adapter overrides GetParent or GetAncestor, and
    // GetChildren or GetDescendants; each default is written in terms of the other, and one
    // that finds its partner not overridden raises the internal error instead of recursing.
    //! The member `distance` steps up by GetParent; the null member above a root.
    virtual BRNSmartPointer<OVRAMember> GetAncestor(unsigned distance);
    //! The parent: GetAncestor (1); the null member for a root.
    virtual BRNSmartPointer<OVRAMember> GetParent();
    //! Appends the members below this one that `flags` pick relative to the target: `level`
    //! when given, else `distance` steps down. Stops at `limit` members, and at the query's
    //! set size limit with a report; `reportEmpty` reports a list that stays empty.
    virtual void GetDescendants(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                                BRNSmartPointer<OVRALevel> level, int distance, BRNSmartPointer<OVRAMember> excluded,
                                uint32_t limit, int reportEmpty);
    //! Appends the children in the adapter's order; the default lists them with
    //! GetDescendants and does not pass the limit on.
    virtual void GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit);

    //! Non-zero when `other` is at this member's place: the same depth in a parent-child
    //! hierarchy, else the same level.
    int IsSameLevelOrDepth(BRNSmartPointer<OVRAMember> other);
    //! Reports an error of the toolkit's catalogue through the connection, with the current
    //! request text first and this member's unique name second. A warning is dropped once
    //! the current query has reached its warning limit.
    void Error(long code, unsigned long messageNumber, int number, const char* operationName, ErrorLevel_e level);
    //! The same report with `text` in place of the current request text.
    void Error(long code, unsigned long messageNumber, const I18NString& text, int number, const char* operationName,
               ErrorLevel_e level);

private:
    //! Reports a skippable warning: only while the connection does not skip member warnings.
    void SkippableWarning(long code, unsigned long messageNumber, int number, const char* operationName);
    //! NextMember and PreviousMember: `distance` steps forwards or backwards, reporting
    //! `code` and `messageNumber` with `reported` when the level ends first.
    BRNSmartPointer<OVRAMember> StepAtPlace(bool forward, uint64_t distance, long code, unsigned long messageNumber,
                                            int reported, const char* operationName);
    //! The to-date functions: PeriodsToDate of the first level of `kind`, in a time dimension.
    void PeriodsToDateOfKind(std::vector<BRNSmartPointer<OVRAMember>>& out, dateLevel_e kind,
                             const char* operationName);
    //! The first or last member OpeningPeriod and ClosingPeriod pick below this member.
    BRNSmartPointer<OVRAMember> PeriodBelow(BRNSmartPointer<OVRALevel> level, int distance,
                                            BRNSmartPointer<OVRAMember> excluded, bool first);
};
