// The operation tables: the opcode and request-element tables against the vocabulary they
// must carry, and the lookups built from them at start-up.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "query/OVRAOperationTables.h"
#include "util/VOSKI18Nres.h"

namespace {

// Only the lookups need building at start-up, so tests that read the tables themselves are plain
// tests without this fixture.
class OperationTables : public ::testing::Test {
protected:
    void SetUp() override { InitOperationTables(); }
};

// Finds the row by a search from the front, and gives null for a code without one. The answer is
// unambiguous because no opcode has two rows, which a test below checks.
const OVRARequestElementRow* RowOf(uint32_t opcode) {
    for (const auto& row : RequestElementTable)
        if (row.opcode == opcode) return &row;
    return nullptr;
}

}  // namespace

TEST(OpcodeTable, MnemonicsAreDistinctButForTheThreeElementPushes) {
    // Codes 120 to 122 push a query element and share their mnemonics with 0 to 2; any other
    // repeat is a typo that would make the program dump ambiguous.
    std::set<std::string> seen;
    for (uint32_t code = 0; code < OPCODE_COUNT; ++code) {
        std::string mnemonic = OpcodeTable[code].mnemonic;
        ASSERT_FALSE(mnemonic.empty()) << code;
        // The second part of the insert's answer is true only for a mnemonic not seen before.
        bool fresh = seen.insert(mnemonic).second;
        bool sharedWithBase = code >= OP_dimensionElement && code <= OP_levelElement;
        EXPECT_EQ(fresh, !sharedWithBase) << code << " " << mnemonic;
        if (sharedWithBase) {
            // The shared codes are offset from their base by OP_dimensionElement, so 122 is
            // compared with 122 - 120 = 2.
            EXPECT_EQ(mnemonic, OpcodeTable[code - OP_dimensionElement].mnemonic);
        }
    }
    EXPECT_EQ(seen.size(), OPCODE_COUNT - 3);
}

