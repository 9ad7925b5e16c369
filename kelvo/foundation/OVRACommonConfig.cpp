// Provider configuration and the request locale. The host keeps, per provider name, a
// provider-details element with parameter elements (a name and a value); the lookups
// here read them as texts, booleans and integers under one process-wide lock, since the
// document's wrappers share a count that is not atomic. Configuration is outside input:
// every reading has a defined answer for any text, and none depends on the process
// locale.
#include <climits>

#include "core/I18NLocale.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWDispatcher.h"
#include "host/HXWXMLUtil.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace {

const I18NString& text(uint32_t id) {
    return VOSKI18Nres::getString(id);
}

//! The parameter element `name` of `provider`; null when there is none. The caller holds
//! the configuration lock for as long as it keeps the element.
BRNIDOM_Element findParameter(const I18NString& provider, const I18NString& name) {
    const HXWConfiguration* configuration = HXWDispatcher::GetConfiguration();
    if (!configuration) return {};
    const BRNIDOM_Element details = configuration->GetDomProviderDetails(provider);
    if (details.isNull()) return {};
    BRNIDOM_Element parameter;
    HXWXMLUtil::FindElementByAttr(details, text(OVRAStr::ParameterElement), text(OVRAStr::ParameterNameAttr), name,
                                  parameter, 2);
    return parameter;
}

//! Upper case by the root locale's rules, so the match is the same whatever locale the
//! process runs in (a Turkish default locale would otherwise keep "i" and "I" apart).
I18NString invariantUpper(const I18NString& value) {
    static const I18NLocale root;
    return root.toUpper(value);
}

bool isBlank(I18NString::CodeUnit c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

//! A decimal number read from the start of a text.
struct IntegerReading {
    int number = 0;      //!< the leading number, saturated at the bounds of int; 0 without digits
    bool whole = false;  //!< the text is that number and nothing else, blanks around it aside, within range
};

//! Reads the leading decimal number of `value`: blanks and one sign may come first,
//! reading stops at the first other character, no digits read as 0, and a number beyond
//! the range of int gives the nearest bound.
IntegerReading readInteger(const I18NString& value) {
    int32_t i = 0;
    while (i < value.length() && isBlank(value[i])) ++i;
    const bool negative = value.at(i) == u'-';
    if (negative || value.at(i) == u'+') ++i;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    const int32_t firstDigit = i;
    long long magnitude = 0;
    bool saturated = false;
    for (; i < value.length() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (value[i] - u'0');
        if (magnitude > limit) {
            magnitude = limit;
            saturated = true;
            break;
        }
    }
    IntegerReading reading;
    reading.number = static_cast<int>(negative ? -magnitude : magnitude);
    if (saturated || i == firstDigit) return reading;
    while (i < value.length() && isBlank(value[i])) ++i;
    reading.whole = i == value.length();
    return reading;
}

//! The provider name of `connection`, under which its configuration is kept.
const I18NString& providerOf(OVRAConnection* connection, const char* operation) {
    if (!connection) OVRA_INTERNAL_ERROR(operation);
    return connection->GetProviderName();
}

constexpr const char* CONFIG_PARAMETER_OP = "OVRACommon::GetConfigParameter";

}  // namespace

int OVRACommon::GetConfigParameter(const I18NString& provider, const I18NString& name, I18NString& value) {
    BRNThreadGuard guard(m_OVRAConfigLocker);
    const BRNIDOM_Element parameter = findParameter(provider, name);
    if (parameter.isNull()) return 0;
    value = parameter.getAttribute(text(OVRAStr::ValueAttr));
    return 1;
}

