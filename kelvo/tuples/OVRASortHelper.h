// The comparisons behind the orderings of tuple indexes. A sort helper answers whether
// one list ordinal goes strictly before another at a level (the dimension the sorting
// code passes); OVRASortBinding hands a helper and a level to the standard library's
// stable sort as one comparison. OVRAValueComparator orders ordinals by a value computed
// per ordinal. Every ordering sorts stably: ordinals whose keys are equal keep their order.
//
// Helpers are plain objects of the sorting code, not counted.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"

class OVRATupleList;

//! Whether one list ordinal goes strictly before another at a level.
class OVRASortHelper {
public:
    virtual ~OVRASortHelper() = default;
    //! True when ordinal `a` goes strictly before ordinal `b` at `level`.
    virtual bool operator()(uint32_t a, uint32_t b, uint32_t level) = 0;
};

//! A helper and a level bound into the comparison a stable sort takes.
struct OVRASortBinding {
    OVRASortHelper& helper;
    uint32_t level;
    bool operator()(uint32_t a, uint32_t b) const { return helper(a, b, level); }
};

//! Orders indexes of a member vector by member order; the level is not read.
class OVRAMemberSortHelper : public OVRASortHelper {
public:
    //! Compares entries of `members`, which outlives the helper.
    explicit OVRAMemberSortHelper(const std::vector<BRNSmartPointer<OVRAMember>>* members) : m_members(members) {}
    bool operator()(uint32_t a, uint32_t b, uint32_t level) override;

private:
    const std::vector<BRNSmartPointer<OVRAMember>>* m_members;
};

//! Orders ordinals of a list by the member order of their members at the level.
class OVRADefaultOrderSortHelper : public OVRASortHelper {
public:
    explicit OVRADefaultOrderSortHelper(BRNSmartPointer<OVRATupleList> list);
    ~OVRADefaultOrderSortHelper() override;
    bool operator()(uint32_t a, uint32_t b, uint32_t level) override;

private:
    BRNSmartPointer<OVRATupleList> m_list;
};

//! Orders ordinals of a list by the hierarchy order of their members at the level: each
//! ordinal gets, per dimension, the rank of its member in a member list that covers the
//! dimension in hierarchy order. Calculated members follow every other member in the order
//! of their definition, and members that are not valid follow everything.
class OVRAChildrenOrderSortHelper : public OVRASortHelper {
public:
    //! Ranks every ordinal of `list` at every dimension; a valid, uncalculated member that
    //! the dimension's member list lacks is the internal error.
    explicit OVRAChildrenOrderSortHelper(OVRATupleList& list);
    bool operator()(uint32_t a, uint32_t b, uint32_t level) override;

    //! The rank of a member that is not valid.
    static constexpr uint32_t INVALID_RANK = 0x7fffffff;

private:
    std::vector<std::vector<uint32_t>> m_ranks;  //!< per dimension, per ordinal
};

//! Orders ordinals by their values, ascending or descending.
class OVRAValueComparator {
public:
    //! Compares entries of `values` (one per ordinal), which outlives the comparator.
    OVRAValueComparator(int ascending, const std::vector<BRNSmartPointer<OVRAResult>>& values)
        : m_ascending(ascending), m_values(&values) {}
    //! True when the value of `a` goes strictly before the value of `b`.
    bool operator()(uint32_t a, uint32_t b) const;

private:
    int m_ascending;
    const std::vector<BRNSmartPointer<OVRAResult>>* m_values;
};
