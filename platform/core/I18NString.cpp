// Code-unit operations of I18NString and its UTF-8 conversions (through ICU, so
// ill-formed input becomes U+FFFD instead of being trusted).
#include "core/I18NString.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace {
size_t clampPos(int32_t pos, size_t size) {
    if (pos < 0) return 0;
    return static_cast<size_t>(pos) > size ? size : static_cast<size_t>(pos);
}
int32_t toPos(size_t p) { return p == std::u16string::npos ? I18NString::NPOS : static_cast<int32_t>(p); }
std::u16string fromUtf8(std::string_view utf8) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return std::u16string(reinterpret_cast<const char16_t*>(u.getBuffer()), static_cast<size_t>(u.length()));
}
}  // namespace

I18NString::I18NString(const char* utf8) : m_units(utf8 ? fromUtf8(utf8) : std::u16string()) {}
I18NString::I18NString(const char* utf8, int32_t length)
    : m_units(utf8 && length > 0 ? fromUtf8(std::string_view(utf8, static_cast<size_t>(length))) : std::u16string()) {}
I18NString::I18NString(const std::string& utf8) : m_units(fromUtf8(utf8)) {}

I18NString I18NString::fromUnits(const char16_t* units) { return units ? I18NString(std::u16string(units)) : I18NString(); }

int32_t I18NString::find(const I18NString& t, int32_t from) const {
    if (from < 0) from = 0;
    return toPos(m_units.find(t.m_units, static_cast<size_t>(from)));
}
int32_t I18NString::find(CodeUnit unit, int32_t from) const {
    if (from < 0) from = 0;
    return toPos(m_units.find(unit, static_cast<size_t>(from)));
}
int32_t I18NString::rfind(const I18NString& t, int32_t from) const {
    return toPos(m_units.rfind(t.m_units, from < 0 ? std::u16string::npos : static_cast<size_t>(from)));
}
int32_t I18NString::rfind(CodeUnit unit, int32_t from) const {
    return toPos(m_units.rfind(unit, from < 0 ? std::u16string::npos : static_cast<size_t>(from)));
}
int32_t I18NString::findFirstOf(const I18NString& set, int32_t from) const {
    if (from < 0) from = 0;
    return toPos(m_units.find_first_of(set.m_units, static_cast<size_t>(from)));
}
int32_t I18NString::findFirstNotOf(const I18NString& set, int32_t from) const {
    if (from < 0) from = 0;
    return toPos(m_units.find_first_not_of(set.m_units, static_cast<size_t>(from)));
}

I18NString I18NString::substr(int32_t start, int32_t length) const {
    size_t s = clampPos(start, m_units.size());
    return I18NString(m_units.substr(s, length < 0 ? std::u16string::npos : static_cast<size_t>(length)));
}
I18NString& I18NString::erase(int32_t start, int32_t length) {
    m_units.erase(clampPos(start, m_units.size()), length < 0 ? std::u16string::npos : static_cast<size_t>(length));
    return *this;
}
I18NString& I18NString::replace(int32_t start, int32_t length, const I18NString& with) {
    m_units.replace(clampPos(start, m_units.size()), length < 0 ? std::u16string::npos : static_cast<size_t>(length),
                    with.m_units);
    return *this;
}
I18NString& I18NString::insert(int32_t at, const I18NString& t) {
    m_units.insert(clampPos(at, m_units.size()), t.m_units);
    return *this;
}

int32_t I18NString::incrementOffset(int32_t pos) const {
    const int32_t n = length();
    if (pos < 0) return 0;
    if (pos >= n) return n;
    if (U16_IS_LEAD(m_units[static_cast<size_t>(pos)]) && pos + 1 < n && U16_IS_TRAIL(m_units[static_cast<size_t>(pos + 1)]))
        return pos + 2;
    return pos + 1;
}
int32_t I18NString::decrementOffset(int32_t pos) const {
    if (pos <= 0) return 0;
    if (pos > length()) pos = length();
    if (pos >= 2 && U16_IS_TRAIL(m_units[static_cast<size_t>(pos - 1)]) && U16_IS_LEAD(m_units[static_cast<size_t>(pos - 2)]))
        return pos - 2;
    return pos - 1;
}

std::string I18NString::toUtf8() const {
    std::string out;
    icu::UnicodeString(false, reinterpret_cast<const UChar*>(m_units.data()), length()).toUTF8String(out);
    return out;
}
const char* I18NString::c_str() const {
    m_narrow = toUtf8();
    return m_narrow.c_str();
}

I18NString I18NString::fromInt(long long value) { return I18NString(std::to_string(value)); }
