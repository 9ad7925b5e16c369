// The loading of a formatting service's rules: reads a parsed rules document, layer by
// layer, into property definitions, transformation lists, the global type transformation
// and expressions, and turns the host exceptions of a malformed document into one log
// line, so that a data source whose rules do not load can fall back to the built-in ones.
// Lists hold what a reader has made before it fails; the service then stays not loaded.
#include <utility>
#include <vector>

#include "dom/BRNIDOM.h"
#include "formatting/OVRAFormatService.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace OVRAFormat {

namespace {

const I18NString& Word(uint32_t id) { return VOSKI18Nres::getString(id); }

uint32_t Crc(const I18NString& text) { return VOSKUtils::GetStringCrc(text); }

//! The direct children of `element` with the name of string-table id `nameId`, in order.
std::vector<BRNIDOM_Element> Children(const BRNIDOM_Node& element, uint32_t nameId) {
    std::vector<BRNIDOM_Element> children;
    BRN_GUARDED(VOSKUtils::GetChildElementsByTagName(element, Word(nameId), children, 0));
    return children;
}

//! The one layer element of that name under the root; none or several make the whole
//! document malformed.
BRNIDOM_Element OnlyLayer(const BRNIDOM_Element& root, uint32_t nameId, const BRNIDOM_Document& document) {
    std::vector<BRNIDOM_Element> layers = Children(root, nameId);
    if (layers.size() != 1) FormattingService::ThrowMalformedRulesDocException(document);
    return layers.front();
}

//! The first element of that name below `element`, required: none makes `element` malformed.
BRNIDOM_Element RequiredBelow(const BRNIDOM_Element& element, uint32_t nameId) {
    BRNIDOM_Element found = BRNIDOM_Helper::findFirstElement(element, Word(nameId));
    if (found.isNull()) FormattingService::ThrowMalformedRulesDocException(element);
    return found;
}

//! The result states of one transformation kind with their words, in the order compared.
template <class State, size_t N>
using StateWords = std::pair<uint32_t, State>[N];

constexpr StateWords<UnaryTransformation::UnaryTransformationResult, 6> UNARY_STATES = {
    {OVRAStr::NotPresentWord, UnaryTransformation::NOT_PRESENT},
    {OVRAStr::EmptyWord, UnaryTransformation::EMPTY},
    {OVRAStr::OperandValueWord, UnaryTransformation::OPERAND_VALUE},
    {OVRAStr::DefaultWord, UnaryTransformation::DEFAULT},
    {OVRAStr::TrueStateWord, UnaryTransformation::TRUE_VALUE},
    {OVRAStr::FalseStateWord, UnaryTransformation::FALSE_VALUE}};

constexpr StateWords<BinaryTransformation::BinaryTransformationResult, 9> BINARY_STATES = {
    {OVRAStr::NotPresentWord, BinaryTransformation::NOT_PRESENT},
    {OVRAStr::EmptyWord, BinaryTransformation::EMPTY},
    {OVRAStr::LeftWord, BinaryTransformation::LEFT},
    {OVRAStr::RightWord, BinaryTransformation::RIGHT},
    {OVRAStr::MinWord, BinaryTransformation::MINIMUM},
    {OVRAStr::MaxWord, BinaryTransformation::MAXIMUM},
    {OVRAStr::DefaultWord, BinaryTransformation::DEFAULT},
    {OVRAStr::TrueStateWord, BinaryTransformation::TRUE_VALUE},
    {OVRAStr::FalseStateWord, BinaryTransformation::FALSE_VALUE}};

//! Reads a unary or binary transformation: its condition (the first element of
//! `conditionId` below it), the state of its result and the property the result names.
template <class Kind, class State, size_t N>
BRNSmartPointer<Transformation> CreateConditional(const BRNIDOM_Element& transformation, uint32_t conditionId,
                                                  const StateWords<State, N>& states, FormattingService* service) {
    BRNSmartPointer<Condition> condition =
        Condition::CreateCondition(RequiredBelow(transformation, conditionId), service);
    if (!condition) OVRA_INTERNAL_ERROR("FormattingService::CreateTransformations");

    const BRNIDOM_Element result = RequiredBelow(transformation, OVRAStr::ResultElement);
    const I18NString stateWord = result.getAttribute(Word(OVRAStr::StateAttr));
    const std::pair<uint32_t, State>* state = nullptr;
    for (const auto& candidate : states) {
        if (stateWord == Word(candidate.first)) {
            state = &candidate;
            break;
        }
    }
    if (!state) FormattingService::ThrowMalformedRulesDocException(result);

    const I18NString target = result.getAttribute(Word(OVRAStr::RulePropertyNameAttr));
    if (!target.empty() && !service->GetProperty(target)) FormattingService::ThrowMalformedRulesDocException(result);
    return BRN_GUARDED(new Kind(condition, state->second, target, service));
}

}  // namespace

