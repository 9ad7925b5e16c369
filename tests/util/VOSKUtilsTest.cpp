// The helpers of VOSKUtils: text keys and tests, element searches, the keyword map,
// the request-setting readers and the debug dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "dom/BRNIDOM.h"
#include "host/TRZLogSink.h"
#include "host/TRZLogger.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"
#include "support/ParsedDocument.h"
#include "support/TempDir.h"

namespace {

// The ids in the documents are short, so the joined text shows at once which elements were found
// and in what order.
std::string ids(const std::vector<BRNIDOM_Element>& elements) {
    std::string out;
    for (const BRNIDOM_Element& e : elements) out += e.getAttribute("id").toUtf8();
    return out;
}

// Binary mode keeps the bytes as they were written. A file that cannot be opened reads as an empty
// text, so a caller that expects emptiness must check that the file exists.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(VOSKUtils, StringCrcIsTheCrcOfLittleEndianCodeUnits) {
    // Reference values: zlib's CRC-32 of the texts encoded as UTF-16LE.
    struct Case {
        // Each code unit feeds two bytes, low byte first: "a" is 61 00. The character beyond the
        // 16-bit range is a surrogate pair and so feeds four bytes, 3D D8 00 DE.
        I18NString text;
        uint32_t crc;
    } cases[] = {{"", 0}, {"a", 0x3d3f4819}, {"ab", 0xf515465f}, {"ba", 0xcc8dba72}, {std::u16string(u"\U0001F600"), 0xc1f4643b}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toUtf8());
        EXPECT_EQ(VOSKUtils::GetStringCrc(c.text), c.crc);
    }
}

TEST(VOSKUtils, StartsAndEndsWith) {
    // The empty piece starts and ends any text, even the empty one. A piece longer than the text
    // does neither, and case counts. The last case has a piece of two code units, a surrogate
    // pair.
    struct Case {
        I18NString text, piece;
        int starts, ends;
    } cases[] = {
        {"formatType", "format", 1, 0}, {"formatType", "Type", 0, 1},    {"abc", "", 1, 1},
        {"", "", 1, 1},                 {"ab", "abc", 0, 0},             {"abc", "abc", 1, 1},
        {"Format", "format", 0, 0},     {std::u16string(u"x\U0001F600"), std::u16string(u"\U0001F600"), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toUtf8() + " / " + c.piece.toUtf8());
        EXPECT_EQ(VOSKUtils::StringStartsWith(c.text, c.piece), c.starts);
        EXPECT_EQ(VOSKUtils::StringEndsWith(c.text, c.piece), c.ends);
    }
}

TEST(VOSKUtils, ChildElementsByTagName) {
    BRNIDOM_Document doc = ParseDocument(
        "<r xmlns:p='urn:p' id='0'><c id='1'><c id='2'/></c>text<d id='3'/><p:c id='4'/><c id='5'/></r>");
    BRNIDOM_Element root = doc.getDocumentElement();
    std::vector<BRNIDOM_Element> found;
    found.push_back(root);  // what the list held before is kept
    // The answer counts the elements this call added, 1, 4 and 5, and not the root that was
    // already in the list. Element 2 is left out because it sits inside 1.
    EXPECT_EQ(VOSKUtils::GetChildElementsByTagName(root, "c", found, 0), 3u);
    EXPECT_EQ(ids(found), "0145") << "direct children only, in document order; a prefix does not hide the name";

    found.clear();
    VOSKUtils::GetChildElementsByTagName(root, "p:c", found, 0);
    EXPECT_EQ(ids(found), "4") << "a prefixed name asks for that prefix";
    found.clear();
    // A nested match comes right after its parent, which puts 2 between 1 and 4.
    VOSKUtils::GetChildElementsByTagName(root, "c", found, 1);
    EXPECT_EQ(ids(found), "1245") << "deep: every element below";
    found.clear();
    VOSKUtils::GetChildElementsByTagName(doc, "r", found, 0);
    EXPECT_EQ(ids(found), "0") << "a document's child is its root element";
    // A null node has no children to search and gives 0 without raising.
    EXPECT_EQ(VOSKUtils::GetChildElementsByTagName(BRNIDOM_Node(), "c", found, 0), 0u);
}

TEST(VOSKUtils, FindFirstElementNS) {
    // The default namespace on y puts its unprefixed x into urn:a. That makes element 3 the first
    // x of urn:a, before the prefixed element 4, and finding it means searching below the root's
    // children.
    BRNIDOM_Document doc = ParseDocument(
        "<r xmlns:a='urn:a' xmlns:b='urn:b'><x id='1'/><b:x id='2'/><y xmlns='urn:a'><x id='3'/></y><a:x id='4'/></r>");
    // An empty id stands for no match, as the null element that is returned then answers an empty
    // attribute.
    struct Case {
        const char* ns;
        const char* local;
        const char* id;
    } cases[] = {{"urn:a", "x", "3"}, {"urn:b", "x", "2"}, {"", "x", "1"}, {"urn:c", "x", ""}, {"urn:a", "z", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + " " + c.local);
        EXPECT_EQ(VOSKUtils::findFirstElementNS(doc, c.ns, c.local).getAttribute("id"), c.id);
    }
}

