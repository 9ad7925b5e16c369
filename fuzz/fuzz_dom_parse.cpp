// Fuzz target of the document parser: any bytes parsed from memory must give a zero
// answer or a document, never a crash, a hang or an escaping exception. A document that
// parses is walked, searched and written out, and what was written must parse again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "dom/BRNIDOM.h"

namespace {

//! Reads every node the way the toolkit does: names, values, attributes, texts.
void walk(const BRNIDOM_Node& root) {
    BRNIDOM_Helper::findElement(root, 0, [](const BRNIDOM_Element& e) {
        BRNIDOM_NamedNodeMap attributes = e.getAttributes();
        for (uint32_t i = 0; i < attributes.getLength(); ++i) {
            const BRNIDOM_Node a = attributes.item(i);
            (void)e.getAttribute(a.getNodeName());
            (void)a.getLocalName();
            (void)a.getNamespaceURI();
        }
        BRNIDOM_NodeList children = e.getChildNodes();
        for (uint32_t i = 0; i < children.getLength(); ++i) (void)children.item(i).getNodeValue();
        (void)BRNIDOM_Helper::findChildElement(e, e.getNodeName());
        return false;
    });
    (void)root.getTextContent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BRNIDOM_Parser parser;
    if (!parser.parse(reinterpret_cast<const char*>(data), size)) return 0;

    const BRNIDOM_Document doc = parser.getDocument();
    walk(doc);
    std::ostringstream out;
    BRNIDOM_Helper::write(doc, out);

    // What the writer made is a document again.
    const std::string xml = out.str();
    BRNIDOM_Parser again;
    if (!again.parse(xml.data(), xml.size())) std::abort();
    return 0;
}
