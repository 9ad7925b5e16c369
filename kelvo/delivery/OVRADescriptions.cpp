// The edge and rowset descriptions: the counts known once suppression has run.
#include "delivery/OVRADescriptions.h"

#include <utility>

#include "delivery/OVRAMasterDataset.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"

namespace {

//! Makes `query` the connection's current query, as every host call on a description does.
void MakeCurrent(OVRAQuery* query) { query->Connection()->SetQuery(query); }

}  // namespace

// The dataset is dereferenced for its query, so it must not be null. A negative edge index marks a
// description without a query edge, whose count comes from the base class alone.
OVRAEdgeInfo::OVRAEdgeInfo(OVRAMasterDataset* dataset, int32_t numCoordinates, int32_t numRowsets, Rowsets rowsets,
                           const I18NString& name, const I18NString& text, int32_t edgeIndex)
    : HXWEdgeInfo(dataset, numCoordinates, numRowsets, std::move(rowsets), name, text),
      m_query(dataset->GetQuery()), m_edgeIndex(edgeIndex) {}

int32_t OVRAEdgeInfo::ProviderGetNumCoordinates(int recompute) {
    MakeCurrent(m_query);
    // The test for a negative index also protects the unsigned cast below, where -1 would become
    // 4294967295.
    if (m_edgeIndex < 0 || recompute == 0) return HXWEdgeInfo::ProviderGetNumCoordinates(recompute);
    // The row counts must be final before the edge is asked, since suppression can still change
    // how many coordinates it has.
    m_query->FinalizeRowCounts();
    const int32_t count = static_cast<int32_t>(m_query->GetEdge(static_cast<uint32_t>(m_edgeIndex))->GetNumCoord());
    KeepNumCoordinates(count);
    return count;
}

OVRARowsetInfo::OVRARowsetInfo(OVRAMasterDataset* dataset, const I18NString& name, int32_t numColumns,
                               int32_t numRows, int32_t childRowsetId, int32_t parentRowsetId, int32_t nextRowsetId,
                               int32_t headerRowsetId, int32_t footerRowsetId, Columns columns,
                               LevelInfos levelInfos, int measure, int time, const I18NString& text,
                               int32_t edgeIndex, uint32_t tuplePosition, int32_t rowsetId,
                               const BRNSmartPointer<OVRADimension>& dimension,
                               const BRNSmartPointer<OVRAHierarchy>& hierarchy)
    : HXWRowsetInfo(dataset, name, numColumns, numRows, childRowsetId, parentRowsetId, nextRowsetId, headerRowsetId,
                    footerRowsetId, std::move(columns), std::move(levelInfos), measure, time, text),
      m_query(dataset->GetQuery()), m_edgeIndex(edgeIndex), m_tuplePosition(tuplePosition), m_rowsetId(rowsetId) {
    // Either object may be null, and its name then stays as it was default-made. The names are
    // fetched once, here, and the objects themselves are not stored.
    if (dimension) dimension->GetUniqueName(m_dimensionName);
    if (hierarchy) hierarchy->GetUniqueName(m_hierarchyName);
}

// ProviderGetRowsetId goes through this method too, so both routes make the query current before
// they answer.
int32_t OVRARowsetInfo::GetRowsetId() {
    MakeCurrent(m_query);
    return m_rowsetId;
}

int32_t OVRARowsetInfo::ProviderGetRowsetId() { return GetRowsetId(); }

int32_t OVRARowsetInfo::ProviderGetNumRows() {
    MakeCurrent(m_query);
    const int32_t kept = HXWRowsetInfo::ProviderGetNumRows();
    // A kept count of 0 means not yet known. With a kept 12 the method returns 12 at once; with a
    // kept 0 on a real edge it works the count out below. A rowset that is truly empty is
    // therefore worked out again at each call.
    if (m_edgeIndex < 0 || kept != 0) return kept;
    m_query->FinalizeRowCounts();
    const BRNSmartPointer<OVRASet> set = m_query->GetEdge(static_cast<uint32_t>(m_edgeIndex))->GetSet();
    // The count is the set's maximum for this rowset's own position in the tuple, not the number
    // of tuples on the edge. An edge without a set counts as 0 rows.
    const int32_t count = set ? static_cast<int32_t>(set->FindMaxCount(m_tuplePosition)) : 0;
    KeepNumRows(count);
    return count;
}
