// The fact table of an in-memory cube and the aggregation of its cells.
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
