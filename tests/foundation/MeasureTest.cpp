// Measures: what the base answers for what an adapter does not replace, the order of the
// constructor's flags, the format string and the property set parsed from it by each
// language, the calculated measure's answers and its forwarding to its member, and a
// cube that gives all its measures their property sets.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formatting/OVRAMeasureFormatParser.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "support/ConnectedModel.h"
#include "support/RaisedError.h"
#include "support/TestConnection.h"

namespace {

using connectedtest::ConnectedModelTest;

//! A measure as an adapter makes one, whose currency answer may be its own.
class AdapterMeasure : public OVRAMeasure {
public:
    using OVRAMeasure::OVRAMeasure;

    // Any value from 0 up replaces the base's answer. This lets a test set the adapter's answer
    // against the flag given to the constructor.
    int IsCurrency() override { return ownCurrency >= 0 ? ownCurrency : OVRAMeasure::IsCurrency(); }
    void GetUniqueName(I18NString& out) override { out = "[Measures].[Adapter]"; }
    void GetName(I18NString& out) override { out = "Adapter"; }
    // Caption and description answer 0 and leave the string untouched.
    int GetCaption(OVRAString&) override { return 0; }
    int GetDescription(OVRAString&) override { return 0; }
    BRNSmartPointer<OVRALevel> LevelScope() override { return {}; }

    int ownCurrency = -1;  //!< what IsCurrency answers; -1 leaves it to the base
};

TEST(Measure, ConstructorValuesAndTheBasesAnswers) {
    // The rows are chosen so that swapped arguments show: the second has rollups 2 and 10,
    // attributes 7 and 9, and flags that are the reverse of the first row's. The third uses the
    // largest 32-bit value, which a signed or narrower field would not give back.
    const struct {
        int32_t rollup, timeRollup;
        uint32_t a, b;
        int32_t calculated, currency;
    } cases[] = {{1, 1, 0, 0, 1, 0}, {2, 10, 7, 9, 0, 1}, {0, 15, 0, 4294967295u, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rollup) + "/" + std::to_string(c.timeRollup));
        AdapterMeasure measure(c.rollup, c.timeRollup, c.a, c.b, c.calculated, c.currency);
        // The argument says whether a time dimension is missing: 1 picks the first constructor
        // value, 0 the second.
        EXPECT_EQ(measure.GetRollup(1), c.rollup) << "no time dimension";
        EXPECT_EQ(measure.GetRollup(0), c.timeRollup) << "with a time dimension";
        EXPECT_EQ(measure.GetNumericAttributeA(), c.a);
        EXPECT_EQ(measure.GetNumericAttributeB(), c.b);
        EXPECT_EQ(measure.IsCalculated(), c.calculated) << "the fifth value";
        EXPECT_EQ(measure.IsCurrency(), c.currency) << "the sixth value";
        EXPECT_EQ(measure.GetDataType(), BRNDB_DOUBLE);
        EXPECT_EQ(measure.GetBooleanAttribute(), 0);
        EXPECT_EQ(measure.ReservedFlag(), 0);
        EXPECT_EQ(measure.GetCurrencyCodeId(), 0u);
        EXPECT_EQ(measure.GetUnitOfMeasureId(), 0u);
        // A new measure already refers to a property set, the empty one. Other tests here write
        // its id as 1.
        EXPECT_EQ(measure.GetFormatPropertySetId(), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
        EXPECT_EQ(measure.GetFormatString(), "");
        EXPECT_EQ(measure.GetFormatStringType(), FORMAT_STRING_NONE);
    }
}

class MeasureFormatTest : public ConnectedModelTest {
protected:
    // The measure gets its parser from the same connection, so a text parsed here by hand and one
    // parsed by the measure end up with the same property set id.
    OVRAMeasureFormatParser& parser() { return connection.GetMeasureFormatParser(); }
    // The configuration belongs to the dispatcher and not to the fixture, so it would outlast the
    // test and turn later number formats into currencies. TearDown also runs when a fatal check
    // has ended the test early.
    void TearDown() override { HXWDispatcher::SetConfiguration(nullptr); }