TEST(OpcodeTable, SampleRowsHoldTheirMnemonicAndInlineWords) {
    struct Case { uint32_t code; const char* mnemonic; uint32_t words; };
    // The last number is how many words follow the opcode in the program: 1 for member, which
    // carries an element index. Mnemonics are compared letter for letter, so a spelling must
    // change here and in the table together.
    const Case cases[] = {
        {0, "dimension", 0},        {29, "tuple", 1},           {33, "subset", 1},
        {38, "crossJoinSet", 1},    {43, "orderSet", 3},        {53, "rangeSet", 0},
        {55, "unionSet", 2},        {65, "generateSet", 2},     {73, "sum", 2},
        {74, "count", 3},           {75, "rank", 1},            {77, "coaelsceempty", 0},
        {95, "starsWith", 0},       {97, "tanhyp", 1},          {114, "power", 1},
        {115, "toUpper", 0},        {120, "dimension", 1},      {123, "member", 1},
        {125, "providerDefaultPropery", 1}, {136, "constantExp", 2}, {137, "constantValue", 1},
        {140, "return", 0},         {142, "dimProperty", 3},    {143, "lvlProperty", 4},
        {144, "domStkMemb", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(OpcodeTable[c.code].mnemonic, c.mnemonic) << c.code;
        EXPECT_EQ(OpcodeTable[c.code].words, c.words) << c.code;
    }
    EXPECT_EQ(OP_plus, 79u);
    EXPECT_EQ(OP_expression, 141u);
    // Ties the count to the last code, so a code added at the end has to be entered here too.
    EXPECT_EQ(OP_domStkMemb, OPCODE_COUNT - 1);
}

TEST(RequestElementTable, EveryFunctionCodeButThreeHasExactlyOneRow) {
    int rows[OPCODE_COUNT] = {};
    std::set<uint32_t> ids;
    for (const auto& row : RequestElementTable) {
        // This must stop the test, since the opcode is used as an index into the counters on the
        // next line.
        ASSERT_LT(row.opcode, OPCODE_COUNT);
        ++rows[row.opcode];
        EXPECT_TRUE(ids.insert(row.elementId).second) << "repeated element id " << row.elementId;
        EXPECT_GE(row.leastArgs, 0) << row.elementId;
        // A most of -1 means no upper bound and is therefore exempt from the comparison with the
        // least.
        EXPECT_TRUE(row.mostArgs == -1 || row.mostArgs >= row.leastArgs) << row.elementId;
    }
    for (uint32_t code = 0; code < OPCODE_COUNT; ++code) {
        // 120 codes less the three gaps make 117, and the expression, whose code lies beyond them,
        // makes the 118 rows expected below.
        bool hasRow = (code < 120 && code != 35 && code != 58 && code != 78) || code == OP_expression;
        EXPECT_EQ(rows[code], hasRow ? 1 : 0) << code;
    }
    EXPECT_EQ(RequestElementTable.size(), 118u);
    EXPECT_EQ(RequestElementTable[0].opcode, OP_expression);
    EXPECT_EQ(RequestElementTable[0].elementId, OVRAStr::ExpressionOpElement);
}

TEST(RequestElementTable, SampleRowsHoldTheirBoundsAndKind) {
    struct Case { size_t row; uint32_t id; uint32_t code; int32_t least, most; ElementType kind; };
    // Row and code drift apart. The expression takes row 0, so code 3 is in row 4, and each gap
    // shifts this by one: code 36 is in row 36 and code 59 in row 58. Near the end the codes are
    // not even ascending, with 117 in row 113 and 115 in row 114, so a row cannot be computed from
    // its code.
    const Case cases[] = {
        {0, 647, 141, 1, 1, ANY_ELEMENT},     {4, 534, 3, 2, 2, LEVEL_ELEMENT},
        {6, 611, 5, 0, 0, HIERARCHY_ELEMENT}, {15, 1366, 14, 1, 1, SET_ELEMENT},
        {25, 542, 24, 0, 3, MEMBER_ELEMENT},  {30, 528, 29, 1, -1, TUPLE_ELEMENT},
        {35, 490, 34, 0, -1, SET_ELEMENT},    {36, 492, 36, 1, 1, SET_ELEMENT},
        {38, 416, 38, 1, -1, SET_ELEMENT},    {44, 504, 44, 1, 2, SET_ELEMENT},
        {58, 509, 59, 0, 2, SET_ELEMENT},     {74, 559, 75, 2, 3, RESULT_ELEMENT},
        {76, 607, 77, 2, -1, ANY_ELEMENT},    {82, 594, 84, 2, 2, RESULT_ELEMENT},
        {90, 593, 92, 1, 1, RESULT_ELEMENT},  {113, 608, 117, 1, 2, RESULT_ELEMENT},
        {114, 1390, 115, 1, 1, RESULT_ELEMENT}, {117, 601, 119, 2, 2, RESULT_ELEMENT},
    };
    for (const Case& c : cases) {
        const OVRARequestElementRow& row = RequestElementTable[c.row];
        EXPECT_EQ(row.elementId, c.id) << c.row;
        EXPECT_EQ(row.opcode, c.code) << c.row;
        EXPECT_EQ(row.leastArgs, c.least) << c.row;
        EXPECT_EQ(row.mostArgs, c.most) << c.row;
        EXPECT_EQ(row.resultKind, c.kind) << c.row;
    }
}

TEST(GetOpcodeElementId, AnswersTheElementOfTheCodeOrMinusOne) {
    // The aggregations 66 to 74 are what the format cache asks for.
    const int32_t aggregations[] = {553, 554, 556, 558, 560, 562, 557, 561, 555};
    // The ids do not rise with the codes, so each is listed: code 73 takes entry 73 - 66 = 7,
    // which is 561.
    for (uint32_t code = 66; code <= 74; ++code) EXPECT_EQ(GetOpcodeElementId(code), aggregations[code - 66]) << code;
    EXPECT_EQ(GetOpcodeElementId(OP_plus), 572);
    EXPECT_EQ(GetOpcodeElementId(OP_expression), 647);
    // Codes without a row and codes past the table get the same -1. This lookup raises no error
    // for the latter, unlike GetOpName.
    for (uint32_t code : {35u, 58u, 78u, 120u, 140u, 144u, OPCODE_COUNT, 0xFFFFFFFFu})
        EXPECT_EQ(GetOpcodeElementId(code), -1) << code;
}

TEST_F(OperationTables, ElementNamesAreDistinctXmlNames) {
    for (const auto& row : RequestElementTable) {
        std::string name = VOSKI18Nres::getString(row.elementId).toUtf8();
        // Must stop the test on an empty name, because its first character is read next.
        ASSERT_FALSE(name.empty()) << row.elementId;
        // Request documents carry them as element names: a letter, then letters and digits.
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(name[0]))) << name;
        // The cast is needed because the character functions are undefined for negative values,
        // which a plain char can hold.
        for (char ch : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << name;
    }
    // The map is keyed by name, so two rows with the same name would share an entry and make it
    // smaller than the table.
    EXPECT_EQ(GetElementOpMap().size(), RequestElementTable.size());
}

