// Plain-text tables: widths are taken over the header and every row before anything is
// written, so a table costs one pass to measure and one to write.
#include "HostTable.h"

#include <algorithm>
#include <ostream>
#include <utility>

HostTable::HostTable(std::vector<std::string> headers, std::vector<bool> right)
    : m_headers(std::move(headers)), m_right(std::move(right)) {
    m_right.resize(m_headers.size(), false);
}

void HostTable::AddRow(std::vector<std::string> row) {
    row.resize(m_headers.size());
    m_rows.push_back(std::move(row));
}

size_t HostTable::Width(const std::string& text) {
    // Continuation bytes of UTF-8 (10xxxxxx) add no character.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::string HostTable::Pad(const std::string& text, size_t width, bool right) {
    const size_t have = Width(text);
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
    const auto line = [&](const std::vector<std::string>& texts) {
        std::string text;
        for (size_t c = 0; c < texts.size(); ++c) {
            if (c) text += "  ";
            text += Pad(texts[c], widths[c], m_right[c]);
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out << text << '\n';
    };
    line(m_headers);
    std::vector<std::string> rule;
    for (size_t width : widths) rule.push_back(std::string(width, '-'));
    line(rule);
    for (const auto& row : m_rows) line(row);
}
