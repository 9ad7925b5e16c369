// The placeholder members. Navigation, sets and evaluation never pass empty member
// pointers around: where a position has no member they use a placeholder of the
// hierarchy. OVRANullMember stands for a missing member (the parent of a root, a sibling
// out of range); its kinds mark a position whose evaluation failed (OVRAErrorMember),
// explicitly no member (OVRANoMember), and the hierarchy's place in the evaluation
// context while a calculated member is evaluated (OVRADummyCalcMember).
//
// A placeholder is not valid, equals nothing (not even itself), answers navigation with
// itself and lists with nothing, and reports nothing: a chain of navigation that once
// leaves the hierarchy stays on the placeholder quietly. Each hierarchy makes one of each
// kind on first request and holds it; the placeholder points back with a plain pointer
// so that no count cycle arises.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/OVRAMember.h"

//! The placeholder of a missing member of a hierarchy.
class OVRANullMember : public OVRAMember {
public:
    //! A placeholder of `hierarchy`, which holds it.
    OVRANullMember(OVRAConnection* connection, OVRAHierarchy* hierarchy);

    //! Writes "NULL"; a null buffer is an assertion error.
    char* Dump(char* buffp) override;
    //! 0: a placeholder is no member of the hierarchy.
    int IsValid() override;
    //! The internal error: a placeholder is no calculated member.
    OVRACalculatedMember* CalculatedMemberPtr() override;
    //! The internal error: a placeholder is no aggregate member.
    OVRAAggregateMember* AggregateMemberPtr() override;

    //! 0, nothing written.
    int GetUniqueName(I18NString& out) override;
    //! 0 for any member, itself included.
    int IsEqual(BRNSmartPointer<OVRAMember> other) override;
    //! The hierarchy it stands in.
    BRNSmartPointer<OVRAHierarchy> Hierarchy() override;
    //! None.
    OVRAMeasure* GetMeasure() override;
    //! 0.
    uint32_t GetHashIndex() override;
    //! 0: a placeholder is nobody's ancestor.
    int IsAncestorOrSelf(OVRAMember* other, int orSelf) override;
    //! -1 before a valid member; 0 beside another placeholder.
    int Compare(BRNSmartPointer<OVRAMember> other) override;
    //! 0.
    unsigned GetDepth() override;

    //! The empty text.
    void GetName(I18NString& out) override;
    //! 0, nothing written.
    int GetDescription(OVRAString& out) override;
    //! 0, nothing written.
    int GetCaption(OVRAString& out) override;
    //! 0, nothing written.
    int GetLevelLabel(OVRAString& out) override;
    //! The empty text.
    void GetCaptionFormat(I18NString& out) override;
    //! The null result.
    BRNSmartPointer<OVRAResult> EvalProperty(OVRALevelProperty* property) override;
    //! 0.
    int HasChildren() override;

    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> Parent() override;
    //! The null result for every identifier.
    BRNSmartPointer<OVRAResult> GetDefaultProperty(BRNDBDatatype id) override;
    using OVRAMember::GetDefaultProperty;
    //! Adds nothing.
    void SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out,
                       BRNSmartPointer<OVRAHierarchy> hierarchy) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> FindCommonParent(BRNSmartPointer<OVRAMember> other) override;

    // Navigation and time periods from a placeholder stay on it, without a report.
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> Ancestor(int distance) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> Ancestor(BRNSmartPointer<OVRALevel> level) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> FirstChild() override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> LastChild() override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> PreviousMember(int distance) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> NextMember(int distance) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> FirstSibling() override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> LastSibling() override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> Cousin(BRNSmartPointer<OVRAMember> anchor) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> ParallelPeriod(BRNSmartPointer<OVRALevel> level, int distance) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> OpeningPeriod(BRNSmartPointer<OVRALevel> level) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> OpeningPeriod(int distance) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> ClosingPeriod(BRNSmartPointer<OVRALevel> level) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> ClosingPeriod(int distance) override;

    // Lists from a placeholder hold nothing of it.
    //! Adds nothing.
    void ChildrenSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) override;
    //! Adds nothing.
    void DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags, int distance,
                       uint32_t limit) override;
    //! Adds nothing.
    void DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                       BRNSmartPointer<OVRALevel> level, uint32_t limit) override;
    //! Adds nothing.
    void AncestorSet(std::vector<BRNSmartPointer<OVRAMember>>& out, int distance) override;
    //! Adds nothing.
    void AncestorSet(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRALevel> level) override;
    //! Adds nothing.
    void SiblingSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t includeSelf) override;
    //! Adds nothing.
    void RangeSet(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRAMember> last) override;
    //! Adds nothing.
    void LastPeriods(std::vector<BRNSmartPointer<OVRAMember>>& out, int count) override;
    //! Adds nothing.
    void PeriodsToDate(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRALevel> level) override;
    //! Adds nothing.
    void YTD(std::vector<BRNSmartPointer<OVRAMember>>& out) override;
    //! Adds nothing.
    void QTD(std::vector<BRNSmartPointer<OVRAMember>>& out) override;
    //! Adds nothing.
    void MTD(std::vector<BRNSmartPointer<OVRAMember>>& out) override;
    //! Adds nothing.
    void WTD(std::vector<BRNSmartPointer<OVRAMember>>& out) override;

    //! 0.
    unsigned GetParentCount() override;
    //! The hierarchy's null level.
    BRNSmartPointer<OVRALevel> GetLevel() override;

protected:
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> Sibling(int distance) override;
    //! The placeholder itself.
    BRNSmartPointer<OVRAMember> GetParent() override;
    //! Adds nothing.
    void GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) override;

    //! Not owned: the hierarchy holds the placeholder.
    OVRAHierarchy* m_hierarchy;
};

//! The placeholder of a position whose evaluation failed.
class OVRAErrorMember : public OVRANullMember {
public:
    using OVRANullMember::OVRANullMember;
    //! 1.
    int IsErrorMember() override;
};

//! The placeholder that explicitly stands for no member.
class OVRANoMember : public OVRANullMember {
public:
    using OVRANullMember::OVRANullMember;
    //! Writes "NOMEMBER".
    char* Dump(char* buffp) override;
    //! 1.
    int IsNoMember() override;
    //! The dimension's and the hierarchy's unique names, level number 0; null for the rest.
    BRNSmartPointer<OVRAResult> GetDefaultProperty(BRNDBDatatype id) override;
    using OVRANullMember::GetDefaultProperty;
};

//! The placeholder that holds a hierarchy's place while a calculated member is evaluated.
class OVRADummyCalcMember : public OVRANullMember {
public:
    using OVRANullMember::OVRANullMember;
    //! Writes "CALC".
    char* Dump(char* buffp) override;
    //! 1.
    int IsDummyCalcMember() override;
};
