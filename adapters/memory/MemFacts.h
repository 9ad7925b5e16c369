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
// O(facts + cells) instead of O(facts x cells). The facts number the distinct members they
// hold in each dimension, and a part numbers the members at each position of its tuples, so
// the chains are looked up once per distinct member and block, and a fact finds its tuples
// by those numbers alone; a part that every fact meets at the same tuples (the measures, a
// dimension's all-member) is matched once for all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class MemMember;
class OVRAMember;

//! A member tuple of one part of a block.
using MemTuple = std::vector<const OVRAMember*>;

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
    //! The row of no tuple of a part.
    static constexpr uint32_t NO_ROW = UINT32_MAX;
    //! The distinct tuples of one part, numbered. Each position of the tuples numbers the
    //! members found there; a tuple's row is then found from its members' numbers, one
    //! position after the other, each step keyed by the prefix before it.
    struct Part {
        std::vector<unsigned> dimensions;
        std::vector<std::unordered_map<const OVRAMember*, uint32_t>> numbers;  //!< per position, its members' numbers
        //! Per position after the first, the number of each prefix of the tuples ending there,
        //! by the number of the prefix before it (high half) and of the member (low half).
        std::vector<std::unordered_map<uint64_t, uint32_t>> prefixes;
        std::vector<const OVRAMember*> measures;  //!< the members at the measure position, by number
        int measurePosition = -1;                 //!< where in the part's tuples the measure stands
        uint32_t rowCount = 0;
        uint64_t stride = 1;

        //! The row of the tuple whose member at position i has the number `numberAt(i)`, or
        //! NO_ROW (also when a number is NO_ROW: no member of the part's stands there).
        template <class NumberAt>
        uint32_t Row(const NumberAt& numberAt) const {
            if (dimensions.empty()) return rowCount > 0 ? 0 : NO_ROW;
            uint32_t prefix = numberAt(0);
            for (size_t i = 1; i < dimensions.size() && prefix != NO_ROW; ++i) {
                const uint32_t number = numberAt(i);
                if (number == NO_ROW) return NO_ROW;
                const auto next = prefixes[i - 1].find(static_cast<uint64_t>(prefix) << 32 | number);
                prefix = next == prefixes[i - 1].end() ? NO_ROW : next->second;
            }
            return prefix;
        }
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
    //! Per dimension, the distinct members the facts hold there (null for the measures), by number.
    std::vector<std::vector<const MemMember*>> m_factMembers;
    std::vector<std::unordered_map<const MemMember*, uint32_t>> m_factMemberNumbers;  //!< per dimension, the inverse
    std::vector<uint32_t> m_memberOfFact;  //!< fact by fact, the number of its member per dimension
    std::unordered_map<const OVRAMember*, std::vector<uint32_t>> m_under;  //!< the facts under each member
    std::unordered_map<const OVRAMember*, int> m_measures;                  //!< the column of each stored measure
};
