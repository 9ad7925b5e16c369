// The DOM helpers: searches in document order and within a depth, and serialisation
// that escapes markup characters and reads back to the same document.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dom/BRNIDOM.h"
#include "support/ParsedDocument.h"

namespace {

// Ids say where each element stands: depth-first document order visits 1 to 6.
const char* const kTree = "<a id='1'><b id='2'><c id='3'/></b><c id='4'/><d id='5'><c id='6'/></d></a>";

}  // namespace

TEST(BRNIDOMHelper, FindFirstElementInDocumentOrder) {
    BRNIDOM_Document doc = ParseDocument(kTree);
    BRNIDOM_Element root = doc.getDocumentElement();
    struct Case {
        // Held by value as a plain node, so a document, an element and a null node can each be the
        // starting point.
        BRNIDOM_Node from;
        const char* name;
        const char* id;  // "" for none
    } cases[] = {
        {doc, "c", "3"},          // the c inside b comes before the later sibling c
        {root, "a", "1"},         // the node itself counts
        {doc, "a", "1"},
        {root, "d", "5"},
        {root.getElementsByTagName("d").item(0), "c", "6"},
        {root, "zzz", ""},
        {BRNIDOM_Node(), "c", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " expecting " + c.id);
        // A miss still returns an element on which getAttribute can be called and gives an empty
        // string, so the rows with "" check an unknown name and a null start through the same
        // comparison. Every element of the tree has an id, so an empty one can't come from a real
        // match.
        EXPECT_EQ(BRNIDOM_Helper::findFirstElement(c.from, c.name).getAttribute("id"), c.id);
    }
}

TEST(BRNIDOMHelper, MatchesNameIgnoresAPrefixUnlessItNamesOne) {
    BRNIDOM_Element root = ParseDocument("<r xmlns:x='urn:x'><x:Row/><Row/><Rows/></r>").getDocumentElement();
    // Stepping by siblings works because the literal has no white space between the elements; a
    // space there would become a text node and shift the nodes below.
    const BRNIDOM_Node prefixed = root.getFirstChild();
    const BRNIDOM_Node plain = prefixed.getNextSibling();
    const BRNIDOM_Node longer = plain.getNextSibling();
    struct Case {
        const BRNIDOM_Node* node;
        const char* name;
        bool matches;
    } cases[] = {
        {&prefixed, "Row", true},  {&prefixed, "x:Row", true}, {&prefixed, "y:Row", false}, {&prefixed, "ow", false},
        {&plain, "Row", true},     {&plain, "x:Row", false},   {&longer, "Row", false},     {&plain, "", false},
    };
    // A bare name must equal the whole local part, so "ow" and the longer Rows both fail. A name
    // with a prefix is held against the prefix too, so "x:Row" doesn't match the plain Row.
    for (const Case& c : cases)
        EXPECT_EQ(BRNIDOM_Helper::matchesName(*c.node, c.name), c.matches)
            << c.node->getNodeName().toUtf8() << " / " << c.name;
}

TEST(BRNIDOMHelper, FindChildElementLooksOneLevelDown) {
    BRNIDOM_Element root = ParseDocument(kTree).getDocumentElement();
    // The c with id 3 comes earlier in document order but sits inside b, so getting 4 shows that
    // the search doesn't descend.
    EXPECT_EQ(BRNIDOM_Helper::findChildElement(root, "c").getAttribute("id"), "4");
    EXPECT_EQ(BRNIDOM_Helper::findChildElement(root, "d").getAttribute("id"), "5");
    EXPECT_TRUE(BRNIDOM_Helper::findChildElement(root, "a").isNull()) << "the node itself is not its child";
    EXPECT_EQ(BRNIDOM_Helper::findChildElement(root.getOwnerDocument(), "a").getAttribute("id"), "1");
}

TEST(BRNIDOMHelper, FindElementWithinADepth) {
    BRNIDOM_Document doc = ParseDocument(kTree);
    const auto idsVisited = [&](const BRNIDOM_Node& from, unsigned depth) {
        std::string ids;
        BRNIDOM_Helper::findElement(from, depth, [&](const BRNIDOM_Element& e) {
            ids += e.getAttribute("id").toUtf8();
            // Returning false refuses each element and keeps the search going, so the collected
            // ids record the full visiting order.
            return false;
        });
        return ids;
    };
    // Depth 0 sets no limit.
    EXPECT_EQ(idsVisited(doc, 0), "123456");
    EXPECT_EQ(idsVisited(doc, 1), "1");
    // Depth counts levels below the start: a is at level 1, its children 2, 4 and 5 at level 2,
    // while 3 and 6 at level 3 are left out.
    EXPECT_EQ(idsVisited(doc, 2), "1245");
    // A starting element is offered to the predicate itself without using up a level, so depth 1
    // from a already reaches its children.
    EXPECT_EQ(idsVisited(doc.getDocumentElement(), 1), "1245");
    EXPECT_EQ(idsVisited(doc.getDocumentElement(), 2), "123456");
    const auto isFour = [](const BRNIDOM_Element& e) { return e.getAttribute("id") == "4"; };
    // The first element the predicate accepts is the result.
    EXPECT_EQ(BRNIDOM_Helper::findElement(doc, 0, isFour).getAttribute("id"), "4");
}

