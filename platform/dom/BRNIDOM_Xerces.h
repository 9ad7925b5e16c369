// What the DOM library's sources share about Xerces-C and nothing outside them needs:
// the one-time initialisation of Xerces and the conversions between I18NString and
// Xerces texts. XMLCh is char16_t on this platform, so a text hands its code units to
// Xerces as they are, without a copy.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include "core/BRNSmartPointer.h"
#include "core/BRNThrowable.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"

static_assert(std::is_same_v<XMLCh, char16_t>, "Xerces-C must be built with XMLCh as char16_t");

namespace BRNIDOM_Xerces {

//! Initialises Xerces once per process, on the first call from any thread. Xerces is
//! never terminated: documents may be released by static destructors of other
//! libraries, after any exit handler of ours would have run.
void ensureInitialised();

//! A counted holder that owns `doc` from now on (it releases the document even when
//! making the holder fails).
BRNSmartPointer<BRNIDOM_DocumentHolder> adopt(XERCES_CPP_NAMESPACE::DOMDocument* doc);

//! The code units of a text, null-terminated, as Xerces takes them (no copy).
inline const XMLCh* units(const I18NString& text) { return text.data(); }

//! The code units of a text that goes into a document, as `units` gives them. Xerces
//! takes U+0000 for the end of a text, so a text that holds it is refused rather than
//! cut short: a BRNStdExceptionError naming `operation`.
inline const XMLCh* contentUnits(const I18NString& text, const char* operation) {
    if (text.find(I18NString::CodeUnit(0)) != I18NString::NPOS)
        BRNStdExceptionError(std::invalid_argument(std::string(operation) + ": the text holds the character U+0000"))
            .hurl(BRN_HERE, operation);
    return units(text);
}

//! A text copied from a Xerces text; a null pointer gives the empty text.
inline I18NString text(const XMLCh* units) { return I18NString::fromUnits(units); }

//! Runs a call into Xerces under the platform's error conventions: a DOM fault becomes a
//! BRNStdExceptionError carrying the DOM's text, exhausted memory a BRNOutOfMemoryError.
template <class F>
decltype(auto) domCall(const char* operation, F&& body) {
    try {
        return body();
    } catch (const XERCES_CPP_NAMESPACE::DOMException& e) {
        std::string what = std::string(operation) + ": " + text(e.getMessage()).toUtf8();
        BRNStdExceptionError(std::invalid_argument(what)).hurl(BRN_HERE, operation);
    } catch (const XERCES_CPP_NAMESPACE::OutOfMemoryException&) {
        BRNOutOfMemoryError(__LINE__, __FILE__).hurl(BRN_HERE, operation);
    }
}

//! The first child of `node` that is an element (a document's is its document element).
inline XERCES_CPP_NAMESPACE::DOMNode* firstElementChild(const XERCES_CPP_NAMESPACE::DOMNode* node) {
    XERCES_CPP_NAMESPACE::DOMNode* child = node->getFirstChild();
    while (child && child->getNodeType() != XERCES_CPP_NAMESPACE::DOMNode::ELEMENT_NODE) child = child->getNextSibling();
    return child;
}

//! The next sibling of `node` that is an element.
inline XERCES_CPP_NAMESPACE::DOMNode* nextElementSibling(const XERCES_CPP_NAMESPACE::DOMNode* node) {
    XERCES_CPP_NAMESPACE::DOMNode* sibling = node->getNextSibling();
    while (sibling && sibling->getNodeType() != XERCES_CPP_NAMESPACE::DOMNode::ELEMENT_NODE)
        sibling = sibling->getNextSibling();
    return sibling;
}

//! Offers `visit(element, depth)` the elements at or below `root` in document order,
//! without recursion, until it answers true, and answers that element (null when it
//! never does). `root` itself is at depth 0 (a document is never offered); the walk
//! goes at most `maxDepth` levels below it, or to any depth when `maxDepth` is 0.
template <class Visit>
XERCES_CPP_NAMESPACE::DOMNode* walkElements(XERCES_CPP_NAMESPACE::DOMNode* root, unsigned maxDepth, Visit&& visit) {
    if (!root) return nullptr;
    if (root->getNodeType() == XERCES_CPP_NAMESPACE::DOMNode::ELEMENT_NODE && visit(root, 0u)) return root;
    XERCES_CPP_NAMESPACE::DOMNode* node = root;
    unsigned depth = 0;
    for (;;) {
        XERCES_CPP_NAMESPACE::DOMNode* next = maxDepth == 0 || depth < maxDepth ? firstElementChild(node) : nullptr;
        if (next) {
            ++depth;
        } else {
            while (node != root && !(next = nextElementSibling(node))) {
                node = node->getParentNode();
                --depth;
            }
            if (node == root) return nullptr;
        }
        node = next;
        if (visit(node, depth)) return node;
    }
}

}  // namespace BRNIDOM_Xerces
