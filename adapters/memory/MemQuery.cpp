// The in-memory query: stored cell values for the toolkit's evaluation.
#include "memory/MemQuery.h"

#include <algorithm>

#include "foundation/OVRADimension.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"

MemQuery::MemQuery(MemConnection* connection) : OVRAQuery(connection) {}

BRNSmartPointer<OVRAResult> MemQuery::ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) {
    if (m_queryContext.empty()) return Cube()->CellValue(cellDomain);
    // The dimension line stands for the dimensions the cell leaves out: a slicer member
    // names the cells of the whole result. A handful of dimensions each, so the scan is short.
    m_cellAndContext = cellDomain;
    for (const BRNSmartPointer<OVRAMember>& context : m_queryContext) {
        const BRNSmartPointer<OVRADimension> dimension = context->Dimension();
        const bool given = std::any_of(cellDomain.begin(), cellDomain.end(), [&](const BRNSmartPointer<OVRAMember>& m) {
            return m->Dimension().get() == dimension.get();
        });
        if (!given) m_cellAndContext.push_back(context);
    }
    return Cube()->CellValue(m_cellAndContext);
}

void MemQuery::ProviderSetQueryContext(std::vector<BRNSmartPointer<OVRAMember>>& dimLine) {
    m_queryContext = dimLine;
}

MemCube* MemQuery::Cube() {
    OVRACube* own = GetCube() ? GetCube() : Connection()->GetDefaultCube();
    auto* cube = dynamic_cast<MemCube*>(own);
    if (!cube) OVRA_INTERNAL_ERROR("MemQuery::Cube: the query has no in-memory cube");
    return cube;
}
