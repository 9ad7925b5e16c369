// Format property definitions: typed values made from the texts of the rules, the empty
// and default values of a property, and the reading of a property element of the rules
// document's property layer.
#include "formatting/OVRAFormatPropertyDefinition.h"

#include <algorithm>

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "formatting/OVRAFormatService.h"
#include "util/VOSKI18Nres.h"

namespace OVRAFormat {

namespace {

const I18NString& Word(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The format types of a "formatTypes" value: "all", or words separated by ";" where a
//! final separator may end the value. Any empty or unknown word, or no word at all, is
//! malformed.
std::vector<FormatType> ReadFormatTypes(const I18NString& text, const BRNIDOM_Element& element) {
    // The word for every type counts only as the whole text; within a list it is looked up like
    // any other word.
    if (text == Word(OVRAStr::AllFormatTypesWord)) return {ALL_FORMAT_TYPES.begin(), ALL_FORMAT_TYPES.end()};
    const I18NString& separator = Word(OVRAStr::FormatTypesSeparator);
    std::vector<FormatType> types;
    int32_t start = 0;
    // With ";" as separator, "a;b;" is cut at 1 and 3 into "a" and "b", leaving start at 4, the
    // length, so the final separator adds no empty word. In "a;;b" the second cut has length 0 and
    // the empty word is looked up too.
    for (int32_t at = text.find(separator); at != I18NString::NPOS; at = text.find(separator, start)) {
        types.push_back(FormattingService::DetermineFormatType(text.substr(start, at - start), element));
        start = at + separator.length();
    }
    if (start < text.length())
        types.push_back(FormattingService::DetermineFormatType(text.substr(start), element));
    // Only an empty text gets here without a type, since a lone separator already sends an empty
    // word to the lookup above.
    if (types.empty()) FormattingService::ThrowMalformedRulesDocException(element);
    return types;
}

}  // namespace

// A linear search over the list as read; a type that the rules name twice is stored twice, which
// does not change the answer.
bool FormatPropertyDefinition::AllowsFormatType(FormatType type) const {
    return std::find(m_formatTypes.begin(), m_formatTypes.end(), type) != m_formatTypes.end();
}

BRNSmartPointer<FormatPropertyValue> FormatPropertyDefinition::CreatePropertyValue(const I18NString& text) const {
    // The return type is spelled out because the branches return pointers to different kinds and
    // nullptr, from which no common type could be deduced.
    return brnGuarded(BRN_HERE, [&]() -> BRNSmartPointer<FormatPropertyValue> {
        switch (m_valueType) {
            case NUMBER_VALUE:
                return new NumberFormatPropertyValue(m_name, FormattingService::ToDouble(text));
            case TEXT_VALUE:
                return new TextFormatPropertyValue(m_name, text);
            case BOOLEAN_VALUE:
                // The text must match one of the two words exactly. Any other text gives null
                // rather than an exception, so callers have to test the result, as
                // CreateDefaultValue does.
                if (text == Word(OVRAStr::TrueText)) return new BooleanFormatPropertyValue(m_name, 1);
                if (text == Word(OVRAStr::FalseText)) return new BooleanFormatPropertyValue(m_name, 0);
                return nullptr;
        }
        return nullptr;
    });
}

BRNSmartPointer<FormatPropertyValue> FormatPropertyDefinition::CreateEmptyValue() const {
    switch (m_valueType) {
        case NUMBER_VALUE:
            return BRN_GUARDED(new NumberFormatPropertyValue(m_name, NumberFormatPropertyValue::GetEmptyValue()));
        case TEXT_VALUE:
            return BRN_GUARDED(new TextFormatPropertyValue(m_name, TextFormatPropertyValue::GetEmptyValue()));
        case BOOLEAN_VALUE:
            return BRN_GUARDED(new BooleanFormatPropertyValue(m_name, BooleanFormatPropertyValue::GetEmptyValue()));
    }
    // Reached only with a value type outside the three enumerators; CreatePropertyValue answers
    // null in that case instead.
    OVRA_INTERNAL_ERROR("FormatPropertyDefinition::CreateEmptyValue");
}

BRNSmartPointer<FormatPropertyValue> FormatPropertyDefinition::CreateDefaultValue() const {
    // The empty text marks a missing default, so a text property cannot have it as its default;
    // CreateEmptyValue is the way to that value. The definition keeps no rules element, hence the
    // empty node in the report.
    if (m_defaultValue == Word(OVRAStr::EmptyText))
        FormattingService::ThrowFormattingServiceException(OVRAMsg::NO_DEFAULT_VALUE_CODE, OVRAMsg::NoDefaultValueMsg,
                                                           m_name, BRNIDOM_Node());
    BRNSmartPointer<FormatPropertyValue> value = CreatePropertyValue(m_defaultValue);
    // Null here means a boolean property whose default is neither of the two words. The default is
    // kept as text and read on each call, so such a mismatch shows up here and not when
    // CreateFormatProperty reads the element.
    if (!value) OVRA_INTERNAL_ERROR("FormatPropertyDefinition::CreateDefaultValue");
    return value;
}

BRNSmartPointer<FormatPropertyDefinition> FormatPropertyDefinition::CreateFormatProperty(const BRNIDOM_Element& element) {
    const I18NString name = element.getAttribute(Word(OVRAStr::RuleNameAttr));
    if (name.empty()) FormattingService::ThrowMalformedRulesDocException(element);

    const I18NString valueTypeWord = element.getAttribute(Word(OVRAStr::ValueTypeAttr));
    // Left unset on purpose of the chain below: every branch but the last assigns it, and the last
    // has to leave by its exception, because the constructor call at the end reads it.
    FormatPropertyType valueType;
    if (valueTypeWord == Word(OVRAStr::NumberValueTypeWord))
        valueType = NUMBER_VALUE;
    else if (valueTypeWord == Word(OVRAStr::TextValueTypeWord))
        valueType = TEXT_VALUE;
    else if (valueTypeWord == Word(OVRAStr::BooleanValueTypeWord))
        valueType = BOOLEAN_VALUE;
    else
        FormattingService::ThrowMalformedRulesDocException(element);

    const std::vector<FormatType> types = ReadFormatTypes(element.getAttribute(Word(OVRAStr::FormatTypesAttr)), element);
    const I18NString defaultValue = element.getAttribute(Word(OVRAStr::DefaultValueAttr));
    // Only the exact true word hides the property; a missing attribute or any other text means
    // visible and is not treated as malformed.
    const int32_t hidden = element.getAttribute(Word(OVRAStr::RuleHiddenAttr)) == Word(OVRAStr::TrueText) ? 1 : 0;
    return BRN_GUARDED(new FormatPropertyDefinition(name, types, valueType, defaultValue, hidden));
}

}  // namespace OVRAFormat
