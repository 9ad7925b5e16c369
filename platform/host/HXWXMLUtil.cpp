// DOM searches of the host: a bounded pre-order walk with an explicit stack of the
// nodes whose following siblings are still to be visited.
#include "host/HXWXMLUtil.h"

namespace {

//! Visits the elements below `root` in document order, at most `depth` levels down
//! (no limit when depth <= 0), until `visit` answers true.
template <class Visit>
void walkElements(const BRNIDOM_Node& root, int depth, Visit&& visit) {
    if (root.isNull()) return;
    std::vector<BRNIDOM_Node> path;  // path.back() is the node being visited; its level is path.size()
    BRNIDOM_Node node = root.getFirstChild();
    while (true) {
        if (node.isNull()) {
            if (path.empty()) return;
            node = path.back().getNextSibling();
            path.pop_back();
            continue;
        }
        if (node.getNodeType() != BRNIDOM_Node::ELEMENT_NODE) {
            node = node.getNextSibling();
            continue;
        }
        if (visit(node.toElement())) return;
        path.push_back(node);
        if (depth > 0 && static_cast<int>(path.size()) >= depth) {
            // Deep enough: do not descend, go on with the next sibling.
            path.pop_back();
            node = node.getNextSibling();
        } else {
            node = node.getFirstChild();
        }
    }
}

}  // namespace

int HXWXMLUtil::FindElementByAttr(const BRNIDOM_Node& node, const I18NString& elementName,
                                  const I18NString& attrName, const I18NString& attrValue,
                                  BRNIDOM_Element& found, int depth) {
    found = BRNIDOM_Element();
    walkElements(node, depth, [&](const BRNIDOM_Element& e) {
        if (GetName(e) != elementName || !e.hasAttribute(attrName) || e.getAttribute(attrName) != attrValue)
            return false;
        found = e;
        return true;
    });
    return found.isNull() ? 0 : 1;
}

void HXWXMLUtil::FindAllDescendantElements(const BRNIDOM_Node& node, const I18NString& elementName,
                                           std::vector<BRNIDOM_Element>& found) {
    walkElements(node, 0, [&](const BRNIDOM_Element& e) {
        if (GetName(e) == elementName) found.push_back(e);
        return false;
    });
}

I18NString HXWXMLUtil::GetName(const BRNIDOM_Node& node) {
    I18NString name, prefix;
    GetName(node, name, prefix);
    return name;
}

void HXWXMLUtil::GetName(const BRNIDOM_Node& node, I18NString& name, I18NString& prefix) {
    name.clear();
    prefix.clear();
    if (node.isNull()) return;
    // Split the qualified name ourselves: a document read without namespaces has no
    // local names, yet its prefixed names are still prefixed.
    const I18NString qualified = node.getNodeName();
    const int32_t colon = qualified.find(u':');
    if (colon == I18NString::NPOS) {
        name = qualified;
        return;
    }
    prefix = qualified.substr(0, colon);
    name = qualified.substr(colon + 1);
}
