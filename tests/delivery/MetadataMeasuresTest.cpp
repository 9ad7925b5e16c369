// The measure, measure-scope and attribute answers: which measures each constraint selects
// (or the constraint error), the rows of measures with every word and the rollup table,
// kept lists paged or rebuilt, the measure-scope pairs, skips and lowest-level rule, and the
// attribute answer over levels, dimensions and a parent-child hierarchy with its default
// properties.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "delivery/MetadataCubeFixture.h"
#include "delivery/OVRAMetadataQuery.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAString.h"
#include "support/RaisedError.h"

using namespace metadatatest;

namespace {

using Constraints = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

// The names are read through word(), so constraints and requested properties follow the string
// table instead of repeating its texts. M is the measure's unique name here, while the member
// tests give the same letter to the member's.
const std::string D = word(OVRAStr::DimensionUniqueNameAttr), H = word(OVRAStr::HierarchyUniqueNameAttr),
                  L = word(OVRAStr::LevelUniqueNameAttr), N = word(OVRAStr::LevelNumberAttr),
                  M = word(OVRAStr::MeasureUniqueNameAttr), T = word(OVRAStr::TreeOperatorConstraint),
                  P = word(OVRAStr::PropertyUniqueNameAttr), NAME = word(OVRAStr::MeasureNameAttr);

//! A measure with every value the measure row shows set apart from the base's.
class FlaggedMeasure : public OVRAMeasure {
public:
    // The fixed 7 and 0xffffffff come back in the two measure number columns. The second is
    // expected as -1, so that column is written as a signed 32-bit value.
    FlaggedMeasure(int32_t rollup, int32_t timeRollup) : OVRAMeasure(rollup, timeRollup, 7, 0xffffffffu, 0, 0) {}
    // Two parts, where the cube's own measures have three as in [Measures].[Measures].[Sales], so
    // the row shows that the name is taken from the measure and not assembled from the hierarchy.
    void GetUniqueName(I18NString& out) override { out = "[Measures].[Flagged]"; }
    void GetName(I18NString& out) override { out = "Flagged"; }
    // The text differs from the name on purpose of the check: for Units, Sales and Cost the
    // caption column equals the name, so those rows could not tell the two apart.
    int GetCaption(OVRAString& out) override {
        out = "Flagged caption";
        return 1;
    }
    int GetDescription(OVRAString& out) override {
        out = "Flagged text";
        return 1;
    }
    BRNSmartPointer<OVRALevel> LevelScope() override { return {}; }
    // Expected as TrueWord in the flag column, where the three fixture measures show FalseWord.
    int GetBooleanAttribute() override { return 1; }
    // Expected as TextTypeWord, against FloatTypeWord for the three fixture measures.
    BRNDBDatatype GetDataType() override { return BRNDB_STRING; }
};

//! A metadata query whose measure answer rebuilds its lists at every call.
class UpdatingQuery : public OVRAMetadataQuery {
public:
    using OVRAMetadataQuery::OVRAMetadataQuery;
    // A nonzero result makes even a request without a refresh build its list from its own
    // constraints, where the base query would page the list kept from an earlier request.
    int SupportMemberMetadataUpdate() override { return 1; }
};

// The base fixture's cube already holds Units, so an unconstrained answer lists Units, Sales and
// Cost in that order. Tests that add further measures find them after these three.
class MetadataMeasuresTest : public MetadataCubeTest {
protected:
    MetadataMeasuresTest() {
        MemBuilder build(cube);
        // Rollup 7 shares RollupWord6 with value 6, and time rollup 15 gives RollupWord0. The
        // casts carry plain numbers into the enum so that such values can be set.
        sales = build.AddMeasure("Sales", static_cast<RollupType_e>(7), static_cast<RollupType_e>(15));
        // A currency fills two columns of the row: the currency measure column holds the word of
        // CurrencyCodeAttr and the currency code column holds EUR. Both stay empty for a measure
        // without one.
        build.SetMeasureCurrency(sales, "EUR");
        cost = build.AddMeasure("Cost", static_cast<RollupType_e>(12), static_cast<RollupType_e>(0));
    }

