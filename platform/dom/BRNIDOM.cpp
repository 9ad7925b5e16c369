// The node wrappers of the DOM library over Xerces-C: reading and changing nodes,
// attributes, node lists and attribute maps, and making new documents. A DOM fault
// (an invalid name, a node placed where it cannot go) raises a BRNStdExceptionError
// carrying the DOM's text; a change asked of a null wrapper is a failed assertion.
#include "dom/BRNIDOM.h"

#include <limits>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "core/BRNThrowable.h"
#include "dom/BRNIDOM_Xerces.h"

// Forwards calls on the wrappers to the Xerces-C node they point at and passes the document's
// holder on to the wrappers made from the result. Reads on a null wrapper answer an empty text, 0,
// false or another null wrapper, while changes assert first and then run inside domCall. New
// documents come from CoreImplementation, which initialises Xerces first, and go through adopt, so
// that a holder owns them before a wrapper is built. The holder's destructor releases the document
// with its nodes, so a raw node pointer is usable only while a holder lives.
XERCES_CPP_NAMESPACE_USE

using BRNIDOM_Xerces::contentUnits;
using BRNIDOM_Xerces::domCall;
using BRNIDOM_Xerces::text;
using BRNIDOM_Xerces::units;

// --- Xerces, once per process ------------------------------------------------------------

void BRNIDOM_Xerces::ensureInitialised() {
    // A function-local static is initialised exactly once even when threads race here.
    static const bool initialised = [] {
        // Has to run before other uses of Xerces. If it throws, the static stays uninitialised and
        // the next call tries again.
        XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)initialised;
}

// Takes ownership of `doc` in either outcome: the new holder releases it later, or, when no memory
// is left for a holder, it is released here before the error is raised. The caller must not
// release it.
BRNSmartPointer<BRNIDOM_DocumentHolder> BRNIDOM_Xerces::adopt(DOMDocument* doc) {
    try {
        return BRNSmartPointer<BRNIDOM_DocumentHolder>(new BRNIDOM_DocumentHolder(doc));
    } catch (const std::bad_alloc&) {
        doc->release();
        BRNOutOfMemoryError(__LINE__, __FILE__).hurl(BRN_HERE);
    }
}

namespace {

// XMLSize_t can be wider than 32 bits; a plain cast would turn 4294967296 into 0, whereas this
// answers 4294967295.
uint32_t clampLength(XMLSize_t n) {
    return n > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(n);
}

// The type is tested before the cast because static_cast checks nothing itself; null gives null.
DOMElement* asElement(DOMNode* node) {
    return node && node->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<DOMElement*>(node) : nullptr;
}

//! Appends the text and CDATA below `root` in document order, without recursion and
//! without the per-call allocations of Xerces' own getTextContent.
void appendTextBelow(const DOMNode* root, I18NString& out) {
    // For <a>x<b>y</b>z</a> with root a: x is appended, b is entered, y is appended, the climb
    // from y stops at b, whose sibling z is appended, and the climb from z reaches a. The result
    // is "xyz".
    const DOMNode* node = root->getFirstChild();
    while (node) {
        const auto type = node->getNodeType();
        if (type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE) {
            if (const XMLCh* value = node->getNodeValue()) out.units().append(value);
        } else if (type == DOMNode::ELEMENT_NODE && node->getFirstChild()) {
            // Goes down without passing the climb below. An element without children falls through
            // to it like a leaf.
            node = node->getFirstChild();
            continue;
        }
        while (node != root && !node->getNextSibling()) node = node->getParentNode();
        // Back at the root, everything below it has been seen. Going on would take the walk into
        // the root's own siblings.
        if (node == root) break;
        node = node->getNextSibling();
    }
}

}  // namespace

BRNIDOM_DocumentHolder::~BRNIDOM_DocumentHolder() {
    if (m_doc) m_doc->release();
}

// --- BRNIDOM_Node ------------------------------------------------------------------------

