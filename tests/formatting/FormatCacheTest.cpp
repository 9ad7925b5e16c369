// The format property-set cache of a connection: the three sets every connection starts
// with, one id per distinct set, sets laid over others, the format descriptions handed to
// the host (compared as text, and parsed back as the host parses them) and the dumps of
// sets in the formatting log.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "formatting/FormattingFixture.h"
#include "foundation/OVRAResult.h"

namespace {

using namespace formattest;

// Checks which id a property set gets, what text it turns into and what lands in the log, working
// on the cache of a live connection through Cache(). Sets go in with AddPropertySet,
// RoundedPropertySet or ModifyPropertySet, and the ids that come back are the handles for
// Describe, Description and the dumps. Ids are handed out in sequence after the three starting
// sets, so the first new set of a test gets 4. Several tests lean on that: they register one fresh
// set and look at its number to see whether earlier calls used up an id.
class FormatCacheTest : public ConnectedTest {
protected:
    //! The format description of a set in the connection's run locale.
    std::string Description(uint32_t id) {
        // GetFormatStringId answers an id in the connection's string set, not the text, so a
        // second lookup is needed. A set without a description comes out as the empty string,
        // which is how the tests below recognise that case.
        return connection.GetStringSet().GetString(Cache().GetFormatStringId(id)).toUtf8();
    }
};

TEST_F(FormatCacheTest, EveryConnectionStartsWithTheEmptyConstantAndGeneralSets) {
    EXPECT_EQ(Describe(Cache(), OVRAFormatCache::EMPTY_PROPERTY_SET_ID), "");
    EXPECT_EQ(Describe(Cache(), OVRAFormatCache::QUERY_CONSTANT_PROPERTY_SET_ID), "formatType=constantFormat");
    EXPECT_EQ(Describe(Cache(), OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID),
              "decimalSize=0 formatType=numberFormat useGrouping=false");
    EXPECT_EQ(Describe(Cache(), OVRAFormatCache::NO_CACHE_ID), "<none>");
    // Ids 1 to 3 are taken at the start; 4 is the next free one and must not resolve yet.
    EXPECT_EQ(Describe(Cache(), 4), "<none>");
    // The general set holds a number, a boolean and a text, not three texts.
    SetPtr general = Cache().GetPropertySet(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    // Describe prints the number 0 and the text "0" alike, so the kinds have to be asked for
    // separately.
    EXPECT_EQ(general->GetPropertyValue("decimalSize")->GetPropertyType(), NUMBER_VALUE);
    EXPECT_EQ(general->GetPropertyValue("useGrouping")->GetPropertyType(), BOOLEAN_VALUE);

    // A pooled connection that connects again finds the same three sets and ids.
    const uint32_t next = Cache().AddPropertySet(Set({Text("onlyHere", "x")}));
    // Initializing again must neither drop sets nor register the starting ones twice, because ids
    // already handed out stay in use.
    Cache().Initialize(&connection);
    EXPECT_EQ(Describe(Cache(), OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID),
              "decimalSize=0 formatType=numberFormat useGrouping=false");
    // The first extra set got 4, so this one must get 5. A numbering that started over would
    // answer 4 again, and a second registration of the starting sets would push it further.
    EXPECT_EQ(Cache().AddPropertySet(Set({Text("another", "y")})), next + 1);
}

TEST_F(FormatCacheTest, EqualSetsShareOneIdAndAnyDifferenceInKindMakesANewOne) {
    const uint32_t general = OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID;
    // The same three values as the general set, built by hand, must lead back to id 3 and use up
    // no new id.
    EXPECT_EQ(Cache().AddPropertySet(
                  Set({Num("decimalSize", 0), Bool("useGrouping", 0), Text("formatType", "numberFormat")})),
              general);
    // decimalSize is the text "0" here instead of the number 0. The kind is part of a value's
    // identity, so this is a new set.
    const uint32_t textDecimals =
        Cache().AddPropertySet(Set({Text("decimalSize", "0"), Bool("useGrouping", 0), Text("formatType", "numberFormat")}));
    EXPECT_EQ(textDecimals, 4u);
    // Getting 5 also shows that the two calls before it consumed a single id between them.
    EXPECT_EQ(Cache().AddPropertySet(Set({Num("decimalSize", 2)})), 5u);
    EXPECT_EQ(Cache().AddPropertySet(Set({Text("decimalSize", "0"), Bool("useGrouping", 0),
                                          Text("formatType", "numberFormat")})),
              textDecimals);
    // A set without values equals the empty set every connection starts with. A null pointer is
    // something else and raises an internal error naming the operation.
    EXPECT_EQ(Cache().AddPropertySet(Set({})), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    EXPECT_EQ(InternalErrorOf([&] { Cache().AddPropertySet(nullptr); }), "OVRAFormatCache::AddPropertySet");
}

TEST_F(FormatCacheTest, SetsAreFoundByTheirContent) {
    struct Case {
        const char* what;
        SetPtr first;
        SetPtr second;
        // Whether registering the second set must answer the id of the first.
        bool sameId;
    };
    // All rows go into the same cache, so they use different values to keep one row's sets from
    // matching another's. The first row matters for any hashing of numbers: 0.0 and -0.0 differ in
    // their bits but compare equal, so they must land on the same id. The NaN row is the reverse:
    // identical content that never compares equal, so it gets a new id each time.
    const Case cases[] = {
        {"0 and -0 are equal numbers", Set({Num("scale", 0.0), Text("unitOfMeasure", "kg")}),
         Set({Num("scale", -0.0), Text("unitOfMeasure", "kg")}), true},
        {"the order values are added in does not matter", Set({Num("scale", 3), Bool("useGrouping", 1)}),
         Set({Bool("useGrouping", 1), Num("scale", 3)}), true},
        {"the same value under another name", Set({Num("scale", 4)}), Set({Num("percentScale", 4)}), false},
        {"a number and its text", Set({Num("scale", 1)}), Set({Text("scale", "1")}), false},
        {"two true booleans of other integers", Set({Bool("useGrouping", 1)}), Set({Bool("useGrouping", 5)}), false},
        {"one value more", Set({Num("scale", 6)}), Set({Num("scale", 6), Text("unitOfMeasure", "m")}), false},
        {"NaN equals nothing, not even itself", Set({Num("scale", std::nan(""))}), Set({Num("scale", std::nan(""))}),
         false},
    };
    for (const Case& c : cases) {
        const uint32_t first = Cache().AddPropertySet(c.first);
        EXPECT_EQ(Cache().AddPropertySet(c.second) == first, c.sameId) << c.what;
    }

    // Many distinct sets keep their ids, and each is found again among all the others.
    LoggerOff();
    // Integer division pairs up with the i % 10 used for decimalSize: 1234 gives symbol "123" and
    // 4 decimals. The pair is unique for each i, while ten sets share each symbol and 300 share
    // each number, so matching on one value alone would find the wrong set.
    const auto Symbol = [](int i) { return std::to_string(i / 10); };
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3000; ++i)
        ids.push_back(
            Cache().AddPropertySet(Set({Num("decimalSize", i % 10), Text("currencySymbol", Symbol(i).c_str())})));
    // Consecutive ids mean that no set was mistaken for an earlier one.
    for (size_t i = 1; i < ids.size(); ++i) ASSERT_EQ(ids[i], ids[i - 1] + 1) << "every set is new";
    // The second pass adds the two values in the opposite order, so the lookup has to work by
    // content and not by the order of insertion.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(Cache().AddPropertySet(Set({Text("currencySymbol", Symbol(i).c_str()), Num("decimalSize", i % 10)})),
                  ids[i]);
}

TEST_F(FormatCacheTest, TheSetOfARoundedValueIsMadeOncePerSetAndDigits) {
    const uint32_t general = OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID;
    // Rounding lays decimalSize over the base set: 0 becomes 2 and the other two values are
    // carried over.
    const uint32_t twoDecimals = Cache().RoundedPropertySet(general, 2);
    EXPECT_EQ(Describe(Cache(), twoDecimals), "decimalSize=2 formatType=numberFormat useGrouping=false");
    EXPECT_EQ(Cache().RoundedPropertySet(general, 2), twoDecimals);
    EXPECT_EQ(Cache().AddPropertySet(Set({Text("fresh", "set")})), twoDecimals + 1) << "asking again registers nothing";
    // Zero digits produce a set equal to the base, so its own id 3 comes back and not a copy under
    // a new one.
    EXPECT_EQ(Cache().RoundedPropertySet(general, 0), general) << "the general set already shows no decimals";
    // A set without decimals gets them; the set itself stays as it was.
    const uint32_t constant = OVRAFormatCache::QUERY_CONSTANT_PROPERTY_SET_ID;
    EXPECT_EQ(Describe(Cache(), Cache().RoundedPropertySet(constant, 1)), "decimalSize=1 formatType=constantFormat");
    EXPECT_EQ(Describe(Cache(), constant), "formatType=constantFormat");
    // An id that was never registered has no base set to derive from, which counts as an internal
    // error.
    EXPECT_EQ(InternalErrorOf([&] { Cache().RoundedPropertySet(99, 1); }), "OVRAFormatCache::RoundedPropertySet");
}

TEST_F(FormatCacheTest, ModifyingLaysASetOverAnotherOnce) {
    const uint32_t general = OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID;
    const uint32_t twoDecimals = Cache().ModifyPropertySet(general, Set({Num("decimalSize", 2)}));
    EXPECT_EQ(Describe(Cache(), twoDecimals), "decimalSize=2 formatType=numberFormat useGrouping=false");
    // The base must be left untouched, since equal sets share an id and a change in place would
    // alter the format of everything that holds id 3.
    EXPECT_EQ(Describe(Cache(), general), "decimalSize=0 formatType=numberFormat useGrouping=false");
    // The modification itself was registered first (4), the derived set after it (5).
    EXPECT_EQ(twoDecimals, 5u);
    // The modification is a newly built set object, so the repeat is recognised by content and not
    // by pointer.
    EXPECT_EQ(Cache().ModifyPropertySet(general, Set({Num("decimalSize", 2)})), twoDecimals);
    EXPECT_EQ(Cache().AddPropertySet(Set({Text("fresh", "set")})), 6u) << "asking again registers nothing";

    // unitOfMeasure is missing from the general set, so it is inserted beside the three existing
    // values, where decimalSize above was replaced.
    const uint32_t added = Cache().ModifyPropertySet(general, Set({Text("unitOfMeasure", "kg")}));
    EXPECT_EQ(Describe(Cache(), added), "decimalSize=0 formatType=numberFormat unitOfMeasure=kg useGrouping=false");

    // Both bad inputs, a null modification and an unknown base id, raise under the same operation
    // name.
    EXPECT_EQ(InternalErrorOf([&] { Cache().ModifyPropertySet(general, nullptr); }),
              "OVRAFormatCache::ModifyPropertySet");
    EXPECT_EQ(InternalErrorOf([&] { Cache().ModifyPropertySet(99, Set({Num("decimalSize", 1)})); }),
              "OVRAFormatCache::ModifyPropertySet");
}

TEST_F(FormatCacheTest, FormatDescriptionsNameTheTypeAndCarryTheVisiblePropertiesAndTheLocale) {
    // The format type becomes the element name, the other values become attributes in name order,
    // and the locale comes last.
    EXPECT_EQ(Description(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID),
              R"(<FormatString><numberFormat decimalSize="0" useGrouping="false" xml:lang="en_US"/></FormatString>)");
    // Constants are shown as numbers; the hidden format type is no attribute.
    EXPECT_EQ(Description(OVRAFormatCache::QUERY_CONSTANT_PROPERTY_SET_ID),
              R"(<FormatString><numberFormat xml:lang="en_US"/></FormatString>)");
    // unitOfMeasure is set but absent from the expected text, while a property without a
    // definition is carried along. The fraction in 2.5 must survive, though decimalSize is usually
    // whole.
    const uint32_t currency = Cache().AddPropertySet(Set({Text("formatType", "currencyFormat"), Num("decimalSize", 2.5),
                                                          Text("currencySymbol", "$"), Text("unitOfMeasure", "USD"),
                                                          Text("undefinedByTheRules", "kept")}));
    EXPECT_EQ(Description(currency), R"(<FormatString><currencyFormat currencySymbol="$" decimalSize="2.5" )"
                                     R"(undefinedByTheRules="kept" xml:lang="en_US"/></FormatString>)");
    // No set, an unknown set, a set without a format type: no description.
    EXPECT_EQ(Description(OVRAFormatCache::NO_CACHE_ID), "");
    EXPECT_EQ(Description(99), "");
    EXPECT_EQ(Description(OVRAFormatCache::EMPTY_PROPERTY_SET_ID), "");
    EXPECT_EQ(Description(Cache().AddPropertySet(Set({Num("decimalSize", 1)}))), "");
}

TEST_F(FormatCacheTest, EachRunLocaleHasItsOwnDescription) {
    const uint32_t general = OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID;
    // The run locale is written into the text as xml:lang, so a description stored per set id
    // alone would be wrong after a change of locale.
    const uint32_t english = Cache().GetFormatStringId(general);
    connection.SetPropRunLocale("de_DE");
    const uint32_t german = Cache().GetFormatStringId(general);
    EXPECT_NE(german, english);
    EXPECT_EQ(Description(general),
              R"(<FormatString><numberFormat decimalSize="0" useGrouping="false" xml:lang="de_DE"/></FormatString>)");
    connection.SetPropRunLocale("en_US");
    // Switching back must find the first English string again instead of adding another copy.
    EXPECT_EQ(Cache().GetFormatStringId(general), english);
}

TEST_F(FormatCacheTest, DescriptionsAreWellFormedWhateverTheValuesHold) {
    // Holds the five characters XML reserves for markup, then a tab, a line feed and a carriage
    // return.
    const std::string tricky = "a\"b<c>&d'e\tf\ng\rh";
    // Some names cannot be attributes: one has a space, one starts with a digit, and the others
    // are namespace declarations or use an undeclared prefix. They are left out and the rest of
    // the description stands. Literals such as "\x9F" "e" are split because a hex escape would
    // otherwise swallow the following letter.
    const uint32_t id = Cache().AddPropertySet(Set({
        Text("formatType", "currencyFormat"),
        Text("currencySymbol", tricky.c_str()),
        Text("bad name", "dropped"),
        Text("1digit", "dropped"),
        Text("xmlns", "dropped"),
        Text("xmlns:evil", "dropped"),
        Text("p:q", "dropped"),
        Text("gr\xC3\xB6\xC3\x9F" "e", "non-ASCII names are names"),
        Text("control", "a\x01" "b"),
    }));
    const std::string description = Description(id);
    // The tab and line breaks are written as character references because a parser turns the raw
    // characters in an attribute into spaces. Character 1 is not allowed in XML 1.0 even as a
    // reference, so it is replaced by U+FFFD.
    EXPECT_EQ(description,
              "<FormatString><currencyFormat control=\"a\xEF\xBF\xBD" "b\" "
              "currencySymbol=\"a&quot;b&lt;c&gt;&amp;d&apos;e&#9;f&#10;g&#13;h\" "
              "gr\xC3\xB6\xC3\x9F" "e=\"non-ASCII names are names\" xml:lang=\"en_US\"/></FormatString>");

    // The host reads back exactly the values the set holds.
    BRNIDOM_Parser parser;
    ASSERT_NE(parser.parse(description.data(), description.size()), 0) << parser.getErrorText().toUtf8();
    BRNIDOM_Element inner = BRNIDOM_Helper::findFirstElement(parser.getDocument(), "currencyFormat");
    ASSERT_FALSE(inner.isNull());
    // Unlike the comparison of texts above, this checks the round trip: after parsing, the escapes
    // are gone and the original value is back.
    EXPECT_EQ(inner.getAttribute("currencySymbol").toUtf8(), tricky);
    EXPECT_EQ(inner.getAttribute("xml:lang").toUtf8(), "en_US");

    // A format type that cannot name an element gives no description at all.
    EXPECT_EQ(Description(Cache().AddPropertySet(Set({Text("formatType", "x\"/><injected a=\"")}))), "");
    // A format type that is a number is treated as an internal error, whereas the unusable text
    // above just yields no description.
    EXPECT_EQ(InternalErrorOf([&] { Cache().GetFormatStringId(Cache().AddPropertySet(Set({Num("formatType", 4)}))); }),
              "OVRAFormatCache::GetFormatStringId");
}

TEST_F(FormatCacheTest, NewSetsAreDumpedToTheLogOnlyWhileItIsOn) {
    const uint32_t id = Cache().AddPropertySet(
        Set({Text("formatType", "percentFormat"), Num("percentScale", 0.5), Bool("useGrouping", 1)}));
    // Registering a new set writes one entry, with a line per value in name order and booleans as
    // words.
    EXPECT_EQ(Logged(), std::vector<std::string>{"Property set id 4:\nformatType = percentFormat\npercentScale = 0.5\n"
                                                 "useGrouping = true\n"});
    ClearLog();
    Cache().DumpPropertySet(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    // Dumping an unknown id is harmless: it logs a sentence instead of raising.
    Cache().DumpPropertySet(42);
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Property set id 3:\ndecimalSize = 0\nformatType = numberFormat\nuseGrouping = false\n",
                            "Property set id 42:\nNo property set with id 42.\n"}));
    LoggerOff();
    // Registration must not depend on logging: the set silently takes id 5, and the later explicit
    // dump proves that it is there.
    Cache().AddPropertySet(Set({Text("formatType", "dateFormat")}));
    LoggerOn();
    Cache().DumpPropertySet(id + 1);
    EXPECT_EQ(Logged(), std::vector<std::string>{"Property set id 5:\nformatType = dateFormat\n"});
}

