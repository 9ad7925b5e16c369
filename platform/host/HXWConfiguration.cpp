// Reading the host configuration and finding a provider's element in it.
#include "host/HXWConfiguration.h"

#include "dom/BRNIDOM.h"
#include "host/HXWXMLUtil.h"

namespace {
// Turns the outcome of a parse into a configuration, or into null with a reason. The parser's own
// error text wins; "no document" stands in when that text is empty, as when a null argument kept
// the parse from running. On success `error` is left untouched.
std::unique_ptr<HXWConfiguration> fromParser(BRNIDOM_Parser& parser, int ok, I18NString* error) {
    if (!ok || parser.getDocument().isNull() || parser.getDocument().getDocumentElement().isNull()) {
        if (error) *error = parser.getErrorText().empty() ? I18NString("no document") : parser.getErrorText();
        return nullptr;
    }
    return std::make_unique<HXWConfiguration>(parser.getDocument());
}
}  // namespace

std::unique_ptr<HXWConfiguration> HXWConfiguration::CreateFromFile(const char* path, I18NString* error) {
    BRNIDOM_Parser parser(0);
    const int ok = path ? parser.parse(path) : 0;
    return fromParser(parser, ok, error);
}

std::unique_ptr<HXWConfiguration> HXWConfiguration::CreateFromMemory(const char* text, size_t length,
                                                                     I18NString* error) {
    BRNIDOM_Parser parser(0);
    // Null text fails here even with length 0, which the parser itself would take as empty input.
    const int ok = text ? parser.parse(text, length) : 0;
    return fromParser(parser, ok, error);
}

BRNIDOM_Element HXWConfiguration::GetDomProviderDetails(const I18NString& providerName) const {
    BRNIDOM_Element found;
    // When the search assigns nothing, `found` stays the null element it started as.
    HXWXMLUtil::FindElementByAttr(m_document.getDocumentElement(), PROVIDER_ELEMENT, PROVIDER_NAME_ATTR,
                                  providerName, found, 1);
    return found;
}