TEST(VOSKUtils, FindFirstElementWithinADepth) {
    BRNIDOM_Document doc = ParseDocument("<env id='e'><Execute id='x'><Prelude id='p'/><q:Query xmlns:q='urn:q' id='q'/></Execute></env>");
    BRNIDOM_Element env = doc.getDocumentElement();
    // The depth is the number of levels below the start node, and 0 sets no limit. From the
    // document, env is at 1, Execute at 2 and Prelude at 3, so depth 2 misses Prelude and depth 3
    // finds it. The start node itself may match, as env does from env. A name without a prefix
    // also finds q:Query, while a prefix that is given must agree.
    struct Case {
        BRNIDOM_Node from;
        const char* name;
        int depth;
        const char* id;
    } cases[] = {
        {doc, "Prelude", 0, "p"},  {doc, "Prelude", 2, ""},      {doc, "Prelude", 3, "p"},
        {env, "Execute", 1, "x"},  {env, "env", 1, "e"},         {env, "Prelude", 1, ""},
        {env, "Query", 2, "q"},    {env, "q:Query", 0, "q"},     {env, "x:Query", 0, ""},
        {doc, "env", 1, "e"},      {doc, "Missing", 0, ""},      {BRNIDOM_Node(), "env", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " depth " + std::to_string(c.depth));
        // Starting from a real element shows whether a failed search clears the result or leaves
        // the old one.
        BRNIDOM_Element found = env;  // a failed search leaves a null element
        EXPECT_EQ(VOSKUtils::FindFirstElement(c.from, c.name, found, c.depth), *c.id ? 1 : 0);
        EXPECT_EQ(found.getAttribute("id"), c.id);
        EXPECT_EQ(found.isNull(), !*c.id);
    }
}

TEST(VOSKUtils, KeywordMapCoversOperatorsFunctionsAndAggregations) {
    // The operators' keywords carry a blank on both sides, the functions' names do not. An id
    // without a keyword answers a null pointer, so callers must test it before use.
    struct Case {
        int32_t elementId;
        const char* keyword;  // nullptr: none
    } cases[] = {
        {572, " + "}, {575, " / "}, {576, " || "}, {582, "SIN"}, {1394, "ROUND"}, {1396, "ROUNDDOWN"},
        {553, "AGGREGATE"}, {561, "SUM"}, {555, "COUNT"}, {605, "STARTSWITH"}, {1391, "TOLOWER"},
        {594, nullptr},  // a comparison has no formatting rule of its own
        {647, nullptr}, {-1, nullptr}, {0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elementId);
        const I18NString* keyword = VOSKUtils::GetMDXKeywordFromMap(c.elementId);
        if (!c.keyword) {
            EXPECT_EQ(keyword, nullptr);
            // Leaves before the dereference below, which needs a keyword.
            continue;
        }
        ASSERT_NE(keyword, nullptr);
        EXPECT_EQ(*keyword, c.keyword);
    }
    // Every aggregation's element (the operation codes 66 to 74) has its keyword.
    for (int32_t id : {553, 554, 556, 558, 560, 562, 557, 561, 555}) EXPECT_NE(VOSKUtils::GetMDXKeywordFromMap(id), nullptr) << id;
}

TEST(VOSKUtils, GetConstraint) {
    const std::map<I18NString, I18NString> constraints = {{"CUBE_NAME", "[Sales]"}, {"EMPTY", ""}};
    // The starting text tells two outcomes apart: a missing constraint leaves the value as it was,
    // and one that is present but empty overwrites it with the empty text and still answers 1.
    I18NString value = "before";
    EXPECT_EQ(VOSKUtils::GetConstraint(constraints, "MISSING", value), 0);
    EXPECT_EQ(value, "before");
    EXPECT_EQ(VOSKUtils::GetConstraint(constraints, "CUBE_NAME", value), 1);
    EXPECT_EQ(value, "[Sales]");
    EXPECT_EQ(VOSKUtils::GetConstraint(constraints, "EMPTY", value), 1);
    EXPECT_EQ(value, "");
}

