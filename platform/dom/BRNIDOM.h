// BRNIDOM: light value wrappers over a Xerces-C DOM. A wrapper holds the node and a
// counted reference to the document that owns it, so a node stays valid as long as any
// wrapper of its document lives. A default-made wrapper is null (isNull()). A change the
// DOM cannot make (a bad name, a text holding U+0000, a node of another document) raises a
// BRNStdExceptionError and leaves the document as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

#include <xercesc/util/XercesDefs.hpp>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
class DOMNodeList;
class DOMNamedNodeMap;
class DOMDocument;
class InputSource;
XERCES_CPP_NAMESPACE_END

class BRNIDOM_Document;
class BRNIDOM_Element;
class BRNIDOM_Attr;
class BRNIDOM_NodeList;
class BRNIDOM_NamedNodeMap;

//! Owner of one Xerces-C document; released with the last wrapper of the document.
class BRNIDOM_DocumentHolder : public BRNReferenceCount {
public:
    explicit BRNIDOM_DocumentHolder(XERCES_CPP_NAMESPACE::DOMDocument* doc) : m_doc(doc) {}
    ~BRNIDOM_DocumentHolder() override;
    XERCES_CPP_NAMESPACE::DOMDocument* get() const { return m_doc; }

private:
    XERCES_CPP_NAMESPACE::DOMDocument* m_doc;
};

//! Any node of a document.
class BRNIDOM_Node {
public:
    enum NodeType_e { ELEMENT_NODE = 1, ATTRIBUTE_NODE = 2, TEXT_NODE = 3, CDATA_SECTION_NODE = 4,
                      COMMENT_NODE = 8, DOCUMENT_NODE = 9 };

    BRNIDOM_Node() = default;
    BRNIDOM_Node(const BRNSmartPointer<BRNIDOM_DocumentHolder>& doc, XERCES_CPP_NAMESPACE::DOMNode* node)
        : m_doc(doc), m_node(node) {}

    bool isNull() const { return m_node == nullptr; }
    int getNodeType() const;
    I18NString getNodeName() const;
    I18NString getNodeValue() const;
    I18NString getLocalName() const;
    I18NString getNamespaceURI() const;
    I18NString getPrefix() const;
    //! The text of the node and of everything below it.
    I18NString getTextContent() const;
    void setTextContent(const I18NString& text);

    BRNIDOM_Node getParentNode() const;
    BRNIDOM_Node getFirstChild() const;
    BRNIDOM_Node getNextSibling() const;
    BRNIDOM_NodeList getChildNodes() const;
    BRNIDOM_NamedNodeMap getAttributes() const;
    //! The document the node belongs to; null for a document node itself, as in the DOM.
    BRNIDOM_Document getOwnerDocument() const;
    //! Appends `child` (which must belong to the same document) and answers it.
    BRNIDOM_Node appendChild(const BRNIDOM_Node& child);
    //! Copies `node` of any document into this node's document (not yet placed).
    BRNIDOM_Node importNode(const BRNIDOM_Node& node, bool deep) const;

    //! This node as an element; null when it is not one.
    BRNIDOM_Element toElement() const;

    bool operator==(const BRNIDOM_Node& o) const { return m_node == o.m_node; }
    bool operator!=(const BRNIDOM_Node& o) const { return m_node != o.m_node; }

    XERCES_CPP_NAMESPACE::DOMNode* xercesNode() const { return m_node; }
    const BRNSmartPointer<BRNIDOM_DocumentHolder>& holder() const { return m_doc; }

protected:
    BRNSmartPointer<BRNIDOM_DocumentHolder> m_doc;
    XERCES_CPP_NAMESPACE::DOMNode* m_node = nullptr;
};

//! An element node.
class BRNIDOM_Element : public BRNIDOM_Node {
public:
    BRNIDOM_Element() = default;
    //! Wraps `node` when it is an element; any other node gives a null element.
    BRNIDOM_Element(const BRNSmartPointer<BRNIDOM_DocumentHolder>& doc, XERCES_CPP_NAMESPACE::DOMNode* node);

    I18NString getTagName() const { return getNodeName(); }
    //! The attribute's value; the empty text when it is absent.
    I18NString getAttribute(const I18NString& name) const;
    bool hasAttribute(const I18NString& name) const;
    void setAttribute(const I18NString& name, const I18NString& value);
    void removeAttribute(const I18NString& name);
    BRNIDOM_Attr getAttributeNode(const I18NString& name) const;
    //! Elements of that name below this one, in document order.
    BRNIDOM_NodeList getElementsByTagName(const I18NString& name) const;
};

//! An attribute node.
class BRNIDOM_Attr : public BRNIDOM_Node {
public:
    using BRNIDOM_Node::BRNIDOM_Node;
    I18NString getName() const { return getNodeName(); }
    I18NString getValue() const { return getNodeValue(); }
    void setValue(const I18NString& value);
};

//! A live list of nodes.
class BRNIDOM_NodeList {
public:
    BRNIDOM_NodeList() = default;
    BRNIDOM_NodeList(const BRNSmartPointer<BRNIDOM_DocumentHolder>& doc, XERCES_CPP_NAMESPACE::DOMNodeList* list)
        : m_doc(doc), m_list(list) {}
    bool isNull() const { return m_list == nullptr; }
    uint32_t getLength() const;
    BRNIDOM_Node item(uint32_t index) const;

private:
    BRNSmartPointer<BRNIDOM_DocumentHolder> m_doc;
    XERCES_CPP_NAMESPACE::DOMNodeList* m_list = nullptr;
};

