// Format property definitions: what the rules document says about one property (its
// name, value kind, default, the format types that allow it, whether it is hidden from
// the host). Definitions turn texts of the rules into typed values and make a property's
// empty and default values; they never change after construction.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatPropertyValue.h"

namespace OVRAFormat {

//! One property as the rules define it.
class FormatPropertyDefinition : public BRNReferenceCount {
public:
    //! An empty default value means the property has none.
    FormatPropertyDefinition(const I18NString& name, const std::vector<FormatType>& formatTypes,
                             FormatPropertyType valueType, const I18NString& defaultValue, int32_t hidden)
        : m_name(name), m_valueType(valueType), m_defaultValue(defaultValue), m_formatTypes(formatTypes),
          m_hidden(hidden) {}
    ~FormatPropertyDefinition() override = default;

    //! The property's name.
    const I18NString& GetName() const { return m_name; }
    //! The kind of its values.
    FormatPropertyType GetPropertyType() const { return m_valueType; }
    //! The format types that allow the property, in document order.
    const std::vector<FormatType>& GetFormatTypeList() const { return m_formatTypes; }
    //! The default as text; empty when there is none.
    const I18NString& GetDefaultValue() const { return m_defaultValue; }
    //! 1 when the property is left out of the format description handed to the host.
    int32_t IsHidden() const { return m_hidden; }
    //! Whether a result of that format type may carry the property.
    bool AllowsFormatType(FormatType type) const;

    //! A value of this property read from a text by the value kind; null for a boolean
    //! text that is neither the true nor the false word.
    BRNSmartPointer<FormatPropertyValue> CreatePropertyValue(const I18NString& text) const;
    //! The value kind's empty value under this property's name.
    BRNSmartPointer<FormatPropertyValue> CreateEmptyValue() const;
    //! The default value; raises -5050106 when the property has none.
    BRNSmartPointer<FormatPropertyValue> CreateDefaultValue() const;

    //! Reads a "property" element of the property layer; a malformed one raises -5050105.
    static BRNSmartPointer<FormatPropertyDefinition> CreateFormatProperty(const BRNIDOM_Element& element);

private:
    const I18NString m_name;
    const FormatPropertyType m_valueType;
    const I18NString m_defaultValue;
    const std::vector<FormatType> m_formatTypes;
    const int32_t m_hidden;
};

}  // namespace OVRAFormat
