// Numeric formats: formatting and whole-text parsing by locale and type, separators,
// currencies, patterns (a bad one raises and changes nothing), fraction digits and
// the percent location.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/I18NNumericFormat.h"

namespace {
I18NNumericFormat make(const char* locale, int type) { return I18NNumericFormat(I18NLocale(locale), type); }
}  // namespace

// NUMBER groups digits and rounds to three fraction digits, so 1234.5678 becomes 1,234.568, while
// GENERAL does not group. The separators, such as U+202F in French, come from locale data and can
// change with it.
TEST(NumericFormat, FormatsByLocaleAndType) {
    struct Case {
        const char* locale;
        int type;
        double value;
        std::u16string expected;
    } cases[] = {
        {"en", I18NNumericFormat::NUMBER, 1234.5678, u"1,234.568"},
        {"en", I18NNumericFormat::NUMBER, -0.5, u"-0.5"},
        {"de", I18NNumericFormat::NUMBER, 1234.5678, u"1.234,568"},
        {"fr", I18NNumericFormat::NUMBER, 1234.5, u"1\u202F234,5"},
        {"en", I18NNumericFormat::PERCENT, 0.25, u"25%"},
        {"en", I18NNumericFormat::SCIENTIFIC, 1234.5, u"1.2345E3"},
        {"en", I18NNumericFormat::GENERAL, 1234.5, u"1234.5"},
        {"en", I18NNumericFormat::GENERAL, 0.1, u"0.1"},
        {"de", I18NNumericFormat::GENERAL, 2.5, u"2,5"},
        {"en", 77, 1234.5, u"1,234.5"},  // unknown type: the number format
    };
    for (const auto& c : cases)
        EXPECT_EQ(make(c.locale, c.type).format(c.value).units(), c.expected)
            << c.locale << " type " << c.type << " gave " << make(c.locale, c.type).format(c.value).toUtf8();
    EXPECT_EQ(make("en", I18NNumericFormat::NUMBER).format(1234567), "1,234,567");
    // This is -(2^53 + 1), which a double cannot hold; going through double would end in 992
    // instead of 993.
    EXPECT_EQ(make("en", I18NNumericFormat::GENERAL).format(-9007199254740993LL), "-9007199254740993");
    EXPECT_EQ(I18NNumericFormat().getType(), I18NNumericFormat::GENERAL);
    EXPECT_EQ(I18NNumericFormat().getLocale().getName(), "en");
}

// The comparison is exact, so format must write enough digits to identify the double. The values
// include the smallest and largest positive ones and 0.30000000000000004, which needs 17 digits to
// differ from 0.3.
TEST(NumericFormat, GeneralFormatReadsBackWhatItWrites) {
    const I18NNumericFormat f;  // "en", type 2
    for (double v : {0.0, 0.1, 1.0 / 3, -2.5, 1e-20, 123456789.123, 1e21, 5e-324, 1.7976931348623157e308,
                     0.30000000000000004, 4294967296.0}) {
        const I18NString text = f.format(v);
        bool ok = false;
        EXPECT_EQ(f.toDouble(text, ok), v) << text.toUtf8();
        EXPECT_TRUE(ok) << text.toUtf8();
    }
}

TEST(NumericFormat, SeparatorsOfTheLocale) {
    struct Case {
        const char* locale;
        std::u16string decimal, monetary, grouping;
    } cases[] = {
        {"en", u".", u".", u","},
        {"de", u",", u",", u"."},
        {"de_CH", u".", u".", u"\u2019"},
        {"fr", u",", u",", u"\u202F"},
    };
    // de_CH shows that the country counts as well as the language: it has a point and U+2019 where
    // de has a comma and a point.
    for (const auto& c : cases) {
        const I18NNumericFormat f = make(c.locale, I18NNumericFormat::NUMBER);
        EXPECT_EQ(f.getDecimalSeparator().units(), c.decimal) << c.locale;
        EXPECT_EQ(f.getMonetaryDecimalSeparator().units(), c.monetary) << c.locale;
        EXPECT_EQ(f.getGroupingSeparator().units(), c.grouping) << c.locale;
    }
}

