// The query's context services: the current member of a dimension or hierarchy and the
// innermost aggregate member the context leaves uncovered, the dimension line and the
// slicer measure, the expression-cache heuristic by unit, the currency code and unit of
// measure of a calculated member, the registry of calculated members, and the edges with
// their row counts.
#include <cstdio>
#include <utility>

#include "core/BRNUtCrc32.h"
#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "host/HXException.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleDump.h"

namespace {

//! What one context member says of the asked dimension and hierarchy.
enum class ContextMatch { NONE, MATCH, OTHER_HIERARCHY };

// The dimension is compared first, so a differing hierarchy is reported only within the asked
// dimension. A null `hierarchy` means only the dimension was asked for, and then a member of
// whichever hierarchy matches.
ContextMatch MatchContextMember(OVRAMember& member, const BRNSmartPointer<OVRADimension>& dimension,
                                const BRNSmartPointer<OVRAHierarchy>& hierarchy) {
    if (!dimension->IsEqual(member.Dimension())) return ContextMatch::NONE;
    if (hierarchy && !hierarchy->IsEqual(member.Hierarchy())) return ContextMatch::OTHER_HIERARCHY;
    return ContextMatch::MATCH;
}

//! The same for a member of the evaluation context, where an aggregate over several
//! dimensions stands for each of them. Its own hierarchy is only its first dimension's,
//! so the asked hierarchy is looked for among all of the aggregate's hierarchies.
ContextMatch MatchDomainMember(OVRAMember& member, const BRNSmartPointer<OVRADimension>& dimension,
                               const BRNSmartPointer<OVRAHierarchy>& hierarchy) {
    if (!member.IsAggregate()) return MatchContextMember(member, dimension, hierarchy);
    const OVRAAggregateMember& aggregate = *member.AggregateMemberPtr();
    // An aggregate over a single dimension has no further dimensions that its own hierarchy could
    // leave out, so the plain comparison is enough.
    if (aggregate.GetDimensionCount() < 2) return MatchContextMember(member, dimension, hierarchy);
    bool spanned = false;
    for (const BRNSmartPointer<OVRADimension>& own : aggregate.GetDimensionList())
        if (dimension->IsEqual(own)) spanned = true;
    if (!spanned) return ContextMatch::NONE;
    if (!hierarchy) return ContextMatch::MATCH;
    // For an aggregate spanning dimensions A and B, with hierarchies A1 and B1, asking for B1
    // matches here although the plain comparison would see only A. Asking for another hierarchy B2
    // of B ends as OTHER_HIERARCHY.
    for (const BRNSmartPointer<OVRAHierarchy>& own : aggregate.GetHierarchyList())
        if (hierarchy->IsEqual(own)) return ContextMatch::MATCH;
    return ContextMatch::OTHER_HIERARCHY;
}

//! The CRC-32 of the UTF-8 bytes of `name`.
uint32_t NameKey(const I18NString& name) {
    const std::string bytes = name.toUtf8();
    return BRNUtCrc32::crc32(0, bytes.data(), bytes.size());
}

}  // namespace

// --- the current member ----------------------------------------------------------------------------

