// The register of a connection's format property sets: the three sets every connection
// starts with, deduplication of equal sets, sets laid over others, the format
// descriptions handed to the host and the dumps of sets for the formatting log.
//
// A format description is XML that the host parses. Its values come partly from outside
// (request locales, calculated members' format strings), so every attribute value is
// escaped, names that are not safe attribute names are left out, and a format type that
// cannot name an element gives no description at all.
#include "formatting/OVRAFormatCache.h"

#include <algorithm>
#include <utility>

#include "core/BRNThrowable.h"
#include "core/I18NLocale.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

using OVRAFormat::FormatPropertyValue;
using OVRAFormat::FormatPropertyValueList;
using OVRAFormat::FormattingService;

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

// --- XML names and values ------------------------------------------------------------------

//! The code point at `i` (advancing `i`); an unpaired surrogate gives U+FFFF, which no
//! rule below accepts.
char32_t NextCodePoint(const std::u16string& units, size_t& i) {
    const char16_t unit = units[i++];
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    if (unit <= 0xDBFF && i < units.size() && units[i] >= 0xDC00 && units[i] <= 0xDFFF)
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i++]) - 0xDC00);
    return 0xFFFF;
}

//! XML's NameStartChar without ':'.
bool IsNameStart(char32_t c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

//! XML's NameChar without ':'.
bool IsNameChar(char32_t c) {
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

//! Whether the units from `from` on form an XML name without a colon (an NCName).
bool IsNCName(const std::u16string& units, size_t from) {
    if (from >= units.size()) return false;
    size_t i = from;
    if (!IsNameStart(NextCodePoint(units, i))) return false;
    while (i < units.size())
        if (!IsNameChar(NextCodePoint(units, i))) return false;
    return true;
}

//! Whether `name` can stand as an attribute in any XML parser, namespaces on or off: a
//! name without a prefix, or one in the predeclared "xml" namespace. "xmlns" would
//! declare a namespace instead of carrying a value.
bool IsAttributeName(const I18NString& name) {
    static const std::u16string xmlPrefix = u"xml:";
    const std::u16string& units = name.units();
    if (units == u"xmlns") return false;
    if (units.compare(0, xmlPrefix.size(), xmlPrefix) == 0) return IsNCName(units, xmlPrefix.size());
    return IsNCName(units, 0);
}

//! Whether XML 1.0 allows the code point in a document at all.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

//! Appends `value` to `out` so that it reads back as the same text from between quotes:
//! markup characters become references, and so do tab and line ends (which attribute
//! normalisation would turn into blanks). What XML cannot carry at all becomes U+FFFD.
void AppendAttributeValue(I18NString& out, const I18NString& value) {
    const std::u16string& units = value.units();
    for (size_t i = 0; i < units.size();) {
        const size_t start = i;
        const char32_t c = NextCodePoint(units, i);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default:
                if (IsXmlChar(c))
                    out += I18NString(units.substr(start, i - start));
                else
                    out += char16_t(0xFFFD);
        }
    }
}

//! A set of the given values.
BRNSmartPointer<FormatPropertyValueList> MakeSet(std::initializer_list<BRNSmartPointer<FormatPropertyValue>> values) {
    BRNSmartPointer<FormatPropertyValueList> set = BRN_GUARDED(new FormatPropertyValueList);
    for (const auto& value : values) set->AddPropertyValue(value);
    return set;
}

}  // namespace

bool OVRAExpressionCacheKey::Order::Less(const View& a, const View& b) {
    if (a.operation < b.operation) return true;
    if (b.operation < a.operation) return false;
    if (a.operands.size() != b.operands.size()) return a.operands.size() < b.operands.size();
    return std::lexicographical_compare(a.operands.begin(), a.operands.end(), b.operands.begin(), b.operands.end());
}

OVRAFormatCache::OVRAFormatCache() = default;

OVRAFormatCache::~OVRAFormatCache() = default;

