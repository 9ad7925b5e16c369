// The built-in default properties a member answers: texts, numbers, or the connection's
// shared null value when the member has none; the same through the default properties
// of the toolkit's table.
#include <gtest/gtest.h>

#include <string>

#include "foundation/MemberTestTree.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAStringIds.h"
#include "support/CubeModelDoubles.h"
#include "util/VOSKI18Nres.h"

namespace {

//! The string-table text of `id`, quoted as Describe shows texts.
std::string Quoted(uint32_t id) { return "'" + VOSKI18Nres::getString(id).toUtf8() + "'"; }

//! What `member` answers for `id`, and that a missing value is the connection's shared null.
template <class M>
std::string Property(M& member, int id) {
    // The tables below keep plain numbers, so the identifier is cast here, in one place.
    BRNSmartPointer<OVRAResult> result = member->GetDefaultProperty(static_cast<BRNDBDatatype>(id));
    if (Describe(result) == "null") {
        // The pointers are compared, not the texts: a separate result that also reads as null
        // would fail. Callers may thus test for a missing value by identity.
        EXPECT_EQ(result.get(), member->Connection()->NullResult().get()) << "property " << id;
    }
    return Describe(result);
}

//! A measure with a currency code.
class CurrencyMeasure : public MeasureDouble {
public:
    // The code is an identifier from the connection's strings, not the text itself; AddString
    // supplies it in the test below.
    explicit CurrencyMeasure(uint32_t currencyCodeId) { m_currencyCodeId = currencyCodeId; }
};

const std::string GEO = "[Geography].[Geo]";

}  // namespace

TEST(MemberProperties, OfALevelBasedHierarchy) {
    GeographyTree<> tree;
    // Paris alone gets a description, so property 29 shows both outcomes in one row: null for
    // Europe and France, 'capital' for Paris.
    tree.paris->description = "capital";
    const struct {
        int id;
        std::string europe, france, paris;
    } cases[] = {
        {25, "'" + GEO + ".[Europe]'", "'" + GEO + ".[Europe].[France]'", "'" + GEO + ".[Europe].[France].[Paris]'"},
        {26, "'Europe'", "'France'", "'Paris'"},
        {27, "'[Geography]'", "'[Geography]'", "'[Geography]'"},
        {28, "null", "'" + GEO + ".[Europe]'", "'" + GEO + ".[Europe].[France]'"},
        {29, "null", "null", "'capital'"},
        {30, "'" + GEO + "'", "'" + GEO + "'", "'" + GEO + "'"},
        {31, "null", "'" + GEO + ".[Region]'", "'" + GEO + ".[Country]'"},
        {32, "'" + GEO + ".[Region]'", "'" + GEO + ".[Country]'", "'" + GEO + ".[City]'"},
        {33, "0", "1", "2"},
        {34, "'Region'", "'Country'", "'City'"},
        {42, "0", "1", "1"},
        {43, Quoted(OVRAStr::RegularMemberTypeWord), Quoted(OVRAStr::RegularMemberTypeWord),
         Quoted(OVRAStr::RegularMemberTypeWord)},
        {44, "1", "1", "0"},
        {49, "''", "''", "''"},  // outside the measures: the empty text, not null
        {50, "null", "null", "null"},
        {6, "-1", "0", "1"},  // a root's parent level is -1, a number, not null
    };
    // The rows bear each other out. Property 6 is property 33 less one, so Paris has 2 and 1 and
    // Europe has 0 and -1. Property 28 repeats the text that property 25 gives for the parent, and
    // is null for Europe, which has no parent.
    for (const auto& c : cases) {
        SCOPED_TRACE("property " + std::to_string(c.id));
        EXPECT_EQ(Property(tree.europe, c.id), c.europe);
        EXPECT_EQ(Property(tree.france, c.id), c.france);
        EXPECT_EQ(Property(tree.paris, c.id), c.paris);
    }
    // A value that is null counts as an answer, so the roots' missing parents leave no report.
    EXPECT_TRUE(tree.connection().errors.empty());
}

