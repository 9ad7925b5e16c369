// What the query benchmarks over the in-memory adapter share: the toolkit started, a
// connection of the in-memory data source connected in "en" with one cube being declared,
// and queries over it by dimensions or by hierarchies.
#pragma once

#include <cstdint>
#include <string>

#include "dom/BRNIDOM.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConfiguration.h"
#include "host/HXWDispatcher.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "util/VOSKI18Nres.h"

namespace bench {

//! The host's configuration of the in-memory data source (or of the data source `provider`
//! of in-memory connections), with member and tuple lists of up to `limit` entries.
inline void ConfigureMemberListLimit(uint32_t limit, const std::string& provider = MemConnection::PROVIDER) {
    const auto key = [](uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); };
    const std::string xml = "<Configuration><ProviderDetails name=\"" + provider + "\"><" +
                            key(OVRAStr::ParameterElement) + " " + key(OVRAStr::ParameterNameAttr) + "=\"" +
                            key(OVRAStr::MemberListLimitKey) + "\" " + key(OVRAStr::ValueAttr) + "=\"" +
                            std::to_string(limit) + "\"/></ProviderDetails></Configuration>";
    HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), nullptr));
}

//! A query that compares sets by hierarchies.
class MultiHierarchyQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    int IsMultiHierPerDimSupportOn() override { return 1; }
};

//! The toolkit, and a connected in-memory connection with the cube "Sales" being declared.
struct MemoryModel {
    MemoryModel() {
        const std::string xml = "<Connect><" + VOSKI18Nres::getString(OVRAStr::LocaleElement).toUtf8() + " " +
                                VOSKI18Nres::getString(OVRAStr::ValueAttr).toUtf8() + "=\"en\"/></Connect>";
        BRNIDOM_Parser parser;
        parser.parse(xml.data(), xml.size());
        BRNIDOM_Node node = parser.getDocument();
        static_cast<HXWConnection&>(connection).Connect(node);
    }

    struct Toolkit {
        Toolkit() {
            OVRACommon::Initialize();
            OVRACommon::InitFormattingService(MemConnection::PROVIDER, "");
        }
        ~Toolkit() { OVRACommon::Terminate(); }
    } toolkit;  // first: it outlives the connection
    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
    MemBuilder build{cube};
};

//! `prefix` followed by the number `n` (appended, which keeps g++ 12's overlap warning quiet).
inline std::string Name(const char* prefix, uint32_t n) {
    std::string name = prefix;
    name += std::to_string(n);
    return name;
}

}  // namespace bench