    //! Configures the in-memory provider to format number formats of currency measures as currencies.
    static void ConfigureCurrencyMode() {
        // The parameter's name and value are taken from the library's string resources, so the
        // test follows them if the wording changes. The setting sits under the provider's name and
        // so applies to the in-memory provider.
        const std::string xml = std::string("<Configuration><ProviderDetails name=\"") + MemConnection::PROVIDER +
                                "\"><Parameter name=\"" +
                                VOSKI18Nres::getString(OVRAStr::CurrencyMeasureFormattingKey).toUtf8() + "\" value=\"" +
                                VOSKI18Nres::getString(OVRAStr::CurrencyModeCurrencyWord).toUtf8() +
                                "\"/></ProviderDetails></Configuration>";
        HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size()));
    }
};

// Each row pairs a format language with the direct parser call that should give the same id. The
// last two rows, no language and a type value outside the named ones, must leave the id at 1 even
// though their text would parse as a named format.
TEST_F(MeasureFormatTest, EachLanguageIsReadByItsParser) {
    const struct {
        OVRAFormatStringType type;
        const char* text;
        std::function<uint32_t(OVRAMeasureFormatParser&)> expected;
    } cases[] = {
        {FORMAT_STRING_NAMED, "#,##0~2", [](OVRAMeasureFormatParser& p) { return p.ParseFormat("#,##0~2", 0); }},
        {FORMAT_STRING_XML, R"(<FormatString><percentFormat decimalSize="1"/></FormatString>)",
         [](OVRAMeasureFormatParser& p) {
             return p.ParseFormatXML(R"(<FormatString><percentFormat decimalSize="1"/></FormatString>)");
         }},
        {FORMAT_STRING_ICU_NUMERIC, "0.000", [](OVRAMeasureFormatParser& p) { return p.ParseFormatICUNumeric("0.000"); }},
        {FORMAT_STRING_NONE, "#,##0~2", [](OVRAMeasureFormatParser&) { return 1u; }},
        {static_cast<OVRAFormatStringType>(7), "#,##0~2", [](OVRAMeasureFormatParser&) { return 1u; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AdapterMeasure measure(1, 1, 0, 0, 0, 0);
        measure.SetFormatString(c.type, c.text);
        EXPECT_EQ(measure.GetFormatStringType(), c.type);
        EXPECT_EQ(measure.GetFormatString(), c.text);
        EXPECT_EQ(measure.GetFormatPropertySetId(), 1u) << "setting the string parses nothing";
        measure.UpdateFormatPropertySetId(&connection);
        // Parsed only after the update, so the id the measure got cannot depend on this call.
        // Equal property sets share an id, which is why the two can be compared.
        const uint32_t expected = c.expected(parser());
        // The failure text shows the content of the expected set, as the bare id would say little.
        EXPECT_EQ(measure.GetFormatPropertySetId(), expected) << Set(expected);
    }
}

// SetFormatString only stores the type and the text. The measure goes on answering with the id of
// its last update, here the percent set, until UpdateFormatPropertySetId parses the new text.
TEST_F(MeasureFormatTest, ANewFormatStringCountsFromTheNextUpdate) {
    AdapterMeasure measure(1, 1, 0, 0, 0, 0);
    measure.SetFormatString(FORMAT_STRING_NAMED, "Percent");
    measure.UpdateFormatPropertySetId(&connection);
    const uint32_t percent = measure.GetFormatPropertySetId();
    EXPECT_EQ(Set(percent), "formatType='percentFormat'");

    measure.SetFormatString(FORMAT_STRING_ICU_NUMERIC, "0.00");
    EXPECT_EQ(measure.GetFormatPropertySetId(), percent);
    measure.UpdateFormatPropertySetId(&connection);
    EXPECT_EQ(Set(measure.GetFormatPropertySetId()), "decimalDelimiter='.' decimalSize=2 formatType='numberFormat'");

    // A measure whose string is taken away keeps the set it has.
    measure.SetFormatString(FORMAT_STRING_NONE, "");
    const uint32_t kept = measure.GetFormatPropertySetId();
    measure.UpdateFormatPropertySetId(&connection);
    EXPECT_EQ(measure.GetFormatPropertySetId(), kept);
}

// The four rows cross the constructor's flag with the adapter's own answer. In the third the flag
// is 0 and the adapter says 1, and the format becomes a currency; in the fourth it is the other
// way round. The update thus has to ask the virtual IsCurrency rather than read the stored flag.
TEST_F(MeasureFormatTest, ANamedFormatHearsTheAdaptersCurrencyAnswer) {
    ConfigureCurrencyMode();
    const struct {
        int32_t constructed;
        int own;
        const char* expected;
    } cases[] = {
        {0, -1, "formatType='numberFormat' useGrouping=false"},
        {1, -1, "currencySymbol='' formatType='currencyFormat' useGrouping=false"},
        {0, 1, "currencySymbol='' formatType='currencyFormat' useGrouping=false"},
        {1, 0, "formatType='numberFormat' useGrouping=false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.constructed) + " " + std::to_string(c.own));
        AdapterMeasure measure(1, 1, 0, 0, 0, c.constructed);
        measure.ownCurrency = c.own;
        // "#0" names no currency itself, so the currency format can only come from the configured
        // mode together with the measure's answer.
        measure.SetFormatString(FORMAT_STRING_NAMED, "#0");
        measure.UpdateFormatPropertySetId(&connection);
        EXPECT_EQ(Set(measure.GetFormatPropertySetId()), c.expected);
    }
}

TEST_F(MeasureFormatTest, TheBuildersCurrencyMeasuresAreFormattedAsCurrencies) {
    ConfigureCurrencyMode();
    // Both measures get the same format text. What sets them apart after the update is that
    // Revenue has a currency and Units only a unit.
    MemMember* units = build.AddMeasure("Units", ROLLUP_SUM, ROLLUP_SUM, FORMAT_STRING_NAMED, "#0");
    MemMember* revenue = build.AddMeasure("Revenue", ROLLUP_SUM, ROLLUP_LAST_PERIOD, FORMAT_STRING_NAMED, "#0");
    build.SetMeasureUnit(units, "kg");
    build.SetMeasureCurrency(revenue, "EUR");
    const OVRAStringSet& strings = connection.GetStringSet();
    // Setting a unit leaves the measure a plain number with no currency code, whereas setting a
    // currency also makes IsCurrency answer 1. Code and unit are kept as ids into the connection's
    // string set.
    EXPECT_EQ(units->GetMeasure()->IsCurrency(), 0);
    EXPECT_EQ(strings.GetString(units->GetMeasure()->GetUnitOfMeasureId()), "kg");
    EXPECT_EQ(units->GetMeasure()->GetCurrencyCodeId(), 0u);
    EXPECT_EQ(revenue->GetMeasure()->IsCurrency(), 1);
    EXPECT_EQ(strings.GetString(revenue->GetMeasure()->GetCurrencyCodeId()), "EUR");
    EXPECT_EQ(revenue->GetMeasure()->GetRollup(0), ROLLUP_LAST_PERIOD);

    cube->UpdateMeasureFormatPropertySets();
    EXPECT_EQ(Set(units->GetMeasure()->GetFormatPropertySetId()), "formatType='numberFormat' useGrouping=false");
    EXPECT_EQ(Set(revenue->GetMeasure()->GetFormatPropertySetId()),
              "currencySymbol='' formatType='currencyFormat' useGrouping=false");

    // A null member is refused with an internal error that names the operation and the reason.
    const std::string notAMeasure = InternalErrorOf([&] { build.SetMeasureCurrency(nullptr, "EUR"); });
    EXPECT_EQ(notAMeasure, "MemBuilder::SetMeasureCurrency: not a measure of this cube");
}

// The id is replaced only once parsing has succeeded. Both calls raise before that, the first in
// the measure itself and the second in the parser, so the measure still has the empty set
// afterwards.
TEST(MeasureFormat, FailuresChangeNothing) {
    AdapterMeasure measure(1, 1, 0, 0, 0, 0);
    measure.SetFormatString(FORMAT_STRING_NAMED, "#0");
    EXPECT_EQ(InternalErrorOf([&] { measure.UpdateFormatPropertySetId(nullptr); }),
              "OVRAMeasure::UpdateFormatPropertySetId");
    // A connection that never connected: its parser knows no connection and raises.
    TestConnection unconnected;
    EXPECT_EQ(InternalErrorOf([&] { measure.UpdateFormatPropertySetId(&unconnected); }),
              "OVRAMeasureFormatParser::ParseFormat");
    EXPECT_EQ(measure.GetFormatPropertySetId(), OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
}

// --- calculated measures ----------------------------------------------------------------------------

TEST_F(MeasureFormatTest, ACalculatedMeasureSumsAndCarriesItsMembersTexts) {
    MemMember* units = build.AddMeasure("Units");
    MemQuery query(&connection);
    // The member is made on the hierarchy of an existing measure, which is where the Measures
    // parts of its unique name come from.
    BRNSmartPointer<OVRACalculatedMember> profit(new OVRACalculatedMember(&query, "Profit", 0, 0, units->Hierarchy()));
    // The measure is handed a plain pointer to the member. Since profit is declared first, it is
    // destroyed after the measure and outlives it.
    OVRACalculatedMeasure measure(1, 1, 0, 0, 0, connection.AddString("EUR"), connection.AddString("kg"),
                                  profit.get());
    EXPECT_EQ(measure.IsCalculated(), 1);
    EXPECT_EQ(measure.IsCurrency(), 0);
    EXPECT_EQ(measure.GetRollup(1), ROLLUP_SUM);
    EXPECT_EQ(measure.GetRollup(0), ROLLUP_SUM);
    EXPECT_EQ(measure.GetNumericAttributeA(), 0u);
    EXPECT_EQ(measure.GetNumericAttributeB(), 0u);
    EXPECT_EQ(connection.GetStringSet().GetString(measure.GetCurrencyCodeId()), "EUR");
    EXPECT_EQ(connection.GetStringSet().GetString(measure.GetUnitOfMeasureId()), "kg");
    EXPECT_EQ(measure.GetDataType(), BRNDB_DOUBLE);

    I18NString text;
    measure.GetUniqueName(text);
    // The name is built from dimension, hierarchy and member; the first two are both called
    // Measures.
    EXPECT_EQ(text, "[Measures].[Measures].[Profit]");
    measure.GetName(text);
    EXPECT_EQ(text, "Profit");
    OVRAString caption(&connection);
    // The return value is compared with the member's own, so the test holds whatever code a
    // caption request gives.
    EXPECT_EQ(measure.GetCaption(caption), profit->GetCaption(caption));
    EXPECT_EQ(caption.str(), "Profit");
    OVRAString description(&connection);
    // Two strings keep the measure's text and the member's apart; with one, the second call would
    // overwrite the first and the comparison would prove nothing.
    OVRAString memberDescription(&connection);
    EXPECT_EQ(measure.GetDescription(description), profit->GetDescription(memberDescription));
    EXPECT_EQ(description.str(), memberDescription.str());
    BRNSmartPointer<OVRALevel> scope = measure.LevelScope();
    // The scope is a real object and not an empty pointer: the null level of the member's
    // hierarchy, as the calculated member lies on none of its levels.
    ASSERT_TRUE(scope);
    EXPECT_EQ(scope.get(), profit->Hierarchy()->NullLevel().get());
}

// The constructor accepts a null member without complaint. Each call that needs the member checks
// for it and raises under its own name, so the error tells which request failed.
TEST(CalculatedMeasure, WithoutItsMemberEveryForwardedAnswerIsTheInternalError) {
    TestConnection connection;
    OVRACalculatedMeasure measure(1, 1, 0, 0, 0, 0, 0, nullptr);
    I18NString text;
    OVRAString pooled(&connection);
    const struct {
        const char* operation;
        std::function<void()> act;
    } cases[] = {
        {"OVRACalculatedMeasure::GetUniqueName", [&] { measure.GetUniqueName(text); }},
        {"OVRACalculatedMeasure::GetName", [&] { measure.GetName(text); }},
        {"OVRACalculatedMeasure::GetCaption", [&] { measure.GetCaption(pooled); }},
        {"OVRACalculatedMeasure::GetDescription", [&] { measure.GetDescription(pooled); }},
        {"OVRACalculatedMeasure::LevelScope", [&] { measure.LevelScope(); }},
    };
    // Every case runs by itself and has to raise; the operation name in the error is compared with
    // the one in the table.
    for (const auto& c : cases) EXPECT_EQ(InternalErrorOf(c.act), c.operation);
    // What does not need the member still answers.
    EXPECT_EQ(measure.IsCalculated(), 1);
}

// --- a cube's measures --------------------------------------------------------------------------------

TEST_F(MeasureFormatTest, ACubeGivesEveryMeasureItsSetAndItsCellsCarryIt) {
    MemHierarchy* products = build.AddHierarchy(build.AddDimension("Product"), "Products");
    MemMember* tea = build.AddMember(build.AddLevel(products, "Item"), "Tea");
    MemMember* units = build.AddMeasure("Units", ROLLUP_SUM, ROLLUP_SUM, FORMAT_STRING_NAMED, "#,##0");
    MemMember* share = build.AddMeasure("Share", ROLLUP_SUM, ROLLUP_SUM, FORMAT_STRING_ICU_NUMERIC, "0.0%");
    MemMember* price = build.AddMeasure("Price", ROLLUP_SUM, ROLLUP_SUM, FORMAT_STRING_XML,
                                        R"(<FormatString><currencyFormat decimalSize="2"/></FormatString>)");
    MemMember* plain = build.AddMeasure("Plain");
    build.SetCell({tea, share}, 0.25);

    for (MemMember* measure : {units, share, price, plain})
        EXPECT_EQ(measure->GetMeasure()->GetFormatPropertySetId(), 1u) << "nothing is parsed before the update";
    // This covers every measure of the cube, so callers need no loop of their own. Plain has no
    // format text and keeps id 1.
    cube->UpdateMeasureFormatPropertySets();
    EXPECT_EQ(Set(units->GetMeasure()->GetFormatPropertySetId()),
              "formatType='numberFormat' groupDelimiter=',' useGrouping=true");
    // In "0.0%" the percent sign selects the percent format, and the one digit after the point
    // gives a decimalSize of 1.
    EXPECT_EQ(Set(share->GetMeasure()->GetFormatPropertySetId()),
              "decimalDelimiter='.' decimalSize=1 formatType='percentFormat'");
    EXPECT_EQ(Set(price->GetMeasure()->GetFormatPropertySetId()), "decimalSize=2 formatType='currencyFormat'");
    EXPECT_EQ(plain->GetMeasure()->GetFormatPropertySetId(), 1u);

    // The cell is addressed by Tea and Share, where 0.25 was stored. Its value takes the property
    // set id of the measure in the address, which by now is the percent set.
    std::vector<BRNSmartPointer<OVRAMember>> cell{tea, share};
    EXPECT_EQ(cube->CellValue(cell)->GetPropertySetId(), share->GetMeasure()->GetFormatPropertySetId());
}

}  // namespace
