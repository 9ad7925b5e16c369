// Unique names: reading part by part, splitting off the last part, escaping closing marks
// and translating "&" escapes; a table of cases for each, and the round trip of names
// joined from generated parts.
#include <cstring>
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "foundation/OVRACommon.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

namespace {

using Parts = std::vector<I18NString>;

//! A unique name as the toolkit builds one: each part bracketed with its closing marks
//! doubled, the parts joined by separators.
I18NString join(const Parts& parts) {
    // Doubling the closing marks lets a part hold any text: the parts "A]B" and "Z" give
    // "[A]]B].[Z]". An empty part is written "[]", and no parts at all give the empty name.
    I18NString name;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The separator goes before every part but the first, never after the last, because a
        // trailing separator would end the name without adding a part.
        if (i) name += ".";
        name += "[";
        name += OVRACommon::EscapeClosingSquareBrackets(parts[i]);
        name += "]";
    }
    return name;
}

//! Every part of `name`, or the error code of the first failure (0 when none).
long split(const I18NString& name, Parts& parts, int collapse = 1, unsigned long* message = nullptr) {
    // Cleared first because callers reuse one vector for several reads; after a failure it holds
    // the parts read before the bad one.
    parts.clear();
    long code = 0;
    unsigned long number = 0;
    // The position is both cursor and end signal: each successful read moves it to the next part,
    // or to -1 after the last. Since it starts at 0, even the empty name is read once and yields
    // an error instead of zero parts.
    for (int position = 0; position != -1;) {
        // The old text must be replaced even when the part read is empty, so "[]" has to turn
        // "stale" into "".
        I18NString part("stale");
        // With both out-numbers given, a failure comes back as answer 0 with its numbers filled
        // in; nothing is raised.
        if (!OVRACommon::GetNextComponent(name, position, part, &code, &number, collapse)) {
            if (message) *message = number;
            return code;
        }
        parts.push_back(part);
    }
    return 0;
}

// One name with its reading in one collapse mode. The error code decides what is compared: the
// message when it is set, the parts when it is 0.
struct ReadCase {
    const char* name;
    int collapse;
    Parts parts;         //!< expected parts when no error
    long code;           //!< expected error code, 0 for none
    unsigned long message;
};

// Marks pair up from the left, and an unpaired one closes the part. In "[A]]]x" the first two are
// an escaped mark and the third closes, so "x" is a bad part end; in "[A]]" both are used up as a
// pair and the part is never closed. With collapse 0 the pairs stay doubled, so "[]]]]]" gives
// four marks.
const ReadCase READ_CASES[] = {
    {"[A]]B].[Z]", 1, {"A]B", "Z"}, 0, 0},
    {"[A]]B].[Z]", 0, {"A]]B", "Z"}, 0, 0},
    {"[]]]", 1, {"]"}, 0, 0},                 // a part that is one closing mark
    {"[]]]]]", 0, {"]]]]"}, 0, 0},
    {"[A]", 1, {"A"}, 0, 0},
    {"[D].[L].[M]", 1, {"D", "L", "M"}, 0, 0},
    {"[a.b].[x[y]", 1, {"a.b", "x[y"}, 0, 0},  // separators and opening marks inside a part
    {"[&0041]", 1, {"&0041"}, 0, 0},          // reading leaves escapes alone
    {"[]", 1, {""}, 0, 0},
    {"[].[M]", 1, {"", "M"}, 0, 0},
    {"[A].[].[B]", 1, {"A", "", "B"}, 0, 0},
    {".[M]", 1, {"", "M"}, 0, 0},             // a leading separator is an empty part
    {"[A]..[M]", 1, {"A", "", "M"}, 0, 0},
    {"[A].", 1, {"A"}, 0, 0},                 // a trailing separator ends the name
    {"", 1, {}, OVRAMsg::NAME_NO_OPEN_MARK_CODE, OVRAMsg::NameNoOpenMarkMsg},
    {"A", 1, {}, OVRAMsg::NAME_NO_OPEN_MARK_CODE, OVRAMsg::NameNoOpenMarkMsg},
    {"[A].B", 1, {}, OVRAMsg::NAME_NO_OPEN_MARK_CODE, OVRAMsg::NameNoOpenMarkMsg},
    {"[A", 1, {}, OVRAMsg::NAME_NO_CLOSE_MARK_CODE, OVRAMsg::NameNoCloseMarkMsg},
    {"[A]]", 1, {}, OVRAMsg::NAME_NO_CLOSE_MARK_CODE, OVRAMsg::NameNoCloseMarkMsg},
    {"[A]]]]", 0, {}, OVRAMsg::NAME_NO_CLOSE_MARK_CODE, OVRAMsg::NameNoCloseMarkMsg},
    {"[A]x", 1, {}, OVRAMsg::NAME_BAD_PART_END_CODE, OVRAMsg::NameBadPartEndMsg},
    {"[A]]]x", 1, {}, OVRAMsg::NAME_BAD_PART_END_CODE, OVRAMsg::NameBadPartEndMsg},
    {"[A][B]", 1, {}, OVRAMsg::NAME_BAD_PART_END_CODE, OVRAMsg::NameBadPartEndMsg},
};

}  // namespace

