// The fact table of an in-memory cube, the aggregation of its cells one by one, and the
// computation of an announced block of cells in one pass.
#include "memory/MemFacts.h"

#include <algorithm>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "memory/MemMember.h"

MemFacts::MemFacts(size_t dimensionCount, size_t columnCount) : m_dimensions(dimensionCount), m_columns(columnCount) {}

void MemFacts::AddMeasure(const OVRAMember* measure, int column) {
    if (column != COUNT_COLUMN && (column < 0 || static_cast<size_t>(column) >= m_columns))
        OVRA_INTERNAL_ERROR("MemFacts::AddMeasure: no such value column");
    BRN_GUARDED(m_measures[measure] = column);
}

void MemFacts::AddFact(const std::vector<MemMember*>& members, const double* values) {
    if (members.size() != m_dimensions) OVRA_INTERNAL_ERROR("MemFacts::AddFact: one member per dimension");
    BRN_GUARDED(m_values.insert(m_values.end(), values, values + m_columns));
    BRN_GUARDED(m_members.insert(m_members.end(), members.begin(), members.end()));
    for (MemMember* member : members)
        for (const MemMember* at = member; at; at = at->GetParentMember()) BRN_GUARDED(m_under[at].push_back(m_size));
    ++m_size;
}

bool MemFacts::Aggregate(const std::vector<OVRAMember*>& key, double& value) const {
    int column = COUNT_COLUMN;
    bool measured = false;
    // The lists of the members that narrow the cell; a member under every fact narrows nothing.
    std::vector<const std::vector<uint32_t>*> lists;
    BRN_GUARDED(lists.reserve(key.size()));
    for (const OVRAMember* member : key) {
        if (auto measure = m_measures.find(member); measure != m_measures.end()) {
            column = measure->second;
            measured = true;
            continue;
        }
        auto under = m_under.find(member);
        if (under == m_under.end()) return false;
        if (under->second.size() < m_size) lists.push_back(&under->second);
    }
    if (!measured || m_size == 0) return false;
    const size_t narrowing = lists.size();
    std::sort(lists.begin(), lists.end(),
              [](const std::vector<uint32_t>* a, const std::vector<uint32_t>* b) { return a->size() < b->size(); });

    double sum = 0;
    uint32_t count = 0;
    const auto add = [&](uint32_t fact) {
        for (size_t other = 1; other < narrowing; ++other)
            if (!std::binary_search(lists[other]->begin(), lists[other]->end(), fact)) return;
        ++count;
        if (column != COUNT_COLUMN) sum += m_values[fact * m_columns + static_cast<size_t>(column)];
    };
    if (narrowing == 0) {
        for (uint32_t fact = 0; fact < m_size; ++fact) add(fact);
    } else {
        for (uint32_t fact : *lists[0]) add(fact);
    }
    if (count == 0) return false;
    value = column == COUNT_COLUMN ? static_cast<double>(count) : sum;
    return true;
}

// --- blocks ------------------------------------------------------------------------------------------------

size_t MemTupleHash::operator()(const MemTuple& tuple) const noexcept {
    size_t hash = 0;
    for (const OVRAMember* member : tuple) hash = hash * 31 + std::hash<const OVRAMember*>()(member);
    return hash;
}

MemBlock::MemBlock(const std::vector<MemBlockPart>& parts, unsigned measureDimension)
    : m_measureDimension(measureDimension) {
    uint64_t stride = 1;
    for (const MemBlockPart& given : parts) {
        Part part;
        part.dimensions = given.dimensions;
        part.stride = stride;
        for (size_t i = 0; i < part.dimensions.size(); ++i)
            if (part.dimensions[i] == measureDimension) part.measurePosition = static_cast<int>(i);
        for (const MemTuple& tuple : given.tuples) {
            const auto [at, added] = BRN_GUARDED(part.rows.emplace(tuple, static_cast<uint32_t>(part.rows.size())));
            if (added && part.measurePosition >= 0) BRN_GUARDED(part.measures.push_back(tuple[part.measurePosition]));
        }
        if (__builtin_mul_overflow(stride, static_cast<uint64_t>(part.rows.size()), &stride)) {
            m_parts.clear();
            return;
        }
        BRN_GUARDED(m_parts.push_back(std::move(part)));
    }
    // Each measure is looked for once per fact.
    for (Part& part : m_parts) {
        std::sort(part.measures.begin(), part.measures.end());
        part.measures.erase(std::unique(part.measures.begin(), part.measures.end()), part.measures.end());
    }
}

