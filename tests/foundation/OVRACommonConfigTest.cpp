// Provider configuration read by provider name (texts, booleans, integers and the keyed
// lookup) and the user locale read from a request document.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unicode/locid.h>

#include "dom/BRNIDOM.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"
#include "util/VOSKI18Nres.h"

namespace {

// Element and attribute names come from the string resources, so the XML built below follows any
// change of those texts.
std::string word(uint32_t id) {
    return VOSKI18Nres::getString(id).toUtf8();
}

//! A parameter element with a name and, unless `value` is null, a value.
std::string parameter(const std::string& name, const char* value, const std::string& body = "") {
    // Name, value and body go in unescaped, so callers must pass text that is already valid inside
    // XML.
    std::string xml = "<" + word(OVRAStr::ParameterElement) + " " + word(OVRAStr::ParameterNameAttr) + "=\"" + name + "\"";
    // Null leaves the attribute out, while "" writes an empty one; the tests rely on both forms.
    if (value) xml += " " + word(OVRAStr::ValueAttr) + "=\"" + value + "\"";
    // The body is raw XML and is placed inside the element. Without one the element closes itself.
    return body.empty() ? xml + "/>" : xml + ">" + body + "</" + word(OVRAStr::ParameterElement) + ">";
}

//! Installs a host configuration for the test's life and removes it after.
class Configuration : public ::testing::Test {
protected:
    // Two providers share the parameter name "Text", so a lookup that ignored the provider name
    // would give the wrong text for one of them.
    void SetUp() override {
        // The entries are laid out as traps: an element of another name, an entry without the
        // match attribute, and two entries equal but for letter case, whose order decides which
        // one is found.
        const std::string keyed = "<" + word(OVRAStr::ParameterElement) + " locale=\"de_DE\" path=\"german.xml\"/>" +
                                  "<Other locale=\"fr\" path=\"not an entry\"/>" +
                                  "<" + word(OVRAStr::ParameterElement) + " path=\"no match attribute\"/>" +
                                  "<" + word(OVRAStr::ParameterElement) + " locale=\"fr_FR\" path=\"french.xml\"/>" +
                                  "<" + word(OVRAStr::ParameterElement) + " locale=\"FR_fr\" path=\"second french\"/>" +
                                  "<" + word(OVRAStr::ParameterElement) + " locale=\"title\" path=\"dotted i\"/>";
        // Depth matters here: "Grouped" lies one element below the provider's own children and is
        // found, while "TooDeep" lies two below and is not.
        const std::string xml = "<Configuration><ProviderDetails name=\"Sales\">" + parameter("Text", "some words") +
                                parameter("NoValue", nullptr) + parameter("Rules", "", keyed) +
                                "<Group>" + parameter("Grouped", "two levels down") + "<Deeper>" +
                                parameter("TooDeep", "three levels down") + "</Deeper></Group>" +
                                "</ProviderDetails><ProviderDetails name=\"Other\">" + parameter("Text", "other") +
                                "</ProviderDetails></Configuration>";
        install(xml);
    }
    // The configuration is set for the whole process, so it is taken out even after tests that
    // replaced it or already removed it.
    void TearDown() override { HXWDispatcher::SetConfiguration(nullptr); }

    // ASSERT_TRUE leaves only this function, so after a parse error the caller goes on with
    // whatever configuration was set before. In SetUp the fatal failure keeps the test body from
    // running.
    static void install(const std::string& xml) {
        I18NString error;
        auto configuration = HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), &error);
        ASSERT_TRUE(configuration) << error.toUtf8();
        // Ownership passes to the dispatcher, and the local pointer must not be used afterwards.
        HXWDispatcher::SetConfiguration(std::move(configuration));
    }

    // Keeps three outcomes apart: "<missing>" when the lookup returns 0, "" for a parameter
    // without a value, and "untouched" if a lookup claimed success without writing the text.
    static std::string text(const char* provider, const char* name) {
        I18NString value("untouched");
        if (!OVRACommon::GetConfigParameter(provider, name, value)) return "<missing>";
        return value.toUtf8();
    }
};

}  // namespace

