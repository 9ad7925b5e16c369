// The walk of a request: two passes over the children of the query element, the first
// registering the calculated members and named sets so that definitions may refer to each
// other in any order, the second checking everything else; then the definitions are
// compiled, the dimension line and the named sets run, each edge compiled, run and bound,
// and last the slicer edge built from the dimension line and the default members of the
// dimensions no edge uses. Errors are recorded and the walk goes on, so that one request
// reports all of them; once there is one, nothing more runs and there is no slicer.
#include <vector>

#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWXMLUtil.h"
#include "host/TRZLogger.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! Writes `text` to the performance log when it is on.
void LogPerformance(const char* text) {
    BRNSmartPointer<TRZLogger> log = OVRACommon::GetPerfLogger();
    if (log && log->isOn()) log->log(I18NString(text));
}

//! The edge number the slicer's dimensions get: after every edge's.
constexpr uint32_t SLICER_EDGE_NUMBER = 0xFFFFFFFF;

}  // namespace

// Data passes between the stages in `lists`: pass 1 fills the member and named set lists, pass 2
// stores the dimension line element, and the steps after the passes read them. The slicer depends
// on m_hasErrors, which this function itself does not reset, so an error already recorded when the
// walk begins also suppresses it.
void OVRAQuery::DoWalk(OVRAQueryElement& queryElement) {
    // The scope's destructor stops the timer even when a step throws, whereas the closing log line
    // is written only when the walk reaches its end.
    OVRATimer::Scope timed(this, OVRATimer::DO_WALK);
    LogPerformance("Started OVRAQuery::DoWalk");
    // m_boundDimensions is compared with the dimension count near the end, so a value left from an
    // earlier walk would distort that check.
    m_edgeOfDimension.clear();
    m_boundDimensions = 0;
    m_edgeNumberMode = 0;
    m_nullContext = 0;

    std::vector<OVRAQueryElement> children;
    GetChildElements(queryElement.element, children);
    WalkLists lists;

    // Pass 1: what later expressions may refer to, and the top-level expression definitions.
    for (const OVRAQueryElement& child : children) {
        I18NString name;
        GetBaseName(child.element, name);
        if (name == Text(OVRAStr::CalculatedMemberElement)) {
            // The scope object lives to the end of this branch and so covers the handling of this
            // one child.
            ElementPathScope path(*this, child);
            CalculatedMember(child, lists);
        } else if (name == Text(OVRAStr::NamedSetElement)) {
            ElementPathScope path(*this, child);
            NamedSetDefinition(child, lists);
        } else if (name == Text(OVRAStr::ApplyElement)) {
            std::vector<OVRAQueryElement> parts;
            GetChildElements(child.element, parts);
            // parts[0] and parts[1] may be read only after this check. With one or three children
            // the count is reported and the rest of this element is skipped.
            if (parts.size() != 2) {
                QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, "OVRAQuery::DoWalk",
                           Text(OVRAStr::ApplyElement), static_cast<int>(parts.size()));
                continue;
            }
            I18NString first;
            GetBaseName(parts[0].element, first);
            // The walk does not leave the branch here, so one element can report both a wrong
            // first child and a second one that is not a string.
            if (first != Text(OVRAStr::ExpressionOpElement))
                QueryError(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, "OVRAQuery::DoWalk", first);
            I18NString kind, value;
            GetCIValuesKeepText(parts[1].element, kind, value);
            if (kind != Text(OVRAStr::StringKindWord))
                QueryError(OVRAMsg::EXPRESSION_NOT_STRING_CODE, OVRAMsg::ExpressionNotStringMsg, "OVRAQuery::DoWalk");
        }
    }

    PreprocessQuery(queryElement);
    // This comes before the definitions are encoded and the edges run, so m_hierarchyList already
    // holds the hierarchies named in the request by then.
    if (IsMultiHierPerDimSupportOn()) CollectRequestHierarchies(queryElement);

    // Pass 2: everything else is checked and collected.
    for (const OVRAQueryElement& child : children) {
        I18NString name;
        GetBaseName(child.element, name);
        if (name == Text(OVRAStr::DimensionLineElement)) {
            // The element is only stored here and is compiled after the definitions. If it occurs
            // more than once, the last one is used.
            lists.dimensionLine = child;
        } else if (name == Text(OVRAStr::RequestFormatElement)) {
            // Read and not used; only a malformed number is worth a report.
            int32_t unused = 0;
            ReadRequestInteger(child.element.getAttribute(Text(OVRAStr::RequestFormatAttrC)), "OVRAQuery::DoWalk",
                               unused);
        } else if (name == Text(OVRAStr::DefaultValueElement)) {
            DefaultValue(child);
        } else if (name == Text(OVRAStr::CubeItemElement)) {
            I18NString kind, value;
            GetCIValues(child.element, kind, value);
            // Only the kind is checked; the value read with it is not used.
            if (kind != Text(OVRAStr::CatalogItemKind) && kind != Text(OVRAStr::SchemaItemKind) &&
                kind != Text(OVRAStr::CubeItemKind))
                QueryError(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::UnknownOptionValueMsg, "OVRAQuery::DoWalk");
        } else if (name != Text(OVRAStr::EdgeElement) && name != Text(OVRAStr::CellPropertyElement) &&
                   name != Text(OVRAStr::IgnoredElement) && name != Text(OVRAStr::ApplyElement) &&
                   name != Text(OVRAStr::CalculatedMemberElement) && name != Text(OVRAStr::NamedSetElement)) {
            // Reached only for names that no branch knows. Edges wait for their own loop below,
            // pass 1 has dealt with calculated members, named sets and apply elements, and cell
            // properties and ignored elements need no action in this walk.
            QueryError(OVRAMsg::UNEXPECTED_DEFINITION_CHILD_CODE, OVRAMsg::UnexpectedDefinitionChildMsg,
                       "OVRAQuery::DoWalk", name);
        }
    }

    // The three member lists run in parallel: entry i of each belongs to the same definition.
    // Whatever appends to one must append to all, because only the size of `members` bounds the
    // index.
    for (size_t i = 0; i < lists.members.size(); ++i) {
        ElementPathScope path(*this, lists.memberDefinitions[i]);
        EncodeCalculatedMember(*lists.members[i], lists.memberExpressions[i], lists.memberDefinitions[i]);
    }
    for (size_t i = 0; i < lists.namedSets.size(); ++i) {
        ElementPathScope path(*this, lists.namedSetDefinitions[i]);
        // This two-argument overload takes the set and its expression, both put in the lists by
        // pass 1; the overload called there takes the element and the lists.
        NamedSetDefinition(*lists.namedSets[i], lists.namedSetExpressions[i]);
    }

    StartMeasureCollection();
    // Called even when the request has no dimension line, with the entry as it was
    // default-constructed. The result is dereferenced below once no error is recorded, so it must
    // then be a set, though it may have zero rows.
    BRNSmartPointer<OVRASet> slicer = DimensionLine(lists.dimensionLine);
    EvaluateNamedSet();
    for (const OVRAQueryElement& child : children)
        if (HasBaseName(child.element, Text(OVRAStr::EdgeElement))) Edge(child);
    m_currentEdge = nullptr;

    if (!m_hasErrors) {
        // The dimensions neither the dimension line nor an edge uses stand at their default members.
        std::vector<BRNSmartPointer<OVRADimension>> unused = GetDimensionList();
        // Used dimensions are struck out by nulling their entries in this local list. Example:
        // with dimensions A, B, C and D, a dimension line on B and edges on A and C, the list ends
        // as null, null, null, D, and the slicer becomes the dimension line's set crossed with D's
        // default member.
        RemoveUsedDimensions(*slicer, unused);
        for (const std::unique_ptr<OVRAQueryEdge>& edge : m_edges) {
            m_currentEdge = edge.get();
            // An edge without a set has no dimensions to strike out.
            if (edge->GetSet()) RemoveUsedDimensions(*edge->GetSet(), unused);
        }
        // The slicer built next belongs to none of the edges just visited.
        m_currentEdge = nullptr;
        std::vector<BRNSmartPointer<OVRASet>> factors;
        // A factor without rows would make the whole product empty, so an empty dimension line set
        // is left out and the default members stand alone.
        if (slicer->GetRowCount() > 0) BRN_GUARDED(factors.push_back(slicer));
        for (const BRNSmartPointer<OVRADimension>& dimension : unused) {
            if (!dimension) continue;
            BRNSmartPointer<OVRASet> factor(AllocateSet(0));
            // AddTuple takes a pointer to an array of members; for a tuple of one, the address of
            // this local variable serves.
            const BRNSmartPointer<OVRAMember> member = dimension->DefaultMember();
            factor->AddTuple(1, &member);
            BRN_GUARDED(factors.push_back(std::move(factor)));
        }
        // Each default member factor has one row, so the product has as many rows as the dimension
        // line's set, or one if that was empty. With no factors at all, which means an empty
        // dimension line set and every dimension on an edge, `slicer` stays the empty set.
        if (!factors.empty()) slicer = OVRASet::CreateCrossJoinSet(factors, 1);

        I18NString measureName;
        if (!CheckTrailingMeasures(*slicer, measureName)) {
            QueryError(OVRAMsg::TRAILING_TEXT_MEASURE_CODE, OVRAMsg::TrailingTextMeasureMsg, "OVRAQuery::DoWalk",
                       measureName);
        } else {
            // The unique_ptr owns the edge until release() hands it to AddEdge, so an exception in
            // the steps between destroys it.
            std::unique_ptr<OVRAQueryEdge> edge(CreateNewOVRAQueryEdge());
            edge->SetSet(slicer);
            edge->SetElement(lists.dimensionLine.element);
            // In this mode every dimension has to end up with an edge number. With five
            // dimensions, three bound by edges and two in the slicer, m_boundDimensions must come
            // to 5. A mismatch is reported through the connection rather than through QueryError.
            if (m_edgeNumberMode == 1) {
                for (const BRNSmartPointer<OVRADimension>& dimension : slicer->GetDimensionList())
                    SetEdgeOfDimension(GetDimensionIndex(dimension), SLICER_EDGE_NUMBER);
                if (m_boundDimensions != GetDimensionCount())
                    m_connection->Error(OVRAMsg::EDGE_NUMBERS_CODE, OVRAMsg::EdgeNumbersMsg, "OVRAQuery::DoWalk",
                                        I18NString(), 0, I18NString(), ERROR_LEVEL_ERROR);
            }
            AddEdge(edge.release());
        }
    }
    // Tested again because the block above can itself record an error, such as the trailing
    // measure.
    if (!m_hasErrors) AnnounceProjectedEdges();
    LogPerformance("Finished OVRAQuery::DoWalk");
}

