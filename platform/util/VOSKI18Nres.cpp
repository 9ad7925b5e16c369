// The string table of the utility library. Its text is compiled in from
// resources/strings.txt; the first lookup from any thread reads it into a map from id
// to text that lives as long as the process. A malformed line is a fault of the data
// the build compiled in: the table keeps the well-formed lines and lists the faults,
// which the test suite checks to be none.
#include "util/VOSKI18Nres.h"

#include <charconv>
#include <cstddef>
#include <unordered_map>

#include <unicode/utf8.h>

extern const char kelvoResource_strings[];
extern const std::size_t kelvoResource_strings_size;

namespace {

bool isRoleName(std::string_view role) {
    if (role.empty() || (role[0] >= '0' && role[0] <= '9')) return false;
    for (char c : role) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!word) return false;
    }
    return true;
}

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

bool isUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

//! Resolves the escapes of a text; answers a fault, or the empty string when there is none.
std::string unescape(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i == raw.size()) return "the text ends with a lone backslash";
        switch (raw[i]) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case '\\': out += '\\'; break;
            default: return std::string("unknown escape \\") + raw[i];
        }
    }
    return {};
}

//! Reads one entry line; answers a fault, or the empty string when the line is well-formed.
std::string readEntry(std::string_view line, VOSKI18Nres::Entry& entry) {
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return "expected id, role and text separated by tabs";

    const std::string_view id = line.substr(0, tab1);
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), entry.id);
    if (id.empty() || error != std::errc() || end != id.data() + id.size())
        return "the id '" + std::string(id) + "' is not a decimal number of 32 bits";

    const std::string_view role = line.substr(tab1 + 1, tab2 - tab1 - 1);
    if (!isRoleName(role)) return "the role '" + std::string(role) + "' is not a name";
    entry.role = role;

    const std::string_view raw = line.substr(tab2 + 1);
    if (!isUtf8(raw)) return "the text is not UTF-8";
    std::string text;
    if (std::string fault = unescape(raw, text); !fault.empty()) return fault;
    entry.text = I18NString(text);
    return {};
}

struct Table {
    std::unordered_map<uint32_t, I18NString> texts;
    std::vector<std::string> faults;
};

const Table& table() {
    static const Table t = [] {
        Table built;
        std::vector<VOSKI18Nres::Entry> entries;
        VOSKI18Nres::parse(std::string_view(kelvoResource_strings, kelvoResource_strings_size), entries, built.faults);
        built.texts.reserve(entries.size());
        for (VOSKI18Nres::Entry& e : entries) built.texts.emplace(e.id, std::move(e.text));
        return built;
    }();
    return t;
}

}  // namespace

void VOSKI18Nres::parse(std::string_view text, std::vector<Entry>& entries, std::vector<std::string>& faults) {
    std::unordered_map<uint32_t, int> firstLine;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (isBlank(line) || line[0] == '#') continue;

        Entry entry;
        entry.line = number;
        std::string fault = readEntry(line, entry);
        if (fault.empty()) {
            const auto [it, added] = firstLine.emplace(entry.id, number);
            if (added) {
                entries.push_back(std::move(entry));
                continue;
            }
            fault = "the id " + std::to_string(entry.id) + " is already on line " + std::to_string(it->second);
        }
        faults.push_back("line " + std::to_string(number) + ": " + fault);
    }
}

const I18NString& VOSKI18Nres::getString(uint32_t id) {
    static const I18NString empty;
    const Table& t = table();
    const auto it = t.texts.find(id);
    return it == t.texts.end() ? empty : it->second;
}

bool VOSKI18Nres::hasString(uint32_t id) { return table().texts.count(id) > 0; }

const std::vector<std::string>& VOSKI18Nres::getFaults() { return table().faults; }
