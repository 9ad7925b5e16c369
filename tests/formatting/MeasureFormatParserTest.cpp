// The measure format parser over a connected in-memory model with the built-in rules:
// named formats, XML format strings and ICU-style number and currency patterns turned
// into property sets; what each answer is remembered under; the cube's currency and its
// warning; unreadable input, what the log shows of it, and misuse without a connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include "core/BRNThrowable.h"
#include "formatting/OVRAFormatService.h"
#include "formatting/OVRAMeasureFormatParser.h"
#include "query/OVRAOperationTables.h"
#include "foundation/OVRAMessages.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "support/ConnectedModel.h"
#include "support/TestConnection.h"

namespace {

using connectedtest::ConnectedModelTest;

// toUTF8String appends to its argument, so `out` has to start empty. The other helpers go through
// this one because property sets are compared as UTF-8 text.
std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

//! The separators of a locale as ICU itself gives them.
struct IcuSymbols {
    // `monetary` is the decimal separator for amounts of money, which a locale may define apart
    // from the plain `decimal`. The order of the three fields matters: SymbolsOf fills them by
    // position.
    std::string decimal, monetary, grouping;
};
IcuSymbols SymbolsOf(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    // The constructor reports trouble through `status`, not by throwing. The check after it does
    // not stop the test, so a locale that fails is named in the output and the comparison that
    // follows still runs.
    const icu::DecimalFormatSymbols symbols(icu::Locale(locale), status);
    EXPECT_TRUE(U_SUCCESS(status)) << locale;
    return {Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)),
            Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kMonetarySeparatorSymbol)),
            Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol))};
}

//! The most fraction digits ICU's decimal format shows for `pattern` in `locale`.
int IcuMaximumFractionDigits(const char* locale, const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    // The format adopts the symbols object made here, so nothing deletes it. Both constructors
    // share `status`, and a failure in the first one is still there at the check below.
    icu::DecimalFormat format(icu::UnicodeString::fromUTF8(pattern),
                              new icu::DecimalFormatSymbols(icu::Locale(locale), status), status);
    EXPECT_TRUE(U_SUCCESS(status)) << pattern;
    // For "#,##0.00" this is 2 and for "0.###" it is 3: optional digits count as much as required
    // ones. In a scientific pattern such as "0.###E0" the digits of the exponent are not counted.
    return format.getMaximumFractionDigits();
}

//! ICU's symbol of a currency in a locale.
std::string IcuCurrencySymbol(const char* code, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoice = false;
    int32_t length = 0;
    // ucurr_getName takes a NUL-terminated code, hence getTerminatedBuffer. It may hand back the
    // code itself when it has no entry for it, so `iso` must outlive the use of `name`. That case
    // sets a warning status, which U_SUCCESS accepts.
    icu::UnicodeString iso = icu::UnicodeString::fromUTF8(code);
    const char16_t* name =
        ucurr_getName(iso.getTerminatedBuffer(), locale, UCURR_SYMBOL_NAME, &isChoice, &length, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << code;
    // The name comes with its length and belongs to ICU or to `iso`, so it is copied into a string
    // of its own before this function returns.
    return Utf8(icu::UnicodeString(name, length));
}

// Readers are reached through the connection's own parser, so the run locale, the cube and the
// format cache that a test sets up or inspects are the ones the parser works with. Tests that
// choose a currency mode do so through the static configuration of HXWDispatcher, which this
// fixture clears after each test.
class MeasureFormatParserTest : public ConnectedModelTest {
protected:
    OVRAMeasureFormatParser& parser() { return connection.GetMeasureFormatParser(); }

    //! The lines the formatting log received that start with `prefix`.
    std::vector<std::string> LoggedStartingWith(const std::string& prefix) const {
        // A search with rfind from position 0 can match only at the beginning of a line, so a line
        // that merely contains the prefix further on is not counted.
        std::vector<std::string> lines;
        for (const std::string& line : toolkit.Logged())
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }

    //! Configures the in-memory provider with the currency-measure formatting mode `word`.
    static void ConfigureCurrencyMode(uint32_t word) {
        // The parameter's key and value are taken from the string resources instead of being
        // spelled out here. They go into the attributes without escaping, so they must not hold
        // quotes, "<" or "&".
        const std::string xml = std::string("<Configuration><ProviderDetails name=\"") + MemConnection::PROVIDER +
                                "\"><Parameter name=\"" +
                                VOSKI18Nres::getString(OVRAStr::CurrencyMeasureFormattingKey).toUtf8() + "\" value=\"" +
                                VOSKI18Nres::getString(word).toUtf8() + "\"/></ProviderDetails></Configuration>";
        HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size()));
    }
    // The configuration is static and would outlive the test. Clearing it here, which happens also
    // after a failed assertion, keeps one test's currency mode from deciding the answers of the
    // next.
    void TearDown() override { HXWDispatcher::SetConfiguration(nullptr); }
};