BRNSmartPointer<OVRAMember> OVRAQuery::GetCurrentMember(const BRNSmartPointer<OVRAElement>& element) {
    BRNSmartPointer<OVRADimension> dimension;
    BRNSmartPointer<OVRAHierarchy> hierarchy;
    // A null element is treated as ANY_ELEMENT and so ends in the internal error, like an element
    // that is neither a dimension nor a hierarchy.
    switch (element ? element->GetType() : ANY_ELEMENT) {
        case DIMENSION_ELEMENT: dimension = element->DimensionPtr(); break;
        case HIERARCHY_ELEMENT:
            hierarchy = element->HierarchyPtr();
            dimension = hierarchy->Dimension();
            break;
        default: OVRA_INTERNAL_ERROR("OVRAQuery::GetCurrentMember");
    }
    const int multi = IsMultiHierPerDimSupportOn();

    // The stacks are walked by reference: only the answer is counted.
    const BRNSmartPointer<OVRAMember>* match = nullptr;
    bool otherHierarchy = false;
    // Walked from the top of the stack, so the innermost member decides. With one hierarchy per
    // dimension, a member of another hierarchy ends the search as a conflict; with several, it is
    // passed over, since a member further down may still belong to the asked one.
    for (auto it = m_domainStack.rbegin(); it != m_domainStack.rend() && !match && !otherHierarchy; ++it) {
        const ContextMatch found = MatchDomainMember(**it, dimension, hierarchy);
        if (found == ContextMatch::MATCH) match = &*it;
        else if (found == ContextMatch::OTHER_HIERARCHY && !multi) otherHierarchy = true;
    }
    // The dimension line is consulted only when the domain stack gave neither a match nor a
    // conflict, so evaluation context overrides it.
    for (auto it = m_dimLine.begin(); it != m_dimLine.end() && !match && !otherHierarchy; ++it) {
        const ContextMatch found = MatchContextMember(**it, dimension, hierarchy);
        if (found == ContextMatch::MATCH) match = &*it;
        else if (found == ContextMatch::OTHER_HIERARCHY && !multi) otherHierarchy = true;
    }

    // Reached only when a hierarchy was asked for, because both match functions return
    // OTHER_HIERARCHY only for a non-null one; `hierarchy` can therefore be dereferenced. Its null
    // member is the answer if QueryError returns.
    if (otherHierarchy) {
        QueryError(OVRAMsg::HIERARCHY_CONFLICT_CODE, OVRAMsg::HierarchyConflictMsg, "OVRAQuery::GetCurrentMember",
                   dimension->GetName());
        return hierarchy->NullMember();
    }
    if (match) {
        OVRAMember& member = **match;
        if (!multi) return *match;
        // The placeholder is replaced by the default of its own hierarchy, which need not be the
        // dimension's default hierarchy when only a dimension was asked for.
        if (member.IsDummyCalcMember()) return member.Hierarchy()->DefaultMember();
        if (member.IsNoMember()) {
            // Raised whether or not errors are buffered: no cell of such a context has a value.
            HXException exception = HXException::CreateException(
                OVRAMsg::NO_MEMBER_IN_CONTEXT_CODE, OVRAMsg::CATALOGUE, OVRAMsg::NoMemberInContextMsg);
            BRN_THROW_OP(exception, "OVRAQuery::GetCurrentMember");
        }
        return *match;
    }
    // Nothing in the context speaks for the dimension, so the default member stands in: of the
    // asked hierarchy, or of the default hierarchy when only a dimension was given.
    if (!hierarchy) hierarchy = dimension->DefaultHierarchy();
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRAQuery::GetCurrentMember");
    return hierarchy->DefaultMember();
}

// Walks from the innermost member outwards, collecting covered units in the query's own hierarchy
// or dimension list, whose earlier content is cleared. Take an aggregate over A and B with a
// member of A above it: A is covered, B is not, and the aggregate is returned. With a member of B
// above it as well, it is passed over and the walk goes on outwards.
BRNSmartPointer<OVRAAggregateMember> OVRAQuery::FindLastAggregateInContext(const BRNSmartPointer<OVRASet>& set) {
    // Members above an aggregate cover the units they hold; the aggregate counts only when
    // it still spans a unit none of them (nor, by hierarchies, the set) covers.
    const int multi = IsMultiHierPerDimSupportOn();
    if (multi) {
        ClearHierarchies();
        if (set)
            for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : set->GetHierarchyList()) AddHierarchy(hierarchy);
    } else {
        ClearDimensions();
    }
    for (auto it = m_domainStack.rbegin(); it != m_domainStack.rend(); ++it) {
        OVRAMember& member = **it;
        if (member.IsAggregate()) {
            OVRAAggregateMember* aggregate = member.AggregateMemberPtr();
            if (multi) {
                // One uncovered hierarchy is enough to return. An aggregate that is passed over
                // adds nothing to the list, because all its hierarchies were found there already.
                for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : aggregate->GetHierarchyList())
                    if (!FindHierarchy(hierarchy)) return aggregate;
            } else {
                for (const BRNSmartPointer<OVRADimension>& dimension : aggregate->GetDimensionList())
                    if (!FindDimension(dimension)) return aggregate;
            }
        } else if (multi) {
            const BRNSmartPointer<OVRAHierarchy> hierarchy = member.Hierarchy();
            if (!FindHierarchy(hierarchy)) AddHierarchy(hierarchy);
        } else {
            const BRNSmartPointer<OVRADimension> dimension = member.Dimension();
            if (!FindDimension(dimension)) AddDimension(dimension);
        }
    }
    return nullptr;
}