//! The attributes of an element.
class BRNIDOM_NamedNodeMap {
public:
    BRNIDOM_NamedNodeMap() = default;
    BRNIDOM_NamedNodeMap(const BRNSmartPointer<BRNIDOM_DocumentHolder>& doc, XERCES_CPP_NAMESPACE::DOMNamedNodeMap* map)
        : m_doc(doc), m_map(map) {}
    bool isNull() const { return m_map == nullptr; }
    uint32_t getLength() const;
    BRNIDOM_Node item(uint32_t index) const;
    BRNIDOM_Node getNamedItem(const I18NString& name) const;

private:
    BRNSmartPointer<BRNIDOM_DocumentHolder> m_doc;
    XERCES_CPP_NAMESPACE::DOMNamedNodeMap* m_map = nullptr;
};

//! A document.
class BRNIDOM_Document : public BRNIDOM_Node {
public:
    BRNIDOM_Document() = default;
    explicit BRNIDOM_Document(const BRNSmartPointer<BRNIDOM_DocumentHolder>& doc);

    //! A new document whose root element has the given name.
    static BRNIDOM_Document create(const I18NString& rootName);
    //! A new document without a root element, for a response the callee roots itself.
    static BRNIDOM_Document createEmpty();

    BRNIDOM_Element getDocumentElement() const;
    BRNIDOM_Element createElement(const I18NString& name);
    BRNIDOM_Node createTextNode(const I18NString& text);
};

//! Makes new documents.
class BRNIDOM_DOMImplementation {
public:
    //! A new document whose root element has the qualified name, in the namespace
    //! (the empty text for none).
    static BRNIDOM_Document createDocument(const I18NString& namespaceURI, const I18NString& qualifiedName);
};

//! Reads documents. Documents never reach the network or the file system through the
//! parser: no DTD is loaded, no external entity resolved, entity expansion is bounded.
//! A document that is malformed, refers to an external entity, expands too many
//! entities, declares attributes in its document type (whose defaults would be copied
//! into every element), nests elements too deeply or is XML 1.1 (which the writer's XML
//! 1.0 could not carry) is refused: a zero answer with an error text.
class BRNIDOM_Parser {
public:
    //! Internal entities a document may expand in all; a document without a DTD expands none.
    static constexpr unsigned MAX_ENTITY_EXPANSIONS = 32;
    //! Deepest element nesting accepted (the document element is at depth 1), so that
    //! whoever walks a document recursively cannot run out of stack.
    static constexpr unsigned MAX_ELEMENT_DEPTH = 1000;
    //! Most attributes (namespace declarations included) one element may carry.
    static constexpr unsigned MAX_ELEMENT_ATTRIBUTES = 1000;

    //! `option` 0 is the only option there is; the parser takes it as the host passes it.
    explicit BRNIDOM_Parser(int option = 0);
    ~BRNIDOM_Parser();
    BRNIDOM_Parser(const BRNIDOM_Parser&) = delete;
    BRNIDOM_Parser& operator=(const BRNIDOM_Parser&) = delete;

    //! Parses the file at `path`; non-zero on success.
    int parse(const char* path);
    //! Parses `length` bytes of text from memory; non-zero on success.
    int parse(const char* text, size_t length);
    //! The document of the last successful parse (null otherwise).
    BRNIDOM_Document getDocument() const { return m_document; }
    //! What went wrong in the last failed parse.
    const I18NString& getErrorText() const { return m_error; }

private:
    int parseSource(const XERCES_CPP_NAMESPACE::InputSource& source);
    BRNIDOM_Document m_document;
    I18NString m_error;
};

//! Searches and serialisation.
class BRNIDOM_Helper {
public:
    //! Whether the node's name is `name` under the rule of the host's and the toolkit's
    //! vocabulary searches: a prefixed name ("x:Row") must equal the qualified name; one
    //! without a prefix matches the name after any prefix, so documents with and without
    //! prefixes read alike. (findFirstElement and findChildElement compare exactly.)
    static bool matchesName(const BRNIDOM_Node& node, const I18NString& name);
    //! Whether `name` can name an element or an attribute of an XML 1.0 document.
    static bool isXmlName(const I18NString& name);
    //! The first element of that name at or below `node` in document order; null if none.
    static BRNIDOM_Element findFirstElement(const BRNIDOM_Node& node, const I18NString& name);
    //! The first direct child element of that name; null if none.
    static BRNIDOM_Element findChildElement(const BRNIDOM_Node& node, const I18NString& name);
    //! The first element at or below `node` in document order that `match` accepts, at
    //! most `maxDepth` levels below `node` (0: any depth). `node` itself is level 0 when
    //! it is an element; a document's root element is level 1. Null if none.
    static BRNIDOM_Element findElement(const BRNIDOM_Node& node, unsigned maxDepth,
                                       const std::function<bool(const BRNIDOM_Element&)>& match);
    //! Writes the node's XML text (UTF-8) into the stream; a document starts with an XML
    //! declaration and leaves out its document type. Markup characters of texts and
    //! attribute values are escaped.
    static void write(const BRNIDOM_Node& node, std::ostream& out);
    //! The node's XML text.
    static I18NString toText(const BRNIDOM_Node& node);
};
