// The document parser: good and malformed documents, and hostile ones that try to make
// the parser read files, expand entities or defaulted attributes without end, or nest
// without end. Each must be a zero answer with an error text, never a crash, a hang or
// an escaping exception.
#include <gtest/gtest.h>

#include <string>

#include "dom/BRNIDOM.h"
#include "support/TempDir.h"

namespace {

// Feeds the parser literal and generated documents, from memory and from files, and checks that
// each is either parsed or refused in full. The helpers here build the large inputs, and a table
// pairs each text with the expected outcome. Success means a nonzero answer, a document and an
// empty error text; failure means zero, a null document and a filled error text. The remaining
// tests cover the entity limit, external entities, file handling, the length argument and the
// lifetime of a parsed document.
std::string repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A depth of 2 gives two opening tags followed by two closing ones, so depth equals the number of
// elements open at the innermost point.
std::string nested(size_t depth) { return repeat("<a>", depth) + repeat("</a>", depth); }

//! One element with `count` attributes a0 ... a<count-1>.
std::string attributes(size_t count) {
    // The text must begin with exactly these two characters: one table case strips them to splice
    // the attributes behind a namespace declaration.
    std::string element = "<a";
    // The running number keeps the names distinct, since a repeated attribute name is an error of
    // its own and would hide the limit under test.
    for (size_t i = 0; i < count; ++i) element += " a" + std::to_string(i) + "='1'";
    return element + "/>";
}

//! Ten entities, each ten times the one before: 10^9 "lol" when fully expanded.
std::string billionLaughs() {
    std::string dtd = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
    // Each entity refers ten times to the one before: lol1 yields 10 copies, lol2 100, and lol9
    // 10^9. The body needs only a single reference, so the growth comes from references inside
    // entities.
    for (int i = 1; i < 10; ++i)
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"" + repeat("&lol" + std::to_string(i - 1) + ";", 10) + "\">";
    return dtd + "]><lolz>&lol9;</lolz>";
}

//! One big entity referred to many times: quadratic growth without nesting.
std::string quadraticBlowup(const std::string& where) {
    // 5000 references to 50,000 characters would expand to 250 million, from a document of roughly
    // 75 kB.
    const std::string dtd = "<!DOCTYPE q [<!ENTITY big \"" + std::string(50000, 'x') + "\">]>";
    const std::string refs = repeat("&big;", 5000);
    // Any value other than "attribute" puts the references into element text.
    return dtd + (where == "attribute" ? "<q a=\"" + refs + "\"/>" : "<q>" + refs + "</q>");
}

//! `count` attribute declarations of one element: the DOM's time grows with their cube.
std::string attributeDeclarations(int count) {
    std::string dtd = "<!DOCTYPE a [";
    // Each attribute gets its own declaration with a distinct name, so none is a duplicate of an
    // earlier one.
    for (int i = 0; i < count; ++i) dtd += "<!ATTLIST a b" + std::to_string(i) + " CDATA 'v'>";
    return dtd + "]><a/>";
}

//! A long default copied into every element that leaves its attribute out: 100 MB of
//! attribute text from a document of 50 kB.
std::string defaultedAttributes() {
    // There is no entity here and the nesting is only two deep, so neither of those limits can be
    // what stops this document.
    return "<!DOCTYPE r [<!ATTLIST e d CDATA '" + std::string(10000, 'x') + "'>]><r>" + repeat("<e/>", 10000) + "</r>";
}

// The text is a std::string and not a char pointer because one case holds a NUL, and its size is
// what tells the parser where the input ends.
struct Case {
    const char* name;
    std::string text;
    bool parses;
};

}  // namespace