TEST(UniqueNames, ReadsPartByPart) {
    for (const ReadCase& c : READ_CASES) {
        // The collapse mode is part of the trace because the same name can stand in the table once
        // for each mode.
        SCOPED_TRACE(std::string(c.name) + " collapse " + std::to_string(c.collapse));
        Parts parts;
        unsigned long message = 0;
        const long code = split(c.name, parts, c.collapse, &message);
        EXPECT_EQ(code, c.code);
        // Parts are not compared on failure, since the good ones before it have been kept: "[A].B"
        // leaves "A" in the vector.
        if (c.code) {
            EXPECT_EQ(message, c.message);
        } else {
            EXPECT_EQ(parts, c.parts);
        }
    }
}

TEST(UniqueNames, ReadingWithoutOutNumbersRaises) {
    // Collapse is fixed at 1 here, even for rows written for 0. The mode changes only the text
    // handed back, not how marks pair, so "[A]]]]" fails the same way in both.
    for (const ReadCase& c : READ_CASES) {
        if (!c.code) continue;
        SCOPED_TRACE(c.name);
        const I18NString name(c.name);
        try {
            // The loop is needed because the bad part may not be the first: "[A].B" reads "A"
            // without trouble and raises on the second call. If nothing raises, the position
            // reaches -1 and the failure below is recorded.
            for (int position = 0; position != -1;) {
                I18NString part;
                long code = 0;
                // One out-number alone is not enough to take the error in.
                OVRACommon::GetNextComponent(name, position, part, &code, nullptr, 1);
            }
            ADD_FAILURE() << "no exception";
        } catch (const HXException& e) {
            EXPECT_EQ(e.getErrorCode(), c.code);
            const BRNMessage& m = e.GetMessages().getMessages().at(0);
            EXPECT_EQ(m.getCatalogue(), OVRAMsg::CATALOGUE);
            EXPECT_EQ(m.getNumber(), c.message);
            // Asserted rather than expected, because the next line indexes the first parameter.
            ASSERT_EQ(m.getParms().size(), 1u);
            EXPECT_EQ(m.getParms()[0].getText(), name) << "the whole name is the parameter";
            EXPECT_EQ(e.getBackTrace().at(0).operation, "OVRACommon::GetNextComponent()");
        }
    }
}

TEST(UniqueNames, ReadsFromAGivenPosition) {
    const I18NString name("[D].[L]]].[M]");
    // Position 4 is the opening mark of the second part, not its text or the separator. That part
    // runs to the closing mark at 8, with the escaped pair at 6 and 7, so the next read starts at
    // 10, past the separator at 9.
    int position = 4;
    I18NString part;
    ASSERT_EQ(OVRACommon::GetNextComponent(name, position, part, nullptr, nullptr, 1), 1);
    EXPECT_EQ(part, "L]");
    EXPECT_EQ(position, 10);
    ASSERT_EQ(OVRACommon::GetNextComponent(name, position, part, nullptr, nullptr, 1), 1);
    EXPECT_EQ(part, "M");
    EXPECT_EQ(position, -1);
}

