// Format property values and property sets: the typed settings of how a value is shown
// (format type, decimals, scale, currency symbol...) and the sets that hold at most one
// value per property name. Values never change once made, so sets share them freely; a
// set is what the format cache numbers, what the rules combine and what measures carry.
// Adapters may build sets themselves, so these classes are part of the library's surface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"

namespace OVRAFormat {

//! The kind of a property value.
enum FormatPropertyType : int32_t { NUMBER_VALUE = 1, TEXT_VALUE = 2, BOOLEAN_VALUE = 3 };

//! The format type of a property set; NO_FORMAT also stands for a word that is none of the six.
enum FormatType : int32_t {
    NO_FORMAT = 0,
    CONSTANT_FORMAT = 1,
    PERCENT_FORMAT = 2,
    CURRENCY_FORMAT = 3,
    NUMBER_FORMAT = 4,
    DATE_FORMAT = 5,
    TIME_FORMAT = 6
};

//! The six format types in the order in which "all" lists them.
inline constexpr std::array<FormatType, 6> ALL_FORMAT_TYPES = {CONSTANT_FORMAT, PERCENT_FORMAT, CURRENCY_FORMAT,
                                                              NUMBER_FORMAT,   DATE_FORMAT,    TIME_FORMAT};

//! One named, typed, immutable format setting.
class FormatPropertyValue : public BRNReferenceCount {
public:
    explicit FormatPropertyValue(const I18NString& name) : m_name(name) {}
    ~FormatPropertyValue() override = default;

    //! The property's name.
    I18NString GetPropertyName() const { return m_name; }
    //! The kind of the value.
    virtual FormatPropertyType GetPropertyType() const = 0;
    //! Whether the value is its kind's empty value (0, the empty text, false).
    virtual bool IsEmpty() const = 0;
    //! The value as text, locale-independent.
    virtual I18NString GetStringValue() const = 0;
    //! Same kind and equal value; a value of another kind is simply unequal.
    virtual bool operator==(const FormatPropertyValue& other) const = 0;
    //! Order within one kind; asking across kinds is the internal error.
    virtual bool operator<(const FormatPropertyValue& other) const = 0;
    //! A hash of the kind and the value: values equal by operator== hash alike. The base
    //! hashes the kind only, which holds for any kind's equality.
    virtual size_t Hash() const;

protected:
    //! The name without a copy, for the kinds' texts.
    const I18NString& Name() const { return m_name; }

private:
    const I18NString m_name;
};

//! A number setting (decimals, scale...).
class NumberFormatPropertyValue : public FormatPropertyValue {
public:
    NumberFormatPropertyValue(const I18NString& name, double value) : FormatPropertyValue(name), m_value(value) {}

    //! The empty number value, 0.
    static double GetEmptyValue() { return 0.0; }
    //! The number held.
    double GetValue() const { return m_value; }

    FormatPropertyType GetPropertyType() const override { return NUMBER_VALUE; }
    bool IsEmpty() const override;
    I18NString GetStringValue() const override;
    bool operator==(const FormatPropertyValue& other) const override;
    bool operator<(const FormatPropertyValue& other) const override;
    size_t Hash() const override;

private:
    const double m_value;
};

//! A text setting (currency symbol, format type word...).
class TextFormatPropertyValue : public FormatPropertyValue {
public:
    TextFormatPropertyValue(const I18NString& name, const I18NString& value)
        : FormatPropertyValue(name), m_value(value) {}

    //! The empty text value.
    static I18NString GetEmptyValue();
    //! A copy of the text held.
    I18NString GetValue() const { return m_value; }

    FormatPropertyType GetPropertyType() const override { return TEXT_VALUE; }
    bool IsEmpty() const override;
    I18NString GetStringValue() const override { return m_value; }
    bool operator==(const FormatPropertyValue& other) const override;
    bool operator<(const FormatPropertyValue& other) const override;
    size_t Hash() const override;

private:
    const I18NString m_value;
};

//! A switch setting (grouping, scientific...): 0 false, any other value true.
class BooleanFormatPropertyValue : public FormatPropertyValue {
public:
    BooleanFormatPropertyValue(const I18NString& name, int32_t value) : FormatPropertyValue(name), m_value(value) {}

    //! The empty boolean value, false.
    static int32_t GetEmptyValue() { return 0; }
    //! The integer held.
    int32_t GetValue() const { return m_value; }

    FormatPropertyType GetPropertyType() const override { return BOOLEAN_VALUE; }
    bool IsEmpty() const override { return m_value == 0; }
    I18NString GetStringValue() const override;
    bool operator==(const FormatPropertyValue& other) const override;
    bool operator<(const FormatPropertyValue& other) const override;
    size_t Hash() const override;

private:
    const int32_t m_value;
};

//! A format property set: at most one value per property name, in name order.
class FormatPropertyValueList : public BRNReferenceCount {
public:
    //! Property name to value; the key is always the value's own name, never a null value.
    using ValueMap = std::map<I18NString, BRNSmartPointer<FormatPropertyValue>>;

    FormatPropertyValueList() = default;
    //! The copy shares the source's value objects.
    FormatPropertyValueList(const FormatPropertyValueList& other) : BRNReferenceCount(), m_values(other.m_values) {}
    FormatPropertyValueList& operator=(const FormatPropertyValueList& other);

    //! The values by name, read-only.
    const ValueMap& GetList() const { return m_values; }
    //! Stores the value under its name, replacing a value of that name; null is ignored.
    void AddPropertyValue(const BRNSmartPointer<FormatPropertyValue>& value);
    //! The value of that name, or null.
    BRNSmartPointer<FormatPropertyValue> GetPropertyValue(const I18NString& name) const;
    //! 1 when the set holds a value of that name, else 0.
    int32_t HasPropertyValue(const I18NString& name) const { return m_values.count(name) ? 1 : 0; }
    //! Removes the value of that name, if any.
    void RemovePropertyValue(const I18NString& name) { m_values.erase(name); }
    //! Removes every value.
    void Clear() { m_values.clear(); }
    //! A new set holding the same value objects.
    BRNSmartPointer<FormatPropertyValueList> Copy() const;
    //! The format type its "formatType" text names; NO_FORMAT without one.
    FormatType GetFormatType() const;

    //! Same names with equal values.
    bool operator==(const FormatPropertyValueList& other) const;
    bool operator!=(const FormatPropertyValueList& other) const { return !(*this == other); }
    //! Fewer values first, then the first differing name or value decides.
    bool operator<(const FormatPropertyValueList& other) const;
    //! A hash of the names and values: sets equal by operator== hash alike.
    size_t Hash() const;

private:
    ValueMap m_values;
};

//! Equal lengths and pairwise equal sets.
bool operator==(const std::vector<FormatPropertyValueList>& left, const std::vector<FormatPropertyValueList>& right);
//! Shorter first; at equal lengths the first pair of unequal sets decides.
bool operator<(const std::vector<FormatPropertyValueList>& left, const std::vector<FormatPropertyValueList>& right);

}  // namespace OVRAFormat
