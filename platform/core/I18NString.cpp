// Code-unit operations of I18NString and its UTF-8 conversions (through ICU, so
// ill-formed input becomes U+FFFD instead of being trusted).
#include "core/I18NString.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace {
size_t clampPos(int32_t pos, size_t size) {
    if (pos < 0) return 0;
    return static_cast<size_t>(pos) > size ? size : static_cast<size_t>(pos);
}
int32_t toPos(size_t p) { return p == std::u16string::npos ? I18NString::NPOS : static_cast<int32_t>(p); }
// UTF-8 to UTF-16: ASCII is widened directly; anything else goes through ICU, which
// puts U+FFFD for each ill-formed sequence. A UTF-8 text never needs more code units
// than it has bytes.
std::u16string fromUtf8(std::string_view utf8) {
    std::u16string out(utf8.size(), u'\0');
    size_t i = 0;
    for (; i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80; ++i) out[i] = static_cast<char16_t>(utf8[i]);
    if (i == utf8.size()) return out;
    if (utf8.size() > static_cast<size_t>(INT32_MAX)) throw std::length_error("I18NString: UTF-8 text too long");
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = 0;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()) + i, static_cast<int32_t>(out.size() - i), &written,
                         utf8.data() + i, static_cast<int32_t>(utf8.size() - i), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
        written = 0;  // cannot happen with a buffer this large; keep the ASCII part
    }
    out.resize(i + static_cast<size_t>(written));
    return out;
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
    changing();
    m_units.erase(clampPos(start, m_units.size()), length < 0 ? std::u16string::npos : static_cast<size_t>(length));
    return *this;
}
I18NString& I18NString::replace(int32_t start, int32_t length, const I18NString& with) {
    changing();
    m_units.replace(clampPos(start, m_units.size()), length < 0 ? std::u16string::npos : static_cast<size_t>(length),
                    with.m_units);
    return *this;
}
I18NString& I18NString::insert(int32_t at, const I18NString& t) {
    changing();
    m_units.insert(clampPos(at, m_units.size()), t.m_units);
    return *this;
}

int32_t I18NString::incrementOffset(int32_t pos) const {
    const int32_t n = length();
    if (pos < 0) return 0;
    if (pos >= n) return NPOS;
    const int32_t next =
        U16_IS_LEAD(m_units[static_cast<size_t>(pos)]) && pos + 1 < n && U16_IS_TRAIL(m_units[static_cast<size_t>(pos + 1)])
            ? pos + 2
            : pos + 1;
    return next < n ? next : NPOS;
}
int32_t I18NString::decrementOffset(int32_t pos) const {
    if (pos <= 0) return 0;
    if (pos > length()) pos = length();
    if (pos >= 2 && U16_IS_TRAIL(m_units[static_cast<size_t>(pos - 1)]) && U16_IS_LEAD(m_units[static_cast<size_t>(pos - 2)]))
        return pos - 2;
    return pos - 1;
}

// UTF-16 to UTF-8: a code unit never takes more than 3 bytes (a surrogate pair takes 4
// for 2 units); an unpaired surrogate becomes U+FFFD.
std::string I18NString::toUtf8() const {
    std::string out(m_units.size(), '\0');
    size_t i = 0;
    for (; i < m_units.size() && m_units[i] < 0x80; ++i) out[i] = static_cast<char>(m_units[i]);
    if (i == m_units.size()) return out;
    out.resize(i + 3 * (m_units.size() - i));
    if (out.size() > static_cast<size_t>(INT32_MAX)) throw std::length_error("I18NString: text too long for UTF-8");
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = 0;
    u_strToUTF8WithSub(out.data() + i, static_cast<int32_t>(out.size() - i), &written,
                       reinterpret_cast<const UChar*>(m_units.data()) + i, static_cast<int32_t>(m_units.size() - i),
                       0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
        written = 0;
    }
    out.resize(i + static_cast<size_t>(written));
    return out;
}
// c_str() keeps every narrow copy it hands out until the text changes: a pointer one
// caller holds is never freed under it by another call. Copies are made without a lock;
// when two threads race, one copy wins and the other is thrown away.
struct I18NString::NarrowCopy {
    std::u16string source;  //!< the code units the copy was made from
    std::string utf8;
    NarrowCopy* older;
};

const char* I18NString::c_str() const {
    NarrowCopy* head = m_narrow.load(std::memory_order_acquire);
    if (head && head->source == m_units) return head->utf8.c_str();
    auto* fresh = new NarrowCopy{m_units, toUtf8(), head};
    while (!m_narrow.compare_exchange_weak(head, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
        if (head && head->source == m_units) {
            delete fresh;
            return head->utf8.c_str();
        }
        fresh->older = head;
    }
    return fresh->utf8.c_str();
}

void I18NString::dropNarrowCopies() {
    NarrowCopy* p = m_narrow.exchange(nullptr, std::memory_order_acquire);
    while (p) delete std::exchange(p, p->older);
}

I18NString I18NString::fromInt(long long value) { return I18NString(std::to_string(value)); }