// --- named formats --------------------------------------------------------------------------------

TEST_F(MeasureFormatParserTest, NamedFormatsBecomeTheirPropertySets) {
    // Each expected text is the whole set with its properties in name order, so a property too
    // many fails as surely as a missing one. A decimal delimiter appears only when there are
    // decimals to show: "#0~2" has one, while "#0~0" and "#0~-2" both end at decimalSize=0 without
    // it. A huge count such as "#0~99999999999" is held at 15.
    const struct {
        const char* format;
        std::string expected;
    } cases[] = {
        {"Scientific", "exponentSize=3 formatType='numberFormat' useScientific=true"},
        {"Percent", "formatType='percentFormat'"},
        {"Percentage~1", "decimalDelimiter='.' decimalSize=1 formatType='percentFormat'"},
        {"#0", "formatType='numberFormat' useGrouping=false"},
        {"#,##0", "formatType='numberFormat' groupDelimiter=',' useGrouping=true"},
        {"#,##0~2", "decimalDelimiter='.' decimalSize=2 formatType='numberFormat' groupDelimiter=',' useGrouping=true"},
        {"#0~0", "decimalSize=0 formatType='numberFormat' useGrouping=false"},
        {"#0K", "formatType='numberFormat' scale=-3 scaleSymbol='K' useGrouping=false"},
        {"M#,##0", "formatType='numberFormat' groupDelimiter=',' scale=-6 scaleSymbol='M' useGrouping=true"},
        // "K" wins over "M"; the letter that is not dropped leaves a format that reads as nothing more.
        {"#0MK", "scale=-3 scaleSymbol='K'"},
        // A sign other than the cube's is a currency without code or symbol.
        {"€#,##0~2",
         "decimalDelimiter='.' decimalSize=2 formatType='currencyFormat' groupDelimiter=',' useGrouping=true"},
        {"$#0", "formatType='currencyFormat' useGrouping=false"},
        {"Currency", "formatType='currencyFormat'"},
        // The number of decimals is what follows the first "~", whatever stands before it.
        {"anything~2", "decimalDelimiter='.' decimalSize=2 formatType='currencyFormat'"},
        {"#0~ 3", "decimalDelimiter='.' decimalSize=3 formatType='numberFormat' useGrouping=false"},
        {"#0~-2", "decimalSize=0 formatType='numberFormat' useGrouping=false"},
        {"#0~99999999999", "decimalDelimiter='.' decimalSize=15 formatType='numberFormat' useGrouping=false"},
        {"#0~2~5", "decimalDelimiter='.' decimalSize=2 formatType='numberFormat' useGrouping=false"},
        // Nothing left before the "~" or after a prefix: no sign is read past the end.
        {"~2", "decimalDelimiter='.' decimalSize=2"},
        {"~", "decimalSize=0"},
        {"K", "scale=-3 scaleSymbol='K'"},
        {"K~1", "decimalDelimiter='.' decimalSize=1 scale=-3 scaleSymbol='K'"},
        {"$", "formatType='currencyFormat'"},
        {"#", ""},
        {"#.##0", "formatType='numberFormat' groupDelimiter=',' useGrouping=true"},
        {"#,##00", ""},
    };
    // The second argument is 0 throughout, meaning the measure is not a currency measure. With 1
    // the currency mode of the configuration could turn a plain number format into a currency.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Set(parser().ParseFormat(c.format, 0)), c.expected);
    }
}

