// Messages: parameter substitution (%1..%9, %%, missing parameters), the text of a
// number the catalogue lacks, and the reading of catalogue text. The catalogue files
// themselves are tested where they are filled (platform/resources).
#include <gtest/gtest.h>

#include <vector>

#include "core/BRNMessage.h"

namespace {
// Follows a message from its catalogue name, number and parameters to the finished text.
// BRNMessageFile::substitute fills parameters into a template, parseText turns catalogue text into
// a map from number to template, and format falls back to a line of catalogue, number and
// parameters when there is no template. The fallback tests use numbers near 0xFFFFFFFF that must
// stay undefined in the catalogues, or their expected lines no longer hold. This helper gives a
// braced list its type, so it can stand in a case table.
std::vector<BRNMessageParm> parms(std::initializer_list<BRNMessageParm> list) { return list; }
}  // namespace

// The text reads from left to right: "%%" gives a percent sign, "%" with a digit from 1 to 9 gives
// that parameter or nothing if it is missing, and other percent signs stay. So "%%%1" with "x" is
// "%" then "x", and "%10" is parameter 1 followed by "0".
TEST(Message, SubstituteReplacesNumberedMarkers) {
    struct Case {
        const char* text;
        std::vector<BRNMessageParm> parms;
        const char* expected;
    } cases[] = {
        {"no markers", {}, "no markers"},
        {"%1 and %2", parms({"one", "two"}), "one and two"},
        {"%2 before %1", parms({"one", "two"}), "two before one"},
        {"%1%1%1", parms({"ab"}), "ababab"},
        {"line %2 of %1", parms({"file.cpp", BRNMessageParm(1234, BRNMessageParm::INTEGER)}), "line 1234 of file.cpp"},
        {"negative %1", parms({BRNMessageParm(-5050002, BRNMessageParm::INTEGER)}), "negative -5050002"},
        {"all nine %1%2%3%4%5%6%7%8%9", parms({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), "all nine 123456789"},
        {"100%%", {}, "100%"},
        {"%%1 is literal", parms({"x"}), "%1 is literal"},
        {"%%%1", parms({"x"}), "%x"},
        {"missing %3 here", parms({"a", "b"}), "missing  here"},
        {"%1 and missing %2", parms({"a"}), "a and missing "},
        {"none given %1", {}, "none given "},
        {"%0 stays", parms({"a"}), "%0 stays"},
        {"%x stays", parms({"a"}), "%x stays"},
        {"trailing %", parms({"a"}), "trailing %"},
        {"%10 is %1 then 0", parms({"a"}), "a0 is a then 0"},
        {"parameters are not rescanned: %1", parms({"%2 %%"}), "parameters are not rescanned: %2 %%"},
        {"unicode \xC3\xA9 %1", parms({I18NString(u"\U0001F600")}), "unicode \xC3\xA9 \xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BRNMessageFile::substitute(I18NString(c.text), c.parms), c.expected)
            << c.text << " gave " << BRNMessageFile::substitute(I18NString(c.text), c.parms).toUtf8();
}

TEST(Message, ParametersKeepTheirKind) {
    const BRNMessageParm text("abc");
    const BRNMessageParm integer(42, BRNMessageParm::INTEGER);
    // The kind is taken from the argument, not from the type of the value, yet toText gives the
    // digits either way.
    const BRNMessageParm intAsText(42, BRNMessageParm::TEXT);
    EXPECT_EQ(text.getKind(), BRNMessageParm::TEXT);
    // The bare 2 fixes the value of INTEGER itself; renumbering the enum fails here even if code
    // that uses the name still compiles.
    EXPECT_EQ(integer.getKind(), 2);
    EXPECT_EQ(integer.getInteger(), 42);
    EXPECT_EQ(integer.toText(), "42");
    EXPECT_EQ(intAsText.toText(), "42");
    EXPECT_EQ(text.toText(), "abc");
}

TEST(Message, NumberTheCatalogueLacksNamesCatalogueNumberAndParameters) {
    BRNMessage m("kelvotrzmsgs", 0xFFFFFFFEu);
    // addParm must give back the message itself, not a copy, or the second parameter would be
    // missing from m.
    m.addParm(BRNMessageParm("some text")).addParm(BRNMessageParm(-3, BRNMessageParm::INTEGER));
    const BRNMessageFile file("kelvotrzmsgs");
    // isValid asks whether the catalogue is known and hasMessage whether it has the number, so a
    // valid file can still lack a message.
    EXPECT_TRUE(file.isValid());
    EXPECT_FALSE(file.hasMessage(0xFFFFFFFEu));
    EXPECT_EQ(file.getRawText(0xFFFFFFFEu), "");
    // The number is written with eight lower-case hex digits, padded with zeros, so 0x12 below
    // becomes 0x00000012. Parameters follow in the order they were added.
    EXPECT_EQ(file.format(m), "kelvotrzmsgs message 0xfffffffe [some text] [-3]");
    // The message finds its catalogue by name and must give the same line as the file.
    EXPECT_EQ(m.format(), file.format(m));

    const BRNMessageFile unknown("no_such_catalogue");
    EXPECT_FALSE(unknown.isValid());
    EXPECT_EQ(unknown.format(BRNMessage("no_such_catalogue", 0x12)), "no_such_catalogue message 0x00000012");
    for (const char* name : {"kelvotrzmsgs", "kelvotrzmsgs_not_retranslatable", "vkapimsgs"})
        EXPECT_TRUE(BRNMessageFile(name).isValid()) << name;
}

TEST(Message, ComponentsCarryMessagesAndParametersInOrder) {
    BRNMessageComponents mc("vkapimsgs", 0xFFFFFFF0u);
    mc.addParm("first").addParm(BRNMessageParm(2, BRNMessageParm::INTEGER));
    // After append, addParm goes to the message just appended, so "third" ends up in the second
    // one.
    mc.append(BRNMessage("vkapimsgs", 0xFFFFFFF1u)).addParm("third");
    // Stops the test here if a message is missing, because the next lines index into the list.
    ASSERT_EQ(mc.getMessages().size(), 2u);
    EXPECT_EQ(mc.getMessages()[0].getParms().size(), 2u);
    EXPECT_EQ(mc.getMessages()[1].getParms().at(0).getText(), "third");
    // The newline stands between messages; none follows the last.
    EXPECT_EQ(mc.format(), "vkapimsgs message 0xfffffff0 [first] [2]\nvkapimsgs message 0xfffffff1 [third]");
    BRNMessageComponents empty;
    // With no message to hold it the parameter is dropped, and the list stays empty.
    empty.addParm("dropped");
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.format(), "");
}

TEST(Message, CatalogueTextIsReadLineByLine) {
    // Numbers are hex, with or without 0x, in either case and up to eight digits. Blanks before
    // the text are skipped, those after it are kept, and a carriage return at the line end is
    // removed. The last line has no newline and must still be read.
    const char* text =
        "# a comment line\n"
        "\n"
        "0x99dc4619 Internal error in %1 at line %2\n"
        "99DB6B2A\tNo symbol for currency %1\r\n"
        "0X0000000A   padded text  \n"
        "1 short\n"
        "zz not a number\n"
        "123456789 nine digits\n"
        "0x fragment\n"
        "0xabc\n"
        "0x2 first\n"
        "0x2 second";
    const auto messages = BRNMessageFile::parseText(text);
    struct Case {
        uint32_t number;
        const char* text;
    } cases[] = {
        {0x99dc4619u, "Internal error in %1 at line %2"},
        {0x99db6b2au, "No symbol for currency %1"},
        {0xau, "padded text  "},
        {0x1u, "short"},
        {0x2u, "second"},
    };
    // The lookups below would not notice an extra entry, so the size shows that refused lines left
    // nothing. Six of the twelve lines are usable, and the two for 0x2 share one entry in which
    // the later text wins.
    EXPECT_EQ(messages.size(), std::size(cases));
    for (const auto& c : cases) {
        auto it = messages.find(c.number);
        // Leaves the test before the end iterator could be dereferenced below.
        ASSERT_NE(it, messages.end()) << std::hex << c.number;
        EXPECT_EQ(it->second, c.text) << std::hex << c.number;
    }
}