// Extends m_hierarchyList with the hierarchies named by cube items at any depth of the query.
// Existing entries keep their places and new ones follow in the order the items were found, each
// once.
void OVRAQuery::CollectRequestHierarchies(const OVRAQueryElement& queryElement) {
    std::vector<BRNIDOM_Element> items;
    HXWXMLUtil::FindAllDescendantElements(queryElement.element, Text(OVRAStr::CubeItemElement), items);
    // A mark per hierarchy index finds a repeat in one look-up.
    std::vector<uint8_t> listed;
    for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : m_hierarchyList) {
        const uint32_t index = GetHierarchyIndex(hierarchy);
        // The marks grow on demand: index 7 with three marks resizes to eight, the new ones zero.
        if (index >= listed.size()) listed.resize(index + 1, 0);
        listed[index] = 1;
    }
    for (const BRNIDOM_Element& item : items) {
        if (HXWXMLUtil::GetName(item) != Text(OVRAStr::CubeItemElement)) continue;
        I18NString kind, uniqueName;
        GetCIValues(item, kind, uniqueName);
        // Bit t of the mask admits an element whose GetType() is t, as tested after the parse. The
        // kinds that name one sort of element set a single bit; a named object gets 30 = 2 + 4 + 8
        // + 16, the union of those bits.
        uint32_t mask = 0;
        if (kind == Text(OVRAStr::NamedObjectKindWord))
            mask = 30;
        else if (kind == Text(OVRAStr::BehaviourMemberKindWord) || kind == Text(OVRAStr::MemberKindWord))
            mask = 16;
        else if (kind == Text(OVRAStr::LevelKindWord))
            mask = 8;
        else if (kind == Text(OVRAStr::HierarchyKindWord))
            mask = 4;
        else if (kind == Text(OVRAStr::DimensionKindWord))
            mask = 2;
        else
            continue;
        BRNSmartPointer<OVRAElement> element;
        m_cube->ParseUniqueName(element, mask, uniqueName, 0, 0);
        // A name that resolves to nothing, or to a type its kind does not admit, is skipped
        // without an error being recorded here.
        if (!element || !(mask & (1u << element->GetType()))) continue;
        BRNSmartPointer<OVRAHierarchy> hierarchy;
        // A dimension stands for its default hierarchy; a level or a member leads to the hierarchy
        // it belongs to.
        switch (element->GetType()) {
            case DIMENSION_ELEMENT: hierarchy = element->DimensionPtr()->DefaultHierarchy(); break;
            case HIERARCHY_ELEMENT: hierarchy = element->HierarchyPtr(); break;
            case LEVEL_ELEMENT: hierarchy = element->LevelPtr()->Hierarchy(); break;
            case MEMBER_ELEMENT: hierarchy = element->MemberPtr()->Hierarchy(); break;
            default: continue;
        }
        if (!hierarchy) continue;
        const uint32_t index = GetHierarchyIndex(hierarchy);
        if (index >= listed.size()) listed.resize(index + 1, 0);
        if (listed[index]) continue;
        listed[index] = 1;
        // The pointer is moved into the list, so its index had to be taken before this point.
        BRN_GUARDED(m_hierarchyList.push_back(std::move(hierarchy)));
    }
}