    // First row, row limit and refresh keep the defaults of Request, so a test that pages or
    // reuses a kept list sets them afterwards. With NAME as the only property, a row is a bare
    // measure name and can be compared with a list of names.
    static Request Ask(uint32_t type, const Constraints& constraints, std::vector<std::string> properties = {NAME}) {
        Request request;
        request.type = type;
        request.properties = std::move(properties);
        request.constraints = constraints;
        return request;
    }

    // Set by the constructor and used by the derived fixture to give the measures their scopes;
    // nothing here deletes them.
    MemMember *sales = nullptr, *cost = nullptr;
};

TEST_F(MetadataMeasuresTest, ConstraintsSelectMeasures) {
    const std::string units = "[Measures].[Measures].[Units]", salesName = "[Measures].[Measures].[Sales]";
    struct Case {
        Constraints constraints;
        std::optional<Names> rows;  //!< none: -5050057
    };
    const Names every = {"Units", "Sales", "Cost"};
    // The tree operator is a sum of bits: 1 children, 2 siblings, 8 the measure itself. So 10 on
    // Units gives Units, Sales and Cost, while 2 on Sales leaves Sales out. Operator 1 gives an
    // empty answer and no error, since a measure has no children. A measure name that resolves to
    // nothing is passed over beside a hierarchy constraint, but raises when a tree operator needs
    // it as a starting point.
    const std::vector<Case> table = {
        {{}, every},
        {{{D, "[Measures]"}}, every},
        {{{D, "[Product]"}}, std::nullopt},
        {{{D, "[Nowhere]"}}, std::nullopt},
        {{{H, "[Measures].[Measures]"}}, every},
        {{{H, "[Product].[Products]"}}, std::nullopt},
        {{{L, "[Measures].[Measures].[Measures]"}}, every},
        {{{L, "[Product].[Products].[Item]"}}, std::nullopt},
        {{{N, "0"}}, every},
        {{{M, salesName}}, Names{"Sales"}},
        {{{M, salesName}, {T, "8"}}, Names{"Sales"}},
        {{{M, salesName}, {T, "2"}}, Names{"Units", "Cost"}},
        {{{M, salesName}, {T, "1"}}, Names{}},
        {{{M, units}, {T, "10"}}, Names{"Units", "Sales", "Cost"}},
        {{{M, "[Product].[Products].[All Products]"}}, std::nullopt},
        {{{H, "[Measures].[Measures]"}, {M, "[Nowhere]"}}, every},
        {{{T, "1"}}, std::nullopt},
        {{{M, "[Nowhere]"}, {T, "2"}}, std::nullopt},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        Names rows;
        // A code of 0 means that nothing was raised. The rows are declared inside the loop, so a
        // case that raises cannot leave rows behind for the next one.
        const Raised raised = RaisedBy([&] { rows = Run(Ask(OVRAStr::MeasureRequest, table[i].constraints)); });
        if (table[i].rows) {
            EXPECT_EQ(raised.code, 0) << "case " << i;
            EXPECT_EQ(rows, *table[i].rows) << "case " << i;
        } else {
            EXPECT_EQ(raised.code, OVRAMsg::METADATA_CONSTRAINTS_CODE) << "case " << i;
            EXPECT_EQ(raised.message, OVRAMsg::MetadataConstraintsMsg) << "case " << i;
        }
    }
}

TEST_F(MetadataMeasuresTest, RowsCarryEveryWord) {
    // Rollup 3 has a word of its own, while 99 lies outside 0 to 15 and is expected as
    // RollupWord0.
    cube->AddMeasure(new FlaggedMeasure(3, 99));
    // Each id becomes one column, so this order fixes where every value stands in the expected
    // rows below.
    const std::vector<uint32_t> ids = {
        OVRAStr::MeasureUniqueNameAttr, OVRAStr::MeasureNameAttr,     OVRAStr::CaptionAttr,
        OVRAStr::RollupAttr,            OVRAStr::TimeRollupAttr,      OVRAStr::DataTypeAttr,
        OVRAStr::MeasureNumberAttrA,    OVRAStr::MeasureNumberAttrB,  OVRAStr::DescriptionAttr,
        OVRAStr::CurrencyMeasureAttr,   OVRAStr::CurrencyCodeAttr,    OVRAStr::EmptyValueAttr,
        OVRAStr::MeasureFlagAttr,       OVRAStr::ScopeReservedAttr};
    std::vector<std::string> properties;
    for (uint32_t id : ids) properties.push_back(word(id));
    const std::string f = word(OVRAStr::FalseWord), dbl = word(OVRAStr::FloatTypeWord);
    // Description, currency measure, currency code and empty value stand between the numbers and
    // the flag, so a measure with none of them shows five bars in a row. The reserved scope column
    // shows "-" here, unlike the measure-scope answer, where it is empty text.
    const Names expected = {
        "[Measures].[Measures].[Units]|Units|Units|" + word(OVRAStr::RollupWord1) + "|" + word(OVRAStr::RollupWord1) +
            "|" + dbl + "|0|0|||||" + f + "|-",
        "[Measures].[Measures].[Sales]|Sales|Sales|" + word(OVRAStr::RollupWord6) + "|" + word(OVRAStr::RollupWord0) +
            "|" + dbl + "|0|0||" + word(OVRAStr::CurrencyCodeAttr) + "|EUR||" + f + "|-",
        "[Measures].[Measures].[Cost]|Cost|Cost|" + word(OVRAStr::RollupWord12) + "|" + word(OVRAStr::RollupWord0) +
            "|" + dbl + "|0|0|||||" + f + "|-",
        "[Measures].[Flagged]|Flagged|Flagged caption|" + word(OVRAStr::RollupWord3) + "|" +
            word(OVRAStr::RollupWord0) + "|" + word(OVRAStr::TextTypeWord) + "|7|-1|Flagged text||||" +
            word(OVRAStr::TrueWord) + "|-",
    };
    EXPECT_EQ(Run(Ask(OVRAStr::MeasureRequest, {}, properties)), expected);
}

TEST_F(MetadataMeasuresTest, RollupWordsCoverEveryValue) {
    // Indexed by the rollup value. Values 7, 9 and 15 break the straight run: 7 repeats
    // RollupWord6, and 9 and 15 give RollupWord0.
    const uint32_t words[] = {OVRAStr::RollupWord0,  OVRAStr::RollupWord1,  OVRAStr::RollupWord2,
                              OVRAStr::RollupWord3,  OVRAStr::RollupWord4,  OVRAStr::RollupWord5,
                              OVRAStr::RollupWord6,  OVRAStr::RollupWord6,  OVRAStr::RollupWord8,
                              OVRAStr::RollupWord0,  OVRAStr::RollupWord10, OVRAStr::RollupWord11,
                              OVRAStr::RollupWord12, OVRAStr::RollupWord13, OVRAStr::RollupWord14,
                              OVRAStr::RollupWord0};
    Names expected = {"Units|" + word(OVRAStr::RollupWord1), "Sales|" + word(OVRAStr::RollupWord6),
                      "Cost|" + word(OVRAStr::RollupWord12)};
    // Sixteen measures with one and the same unique name are added, and each is expected as its
    // own row, so the answer must not merge measures by name.
    for (int32_t value = 0; value <= 15; ++value) {
        cube->AddMeasure(new FlaggedMeasure(value, 0));
        expected.push_back("Flagged|" + word(words[value]));
    }
    // A negative value must not be used as an index: -1 is expected as RollupWord0, like 9 and 15.
    cube->AddMeasure(new FlaggedMeasure(-1, 0));
    expected.push_back("Flagged|" + word(OVRAStr::RollupWord0));
    EXPECT_EQ(Run(Ask(OVRAStr::MeasureRequest, {}, {NAME, word(OVRAStr::RollupAttr)})), expected);
}

TEST_F(MetadataMeasuresTest, KeptListIsPagedUnlessTheQueryRebuildsIt) {
    const std::string salesName = "[Measures].[Measures].[Sales]";
    // This request builds the list with Sales alone, and the query keeps it for the next one.
    Request first = Ask(OVRAStr::MeasureRequest, {{M, salesName}});
    EXPECT_EQ(Run(first), Names{"Sales"});
    // Its empty constraints would select three measures, so getting Sales alone shows that they
    // are not applied when the kept list answers.
    Request later = Ask(OVRAStr::MeasureRequest, {});
    later.refresh = false;
    EXPECT_EQ(Run(later), Names{"Sales"}) << "no refresh: the kept list";

    // A second query on the same connection, which has answered nothing yet, so the refreshing
    // request runs on it first as it did above.
    UpdatingQuery updating(&static_cast<HXWConnection&>(connection));
    EXPECT_EQ(RunOn(updating, first), Names{"Sales"});
    EXPECT_EQ(RunOn(updating, later), (Names{"Units", "Sales", "Cost"})) << "the query rebuilds at every call";
    // Paging applies to the rebuilt list too: of Units, Sales and Cost, the first is skipped and
    // one is taken.
    later.firstRow = 1;
    later.rowLimit = 1;
    EXPECT_EQ(RunOn(updating, later), Names{"Sales"});
}

TEST_F(MetadataMeasuresTest, UnknownCubeRaises) {
    for (uint32_t type : {OVRAStr::MeasureRequest, OVRAStr::MeasureScopeRequest, OVRAStr::AttributeRequest}) {
        // Catalog, schema and cube are spelled out because the request goes straight to Execute.
        // The same C and S lead to the Sales cube in the member tests, so the cube name alone is
        // what cannot be found.
        Request request = Ask(type, {{word(OVRAStr::CatalogNameAttr), "C"},
                                     {word(OVRAStr::SchemaNameAttr), "S"},
                                     {word(OVRAStr::CubeNameAttr), "Nowhere"}});
        EXPECT_EQ(RaisedBy([&] { Execute(*query, request); }).code, OVRAMsg::CUBE_NOT_FOUND_CODE) << word(type);
    }
}

// --- measure scope --------------------------------------------------------------------------------------

class MeasureScopeTest : public MetadataMeasuresTest {
protected:
    // The base constructor has run by now, so sales and cost exist. A measure keeps one scope
    // level for a dimension, so the second call for Product replaces Family with Item. Units then
    // meets the lowest-level rule in Product and Sales meets it in Store, while Cost never does.
    MeasureScopeTest() {
        MemBuilder build(cube);
        MemMember* units = static_cast<MemMember*>(cube->GetDefaultMeasure().get());
        build.SetMeasureScope(units, family);
        build.SetMeasureScope(units, item);  // in place of Family: the lowest level of Product
        build.SetMeasureScope(units, StoreLevel(0));
        build.SetMeasureScope(sales, family);
        build.SetMeasureScope(sales, StoreLevel(2));  // the lowest level of Store
        build.SetMeasureScope(cost, StoreLevel(1));
    }
    // Levels count from the top: 0 is Country, 1 is Region and 2 is the lowest. The index is used
    // as given, so it must stay within the level list.
    MemLevel* StoreLevel(size_t i) { return static_cast<MemLevel*>(stores->GetLevelList()[i].get()); }