void OVRAFormatCache::Initialize(OVRAConnection* connection) {
    static constexpr const char* kOperation = "OVRAFormatCache::Initialize";
    if (!connection) OVRA_INTERNAL_ERROR(kOperation);
    m_connection = connection;
    using namespace OVRAFormat;
    const I18NString& formatType = Text(OVRAStr::FormatTypeProperty);
    const PropertySetPtr seeds[] = {
        MakeSet({}),
        MakeSet({BRN_GUARDED(new TextFormatPropertyValue(formatType, Text(OVRAStr::ConstantFormatWord)))}),
        MakeSet({BRN_GUARDED(new TextFormatPropertyValue(formatType, Text(OVRAStr::NumberFormatWord))),
                 BRN_GUARDED(new BooleanFormatPropertyValue(Text(OVRAStr::UseGroupingProperty), 0)),
                 BRN_GUARDED(new NumberFormatPropertyValue(Text(OVRAStr::DecimalSizeProperty), 0.0))}),
    };
    uint32_t expected = EMPTY_PROPERTY_SET_ID;
    for (const PropertySetPtr& seed : seeds)
        if (AddPropertySet(seed) != expected++) OVRA_INTERNAL_ERROR(kOperation);
}

// --- the register of sets ---------------------------------------------------------------------

uint32_t OVRAFormatCache::AddPropertySet(const PropertySetPtr& set) {
    if (!set) OVRA_INTERNAL_ERROR("OVRAFormatCache::AddPropertySet");
    // Equal sets hash alike; set equality decides between the sets of one hash.
    const size_t hash = set->Hash();
    const auto [first, last] = m_setsByHash.equal_range(hash);
    for (auto candidate = first; candidate != last; ++candidate)
        if (*m_sets[candidate->second - 1] == *set) return candidate->second;

    const uint32_t id = static_cast<uint32_t>(m_sets.size()) + 1;
    const auto indexed = BRN_GUARDED(m_setsByHash.emplace(hash, id));
    try {
        BRN_GUARDED(m_sets.push_back(set));
    } catch (...) {
        m_setsByHash.erase(indexed);  // a failed allocation takes no id
        throw;
    }
    DumpPropertySet(id);
    return id;
}

OVRAFormatCache::PropertySetPtr OVRAFormatCache::GetPropertySet(uint32_t id) const {
    return id == NO_CACHE_ID || id > m_sets.size() ? PropertySetPtr() : m_sets[id - 1];
}

uint32_t OVRAFormatCache::ModifyPropertySet(uint32_t baseId, const PropertySetPtr& modification) {
    static constexpr const char* kOperation = "OVRAFormatCache::ModifyPropertySet";
    if (!modification) OVRA_INTERNAL_ERROR(kOperation);
    const uint32_t modificationId = AddPropertySet(modification);
    std::vector<uint32_t> pair = BRN_GUARDED((std::vector<uint32_t>{baseId, modificationId}));
    const auto found = m_derivedSets.find(pair);
    if (found != m_derivedSets.end()) return found->second;

    const PropertySetPtr base = GetPropertySet(baseId);
    if (!base) OVRA_INTERNAL_ERROR(kOperation);
    PropertySetPtr derived = base->Copy();
    for (const auto& entry : modification->GetList()) derived->AddPropertyValue(entry.second);
    const uint32_t derivedId = AddPropertySet(derived);
    BRN_GUARDED(m_derivedSets.emplace(std::move(pair), derivedId));
    return derivedId;
}

uint32_t OVRAFormatCache::RoundedPropertySet(uint32_t baseId, double digits) {
    const std::pair<uint32_t, double> key(baseId, digits);
    if (const auto found = m_roundedSets.find(key); found != m_roundedSets.end()) return found->second;

    FormattingService* service = m_connection ? m_connection->GetFormattingService() : nullptr;
    const PropertySetPtr base = GetPropertySet(baseId);
    if (!service || !base) OVRA_INTERNAL_ERROR("OVRAFormatCache::RoundedPropertySet");
    PropertySetPtr rounded = base->Copy();
    rounded->AddPropertyValue(service->CreateNumberPropertyValue(Text(OVRAStr::DecimalSizeProperty), digits));
    const uint32_t id = AddPropertySet(rounded);
    BRN_GUARDED(m_roundedSets.emplace(key, id));
    return id;
}

