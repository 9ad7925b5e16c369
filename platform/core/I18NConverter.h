// I18NConverter: bytes of a named encoding ("UTF-8", "ISO-8859-1", "windows-1252",
// "Shift_JIS") to texts and back, on ICU's converters. Bytes that are not valid in the
// encoding become U+FFFD (U+001A in the few encodings whose substitution byte is 0x1A);
// characters the encoding lacks become its substitution byte.
// Encoding names come from outside, so they are checked first: only ASCII letters,
// digits and "-_.:+" are accepted, at most 64 of them, which keeps ICU from reading
// them as file paths or option lists. A name that fails the check or that ICU does not
// know gives UTF-8 and isValid() false.
//
// Each call converts its input completely (no partial character carries over to the
// next call); still, one converter is not to be used by two threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <unicode/utypes.h>

#include "core/I18NString.h"

struct UConverter;

//! A converter between an encoding's bytes and UTF-16 texts.
class I18NConverter {
public:
    //! The error code of toUnicode when the buffer is too small.
    static constexpr int32_t BUFFER_TOO_SMALL = -9;
    static constexpr int32_t MAX_NAME_LENGTH = 64;

    //! A converter of UTF-8, the default encoding.
    I18NConverter();
    explicit I18NConverter(const char* encoding);
    I18NConverter(const I18NConverter& o);
    I18NConverter& operator=(const I18NConverter& o);
    ~I18NConverter();

    //! False when the encoding was not accepted (the converter then converts UTF-8).
    bool isValid() const { return m_valid; }
    //! ICU's canonical name of the encoding in use.
    const char* getName() const;

    //! The text of `length` bytes.
    I18NString toUnicode(const char* bytes, int32_t length);
    //! The text of a zero-terminated byte string (empty for null).
    I18NString toUnicode(const char* bytes);
    //! Converts `length` bytes into `buffer` of `capacity` code units; answers the number
    //! of code units written (not counting the terminating zero added when there is room).
    //! When the buffer is too small, `error` is BUFFER_TOO_SMALL and the answer is the
    //! number of code units needed; otherwise `error` is 0.
    int32_t toUnicode(char16_t* buffer, int32_t capacity, const char* bytes, int32_t length, int32_t& error);
    //! An upper bound of the bytes (2 a code unit) that the text of `length` input bytes
    //! takes, without the terminating zero.
    int32_t numUnicodeBytes(int32_t length) const;

    //! The bytes of a text in this encoding.
    std::string fromUnicode(const I18NString& text);

    //! Whether a name passes the check above (without asking ICU).
    static bool isAcceptableName(const char* name);

private:
    UConverter* m_converter = nullptr;
    bool m_valid = false;
};
