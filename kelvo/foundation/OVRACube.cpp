// Catalogs, schemas and the cube base: the cube's lists and the few operations with logic
// (finding dimensions by interned name, the measure list that loads itself, the error
// measure made on first request).
#include "foundation/OVRACube.h"

#include <memory>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMacro.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRANamedSet.h"
#include "foundation/OVRANullMember.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

// --- OVRACatalog -----------------------------------------------------------------------------

OVRACatalog::OVRACatalog(const I18NString& name, const I18NString& description)
    : m_name(name), m_description(description) {}

OVRACatalog::~OVRACatalog() = default;

// Adds to the end of `out` and keeps what the caller already has there, so two calls with the same
// vector list each schema twice. `out` must not be the catalog's own list, because inserting a
// vector's range into itself is undefined.
void OVRACatalog::GetSchemaList(std::vector<OVRASchema*>& out) const {
    BRN_GUARDED(out.insert(out.end(), m_schemas.begin(), m_schemas.end()));
}

void OVRACatalog::GetCubeList(std::vector<OVRACube*>& out) const {
    BRN_GUARDED(out.insert(out.end(), m_cubes.begin(), m_cubes.end()));
}

// --- OVRASchema ------------------------------------------------------------------------------

OVRASchema::OVRASchema(OVRACatalog* catalog, const I18NString& name, const I18NString& description,
                       BRNTimestamp2 lastSchemaUpdate)
    : m_catalog(catalog), m_name(name), m_description(description), m_lastSchemaUpdate(lastSchemaUpdate) {}

OVRASchema::~OVRASchema() = default;

void OVRASchema::GetCubeList(std::vector<OVRACube*>& out) const {
    BRN_GUARDED(out.insert(out.end(), m_cubes.begin(), m_cubes.end()));
}

// --- OVRACube: construction ---------------------------------------------------------------------

OVRACube::OVRACube(OVRAConnection* connection) : m_connection(connection) {}

OVRACube::OVRACube(OVRAConnection* connection, const I18NString& name) : m_connection(connection), m_name(name) {}

// m_connection stays null here. Until SetConnection is called, FindDimension,
// UpdateMeasureFormatPropertySets and the first making of the error measure end in the internal
// error, while the dates, GetMacro and GetNamedSet work without it.
OVRACube::OVRACube(OVRACatalog* catalog, OVRASchema* schema, const I18NString& name, const I18NString& description,
                   BRNTimestamp2 created, BRNTimestamp2 lastDataUpdate, BRNTimestamp2 lastSchemaUpdate)
    : m_schema(schema), m_catalog(catalog), m_name(name), m_description(description), m_created(created),
      m_lastDataUpdate(lastDataUpdate), m_lastSchemaUpdate(lastSchemaUpdate) {}

// The body runs before the members are destroyed, so the measures, named sets and macros go while
// the dimensions and the default measure are still held. It walks the fields, not the virtual list
// getters: objects that an override keeps in a list of its own are not deleted here.
OVRACube::~OVRACube() {
    for (OVRAMeasure* measure : m_measures) delete measure;
    for (OVRANamedSet* namedSet : m_namedSets) delete namedSet;
    for (OVRAMacro* macro : m_macros) delete macro;
}

// Callers use the result without a null test, so this is the one place where they depend on the
// error leaving the function. `operationName` only serves to name the caller in the error.
OVRAConnection* OVRACube::RequireConnection(const char* operationName) const {
    if (!m_connection) OVRA_INTERNAL_ERROR(operationName);
    return m_connection;
}

BRNTimestamp2 OVRACube::GetLastDataUpdateDate() { return m_lastDataUpdate; }

BRNTimestamp2 OVRACube::GetLastSchemaUpdateDate() { return m_lastSchemaUpdate; }

// --- dimensions ----------------------------------------------------------------------------------

void OVRACube::AddDimension(BRNSmartPointer<OVRADimension> dimension) {
    if (!dimension) OVRA_INTERNAL_ERROR("OVRACube::AddDimension");
    // The index is taken after the append, so the third dimension added finds a size of 3 and gets
    // index 2. If the append fails, the dimension's index is left as it was.
    BRN_GUARDED(m_dimensions.push_back(dimension));
    dimension->SetIndex(static_cast<unsigned>(m_dimensions.size() - 1));
}

void OVRACube::GetDimensionList(std::vector<BRNSmartPointer<OVRADimension>>& out) {
    BRN_GUARDED(out.insert(out.end(), m_dimensions.begin(), m_dimensions.end()));
}

std::vector<BRNSmartPointer<OVRADimension>>& OVRACube::GetDimensionList() { return m_dimensions; }

// Turns the name into an id once and then compares numbers, not texts. This holds only for
// dimensions whose names were interned in the same string set as the cube's connection. The search
// goes through the virtual GetDimensionList, so a list supplied by an override is the one
// searched.
BRNSmartPointer<OVRADimension> OVRACube::FindDimension(const I18NString& name) {
    // Dimension names are interned: a name that never was is no dimension's.
    uint32_t id = 0;
    if (!RequireConnection("OVRACube::FindDimension")->GetStringSet().FindString(name, id)) return nullptr;
    for (const BRNSmartPointer<OVRADimension>& dimension : GetDimensionList())
        if (dimension->GetNameIndex() == id) return dimension;
    return nullptr;
}

// The order in which dimensions were added decides when several carry the time flag. IsTime is
// virtual, so a derived dimension can answer differently from its stored flag.
BRNSmartPointer<OVRADimension> OVRACube::GetTimeDimension() {
    for (const BRNSmartPointer<OVRADimension>& dimension : GetDimensionList())
        if (dimension->IsTime()) return dimension;
    return nullptr;
}

