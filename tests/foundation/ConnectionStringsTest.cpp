// Pooled strings and interned texts of a connection: buffers are lent last-in first-out
// and reused, conversions from bytes go through the connection's converter, and the
// string set hands out dense ids from the three presets on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/RaisedError.h"
#include "support/TestConnection.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "foundation/OVRAStringSet.h"
#include "util/VOSKI18Nres.h"

namespace {
const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }
}  // namespace

TEST(StringSet, IdsAreDenseInOrderOfFirstInsertion) {
    OVRAStringSet set;
    EXPECT_EQ(set.AddString("b"), 0u);
    EXPECT_EQ(set.AddString("a"), 1u);
    EXPECT_EQ(set.AddString("b"), 0u);
    EXPECT_EQ(set.AddString(""), 2u);
    EXPECT_EQ(set.AddString("a"), 1u);
    EXPECT_EQ(set.Count(), 3u);
    EXPECT_EQ(set.GetString(0), "b");
    EXPECT_EQ(set.GetString(1), "a");
    EXPECT_EQ(set.GetString(2), "");
}

TEST(StringSet, TextsKeptAreCopiesAndSurviveGrowth) {
    OVRAStringSet set;
    std::vector<I18NString> texts;
    for (int i = 0; i < 5000; ++i) texts.push_back(I18NString("text ") + I18NString::fromInt(i));
    for (auto& t : texts) set.AddString(t);
    for (auto& t : texts) t.append("changed");  // the set must not share the callers' texts
    for (uint32_t id = 0; id < 5000; ++id) EXPECT_EQ(set.GetString(id), I18NString("text ") + I18NString::fromInt(id));
}

TEST(StringSet, EveryTextKeepsItsIdAndItsTextAcrossGrowth) {
    OVRAStringSet set;
    const I18NString& first = set.GetString(set.AddString("[Product].[Item 0]"));
    // Texts that share long prefixes and differ in one code unit, as unique names do.
    for (int i = 1; i < 20000; ++i) set.AddString(I18NString("[Product].[Item ") + I18NString::fromInt(i) + "]");
    EXPECT_EQ(first, "[Product].[Item 0]");  // a text handed out stays where it was
    for (uint32_t i = 0; i < 20000; ++i) {
        const I18NString text = I18NString("[Product].[Item ") + I18NString::fromInt(i) + "]";
        uint32_t id = 0;
        ASSERT_EQ(set.FindString(text, id), 1) << i;
        EXPECT_EQ(id, i);
        EXPECT_EQ(set.AddString(text), i);
    }
    EXPECT_EQ(set.Count(), 20000u);
}

TEST(StringSet, FindAnswersWhetherFoundNotJustTheId) {
    OVRAStringSet set;
    set.AddString("zero");
    set.AddString("one");
    uint32_t id = 77;
    EXPECT_EQ(set.FindString("one", id), 1);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(set.FindString("zero", id), 1);
    EXPECT_EQ(id, 0u);
    id = 77;
    EXPECT_EQ(set.FindString("never added", id), 0);
    EXPECT_EQ(id, 0u);  // the same id as the first text: callers must test the answer
    // Code units compare exactly: no case folding, no normalisation.
    EXPECT_EQ(set.FindString("ONE", id), 0);
    EXPECT_EQ(set.Count(), 2u);  // finding never enters
}

TEST(StringSet, AnIdItNeverHandedOutIsTheInternalError) {
    OVRAStringSet set;
    set.AddString("only");
    EXPECT_EQ(RaisedBy([&] { set.GetString(1); }).code, OVRAMsg::INTERNAL_ERROR_CODE);
}

TEST(StringSet, SizeEstimateGrowsWithTheTexts) {
    OVRAStringSet set;
    EXPECT_EQ(set.SizeInBytes(), 128u);
    set.AddString("x");
    set.AddString("y");
    set.AddString("x");
    EXPECT_EQ(set.SizeInBytes(), 2u * 208 + 2u * 30 + 128);
}

TEST(ConnectionStrings, PresetTextsHoldTheFirstThreeIds) {
    TestConnection connection;
    OVRAStringSet& set = connection.GetStringSet();
    uint32_t id = 99;
    EXPECT_EQ(set.FindString(Text(OVRAStr::EmptyText), id), 1);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(set.FindString(Text(OVRAStr::StringSetText1), id), 1);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(set.FindString(Text(OVRAStr::StringSetText2), id), 1);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(connection.AddString("[Measures]"), 3u);
    EXPECT_EQ(connection.AddString(Text(OVRAStr::StringSetText1)), 1u);
    EXPECT_EQ(connection.AddString("[Measures]"), 3u);
}

TEST(ConnectionStrings, BuffersAreLentLastInFirstOutAndReused) {
    TestConnection connection;
    const I18NString* bufferOfA = nullptr;
    const I18NString* bufferOfB = nullptr;
    {
        OVRAString a(&connection, "a");
        OVRAString b(&connection, "b");
        bufferOfA = &a.str();
        bufferOfB = &b.str();
        EXPECT_NE(bufferOfA, bufferOfB);  // two handles at once need two buffers
    }  // b goes back first, then a
    OVRAString c(&connection);
    EXPECT_EQ(&c.str(), bufferOfA);
    EXPECT_EQ(c.str(), "");  // a new borrower starts from the empty text, not the last one's
    OVRAString d(&connection, "d");
    EXPECT_EQ(&d.str(), bufferOfB);
    EXPECT_EQ(d.str(), "d");
    OVRAString e(&connection, "e");  // the pool is empty again: a third buffer
    EXPECT_NE(&e.str(), bufferOfA);
    EXPECT_NE(&e.str(), bufferOfB);
}

TEST(ConnectionStrings, HandlesEditTheirTextInPlace) {
    TestConnection connection;
    OVRAString s(&connection, "[Time]");
    EXPECT_EQ(s.append(".[2024]"), "[Time].[2024]");
    EXPECT_EQ(s.erase(0, 7), "[2024]");
    I18NString& text = s;
    text.append("!");
    EXPECT_EQ(s.str(), "[2024]!");
    s = I18NString("replaced");
    EXPECT_EQ(s.str(), "replaced");
}

TEST(ConnectionStrings, BytesAreConvertedWithTheConnectionsConverter) {
    TestConnection connection;
    OVRAString s(&connection, "old text");
    s = "Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x98\x80";  // u-umlaut, euro sign, a character beyond the BMP
    EXPECT_EQ(s.str().units(), std::u16string(u"Z\u00fcrich \u20ac \U0001F600"));
    s = "";
    EXPECT_TRUE(s.str().empty());
    const std::string longText(20000, 'x');
    s = longText.c_str();
    EXPECT_EQ(s.str().length(), 20000);
}

TEST(ConnectionStrings, NullInputsAreTheInternalError) {
    TestConnection connection;
    EXPECT_EQ(RaisedBy([] { OVRAString s(nullptr); }).code, OVRAMsg::INTERNAL_ERROR_CODE);
    OVRAString s(&connection, "kept");
    EXPECT_EQ(RaisedBy([&] { s = static_cast<const char*>(nullptr); }).code, OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(s.str(), "kept");
}