// Ids are compared here, not texts: both spellings must answer with the one fixed id of the
// general set, and the currency flag must make no difference to it.
TEST_F(MeasureFormatParserTest, TheGeneralFormatIsTheGeneralSet) {
    for (const char* format : {"", "General"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(parser().ParseFormat(format, 0), OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
        EXPECT_EQ(parser().ParseFormat(format, 1), OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    }
}

TEST_F(MeasureFormatParserTest, NamedSeparatorsAreTheRunLocales) {
    // The same two texts are read in four locales on one connection. If an answer were remembered
    // without its locale, every locale after the first would get the separators of de_DE.
    for (const char* locale : {"de_DE", "fr_FR", "de_CH", "pt_PT"}) {
        SCOPED_TRACE(locale);
        connection.SetPropRunLocale(locale);
        // The expected separators are asked of ICU at run time, so the test follows the locale
        // data that is installed and does not break when that data changes.
        const IcuSymbols icu = SymbolsOf(locale);
        // A plain number takes the monetary decimal separator, a currency the plain one.
        EXPECT_EQ(Set(parser().ParseFormat("#,##0~2", 0)),
                  "decimalDelimiter='" + icu.monetary + "' decimalSize=2 formatType='numberFormat' groupDelimiter='" +
                      icu.grouping + "' useGrouping=true");
        EXPECT_EQ(Set(parser().ParseFormat("€#,##0~2", 0)),
                  "decimalDelimiter='" + icu.decimal + "' decimalSize=2 formatType='currencyFormat' groupDelimiter='" +
                      icu.grouping + "' useGrouping=true");
    }
}

TEST_F(MeasureFormatParserTest, TheCubesSignTakesTheCubesCurrency) {
    // "$" stands for the cube's own sign, whatever currency the cube has. With EUR set, the "$"
    // formats below therefore carry the code EUR and the euro's symbol, not the dollar's.
    cube->SetCurrencyCode("EUR");
    EXPECT_EQ(Set(parser().ParseFormat("$#,##0~2", 0)),
              "currencyCode='EUR' currencySymbol='" + IcuCurrencySymbol("EUR", "en_US") +
                  "' decimalDelimiter='.' decimalSize=2 formatType='currencyFormat' groupDelimiter=',' "
                  "useGrouping=true");
    // Only the symbol can differ by locale here, because "$#0" has neither decimals nor grouping
    // and so brings in no separators.
    connection.SetPropRunLocale("ja_JP");
    EXPECT_EQ(Set(parser().ParseFormat("$#0", 0)), "currencyCode='EUR' currencySymbol='" +
                                                       IcuCurrencySymbol("EUR", "ja_JP") +
                                                       "' formatType='currencyFormat' useGrouping=false");

    // The same text on a cube of another currency is read again, not answered from the first cube.
    connection.SetPropRunLocale("en_US");
    // The locale and the text are those of the first reading, so the currency code is the only
    // thing left that can tell the two answers apart.
    cube->SetCurrencyCode("JPY");
    EXPECT_EQ(Set(parser().ParseFormat("$#,##0~2", 0)),
              "currencyCode='JPY' currencySymbol='" + IcuCurrencySymbol("JPY", "en_US") +
                  "' decimalDelimiter='.' decimalSize=2 formatType='currencyFormat' groupDelimiter=',' "
                  "useGrouping=true");
}

TEST_F(MeasureFormatParserTest, ACurrencyTheLocaleHasNoSymbolForIsAWarningAndNoSymbol) {
    TestQuery query(&connection);  // current, without a cube of its own: the default cube applies
    query.SetBufferError(1);
    // "XYZ" has the form of a currency code but names no currency, and "US" is too short to be
    // one. Both take the same path: the code is kept as given and the symbol is present but empty,
    // not left out of the set.
    for (const char* code : {"XYZ", "US"}) {
        SCOPED_TRACE(code);
        cube->SetCurrencyCode(code);
        EXPECT_EQ(Set(parser().ParseFormat("$#0", 0)),
                  std::string("currencyCode='") + code + "' currencySymbol='' formatType='currencyFormat' useGrouping=false");
        // This has to stop the test on failure, since calling back() on an empty list is
        // undefined.
        ASSERT_FALSE(query.GetMessageRecords().empty());
        const OVRAQueryMessageRecord& warning = query.GetMessageRecords().back();
        EXPECT_EQ(warning.code, OVRAMsg::UNRESOLVED_NAME_CODE);
        EXPECT_EQ(warning.message.getNumber(), OVRAMsg::UnresolvedNameMsg);
        EXPECT_EQ(warning.severity, 0);
        EXPECT_STREQ(warning.operationName, "OVRAMeasureFormatParser::GetFallbackCurrencySymbol");
    }
    // Remembered: reading the text again reports nothing more.
    const size_t reported = query.GetMessageRecords().size();
    // The cube still has the code "US" and the locale is unchanged, so this text was already read
    // in the last pass of the loop. An equal message count shows that the symbol was not looked up
    // again.
    parser().ParseFormat("$#0", 0);
    EXPECT_EQ(query.GetMessageRecords().size(), reported);
}

TEST_F(MeasureFormatParserTest, ACurrencyMeasuresNumberFormatBecomesACurrencyInCurrencyMode) {
    // The mode is set before the first reading, because a remembered answer would not be worked
    // out again. The grouping of the number format survives the change to a currency, which adds
    // an empty symbol and no code.
    ConfigureCurrencyMode(OVRAStr::CurrencyModeCurrencyWord);
    EXPECT_EQ(Set(parser().ParseFormat("#,##0", 1)),
              "currencySymbol='' formatType='currencyFormat' groupDelimiter=',' useGrouping=true");
    // The flag is part of what the answer is remembered under.
    EXPECT_EQ(Set(parser().ParseFormat("#,##0", 0)), "formatType='numberFormat' groupDelimiter=',' useGrouping=true");
    // The currency mode applies to plain number formats only. A percentage stays what it is, even
    // for a currency measure.
    EXPECT_EQ(Set(parser().ParseFormat("Percent", 1)), "formatType='percentFormat'");
}

TEST_F(MeasureFormatParserTest, ACurrencyMeasuresNumberFormatStaysANumberInNumberMode) {
    ConfigureCurrencyMode(OVRAStr::CurrencyModeNumberWord);
    // In number mode the flag must lead to the very same set id. The next line checks the text as
    // well, since equal ids alone would also hold if both answers were wrong in the same way.
    EXPECT_EQ(parser().ParseFormat("#,##0", 1), parser().ParseFormat("#,##0", 0));
    EXPECT_EQ(Set(parser().ParseFormat("#,##0", 1)), "formatType='numberFormat' groupDelimiter=',' useGrouping=true");
}

TEST_F(MeasureFormatParserTest, ScaleSymbolsAreTheConnections) {
    // Scales are negative powers of ten, so -3 is thousands and -6 is millions, as in the formats
    // "#0K" and "M#,##0". Any other scale in the table, including the positive 3, gets an empty
    // symbol and not an error.
    const struct {
        int scale;
        const char* symbol;
    } cases[] = {{-3, "K"}, {-6, "M"}, {0, ""}, {-9, ""}, {3, ""}};
    for (const auto& c : cases) EXPECT_EQ(parser().DetermineScaleSymbol(c.scale), c.symbol) << c.scale;
}

// --- what answers are remembered under ---------------------------------------------------------------

TEST_F(MeasureFormatParserTest, ATextIsReadOncePerRunLocale) {
    // Each reading of an unreadable XML format string logs one line.
    const auto readings = [&] { return LoggedStartingWith("ERROR: Cannot parse format string 'junk'").size(); };
    // The log serves as the counter of real readings: the first call logs a line, and the second
    // is answered from memory and adds none. The empty set is remembered like any other answer.
    EXPECT_EQ(parser().ParseFormatXML("junk"), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(parser().ParseFormatXML("junk"), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(readings(), 1u);
    connection.SetPropRunLocale("de_DE");
    EXPECT_EQ(parser().ParseFormatXML("junk"), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(readings(), 2u);
    // Going back to the first locale must find the answer given there. The count stays at 2, which
    // shows that a change of locale adds answers and does not throw the earlier ones away.
    connection.SetPropRunLocale("en_US");
    parser().ParseFormatXML("junk");
    EXPECT_EQ(readings(), 2u);

    // Two locales may give two sets for one text; an equal set keeps its id.
    const uint32_t english = parser().ParseFormat("#,##0~2", 0);
    connection.SetPropRunLocale("de_DE");
    const uint32_t german = parser().ParseFormat("#,##0~2", 0);
    EXPECT_NE(english, german);
    // This locale is new for the text, so it is read afresh, yet the id is the one from en_US.
    // Both locales use "." and "," here, the resulting sets are equal, and equal sets share one
    // id.
    connection.SetPropRunLocale("en_GB");
    EXPECT_EQ(parser().ParseFormat("#,##0~2", 0), english);
}

TEST_F(MeasureFormatParserTest, EachLanguageRemembersItsOwnAnswer) {
    // The empty text means the general format to the named reader and nothing readable to the XML
    // reader. The first call is repeated last to show that the XML answer did not take its place.
    EXPECT_EQ(parser().ParseFormat("", 0), OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    EXPECT_EQ(parser().ParseFormatXML(""), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(parser().ParseFormat("", 0), OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);

    const uint32_t named = parser().ParseFormat("#,##0", 0);
    // The two languages differ in what they say about decimals: the pattern fixes none and gives
    // decimalSize=0, while the named format leaves the property out. Sharing one remembered answer
    // would lose that difference.
    const uint32_t pattern = parser().ParseFormatICUNumeric("#,##0");
    EXPECT_NE(named, pattern);
    EXPECT_EQ(Set(pattern), "decimalSize=0 formatType='numberFormat' groupDelimiter=',' useGrouping=true");
    EXPECT_EQ(parser().ParseFormat("#,##0", 0), named);

    // A currency pattern's code is kept apart from the pattern.
    const uint32_t dollars = parser().ParseFormatICUCurrency("¤0", "USD");
    // Pattern and code joined without a divider would give "¤0USD" in both calls, and the second
    // would be answered with the dollar set. The two pairs are chosen to collide in just that way.
    const uint32_t other = parser().ParseFormatICUCurrency("¤0U", "SD");
    EXPECT_NE(dollars, other);
    EXPECT_NE(Set(dollars).find("currencyCode='USD'"), std::string::npos) << Set(dollars);
    EXPECT_NE(Set(other).find("currencyCode='SD'"), std::string::npos) << Set(other);
}

// --- XML format strings -----------------------------------------------------------------------------

TEST_F(MeasureFormatParserTest, XmlFormatStringsBecomeTheirPropertySets) {
    // The name of the element inside FormatString becomes the format type, and its attributes
    // become the properties. In the escaped case, "&amp;amp;" is decoded once to "&amp;", which
    // the XML reader then takes as a plain "&". Where two format elements follow each other, the
    // type of the later one stands.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {R"(<FormatString><numberFormat decimalSize="2" useGrouping="true"/></FormatString>)",
         "decimalSize=2 formatType='numberFormat' useGrouping=true"},
        // Once escaped, as a request may carry it; the references are decoded one level only.
        {"&lt;FormatString&gt;&lt;currencyFormat currencySymbol=&quot;&amp;amp;&quot; "
         "currencyCode=&apos;EUR&apos;/&gt;&lt;/FormatString&gt;",
         "currencyCode='EUR' currencySymbol='&' formatType='currencyFormat'"},
        // Already XML: its own references stand for what the values hold.
        {R"(<FormatString><currencyFormat currencySymbol="&lt;&amp;&quot;"/></FormatString>)",
         "currencySymbol='<&\"' formatType='currencyFormat'"},
        {R"(<FormatString><numberFormat/><percentFormat decimalSize="1"/></FormatString>)",
         "decimalSize=1 formatType='percentFormat'"},
        {R"(<Cell><FormatString> text <!-- note --><dateFormat dateStyle="long"/> </FormatString></Cell>)",
         "dateStyle='long' formatType='dateFormat'"},
        // Not the rules' types: a value that does not read is left out, an undefined name kept as text.
        {R"(<FormatString><numberFormat useGrouping="yes" ownProperty="7"/></FormatString>)",
         "formatType='numberFormat' ownProperty='7'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Set(parser().ParseFormatXML(c.format)), c.expected);
    }
}

TEST_F(MeasureFormatParserTest, TheFormatCachesOwnFormatStringReadsBack) {
    cube->SetCurrencyCode("EUR");
    const uint32_t original = parser().ParseFormat("$#,##0~2", 0);
    // The round trip goes from the set's id to the id of its format string, from there to the text
    // in the string set, and then back through the XML reader. The cube has a currency so that the
    // code and symbol are carried through as well.
    const I18NString& text = connection.GetStringSet().GetString(connection.GetFormatCache().GetFormatStringId(original));
    const OVRAFormatCache::PropertySetPtr read = connection.GetFormatCache().GetPropertySet(parser().ParseFormatXML(text));
    ASSERT_TRUE(read);
    // Hidden properties are not written, and the text names its locale.
    OVRAFormat::FormatPropertyValueList expected = *connection.GetFormatCache().GetPropertySet(original);
    EXPECT_EQ(read->GetPropertyValue("xml:lang")->GetStringValue(), "en_US");
    // The locale is removed from a copy, so the set held by the format cache stays as it is for
    // others. After that the two lists must be equal as a whole.
    OVRAFormat::FormatPropertyValueList withoutLocale = *read;
    withoutLocale.RemovePropertyValue("xml:lang");
    EXPECT_TRUE(withoutLocale == expected) << text.toUtf8();
}

TEST_F(MeasureFormatParserTest, UnreadableXmlFormatStringsAreLoggedAndGiveTheEmptySet) {
    // One character beyond the limit is the shortest attribute name that must be refused.
    const std::string longName(OVRAMeasureFormatParser::MAX_PROPERTY_NAME_LENGTH + 1, 'a');
    // The cases cover text that is not XML, XML without a format element inside FormatString,
    // broken nesting, and escaped text that decodes to an unclosed element. The two document types
    // declare entities: one refers to a file, and the other nests them so that "&c;" would grow to
    // 10 x 10 x 10 = 1000 characters. Each must end in the empty set.
    const std::string cases[] = {
        "",
        "not xml",
        "<FormatString/>",
        "<FormatString>only text</FormatString>",
        "<Other><numberFormat/></Other>",
        "<FormatString><numberFormat></FormatString>",
        "&lt;FormatString&gt;",
        R"(<!DOCTYPE FormatString [<!ENTITY x SYSTEM "file:///etc/hostname">]>)"
        R"(<FormatString><numberFormat sign="&x;"/></FormatString>)",
        R"(<!DOCTYPE FormatString [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
        R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]><FormatString><numberFormat sign="&c;"/></FormatString>)",
        "<FormatString><numberFormat " + longName + "=\"1\"/></FormatString>",
    };
    for (const std::string& format : cases) {
        SCOPED_TRACE(format);
        // Clearing the log first means the single line counted below belongs to this case and not
        // to an earlier one.
        toolkit.sink->clear();
        EXPECT_EQ(parser().ParseFormatXML(format), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
        EXPECT_EQ(parser().ParseFormatXML(format), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
        const std::vector<std::string> errors = LoggedStartingWith("ERROR: Cannot parse format string '");
        ASSERT_EQ(errors.size(), 1u) << "logged once: the answer is remembered";
        // Longer text is cut in the log, so the exact line is compared only for text under the
        // bound. The expected line uses the same escaping function as the log.
        if (format.size() < OVRAFormat::FormattingService::MAX_LOGGED_LENGTH) {
            EXPECT_EQ(errors[0], "ERROR: Cannot parse format string '" +
                                     OVRAFormat::FormattingService::TextForLog(format).toUtf8() + "'");
        }
    }
}

TEST_F(MeasureFormatParserTest, TheLogShowsRequestTextShortAndOnOneLine) {
    // The text holds a carriage return, line feed, tab and another control character, followed by
    // enough filler to be cut. In the log each of them must appear as a written escape, and "<" as
    // well, while ">" stays readable.
    const std::string format = "<FormatString>\r\n<numberFormat\tx=\"1\"/>\x01" + std::string(1000, 'z');
    parser().ParseFormatXML(format);
    const std::vector<std::string> errors = LoggedStartingWith("ERROR: Cannot parse format string '");
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors[0];
    EXPECT_EQ(line.find_first_of("\r\n\t\x01"), std::string::npos) << line;
    EXPECT_NE(line.find("\\u003cFormatString>\\r\\n\\u003cnumberFormat\\tx=\"1\"/>\\u0001zzz"), std::string::npos) << line;
    EXPECT_NE(line.find("...'"), std::string::npos);
    // The bound applies to the text after escaping. The 3 is for the "..." mark, which is added on
    // top of the bound and not counted in it.
    EXPECT_LE(line.size(), std::string("ERROR: Cannot parse format string ''").size() +
                               OVRAFormat::FormattingService::MAX_LOGGED_LENGTH + 3);
}

TEST_F(MeasureFormatParserTest, ValuesOfAFormatStringReachTheLogAsOneBoundedEscapedEntryPerEvent) {
    // A value holding a line break, "<", "&" and 10,000 more characters (written as the
    // references a format string may hold), and a format string with a NUL, which does not read.
    const std::string tail(10000, 'x');
    // The attribute is named formatType and so replaces the type that the element name would give.
    // The references are decoded on reading, so the stored value holds a real line feed, "<" and
    // "&".
    const std::string readable =
        "<FormatString><numberFormat formatType=\"a&#10;b&lt;c&amp;d" + tail + "\"/></FormatString>";
    // The NUL is added as a one-character string because a literal appended as a C string would
    // end at it.
    const std::string unreadable =
        "<FormatString><numberFormat formatType=\"a\nb<c&d" + std::string(1, '\0') + tail + "\"/>";
    // What the log shows of an argument: its escapes, then its characters up to the bound, then the mark.
    const auto shown = [](const std::string& escaped) {
        // The filler makes up the rest of the bound, so `escaped` must not be longer than the
        // bound. Otherwise the unsigned subtraction would wrap to a huge length.
        return escaped + std::string(OVRAFormat::FormattingService::MAX_LOGGED_LENGTH - escaped.size(), 'x') + "...";
    };

    OVRAFormatCache& cache = connection.GetFormatCache();
    const uint32_t forged = parser().ParseFormatXML(readable);
    const uint32_t number = parser().ParseFormatICUNumeric("0.00");
    // The whole log is compared below, so anything written while the two sets were made has to go
    // first.
    toolkit.sink->clear();
    EXPECT_EQ(parser().ParseFormatXML(unreadable), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    // Adding the two sets makes the cache look at their types, and the unknown one is reported
    // with its value. The number set is an ordinary partner, so only one operand can cause the
    // message.
    cache.GetResultProperties({OVRAOperationIdentifier::EXPRESSION, OP_plus}, {forged, number});
    cache.DumpPropertySet(forged);

    const std::string value = shown(R"(a\nb\u003cc\u0026d)");
    // Comparing the complete list proves that there are exactly three entries in this order. The
    // dump has line breaks of its own layout, but the one inside the value appears only as a
    // written escape.
    EXPECT_EQ(toolkit.Logged(),
              (std::vector<std::string>{
                  "ERROR: Cannot parse format string '" +
                      shown(R"(\u003cFormatString>\u003cnumberFormat formatType="a\nb\u003cc\u0026d\u0000)") + "'",
                  "ERROR: Unknown format type '" + value + "'.",
                  "Property set id " + std::to_string(forged) + ":\nformatType = " + value + "\n"}));
}

// --- ICU-style patterns -------------------------------------------------------------------------------

TEST_F(MeasureFormatParserTest, NumberPatternsReadAsIcuReadsThem) {
    // A quoted percent sign is literal text, so "'%'0.0" stays a number. Indian grouping in
    // "#,##,##0.0" is reported simply as grouping, and a negative part in parentheses adds no sign
    // property, unlike in the KW7 reader.
    const struct {
        const char* pattern;
        const char* type;  // the format type word and the flags only the pattern decides
        bool scientific, grouping;
    } cases[] = {
        {"#,##0.00", "numberFormat", false, true}, {"0", "numberFormat", false, false},
        {"#,##0", "numberFormat", false, true},    {"0.###", "numberFormat", false, false},
        {"0.0%", "percentFormat", false, false},   {"#,##0%", "percentFormat", false, true},
        {"%0.00", "percentFormat", false, false},  {"0.###E0", "numberFormat", true, false},
        {"'%'0.0", "numberFormat", false, false},  {"#,##,##0.0", "numberFormat", false, true},
        {"#,##0.00;(#,##0.00)", "numberFormat", false, true},
    };
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "de_CH", "hi_IN"}) {
        connection.SetPropRunLocale(locale);
        const IcuSymbols icu = SymbolsOf(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.pattern);
            // The number of decimals is ICU's own answer for the same pattern. For "0.###" in
            // en_US that is 3, which gives decimalDelimiter='.' decimalSize=3
            // formatType='numberFormat'. A pattern without grouping has no useGrouping at all,
            // where a named format would say false.
            const int decimals = IcuMaximumFractionDigits(locale, c.pattern);
            std::string expected = decimals > 0 ? "decimalDelimiter='" + icu.decimal + "' " : "";
            expected += "decimalSize=" + std::to_string(decimals) + " formatType='" + c.type + "'";
            if (c.grouping) expected += " groupDelimiter='" + icu.grouping + "' useGrouping=true";
            if (c.scientific) expected += " useScientific=true";
            EXPECT_EQ(Set(parser().ParseFormatICUNumeric(c.pattern)), expected);
        }
    }
    connection.SetPropRunLocale("en_US");
    // These two answers are written out in full, so a mistake in how the loop builds its
    // expectations cannot hide one in the parser.
    EXPECT_EQ(Set(parser().ParseFormatICUNumeric("#,##0.00")),
              "decimalDelimiter='.' decimalSize=2 formatType='numberFormat' groupDelimiter=',' useGrouping=true");
    EXPECT_EQ(Set(parser().ParseFormatICUNumeric("0.0%")), "decimalDelimiter='.' decimalSize=1 formatType='percentFormat'");
}

TEST_F(MeasureFormatParserTest, CurrencyPatternsKeepTheirOwnDecimals) {
    // The pattern's digits decide, also where the currency usually has others (JPY 0, EUR 2, BHD 3).
    const struct {
        // The decimals are stated by hand for each row instead of being asked of ICU, because ICU
        // would adjust them to the currency. Some rows have no "¤": calling the currency reader is
        // enough to make the set a currency.
        const char* locale;
        const char* pattern;
        const char* code;
        int decimals;
    } cases[] = {
        {"en_US", "¤#,##0.00", "USD", 2}, {"en_US", "¤#,##0.00", "JPY", 2}, {"en_US", "¤#,##0.000", "JPY", 3},
        {"en_US", "¤#,##0", "EUR", 0},    {"de_DE", "#,##0.000 ¤", "EUR", 3}, {"en_US", "¤#,##0", "BHD", 0},
        {"en_US", "¤#,##0.00", "BHD", 2}, {"de_DE", "¤#,##0.00", "USD", 2}, {"ja_JP", "¤#,##0", "JPY", 0},
        {"fr_CH", "#,##0.00 ¤", "CHF", 2}, {"en_US", "#,##0.000", "JPY", 3}, {"de_DE", "0.0", "EUR", 1},
        {"en_US", "¤0.00;(¤0.00)", "GBP", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.pattern + " " + c.code);
        connection.SetPropRunLocale(c.locale);
        const IcuSymbols icu = SymbolsOf(c.locale);
        std::string expected = std::string("currencyCode='") + c.code + "' currencySymbol='" +
                               IcuCurrencySymbol(c.code, c.locale) + "' ";
        // Currency patterns take the monetary separator, whereas the number patterns above take
        // the plain one. A pattern without decimals has no delimiter at all.
        if (c.decimals > 0) expected += "decimalDelimiter='" + icu.monetary + "' ";
        expected += "decimalSize=" + std::to_string(c.decimals) + " formatType='currencyFormat'";
        // In a pattern the comma marks grouping in every locale, even where the locale itself
        // writes a comma for decimals, as de_DE does. The separator that is actually shown comes
        // from the locale.
        if (std::string(c.pattern).find(',') != std::string::npos)
            expected += " groupDelimiter='" + icu.grouping + "' useGrouping=true";
        EXPECT_EQ(Set(parser().ParseFormatICUCurrency(c.pattern, c.code)), expected);
    }
    connection.SetPropRunLocale("en_US");
    EXPECT_EQ(Set(parser().ParseFormatICUCurrency("¤#,##0.00", "JPY")),
              "currencyCode='JPY' currencySymbol='¥' decimalDelimiter='.' decimalSize=2 formatType='currencyFormat' "
              "groupDelimiter=',' useGrouping=true");
    EXPECT_EQ(Set(parser().ParseFormatICUCurrency("¤#,##0", "EUR")),
              "currencyCode='EUR' currencySymbol='€' decimalSize=0 formatType='currencyFormat' "
              "groupDelimiter=',' useGrouping=true");
}

TEST_F(MeasureFormatParserTest, EmptyOrUnreadablePatternsGiveTheEmptySet) {
    // The unreadable ones have a second decimal point, an empty negative part followed by a third
    // part, and a quote that is never closed. Both readers must refuse the same list.
    for (const char* pattern : {"", "0.0.0", "#,##0;;x", "0'"}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(parser().ParseFormatICUNumeric(pattern), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
        EXPECT_EQ(parser().ParseFormatICUCurrency(pattern, "EUR"), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    }
    // The pattern is readable, so it is the missing currency code alone that leads to the empty
    // set.
    EXPECT_EQ(parser().ParseFormatICUCurrency("¤0.00", ""), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
}

// --- misuse -------------------------------------------------------------------------------------------

TEST(MeasureFormatParser, WithoutAConnectionOrServiceEveryReaderIsTheInternalError) {
    TestConnection unconnected;  // a connection without a formatting service
    const struct {
        const char* operation;
        // A plain function pointer is enough because none of the lambdas captures anything. Their
        // inputs are all readable ones, so the error can only come from the missing connection or
        // service.
        void (*read)(OVRAMeasureFormatParser&);
    } cases[] = {
        {"OVRAMeasureFormatParser::ParseFormat", [](OVRAMeasureFormatParser& p) { p.ParseFormat("#0", 0); }},
        {"OVRAMeasureFormatParser::ParseFormatXML",
         [](OVRAMeasureFormatParser& p) { p.ParseFormatXML("<FormatString><numberFormat/></FormatString>"); }},
        {"OVRAMeasureFormatParser::ParseFormatICUNumeric", [](OVRAMeasureFormatParser& p) { p.ParseFormatICUNumeric("0"); }},
        {"OVRAMeasureFormatParser::ParseFormatICUCurrency",
         [](OVRAMeasureFormatParser& p) { p.ParseFormatICUCurrency("¤0", "EUR"); }},
        {"OVRAMeasureFormatParser::ParseFormatKW7", [](OVRAMeasureFormatParser& p) { p.ParseFormatKW7("#0.00"); }},
    };
    // The casts give both entries the same pointer type, without which the list could not be
    // deduced.
    for (OVRAConnection* connection : {static_cast<OVRAConnection*>(nullptr), static_cast<OVRAConnection*>(&unconnected)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + (connection ? " without a service" : " without a connection"));
            // Each case gets a new parser, so nothing set up for one reader or connection can
            // carry over to the next.
            OVRAMeasureFormatParser parser;
            parser.SetConnection(connection);
            try {
                c.read(parser);
                // Reached only if the reader returned normally. Without this line a reader that
                // raised nothing would pass unnoticed.
                ADD_FAILURE() << "nothing was raised";
            } catch (const BRNThrowable& e) {
                EXPECT_EQ(e.getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
                ASSERT_FALSE(e.getBackTrace().empty());
                // The front entry of the back trace must name the reader that was called, so a
                // caller sees which operation was misused. The list is checked for being empty
                // first, since front() needs an entry.
                EXPECT_EQ(e.getBackTrace().front().operation, c.operation);
            }
        }
    }
}

}  // namespace