TEST_F(OperationTables, MapFindsEveryElementWithItsRow) {
    for (const auto& row : RequestElementTable) {
        const I18NString& name = VOSKI18Nres::getString(row.elementId);
        // The lookup goes by the element's name, as it would for a request, and must lead back to
        // the numbers of the very row the name came from.
        const OVRAElementOp* op = FindElementOp(name);
        ASSERT_NE(op, nullptr) << name.toUtf8();
        EXPECT_EQ(*op, (OVRAElementOp{row.opcode, row.leastArgs, row.mostArgs, static_cast<uint32_t>(row.resultKind)}))
            << name.toUtf8();
    }
    const OVRAElementOp* tuple = FindElementOp(VOSKI18Nres::getString(528));
    ASSERT_NE(tuple, nullptr);
    EXPECT_EQ(*tuple, (OVRAElementOp{OP_tuple, 1, -1, TUPLE_ELEMENT}));
    EXPECT_EQ(FindElementOp(I18NString("noSuchOperation")), nullptr);
    // The empty text is the operation name of codes without a row, but it is no key of the map.
    EXPECT_EQ(FindElementOp(I18NString()), nullptr);
}

TEST_F(OperationTables, OpNamesGiveTheElementNameOrTheEmptyText) {
    const I18NString& empty = VOSKI18Nres::getString(OVRAStr::EmptyText);
    for (uint32_t code = 0; code < OPCODE_COUNT; ++code) {
        const OVRARequestElementRow* row = RowOf(code);
        EXPECT_EQ(GetOpName(code), row ? VOSKI18Nres::getString(row->elementId) : empty) << code;
    }
    EXPECT_EQ(GetOpName(OP_plus), VOSKI18Nres::getString(572));
    EXPECT_TRUE(GetOpName(OP_dimensionElement).empty());
    // A code inside the table but without a row gives the empty text, while a code past the end
    // raises an error. The FAIL after the call is reached only if nothing was raised.
    try {
        GetOpName(OPCODE_COUNT);
        FAIL() << "no error for a code past the table";
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), -5050002);
    }
}

TEST_F(OperationTables, RebuildingGivesTheSameTablesWithoutRepeats) {
    // This is a copy and not a reference, since otherwise the rebuilt map would be compared with
    // itself.
    OVRAElementOpMap before = GetElementOpMap();
    std::vector<I18NString> namesBefore;
    for (uint32_t code = 0; code < OPCODE_COUNT; ++code) namesBefore.push_back(GetOpName(code));
    // The fixture has built the tables once already, so these are the second and third builds.
    // Entries added without clearing would show in the sizes and names.
    InitOperationTables();
    InitOperationTables();
    EXPECT_EQ(GetElementOpMap(), before);
    EXPECT_EQ(GetElementOpMap().size(), RequestElementTable.size());
    for (uint32_t code = 0; code < OPCODE_COUNT; ++code) EXPECT_EQ(GetOpName(code), namesBefore[code]) << code;
}
