// Plain-text tables: widths are taken over the header and every row before anything is
// written, so a table costs one pass to measure and one to write.
#include "HostTable.h"

#include <algorithm>
#include <ostream>
#include <utility>

HostTable::HostTable(std::vector<std::string> headers, std::vector<bool> right)
    : m_headers(std::move(headers)), m_right(std::move(right)) {
    // Pads missing marks with left alignment and drops extra ones, so Write can index `m_right` by
    // any header's column.
    m_right.resize(m_headers.size(), false);
}

void HostTable::AddRow(std::vector<std::string> row) {
    // Every stored row has exactly one text per header; Write indexes rows by column without
    // checking.
    row.resize(m_headers.size());
    m_rows.push_back(std::move(row));
    m_isRule.push_back(false);
}

void HostTable::AddRule() {
    // The blank row is a placeholder that keeps `m_rows` and `m_isRule` the same length. Its empty
    // texts have width 0, so it never widens a column.
    m_rows.emplace_back(m_headers.size());
    m_isRule.push_back(true);
}

// Counts the bytes that start a character: "é" is C3 A9 in UTF-8, and only C3 is counted, giving
// 1. A combining mark counts as a character of its own.
size_t HostTable::Width(const std::string& text) {
    // Continuation bytes of UTF-8 (10xxxxxx) add no character.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::string HostTable::Pad(const std::string& text, size_t width, bool right) {
    const size_t have = Width(text);
    // A text that is already wide enough is returned whole, never cut; this also keeps the
    // unsigned subtraction below from wrapping around.
    if (have >= width) return text;
    const std::string blanks(width - have, ' ');
    return right ? blanks + text : text + blanks;
}

void HostTable::Write(std::ostream& out) const {
    std::vector<size_t> widths(m_headers.size());
    for (size_t c = 0; c < m_headers.size(); ++c) {
        widths[c] = Width(m_headers[c]);
        for (const auto& row : m_rows) widths[c] = std::max(widths[c], Width(row[c]));
    }
    // Blanks at the end of the finished line are stripped, so a row with only blank texts comes
    // out as an empty line.
    const auto line = [&](const std::vector<std::string>& texts) {
        std::string text;
        for (size_t c = 0; c < texts.size(); ++c) {
            if (c) text += "  ";
            text += Pad(texts[c], widths[c], m_right[c]);
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out << text << '\n';
    };
    std::vector<std::string> rule;
    for (size_t width : widths) rule.push_back(std::string(width, '-'));
    // One non-empty header is enough to print the header line; if all are empty, the rule beneath
    // it is left out too.
    if (std::any_of(m_headers.begin(), m_headers.end(), [](const std::string& h) { return !h.empty(); })) {
        line(m_headers);
        line(rule);
    }
    for (size_t r = 0; r < m_rows.size(); ++r) line(m_isRule[r] ? rule : m_rows[r]);
}
