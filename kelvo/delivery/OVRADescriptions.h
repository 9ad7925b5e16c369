// The toolkit's descriptions of an edge and of a rowset, as the master dataset builds them
// into the host's dataset description. Both keep a plain pointer to the master dataset's
// query (which outlives them) and hand most questions to the host base, which keeps what
// it was given; they answer themselves the counts known only once the edges are
// suppressed, and the rowset's identity. Each call the host makes on them first makes
// their query the connection's current query. The host owns them.
#pragma once

#include <cstdint>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "host/HXWDescriptions.h"

class OVRADimension;
class OVRAHierarchy;
class OVRAMasterDataset;
class OVRAQuery;

//! The description of one edge of a query's result.
class OVRAEdgeInfo : public HXWEdgeInfo {
public:
    //! Edge `edgeIndex` of `dataset`'s query: its coordinate count (-1 when it is still to
    //! be suppressed), rowsets, name and the host's text.
    OVRAEdgeInfo(OVRAMasterDataset* dataset, int32_t numCoordinates, int32_t numRowsets, Rowsets rowsets,
                 const I18NString& name, const I18NString& text, int32_t edgeIndex);

    int ReservedOperation() override { return 0; }

protected:
    //! With `recompute` non-zero, the edge's row count once the query's row counts are
    //! final, kept from then on; otherwise the count kept.
    int32_t ProviderGetNumCoordinates(int recompute) override;

private:
    OVRAQuery* m_query;
    int32_t m_edgeIndex;
};

//! The description of one rowset: a level of an edge's dimension, a dimension without
//! levels on the edge, or the cells (edge index -1).
class OVRARowsetInfo : public HXWRowsetInfo {
public:
    //! A rowset of `dataset`'s query: the host base's values, then the edge index, the
    //! tuple position of the rowset's dimension, the rowset id and the dimension and
    //! hierarchy (either may be null), of which only the unique names are kept.
    OVRARowsetInfo(OVRAMasterDataset* dataset, const I18NString& name, int32_t numColumns, int32_t numRows,
                   int32_t childRowsetId, int32_t parentRowsetId, int32_t nextRowsetId, int32_t headerRowsetId,
                   int32_t footerRowsetId, Columns columns, LevelInfos levelInfos, int measure, int time,
                   const I18NString& text, int32_t edgeIndex, uint32_t tuplePosition, int32_t rowsetId,
                   const BRNSmartPointer<OVRADimension>& dimension, const BRNSmartPointer<OVRAHierarchy>& hierarchy);

    int ReservedOperation() override { return 0; }
    //! The rowset's id.
    int32_t GetRowsetId() override;
    //! The unique names of the rowset's dimension and hierarchy; empty for none.
    const I18NString& GetDimensionUniqueName() override { return m_dimensionName; }
    const I18NString& GetHierarchyUniqueName() override { return m_hierarchyName; }
    //! Sets the child rowset id the host base keeps.
    void SetChildRowsetId(int32_t id) { KeepChildRowsetId(id); }

protected:
    //! For an edge rowset whose kept count is 0: the greatest number of members the edge
    //! set holds at the rowset's tuple position once the query's row counts are final,
    //! kept when not 0. Otherwise the count kept (-1 for the cells).
    int32_t ProviderGetNumRows() override;
    int32_t ProviderGetRowsetId() override;

private:
    OVRAQuery* m_query;
    int32_t m_edgeIndex;
    uint32_t m_tuplePosition;
    int32_t m_rowsetId;
    I18NString m_dimensionName;
    I18NString m_hierarchyName;
};
