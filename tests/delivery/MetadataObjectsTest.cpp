// The answers about objects the adapter supplies whole: variables with their word tables
// and the stop at a code outside them, named sets, macros with their own type words, the
// unit filter and the conversion constraints, alias table names, kept lists emptied on
// refresh, and the cube lookup that every one of these answers makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "delivery/MetadataCubeFixture.h"
#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRAMessages.h"
#include "memory/MemObjects.h"
#include "support/RaisedError.h"

using namespace metadatatest;

namespace {

//! An alias table with two names.
class NamedTables : public OVRAAliasTable {
public:
    using OVRAAliasTable::OVRAAliasTable;
    // Assigning the list replaces whatever the caller passed in, so the answer holds these two
    // names in this order. The alias table test counts its rows from them: two names per request
    // of the name.
    void GetNameMetadata(std::vector<I18NString>& names) override { names = {"Default", "Long names"}; }
};

// Units and conversions are built here because several tests share them; gtest makes a new fixture
// for each test, so every test starts from the same three units and three conversions. Variables,
// named sets and macros are added by the tests that need them. Changing a unit or conversion means
// changing the expected rows of the unit, kept list and conversion tests together.
class MetadataObjectsTest : public MetadataCubeTest {
protected:
    MetadataObjectsTest() {
        MemBuilder build(cube);
        build.AddUnit({"kg", "Kilogram", "kg", "mass"});
        // The closing bracket inside this name is there for the unit filter: a bracketed
        // constraint has to write it twice, as [a]]b], to reach the unit a]b. Its last field is
        // empty, so its description column comes out empty too.
        build.AddUnit({"a]b", "Odd", "ab", ""});
        build.AddUnit({"l", "Litre", "l", "volume"});
        // The fields run name, caption, description, source, target, two texts and the flag, which
        // is not the order in which the conversion test asks for its columns. This is the one row
        // with both texts and the flag set; the other two show how empty texts and a flag of 0 are
        // written.
        build.AddConversion({"kg-g", "To grams", "thousandfold", "kg", "g", "x", "y", 1});
        build.AddConversion({"l-ml", "To millilitres", "", "l", "ml", "", "", 0});
        build.AddConversion({"kg-t", "To tonnes", "", "kg", "t", "", "", 0});
    }

