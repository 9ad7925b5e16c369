// The host entry points of a metadata query.
#include "host/HXWMetadataQuery.h"

#include "core/BRNThrowable.h"

HXWMetadataQuery::HXWMetadataQuery(HXWConnection* connection) : m_connection(connection) {
    BRN_ASSERT(connection != nullptr && "a metadata query belongs to a connection");
}

HXWMetadataQuery::~HXWMetadataQuery() = default;

void HXWMetadataQuery::Execute(BRNIDOM_Node& request, BRNIDOM_Node& response) {
    // The scope object is named so that it lives until ProviderExecute returns or throws; an
    // unnamed temporary would be gone before the provider runs.
    Scope call(*this, request, response);
    ProviderExecute(request, response);
}

void HXWMetadataQuery::Cancel() { ProviderCancel(); }

void HXWMetadataQuery::Close() { ProviderClose(); }
