// The edges and the dimension line of a request. Each is compiled, run at once and cut off
// the program again, so that after the walk the program holds only the definitions. An
// edge binds the set its expression gives, with the suppression and the properties the
// request asks for, and is appended even when its set failed, so that the query's edges
// follow the request's; the dimension line's single tuple becomes the query context.
#include <memory>
#include <vector>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWXMLUtil.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

// Suppression flags of an edge: bit 0 nulls, bit 1 zeros; 8 alone is no suppression.
constexpr uint32_t SUPPRESS_NULLS = 1;
constexpr uint32_t SUPPRESS_ZEROS = 2;
constexpr uint32_t SUPPRESS_PARAMETER = 4;
constexpr uint32_t NO_SUPPRESSION = 8;

//! Clears the query's current edge when it still points at an edge that is being dropped.
struct CurrentEdgeGuard {
    OVRAQueryEdge*& current;
    OVRAQueryEdge* edge;  //!< null once the edge is handed to the query
    ~CurrentEdgeGuard() {
        if (edge && current == edge) current = nullptr;
    }
};

}  // namespace

void OVRAQuery::Edge(const OVRAQueryElement& record) {
    static constexpr const char* OPERATION = "OVRAQuery::Edge";
    std::unique_ptr<OVRAQueryEdge> edge(CreateNewOVRAQueryEdge());
    const BRNIDOM_Element& element = record.element;
    edge->SetName(element.getAttribute(Text(OVRAStr::NameAttr)));
    edge->SetElement(element);
    std::vector<OVRAQueryElement> children;
    GetChildElements(element, children);
    ElementPathScope path(*this, record);
    uint32_t status = 1;

    // The flags and the text carry over from one suppression element to the next; the number does not.
    uint32_t flags = 0;
    I18NString text;
    for (const OVRAQueryElement& child : children) {
        if (!HasBaseName(child.element, Text(OVRAStr::SuppressionElement))) continue;
        int32_t number = 0;
        std::vector<OVRAQueryElement> settings;
        GetChildElements(child.element, settings);
        for (const OVRAQueryElement& setting : settings) {
            I18NString name;
            GetBaseName(setting.element, name);
            if (name == Text(OVRAStr::SuppressNullsElement)) {
                flags |= SUPPRESS_NULLS;
                text = Text(OVRAStr::EmptyText);
            } else if (name == Text(OVRAStr::SuppressZerosElement)) {
                flags |= SUPPRESS_ZEROS;
                text = Text(OVRAStr::EmptyText);
            } else if (name == Text(OVRAStr::SuppressionParamElement)) {
                flags |= SUPPRESS_PARAMETER;
                if (!ReadRequestInteger(setting.element.getAttribute(Text(OVRAStr::SuppressionNumberAttr)), OPERATION,
                                        number))
                    status = 0;
                text = setting.element.getAttribute(Text(OVRAStr::SuppressionTextAttr));
            } else if (name == Text(OVRAStr::NoSuppressionElement)) {
                flags = NO_SUPPRESSION;
                text = Text(OVRAStr::EmptyText);
                break;
            } else {
                QueryError(OVRAMsg::UNKNOWN_SUPPRESSION_CODE, OVRAMsg::UnknownSuppressionMsg, OPERATION, name);
                status = 0;
            }
        }
        edge->SetSuppressFlags(flags, number, text);
    }

    // Current while its set is evaluated; never left pointing at an edge that is not appended.
    m_currentEdge = edge.get();
    CurrentEdgeGuard guard{m_currentEdge, edge.get()};

    const OVRAQueryElement* properties = nullptr;
    bool hasSetExpression = false;
    for (OVRAQueryElement& child : children) {
        I18NString name;
        GetBaseName(child.element, name);
        if (name == Text(OVRAStr::EdgePropertiesElement)) {
            properties = &child;
            continue;
        }
        if (name == Text(OVRAStr::SuppressionElement)) continue;
        if (name != Text(OVRAStr::ApplyElement)) {
            QueryError(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, OPERATION, name);
            status = 0;
            ElementPathScope childPath(*this, child);
            EncodeChildrenForErrors(child, status);
            continue;
        }

        m_encodingContext = 0;
        if (hasSetExpression) {
            // An edge has one set: a second expression is reported and compiled for its errors only.
            QueryError(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, OPERATION, name);
            status = 0;
        }
        BRNSmartPointer<OVRASet> set =
            RunExpression(child, SET_ELEMENT, status, Text(OVRAStr::EdgeElement), edge->GetName(), 0);
        if (hasSetExpression) continue;
        hasSetExpression = true;
        // A run that recorded an error (a set over the size limit among them) binds nothing.
        if (!set || m_hasErrors) continue;
        I18NString measureName;
        if (!CheckTrailingMeasures(*set, measureName)) {
            QueryError(OVRAMsg::TRAILING_TEXT_MEASURE_CODE, OVRAMsg::TrailingTextMeasureMsg, OPERATION, measureName);
            continue;
        }
        edge->SetSet(set);
        NumberEdge(*edge, element);
    }
    if (!hasSetExpression)
        QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, OPERATION, Text(OVRAStr::EdgeElement), 0);

    if (properties) ShowEdgeProperties(*edge, *properties, status);
    guard.edge = nullptr;
    AddEdge(edge.release());
}