// The innermost measure on the domain stack wins; the slicer measure answers only when the stack
// holds none.
BRNSmartPointer<OVRAMember> OVRAQuery::GetMeasureMemberFromContext() {
    for (auto it = m_domainStack.rbegin(); it != m_domainStack.rend(); ++it)
        if ((*it)->Dimension()->IsMeasure()) return *it;
    return m_slicerMeasure;
}

// --- the dimension line ----------------------------------------------------------------------------

void OVRAQuery::AddDimensionContext(BRNSmartPointer<OVRAMember> member) {
    const bool measure = member->Dimension()->IsMeasure();
    // Calculated members are pushed as query domain and stay off the dimension line, which
    // SetQueryContext hands to the provider.
    if (member->IsCalculated())
        PushQueryDomain(member);
    else
        BRN_GUARDED(m_dimLine.push_back(member));
    // Comes last because it moves `member` away. A later measure replaces an earlier one.
    if (measure) m_slicerMeasure = std::move(member);
}

// DefaultValue passes the connection's null result when the definition has no constant, and the
// last constant when it has several.
void OVRAQuery::SetDefaultValue(BRNSmartPointer<OVRAResult> value) { m_defaultValue = std::move(value); }

// Passes on the dimension line as it stands now, so members must be added before this call to be
// included.
void OVRAQuery::SetQueryContext() { ProviderSetQueryContext(m_dimLine); }

// `unit` is a hierarchy index when several hierarchies per dimension are supported, otherwise a
// dimension index. The range is checked even when no heuristics are stacked; -1 then says that
// there is no count, as distinct from a count of 0.
int OVRAQuery::GetDimensionCount(uint32_t unit) {
    const uint32_t bound = IsMultiHierPerDimSupportOn() ? GetHierarchyCount() : GetDimensionCount();
    if (unit >= bound) OVRA_INTERNAL_ERROR("OVRAQuery::GetDimensionCount");
    if (m_heuristics.empty()) return -1;
    return static_cast<int>(m_heuristics.back()[unit]);
}

void OVRAQuery::GetCurrencyCode(I18NString& out) { out = m_connection->GetStringSet().GetString(m_currencyCodeId); }

void OVRAQuery::GetUnitOfMeasure(I18NString& out) {
    out = m_connection->GetStringSet().GetString(m_unitOfMeasureId);
}

// Both values are ids in the connection's string set, not texts; the two getters above resolve
// them, and EncodeCalculatedMember passes them to FinalizeConstruction.
void OVRAQuery::SetMeasureCodes(uint32_t currencyCodeId, uint32_t unitOfMeasureId) {
    m_currencyCodeId = currencyCodeId;
    m_unitOfMeasureId = unitOfMeasureId;
}

// --- calculated members ------------------------------------------------------------------------------

uint32_t OVRAQuery::CalculatedParentKey(OVRAElement& parent, const char* operationName) {
    switch (parent.GetType()) {
        case DIMENSION_ELEMENT: {
            // A dimension is keyed by its default hierarchy, so both share one bucket and
            // GetCalculatedMembers has to tell them apart by element type.
            const BRNSmartPointer<OVRAHierarchy> hierarchy = parent.DimensionPtr()->DefaultHierarchy();
            if (!hierarchy) OVRA_INTERNAL_ERROR(operationName);
            return hierarchy->GetHashIndex();
        }
        case HIERARCHY_ELEMENT: return parent.HierarchyPtr()->GetHashIndex();
        case MEMBER_ELEMENT: return parent.MemberPtr()->GetHashIndex();
        default: OVRA_INTERNAL_ERROR(operationName);
    }
}

void OVRAQuery::AddCalculatedMember(BRNSmartPointer<OVRACalculatedMember> member, const OVRAString& name) {
    const BRNSmartPointer<OVRAElement>& parent = member->GetParentElement();
    if (!parent) OVRA_INTERNAL_ERROR("OVRAQuery::AddCalculatedMember");
    // Keyed first, so that a parent of another kind registers nothing.
    const uint32_t key = CalculatedParentKey(*parent, "OVRAQuery::AddCalculatedMember");
    // A repeated name overwrites the parent recorded here, while its member is still appended to
    // the bucket below.
    BRN_GUARDED(m_calcParentsByName[NameKey(name.str())] = parent);
    BRN_GUARDED(m_calcMembersByKey[key].push_back(std::move(member)));
}

