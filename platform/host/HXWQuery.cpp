// The host entry points of a query.
#include "host/HXWQuery.h"

#include "core/BRNThrowable.h"

HXWQuery::HXWQuery(HXWConnection* connection) : m_connection(connection) {
    BRN_ASSERT(connection != nullptr && "a query belongs to a connection");
}

HXWQuery::~HXWQuery() = default;

IVKMasterDataset* HXWQuery::Execute(BRNIDOM_Node& request, BRNIDOM_Node& response) {
    IVKMasterDataset* dataset = nullptr;
    Scope call(*this, request, response);
    ProviderExecute(request, response, dataset);
    return dataset;
}

IVKMasterDataset* HXWQuery::Validate(BRNIDOM_Node& request, BRNIDOM_Node& response) {
    IVKMasterDataset* dataset = nullptr;
    Scope call(*this, request, response);
    ProviderValidate(request, response, dataset);
    return dataset;
}

void HXWQuery::Cancel() { ProviderCancel(); }

void HXWQuery::Close() { ProviderClose(); }