int BRNIDOM_Node::getNodeType() const { return m_node ? static_cast<int>(m_node->getNodeType()) : 0; }
I18NString BRNIDOM_Node::getNodeName() const { return m_node ? text(m_node->getNodeName()) : I18NString(); }
I18NString BRNIDOM_Node::getNodeValue() const { return m_node ? text(m_node->getNodeValue()) : I18NString(); }
I18NString BRNIDOM_Node::getLocalName() const { return m_node ? text(m_node->getLocalName()) : I18NString(); }
I18NString BRNIDOM_Node::getNamespaceURI() const { return m_node ? text(m_node->getNamespaceURI()) : I18NString(); }
I18NString BRNIDOM_Node::getPrefix() const { return m_node ? text(m_node->getPrefix()) : I18NString(); }

// Container nodes have no value of their own in the DOM, so their text is gathered from below;
// other kinds, such as text, comment and attribute nodes, answer their node value.
I18NString BRNIDOM_Node::getTextContent() const {
    I18NString out;
    if (!m_node) return out;
    switch (m_node->getNodeType()) {
        case DOMNode::ELEMENT_NODE:
        case DOMNode::DOCUMENT_NODE:
        case DOMNode::DOCUMENT_FRAGMENT_NODE:
        case DOMNode::ENTITY_REFERENCE_NODE:
            appendTextBelow(m_node, out);
            return out;
        default:
            return getNodeValue();
    }
}

// Replaces whatever children an element had, so markup in `value` becomes plain text and not
// nodes.
void BRNIDOM_Node::setTextContent(const I18NString& value) {
    BRN_ASSERT(m_node != nullptr);
    static constexpr const char* kOperation = "BRNIDOM_Node::setTextContent";
    domCall(kOperation, [&] { m_node->setTextContent(contentUnits(value, kOperation)); });
}

// At the end of the tree the result has a null node but still carries the holder. It therefore
// answers isNull() and yet keeps the document alive.
BRNIDOM_Node BRNIDOM_Node::getParentNode() const {
    return m_node ? BRNIDOM_Node(m_doc, m_node->getParentNode()) : BRNIDOM_Node();
}
BRNIDOM_Node BRNIDOM_Node::getFirstChild() const {
    return m_node ? BRNIDOM_Node(m_doc, m_node->getFirstChild()) : BRNIDOM_Node();
}
BRNIDOM_Node BRNIDOM_Node::getNextSibling() const {
    return m_node ? BRNIDOM_Node(m_doc, m_node->getNextSibling()) : BRNIDOM_Node();
}
BRNIDOM_NodeList BRNIDOM_Node::getChildNodes() const {
    return m_node ? BRNIDOM_NodeList(m_doc, m_node->getChildNodes()) : BRNIDOM_NodeList();
}
// Only elements have attributes; for other nodes the map is null, with length 0.
BRNIDOM_NamedNodeMap BRNIDOM_Node::getAttributes() const {
    DOMElement* element = asElement(m_node);
    return element ? BRNIDOM_NamedNodeMap(m_doc, element->getAttributes()) : BRNIDOM_NamedNodeMap();
}

// Wraps the shared holder without asking the node, which relies on m_doc being the document that
// owns m_node.
BRNIDOM_Document BRNIDOM_Node::getOwnerDocument() const {
    if (!m_node || m_node->getNodeType() == DOMNode::DOCUMENT_NODE) return BRNIDOM_Document();
    return BRNIDOM_Document(m_doc);
}

// The answer carries this node's holder, not the child's. That holds because Xerces refuses a
// child of another document; such a node has to go through importNode first. A child that already
// has a parent is moved, not copied.
BRNIDOM_Node BRNIDOM_Node::appendChild(const BRNIDOM_Node& child) {
    BRN_ASSERT(m_node != nullptr && child.m_node != nullptr);
    return domCall("BRNIDOM_Node::appendChild", [&] { return BRNIDOM_Node(m_doc, m_node->appendChild(child.m_node)); });
}

