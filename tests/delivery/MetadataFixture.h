// What the metadata-query tests share: an in-memory connection that counts the adapter's
// list calls and can serve one cube that counts its loads, a writer of metadata request
// documents in the host's format, and a runner that reads such a document into a metadata
// query, executes it and shows the response as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/I18NString.h"
#include "delivery/OVRAMetadataQuery.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWMetadataRequest.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "support/ParsedDocument.h"
#include "support/TestConnection.h"
#include "util/VOSKI18Nres.h"

namespace metadatatest {

//! The string-table text of `id`.
inline std::string word(uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); }

//! An in-memory cube that counts its two load steps.
class CountingCube : public MemCube {
public:
    using MemCube::MemCube;
    void Load() override {
        ++loads;
        MemCube::Load();
    }
    void PostLoad() override {
        ++postLoads;
        MemCube::PostLoad();
    }
    int loads = 0;
    int postLoads = 0;
};

//! An in-memory connection of the configured test provider that counts the list calls the
//! metadata answers make, and serves `extra` (when made) beside the cubes it holds.
class CountingConnection : public MemConnection {
public:
    CountingConnection() : MemConnection(TestConnection::PROVIDER) {}
    ~CountingConnection() override { extra.reset(); }

    //! Makes the counting cube `name` in the schema of `sibling`.
    CountingCube* AddCountingCube(MemCube* sibling, const I18NString& name) {
        extra = std::make_unique<CountingCube>(this, sibling->GetSchema(), name);
        return extra.get();
    }

    void GetCatalogList(std::vector<OVRACatalog*>& catalogs) override {
        ++catalogCalls;
        MemConnection::GetCatalogList(catalogs);
    }
    void GetSchemaList(std::vector<OVRASchema*>& schemas, const I18NString& catalog) override {
        ++schemaCalls;
        MemConnection::GetSchemaList(schemas, catalog);
    }
    void GetCubeList(std::vector<OVRACube*>& cubes, const I18NString& catalog, const I18NString& schema,
                     const I18NString& cube) override {
        ++cubeCalls;
        MemConnection::GetCubeList(cubes, catalog, schema, cube);
        if (extra && (cube.empty() || cube == extra->GetName())) cubes.push_back(extra.get());
    }
    OVRACube* FindCube(const I18NString& catalog, const I18NString& schema, const I18NString& cube) override {
        ++findCalls;
        if (extra && cube == extra->GetName()) return extra.get();
        return MemConnection::FindCube(catalog, schema, cube);
    }
    void GetDefaultProperties(std::vector<OVRAProperty*>& properties) override {
        properties.insert(properties.end(), defaultProperties.begin(), defaultProperties.end());
    }
    OVRAAliasTable* ProviderNewAliasTable() override {
        return makeAliasTable ? makeAliasTable(this) : MemConnection::ProviderNewAliasTable();
    }

    int catalogCalls = 0;
    int schemaCalls = 0;
    int cubeCalls = 0;
    int findCalls = 0;
    std::unique_ptr<CountingCube> extra;
    std::vector<OVRAProperty*> defaultProperties;  //!< not owned; what GetDefaultProperties gives
    std::function<OVRAAliasTable*(OVRAConnection*)> makeAliasTable;  //!< the tables it hands out, when set
};

//! A metadata request in the host's format.
struct Request {
    uint32_t type = OVRAStr::CatalogRequest;  //!< string-table id of the request type
    std::vector<std::string> properties;
    std::vector<std::pair<std::string, std::string>> constraints;
    uint32_t firstRow = 0;
    uint32_t rowLimit = 0;
    bool refresh = true;
    std::string extra;  //!< further children (locale, member codes), as XML
    std::string typeText;  //!< the type as text, in place of `type` when not empty

    std::string Xml() const {
        std::string xml = std::string("<") + HXWMetadataRequest::REQUEST_ELEMENT + " type=\"" +
                          (typeText.empty() ? word(type) : typeText) + "\" firstRow=\"" + std::to_string(firstRow) +
                          "\" rowLimit=\"" + std::to_string(rowLimit) + "\" refresh=\"" +
                          (refresh ? "true" : "false") + "\">";
        for (const std::string& property : properties) xml += "<Property name=\"" + property + "\"/>";
        for (const auto& [name, value] : constraints)
            xml += "<Constraint name=\"" + name + "\" value=\"" + value + "\"/>";
        return xml + extra + "</" + HXWMetadataRequest::REQUEST_ELEMENT + ">";
    }
};

//! The text of `node` as XML, without the declaration.
inline std::string Show(const BRNIDOM_Node& node) {
    std::string text = BRNIDOM_Helper::toText(node).toUtf8();
    if (text.rfind("<?xml", 0) == 0) text.erase(0, text.find("?>") + 2);
    return text;
}

//! Reads `request` into `query` and executes it into a new response document; answers the
//! response as text.
inline std::string Execute(HXWMetadataQuery& query, const Request& request) {
    BRNIDOM_Document document = ParseDocument(request.Xml());
    HXWMetadataRequest::Read(document, query);
    BRNIDOM_Document response = BRNIDOM_Document::createEmpty();
    query.Execute(document, response);
    return Show(response);
}

//! The metadata query the connection's host factory makes.
inline std::unique_ptr<HXWMetadataQuery> NewMetadataQuery(OVRAConnection& connection) {
    return static_cast<HXWConnection&>(connection).NewMetadataQuery();
}

}  // namespace metadatatest
