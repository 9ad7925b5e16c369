// Converters: bytes of several encodings to texts and back, ill-formed bytes, the size
// bound and the too-small buffer of the buffer form, and encoding names that are not
// let through to ICU.
#include <gtest/gtest.h>

#include <string>

#include "core/I18NConverter.h"

TEST(Converter, BytesToTextByEncoding) {
    // In the ill-formed row C3 lacks its continuation byte, so it alone is replaced and the "("
    // after it is kept; FF can never occur in UTF-8 and gives a second replacement.
    struct Case {
        const char* encoding;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"UTF-8", "caf\xC3\xA9 \xF0\x9F\x98\x80", u"caf\u00E9 \U0001F600"},
        {"utf8", "abc", u"abc"},
        {"ISO-8859-1", "caf\xE9", u"caf\u00E9"},
        {"windows-1252", "\x80 5", u"\u20AC 5"},
        {"Shift_JIS", "\x93\xFA\x96\x7B", u"\u65E5\u672C"},
        {"UTF-16LE", std::string("a\0\x3D\xD8\x00\xDE", 6), u"a\U0001F600"},
        {"US-ASCII", "plain", u"plain"},
        {"UTF-8", "bad \xC3( \xFF", u"bad \uFFFD( \uFFFD"},
        {"UTF-8", std::string("zero\0inside", 11), std::u16string(u"zero\0inside", 11)},
    };
    for (const auto& c : cases) {
        I18NConverter conv(c.encoding);
        // Checked first because a refused name falls back to UTF-8, which would still convert the
        // pure ASCII rows correctly and hide the refusal.
        ASSERT_TRUE(conv.isValid()) << c.encoding;
        const I18NString t = conv.toUnicode(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(t.units(), c.text) << c.encoding;
        // The bound is in bytes, two for each code unit. The first row has 10 bytes that give 7
        // units, so the bound must be at least 14.
        EXPECT_GE(conv.numUnicodeBytes(static_cast<int32_t>(c.bytes.size())), 2 * t.length()) << c.encoding;
        // Back to bytes: the same bytes, except where ill-formed input was replaced.
        if (t.find(u'\uFFFD') < 0) {
            EXPECT_EQ(conv.fromUnicode(t), c.bytes) << c.encoding;
        }
    }
}

TEST(Converter, BufferFormReportsATooSmallBuffer) {
    I18NConverter conv;  // UTF-8
    const std::string bytes = "h\xC3\xA9llo \xF0\x9F\x98\x80";  // 8 code units
    char16_t buffer[16];
    // Starts at a value other than 0, so that the check below proves the call sets it on success
    // too.
    int32_t error = 1;
    // The capacity is given in code units, not bytes.
    int32_t n = conv.toUnicode(buffer, 16, bytes.data(), static_cast<int32_t>(bytes.size()), error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(n, 8);
    EXPECT_EQ(std::u16string(buffer, 8), u"h\u00E9llo \U0001F600");
    EXPECT_EQ(buffer[8], 0);  // terminated when there is room

    // Too little room: the answer is the full length needed, 8, rather than the number of units
    // that fitted. A null buffer of size 0 asks for the same number without writing.
    char16_t small[4];
    n = conv.toUnicode(small, 4, bytes.data(), static_cast<int32_t>(bytes.size()), error);
    EXPECT_EQ(error, I18NConverter::BUFFER_TOO_SMALL);
    EXPECT_EQ(error, -9);
    EXPECT_EQ(n, 8);  // what it needs
    n = conv.toUnicode(nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), error);
    EXPECT_EQ(error, I18NConverter::BUFFER_TOO_SMALL);
    EXPECT_EQ(n, 8);

    // The size loop of the pooled strings: grow until it fits.
    std::u16string grown(1, u'\0');
    // Each try passes all the bytes again through the same converter, so a failed try must leave
    // no half-finished state behind. The buffer may end up longer than the text, hence the cut at
    // `n` below.
    for (;;) {
        n = conv.toUnicode(grown.data(), static_cast<int32_t>(grown.size()), bytes.data(),
                           static_cast<int32_t>(bytes.size()), error);
        if (error != I18NConverter::BUFFER_TOO_SMALL) break;
        grown.resize(grown.size() + 1);
    }
    EXPECT_EQ(grown.substr(0, static_cast<size_t>(n)), u"h\u00E9llo \U0001F600");
    // A null source counts as empty even when a length of 5 is given.
    EXPECT_EQ(conv.toUnicode(buffer, 16, nullptr, 5, error), 0);
    EXPECT_EQ(conv.toUnicode(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(conv.toUnicode("zero-terminated"), "zero-terminated");
}

TEST(Converter, SizeBoundSaturates) {
    const I18NConverter conv;
    EXPECT_EQ(conv.numUnicodeBytes(0), 0);
    // A negative byte count is treated as 0.
    EXPECT_EQ(conv.numUnicodeBytes(-5), 0);
    EXPECT_GE(conv.numUnicodeBytes(10), 20);
    // Twice INT32_MAX does not fit an int32_t, so the bound stops at the largest value instead of
    // wrapping to a negative one.
    EXPECT_EQ(conv.numUnicodeBytes(INT32_MAX), INT32_MAX);
}

// Paths, a name with a converter option after a comma, an unknown name, an empty one, and names
// with a blank or a non-ASCII letter. The converter is marked invalid but stays usable as UTF-8,
// so callers that must tell the difference have to ask isValid().
TEST(Converter, NamesThatAreNotEncodingsGiveUtf8) {
    for (const char* name : {"../../etc/passwd", "/tmp/x.cnv", "UTF-8,swaplfnl", "no-such-encoding", "",
                             "ISO 8859-1", "x\xC3\xA9"}) {
        I18NConverter conv(name);
        EXPECT_FALSE(conv.isValid()) << name;
        EXPECT_STREQ(conv.getName(), "UTF-8") << name;
        EXPECT_EQ(conv.toUnicode("\xC3\xA9"), I18NString(u"\u00E9")) << name;
    }
    EXPECT_FALSE(I18NConverter(static_cast<const char*>(nullptr)).isValid());
    // 65 plain letters are refused, while the underscore, hyphen, digits and colon of the next
    // name are allowed.
    EXPECT_FALSE(I18NConverter::isAcceptableName(std::string(65, 'a').c_str()));
    EXPECT_TRUE(I18NConverter::isAcceptableName("ISO_8859-1:1987"));
}

TEST(Converter, CharactersTheEncodingLacksAreSubstituted) {
    I18NConverter latin1("ISO-8859-1");
    const std::string bytes = latin1.fromUnicode(I18NString(u"a\u20ACb"));
    // Latin-1 has no euro sign, so the substitute byte 1A stands in its place. The literal is
    // split because "b" is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(bytes, "a\x1A" "b");
    // The copy must work on its own with the same encoding. After the assignment below it reads C3
    // A9 as one character, where Latin-1 would give two.
    I18NConverter copy = latin1;
    EXPECT_STREQ(copy.getName(), latin1.getName());
    EXPECT_EQ(copy.toUnicode("\xE9"), I18NString(u"\u00E9"));
    copy = I18NConverter("UTF-8");
    EXPECT_EQ(copy.toUnicode("\xC3\xA9"), I18NString(u"\u00E9"));
}
