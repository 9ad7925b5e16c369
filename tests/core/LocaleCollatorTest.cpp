// Locales (the name check, case mapping by locale) and collators (locale order, not
// code-unit order; strengths).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/I18NCollator.h"
#include "core/I18NLocale.h"

// Checks how I18NLocale turns a name into a locale and how I18NCollator orders text by it. A name
// goes into the constructor, and getName shows whether it was taken, as "en-US" comes back as
// "en_US", or replaced by "root". The case mapping and collator tests then build on such locales,
// with I18NString carrying the text in and out. Each test makes its own objects, so their order
// does not matter.
TEST(Locale, NamesAreCheckedBeforeIcuSeesThem) {
    struct Case {
        const char* name;
        const char* expected;  // getName
        bool root;
    } cases[] = {
        {"en", "en", false},
        {"en-US", "en_US", false},
        {"de_DE", "de_DE", false},
        {"tr", "tr", false},
        {"sr_Latn_RS", "sr_Latn_RS", false},
        {"de@collation=phonebook", "de@collation=phonebook", false},
        {"", "root", true},
        {"root", "root", true},
        {"../../etc/passwd", "root", true},
        {"en/US", "root", true},
        {"en US", "root", true},
        {"en.UTF-8", "root", true},
        {"de@collation=phonebook;currency=EUR", "root", true},
        {"caf\xC3\xA9", "root", true},
        {"en\ttab", "root", true},
    };
    for (const auto& c : cases) {
        const I18NLocale l(c.name);
        EXPECT_EQ(l.getName(), c.expected) << c.name << " gave " << l.getName().toUtf8();
        EXPECT_EQ(l.isRoot(), c.root) << c.name;
        // The I18NString constructor must apply the same check as the C string one, so each name
        // goes through both.
        EXPECT_EQ(I18NLocale(I18NString(c.name)).getName(), c.expected) << c.name;
    }
    // These two lengths fix the limit: 64 characters are still taken, 65 are refused although each
    // character is acceptable by itself.
    const std::string longest(64, 'a'), tooLong(65, 'a');
    EXPECT_TRUE(I18NLocale::isAcceptableName(longest.c_str()));
    EXPECT_FALSE(I18NLocale::isAcceptableName(tooLong.c_str()));
    EXPECT_TRUE(I18NLocale(tooLong.c_str()).isRoot());
    // The cast says which constructor is meant; a null name must give root, as the empty name
    // does.
    EXPECT_TRUE(I18NLocale(static_cast<const char*>(nullptr)).isRoot());
    EXPECT_TRUE(I18NLocale().isRoot());
    EXPECT_EQ(I18NLocale("en_US").getLanguage(), "en");
    // Root has a name, "root", but its language is empty.
    EXPECT_EQ(I18NLocale().getLanguage(), "");
    EXPECT_EQ(I18NLocale(I18NLocale("tr").getName()), I18NLocale("tr"));
}

TEST(Locale, OddButAcceptableNamesAreHarmless) {
    const std::string longDashes(64, '-');
    // These names pass the character check, so they are really used to build a locale. The loop
    // leaves open what name comes back and asks only that the locale stays usable. longDashes has
    // the greatest length taken, 64.
    for (const char* name : {"@", "=", "-", "_", "@@@==", "a@b=c@d", "en@=", "@calendar=", "x-private-use",
                             "und", "i-klingon", "zh_Hant_TW@collation=stroke", longDashes.c_str()}) {
        const I18NLocale l(name);
        EXPECT_FALSE(l.getName().empty()) << name;
        EXPECT_EQ(l.toUpper(I18NString("abc")), "ABC") << name;
        // getName may differ from the text put in, but putting it in again must change nothing
        // more.
        EXPECT_EQ(I18NLocale(l.getName()).getName(), l.getName()) << name;  // names read back
    }
}

TEST(Locale, CaseMappingFollowsTheLocale) {
    struct Case {
        const char* locale;
        std::u16string text, upper, lower;
    } cases[] = {
        {"root", u"i", u"I", u"i"},
        {"en", u"Istanbul", u"ISTANBUL", u"istanbul"},
        {"tr", u"i", u"\u0130", u"i"},          // dotted capital I
        {"tr", u"I", u"I", u"\u0131"},          // dotless small i
        {"tr", u"\u0131", u"I", u"\u0131"},
        {"az", u"I", u"I", u"\u0131"},
        {"root", u"I", u"I", u"i"},
        {"root", u"\u0130", u"\u0130", u"i\u0307"},  // lower case of dotted I outside Turkish
        {"de", u"stra\u00DFe", u"STRASSE", u"stra\u00DFe"},  // the length changes
        {"el", u"\u03AC\u03C3\u03B7", u"\u0391\u03A3\u0397", u"\u03AC\u03C3\u03B7"},  // accents go in Greek capitals
        {"root", u"\U00010428", u"\U00010400", u"\U00010428"},  // Deseret: supplementary letters
        {"root", u"x\U0001F600y", u"X\U0001F600Y", u"x\U0001F600y"},
        {"root", u"", u"", u""},
    };
    // The comparison is by UTF-16 units because mapping can change the length: the 6 units of
    // "straße" become the 7 of "STRASSE", and U+0130 in root becomes "i" plus U+0307.
    for (const auto& c : cases) {
        const I18NLocale l(c.locale);
        EXPECT_EQ(l.toUpper(I18NString(c.text)).units(), c.upper) << c.locale << " upper";
        EXPECT_EQ(l.toLower(I18NString(c.text)).units(), c.lower) << c.locale << " lower";
    }
}