BRNSmartPointer<OVRADimension> OVRACube::GetMeasureDimension() {
    for (const BRNSmartPointer<OVRADimension>& dimension : GetDimensionList())
        if (dimension->IsMeasure()) return dimension;
    return nullptr;
}

// --- measures ---------------------------------------------------------------------------------------

void OVRACube::AddMeasure(OVRAMeasure* measure) {
    if (!measure) OVRA_INTERNAL_ERROR("OVRACube::AddMeasure");
    // The cube owns the measure from here on, also when it cannot be listed.
    std::unique_ptr<OVRAMeasure> owned(measure);
    BRN_GUARDED(m_measures.push_back(owned.get()));
    // Released only after the append has succeeded. Earlier, a failed append would leak the
    // measure; without the release, the list would keep a pointer to a deleted measure.
    owned.release();
}

// An empty list counts as not loaded, so a cube that really has no measures calls LoadMeasures on
// each request. Nothing is cleared before a reload: an override that answers the update question
// with non-zero must itself remove and delete the old measures. LoadMeasures must not call
// GetMeasureList while the list is still empty, or the two would call each other without end.
void OVRACube::LoadMeasuresWhenNeeded() {
    if (m_measures.empty() || IsMeasureListUpdateRequired()) LoadMeasures();
}

// Returns the live list, not a copy. A later call may load again and change it, so iterators
// should not be kept across calls.
std::vector<OVRAMeasure*>& OVRACube::GetMeasureList() {
    LoadMeasuresWhenNeeded();
    return m_measures;
}

BRNSmartPointer<OVRAMember> OVRACube::GetDefaultMeasure() const { return m_defaultMeasure; }

void OVRACube::SetDefaultMeasure(BRNSmartPointer<OVRAMember> measure) { m_defaultMeasure = measure; }

BRNSmartPointer<OVRAMember> OVRACube::ErrorMeasure() {
    // The kept member is returned before any check. After the first success, neither a missing
    // connection nor a changed default measure affects the answer.
    if (m_errorMeasure) return m_errorMeasure;
    OVRAConnection* connection = RequireConnection("OVRACube::ErrorMeasure");
    // The error member stands in the default measure's hierarchy; without a default
    // measure there is none to make it in.
    if (!m_defaultMeasure) OVRA_INTERNAL_ERROR("OVRACube::ErrorMeasure");
    BRNSmartPointer<OVRAHierarchy> hierarchy = m_defaultMeasure->Hierarchy();
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRACube::ErrorMeasure");
    // The field is assigned only once the member has been made, so a failed attempt leaves it
    // empty and the next call tries again.
    m_errorMeasure = BRN_GUARDED(new OVRAErrorMember(connection, hierarchy->HierarchyPtr()));
    return m_errorMeasure;
}

void OVRACube::UpdateMeasureFormatPropertySets() {
    // The connection is checked before the load, so a cube without one fails here with its measure
    // list untouched.
    OVRAConnection* connection = RequireConnection("OVRACube::UpdateMeasureFormatPropertySets");
    LoadMeasuresWhenNeeded();
    for (OVRAMeasure* measure : m_measures) measure->UpdateFormatPropertySetId(connection);
}

// --- named sets, macros, units and conversions ---------------------------------------------------------

void OVRACube::GetUnitList(std::vector<OVRAUnit*>&, I18NString&) {}

// Leaves the list and the three texts as they came in, so a caller sees no conversions unless the
// adapter overrides this.
void OVRACube::GetConversionList(std::vector<OVRAConversion*>&, I18NString&, I18NString&, I18NString&) {}

// Compares the texts themselves, not interned ids, so it needs no connection. It asks the virtual
// GetMacroList, which lets an adapter supply or fill the list at that moment.
OVRAMacro* OVRACube::GetMacro(const I18NString& name) {
    for (OVRAMacro* macro : GetMacroList())
        if (macro->GetName() == name) return macro;
    return nullptr;
}

OVRANamedSet* OVRACube::GetNamedSet(const I18NString& name) {
    for (OVRANamedSet* namedSet : GetNamedSetList())
        if (namedSet->GetName() == name) return namedSet;
    return nullptr;
}

// Unlike the measure list, this one triggers no load: it holds what has been put in so far.
std::vector<OVRANamedSet*>& OVRACube::GetNamedSetList() { return m_namedSets; }

std::vector<OVRAMacro*>& OVRACube::GetMacroList() { return m_macros; }

// --- defaults an adapter may replace ----------------------------------------------------------------------

int OVRACube::IsQRV() { return 1; }

void OVRACube::LoadMeasures() {}

int OVRACube::LoadSuppressedMemberChildren(I18NString, std::vector<BRNSmartPointer<OVRAMember>>&) { return 0; }

int OVRACube::GetIsOptimized() { return 1; }

// With 0, a list that has entries is not loaded again. An override that answers non-zero should
// return to 0 once LoadMeasures has run, otherwise each access to the measures loads them anew.
int OVRACube::IsMeasureListUpdateRequired() { return 0; }

int OVRACube::GetCubeType(CubeType_e& type) {
    type = DEFAULT_CUBE_TYPE;
    return 0;
}

void OVRACube::GetCurrentPeriod(OVRAString& out) { out = VOSKI18Nres::getString(OVRAStr::EmptyText); }

int OVRACube::IsVantuCube() { return 0; }

void OVRACube::ManageCaches() {}

// Ends in the internal error where an untouched result list would look like a search that matched
// nothing.
void OVRACube::MemberSearch(BRNSmartPointer<OVRAElement>, unsigned, I18NString, I18NString, I18NString, I18NString,
                            I18NString, I18NString, std::vector<BRNSmartPointer<OVRAMember>>&) {
    OVRA_INTERNAL_ERROR("Unsupported operation OVRACube::MemberSearch().");
}
