// I18NString: positions in code units over texts with surrogate pairs, stepping by
// characters, editing at the ends, and the UTF-8 conversions in both directions
// (well-formed round trips, ill-formed input, the c_str() copies).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/I18NString.h"

namespace {
// "a😀b😀c": a, U+1F600 as D83D DE00, b, U+1F600, c; 7 code units, 5 characters.
const std::u16string kPairs = u"a\U0001F600b\U0001F600c";
const char16_t kLead = 0xD83D, kTrail = 0xDE00;

// Lists the code units for failure messages, since unpaired surrogates cannot be printed as text:
// "a" and a lone lead give "0061 D83D ". Each unit takes four digits, a blank and the terminating
// zero, 6 of the 8 bytes in `b`.
std::string hex(const std::u16string& s) {
    std::string out;
    char b[8];
    for (char16_t c : s) {
        std::snprintf(b, sizeof b, "%04X ", static_cast<unsigned>(c));
        out += b;
    }
    return out;
}
}  // namespace

TEST(I18NString, SurrogatePairsCountAsTwoCodeUnits) {
    const I18NString s(kPairs);
    ASSERT_EQ(s.length(), 7);
    EXPECT_EQ(s.size(), 7);
    EXPECT_EQ(s[1], kLead);
    EXPECT_EQ(s[2], kTrail);
    // at() answers 0 outside the text, at the position just past the end as well as at negative
    // ones.
    EXPECT_EQ(s.at(7), 0);
    EXPECT_EQ(s.at(-1), 0);
}