TEST(UniqueNames, ExtractsTheLastPart) {
    struct Case {
        const char* name;
        int collapse;
        const char* parent;  //!< null: cannot be split
        const char* last;
        long code;
    };
    // Collapse touches only the last part; the parent keeps its marks doubled so that it is still
    // a valid name. A one-part name fails because no parent would remain, and a trailing separator
    // does not count as another part. Every part is checked, so "[A]x.[M]" fails although its last
    // part is well formed.
    const Case cases[] = {
        {"[D].[L].[M]", 1, "[D].[L]", "M", 0},
        {"[A]]B].[Z]]]", 1, "[A]]B]", "Z]", 0},
        {"[A]]B].[Z]]]", 0, "[A]]B]", "Z]]", 0},
        {"[].[M]", 1, "[]", "M", 0},
        {"[A].[].[M]", 1, "[A].[]", "M", 0},
        {"[A].[].[M]", 0, "[A].[]", "M", 0},
        // An empty part written as a bare separator comes back bracketed, in either mode.
        {"[A]..[M]", 1, "[A].[]", "M", 0},
        {"[A]..[M]", 0, "[A].[]", "M", 0},
        {"[M]", 1, nullptr, nullptr, OVRAMsg::NAME_NO_OPEN_MARK_CODE},
        {"[M].", 1, nullptr, nullptr, OVRAMsg::NAME_NO_OPEN_MARK_CODE},
        {"[A]x.[M]", 1, nullptr, nullptr, OVRAMsg::NAME_BAD_PART_END_CODE},
        {"[A].[M", 1, nullptr, nullptr, OVRAMsg::NAME_NO_CLOSE_MARK_CODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " collapse " + std::to_string(c.collapse));
        I18NString name(c.name);
        I18NString last("stale");
        long code = 0;
        unsigned long message = 0;
        const int answer = OVRACommon::ExtractLastComponent(name, last, &code, &message, c.collapse);
        if (c.parent) {
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(name, c.parent);
            EXPECT_EQ(last, c.last);
        } else {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(code, c.code);
            EXPECT_NE(message, 0u);
            EXPECT_EQ(name, c.name) << "a failed split changes nothing";
            EXPECT_EQ(last, "stale") << "a failed split changes nothing";
        }
    }
}

// Both strings are declared outside the try block so that they can be checked after the exception:
// raising must leave them as untouched as the error answer does.
TEST(UniqueNames, OnePartNameRaisesWithoutOutNumbers) {
    I18NString name("[M]");
    I18NString last("stale");
    try {
        OVRACommon::ExtractLastComponent(name, last, nullptr, nullptr, 1);
        ADD_FAILURE() << "no exception";
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), OVRAMsg::NAME_NO_OPEN_MARK_CODE);
    }
    EXPECT_EQ(name, "[M]");
    EXPECT_EQ(last, "stale");
}

TEST(UniqueNames, EscapesClosingMarks) {
    const std::pair<const char*, const char*> cases[] = {
        {"a]b]]", "a]]b]]]]"}, {"", ""}, {"plain", "plain"}, {"]", "]]"}, {"[x]", "[x]]"}};
    for (const auto& [text, escaped] : cases) EXPECT_EQ(OVRACommon::EscapeClosingSquareBrackets(text), escaped) << text;
}

TEST(UniqueNames, TranslatesEscapes) {
    // An escape takes exactly four hexadecimal digits and gives one UTF-16 unit, so in "x&0041y"
    // the "y" stays as text. The expected values are UTF-16 to allow writing such units directly.
    const std::pair<const char*, std::u16string> cases[] = {
        {"x&0041y", u"xAy"},
        {"&0026", u"&"},                   // the inserted ampersand is not read again
        {"&00260041", u"&0041"},
        {"&0026&0041", u"&A"},
        {"&00e9&00C9", u"\u00e9\u00c9"},  // either letter case
        {"&d83d&de00", u"\U0001F600"},     // one code unit each: a surrogate pair
        {"no escapes", u"no escapes"},
        {"", u""},
    };
    for (const auto& [text, translated] : cases) {
        I18NString value(text);
        OVRACommon::TranslateEscapes(value);
        EXPECT_EQ(value, I18NString(translated)) << text;
    }
}

TEST(UniqueNames, MalformedEscapesRaiseAndLoseNothing) {
    // Signs, blanks and a "0x" prefix are refused although common number parsers take them: all
    // four characters must be digits. The last two cases start with a good escape, which must not
    // be translated in the caller's string when a later one fails.
    const char* cases[] = {"&00G1", "a&41", "&", "&004", "&-001", "& 041", "&+041", "&0x41", "&0041&zz", "&0041&"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        I18NString value(text);
        try {
            OVRACommon::TranslateEscapes(value);
            ADD_FAILURE() << "no exception";
        } catch (const HXException& e) {
            EXPECT_EQ(e.getErrorCode(), OVRAMsg::BAD_ESCAPE_CODE);
            const BRNMessage& m = e.GetMessages().getMessages().at(0);
            EXPECT_EQ(m.getNumber(), OVRAMsg::BadEscapeMsg);
            EXPECT_TRUE(m.getParms().empty());
        }
        EXPECT_EQ(value, text);
    }
}

