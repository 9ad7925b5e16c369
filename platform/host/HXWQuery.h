// HXWQuery: the host's base of a provider's query object, made by the connection's query
// factory for one request. The host drives it through the public operations, which call
// the protected provider operations a provider overrides: execute a request into a
// master dataset, validate a request, cancel a running request, close the query. The
// master datasets are host result objects (IVKMasterDataset) that the provider makes and
// the host owns; here they are only passed on.
#pragma once

#include <vector>

#include "dom/BRNIDOM.h"
#include "host/HXWRequestContext.h"

class HXWConnection;
class IVKMasterDataset;

//! A query of one connection, for one request at a time.
class HXWQuery : public HXWRequestContext {
public:
    //! A query of `connection`, which must outlive it.
    explicit HXWQuery(HXWConnection* connection);
    ~HXWQuery() override;

    //! The connection that made the query.
    HXWConnection* GetConnection() const { return m_connection; }

    // --- host entry points; each calls the provider operation of the same name
    //! Lets the provider look at the request before it is executed.
    void Prepare(BRNIDOM_Node& request, BRNIDOM_Node& response);
    //! Executes the request through the list form; answers its master dataset (owned by the
    //! caller, which must delete it before the query), or null when the provider made none.
    //! This host reads one result per request: further datasets are deleted at once.
    IVKMasterDataset* Execute(BRNIDOM_Node& request, BRNIDOM_Node& response);
    //! Validates the request, writing what the provider finds into the response; answers a
    //! master dataset in validation mode or null, as Execute does.
    IVKMasterDataset* Validate(BRNIDOM_Node& request, BRNIDOM_Node& response);
    //! Asks a running request to stop; safe to call from another thread while Execute runs.
    void Cancel();
    //! Ends the query's service; the host deletes it afterwards.
    void Close();

protected:
    //! Looks at the request before it is executed.
    virtual void ProviderPrepare(BRNIDOM_Node& request, BRNIDOM_Node& response) = 0;
    //! Host operations whose roles the toolkit leaves open; providers give them empty bodies.
    virtual void ProviderIgnoredOperationA() = 0;
    virtual void ProviderIgnoredOperationB() = 0;
    virtual void ProviderIgnoredOperationC() = 0;
    virtual void ProviderIgnoredOperationD() = 0;
    //! Executes the request, appending the master datasets it makes to `datasets`.
    virtual void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response,
                                 std::vector<IVKMasterDataset*>& datasets) = 0;
    //! Executes the request; stores the result's master dataset in `dataset` (null for none).
    virtual void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response, IVKMasterDataset*& dataset) = 0;
    //! Validates the request against the datasets the host holds; this host's own form
    //! validates through the list form.
    virtual void ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response,
                                  const std::vector<IVKMasterDataset*>& held, std::vector<IVKMasterDataset*>& datasets);
    //! Validates the request, appending the master datasets it makes to `datasets`.
    virtual void ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response,
                                  std::vector<IVKMasterDataset*>& datasets) = 0;
    //! Validates the request; stores a master dataset in `dataset` or null.
    virtual void ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response, IVKMasterDataset*& dataset) = 0;
    //! Marks the running request as cancelled; must only store a flag.
    virtual void ProviderCancel() = 0;
    //! Detaches the query from what it served.
    virtual void ProviderClose() = 0;

private:
    //! The first of `datasets`; the others are deleted.
    static IVKMasterDataset* KeepFirst(std::vector<IVKMasterDataset*>& datasets);

    HXWConnection* m_connection;
};
