// The byte buffer: vsnprintf into the free room, and when the text did not fit, grow to
// the size vsnprintf reported and format once more from a copy of the arguments.
#include "core/BRNByteBuffer.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

BRNByteBuffer::BRNByteBuffer(size_t initialSize, size_t growth)
    : m_bytes(initialSize > 0 ? initialSize : 1, '\0'), m_growth(growth) {}

void BRNByteBuffer::reserveMore(size_t more) {
    const size_t used = m_length + 1;
    if (more > std::numeric_limits<size_t>::max() - used) throw std::bad_alloc();
    const size_t needed = used + more;
    if (needed <= m_bytes.size()) return;
    size_t size = m_bytes.size();
    const size_t step = m_growth > 0 ? m_growth : size;
    // Grow by whole steps, but at least by half the size, so that many small appends
    // cost linear time overall.
    size_t grown = size + (step > size / 2 ? step : size / 2);
    if (grown < size) grown = needed;  // overflow
    if (grown < needed) grown = needed + step;
    if (grown < needed) grown = needed;  // overflow of the extra step
    m_bytes.resize(grown, '\0');
}

int BRNByteBuffer::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vprintf(format, args);
    va_end(args);
    return n;
}

int BRNByteBuffer::vprintf(const char* format, va_list args) {
    if (!format) return -1;
    va_list again;
    va_copy(again, args);
    const size_t room = m_bytes.size() - m_length;  // with the terminating zero
    const int n = std::vsnprintf(m_bytes.data() + m_length, room, format, args);
    if (n < 0) {
        va_end(again);
        m_bytes[m_length] = '\0';
        return -1;
    }
    const size_t written = static_cast<size_t>(n);
    if (written >= room) {
        try {
            reserveMore(written);
        } catch (...) {
            m_bytes[m_length] = '\0';
            va_end(again);
            throw;
        }
        std::vsnprintf(m_bytes.data() + m_length, m_bytes.size() - m_length, format, again);
    }
    va_end(again);
    m_length += written;
    return n;
}

void BRNByteBuffer::append(std::string_view bytes) {
    if (bytes.empty()) return;
    reserveMore(bytes.size());
    std::memcpy(m_bytes.data() + m_length, bytes.data(), bytes.size());
    m_length += bytes.size();
    m_bytes[m_length] = '\0';
}

void BRNByteBuffer::clear() {
    m_length = 0;
    m_bytes[0] = '\0';
}
