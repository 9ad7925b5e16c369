// The value of a cell. Query reduces the evaluation context to the cell domain, one member
// per dimension from the innermost outwards (BuildDomain), and either runs the calculated
// member that applies there or asks the adapter for the stored value, announcing the
// cell's block to an adapter with a cell cache first.
//
// The calculated member that applies is the one of greatest solve order; between equal
// solve orders the one on the dimension of higher index wins, unless the measure dimension
// is one of the two, where the one nearer the top stays. The format of the value comes
// from the member of greatest solve order that has one, which may be another member; it
// goes on a result of this cell's own, never on one that others hold too.
//
// A stored cell allocates nothing of the toolkit's own: the cell domain, the working
// dimension list and the regrouping keep their room from cell to cell. Query puts back what
// it pushed (the placeholder and the calculated member) however it ends.
#include <cstdint>
#include <limits>

#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAQuery.h"
#include "query/OVRATimer.h"

namespace {

//! Gives the cell's answer the property set `id`. A result that others hold as well (a
//! constant of the program, a value of a value cache, a shared special result, one the
//! adapter keeps and hands out again) is replaced by a copy first, so that the format of
//! this cell shows on no other; a result held here alone, as a value just computed is,
//! takes the id in place.
void GiveFormat(BRNSmartPointer<OVRAResult>& answer, uint32_t id) {
    // A result without a value keeps its own id, and one that has this id needs nothing.
    if (answer->GetState() != RESULT_OK || answer->GetPropertySetId() == id) return;
    if (answer->getReferenceCount() > 1) answer = answer->CreateCopy();
    answer->SetPropertySetId(id);
}

}  // namespace

int OVRAQuery::BuildDomain(BRNSmartPointer<OVRACalculatedMember>& calculated, uint32_t& propertySetId,
                           BRNSmartPointer<OVRAResult>& result) {
    int measureSeen = m_slicerMeasure ? 1 : 0;
    m_cellDomain.clear();
    ClearDimensions();
    calculated = nullptr;
    propertySetId = 0;
    int32_t formatSolveOrder = std::numeric_limits<int32_t>::min();
    const int byHierarchies = IsMultiHierPerDimSupportOn();

    for (size_t i = m_domainStack.size(); i-- > 0;) {
        const BRNSmartPointer<OVRAMember>& member = m_domainStack[i];
        const BRNSmartPointer<OVRADimension> dimension = member->Dimension();
        OVRAAggregateMember* aggregate = member->IsAggregate() ? member->AggregateMemberPtr() : nullptr;
        if (aggregate) {
            bool taken = true;
            for (const BRNSmartPointer<OVRADimension>& spanned : aggregate->GetDimensionList())
                if (!FindDimension(spanned)) {
                    taken = false;
                    break;
                }
            if (taken) continue;
        } else if (FindDimension(dimension)) {
            continue;
        }

        if (!member->IsValid() && !member->IsErrorMember() && !member->IsNoMember() &&
            !(member->IsDummyCalcMember() && byHierarchies)) {
            if (m_invalidMemberAsNull) m_invalidMemberSeen = 1;
            result = m_connection->NullResult();
            return 0;
        }

        if (aggregate && aggregate->GetDimensionCount() >= 2) {
            for (const BRNSmartPointer<OVRADimension>& spanned : aggregate->GetDimensionList())
                if (!FindDimension(spanned)) AddDimension(spanned);
        } else {
            AddDimension(dimension);
        }
        BRN_GUARDED(m_cellDomain.push_back(member));

        bool chosenHere = false;
        if (member->IsCalculated()) {
            BRNSmartPointer<OVRACalculatedMember> candidate(member->CalculatedMemberPtr());
            if (candidate->GetExcludedFlag()) {
                result = m_connection->ErrorResult();
                return 0;
            }
            const int32_t solveOrder = candidate->GetSolveOrder();
            if (candidate->GetFormatPropertySetId() != 0 && solveOrder > formatSolveOrder) {
                propertySetId = candidate->GetFormatPropertySetId();
                formatSolveOrder = solveOrder;
            }
            if (!calculated || calculated->GetSolveOrder() < solveOrder) {
                chosenHere = true;
            } else if (calculated->GetSolveOrder() == solveOrder) {
                const BRNSmartPointer<OVRADimension> own = candidate->Dimension();
                const BRNSmartPointer<OVRADimension> held = calculated->Dimension();
                chosenHere = !own->IsMeasure() && !held->IsMeasure() && GetDimensionIndex(own) > GetDimensionIndex(held);
            }
            if (chosenHere) calculated = std::move(candidate);
        }
        if (!chosenHere && dimension->IsMeasure()) measureSeen = 1;
    }
    if (!measureSeen) PushDefaultMeasure();
    return 1;
}

void OVRAQuery::PushDefaultMeasure() {
    OVRACube* cube = m_cube ? m_cube : m_connection->Cube();
    if (!cube) OVRA_INTERNAL_ERROR("OVRAQuery::PushDefaultMeasure");
    BRNSmartPointer<OVRAMember> measure = cube->GetDefaultMeasure();
    // A cube without measures has no default to add; the cell stays without a measure.
    if (measure) BRN_GUARDED(m_cellDomain.push_back(std::move(measure)));
}

