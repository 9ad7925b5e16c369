// Transformations of the format rules: what each kind stores in the result of the
// resolution under way, the properties it takes off the list still to resolve, and the
// reading of a type transformation element. A transformation that warns (the value to
// copy is missing, true or false for a property that is not a boolean) still decides
// its property: it stays out of the result.
#include "formatting/OVRAFormatTransformation.h"

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "formatting/OVRAFormatService.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace OVRAFormat {

namespace {
const I18NString& Word(uint32_t id) { return VOSKI18Nres::getString(id); }

//! Whether the property being resolved is the one named.
bool IsCurrent(const FormattingService& service, const I18NString& name) {
    const BRNSmartPointer<FormatPropertyDefinition>& current = service.GetCurrentProperty();
    return current && current->GetName() == name;
}
}  // namespace

int32_t ApplyTransformations(const TransformationList& list) {
    for (const BRNSmartPointer<Transformation>& transformation : list)
        if (int32_t decided = transformation->Apply()) return decided;
    return 0;
}

// --- shared ------------------------------------------------------------------------------

BRNSmartPointer<FormatPropertyDefinition> Transformation::Target(const I18NString& targetName,
                                                                const char* operation) const {
    BRNSmartPointer<FormatPropertyDefinition> target =
        targetName.empty() ? m_service->GetCurrentProperty() : m_service->GetProperty(targetName);
    if (!target) OVRA_INTERNAL_ERROR(operation);
    return target;
}

void Transformation::Store(Decision decision, const FormatPropertyDefinition& target) {
    FormatPropertyValueList& result = m_service->GetResultProperties();
    switch (decision) {
        case Decision::LEAVE_OUT:
            return;
        case Decision::EMPTY:
            result.AddPropertyValue(target.CreateEmptyValue());
            return;
        case Decision::DEFAULT:
            result.AddPropertyValue(target.CreateDefaultValue());
            return;
        case Decision::TRUE_VALUE:
        case Decision::FALSE_VALUE:
            if (target.GetPropertyType() != BOOLEAN_VALUE) {
                m_service->LogEvent("WARNING: The property '" + target.GetName() +
                                    "' is not a boolean value.  Cannot assign the values true or false.");
                return;
            }
            result.AddPropertyValue(
                m_service->CreateBooleanPropertyValue(target.GetName(), decision == Decision::TRUE_VALUE ? 1 : 0));
            return;
    }
}

int32_t Transformation::Conclude(const FormatPropertyDefinition& target) {
    m_service->MarkPropertyAsResolved(target.GetName());
    if (target.GetName() == Word(OVRAStr::FormatTypeProperty)) {
        BRNSmartPointer<FormatPropertyValue> type = m_service->GetResultProperties().GetPropertyValue(target.GetName());
        if (!type) return 0;
        m_service->RemoveInvalidPropertiesToProcess(
            FormattingService::DetermineFormatType(type->GetStringValue(), BRNIDOM_Element()));
    }
    return IsCurrent(*m_service, target.GetName()) ? 1 : 0;
}

void Transformation::WarnMissing(const I18NString& name, const char* side) {
    m_service->LogEvent("WARNING: The property '" + name + "' is not defined for " + side +
                        ".  Cannot copy its value into the result.");
}

// --- unary -------------------------------------------------------------------------------

int32_t UnaryTransformation::Apply() {
    const char* operation = "UnaryTransformation::Apply";
    BRNSmartPointer<FormatPropertyDefinition> target = Target(m_targetName, operation);
    if (!m_condition->IsMet()) return 0;
    BRNSmartPointer<FormatPropertyValue> value = m_service->GetOperandProperties().GetPropertyValue(target->GetName());
    switch (m_result) {
        case NOT_PRESENT: Store(Decision::LEAVE_OUT, *target); break;
        case EMPTY: Store(Decision::EMPTY, *target); break;
        case DEFAULT: Store(Decision::DEFAULT, *target); break;
        case TRUE_VALUE: Store(Decision::TRUE_VALUE, *target); break;
        case FALSE_VALUE: Store(Decision::FALSE_VALUE, *target); break;
        case OPERAND_VALUE:
            if (value)
                m_service->GetResultProperties().AddPropertyValue(value);
            else
                WarnMissing(target->GetName(), "the operand");
            break;
        default: OVRA_INTERNAL_ERROR(operation);
    }
    return Conclude(*target);
}

// --- binary ------------------------------------------------------------------------------

