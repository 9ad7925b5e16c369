// Conditions of the format rules: whether a transformation applies, decided from the
// operand property sets of the resolution under way and, for most kinds, from their
// values of the property being resolved. Conditions are made once when the rules load
// and hold no state between evaluations; they read the resolution state of their service.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatPropertyValue.h"

namespace OVRAFormat {

class FormattingService;

//! Base of every condition kind.
class Condition : public BRNReferenceCount {
public:
    //! The state an operand's value of the current property must be in.
    enum OperandState : int32_t { NOT_PRESENT = 0, EMPTY = 1, PRESENT = 2, DONT_CARE = 3 };

    //! The service outlives its conditions.
    explicit Condition(FormattingService* service) : m_service(service) {}
    ~Condition() override = default;

    //! 1 when the condition holds for the resolution under way, else 0.
    virtual int32_t IsMet() const = 0;

    //! Reads a condition element of the rules; a malformed one raises -5050105. Never null.
    static BRNSmartPointer<Condition> CreateCondition(const BRNIDOM_Element& element, FormattingService* service);
    //! The state a word names; another word raises -5050105 with the element.
    static OperandState DetermineOperandState(const I18NString& word, const BRNIDOM_Element& element);

protected:
    //! Whether an operand value (null: the operand lacks the property) is in the state.
    static bool StateHolds(OperandState state, const FormatPropertyValue* value);
    //! The operand set's value of the current property's name (null when it has none);
    //! `operation` names the caller when no property is being resolved (internal error).
    BRNSmartPointer<FormatPropertyValue> CurrentValueOf(size_t operand, const char* operation) const;

    FormattingService* m_service;
};

//! Holds when the only operand's value is in a state.
class UnaryCondition : public Condition {
public:
    UnaryCondition(OperandState state, FormattingService* service) : Condition(service), m_state(state) {}
    int32_t IsMet() const override;

private:
    const OperandState m_state;
};

//! Base of the conditions that need exactly two operands.
class BinaryCondition : public Condition {
public:
    using Condition::Condition;
    ~BinaryCondition() override = 0;
};

//! Holds when the left and the right values are each in their state.
class BinaryPatternCondition : public BinaryCondition {
public:
    BinaryPatternCondition(OperandState left, OperandState right, FormattingService* service)
        : BinaryCondition(service), m_left(left), m_right(right) {}
    int32_t IsMet() const override;

private:
    const OperandState m_left;
    const OperandState m_right;
};

//! Compares the left and the right values; not met when either is missing.
class BinaryComparisonCondition : public BinaryCondition {
public:
    //! How the two values must compare.
    enum BinaryComparator : int32_t { NOT_EQUAL = 0, LESS_THAN = 1, EQUAL = 2, GREATER_THAN = 3 };

    BinaryComparisonCondition(BinaryComparator comparator, FormattingService* service)
        : BinaryCondition(service), m_comparator(comparator) {}
    int32_t IsMet() const override;

private:
    const BinaryComparator m_comparator;
};

//! Holds when one operand's value of a named property equals a text of the rules.
class ValueCondition : public Condition {
public:
    ValueCondition(uint32_t operandIndex, const I18NString& propertyName, const I18NString& value,
                   FormattingService* service)
        : Condition(service), m_operandIndex(operandIndex), m_propertyName(propertyName), m_value(value) {}
    int32_t IsMet() const override;

private:
    const uint32_t m_operandIndex;  //!< 0 the left or only operand, 1 the right
    const I18NString m_propertyName;
    const I18NString m_value;  //!< read by the property's value kind when evaluated
};

//! Holds when all of its operands hold; stops at the first that does not.
class AndCondition : public Condition {
public:
    AndCondition(const std::vector<BRNSmartPointer<Condition>>& operands, FormattingService* service)
        : Condition(service), m_operands(operands) {}
    int32_t IsMet() const override;

private:
    const std::vector<BRNSmartPointer<Condition>> m_operands;
};

//! Holds when one of its operands holds; stops at the first that does.
class OrCondition : public Condition {
public:
    OrCondition(const std::vector<BRNSmartPointer<Condition>>& operands, FormattingService* service)
        : Condition(service), m_operands(operands) {}
    int32_t IsMet() const override;

private:
    const std::vector<BRNSmartPointer<Condition>> m_operands;
};

//! Holds when its operand does not.
class NotCondition : public Condition {
public:
    NotCondition(const BRNSmartPointer<Condition>& operand, FormattingService* service)
        : Condition(service), m_operand(operand) {}
    int32_t IsMet() const override;

private:
    const BRNSmartPointer<Condition> m_operand;
};

}  // namespace OVRAFormat
