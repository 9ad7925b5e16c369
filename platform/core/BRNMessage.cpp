// Message formatting and the process-wide registry of the compiled-in catalogues.
// A catalogue file holds one message a line: the number in hexadecimal (with or
// without "0x"), blanks, the text. Lines that are empty or begin with '#' are comments;
// a line whose number is not a hexadecimal number of 32 bits is skipped.
#include "core/BRNMessage.h"

#include <cstdio>
#include <map>
#include <string_view>

// Turns message numbers and parameters into readable text, using catalogues compiled in as
// character arrays. The first lookup parses the arrays into maps by number, which stay in place
// for the rest of the process. A BRNMessageFile holds a pointer to one of these maps, or null for
// an unknown name. Formatting a message builds such a file for its catalogue, takes the raw text
// and fills in the markers, or falls back to a text that names what was asked for.
extern const char kelvoResource_kelvotrzmsgs[];
extern const char kelvoResource_kelvotrzmsgs_not_retranslatable[];
extern const char kelvoResource_vkapimsgs[];

namespace {
using Catalogue = std::map<uint32_t, I18NString>;

// A message number: 1 to 8 hexadecimal digits, optionally after "0x" or "0X".
bool parseNumber(std::string_view token, uint32_t& number) {
    // A bare "0x" keeps its prefix and is then refused at the 'x'.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) token.remove_prefix(2);
    // Eight digits fill 32 bits exactly, so the sum below cannot overflow. Leading zeros count
    // towards the eight.
    if (token.empty() || token.size() > 8) return false;
    uint32_t value = 0;
    for (char c : token) {
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
        else return false;
        // "1A" gives 1, then 1 * 16 + 10 = 26.
        value = value * 16 + digit;
    }
    number = value;
    return true;
}
}  // namespace

std::map<uint32_t, I18NString> BRNMessageFile::parseText(std::string_view all) {
    Catalogue out;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        // The last line may lack its line break; `pos` then passes the end and the loop stops.
        if (end == std::string::npos) end = all.size();
        std::string line(all.substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t blank = line.find_first_of(" \t");
        // A number with no blank after it is skipped, while one followed by blanks alone is kept
        // with an empty text. A line that starts with a blank has an empty number and is skipped
        // too.
        if (blank == std::string::npos) continue;
        uint32_t number = 0;
        if (!parseNumber(std::string_view(line).substr(0, blank), number)) continue;
        size_t start = line.find_first_not_of(" \t", blank);
        out[number] = I18NString(start == std::string::npos ? std::string() : line.substr(start));
    }
    return out;
}

namespace {
const Catalogue* findCatalogue(const std::string& name) {
    // Built on the first call, which the language lets one thread do while others wait. The map is
    // const and static, so the pointers returned below stay valid.
    static const std::map<std::string, Catalogue> catalogues = {
        {"kelvotrzmsgs", BRNMessageFile::parseText(kelvoResource_kelvotrzmsgs)},
        {"kelvotrzmsgs_not_retranslatable", BRNMessageFile::parseText(kelvoResource_kelvotrzmsgs_not_retranslatable)},
        {"vkapimsgs", BRNMessageFile::parseText(kelvoResource_vkapimsgs)},
    };
    auto it = catalogues.find(name);
    return it == catalogues.end() ? nullptr : &it->second;
}
}  // namespace

I18NString BRNMessage::format() const { return BRNMessageFile(m_catalogue).format(*this); }

I18NString BRNMessageComponents::format() const {
    I18NString out;
    for (const auto& m : m_messages) {
        if (!out.empty()) out += u'\n';
        out += m.format();
    }
    return out;
}

BRNMessageFile::BRNMessageFile(const std::string& catalogue) : m_catalogue(catalogue), m_texts(findCatalogue(catalogue)) {}

// False for an unknown catalogue too, which sends format to its fallback text.
bool BRNMessageFile::hasMessage(uint32_t number) const { return m_texts && m_texts->count(number) != 0; }

// Empty also for a message whose text is empty; hasMessage tells the two apart.
I18NString BRNMessageFile::getRawText(uint32_t number) const {
    if (!m_texts) return I18NString();
    const auto it = m_texts->find(number);
    return it == m_texts->end() ? I18NString() : it->second;
}

I18NString BRNMessageFile::substitute(const I18NString& text, const std::vector<BRNMessageParm>& parms) {
    I18NString out;
    for (int32_t i = 0; i < text.length(); ++i) {
        char16_t c = text[i];
        // A '%' that ends the text has no character after it and is copied as it stands.
        if (c == u'%' && i + 1 < text.length()) {
            char16_t d = text[i + 1];
            if (d == u'%') { out += u'%'; ++i; continue; }
            if (d >= u'1' && d <= u'9') {
                // One digit is read: "%3" is index 2, dropped when there are two parameters, and
                // "%12" is the first parameter followed by a '2'.
                size_t k = static_cast<size_t>(d - u'1');
                if (k < parms.size()) out += parms[k].toText();
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

I18NString BRNMessageFile::format(const BRNMessage& message) const {
    if (hasMessage(message.getNumber())) return substitute(getRawText(message.getNumber()), message.getParms());
    // The number takes 8 digits at most, so the text fits well within 64 bytes. Number 31 with the
    // parameter "x" gives the catalogue's name, then " message 0x0000001f [x]".
    char head[64];
    std::snprintf(head, sizeof head, " message 0x%08x", message.getNumber());
    I18NString out = I18NString(m_catalogue) + head;
    for (const auto& p : message.getParms()) out += I18NString(" [") + p.toText() + "]";
    return out;
}
