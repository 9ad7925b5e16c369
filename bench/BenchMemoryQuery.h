// What the query benchmarks over the in-memory adapter share: the toolkit started, a
// connection of the in-memory data source connected in "en" with one cube being declared,
// queries over it by dimensions or by hierarchies, their edges over sets, and the host's
// member-list limit raised for big edges.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "BenchConnection.h"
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
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "util/VOSKI18Nres.h"

namespace bench {

//! The string-table text of `id`.
inline std::string Word(uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); }

//! The host's configuration of the in-memory data source (or of the data source `provider`
//! of in-memory connections), with member and tuple lists of up to `limit` entries.
inline void ConfigureMemberListLimit(uint32_t limit, const std::string& provider = MemConnection::PROVIDER) {
    const std::string xml = "<Configuration><ProviderDetails name=\"" + provider + "\"><" +
                            Word(OVRAStr::ParameterElement) + " " + Word(OVRAStr::ParameterNameAttr) + "=\"" +
                            Word(OVRAStr::MemberListLimitKey) + "\" " + Word(OVRAStr::ValueAttr) + "=\"" +
                            std::to_string(limit) + "\"/></ProviderDetails></Configuration>";
    HXWDispatcher::SetConfiguration(HXWConfiguration::CreateFromMemory(xml.data(), xml.size(), nullptr));
}

//! The member-list limit of ConfigureMemberListLimit for as long as it lives; the host's
//! configuration is removed after.
struct MemberListLimit {
    explicit MemberListLimit(uint32_t limit, const std::string& provider = MemConnection::PROVIDER) {
        ConfigureMemberListLimit(limit, provider);
    }
    ~MemberListLimit() { HXWDispatcher::SetConfiguration(nullptr); }
    MemberListLimit(const MemberListLimit&) = delete;
    MemberListLimit& operator=(const MemberListLimit&) = delete;
};

//! A new edge of `query` over `set`, added after its other edges.
inline OVRAQueryEdge* AddEdge(OVRAQuery& query, BRNSmartPointer<OVRASet> set) {
    OVRAQueryEdge* edge = query.CreateNewOVRAQueryEdge();
    query.AddEdge(edge);
    edge->SetSet(std::move(set));
    return edge;
}

//! A query that compares sets by hierarchies.
class MultiHierarchyQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    int IsMultiHierPerDimSupportOn() override { return 1; }
};

//! The toolkit, and a connected in-memory connection (of the data source `provider`, by
//! default the in-memory one) with the cube "Sales" being declared.
struct MemoryModel {
    explicit MemoryModel(const std::string& provider = MemConnection::PROVIDER)
        : toolkit(provider), connection(I18NString(provider.c_str())) {
        Connect(connection, "en");
    }

    //! The toolkit started, with the built-in rules for the in-memory data source and for `provider`.
    struct Toolkit {
        explicit Toolkit(const std::string& provider) {
            OVRACommon::Initialize();
            OVRACommon::InitFormattingService(MemConnection::PROVIDER, "");
            if (provider != MemConnection::PROVIDER) OVRACommon::InitFormattingService(provider.c_str(), "");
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