uint32_t OVRAFormatCache::GetFormatStringId(uint32_t id) {
    static constexpr const char* kOperation = "OVRAFormatCache::GetFormatStringId";
    if (!m_connection) OVRA_INTERNAL_ERROR(kOperation);
    const uint32_t emptyId = m_connection->AddString(Text(OVRAStr::EmptyText));
    if (id == NO_CACHE_ID) return emptyId;

    I18NLocale locale;
    m_connection->GetRunLocale(locale);
    const FormatStringKey key{id, VOSKUtils::GetStringCrc(locale.getName())};
    const auto cached = m_formatStrings.find(key);
    if (cached != m_formatStrings.end()) return cached->second;

    const PropertySetPtr set = GetPropertySet(id);
    if (!set) return emptyId;
    const BRNSmartPointer<FormatPropertyValue> formatType = set->GetPropertyValue(Text(OVRAStr::FormatTypeProperty));
    if (!formatType) return emptyId;
    if (formatType->GetPropertyType() != OVRAFormat::TEXT_VALUE) OVRA_INTERNAL_ERROR(kOperation);
    I18NString typeWord = formatType->GetStringValue();
    if (typeWord == Text(OVRAStr::ConstantFormatWord)) typeWord = Text(OVRAStr::NumberFormatWord);
    // The type word names the inner element: one that cannot is no format at all.
    if (!IsNCName(typeWord.units(), 0)) return emptyId;

    FormattingService* service = m_connection->GetFormattingService();
    if (!service) OVRA_INTERNAL_ERROR(kOperation);
    PropertySetPtr described = set->Copy();
    described->AddPropertyValue(service->CreatePropertyValue(Text(OVRAStr::XmlLangProperty), locale.getName()));

    const I18NString& open = Text(OVRAStr::TagOpenMark);
    const I18NString& close = Text(OVRAStr::TagCloseMark);
    const I18NString& slash = Text(OVRAStr::SlashMark);
    const I18NString& quote = Text(OVRAStr::AttributeQuoteMark);
    const I18NString& wrapper = Text(OVRAStr::FormatStringElement);
    I18NString text = open + wrapper + close + open + typeWord;
    for (const auto& [name, value] : described->GetList()) {
        const BRNSmartPointer<OVRAFormat::FormatPropertyDefinition> definition = service->GetProperty(name);
        if ((definition && definition->IsHidden()) || !IsAttributeName(name)) continue;
        text += Text(OVRAStr::WordSeparator) + name + Text(OVRAStr::EqualsMark) + quote;
        AppendAttributeValue(text, value->GetStringValue());
        text += quote;
    }
    text += slash + close + open + slash + wrapper + close;

    const uint32_t stringId = m_connection->AddString(text);
    BRN_GUARDED(m_formatStrings.emplace(key, stringId));
    return stringId;
}

void OVRAFormatCache::DumpPropertySet(uint32_t id) {
    if (!IsLogging()) return;
    const I18NString idText = FormattingService::ToString(static_cast<int32_t>(id));
    OVRAFormat::LogText text("Property set id %1:\n", {idText});
    const PropertySetPtr set = GetPropertySet(id);
    if (!set) {
        Log(text += {"No property set with id %1.\n", {idText}});
        return;
    }
    // Names and text values may come from requests (XML format strings): as arguments they
    // reach the log escaped and bounded, so each property stays on its own line.
    for (const auto& [name, value] : set->GetList()) {
        I18NString shown;
        switch (value->GetPropertyType()) {
            case OVRAFormat::NUMBER_VALUE:
                shown = FormattingService::ToString(static_cast<const OVRAFormat::NumberFormatPropertyValue&>(*value).GetValue());
                break;
            case OVRAFormat::TEXT_VALUE: shown = value->GetStringValue(); break;
            case OVRAFormat::BOOLEAN_VALUE:
                shown = Text(static_cast<const OVRAFormat::BooleanFormatPropertyValue&>(*value).GetValue() == 1
                                 ? OVRAStr::TrueText
                                 : OVRAStr::FalseText);
                break;
            default: shown = "Unknown property type!";
        }
        text += {"%1 = %2\n", {name, shown}};
    }
    Log(text);
}

// --- logging -----------------------------------------------------------------------------------

// The connection's service carries its registry entry's logger, so asking it costs no
// registry lookup on the path every computed value takes.
bool OVRAFormatCache::IsLogging() const {
    const FormattingService* service = m_connection ? m_connection->GetFormattingService() : nullptr;
    return service && service->IsLoggerOn();
}

void OVRAFormatCache::Log(const OVRAFormat::LogText& message) const {
    if (const FormattingService* service = m_connection ? m_connection->GetFormattingService() : nullptr)
        service->LogEvent(message);
}

const I18NString& OVRAFormatCache::StringOf(uint32_t stringId) const {
    return m_connection->GetStringSet().GetString(stringId);
}
