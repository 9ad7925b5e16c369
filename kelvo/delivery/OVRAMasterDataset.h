// OVRAMasterDataset: the result of one query request as the host receives it from
// ProviderExecute (mode 0) or ProviderValidate (mode 1, validation: no windows are ever
// made over it). The host asks it for the result's description (one edge description per
// edge with its rowsets and columns, and the cell rowset) and for partial datasets,
// windows of coordinates over the result. Each description and partial dataset is new and
// the host's; nothing made for one call is shared with another.
//
// It keeps a plain pointer to its query, which must outlive it and everything made from
// it, and is counted among the query's live datasets from construction to destruction, so
// that the query refuses to read another request while a dataset still reads the last
// one. Every call of the host first makes the query the connection's current query.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/HXWDescriptions.h"
#include "host/HXWMasterDataset.h"

class OVRAQuery;
class OVRAQueryEdge;

//! The master dataset of one query request.
class OVRAMasterDataset : public HXWMasterDataset {
public:
    //! Modes of a master dataset.
    enum Mode_e : uint32_t { EXECUTE_MODE = 0, VALIDATION_MODE = 1 };

    //! The dataset of an executed request of `query` (which must outlive it).
    explicit OVRAMasterDataset(OVRAQuery* query);
    //! A dataset of `query` (which must outlive it) in `mode`.
    OVRAMasterDataset(OVRAQuery* query, uint32_t mode);
    //! Leaves the query's live datasets.
    ~OVRAMasterDataset() override;

    int ReservedOperation() override { return 0; }

    //! The query whose result this is.
    OVRAQuery* GetQuery() const;
    //! 0 for an executed request, 1 for a validated one.
    uint32_t GetMode() const { return m_mode; }

protected:
    //! A new description of the result: its edges in order, then the cell rowset.
    HXWDatasetInfo* ProviderGetDatasetInfo() override;
    //! A new window over the result, given its coordinates; null in validation mode.
    //! Errors of the coordinates pass to the host, leaving no window behind.
    IVKPartialDataset* ProviderGetPartialDataset(const std::vector<int32_t>& starts,
                                                 const std::vector<int32_t>& counts, std::vector<uint32_t>& sizes,
                                                 int firstMode, int secondMode) override;
    //! The detail queries; always empty.
    std::vector<IHXParameterizedQuery*>& ProviderGetDetailQueries() override;

private:
    //! The description of edge `index`: a rowset per level shown of each tuple position (one
    //! for a position without levels), the position's columns, its coordinate count.
    std::unique_ptr<HXWEdgeInfo> DescribeEdge(uint32_t index);
    //! The columns of tuple position `dimension` of `edge`.
    HXWRowsetInfo::Columns DescribeColumns(OVRAQueryEdge& edge, uint32_t dimension, int measure);
    //! The rowset of the cells.
    std::unique_ptr<HXWRowsetInfo> DescribeCells();
    //! Makes the query the connection's current query.
    void MakeCurrent();

    uint32_t m_mode;
    std::vector<IHXParameterizedQuery*> m_detailQueries;
};
