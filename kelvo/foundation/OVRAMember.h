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
    //! The member's key in hashes and caches: the same member always gives the same key.
    virtual uint32_t GetHashIndex() = 0;
    //! The member's position in the adapter's numbering; the base has none (internal error).
    virtual unsigned GetIndex();
    //! Non-zero when this member is an ancestor of `other`, or `other` itself when `orSelf` is set.
    virtual int IsAncestorOrSelf(OVRAMember* other, int orSelf) = 0;
    //! Orders two members: negative, zero (the same member) or positive.
    virtual int Compare(BRNSmartPointer<OVRAMember> other) = 0;
    //! The number of ancestors: 0 for a member without a parent.
    virtual unsigned GetDepth() = 0;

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

    // --- navigation and member lists -----------------------------------------------------------------
    //! The ancestor `distance` steps up; a negative distance or no such ancestor reports a
    //! skippable warning and answers the null member.
    virtual BRNSmartPointer<OVRAMember> Ancestor(int distance);
    //! Appends, in hierarchy order, the members below this one that `flags` pick relative to
    //! the members `distance` steps down; the member itself only with DESCENDANTS_WITH_START,
    //! or with DESCENDANTS_SELF at distance 0. At most `limit` members.
    virtual void DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags, int distance,
                               uint32_t limit);
    //! The same relative to the members of `level`; the member itself only with
    //! DESCENDANTS_WITH_START, or with DESCENDANTS_SELF on its own level.
    virtual void DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                               BRNSmartPointer<OVRALevel> level, uint32_t limit);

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

protected:
    //! The value of a text default property; 1 when it wrote one, 0 when the member has none.
    virtual int GetDefaultStringProperty(BRNDBDatatype id, OVRAString& out);
    //! The value of an integer default property (-1 first); 1 for every identifier it knows.
    virtual int GetDefaultIntegerProperty(BRNDBDatatype id, int& out);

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
};

//! A member paired with a number: an ancestor of a tuple handed out with its ordinal.
class OVRAMemberOrdinal {
public:
    OVRAMemberOrdinal(BRNSmartPointer<OVRAMember> member, uint32_t ordinal)
        : m_member(std::move(member)), m_ordinal(ordinal) {}

    //! The member.
    const BRNSmartPointer<OVRAMember>& GetMember() const { return m_member; }
    //! The ordinal.
    uint32_t GetOrdinal() const { return m_ordinal; }
    //! Replaces the ordinal.
    void SetOrdinal(uint32_t ordinal) { m_ordinal = ordinal; }

private:
    BRNSmartPointer<OVRAMember> m_member;
    uint32_t m_ordinal;
};
