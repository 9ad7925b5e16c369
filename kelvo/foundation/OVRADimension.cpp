// The dimension base: its hierarchies (numbered across the cube as they are added), its
// kind and type word, and the dimension properties it makes from the level properties the
// adapter hands it.
#include "foundation/OVRADimension.h"

#include <memory>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

// The connection is not checked here, so the methods below that need it test it themselves:
// AddHierarchy and GetName raise the internal error, while FindHierarchy and GetProperty answer
// null.
OVRADimension::OVRADimension(OVRAConnection* connection) : OVRAElement(connection), m_connection(connection) {}

OVRADimension::OVRADimension(OVRAConnection* connection, const I18NString& name, int isTime, int isMeasure,
                             int isCurrency)
    : OVRAElement(connection), m_connection(connection), m_isTime(isTime), m_isMeasure(isMeasure),
      m_isCurrency(isCurrency) {
    // Must stand before AddString, which is called through the connection. Only the id that
    // AddString returns is kept; the text stays in the string set.
    if (!connection) OVRA_INTERNAL_ERROR("OVRADimension::OVRADimension");
    m_name = connection->AddString(name);
}

// The properties are deleted in the body, before the member m_hierarchies lets go of the
// hierarchies. Each dimension property takes its level properties with it.
OVRADimension::~OVRADimension() {
    for (OVRADimensionProperty* property : m_dimensionProperties) delete property;
}

ElementType OVRADimension::GetType() { return DIMENSION_ELEMENT; }

OVRADimension* OVRADimension::DimensionPtr() { return this; }

// --- hierarchies ----------------------------------------------------------------------------------

int OVRADimension::IsEqual(BRNSmartPointer<OVRADimension> other) { return other.get() == this ? 1 : 0; }

void OVRADimension::AddHierarchy(BRNSmartPointer<OVRAHierarchy> hierarchy) {
    // Every check comes first: a failed add leaves the list as it was.
    if (!m_connection) OVRA_INTERNAL_ERROR("OVRADimension::AddHierarchy Connection");
    // The cube is reached through the connection, so the connection must already have its cube
    // when hierarchies are added. It is not enough that the dimension itself will be added to a
    // cube later.
    OVRACube* cube = m_connection->Cube();
    if (!cube) OVRA_INTERNAL_ERROR("OVRADimension::AddHierarchy Cube");
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRADimension::AddHierarchy Hierarchy");
    BRN_GUARDED(m_hierarchies.push_back(hierarchy));
    // The number counts across the cube and is not the position in m_hierarchies. If the first
    // dimension added two hierarchies, numbered 0 and 1, the first hierarchy of the next dimension
    // gets 2. The append comes before this, so a failed one uses up no number.
    hierarchy->SetIndex(cube->GetHierarchyCount());
    cube->IncrementHierarchyCount();
}

void OVRADimension::GetHierarchyList(std::vector<BRNSmartPointer<OVRAHierarchy>>& out) {
    BRN_GUARDED(out.insert(out.end(), m_hierarchies.begin(), m_hierarchies.end()));
}

std::vector<BRNSmartPointer<OVRAHierarchy>>& OVRADimension::GetHierarchyList() { return m_hierarchies; }

BRNSmartPointer<OVRAHierarchy> OVRADimension::FindHierarchy(const I18NString& name) {
    uint32_t id = 0;
    // A missing connection counts as "not found" here, whereas OVRACube::FindDimension raises the
    // internal error. A name the string set does not know cannot belong to a hierarchy, so the
    // list is not searched.
    if (!m_connection || !m_connection->GetStringSet().FindString(name, id)) return nullptr;
    for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : m_hierarchies)
        if (hierarchy->GetNameIndex() == id) return hierarchy;
    return nullptr;
}

// --- kind ------------------------------------------------------------------------------------------

int OVRADimension::IsTime() { return m_isTime; }
int OVRADimension::IsMeasure() { return m_isMeasure; }
int OVRADimension::IsCurrency() { return m_isCurrency; }

// Asks the virtual methods, not the fields, so an override decides the word. With both the measure
// and the time flag set, the answer is the measure word; a dimension with only the currency flag
// gets the regular one.
const I18NString& OVRADimension::GetDimensionType() {
    if (IsMeasure()) return VOSKI18Nres::getString(OVRAStr::MeasureDimensionType);
    if (IsTime()) return VOSKI18Nres::getString(OVRAStr::TimeDimensionType);
    return VOSKI18Nres::getString(OVRAStr::RegularDimensionType);
}

BRNSmartPointer<OVRAMember> OVRADimension::DefaultMember() {
    // AddHierarchy does not choose a default, so even a dimension with a single hierarchy needs
    // SetDefaultHierarchy before this call.
    if (!m_defaultHierarchy) OVRA_INTERNAL_ERROR("OVRADimension::DefaultMember");
    return m_defaultHierarchy->DefaultMember();
}

// --- texts and numbers ----------------------------------------------------------------------------------

