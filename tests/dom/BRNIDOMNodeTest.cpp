// The node wrappers: attributes, child lists, attribute maps, namespaces, texts, new
// documents and the faults a change can meet.
#include <gtest/gtest.h>

#include <functional>

#include <string>

#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"
#include "support/ParsedDocument.h"

// Drives the DOM wrappers with small literal documents and checks what they read, change and
// refuse. The tests share no state: they build the documents they need and reach nodes through
// element, attribute, list and map wrappers. Reads on a null wrapper answer null, zero, false or
// the empty text, while writes on one raise BRNAssertError. Bad names, misplaced nodes and texts
// holding a NUL raise BRNStdExceptionError instead and must leave the document as it was.
TEST(BRNIDOMNode, AttributesReadSetAndRemove) {
    BRNIDOM_Element e = ParseDocument("<e present='yes' empty=''/>").getDocumentElement();
    EXPECT_EQ(e.getAttribute("present"), "yes");
    EXPECT_TRUE(e.hasAttribute("empty"));
    EXPECT_EQ(e.getAttribute("empty"), "");
    EXPECT_FALSE(e.hasAttribute("absent"));
    EXPECT_EQ(e.getAttribute("absent"), "") << "an absent attribute reads as the empty text";
    EXPECT_TRUE(e.getAttributeNode("absent").isNull());

    BRNIDOM_Attr attr = e.getAttributeNode("present");
    ASSERT_FALSE(attr.isNull());
    EXPECT_EQ(attr.getNodeType(), BRNIDOM_Node::ATTRIBUTE_NODE);
    EXPECT_EQ(attr.getName(), "present");
    // The wrapper refers to the element's own attribute node, so a value set through it shows when
    // the element is asked by name.
    attr.setValue("changed");
    EXPECT_EQ(e.getAttribute("present"), "changed");

    // U+1F600 takes two UTF-16 code units, and the other characters are ones that markup escapes.
    // The value must come back unit for unit, with no escapes added.
    const I18NString surrogates(u"\U0001F600 & <\"'>");
    e.setAttribute("new", surrogates);
    EXPECT_EQ(e.getAttribute("new"), surrogates);
    e.setAttribute("new", "again");
    EXPECT_EQ(e.getAttribute("new"), "again");
    e.removeAttribute("new");
    EXPECT_FALSE(e.hasAttribute("new"));
}

TEST(BRNIDOMNode, AttributeMap) {
    BRNIDOM_Element e = ParseDocument("<e a='1' b='2' c='3'/>").getDocumentElement();
    BRNIDOM_NamedNodeMap map = e.getAttributes();
    ASSERT_FALSE(map.isNull());
    EXPECT_EQ(map.getLength(), 3u);
    I18NString names;
    // Joining the names checks their order as well as their presence.
    for (uint32_t i = 0; i < map.getLength(); ++i) names += map.item(i).getNodeName();
    EXPECT_EQ(names, "abc");
    EXPECT_EQ(map.getNamedItem("b").getNodeValue(), "2");
    EXPECT_TRUE(map.getNamedItem("z").isNull());
    // Index 3 equals the length, one past the last item, and gives a null node instead of raising.
    EXPECT_TRUE(map.item(3).isNull());
    // Only elements have attributes.
    EXPECT_TRUE(e.getOwnerDocument().getAttributes().isNull());
}

