// The dimension property and its built-in kind. A dimension property answers a member
// through the level property of the member's level: the one registered with that level's
// name id, or with name id 0 in a parent-child hierarchy, which has no levels.
#include "foundation/OVRADimensionProperty.h"

#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

namespace {
const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }
}  // namespace

// --- OVRADimensionProperty -------------------------------------------------------------------------

OVRADimensionProperty::OVRADimensionProperty(OVRADimension* dimension, unsigned nameId, int system)
    : m_nameId(nameId), m_system(system), m_dimension(dimension) {
    // Other methods, Dimension() and Connection() among them, use the pointer without a check, so
    // a null has to stop here.
    if (!dimension) OVRA_INTERNAL_ERROR("OVRADimensionProperty::OVRADimensionProperty");
}

OVRADimensionProperty::~OVRADimensionProperty() {
    // The list owns its entries, and GetLevelPropertyList hands it out modifiable. Whatever is put
    // there must come from new and stand there once, as a pointer listed twice would be deleted
    // twice.
    for (OVRALevelProperty*& property : m_levelProperties) {
        delete property;
        property = nullptr;
    }
}

void OVRADimensionProperty::GetName(BRNSmartPointer<OVRALevel>, I18NString& out) { out = GetName(); }

// The built-in kind inherits this, so its type still comes from the list although its values do
// not.
BRNDBDatatype OVRADimensionProperty::GetDataType() {
    // Made together with its first level property, the list is empty only for a property
    // built by hand; it then has no values, so no type.
    if (m_levelProperties.empty()) return BRNDB_NONE;
    const BRNDBDatatype first = m_levelProperties.front()->GetDataType();
    for (OVRALevelProperty* property : m_levelProperties)
        if (property->GetDataType() != first) return BRNDB_VARIANT;
    return first;
}

BRNDBDatatype OVRADimensionProperty::GetBaseType() { return GetDataType(); }

void OVRADimensionProperty::GetFormat(BRNSmartPointer<OVRAMember> member, I18NString& out) {
    // Level properties are found by level name id alone, so a like-named level of another
    // dimension would match too. The dimension is therefore compared first.
    if (member->Dimension()->IsEqual(Dimension())) {
        if (OVRALevelProperty* property = GetLevelProperty(MemberLevel(member))) {
            property->GetFormat(member, out);
            return;
        }
    }
    out = Text(OVRAStr::EmptyText);
}

void OVRADimensionProperty::GetUniqueName(I18NString& out) {
    out.clear();
    m_dimension->GetUniqueName(out);
    out.append(Text(OVRAStr::PartSeparator));
    out.append(Text(OVRAStr::UniqueNameOpenMark));
    // GetName() without arguments is not virtual: the built-in kind is also written here with its
    // string-set name, not with its caption-based one. Escaping keeps a closing bracket inside the
    // name from ending the part early.
    out.append(OVRACommon::EscapeClosingSquareBrackets(GetName()));
    out.append(Text(OVRAStr::UniqueNameCloseMark));
}

// The marker is followed by three operands, and whatever reads the code must take them in this
// order. They are the same three values that IsEqual compares.
void OVRADimensionProperty::Encode(OVRAQuery* query) {
    query->AddCode(OP_dimProperty);
    query->AddCode(query->AddQueryElement(Dimension()));
    query->AddCode(m_nameId);
    query->AddCode(static_cast<uint32_t>(m_system));
}

BRNSmartPointer<OVRAResult> OVRADimensionProperty::Evaluate(BRNSmartPointer<OVRAMember> member) {
    OVRAConnection* connection = member->Connection();
    // Tested before the calculated case, so a calculated member of another dimension gives the
    // null result as well.
    if (!member->Dimension()->IsEqual(Dimension())) return connection->NullResult();
    // A calculated member has no level of the adapter's: its value is its definition's own.
    if (member->IsCalculated()) return member->CalculatedMemberPtr()->PropertyValue(this);
    if (OVRALevelProperty* property = GetLevelProperty(MemberLevel(member))) return property->Evaluate(member);
    return connection->NullResult();
}

// The count lives in the element itself, so each call may wrap the plain pointer anew. Something
// else must hold a counted reference meanwhile: a temporary taking the count from 0 to 1 and back
// would delete the dimension.
BRNSmartPointer<OVRADimension> OVRADimensionProperty::Dimension() { return m_dimension; }