// Matching entries are set to null, not erased, so the vector keeps its length and callers must
// skip nulls. Dimensions are matched with IsEqual, so two different objects for one dimension
// still match.
void OVRAQuery::RemoveUsedDimensions(OVRASet& set, std::vector<BRNSmartPointer<OVRADimension>>& dimensions) {
    const uint32_t size = set.GetTupleSize();
    for (uint32_t i = 0; i < size; ++i) {
        const BRNSmartPointer<OVRADimension> used = set.GetDimId(i);
        for (BRNSmartPointer<OVRADimension>& dimension : dimensions)
            if (dimension && dimension->IsEqual(used)) dimension = nullptr;
    }
}

// Returns 1 when the set is acceptable, or 0 with `measureName` filled. The first tuple alone is
// examined: a string measure standing after the position of a measure dimension is refused. With
// four positions and the measure dimension at 1, positions 3 and 2 are looked at.
int OVRAQuery::CheckTrailingMeasures(OVRASet& set, I18NString& measureName) {
    if (!m_preludeFlag) return 1;
    const uint32_t size = set.GetTupleSize();
    BRNSmartPointer<OVRATupleRef> first = set.Goto(0);
    // A set without tuples has nothing to refuse.
    if (!first->IsValid()) return 1;
    std::vector<BRNSmartPointer<OVRAMember>> tuple(size);
    first->Tuple(tuple.data());
    for (uint32_t i = 0; i < size; ++i) {
        if (!set.GetDimId(i)->IsMeasure()) continue;
        // Going backwards reports the string measure nearest the end. A tuple size of 0 never gets
        // here, so size - 1 cannot wrap.
        for (uint32_t j = size - 1; j > i; --j) {
            OVRAMeasure* measure = tuple[j]->GetMeasure();
            if (measure && measure->GetDataType() == BRNDB_STRING) {
                measure->GetName(measureName);
                return 0;
            }
        }
    }
    return 1;
}