    //! The rows of a request of `type` asking for `properties`.
    std::vector<std::string> Ask(uint32_t type, const std::vector<uint32_t>& properties,
                                 std::vector<std::pair<std::string, std::string>> constraints = {}) {
        // Refresh, first row and row limit stay at the request's defaults. The tests that call
        // this twice and expect the same rows again depend on those defaults rebuilding the list
        // and cutting no page.
        Request request;
        request.type = type;
        // Properties travel as words and not as ids, and their order here is the order of the
        // columns in each returned row.
        for (uint32_t id : properties) request.properties.push_back(word(id));
        request.constraints = std::move(constraints);
        return Run(request);
    }
};

TEST_F(MetadataObjectsTest, VariableRowsCarryEveryWordOfTheirCodes) {
    {
        MemBuilder build(cube);
        // Four variables are enough to reach every word: type and data type run through 0 to 3,
        // the kind wraps after 2 and the flag after 1. Variable 3 therefore has type 3, data type
        // 3, kind 0 and flag 1.
        for (int32_t i = 0; i < 4; ++i)
            build.AddVariable({"v" + I18NString::fromInt(i), "cap", "a", "b", i, i, i % 3, i % 2, "c", "e", "f"});
    }
    // Twelve columns are asked of variables that were given eleven fields. The extra one is the
    // fourth text, which has no field of its own and shows the third text again, hence c twice in
    // the expected rows. The flag is also asked before the data type and the kind, although it is
    // stored after them.
    const std::vector<uint32_t> properties = {
        OVRAStr::VariableNameAttr, OVRAStr::CaptionAttr,       OVRAStr::VariableTextAttrA, OVRAStr::VariableTextAttrB,
        OVRAStr::VariableTypeAttr, OVRAStr::VariableFlagAttr,  OVRAStr::DataTypeAttr,      OVRAStr::VariableKindAttr,
        OVRAStr::VariableTextAttrC, OVRAStr::VariableTextAttrD, OVRAStr::VariableTextAttrE, OVRAStr::VariableTextAttrF};
    // In this table and the three below it, the position of a word is the code it stands for, so
    // reordering an entry changes what the test claims.
    const uint32_t types[] = {OVRAStr::VariableTypeWordA, OVRAStr::VariableTypeWordB, OVRAStr::VariableTypeWordC,
                              OVRAStr::VariableTypeWordD};
    const uint32_t dataTypes[] = {OVRAStr::IntegerTypeWord, OVRAStr::TypeWord8, OVRAStr::FloatTypeWord,
                                  OVRAStr::TextTypeWord};
    const uint32_t kinds[] = {OVRAStr::VariableKindWordA, OVRAStr::VariableKindWordB, OVRAStr::VariableKindWordC};
    const uint32_t flags[] = {OVRAStr::VariableFlagWordA, OVRAStr::VariableFlagWordB};
    std::vector<std::string> expected;
    // For i = 3 this expects v3, the fixed texts, the fourth type word, the second flag word, the
    // text type word and the first kind word, as 3 % 2 is 1 and 3 % 3 is 0.
    for (int i = 0; i < 4; ++i)
        expected.push_back("v" + std::to_string(i) + "|cap|a|b|" + word(types[i]) + "|" + word(flags[i % 2]) + "|" +
                           word(dataTypes[i]) + "|" + word(kinds[i % 3]) + "|c|c|e|f");
    EXPECT_EQ(Ask(OVRAStr::VariableRequest, properties), expected) << "the fourth text repeats the third";
}

TEST_F(MetadataObjectsTest, AVariableCodeOutsideItsWordsStopsTheAnswerAfterTheRowsWritten) {
    struct Case {
        MemVariableFields fields;
        uint32_t property;
    };
    // Each case spoils one code and asks for the property that shows it, leaving the other codes
    // at 0. The bad values are the first past each table, 4 for the type and data type, 3 for the
    // kind and 2 for the flag; the type is also tried at -1, which an upper bound check alone
    // would let through.
    const std::vector<Case> table = {
        {{"bad", "", "", "", 4, 0, 0, 0, "", "", ""}, OVRAStr::VariableTypeAttr},
        {{"bad", "", "", "", -1, 0, 0, 0, "", "", ""}, OVRAStr::VariableTypeAttr},
        {{"bad", "", "", "", 0, 4, 0, 0, "", "", ""}, OVRAStr::DataTypeAttr},
        {{"bad", "", "", "", 0, 0, 3, 0, "", "", ""}, OVRAStr::VariableKindAttr},
        {{"bad", "", "", "", 0, 0, 0, 2, "", "", ""}, OVRAStr::VariableFlagAttr},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        // A connection and cube of its own for each case keep the bad variable of one case from
        // stopping the answer of the next.
        CountingConnection own;
        MemCube* other = own.AddCube("C", "S", "Sales");
        {
            MemBuilder build(other);
            build.AddVariable({"good", "", "", "", 0, 0, 0, 0, "", "", ""});
            build.AddVariable(table[i].fields);
            // This valid variable comes behind the bad one to tell stopping from skipping: if the
            // answer passed over the bad row and went on, "after" would show up in the response.
            build.AddVariable({"after", "", "", "", 0, 0, 0, 0, "", "", ""});
        }
        std::unique_ptr<HXWMetadataQuery> metadata = NewMetadataQuery(own);
        Request request;
        request.type = OVRAStr::VariableRequest;
        // The name is asked before the property that fails, yet the bad variable must not appear
        // among the rows read back below.
        request.properties = {word(OVRAStr::VariableNameAttr), word(table[i].property)};
        request.constraints = {{word(OVRAStr::CubeNameAttr), "Sales"}};
        BRNIDOM_Document document = ParseDocument(request.Xml());
        // Reading and executing are done by hand because the response has to outlive the error. It
        // is created outside the lambda, so the rows written before the stop can still be
        // examined.
        HXWMetadataRequest::Read(document, *metadata);
        BRNIDOM_Document response = BRNIDOM_Document::createEmpty();
        EXPECT_EQ(InternalErrorOf([&] { metadata->Execute(document, response); }),
                  "OVRAMetadataQuery::GetVariableMetadata")
            << "case " << i;
        const std::vector<std::string> rows = Rows(Show(response), {word(OVRAStr::VariableNameAttr)});
        EXPECT_EQ(rows, std::vector<std::string>{"good"}) << "case " << i;
    }
}

TEST_F(MetadataObjectsTest, NamedSetRowsNameTheirHierarchyAndDimension) {
    {
        MemBuilder build(cube);
        build.AddNamedSet("Top", products, "Top products", "the best");
        // Without a caption and a text of its own, this set must give empty columns. The set's
        // name does not stand in for the missing caption.
        build.AddNamedSet("Staff", reports);
    }
    // The dimension comes out as a bracketed name and the hierarchy qualified by its dimension, as
    // in [Product].[Products]. The column between them is the one property here that is empty for
    // both sets.
    const std::vector<std::string> rows =
        Ask(OVRAStr::NamedSetRequest, {OVRAStr::NamedSetNameAttr, OVRAStr::CaptionAttr, OVRAStr::NamedSetTextAttr,
                                       OVRAStr::NamedSetDimensionAttr, OVRAStr::EmptyValueAttr,
                                       OVRAStr::HierarchyRequest});
    EXPECT_EQ(rows, (std::vector<std::string>{"Top|Top products|the best|[Product]||[Product].[Products]",
                                              "Staff|||[Staff]||[Staff].[Reports]"}));
}

TEST_F(MetadataObjectsTest, MacroTypesHaveTheirOwnWords) {
    struct Case {
        int32_t type;
        uint32_t word;
    };
    // Several codes share a word: 10 and 11 both give the float word, while 13, 3 and 0 all give
    // TypeWord22. The word cannot be turned back into a code, so the code is put in the macro's
    // name to tell which row went wrong.
    const std::vector<Case> table = {{1, OVRAStr::TextTypeWord},   {6, OVRAStr::IntegerTypeWord},
                                     {8, OVRAStr::TypeWord8},      {10, OVRAStr::FloatTypeWord},
                                     {11, OVRAStr::FloatTypeWord}, {13, OVRAStr::TypeWord22},
                                     {3, OVRAStr::TypeWord22},     {0, OVRAStr::TypeWord22}};
    std::vector<std::string> expected;
    {
        MemBuilder build(cube);
        for (const Case& c : table) {
            const I18NString name = "m" + I18NString::fromInt(c.type);
            // The value is 1.0 for every macro, so the type word can differ only through the
            // declared type.
            build.AddMacro(name, static_cast<BRNDBDatatype>(c.type), 1.0);
            expected.push_back(name.toUtf8() + "|" + word(c.word));
        }
    }
    EXPECT_EQ(Ask(OVRAStr::MacroRequest, {OVRAStr::MacroNameAttr, OVRAStr::MacroTypeAttr}), expected);
}

TEST_F(MetadataObjectsTest, UnitsAreFilteredByTheFirstPartOfTheirConstraint) {
    const std::vector<uint32_t> all = {OVRAStr::UnitNameAttr, OVRAStr::CaptionAttr, OVRAStr::UnitTextAttr,
                                       OVRAStr::DescriptionAttr};
    EXPECT_EQ(Ask(OVRAStr::UnitRequest, all),
              (std::vector<std::string>{"kg|Kilogram|kg|mass", "a]b|Odd|ab|", "l|Litre|l|volume"}));
    struct Case {
        std::string constraint;
        std::vector<std::string> names;
    };
    // The case [l].[kg] gives l although kg is a unit as well, which shows that later parts are
    // ignored. [g] matches no unit and gives no rows without an error, and [] has an empty first
    // part, which filters nothing and lets all three through.
    const std::vector<Case> table = {
        {"[kg]", {"kg"}}, {"[l].[kg]", {"l"}}, {"[a]]b]", {"a]b"}}, {"[g]", {}}, {"[]", {"kg", "a]b", "l"}}};
    for (const Case& c : table)
        EXPECT_EQ(Ask(OVRAStr::UnitRequest, {OVRAStr::UnitNameAttr}, {{word(OVRAStr::UnitNameAttr), c.constraint}}),
                  c.names)
            << c.constraint;

    // The three ways a bracketed name can break have separate codes: no opening bracket, no
    // closing bracket, and a character after the closing bracket that starts no further part. A
    // malformed constraint raises an error, where a well-formed one without a match just gives no
    // rows.
    const std::vector<std::pair<std::string, long>> malformed = {{"kg", OVRAMsg::NAME_NO_OPEN_MARK_CODE},
                                                                 {"[kg", OVRAMsg::NAME_NO_CLOSE_MARK_CODE},
                                                                 {"[kg]x", OVRAMsg::NAME_BAD_PART_END_CODE}};
    for (const auto& [constraint, code] : malformed)
        EXPECT_EQ(RaisedBy([&] {
                      Ask(OVRAStr::UnitRequest, {OVRAStr::UnitNameAttr}, {{word(OVRAStr::UnitNameAttr), constraint}});
                  }).code,
                  code)
            << constraint;
}

TEST_F(MetadataObjectsTest, KeptListsAreRebuiltOnRefreshAndPagedOtherwise) {
    const std::string unit = word(OVRAStr::UnitNameAttr);
    Request request;
    request.type = OVRAStr::UnitRequest;
    request.properties = {unit};
    request.constraints = {{unit, "[kg]"}};
    EXPECT_EQ(Run(request), std::vector<std::string>{"kg"});
    request.constraints = {{unit, "[l]"}};
    EXPECT_EQ(Run(request), std::vector<std::string>{"l"}) << "a new filter keeps nothing of the last";
    // Lifting the filter must bring back all three units, so the filter works on the cube's units
    // and not on the list kept from the last request. This request also leaves the full list that
    // the page below is cut from.
    request.constraints = {};
    EXPECT_EQ(Run(request), (std::vector<std::string>{"kg", "a]b", "l"}));
    // With refresh off the new constraint has no effect. First row 1 counts from zero, so with a
    // limit of 1 the page of kg, a]b, l is a]b; had the filter been applied, kg would have been
    // the only candidate.
    request.refresh = false;
    request.firstRow = 1;
    request.rowLimit = 1;
    request.constraints = {{unit, "[kg]"}};
    EXPECT_EQ(Run(request), std::vector<std::string>{"a]b"}) << "not refreshed: a page of the kept list";

    {
        MemBuilder build(cube);
        build.AddVariable({"v", "", "", "", 0, 0, 0, 0, "", "", ""});
    }
    const std::vector<uint32_t> name = {OVRAStr::VariableNameAttr};
    EXPECT_EQ(Ask(OVRAStr::VariableRequest, name), std::vector<std::string>{"v"});
    EXPECT_EQ(Ask(OVRAStr::VariableRequest, name), std::vector<std::string>{"v"}) << "a refresh repeats no row";
    const std::vector<uint32_t> conversion = {OVRAStr::ConversionNameAttr};
    // Three rows both times: a list that was not emptied before being rebuilt would give six at
    // the second request.
    EXPECT_EQ(Ask(OVRAStr::ConversionRequest, conversion).size(), 3u);
    EXPECT_EQ(Ask(OVRAStr::ConversionRequest, conversion).size(), 3u);
}

TEST_F(MetadataObjectsTest, ConversionConstraintsSelectBySourceTargetAndName) {
    const std::vector<uint32_t> all = {OVRAStr::ConversionNameAttr,  OVRAStr::CaptionAttr,
                                       OVRAStr::ConversionSourceAttr, OVRAStr::ConversionTargetAttr,
                                       OVRAStr::ConversionTextAttrA,  OVRAStr::ConversionTextAttrB,
                                       OVRAStr::DescriptionAttr,      OVRAStr::ConversionFlagAttr};
    EXPECT_EQ(Ask(OVRAStr::ConversionRequest, all),
              (std::vector<std::string>{"kg-g|To grams|kg|g|x|y|thousandfold|" + word(OVRAStr::TrueWord),
                                        "l-ml|To millilitres|l|ml||||" + word(OVRAStr::FalseWord),
                                        "kg-t|To tonnes|kg|t||||" + word(OVRAStr::FalseWord)}));
    // These short names keep the table below readable: S, T and N are the property words for
    // source, target and name.
    const std::string S = word(OVRAStr::ConversionSourceAttr), T = word(OVRAStr::ConversionTargetAttr),
                      N = word(OVRAStr::ConversionNameAttr);
    struct Case {
        std::vector<std::pair<std::string, std::string>> constraints;
        std::vector<std::string> names;
    };
    // Constraints are joined by "and", in whatever order they come. Source l and name kg-g each
    // match a conversion but not the same one, so that case is empty; target kg is empty because
    // kg occurs only as a source.
    const std::vector<Case> table = {
        {{{S, "kg"}}, {"kg-g", "kg-t"}},
        {{{T, "kg"}}, {}},
        {{{S, "kg"}, {T, "t"}}, {"kg-t"}},
        {{{N, "l-ml"}}, {"l-ml"}},
        {{{S, "l"}, {N, "kg-g"}}, {}},
        {{{T, "g"}, {N, "kg-g"}, {S, "kg"}}, {"kg-g"}},
    };
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(Ask(OVRAStr::ConversionRequest, {OVRAStr::ConversionNameAttr}, table[i].constraints), table[i].names)
            << "case " << i;
}

TEST_F(MetadataObjectsTest, AliasTableNamesComeOncePerRequestOfTheNameAndLeaveThePageAlone) {
    connection.makeAliasTable = [](OVRAConnection* c) { return new NamedTables(c); };
    // The fixture's own query is left aside for one made after the hook is set, so that this
    // test's answers use the table with two names.
    std::unique_ptr<HXWMetadataQuery> named = NewMetadataQuery(connection);
    const std::string name = word(OVRAStr::AliasTableNameAttr);
    Request request;
    request.type = OVRAStr::AliasTableRequest;
    request.properties = {name, word(OVRAStr::CaptionAttr)};
    // Applied as a page, first row 1 and limit 1 would leave just "Long names". Both names are
    // expected, and the getters below show that the query did read the two values from the
    // request.
    request.firstRow = 1;
    request.rowLimit = 1;
    EXPECT_EQ(RunOn(*named, request), (std::vector<std::string>{"Default|-", "Long names|-"}));
    EXPECT_EQ(named->GetFirstRow(), 1u);
    EXPECT_EQ(named->GetRowLimit(), 1u);
    request.properties = {name, name};
    EXPECT_EQ(RunOn(*named, request).size(), 4u) << "asked twice, listed twice";
    // Rows come from the name property itself: one request of it lists two names, two requests
    // list four, and the caption alone lists none.
    request.properties = {word(OVRAStr::CaptionAttr)};
    EXPECT_TRUE(RunOn(*named, request).empty());
}

TEST_F(MetadataObjectsTest, EveryAnswerLooksTheCubeUp) {
    for (uint32_t type : {OVRAStr::VariableRequest, OVRAStr::NamedSetRequest, OVRAStr::MacroRequest,
                          OVRAStr::UnitRequest, OVRAStr::ConversionRequest, OVRAStr::AliasTableRequest}) {
        Request request;
        request.type = type;
        // The same property serves all six request types, because the expected error comes from
        // the cube lookup. The alias table request is included although its names come from the
        // connection's table and not from the cube.
        request.properties = {word(OVRAStr::AliasTableNameAttr)};
        request.constraints = {{word(OVRAStr::CubeNameAttr), "Nowhere"}};
        EXPECT_EQ(RaisedBy([&] { Execute(*query, request); }).code, OVRAMsg::CUBE_NOT_FOUND_CODE) << word(type);
    }
}

}  // namespace
