// OVRACalculatedMember: a member that a query request defines for itself, a named
// expression placed under a dimension, a hierarchy or a member of the cube. The encoder
// makes one for each definition, registers it with its query, compiles its expression and
// its property expressions into the query's program and then completes it
// (FinalizeConstruction). From then on it takes part in navigation, sets and tuples like
// any other member: it sits one level below its parent, sorts after its parent's other
// children in the order of definition, and answers its unique name, caption and
// properties; when the interpreter picks it for a cell its expression gives the value.
//
// A calculated member of the measure dimension also has a measure face, an
// OVRACalculatedMeasure, which it owns. The member keeps plain pointers to its query (it
// lives no longer than the query's sets and tuples) and holds its parent and level
// counted; its program positions mean something only in its own query.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMember.h"

class OVRAProperty;
class OVRAQuery;

//! A member defined by a query request as a named expression under a parent.
class OVRACalculatedMember : public OVRAMember {
public:
    //! The member named `name` (as the request gives it) of `query`, with its solve order,
    //! its serial within the query and its parent: a dimension, a hierarchy or a member.
    OVRACalculatedMember(OVRAQuery* query, const I18NString& name, int solveOrder, unsigned serial,
                         BRNSmartPointer<OVRAElement> parent);
    ~OVRACalculatedMember() override;

    //! Settles the member's level and stores where its expression starts; a member of the
    //! measure dimension gets its measure, carrying the currency code and unit of measure
    //! that the expression's measures gave. A member parent on its dimension's lowest
    //! level is the internal error.
    void FinalizeConstruction(unsigned currencyCodeId, unsigned unitOfMeasureId, uint64_t codePosition);

    // --- what the encoder and the interpreter keep and read --------------------------------
    //! The query that defined the member.
    OVRAQuery* GetQuery() const { return m_query; }
    //! The name as the request gives it, close marks not doubled.
    const I18NString& Name() const { return m_name; }
    //! Among calculated members meeting in one cell, the highest solve order applies.
    int GetSolveOrder() const { return m_solveOrder; }
    //! The member's number within its query, in order of definition: its identity.
    unsigned GetSerial() const { return m_serial; }
    //! The dimension, hierarchy or member the member was placed under.
    const BRNSmartPointer<OVRAElement>& GetParentElement() const { return m_parent; }
    //! Where the member's expression starts in the query program; 0 until completed.
    uint64_t GetCodePosition() const { return m_codePosition; }
    //! The format property-set id of the definition's format string; 0 for none.
    uint32_t GetFormatPropertySetId() const { return m_formatPropertySetId; }
    void SetFormatPropertySetId(uint32_t id) { m_formatPropertySetId = id; }
    //! The string-set id of the definition's text attribute, kept for the adapter; 0 for none.
    uint32_t GetTextId() const { return m_textId; }
    void SetTextId(uint32_t id) { m_textId = id; }
    //! Non-zero when the interpreter passes the member over in choosing a cell's calculation.
    int GetExcludedFlag() const { return m_excluded; }
    void SetExcludedFlag(int excluded) { m_excluded = excluded; }
    //! Non-zero when the expression refers to another calculated member, a cube-calculated
    //! member or a named set.
    int GetReferencesCalculatedFlag() const { return m_referencesCalculated; }
    void SetReferencesCalculatedFlag(int flag) { m_referencesCalculated = flag; }
    //! Records where the expression of `property` starts, replacing an earlier position.
    void AddPropertyCode(OVRAProperty* property, uint64_t position);
    //! Sets the format text of the caption (of the definition's caption property).
    void SetCaptionFormat(const I18NString& format) { m_captionFormat = format; }
    //! The member's own value of `property`: its expression's value, or the null result when
    //! the definition gave it none. Without a query it is the internal error.
    BRNSmartPointer<OVRAResult> PropertyValue(OVRAProperty* property);

