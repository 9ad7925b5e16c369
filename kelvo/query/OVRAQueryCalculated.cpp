// The definitions of a request that live as long as the query: calculated members with
// their properties, named sets, and the default value of cells. The walk registers the
// calculated members and named sets before it compiles anything, so that every expression
// may refer to any of them, and compiles them once everything is registered; their code
// stays in the program for the life of the query. A definition that fails is reported and
// leaves the others as they are.
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWXMLUtil.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The attribute of a calculated-member property that holds its format text.
constexpr const char* PROPERTY_FORMAT_ATTR = "format";

//! The dimension of a calculated member's parent (a hierarchy or a member).
BRNSmartPointer<OVRADimension> ParentDimension(OVRAElement& parent) {
    return parent.GetType() == HIERARCHY_ELEMENT ? parent.HierarchyPtr()->Dimension() : parent.MemberPtr()->Dimension();
}

//! Whether a calculated member may be placed under the member `parent`: not on the lowest
//! level of a dimension other than the measures, nor under a measure below the top. A
//! parent-child hierarchy has no lowest level to hold it back. The member goes one level
//! below its parent, so the last level of the parent's own hierarchy refuses it too, also
//! when another hierarchy of the dimension goes deeper.
bool AcceptsCalculatedChild(OVRAMember& parent) {
    BRNSmartPointer<OVRAHierarchy> hierarchy = parent.Hierarchy();
    if (hierarchy->IsParentChild()) return true;
    BRNSmartPointer<OVRADimension> dimension = parent.Dimension();
    if (dimension->IsMeasure()) return parent.GetDepth() == 0;
    OVRALevel* level = parent.Level().get();
    const std::vector<BRNSmartPointer<OVRALevel>>& levels = hierarchy->GetLevelList();
    if (!levels.empty() && levels.back().get() == level) return false;
    return level != dimension->GetLowestLevel().get();
}

}  // namespace

bool OVRAQuery::ReadRequestInteger(const I18NString& text, const char* operationName, int32_t& value,
                                   const I18NNumericFormat* format) {
    value = 0;
    if (text.empty()) return true;
    bool ok = false;
    const int32_t read = (format ? *format : m_numericFormat).toLong(text, ok);
    if (!ok) {
        QueryError(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, operationName, text);
        return false;
    }
    value = read;
    return true;
}

// --- calculated members ------------------------------------------------------------------------

