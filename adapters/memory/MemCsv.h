// MemCsvTable: a table read from CSV text (RFC 4180): a header record naming the columns,
// then one record per row, fields separated by commas, a field quoted when it holds a
// comma, a quote (written twice) or a line break; lines end with LF or CRLF. Every record
// must have as many fields as the header. The text is data only: nothing in it is
// interpreted beyond the quoting.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

//! The rows of one CSV file.
class MemCsvTable {
public:
    //! Parses `text`, the contents of `fileName` (named in errors); a malformed record is
    //! refused with MemLoadError naming the file and the line.
    MemCsvTable(std::string fileName, const std::string& text);

    //! The file's name, as given.
    const std::string& FileName() const { return m_fileName; }
    //! The index of the column named `name`; -1 when the header has none.
    int Column(const std::string& name) const;
    //! The number of rows after the header.
    size_t RowCount() const { return m_lines.size(); }
    //! The field of `row` in `column`.
    const std::string& Field(size_t row, size_t column) const { return m_fields[(row + 1) * m_width + column]; }
    //! The line of the file on which `row` starts (the header is line 1).
    size_t Line(size_t row) const { return m_lines[row]; }

private:
    std::string m_fileName;
    size_t m_width = 0;
    std::vector<std::string> m_fields;  //!< the header's, then each row's, m_width each
    std::vector<size_t> m_lines;
};
