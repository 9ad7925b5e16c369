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
    // The current property is null once ResolveProperties has finished its walk, so the pointer is
    // tested before the name is compared.
    const BRNSmartPointer<FormatPropertyDefinition>& current = service.GetCurrentProperty();
    return current && current->GetName() == name;
}
}  // namespace

// A transformation that settles some other property answers 0, so the list carries on past it. The
// walk stops at the first one that settles the current property, and nothing after that one runs.
int32_t ApplyTransformations(const TransformationList& list) {
    for (const BRNSmartPointer<Transformation>& transformation : list)
        if (int32_t decided = transformation->Apply()) return decided;
    return 0;
}

// --- unary and binary --------------------------------------------------------------------

int32_t Transformation::Decide(const Condition& condition, const I18NString& targetName, Decision decision,
                               bool binary, const char* operation) {
    // The target is looked up before the condition is tested, so a target name without a
    // definition raises the internal error even when the condition would not hold.
    const BRNSmartPointer<FormatPropertyDefinition> target =
        targetName.empty() ? m_service->GetCurrentProperty() : m_service->GetProperty(targetName);
    if (!target) OVRA_INTERNAL_ERROR(operation);
    // Nothing has been stored or marked yet, so a condition that fails leaves the property open
    // for the next transformation or the next layer.
    if (!condition.IsMet()) return 0;

    const I18NString& name = target->GetName();
    const BRNSmartPointer<FormatPropertyValue> first = m_service->GetOperandProperties().GetPropertyValue(name);
    // For a unary decision this stays null, and the unary table holds no decision that reads it.
    const BRNSmartPointer<FormatPropertyValue> second =
        binary ? m_service->GetRightHandProperties().GetPropertyValue(name) : BRNSmartPointer<FormatPropertyValue>();
    FormatPropertyValueList& result = m_service->GetResultProperties();
    // A decision that warns still decides the property: it stays out of the result.
    const auto copy = [&](const BRNSmartPointer<FormatPropertyValue>& value, const char* operand) {
        if (value)
            result.AddPropertyValue(value);
        else
            m_service->LogEvent({"WARNING: The property '%1' is not defined for %2.  Cannot copy its value into the result.",
                                 {name, operand}});
    };
    // The switch only fills the result. Every branch that breaks goes on to the shared marking
    // below, whether or not it stored a value.
    switch (decision) {
        // Storing nothing is itself a decision: the property is still marked as resolved, so the
        // default layer does not get to fill it in.
        case Decision::LEAVE_OUT:
            break;
        case Decision::EMPTY:
            result.AddPropertyValue(target->CreateEmptyValue());
            break;
        case Decision::DEFAULT:
            result.AddPropertyValue(target->CreateDefaultValue());
            break;
        case Decision::TRUE_VALUE:
        case Decision::FALSE_VALUE:
            if (target->GetPropertyType() == BOOLEAN_VALUE)
                result.AddPropertyValue(
                    m_service->CreateBooleanPropertyValue(name, decision == Decision::TRUE_VALUE ? 1 : 0));
            else
                m_service->LogEvent(
                    {"WARNING: The property '%1' is not a boolean value.  Cannot assign the values true or false.",
                     {name}});
            break;
        case Decision::FIRST:
            copy(first, binary ? "the left hand operand" : "the operand");
            break;
        case Decision::SECOND:
            copy(second, "the right hand operand");
            break;
        case Decision::MINIMUM:
        case Decision::MAXIMUM:
            // A value missing on one side does not count as smallest or largest: the side that has
            // one supplies both the minimum and the maximum. Only when both are missing is nothing
            // stored.
            if (!first && !second) {
                m_service->LogEvent(
                    {"WARNING: The property '%1' is not defined for either operand operand.  Cannot set a %2 value to "
                     "the result.",
                     {name, decision == Decision::MINIMUM ? "minimum" : "maximum"}});
            } else if (!first || !second) {
                result.AddPropertyValue(first ? first : second);
            } else {
                // Equal values keep the left operand's for the minimum, the right one's for the maximum.
                const bool rightIsLess = *second < *first;
                // With left 2 and right 5, rightIsLess is false: the minimum compares true ==
                // false and takes the left 2, the maximum compares false == false and takes the
                // right 5. With left 5 and right 2 both comparisons flip, giving 2 and 5 again.
                result.AddPropertyValue((decision == Decision::MINIMUM) == rightIsLess ? second : first);
            }
            break;
        // Reached when the result state lies outside the caller's table, since DecisionOf maps
        // such a state to UNKNOWN.
        case Decision::UNKNOWN:
            OVRA_INTERNAL_ERROR(operation);
    }

    m_service->MarkPropertyAsResolved(name);
    // Deciding the format type also settles which other properties still make sense, so the list
    // to process is narrowed at once. If no type was stored, as with LEAVE_OUT, the answer is 0
    // and ResolveFormatType can still turn to the type transformations.
    if (name == Word(OVRAStr::FormatTypeProperty)) {
        const BRNSmartPointer<FormatPropertyValue> type = result.GetPropertyValue(name);
        if (!type) return 0;
        m_service->RemoveInvalidPropertiesToProcess(
            FormattingService::DetermineFormatType(type->GetStringValue(), BRNIDOM_Element()));
    }
    // A rule in property A's list that targets B stores and marks B but answers 0, so A's list
    // goes on until something decides A itself.
    return IsCurrent(*m_service, name) ? 1 : 0;
}