TEST(BRNIDOMParser, ParsesFromMemoryOrRefuses) {
    // Limits are tried in pairs, at the maximum and one above it, so a bound that is off by one
    // fails a case. In the namespace case, substr(2) drops the generated element's opening, which
    // leaves the maximum number of attributes plus one xmlns declaration.
    const Case cases[] = {
        {"plain", "<a x='1'><b>text</b></a>", true},
        {"declaration and comment", "<?xml version='1.0' encoding='UTF-8'?><!-- c --><a/>", true},
        {"predefined entities", "<a v='&lt;&amp;&gt;'>" + repeat("&amp;", 1000) + "</a>", true},
        {"internal entity used once", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", true},
        {"external DTD named but not loaded", "<!DOCTYPE a SYSTEM 'file:///nonexistent/x.dtd'><a/>", true},
        {"schema location not followed",
         "<a xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
         "xsi:noNamespaceSchemaLocation='http://example.invalid/s.xsd'/>",
         true},
        {"deepest nesting allowed", nested(BRNIDOM_Parser::MAX_ELEMENT_DEPTH), true},
        {"most attributes one element may carry", attributes(BRNIDOM_Parser::MAX_ELEMENT_ATTRIBUTES), true},
        {"many empty siblings", "<r>" + repeat("<e/>", 5000) + "</r>", true},  // empty elements count back down
        {"empty", "", false},
        {"text only", "hello", false},
        {"unclosed element", "<a><b></a>", false},
        {"two roots", "<a/><b/>", false},
        {"bad attribute", "<a x=1/>", false},
        {"undeclared entity", "<a>&nope;</a>", false},
        {"unbound prefix", "<p:a/>", false},
        {"invalid UTF-8", "<a>\xff\xfe</a>", false},
        {"embedded NUL", std::string("<a>x\0y</a>", 10), false},
        {"external general entity", "<!DOCTYPE a [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><a>&x;</a>", false},
        {"external parameter entity", "<!DOCTYPE a [<!ENTITY % p SYSTEM 'file:///etc/passwd'> %p;]><a/>", false},
        {"external entity over http", "<!DOCTYPE a [<!ENTITY x SYSTEM 'http://example.invalid/x'>]><a>&x;</a>", false},
        {"billion laughs", billionLaughs(), false},
        {"quadratic blowup in text", quadraticBlowup("text"), false},
        {"quadratic blowup in an attribute", quadraticBlowup("attribute"), false},
        {"attribute declaration", "<!DOCTYPE a [<!ATTLIST a b CDATA #IMPLIED>]><a/>", false},
        {"attribute declarations by the thousand", attributeDeclarations(4000), false},
        {"defaulted attributes copied into every element", defaultedAttributes(), false},
        {"XML 1.1", "<?xml version='1.1'?><a/>", false},
        {"XML 1.1 control character", "<?xml version='1.1'?><a b='&#x1;'>&#x1;</a>", false},
        {"element with the reserved prefix xmlns", "<r><xmlns:d/></r>", false},
        {"element with the reserved prefix xmlns, found by fuzzing",
         "<p:r xmlns:p='urn:p' xmlns:q='ur;:q' q:a='1'><xmlns:d xmlns=''/></p:r>", false},
        {"one attribute too many", attributes(BRNIDOM_Parser::MAX_ELEMENT_ATTRIBUTES + 1), false},
        {"one attribute too many, counting namespace declarations",
         "<a xmlns:p='urn:p'" + attributes(BRNIDOM_Parser::MAX_ELEMENT_ATTRIBUTES).substr(2), false},
        {"attributes by the ten thousand", attributes(40000), false},
        {"too deep", nested(BRNIDOM_Parser::MAX_ELEMENT_DEPTH + 1), false},
        {"far too deep", nested(200000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parser per case keeps an earlier document or error text from passing for this
        // case's result.
        BRNIDOM_Parser parser;
        const int answer = parser.parse(c.text.data(), c.text.size());
        EXPECT_EQ(answer != 0, c.parses) << parser.getErrorText().toUtf8();
        // The answer, the document and the error text must agree, so a caller may test any one of
        // them.
        EXPECT_EQ(parser.getDocument().isNull(), !c.parses);
        EXPECT_EQ(parser.getErrorText().empty(), c.parses);
    }
}

TEST(BRNIDOMParser, EntityExpansionStopsAtTheLimit) {
    // As many references as the limit allows parse; one more does not.
    const std::string dtd = "<!DOCTYPE a [<!ENTITY e 'x'>]>";
    const std::string atLimit = dtd + "<a>" + repeat("&e;", BRNIDOM_Parser::MAX_ENTITY_EXPANSIONS) + "</a>";
    const std::string beyond = dtd + "<a>" + repeat("&e;", BRNIDOM_Parser::MAX_ENTITY_EXPANSIONS + 1) + "</a>";
    BRNIDOM_Parser parser;
    ASSERT_NE(parser.parse(atLimit.data(), atLimit.size()), 0) << parser.getErrorText().toUtf8();
    // Each reference adds one x, so the text is as long as the limit, which proves that the
    // references were expanded and not dropped.
    EXPECT_EQ(parser.getDocument().getDocumentElement().getTextContent(),
              I18NString(std::string(BRNIDOM_Parser::MAX_ENTITY_EXPANSIONS, 'x')));
    // The same parser has just succeeded, so its earlier success must not carry over.
    EXPECT_EQ(parser.parse(beyond.data(), beyond.size()), 0);
}

TEST(BRNIDOMParser, NeverReadsAFileAnEntityNames) {
    TempDir dir;
    const auto secret = dir.write("secret.txt", "TOP-SECRET-CONTENT");
    // The same file by absolute URL, by plain path and relative to the document.
    const std::string refs[] = {"file://" + secret.string(), secret.string(), "secret.txt"};
    for (const std::string& ref : refs) {
        SCOPED_TRACE(ref);
        const std::string doc = "<!DOCTYPE a [<!ENTITY x SYSTEM '" + ref + "'>]><a>&x;</a>";
        // The document lies beside the secret file, so the relative name would resolve to it when
        // parsing from the path.
        const auto path = dir.write("doc.xml", doc);
        for (int fromFile = 0; fromFile < 2; ++fromFile) {
            BRNIDOM_Parser parser;
            // One argument is a path to open; a pointer with a size is the document itself.
            const int answer = fromFile ? parser.parse(path.c_str()) : parser.parse(doc.data(), doc.size());
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(parser.getDocument().isNull());
            // The word "refused" shows that the entity was turned away and not merely not found.
            // The error text must not quote the file's content either.
            EXPECT_NE(parser.getErrorText().find(I18NString("refused")), I18NString::NPOS) << parser.getErrorText().toUtf8();
            EXPECT_EQ(parser.getErrorText().find(I18NString("TOP-SECRET")), I18NString::NPOS);
        }
    }
}

TEST(BRNIDOMParser, ParsesFiles) {
    TempDir dir;
    const auto good = dir.write("good.xml", "<?xml version='1.0'?>\n<root><item n='1'/></root>\n");
    // The item is never closed, so the mismatch appears at the root's end tag on the third line.
    const auto bad = dir.write("bad.xml", "<root>\n<item>\n</root>\n");

    BRNIDOM_Parser parser;
    ASSERT_NE(parser.parse(good.c_str()), 0) << parser.getErrorText().toUtf8();
    EXPECT_EQ(parser.getDocument().getDocumentElement().getNodeName(), "root");

    EXPECT_EQ(parser.parse(bad.c_str()), 0);
    EXPECT_TRUE(parser.getDocument().isNull()) << "a failed parse drops the earlier document";
    // Position 0 means the error text starts with the line number, not just that it mentions it.
    EXPECT_EQ(parser.getErrorText().find(I18NString("line 3")), 0) << parser.getErrorText().toUtf8();

    // Nothing is written under this name, so opening it must fail with an error text and no
    // exception.
    const std::string missing = (dir.path() / "missing.xml").string();
    EXPECT_EQ(parser.parse(missing.c_str()), 0);
    EXPECT_FALSE(parser.getErrorText().empty());
    // The cast gives the null the type of a path. Neither a null path nor an empty one may raise.
    EXPECT_EQ(parser.parse(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(parser.parse(""), 0);
}

TEST(BRNIDOMParser, ReadsOnlyTheGivenLength) {
    const std::string text = "<a/>trailing garbage that is not XML <<<";
    BRNIDOM_Parser parser;
    // Four bytes cover exactly the one empty element. With the full size the trailing text counts
    // as well, and the parse fails.
    EXPECT_NE(parser.parse(text.data(), 4), 0) << parser.getErrorText().toUtf8();
    EXPECT_EQ(parser.parse(text.data(), text.size()), 0);
    EXPECT_EQ(parser.parse(nullptr, 0), 0);
}

TEST(BRNIDOMParser, DocumentOutlivesTheParser) {
    // Declared outside the block so that it survives both the parser and the text it was parsed
    // from.
    BRNIDOM_Element item;
    {
        BRNIDOM_Parser parser;
        const std::string text = "<root><item n='7'/></root>";
        ASSERT_NE(parser.parse(text.data(), text.size()), 0);
        item = parser.getDocument().getDocumentElement().getFirstChild().toElement();
    }
    // Only the element's wrapper holds the document now.
    EXPECT_EQ(item.getAttribute("n"), "7");
    // Going up to the document and down to its root shows that the whole tree is still alive, not
    // only the item.
    EXPECT_EQ(item.getOwnerDocument().getDocumentElement().getNodeName(), "root");
}
