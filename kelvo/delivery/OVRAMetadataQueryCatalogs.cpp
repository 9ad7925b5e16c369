// The three answers at the top of the metadata tree: the catalogs of the connection, the
// schemas of a catalog and the cubes of a schema. None looks the cube up: each lists what
// the adapter's list operations give. Catalogs and schemas are listed again only on a
// refreshed request (the list is emptied first, so a refresh never repeats a row or keeps
// one of an earlier request); cubes are listed again at every call.
#include <vector>

#include "delivery/OVRAMetadataQuery.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The name of a catalog or schema that may be missing.
template <class Owner>
I18NString NameOf(const Owner* owner) {
    return owner ? owner->GetName() : I18NString();
}

}  // namespace

void OVRAMetadataQuery::GetCatalogMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent) {
    if (GetRefreshFlag()) {
        m_catalogList.clear();
        m_connection->GetCatalogList(m_catalogList);
    }
    static const std::vector<uint32_t> words = {OVRAStr::CatalogNameAttr, OVRAStr::DescriptionAttr};
    ForEachOnPage(m_catalogList, [&](const OVRACatalog& catalog) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) {
            value = word == OVRAStr::CatalogNameAttr ? catalog.GetName() : catalog.GetDescription();
        });
    });
}

void OVRAMetadataQuery::GetSchemaMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog) {
    if (GetRefreshFlag()) {
        m_schemaList.clear();
        m_connection->GetSchemaList(m_schemaList, catalog);
    }
    static const std::vector<uint32_t> words = {OVRAStr::SchemaNameAttr, OVRAStr::DescriptionAttr,
                                                OVRAStr::CatalogNameAttr};
    ForEachOnPage(m_schemaList, [&](const OVRASchema& schema) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) {
            switch (word) {
                case OVRAStr::SchemaNameAttr: value = schema.GetName(); break;
                case OVRAStr::DescriptionAttr: value = schema.GetDescription(); break;
                default: value = NameOf(schema.GetCatalog()); break;
            }
        });
    });
}

void OVRAMetadataQuery::GetCubeMetadata(BRNIDOM_Node&, BRNIDOM_Node& parent, const I18NString& catalog,
                                        const I18NString& schema, const I18NString& cube) {
    m_cubeList.clear();
    m_connection->GetCubeList(m_cubeList, catalog, schema, cube);
    static const std::vector<uint32_t> words = {
        OVRAStr::CubeNameAttr,       OVRAStr::DescriptionAttr,      OVRAStr::CatalogNameAttr,
        OVRAStr::SchemaNameAttr,     OVRAStr::CreateDateAttr,       OVRAStr::DataUpdateDateAttr,
        OVRAStr::SchemaUpdateDateAttr, OVRAStr::OptimizedAttr,      OVRAStr::CurrentPeriodAttr,
        OVRAStr::DefaultMeasureAttr, OVRAStr::CubeKindAttr};
    ForEachOnPage(m_cubeList, [&](OVRACube& row) {
        AppendRow(parent, words, [&](uint32_t word, I18NString& value) { CubeValue(row, word, value); });
    });
}

void OVRAMetadataQuery::CubeValue(OVRACube& cube, uint32_t word, I18NString& value) {
    switch (word) {
        case OVRAStr::CubeNameAttr: value = GetUndecoratedCubeName(cube.GetName()); break;
        case OVRAStr::DescriptionAttr: value = cube.GetDescription(); break;
        case OVRAStr::CatalogNameAttr: value = NameOf(cube.GetCatalog()); break;
        case OVRAStr::SchemaNameAttr: value = NameOf(cube.GetSchema()); break;
        case OVRAStr::CreateDateAttr: OVRACommon::FormatTimestampText(cube.GetCreateDate(), value); break;
        case OVRAStr::DataUpdateDateAttr: OVRACommon::FormatTimestampText(cube.GetLastDataUpdateDate(), value); break;
        case OVRAStr::SchemaUpdateDateAttr:
            OVRACommon::FormatTimestampText(cube.GetLastSchemaUpdateDate(), value);
            break;
        case OVRAStr::OptimizedAttr: value = Text(cube.GetIsOptimized() ? OVRAStr::TrueText : OVRAStr::FalseText); break;
        case OVRAStr::CurrentPeriodAttr: {
            LoadCube(cube);
            OVRAString period(m_connection);
            cube.GetCurrentPeriod(period);
            value = period.str();
            break;
        }
        case OVRAStr::DefaultMeasureAttr: {
            LoadCube(cube);
            const BRNSmartPointer<OVRAMember> measure = cube.GetDefaultMeasure();
            if (measure) measure->GetUniqueName(value);
            break;
        }
        default: {
            static constexpr uint32_t kinds[] = {OVRAStr::CubeKindWordA, OVRAStr::CubeKindWordB,
                                                 OVRAStr::CubeKindWordC, OVRAStr::CubeKindWordD};
            const uint32_t kind = cube.GetCubeKind();
            value = Text(kinds[kind < 3 ? kind : 3]);
            break;
        }
    }
}
