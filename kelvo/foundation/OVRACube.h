// The top of the cube model: a catalog lists schemas and cubes, a schema lists cubes, and
// a cube holds the dimensions, measures, named sets and macros that queries run against.
// The adapter creates, links and destroys these objects (its cube class derives from
// OVRACube); the toolkit reads them to answer metadata requests, to find the cube a query
// names and to resolve names while it evaluates.
//
// None of the three is counted. Catalogs and schemas own nothing they list. A cube owns
// its measures, named sets and macros (deleted with it) and holds its dimensions, default
// measure and error measure through smart pointers.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/BRNTimestamp2.h"
#include "core/I18NString.h"

class OVRACube;
class OVRAConnection;
class OVRAConversion;
class OVRADimension;
class OVRAElement;
class OVRAMacro;
class OVRAMeasure;
class OVRAMember;
class OVRANamedSet;
class OVRASchema;
class OVRAString;
class OVRAUnit;

//! A catalog: a named group of schemas and cubes.
class OVRACatalog {
public:
    OVRACatalog(const I18NString& name, const I18NString& description);
    virtual ~OVRACatalog();
    OVRACatalog(const OVRACatalog&) = delete;
    OVRACatalog& operator=(const OVRACatalog&) = delete;

    //! The catalog's name.
    const I18NString& GetName() const { return m_name; }
    //! The catalog's description.
    const I18NString& GetDescription() const { return m_description; }
    //! The schema list itself; the adapter fills it (the catalog owns no schema).
    std::vector<OVRASchema*>& GetSchemaList() { return m_schemas; }
    //! The cube list itself; the adapter fills it (the catalog owns no cube).
    std::vector<OVRACube*>& GetCubeList() { return m_cubes; }
    //! Appends the schemas to `out`, in order.
    void GetSchemaList(std::vector<OVRASchema*>& out) const;
    //! Appends the cubes to `out`, in order.
    void GetCubeList(std::vector<OVRACube*>& out) const;

private:
    I18NString m_name;
    I18NString m_description;
    std::vector<OVRASchema*> m_schemas;
    std::vector<OVRACube*> m_cubes;
};

//! A schema of a catalog: a named group of cubes.
class OVRASchema {
public:
    OVRASchema(OVRACatalog* catalog, const I18NString& name, const I18NString& description,
               BRNTimestamp2 lastSchemaUpdate);
    virtual ~OVRASchema();
    OVRASchema(const OVRASchema&) = delete;
    OVRASchema& operator=(const OVRASchema&) = delete;

    //! The catalog the schema belongs to (not owned).
    OVRACatalog* GetCatalog() const { return m_catalog; }
    //! The schema's name.
    const I18NString& GetName() const { return m_name; }
    //! The schema's description.
    const I18NString& GetDescription() const { return m_description; }
    //! When the schema last changed.
    BRNTimestamp2 GetLastSchemaUpdateDate() const { return m_lastSchemaUpdate; }
    //! Replaces the date the schema last changed.
    void SetlastSchemaUpdateDate(const BRNTimestamp2& date) { m_lastSchemaUpdate = date; }
    //! The cube list itself; the adapter fills it (the schema owns no cube).
    std::vector<OVRACube*>& GetCubeList() { return m_cubes; }
    //! Appends the cubes to `out`, in order.
    void GetCubeList(std::vector<OVRACube*>& out) const;

private:
    OVRACatalog* m_catalog;
    I18NString m_name;
    I18NString m_description;
    BRNTimestamp2 m_lastSchemaUpdate;
    std::vector<OVRACube*> m_cubes;
};

//! A cube: the dimensions and measures a query runs against.
class OVRACube {
public:
    //! The cube kind that GetCubeType answers.
    enum CubeType_e : int32_t {
        DEFAULT_CUBE_TYPE = 3,  //!< what the base answers
    };

    //! A cube of `connection` without a name.
    explicit OVRACube(OVRAConnection* connection);
    //! A cube of `connection` named `name`.
    OVRACube(OVRAConnection* connection, const I18NString& name);
    //! A cube of a catalog and schema, without a connection yet: the adapter gives it one
    //! (SetConnection) before any operation that needs it.
    OVRACube(OVRACatalog* catalog, OVRASchema* schema, const I18NString& name, const I18NString& description,
             BRNTimestamp2 created, BRNTimestamp2 lastDataUpdate, BRNTimestamp2 lastSchemaUpdate);
    //! Deletes the measures, named sets and macros; releases dimensions and measure members.
    virtual ~OVRACube();
    OVRACube(const OVRACube&) = delete;
    OVRACube& operator=(const OVRACube&) = delete;

