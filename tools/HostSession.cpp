// The host's session: toolkit start, cube load, connect.
#include "HostSession.h"

#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnectRequest.h"
#include "memory/MemLoader.h"

HostSession::Toolkit::Toolkit() {
    OVRACommon::Initialize();
    OVRACommon::InitFormattingService(MemConnection::PROVIDER, "");
}

HostSession::Toolkit::~Toolkit() { OVRACommon::Terminate(); }

// Both members exist before the body runs, and the cube is loaded before the connect. If either
// step throws, the members are destroyed in reverse order: the connection first, then the toolkit.
HostSession::HostSession(const std::string& cubePath) {
    MemLoader::LoadFile(m_connection, cubePath);
    OVRAConnectRequest::Connect(m_connection, RUN_LOCALE);
}

HostSession::~HostSession() = default;

HXWConnection& HostSession::Connection() { return m_connection; }