TEST(VOSKUtils, NoExecuteFlag) {
    // The attribute's name and the word for true are read from the string table, so the requests
    // below follow the table if its texts change.
    const std::string valueAttr = VOSKI18Nres::getString(394).toUtf8();
    const std::string trueWord = VOSKI18Nres::getString(669).toUtf8();
    // With an empty name the requests built below would not be well-formed XML.
    ASSERT_FALSE(valueAttr.empty());
    ASSERT_FALSE(trueWord.empty());
    const auto request = [&](const std::string& option) { return ParseDocument("<Validate><Query/>" + option + "</Validate>"); };
    // The flag is 1 only for the table's word for true. Another value, a missing attribute or a
    // missing element gives 0, and a namespace prefix on the element does not matter.
    EXPECT_EQ(VOSKUtils::GetNoExecuteFlag(request("<NoExecute " + valueAttr + "='" + trueWord + "'/>")), 1);
    EXPECT_EQ(VOSKUtils::GetNoExecuteFlag(request("<x:NoExecute xmlns:x='urn:x' " + valueAttr + "='" + trueWord + "'/>")), 1);
    EXPECT_EQ(VOSKUtils::GetNoExecuteFlag(request("<NoExecute " + valueAttr + "='no'/>")), 0);
    EXPECT_EQ(VOSKUtils::GetNoExecuteFlag(request("<NoExecute/>")), 0);
    EXPECT_EQ(VOSKUtils::GetNoExecuteFlag(request("")), 0);
}

TEST(VOSKUtils, DecodeTreeOperator) {
    // The result is the number modulo 64: 64 gives 0 and 65 gives 1. Blanks around the number are
    // accepted, but a text with any other character, such as "1a" or "-1", gives 0 as a whole and
    // not the digits read so far.
    struct Case {
        const char* text;
        uint32_t bits;
    } cases[] = {{"", 0},     {"0", 0},   {"1", 1},     {"8", 8},      {" 12 ", 12}, {"63", 63},
                 {"64", 0},   {"65", 1},  {"abc", 0},   {"1a", 0},     {"-1", 0},
                 {"99999999999999999999", 63}};  // only the low bits count: 10^20 - 1 is 63 modulo 64
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VOSKUtils::DecodeTreeOperator(c.text), c.bits);
    }
}

TEST(VOSKUtils, MemberCodes) {
    std::vector<I18NString> codes = {"kept"};
    // The search goes below the root's children, as B2 is nested, and the empty element adds no
    // code. The new codes are appended after the one already held.
    EXPECT_EQ(VOSKUtils::GetHALNCodeConstraints(ParseDocument("<r><MemberCode>A1</MemberCode><x><MemberCode>B2</MemberCode></x>"
                                                      "<MemberCode></MemberCode></r>"),
                                                codes),
              1);
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[1], "A1");
    EXPECT_EQ(codes[2], "B2");
    // The answer tells whether this call found a code, not whether the list holds any: it is 0
    // here while the three earlier codes stay.
    EXPECT_EQ(VOSKUtils::GetHALNCodeConstraints(ParseDocument("<r><MemberCode/></r>"), codes), 0) << "empty codes are none";
    EXPECT_EQ(codes.size(), 3u);
}

TEST(VOSKUtils, MemberSearch) {
    // One object serves all the calls below, so a text left over from an earlier call would show.
    VOSKUtils::MemberSearchTexts texts;
    EXPECT_EQ(VOSKUtils::GetMemberSearchConstraints(
                  ParseDocument("<r><MemberSearch text='Lon' field='caption' match='prefix' caseSensitive='false' "
                        "scope='[Geo].[Europe]' limit='10'/></r>"),
                  texts),
              1);
    // This order must match that of the SEARCH_ indexes, and there must be an entry for each text,
    // as the loop runs to the size of `texts`.
    const char* expected[] = {"Lon", "caption", "prefix", "false", "[Geo].[Europe]", "10"};
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], expected[i]) << i;

    // The limit was "10" after the first call and must be emptied, not kept.
    EXPECT_EQ(VOSKUtils::GetMemberSearchConstraints(ParseDocument("<r><MemberSearch text='x'/></r>"), texts), 1);
    EXPECT_EQ(texts[VOSKUtils::SEARCH_TEXT], "x");
    EXPECT_EQ(texts[VOSKUtils::SEARCH_LIMIT], "") << "an absent attribute is the empty text";
    // An element without a text attribute is no search, and the field it does give is dropped.
    EXPECT_EQ(VOSKUtils::GetMemberSearchConstraints(ParseDocument("<r><MemberSearch field='name'/></r>"), texts), 0);
    EXPECT_EQ(texts[VOSKUtils::SEARCH_FIELD], "") << "no search leaves no texts";
    EXPECT_EQ(VOSKUtils::GetMemberSearchConstraints(ParseDocument("<r/>"), texts), 0);
}

