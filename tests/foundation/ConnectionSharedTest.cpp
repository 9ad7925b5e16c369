// What every query of a connection shares: the nine special results, one object each,
// and the provider settings, read once from the configuration with their defaults.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TestConnection.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "util/VOSKI18Nres.h"

namespace {
// Checks two kinds of state that stay with a connection: reference-counted result objects, and
// settings taken from the process-wide host configuration. The result tests call a getter twice
// and compare addresses and counts, which shows sharing and not mere equality. The settings tests
// install a configuration through the dispatcher, create a connection and then read its getters. A
// value once read stays with its connection, so it takes a new connection to see a new
// configuration.
const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! Installs a host configuration for the test provider and removes it afterwards.
class ConnectionSettings : public ::testing::Test {
protected:
    // The configuration is held by the dispatcher and not by the fixture, so it would otherwise
    // reach later tests. googletest runs this after a failed test too.
    void TearDown() override { HXWDispatcher::SetConfiguration(nullptr); }

    //! Configures the test provider with `parameters` (name, value pairs).
    static void Configure(std::initializer_list<std::pair<std::string, std::string>> parameters) {
        // Names and values are pasted in unescaped, so they must not contain quotes or markup
        // characters. The parameters count for the test provider because ProviderDetails carries
        // its name.
        std::string xml = std::string("<Configuration><ProviderDetails name=\"") + TestConnection::PROVIDER + "\">";
        for (const auto& [name, value] : parameters)
            xml += "<Parameter name=\"" + name + "\" value=\"" + value + "\"/>";
        xml += "</ProviderDetails></Configuration>";
        auto configuration = HXWConfiguration::CreateFromMemory(xml.data(), xml.size());
        // An ASSERT returns from this helper only, not from the calling test, and requires the
        // helper to return void. Nothing is installed in that case and the previous configuration
        // stays.
        ASSERT_TRUE(configuration);
        // Ownership moves to the dispatcher; a second call replaces the configuration installed by
        // the first.
        HXWDispatcher::SetConfiguration(std::move(configuration));
    }
};
}  // namespace

TEST(ConnectionSpecialResults, EachIsOneSharedObjectOfItsKind) {
    TestConnection connection;
    struct Case {
        const char* name;
        // A pointer to member function lets one loop run the same checks on all nine getters.
        BRNSmartPointer<OVRAResult> (OVRAConnection::*get)();
        uint32_t state;
        BRNDBDatatype type;
    };
    const Case cases[] = {
        {"null", &OVRAConnection::NullResult, RESULT_NULL, BRNDB_NONE},
        {"error", &OVRAConnection::ErrorResult, RESULT_ERROR, BRNDB_NONE},
        {"divide by zero", &OVRAConnection::DivByZeroResult, RESULT_DIV_BY_ZERO, BRNDB_NONE},
        {"not authorised", &OVRAConnection::NotAuthResult, RESULT_NOT_AUTHORISED, BRNDB_NONE},
        {"not applicable", &OVRAConnection::VoidResult, RESULT_NOT_APPLICABLE, BRNDB_NONE},
        {"overflow", &OVRAConnection::OverflowResult, RESULT_OVERFLOW, BRNDB_NONE},
        {"zero", &OVRAConnection::ZeroResult, RESULT_OK, BRNDB_SCALED_INTEGER},
        {"one", &OVRAConnection::OneResult, RESULT_OK, BRNDB_SCALED_INTEGER},
        {"blank", &OVRAConnection::BlankResult, RESULT_OK, BRNDB_STRING},
    };
    // Plain pointers are enough here: the connection keeps its own hold on each result, so no
    // address can be freed and reused by a later one while the loop compares them.
    std::vector<OVRAResult*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BRNSmartPointer<OVRAResult> first = (connection.*c.get)();
        ASSERT_TRUE(first);
        // Taken while the connection and first both hold the object. The second call must add
        // exactly one, for the pointer it returns; a larger step would mean a hold that nobody
        // gives back.
        const uint32_t held = first->getReferenceCount();
        BRNSmartPointer<OVRAResult> second = (connection.*c.get)();
        EXPECT_EQ(first.get(), second.get());
        EXPECT_EQ(first->getReferenceCount(), held + 1);  // the connection's own hold plus ours
        EXPECT_EQ(first->GetState(), c.state);
        EXPECT_EQ(first->GetResultType(), c.type);
        EXPECT_EQ(first->Connection(), &connection);
        for (OVRAResult* other : seen) EXPECT_NE(other, first.get());
        seen.push_back(first.get());
    }
    // Neither -1 is a possible outcome of the zero result, so reading 0 and 0 proves that GetValue
    // wrote both.
    int value = -1;
    int scale = -1;
    connection.ZeroResult()->NumericPtr()->GetValue(value, scale);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(scale, 0);
    connection.OneResult()->NumericPtr()->GetValue(value, scale);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(scale, 0);
    I18NString blank = "not blank";
    connection.BlankResult()->StringPtr()->GetValue(blank);
    EXPECT_EQ(blank, Text(OVRAStr::EmptyText));
}

