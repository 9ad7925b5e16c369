// IVKMasterDataset: the host's interface of the result of one executed (or validated)
// query request. The host receives it from a query's Execute or Validate, owns it and
// deletes it before the query. What the host asks of it (the result's description and
// the partial datasets that are windows over the result) joins it with the
// result-delivery classes; for now a master dataset is an object the host holds and
// deletes.
#pragma once

//! The result of one query request, as the host holds it.
class IVKMasterDataset {
public:
    IVKMasterDataset() = default;
    IVKMasterDataset(const IVKMasterDataset&) = delete;
    IVKMasterDataset& operator=(const IVKMasterDataset&) = delete;
    //! The host deletes a master dataset through this interface.
    virtual ~IVKMasterDataset();
};