    // --- identity ------------------------------------------------------------------------
    //! The connection; null until given for a cube of a catalog and schema.
    OVRAConnection* Connection() const { return m_connection; }
    //! Gives the cube its connection (not owned).
    void SetConnection(OVRAConnection* connection) { m_connection = connection; }
    //! The schema (not owned); null when not given.
    OVRASchema* GetSchema() const { return m_schema; }
    //! The catalog (not owned); null when not given.
    OVRACatalog* GetCatalog() const { return m_catalog; }
    //! The cube's name.
    const I18NString& GetName() const { return m_name; }
    //! The cube's description.
    const I18NString& GetDescription() const { return m_description; }
    //! The ISO 4217 code of the cube's currency, which the "$" sign of named formats stands
    //! for; empty unless the adapter gives one.
    const I18NString& GetCurrencyCode() const { return m_currencyCode; }
    void SetCurrencyCode(const I18NString& code) { m_currencyCode = code; }

    // --- dates ------------------------------------------------------------------------------
    //! When the cube was made; all zero unless given.
    BRNTimestamp2 GetCreateDate() const { return m_created; }
    void SetCreateDate(const BRNTimestamp2& date) { m_created = date; }
    void SetLastDataUpdateDate(const BRNTimestamp2& date) { m_lastDataUpdate = date; }
    void SetLastSchemaUpdateDate(const BRNTimestamp2& date) { m_lastSchemaUpdate = date; }
    //! When the cube's data last changed.
    virtual BRNTimestamp2 GetLastDataUpdateDate();
    //! When the cube's structure last changed.
    virtual BRNTimestamp2 GetLastSchemaUpdateDate();

    // --- load state, set by the adapter, read by queries and metadata answers ----------------
    //! Non-zero once the adapter's load steps have run.
    int32_t IsLoaded() const { return m_loaded; }
    void SetLoaded(int32_t loaded) { m_loaded = loaded; }
    //! The cube kind the metadata answers show; 0 unless the adapter sets it.
    uint32_t GetCubeKind() const { return m_cubeKind; }
    void SetCubeKind(uint32_t kind) { m_cubeKind = kind; }
    //! Set while metadata answers list hidden objects too; 0 otherwise.
    int32_t GetHiddenObjectsFlag() const { return m_hiddenObjects; }
    void SetHiddenObjectsFlag(int32_t flag) { m_hiddenObjects = flag; }

    // --- dimensions --------------------------------------------------------------------------
    //! Appends a dimension and gives it its index (its position in the list).
    virtual void AddDimension(BRNSmartPointer<OVRADimension> dimension);
    //! Appends the dimensions to `out`, in the order they were added.
    virtual void GetDimensionList(std::vector<BRNSmartPointer<OVRADimension>>& out);
    //! The dimension list itself.
    virtual std::vector<BRNSmartPointer<OVRADimension>>& GetDimensionList();
    //! The first dimension named exactly `name`; empty when none.
    BRNSmartPointer<OVRADimension> FindDimension(const I18NString& name);
    //! The first time dimension; empty when none.
    BRNSmartPointer<OVRADimension> GetTimeDimension();
    //! The first measure dimension; empty when none.
    virtual BRNSmartPointer<OVRADimension> GetMeasureDimension();
    //! The number of hierarchies numbered into the cube so far.
    uint32_t GetHierarchyCount() const { return m_hierarchyCount; }
    //! Counts one more hierarchy.
    void IncrementHierarchyCount() { ++m_hierarchyCount; }

    // --- measures ------------------------------------------------------------------------------
    //! Appends a measure, which the cube then owns.
    void AddMeasure(OVRAMeasure* measure);
    //! The measure list, loaded first (LoadMeasures) when it is empty or must be updated.
    std::vector<OVRAMeasure*>& GetMeasureList();
    //! The default measure member; empty when the adapter set none.
    BRNSmartPointer<OVRAMember> GetDefaultMeasure() const;
    //! Sets the default measure member.
    void SetDefaultMeasure(BRNSmartPointer<OVRAMember> measure);
    //! The error member of the default measure's hierarchy, made once; without a default
    //! measure or a connection, the internal error.
    BRNSmartPointer<OVRAMember> ErrorMeasure();
    //! Gives every measure its format property set from its format string, in list order.
    void UpdateMeasureFormatPropertySets();

