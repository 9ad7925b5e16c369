// HXWConfiguration: the host's configuration document. Its root element (of any name)
// holds one provider-details element per provider (data source):
//
//   <Configuration>
//     <ProviderDetails name="Sales">
//       <Parameter name="WarningLimit" value="10"/>
//       ...
//     </ProviderDetails>
//   </Configuration>
//
// The host knows only the provider-details element, PROVIDER_ELEMENT, and its name
// attribute, PROVIDER_NAME_ATTR; what a provider's element holds is the provider's
// business. A document is read from a file or from memory by the platform's parser,
// which never loads a DTD or an external entity.
#pragma once

#include <cstddef>
#include <memory>

#include "core/I18NString.h"
#include "dom/BRNIDOM.h"

//! The host configuration: provider-details elements by provider name.
class HXWConfiguration {
public:
    //! Name of the provider-details elements, the children of the root element.
    static constexpr const char* PROVIDER_ELEMENT = "ProviderDetails";
    //! Attribute of a provider-details element that holds its provider name.
    static constexpr const char* PROVIDER_NAME_ATTR = "name";

    //! A configuration over a document already read.
    explicit HXWConfiguration(const BRNIDOM_Document& document) : m_document(document) {}

    //! The configuration in the file at `path`; null when it cannot be read or parsed
    //! (`error`, when given, then tells why).
    static std::unique_ptr<HXWConfiguration> CreateFromFile(const char* path, I18NString* error = nullptr);
    //! The configuration in `length` bytes of XML text; null as above.
    static std::unique_ptr<HXWConfiguration> CreateFromMemory(const char* text, size_t length,
                                                              I18NString* error = nullptr);

    //! The provider-details element of `providerName` (the first one when several carry the
    //! name); a null element when the configuration has none.
    BRNIDOM_Element GetDomProviderDetails(const I18NString& providerName) const;

    //! The whole document.
    const BRNIDOM_Document& GetDocument() const { return m_document; }

private:
    BRNIDOM_Document m_document;
};
