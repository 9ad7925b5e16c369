// Transformations of the format rules: each decides one property of the result set of a
// resolution. When its condition holds it stores a value of the property (or, by its
// result state, none), takes the property off the list still to resolve, and answers
// whether the property being resolved is now decided. Case transformations choose among
// lists by conditions; type transformations choose the result's format type from the
// operands' by a precedence list. All are made once from the rules document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatCondition.h"
#include "formatting/OVRAFormatPropertyDefinition.h"
#include "formatting/OVRAFormatPropertyValue.h"

namespace OVRAFormat {

class FormattingService;

//! Base of every transformation kind.
class Transformation : public BRNReferenceCount {
public:
    //! The service outlives its transformations.
    explicit Transformation(FormattingService* service) : m_service(service) {}
    ~Transformation() override = default;

    //! Non-zero when the transformation decided the property being resolved.
    virtual int32_t Apply() = 0;

protected:
    //! What a unary or a binary result state puts into the result; the first operand is
    //! the only or the left one.
    enum class Decision { LEAVE_OUT, EMPTY, DEFAULT, TRUE_VALUE, FALSE_VALUE, FIRST, SECOND, MINIMUM, MAXIMUM, UNKNOWN };

    //! The decision of a result state, from a table indexed by the states; UNKNOWN for a
    //! state beyond it.
    template <size_t N>
    static Decision DecisionOf(int32_t state, const Decision (&decisions)[N]) {
        return state >= 0 && static_cast<size_t>(state) < N ? decisions[state] : Decision::UNKNOWN;
    }

    //! What the unary and binary kinds do: when the condition holds, stores what the
    //! decision asks for in the property named `targetName` (the current one when empty),
    //! takes that property off those still to resolve, narrows to a format type it set,
    //! and answers whether it is the property being resolved. A binary decision reads the
    //! right operand whatever it stores. Broken invariants name `operation`.
    int32_t Decide(const Condition& condition, const I18NString& targetName, Decision decision, bool binary,
                   const char* operation);

    FormattingService* m_service;
};

//! Transformations in document order.
using TransformationList = std::vector<BRNSmartPointer<Transformation>>;

//! Applies the list in order until one answers non-zero; answers that, or 0.
int32_t ApplyTransformations(const TransformationList& list);

//! Decides a property of a resolution with one operand.
class UnaryTransformation : public Transformation {
public:
    //! What goes into the result.
    enum UnaryTransformationResult : int32_t {
        NOT_PRESENT = 0,
        EMPTY = 1,
        OPERAND_VALUE = 2,
        DEFAULT = 3,
        TRUE_VALUE = 4,
        FALSE_VALUE = 5
    };

    //! An empty target name means the property being resolved.
    UnaryTransformation(const BRNSmartPointer<Condition>& condition, UnaryTransformationResult result,
                        const I18NString& targetName, FormattingService* service)
        : Transformation(service), m_condition(condition), m_result(result), m_targetName(targetName) {}
    int32_t Apply() override;

private:
    const BRNSmartPointer<Condition> m_condition;
    const UnaryTransformationResult m_result;
    const I18NString m_targetName;
};

//! Decides a property of a resolution with two operands.
class BinaryTransformation : public Transformation {
public:
    //! What goes into the result.
    enum BinaryTransformationResult : int32_t {
        NOT_PRESENT = 0,
        EMPTY = 1,
        LEFT = 2,
        RIGHT = 3,
        MINIMUM = 4,
        MAXIMUM = 5,
        DEFAULT = 6,
        TRUE_VALUE = 7,
        FALSE_VALUE = 8
    };

    //! An empty target name means the property being resolved.
    BinaryTransformation(const BRNSmartPointer<Condition>& condition, BinaryTransformationResult result,
                         const I18NString& targetName, FormattingService* service)
        : Transformation(service), m_condition(condition), m_result(result), m_targetName(targetName) {}
    int32_t Apply() override;

private:
    const BRNSmartPointer<Condition> m_condition;
    const BinaryTransformationResult m_result;
    const I18NString m_targetName;
};

//! A condition with the transformations that apply when it holds.
class Case : public BRNReferenceCount {
public:
    Case(const BRNSmartPointer<Condition>& condition, const TransformationList& transformations)
        : m_condition(condition), m_transformations(transformations) {}

    //! When the case applies.
    const BRNSmartPointer<Condition>& GetCondition() const { return m_condition; }
    //! What it applies, in order.
    const TransformationList& GetTransformations() const { return m_transformations; }

private:
    const BRNSmartPointer<Condition> m_condition;
    const TransformationList m_transformations;
};

//! Tries its cases in order; the first transformation of a holding case that decides ends it.
class CaseTransformation : public Transformation {
public:
    CaseTransformation(const std::vector<BRNSmartPointer<Case>>& cases, FormattingService* service)
        : Transformation(service), m_cases(cases) {}
    int32_t Apply() override;

private:
    const std::vector<BRNSmartPointer<Case>> m_cases;
};

//! Chooses the result's format type from the operands' (later in the list wins).
class TypeTransformation : public Transformation {
public:
    TypeTransformation(const std::vector<FormatType>& precedence, FormattingService* service)
        : Transformation(service), m_precedence(precedence) {}
    //! Stores the chosen "formatType"; answers non-zero only when "formatType" is the
    //! property being resolved, so a type transformation in another property's list
    //! never claims that property.
    int32_t Apply() override;

    //! The format types in rising precedence.
    const std::vector<FormatType>& GetFormatTypeList() const { return m_precedence; }

    //! Reads a type transformation element (two or more "formatType" children); a
    //! malformed one raises -5050105.
    static BRNSmartPointer<TypeTransformation> CreateTypeTransformation(const BRNIDOM_Element& element,
                                                                        FormattingService* service);

private:
    //! Index of the type's last occurrence in the list, 0 when absent.
    size_t Position(FormatType type) const;
    //! Stores the chosen value and narrows the properties still to resolve.
    int32_t Choose(const BRNSmartPointer<FormatPropertyValue>& chosen, FormatType type);

    const std::vector<FormatType> m_precedence;
};

}  // namespace OVRAFormat
