// Fuzz target of configuration reading: the input is a host configuration document;
// every parameter named in it is read back by provider name as a text, a boolean and an
// integer, and with the keyed lookup. The typed readings must agree with the text, the
// integer with a plain reading of its leading digits, and nothing may crash. The same
// document is also read as a request for its user locale.
#include <cctype>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "host/HXWXMLUtil.h"
#include "util/VOSKI18Nres.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

//! The integer a value reads as, the way strtol reads it, saturated to int; only for
//! values of ASCII characters, where the two readings must agree.
bool referenceInteger(const I18NString& value, int& out) {
    std::string ascii;
    for (int32_t i = 0; i < value.length(); ++i) {
        if (value[i] == 0 || value[i] > 0x7f) return false;
        ascii += static_cast<char>(value[i]);
    }
    size_t i = 0;
    while (i < ascii.size() && (ascii[i] == ' ' || (ascii[i] >= '\t' && ascii[i] <= '\r'))) ++i;
    const bool negative = i < ascii.size() && ascii[i] == '-';
    if (i < ascii.size() && (ascii[i] == '-' || ascii[i] == '+')) ++i;
    long long magnitude = 0;
    for (; i < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[i])); ++i)
        magnitude = std::min(magnitude * 10 + (ascii[i] - '0'), 1LL << 40);
    const long long v = negative ? -magnitude : magnitude;
    out = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto configuration = HXWConfiguration::CreateFromMemory(reinterpret_cast<const char*>(data), size);
    if (!configuration) return 0;
    const BRNIDOM_Document document = configuration->GetDocument();
    HXWDispatcher::SetConfiguration(std::move(configuration));

    const I18NString& parameterElement = VOSKI18Nres::getString(OVRAStr::ParameterElement);
    const I18NString& nameAttr = VOSKI18Nres::getString(OVRAStr::ParameterNameAttr);
    const I18NString& trueText = VOSKI18Nres::getString(OVRAStr::TrueText);

    std::vector<BRNIDOM_Element> providers;
    HXWXMLUtil::FindAllDescendantElements(document, HXWConfiguration::PROVIDER_ELEMENT, providers);
    for (const BRNIDOM_Element& provider : providers) {
        const I18NString providerName = provider.getAttribute(HXWConfiguration::PROVIDER_NAME_ATTR);
        std::vector<BRNIDOM_Element> parameters;
        HXWXMLUtil::FindAllDescendantElements(provider, parameterElement, parameters);
        for (const BRNIDOM_Element& parameter : parameters) {
            const I18NString name = parameter.getAttribute(nameAttr);
            I18NString value;
            const int found = OVRACommon::GetConfigParameter(providerName, name, value);
            const int boolean = OVRACommon::GetConfigBooleanParameter(providerName, name);
            check(boolean == (found && value == trueText ? 1 : 0));
            check(OVRACommon::GetConfigBooleanWithDefault(providerName, name, 7) == (found ? boolean : 7));
            const int integer = OVRACommon::GetConfigInt(providerName, name);
            int expected = -1;
            if (!found || referenceInteger(value, expected)) check(integer == expected);

            // Keyed lookups by every attribute of the entries below the parameter.
            std::vector<BRNIDOM_Element> entries;
            HXWXMLUtil::FindAllDescendantElements(parameter, parameterElement, entries);
            for (const BRNIDOM_Element& entry : entries) {
                const BRNIDOM_NamedNodeMap attributes = entry.getAttributes();
                for (uint32_t i = 0; i < attributes.getLength(); ++i) {
                    I18NString keyed;
                    OVRACommon::GetConfigParameter(providerName, name, attributes.item(i).getNodeName(), nameAttr,
                                                   attributes.item(i).getNodeValue(), keyed);
                }
            }
        }
    }

    I18NString locale;
    BRNIDOM_Node root = document;
    OVRACommon::ReadUserLocale(root, locale);
    HXWDispatcher::SetConfiguration(nullptr);
    return 0;
}
