// Converters on ICU's ucnv API: each conversion resets the converter first and flushes
// at the end, so no partial character is carried from one call to the next.
#include "core/I18NConverter.h"

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

#include <unicode/ucnv.h>

#include "core/I18NIcu.h"

namespace {
UConverter* open(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &status);
    // A name ICU does not know gives null, which lets the constructor fall back; only a lack of
    // memory throws.
    if (U_FAILURE(status)) {
        if (c) ucnv_close(c);
        if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
        return nullptr;
    }
    return c;
}

UConverter* cloneOf(const UConverter* c) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* copy = ucnv_clone(c, &status);
    if (U_FAILURE(status) || !copy) {
        if (copy) ucnv_close(copy);
        throw std::bad_alloc();
    }
    return copy;
}
}  // namespace

bool I18NConverter::isAcceptableName(const char* name) {
    return i18nicu::isPlainName(name, MAX_NAME_LENGTH, "-_.:+");
}

I18NConverter::I18NConverter() : I18NConverter("UTF-8") {}

I18NConverter::I18NConverter(const char* encoding) {
    if (isAcceptableName(encoding)) m_converter = open(encoding);
    // Taken before the UTF-8 fallback, so it tells whether the requested encoding was opened.
    // After the fallback m_converter is set in either case and could no longer show it.
    m_valid = m_converter != nullptr;
    if (!m_converter) m_converter = open("UTF-8");
    if (!m_converter) throw std::bad_alloc();
}

I18NConverter::I18NConverter(const I18NConverter& o) : m_converter(cloneOf(o.m_converter)), m_valid(o.m_valid) {}

I18NConverter& I18NConverter::operator=(const I18NConverter& o) {
    if (this == &o) return *this;
    // The clone comes first: if it throws, the old converter is still open and owned. Closing
    // first would leave a dangling pointer for the destructor to close again.
    UConverter* copy = cloneOf(o.m_converter);
    ucnv_close(m_converter);
    m_converter = copy;
    m_valid = o.m_valid;
    return *this;
}

I18NConverter::~I18NConverter() { ucnv_close(m_converter); }

const char* I18NConverter::getName() const {
    UErrorCode status = U_ZERO_ERROR;
    // The name belongs to the converter, so the pointer must not be used after this object is
    // assigned to or destroyed.
    const char* name = ucnv_getName(m_converter, &status);
    return U_SUCCESS(status) && name ? name : "";
}

int32_t I18NConverter::numUnicodeBytes(int32_t length) const {
    if (length <= 0) return 0;
    // No ICU converter gives more than two code units for one input byte (a byte that
    // stands for a supplementary character); the bound saturates instead of overflowing.
    const int64_t bound = static_cast<int64_t>(length) * 2 * 2;
    // Two code units of two bytes each per input byte: 3 bytes give 12. From 536,870,912 input
    // bytes on, the product passes INT32_MAX and is capped.
    return bound > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bound);
}

// Capacity and result count code units, not bytes, and the result leaves out the terminator, which
// ICU writes only if there is room for it.
int32_t I18NConverter::toUnicode(char16_t* buffer, int32_t capacity, const char* bytes, int32_t length,
                                 int32_t& error) {
    error = 0;
    if (!bytes || length <= 0) {
        if (buffer && capacity > 0) buffer[0] = 0;
        return 0;
    }
    // A null buffer thus becomes a measuring call: nothing is written, and a text that is not
    // empty answers its length with BUFFER_TOO_SMALL.
    if (!buffer || capacity < 0) capacity = 0;
    ucnv_resetToUnicode(m_converter);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = ucnv_toUChars(m_converter, capacity ? buffer : nullptr, capacity, bytes, length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        error = BUFFER_TOO_SMALL;
        return needed;
    }
    if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    if (U_FAILURE(status)) return 0;  // a stop callback is never installed: not expected
    return needed;
}

I18NString I18NConverter::toUnicode(const char* bytes, int32_t length) {
    if (!bytes || length <= 0) return I18NString();
    // The bound is in bytes, so half of it is the number of code units, plus one for the
    // terminator: 3 input bytes give 12 / 2 + 1 = 7.
    std::u16string out(static_cast<size_t>(numUnicodeBytes(length) / 2) + 1, u'\0');
    int32_t error = 0;
    int32_t n = toUnicode(out.data(), static_cast<int32_t>(out.size()), bytes, length, error);
    if (error == BUFFER_TOO_SMALL) {  // beyond the bound: size exactly and convert again
        out.assign(static_cast<size_t>(n) + 1, u'\0');
        n = toUnicode(out.data(), static_cast<int32_t>(out.size()), bytes, length, error);
        if (error) n = 0;
    }
    out.resize(static_cast<size_t>(n));
    return I18NString(std::move(out));
}

I18NString I18NConverter::toUnicode(const char* bytes) {
    if (!bytes) return I18NString();
    const size_t n = std::strlen(bytes);
    // Checked before the cast below, which would otherwise turn a longer length into a wrong or
    // negative one.
    if (n > static_cast<size_t>(INT32_MAX)) throw std::length_error("I18NConverter: input too long");
    return toUnicode(bytes, static_cast<int32_t>(n));
}

std::string I18NConverter::fromUnicode(const I18NString& text) {
    if (text.empty()) return std::string();
    // ICU's own bound (UCNV_GET_MAX_BYTES_FOR_STRING), computed in 64 bits.
    const int64_t bound = (static_cast<int64_t>(text.length()) + 10) * ucnv_getMaxCharSize(m_converter);
    // With 5 code units and a converter of at most 3 bytes each, the bound is (5 + 10) * 3 = 45
    // bytes. The check keeps the later cast of the buffer size within 32 bits.
    if (bound > INT32_MAX) throw std::length_error("I18NConverter: text too long");
    std::string out(static_cast<size_t>(bound), '\0');
    ucnv_resetFromUnicode(m_converter);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(m_converter, out.data(), static_cast<int32_t>(out.size()), text.data(), text.length(),
                                &status);
    // On overflow n is the full length needed, so the second try fits exactly. The status must be
    // cleared first, since ICU functions return at once when handed a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(n), '\0');
        status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(m_converter);
        n = ucnv_fromUChars(m_converter, out.data(), static_cast<int32_t>(out.size()), text.data(), text.length(),
                            &status);
    }
    if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) n = 0;
    // Cuts the buffer from its worst-case size to the bytes really written; a failed conversion
    // gives an empty string.
    out.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return out;
}