bool MemBlock::Find(const std::vector<OVRAMember*>& key, bool& stored, double& value) const {
    if (m_parts.empty()) return false;
    uint64_t index = 0;
    MemTuple tuple;
    for (const Part& part : m_parts) {
        tuple.clear();
        for (unsigned dimension : part.dimensions) {
            if (dimension >= key.size()) return false;
            tuple.push_back(key[dimension]);
        }
        const auto row = part.rows.find(tuple);
        if (row == part.rows.end()) return false;
        index += row->second * part.stride;
    }
    const auto cell = m_cells.find(index);
    stored = cell != m_cells.end() && cell->second.facts > 0;
    value = stored ? cell->second.value : 0;
    return true;
}

void MemFacts::Compute(MemBlock& block) const {
    block.m_cells.clear();
    if (block.m_parts.empty()) return;
    constexpr int NO_COLUMN = -2;
    // Per dimension, the fact's member and its ancestors: the members it lies under.
    std::vector<std::vector<const OVRAMember*>> chains(m_dimensions);
    // Per part, the rows the fact lies under, with the value column the row's measure reads.
    std::vector<std::vector<std::pair<uint32_t, int>>> matched(block.m_parts.size());
    std::vector<size_t> odometer;
    MemTuple tuple;
    for (uint32_t fact = 0; fact < m_size; ++fact) {
        for (size_t d = 0; d < m_dimensions; ++d) {
            chains[d].clear();
            for (const MemMember* at = m_members[fact * m_dimensions + d]; at; at = at->GetParentMember())
                chains[d].push_back(at);
        }
        bool covered = true;
        for (size_t p = 0; p < block.m_parts.size() && covered; ++p) {
            const MemBlock::Part& part = block.m_parts[p];
            const size_t width = part.dimensions.size();
            const auto candidates = [&](size_t i) -> const std::vector<const OVRAMember*>& {
                return part.dimensions[i] == block.m_measureDimension ? part.measures : chains[part.dimensions[i]];
            };
            matched[p].clear();
            odometer.assign(width, 0);
            bool empty = false;
            for (size_t i = 0; i < width; ++i) empty = empty || candidates(i).empty();
            while (!empty) {
                tuple.resize(width);
                for (size_t i = 0; i < width; ++i) tuple[i] = candidates(i)[odometer[i]];
                if (const auto row = part.rows.find(tuple); row != part.rows.end()) {
                    int column = NO_COLUMN;
                    bool stored = true;
                    if (part.measurePosition >= 0) {
                        const auto measure = m_measures.find(tuple[part.measurePosition]);
                        stored = measure != m_measures.end();
                        if (stored) column = measure->second;
                    }
                    if (stored) matched[p].emplace_back(row->second, column);
                }
                size_t i = 0;
                while (i < width && ++odometer[i] == candidates(i).size()) odometer[i++] = 0;
                if (i == width) break;
            }
            covered = !matched[p].empty();
        }
        if (!covered) continue;

        // Every cell the matched rows cross takes the fact.
        odometer.assign(matched.size(), 0);
        for (;;) {
            uint64_t index = 0;
            int column = NO_COLUMN;
            for (size_t p = 0; p < matched.size(); ++p) {
                const auto& [row, rowColumn] = matched[p][odometer[p]];
                index += row * block.m_parts[p].stride;
                if (rowColumn != NO_COLUMN) column = rowColumn;
            }
            if (column != NO_COLUMN) {
                MemBlock::Cell& cell = BRN_GUARDED(block.m_cells[index]);
                ++cell.facts;
                cell.value += column == COUNT_COLUMN ? 1.0 : m_values[fact * m_columns + static_cast<size_t>(column)];
            }
            size_t p = 0;
            while (p < matched.size() && ++odometer[p] == matched[p].size()) odometer[p++] = 0;
            if (p == matched.size()) break;
        }
    }
}
