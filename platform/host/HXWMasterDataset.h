// HXWMasterDataset: the host framework's base of a provider's master dataset. It keeps
// the query whose result it is (a plain pointer; the query outlives the dataset) and
// turns each host call into the provider operation of the same name.
#pragma once

#include <cstdint>
#include <vector>

#include "host/HXWRequestContext.h"
#include "host/IVKMasterDataset.h"

class HXWQuery;

//! The host's base of a provider's master dataset.
class HXWMasterDataset : public IVKMasterDataset, public HXWRequestContext {
public:
    //! The result of `query`, which must outlive it.
    explicit HXWMasterDataset(HXWQuery* query) : m_query(query) {}
    ~HXWMasterDataset() override;

    //! The query whose result this is.
    HXWQuery* GetQuery() const { return m_query; }

    // --- host entry points; each calls the provider operation of the same name
    HXWDatasetInfo* GetDatasetInfo() final { return ProviderGetDatasetInfo(); }
    IVKPartialDataset* GetPartialDataset(const std::vector<int32_t>& starts, const std::vector<int32_t>& counts,
                                         std::vector<uint32_t>& sizes, int firstMode, int secondMode) final {
        return ProviderGetPartialDataset(starts, counts, sizes, firstMode, secondMode);
    }
    std::vector<IHXParameterizedQuery*>& GetDetailQueries() final { return ProviderGetDetailQueries(); }

protected:
    //! A new description of the result, owned by the caller.
    virtual HXWDatasetInfo* ProviderGetDatasetInfo() = 0;
    //! A new window over the result, owned by the caller; null when none is made.
    virtual IVKPartialDataset* ProviderGetPartialDataset(const std::vector<int32_t>& starts,
                                                         const std::vector<int32_t>& counts,
                                                         std::vector<uint32_t>& sizes, int firstMode,
                                                         int secondMode) = 0;
    //! The detail queries of the result.
    virtual std::vector<IHXParameterizedQuery*>& ProviderGetDetailQueries() = 0;

private:
    HXWQuery* m_query;
};