TEST_F(Configuration, TextsByProviderAndName) {
    EXPECT_EQ(text("Sales", "Text"), "some words");
    EXPECT_EQ(text("Other", "Text"), "other");
    EXPECT_EQ(text("Sales", "NoValue"), "") << "an absent value is the empty text";
    EXPECT_EQ(text("Sales", "Grouped"), "two levels down");
    EXPECT_EQ(text("Sales", "TooDeep"), "<missing>");
    EXPECT_EQ(text("Sales", "text"), "<missing>") << "parameter names keep their letter case";
    EXPECT_EQ(text("Nobody", "Text"), "<missing>");

    // Without a configuration each lookup behaves as for an unknown name: it returns 0 and leaves
    // the caller's text alone.
    I18NString value("untouched");
    HXWDispatcher::SetConfiguration(nullptr);
    EXPECT_EQ(OVRACommon::GetConfigParameter("Sales", "Text", value), 0);
    EXPECT_EQ(value, "untouched");
    // The value "some words" has no leading digits and would read as 0, like "abc42" in the table
    // below, so -1 shows that nothing was found.
    EXPECT_EQ(OVRACommon::GetConfigInt("Sales", "Text"), -1);
    // The fallback 1 comes back because nothing is found; with the configuration in place this
    // text would read as 0.
    EXPECT_EQ(OVRACommon::GetConfigBooleanWithDefault("Sales", "Text", 1), 1);
}

// Each row gets a configuration of its own with at most one parameter, and the integer,
// whole-number and boolean readings are all applied to the same text.
TEST_F(Configuration, TypedReadings) {
    struct Case {
        const char* value;  //!< null: the parameter is missing
        int integer;
        int boolean;
        std::optional<int> whole;  //!< what the whole-number reading gives; none: the text is not one
    };
    // The table keeps plain pointers into this string and the next one, so both must live as long
    // as the rows do.
    const std::string trueText = word(OVRAStr::TrueText);
    const std::string upperTrue = [&] {
        std::string s = trueText;
        // The cast matters because toupper is undefined for negative values, which a plain char
        // may hold.
        for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return s;
    }();
    const std::optional<int> none;
    // The integer reading takes the leading number, gives 0 when there is none and stops at the
    // limits of int: "30.9" gives 30 and "2147483648" gives INT_MAX. The whole-number reading
    // accepts blanks around the number but nothing else, and refuses a number out of range, so
    // "\t+8 " gives 8 while "4 2" and "2147483648" give nothing.
    const Case cases[] = {
        {nullptr, -1, 0, none},
        {trueText.c_str(), 0, 1, none},
        {upperTrue.c_str(), 0, 0, none},  // only the exact true text is true
        {"", 0, 0, none},
        {"42", 42, 0, 42},
        {"42abc", 42, 0, none},
        {"abc42", 0, 0, none},
        {"  -17", -17, 0, -17},
        {"\t+8 ", 8, 0, 8},
        {"- 5", 0, 0, none},
        {"--5", 0, 0, none},
        {"007", 7, 0, 7},
        {"2147483647", INT_MAX, 0, INT_MAX},
        {"2147483648", INT_MAX, 0, none},
        {"99999999999999999999999", INT_MAX, 0, none},
        {"-2147483648", INT_MIN, 0, INT_MIN},
        {"-99999999999", INT_MIN, 0, none},
        {"30.9", 30, 0, none},
        {"1e9", 1, 0, none},
        {"4 2", 4, 0, none},
        {"+", 0, 0, none},
        {"\xE2\x88\x9E", 0, 0, none},  // the infinity sign
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<missing>");
        std::string xml = "<Configuration><ProviderDetails name=\"P\">";
        // A null row writes no parameter at all. Passing null on to parameter() would instead
        // write one without a value, which counts as present.
        if (c.value) xml += parameter("Key", c.value);
        install(xml + "</ProviderDetails></Configuration>");
        EXPECT_EQ(OVRACommon::GetConfigInt("P", "Key"), c.integer);
        // No row yields 12345, so finding it afterwards proves that the reading did not write.
        int whole = 12345;
        const int found = OVRACommon::GetConfigWholeInt("P", "Key", whole);
        EXPECT_EQ(found, c.whole ? 1 : 0);
        EXPECT_EQ(whole, c.whole.value_or(12345)) << "unchanged when the text is not a whole number";
        EXPECT_EQ(OVRACommon::GetConfigBooleanParameter("P", "Key"), c.boolean);
        // Both fallbacks are tried because the fallback counts only for a missing parameter: "42"
        // is present but not the true text, so it gives 0 even with fallback 1.
        for (int fallback : {0, 1})
            EXPECT_EQ(OVRACommon::GetConfigBooleanWithDefault("P", "Key", fallback), c.value ? c.boolean : fallback);
    }
}

