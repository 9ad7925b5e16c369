// The measure format parser's readers: named formats, XML format strings and ICU-style
// number and currency patterns, each into a property set registered in the connection's
// format cache, with the answers remembered under everything that changes them. Values
// are made through the data source's formatting service, so numbers and switches the
// rules do not define are left out and texts they do not define are kept with a warning.
#include "formatting/OVRAMeasureFormatParser.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include "core/BRNSmartPointer.h"
#include "core/BRNThrowable.h"
#include "core/I18NLocale.h"
#include "core/I18NNumericFormat.h"
#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatCache.h"
#include "formatting/OVRAFormatPropertyValue.h"
#include "formatting/OVRAFormatService.h"
#include "formatting/OVRAFormatSetBuilder.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

using OVRAFormat::FormatPropertyValueList;
using OVRAFormat::FormattingService;
using OVRAFormat::SetBuilder;

namespace {

const I18NString& Word(uint32_t id) { return VOSKI18Nres::getString(id); }

bool StartsWith(const I18NString& text, const I18NString& prefix) {
    return text.length() >= prefix.length() && text.units().compare(0, prefix.units().size(), prefix.units()) == 0;
}

bool Contains(const I18NString& text, const I18NString& part) { return text.find(part) >= 0; }

//! The character references of a once-escaped format string and the characters they stand for.
struct Reference {
    uint32_t reference;
    uint32_t character;
};
constexpr std::array<Reference, 5> kReferences{{
    {OVRAStr::AmpersandReference, OVRAStr::AmpersandCharacter},
    {OVRAStr::LessThanReference, OVRAStr::LessThanCharacter},
    {OVRAStr::GreaterThanReference, OVRAStr::GreaterThanCharacter},
    {OVRAStr::QuoteReference, OVRAStr::QuoteCharacter},
    {OVRAStr::ApostropheReference, OVRAStr::ApostropheCharacter},
}};

//! The text with each character reference replaced by its character, in one pass from the
//! left: what a reference decodes to is never read again, so "&amp;lt;" gives "&lt;".
I18NString DecodeReferences(const I18NString& text) {
    I18NString decoded;
    for (int32_t i = 0; i < text.length();) {
        const Reference* match = nullptr;
        if (text[i] == u'&')
            for (const Reference& reference : kReferences)
                if (text.units().compare(static_cast<size_t>(i), Word(reference.reference).units().size(),
                                         Word(reference.reference).units()) == 0) {
                    match = &reference;
                    break;
                }
        if (match) {
            decoded += Word(match->character);
            i += Word(match->reference).length();
        } else {
            decoded += text[i];
            ++i;
        }
    }
    return decoded;
}

//! The element that names the format type: the last element child of the first wrapper
//! element of the text read as XML. Null when the text does not parse, has no wrapper or
//! the wrapper has no element child.
BRNIDOM_Element ReadFormatTypeElement(const I18NString& text) {
    const std::string bytes = text.toUtf8();
    BRNIDOM_Parser parser(0);
    if (!parser.parse(bytes.data(), bytes.size())) return BRNIDOM_Element();
    const BRNIDOM_Element wrapper =
        BRNIDOM_Helper::findFirstElement(parser.getDocument(), Word(OVRAStr::FormatStringElement));
    if (wrapper.isNull()) return BRNIDOM_Element();
    BRNIDOM_Element last;
    for (BRNIDOM_Node child = wrapper.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        const BRNIDOM_Element element = child.toElement();
        if (!element.isNull()) last = element;
    }
    return last;
}

//! The number of decimals a named format asks for after its first "~", read as the
//! runtime reads an integer (blanks, a sign, the leading digits) but clamped to 0 to
//! MAX_DECIMAL_PLACES; `rest` receives the text before the "~". Without "~": -1 and the
//! whole format.
int32_t DetermineDecimalPlaces(const I18NString& format, I18NString& rest) {
    const int32_t tilde = format.find(u'~');
    if (tilde < 0) {
        rest = format;
        return -1;
    }
    rest = format.substr(0, tilde);
    int32_t i = tilde + 1;
    while (i < format.length() && (format[i] == u' ' || (format[i] >= u'\t' && format[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < format.length() && (format[i] == u'+' || format[i] == u'-')) negative = format[i++] == u'-';
    int32_t decimals = 0;
    for (; i < format.length() && format[i] >= u'0' && format[i] <= u'9'; ++i)
        decimals = std::min(OVRAMeasureFormatParser::MAX_DECIMAL_PLACES, decimals * 10 + (format[i] - u'0'));
    return negative ? 0 : decimals;
}

//! The scale a named format asks for: -3 when it holds "K", else -6 when it holds "M",
//! else 0. With a scale, `rest` loses the letter's place: the first character when the
//! letter stands first, else the last one.
int32_t DetermineScale(const I18NString& format, I18NString& rest) {
    int32_t scale = 0;
    char16_t letter = 0;
    if (format.find(u'K') >= 0) {
        scale = -3;
        letter = u'K';
    } else if (format.find(u'M') >= 0) {
        scale = -6;
        letter = u'M';
    }
    if (scale == 0) {
        rest = format;
        return 0;
    }
    rest = format[0] == letter ? format.substr(1) : format.substr(0, format.length() - 1);
    return scale;
}

//! Sets an ICU-style pattern on the format; false when ICU refuses it (the format is unchanged).
bool TakesPattern(I18NNumericFormat& format, const I18NString& pattern) {
    try {
        format.setPattern(pattern);
    } catch (const I18NPatternError&) {
        return false;
    }
    return true;
}

//! A pattern that writes a group separator asks for grouping, with the format's separator.
void AddGrouping(SetBuilder& set, const I18NString& pattern, const I18NNumericFormat& format) {
    if (!Contains(pattern, ",")) return;
    set.Boolean(OVRAStr::UseGroupingProperty, 1);
    set.Text(OVRAStr::GroupDelimiterProperty, format.getGroupingSeparator());
}

}  // namespace

// --- the parse cache ---------------------------------------------------------------------------------

bool OVRAMeasureFormatParser::FormatStringKey::operator<(const FormatStringKey& other) const {
    return std::tie(kind, textId, localeId, currencyFlag, currencyCodeId) <
           std::tie(other.kind, other.textId, other.localeId, other.currencyFlag, other.currencyCodeId);
}

OVRAConnection& OVRAMeasureFormatParser::RequireConnection(const char* operationName) const {
    if (!m_connection) OVRA_INTERNAL_ERROR(operationName);
    return *m_connection;
}

FormattingService& OVRAMeasureFormatParser::RequireService(const char* operationName) const {
    FormattingService* service = RequireConnection(operationName).GetFormattingService();
    if (!service) OVRA_INTERNAL_ERROR(operationName);
    return *service;
}

OVRAMeasureFormatParser::FormatStringKey OVRAMeasureFormatParser::MakeKey(ParserKind_e kind, const I18NString& text,
                                                                          int currency,
                                                                          const I18NString& currencyCode) const {
    I18NLocale locale;
    m_connection->GetRunLocale(locale);
    return FormatStringKey{kind, m_connection->AddString(text), m_connection->AddString(locale.getName()),
                           currency ? 1u : 0u, m_connection->AddString(currencyCode)};
}

uint32_t OVRAMeasureFormatParser::GetCachedPropertySetId(const FormatStringKey& key) const {
    const auto found = m_parseCache.find(key);
    return found == m_parseCache.end() ? OVRAFormatCache::NO_CACHE_ID : found->second;
}

uint32_t OVRAMeasureFormatParser::CachePropertySetId(const FormatStringKey& key, uint32_t id) {
    BRN_GUARDED(m_parseCache.insert_or_assign(key, id));
    return id;
}

// --- named formats ---------------------------------------------------------------------------------------

I18NString OVRAMeasureFormatParser::DetermineScaleSymbol(int scale) {
    OVRAConnection& connection = RequireConnection("OVRAMeasureFormatParser::DetermineScaleSymbol");
    I18NString symbol = Word(OVRAStr::EmptyText);
    if (scale == -3) connection.DetermineThousandsScaleSymbol(symbol);
    if (scale == -6) connection.DetermineMillionsScaleSymbol(symbol);
    return symbol;
}

I18NString OVRAMeasureFormatParser::CubeCurrencyCode() const {
    const OVRACube* cube = m_connection->Cube();
    return cube ? cube->GetCurrencyCode() : Word(OVRAStr::EmptyText);
}

I18NString OVRAMeasureFormatParser::GetFallbackCurrencySymbol(const I18NString& code) const {
    I18NLocale locale;
    m_connection->GetRunLocale(locale);
    I18NNumericFormat format(locale, 0);
    // A code ICU cannot take has no symbol either: it is reported like an unknown one.
    const I18NString symbol = format.setCurrency(code) ? format.getCurrencySymbol() : code;
    if (symbol != code) return symbol;
    m_connection->Error(OVRAMsg::UNRESOLVED_NAME_CODE, OVRAMsg::UnresolvedNameMsg,
                        "OVRAMeasureFormatParser::GetFallbackCurrencySymbol", code, 0, Word(OVRAStr::EmptyText),
                        ERROR_LEVEL_WARNING);
    return Word(OVRAStr::EmptyText);
}

uint32_t OVRAMeasureFormatParser::ParseFormat(const I18NString& format, int currency) {
    static constexpr const char* kOperation = "OVRAMeasureFormatParser::ParseFormat";
    OVRAConnection& connection = RequireConnection(kOperation);
    const I18NString cubeCode = CubeCurrencyCode();
    const FormatStringKey key = MakeKey(NAMED_FORMAT, format, currency, cubeCode);
    if (const uint32_t cached = GetCachedPropertySetId(key)) return cached;
    if (format.empty() || format == Word(OVRAStr::GeneralFormatName))
        return CachePropertySetId(key, OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);

    SetBuilder set(RequireService(kOperation));
    I18NLocale locale;
    connection.GetRunLocale(locale);
    uint32_t typeWord = 0;

    I18NString rest;
    const int32_t decimals = DetermineDecimalPlaces(format, rest);
    if (decimals != -1) set.Number(OVRAStr::DecimalSizeProperty, decimals);

    if (rest == Word(OVRAStr::ScientificFormatName)) {
        typeWord = OVRAStr::NumberFormatWord;
        set.Boolean(OVRAStr::UseScientificProperty, 1);
        set.Number(OVRAStr::ExponentSizeProperty, 3);
    } else if (rest == Word(OVRAStr::PercentFormatName) || rest == Word(OVRAStr::AltPercentFormatName)) {
        typeWord = OVRAStr::PercentFormatWord;
    } else {
        const int32_t scale = DetermineScale(rest, rest);
        if (scale != 0) {
            set.Number(OVRAStr::ScaleProperty, scale);
            set.Text(OVRAStr::ScaleSymbolProperty, DetermineScaleSymbol(scale));
        }
        // Whatever stands before the digits is a currency sign; nothing left reads as no sign.
        const int32_t afterSign = rest.incrementOffset(0);
        const I18NString sign = afterSign == -1 ? rest : rest.substr(0, afterSign);
        if (!sign.empty() && sign != Word(OVRAStr::DigitMark) && sign != Word(OVRAStr::OptionalDigitMark)) {
            if (sign == Word(OVRAStr::CubeCurrencySign) && !cubeCode.empty()) {
                set.Text(OVRAStr::CurrencyCodeProperty, cubeCode);
                set.Text(OVRAStr::NamedCurrencySymbolProperty, GetFallbackCurrencySymbol(cubeCode));
            }
            typeWord = OVRAStr::CurrencyFormatWord;
            rest.erase(0, sign.length());
        }
        const bool isCurrency = typeWord == OVRAStr::CurrencyFormatWord;
        if (rest == Word(OVRAStr::PlainNumberFormat)) {
            if (!isCurrency) typeWord = OVRAStr::NumberFormatWord;
            set.Boolean(OVRAStr::NamedUseGroupingProperty, 0);
        } else if (StartsWith(rest, Word(OVRAStr::OptionalDigitMark)) && rest.length() == 5 &&
                   rest.substr(2) == Word(OVRAStr::GroupedNumberTail)) {
            if (!isCurrency) typeWord = OVRAStr::NumberFormatWord;
            set.Boolean(OVRAStr::NamedUseGroupingProperty, 1);
            set.Text(OVRAStr::NamedGroupDelimiterProperty,
                     I18NNumericFormat(locale, isCurrency ? 2 : 0).getGroupingSeparator());
        }
    }

    if (decimals > 0) {
        const bool isCurrency = typeWord == OVRAStr::CurrencyFormatWord;
        const I18NNumericFormat numbers(locale, isCurrency ? 2 : 0);
        set.Text(OVRAStr::NamedDecimalDelimiterProperty,
                 isCurrency ? numbers.getDecimalSeparator() : numbers.getMonetaryDecimalSeparator());
    }
    if (typeWord == OVRAStr::NumberFormatWord && currency &&
        connection.GetCurrencyMeasureNumericFormattingMode() == CURRENCY_MODE_CURRENCY) {
        typeWord = OVRAStr::CurrencyFormatWord;
        set.Text(OVRAStr::NamedCurrencySymbolProperty, Word(OVRAStr::EmptyText));
    }
    if (typeWord != 0) set.Text(OVRAStr::FormatTypeProperty, Word(typeWord));
    return CachePropertySetId(key, set.Register(connection));
}

// --- XML format strings ---------------------------------------------------------------------------------

void OVRAMeasureFormatParser::LogUnreadable(const I18NString& format) const {
    OVRACommon::LogFormattingEvent({"ERROR: Cannot parse format string '%1'", {format}}, m_connection);
}

uint32_t OVRAMeasureFormatParser::ParseFormatXML(const I18NString& format) {
    static constexpr const char* kOperation = "OVRAMeasureFormatParser::ParseFormatXML";
    OVRAConnection& connection = RequireConnection(kOperation);
    const FormatStringKey key = MakeKey(XML_FORMAT, format, 0, Word(OVRAStr::EmptyText));
    if (const uint32_t cached = GetCachedPropertySetId(key)) return cached;
    FormattingService& service = RequireService(kOperation);

    // A format string read from an attribute is XML already, and its own references stand
    // for what its values hold; only one that does not read as XML is taken as escaped once.
    BRNIDOM_Element formatType = ReadFormatTypeElement(format);
    if (formatType.isNull()) formatType = ReadFormatTypeElement(DecodeReferences(format));
    const BRNIDOM_NamedNodeMap attributes =
        formatType.isNull() ? BRNIDOM_NamedNodeMap() : formatType.getAttributes();
    bool readable = !formatType.isNull();
    // Property names reach the service's warnings: an absurdly long one is no format string.
    for (uint32_t i = 0; readable && i < attributes.getLength(); ++i)
        readable = attributes.item(i).getNodeName().length() <= MAX_PROPERTY_NAME_LENGTH;
    if (!readable) {
        LogUnreadable(format);
        return CachePropertySetId(key, OVRAFormatCache::EMPTY_PROPERTY_SET_ID);
    }

    SetBuilder set(service);
    set.Text(OVRAStr::FormatTypeProperty, formatType.getNodeName());
    for (uint32_t i = 0; i < attributes.getLength(); ++i) {
        const BRNIDOM_Node attribute = attributes.item(i);
        set.Text(attribute.getNodeName(), attribute.getNodeValue());
    }
    return CachePropertySetId(key, set.Register(connection));
}

// --- ICU-style patterns -----------------------------------------------------------------------------------

uint32_t OVRAMeasureFormatParser::ParseFormatICUNumeric(const I18NString& pattern) {
    static constexpr const char* kOperation = "OVRAMeasureFormatParser::ParseFormatICUNumeric";
    OVRAConnection& connection = RequireConnection(kOperation);
    if (pattern.empty()) return OVRAFormatCache::EMPTY_PROPERTY_SET_ID;
    const FormatStringKey key = MakeKey(ICU_NUMERIC_PATTERN, pattern, 0, Word(OVRAStr::EmptyText));
    if (const uint32_t cached = GetCachedPropertySetId(key)) return cached;
    SetBuilder set(RequireService(kOperation));

    I18NLocale locale;
    connection.GetRunLocale(locale);
    I18NNumericFormat numbers(locale, 2);
    if (!TakesPattern(numbers, pattern)) return OVRAFormatCache::EMPTY_PROPERTY_SET_ID;
    if (numbers.getPercentLocation() == I18NNumericFormat::NO_PERCENT) {
        set.Text(OVRAStr::FormatTypeProperty, Word(OVRAStr::NumberFormatWord));
        if (Contains(pattern, Word(OVRAStr::ExponentMark))) set.Boolean(OVRAStr::UseScientificProperty, 1);
    } else {
        set.Text(OVRAStr::FormatTypeProperty, Word(OVRAStr::PercentPatternFormatWord));
    }
    const int32_t decimals = numbers.getMaximumFractionDigits();
    set.Number(OVRAStr::DecimalSizeProperty, decimals);
    if (decimals > 0) set.Text(OVRAStr::DecimalDelimiterProperty, numbers.getDecimalSeparator());
    AddGrouping(set, pattern, numbers);
    return CachePropertySetId(key, set.Register(connection));
}

uint32_t OVRAMeasureFormatParser::ParseFormatICUCurrency(const I18NString& pattern, const I18NString& code) {
    static constexpr const char* kOperation = "OVRAMeasureFormatParser::ParseFormatICUCurrency";
    OVRAConnection& connection = RequireConnection(kOperation);
    if (pattern.empty() || code.empty()) return OVRAFormatCache::EMPTY_PROPERTY_SET_ID;
    const FormatStringKey key = MakeKey(ICU_CURRENCY_PATTERN, pattern, 0, code);
    if (const uint32_t cached = GetCachedPropertySetId(key)) return cached;
    SetBuilder set(RequireService(kOperation));

    I18NLocale locale;
    connection.GetRunLocale(locale);
    I18NNumericFormat money(locale, 0);
    if (!TakesPattern(money, pattern)) return OVRAFormatCache::EMPTY_PROPERTY_SET_ID;
    // The decimals are the pattern's own: with the placeholder the currency is set on this
    // format before they are read, which keeps them; without it the currency only gives the symbol.
    const bool placeholder = Contains(pattern, Word(OVRAStr::CurrencyPlaceholder));
    if (placeholder) money.setCurrency(code);
    const int32_t decimals = money.getMaximumFractionDigits();
    set.Text(OVRAStr::FormatTypeProperty, Word(OVRAStr::CurrencyFormatWord));
    set.Number(OVRAStr::DecimalSizeProperty, decimals);
    if (decimals > 0) set.Text(OVRAStr::DecimalDelimiterProperty, money.getMonetaryDecimalSeparator());
    if (!placeholder) money.setCurrency(code);
    set.Text(OVRAStr::PatternCurrencySymbolProperty, money.getCurrencySymbol());
    set.Text(OVRAStr::CurrencyCodeProperty, code);
    AddGrouping(set, pattern, money);
    return CachePropertySetId(key, set.Register(connection));
}
