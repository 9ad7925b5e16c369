// The document parser of the DOM library: a Xerces-C DOM parser set up for outside
// input. The documents it reads (requests, rules, configuration) come from outside the
// process, so the parser opens nothing a document names: no DTD is loaded, every
// external entity, DTD or schema is refused by an entity resolver that answers none,
// entity expansion is bounded by a Xerces security manager, and no schema, XInclude
// or namespace location is followed. Element nesting is bounded while the document is
// scanned: Xerces spends time in proportion to the depth on every element, so a deep
// enough document would otherwise take minutes. A document type that declares
// attributes is refused before any element is read: Xerces' DOM spends time that grows
// with the cube of the declarations of one element, and every defaulted attribute is
// copied into each element that omits it, so a small document could take hours or
// gigabytes. An element with too many attributes is refused before the DOM takes them:
// the DOM looks each attribute up among those it already holds, so one element with tens
// of thousands of them would take minutes. XML 1.1 documents are refused too: they may hold characters that XML 1.0,
// which the DOM writer writes, cannot, so what is read could not be written back.
// Errors are collected by an error handler, so nothing is printed; the first one
// becomes the parser's error text.
#include <new>
#include <string>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>

#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"
#include "dom/BRNIDOM_Xerces.h"

XERCES_CPP_NAMESPACE_USE

using BRNIDOM_Xerces::text;
using BRNIDOM_Xerces::units;

namespace {

//! Keeps the first error of a parse as text; prints nothing.
class CollectingErrorHandler : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override { record(e); }
    void fatalError(const SAXParseException& e) override { record(e); }
    void resetErrors() override { m_first.clear(); m_count = 0; }

    bool hasErrors() const { return m_count > 0; }
    const I18NString& firstError() const { return m_first; }

private:
    void record(const SAXParseException& e) {
        if (m_count++ > 0) return;
        m_first = I18NString("line ") + I18NString::fromInt(static_cast<long long>(e.getLineNumber())) + ", column " +
                  I18NString::fromInt(static_cast<long long>(e.getColumnNumber())) + ": " + text(e.getMessage());
    }
    I18NString m_first;
    unsigned m_count = 0;
};

//! Answers no input for every entity, DTD or schema a document names, and remembers
//! the first it was asked for. With default resolution disabled Xerces then opens
//! nothing and reports the reference as an error.
class RefusingEntityResolver : public XMLEntityResolver {
public:
    InputSource* resolveEntity(XMLResourceIdentifier* resource) override {
        if (!m_refused) {
            m_refused = true;
            m_systemId = resource ? text(resource->getSystemId()) : I18NString();
        }
        return nullptr;
    }
    bool refused() const { return m_refused; }
    const I18NString& systemId() const { return m_systemId; }

private:
    bool m_refused = false;
    I18NString m_systemId;
};

static_assert(BRNIDOM_Parser::MAX_ELEMENT_ATTRIBUTES == 1000, "the refusal below names the limit");

//! A DOM parser that knows how deep the element being read lies, so that a scan can
//! stop as soon as a document nests too deeply, and why the prolog read so far refuses
//! the document (attributes declared by the document type, which it then leaves out of
//! the DOM, or XML 1.1).
class BoundingParser : public XercesDOMParser {
public:
    void attDef(const DTDElementDecl&, const DTDAttDef&, const bool) override { m_declaresAttributes = true; }
    void endAttList(const DTDElementDecl& decl) override {
        if (!m_declaresAttributes) XercesDOMParser::endAttList(decl);
    }
    //! Why the document is refused; null while nothing read so far refuses it.
    const char* refusal() {
        if (m_declaresAttributes) return "the document type declares attributes";
        if (m_reservedPrefix) return "an element name has the reserved prefix 'xmlns'";
        if (m_tooManyAttributes) return "an element has more than 1000 attributes";
        const DOMDocument* doc = getDocument();
        if (doc && XMLString::equals(doc->getXmlVersion(), XMLUni::fgVersion1_1)) return "XML 1.1 is not read";
        return nullptr;
    }

    void startElement(const XMLElementDecl& decl, const unsigned int uriId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attributes, const XMLSize_t count, const bool isEmpty,
                      const bool isRoot) override {
        // Left out of the DOM altogether; the scan stops at the refusal, before any
        // endElement could pair with this start.
        if (count > BRNIDOM_Parser::MAX_ELEMENT_ATTRIBUTES) {
            m_tooManyAttributes = true;
            return;
        }
        if (++m_depth > m_deepest) m_deepest = m_depth;
        // Namespaces forbid it, but Xerces takes it, and the writer would then bind the
        // prefix in a way no parser reads back.
        if (prefix && XMLString::equals(prefix, XMLUni::fgXMLNSString)) m_reservedPrefix = true;
        // For an empty element the base calls endElement itself, which counts back down.
        XercesDOMParser::startElement(decl, uriId, prefix, attributes, count, isEmpty, isRoot);
    }
    void endElement(const XMLElementDecl& decl, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefix) override {
        --m_depth;
        XercesDOMParser::endElement(decl, uriId, isRoot, prefix);
    }
    unsigned deepest() const { return m_deepest; }

private:
    unsigned m_depth = 0;
    unsigned m_deepest = 0;
    bool m_declaresAttributes = false;
    bool m_reservedPrefix = false;
    bool m_tooManyAttributes = false;
};