void OVRAQuery::CalculatedMember(const OVRAQueryElement& definition, WalkLists& lists) {
    static constexpr const char* OPERATION = "OVRAQuery::CalculatedMember";
    const BRNIDOM_Element& element = definition.element;
    int32_t solveOrder = 0;
    if (!ReadRequestInteger(element.getAttribute(Text(OVRAStr::SolveOrderAttr)), OPERATION, solveOrder)) return;

    std::vector<OVRAQueryElement> children;
    GetChildElements(element, children);
    if (children.empty()) OVRA_INTERNAL_ERROR(OPERATION);

    I18NString name;
    GetBaseName(children[0].element, name);
    if (name != Text(OVRAStr::CubeItemElement)) {
        QueryError(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, OPERATION, name);
        return;
    }
    I18NString kind, uniqueName;
    GetCIValues(children[0].element, kind, uniqueName);
    if (kind != Text(OVRAStr::BehaviourMemberKindWord) && kind != Text(OVRAStr::MemberKindWord)) {
        QueryError(OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE, OVRAMsg::UnexpectedMemberDefinitionMsg, OPERATION, kind);
        return;
    }

    I18NString parentName = uniqueName;
    I18NString memberName;
    long code = 0;
    unsigned long messageNumber = 0;
    if (!OVRACommon::ExtractLastComponent(parentName, memberName, &code, &messageNumber, 1)) {
        QueryError(code, messageNumber, OPERATION);
        return;
    }

    BRNSmartPointer<OVRAElement> parent;
    {
        OVRATimer::Scope timed(this, OVRATimer::PARSE_UNIQUE_NAME);
        m_cube->ParseUniqueName(parent, 22, parentName, 1, 0);
    }
    if (!parent || (parent->GetType() == MEMBER_ELEMENT && parent->MemberPtr()->IsCalculated())) {
        QueryError(OVRAMsg::CALCULATED_MEMBER_PARENT_CODE, OVRAMsg::CalculatedMemberParentMsg, OPERATION, memberName);
        return;
    }
    const ElementType parentType = parent->GetType();
    if (!IsMultiHierPerDimSupportOn() && (parentType == HIERARCHY_ELEMENT || parentType == MEMBER_ELEMENT) &&
        !HierarchyEncoded(parent)) {
        QueryError(OVRAMsg::HIERARCHY_CONFLICT_CODE, OVRAMsg::HierarchyConflictMsg, OPERATION,
                   ParentDimension(*parent)->GetName());
        return;
    }
    if (parentType == MEMBER_ELEMENT && !AcceptsCalculatedChild(*parent->MemberPtr())) {
        QueryError(OVRAMsg::CALCULATED_MEMBER_PARENT_LEVEL_CODE, OVRAMsg::CalculatedMemberParentLevelMsg, OPERATION,
                   memberName);
        return;
    }
    if (children.size() < 2) OVRA_INTERNAL_ERROR(OPERATION);

    BRNSmartPointer<OVRACalculatedMember> member(
        BRN_GUARDED(new OVRACalculatedMember(this, memberName, solveOrder, m_calcSerial, parent)));
    ++m_calcSerial;
    AddCalculatedMember(member, OVRAString(m_connection, uniqueName));
    member->SetTextId(m_connection->AddString(element.getAttribute(Text(OVRAStr::CalculatedMemberTextAttr))));
    const I18NString format = element.getAttribute(Text(OVRAStr::CalculatedMemberFormatAttr));
    if (!format.empty()) member->SetFormatPropertySetId(m_connection->GetMeasureFormatParser().ParseFormatXML(format));

    BRN_GUARDED(([&] {
        lists.members.push_back(member);
        lists.memberExpressions.push_back(children[1]);
        lists.memberDefinitions.push_back(definition);
    }()));
}

void OVRAQuery::EncodeCalculatedMember(OVRACalculatedMember& member, OVRAQueryElement& expression,
                                       const OVRAQueryElement& definition) {
    std::vector<OVRAQueryElement> children;
    GetChildElements(definition.element, children);
    if (children.empty()) OVRA_INTERNAL_ERROR("OVRAQuery::EncodeCalculatedMember");
    // Properties first: each has its own code, ending in a return, before the value's.
    for (size_t i = 2; i < children.size(); ++i) {
        I18NString name;
        GetBaseName(children[i].element, name);
        if (name != Text(OVRAStr::CalculatedMemberPropertyElement)) {
            QueryError(OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE, OVRAMsg::UnexpectedMemberDefinitionMsg,
                       "OVRAQuery::EncodeCalculatedMember", name);
            continue;
        }
        ElementPathScope path(*this, children[i]);
        CalculatedMemberProperty(member, children[i]);
    }

    StartMeasureCollection();
    m_encodingContext = 1;
    m_calcCompileFlag = 1;
    SetNonArithmeticMark(0);
    uint32_t status = 1;
    OVRAQueryDimFlag flags(this);
    const uint64_t start = EncodeValue(expression, 0, status, flags, 1);

    member.SetReferencesCalculatedFlag(static_cast<int>(GetNonArithmeticMark()));
    if (m_calcCompileFlag == 2) member.SetExcludedFlag(1);
    m_calcCompileFlag = 0;
    AddCode(OP_return);
    member.FinalizeConstruction(m_currencyCodeId, m_unitOfMeasureId, start);
    LogCode(Text(OVRAStr::CalculatedMemberElement), member.Name(), start);
}

