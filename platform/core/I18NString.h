// I18NString: the text type of every name and value in the platform and the toolkit.
// A text is a sequence of UTF-16 code units held in a std::u16string. Positions and
// lengths count code units; an absent position is -1 (NPOS). Narrow texts passed in
// and handed out are UTF-8.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

//! A Unicode text of UTF-16 code units.
class I18NString {
public:
    using CodeUnit = char16_t;
    static constexpr int32_t NPOS = -1;

    I18NString() = default;
    I18NString(const char* utf8);                       // NOLINT: implicit, literals are texts
    I18NString(const char* utf8, int32_t length);
    I18NString(const std::string& utf8);                // NOLINT
    I18NString(std::u16string units) : m_units(std::move(units)) {}  // NOLINT
    //! The first `length` code units of `units` (none for a null buffer or a length below 1).
    I18NString(const char16_t* units, int32_t length)
        : m_units(units && length > 0 ? std::u16string(units, static_cast<size_t>(length)) : std::u16string()) {}
    //! `count` copies of one code unit (none for a count below 1).
    I18NString(int32_t count, CodeUnit unit) : m_units(count > 0 ? static_cast<size_t>(count) : 0, unit) {}
    // Copies carry the code units only, never the narrow copies behind c_str().
    I18NString(const I18NString& o) : m_units(o.m_units) {}
    I18NString(I18NString&& o) noexcept : m_units(std::move(o.m_units)) {}
    I18NString& operator=(const I18NString& o) { changing(); m_units = o.m_units; return *this; }
    I18NString& operator=(I18NString&& o) noexcept { changing(); m_units = std::move(o.m_units); return *this; }
    ~I18NString() { changing(); }

    //! Texts made from the code units of a wide (UTF-16) buffer, as Xerces-C and ICU hand them out.
    static I18NString fromUnits(const char16_t* units);

    // --- comparison: exact, code unit by code unit; < is a strict total order
    bool operator==(const I18NString& o) const { return m_units == o.m_units; }
    bool operator!=(const I18NString& o) const { return m_units != o.m_units; }
    bool operator<(const I18NString& o) const { return m_units < o.m_units; }
    bool operator==(const char* utf8) const { return *this == I18NString(utf8); }
    bool operator!=(const char* utf8) const { return !(*this == utf8); }
    //! Three-way comparison of code units: <0, 0 or >0.
    int compare(const I18NString& o) const { return m_units.compare(o.m_units); }

    // --- building
    I18NString& append(const I18NString& t) { changing(); m_units += t.m_units; return *this; }
    I18NString& append(const char* utf8) { return append(I18NString(utf8)); }
    //! Appends `count` copies of one code unit (nothing for a count below 1).
    I18NString& append(int32_t count, CodeUnit unit) {
        changing();
        if (count > 0) m_units.append(static_cast<size_t>(count), unit);
        return *this;
    }
    I18NString& append(CodeUnit unit) { changing(); m_units.push_back(unit); return *this; }
    I18NString& operator+=(const I18NString& t) { return append(t); }
    I18NString& operator+=(const char* utf8) { return append(utf8); }
    I18NString& operator+=(CodeUnit unit) { return append(unit); }
    friend I18NString operator+(I18NString a, const I18NString& b) { return a.append(b); }
    friend I18NString operator+(I18NString a, const char* b) { return a.append(b); }
    friend I18NString operator+(const char* a, const I18NString& b) { return I18NString(a).append(b); }

    // --- searching (positions in code units, NPOS when absent)
    int32_t find(const I18NString& t, int32_t from = 0) const;
    int32_t find(CodeUnit unit, int32_t from = 0) const;
    int32_t rfind(const I18NString& t, int32_t from = NPOS) const;
    int32_t rfind(CodeUnit unit, int32_t from = NPOS) const;
    int32_t findFirstOf(const I18NString& set, int32_t from = 0) const;
    int32_t findFirstNotOf(const I18NString& set, int32_t from = 0) const;

    // --- editing; positions beyond the end are clamped to the end
    I18NString substr(int32_t start, int32_t length = NPOS) const;
    I18NString& erase(int32_t start, int32_t length = NPOS);
    I18NString& replace(int32_t start, int32_t length, const I18NString& with);
    I18NString& insert(int32_t at, const I18NString& t);
    void clear() { changing(); m_units.clear(); }

    // --- size and access
    int32_t length() const { return static_cast<int32_t>(m_units.size()); }
    int32_t size() const { return length(); }
    bool empty() const { return m_units.empty(); }
    CodeUnit operator[](int32_t i) const { return m_units[static_cast<size_t>(i)]; }
    //! The code unit at i, or 0 beyond either end.
    CodeUnit at(int32_t i) const { return i >= 0 && i < length() ? m_units[static_cast<size_t>(i)] : 0; }

    //! Position of the character after the one at `pos` (steps over a surrogate pair);
    //! -1 after the last character, where no character follows.
    int32_t incrementOffset(int32_t pos) const;
    //! Position of the character before `pos` (steps back over a surrogate pair).
    int32_t decrementOffset(int32_t pos) const;

    // --- conversion
    //! A narrow (UTF-8) copy, zero-terminated. The pointer stays valid until the text is
    //! changed or destroyed, however often c_str() is called; several threads may call it
    //! on one text that none of them changes. Unpaired surrogates become U+FFFD.
    const char* c_str() const;
    //! A narrow (UTF-8) copy by value; unpaired surrogates become U+FFFD.
    std::string toUtf8() const;
    const std::u16string& units() const { return m_units; }
    //! The code units for changing in place; asking for them counts as a change (earlier
    //! c_str() pointers are then no longer valid).
    std::u16string& units() { changing(); return m_units; }
    const char16_t* data() const { return m_units.c_str(); }

    //! Text of a decimal integer.
    static I18NString fromInt(long long value);

private:
    //! One narrow copy handed out by c_str(), with the code units it was made from.
    struct NarrowCopy;
    //! Frees the narrow copies: called by every change, so that they do not pile up.
    void changing() {
        if (m_narrow.load(std::memory_order_relaxed)) dropNarrowCopies();
    }
    void dropNarrowCopies();

    std::u16string m_units;
    //! The newest narrow copy; older ones hang off it until the text changes, because a
    //! caller of c_str() on another thread may still be reading them.
    mutable std::atomic<NarrowCopy*> m_narrow{nullptr};
};

template <>
struct std::hash<I18NString> {
    size_t operator()(const I18NString& s) const noexcept { return std::hash<std::u16string>()(s.units()); }
};