// Blanks around a number are accepted, but the rest of the text must belong to it: "12abc" gives
// false and 0, not the 12 at its start.
TEST(NumericFormat, ParsesWholeTextsOnly) {
    const I18NNumericFormat en = make("en", I18NNumericFormat::NUMBER);
    const I18NNumericFormat de = make("de", I18NNumericFormat::NUMBER);
    struct Case {
        const I18NNumericFormat* f;
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {&en, "12", true, 12},          {&en, "-12.5", true, -12.5},  {&en, "1,234.5", true, 1234.5},
        {&en, "  7 ", true, 7},         {&en, "1E3", true, 1000},     {&en, "12abc", false, 0},
        {&en, "abc", false, 0},         {&en, "", false, 0},          {&en, "   ", false, 0},
        {&en, "12%", false, 0},         {&de, "12,5", true, 12.5},    {&de, "1.234,5", true, 1234.5},
        {&en, "1 2 3 junk", false, 0},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that does not set ok fails the
        // check.
        bool ok = !c.ok;
        const double v = c.f->toDouble(I18NString(c.text), ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    bool ok = false;
    // The percent format reads "12%" as 0.12, while the number format in the table refuses the
    // same text.
    EXPECT_EQ(make("en", I18NNumericFormat::PERCENT).toDouble(I18NString("12%"), ok), 0.12);
    EXPECT_TRUE(ok);
}

// A fraction is cut toward zero and a value out of range becomes the nearest limit, both with ok
// false: 12.7 gives 12 and 2147483648 gives INT32_MAX. "12.0" is fine because nothing is lost.
// Text that is no number gives 0.
TEST(NumericFormat, ToLongReadsThirtyTwoBitIntegers) {
    const I18NNumericFormat f;
    struct Case {
        const char* text;
        int32_t value;
        bool ok;
    } cases[] = {
        {"12", 12, true},
        {"-12", -12, true},
        {"0", 0, true},
        {"12.0", 12, true},
        {"12.7", 12, false},
        {"-12.7", -12, false},
        {"2147483647", INT32_MAX, true},
        {"-2147483648", INT32_MIN, true},
        {"2147483648", INT32_MAX, false},
        {"-2147483649", INT32_MIN, false},
        {"99999999999999999999", INT32_MAX, false},
        {"abc", 0, false},
        {"", 0, false},
        {"NaN", 0, false},
        {"3 apples", 0, false},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(f.toLong(I18NString(c.text), ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        // The overload without ok returns the same value, so its caller cannot tell "abc" from
        // "0".
        EXPECT_EQ(f.toLong(I18NString(c.text)), c.value) << c.text;
    }
    struct Kind {
        const char* text;
        int kind;
    } kinds[] = {
        {"12", I18NNumericFormat::INTEGER_NUMBER},      {"-7", I18NNumericFormat::INTEGER_NUMBER},
        {"12.5", I18NNumericFormat::DECIMAL_NUMBER},    {"3000000000", I18NNumericFormat::DECIMAL_NUMBER},
        {"abc", I18NNumericFormat::NOT_A_NUMBER},       {"", I18NNumericFormat::NOT_A_NUMBER},
    };
    // INTEGER_NUMBER means that the value fits 32 bits, not just that it has no fraction, so
    // 3000000000 counts as DECIMAL_NUMBER.
    for (const auto& k : kinds) EXPECT_EQ(f.getNumericType(I18NString(k.text)), k.kind) << k.text;
}

// The check is on the form of the code, three letters, not on whether the currency exists; that is
// why XYZ is accepted and shown as itself. After a refusal the symbol is still the general
// currency sign U+00A4.
TEST(NumericFormat, CurrencyCodesAndSymbols) {
    struct Case {
        const char* locale;
        const char* code;
        bool accepted;
        std::u16string symbol;
    } cases[] = {
        {"en", "USD", true, u"$"},
        {"en", "usd", true, u"$"},  // any case
        {"en", "EUR", true, u"\u20AC"},
        {"en", "JPY", true, u"\u00A5"},
        {"en_CA", "USD", true, u"US$"},
        {"de", "USD", true, u"$"},
        {"en", "XYZ", true, u"XYZ"},  // unknown: the code itself
        {"en", "US", false, u"\u00A4"},
        {"en", "USDX", false, u"\u00A4"},
        {"en", "U$D", false, u"\u00A4"},
        {"en", "", false, u"\u00A4"},
    };
    for (const auto& c : cases) {
        // A new format for each row, so that a currency accepted earlier cannot show up in a row
        // that expects a refusal.
        I18NNumericFormat f = make(c.locale, I18NNumericFormat::NUMBER);
        EXPECT_EQ(f.setCurrency(I18NString(c.code)), c.accepted) << c.locale << " " << c.code;
        EXPECT_EQ(f.getCurrencySymbol().units(), c.symbol) << c.locale << " " << c.code;
    }
    I18NNumericFormat f = make("en", I18NNumericFormat::NUMBER);
    EXPECT_EQ(f.getCurrency(), "");
    ASSERT_TRUE(f.setCurrency(I18NString("usd")));
    EXPECT_EQ(f.getCurrency(), "USD");
    // U+00A4 marks the place of the currency symbol in a pattern. The currency was set before the
    // pattern and must survive the change, as the "$" below shows.
    f.setPattern(I18NString(u"\u00A4#,##0.00"));
    EXPECT_EQ(f.format(1234.567), "$1,234.57");
    // No currency is set here; the dollar comes from the region in "en_US". The minus sign goes
    // before the symbol.
    EXPECT_EQ(make("en_US", I18NNumericFormat::CURRENCY).format(-3.5), "-$3.50");
}

TEST(NumericFormat, BadPatternRaisesAndChangesNothing) {
    for (const char* bad : {"0.0.0", "'", "#%#", "0#", "##0.0E0E0", "@#0"}) {
        I18NNumericFormat f = make("en", I18NNumericFormat::NUMBER);
        // Sets a state that differs from the default: with this pattern 1.5 gives "1.50", where a
        // new number format would give "1.5". A reset to the default would therefore be noticed
        // below.
        f.setPattern(I18NString("#,##0.00"));
        try {
            f.setPattern(I18NString(bad));
            // Reached only if the pattern was accepted. It records the failure without leaving the
            // test, so the state checks after the catch still run.
            ADD_FAILURE() << "accepted " << bad << " as " << f.getPattern().toUtf8();
        } catch (const I18NPatternError& e) {
            EXPECT_EQ(e.getErrorCode(), I18NPatternError::CODE);
            EXPECT_EQ(e.getPattern(), bad);
            // Must hold before the first entry is read on the next line.
            ASSERT_FALSE(e.getBackTrace().empty());
            EXPECT_EQ(e.getBackTrace()[0].operation, "I18NNumericFormat::setPattern");
            // find returns -1 when the text is absent, so the message must quote the refused
            // pattern.
            EXPECT_NE(e.getMessageText().find(I18NString(bad)), -1);
        }
        EXPECT_EQ(f.getPattern(), "#,##0.00") << bad;
        EXPECT_EQ(f.format(1.5), "1.50") << bad;
    }
    // A pattern error is a platform throwable like any other.
    I18NNumericFormat f;
    EXPECT_THROW(f.setPattern(I18NString("0.0.0")), BRNThrowable);
}

TEST(NumericFormat, PatternsSetDigitsAndPercentLocation) {
    struct Case {
        const char* pattern;
        int maxFraction;
        int percentLocation;
        const char* formatted;  // of 0.256
    } cases[] = {
        {"#,##0.00", 2, I18NNumericFormat::NO_PERCENT, "0.26"},
        {"0.0%", 1, I18NNumericFormat::PERCENT_SUFFIX, "25.6%"},
        {"%0", 0, I18NNumericFormat::PERCENT_PREFIX, "%26"},
        {"'%'0.0", 1, I18NNumericFormat::NO_PERCENT, "%0.3"},  // quoted: a plain character
        {"#,##0.###", 3, I18NNumericFormat::NO_PERCENT, "0.256"},
        {"0.00 '%'%", 2, I18NNumericFormat::PERCENT_SUFFIX, "25.60 %%"},
        {"0E0", 0, I18NNumericFormat::NO_PERCENT, "3E-1"},
        {"#,##0.0;(#,##0.0)", 1, I18NNumericFormat::NO_PERCENT, "0.3"},
    };
    // The fraction digits count in the number as it is shown: a percent sign first multiplies
    // 0.256 by 100, so "0.0%" gives 25.6% and "%0" rounds to %26. A quoted sign does not scale, so
    // "'%'0.0" gives %0.3. With "0E0" the digits belong to the mantissa, and 2.56E-1 becomes 3E-1.
    // The part after a semicolon is for negative numbers and is not used here.
    for (const auto& c : cases) {
        I18NNumericFormat f = make("en", I18NNumericFormat::GENERAL);
        f.setPattern(I18NString(c.pattern));
        EXPECT_EQ(f.getMaximumFractionDigits(), c.maxFraction) << c.pattern;
        EXPECT_EQ(f.getPercentLocation(), c.percentLocation) << c.pattern;
        EXPECT_EQ(f.format(0.256), c.formatted) << c.pattern << " gave " << f.format(0.256).toUtf8();
    }
    // The percent location is also known for formats whose pattern came from the type rather than
    // from setPattern.
    EXPECT_EQ(make("en", I18NNumericFormat::PERCENT).getPercentLocation(), I18NNumericFormat::PERCENT_SUFFIX);
    EXPECT_EQ(make("en", I18NNumericFormat::NUMBER).getPercentLocation(), I18NNumericFormat::NO_PERCENT);
}

TEST(NumericFormat, FractionDigitsAndGrouping) {
    I18NNumericFormat f = make("en", I18NNumericFormat::NUMBER);
    EXPECT_EQ(f.getMaximumFractionDigits(), 3);
    f.setMaximumFractionDigits(1);
    EXPECT_EQ(f.format(2.46), "2.5");
    f.setMinimumFractionDigits(3);  // raises the maximum with it
    EXPECT_EQ(f.getMinimumFractionDigits(), 3);
    EXPECT_EQ(f.format(2.0), "2.000");
    // A negative count is taken as 0, even though the minimum was 3 just before; the maximum set
    // last wins.
    f.setMaximumFractionDigits(-4);
    EXPECT_EQ(f.getMaximumFractionDigits(), 0);
    EXPECT_TRUE(f.isGroupingUsed());
    f.setGroupingUsed(false);
    EXPECT_EQ(f.format(12345.0), "12345");
}

// Copying and assigning take over the pattern and the locale, but later changes to one object must
// not reach the other.
TEST(NumericFormat, CopiesAreIndependent) {
    I18NNumericFormat a = make("de", I18NNumericFormat::NUMBER);
    I18NNumericFormat b = a;
    // The point in a pattern marks the decimal place, not the character written, so b still writes
    // the German comma.
    b.setPattern(I18NString("0.00"));
    EXPECT_EQ(a.format(1.5), "1,5");
    EXPECT_EQ(b.format(1.5), "1,50");
    a = b;
    EXPECT_EQ(a.format(1.5), "1,50");
    EXPECT_EQ(a.getLocale().getName(), "de");
    // Assigning a format to itself must keep its pattern; an assignment that dropped the old state
    // before copying would lose it.
    I18NNumericFormat& self = a;
    a = self;
    EXPECT_EQ(a.format(1.5), "1,50");
}

TEST(NumericFormat, OneFormatServesManyThreads) {
    const I18NNumericFormat shared;
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so the counters need no lock either.
    std::vector<int> bad(6, 0);
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // A fraction of 0.25 is exact in binary, so the comparison after the round trip
                // can be exact.
                const double v = t * 1000 + i + 0.25;
                if (shared.toDouble(shared.format(v)) != v) ++bad[static_cast<size_t>(t)];
            }
        });
    // The threads use shared and bad by reference; joining them first makes the counts safe to
    // read and keeps both objects alive long enough.
    for (auto& th : threads) th.join();
    for (int b : bad) EXPECT_EQ(b, 0);
}

// The test leaves open whether such a pattern is accepted, but not a state in between: either the
// new pattern is in place and formats to something, or "0.0" still works as before.
TEST(NumericFormat, HostilePatternsAreTakenOrRefusedWhole) {
    const std::string longZeros(5000, '0'), longHash(20000, '#'), quotes(3000, '\'');
    for (const std::string& p : {longZeros, longHash, quotes, std::string("*"), std::string(";"),
                                 std::string("\xC2\xA4\xC2\xA4\xC2\xA4\xC2\xA4\xC2\xA4\xC2\xA4")}) {
        // Only the first 12 bytes go into the trace, since a pattern can be 20000 characters long.
        SCOPED_TRACE(p.substr(0, 12));
        I18NNumericFormat f;
        f.setPattern(I18NString("0.0"));
        try {
            f.setPattern(I18NString(p));
            EXPECT_NE(f.getPattern(), "0.0");
            EXPECT_FALSE(f.format(123.456).empty());
        } catch (const I18NPatternError&) {
            EXPECT_EQ(f.getPattern(), "0.0");
            // 123.456 with the earlier "0.0" pattern rounds to one fraction digit.
            EXPECT_EQ(f.format(123.456), "123.5");
        }
    }
}