void OVRAQuery::CalculatedMemberProperty(OVRACalculatedMember& member, const OVRAQueryElement& property) {
    static constexpr const char* OPERATION = "OVRAQuery::CalculatedMemberProperty";
    I18NString propertyName;
    I18NString format = Text(OVRAStr::EmptyText);
    OVRAQueryElement value;
    bool hasValue = false;
    std::vector<OVRAQueryElement> children;
    GetChildElements(property.element, children);
    for (OVRAQueryElement& child : children) {
        I18NString name;
        GetBaseName(child.element, name);
        if (name == Text(OVRAStr::CubeItemElement)) {
            I18NString kind;
            GetCIValues(child.element, kind, propertyName);
            format = child.element.getAttribute(PROPERTY_FORMAT_ATTR);
        } else if (name == Text(OVRAStr::ApplyElement) || name == Text(OVRAStr::ConstantElement)) {
            value = child;
            hasValue = true;
        } else {
            QueryError(OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE, OVRAMsg::UnexpectedMemberDefinitionMsg, OPERATION,
                       name);
        }
    }
    // Without a value there is nothing to compile and no code to point the property at.
    if (!hasValue) {
        QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, OPERATION, HXWXMLUtil::GetName(property.element), 0);
        return;
    }

    m_encodingContext = 1;
    uint32_t status = 1;
    OVRAQueryDimFlag flags(this);
    const uint64_t start = EncodeValue(value, 0, status, flags, 0);
    AddCode(OP_return);
    LogCode(Text(OVRAStr::CalculatedMemberPropertyElement), propertyName, start);

    OVRAProperty* found = m_connection->ParsePropertyName(propertyName, 0);
    if (!found) return;
    if (static_cast<int32_t>(found->GetDataType()) == PROPERTY_ID_MEMBER_CAPTION) member.SetCaptionFormat(format);
    member.AddPropertyCode(found, start);
}

// --- named sets ---------------------------------------------------------------------------------

void OVRAQuery::NamedSetDefinition(const OVRAQueryElement& definition, WalkLists& lists) {
    const I18NString setName = definition.element.getAttribute(Text(OVRAStr::NameAttr));
    std::vector<OVRAQueryElement> children;
    GetChildElements(definition.element, children);
    for (const OVRAQueryElement& child : children) {
        I18NString name;
        GetBaseName(child.element, name);
        if (name != Text(OVRAStr::ApplyElement)) {
            QueryError(OVRAMsg::UNEXPECTED_DEFINITION_CHILD_CODE, OVRAMsg::UnexpectedDefinitionChildMsg,
                       "OVRAQuery::NamedSetDefinition", name);
            continue;
        }
        // A repeated name is reported, and the set still made: references find the first.
        if (lists.namedSetNames.count(setName))
            QueryError(OVRAMsg::DUPLICATE_NAMED_SET_CODE, OVRAMsg::DuplicateNamedSetMsg,
                       "OVRAQuery::NamedSetDefinition", setName);
        const uint32_t index = AddNamedSetRecord(setName, name, 0);
        BRN_GUARDED(([&] {
            lists.namedSetNames.emplace(setName, index);
            lists.namedSets.push_back(m_namedSets[index].get());
            lists.namedSetExpressions.push_back(child);
            lists.namedSetDefinitions.push_back(definition);
        }()));
    }
}

void OVRAQuery::NamedSetDefinition(NamedSetRecord& record, OVRAQueryElement& expression) {
    const uint64_t start = m_program.Size();
    m_encodingContext = 2;
    uint32_t kind = 0;
    uint32_t status = 1;
    OVRAQueryDimFlag flags(this);
    Encode(expression, kind, 1u << SET_ELEMENT, status, flags, 0);
    // With errors nothing runs: the set keeps position 0 and gets no return.
    if (m_hasErrors) return;
    if (kind != SET_ELEMENT) OVRA_INTERNAL_ERROR("OVRAQuery::NamedSetDefinition");
    AddCode(OP_return);
    record.position = start;
    LogCode(Text(OVRAStr::NamedSetElement), record.name, start);
}

// --- the default value ------------------------------------------------------------------------------

void OVRAQuery::DefaultValue(const OVRAQueryElement& definition) {
    ElementPathScope path(*this, definition);
    BRNSmartPointer<OVRAResult> value = m_connection->NullResult();
    std::vector<OVRAQueryElement> children;
    GetChildElements(definition.element, children);
    for (const OVRAQueryElement& child : children) {
        I18NString name;
        GetBaseName(child.element, name);
        if (name == Text(OVRAStr::ConstantElement))
            value = CN(child);
        else
            QueryError(OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE, OVRAMsg::UnexpectedMemberDefinitionMsg,
                       "OVRAQuery::DefaultValue()", name);
    }
    SetDefaultValue(std::move(value));
}