int OVRACommon::GetConfigParameter(const I18NString& provider, const I18NString& name,
                                   const I18NString& matchAttribute, const I18NString& valueAttribute,
                                   const I18NString& matchValue, I18NString& value) {
    BRNThreadGuard guard(m_OVRAConfigLocker);
    const BRNIDOM_Element parameter = findParameter(provider, name);
    if (parameter.isNull()) return 0;

    const I18NString wanted = invariantUpper(matchValue);
    std::vector<BRNIDOM_Element> entries;
    VOSKUtils::GetChildElementsByTagName(parameter, text(OVRAStr::ParameterElement), entries, 0);
    for (const BRNIDOM_Element& entry : entries) {
        if (!entry.hasAttribute(matchAttribute)) continue;
        if (invariantUpper(entry.getAttribute(matchAttribute)) != wanted) continue;
        value = entry.getAttribute(valueAttribute);
        return 1;
    }
    return 0;
}

int OVRACommon::GetConfigBooleanParameter(const I18NString& provider, const I18NString& name) {
    I18NString value;
    return GetConfigParameter(provider, name, value) && value == text(OVRAStr::TrueText) ? 1 : 0;
}

int OVRACommon::GetConfigBooleanWithDefault(const I18NString& provider, const I18NString& name,
                                            const int& defaultValue) {
    I18NString value;
    if (!GetConfigParameter(provider, name, value)) return defaultValue;
    return value == text(OVRAStr::TrueText) ? 1 : 0;
}

int OVRACommon::GetConfigInt(const I18NString& provider, const I18NString& name) {
    I18NString value;
    if (!GetConfigParameter(provider, name, value)) return -1;
    return readInteger(value).number;
}

int OVRACommon::GetConfigWholeInt(const I18NString& provider, const I18NString& name, int& value) {
    I18NString written;
    if (!GetConfigParameter(provider, name, written)) return 0;
    const IntegerReading reading = readInteger(written);
    if (!reading.whole) return 0;
    value = reading.number;
    return 1;
}

int OVRACommon::GetConfigParameter(OVRAConnection* connection, const I18NString& name, I18NString& value) {
    return GetConfigParameter(providerOf(connection, CONFIG_PARAMETER_OP), name, value);
}

int OVRACommon::GetConfigParameter(OVRAConnection* connection, const I18NString& name,
                                   const I18NString& matchAttribute, const I18NString& valueAttribute,
                                   const I18NString& matchValue, I18NString& value) {
    return GetConfigParameter(providerOf(connection, CONFIG_PARAMETER_OP), name, matchAttribute, valueAttribute,
                              matchValue, value);
}

int OVRACommon::GetConfigBoolean(OVRAConnection* connection, const I18NString& name) {
    return GetConfigBooleanParameter(providerOf(connection, "OVRACommon::GetConfigBoolean"), name);
}

int OVRACommon::GetConfigBooleanWithDefault(OVRAConnection* connection, const I18NString& name,
                                            const int& defaultValue) {
    return GetConfigBooleanWithDefault(providerOf(connection, "OVRACommon::GetConfigBooleanWithDefault"), name,
                                       defaultValue);
}

int OVRACommon::GetConfigInt(OVRAConnection* connection, const I18NString& name) {
    return GetConfigInt(providerOf(connection, "OVRACommon::GetConfigInt"), name);
}

void OVRACommon::ReadUserLocale(BRNIDOM_Node& requestNode, I18NString& locale) {
    if (requestNode.isNull()) return;
    const BRNIDOM_Node document = requestNode.getNodeType() == BRNIDOM_Node::DOCUMENT_NODE
                                      ? requestNode
                                      : BRNIDOM_Node(requestNode.getOwnerDocument());
    const BRNIDOM_Element container = VOSKUtils::findFirstElementNS(document, text(OVRAStr::LocaleNamespace),
                                                                    text(OVRAStr::LocaleContainerElement));
    if (container.isNull()) return;
    for (uint32_t id : {OVRAStr::UserLocaleElement, OVRAStr::LocaleElement}) {
        std::vector<BRNIDOM_Element> found;
        VOSKUtils::GetChildElementsByTagName(container, text(id), found, 0);
        if (!found.empty()) {
            locale = found.front().getAttribute(text(OVRAStr::ValueAttr));
            return;
        }
    }
}