void OVRAQuery::NumberEdge(OVRAQueryEdge& edge, const BRNIDOM_Element& element) {
    static constexpr const char* OPERATION = "OVRAQuery::Edge";
    const bool numbered = element.hasAttribute(Text(OVRAStr::EdgeNumberAttr));
    // The first edge decides whether edges carry numbers; every later one must agree.
    if (m_edges.empty())
        m_edgeNumberMode = numbered ? 1 : 0;
    else if (m_edgeNumberMode != (numbered ? 1u : 0u))
        m_connection->Error(OVRAMsg::EDGE_NUMBERS_CODE, OVRAMsg::EdgeNumbersMsg, OPERATION, I18NString(), 0,
                            I18NString(), ERROR_LEVEL_ERROR);
    if (!numbered) return;
    const I18NString text = element.getAttribute(Text(OVRAStr::EdgeNumberAttr));
    int32_t number = 0;
    // Edge numbers are read in the connection's format, whatever the request's language.
    if (!ReadRequestInteger(text, OPERATION, number, &m_connection->GetNumericFormat())) return;
    if (number < 0) {
        QueryError(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, OPERATION, text);
        return;
    }
    for (const BRNSmartPointer<OVRADimension>& dimension : edge.GetSet()->GetDimensionList())
        SetEdgeOfDimension(GetDimensionIndex(dimension), static_cast<uint32_t>(number));
}

void OVRAQuery::ShowEdgeProperties(OVRAQueryEdge& edge, const OVRAQueryElement& properties, uint32_t& status) {
    static constexpr const char* OPERATION = "OVRAQuery::Edge";
    std::vector<OVRAQueryElement> items;
    GetChildElements(properties.element, items);
    for (const OVRAQueryElement& item : items) {
        if (!HasBaseName(item.element, Text(OVRAStr::CubeItemElement))) continue;
        I18NString kind, name;
        GetCIValues(item.element, kind, name);
        if (kind != Text(OVRAStr::PropertyKindWord)) {
            QueryError(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, OPERATION, kind);
            continue;
        }
        if (!m_hasErrors && !edge.GetSet()) {
            QueryError(OVRAMsg::EDGE_PROPERTIES_WITHOUT_SET_CODE, OVRAMsg::EdgePropertiesWithoutSetMsg, OPERATION);
            return;
        }
        OVRAProperty* property = m_connection->ParsePropertyName(name, 0);
        if (!property)
            status = 0;
        else if (!m_hasErrors)
            edge.AddDimensionProperty(property);
    }
}

BRNSmartPointer<OVRASet> OVRAQuery::RunExpression(OVRAQueryElement& expression, uint32_t kind, uint32_t& status,
                                                 const I18NString& label, const I18NString& name, int keepInvalid) {
    const uint64_t start = m_program.Size();
    uint32_t compiled = 0;
    OVRAQueryDimFlag flags(this);
    Encode(expression, compiled, 1u << kind, status, flags, 0);
    // Nothing runs after an error, and the code goes all the same: only definitions stay.
    if (m_hasErrors) {
        m_program.CutBack(start);
        return nullptr;
    }
    if (compiled != kind) OVRA_INTERNAL_ERROR("OVRAQueryEncode");
    AddCode(OP_return);
    LogCode(label, name, start);
    BRNSmartPointer<OVRASet> set = EvaluateSet(start, keepInvalid, 0);
    HandleWarnings(set->IsEmptySet() ? 1 : 0, 1);
    m_program.CutBack(start);
    return set;
}

BRNSmartPointer<OVRASet> OVRAQuery::DimensionLine(const OVRAQueryElement& record) {
    static constexpr const char* OPERATION = "OVRAQuery::DimensionLine";
    BRNSmartPointer<OVRASet> result;
    if (!record.element.isNull()) {
        std::vector<OVRAQueryElement> children;
        GetChildElements(record.element, children);
        ElementPathScope path(*this, record);
        uint32_t status = 1;
        for (OVRAQueryElement& child : children) {
            I18NString name;
            GetBaseName(child.element, name);
            if (name != Text(OVRAStr::ApplyElement)) {
                QueryError(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, OPERATION, name);
                status = 0;
                continue;
            }
            m_encodingContext = 3;
            BRNSmartPointer<OVRASet> line =
                RunExpression(child, TUPLE_ELEMENT, status, Text(OVRAStr::DimensionLineElement),
                              Text(OVRAStr::EmptyText), m_invalidMemberAsNull ? 1 : 0);
            if (!line) continue;
            if (m_invalidMemberSeen) m_nullContext = 1;
            result = line;
            const uint32_t rows = result->GetRowCount();
            if (rows == 0) {
                QueryError(OVRAMsg::DIMENSION_LINE_EMPTY_CODE, OVRAMsg::DimensionLineEmptyMsg, OPERATION);
            } else if (rows > 1) {
                QueryError(OVRAMsg::DIMENSION_LINE_TUPLES_CODE, OVRAMsg::DimensionLineTuplesMsg, OPERATION);
            } else {
                std::vector<BRNSmartPointer<OVRAMember>> members(result->GetTupleSize());
                result->Goto(0)->Tuple(members.data());
                for (BRNSmartPointer<OVRAMember>& member : members) AddDimensionContext(member);
                SetQueryContext();
            }
        }
    }
    if (!result) result = AllocateSet(0);
    return result;
}