// Letter case is ignored only in the value of the match attribute; the last check shows that the
// parameter name must still match exactly.
TEST_F(Configuration, KeyedLookupIgnoresLetterCase) {
    // The whole attribute is compared, not its start: "fr" begins "fr_FR" and still finds nothing.
    const struct {
        const char* match;
        const char* value;  //!< null: not found
    } cases[] = {
        {"de_DE", "german.xml"},
        {"DE_de", "german.xml"},
        {"fr_fr", "french.xml"},  // the first equal entry wins
        {"fr", nullptr},          // only ParameterElement children are entries
        {"it_IT", nullptr},
        {"TITLE", "dotted i"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        // A fresh text for each row, so that a failed lookup cannot pass with the result of the
        // row before.
        I18NString value("untouched");
        const int found = OVRACommon::GetConfigParameter("Sales", "Rules", "locale", "path", c.match, value);
        EXPECT_EQ(found, c.value ? 1 : 0);
        EXPECT_EQ(value, c.value ? c.value : "untouched");
    }
    I18NString value;
    EXPECT_EQ(OVRACommon::GetConfigParameter("Sales", "rules", "locale", "path", "de_DE", value), 0)
        << "the parameter name is matched exactly";
}

// The overloads taking a connection must answer as those taking the name "Sales" do, for plain and
// keyed lookups and for typed readings.
TEST_F(Configuration, ConnectionsReadUnderTheirProviderName) {
    TestConnection sales("Sales");
    I18NString value;
    EXPECT_EQ(OVRACommon::GetConfigParameter(&sales, "Text", value), 1);
    EXPECT_EQ(value, "some words");
    EXPECT_EQ(OVRACommon::GetConfigParameter(&sales, "Rules", "locale", "path", "DE_DE", value), 1);
    EXPECT_EQ(value, "german.xml");
    EXPECT_EQ(OVRACommon::GetConfigInt(&sales, "Missing"), -1);
    // The parameter exists but "some words" is not the true text, hence 0.
    EXPECT_EQ(OVRACommon::GetConfigBoolean(&sales, "Text"), 0);
    EXPECT_EQ(OVRACommon::GetConfigBooleanWithDefault(&sales, "Missing", 1), 1);

    // A null connection is an error of the caller and raises, unlike an unknown provider name,
    // which only returns 0. The typed pointer selects the connection overloads.
    OVRAConnection* none = nullptr;
    EXPECT_EQ(RaisedBy([&] { OVRACommon::GetConfigParameter(none, "Text", value); }).code, OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(RaisedBy([&] { OVRACommon::GetConfigParameter(none, "Rules", "locale", "path", "de", value); }).code,
              OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(RaisedBy([&] { OVRACommon::GetConfigInt(none, "Text"); }).code, OVRAMsg::INTERNAL_ERROR_CODE);
}

TEST_F(Configuration, KeyedLookupDoesNotDependOnTheProcessLocale) {
    // Under Turkish rules "i" upper-cases to a dotted capital and would no longer match "I".
    const icu::Locale saved = icu::Locale::getDefault();
    // ICU functions do nothing when handed a status that already holds a failure, so it must start
    // as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    I18NString value;
    const int found = OVRACommon::GetConfigParameter("Sales", "Rules", "locale", "path", "TITLE", value);
    // The default locale belongs to the whole process, so it is restored before the results are
    // checked.
    icu::Locale::setDefault(saved, status);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(value, "dotted i");
}

// Eight threads run 500 rounds each of plain, keyed and integer lookups against one configuration
// that does not change meanwhile.
TEST_F(Configuration, LookupsFromManyThreads) {
    std::vector<std::thread> threads;
    // One counter per thread makes plain integers enough. The vector has its full size from the
    // start, because growing it would invalidate the references the threads hold.
    std::vector<int> faults(8, 0);
    for (int& fault : faults) {
        // The capture refers to the vector's element and not to the loop variable, so it stays
        // valid after the loop moves on.
        threads.emplace_back([&fault] {
            for (int i = 0; i < 500; ++i) {
                I18NString value;
                if (!OVRACommon::GetConfigParameter("Sales", "Text", value) || value != "some words") ++fault;
                if (!OVRACommon::GetConfigParameter("Sales", "Rules", "locale", "path", "DE_DE", value)) ++fault;
                if (OVRACommon::GetConfigInt("Other", "Missing") != -1) ++fault;
            }
        });
    }
    // Joining comes before the counters are read and before TearDown removes the configuration the
    // threads use.
    for (auto& thread : threads) thread.join();
    for (int fault : faults) EXPECT_EQ(fault, 0);
}

namespace {

//! The user locale of a request whose locale container holds `children`.
I18NString readLocale(const std::string& children, const std::string& ns = word(OVRAStr::LocaleNamespace)) {
    // The prefix x is bound here to the given namespace, so the children must use the same prefix,
    // as localeChild does.
    const std::string xml = "<Request><Body><x:" + word(OVRAStr::LocaleContainerElement) + " xmlns:x=\"" + ns + "\">" +
                            children + "</x:" + word(OVRAStr::LocaleContainerElement) + "></Body><Inner/></Request>";
    BRNIDOM_Parser parser;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(parser.parse(xml.data(), xml.size())) << parser.getErrorText().toUtf8();
    BRNIDOM_Document document = parser.getDocument();
    // Any node of the request will do: start from one that is not the container's ancestor.
    BRNIDOM_Node node = BRNIDOM_Helper::findFirstElement(document, "Inner");
    // This text comes back when no locale is found, which shows that ReadUserLocale leaves its
    // argument alone.
    I18NString locale("unchanged");
    OVRACommon::ReadUserLocale(node, locale);
    return locale;
}

// The result parses only inside the container of readLocale, which declares the prefix. The value
// attribute has no prefix and so is in no namespace.
std::string localeChild(uint32_t id, const char* value) {
    return "<x:" + word(id) + " " + word(OVRAStr::ValueAttr) + "=\"" + value + "\"/>";
}

}  // namespace

// The general locale stands first in the document and the user locale still wins, so the choice
// goes by element and not by position. Alone, the general one is used.
TEST(RequestLocale, ReadsTheUserLocaleFirst) {
    EXPECT_EQ(readLocale(localeChild(OVRAStr::LocaleElement, "fr_FR") + localeChild(OVRAStr::UserLocaleElement, "de_DE")),
              "de_DE");
    EXPECT_EQ(readLocale(localeChild(OVRAStr::LocaleElement, "fr_FR")), "fr_FR");
    EXPECT_EQ(readLocale(""), "unchanged");
    EXPECT_EQ(readLocale(localeChild(OVRAStr::UserLocaleElement, "de_DE"), "urn:another"), "unchanged")
        << "a container of another namespace is not the locale container";
}

// Here the container is the root element and its namespace is the default one, so it must be
// recognised by namespace and not by a prefix. In the DOM standard a document node has no owner
// document, which makes starting from it a case of its own.
TEST(RequestLocale, ReadsFromTheDocumentNodeToo) {
    const std::string xml = "<" + word(OVRAStr::LocaleContainerElement) + " xmlns=\"" +
                            word(OVRAStr::LocaleNamespace) + "\"><" + word(OVRAStr::UserLocaleElement) + " " +
                            word(OVRAStr::ValueAttr) + "=\"it\"/></" + word(OVRAStr::LocaleContainerElement) + ">";
    BRNIDOM_Parser parser;
    ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
    BRNIDOM_Node document = parser.getDocument();
    I18NString locale;
    OVRACommon::ReadUserLocale(document, locale);
    EXPECT_EQ(locale, "it");
}
