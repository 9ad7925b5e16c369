// The host entry points of a query.
#include "host/HXWQuery.h"

#include "core/BRNThrowable.h"
#include "host/IVKMasterDataset.h"

// Turns host calls into provider operations. Prepare, Execute and Validate hold the request and
// response nodes in a Scope while the provider works, and the last two reduce its list through
// KeepFirst. Cancel and Close forward directly.
HXWQuery::HXWQuery(HXWConnection* connection) : m_connection(connection) {
    BRN_ASSERT(connection != nullptr && "a query belongs to a connection");
}

HXWQuery::~HXWQuery() = default;

void HXWQuery::Prepare(BRNIDOM_Node& request, BRNIDOM_Node& response) {
    Scope call(*this, request, response);
    ProviderPrepare(request, response);
}

IVKMasterDataset* HXWQuery::Execute(BRNIDOM_Node& request, BRNIDOM_Node& response) {
    std::vector<IVKMasterDataset*> datasets;
    Scope call(*this, request, response);
    ProviderExecute(request, response, datasets);
    return KeepFirst(datasets);
}

IVKMasterDataset* HXWQuery::Validate(BRNIDOM_Node& request, BRNIDOM_Node& response) {
    // Stays empty, so an override of the four-argument form receives no held datasets.
    const std::vector<IVKMasterDataset*> held;
    std::vector<IVKMasterDataset*> datasets;
    Scope call(*this, request, response);
    ProviderValidate(request, response, held, datasets);
    return KeepFirst(datasets);
}

void HXWQuery::ProviderValidate(BRNIDOM_Node& request, BRNIDOM_Node& response, const std::vector<IVKMasterDataset*>&,
                                std::vector<IVKMasterDataset*>& datasets) {
    ProviderValidate(request, response, datasets);
}

// Given three datasets, deletes entries 1 and 2 and returns entry 0.
IVKMasterDataset* HXWQuery::KeepFirst(std::vector<IVKMasterDataset*>& datasets) {
    for (size_t i = 1; i < datasets.size(); ++i) delete datasets[i];
    return datasets.empty() ? nullptr : datasets.front();
}

// Opens no Scope, whose end would clear the nodes of an Execute still running on another thread.
void HXWQuery::Cancel() { ProviderCancel(); }

void HXWQuery::Close() { ProviderClose(); }
