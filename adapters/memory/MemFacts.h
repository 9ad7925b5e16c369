// MemFacts: the fact table of an in-memory cube. Each fact holds one leaf member per
// dimension and a number per value column; a stored measure is the sum of one column or
// the count of facts. The value of any cell, at any level of every hierarchy, is the
// aggregate of the facts that lie under each of the cell's members; a cell no fact lies
// under is empty.
//
// Every member keeps the ascending list of the facts under it, so a cell walks the
// shortest list of its members and tests the others by binary search: the total of a
// cube costs one pass over the facts, a leaf cell the facts of its rarest member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class MemMember;
class OVRAMember;

//! The facts of one cube and the stored measures over them.
class MemFacts {
public:
    //! The column number of a measure that counts facts.
    static constexpr int COUNT_COLUMN = -1;

    //! Facts over `dimensionCount` dimensions with `columnCount` value columns each.
    MemFacts(size_t dimensionCount, size_t columnCount);

    //! Declares the measure member `measure` as the sum of value column `column`, or the
    //! number of facts for COUNT_COLUMN.
    void AddMeasure(const OVRAMember* measure, int column);
    //! Appends a fact: its member per dimension in dimension order (null for the measure
    //! dimension), the facts' ancestors being the members it lies under; and its
    //! `columnCount` values.
    void AddFact(const std::vector<MemMember*>& members, const double* values);

    //! The number of facts.
    uint32_t Size() const { return m_size; }
    //! The aggregate of the facts under every member of `key` (one per dimension, a stored
    //! measure among them) into `value`; false when no fact lies there or `key` names no
    //! stored measure.
    bool Aggregate(const std::vector<OVRAMember*>& key, double& value) const;

private:
    size_t m_dimensions;
    size_t m_columns;
    uint32_t m_size = 0;
    std::vector<double> m_values;  //!< fact by fact, m_columns each
    std::unordered_map<const OVRAMember*, std::vector<uint32_t>> m_under;  //!< the facts under each member
    std::unordered_map<const OVRAMember*, int> m_measures;                  //!< the column of each stored measure
};
