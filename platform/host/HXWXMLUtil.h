// HXWXMLUtil: the host's DOM searches. Element names compare as BRNIDOM_Helper::matchesName
// says: a name without a prefix ("Row") matches an element of any prefix ("x:Row"), so
// documents read with or without namespaces give the same answers; a name with a prefix
// matches that prefix only. Searches walk in document order without recursion, so a
// deeply nested document cannot exhaust the stack.
#pragma once

#include <vector>

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"

//! Searches and names of DOM nodes.
class HXWXMLUtil {
public:
    //! Finds, at most `depth` levels below `node` (1: its children; 0 or less: no limit), the
    //! first element in document order named `elementName` that carries the attribute
    //! `attrName` with exactly the value `attrValue`. Answers 1 and the element in `found`,
    //! or 0 and a null `found`. The node itself is not a candidate.
    static int FindElementByAttr(const BRNIDOM_Node& node, const I18NString& elementName,
                                 const I18NString& attrName, const I18NString& attrValue,
                                 BRNIDOM_Element& found, int depth);

    //! Appends every element below `node` named `elementName`, in document order.
    static void FindAllDescendantElements(const BRNIDOM_Node& node, const I18NString& elementName,
                                          std::vector<BRNIDOM_Element>& found);

    //! The node's local name: its name without a prefix.
    static I18NString GetName(const BRNIDOM_Node& node);
    //! The node's local name and its prefix (empty when it has none).
    static void GetName(const BRNIDOM_Node& node, I18NString& name, I18NString& prefix);
};
