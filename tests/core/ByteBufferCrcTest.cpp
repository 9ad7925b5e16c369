// The byte buffer (printf that grows past the initial size, never past the end) and
// CRC-32 (zlib's, with its standard check value).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/BRNByteBuffer.h"
#include "core/BRNUtCrc32.h"

TEST(Crc32, KnownValues) {
    // The bytes are std::string so that the length travels with them. The single zero byte counts
    // as data: its CRC differs from the 0 of the empty input.
    struct Case {
        std::string bytes;
        uint32_t crc;
    } cases[] = {
        {"123456789", 0xCBF43926u},  // the CRC-32 check value
        {"", 0u},
        {"a", 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(1, '\0'), 0xD202EF8Du},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BRNUtCrc32::crc32(0, c.bytes.data(), c.bytes.size()), c.crc) << c.bytes;
}

TEST(Crc32, ContinuesFromAStartValue) {
    const char* all = "123456789";
    // The CRC of "1234" is the start value for "56789", and the result must be that of all nine
    // bytes in one call. Long data can thus be summed in pieces.
    const uint32_t first = BRNUtCrc32::crc32(0, all, 4);
    EXPECT_EQ(BRNUtCrc32::crc32(first, all + 4, 5), 0xCBF43926u);
    // With nothing to read, whether the pointer is null or the size is 0, the start value comes
    // back unchanged. An empty piece in a chain does no harm.
    EXPECT_EQ(BRNUtCrc32::crc32(0x1234u, nullptr, 10), 0x1234u);
    EXPECT_EQ(BRNUtCrc32::crc32(0x1234u, all, 0), 0x1234u);
    EXPECT_NE(BRNUtCrc32::crc32(0, "ab", 2), BRNUtCrc32::crc32(0, "ba", 2));
}

TEST(ByteBuffer, PrintfGrowsPastTheInitialSize) {
    // The pairs include the awkward ones: a growth of 0 must still let the buffer grow, and an
    // initial size of 0 must still take the first piece.
    struct Case {
        size_t initial, growth;
    } cases[] = {{1, 1}, {8, 4}, {16, 0}, {256, 256}, {0, 3}};
    for (const auto& c : cases) {
        BRNByteBuffer b(c.initial, c.growth);
        std::string expected;
        // The pieces are 26 to 28 bytes long and come to 5490 in all, so even the buffer that
        // starts at 256 has to grow several times.
        for (int i = 0; i < 200; ++i) {
            const int n = b.printf("%s.[@FILLER_MEMBER].[%d]", "[Geo]", i);
            const std::string piece = "[Geo].[@FILLER_MEMBER].[" + std::to_string(i) + "]";
            EXPECT_EQ(n, static_cast<int>(piece.size()));
            expected += piece;
            ASSERT_EQ(b.length(), expected.size());
            ASSERT_STREQ(b.str(), expected.c_str()) << c.initial << "/" << c.growth;
            // Strictly less, because the terminating zero needs a byte that the length does not
            // count.
            ASSERT_LT(b.length(), b.capacity());
        }
        EXPECT_GT(b.capacity(), c.initial);
    }
}

TEST(ByteBuffer, LongPiecesClearAndAppend) {
    BRNByteBuffer b(4, 4);
    // One piece far larger than a growth step of 4: the buffer must grow to what the piece needs,
    // not by a single step.
    const std::string big(10000, 'x');
    EXPECT_EQ(b.printf("%s", big.c_str()), 10000);
    EXPECT_EQ(b.length(), 10000u);
    EXPECT_EQ(std::strlen(b.str()), 10000u);
    // Clearing empties the text but keeps the memory, so a reused buffer need not grow again.
    const size_t room = b.capacity();
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_STREQ(b.str(), "");
    EXPECT_EQ(b.capacity(), room);
    b.append("ab");
    // The view carries its length of 3, so the zero inside is stored and the total is 2 + 3 = 5.
    b.append(std::string_view("c\0d", 3));
    EXPECT_EQ(b.length(), 5u);
    EXPECT_EQ(std::string(b.str(), b.length()), std::string("abc\0d", 5));
    EXPECT_EQ(b.printf("%s", ""), 0);
    // " 3.14" is 5 bytes, "7   " is 4, and two bars and "z" make 12.
    EXPECT_EQ(b.printf("%5.2f|%-4d|%c", 3.14159, 7, 'z'), 12);
    // Skips the five bytes appended before; read from the start, the text would end at the zero
    // inside them.
    EXPECT_EQ(std::string(b.str() + 5), " 3.14|7   |z");
    EXPECT_EQ(BRNByteBuffer().str(), std::string());
}