TEST(Collator, LocaleOrderIsNotCodeUnitOrder) {
    const I18NCollator en(I18NLocale("en"));
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"a", "B", -1}, {"B", "c", -1}, {"a", "c", -1}, {"c", "a", 1},  {"a", "a", 0},
        {"a", "A", -1},  // tertiary: lower case first
        {"r\xC3\xA9sum\xC3\xA9", "resume", 1}, {"10", "9", -1}, {"", "a", -1},
    };
    // The exact values -1, 0 and 1 are expected, not just a sign. "10" sorts before "9" because
    // digits compare as characters, not as numbers.
    for (const auto& c : cases) EXPECT_EQ(en.compare(I18NString(c.a), I18NString(c.b)), c.expected) << c.a << " " << c.b;
    // Code-unit order puts "B" first; the collator does not.
    std::vector<I18NString> words = {I18NString("c"), I18NString("B"), I18NString("a")};
    // Uses operator<, where B (0x42) comes before a (0x61) and c (0x63).
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words.front(), "B");
    // std::sort needs a strict order, so the three-way result is tested with < 0; with <= 0 equal
    // strings would each sort before the other.
    std::sort(words.begin(), words.end(), [&](const I18NString& x, const I18NString& y) { return en.compare(x, y) < 0; });
    EXPECT_EQ(words, (std::vector<I18NString>{I18NString("a"), I18NString("B"), I18NString("c")}));
}

TEST(Collator, OrderDependsOnTheLocale) {
    // U+00E4 lies above z (U+007A) in code units, so the German result below cannot come from a
    // plain unit comparison.
    const I18NString aUmlaut(u"\u00E4"), z("z"), b("b");
    const I18NCollator de(I18NLocale("de")), sv(I18NLocale("sv"));
    EXPECT_LT(de.compare(aUmlaut, b), 0);  // German: ä with a
    EXPECT_GT(sv.compare(aUmlaut, z), 0);  // Swedish: ä after z
}

// A strength counts its own differences and those of the weaker ones: "b" differs from "a" already
// at PRIMARY, "á" from SECONDARY and "A" from TERTIARY.
TEST(Collator, StrengthDecidesWhichDifferencesCount) {
    I18NCollator c(I18NLocale("en"));
    EXPECT_EQ(c.getStrength(), I18NCollator::TERTIARY);
    struct Case {
        int strength;
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {I18NCollator::PRIMARY, "a", "A", true},        {I18NCollator::PRIMARY, "a", "\xC3\xA1", true},
        {I18NCollator::PRIMARY, "a", "b", false},       {I18NCollator::SECONDARY, "a", "A", true},
        {I18NCollator::SECONDARY, "a", "\xC3\xA1", false}, {I18NCollator::TERTIARY, "a", "A", false},
        {I18NCollator::IDENTICAL, "a", "a", true},
    };
    for (const auto& k : cases) {
        // The same collator is used for the whole table, so a new strength must take effect on one
        // that has already compared strings.
        c.setStrength(k.strength);
        EXPECT_EQ(c.getStrength(), k.strength);
        EXPECT_EQ(c.equals(I18NString(k.a), I18NString(k.b)), k.equal) << k.strength << " " << k.a << " " << k.b;
    }
    c.setStrength(99);  // not a strength: ignored
    // IDENTICAL is left over from the last table row; reordering the table changes what this check
    // and the copy below must expect.
    EXPECT_EQ(c.getStrength(), I18NCollator::IDENTICAL);
    const I18NCollator copy = c;
    EXPECT_EQ(copy.getStrength(), I18NCollator::IDENTICAL);
    // The name holds refused characters, so the collator gets the root locale. Root order still
    // puts "a" before "B", where code units would give the opposite.
    EXPECT_EQ(I18NCollator(I18NLocale("../x")).compare(I18NString("a"), I18NString("B")), -1);  // root order
}