TEST(UniqueNames, JoinedNamesRoundTrip) {
    // Units that mean something in a name, some that do not, and a surrogate pair.
    const std::u16string alphabet = u"]]][.&aZ0 \u00e9\U0001F600";
    // A fixed seed gives the same names on every run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 2000; ++round) {
        Parts parts(1 + random() % 6);
        for (I18NString& part : parts) {
            // A third of the parts are made empty outright, and one in eight of the rest comes out
            // empty too; the longest has 7 units.
            const size_t length = random() % 3 == 0 ? 0 : random() % 8;
            // Three of the 13 units are closing marks, which makes runs of them frequent. The
            // surrogates are drawn one by one, so a part may hold half a pair and must still
            // survive the trip.
            for (size_t i = 0; i < length; ++i) part += alphabet[random() % alphabet.size()];
        }
        const I18NString name = join(parts);
        SCOPED_TRACE(name.toUtf8());

        Parts read;
        ASSERT_EQ(split(name, read), 0);
        EXPECT_EQ(read, parts);
        EXPECT_EQ(join(read), name);

        // Read without collapsing, the parts are already escaped: joined as they are, they give the name.
        ASSERT_EQ(split(name, read, 0), 0);
        I18NString raw;
        for (size_t i = 0; i < read.size(); ++i) raw += I18NString(i ? ".[" : "[") + read[i] + "]";
        EXPECT_EQ(raw, name);

        I18NString parent = name;
        I18NString last;
        long code = 0;
        unsigned long message = 0;
        const int answer = OVRACommon::ExtractLastComponent(parent, last, &code, &message, 1);
        // A separator inside the brackets does not count, so a single part such as "[a.b]" cannot
        // be split.
        if (parts.size() == 1) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(parent, name);
        } else {
            ASSERT_EQ(answer, 1);
            EXPECT_EQ(last, parts.back());
            EXPECT_EQ(parent, join(Parts(parts.begin(), parts.end() - 1)));
        }
    }
}

TEST(CommonServices, CompareIsThreeWay) {
    const struct {
        // The extreme pairs rule out comparing by subtraction: 0 minus UINT_MAX wraps round to 1
        // and would give the wrong sign.
        unsigned a, b;
        int answer;
    } cases[] = {{1, 2, -1}, {2, 1, 1}, {7, 7, 0}, {0, UINT_MAX, -1}, {UINT_MAX, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(OVRACommon::Compare(c.a, c.b), c.answer) << c.a << " " << c.b;
}

TEST(CommonServices, TimestampsCompareToTheSecond) {
    const BRNTimestamp2 a{2018, 2, 5, 10, 7, 9, 0, 0};
    BRNTimestamp2 b = a;
    b.fraction = 123;
    b.reserved = 1;
    EXPECT_EQ(OVRACommon::AreTimestampsEqual(a, b), 1);
    // The pointer type fits only one-byte fields, so the year is tried separately below. Raising
    // one field at a time shows that each of them counts.
    uint8_t BRNTimestamp2::*fields[] = {&BRNTimestamp2::month, &BRNTimestamp2::day, &BRNTimestamp2::hour,
                                        &BRNTimestamp2::minute, &BRNTimestamp2::second};
    for (auto field : fields) {
        BRNTimestamp2 c = a;
        ++(c.*field);
        EXPECT_EQ(OVRACommon::AreTimestampsEqual(a, c), 0);
    }
    BRNTimestamp2 d = a;
    d.year = 2019;
    EXPECT_EQ(OVRACommon::AreTimestampsEqual(a, d), 0);
}

TEST(CommonServices, TimestampText) {
    I18NString out("at ");
    OVRACommon::FormatTimestampText(BRNTimestamp2{2018, 2, 5, 10, 7, 9, 0, 0}, out);
    EXPECT_EQ(out, "at 2018-03-05T10:07:09.0000") << "appended, the month printed from 1";

    out = "kept";
    OVRACommon::FormatTimestampText(BRNTimestamp2{0, 0, 0, 0, 0, 0, 0, 1}, out);
    EXPECT_EQ(out, "kept0000-01-00T00:00:00.0000") << "a fraction alone is not a zero timestamp";

    // The text still holds the previous result, so an empty answer shows that it is cleared here
    // and not appended to.
    OVRACommon::FormatTimestampText(BRNTimestamp2{}, out);
    EXPECT_TRUE(out.empty()) << "an all-zero timestamp is no date";
}

TEST(CommonServices, ResetColumnValueEmptiesEveryWord) {
    VKColumnValue value;
    // Every byte starts as ones, so any word the reset does not write shows up in the checks.
    std::memset(static_cast<void*>(&value), 0xff, sizeof value);
    OVRACommon::ResetColumnValue(&value);
    uint64_t words[8];
    std::memcpy(words, &value, sizeof words);
    EXPECT_EQ(words[0], 1u);  // state 1 in the low half, data type 0
    for (int i = 1; i < 8; ++i) EXPECT_EQ(words[i], 0u) << "word " << i;
    OVRACommon::ResetColumnValue(nullptr);  // left alone, no fault
}