TEST(BRNIDOMHelper, WriteEscapesAndReadsBack) {
    // Markup characters, a surrogate pair, and white space that a reader would normalise
    // away in an attribute unless it is written as a character reference.
    const I18NString awkward(u"a&b<c>d\"e'f \U0001F600 ]]> tab\tnl\ncr\r.");
    BRNIDOM_Document doc = BRNIDOM_Document::create("root");
    BRNIDOM_Element root = doc.getDocumentElement();
    root.setAttribute("att", awkward);
    BRNIDOM_Element child = doc.createElement("child");
    root.appendChild(child);
    // The same string goes into an attribute and a text because the two are escaped differently.
    child.appendChild(doc.createTextNode(awkward));

    std::ostringstream out;
    BRNIDOM_Helper::write(doc, out);
    const std::string xml = out.str();
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << "a document starts with its declaration: " << xml;
    EXPECT_NE(xml.find("encoding=\"UTF-8\""), std::string::npos);
    // In attribute values '>' may stay as it is; the reader takes it back unchanged.
    EXPECT_NE(xml.find("att=\"a&amp;b&lt;c>d&quot;e'f"), std::string::npos) << xml;
    EXPECT_NE(xml.find("tab&#x9;nl&#xA;cr&#xD;."), std::string::npos) << xml;
    // The leading '>' closes the child's start tag and ties the search to the text, where the
    // double quote stays bare.
    EXPECT_NE(xml.find(">a&amp;b&lt;c&gt;d\"e'f"), std::string::npos) << xml;
    EXPECT_NE(xml.find("]]&gt;"), std::string::npos) << "a text cannot hold a CDATA end: " << xml;
    // The surrogate pair has to become one four-byte sequence, not two separately encoded halves.
    EXPECT_NE(xml.find("\xF0\x9F\x98\x80"), std::string::npos) << "written as UTF-8";

    BRNIDOM_Document back = ParseDocument(xml);
    EXPECT_EQ(back.getDocumentElement().getAttribute("att"), awkward);
    // The child's text is the root's only text. Its carriage return must survive as well, though
    // an XML parser turns a literal one into a newline.
    EXPECT_EQ(back.getDocumentElement().getTextContent(), awkward);
    EXPECT_EQ(BRNIDOM_Helper::toText(back), I18NString(xml)) << "writing is stable";
}

TEST(BRNIDOMHelper, WriteOfAnElementHasNoDeclaration) {
    BRNIDOM_Document doc = ParseDocument("<r><x a='1'>t</x></r>");
    const BRNIDOM_Element x = BRNIDOM_Helper::findFirstElement(doc, "x");
    // Attributes come out in double quotes whichever quotes the source used.
    EXPECT_EQ(BRNIDOM_Helper::toText(x), "<x a=\"1\">t</x>");
    std::ostringstream out;
    BRNIDOM_Helper::write(BRNIDOM_Node(), out);
    EXPECT_EQ(out.str(), "") << "a null node writes nothing";
}

TEST(BRNIDOMHelper, WriteLeavesTheDocumentTypeOut) {
    // Entity texts with both kinds of quote; the written document holds them expanded.
    BRNIDOM_Document doc = ParseDocument("<!DOCTYPE a [<!ENTITY e 'x\"y'><!ENTITY f \"p'q\">]>"
                                 "<!-- before --><a t='&e;&f;'>&e;</a>");
    const std::string xml = BRNIDOM_Helper::toText(doc).toUtf8();
    EXPECT_EQ(xml.find("DOCTYPE"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<!-- before -->"), std::string::npos) << xml;
    BRNIDOM_Element back = ParseDocument(xml).getDocumentElement();
    // The value joins both entities: x"y from e, then p'q from f. Without the document type a
    // reference left in the output would be undefined, so this also depends on the expansion.
    EXPECT_EQ(back.getAttribute("t"), "x\"yp'q");
    EXPECT_EQ(back.getTextContent(), "x\"y");
}
