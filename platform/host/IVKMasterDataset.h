// IVKMasterDataset: the host's interface of the result of one executed (or validated)
// query request. The host receives it from a query's Execute or Validate, owns it and
// deletes it before the query. It asks it for the result's description and for partial
// datasets, windows of coordinates over the result; the host owns what it receives.
#pragma once

#include <cstdint>
#include <vector>

#include "host/IVKObject.h"

class HXWDatasetInfo;
class IHXParameterizedQuery;
class IVKPartialDataset;

//! The result of one query request, as the host holds it.
class IVKMasterDataset : public IVKObject {
public:
    //! A new description of the result: its edges, their rowsets and columns, the cell rowset.
    virtual HXWDatasetInfo* GetDatasetInfo() = 0;
    //! A new window over the result: per edge a 1-based start (0 also means the first
    //! tuple) and a count (0: to the end); `sizes` receives each edge's window size. The
    //! two mode integers choose how the window is prepared. Null when none is made.
    virtual IVKPartialDataset* GetPartialDataset(const std::vector<int32_t>& starts, const std::vector<int32_t>& counts,
                                                 std::vector<uint32_t>& sizes, int firstMode, int secondMode) = 0;
    //! The detail queries of the result.
    virtual std::vector<IHXParameterizedQuery*>& GetDetailQueries() = 0;
};