TEST(VOSKUtils, WriteNodeToFile) {
    TempDir dir;
    auto debugLog = std::make_shared<TRZMemoryLogSink>();
    // Sends the debug log to memory so that the test can read what a dump reports.
    TRZLog::setSink(VOSKUtils::DEBUG_LOG_COMPONENT, VOSKUtils::DEBUG_LOG_NAME, debugLog);
    // The debug log's entries so far; the log is emptied.
    const auto reported = [&] {
        std::vector<std::string> texts;
        for (const TRZLogEntry& entry : debugLog->entries()) texts.push_back(entry.text.toUtf8());
        debugLog->clear();
        return texts;
    };
    // The variable names the directory for the dumps. It is changed further down, and later dumps
    // must follow the new value.
    ASSERT_EQ(::setenv("KELVO_DUMP_DIR", dir.path().c_str(), 1), 0);
    BRNIDOM_Document doc = ParseDocument("<request a='&amp;'><x/></request>");
    // Builds the name a dump must have: the given name, the process id and the number, joined by
    // underscores.
    const auto fileOf = [&](const char* name, long number) {
        return dir.path() / (std::string(name) + "_" + std::to_string(::getpid()) + "_" + std::to_string(number) + ".xml");
    };

    const long first = VOSKUtils::WriteNodeToFile(doc, "JT_MDRequest", 0);
    const long second = VOSKUtils::WriteNodeToFile(doc, "JT_MDRequest", 0);
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second) << "number 0 asks for a new number each time";
    // A number other than 0 is used as given, so a request and its response can share one. The
    // name in front keeps the two files apart.
    EXPECT_EQ(VOSKUtils::WriteNodeToFile(doc.getDocumentElement(), "JT_MDResponse", first), first);

    const std::string written = readFile(fileOf("JT_MDRequest", first));
    // The ampersand in the attribute makes this comparison cover escaping as well.
    EXPECT_EQ(I18NString(written), BRNIDOM_Helper::toText(doc));
    // A dump may start from an element instead of the document; its file then begins with that
    // element's tag.
    EXPECT_EQ(readFile(fileOf("JT_MDResponse", first)).rfind("<request", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(fileOf("JT_MDRequest", second)));
    EXPECT_TRUE(reported().empty()) << "a dump that was written is not reported";

    // A link planted where a dump will go is not followed.
    const auto target = dir.write("target.txt", "untouched");
    // The link must exist before the dump, and this works because the fixed number 42 makes the
    // file name known beforehand.
    std::filesystem::create_symlink(target, fileOf("OVRA_FBRequest", 42));
    EXPECT_EQ(VOSKUtils::WriteNodeToFile(doc, "OVRA_FBRequest", 42), 42);
    EXPECT_EQ(readFile(target), "untouched");
    // Reading the report also empties the log, which the exact comparisons below depend on.
    EXPECT_EQ(reported().size(), 1u) << "a dump refused by a link is reported";

    // A document that XML cannot write (a control character, a lone surrogate) skips the
    // dump, is reported, and still answers the number.
    long number = 8;
    // The lone surrogate is built from its value and a count.
    for (const std::u16string& caption : {std::u16string(u"bell \u0007"), std::u16string(1, u'\xD800')}) {
        BRNIDOM_Document unwritable = BRNIDOM_Document::create("response");
        unwritable.getDocumentElement().setAttribute("caption", I18NString(caption));
        EXPECT_EQ(VOSKUtils::WriteNodeToFile(unwritable, "JT_MDResponse", number), number);
        // A refused document must not leave an empty or partial file behind.
        EXPECT_FALSE(std::filesystem::exists(fileOf("JT_MDResponse", number)));
        EXPECT_EQ(reported(), std::vector<std::string>{"The dump " + fileOf("JT_MDResponse", number).string() +
                                                       " was not written: the document holds a character that XML "
                                                       "1.0 cannot carry."});
        // The next document gets its own number, 9 after 8, so the two cases check different
        // files.
        ++number;
    }

    // An unwritable place skips the dump and still answers the number.
    ASSERT_EQ(::setenv("KELVO_DUMP_DIR", (dir.path() / "missing").c_str(), 1), 0);
    // The directory does not exist and is not made for the dump, so the file cannot be opened.
    EXPECT_EQ(VOSKUtils::WriteNodeToFile(doc, "JT_VQRequest", 7), 7);
    const std::vector<std::string> missing = reported();
    ASSERT_EQ(missing.size(), 1u);
    // Only the start of the message is compared, up to the file name's process id.
    EXPECT_EQ(missing[0].rfind("The dump " + (dir.path() / "missing" / "JT_VQRequest_").string(), 0), 0u) << missing[0];
    ::unsetenv("KELVO_DUMP_DIR");
    // Takes the memory sink off again, so that later tests do not write into it.
    TRZLog::setSink(VOSKUtils::DEBUG_LOG_COMPONENT, VOSKUtils::DEBUG_LOG_NAME, nullptr);
}
