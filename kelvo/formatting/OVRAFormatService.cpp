// The formatting service apart from the loading of its rules: the rules engine's number
// texts and format-type words, the raising of its host exceptions, the values it makes
// by its property definitions, and the scratch state of the resolution under way that
// conditions and transformations read and change.
#include "formatting/OVRAFormatService.h"

#include <limits>

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace OVRAFormat {

namespace {
const I18NString& Word(uint32_t id) { return VOSKI18Nres::getString(id); }
}  // namespace

const I18NNumericFormat FormattingService::fs_numericFormat(I18NNumericFormat::GENERAL);
BRNThreadCriticalSection FormattingService::m_criticalSection;

// An empty result set is made here already, so that GetResultProperties can dereference m_result
// before the first BeginResolution.
FormattingService::FormattingService(const I18NString& name, const I18NString& rulesFile,
                                     const BRNSmartPointer<TRZLogger>& logger)
    : m_name(name), m_rulesFile(rulesFile), m_logger(logger), m_result(BRN_GUARDED(new FormatPropertyValueList)) {}

// Every rule object is held by the members' smart pointers and lists, which release it.
FormattingService::~FormattingService() = default;

// --- number texts ------------------------------------------------------------------------

I18NString FormattingService::ToString(int32_t value) { return fs_numericFormat.format(value); }

I18NString FormattingService::ToString(double value) { return fs_numericFormat.format(value); }

// The empty text is answered before the parser sees it, with -2147483648 as the mark for "not
// given"; a caller must test for that mark before it calculates with the number.
int32_t FormattingService::ToLong(const I18NString& text) {
    if (text.empty()) return std::numeric_limits<int32_t>::min();
    return fs_numericFormat.toLong(text);
}

double FormattingService::ToDouble(const I18NString& text) {
    // For a double, min() is the smallest positive normal value, about 2.2e-308, and not the most
    // negative one. Test for it by equality with the same constant; a test for a negative number
    // would miss it.
    if (text.empty()) return std::numeric_limits<double>::min();
    return fs_numericFormat.toDouble(text);
}

I18NString FormattingService::BooleanToString(int32_t value) {
    return Word(value != 0 ? OVRAStr::TrueText : OVRAStr::FalseText);
}

FormatType FormattingService::DetermineFormatType(const I18NString& word, const BRNIDOM_Element& element) {
    // The table holds string-table ids, not texts, so it can be constexpr; each word is looked up
    // only when it is compared.
    static constexpr std::pair<uint32_t, FormatType> WORDS[] = {
        {OVRAStr::NumberFormatWord, NUMBER_FORMAT},     {OVRAStr::PercentFormatWord, PERCENT_FORMAT},
        {OVRAStr::CurrencyFormatWord, CURRENCY_FORMAT}, {OVRAStr::ConstantFormatWord, CONSTANT_FORMAT},
        {OVRAStr::DateFormatWord, DATE_FORMAT},         {OVRAStr::TimeFormatWord, TIME_FORMAT}};
    for (const auto& [id, type] : WORDS)
        if (word == Word(id)) return type;
    // The element decides how an unknown word ends: with one, the throw does not return; with a
    // null one, the caller gets NO_FORMAT and must deal with it.
    if (!element.isNull()) ThrowMalformedRulesDocException(element);
    return NO_FORMAT;
}

FormatType FormattingService::DetermineFormatType(const BRNIDOM_Element& formatTypeElement) {
    // The null element has to be caught here: passed on, it would tell the other overload to
    // answer NO_FORMAT quietly for an unknown word.
    if (formatTypeElement.isNull()) OVRA_INTERNAL_ERROR("FormattingService::DetermineFormatType");
    return DetermineFormatType(formatTypeElement.getAttribute(Word(OVRAStr::TypeNameAttr)), formatTypeElement);
}

// --- errors ------------------------------------------------------------------------------

void FormattingService::ThrowFormattingServiceException(long code, uint32_t messageNumber,
                                                        const std::vector<I18NString>& texts,
                                                        const BRNIDOM_Node& element) {
    // The exception is built completely inside the guard and thrown only after it, so the throw
    // below is not itself part of the guarded work. The texts become message parameters in the
    // order given.
    HXException exception = BRN_GUARDED([&] {
        BRNMessage message(OVRAMsg::CATALOGUE, messageNumber);
        for (const I18NString& text : texts) message.addParm(BRNMessageParm(text));
        HXException made = HXException::CreateException(code, BRNMessageComponents(message));
        // A document stands for its whole content: its root element is attached.
        BRNIDOM_Element attached = element.getNodeType() == BRNIDOM_Node::DOCUMENT_NODE
                                       ? BRNIDOM_Document(element.holder()).getDocumentElement()
                                       : element.toElement();
        if (!attached.isNull()) made.SetDOM(attached);
        return made;
    }());
    BRN_THROW(exception);
}

void FormattingService::ThrowFormattingServiceException(long code, uint32_t messageNumber, const I18NString& text,
                                                        const BRNIDOM_Node& element) {
    ThrowFormattingServiceException(code, messageNumber, BRN_GUARDED(std::vector<I18NString>{text}), element);
}

// Being static, this cannot know which rules file is being read, so the message gets the EmptyText
// word as its parameter. ExceptionToString recognises the code and builds the message again with
// m_rulesFile.
void FormattingService::ThrowMalformedRulesDocException(const BRNIDOM_Node& node) {
    ThrowFormattingServiceException(OVRAMsg::MALFORMED_RULES_CODE, OVRAMsg::MalformedRulesMsg,
                                    Word(OVRAStr::EmptyText), node);
}

// --- values by the rules -----------------------------------------------------------------

BRNSmartPointer<FormatPropertyDefinition> FormattingService::GetProperty(const I18NString& name) const {
    return GetProperty(VOSKUtils::GetStringCrc(name));
}

BRNSmartPointer<FormatPropertyDefinition> FormattingService::GetProperty(uint32_t nameCrc) const {
    // Uses find, as operator[] would add a null definition for every unknown name asked about, and
    // code that walks the map relies on its entries being real definitions.
    auto found = m_properties.find(nameCrc);
    return found == m_properties.end() ? BRNSmartPointer<FormatPropertyDefinition>() : found->second;
}

void FormattingService::AddProperty(const BRNSmartPointer<FormatPropertyDefinition>& definition) {
    if (!definition) OVRA_INTERNAL_ERROR("FormattingService::AddProperty");
    // The key comes from the definition's own name and must be made by the same CRC function as in
    // GetProperty, or the definition would not be found again. Of two definitions with one name,
    // the later stays.
    BRN_GUARDED(m_properties.insert_or_assign(VOSKUtils::GetStringCrc(definition->GetName()), definition));
}

BRNSmartPointer<FormatPropertyValue> FormattingService::CreatePropertyValue(const I18NString& name,
                                                                           const I18NString& text) {
    // The definition chooses the kind of value. Without one, the text is still kept as a plain
    // text value, which RemoveInvalidPropertiesToProcess drops later if it is in the result when a
    // format type is applied.
    if (BRNSmartPointer<FormatPropertyDefinition> definition = GetProperty(name))
        return definition->CreatePropertyValue(text);
    if (IsLoggerOn())
        LogEvent({"WARNING: the property '%1' is not defined in the format rules file.  It may not appear in certain "
                  "results.",
                  {name}});
    return BRN_GUARDED(new TextFormatPropertyValue(name, text));
}

BRNSmartPointer<FormatPropertyValue> FormattingService::CreateNumberPropertyValue(const I18NString& name,
                                                                                 double value) const {
    BRNSmartPointer<FormatPropertyDefinition> definition = GetProperty(name);
    // Null covers both an undefined property and one defined with another type, and unlike
    // CreatePropertyValue nothing is logged, so the caller must check the answer before using it.
    if (!definition || definition->GetPropertyType() != NUMBER_VALUE) return nullptr;
    return BRN_GUARDED(new NumberFormatPropertyValue(name, value));
}

BRNSmartPointer<FormatPropertyValue> FormattingService::CreateBooleanPropertyValue(const I18NString& name,
                                                                                  int32_t value) const {
    BRNSmartPointer<FormatPropertyDefinition> definition = GetProperty(name);
    if (!definition || definition->GetPropertyType() != BOOLEAN_VALUE) return nullptr;
    return BRN_GUARDED(new BooleanFormatPropertyValue(name, value));
}

// --- the resolution under way ------------------------------------------------------------

void FormattingService::BeginResolution(const std::vector<FormatPropertyValueList>& operands) {
    // Both allocations go into locals before any member changes, so if one fails the previous
    // state is still whole. The result is a new list, not the old one cleared, because the caller
    // of an earlier resolution may still hold that one.
    BRNSmartPointer<FormatPropertyValueList> result = BRN_GUARDED(new FormatPropertyValueList);
    std::vector<FormatPropertyValueList> copies = BRN_GUARDED(operands);
    m_result = result;
    // After the swap the local holds the previous operand sets and releases them on return;
    // references got earlier from GetOperandProperties or GetRightHandProperties end with them.
    m_operands.swap(copies);
    m_currentProperty = nullptr;
    m_toProcess.clear();
}

const FormatPropertyValueList& FormattingService::GetOperandProperties() const {
    if (m_operands.empty()) OVRA_INTERNAL_ERROR("FormattingService::GetOperandProperties");
    return m_operands.front();
}

const FormatPropertyValueList& FormattingService::GetRightHandProperties() const {
    if (m_operands.size() != 2) OVRA_INTERNAL_ERROR("FormattingService::GetRightHandProperties");
    return m_operands[1];
}

void FormattingService::AddPropertyToProcess(const BRNSmartPointer<FormatPropertyDefinition>& definition) {
    if (!definition) OVRA_INTERNAL_ERROR("FormattingService::AddPropertyToProcess");
    // Keyed by name, so a property that both operands carry is listed once and resolved once.
    BRN_GUARDED(m_toProcess.insert_or_assign(VOSKUtils::GetStringCrc(definition->GetName()), definition));
}

void FormattingService::MarkPropertyAsResolved(const I18NString& name) {
    // A name that is not listed is ignored. Erasing invalidates iterators to that entry, so a loop
    // over GetPropertiesToProcess must not go on from the entry it has just marked.
    m_toProcess.erase(VOSKUtils::GetStringCrc(name));
}

void FormattingService::RemoveInvalidPropertiesToProcess(FormatType type) {
    // Without a format type there is nothing to judge the properties by, so all of them stay.
    if (type == NO_FORMAT) return;
    // Names are collected first and removed after the walk, since removing a value inside the loop
    // would change the list being walked. They are copies, so they outlive the entries they came
    // from.
    std::vector<I18NString> dropped;
    for (const auto& entry : m_result->GetList()) {
        const I18NString& name = entry.first;  // a plain reference: lambdas below may capture it
        BRNSmartPointer<FormatPropertyDefinition> definition = GetProperty(name);
        if (!definition) {
            LogEvent({"WARNING: Unrecognized property '%1' will not be included in the result.", {name}});
            BRN_GUARDED(dropped.push_back(name));
        } else if (!definition->AllowsFormatType(type)) {
            BRN_GUARDED(dropped.push_back(name));
        }
    }
    for (const I18NString& name : dropped) m_result->RemovePropertyValue(name);
    // The definitions can be used unchecked here because AddPropertyToProcess refuses a null one.
    std::erase_if(m_toProcess, [type](const auto& entry) { return !entry.second->AllowsFormatType(type); });
}

void FormattingService::LogEvent(const LogText& message) const {
    if (m_logger && m_logger->isOn()) m_logger->log(message.GetText());
}


namespace {

//! The escape of a code unit that a log line must not show as it is; empty for one it may.
//! Control characters have one (no line break of a value reaches a log line), and so has
//! the escapes' own backslash (an escape read back is never ambiguous); unless markup is
//! kept, so have "<" and "&", which would break the XML that hosts read entries into.
I18NString EscapeForLog(char16_t c, bool keepMarkup) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case u'\n': return "\\n";
        case u'\r': return "\\r";
        case u'\t': return "\\t";
        case u'\\': return "\\\\";
        default: break;
    }
    // Covers the C0 controls, DEL with the C1 controls (0x7F to 0x9F), and the Unicode line and
    // paragraph separators, which some viewers also show as line breaks.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
    if (!control && (keepMarkup || (c != u'<' && c != u'&'))) return I18NString();
    I18NString escape = "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) escape += static_cast<char16_t>(kHex[(c >> shift) & 0xF]);
    return escape;
}

}  // namespace