// Needs only the holder of this wrapper, as the document makes the copy. The source node stays
// where it was, and the copy has no parent until appendChild places it.
BRNIDOM_Node BRNIDOM_Node::importNode(const BRNIDOM_Node& node, bool deep) const {
    BRN_ASSERT(m_doc && node.m_node != nullptr);
    return domCall("BRNIDOM_Node::importNode",
                   [&] { return BRNIDOM_Node(m_doc, m_doc->get()->importNode(node.m_node, deep)); });
}

// The element constructor does the filtering: for a non-element it drops the node and the holder
// alike. The casts to DOMElement in the methods below depend on this check.
BRNIDOM_Element BRNIDOM_Node::toElement() const { return BRNIDOM_Element(m_doc, m_node); }

// --- BRNIDOM_Element ---------------------------------------------------------------------

BRNIDOM_Element::BRNIDOM_Element(const BRNSmartPointer<BRNIDOM_DocumentHolder>& doc, DOMNode* node)
    : BRNIDOM_Node(asElement(node) ? doc : BRNSmartPointer<BRNIDOM_DocumentHolder>(), asElement(node)) {}

// An absent attribute and one set to the empty text read the same here; hasAttribute tells them
// apart.
I18NString BRNIDOM_Element::getAttribute(const I18NString& name) const {
    return m_node ? text(static_cast<DOMElement*>(m_node)->getAttribute(units(name))) : I18NString();
}

bool BRNIDOM_Element::hasAttribute(const I18NString& name) const {
    return m_node && static_cast<DOMElement*>(m_node)->hasAttribute(units(name));
}

void BRNIDOM_Element::setAttribute(const I18NString& name, const I18NString& value) {
    BRN_ASSERT(m_node != nullptr);
    static constexpr const char* kOperation = "BRNIDOM_Element::setAttribute";
    domCall(kOperation, [&] {
        // Both texts are converted before Xerces is called, so a failing conversion leaves the
        // attribute untouched.
        static_cast<DOMElement*>(m_node)->setAttribute(contentUnits(name, kOperation), contentUnits(value, kOperation));
    });
}

void BRNIDOM_Element::removeAttribute(const I18NString& name) {
    BRN_ASSERT(m_node != nullptr);
    static constexpr const char* kOperation = "BRNIDOM_Element::removeAttribute";
    domCall(kOperation, [&] { static_cast<DOMElement*>(m_node)->removeAttribute(contentUnits(name, kOperation)); });
}

BRNIDOM_Attr BRNIDOM_Element::getAttributeNode(const I18NString& name) const {
    return m_node ? BRNIDOM_Attr(m_doc, static_cast<DOMElement*>(m_node)->getAttributeNode(units(name))) : BRNIDOM_Attr();
}

// Compares the whole qualified name: "Row" does not find "x:Row", unlike
// BRNIDOM_Helper::matchesName. The list belongs to the document, so nothing deletes it here.
BRNIDOM_NodeList BRNIDOM_Element::getElementsByTagName(const I18NString& name) const {
    if (!m_node) return BRNIDOM_NodeList();
    return domCall("BRNIDOM_Element::getElementsByTagName", [&] {
        return BRNIDOM_NodeList(m_doc, static_cast<DOMElement*>(m_node)->getElementsByTagName(units(name)));
    });
}

// --- BRNIDOM_Attr ------------------------------------------------------------------------

void BRNIDOM_Attr::setValue(const I18NString& value) {
    BRN_ASSERT(m_node != nullptr);
    static constexpr const char* kOperation = "BRNIDOM_Attr::setValue";
    // The cast trusts the caller: BRNIDOM_Attr inherits the node constructors, which do not check
    // the node type as the element constructor does.
    domCall(kOperation, [&] { static_cast<DOMAttr*>(m_node)->setValue(contentUnits(value, kOperation)); });
}

// --- BRNIDOM_NodeList and BRNIDOM_NamedNodeMap ------------------------------------------

uint32_t BRNIDOM_NodeList::getLength() const { return m_list ? clampLength(m_list->getLength()) : 0; }
// An index at or past the length gives a null wrapper. The list is live, so changing the tree
// during a loop can shift the positions.
BRNIDOM_Node BRNIDOM_NodeList::item(uint32_t index) const {
    return m_list ? BRNIDOM_Node(m_doc, m_list->item(index)) : BRNIDOM_Node();
}

