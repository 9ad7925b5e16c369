// Piecewise expressions: the conditional and case-like layouts with their patched jumps,
// the zero result when no case holds, the errors of their shape and the flags of the whole.
// Conditions here are constants or stray elements, whose encoding reports them but still
// writes their code, so the layouts are checked word by word on their own; the records
// those conditions leave are set aside by `Shape`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRAResult.h"
#include "query/EncodeFixture.h"

namespace encodetest {
namespace {

//! The program words with each constant shown by its integer value ("#v").
std::string Program(EncoderQuery& query, const Compiled& c) {
    std::string text;
    for (size_t i = 0; i < c.words.size(); ++i) {
        if (!text.empty()) text += " ";
        text += std::to_string(c.words[i]);
        if (c.words[i] == OP_integer && i + 1 < c.words.size()) {
            int value = 0, scale = 0;
            query.GetQueryElement(c.words[++i])->ResultPtr()->GetValue(value, scale);
            text += " #" + std::to_string(value);
        }
    }
    return text;
}

const std::string CONDITION_NAME = "Test";

//! A condition of no operation that tests `operand`: reported, and its operand encoded.
std::string condition(const std::string& operand) {
    return "<" + CONDITION_NAME + "><" + word(OVRAStr::EqOpElement) + "/>" + operand + "</" + CONDITION_NAME + ">";
}

std::string integer(const std::string& value) { return cn(OVRAStr::IntegerKindWord, value); }

//! The records that are about the piecewise expression, not its stand-in conditions.
std::vector<std::string> Shape(const Compiled& c) {
    std::vector<std::string> shape;
    for (const std::string& record : c.records) {
        const bool condition = record.find("[" + CONDITION_NAME + "|") != std::string::npos ||
                               record.rfind("-5050040 0x99dc2db0 OVRAQuery::EncodePiece [" +
                                                word(OVRAStr::ConstantElement) + "|", 0) == 0;
        if (!condition) shape.push_back(record);
    }
    return shape;
}

TEST_F(EncodeTest, ConditionalLayout) {
    const Compiled c = Compile(piecewise(word(OVRAStr::ConditionalKindWord),
                                         piece(integer("10"), integer("1")) + otherwise(integer("20"))));
    EXPECT_EQ(c.kind, RESULT_ELEMENT);
    // The false jump leads to the fallback, the jump after the value to the end.
    EXPECT_EQ(Program(*query, c), "126 #1 130 4 126 #10 131 2 126 #20");
    EXPECT_TRUE(Shape(c).empty());
}

TEST_F(EncodeTest, CaseLayoutEndsInZeroWithoutAFallback) {
    for (const std::string& kind : {std::string(), word(OVRAStr::CaseKindWord), word(OVRAStr::AltCaseKindWord)}) {
        const Compiled c = Compile(piecewise(kind, piece(integer("10"), condition(integer("1"))) +
                                                       piece(integer("20"), condition(integer("1")))));
        SCOPED_TRACE(kind);
        EXPECT_EQ(Program(*query, c), "126 #1 130 4 126 #10 131 10 126 #1 130 4 126 #20 131 2 126 #0");
        EXPECT_EQ(query->GetQueryElement(c.words.back()).get(), connection.ZeroResult().get());
        EXPECT_TRUE(Shape(c).empty());
    }
    // With a fallback, the fallback ends it.
    const Compiled c = Compile(piecewise("", piece(integer("10"), condition(integer("1"))) + otherwise(integer("30"))));
    EXPECT_EQ(Program(*query, c), "126 #1 130 4 126 #10 131 2 126 #30");
}

TEST_F(EncodeTest, TextBetweenPartsIsPassedOver) {
    const std::string parts = piece(integer("10"), integer("1")) + otherwise(integer("20"));
    const std::string spaced = " text " + piece(integer("10"), integer("1")) + "<!-- note -->" + otherwise(integer("20"));
    const std::string kind = word(OVRAStr::ConditionalKindWord);
    EXPECT_EQ(Program(*query, Compile(piecewise(kind, spaced))), Program(*query, Compile(piecewise(kind, parts))));
}

TEST_F(EncodeTest, PiecewiseShapeErrors) {
    const std::string conditional = word(OVRAStr::ConditionalKindWord);
    const std::string onePiece = piece(integer("10"), condition(integer("1")));
    struct Row {
        std::string xml;
        std::vector<std::string> records;
        std::string program;  //!< empty: not checked
    };
    const std::vector<Row> rows = {
        {piecewise("Bogus", onePiece), {"-5050007 0x99d12472 OVRAQuery::EncodePiecewise [|0|]"}, "-"},
        {piecewise("", otherwise(integer("30")) + onePiece),
         {"-5050064 0x99dcb7a8 OVRAQuery::EncodePiecewise [|0|]"}, ""},
        {piecewise(conditional, piece(integer("10"), integer("1")) + piece(integer("20"), integer("2")) +
                                    otherwise(integer("30"))),
         {"-5050062 0x99d22b97 OVRAQuery::EncodePiecewise [" + word(OVRAStr::PiecewiseElement) + "|3|]"},
         "126 #1 130 4 126 #10 131 10 126 #2 130 4 126 #20 131 2 126 #30"},
        {piecewise(conditional, onePiece),
         {"-5050062 0x99d22b97 OVRAQuery::EncodePiecewise [" + word(OVRAStr::PiecewiseElement) + "|1|]"}, ""},
        {piecewise("", ""), {"-5050062 0x99d22b97 OVRAQuery::EncodePiecewise [" + word(OVRAStr::PiecewiseElement) + "|0|]"},
         "126 #0"},
        {piecewise("", onePiece + otherwise(integer("30")) + otherwise(integer("40"))),
         {"-5050062 0x99d22b97 OVRAQuery::EncodePiecewise [" + word(OVRAStr::PiecewiseElement) + "|3|]"}, ""},
        {piecewise("", onePiece + "<Stray/>"), {"-5050040 0x99dc2db0 OVRAQuery::EncodePiecewise [Stray|0|]"}, ""},
        {piecewise("", element(OVRAStr::PieceElement, integer("10"))),
         {"-5050062 0x99d22b97 OVRAQuery::EncodePiece [" + word(OVRAStr::PieceElement) + "|1|]"}, "126 #0"},
        {piecewise("", piece(integer("10"), integer("1"))),
         {"-5050062 0x99d22b97 OVRAQuery::EncodePiece [" + word(OVRAStr::ConstantElement) + "|0|]"}, ""},
        // Only the first fallback value is written: a second would stay on the stack.
        {piecewise(conditional, onePiece + otherwise(integer("30") + integer("40"))),
         {"-5050062 0x99d22b97 OVRAQuery::EncodeOtherwise [" + word(OVRAStr::OtherwiseElement) + "|2|]"},
         "126 #1 130 4 126 #10 131 2 126 #30"},
        {piecewise(conditional, onePiece + otherwise("")),
         {"-5050062 0x99d22b97 OVRAQuery::EncodeOtherwise [" + word(OVRAStr::OtherwiseElement) + "|0|]"},
         "126 #1 130 4 126 #10 131 0"},
        {piecewise("", onePiece + piece(integer("20"), condition(integer("2"))) +
                           piece(integer("30"), condition(integer("1"))) + piece(integer("40"), condition(integer("3")))),
         {"-5050061 0x99d30691 OVRAQuery::EncodePiece [|0|]", "-5050061 0x99d30691 OVRAQuery::EncodePiece [|0|]"}, ""},
    };
    for (const Row& row : rows) {
        MakeEncoder();
        SCOPED_TRACE(row.xml);
        const Compiled c = Compile(row.xml);
        EXPECT_EQ(c.kind, RESULT_ELEMENT);
        EXPECT_EQ(Shape(c), row.records);
        if (row.program == "-") {
            EXPECT_TRUE(c.words.empty());
        } else if (!row.program.empty()) {
            EXPECT_EQ(Program(*query, c), row.program);
        }
    }
}

TEST_F(EncodeTest, PiecewiseFlagsDependOnWhatAnyPartDependsOn) {
    const std::string tea = ci(OVRAStr::MemberKindWord, Name(this->tea));
    Compile(piecewise(word(OVRAStr::ConditionalKindWord), piece(integer("1"), integer("1")) + otherwise(tea)));
    EXPECT_EQ(flags->GetEntry(product->GetIndex()).kind, DIM_FLAG_D);
    EXPECT_EQ(flags->GetEntry(region->GetIndex()).kind, DIM_FLAG_R);

    Compile(piecewise(word(OVRAStr::ConditionalKindWord), piece(integer("1"), integer("1")) + otherwise(integer("2"))));
    for (const OVRAQueryDimFlagDetail& entry : flags->Entries()) EXPECT_EQ(entry.kind, DIM_FLAG_D);
}

}  // namespace
}  // namespace encodetest
