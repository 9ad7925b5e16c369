// The in-memory query: stored cell values for the toolkit's evaluation.
#include "memory/MemQuery.h"

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"

MemQuery::MemQuery(MemConnection* connection) : OVRAQuery(connection) {}

BRNSmartPointer<OVRAResult> MemQuery::ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) {
    return Cube()->CellValue(cellDomain);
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