BRNSmartPointer<OVRAResult> OVRAQuery::ProviderCacheGet(BRNSmartPointer<OVRACalculatedMember>,
                                                        OVRAProviderCacheData*&) {
    return {};
}

void OVRAQuery::ProviderCachePut(BRNSmartPointer<OVRAResult>, OVRAProviderCacheData*) {}

void OVRAQuery::SetEdgeOfDimension(uint32_t dimensionIndex, uint32_t edgeNumber) {
    if (dimensionIndex >= m_edgeOfDimension.size()) BRN_GUARDED(m_edgeOfDimension.resize(dimensionIndex + 1, NoEdge));
    if (m_edgeOfDimension[dimensionIndex] == NoEdge) ++m_boundDimensions;
    m_edgeOfDimension[dimensionIndex] = edgeNumber;
}

uint64_t OVRAQuery::GetEdgeOfDimension(uint32_t dimensionIndex) const {
    return dimensionIndex < m_edgeOfDimension.size() ? m_edgeOfDimension[dimensionIndex] : NoEdge;
}

void OVRAQuery::RegroupCellDomainByEdge() {
    const size_t count = m_cellDomain.size();
    BRN_GUARDED(m_cellEdges.resize(count));
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = GetDimensionIndex(m_cellDomain[i]->Dimension());
        if (index >= m_edgeOfDimension.size() || m_edgeOfDimension[index] == NoEdge)
            OVRA_INTERNAL_ERROR("OVRAQuery::Query: a dimension of the cell is on no edge");
        m_cellEdges[i] = m_edgeOfDimension[index];
    }
    // A stable insertion by edge number: a cell has a handful of members, and this moves
    // them in place without a buffer.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && m_cellEdges[j - 1] > m_cellEdges[j]; --j) {
            std::swap(m_cellEdges[j - 1], m_cellEdges[j]);
            std::swap(m_cellDomain[j - 1], m_cellDomain[j]);
        }
}

BRNSmartPointer<OVRAResult> OVRAQuery::Query(int shortCut) {
    // The cell domain lives only during one cell; clearing keeps its room.
    struct CellScope {
        std::vector<BRNSmartPointer<OVRAMember>>& domain;
        ~CellScope() { domain.clear(); }
    } cell{m_cellDomain};

    BRNSmartPointer<OVRACalculatedMember> calculated;
    uint32_t propertySetId = 0;
    BRNSmartPointer<OVRAResult> fixed;
    if (!BuildDomain(calculated, propertySetId, fixed)) return fixed;

    if (!calculated) {
        m_cacheData.SetCache();
        for (const BRNSmartPointer<OVRAMember>& member : m_cellDomain)
            if (member->IsErrorMember() || member->IsFillerMember()) return m_connection->ErrorResult();
        if (m_executed && m_boundDimensions > 0) RegroupCellDomainByEdge();
        BRNSmartPointer<OVRAResult> value;
        {
            const OVRATimer::Scope timed(this, OVRATimer::QUERY);
            value = ProviderQuery(m_cellDomain);
        }
        if (!value) OVRA_INTERNAL_ERROR("OVRAQuery::Query: the adapter's ProviderQuery answered no result");
        return value;
    }

    if (m_hasErrors) return m_connection->ErrorResult();
    // The placeholder holds the member's place in the context while its expression runs.
    BRNSmartPointer<OVRAMember> placeholder;
    if (calculated->Dimension()->IsMeasure()) {
        OVRACube* cube = m_cube ? m_cube : m_connection->Cube();
        if (!cube) OVRA_INTERNAL_ERROR("OVRAQuery::Query");
        placeholder = cube->ErrorMeasure();
    } else {
        const BRNSmartPointer<OVRAHierarchy> hierarchy = calculated->Hierarchy();
        placeholder = IsMultiHierPerDimSupportOn() ? hierarchy->DummyCalcMember() : hierarchy->DefaultMember();
    }
    struct EvaluationScope {
        OVRAQuery& query;
        size_t domains;
        size_t members;
        ~EvaluationScope() {
            if (query.m_domainStack.size() > domains) query.m_domainStack.resize(domains);
            if (query.m_calcStack.size() > members) query.m_calcStack.resize(members);
        }
    } scope{*this, m_domainStack.size(), m_calcStack.size()};
    PushQueryDomain(std::move(placeholder));
    BRN_GUARDED(m_calcStack.push_back(calculated));

    OVRAProviderCacheData* data = nullptr;
    BRNSmartPointer<OVRAResult> answer = ProviderCacheGet(calculated, data);
    if (!answer) answer = EvaluateResult(calculated->GetCodePosition(), shortCut);
    if (propertySetId != 0) GiveFormat(answer, propertySetId);
    ProviderCachePut(answer, data);
    return answer;
}