// Every nonzero input tried counts as true, including the negative one, and the answer is the
// shared object itself, not a copy of it.
TEST(ConnectionSpecialResults, BoolResultIsTheSharedZeroOrOne) {
    TestConnection connection;
    EXPECT_EQ(connection.BoolResult(5).get(), connection.OneResult().get());
    EXPECT_EQ(connection.BoolResult(-1).get(), connection.OneResult().get());
    EXPECT_EQ(connection.BoolResult(0).get(), connection.ZeroResult().get());
}

TEST(ConnectionSpecialResults, AResultWithoutAValueKeepsItsFormat) {
    TestConnection connection;
    BRNSmartPointer<OVRAResult> error = connection.ErrorResult();
    // Ignored without an error: the id stays at 1 because this result has no value to format.
    error->SetPropertySetId(7);
    EXPECT_EQ(error->GetPropertySetId(), 1u);
    BRNSmartPointer<OVRAResult> one = connection.OneResult();
    // Accepted, because this result does have a value. As it is the connection's one shared
    // object, the new id is seen by everyone who holds it, which stays harmless to other tests
    // since each makes its own connection.
    one->SetPropertySetId(7);
    EXPECT_EQ(one->GetPropertySetId(), 7u);
}

TEST_F(ConnectionSettings, DefaultsWhenNothingIsConfigured) {
    // The pass without a configuration has to come first, because the one installed in the second
    // pass stays until TearDown.
    for (bool withConfiguration : {false, true}) {
        SCOPED_TRACE(withConfiguration ? "configuration without the keys" : "no host configuration");
        if (withConfiguration) Configure({{"Unrelated", "1"}});
        TestConnection connection;
        EXPECT_EQ(connection.GetWarningLimit(), -1);
        EXPECT_EQ(connection.GetSkipMemberWarnings(), 1);
        EXPECT_EQ(connection.GetCancelSupportedForGoto(), 1);
        EXPECT_EQ(connection.GetMaxAncestorVKOrdinalCacheEntries(), OVRAConnection::DEFAULT_MAX_CACHED_ANCESTOR_VKORDINALS);
        EXPECT_EQ(connection.GetCurrencyMeasureNumericFormattingMode(), CURRENCY_MODE_NUMBER);
    }
}

TEST_F(ConnectionSettings, ConfiguredValuesAndTheirClamping) {
    const std::string ancestorKey = Text(OVRAStr::MaxAncestorCacheKey).toUtf8();
    const std::string currencyKey = Text(OVRAStr::CurrencyMeasureFormattingKey).toUtf8();
    const std::string asCurrency = Text(OVRAStr::CurrencyModeCurrencyWord).toUtf8();
    const std::string asNumber = Text(OVRAStr::CurrencyModeNumberWord).toUtf8();
    const std::string trueText = Text(OVRAStr::TrueText).toUtf8();
    struct Case {
        const char* warningLimit;
        int expectedLimit;
        const char* flag;  // both booleans
        int expectedFlag;
        const char* ancestors;
        int expectedAncestors;
        std::string currency;
        int expectedCurrency;
    };
    // Warning limits below -1 become -1, so -5 gives -1 while 0 and 12 stay; abc reads as 0, not
    // as the default. A flag is true only on an exact match, so TRUE and an empty value give 0
    // although an absent key gives 1. For the ancestor limit only -1 stands for the default: -7 is
    // kept and 8x reads as 8. The currency word must match exactly too, so a trailing space falls
    // back to number mode.
    const Case cases[] = {
        {"-5", -1, trueText.c_str(), 1, "0", 0, asCurrency, CURRENCY_MODE_CURRENCY},
        {"0", 0, "false", 0, "-7", -7, asNumber, CURRENCY_MODE_NUMBER},
        {"-1", -1, "TRUE", 0, "250", 250, "something else", CURRENCY_MODE_NUMBER},
        {"12", 12, "", 0, "-1", OVRAConnection::DEFAULT_MAX_CACHED_ANCESTOR_VKORDINALS, "", CURRENCY_MODE_NUMBER},
        {"abc", 0, trueText.c_str(), 1, "8x", 8, asCurrency + " ", CURRENCY_MODE_NUMBER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("WarningLimit ") + c.warningLimit);
        Configure({{"WarningLimit", c.warningLimit},
                   {"SkipMemberWarnings", c.flag},
                   {"CancelSupportedForGoto", c.flag},
                   {ancestorKey, c.ancestors},
                   {currencyKey, c.currency}});
        // Created after Configure and anew for each row, since a connection keeps the values it
        // has already read.
        TestConnection connection;
        EXPECT_EQ(connection.GetWarningLimit(), c.expectedLimit);
        EXPECT_EQ(connection.GetSkipMemberWarnings(), c.expectedFlag);
        EXPECT_EQ(connection.GetCancelSupportedForGoto(), c.expectedFlag);
        EXPECT_EQ(connection.GetMaxAncestorVKOrdinalCacheEntries(), c.expectedAncestors);
        EXPECT_EQ(connection.GetCurrencyMeasureNumericFormattingMode(), c.expectedCurrency);
    }
}