int32_t BinaryTransformation::Apply() {
    const char* operation = "BinaryTransformation::Apply";
    BRNSmartPointer<FormatPropertyDefinition> target = Target(m_targetName, operation);
    if (!m_condition->IsMet()) return 0;
    const I18NString& name = target->GetName();
    BRNSmartPointer<FormatPropertyValue> left = m_service->GetLeftHandProperties().GetPropertyValue(name);
    BRNSmartPointer<FormatPropertyValue> right = m_service->GetRightHandProperties().GetPropertyValue(name);
    FormatPropertyValueList& result = m_service->GetResultProperties();
    switch (m_result) {
        case NOT_PRESENT: Store(Decision::LEAVE_OUT, *target); break;
        case EMPTY: Store(Decision::EMPTY, *target); break;
        case DEFAULT: Store(Decision::DEFAULT, *target); break;
        case TRUE_VALUE: Store(Decision::TRUE_VALUE, *target); break;
        case FALSE_VALUE: Store(Decision::FALSE_VALUE, *target); break;
        case LEFT:
            if (left)
                result.AddPropertyValue(left);
            else
                WarnMissing(name, "the left hand operand");
            break;
        case RIGHT:
            if (right)
                result.AddPropertyValue(right);
            else
                WarnMissing(name, "the right hand operand");
            break;
        case MINIMUM:
        case MAXIMUM:
            if (!left && !right) {
                m_service->LogEvent("WARNING: The property '" + name +
                                    "' is not defined for either operand operand.  Cannot set a " +
                                    (m_result == MINIMUM ? "minimum" : "maximum") + " value to the result.");
            } else if (!left || !right) {
                result.AddPropertyValue(left ? left : right);
            } else {
                // Equal values keep the left operand's for the minimum, the right one's for the maximum.
                const bool rightIsLess = *right < *left;
                result.AddPropertyValue((m_result == MINIMUM) == rightIsLess ? right : left);
            }
            break;
        default: OVRA_INTERNAL_ERROR(operation);
    }
    return Conclude(*target);
}

// --- case --------------------------------------------------------------------------------

int32_t CaseTransformation::Apply() {
    // A holding case whose transformations all answer 0 does not end the walk.
    for (const BRNSmartPointer<Case>& oneCase : m_cases)
        if (oneCase->GetCondition()->IsMet() && ApplyTransformations(oneCase->GetTransformations())) return 1;
    return 0;
}

// --- type --------------------------------------------------------------------------------

size_t TypeTransformation::Position(FormatType type) const {
    size_t position = 0;
    for (size_t i = 0; i < m_precedence.size(); ++i)
        if (m_precedence[i] == type) position = i;
    return position;
}

int32_t TypeTransformation::Choose(const BRNSmartPointer<FormatPropertyValue>& chosen, FormatType type) {
    const I18NString& name = Word(OVRAStr::FormatTypeProperty);
    m_service->GetResultProperties().AddPropertyValue(chosen);
    m_service->MarkPropertyAsResolved(name);
    m_service->RemoveInvalidPropertiesToProcess(type);
    return IsCurrent(*m_service, name) ? 1 : 0;
}

int32_t TypeTransformation::Apply() {
    const I18NString& name = Word(OVRAStr::FormatTypeProperty);
    auto typeOf = [](const FormatPropertyValue& value) {
        return FormattingService::DetermineFormatType(value.GetStringValue(), BRNIDOM_Element());
    };
    if (!m_service->IsBinaryExpression()) {
        BRNSmartPointer<FormatPropertyValue> only = m_service->GetOperandProperties().GetPropertyValue(name);
        return only ? Choose(only, typeOf(*only)) : 0;
    }

    BRNSmartPointer<FormatPropertyValue> left = m_service->GetLeftHandProperties().GetPropertyValue(name);
    BRNSmartPointer<FormatPropertyValue> right = m_service->GetRightHandProperties().GetPropertyValue(name);
    FormatType leftType = NO_FORMAT;
    FormatType rightType = NO_FORMAT;
    for (auto [value, type] : {std::pair{left.get(), &leftType}, std::pair{right.get(), &rightType}}) {
        if (!value) continue;
        *type = typeOf(*value);
        if (*type == NO_FORMAT) {
            m_service->LogEvent("ERROR: Unknown format type '" + value->GetStringValue() + "'.");
            return 0;
        }
    }
    if (!left && !right) return 0;
    if (!left) return Choose(right, rightType);
    if (!right || leftType == rightType) return Choose(left, leftType);
    return Position(rightType) > Position(leftType) ? Choose(right, rightType) : Choose(left, leftType);
}

BRNSmartPointer<TypeTransformation> TypeTransformation::CreateTypeTransformation(const BRNIDOM_Element& element,
                                                                                 FormattingService* service) {
    const I18NString& word = Word(OVRAStr::TypeTransformationWord);
    if (element.isNull() || (element.getTagName() != word && element.getAttribute(Word(OVRAStr::XsiTypeAttr)) != word))
        OVRA_INTERNAL_ERROR("TypeTransformation::CreateTypeTransformation");
    std::vector<BRNIDOM_Element> children;
    BRN_GUARDED(VOSKUtils::GetChildElementsByTagName(element, Word(OVRAStr::FormatTypeProperty), children, 0));
    if (children.size() < 2) FormattingService::ThrowMalformedRulesDocException(element);
    std::vector<FormatType> precedence;
    for (const BRNIDOM_Element& child : children)
        BRN_GUARDED(precedence.push_back(FormattingService::DetermineFormatType(child)));
    return BRN_GUARDED(new TypeTransformation(precedence, service));
}

}  // namespace OVRAFormat