TEST(BRNIDOMNode, ChildListsAndNavigation) {
    BRNIDOM_Document doc = ParseDocument("<r>t1<a/><!--c--><b>t2</b><![CDATA[<x>]]></r>");
    BRNIDOM_Element root = doc.getDocumentElement();
    BRNIDOM_NodeList children = root.getChildNodes();
    const int types[] = {BRNIDOM_Node::TEXT_NODE, BRNIDOM_Node::ELEMENT_NODE, BRNIDOM_Node::COMMENT_NODE,
                         BRNIDOM_Node::ELEMENT_NODE, BRNIDOM_Node::CDATA_SECTION_NODE};
    // A wrong count stops the test here, because the loop below indexes a table of exactly five
    // types.
    ASSERT_EQ(children.getLength(), 5u);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(children.item(i).getNodeType(), types[i]) << i;
    EXPECT_TRUE(children.item(5).isNull());

    // The same nodes by sibling steps, and back up.
    BRNIDOM_Node n = root.getFirstChild();
    // The sibling walk advances together with the index, so both routes must give equal nodes.
    // After the fifth step n has run off the end and is null.
    for (uint32_t i = 0; i < 5; ++i, n = n.getNextSibling()) {
        EXPECT_EQ(n, children.item(i));
        EXPECT_EQ(n.getParentNode(), root);
    }
    EXPECT_TRUE(n.isNull());

    EXPECT_TRUE(children.item(0).toElement().isNull()) << "a text is not an element";
    EXPECT_EQ(children.item(3).toElement().getTagName(), "b");
    // In document order: t1 from the first text, nothing from the empty a, the comment skipped, t2
    // from inside b, then the CDATA content, whose angle brackets are plain characters.
    EXPECT_EQ(root.getTextContent(), "t1t2<x>") << "texts and CDATA below the node, comments left out";
    // A comment is left out of its parent's text but still gives its own when asked directly.
    EXPECT_EQ(children.item(2).getTextContent(), "c");
    EXPECT_EQ(root.getParentNode(), doc);
    EXPECT_EQ(doc.getNodeType(), BRNIDOM_Node::DOCUMENT_NODE);
    EXPECT_TRUE(doc.getOwnerDocument().isNull()) << "a document has no owner document";
    EXPECT_EQ(root.getOwnerDocument(), doc);

    BRNIDOM_NodeList bs = root.getElementsByTagName("b");
    ASSERT_EQ(bs.getLength(), 1u);
    EXPECT_EQ(bs.item(0).getTextContent(), "t2");
}

TEST(BRNIDOMNode, Namespaces) {
    BRNIDOM_Element root =
        ParseDocument("<r xmlns='urn:default' xmlns:p='urn:p'><p:x p:att='v'/><y/><z xmlns=''/></r>").getDocumentElement();
    // The rows follow the document order of the children, since the loop takes one sibling step
    // per row. y has no prefix and inherits the root's default namespace; z cancels that default
    // with an empty xmlns, so its URI is empty.
    struct Expect {
        const char* name;
        const char* local;
        const char* prefix;
        const char* uri;
    } expected[] = {{"p:x", "x", "p", "urn:p"}, {"y", "y", "", "urn:default"}, {"z", "z", "", ""}};
    BRNIDOM_Node n = root.getFirstChild();
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_FALSE(n.isNull());
        EXPECT_EQ(n.getNodeName(), e.name);
        EXPECT_EQ(n.getLocalName(), e.local);
        EXPECT_EQ(n.getPrefix(), e.prefix);
        EXPECT_EQ(n.getNamespaceURI(), e.uri);
        n = n.getNextSibling();
    }
    BRNIDOM_Element x = root.getFirstChild().toElement();
    EXPECT_EQ(x.getAttribute("p:att"), "v") << "attributes are found by their qualified name";
    EXPECT_EQ(x.getAttributeNode("p:att").getNamespaceURI(), "urn:p");
}

TEST(BRNIDOMNode, NewDocumentsAndChanges) {
    BRNIDOM_Document doc = BRNIDOM_Document::create("root");
    BRNIDOM_Element root = doc.getDocumentElement();
    EXPECT_EQ(root.getTagName(), "root");
    BRNIDOM_Element child = doc.createElement("child");
    EXPECT_EQ(root.appendChild(child), child);
    child.appendChild(doc.createTextNode("hello"));
    EXPECT_EQ(root.getTextContent(), "hello");
    child.setTextContent("replaced");
    // Setting the content replaces the hello node instead of adding a second text beside it, so
    // one child remains.
    EXPECT_EQ(child.getChildNodes().getLength(), 1u);
    EXPECT_EQ(root.getTextContent(), "replaced");

    // Nodes of another document come in by import, with their subtree when deep.
    BRNIDOM_Element other = ParseDocument("<o a='1'><p/></o>").getDocumentElement();
    // A shallow import still carries the attributes, so a reads 1 in the copy, but the child p is
    // left behind.
    BRNIDOM_Node shallow = doc.importNode(other, false);
    BRNIDOM_Node deep = doc.importNode(other, true);
    EXPECT_EQ(shallow.toElement().getAttribute("a"), "1");
    EXPECT_TRUE(shallow.getFirstChild().isNull());
    EXPECT_EQ(deep.getFirstChild().getNodeName(), "p");
    // Import only makes a copy that doc owns; it gets a place in the tree by this separate step.
    root.appendChild(deep);
    EXPECT_EQ(deep.getOwnerDocument(), doc);

    BRNIDOM_Document named = BRNIDOM_DOMImplementation::createDocument("urn:n", "n:top");
    EXPECT_EQ(named.getDocumentElement().getLocalName(), "top");
    EXPECT_EQ(named.getDocumentElement().getNamespaceURI(), "urn:n");
}

