// MemConnection: the in-memory adapter's connection. It is where an adapter starts: the
// host makes and pools connections, and everything a connection serves hangs off it. Here
// the connection owns its catalogs, schemas and cubes outright (they live in memory as
// long as it does), finds the cube a request names, lists them for metadata requests, and
// makes the adapter's query objects.
//
// A cube model belongs to one connection: its counts are plain and its members hand out
// results of that connection, so it must never be shared between connections that the
// host serves on different threads. Build one model per connection.
#pragma once

#include <memory>
#include <vector>

#include "core/BRNThrowable.h"
#include "core/I18NString.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"

#include "memory/MemCube.h"

class MemVariable;
struct MemVariableFields;

//! A connection whose catalogs, schemas and cubes are held in memory.
class MemConnection : public OVRAConnection {
public:
    //! The provider name connections of this adapter carry unless given another.
    static constexpr const char* PROVIDER = "Memory";

    //! A connection of the provider `provider` without cubes.
    explicit MemConnection(const I18NString& provider = PROVIDER);
    //! Destroys the cubes, then the schemas and catalogs.
    ~MemConnection() override;

    //! A new empty cube `cube` in schema `schema` of catalog `catalog`, both made when new;
    //! the first cube becomes the default cube. A name already used in that schema is the
    //! internal error and adds nothing.
    MemCube* AddCube(const I18NString& catalog, const I18NString& schema, const I18NString& cube);
    //! The same with a cube of `Kind`, a MemCube that replaces some of its operations (a
    //! member search, say); `Kind` is made from the connection, the schema and the name.
    template <class Kind>
    Kind* AddCubeOf(const I18NString& catalog, const I18NString& schema, const I18NString& cube) {
        std::unique_ptr<Kind> made = BRN_GUARDED(std::make_unique<Kind>(this, FreeHome(catalog, schema, cube), cube));
        Kind* kept = made.get();
        Adopt(std::move(made));
        return kept;
    }

    //! The cube of that catalog, schema and name; an empty catalog or schema name matches any.
    OVRACube* FindCube(const I18NString& catalog, const I18NString& schema, const I18NString& cube) override;
    //! Appends every catalog.
    void GetCatalogList(std::vector<OVRACatalog*>& catalogs) override;
    //! Appends the schemas of `catalog` (empty: of every catalog).
    void GetSchemaList(std::vector<OVRASchema*>& schemas, const I18NString& catalog) override;
    //! Appends the cubes matching the names (empty: any).
    void GetCubeList(std::vector<OVRACube*>& cubes, const I18NString& catalog, const I18NString& schema,
                     const I18NString& cube) override;
    //! Appends the declared variables, in declaration order.
    void GetVariableList(std::vector<OVRAVariable*>& variables) override;
    //! A new variable of the connection (MemBuilder::AddVariable declares it).
    MemVariable* AddVariable(const MemVariableFields& fields);

protected:
    //! Nothing to open: the data is in memory already.
    void Connect(BRNIDOM_Node& connectNode) override;
    //! The provider name.
    I18NString GetDiscoverValue() override;
    //! A new MemQuery.
    OVRAQuery* NewQuery() override;

private:
    //! The schema a new cube `cube` goes to, made when new; the internal error when the
    //! schema has a cube of that name already.
    OVRASchema* FreeHome(const I18NString& catalog, const I18NString& schema, const I18NString& cube);
    //! Takes `made` into its schema and catalog lists; the first cube becomes the default.
    void Adopt(std::unique_ptr<MemCube> made);
    //! The catalog named `name`, made when new.
    OVRACatalog* Catalog(const I18NString& name);
    //! The schema `name` of `catalog`, made when new.
    OVRASchema* Schema(OVRACatalog* catalog, const I18NString& name);

    // Destroyed in reverse order: cubes first, then schemas, then catalogs, each pointing
    // only to those destroyed after it.
    std::vector<std::unique_ptr<OVRACatalog>> m_catalogs;
    std::vector<std::unique_ptr<OVRASchema>> m_schemas;
    std::vector<std::unique_ptr<MemCube>> m_cubes;
    std::vector<std::unique_ptr<MemVariable>> m_variables;
};
