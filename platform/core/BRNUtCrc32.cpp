// CRC-32 through zlib's crc32_z, which takes lengths of any size.
#include "core/BRNUtCrc32.h"

#include <zlib.h>

uint32_t BRNUtCrc32::crc32(uint32_t start, const void* bytes, size_t length) {
    if (!bytes || length == 0) return start;
    return static_cast<uint32_t>(::crc32_z(start, static_cast<const Bytef*>(bytes), length));
}
