// The frame of the metadata query: it makes itself the connection's current metadata
// query when made and at every request, takes the request's user locale, and lets go of
// the connection when closed or destroyed. Cube-model errors of a request carry its type.
#include "delivery/OVRAMetadataQuery.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"

namespace {
OVRAConnection* ToolkitConnection(HXWConnection* connection) {
    auto* own = dynamic_cast<OVRAConnection*>(connection);
    if (!own) OVRA_INTERNAL_ERROR("OVRAMetadataQuery::OVRAMetadataQuery");
    return own;
}
}  // namespace

OVRAMetadataQuery::OVRAMetadataQuery(HXWConnection* connection)
    : HXWMetadataQuery(connection), m_connection(ToolkitConnection(connection)) {
    m_connection->SetMetadataQuery(this);
}

OVRAMetadataQuery::~OVRAMetadataQuery() { ProviderClose(); }

void OVRAMetadataQuery::ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response) {
    BRN_ASSERT(!response.isNull() && "Invalid response node.");
    OVRACommon::ReadUserLocale(request, m_userLocale);
    m_connection->SetMetadataQuery(this);
    // Cube-model errors raised while the request is answered name the request's type.
    m_connection->SetCurrentRequestText(GetRequestType());
}

void OVRAMetadataQuery::ProviderClose() {
    if (m_connection->GetMetadataQuery() == this) m_connection->SetMetadataQuery(nullptr);
}