TEST(FormatCacheUnboundTest, ACacheOfNoConnectionDescribesNothing) {
    OVRAFormatCache cache;
    // Even the empty set is missing here, because the starting sets are put in by Initialize and
    // not by the constructor.
    EXPECT_EQ(cache.GetPropertySet(OVRAFormatCache::EMPTY_PROPERTY_SET_ID), nullptr);
    // A description needs the locale and string set of a connection, so an unbound cache raises
    // instead of answering an empty string id.
    EXPECT_EQ(InternalErrorOf([&] { cache.GetFormatStringId(OVRAFormatCache::EMPTY_PROPERTY_SET_ID); }),
              "OVRAFormatCache::GetFormatStringId");
    EXPECT_EQ(InternalErrorOf([&] { cache.Initialize(nullptr); }), "OVRAFormatCache::Initialize");
}

}  // namespace

TEST_F(FormatCacheTest, DumpsShowOutsideTextsOnTheirOwnLineAndBounded) {
    // 300 characters, well past the 200 the dump shows of a value.
    const std::string longValue(300, 'v');
    Cache().AddPropertySet(Set({Text("formatType", "currencyFormat"), Text("currencySymbol", "a\nb\rc"),
                                Text("unitOfMeasure", longValue.c_str())}));
    const std::vector<std::string> logged = Logged();
    // Has to be an ASSERT: the next check indexes the first entry and must not run on an empty
    // log.
    ASSERT_EQ(logged.size(), 1u);
    // Line breaks inside a value are printed as the two characters backslash and n or r, so a
    // value cannot pass for further lines of the dump. The long value is cut after 200 characters
    // and marked with three dots.
    EXPECT_EQ(logged[0], "Property set id 4:\ncurrencySymbol = a\\nb\\rc\nformatType = currencyFormat\n"
                         "unitOfMeasure = " + std::string(200, 'v') + "...\n");
}

TEST_F(FormatCacheTest, AResultAnswersTheDescriptionOfItsOwnSet) {
    BRNSmartPointer<OVRAResult> value(new OVRANumericResult(&connection, 2.5));
    value->SetPropertySetId(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    // The value 2.5 has a decimal, yet the description says 0: it comes from the assigned set and
    // not from the value.
    EXPECT_EQ(connection.GetStringSet().GetString(value->GetFormat()).toUtf8(),
              R"(<FormatString><numberFormat decimalSize="0" useGrouping="false" xml:lang="en_US"/></FormatString>)");
    // A result without a value keeps the empty set, whose description is empty.
    BRNSmartPointer<OVRAResult> null = connection.NullResult();
    // The assignment is expected to have no effect. Had it been taken, the general description
    // would appear below instead of the empty text.
    null->SetPropertySetId(OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    EXPECT_EQ(connection.GetStringSet().GetString(null->GetFormat()).toUtf8(), "");
}
