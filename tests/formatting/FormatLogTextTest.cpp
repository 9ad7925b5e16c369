// Formatting-log messages: placeholders filled in order, outside arguments escaped
// (control characters, "<", "&" and the backslash) and cut with a mark at the bound,
// never inside an escape or a surrogate pair; messages made before and XML the DOM
// writer wrote keep their markup; a placeholder without an argument is a broken invariant.
#include <gtest/gtest.h>

#include <string>

#include "formatting/OVRAFormatLogText.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAMessages.h"
#include "support/RaisedError.h"

namespace {

using OVRAFormat::FormattingService;
using OVRAFormat::LogText;

constexpr int32_t BOUND = FormattingService::MAX_LOGGED_LENGTH;

std::u16string Repeat(char16_t c, int32_t n) { return std::u16string(static_cast<size_t>(n), c); }

TEST(FormatLogText, ArgumentsAreShownEscapedAndBounded) {
    const std::u16string face = u"\U0001F600";
    const struct {
        const char* what;
        std::u16string argument;
        std::u16string shown;
    } cases[] = {
        {"plain", u"decimalSize", u"decimalSize"},
        {"line breaks and tab", u"a\nb\rc\td", u"a\\nb\\rc\\td"},
        {"NUL and other controls", std::u16string(u"x\0y\x1f\x7f\x85", 6), u"x\\u0000y\\u001f\\u007f\\u0085"},
        {"line and paragraph separators", u"a\u2028b\u2029", u"a\\u2028b\\u2029"},
        {"XML specials", u"<b>&amp;", u"\\u003cb>\\u0026amp;"},
        {"the escapes' own backslash", u"C:\\n", u"C:\\\\n"},
        {"other characters as they are", u"\u00e9\"'>" + face, u"\u00e9\"'>" + face},
        {"at the bound", Repeat(u'x', BOUND), Repeat(u'x', BOUND)},
        {"long", Repeat(u'x', 10000), Repeat(u'x', BOUND) + u"..."},
        {"no escape is cut", Repeat(u'x', BOUND - 1) + u"\n", Repeat(u'x', BOUND - 1) + u"..."},
        {"no pair is cut", Repeat(u'x', BOUND - 1) + face, Repeat(u'x', BOUND - 1) + u"..."},
    };
    for (const auto& c : cases) {
        const LogText message("name '%1'.", {I18NString(c.argument)});
        EXPECT_EQ(message.GetText().units(), u"name '" + c.shown + u"'.") << c.what;
    }
}

TEST(FormatLogText, PlaceholdersTakeTheirArgumentsAndTheFixedTextStaysAsWritten) {
    const struct {
        LogText message;
        const char* shown;
    } cases[] = {
        {LogText("Successfully loaded format rules."), "Successfully loaded format rules."},
        {LogText("%2 then %1, %1 again", {"one", I18NString("two")}), "two then one, one again"},
        {LogText("100% of %0 and %", {"unused"}), "100% of %0 and %"},
        {LogText("line\nbreak <kept> & %1", {"<arg>"}), "line\nbreak <kept> & \\u003carg>"},
        // A message made before is shown as it is, not escaped a second time.
        {LogText("key %1", {LogText("%1 ( 4 5 )", {"+"})}), "key + ( 4 5 )"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message.GetText(), c.shown);

    // Written XML keeps its markup and length; only its control characters and backslashes are escaped.
    const std::string longText(1000, 'z');
    const LogText report("ERROR: %1", {LogText::WrittenXml("<a v=\"&lt;\">\n\\" + longText + "</a>")});
    EXPECT_EQ(report.GetText().toUtf8(), "ERROR: <a v=\"&lt;\">\\n\\\\" + longText + "</a>");

    LogText lines("Property set id %1:\n", {"4"});
    lines += {"%1 = %2\n", {"formatType", "a\nb"}};
    EXPECT_EQ(lines.GetText(), "Property set id 4:\nformatType = a\\nb\n");
}

TEST(FormatLogText, APlaceholderWithoutItsArgumentIsTheInternalError) {
    const Raised raised = RaisedBy([] { LogText("%1 and %2", {"only one"}); });
    EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(raised.operation, "OVRAFormat::LogText::LogText");
}

}  // namespace