uint32_t BRNIDOM_NamedNodeMap::getLength() const { return m_map ? clampLength(m_map->getLength()) : 0; }
BRNIDOM_Node BRNIDOM_NamedNodeMap::item(uint32_t index) const {
    return m_map ? BRNIDOM_Node(m_doc, m_map->item(index)) : BRNIDOM_Node();
}
BRNIDOM_Node BRNIDOM_NamedNodeMap::getNamedItem(const I18NString& name) const {
    return m_map ? BRNIDOM_Node(m_doc, m_map->getNamedItem(units(name))) : BRNIDOM_Node();
}

// --- BRNIDOM_Document and BRNIDOM_DOMImplementation -------------------------------------

BRNIDOM_Document::BRNIDOM_Document(const BRNSmartPointer<BRNIDOM_DocumentHolder>& doc)
    : BRNIDOM_Node(doc, doc ? doc->get() : nullptr) {}

// Passes no namespace, so a prefixed root name such as "x:Row" raises a DOM fault; use
// createDocument with a namespace for that.
BRNIDOM_Document BRNIDOM_Document::create(const I18NString& rootName) {
    return BRNIDOM_DOMImplementation::createDocument(I18NString(), rootName);
}

namespace {
//! The implementation that makes new documents.
DOMImplementation* CoreImplementation() {
    // The registry may be asked only after Xerces is initialised, and making a document can be the
    // first use of Xerces in the process.
    BRNIDOM_Xerces::ensureInitialised();
    static const XMLCh core[] = {u'C', u'o', u'r', u'e', 0};
    return DOMImplementationRegistry::getDOMImplementation(core);
}
}  // namespace

// Until an element is appended to the document, getDocumentElement answers a null element.
BRNIDOM_Document BRNIDOM_Document::createEmpty() {
    return domCall("BRNIDOM_Document::createEmpty",
                   [&] { return BRNIDOM_Document(BRNIDOM_Xerces::adopt(CoreImplementation()->createDocument())); });
}

// Testing m_node covers m_doc too, since the constructor takes the node from the holder.
BRNIDOM_Element BRNIDOM_Document::getDocumentElement() const {
    return m_node ? BRNIDOM_Element(m_doc, m_doc->get()->getDocumentElement()) : BRNIDOM_Element();
}

// The new element belongs to the document but has no place in the tree until appendChild is
// called. If it is never placed, it is still freed with the document.
BRNIDOM_Element BRNIDOM_Document::createElement(const I18NString& name) {
    BRN_ASSERT(m_node != nullptr);
    static constexpr const char* kOperation = "BRNIDOM_Document::createElement";
    return domCall(kOperation, [&] {
        return BRNIDOM_Element(m_doc, m_doc->get()->createElement(contentUnits(name, kOperation)));
    });
}

BRNIDOM_Node BRNIDOM_Document::createTextNode(const I18NString& value) {
    BRN_ASSERT(m_node != nullptr);
    static constexpr const char* kOperation = "BRNIDOM_Document::createTextNode";
    return domCall(kOperation, [&] {
        return BRNIDOM_Node(m_doc, m_doc->get()->createTextNode(contentUnits(value, kOperation)));
    });
}

BRNIDOM_Document BRNIDOM_DOMImplementation::createDocument(const I18NString& namespaceURI,
                                                           const I18NString& qualifiedName) {
    static constexpr const char* kOperation = "BRNIDOM_DOMImplementation::createDocument";
    return domCall(kOperation, [&] {
        DOMDocument* doc =
            CoreImplementation()->createDocument(namespaceURI.empty() ? nullptr : contentUnits(namespaceURI, kOperation),
                                                 contentUnits(qualifiedName, kOperation), nullptr);
        // Until adopt takes it, `doc` is a bare pointer without an owner, so no step that can
        // throw may come between its creation and this line.
        return BRNIDOM_Document(BRNIDOM_Xerces::adopt(doc));
    });
}
