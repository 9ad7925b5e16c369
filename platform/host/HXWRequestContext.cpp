// The request context of host framework objects.
#include "host/HXWRequestContext.h"

// Stores a call's two nodes and later overwrites both with null ones, leaving the run locale as it
// was.
HXWRequestContext::~HXWRequestContext() = default;

void HXWRequestContext::SetRequestNodes(const BRNIDOM_Node& request, const BRNIDOM_Node& response) {
    m_request = request;
    m_response = response;
}

void HXWRequestContext::ClearRequestNodes() {
    m_request = BRNIDOM_Node();
    m_response = BRNIDOM_Node();
}
