// The host side of a pooled connection: pool matching and the entry points that call the
// provider's operations.
#include "host/HXWConnection.h"

#include "core/BRNThrowable.h"
#include "host/HXWMetadataQuery.h"
#include "host/HXWQuery.h"

// Guards the state of a pooled connection and passes the host's calls on to the provider's virtual
// operations. Close sets a flag that nothing here resets; from then on matching fails, and reuse,
// connecting, discovering and making queries are asserted against. Connect and Discover hold a
// Scope over their request nodes while the provider runs, whereas the two factories go to the
// provider directly.
HXWConnection::HXWConnection(const I18NString& providerName) : m_providerName(providerName) {}

HXWConnection::~HXWConnection() = default;

void HXWConnection::Close() {
    m_closed = true;
    ClearRequestNodes();
}

int HXWConnection::Matches(const I18NString& providerName) const {
    return !m_closed && providerName == m_providerName;
}

int HXWConnection::Matches(const I18NString& providerName, const I18NString& runLocale) const {
    // The shorter overload is virtual, so a provider's override of it counts here too; the locale
    // is compared only after it accepts.
    return Matches(providerName) && runLocale == GetPropRunLocale();
}

void HXWConnection::Reuse() {
    BRN_ASSERT(!m_closed && "a closed connection is not handed out again");
    ClearRequestNodes();
    IncUseCount();
}

void HXWConnection::Connect(BRNIDOM_Node& connectNode) {
    BRN_ASSERT(!m_closed && "a closed connection does not connect");
    BRN_ASSERT(!m_connected && "a connection connects once");
    Scope call(*this, connectNode, BRNIDOM_Node());
    ProviderConnect(connectNode);
    // Reached only when ProviderConnect returns normally, so a throw leaves the flag false and
    // Connect may be called again.
    m_connected = true;
}

void HXWConnection::Discover(BRNIDOM_Node& request, BRNIDOM_Node& properties) {
    BRN_ASSERT(!m_closed && "a closed connection answers nothing");
    Scope call(*this, request, properties);
    ProviderDiscover(request, properties);
}

std::unique_ptr<HXWQuery> HXWConnection::NewQuery() {
    BRN_ASSERT(!m_closed && "a closed connection makes no query");
    return std::unique_ptr<HXWQuery>(ProviderNewQuery());
}

std::unique_ptr<HXWMetadataQuery> HXWConnection::NewMetadataQuery() {
    BRN_ASSERT(!m_closed && "a closed connection makes no metadata query");
    return std::unique_ptr<HXWMetadataQuery>(ProviderNewMetadataQuery());
}