// Appends to `out` without clearing it, and leaves it untouched when no member is registered under
// the key.
void OVRAQuery::GetCalculatedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out,
                                     const BRNSmartPointer<OVRAElement>& parent) {
    if (!parent) OVRA_INTERNAL_ERROR("OVRAQuery::GetCalculatedMembers");
    const uint32_t key = CalculatedParentKey(*parent, "OVRAQuery::GetCalculatedMembers");
    const auto found = m_calcMembersByKey.find(key);
    if (found == m_calcMembersByKey.end()) return;
    const ElementType type = parent->GetType();
    for (const BRNSmartPointer<OVRACalculatedMember>& member : found->second) {
        OVRAElement& own = *member->GetParentElement();
        // Equal keys do not prove equal parents. A member defined under a dimension's default
        // hierarchy lies in the bucket searched for the dimension itself, and is dropped here; the
        // comparison below then separates parents of one type that share a hash.
        if (own.GetType() != type) continue;
        bool equal = false;
        switch (type) {
            case DIMENSION_ELEMENT: equal = own.DimensionPtr()->IsEqual(parent->DimensionPtr()); break;
            case HIERARCHY_ELEMENT: equal = own.HierarchyPtr()->IsEqual(parent->HierarchyPtr()); break;
            // Only members get here, as CalculatedParentKey has already raised an error for the
            // remaining types.
            default: equal = own.MemberPtr()->IsEqual(parent->MemberPtr()); break;
        }
        if (equal) BRN_GUARDED(out.push_back(member->MemberPtr()));
    }
}

// Looks up the parent, not the calculated member, by the full unique name under which the member
// was registered; null when there is none.
BRNSmartPointer<OVRAElement> OVRAQuery::GetCalculatedMemberParentByName(const I18NString& name) const {
    const auto found = m_calcParentsByName.find(NameKey(name));
    return found == m_calcParentsByName.end() ? nullptr : found->second;
}

OVRACalculatedMember* OVRAQuery::GetCalculatedMember() const {
    return m_calcStack.empty() ? nullptr : m_calcStack.back().get();
}

// --- edges -------------------------------------------------------------------------------------------------

OVRAQueryEdge* OVRAQuery::CreateNewOVRAQueryEdge() { return BRN_GUARDED(new OVRAQueryEdge(this)); }

void OVRAQuery::AddEdge(OVRAQueryEdge* edge) {
    // Ownership is taken before the vector may grow, so the edge is freed if the push fails.
    std::unique_ptr<OVRAQueryEdge> owned(edge);
    BRN_GUARDED(m_edges.push_back(std::move(owned)));
}

// Besides returning the edge, this makes it the current one; the query keeps ownership.
OVRAQueryEdge* OVRAQuery::GetEdge(uint32_t index) {
    if (index >= m_edges.size()) OVRA_INTERNAL_ERROR("OVRAQuery::GetEdge");
    m_currentEdge = m_edges[index].get();
    return m_currentEdge;
}

// The first edge of that name wins. The 0 returned after the error is also the first edge's index,
// so only the reported error tells the two apart.
uint32_t OVRAQuery::FindEdge(const I18NString& name) {
    for (uint32_t i = 0; i < m_edges.size(); ++i)
        if (m_edges[i]->GetName() == name) return i;
    QueryError(OVRAMsg::UNKNOWN_EDGE_CODE, OVRAMsg::UnknownEdgeMsg, "OVRAQuery::FindEdge()", name);
    return 0;
}

void OVRAQuery::FinalizeRowCounts() {
    if (m_rowCountsDone) return;
    std::vector<uint32_t> rowCounts(m_edges.size());
    // The test precedes the decrement, which keeps the unsigned index from wrapping: three edges
    // give 2, 1, 0, and no edges give no pass. GetEdge thus selects edge 0 last.
    for (uint32_t i = GetNumEdges(); i-- > 0;) rowCounts[i] = GetEdge(i)->GetNumCoord();
    ApplySuppression(rowCounts);
    // Set only after suppression has been applied, so an exception on the way leaves the counts to
    // be made again by the next call.
    m_rowCountsDone = 1;
}

void OVRAQuery::PrintQuery() const {
    char text[OVRA_MEMBER_DUMP_SIZE];
    for (const BRNSmartPointer<OVRAMember>& member : m_cellDomain) std::printf(" %s", member->Dump(text));
}
