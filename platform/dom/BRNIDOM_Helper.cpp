// Searches over documents and their serialisation. Searches walk the tree without
// recursion, so a deep document cannot exhaust the stack; serialisation is Xerces-C's
// DOMLSSerializer writing UTF-8 straight into the caller's stream, which escapes the
// markup characters of texts and attribute values and declares the namespaces that
// elements use. A document type declaration is left out: Xerces writes an internal
// subset back without escaping its quotes, and a parsed document needs none, since its
// entities are expanded and the parser refuses document types that declare attributes.
#include <memory>
#include <ostream>
#include <sstream>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "dom/BRNIDOM.h"
#include "dom/BRNIDOM_Xerces.h"

XERCES_CPP_NAMESPACE_USE

using BRNIDOM_Xerces::units;

namespace {

//! Hands the serialiser's bytes to a std::ostream as they come.
class StreamFormatTarget : public XMLFormatTarget {
public:
    explicit StreamFormatTarget(std::ostream& out) : m_out(out) {}
    void writeChars(const XMLByte* const bytes, const XMLSize_t count, XMLFormatter* const) override {
        m_out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    }
    void flush() override { m_out.flush(); }

private:
    std::ostream& m_out;
};

//! Lets the serialiser go on past a character it cannot write, quietly.
class ContinuingErrorHandler : public DOMErrorHandler {
public:
    bool handleError(const DOMError&) override { return true; }
};

struct Releaser {
    template <class T>
    void operator()(T* p) const { p->release(); }
};

}  // namespace

bool BRNIDOM_Helper::matchesName(const BRNIDOM_Node& node, const I18NString& name) {
    const I18NString qualified = node.getNodeName();
    if (name.find(u':') != I18NString::NPOS) return qualified == name;
    const int32_t colon = qualified.find(u':');
    if (colon == I18NString::NPOS) return qualified == name;
    return qualified.units().compare(static_cast<size_t>(colon) + 1, std::u16string::npos, name.units()) == 0;
}

bool BRNIDOM_Helper::isXmlName(const I18NString& name) {
    return !name.empty() && XMLChar1_0::isValidName(units(name), name.units().size());
}

BRNIDOM_Element BRNIDOM_Helper::findElement(const BRNIDOM_Node& node, unsigned maxDepth,
                                            const std::function<bool(const BRNIDOM_Element&)>& match) {
    const auto visit = [&](DOMNode* element, unsigned) {
        return match(BRNIDOM_Element(node.holder(), element));
    };
    return BRNIDOM_Element(node.holder(), BRNIDOM_Xerces::walkElements(node.xercesNode(), maxDepth, visit));
}

BRNIDOM_Element BRNIDOM_Helper::findFirstElement(const BRNIDOM_Node& node, const I18NString& name) {
    const auto named = [&](const DOMNode* element, unsigned) { return XMLString::equals(element->getNodeName(), units(name)); };
    return BRNIDOM_Element(node.holder(), BRNIDOM_Xerces::walkElements(node.xercesNode(), 0, named));
}

BRNIDOM_Element BRNIDOM_Helper::findChildElement(const BRNIDOM_Node& node, const I18NString& name) {
    if (node.isNull()) return BRNIDOM_Element();
    DOMNode* child = BRNIDOM_Xerces::firstElementChild(node.xercesNode());
    while (child && !XMLString::equals(child->getNodeName(), units(name))) child = BRNIDOM_Xerces::nextElementSibling(child);
    return BRNIDOM_Element(node.holder(), child);
}

void BRNIDOM_Helper::write(const BRNIDOM_Node& node, std::ostream& out) {
    if (node.isNull()) return;
    static const XMLCh ls[] = {u'L', u'S', 0};
    static const XMLCh utf8[] = {u'U', u'T', u'F', u'-', u'8', 0};
    static const XMLCh lf[] = {u'\n', 0};
    BRNIDOM_Xerces::ensureInitialised();
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(ls);
    std::unique_ptr<DOMLSSerializer, Releaser> serializer(impl->createLSSerializer());
    std::unique_ptr<DOMLSOutput, Releaser> output(impl->createLSOutput());
    ContinuingErrorHandler errors;
    DOMConfiguration* config = serializer->getDomConfig();
    config->setParameter(XMLUni::fgDOMErrorHandler, &errors);
    config->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    serializer->setNewLine(lf);
    StreamFormatTarget target(out);
    output->setEncoding(utf8);
    output->setByteStream(&target);

    BRNIDOM_Xerces::domCall("BRNIDOM_Helper::write", [&] {
        DOMNode* xnode = node.xercesNode();
        if (xnode->getNodeType() != DOMNode::DOCUMENT_NODE) {
            serializer->write(xnode, output.get());
            return;
        }
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        for (DOMNode* child = xnode->getFirstChild(); child; child = child->getNextSibling())
            if (child->getNodeType() != DOMNode::DOCUMENT_TYPE_NODE) serializer->write(child, output.get());
    });
}

I18NString BRNIDOM_Helper::toText(const BRNIDOM_Node& node) {
    std::ostringstream out;
    write(node, out);
    return I18NString(out.str());
}
