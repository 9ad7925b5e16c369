// The query's program services: the operation name the connection reports while a program
// runs, the integer constants and constant expressions the encoder makes, and the trace of
// a definition's code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAProgram.h"
#include "support/FlagCube.h"
#include "support/RaisedError.h"
#include "util/VOSKI18Nres.h"

namespace {

// Each test makes a query on the fixture's connection and checks what a service leaves behind: the
// request text on the connection, a numeric result, the list of constant expressions, or text on
// standard output. The request text and the trace level outlive a single call, so the tests set
// them explicitly before reading their effect.
class ProgramServices : public flagcube::FlagCubeTest {};

//! A position as the dump prints it: at least three places, right-aligned.
std::string Position(uint64_t position) {
    std::string text = std::to_string(position);
    // Position 7 gets two blanks and 12 gets one, while 1234 stays whole; the size test keeps the
    // unsigned subtraction from wrapping around.
    return std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text;
}

TEST_F(ProgramServices, TheCurrentOperationNameIsTheOperationsElementName) {
    auto query = MakeQuery();
    query->SetCurrentOpName(OP_plus);
    EXPECT_EQ(connection.GetCurrentRequestText(), VOSKI18Nres::getString(OVRAStr::PlusOpElement));
    EXPECT_EQ(&connection.GetCurrentRequestText(), &GetOpName(OP_plus)) << "the name itself, not a copy";
    query->SetCurrentOpName(OP_dimensionElement);
    EXPECT_TRUE(connection.GetCurrentRequestText().empty()) << "a code without an element";
    // Sets a non-empty name again, so that a refused code which cleared the text would be noticed.
    query->SetCurrentOpName(OP_plus);
    EXPECT_EQ(InternalErrorOf([&] { query->SetCurrentOpName(OPCODE_COUNT); }), "OVRAQuery::SetCurrentOpName");
    EXPECT_EQ(connection.GetCurrentRequestText(), VOSKI18Nres::getString(OVRAStr::PlusOpElement))
        << "a refused code changes nothing";

    auto next = MakeQuery();
    EXPECT_TRUE(connection.GetCurrentRequestText().empty()) << "each new query starts with the empty text";
    connection.SetCurrentRequestText("MDSCHEMA_LEVELS");
    EXPECT_EQ(connection.GetCurrentRequestText(), "MDSCHEMA_LEVELS") << "a metadata request's type is copied";
}

TEST_F(ProgramServices, IntegersHaveScaleZero) {
    auto query = MakeQuery();
    // The last value is the largest that fits the signed int it is read back into.
    for (uint32_t value : {0u, 1u, 0x7FFFFFFFu}) {
        BRNSmartPointer<OVRANumericResult> number(query->NewIntegerResult(value));
        // Starting at -1 makes an output that GetValue leaves unwritten fail, since no tested
        // value or scale equals it.
        int digits = -1;
        int scale = -1;
        number->GetValue(digits, scale);
        EXPECT_EQ(static_cast<uint32_t>(digits), value);
        EXPECT_EQ(scale, 0);
    }
}

TEST_F(ProgramServices, NewConstantExpressionsAreListedAndPushed) {
    auto query = MakeQuery();
    EXPECT_EQ(query->FindExpression(4), nullptr);
    OVRAConstantExpression* outer = query->NewConstantExpression(4);
    OVRAConstantExpression* inner = query->NewConstantExpression(9);
    // Id 4 is used a second time: the list gains a third entry, yet a lookup by id still answers
    // the earlier one.
    OVRAConstantExpression* again = query->NewConstantExpression(4);
    EXPECT_EQ(outer->GetID(), 4u);
    EXPECT_EQ(query->FindExpression(4), outer) << "the first of an id";
    EXPECT_EQ(query->FindExpression(9), inner);
    EXPECT_EQ(query->FindExpression(5), nullptr);
    EXPECT_EQ(query->ExpressionsBeingEncoded(), (std::vector<OVRAConstantExpression*>{outer, inner, again}));
    EXPECT_EQ(outer->GetDimFlag()->Size(), 3u) << "flags for the query's dimensions";
}

TEST_F(ProgramServices, LogCodePrintsOnlyWhenTheTraceIsOn) {
    auto query = MakeQuery();
    // Taken before the words are added, so the trace covers just this fragment.
    const uint64_t start = query->GetProgram().Size();
    for (uint32_t word : {uint32_t(OP_integer), 1u, uint32_t(OP_return)}) query->AddCode(word);
    struct Case {
        int level;
        std::string expected;
    };
    // The integer code and its operand fill two words, so with a start of 1 the return is printed
    // at 3. The line break inside the name is kept, which puts the colon on its own line.
    const Case cases[] = {
        {0, ""},
        {1, "\nedge/Rows\\n:\n" + Position(start) + ": integer 1\n" + Position(start + 2) + ": return\n"},
    };
    for (const Case& c : cases) {
        OVRACodeTraceLevel = c.level;
        testing::internal::CaptureStdout();
        query->LogCode("edge", "Rows\n", start);
        const std::string printed = testing::internal::GetCapturedStdout();
        // The level is global, so it is switched off before the check and later tests print no
        // trace.
        OVRACodeTraceLevel = 0;
        EXPECT_EQ(printed, c.expected) << "level " << c.level;
    }
}

}  // namespace