    // --- the member operations a calculated member answers itself -------------------------
    //! "Calc" and the serial.
    char* Dump(char* buffer) override;
    OVRAMember* MemberPtr() override;
    OVRACalculatedMember* CalculatedMemberPtr() override;
    //! 1.
    int IsCalculated() override;
    //! What the query says of this member.
    int IsSuppressCalculation() override;
    //! 1 for the internal true and false members of calculated expressions.
    int GetTag() override;
    //! The parent's unique name, a separator and the bracketed name; answers 1.
    int GetUniqueName(I18NString& out) override;
    //! 1 for a calculated member of the same serial.
    int IsEqual(BRNSmartPointer<OVRAMember> other) override;
    //! The parent's hierarchy (a dimension parent's default hierarchy).
    BRNSmartPointer<OVRAHierarchy> Hierarchy() override;
    //! The calculated measure; null outside the measure dimension.
    OVRAMeasure* GetMeasure() override;
    //! The serial plus 0x80000000: apart from every adapter's key space by convention.
    uint32_t GetHashIndex() override;
    //! `orSelf` for this very member; a calculated member is nobody's ancestor.
    int IsAncestorOrSelf(OVRAMember* other, int orSelf) override;
    //! After every ordinary sibling; among calculated members, by serial.
    int Compare(BRNSmartPointer<OVRAMember> other) override;
    //! The same as GetSummaryLevel.
    unsigned GetDepth() override;
    //! This member for itself; else what the member parent shares with `other`; else empty.
    BRNSmartPointer<OVRAMember> FindCommonParent(BRNSmartPointer<OVRAMember> other) override;
    //! The name.
    void GetName(I18NString& out) override;
    //! The value of the definition's description property; 0 and `out` unchanged when none.
    int GetDescription(OVRAString& out) override;
    //! The value of the definition's caption property, else the name; answers 1.
    int GetCaption(OVRAString& out) override;
    //! The empty text under a hierarchy; the level's unique name where the cube shows it.
    int GetLevelLabel(OVRAString& out) override;
    //! The caption format.
    void GetCaptionFormat(I18NString& out) override;
    //! The member's own value of `property` (PropertyValue).
    BRNSmartPointer<OVRAResult> EvalProperty(OVRALevelProperty* property) override;
    //! 0: a calculated member has no children.
    int HasChildren() override;
    //! The parent's dimension (a dimension parent itself).
    BRNSmartPointer<OVRADimension> Dimension() override;
    //! One more than a member parent's; 0 under a dimension or hierarchy.
    unsigned GetSummaryLevel() override;
    //! Adds nothing.
    void SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRAHierarchy> hierarchy) override;
    //! Not supported: reported, and the hierarchy's null member.
    BRNSmartPointer<OVRAMember> LinkMember(BRNSmartPointer<OVRAElement> target) override;
    //! 1 under a member, else 0.
    unsigned GetParentCount() override;
    //! The level FinalizeConstruction settled; empty before.
    BRNSmartPointer<OVRALevel> GetLevel() override;

protected:
    // An aggregate member that has a calculated member answers its parent and children as
    // that member does.
    friend class OVRAAggregateMember;
    //! A member parent; else the hierarchy's null member.
    BRNSmartPointer<OVRAMember> GetParent() override;
    //! Adds nothing.
    void GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) override;

private:
    //! The parent as a member; null for a dimension or hierarchy parent.
    OVRAMember* ParentMember() const;
    //! The query, or the internal error naming `operationName` when there is none.
    OVRAQuery& RequireQuery(const char* operationName) const;
    //! The value of the built-in default property of `identifier` as the member's own text,
    //! written to `out`; 0 when the definition gives it no usable value.
    int OwnText(int32_t identifier, OVRAString& out);

    OVRAQuery* m_query;
    I18NString m_name;
    int32_t m_solveOrder;
    BRNSmartPointer<OVRAElement> m_parent;
    BRNSmartPointer<OVRALevel> m_level;
    std::unique_ptr<OVRACalculatedMeasure> m_measure;
    std::map<OVRAProperty*, uint64_t> m_propertyCode;
    uint64_t m_codePosition = 0;
    I18NString m_captionFormat;
    uint32_t m_serial;
    uint32_t m_textId = 0;
    int32_t m_internal;
    uint32_t m_formatPropertySetId = 0;
    int32_t m_excluded = 0;
    int32_t m_referencesCalculated = 0;
};