TEST(I18NString, FindGivesCodeUnitPositions) {
    const I18NString s(kPairs);
    const I18NString smile(u"\U0001F600");
    // The units of kPairs stand at: a 0, first pair 1 and 2, b 3, second pair 4 and 5, c 6. The
    // searches run while the table is built; the loop only compares. For rfind the position is the
    // last start allowed: up to 3, the match at 4 is out and the one at 1 is found.
    struct Case {
        const char* what;
        int32_t got;
        int32_t expected;
    } cases[] = {
        {"find text", s.find(smile), 1},
        {"find text from inside the first pair", s.find(smile, 2), 4},
        {"find text after the last", s.find(smile, 5), -1},
        {"find unit b", s.find(u'b'), 3},
        {"find unit c from 0", s.find(u'c', 0), 6},
        {"find lead unit", s.find(kLead), 1},
        {"find trail unit from 3", s.find(kTrail, 3), 5},
        {"find absent", s.find(I18NString("z")), -1},
        {"find from beyond the end", s.find(u'a', 100), -1},
        {"find from a negative position", s.find(u'a', -5), 0},
        {"find empty text", s.find(I18NString(), 3), 3},
        {"rfind text", s.rfind(smile), 4},
        {"rfind text up to 3", s.rfind(smile, 3), 1},
        {"rfind unit", s.rfind(kTrail), 5},
        {"rfind unit up to 4", s.rfind(kTrail, 4), 2},
        {"rfind absent", s.rfind(u'z'), -1},
        {"findFirstOf", s.findFirstOf(I18NString("cb")), 3},
        {"findFirstOf a trail unit", s.findFirstOf(I18NString(std::u16string(1, kTrail))), 2},
        {"findFirstOf from 4", s.findFirstOf(I18NString("cb"), 4), 6},
        {"findFirstOf none", s.findFirstOf(I18NString("xyz")), -1},
        {"findFirstNotOf", s.findFirstNotOf(I18NString("a")), 1},
        {"findFirstNotOf the pair units", s.findFirstNotOf(I18NString(u"a\U0001F600")), 3},
        {"findFirstNotOf all", s.findFirstNotOf(I18NString(u"abc\U0001F600")), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(I18NString, SubstrCutsCodeUnits) {
    const I18NString s(kPairs);
    // A length of -1 means up to the end. A negative start becomes 0 with the length kept whole,
    // so (-3, 1) still gives one unit; a start at or past the end gives the empty text.
    struct Case {
        int32_t start, length;
        std::u16string expected;
    } cases[] = {
        {0, 1, u"a"},
        {1, 2, u"\U0001F600"},
        {1, 1, std::u16string(1, kLead)},  // half a pair: the caller's choice
        {2, 2, std::u16string{kTrail, u'b'}},
        {3, -1, u"b\U0001F600c"},
        {4, 100, u"\U0001F600c"},
        {7, 1, u""},
        {50, 2, u""},
        {-3, 1, u"a"},
        {0, 0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.substr(c.start, c.length).units(), c.expected) << c.start << "," << c.length;
}

TEST(I18NString, OffsetsStepOverSurrogatePairs) {
    const I18NString s(kPairs);
    // The two directions end differently. Stepping forward from the last character, at 6, gives -1
    // and not the length 7; stepping back stops at 0. A position past the end, such as 42, steps
    // back as if from the end, and -1 steps forward to 0.
    struct Case {
        int32_t pos, next, previous;
    } cases[] = {
        {-1, 0, 0}, {0, 1, 0}, {1, 3, 0}, {2, 3, 1},  // 2 is inside a pair: plain steps
        {3, 4, 1},  {4, 6, 3}, {5, 6, 4}, {6, -1, 4}, {7, -1, 6}, {42, -1, 6},  // -1: no character follows
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.incrementOffset(c.pos), c.next) << "incrementOffset(" << c.pos << ")";
        EXPECT_EQ(s.decrementOffset(c.pos), c.previous) << "decrementOffset(" << c.pos << ")";
    }
    // Walking forward until -1 and back from the end visits the same five character starts.
    std::vector<int32_t> forward, backward;
    for (int32_t p = 0; p != -1; p = s.incrementOffset(p)) forward.push_back(p);
    // The position is stepped back before it is stored, so the end, 7, is left out and 0 is
    // included. Inserting at the front puts the starts in ascending order for the comparison with
    // `forward`.
    for (int32_t p = s.length(); p > 0;) backward.insert(backward.begin(), p = s.decrementOffset(p));
    EXPECT_EQ(forward, (std::vector<int32_t>{0, 1, 3, 4, 6}));
    EXPECT_EQ(backward, forward);
}

TEST(I18NString, OffsetsTreatUnpairedSurrogatesAsOneCharacter) {
    // Only a lead directly followed by a trail counts as a pair. In lead, lead, trail the first
    // lead is a character of its own, so 0 steps to 1; from 1 the pair reaches the end and gives
    // -1, and from 3 the step back crosses both its units to 1.
    struct Case {
        std::u16string text;
        int32_t pos, next, previous;
    } cases[] = {
        {std::u16string{u'a', kLead}, 1, -1, 0},                  // lead at the end
        {std::u16string{kTrail, u'a'}, 0, 1, 0},                  // trail at the start
        {std::u16string{kTrail, kLead}, 1, -1, 0},                // reversed pair: two characters
        {std::u16string{kLead, kLead, kTrail}, 0, 1, 0},          // lead, then a full pair
        {std::u16string{kLead, kLead, kTrail}, 1, -1, 0},
        {std::u16string{kLead, kLead, kTrail}, 3, -1, 1},
        {std::u16string{u'x', kTrail, kTrail}, 3, -1, 2},
    };
    for (const auto& c : cases) {
        const I18NString s(c.text);
        EXPECT_EQ(s.incrementOffset(c.pos), c.next) << hex(c.text) << " @" << c.pos;
        EXPECT_EQ(s.decrementOffset(c.pos), c.previous) << hex(c.text) << " @" << c.pos;
    }
    // In an empty text the step forward reports the end with -1, while the step back has no such
    // mark and stays at 0.
    EXPECT_EQ(I18NString().incrementOffset(0), -1);
    EXPECT_EQ(I18NString().decrementOffset(0), 0);
}

TEST(I18NString, WellFormedUtf8RoundTrips) {
    // The literal holding "b" after an emoji is split, because "b" is a hex digit and would be
    // taken into the escape before it.
    struct Case {
        std::string utf8;
        std::u16string units;
    } cases[] = {
        {"", u""},
        {"plain ASCII", u"plain ASCII"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a\xF0\x9F\x98\x80" "b\xF4\x8F\xBF\xBF", u"a\U0001F600b\U0010FFFF"},
        {"\xEF\xBB\xBFx", u"\uFEFFx"},  // a byte-order mark is an ordinary character
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
    };
    for (const auto& c : cases) {
        const I18NString s(c.utf8);
        EXPECT_EQ(s.units(), c.units) << c.utf8;
        EXPECT_EQ(s.toUtf8(), c.utf8);
        EXPECT_STREQ(s.c_str(), c.utf8.c_str());
        // The same bytes must give the same text whether they arrive as std::string or as a
        // zero-terminated pointer, and the c_str() of a text must read back to that text.
        EXPECT_EQ(I18NString(c.utf8.c_str()).units(), c.units);
        EXPECT_EQ(I18NString(I18NString(c.units).c_str()), s);
    }
    // An embedded zero survives when the length is given.
    const std::string withZero("a\0b", 3);
    const I18NString z(withZero.data(), 3);
    EXPECT_EQ(z.length(), 3);
    EXPECT_EQ(z.toUtf8(), withZero);
}

TEST(I18NString, IllFormedUtf8BecomesReplacementCharacters) {
    const char16_t R = 0xFFFD;
    // A sequence that begins well and breaks off gives one replacement for all its bytes: E2 82
    // before "z" is a single one. Where the second byte is already impossible after the first, as
    // 80 after E0, each byte is replaced by itself, so E0 80 AF gives three. The byte that ends a
    // broken sequence is read anew: "(" after C3 survives.
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string units;
    } cases[] = {
        {"lone continuation byte", "a\x80z", {u'a', R, u'z'}},
        {"truncated two-byte sequence at the end", "a\xC3", {u'a', R}},
        {"truncated three-byte sequence", "\xE2\x82z", {R, u'z'}},
        {"truncated four-byte sequence", "\xF0\x9F\x98", {R}},
        {"overlong NUL", "\xC0\x80", {R, R}},
        {"overlong slash", "\xE0\x80\xAF", {R, R, R}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"byte FF", "x\xFFy", {u'x', R, u'y'}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"good after bad", "\xC3(\xC3\xA9", {R, u'(', 0x00E9}},
    };
    for (const auto& c : cases) {
        const I18NString s(c.utf8);
        EXPECT_EQ(s.units(), c.units) << c.what << ": " << hex(s.units());
        // The text's own UTF-8 is well formed and reads back to the same text.
        EXPECT_EQ(I18NString(s.toUtf8()), s) << c.what;
    }
}

TEST(I18NString, UnpairedSurrogatesBecomeReplacementInUtf8) {
    // UTF-8 has no form for half a pair, so each half becomes EF BF BD, the bytes of U+FFFD. A
    // text with unpaired surrogates therefore does not come back unchanged from UTF-8. In the
    // right order the same two units give one four-byte character.
    struct Case {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {{u'a', kLead}, "a\xEF\xBF\xBD"},
        {{kTrail, u'b'}, "\xEF\xBF\xBD" "b"},
        {{kTrail, kLead}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{kLead, kTrail}, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(I18NString(c.units).toUtf8(), c.utf8) << hex(c.units);
        // The temporary text lives until the comparison is done, so its pointer is still valid
        // there; kept in a variable beyond that statement, it would dangle.
        EXPECT_STREQ(I18NString(c.units).c_str(), c.utf8.c_str());
    }
}

TEST(I18NString, CStrStaysValidUntilTheTextChanges) {
    // Longer than any short-string buffer, so that a freed copy would be noticed.
    const std::string text = "h\xC3\xA9llo, a text too long to sit inside a std::string";
    I18NString s(text);
    const char* first = s.c_str();
    const char* second = s.c_str();  // a second call must not free the first copy
    EXPECT_STREQ(first, text.c_str());
    // Compares the addresses, not the characters: while the text is unchanged, c_str() must hand
    // out the same copy.
    EXPECT_EQ(first, second);
    // Copying the text and asking the copy for its c_str() must not disturb the pointer already
    // taken from `s`.
    const I18NString copy = s;
    EXPECT_STREQ(copy.c_str(), first);
    EXPECT_STREQ(first, text.c_str());
    s.append("!");
    EXPECT_STREQ(s.c_str(), (text + "!").c_str());
    // units() gives direct access to the code units, so no editing method of the class runs here.
    // c_str() must find out by itself that its earlier copy is out of date.
    s.units().push_back(u'?');  // changed in place: c_str() notices
    EXPECT_STREQ(s.c_str(), (text + "!?").c_str());
    // Seven code units are eight bytes of UTF-8, since "é" takes two; hence substr(8) on the byte
    // side.
    s.erase(0, 7);  // "h", "é", "l", "l", "o", ",", " ": seven code units
    EXPECT_STREQ(s.c_str(), (text.substr(8) + "!?").c_str());
    s = I18NString("x");
    EXPECT_STREQ(s.c_str(), "x");
    s.clear();
    EXPECT_STREQ(s.c_str(), "");
}

TEST(I18NString, CStrOfOneSharedTextFromManyThreads) {
    const I18NString shared(u"shared \U0001F600 text");
    // Taken with toUtf8() and not c_str(), so that no c_str() copy has been asked for before the
    // threads start and they compete for the very first one.
    const std::string expected = shared.toUtf8();
    std::vector<std::thread> threads;
    // One counter for each thread: no two threads write the same element, so no lock is needed,
    // and the totals are read only after all have been joined.
    std::vector<int> bad(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                if (expected != shared.c_str()) ++bad[static_cast<size_t>(t)];
        });
    for (auto& th : threads) th.join();
    for (int b : bad) EXPECT_EQ(b, 0);
}

TEST(I18NString, EditingClampsPositions) {
    // Positions are clamped, not refused: a negative one becomes 0 and one past the end becomes
    // the end, so replacing at 9 in "ab" appends. The count is not shortened by a clamped start:
    // erase(-2, 1) still removes one unit. Negative repeat counts and lengths give nothing. The
    // number for fromInt is one beyond 2^53 in size, which a double cannot hold, so a detour
    // through floating point would show.
    struct Case {
        const char* what;
        I18NString got;
        const char* expected;
    } cases[] = {
        {"erase middle", I18NString("abcdef").erase(1, 2), "adef"},
        {"erase to end", I18NString("abcdef").erase(3), "abc"},
        {"erase beyond end", I18NString("abc").erase(10, 2), "abc"},
        {"erase negative start", I18NString("abc").erase(-2, 1), "bc"},
        {"replace", I18NString("abcdef").replace(2, 2, "XYZ"), "abXYZef"},
        {"replace to end", I18NString("abcdef").replace(4, -1, "!"), "abcd!"},
        {"replace beyond end appends", I18NString("ab").replace(9, 1, "c"), "abc"},
        {"insert", I18NString("ad").insert(1, "bc"), "abcd"},
        {"insert at end", I18NString("ab").insert(2, "c"), "abc"},
        {"insert beyond end", I18NString("ab").insert(99, "c"), "abc"},
        {"insert negative", I18NString("bc").insert(-1, "a"), "abc"},
        {"append text", I18NString("ab").append(I18NString("cd")), "abcd"},
        {"append narrow", I18NString("ab").append("\xC3\xA9"), "ab\xC3\xA9"},
        {"append repeated", I18NString("ab").append(3, u'-'), "ab---"},
        {"append repeated negative", I18NString("ab").append(-3, u'-'), "ab"},
        {"repeat constructor negative", I18NString(-1, u'x'), ""},
        {"units constructor negative", I18NString(u"abc", -4), ""},
        {"units constructor null", I18NString(static_cast<const char16_t*>(nullptr), 3), ""},
        {"plus", I18NString("a") + I18NString("b") + "c", "abc"},
        {"narrow plus", "x" + I18NString("y"), "xy"},
        {"fromInt", I18NString::fromInt(-9007199254740993LL), "-9007199254740993"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what << ": " << c.got.toUtf8();
    I18NString self("ab");
    // Source and target are the same object, so the text must survive its own storage growing or
    // moving while it is read. The length doubles each time: 2, 4, 8.
    self.append(self);
    EXPECT_EQ(self, "abab");
    self += self;
    EXPECT_EQ(self, "abababab");
    EXPECT_EQ(I18NString(static_cast<const char*>(nullptr)), "");
}

TEST(I18NString, ComparisonIsByCodeUnits) {
    // Code-unit order: a supplementary character (lead unit D83D) sorts before U+FFFD.
    const std::vector<I18NString> ordered = {
        I18NString(), I18NString("A"), I18NString("AB"), I18NString("B"), I18NString("a"),
        I18NString(u"\u00E9"), I18NString(u"\U0001F600"), I18NString(u"\uFFFD"),
    };
    for (size_t i = 0; i < ordered.size(); ++i)
        for (size_t j = 0; j < ordered.size(); ++j) {
            EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
            EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " " << j;
            EXPECT_EQ(ordered[i] != ordered[j], i != j) << i << " " << j;
            // Only the sign of compare() is relied on, not its size.
            EXPECT_EQ(ordered[i].compare(ordered[j]) < 0, i < j);
        }
    // A narrow literal is read as UTF-8 before comparing, so the two bytes C3 A9 equal the single
    // unit of "é", on either side of the operator.
    EXPECT_TRUE(I18NString(u"\u00E9") == "\xC3\xA9");
    EXPECT_TRUE("\xC3\xA9" == I18NString(u"\u00E9"));
    EXPECT_TRUE(I18NString("e") != "\xC3\xA9");
    // Equal texts must hash alike however they were built, or a lookup in an unordered container
    // would miss them.
    EXPECT_EQ(std::hash<I18NString>()(I18NString("k")), std::hash<I18NString>()(I18NString(u"k")));
}