int OVRADimensionProperty::GetNullable() { return 1; }

const I18NString& OVRADimensionProperty::GetRole() { return Text(OVRAStr::EmptyText); }

int OVRADimensionProperty::GetVisible() { return 1; }

int OVRADimensionProperty::CheckConstraints(BRNSmartPointer<OVRAElement> a, BRNSmartPointer<OVRAElement>) {
    // An empty `a` passes. Any other must answer DimensionPtr, which in the element base is the
    // internal error.
    if (a && !a->DimensionPtr()->IsEqual(Dimension())) return 0;
    return 1;
}

OVRADimensionProperty* OVRADimensionProperty::DimensionPropertyPtr() { return this; }

OVRALevelProperty* OVRADimensionProperty::GetLevelProperty(BRNSmartPointer<OVRALevel> level) {
    // An empty level is an ordinary request here, as MemberLevel answers one for a parent-child
    // hierarchy.
    return FindLevelPropertyById(level ? level->GetNameIndex() : GetLevelNameIndex());
}

const I18NString& OVRADimensionProperty::GetName() const {
    return Connection()->GetStringSet().GetString(m_nameId);
}

OVRAConnection* OVRADimensionProperty::Connection() const { return m_dimension->Connection(); }

int OVRADimensionProperty::IsEqual(OVRADimensionProperty* other) {
    if (!other) return 0;
    // Equality goes by value, not by address. With equal dimensions and name id 12 on both sides,
    // flags 0 and 1 still make two different properties.
    return m_dimension->IsEqual(other->Dimension()) && m_nameId == other->GetNameIndex() &&
                   m_system == other->GetSystem()
               ? 1
               : 0;
}

OVRALevelProperty* OVRADimensionProperty::FindLevelProperty(const I18NString& levelName) {
    uint32_t id = 0;
    // A name unknown to the string set can belong to no level property. Returning at once also
    // keeps the initial id 0 from matching the property of a parent-child hierarchy.
    if (!Connection()->GetStringSet().FindString(levelName, id)) return nullptr;
    return FindLevelPropertyById(id);
}

OVRALevelProperty* OVRADimensionProperty::FindLevelPropertyById(uint32_t levelNameId) const {
    // The first match wins. With level name ids 5 and 8 in the list, 8 finds the second entry and
    // 9 finds none.
    for (OVRALevelProperty* property : m_levelProperties)
        if (property->GetLevelNameIndex() == levelNameId) return property;
    return nullptr;
}

BRNSmartPointer<OVRALevel> OVRADimensionProperty::MemberLevel(BRNSmartPointer<OVRAMember> member) {
    if (member->Hierarchy()->IsParentChild()) return nullptr;
    return member->Level();
}

// --- OVRABuiltInDimensionProperty ----------------------------------------------------------------------

OVRABuiltInDimensionProperty::OVRABuiltInDimensionProperty(OVRADimension* dimension, unsigned nameId, int system,
                                                           BuiltIn_e kind)
    : OVRADimensionProperty(dimension, nameId, system), m_kind(kind) {}

void OVRABuiltInDimensionProperty::GetName(BRNSmartPointer<OVRALevel> level, I18NString& out) {
    // The built-in overrides of name, role and value pass the kind to static functions of
    // OVRABuiltInLevelProperty, so a change there reaches the dimension-wide form too.
    OVRABuiltInLevelProperty::BuiltInName(m_kind, Dimension(), level, out, "OVRABuiltInDimensionProperty::GetName");
}

const I18NString& OVRABuiltInDimensionProperty::GetRole() {
    return OVRABuiltInLevelProperty::BuiltInRole(m_kind, "OVRABuiltInDimensionProperty::GetRole");
}

BRNSmartPointer<OVRAResult> OVRABuiltInDimensionProperty::Evaluate(BRNSmartPointer<OVRAMember> member) {
    // This replaces the base method entirely: neither its dimension test nor its calculated-member
    // branch runs first, and an empty level property list does not matter.
    return OVRABuiltInLevelProperty::BuiltInEvaluate(m_kind, member, "OVRABuiltInDimensionProperty::Evaluate");
}

int OVRABuiltInDimensionProperty::GetVisibleDimensionProperty() { return 0; }
