// OVRAMasterDataset: the result of one query request as the host receives it from
// ProviderExecute (mode 0) or ProviderValidate (mode 1, validation: no windows are ever
// made over it). It keeps a plain pointer to its query, which must outlive it, and is
// counted among the query's live datasets from construction to destruction, so that the
// query refuses to read another request while a dataset still reads the last one. The
// result's description and its partial datasets are built on this frame.
#pragma once

#include <cstdint>

#include "host/IVKMasterDataset.h"

class OVRAQuery;

//! The master dataset of one query request.
class OVRAMasterDataset : public IVKMasterDataset {
public:
    //! Modes of a master dataset.
    enum Mode_e : uint32_t { EXECUTE_MODE = 0, VALIDATION_MODE = 1 };

    //! A dataset of `query` (which must outlive it) in `mode`.
    OVRAMasterDataset(OVRAQuery* query, uint32_t mode);
    //! Leaves the query's live datasets.
    ~OVRAMasterDataset() override;

    //! The query whose result this is.
    OVRAQuery* GetQuery() const { return m_query; }
    //! 0 for an executed request, 1 for a validated one.
    uint32_t GetMode() const { return m_mode; }

private:
    OVRAQuery* m_query;
    uint32_t m_mode;
};