void configure(XercesDOMParser& parser, SecurityManager& security, RefusingEntityResolver& resolver,
               CollectingErrorHandler& errors) {
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(true);
    parser.setDoSchema(false);
    parser.setLoadSchema(false);
    parser.setValidationSchemaFullChecking(false);
    parser.setIdentityConstraintChecking(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDoXInclude(false);
    parser.setCreateEntityReferenceNodes(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setXMLEntityResolver(&resolver);
    security.setEntityExpansionLimit(BRNIDOM_Parser::MAX_ENTITY_EXPANSIONS);
    parser.setSecurityManager(&security);
    parser.setErrorHandler(&errors);
}

}  // namespace

BRNIDOM_Parser::BRNIDOM_Parser(int /*option*/) { BRNIDOM_Xerces::ensureInitialised(); }

BRNIDOM_Parser::~BRNIDOM_Parser() = default;

int BRNIDOM_Parser::parse(const char* path) {
    m_document = BRNIDOM_Document();
    m_error.clear();
    if (!path || !*path) {
        m_error = "no file path given";
        return 0;
    }
    try {
        const I18NString widePath(path);
        LocalFileInputSource source(units(widePath));
        return parseSource(source);
    } catch (const XMLException& e) {
        m_error = I18NString(path) + ": " + text(e.getMessage());
    } catch (const OutOfMemoryException&) {
        BRNOutOfMemoryError(__LINE__, __FILE__).hurl(BRN_HERE, "BRNIDOM_Parser::parse");
    }
    return 0;
}

int BRNIDOM_Parser::parse(const char* bytes, size_t length) {
    m_document = BRNIDOM_Document();
    m_error.clear();
    if (!bytes && length > 0) {
        m_error = "no text given";
        return 0;
    }
    static const XMLCh memoryId[] = {u'm', u'e', u'm', u'o', u'r', u'y', 0};
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes ? bytes : ""), length, memoryId, false);
    return parseSource(source);
}

int BRNIDOM_Parser::parseSource(const InputSource& source) {
    BoundingParser parser;
    SecurityManager security;
    RefusingEntityResolver resolver;
    CollectingErrorHandler errors;
    configure(parser, security, resolver, errors);

    bool tooDeep = false;
    try {
        // The first token is the prolog with the document type; then a token at a time,
        // so that the depth is checked at every element.
        XMLPScanToken token;
        bool more = parser.parseFirst(source, token);
        while (more && !parser.refusal() && parser.deepest() <= MAX_ELEMENT_DEPTH)
            more = parser.parseNext(token);
        tooDeep = parser.deepest() > MAX_ELEMENT_DEPTH;
        if (more) parser.parseReset(token);  // stopped early: the rest is left unread
    } catch (const XMLException& e) {
        m_error = text(e.getMessage());
    } catch (const DOMException& e) {
        m_error = text(e.getMessage());
    } catch (const OutOfMemoryException&) {
        BRNOutOfMemoryError(__LINE__, __FILE__).hurl(BRN_HERE, "BRNIDOM_Parser::parse");
    } catch (const std::bad_alloc&) {
        BRNOutOfMemoryError(__LINE__, __FILE__).hurl(BRN_HERE, "BRNIDOM_Parser::parse");
    } catch (...) {
        m_error = "the parser failed";
    }

    // The refusal comes first: it says why the error that Xerces reports for it happened.
    if (resolver.refused()) {
        m_error = I18NString("refused to load the external resource '") + resolver.systemId() + "'" +
                  (errors.hasErrors() ? I18NString(" (") + errors.firstError() + ")" : I18NString());
        return 0;
    }
    if (errors.hasErrors()) m_error = errors.firstError();
    if (const char* refusal = parser.refusal()) m_error = refusal;
    if (tooDeep) m_error = I18NString("elements are nested deeper than ") + I18NString::fromInt(MAX_ELEMENT_DEPTH) + " levels";
    if (!m_error.empty()) return 0;

    DOMDocument* doc = parser.getDocument();
    if (!doc || !doc->getDocumentElement()) {
        m_error = "the document has no root element";
        return 0;
    }
    m_document = BRNIDOM_Document(BRNIDOM_Xerces::adopt(parser.adoptDocument()));
    return 1;
}
