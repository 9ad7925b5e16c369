// The string table: the compiled-in table must be well-formed, and the reader must
// tell well-formed lines from malformed ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/VOSKI18Nres.h"

TEST(VOSKI18Nres, CompiledInTableIsWellFormed) {
    // The faults are gathered into one text so that a failing run shows all of them at once.
    std::string all;
    for (const std::string& fault : VOSKI18Nres::getFaults()) all += fault + "\n";
    EXPECT_TRUE(VOSKI18Nres::getFaults().empty()) << "platform/resources/strings.txt:\n" << all;
}

TEST(VOSKI18Nres, LooksUpTextsById) {
    ASSERT_TRUE(VOSKI18Nres::hasString(3));
    EXPECT_EQ(VOSKI18Nres::getString(3), "") << "EmptyText";
    EXPECT_EQ(VOSKI18Nres::getString(677), "[");
    EXPECT_EQ(VOSKI18Nres::getString(678), "]");
    EXPECT_EQ(VOSKI18Nres::getString(681), ".");
    // An id that is not in the table gives an empty text and no error, so only hasString can tell
    // it from an entry whose text is empty.
    EXPECT_FALSE(VOSKI18Nres::hasString(4000000000u));
    EXPECT_EQ(VOSKI18Nres::getString(4000000000u), "");
    // The addresses are compared, not the texts: getString must return a reference to a stored
    // text and not to a fresh copy.
    EXPECT_EQ(&VOSKI18Nres::getString(677), &VOSKI18Nres::getString(677)) << "one text for the life of the process";
}

TEST(VOSKI18Nres, ReadsWellFormedLines) {
    const std::string table =
        "# a comment\n"
        "\n"
        "   \t \n"
        "1\tPlain\tsome text\n"
        "2\tEmpty_2\t\n"
        "3\tEscapes\ta\\tb\\nc\\\\d\n"
        "4\tTabs\tx\ty\n"          // a tab after the second one belongs to the text
        "5\tWindows\tcrlf\r\n"
        "4294967295\tLargest\t\xE2\x82\xAC";  // no newline at the end; UTF-8 text
    std::vector<VOSKI18Nres::Entry> entries;
    std::vector<std::string> faults;
    VOSKI18Nres::parse(table, entries, faults);
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
    // The carriage return before a newline is not part of the text, and an empty text is allowed.
    // 4294967295 is the largest id that 32 bits hold.
    struct Expect {
        uint32_t id;
        const char* role;
        I18NString text;
        int line;
    } expected[] = {{1, "Plain", "some text", 4},   {2, "Empty_2", "", 5},  {3, "Escapes", "a\tb\nc\\d", 6},
                    {4, "Tabs", "x\ty", 7},         {5, "Windows", "crlf", 8}, {4294967295u, "Largest", std::u16string(u"\u20AC"), 9}};
    // An assertion, because the loop uses the same index for both arrays.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].id, expected[i].id);
        EXPECT_EQ(entries[i].role, expected[i].role);
        EXPECT_EQ(entries[i].text, expected[i].text);
        EXPECT_EQ(entries[i].line, expected[i].line);
    }
}

TEST(VOSKI18Nres, ReportsMalformedLines) {
    // Ids are neither trimmed nor wrapped: " 1" is refused, and 4294967296, one past the 32-bit
    // range, does not turn into 0. In the last case the byte C3 opens a two-byte UTF-8 sequence
    // that "(" cannot complete.
    struct Case {
        const char* line;
        const char* fault;  // a piece of the fault's text
    } cases[] = {
        {"12 Role text", "separated by tabs"},
        {"12\tRoleOnly", "separated by tabs"},
        {"\tRole\ttext", "is not a decimal number"},
        {"x1\tRole\ttext", "is not a decimal number"},
        {"-1\tRole\ttext", "is not a decimal number"},
        {" 1\tRole\ttext", "is not a decimal number"},
        {"4294967296\tRole\ttext", "is not a decimal number"},
        {"1\t\ttext", "is not a name"},
        {"1\t9Role\ttext", "is not a name"},
        {"1\tRole name\ttext", "is not a name"},
        {"1\tRole\tbad \\q escape", "unknown escape \\q"},
        {"1\tRole\tends with \\", "lone backslash"},
        {"1\tRole\t\xC3(", "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<VOSKI18Nres::Entry> entries;
        std::vector<std::string> faults;
        VOSKI18Nres::parse(std::string("7\tGood\tfine\n") + c.line + "\n", entries, faults);
        EXPECT_EQ(entries.size(), 1u) << "the good line stays";
        ASSERT_EQ(faults.size(), 1u);
        // rfind with start 0 can only match at the beginning, so this tests the prefix.
        EXPECT_EQ(faults[0].rfind("line 2: ", 0), 0u) << faults[0];
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

TEST(VOSKI18Nres, AnIdMetTwiceKeepsTheFirst) {
    std::vector<VOSKI18Nres::Entry> entries;
    std::vector<std::string> faults;
    VOSKI18Nres::parse("8\tFirst\tone\n9\tOther\tx\n8\tSecond\ttwo\n", entries, faults);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "one");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "line 3: the id 8 is already on line 1");
}
