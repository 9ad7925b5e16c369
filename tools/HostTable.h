// HostTable: the plain-text tables kelvo-host prints: a header line, a rule, then one line
// per row, each column as wide as its widest text (counted in characters, not bytes).
// Columns are left-aligned unless marked right-aligned; an empty text shows as blank. A
// table whose headers are all empty has no header line; rules may also stand between rows.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

//! A table of texts.
class HostTable {
public:
    //! A table with these column headers; `right` marks right-aligned columns (none: all left).
    explicit HostTable(std::vector<std::string> headers, std::vector<bool> right = {});

    //! Appends a row; missing texts are blank, extra ones are dropped.
    void AddRow(std::vector<std::string> row);
    //! Appends a rule: a line of dashes under every column.
    void AddRule();
    //! Writes the table.
    void Write(std::ostream& out) const;

    //! The number of characters of UTF-8 `text`.
    static size_t Width(const std::string& text);
    //! `text` padded with blanks to `width` characters, on the right or (when `right`) on the left.
    static std::string Pad(const std::string& text, size_t width, bool right);

private:
    std::vector<std::string> m_headers;
    std::vector<bool> m_right;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<bool> m_isRule;  //!< per row, whether it is a rule
};