TEST(MemberProperties, OfAParentChildHierarchyUseDepthsAndShowNoLevels) {
    // The members are the same as in the level-based test, so the numbers can be compared: 33 and
    // 6 keep their values, now taken from the depth, while the level texts 31, 32 and 34 turn to
    // null.
    GeographyTree<> tree(/*parentChild=*/1);
    const struct {
        int id;
        std::string europe, paris;
    } cases[] = {
        {31, "null", "null"}, {32, "null", "null"}, {34, "null", "null"},
        {33, "0", "2"},       {6, "-1", "1"},       {28, "null", "'" + GEO + ".[Europe].[France]'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("property " + std::to_string(c.id));
        EXPECT_EQ(Property(tree.europe, c.id), c.europe);
        EXPECT_EQ(Property(tree.paris, c.id), c.paris);
    }
    EXPECT_TRUE(tree.connection().errors.empty()) << "no level is asked for, so nothing is reported";
}

TEST(MemberProperties, OfTheMeasureDimension) {
    GeographyTree<> tree(/*parentChild=*/0, /*isMeasure=*/1);
    CurrencyMeasure euro(tree.connection().AddString("EUR"));
    // This must be asked before the measure is set. Null here differs from the empty text that
    // property 49 gives outside the measure dimension.
    EXPECT_EQ(Property(tree.france, 49), "null") << "a measure member without a measure";
    tree.france->measure = &euro;
    EXPECT_EQ(Property(tree.france, 49), "'EUR'");
    // Property 50 is null in an ordinary dimension, as the first test shows; here it is the
    // member's own name.
    EXPECT_EQ(Property(tree.france, 50), "'France'");
    EXPECT_EQ(Property(tree.france, 32), "null") << "below the top of the measures";
    // Europe is the top member, so it keeps its level text, while France, one step lower, answers
    // null to the same property.
    EXPECT_EQ(Property(tree.europe, 32), "'" + GEO + ".[Region]'");
}

TEST(MemberProperties, MemberTypeNamesCubeCalculationFirst) {
    GeographyTree<> tree;
    tree.paris->calculated = 1;
    EXPECT_EQ(Property(tree.paris, 43), Quoted(OVRAStr::CalculatedMemberTypeWord));
    // The first flag stays set, so Paris is now calculated in both ways. The cube's word wins,
    // which shows that this flag is looked at first.
    tree.paris->cubeCalculated = 1;
    EXPECT_EQ(Property(tree.paris, 43), Quoted(OVRAStr::CubeCalculatedMemberTypeWord));
}

TEST(MemberProperties, ByNameThereAreNoneAndAnUnknownIdentifierIsTheInternalError) {
    GeographyTree<> tree;
    // Names that look like real properties get the same shared null as the empty name, and no
    // error is raised.
    for (const char* name : {"", "KEY", "MEMBER_CAPTION"}) {
        EXPECT_EQ(tree.paris->GetDefaultProperty(I18NString(name)).get(), tree.connection().NullResult().get());
    }
    // The numbers lie just outside those answered: 35 follows 34 and 51 follows 50. An unknown
    // number raises the internal error, whereas an unknown name gives null.
    for (int id : {0, 7, 35, 51}) {
        EXPECT_EQ(InternalErrorOperation([&] { tree.paris->GetDefaultProperty(static_cast<BRNDBDatatype>(id)); }),
                  "OVRAMember::GetDefaultProperty()")
            << id;
    }
}

TEST(MemberProperties, TheToolkitsDefaultPropertiesAskTheMember) {
    // The shared property table is used between Initialize and Terminate. The inner block makes
    // the tree and the local property go away before Terminate runs.
    OVRACommon::Initialize();
    {
        GeographyTree<> tree;
        for (unsigned i = 0; i < OVRACommon::m_OVRADefaultPropertyVector.size(); ++i) {
            OVRADefaultProperty* property = OVRACommon::GetDefaultProperty(i);
            SCOPED_TRACE("property " + std::to_string(property->GetDataType()));
            // Both sides ask France for the same identifier, so a table entry that carried a wrong
            // one would still agree with itself; the values as such are checked by the tests
            // above.
            EXPECT_EQ(Describe(property->Evaluate(tree.france)), Property(tree.france, property->GetDataType()));
        }
        const I18NString name = "adapter's own";
        // Identifier 25 would give France's unique name. The last argument makes the property ask
        // by name instead, so a null result proves that the identifier is ignored.
        OVRADefaultProperty byName(name, nullptr, BRNDBDatatype(25), BRNDB_STRING, 1, /*byName=*/1);
        EXPECT_EQ(byName.Evaluate(tree.france).get(), tree.connection().NullResult().get())
            << "asked by name, though its identifier is the unique name's";
        // A null member raises the internal error even for a property asked by name, so it is not
        // treated as a missing value.
        EXPECT_EQ(InternalErrorOperation([&] { byName.Evaluate(nullptr); }), "OVRADefaultProperty::Evaluate");
    }
    OVRACommon::Terminate();
}
