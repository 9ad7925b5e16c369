// The in-memory connection: ownership of the catalogs, schemas and cubes, the lookups the
// toolkit asks of every adapter, and the query factory.
#include "memory/MemConnection.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"
#include "memory/MemCube.h"
#include "memory/MemObjects.h"
#include "memory/MemQuery.h"

namespace {
//! True when `wanted` is empty or equals `name`.
bool NameMatches(const I18NString& wanted, const I18NString& name) {
    // An empty wanted name works as a wildcard in the list functions below.
    return wanted.empty() || wanted == name;
}
}  // namespace

MemConnection::MemConnection(const I18NString& provider) : OVRAConnection(provider, "in-memory connection") {}

// Defined here because the unique_ptr members need the complete types of what they hold in order
// to delete it.
MemConnection::~MemConnection() = default;

MemCube* MemConnection::AddCube(const I18NString& catalog, const I18NString& schema, const I18NString& cube) {
    return AddCubeOf<MemCube>(catalog, schema, cube);
}

OVRASchema* MemConnection::FreeHome(const I18NString& catalog, const I18NString& schema, const I18NString& cube) {
    // The whole triple is compared before Catalog and Schema run, since those create what they do
    // not find; a refused cube thus leaves no new catalog or schema behind.
    for (const auto& existing : m_cubes)
        if (existing->GetCatalog()->GetName() == catalog && existing->GetSchema()->GetName() == schema &&
            existing->GetName() == cube)
            OVRA_INTERNAL_ERROR("MemConnection::AddCube: the schema has a cube of that name already");
    return Schema(Catalog(catalog), schema);
}

void MemConnection::Adopt(std::unique_ptr<MemCube> made) {
    // The pointer is taken before the move, which leaves made empty.
    MemCube* kept = made.get();
    // Ownership is settled first; the schema and the catalog then list the cube by bare pointer.
    BRN_GUARDED(m_cubes.push_back(std::move(made)));
    kept->GetSchema()->GetCubeList().push_back(kept);
    kept->GetCatalog()->GetCubeList().push_back(kept);
    // Only a connection without a default cube takes the new one, so cubes added later do not
    // displace the first.
    if (!GetDefaultCube()) SetDefaultCube(kept);
}

OVRACatalog* MemConnection::Catalog(const I18NString& name) {
    for (const auto& catalog : m_catalogs)
        if (catalog->GetName() == name) return catalog.get();
    m_catalogs.push_back(BRN_GUARDED(std::make_unique<OVRACatalog>(name, I18NString())));
    return m_catalogs.back().get();
}

OVRASchema* MemConnection::Schema(OVRACatalog* catalog, const I18NString& name) {
    // Only this catalog's schemas are searched, so two catalogs can each have a schema of the same
    // name.
    for (OVRASchema* schema : catalog->GetSchemaList())
        if (schema->GetName() == name) return schema;
    m_schemas.push_back(BRN_GUARDED(std::make_unique<OVRASchema>(catalog, name, I18NString(), BRNTimestamp2{})));
    // The connection owns the schema through m_schemas; the catalog just lists it.
    catalog->GetSchemaList().push_back(m_schemas.back().get());
    return m_schemas.back().get();
}

OVRACube* MemConnection::FindCube(const I18NString& catalog, const I18NString& schema, const I18NString& cube) {
    std::vector<OVRACube*> found;
    GetCubeList(found, catalog, schema, cube);
    // GetCubeList lets an empty cube name match every cube, so the name is compared again exactly.
    // An empty catalog or schema still matches any, and the cube added first wins.
    for (OVRACube* candidate : found)
        if (candidate->GetName() == cube) return candidate;
    return nullptr;
}

void MemConnection::GetCatalogList(std::vector<OVRACatalog*>& catalogs) {
    // The list is appended to, not cleared, as in the other list functions here.
    for (const auto& catalog : m_catalogs) catalogs.push_back(catalog.get());
}

void MemConnection::GetSchemaList(std::vector<OVRASchema*>& schemas, const I18NString& catalog) {
    for (const auto& schema : m_schemas)
        if (NameMatches(catalog, schema->GetCatalog()->GetName())) schemas.push_back(schema.get());
}

void MemConnection::GetCubeList(std::vector<OVRACube*>& cubes, const I18NString& catalog, const I18NString& schema,
                                const I18NString& cube) {
    for (const auto& candidate : m_cubes)
        if (NameMatches(catalog, candidate->GetCatalog()->GetName()) &&
            NameMatches(schema, candidate->GetSchema()->GetName()) && NameMatches(cube, candidate->GetName()))
            cubes.push_back(candidate.get());
}

void MemConnection::GetVariableList(std::vector<OVRAVariable*>& variables) {
    for (const auto& variable : m_variables) variables.push_back(variable.get());
}

MemVariable* MemConnection::AddVariable(const MemVariableFields& fields) {
    OVRAReserveOneMore(m_variables);
    m_variables.push_back(BRN_GUARDED(std::make_unique<MemVariable>(fields)));
    // The pointer is to the variable, not to its slot, so it stays valid when the vector grows.
    return m_variables.back().get();
}

// The cubes live in this object, so there is nothing to connect to and the node is ignored.
void MemConnection::Connect(BRNIDOM_Node&) {}

I18NString MemConnection::GetDiscoverValue() {
    return GetProviderName();
}

OVRAQuery* MemConnection::NewQuery() {
    return BRN_GUARDED(new MemQuery(this));
}
