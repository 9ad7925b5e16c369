// The host's DOM searches: depth limits, attribute matching, local names and document order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "host/HXWXMLUtil.h"
#include "support/ParsedDocument.h"

namespace {

// Each E is one level deeper than its parent; the id attribute says where it stands.
const char* const LEVELS = R"(<root id="root">
  <E id="1a"/>
  <other><E id="2a" tag="t"/></other>
  <E id="1b"><E id="2b"><E id="3" tag="t"/></E></E>
  <E id="1c" tag=""/>
</root>)";
}  // namespace

TEST(HXWXMLUtil, FindElementByAttrLooksAtMostDepthLevelsBelow) {
    const BRNIDOM_Element root = ParseDocument(LEVELS).getDocumentElement();
    struct Case { const char* attr; const char* value; int depth; const char* found; };
    const Case cases[] = {
        {"id", "1a", 1, "1a"},
        {"id", "2a", 1, ""},     // a grandchild is two levels below
        {"id", "2a", 2, "2a"},
        {"id", "3", 2, ""},
        {"id", "3", 3, "3"},
        {"id", "3", 0, "3"},     // 0 and less: no limit
        {"id", "3", -1, "3"},
        {"tag", "t", 2, "2a"},   // the first in document order within reach
        {"tag", "t", 3, "2a"},
        {"tag", "", 3, "1c"},    // an empty value matches an attribute that is there and empty...
        {"id", "", 3, ""},       // ...never one that is absent
        {"id", "root", 0, ""},   // the start node itself is not a candidate
        {"id", "1A", 0, ""},     // values are exact
    };
    for (const auto& c : cases) {
        BRNIDOM_Element found = root;  // must be replaced, by a null element when nothing is found
        const int answer = HXWXMLUtil::FindElementByAttr(root, "E", c.attr, c.value, found, c.depth);
        const std::string id = found.isNull() ? "" : found.getAttribute("id").toUtf8();
        EXPECT_EQ(id, c.found) << c.attr << "=" << c.value << " depth " << c.depth;
        EXPECT_EQ(answer, *c.found ? 1 : 0) << c.attr << "=" << c.value << " depth " << c.depth;
    }
}

TEST(HXWXMLUtil, FindElementByAttrFromTheDocumentCountsTheRootAsTheFirstLevel) {
    const BRNIDOM_Document doc = ParseDocument(LEVELS);
    BRNIDOM_Element found;
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "root", "id", "root", found, 1), 1);
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "E", "id", "1a", found, 1), 0);
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "E", "id", "1a", found, 2), 1);
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(BRNIDOM_Node(), "E", "id", "1a", found, 0), 0);
    EXPECT_TRUE(found.isNull());
}

TEST(HXWXMLUtil, NamesWithoutAPrefixMatchAnyPrefix) {
    const BRNIDOM_Document doc = ParseDocument(R"(<x:root xmlns:x="urn:x" xmlns:y="urn:y">
        <x:Row n="1"/><Row n="2"><y:Row n="3"/></Row><Rows n="4"/><x:Other n="5"/></x:root>)");
    std::vector<BRNIDOM_Element> rows;
    HXWXMLUtil::FindAllDescendantElements(doc, "Row", rows);
    std::string order;
    for (const auto& r : rows) order += r.getAttribute("n").toUtf8();
    EXPECT_EQ(order, "123");  // document order, nested ones included, any prefix

    HXWXMLUtil::FindAllDescendantElements(doc.getDocumentElement(), "Other", rows);
    EXPECT_EQ(rows.size(), 4u);  // appended, not replaced
    EXPECT_EQ(rows.back().getAttribute("n"), "5");

    rows.clear();
    HXWXMLUtil::FindAllDescendantElements(doc, "y:Row", rows);
    ASSERT_EQ(rows.size(), 1u) << "a prefixed name asks for that prefix";
    EXPECT_EQ(rows[0].getAttribute("n"), "3");

    BRNIDOM_Element found;
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "Row", "n", "3", found, 0), 1);
    EXPECT_EQ(found.getAttribute("n"), "3");
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "x:Row", "n", "1", found, 0), 1);
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "x:Row", "n", "3", found, 0), 0);
}

TEST(HXWXMLUtil, GetNameSplitsThePrefixOff) {
    const BRNIDOM_Element root = ParseDocument(R"(<x:root xmlns:x="urn:x"><plain/></x:root>)").getDocumentElement();
    I18NString name = "stale", prefix = "stale";
    HXWXMLUtil::GetName(root, name, prefix);
    EXPECT_EQ(name, "root");
    EXPECT_EQ(prefix, "x");
    EXPECT_EQ(HXWXMLUtil::GetName(root), "root");

    HXWXMLUtil::GetName(root.getFirstChild(), name, prefix);
    EXPECT_EQ(name, "plain");
    EXPECT_EQ(prefix, "");

    HXWXMLUtil::GetName(BRNIDOM_Node(), name, prefix);
    EXPECT_EQ(name, "");
    EXPECT_EQ(prefix, "");
}

TEST(HXWXMLUtil, SearchesOfVeryDeepDocumentsDoNotExhaustTheStack) {
    constexpr int DEPTH = 50000;
    BRNIDOM_Document doc = BRNIDOM_Document::create("root");
    BRNIDOM_Node parent = doc.getDocumentElement();
    for (int i = 0; i < DEPTH; ++i) parent = parent.appendChild(doc.createElement("E"));
    parent.toElement().setAttribute("id", "deepest");

    BRNIDOM_Element found;
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "E", "id", "deepest", found, 0), 1);
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "E", "id", "deepest", found, DEPTH), 0);
    EXPECT_EQ(HXWXMLUtil::FindElementByAttr(doc, "E", "id", "deepest", found, DEPTH + 1), 1);
    std::vector<BRNIDOM_Element> all;
    HXWXMLUtil::FindAllDescendantElements(doc, "E", all);
    EXPECT_EQ(all.size(), static_cast<size_t>(DEPTH));
}
