// The CSV reader of the in-memory adapter's loader.
#include "memory/MemCsv.h"

#include <unordered_set>
#include <utility>

#include "memory/MemLoader.h"

MemCsvTable::MemCsvTable(std::string fileName, const std::string& text) : m_fileName(std::move(fileName)) {
    size_t line = 1;
    size_t pos = 0;
    const size_t end = text.size();
    std::vector<std::string> record;
    while (pos < end) {
        const size_t recordLine = line;
        record.clear();
        // One record: fields until a line break outside quotes or the end of the text.
        for (;;) {
            std::string field;
            if (pos < end && text[pos] == '"') {
                ++pos;
                for (;;) {
                    if (pos >= end) throw MemLoadError(m_fileName, recordLine, "a quoted field is not closed");
                    const char c = text[pos++];
                    if (c == '"') {
                        if (pos < end && text[pos] == '"') {
                            field += '"';
                            ++pos;
                        } else {
                            break;
                        }
                    } else {
                        if (c == '\n') ++line;
                        field += c;
                    }
                }
                if (pos < end && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r')
                    throw MemLoadError(m_fileName, line, "text follows a quoted field");
            } else {
                while (pos < end && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r') {
                    if (text[pos] == '"') throw MemLoadError(m_fileName, line, "a quote inside an unquoted field");
                    field += text[pos++];
                }
            }
            record.push_back(std::move(field));
            if (pos < end && text[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < end && text[pos] == '\r') {
                ++pos;
                if (pos >= end || text[pos] != '\n') throw MemLoadError(m_fileName, line, "a carriage return alone");
            }
            if (pos < end) {
                ++pos;  // the line feed
                ++line;
            }
            break;
        }
        if (m_width == 0) {
            m_width = record.size();
            std::unordered_set<std::string> names;
            for (const std::string& name : record)
                if (!names.insert(name).second)
                    throw MemLoadError(m_fileName, recordLine, "the column \"" + name + "\" is named twice");
        } else if (record.size() != m_width) {
            throw MemLoadError(m_fileName, recordLine,
                               std::to_string(record.size()) + " fields where the header names " +
                                   std::to_string(m_width));
        } else {
            m_lines.push_back(recordLine);
        }
        for (std::string& field : record) m_fields.push_back(std::move(field));
    }
    if (m_width == 0) throw MemLoadError(m_fileName, 1, "no header line");
}

int MemCsvTable::Column(const std::string& name) const {
    for (size_t column = 0; column < m_width; ++column)
        if (m_fields[column] == name) return static_cast<int>(column);
    return -1;
}
