// MemFacts: the fact table of an in-memory cube. Each fact holds one leaf member per
// dimension and a number per value column; a stored measure is the sum of one column or
// the count of facts. The value of any cell, at any level of every hierarchy, is the
// aggregate of the facts that lie under each of the cell's members; a cell no fact lies
// under is empty.
//
// Every member keeps the ascending list of the facts under it, so a cell walks the
// shortest list of its members and tests the others by binary search: the total of a
// cube costs one pass over the facts, a leaf cell the facts of its rarest member.
//
// A block of cells that the toolkit announces (MemBlock: parts, each a list of tuples over
// some dimensions, together spanning every dimension) is computed in one pass over the
// facts: each fact finds, per part, the tuples it lies under through its members' chains of
// ancestors, and adds its value to every cell they cross. A grid of cells so costs
// O(facts + cells) instead of O(facts x cells).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class MemMember;
class OVRAMember;

//! A member tuple of one part of a block.
using MemTuple = std::vector<const OVRAMember*>;

//! Hashes a member tuple.
struct MemTupleHash {
    size_t operator()(const MemTuple& tuple) const noexcept;
};

//! One part of a block: the dimensions it spans (cube order indices) and its tuples, in the
//! order of those dimensions.
struct MemBlockPart {
    std::vector<unsigned> dimensions;
    std::vector<MemTuple> tuples;

    bool operator==(const MemBlockPart&) const = default;
};

//! The cells of a block, computed once by MemFacts::Compute and then read one by one.
class MemBlock {
public:
    //! A block of `parts` over a cube whose measure dimension has index `measureDimension`;
    //! repeated tuples of a part count once. A block of more cells than 64 bits number holds
    //! no cell.
    MemBlock(const std::vector<MemBlockPart>& parts, unsigned measureDimension);
    //! Whether the cell of `key` (one member per dimension, in dimension order) lies in the
    //! block; if so `stored` tells whether a fact lies under it and `value` is its value.
    bool Find(const std::vector<OVRAMember*>& key, bool& stored, double& value) const;

private:
    friend class MemFacts;
    //! The distinct tuples of one part, numbered.
    struct Part {
        std::vector<unsigned> dimensions;
        std::unordered_map<MemTuple, uint32_t, MemTupleHash> rows;
        std::vector<const OVRAMember*> measures;  //!< the part's members of the measure dimension, if it spans it
        int measurePosition = -1;                 //!< where in the part's tuples the measure stands
        uint64_t stride = 1;
    };
    //! The value of one cell and the facts under it.
    struct Cell {
        double value = 0;
        uint32_t facts = 0;
    };
    std::vector<Part> m_parts;
    std::unordered_map<uint64_t, Cell> m_cells;  //!< by the cell's row in each part, mixed radix
    unsigned m_measureDimension;
};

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
    //! Computes every cell of `block` in one pass over the facts.
    void Compute(MemBlock& block) const;

private:
    size_t m_dimensions;
    size_t m_columns;
    uint32_t m_size = 0;
    std::vector<double> m_values;  //!< fact by fact, m_columns each
    std::vector<const MemMember*> m_members;  //!< fact by fact, its member per dimension (null for the measures)
    std::unordered_map<const OVRAMember*, std::vector<uint32_t>> m_under;  //!< the facts under each member
    std::unordered_map<const OVRAMember*, int> m_measures;                  //!< the column of each stored measure
};