int32_t FormattingService::LoadFormatRules(const BRNIDOM_Document& document) {
    BRNThreadGuard guard(m_criticalSection);
    if (m_loaded) return 0;
    try {
        const BRNIDOM_Element root = BRNIDOM_Helper::findFirstElement(document, Word(OVRAStr::RulesRootElement));
        if (root.isNull()) ThrowMalformedRulesDocException(document);

        // Every definition exists before any transformation, condition or result names one.
        const BRNIDOM_Element propertyLayer = OnlyLayer(root, OVRAStr::PropertyLayerElement, document);
        const std::vector<BRNIDOM_Element> properties = Children(propertyLayer, OVRAStr::PropertyElement);
        for (const BRNIDOM_Element& property : properties) {
            BRNSmartPointer<FormatPropertyDefinition> definition = FormatPropertyDefinition::CreateFormatProperty(property);
            if (!definition) OVRA_INTERNAL_ERROR("FormattingService::LoadFormatRules");
            AddProperty(definition);
        }
        for (const BRNIDOM_Element& property : properties) {
            const I18NString name = property.getAttribute(Word(OVRAStr::RuleNameAttr));
            TransformationList list;
            CreateTransformations(property, list, name, nullptr);
            BRN_GUARDED(m_propertyLists.insert_or_assign(Crc(name), std::move(list)));
        }

        CreateTransformations(OnlyLayer(root, OVRAStr::DefaultLayerElement, document), m_defaultLayer);

        const BRNIDOM_Element typeLayer = OnlyLayer(root, OVRAStr::TypeLayerElement, document);
        const BRNIDOM_Element typeTransformation =
            BRNIDOM_Helper::findFirstElement(typeLayer, Word(OVRAStr::TypeTransformationWord));
        if (typeTransformation.isNull()) OVRA_INTERNAL_ERROR("FormattingService::LoadFormatRules");
        m_typeTransformation = TypeTransformation::CreateTypeTransformation(typeTransformation, this);

        CreateExpressions(OnlyLayer(root, OVRAStr::ExpressionLayerElement, document));
    } catch (HXException& e) {
        // A problem line of the formatting log, like every other, starts with its severity.
        LogEvent({"ERROR: %1", {ExceptionToString(e)}});
        return 0;
    }
    m_loaded = 1;  // success is the bootstrap's to report: it knows where the rules came from
    return 1;
}

int32_t FormattingService::CreateTransformations(const BRNIDOM_Element& element, TransformationList& list) {
    return CreateTransformations(element, list, Word(OVRAStr::EmptyText), nullptr);
}

int32_t FormattingService::CreateTransformations(const BRNIDOM_Element& element, TransformationList& list,
                                                 const I18NString& propertyName, const Expression* expression) {
    for (const BRNIDOM_Element& child : Children(element, OVRAStr::TransformationElement)) {
        BRNSmartPointer<Transformation> transformation = CreateTransformation(child, propertyName);
        if (child.getAttribute(Word(OVRAStr::AlwaysApplyAttr)) != Word(OVRAStr::TrueText)) {
            BRN_GUARDED(list.push_back(transformation));
            continue;
        }
        // Always-apply lists are kept by property, so only a defined property can have one.
        if (propertyName.empty() || !GetProperty(propertyName)) ThrowMalformedRulesDocException(child);
        PropertyListMap& lists =
            expression ? BRN_GUARDED(m_expressionAlwaysApplyLists[Crc(expression->GetMdxKeyword())]) : m_alwaysApplyLists;
        BRN_GUARDED(lists[Crc(propertyName)].push_back(transformation));
    }
    return 1;
}