TEST_F(ConnectionSettings, EachIsReadOncePerConnection) {
    const std::string ancestorKey = Text(OVRAStr::MaxAncestorCacheKey).toUtf8();
    const std::string currencyKey = Text(OVRAStr::CurrencyMeasureFormattingKey).toUtf8();
    const std::string asCurrency = Text(OVRAStr::CurrencyModeCurrencyWord).toUtf8();
    // Each value differs from what the later configuration would give or from the default, so a
    // second lookup would show.
    Configure({{"WarningLimit", "3"}, {"SkipMemberWarnings", "false"}, {"CancelSupportedForGoto", "false"},
               {ancestorKey, "5"}, {currencyKey, asCurrency}});
    TestConnection early;
    EXPECT_EQ(early.GetWarningLimit(), 3);
    EXPECT_EQ(early.GetSkipMemberWarnings(), 0);
    EXPECT_EQ(early.GetCancelSupportedForGoto(), 0);
    EXPECT_EQ(early.GetMaxAncestorVKOrdinalCacheEntries(), 5);
    EXPECT_EQ(early.GetCurrencyMeasureNumericFormattingMode(), CURRENCY_MODE_CURRENCY);

    // Absent keys are read once too: the default is kept, not looked up again.
    HXWDispatcher::SetConfiguration(nullptr);
    // Only the two getters called here are fixed at their defaults, and only these two are asked
    // again at the end.
    TestConnection absent;
    EXPECT_EQ(absent.GetMaxAncestorVKOrdinalCacheEntries(), OVRAConnection::DEFAULT_MAX_CACHED_ANCESTOR_VKORDINALS);
    EXPECT_EQ(absent.GetSkipMemberWarnings(), 1);

    // The currency key is left out on purpose: looked up again, it would give number mode, yet the
    // early connection must still answer currency mode. In the same way its limit must stay 3 and
    // not become 9.
    Configure({{"WarningLimit", "9"}, {"SkipMemberWarnings", "true"}, {"CancelSupportedForGoto", "true"},
               {ancestorKey, "6"}});
    EXPECT_EQ(early.GetWarningLimit(), 3);
    EXPECT_EQ(early.GetSkipMemberWarnings(), 0);
    EXPECT_EQ(early.GetCancelSupportedForGoto(), 0);
    EXPECT_EQ(early.GetMaxAncestorVKOrdinalCacheEntries(), 5);
    EXPECT_EQ(early.GetCurrencyMeasureNumericFormattingMode(), CURRENCY_MODE_CURRENCY);
    EXPECT_EQ(absent.GetMaxAncestorVKOrdinalCacheEntries(), OVRAConnection::DEFAULT_MAX_CACHED_ANCESTOR_VKORDINALS);
    EXPECT_EQ(absent.GetSkipMemberWarnings(), 1);

    TestConnection late;  // a new connection sees the new configuration
    EXPECT_EQ(late.GetWarningLimit(), 9);
    EXPECT_EQ(late.GetMaxAncestorVKOrdinalCacheEntries(), 6);
}
