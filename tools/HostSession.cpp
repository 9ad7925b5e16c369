// The host's session: toolkit start, cube load, connect.
#include "HostSession.h"

#include "dom/BRNIDOM.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConnection.h"
#include "memory/MemLoader.h"
#include "util/VOSKI18Nres.h"

HostSession::Toolkit::Toolkit() {
    OVRACommon::Initialize();
    OVRACommon::InitFormattingService(MemConnection::PROVIDER, "");
}

HostSession::Toolkit::~Toolkit() { OVRACommon::Terminate(); }

HostSession::HostSession(const std::string& cubePath) {
    MemLoader::LoadFile(m_connection, cubePath);
    const std::string xml = "<Connect><" + VOSKI18Nres::getString(OVRAStr::LocaleElement).toUtf8() + " " +
                            VOSKI18Nres::getString(OVRAStr::ValueAttr).toUtf8() + "=\"" + RUN_LOCALE +
                            "\"/></Connect>";
    BRNIDOM_Parser parser;
    parser.parse(xml.data(), xml.size());
    BRNIDOM_Node node = parser.getDocument();
    Connection().Connect(node);
}

HostSession::~HostSession() = default;

HXWConnection& HostSession::Connection() { return m_connection; }
