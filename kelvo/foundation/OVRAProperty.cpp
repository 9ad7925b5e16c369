// The base bodies of the property family and the built-in default property. A default
// property is a name from the string table and an identifier that members and the
// encoder look it up by; it belongs to no dimension and has no format.
#include "foundation/OVRAProperty.h"

#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

// --- OVRAProperty ------------------------------------------------------------------------

OVRAProperty::~OVRAProperty() = default;

unsigned OVRAProperty::GetLevelNameIndex() {
    return 0;
}

int OVRAProperty::GetVisibleDimensionProperty() {
    return 1;
}

int OVRAProperty::CheckConstraints(BRNSmartPointer<OVRAElement>, BRNSmartPointer<OVRAElement>) {
    return 0;
}

OVRADefaultProperty* OVRAProperty::DefaultPropertyPtr() {
    OVRA_INTERNAL_ERROR("OVRAProperty::OVRADefaultPropertyPtr");
}

OVRADimensionProperty* OVRAProperty::DimensionPropertyPtr() {
    OVRA_INTERNAL_ERROR("OVRAProperty::OVRADimensionPropertyPtr");
}

OVRALevelProperty* OVRAProperty::LevelPropertyPtr() {
    OVRA_INTERNAL_ERROR("OVRAProperty::OVRALevelPropertyPtr");
}

OVRAProperty* OVRAProperty::DecodeProperty(OVRAQuery* query, uint64_t& position) {
    if (!query) OVRA_INTERNAL_ERROR("OVRAProperty::DecodeProperty()");
    const OVRAProgram& program = query->GetProgram();
    const uint32_t marker = program[position++];
    switch (marker) {
        case OP_defaultProperty: return OVRACommon::GetDefaultProperty(program[position++]);
        case OP_providerDefaultProperty: return query->Connection()->GetDefaultProperty(program[position++]);
        default: break;
    }
    const BRNSmartPointer<OVRAElement> element = query->GetQueryElement(program[position++]);
    const uint32_t nameId = program[position++];
    const int system = static_cast<int>(program[position++]);
    if (!element) OVRA_INTERNAL_ERROR("OVRAProperty::DecodeProperty()");
    // The system flag is compared too: a dimension may hold two properties of one name.
    OVRADimensionProperty* property = element->DimensionPtr()->FindProperty(nameId, system);
    if (!property) OVRA_INTERNAL_ERROR("OVRAProperty::DecodeProperty()");
    switch (marker) {
        case OP_dimProperty: return property;
        case OP_lvlProperty:
            if (OVRALevelProperty* level = property->FindLevelPropertyById(program[position++])) return level;
            OVRA_INTERNAL_ERROR("OVRAProperty::DecodeProperty()");
        default: return nullptr;
    }
}

// --- OVRADefaultProperty -------------------------------------------------------------------

OVRADefaultProperty::OVRADefaultProperty(const I18NString& name, const I18NString* role, BRNDBDatatype identifier,
                                         BRNDBDatatype baseType, unsigned nullable, int byName)
    : m_name(name), m_role(role), m_identifier(identifier), m_baseType(baseType), m_nullable(nullable),
      m_byName(byName) {}

OVRADefaultProperty::~OVRADefaultProperty() = default;

void OVRADefaultProperty::GetName(BRNSmartPointer<OVRALevel>, I18NString& out) {
    out = m_name;
}

BRNDBDatatype OVRADefaultProperty::GetDataType() {
    return m_identifier;
}

BRNDBDatatype OVRADefaultProperty::GetBaseType() {
    return m_baseType;
}

void OVRADefaultProperty::GetFormat(BRNSmartPointer<OVRAMember>, I18NString& out) {
    out = VOSKI18Nres::getString(OVRAStr::EmptyText);
}

void OVRADefaultProperty::GetUniqueName(I18NString& out) {
    out = m_name;
}

void OVRADefaultProperty::Encode(OVRAQuery* query) {
    if (!m_byName) {
        query->AddCode(OP_defaultProperty);
        query->AddCode(OVRACommon::GetDefaultPropertyIndex(GetDataType()));
        return;
    }
    // A property by name is one of the adapter's own; index 0 when the connection knows none.
    unsigned int index = 0;
    query->Connection()->GetDefaultPropertyIndex(m_name, index);
    query->AddCode(OP_providerDefaultProperty);
    query->AddCode(index);
}

// Every member answers the built-in properties itself, so evaluating only asks it: by
// name for an adapter's own property, else by identifier.
BRNSmartPointer<OVRAResult> OVRADefaultProperty::Evaluate(BRNSmartPointer<OVRAMember> member) {
    if (!member) OVRA_INTERNAL_ERROR("OVRADefaultProperty::Evaluate");
    if (m_byName) return member->GetDefaultProperty(m_name);
    return member->GetDefaultProperty(GetDataType());
}

BRNSmartPointer<OVRADimension> OVRADefaultProperty::Dimension() {
    return nullptr;
}

int OVRADefaultProperty::GetNullable() {
    return static_cast<int>(m_nullable);
}

const I18NString& OVRADefaultProperty::GetRole() {
    return m_role ? *m_role : VOSKI18Nres::getString(OVRAStr::EmptyText);
}

int OVRADefaultProperty::GetVisible() {
    return 1;
}

OVRADefaultProperty* OVRADefaultProperty::DefaultPropertyPtr() {
    return this;
}