    // --- named sets, macros, units and conversions ----------------------------------------------
    //! Adds nothing in the base.
    virtual void GetUnitList(std::vector<OVRAUnit*>& out, I18NString& filter);
    //! Adds nothing in the base.
    virtual void GetConversionList(std::vector<OVRAConversion*>& out, I18NString& a, I18NString& b,
                                   I18NString& c);
    //! The first macro named exactly `name`; null when none.
    virtual OVRAMacro* GetMacro(const I18NString& name);
    //! The first named set named exactly `name`; null when none.
    virtual OVRANamedSet* GetNamedSet(const I18NString& name);
    //! The named-set list itself; the cube owns what the adapter puts in it.
    virtual std::vector<OVRANamedSet*>& GetNamedSetList();
    //! The macro list itself; the cube owns what the adapter puts in it.
    virtual std::vector<OVRAMacro*>& GetMacroList();

    // --- what the adapter implements or may replace ----------------------------------------------
    //! 1.
    virtual int IsQRV();
    //! The adapter's first load step; queries and metadata answers run it while the cube is not loaded.
    virtual void Load() = 0;
    //! Reserved for the adapter.
    virtual void ReservedOperation() = 0;
    //! The adapter's second load step, after Load.
    virtual void PostLoad() = 0;
    //! Resolves `uniqueName` to an element of one of the kinds in `kindMask` (2 dimension,
    //! 4 hierarchy, 8 level, 16 member); `element` stays empty when the name is not resolved.
    virtual void ParseUniqueName(BRNSmartPointer<OVRAElement>& element, uint32_t kindMask,
                                 const I18NString& uniqueName, int reserved, int inaccessibleMembers) = 0;
    //! Fills the measure list; nothing in the base.
    virtual void LoadMeasures();
    //! Loads the children kept out of member lists for the member with that code; 0 (none) in the base.
    virtual int LoadSuppressedMemberChildren(I18NString memberCode, std::vector<BRNSmartPointer<OVRAMember>>& out);
    //! 1.
    virtual int GetIsOptimized();
    //! Non-zero when the measure list must be loaded again; 0 in the base.
    virtual int IsMeasureListUpdateRequired();
    //! Writes DEFAULT_CUBE_TYPE; answers 0.
    virtual int GetCubeType(CubeType_e& type);
    //! Writes the current period; the empty text in the base.
    virtual void GetCurrentPeriod(OVRAString& out);
    //! 0.
    virtual int IsVantuCube();
    //! Nothing in the base.
    virtual void ManageCaches();
    //! A member search of the adapter's; the base supports none (the internal error).
    virtual void MemberSearch(BRNSmartPointer<OVRAElement> element, unsigned treeOperator, I18NString a,
                              I18NString b, I18NString c, I18NString d, I18NString e, I18NString f,
                              std::vector<BRNSmartPointer<OVRAMember>>& out);

private:
    //! The connection, or the internal error naming `operationName` when the cube has none.
    OVRAConnection* RequireConnection(const char* operationName) const;
    //! Calls LoadMeasures when the list is empty or must be updated.
    void LoadMeasuresWhenNeeded();

    OVRAConnection* m_connection = nullptr;
    OVRASchema* m_schema = nullptr;
    OVRACatalog* m_catalog = nullptr;
    I18NString m_name;
    I18NString m_description;
    I18NString m_currencyCode;
    BRNTimestamp2 m_created;
    BRNTimestamp2 m_lastDataUpdate;
    BRNTimestamp2 m_lastSchemaUpdate;
    std::vector<BRNSmartPointer<OVRADimension>> m_dimensions;
    std::vector<OVRAMeasure*> m_measures;  //!< owned
    BRNSmartPointer<OVRAMember> m_defaultMeasure;
    BRNSmartPointer<OVRAMember> m_errorMeasure;
    int32_t m_loaded = 0;
    std::vector<OVRANamedSet*> m_namedSets;  //!< owned
    std::vector<OVRAMacro*> m_macros;        //!< owned
    uint32_t m_hierarchyCount = 0;
    uint32_t m_cubeKind = 0;
    int32_t m_hiddenObjects = 0;
};