const I18NString& OVRADimension::GetHALNCode() { return GetName(); }

void OVRADimension::GetHALNKey(I18NString& out) { out = GetName(); }

// `out` is not written, so a caller must test the result before using it.
int OVRADimension::GetCaption(I18NString&, OVRAString&) { return 0; }

// Each hierarchy receives the same `limit`, and the list is not checked between them. With three
// hierarchies and a limit of 100, each is called with 100; how it counts entries already in the
// list is up to the hierarchy.
void OVRADimension::MemberSet(std::vector<BRNSmartPointer<OVRAMember>>& list, unsigned limit) {
    for (const BRNSmartPointer<OVRAHierarchy>& hierarchy : m_hierarchies) hierarchy->MemberSet(list, limit);
}

int OVRADimension::IsHidden() { return 0; }

// --- the dimension in its cube -------------------------------------------------------------------------------

const I18NString& OVRADimension::GetName() const {
    if (!m_connection) OVRA_INTERNAL_ERROR("OVRADimension::GetName");
    // The returned reference leads to text held by the connection's string set, not by the
    // dimension, so it must not be used after the connection is gone.
    return m_connection->GetStringSet().GetString(m_name);
}

BRNSmartPointer<OVRAHierarchy> OVRADimension::DefaultHierarchy() const { return m_defaultHierarchy; }

// Sets the default and nothing else: the hierarchy is neither listed nor numbered by this, which
// takes AddHierarchy.
void OVRADimension::SetDefaultHierarchy(BRNSmartPointer<OVRAHierarchy> hierarchy) { m_defaultHierarchy = hierarchy; }

// --- dimension properties ----------------------------------------------------------------------------------

OVRADimensionProperty* OVRADimension::FindProperty(uint32_t nameId, int system) const {
    // Name id and flag together form the key, so the same name with flag 0 and with flag 1 gives
    // two separate properties. The flag is compared exactly: 1 and 2 are different keys too.
    for (OVRADimensionProperty* property : m_dimensionProperties)
        if (property->GetNameIndex() == nameId && property->GetSystem() == system) return property;
    return nullptr;
}

OVRADimensionProperty* OVRADimension::GetProperty(const I18NString& name, int system) {
    uint32_t id = 0;
    if (!m_connection || !m_connection->GetStringSet().FindString(name, id)) return nullptr;
    return FindProperty(id, system);
}

// The overload follows the pointer's declared type. A built-in level property passed as a plain
// OVRALevelProperty pointer lands here and yields a plain dimension property.
void OVRADimension::AddDimensionProperty(const I18NString& name, int system, OVRALevelProperty* levelProperty) {
    AddLevelProperty(name, system, levelProperty, [this](uint32_t nameId, int flag) {
        return new OVRADimensionProperty(this, nameId, flag);
    });
}

// GetKind is called only inside the lambda, which runs after AddLevelProperty has rejected a null
// pointer. When a property of that name and flag already exists, the lambda does not run, and the
// level property joins the existing one whatever its kind.
void OVRADimension::AddDimensionProperty(const I18NString& name, int system, OVRABuiltInLevelProperty* levelProperty) {
    AddLevelProperty(name, system, levelProperty, [this, levelProperty](uint32_t nameId, int flag) {
        return new OVRABuiltInDimensionProperty(this, nameId, flag, levelProperty->GetKind());
    });
}

// Finds or makes the dimension property, then attaches the level property. For two levels that
// both have "Size" with flag 0, the first call makes the property and the second finds it, leaving
// one dimension property with two level properties.
template <class Make>
void OVRADimension::AddLevelProperty(const I18NString& name, int system, OVRALevelProperty* levelProperty,
                                     Make make) {
    // A level property belongs to one dimension property, which deletes it: handing over
    // one twice would delete it twice.
    if (!m_connection || !levelProperty || levelProperty->DimensionProperty())
        OVRA_INTERNAL_ERROR("OVRADimension::AddDimensionProperty");
    const uint32_t nameId = m_connection->AddString(name);
    OVRADimensionProperty* property = FindProperty(nameId, system);
    if (!property) {
        // The dimension property keeps a plain pointer back to this dimension: taking a
        // smart pointer here would delete a dimension that nothing holds yet.
        std::unique_ptr<OVRADimensionProperty> made(BRN_GUARDED(make(nameId, system)));
        // The unique_ptr keeps the new property until the list has it, so a failed append deletes
        // it and does not leak it.
        BRN_GUARDED(m_dimensionProperties.push_back(made.get()));
        property = made.release();
    }
    // If this append fails, a newly made property stays listed without this level property, and a
    // later call with the same name and flag finds it.
    BRN_GUARDED(property->GetLevelPropertyList().push_back(levelProperty));
    // Set last, because the check at the top reads this pointer as the sign that the level
    // property already has an owner. Set before the append, a failure would leave it marked as
    // owned while no list holds it.
    levelProperty->SetDimensionProperty(property);
}
