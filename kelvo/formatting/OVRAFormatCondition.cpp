// Conditions of the format rules: their evaluation over the resolution state of their
// service, and the reading of condition elements of the rules document. The kinds that
// look at the property being resolved need one (a broken invariant otherwise); the value
// condition looks at its own property and works with any number of operands.
#include "formatting/OVRAFormatCondition.h"

#include <limits>

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "formatting/OVRAFormatService.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace OVRAFormat {

namespace {
const I18NString& Word(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The "condition" children of a composite condition, made in order; none, or for a
//! condition of `exactlyOne` operand another number, is malformed.
std::vector<BRNSmartPointer<Condition>> ReadOperands(const BRNIDOM_Element& element, FormattingService* service,
                                                     bool exactlyOne) {
    std::vector<BRNIDOM_Element> children;
    BRN_GUARDED(VOSKUtils::GetChildElementsByTagName(element, Word(OVRAStr::ConditionElement), children, 0));
    // An empty operand list must not get past this point: AndCondition would then be met by
    // everything and OrCondition by nothing, and the caller for a "not" takes front() of the
    // result.
    if (children.empty() || (exactlyOne && children.size() != 1))
        FormattingService::ThrowMalformedRulesDocException(element);
    std::vector<BRNSmartPointer<Condition>> operands;
    for (const BRNIDOM_Element& child : children) {
        // Calls back into CreateCondition, which calls this function again for composite kinds, so
        // conditions nest to the depth of the document. A malformed descendant throws from here
        // and the whole composite is given up.
        BRNSmartPointer<Condition> operand = Condition::CreateCondition(child, service);
        if (!operand) OVRA_INTERNAL_ERROR("Condition::CreateCondition");
        BRN_GUARDED(operands.push_back(operand));
    }
    return operands;
}

//! A decimal operand index from 0; anything else (also no text) is malformed.
uint32_t ReadOperandIndex(const BRNIDOM_Element& element) {
    const I18NString text = element.getAttribute(Word(OVRAStr::OperandIndexAttr));
    bool ok = false;
    // Empty text skips the parser and leaves ok false, so it is rejected below just like
    // unreadable text. "0" gives the first operand, while "-1" parses but fails the sign test,
    // which also keeps the cast to unsigned from turning it into a huge index.
    const int32_t index = text.empty() ? std::numeric_limits<int32_t>::min()
                                       : FormattingService::fs_numericFormat.toLong(text, ok);
    if (!ok || index < 0) FormattingService::ThrowMalformedRulesDocException(element);
    return static_cast<uint32_t>(index);
}
}  // namespace

// --- shared ------------------------------------------------------------------------------

bool Condition::StateHolds(OperandState state, const FormatPropertyValue* value) {
    // The states overlap: a value that exists but is empty satisfies both EMPTY and PRESENT,
    // whereas a null value satisfies NOT_PRESENT and never EMPTY. DONT_CARE accepts null as well,
    // so callers may pass the pointer unchecked.
    switch (state) {
        case NOT_PRESENT: return value == nullptr;
        case EMPTY: return value != nullptr && value->IsEmpty();
        case PRESENT: return value != nullptr;
        case DONT_CARE: return true;
    }
    return false;
}

// Reads the property and the operands from the service on every call, so one condition object can
// be evaluated again for each property being resolved. The operand index is not checked here;
// callers first ask the service whether the expression is unary or binary. A null result means the
// operand's set has no value for the property, which is an ordinary case.
BRNSmartPointer<FormatPropertyValue> Condition::CurrentValueOf(size_t operand, const char* operation) const {
    const BRNSmartPointer<FormatPropertyDefinition>& current = m_service->GetCurrentProperty();
    if (!current) OVRA_INTERNAL_ERROR(operation);
    return m_service->GetOperands()[operand].GetPropertyValue(current->GetName());
}

BinaryCondition::~BinaryCondition() = default;

// --- evaluation --------------------------------------------------------------------------

int32_t UnaryCondition::IsMet() const {
    // The number of operands is tested before the state, so even DONT_CARE is not met when the
    // expression is not unary.
    if (!m_service->IsUnaryExpression()) return 0;
    return StateHolds(m_state, CurrentValueOf(0, "UnaryCondition::IsMet").get()) ? 1 : 0;
}

int32_t BinaryPatternCondition::IsMet() const {
    if (!m_service->IsBinaryExpression()) return 0;
    const char* operation = "BinaryPatternCondition::IsMet";
    // The pattern is ordered: with PRESENT on the left and NOT_PRESENT on the right it is met when
    // just the first operand has the current property, and not when just the second has it.
    return StateHolds(m_left, CurrentValueOf(0, operation).get()) &&
                   StateHolds(m_right, CurrentValueOf(1, operation).get())
               ? 1
               : 0;
}

int32_t BinaryComparisonCondition::IsMet() const {
    if (!m_service->IsBinaryExpression()) return 0;
    const char* operation = "BinaryComparisonCondition::IsMet";
    BRNSmartPointer<FormatPropertyValue> left = CurrentValueOf(0, operation);
    BRNSmartPointer<FormatPropertyValue> right = CurrentValueOf(1, operation);
    // A missing value on either side leaves every comparator unmet, NOT_EQUAL included: a value
    // against no value does not count as different.
    if (!left || !right) return 0;
    switch (m_comparator) {
        case NOT_EQUAL: return *left == *right ? 0 : 1;
        case LESS_THAN: return *left < *right ? 1 : 0;
        case EQUAL: return *left == *right ? 1 : 0;
        // The operands are swapped so that the value types need to supply only == and <.
        case GREATER_THAN: return *right < *left ? 1 : 0;
    }
    return 0;
}

int32_t ValueCondition::IsMet() const {
    const std::vector<FormatPropertyValueList>& operands = m_service->GetOperands();
    // An index past the last operand is an ordinary miss, not an error: a condition on index 1 is
    // simply unmet when the operation has one operand.
    if (m_operandIndex >= operands.size()) return 0;
    BRNSmartPointer<FormatPropertyValue> value = operands[m_operandIndex].GetPropertyValue(m_propertyName);
    if (!value) return 0;
    // CreateCondition has already refused names the service does not know, so a missing definition
    // here means a broken invariant rather than a malformed document.
    BRNSmartPointer<FormatPropertyDefinition> definition = m_service->GetProperty(m_propertyName);
    if (!definition) OVRA_INTERNAL_ERROR("ValueCondition::IsMet");
    // Read only now: a text the property's kind cannot read is noticed when evaluated.
    BRNSmartPointer<FormatPropertyValue> expected = definition->CreatePropertyValue(m_value);
    if (!expected) OVRA_INTERNAL_ERROR("ValueCondition::IsMet");
    return *value == *expected ? 1 : 0;
}

// Stops at the first unmet operand, so the ones after it are not evaluated. An operand placed
// later can therefore rely on an earlier one to keep it from running, and reordering them may
// bring up errors that were skipped before.
int32_t AndCondition::IsMet() const {
    for (const BRNSmartPointer<Condition>& operand : m_operands)
        if (!operand->IsMet()) return 0;
    return 1;
}

// Stops at the first operand that is met; later ones are then not evaluated, with the same
// dependence on document order as in AndCondition.
int32_t OrCondition::IsMet() const {
    for (const BRNSmartPointer<Condition>& operand : m_operands)
        if (operand->IsMet()) return 1;
    return 0;
}

// Also inverts the "does not apply" answer: a unary condition gives 0 for a binary expression, so
// its negation is met there, whatever the operand's state.
int32_t NotCondition::IsMet() const { return m_operand->IsMet() ? 0 : 1; }

// --- reading -----------------------------------------------------------------------------

Condition::OperandState Condition::DetermineOperandState(const I18NString& word, const BRNIDOM_Element& element) {
    static constexpr std::pair<uint32_t, OperandState> WORDS[] = {{OVRAStr::NotPresentWord, NOT_PRESENT},
                                                                  {OVRAStr::EmptyWord, EMPTY},
                                                                  {OVRAStr::PresentWord, PRESENT},
                                                                  {OVRAStr::DontCareWord, DONT_CARE}};
    for (const auto& [id, state] : WORDS)
        if (word == Word(id)) return state;
    // No return follows, so this function relies on the throw never coming back. The same holds at
    // the end of CreateCondition.
    FormattingService::ThrowMalformedRulesDocException(element);
}

BRNSmartPointer<Condition> Condition::CreateCondition(const BRNIDOM_Element& element, FormattingService* service) {
    const I18NString kind = element.getAttribute(Word(OVRAStr::XsiTypeAttr));
    // Reads one state attribute of this element; a word outside the four known ones throws before
    // any condition is created.
    auto state = [&](uint32_t attribute) { return DetermineOperandState(element.getAttribute(Word(attribute)), element); };

    // The element's name makes a unary condition whatever its kind says.
    if (element.getTagName() == Word(OVRAStr::UnaryConditionWord) || kind == Word(OVRAStr::UnaryConditionWord)) {
        const OperandState operandState = state(OVRAStr::OperandStateAttr);
        return BRN_GUARDED(new UnaryCondition(operandState, service));
    }
    if (kind == Word(OVRAStr::BinaryPatternConditionWord)) {
        const OperandState left = state(OVRAStr::LeftHandSideAttr);
        const OperandState right = state(OVRAStr::RightHandSideAttr);
        return BRN_GUARDED(new BinaryPatternCondition(left, right, service));
    }
    if (kind == Word(OVRAStr::BinaryComparisonConditionWord)) {
        static constexpr std::pair<uint32_t, BinaryComparisonCondition::BinaryComparator> WORDS[] = {
            {OVRAStr::NotEqualWord, BinaryComparisonCondition::NOT_EQUAL},
            {OVRAStr::EqualWord, BinaryComparisonCondition::EQUAL},
            {OVRAStr::LessThanWord, BinaryComparisonCondition::LESS_THAN},
            {OVRAStr::GreaterThanWord, BinaryComparisonCondition::GREATER_THAN}};
        const I18NString word = element.getAttribute(Word(OVRAStr::ComparisonAttr));
        for (const auto& entry : WORDS)
            if (word == Word(entry.first)) return BRN_GUARDED(new BinaryComparisonCondition(entry.second, service));
        FormattingService::ThrowMalformedRulesDocException(element);
    }
    if (kind == Word(OVRAStr::ValueConditionWord)) {
        const uint32_t index = ReadOperandIndex(element);
        const I18NString property = element.getAttribute(Word(OVRAStr::RulePropertyNameAttr));
        // The service must already know its properties when conditions are read, since a name it
        // cannot find makes the element malformed. ValueCondition::IsMet depends on this check.
        if (!service->GetProperty(property)) FormattingService::ThrowMalformedRulesDocException(element);
        const I18NString value = element.getAttribute(Word(OVRAStr::ConditionValueAttr));
        return BRN_GUARDED(new ValueCondition(index, property, value, service));
    }
    if (kind == Word(OVRAStr::AndConditionWord)) {
        const std::vector<BRNSmartPointer<Condition>> operands = ReadOperands(element, service, false);
        return BRN_GUARDED(new AndCondition(operands, service));
    }
    if (kind == Word(OVRAStr::OrConditionWord)) {
        const std::vector<BRNSmartPointer<Condition>> operands = ReadOperands(element, service, false);
        return BRN_GUARDED(new OrCondition(operands, service));
    }
    if (kind == Word(OVRAStr::NotConditionWord)) {
        // Passing true makes ReadOperands insist on exactly one child, which is what makes front()
        // valid below and keeps further children from being dropped silently.
        const std::vector<BRNSmartPointer<Condition>> operands = ReadOperands(element, service, true);
        return BRN_GUARDED(new NotCondition(operands.front(), service));
    }
    // An unknown or missing kind is refused rather than skipped, so a rule cannot lose a condition
    // and apply more widely than written.
    FormattingService::ThrowMalformedRulesDocException(element);
}

}  // namespace OVRAFormat
