// The resolution of a computed value's format: the operand sets' properties are collected,
// the always-apply rules of the value's expression and of the property layer run, the
// format type is chosen, and every remaining property is decided by the expression's
// list, the property layer's list or the default layer, in that order.
//
// Every resolution of every data source runs under the one lock of all services. It logs
// only through the service's own logger, never through the registry, so it takes no other
// toolkit lock while it holds this one.
#include <vector>

#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace OVRAFormat {

namespace {

const I18NString& Word(uint32_t id) { return VOSKI18Nres::getString(id); }

uint32_t Crc(const I18NString& text) { return VOSKUtils::GetStringCrc(text); }

constexpr const char* kOperation = "FormattingService::Resolve";

}  // namespace

BRNSmartPointer<FormatPropertyValueList> FormattingService::Resolve(
    const I18NString& keyword, const std::vector<FormatPropertyValueList>& operands, int32_t& resolved) {
    BRNThreadGuard guard(m_criticalSection);
    resolved = 0;
    const char* refusal = nullptr;
    if (!m_loaded)
        refusal = "WARNING: Format rules not loaded.  Cannot resolve the current expression";
    else if (keyword.empty())
        refusal = "WARNING: Format rules not loaded.  MDX keyword is empty.";
    else if (operands.empty())
        refusal = "WARNING: Format rules not loaded.  No operand properties to operate on.";
    if (refusal) {
        BeginResolution({});
        if (IsLoggerOn()) LogEvent(refusal);
        return m_result;
    }
    try {
        BeginResolution(operands);
        if (ResolveProperties(keyword)) resolved = 1;
    } catch (HXException& e) {
        // Broken rules fail this value's format only; the query goes on with what there is.
        if (IsLoggerOn()) {
            LogEvent("ERROR: An exception occured while resolving the expression.  Not all properties were resolved.");
            LogEvent(ExceptionToString(e));
        }
    }
    return m_result;
}

bool FormattingService::ResolveProperties(const I18NString& keyword) {
    const uint32_t keywordCrc = Crc(keyword);
    const Expression* expression = nullptr;
    const PropertyListMap* expressionLists = nullptr;
    if (const auto found = m_expressions.find(keywordCrc); found != m_expressions.end()) {
        expression = found->second.get();
        const auto lists = m_expressionPropertyLists.find(Crc(expression->GetExpressionName()));
        if (lists != m_expressionPropertyLists.end()) expressionLists = &lists->second;
    }

    // With three or more operands only the first contributes properties; conditions may
    // still read the others.
    CollectPropertiesToProcess(m_operands.front());
    if (m_operands.size() == 2) CollectPropertiesToProcess(m_operands[1]);

    if (expression) {
        const auto always = m_expressionAlwaysApplyLists.find(keywordCrc);
        if (always != m_expressionAlwaysApplyLists.end()) {
            for (const auto& entry : always->second) {
                m_currentProperty = GetProperty(entry.first);
                if (!m_currentProperty) OVRA_INTERNAL_ERROR(kOperation);
                ApplyTransformations(entry.second);
            }
        }
    }
    for (const auto& entry : m_alwaysApplyLists) {
        m_currentProperty = GetProperty(entry.first);
        if (!m_currentProperty) OVRA_INTERNAL_ERROR(kOperation);
        if (!m_result->HasPropertyValue(m_currentProperty->GetName())) ApplyTransformations(entry.second);
    }

    if (!ResolveFormatType(expression, expressionLists)) {
        m_result->Clear();
        return false;
    }

    // Each step decides the first property still to resolve, or drops it; transformations
    // may decide others on the way, so the walk starts again from the first each time.
    while (!m_toProcess.empty()) {
        const uint32_t crc = m_toProcess.begin()->first;
        m_currentProperty = m_toProcess.begin()->second;
        const I18NString name = m_currentProperty->GetName();
        if (!GetProperty(crc)) {
            if (IsLoggerOn())
                LogEvent({"WARNING: The property '%1' is not defined in the format rules file '%2'.",
                          {name, m_rulesFile}});
            m_toProcess.erase(crc);
            continue;
        }
        int32_t decided = 0;
        if (expressionLists) {
            const auto list = expressionLists->find(crc);
            if (list != expressionLists->end()) decided = ApplyTransformations(list->second);
        }
        if (!decided) {
            const auto list = m_propertyLists.find(crc);
            if (list != m_propertyLists.end()) decided = ApplyTransformations(list->second);
        }
        if (!decided) decided = ApplyTransformations(m_defaultLayer);
        if (!decided && IsLoggerOn())
            LogEvent({"WARNING: The property '%1' was not resolved and will not be included in the result.", {name}});
        // A list that decided has taken the property off already; a rule that claims a
        // property without doing so must still not make the walk endless.
        m_toProcess.erase(crc);
    }
    m_currentProperty = nullptr;
    return true;
}

void FormattingService::CollectPropertiesToProcess(const FormatPropertyValueList& operand) {
    for (const auto& entry : operand.GetList()) {
        if (BRNSmartPointer<FormatPropertyDefinition> definition = GetProperty(entry.first))
            AddPropertyToProcess(definition);
        else if (IsLoggerOn())
            LogEvent({"WARNING: Unrecognized property '%1' will not be included in the result.", {entry.first}});
    }
}

bool FormattingService::ResolveFormatType(const Expression* expression, const PropertyListMap* expressionLists) {
    const I18NString& formatType = Word(OVRAStr::FormatTypeProperty);
    if (m_result->HasPropertyValue(formatType)) return true;  // an always-apply rule set it
    m_currentProperty = GetProperty(formatType);
    if (!m_currentProperty) {
        if (IsLoggerOn()) LogEvent("ERROR: The formatType property is not defined in the rules. Cannot resolve expression");
        return false;
    }
    if (expressionLists) {
        const auto list = expressionLists->find(Crc(formatType));
        if (list != expressionLists->end() && ApplyTransformations(list->second)) {
            if (!m_result->HasPropertyValue(formatType)) OVRA_INTERNAL_ERROR(kOperation);
            RemoveInvalidPropertiesToProcess(m_result->GetFormatType());
            return true;
        }
    }
    // An expression's list that decides nothing leaves the choice to the type transformations.
    if (expression && expression->HasTypeTransformation() && expression->ApplyTypeTransformation()) return true;
    return m_typeTransformation && m_typeTransformation->Apply();
}

}  // namespace OVRAFormat
