// The host's DOM searches, on the DOM library's walk and name rule.
#include "host/HXWXMLUtil.h"

int HXWXMLUtil::FindElementByAttr(const BRNIDOM_Node& node, const I18NString& elementName,
                                  const I18NString& attrName, const I18NString& attrValue,
                                  BRNIDOM_Element& found, int depth) {
    const unsigned levels = depth > 0 ? static_cast<unsigned>(depth) : 0;
    found = BRNIDOM_Helper::findElement(node, levels, [&](const BRNIDOM_Element& e) {
        return e != node && BRNIDOM_Helper::matchesName(e, elementName) && e.hasAttribute(attrName) &&
               e.getAttribute(attrName) == attrValue;
    });
    return found.isNull() ? 0 : 1;
}

void HXWXMLUtil::FindAllDescendantElements(const BRNIDOM_Node& node, const I18NString& elementName,
                                           std::vector<BRNIDOM_Element>& found) {
    BRNIDOM_Helper::findElement(node, 0, [&](const BRNIDOM_Element& e) {
        if (e != node && BRNIDOM_Helper::matchesName(e, elementName)) found.push_back(e);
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
