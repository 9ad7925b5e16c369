// The query program's words: the fresh program, length words patched to the end, fragments
// cut off after they have run, and the dump's layout of instructions.
#include <gtest/gtest.h>

#include <functional>

#include "host/HXException.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAProgram.h"

namespace {

void ExpectInternalError(const std::function<void()>& body) {
    try {
        body();
        ADD_FAILURE() << "no internal error";
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), -5050002);
    }
}

// The edge "members of level L, filtered by the integer 1", with the level at query element
// 4, the "all members" count at 5 and the constant 1 at 6. Answers the filter's length word.
uint64_t EmitFilteredLevelMembers(OVRAProgram& program) {
    for (uint32_t word : {uint32_t(OP_levelElement), 4u, uint32_t(OP_integer), 5u, uint32_t(OP_memberSet),
                          uint32_t(OP_filterSet)})
        program.AddCode(word);
    uint64_t length = program.Size();
    program.AddCode(0);  // placeholder until the block is written
    for (uint32_t word : {uint32_t(OP_integer), 6u, uint32_t(OP_return)}) program.AddCode(word);
    program.PatchJump(length);
    program.AddCode(OP_return);
    return length;
}

}  // namespace

TEST(Program, FreshProgramHoldsWordZeroOnly) {
    OVRAProgram program;
    ASSERT_EQ(program.Size(), 1u);
    EXPECT_EQ(program[0], 0u);
}

TEST(Program, BlockLengthCountsUpToItsReturn) {
    OVRAProgram program;
    uint64_t length = EmitFilteredLevelMembers(program);
    const uint32_t expected[] = {0, 122, 4, 126, 5, 36, 42, 3, 126, 6, 140, 140};
    ASSERT_EQ(program.Size(), std::size(expected));
    for (uint64_t p = 0; p < program.Size(); ++p) EXPECT_EQ(program[p], expected[p]) << p;
    // The run goes on after the block, at the fragment's closing return.
    EXPECT_EQ(program[length + 1 + program[length]], uint32_t(OP_return));
}

TEST(Program, PatchJumpOnTheLastWordWritesZero) {
    OVRAProgram program;
    program.AddCode(OP_jmp);
    program.AddCode(99);
    program.PatchJump(2);
    EXPECT_EQ(program[2], 0u);
}

TEST(Program, CutBackDropsARunFragmentAndKeepsWhatCameBefore) {
    OVRAProgram program;
    program.AddCode(OP_emptySet);
    program.AddCode(OP_return);
    uint64_t edgeStart = program.Size();
    EmitFilteredLevelMembers(program);
    program.CutBack(edgeStart);
    ASSERT_EQ(program.Size(), edgeStart);
    EXPECT_EQ(program[edgeStart - 1], uint32_t(OP_return));
    program.CutBack(program.Size());  // cutting at the end changes nothing
    EXPECT_EQ(program.Size(), edgeStart);
}

TEST(Program, PositionsOutsideTheProgramAreInternalErrors) {
    OVRAProgram program;
    program.AddCode(OP_jmp);
    program.AddCode(0);
    std::string out;
    ExpectInternalError([&] { program.PatchJump(0); });  // word 0 opens nothing
    ExpectInternalError([&] { program.PatchJump(3); });
    ExpectInternalError([&] { program.CutBack(0); });    // the program is never empty
    ExpectInternalError([&] { program.CutBack(4); });
    ExpectInternalError([&] { program.DumpInstruction(3, out); });
    EXPECT_EQ(program.Size(), 3u);
    EXPECT_EQ(program[2], 0u);
}

TEST(Program, DumpPrintsOneLinePerInstructionFromTheStart) {
    OVRAProgram program;
    EmitFilteredLevelMembers(program);
    EXPECT_EQ(program.Dump("edge", "Axis0", 1),
              "\nedge/Axis0:\n"
              "  1: level 4\n"
              "  3: integer 5\n"
              "  5: memberSet\n"
              "  6: filterSet 3\n"
              "  8: integer 6\n"
              " 10: return\n"
              " 11: return\n");
}

TEST(Program, DumpGoesOnPastAWordThatIsNoCodeAndStopsAtTheEnd) {
    OVRAProgram program;
    program.AddCode(200);
    program.AddCode(OP_propertyValue);  // its property reference dumps as an instruction of its own
    for (uint32_t word : {uint32_t(OP_dimProperty), 7u, 2u, 0u}) program.AddCode(word);  // element, name, flag
    program.AddCode(OP_propertyValue);
    for (uint32_t word : {uint32_t(OP_lvlProperty), 7u, 2u, 1u, 5u}) program.AddCode(word);  // and the level name
    program.AddCode(OP_constantExp);    // cut short: one of its two inline words is missing
    program.AddCode(9);
    EXPECT_EQ(program.Dump("member", "[M].[X]", 1),
              "\nmember/[M].[X]:\n"
              "  1: OP 200\n"
              "  2: propertyValue\n"
              "  3: dimProperty 7 2 0\n"
              "  7: propertyValue\n"
              "  8: lvlProperty 7 2 1 5\n"
              " 13: constantExp 9\n");
    std::string line;
    EXPECT_EQ(program.DumpInstruction(3, line), 7u);
    EXPECT_EQ(line, "  3: dimProperty 7 2 0\n");
}