int32_t UnaryTransformation::Apply() {
    // The position in the table is the numeric value of UnaryTransformationResult, so the two must
    // keep the same order; state 3 gives DEFAULT here.
    static constexpr Decision DECISIONS[] = {Decision::LEAVE_OUT, Decision::EMPTY,      Decision::FIRST,
                                             Decision::DEFAULT,   Decision::TRUE_VALUE, Decision::FALSE_VALUE};
    return Decide(*m_condition, m_targetName, DecisionOf(m_result, DECISIONS), false, "UnaryTransformation::Apply");
}

int32_t BinaryTransformation::Apply() {
    // Indexed by BinaryTransformationResult, whose numbering differs from the unary one: state 3
    // is SECOND here and DEFAULT is state 6. A new state needs its entry at the matching index.
    static constexpr Decision DECISIONS[] = {Decision::LEAVE_OUT, Decision::EMPTY,      Decision::FIRST,
                                             Decision::SECOND,    Decision::MINIMUM,    Decision::MAXIMUM,
                                             Decision::DEFAULT,   Decision::TRUE_VALUE, Decision::FALSE_VALUE};
    return Decide(*m_condition, m_targetName, DecisionOf(m_result, DECISIONS), true, "BinaryTransformation::Apply");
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
    // The loop runs to the end so that a repeated type takes its last place: in the list A, B, A,
    // type A is at 2 and B at 1. An absent type shares position 0 with the first entry.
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
    // ResolveFormatType makes "formatType" the current property before it applies the type
    // transformations, so a choice made there answers 1.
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
    // Each pair carries a pointer to its local type, so the loop writes leftType and rightType
    // although the pairs are temporaries.
    for (auto [value, type] : {std::pair{left.get(), &leftType}, std::pair{right.get(), &rightType}}) {
        if (!value) continue;
        *type = typeOf(*value);
        // One unknown type gives up the whole choice, even if the other operand's type is valid,
        // and nothing is stored or marked.
        if (*type == NO_FORMAT) {
            m_service->LogEvent({"ERROR: Unknown format type '%1'.", {value->GetStringValue()}});
            return 0;
        }
    }
    if (!left && !right) return 0;
    if (!left) return Choose(right, rightType);
    if (!right || leftType == rightType) return Choose(left, leftType);
    // The right type must rank strictly higher to win: left at 1 and right at 3 takes the right.
    // Different types can tie at 0, when both are absent from the list or one is absent and the
    // other is first, and then the left is kept.
    return Position(rightType) > Position(leftType) ? Choose(right, rightType) : Choose(left, leftType);
}

BRNSmartPointer<TypeTransformation> TypeTransformation::CreateTypeTransformation(const BRNIDOM_Element& element,
                                                                                 FormattingService* service) {
    // The element qualifies either by its tag name or by its xsi type attribute.
    const I18NString& word = Word(OVRAStr::TypeTransformationWord);
    if (element.isNull() || (element.getTagName() != word && element.getAttribute(Word(OVRAStr::XsiTypeAttr)) != word))
        OVRA_INTERNAL_ERROR("TypeTransformation::CreateTypeTransformation");
    std::vector<BRNIDOM_Element> children;
    BRN_GUARDED(VOSKUtils::GetChildElementsByTagName(element, Word(OVRAStr::FormatTypeProperty), children, 0));
    // A precedence needs at least two types to rank, so a shorter list is rejected as a malformed
    // rules document.
    if (children.size() < 2) FormattingService::ThrowMalformedRulesDocException(element);
    // Position in this vector is the rank, so the children's order must be preserved; duplicates
    // are kept, and Position uses the last one.
    std::vector<FormatType> precedence;
    for (const BRNIDOM_Element& child : children)
        BRN_GUARDED(precedence.push_back(FormattingService::DetermineFormatType(child)));
    return BRN_GUARDED(new TypeTransformation(precedence, service));
}

}  // namespace OVRAFormat
