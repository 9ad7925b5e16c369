// OVRAAggregateMember: a member that stands, inside a tuple, for the aggregation of a whole
// set. The adapter makes one over a set and, optionally, a calculated member that gives it
// its identity, names and place, and a measure to roll up by; the query's evaluation finds
// it in a cell's context (IsAggregate) and aggregates over a copy of its set. What the
// calculated member knows is asked of it; without one the answers are empty. Its children
// are the members of its set's tuples.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAMember.h"

class OVRAQuery;
class OVRASet;

//! A member standing for the aggregate of a set.
class OVRAAggregateMember : public OVRAMember {
public:
    //! The aggregate of `set` in `query`, named by `member` (which may be empty). The
    //! dimensions and the first tuple's hierarchies are read from the set now; a null set
    //! is the internal error.
    OVRAAggregateMember(OVRAQuery* query, BRNSmartPointer<OVRACalculatedMember> member, BRNSmartPointer<OVRASet> set);
    //! The same, rolled up by the measure member `rollupMeasure`.
    OVRAAggregateMember(OVRAQuery* query, BRNSmartPointer<OVRACalculatedMember> member, BRNSmartPointer<OVRASet> set,
                        BRNSmartPointer<OVRAMember> rollupMeasure);
    ~OVRAAggregateMember() override;

    //! The calculated member; null when none.
    OVRACalculatedMember* GetCalculatedMember() const { return m_calculated.get(); }
    //! The number of dimensions the set spanned when the member was made.
    unsigned GetDimensionCount() const { return static_cast<unsigned>(m_dimensions.size()); }
    //! The number of hierarchies of the set's first tuple when the member was made.
    unsigned GetHierarchyCount() const { return static_cast<unsigned>(m_hierarchies.size()); }
    //! The dimensions the set spanned, in the set's order.
    const std::vector<BRNSmartPointer<OVRADimension>>& GetDimensionList() const { return m_dimensions; }
    //! The hierarchies of the members of the set's first tuple, in tuple order.
    const std::vector<BRNSmartPointer<OVRAHierarchy>>& GetHierarchyList() const { return m_hierarchies; }
    //! The measure to roll up by; empty unless one was given.
    BRNSmartPointer<OVRAMember> GetRollupMeasure() const { return m_rollupMeasure; }
    //! A new set of the query holding the member's tuples, for the caller to change; a
    //! member without a set is the internal error.
    BRNSmartPointer<OVRASet> GetSet();

    //! "Aggr" and the calculated member's serial; "Aggr" alone without one.
    char* Dump(char* buffer) override;
    OVRAMember* MemberPtr() override;
    OVRAAggregateMember* AggregateMemberPtr() override;
    //! 1.
    int IsAggregate() override;
    int GetUniqueName(I18NString& out) override;
    //! 1 for an aggregate member whose calculated member is equal to this one's; 0 when
    //! either has none.
    int IsEqual(BRNSmartPointer<OVRAMember> other) override;
    //! The first member's of the set; the calculated member's when the set is empty.
    BRNSmartPointer<OVRAHierarchy> Hierarchy() override;
    //! The first member's of the set; the calculated member's when the set is empty.
    OVRAMeasure* GetMeasure() override;
    uint32_t GetHashIndex() override;
    int IsAncestorOrSelf(OVRAMember* other, int orSelf) override;
    int Compare(BRNSmartPointer<OVRAMember> other) override;
    unsigned GetDepth() override;
    BRNSmartPointer<OVRAMember> FindCommonParent(BRNSmartPointer<OVRAMember> other) override;
    void GetName(I18NString& out) override;
    int GetDescription(OVRAString& out) override;
    int GetCaption(OVRAString& out) override;
    int GetLevelLabel(OVRAString& out) override;
    void GetCaptionFormat(I18NString& out) override;
    //! 1, even over an empty set.
    int HasChildren() override;
    //! The set's first dimension; the calculated member's when the set is empty.
    BRNSmartPointer<OVRADimension> Dimension() override;
    void SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out, BRNSmartPointer<OVRAHierarchy> hierarchy) override;
    //! The members of the set's tuples and their descendants; never this member.
    void DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags, int distance,
                       uint32_t limit) override;
    //! The same relative to `level`.
    void DescendantSet(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags, BRNSmartPointer<OVRALevel> level,
                       uint32_t limit) override;
    unsigned GetParentCount() override;
    BRNSmartPointer<OVRALevel> GetLevel() override;

protected:
    //! The calculated member's parent; without one the null member of the set's hierarchy,
    //! and the internal error when there is no hierarchy either.
    BRNSmartPointer<OVRAMember> GetParent() override;
    //! Every member of every tuple of the set, tuple by tuple; the limit is not used.
    void GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) override;

private:
    //! The first member of the set's first tuple; empty when the set is empty.
    BRNSmartPointer<OVRAMember> FirstMember();

    OVRAQuery* m_query;
    BRNSmartPointer<OVRASet> m_set;
    BRNSmartPointer<OVRACalculatedMember> m_calculated;
    std::vector<BRNSmartPointer<OVRADimension>> m_dimensions;
    std::vector<BRNSmartPointer<OVRAHierarchy>> m_hierarchies;
    BRNSmartPointer<OVRAMember> m_rollupMeasure;
};