I18NString FormattingService::TextForLog(const I18NString& text) {
    I18NString shown;
    for (int32_t i = 0; i != -1 && i < text.length();) {
        // Steps by whole characters, so a surrogate pair is taken as one piece; -1 means that no
        // character follows and also ends the loop.
        const int32_t next = text.incrementOffset(i);
        I18NString piece = EscapeForLog(text[i], false);
        if (piece.empty()) piece = next == -1 ? text.substr(i) : text.substr(i, next - i);  // a pair stays whole
        // Tested before the piece is added, so neither an escape nor a pair is cut in half. With
        // 197 units shown, a six-unit escape would make 203, so the text ends at 197 plus the
        // dots. Exactly 200 units pass uncut, and the dots are not counted in the limit.
        if (shown.length() + piece.length() > MAX_LOGGED_LENGTH) return shown + "...";
        shown += piece;
        i = next;
    }
    return shown;
}

I18NString FormattingService::XmlForLog(const I18NString& xml) {
    I18NString shown;
    shown.units().reserve(xml.units().size());
    // Nothing is cut here, so going unit by unit is enough: both halves of a surrogate pair are
    // copied one after the other. Line breaks in the XML become escapes too, which keeps it on one
    // log line.
    for (int32_t i = 0; i < xml.length(); ++i) {
        const I18NString escape = EscapeForLog(xml[i], true);
        if (escape.empty())
            shown += xml[i];
        else
            shown += escape;
    }
    return shown;
}

}  // namespace OVRAFormat
