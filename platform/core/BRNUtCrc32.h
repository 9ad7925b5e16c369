// BRNUtCrc32: the CRC-32 of bytes (ISO-HDLC / zlib polynomial), through zlib. The toolkit
// keys maps by it; equal bytes always give equal keys, on every machine.
#pragma once

#include <cstddef>
#include <cstdint>

//! CRC-32 of byte strings.
class BRNUtCrc32 {
public:
    //! The CRC-32 of `length` bytes continuing from `start` (0 for a fresh CRC, or the
    //! CRC of the bytes before, so that crc32(crc32(0, a), b) is the CRC of a then b).
    //! Null bytes or a length of 0 answer `start`.
    static uint32_t crc32(uint32_t start, const void* bytes, size_t length);
};