BRNSmartPointer<Transformation> FormattingService::CreateTransformation(const BRNIDOM_Element& element,
                                                                        const I18NString& propertyName) {
    const I18NString kind = element.getAttribute(Word(OVRAStr::XsiTypeAttr));
    if (kind == Word(OVRAStr::UnaryTransformationWord))
        return CreateConditional<UnaryTransformation>(element, OVRAStr::UnaryConditionWord, UNARY_STATES, this);
    if (kind == Word(OVRAStr::BinaryTransformationWord))
        return CreateConditional<BinaryTransformation>(element, OVRAStr::BinaryConditionElement, BINARY_STATES, this);
    if (kind == Word(OVRAStr::TypeTransformationWord))
        return TypeTransformation::CreateTypeTransformation(element, this);
    if (kind != Word(OVRAStr::CaseTransformationWord)) ThrowMalformedRulesDocException(element);

    const std::vector<BRNIDOM_Element> caseElements = Children(element, OVRAStr::CaseElement);
    if (caseElements.empty()) ThrowMalformedRulesDocException(element);
    std::vector<BRNSmartPointer<Case>> cases;
    for (const BRNIDOM_Element& caseElement : caseElements) {
        BRNSmartPointer<Condition> condition =
            Condition::CreateCondition(RequiredBelow(caseElement, OVRAStr::ConditionElement), this);
        if (!condition) OVRA_INTERNAL_ERROR("FormattingService::CreateTransformations");
        // A case's own always-apply transformations join the property layer's lists,
        // even inside an expression.
        TransformationList list;
        CreateTransformations(caseElement, list, propertyName, nullptr);
        BRN_GUARDED(cases.push_back(BRNSmartPointer<Case>(new Case(condition, list))));
    }
    return BRN_GUARDED(new CaseTransformation(cases, this));
}

int32_t FormattingService::CreateExpressions(const BRNIDOM_Element& layer) {
    for (const BRNIDOM_Element& element : Children(layer, OVRAStr::ExpressionElement)) {
        const I18NString name = element.getAttribute(Word(OVRAStr::RuleNameAttr));
        const I18NString keyword = element.getAttribute(Word(OVRAStr::MdxKeywordAttr));
        if (name.empty() || keyword.empty()) ThrowMalformedRulesDocException(element);

        BRNSmartPointer<TypeTransformation> typeTransformation;
        const BRNIDOM_Element typeElement =
            BRNIDOM_Helper::findFirstElement(element, Word(OVRAStr::TypeTransformationWord));
        if (!typeElement.isNull()) typeTransformation = TypeTransformation::CreateTypeTransformation(typeElement, this);
        BRNSmartPointer<Expression> expression = BRN_GUARDED(new Expression(name, keyword, typeTransformation));
        BRN_GUARDED(m_expressions.insert_or_assign(Crc(keyword), expression));

        PropertyListMap lists;
        for (const BRNIDOM_Element& property : Children(element, OVRAStr::PropertyElement)) {
            const I18NString propertyName = property.getAttribute(Word(OVRAStr::RuleNameAttr));
            if (propertyName.empty()) ThrowMalformedRulesDocException(property);
            TransformationList list;
            CreateTransformations(property, list, propertyName, expression.get());
            BRN_GUARDED(lists.insert_or_assign(Crc(propertyName), std::move(list)));
        }
        // By name, not keyword: a later expression of the same name replaces these lists.
        BRN_GUARDED(m_expressionPropertyLists.insert_or_assign(Crc(name), std::move(lists)));
    }
    return 1;
}

LogText FormattingService::ExceptionToString(const HXException& exception) const {
    const LogText element = LogText::WrittenXml(
        exception.GetDOM().isNull() ? I18NString() : BRN_GUARDED(BRNIDOM_Helper::toText(exception.GetDOM())));
    if (exception.getErrorCode() != OVRAMsg::MALFORMED_RULES_CODE)
        return {"%1%2", {exception.getMessageText(), element}};
    // Raised without knowing the file; the log names it.
    const HXException named = HXException::CreateException(OVRAMsg::MALFORMED_RULES_CODE, OVRAMsg::CATALOGUE,
                                                           OVRAMsg::MalformedRulesMsg, m_rulesFile);
    return {"%1%2", {named.getMessageText(), element}};
}

}  // namespace OVRAFormat
