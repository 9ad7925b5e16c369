// HXWPartialDataset: the host framework's base of a provider's partial dataset, a window
// over the result of a master dataset. It keeps the master dataset it was made from and
// the query (plain pointers; both outlive it) and turns each host call into the provider
// operation of the same name.
#pragma once

#include <cstdint>

#include "host/HXWRequestContext.h"
#include "host/IVKPartialDataset.h"

class HXWQuery;
class IVKMasterDataset;

//! The host's base of a provider's partial dataset.
class HXWPartialDataset : public IVKPartialDataset, public HXWRequestContext {
public:
    //! A window over the result of `owner`, a result of `query`.
    HXWPartialDataset(IVKMasterDataset* owner, HXWQuery* query) : m_owner(owner), m_query(query) {}
    ~HXWPartialDataset() override;

    //! The master dataset the window was made from.
    IVKMasterDataset* GetOwner() const { return m_owner; }
    //! The query whose result this is.
    HXWQuery* GetQuery() const { return m_query; }

    // --- host entry points; each calls the provider operation of the same name
    IVKEdgeIterator* GetEdgeIterator(const I18NString& name) final { return ProviderGetEdgeIterator(name); }
    IVKEdgeIterator* GetEdgeIterator(int32_t index) final { return ProviderGetEdgeIterator(index); }
    IVKCellIterator* GetCellIterator() final { return ProviderGetCellIterator(); }
    int IsEmpty() final { return ProviderIsEmpty(); }
    int Pause() final { return ProviderPause(); }

protected:
    virtual IVKEdgeIterator* ProviderGetEdgeIterator(const I18NString& name) = 0;
    virtual IVKEdgeIterator* ProviderGetEdgeIterator(int32_t index) = 0;
    virtual IVKCellIterator* ProviderGetCellIterator() = 0;
    virtual int ProviderIsEmpty() = 0;
    virtual int ProviderPause() = 0;

private:
    IVKMasterDataset* m_owner;
    HXWQuery* m_query;
};
