// The fact table of an in-memory cube, the aggregation of its cells one by one, and the
// computation of an announced block of cells in one pass.
#include "memory/MemFacts.h"

#include <algorithm>

#include "core/BRNThrowable.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"
#include "memory/MemMember.h"

MemFacts::MemFacts(size_t dimensionCount, size_t columnCount)
    : m_dimensions(dimensionCount),
      m_columns(columnCount),
      m_factMembers(dimensionCount),
      m_factMemberNumbers(dimensionCount) {}

void MemFacts::AddMeasure(const OVRAMember* measure, int column) {
    if (column != COUNT_COLUMN && (column < 0 || static_cast<size_t>(column) >= m_columns))
        OVRA_INTERNAL_ERROR("MemFacts::AddMeasure: no such value column");
    BRN_GUARDED(m_measures[measure] = column);
}

void MemFacts::AddFact(const std::vector<MemMember*>& members, const double* values) {
    if (members.size() != m_dimensions) OVRA_INTERNAL_ERROR("MemFacts::AddFact: one member per dimension");
    BRN_GUARDED(m_values.insert(m_values.end(), values, values + m_columns));
    OVRAReserveFor(m_memberOfFact, m_memberOfFact.size() + m_dimensions);
    for (size_t d = 0; d < m_dimensions; ++d) {
        std::vector<const MemMember*>& distinct = m_factMembers[d];
        OVRAReserveOneMore(distinct);  // so that a member numbered is also listed
        const auto [at, added] =
            BRN_GUARDED(m_factMemberNumbers[d].emplace(members[d], static_cast<uint32_t>(distinct.size())));
        if (added) distinct.push_back(members[d]);
        m_memberOfFact.push_back(at->second);
    }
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

MemBlock::MemBlock(const std::vector<MemBlockPart>& parts, unsigned measureDimension)
    : m_measureDimension(measureDimension) {
    uint64_t stride = 1;
    std::vector<uint32_t> ordinals;
    for (const MemBlockPart& given : parts) {
        Part part;
        part.dimensions = given.dimensions;
        part.stride = stride;
        const size_t width = part.dimensions.size();
        for (size_t i = 0; i < width; ++i)
            if (part.dimensions[i] == measureDimension) part.measurePosition = static_cast<int>(i);
        BRN_GUARDED(part.numbers.resize(width));
        BRN_GUARDED(part.prefixes.resize(width > 0 ? width - 1 : 0));
        BRN_GUARDED(ordinals.resize(width));
        for (const MemTuple& tuple : given.tuples) {
            for (size_t i = 0; i < width; ++i) {
                auto& numbers = part.numbers[i];
                const auto [at, added] = BRN_GUARDED(numbers.emplace(tuple[i], static_cast<uint32_t>(numbers.size())));
                if (added && static_cast<int>(i) == part.measurePosition) BRN_GUARDED(part.measures.push_back(tuple[i]));
                ordinals[i] = at->second;
            }
            // A repeated tuple meets its prefixes numbered already and counts once.
            uint32_t prefix = width > 0 ? ordinals[0] : 0;
            for (size_t i = 1; i < width; ++i) {
                auto& prefixes = part.prefixes[i - 1];
                const uint64_t key = static_cast<uint64_t>(prefix) << 32 | ordinals[i];
                prefix = BRN_GUARDED(prefixes.emplace(key, static_cast<uint32_t>(prefixes.size()))).first->second;
            }
        }
        if (width == 0) part.rowCount = given.tuples.empty() ? 0 : 1;
        else part.rowCount = static_cast<uint32_t>(width == 1 ? part.numbers[0].size() : part.prefixes.back().size());
        if (__builtin_mul_overflow(stride, static_cast<uint64_t>(part.rowCount), &stride)) {
            m_parts.clear();
            return;
        }
        BRN_GUARDED(m_parts.push_back(std::move(part)));
    }
}

bool MemBlock::Find(const std::vector<OVRAMember*>& key, bool& stored, double& value) const {
    if (m_parts.empty()) return false;
    uint64_t index = 0;
    for (const Part& part : m_parts) {
        const uint32_t row = part.Row([&](size_t i) {
            if (part.dimensions[i] >= key.size()) return NO_ROW;
            const auto number = part.numbers[i].find(key[part.dimensions[i]]);
            return number == part.numbers[i].end() ? NO_ROW : number->second;
        });
        if (row == NO_ROW) return false;
        index += row * part.stride;
    }
    const auto cell = m_cells.find(index);
    stored = cell != m_cells.end() && cell->second.facts > 0;
    value = stored ? cell->second.value : 0;
    return true;
}

namespace {
//! For one position of a part and each distinct member the facts hold in its dimension, the
//! numbers of the position's members that the fact member lies under: those of
//! `numbers[starts[m]]` up to `numbers[starts[m + 1]]` for the fact member numbered m.
struct MemCandidates {
    std::vector<uint32_t> starts{0};
    std::vector<uint32_t> numbers;

    //! Whether every fact member has the same candidates (as under an all-member).
    bool Fixed() const {
        const auto first = numbers.begin(), second = numbers.begin() + starts[1];
        for (size_t m = 1; m + 1 < starts.size(); ++m)
            if (starts[m + 1] - starts[m] != starts[1] || !std::equal(first, second, numbers.begin() + starts[m]))
                return false;
        return true;
    }
};
}  // namespace

void MemFacts::Compute(MemBlock& block) const {
    block.m_cells.clear();
    if (block.m_parts.empty() || m_size == 0) return;
    constexpr int NO_COLUMN = -2;
    const size_t partCount = block.m_parts.size();
    // Each fact member's chain of ancestors is looked up once per position: the fact then
    // reads its candidates by its members' numbers. At the measure position the candidates are
    // the part's stored measures, whatever the fact; `columns` holds their value columns.
    std::vector<std::vector<MemCandidates>> candidates(partCount);
    std::vector<std::vector<int>> columns(partCount);
    for (size_t p = 0; p < partCount; ++p) {
        const MemBlock::Part& part = block.m_parts[p];
        BRN_GUARDED(candidates[p].resize(part.dimensions.size()));
        BRN_GUARDED(columns[p].assign(part.measures.size(), NO_COLUMN));
        for (size_t n = 0; n < part.measures.size(); ++n)
            if (const auto measure = m_measures.find(part.measures[n]); measure != m_measures.end())
                columns[p][n] = measure->second;
        for (size_t i = 0; i < part.dimensions.size(); ++i) {
            const unsigned dimension = part.dimensions[i];
            if (dimension >= m_dimensions) OVRA_INTERNAL_ERROR("MemFacts::Compute: a part spans no dimension of the facts");
            MemCandidates& found = candidates[p][i];
            BRN_GUARDED(found.starts.reserve(m_factMembers[dimension].size() + 1));
            for (const MemMember* member : m_factMembers[dimension]) {
                if (dimension == block.m_measureDimension) {
                    for (size_t n = 0; n < columns[p].size(); ++n)
                        if (columns[p][n] != NO_COLUMN) BRN_GUARDED(found.numbers.push_back(static_cast<uint32_t>(n)));
                } else {
                    for (const MemMember* at = member; at; at = at->GetParentMember())
                        if (const auto number = part.numbers[i].find(at); number != part.numbers[i].end())
                            BRN_GUARDED(found.numbers.push_back(number->second));
                }
                found.starts.push_back(static_cast<uint32_t>(found.numbers.size()));
            }
        }
    }

    size_t widest = 0;
    for (const MemBlock::Part& part : block.m_parts) widest = std::max(widest, part.dimensions.size());
    // The rows a fact lies under, with the value column each row's measure reads: those of
    // part p from matchedBegins[p] to matchedEnds[p].
    std::vector<std::pair<uint32_t, int>> matched;
    std::vector<size_t> matchedBegins(partCount), matchedEnds(partCount);
    // Per position, the candidates of the fact's member: from, to, and the one at.
    std::vector<uint32_t> from(widest), to(widest), at(widest);
    // Appends the rows of part p that the fact of `memberNumbers` lies under; false if none.
    const auto match = [&](size_t p, const uint32_t* memberNumbers) {
        const MemBlock::Part& part = block.m_parts[p];
        const MemCandidates* found = candidates[p].data();
        const size_t width = part.dimensions.size();
        bool empty = false;
        for (size_t i = 0; i < width; ++i) {
            const uint32_t member = memberNumbers[part.dimensions[i]];
            from[i] = at[i] = found[i].starts[member];
            to[i] = found[i].starts[member + 1];
            empty = empty || from[i] == to[i];
        }
        matchedBegins[p] = matched.size();
        while (!empty) {
            const auto numberAt = [&](size_t i) { return found[i].numbers[at[i]]; };
            if (const uint32_t row = part.Row(numberAt); row != MemBlock::NO_ROW) {
                const int column = part.measurePosition >= 0 ? columns[p][numberAt(part.measurePosition)] : NO_COLUMN;
                BRN_GUARDED(matched.emplace_back(row, column));
            }
            size_t i = 0;
            for (; i < width && ++at[i] == to[i]; ++i) at[i] = from[i];
            if (i == width) break;
        }
        matchedEnds[p] = matched.size();
        return matchedEnds[p] > matchedBegins[p];
    };

    // A part whose candidates are the same for every fact (the measures, a dimension's
    // all-member) matches the same rows for all: it is matched once, and a single row of it
    // only adds to every cell's index. The others are matched fact by fact.
    const std::vector<uint32_t> anyFact(m_dimensions, 0);
    std::vector<size_t> varying, crossed;  // parts matched fact by fact; parts whose rows the cells cross
    uint64_t fixedIndex = 0;
    int fixedColumn = NO_COLUMN;
    for (size_t p = 0; p < partCount; ++p) {
        if (!std::all_of(candidates[p].begin(), candidates[p].end(), [](const MemCandidates& c) { return c.Fixed(); })) {
            BRN_GUARDED(varying.push_back(p));
            continue;
        }
        if (!match(p, anyFact.data())) return;  // no fact lies in the block
        if (matchedEnds[p] - matchedBegins[p] > 1) {
            BRN_GUARDED(crossed.push_back(p));
            continue;
        }
        const auto [row, column] = matched.back();
        matched.pop_back();
        fixedIndex += row * block.m_parts[p].stride;
        if (column != NO_COLUMN) fixedColumn = column;
    }
    BRN_GUARDED(crossed.insert(crossed.end(), varying.begin(), varying.end()));
    const size_t fixedRows = matched.size();
    std::vector<size_t> cursors(crossed.size());

    for (uint32_t fact = 0; fact < m_size; ++fact) {
        const uint32_t* memberNumbers = &m_memberOfFact[static_cast<size_t>(fact) * m_dimensions];
        matched.resize(fixedRows);
        bool covered = true;
        for (size_t k = 0; k < varying.size() && covered; ++k) covered = match(varying[k], memberNumbers);
        if (!covered) continue;

        // Every cell the matched rows cross takes the fact.
        for (size_t k = 0; k < crossed.size(); ++k) cursors[k] = matchedBegins[crossed[k]];
        for (;;) {
            uint64_t index = fixedIndex;
            int column = fixedColumn;
            for (size_t k = 0; k < crossed.size(); ++k) {
                const auto& [row, rowColumn] = matched[cursors[k]];
                index += row * block.m_parts[crossed[k]].stride;
                if (rowColumn != NO_COLUMN) column = rowColumn;
            }
            if (column != NO_COLUMN) {
                MemBlock::Cell& cell = BRN_GUARDED(block.m_cells[index]);
                ++cell.facts;
                cell.value += column == COUNT_COLUMN ? 1.0 : m_values[fact * m_columns + static_cast<size_t>(column)];
            }
            size_t k = 0;
            for (; k < crossed.size() && ++cursors[k] == matchedEnds[crossed[k]]; ++k) cursors[k] = matchedBegins[crossed[k]];
            if (k == crossed.size()) break;
        }
    }
}