    // The reserved column is empty text, hence the double bar in the expected rows. The level
    // column shows "-" when the scope is the lowest level of its dimension and the level's unique
    // name otherwise.
    Names Scope(uint32_t firstRow, uint32_t rowLimit, const Constraints& constraints = {}) {
        Request request = Ask(OVRAStr::MeasureScopeRequest, constraints,
                              {word(OVRAStr::MeasureUniqueNameAttr), word(OVRAStr::ScopeReservedAttr),
                               word(OVRAStr::DimensionUniqueNameAttr), word(OVRAStr::LevelUniqueNameAttr)});
        request.firstRow = firstRow;
        request.rowLimit = rowLimit;
        return Run(request);
    }
};

TEST_F(MeasureScopeTest, PairsArePassedOverSkippedAndCounted) {
    const std::string u = "[Measures].[Measures].[Units]||", s = "[Measures].[Measures].[Sales]||",
                      c = "[Measures].[Measures].[Cost]||";
    // Rows run by measure and, within a measure, by dimension. A pair without a scope gives no
    // row: Cost has one for Store and none for Product.
    const Names all = {u + "[Product]|-", u + "[Store]|[Store].[Stores].[Country]",
                       s + "[Product]|[Product].[Products].[Family]", s + "[Store]|-",
                       c + "[Store]|[Store].[Stores].[Region]"};
    struct Case {
        uint32_t firstRow, rowLimit;
        Names rows;
        uint32_t limitAfter;
    };
    // First row and limit count the rows, not the pairs passed over: first row 2 with limit 1
    // gives the third row, Sales on Product. A limit of 0 lists to the end and leaves the query
    // reporting 15, even when the first row lies past the last one. A limit that was given is
    // reported unchanged.
    const std::vector<Case> table = {
        {0, 0, all, 15},
        {1, 0, Names(all.begin() + 1, all.end()), 15},
        {1, 2, Names(all.begin() + 1, all.begin() + 3), 2},
        {2, 1, Names{all[2]}, 1},
        {5, 0, Names{}, 15},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(Scope(table[i].firstRow, table[i].rowLimit), table[i].rows) << "case " << i;
        EXPECT_EQ(query->GetRowLimit(), table[i].limitAfter) << "case " << i;
    }
}

TEST_F(MeasureScopeTest, MeasureConstraintNarrowsToOneMeasure) {
    EXPECT_EQ(Scope(0, 0, {{M, "[Measures].[Measures].[Sales]"}}),
              (Names{"[Measures].[Measures].[Sales]||[Product]|[Product].[Products].[Family]",
                     "[Measures].[Measures].[Sales]||[Store]|-"}));
    // The member exists, so nothing is raised, but no measure matches it. The measure answer
    // raises for this same name.
    EXPECT_EQ(Scope(0, 0, {{M, "[Product].[Products].[All Products]"}}), Names{}) << "a member without a measure";
    const Raised raised = RaisedBy([&] { Scope(0, 0, {{M, "[Nowhere]"}}); });
    EXPECT_EQ(raised.code, OVRAMsg::METADATA_CONSTRAINTS_CODE);
    EXPECT_EQ(raised.message, OVRAMsg::MetadataConstraintsMsg);
}

// --- attribute answer -----------------------------------------------------------------------------------

class AttributeTest : public MetadataCubeTest {
protected:
    // Colour sits on two levels and Weight on one, so the property of a dimension can be told from
    // that of a level: [Product].[Colour] against [Product].[Item].[Colour]. Desk is given to the
    // parent-child hierarchy itself, and its rows show no level.
    AttributeTest() {
        MemBuilder build(cube);
        build.AddProperty(family, "Colour", BRNDB_STRING);
        build.AddProperty(item, "Colour", BRNDB_STRING);
        build.AddProperty(item, "Weight", BRNDB_DOUBLE);
        build.AddProperty(reports, "Desk", BRNDB_STRING);
        // The connection receives the addresses of this fixture's members, and their order here is
        // the order of the last rows in the answer.
        connection.defaultProperties = {&key, &note};
    }

