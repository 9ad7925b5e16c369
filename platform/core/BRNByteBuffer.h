// BRNByteBuffer: a growing buffer of narrow text that printf appends to, for building
// trace texts and unique names ("%s.[@FILLER_MEMBER].[%d]"). It never writes past its
// end: a printf that does not fit grows the buffer and formats again.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string_view>
#include <vector>

//! A zero-terminated narrow text that grows as printf appends to it.
class BRNByteBuffer {
public:
    //! A buffer with room for `initialSize` bytes (the terminating zero included) that
    //! grows by at least `growth` bytes at a time (a growth of 0 doubles the buffer).
    explicit BRNByteBuffer(size_t initialSize = 256, size_t growth = 256);

    //! Appends the formatted text; answers the number of bytes appended, or -1 when the
    //! format is invalid (the buffer is then left as it was).
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int vprintf(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    //! Appends bytes as they are.
    void append(std::string_view bytes);

    //! The text, zero-terminated; valid until the buffer next changes.
    const char* str() const { return m_bytes.data(); }
    //! The number of bytes of the text, without the terminating zero.
    size_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    //! The bytes the buffer holds room for, the terminating zero included.
    size_t capacity() const { return m_bytes.size(); }
    //! Empties the text; the room stays.
    void clear();

private:
    //! Makes room for `more` bytes after the text and its terminating zero.
    void reserveMore(size_t more);

    std::vector<char> m_bytes;  //!< always at least 1 byte, the text's terminating zero
    size_t m_length = 0;
    size_t m_growth;
};
