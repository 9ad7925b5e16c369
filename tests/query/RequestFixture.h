// What the request-reading suites share: an in-memory connection whose FindCube records the
// texts it receives and answers a cube that records what the toolkit asks of it while
// loading; a query of that connection that records its walks; and request documents built
// from the string table's names.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/IVKMasterDataset.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemQuery.h"
#include "query/QueryFixtures.h"
#include "support/ParsedDocument.h"

namespace requesttest {

using querytest::word;

//! An in-memory cube that logs the loading steps the toolkit runs on it.
class RecordingCube : public MemCube {
public:
    RecordingCube(MemConnection* connection, OVRASchema* schema, std::vector<std::string>& log)
        : MemCube(connection, schema, "Sales"), m_log(log) {}

    int loads = 1;            //!< what Load leaves in the loaded flag
    int warnWhileLoading = 0;  //!< Load reports a cube-model warning through the connection

    void Load() override {
        m_log.push_back("Load");
        if (warnWhileLoading)
            Connection()->Error(OVRAMsg::NO_NEXT_MEMBER_CODE, OVRAMsg::NoNextMemberMsg, "RecordingCube::Load", "", 0, "",
                                ERROR_LEVEL_WARNING);
        SetLoaded(loads);
    }
    void PostLoad() override { m_log.push_back("PostLoad"); }
    void LoadMeasures() override { m_log.push_back("LoadMeasures"); }
    void ManageCaches() override { m_log.push_back("ManageCaches"); }
    //! Asked first by UpdateMeasureFormatPropertySets, as the cube has a measure.
    int IsMeasureListUpdateRequired() override {
        m_log.push_back("UpdateMeasureFormatPropertySets");
        return 0;
    }

private:
    std::vector<std::string>& m_log;
};

//! An alias table that records the requests it is asked to read.
class RecordingAliasTable : public OVRAAliasTable {
public:
    RecordingAliasTable(OVRAConnection* connection, std::vector<BRNIDOM_Node>& builds)
        : OVRAAliasTable(connection), m_builds(builds) {}
    void BuildTable(const BRNIDOM_Node& request) override { m_builds.push_back(request); }

private:
    std::vector<BRNIDOM_Node>& m_builds;
};

//! The texts FindCube received.
struct CubeLookup {
    std::string catalog, schema, cube;
    bool operator==(const CubeLookup&) const = default;
};

//! The toolkit started for as long as it lives: the walk binds edges to the built-in
//! default properties.
struct StartedToolkit {
    StartedToolkit() { OVRACommon::Initialize(); }
    ~StartedToolkit() { OVRACommon::Terminate(); }
    StartedToolkit(const StartedToolkit&) = delete;
    StartedToolkit& operator=(const StartedToolkit&) = delete;
};

//! A connection of the test provider whose only cube is the recording cube "Sales".
class RequestConnection : private StartedToolkit, public MemConnection {
public:
    RequestConnection() : MemConnection(querytest::PROVIDER) {
        OVRACube* home = AddCube("Catalog", "Schema", "Home");
        cube = std::make_unique<RecordingCube>(this, home->GetSchema(), log);
        MemBuilder build(cube.get());
        build.AddMeasure("Units");
        SetDefaultCube(home);
    }
    ~RequestConnection() override { cube.reset(); }

    OVRACube* FindCube(const I18NString& catalog, const I18NString& schema, const I18NString& name) override {
        lookups.push_back({catalog.toUtf8(), schema.toUtf8(), name.toUtf8()});
        return name == "Sales" ? cube.get() : nullptr;
    }

    OVRAAliasTable* ProviderNewAliasTable() override { return new RecordingAliasTable(this, aliasBuilds); }

    std::vector<BRNIDOM_Node> aliasBuilds;  //!< the request node of every BuildTable of its queries' tables
    std::vector<std::string> log;      //!< the loading steps, in order
    std::vector<CubeLookup> lookups;  //!< every FindCube, in order
    std::unique_ptr<RecordingCube> cube;
};

//! A query of the in-memory adapter that records its walks.
class RequestQuery : public MemQuery {
public:
    explicit RequestQuery(MemConnection* connection) : MemQuery(connection) {}

    int walks = 0;                 //!< how often PreprocessQuery ran
    std::string walkedElement;     //!< the local name of the element it was given
    std::string pathWhileWalking;  //!< the element path text meanwhile
    int reportWhileWalking = 0;    //!< reports an error of its own while walking

    void PreprocessQuery(OVRAQueryElement& queryElement) override {
        ++walks;
        walkedElement = queryElement.element.getLocalName().toUtf8();
        I18NString path;
        GetElementPathText(path);
        pathWhileWalking = path.toUtf8();
        if (reportWhileWalking) QueryError(OVRAMsg::UNEXPECTED_DEFINITION_CHILD_CODE, OVRAMsg::UnexpectedDefinitionChildMsg,
                       "RequestQuery::PreprocessQuery", "Stray");
    }

    using OVRAQuery::EndBufferError;
};

//! An element `<name kind="...">text</name>` of a cube parameter.
inline std::string cubeItem(uint32_t kindId, const std::string& value) {
    return "<" + word(OVRAStr::CubeItemElement) + " " + word(OVRAStr::KindAttr) + "=\"" + word(kindId) + "\">" +
           value + "</" + word(OVRAStr::CubeItemElement) + ">";
}

//! The cube parameter of the cube "Sales" with its catalog and schema.
inline std::string salesCube() {
    return cubeItem(OVRAStr::CatalogItemKind, "Catalog") + cubeItem(OVRAStr::SchemaItemKind, "Schema") +
           cubeItem(OVRAStr::CubeItemKind, "Sales");
}

//! An element of string-table name `id` with `content`.
inline std::string element(uint32_t id, const std::string& content = "") {
    return "<" + word(id) + ">" + content + "</" + word(id) + ">";
}

//! An edge of the set of the measure "Units".
inline std::string unitsEdge() {
    return element(OVRAStr::EdgeElement,
                   element(OVRAStr::ApplyElement,
                           element(OVRAStr::SetOpElement) + cubeItem(OVRAStr::MemberKindWord, "[Measures].[Measures].[Units]")));
}

//! A query element over "Sales" with one edge first.
inline std::string salesQuery(uint32_t queryId = OVRAStr::QueryElement, const std::string& more = "") {
    return element(queryId, unitsEdge() + salesCube() + more);
}

//! A request document whose root is the request element `typeId` holding `content`.
inline BRNIDOM_Document request(uint32_t typeId, const std::string& content) {
    return ParseDocument(element(typeId, content));
}

//! An option element with a value.
inline std::string option(uint32_t nameId, const std::string& value) {
    return "<" + word(nameId) + " " + word(OVRAStr::ValueAttr) + "=\"" + value + "\"/>";
}

//! Runs the host's Execute and answers its master dataset, owned.
inline std::unique_ptr<IVKMasterDataset> Execute(HXWQuery& query, BRNIDOM_Document& document) {
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element root = response.getDocumentElement();
    return std::unique_ptr<IVKMasterDataset>(query.Execute(document, root));
}

}  // namespace requesttest