TEST(BRNIDOMNode, FaultsRaiseInsteadOfCorrupting) {
    BRNIDOM_Document doc = BRNIDOM_Document::create("root");
    BRNIDOM_Element root = doc.getDocumentElement();
    // An XML name can hold neither a space nor a left angle bracket, and it cannot begin with a
    // digit, which covers the three names tried here.
    EXPECT_THROW(root.setAttribute("bad name", "v"), BRNStdExceptionError);
    EXPECT_THROW(doc.createElement("<"), BRNStdExceptionError);
    EXPECT_THROW(BRNIDOM_Document::create("1root"), BRNStdExceptionError);
    BRNIDOM_Element foreign = ParseDocument("<f/>").getDocumentElement();
    EXPECT_THROW(root.appendChild(foreign), BRNStdExceptionError) << "a node of another document must be imported";
    EXPECT_THROW(root.appendChild(doc), BRNStdExceptionError) << "a document cannot go below its element";
    // Both refused appends must leave root without a child, not half linked.
    EXPECT_EQ(root.getChildNodes().getLength(), 0u);

    BRNIDOM_Element null;
    // A null wrapper has no node to write to, and this raises a different type from the faults
    // above, so the two kinds can be told apart.
    EXPECT_THROW(null.setAttribute("a", "b"), BRNAssertError);
    EXPECT_THROW(BRNIDOM_Document().createElement("a"), BRNAssertError);
}

TEST(BRNIDOMNode, TextsHoldingNulAreRefusedNotCut) {
    // The explicit length of 3 keeps the NUL and the b; from the bare literal the string would end
    // after the a.
    const I18NString nul(std::u16string(u"a\0b", 3));
    const struct {
        const char* what;
        std::function<void(BRNIDOM_Document&)> write;
    } cases[] = {
        {"attribute value", [&](BRNIDOM_Document& d) { d.getDocumentElement().setAttribute("x", nul); }},
        {"attribute name", [&](BRNIDOM_Document& d) { d.getDocumentElement().setAttribute(nul, "v"); }},
        {"attribute removed by name", [&](BRNIDOM_Document& d) { d.getDocumentElement().removeAttribute(nul); }},
        {"attribute node value", [&](BRNIDOM_Document& d) { d.getDocumentElement().getAttributeNode("a").setValue(nul); }},
        {"text content", [&](BRNIDOM_Document& d) { d.getDocumentElement().setTextContent(nul); }},
        {"element name", [&](BRNIDOM_Document& d) { d.getDocumentElement().appendChild(d.createElement(nul)); }},
        {"text node", [&](BRNIDOM_Document& d) { d.getDocumentElement().appendChild(d.createTextNode(nul)); }},
        {"document element name", [&](BRNIDOM_Document&) { BRNIDOM_Document::create(nul); }},
        {"namespace", [&](BRNIDOM_Document&) { BRNIDOM_DOMImplementation::createDocument(nul, "n:top"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cut at the NUL, the text would be just a, a legal name and also the attribute carried
        // here. A cut removal would delete that attribute and show in the comparison below. Each
        // case gets a fresh document, so no write can affect the next.
        BRNIDOM_Document doc = ParseDocument("<root a='1'>text</root>");
        const I18NString before = BRNIDOM_Helper::toText(doc);
        EXPECT_THROW(c.write(doc), BRNStdExceptionError);
        EXPECT_EQ(BRNIDOM_Helper::toText(doc), before);
    }
}

TEST(BRNIDOMNode, NullWrappersReadAsEmpty) {
    const BRNIDOM_Element e;
    EXPECT_TRUE(e.isNull());
    // Zero is none of the DOM's node types, which start at 1.
    EXPECT_EQ(e.getNodeType(), 0);
    EXPECT_EQ(e.getAttribute("a"), "");
    EXPECT_FALSE(e.hasAttribute("a"));
    EXPECT_TRUE(e.getFirstChild().isNull());
    EXPECT_TRUE(e.getOwnerDocument().isNull());
    // Even a null element hands out a list that can be asked for its length.
    EXPECT_EQ(e.getChildNodes().getLength(), 0u);
    EXPECT_EQ(e.getTextContent(), "");
    EXPECT_TRUE(BRNIDOM_Document().getDocumentElement().isNull());
}
