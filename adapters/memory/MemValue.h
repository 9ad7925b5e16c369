// MemValue: a value the in-memory adapter stores, either a number or a text. Cells hold
// one per stored cell and members one per property; both hand it out as a new result of
// the connection whenever a query asks, so no caller ever shares a stored result.
#pragma once

#include <variant>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"

class OVRAConnection;
class OVRAResult;

//! A stored number or text.
class MemValue {
public:
    //! A number.
    MemValue(double number) : m_value(number) {}  // NOLINT: numbers read as values
    //! A text.
    MemValue(const I18NString& text) : m_value(text) {}  // NOLINT: texts read as values
    MemValue(const char* text) : m_value(I18NString(text)) {}  // NOLINT

    //! True for a text, false for a number.
    bool IsText() const { return std::holds_alternative<I18NString>(m_value); }
    //! True for the number 0.
    bool IsZero() const { return !IsText() && std::get<double>(m_value) == 0.0; }
    //! A new result of `connection` holding the value: a double or a text.
    BRNSmartPointer<OVRAResult> MakeResult(OVRAConnection* connection) const;

private:
    std::variant<double, I18NString> m_value;
};