    // PropertyNames cuts out the fourth column, so the property's unique name must stay in that
    // place in this list.
    Names Attributes(const Constraints& constraints, uint32_t firstRow = 0, uint32_t rowLimit = 0) {
        Request request;
        request.type = OVRAStr::AttributeRequest;
        for (uint32_t id : {OVRAStr::DimensionUniqueNameAttr, OVRAStr::HierarchyUniqueNameAttr,
                            OVRAStr::LevelUniqueNameAttr, OVRAStr::PropertyUniqueNameAttr, OVRAStr::PropertyNameAttr,
                            OVRAStr::CaptionAttr, OVRAStr::DataTypeAttr, OVRAStr::DescriptionAttr,
                            OVRAStr::PropertyRoleAttr})
            request.properties.push_back(word(id));
        request.constraints = constraints;
        request.firstRow = firstRow;
        request.rowLimit = rowLimit;
        return Run(request);
    }

    // Both names are static, so they exist before any fixture builds key and note from them.
    static inline const I18NString keyName = "KEY", noteName = "NOTE";
    // Its text is the role word, which appears in the role column. The caption column shows the
    // word of BusinessKeyAttr instead of KEY.
    OVRADefaultProperty key{keyName, &VOSKI18Nres::getString(OVRAStr::BusinessKeyRoleWord), BRNDB_STRING, BRNDB_STRING,
                            0};
    // Without a text the role column stays empty and the caption falls back to NOTE.
    OVRADefaultProperty note{noteName, nullptr, BRNDB_DOUBLE, BRNDB_DOUBLE, 0};
};

//! The property unique names of attribute rows.
Names PropertyNames(const Names& rows) {
    Names names;
    for (const std::string& row : rows) {
        // The nested searches find the third bar, and the name runs from there to the fourth. In
        // "-|-|-|KEY|KEY|" the bars stand at 1, 3, 5 and 9, so end is 5 and the cut starts at 6
        // with length 9 - 5 - 1 = 3, giving KEY. A row must have at least four bars.
        const size_t end = row.find('|', row.find('|', row.find('|') + 1) + 1);
        names.push_back(row.substr(end + 1, row.find('|', end + 1) - end - 1));
    }
    return names;
}

TEST_F(AttributeTest, RowsOfEveryKind) {
    const std::string t = word(OVRAStr::TextTypeWord), fl = word(OVRAStr::FloatTypeWord),
                      role = word(OVRAStr::BusinessKeyRoleWord), products = "[Product]|[Product].[Products]|";
    const Names defaults = {"-|-|-|KEY|KEY|" + word(OVRAStr::BusinessKeyAttr) + "|" + t + "||" + role,
                            "-|-|-|NOTE|NOTE|NOTE|" + fl + "||"};
    // Colour of Family and of Item folds into one dimension row, shown at the [All] level, and is
    // listed again for each of the two levels. Both equal Desk rows are expected, so dropping
    // repeated rows would break this answer.
    Names expected = {products + "[Product].[Products].[All]|[Product].[Colour]|Colour|Colour|" + t + "||",
                      products + "[Product].[Products].[All]|[Product].[Weight]|Weight|Weight|" + fl + "||",
                      "[Staff]|[Staff].[Reports]|-|[Staff].[Desk]|Desk|Desk|" + t + "||",
                      "[Staff]|[Staff].[Reports]|-|[Staff].[Desk]|Desk|Desk|" + t + "||",
                      products + "[Product].[Products].[Family]|[Product].[Family].[Colour]|Colour|Colour|" + t + "||",
                      products + "[Product].[Products].[Item]|[Product].[Item].[Colour]|Colour|Colour|" + t + "||",
                      products + "[Product].[Products].[Item]|[Product].[Item].[Weight]|Weight|Weight|" + fl + "||"};
    expected.insert(expected.end(), defaults.begin(), defaults.end());
    EXPECT_EQ(Attributes({}), expected) << "dimension properties, the parent-child rule, then the levels";
    EXPECT_EQ(Attributes({}), expected) << "a refresh empties every list first";
}

TEST_F(AttributeTest, ConstraintsNarrowTheProperties) {
    const std::string itemColour = "[Product].[Item].[Colour]";
    struct Case {
        Constraints constraints;
        std::optional<Names> names;  //!< none: -5050057
    };
    // A property constraint filters the level properties only: with Item's Weight alone,
    // [Product].[Colour] and [Product].[Weight] stay while Family's Colour goes. It also settles
    // the dimension, since Desk of Staff is not listed. Constraints that contradict one another
    // raise, such as a property of Family beside the level Item.
    const std::vector<Case> table = {
        {{{L, "[Product].[Products].[Item]"}}, Names{itemColour, "[Product].[Item].[Weight]", "KEY", "NOTE"}},
        {{{H, "[Staff].[Reports]"}}, Names{"[Staff].[Desk]", "KEY", "NOTE"}},
        {{{H, "[Product].[Brands]"}}, Names{"KEY", "NOTE"}},
        {{{D, "[Product]"}}, Names{"[Product].[Colour]", "[Product].[Weight]", "[Product].[Family].[Colour]",
                                   itemColour, "[Product].[Item].[Weight]", "KEY", "NOTE"}},
        {{{D, "[Product]"}, {P, itemColour}}, Names{"[Product].[Colour]", "[Product].[Weight]", itemColour, "KEY",
                                                    "NOTE"}},
        {{{P, "[Product].[Item].[Weight]"}}, Names{"[Product].[Colour]", "[Product].[Weight]",
                                                   "[Product].[Item].[Weight]", "KEY", "NOTE"}},
        {{{L, "[Product].[Products].[Item]"}, {P, "[Product].[Family].[Colour]"}}, std::nullopt},
        {{{D, "[Store]"}, {P, itemColour}}, std::nullopt},
        {{{D, "[Store]"}, {L, "[Product].[Products].[Item]"}}, std::nullopt},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        Names rows;
        const Raised raised = RaisedBy([&] { rows = Attributes(table[i].constraints); });
        if (table[i].names) {
            EXPECT_EQ(raised.code, 0) << "case " << i;
            EXPECT_EQ(PropertyNames(rows), *table[i].names) << "case " << i;
        } else {
            EXPECT_EQ(raised.code, OVRAMsg::METADATA_CONSTRAINTS_CODE) << "case " << i;
        }
    }
    EXPECT_EQ(RaisedBy([&] { Attributes({{P, "[Product].[Nowhere]"}}); }).code, OVRAMsg::UNRESOLVED_NAME_CODE)
        << "the connection refuses a name that is no property";
}

TEST_F(AttributeTest, DefaultPropertiesFollowEveryPage) {
    const Constraints item = {{L, "[Product].[Products].[Item]"}};
    const std::string colour = "[Product].[Item].[Colour]", weight = "[Product].[Item].[Weight]";
    struct Case {
        uint32_t firstRow, rowLimit;
        Names names;
    };
    // Item has two properties of its own, and the limit counts those first: limit 1 gives Colour
    // and then both defaults, three rows in all. From first row 1, a limit of 5 reaches Weight,
    // but a limit of 0 gives the defaults alone. With first row 5, past the own properties, a
    // limit of 1 cuts the defaults to KEY.
    const std::vector<Case> table = {
        {0, 2, {colour, weight, "KEY", "NOTE"}},
        {0, 1, {colour, "KEY", "NOTE"}},
        {1, 5, {weight, "KEY", "NOTE"}},
        {1, 0, {"KEY", "NOTE"}},
        {5, 0, {"KEY", "NOTE"}},
        {5, 1, {"KEY"}},
    };
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(PropertyNames(Attributes(item, table[i].firstRow, table[i].rowLimit)), table[i].names)
            << "case " << i;

    // The last pass above returned KEY alone, yet four names come back here, so paging reads the
    // kept lists without shortening them. This request names no level, so the restriction to Item
    // can only come from those lists.
    Request kept;
    kept.type = OVRAStr::AttributeRequest;
    kept.properties = {word(OVRAStr::PropertyUniqueNameAttr)};
    kept.refresh = false;
    EXPECT_EQ(Run(kept), (Names{colour, weight, "KEY", "NOTE"})) << "without a refresh the kept lists are paged";
}

}  // namespace
