// The level property and its built-in kind, with what built-in properties answer alike on
// levels and dimensions: a name made from the level's caption, a role text, and a value
// taken from the member's own caption or built-in text.
#include "foundation/OVRALevelProperty.h"

#include "core/BRNMessage.h"
#include "core/BRNThrowable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! Appends "[<text with its closing marks doubled>]".
void AppendPart(I18NString& out, const I18NString& text) {
    // The marks come from the string resources, while the doubling is done by
    // EscapeClosingSquareBrackets. A part named "a]b" becomes "[a]]b]", so a closing mark inside
    // the name can be told from the one that ends the part.
    out.append(Text(OVRAStr::UniqueNameOpenMark));
    out.append(OVRACommon::EscapeClosingSquareBrackets(text));
    out.append(Text(OVRAStr::UniqueNameCloseMark));
}

}  // namespace

// --- OVRALevelProperty ----------------------------------------------------------------------------

OVRALevelProperty::OVRALevelProperty(unsigned levelNameId, BRNDBDatatype dataType, const I18NString& format,
                                     int visible)
    : m_format(format), m_dataType(dataType), m_visible(visible), m_levelNameId(levelNameId) {}

OVRALevelProperty::~OVRALevelProperty() = default;

// Gate for every operation here that needs the link. SetDimensionProperty must have run first;
// otherwise the error carries the caller's operation name, which is why each caller passes its
// own.
OVRADimensionProperty* OVRALevelProperty::RequireDimensionProperty(const char* operationName) const {
    if (!m_dimensionProperty) OVRA_INTERNAL_ERROR(operationName);
    return m_dimensionProperty;
}

// The name is not kept here but read through the link on each call, so like-named properties on
// different levels all answer the one name of their dimension property.
void OVRALevelProperty::GetName(BRNSmartPointer<OVRALevel>, I18NString& out) {
    out = RequireDimensionProperty("OVRALevelProperty::GetName")->GetName();
}

BRNDBDatatype OVRALevelProperty::GetDataType() { return m_dataType; }

BRNDBDatatype OVRALevelProperty::GetBaseType() { return m_dataType; }

void OVRALevelProperty::GetFormat(BRNSmartPointer<OVRAMember>, I18NString& out) { out = m_format; }

// The link is checked before out is cleared, so an unlinked property leaves the caller's text as
// it was. For level "Item" and property "Colour" the result is the dimension's unique name, a
// separator, "[Item]", a separator and "[Colour]". The level name id is resolved in the string set
// of the dimension's connection, so it must come from that same set.
void OVRALevelProperty::GetUniqueName(I18NString& out) {
    OVRADimensionProperty* property = RequireDimensionProperty("OVRALevelProperty::GetUniqueName");
    OVRAConnection* connection = property->Connection();
    out.clear();
    property->Dimension()->GetUniqueName(out);
    out.append(Text(OVRAStr::PartSeparator));
    AppendPart(out, connection->GetStringSet().GetString(m_levelNameId));
    out.append(Text(OVRAStr::PartSeparator));
    AppendPart(out, property->GetName());
}

unsigned OVRALevelProperty::GetLevelNameIndex() { return m_levelNameId; }

// Writes five codes whose order is the format: marker, dimension element index, property name id,
// system flag, level name id. Whatever reads them back must take them in this order. The link is
// checked before the first code, so an unlinked property leaves no half-written sequence in the
// query.
void OVRALevelProperty::Encode(OVRAQuery* query) {
    OVRADimensionProperty* property = RequireDimensionProperty("OVRALevelProperty::Encode");
    query->AddCode(OP_lvlProperty);
    query->AddCode(query->AddQueryElement(property->Dimension()));
    query->AddCode(property->GetNameIndex());
    query->AddCode(static_cast<uint32_t>(property->GetSystem()));
    query->AddCode(m_levelNameId);
}

// A member of another dimension is not an error, it simply has no value here. For a matching
// member the work goes to its virtual EvalProperty, whose base version is the internal error, so
// members that carry level properties must override it.
BRNSmartPointer<OVRAResult> OVRALevelProperty::Evaluate(BRNSmartPointer<OVRAMember> member) {
    if (member->Dimension()->IsEqual(Dimension())) return member->EvalProperty(this);
    return member->Connection()->NullResult();
}

// Answers empty instead of raising while unlinked. BuiltInName relies on this: it tests for the
// empty dimension itself and raises under the name of the operation that was asked.
BRNSmartPointer<OVRADimension> OVRALevelProperty::Dimension() {
    if (!m_dimensionProperty) return nullptr;
    return m_dimensionProperty->Dimension();
}

int OVRALevelProperty::GetNullable() { return 1; }

const I18NString& OVRALevelProperty::GetRole() { return Text(OVRAStr::EmptyText); }

int OVRALevelProperty::GetVisible() { return m_visible; }

// An argument that is empty sets no constraint, so two empty ones give 1. With level name id 7, an
// element b on the level with id 7 passes and one on the level with id 8 gives 0.
int OVRALevelProperty::CheckConstraints(BRNSmartPointer<OVRAElement> a, BRNSmartPointer<OVRAElement> b) {
    if (a && !a->DimensionPtr()->IsEqual(Dimension())) return 0;
    if (b && b->LevelPtr()->GetNameIndex() != m_levelNameId) return 0;
    return 1;
}

OVRALevelProperty* OVRALevelProperty::LevelPropertyPtr() { return this; }

OVRAConnection* OVRALevelProperty::Connection() {
    return RequireDimensionProperty("OVRALevelProperty::Connection")->Connection();
}

// Equality needs the link: an unlinked property equals nothing, not even itself. Two linked ones
// are equal when their dimension properties are equal and they carry the same level name id; data
// type, format and visibility play no part.
int OVRALevelProperty::IsEqual(OVRALevelProperty* other) {
    if (!other || !m_dimensionProperty) return 0;
    return m_dimensionProperty->IsEqual(other->DimensionProperty()) && m_levelNameId == other->GetLevelNameIndex()
               ? 1
               : 0;
}

// --- OVRABuiltInLevelProperty ------------------------------------------------------------------------

OVRABuiltInLevelProperty::OVRABuiltInLevelProperty(unsigned levelNameId, BRNDBDatatype dataType,
                                                   const I18NString& format, int visible, BuiltIn_e kind)
    : OVRALevelProperty(levelNameId, dataType, format, visible), m_kind(kind) {}

// Unlike in the base, the name depends on the level passed in, so one property can answer
// different names for different levels. It still needs the link, because the dimension supplies
// the connection.
void OVRABuiltInLevelProperty::GetName(BRNSmartPointer<OVRALevel> level, I18NString& out) {
    BuiltInName(m_kind, Dimension(), level, out, "OVRABuiltInLevelProperty::GetName");
}

const I18NString& OVRABuiltInLevelProperty::GetRole() {
    return BuiltInRole(m_kind, "OVRABuiltInLevelProperty::GetRole");
}

// The dimension comparison of the base is not made here: the value comes from the member's own
// texts, so neither the link nor the property's level takes part.
BRNSmartPointer<OVRAResult> OVRABuiltInLevelProperty::Evaluate(BRNSmartPointer<OVRAMember> member) {
    return BuiltInEvaluate(m_kind, member, "OVRABuiltInLevelProperty::Evaluate");
}

int OVRABuiltInLevelProperty::GetVisibleDimensionProperty() { return 0; }

void OVRABuiltInLevelProperty::BuiltInName(BuiltIn_e kind, BRNSmartPointer<OVRADimension> dimension,
                                           BRNSmartPointer<OVRALevel> level, I18NString& out,
                                           const char* operationName) {
    // Number of the message that holds the kind's word. The zero is never formatted, because the
    // default branch raises for a value outside the enumeration before it could be used.
    uint32_t word = 0;
    switch (kind) {
        case BUILT_IN_TEXT: word = OVRAMsg::BuiltInTextNameMsg; break;
        case BUILT_IN_CAPTION: word = OVRAMsg::BuiltInCaptionNameMsg; break;
        default: OVRA_INTERNAL_ERROR(operationName);
    }
    if (!dimension) OVRA_INTERNAL_ERROR(operationName);
    // A level that is not valid is named by its hierarchy's caption; no level at all (a
    // parent-child hierarchy) by the dimension's default hierarchy's.
    OVRAString caption(dimension->Connection());
    if (level && level->IsValid()) {
        level->GetCaption(caption);
    } else {
        // An empty hierarchy is tolerated: nothing is written into the caption and the name is
        // still built from what follows.
        const BRNSmartPointer<OVRAHierarchy> hierarchy = level ? level->Hierarchy() : dimension->DefaultHierarchy();
        if (hierarchy) hierarchy->GetCaption(caption);
    }
    // First write to out. The checks for the kind and the dimension lie above, so when either
    // raises, the caller's text is untouched. A level captioned "City" yields "City", the word
    // separator and the kind's word from the message catalogue.
    out = caption.str();
    out.append(Text(OVRAStr::WordSeparator));
    out.append(BRN_GUARDED(BRNMessage(OVRAMsg::PROPERTY_NAMES_CATALOGUE, word).format()));
}

const I18NString& OVRABuiltInLevelProperty::BuiltInRole(BuiltIn_e kind, const char* operationName) {
    // Both kinds return from the switch, so the error below it is reached only by a value that is
    // not an enumerator. A new kind needs a case here, in BuiltInName and in BuiltInEvaluate.
    switch (kind) {
        case BUILT_IN_TEXT: return Text(OVRAStr::BuiltInTextRole);
        case BUILT_IN_CAPTION: return Text(OVRAStr::BuiltInCaptionRole);
    }
    OVRA_INTERNAL_ERROR(operationName);
}

BRNSmartPointer<OVRAResult> OVRABuiltInLevelProperty::BuiltInEvaluate(BuiltIn_e kind,
                                                                      BRNSmartPointer<OVRAMember> member,
                                                                      const char* operationName) {
    // The member is used before anything is checked, so it must not be empty.
    OVRAConnection* connection = member->Connection();
    OVRAString text(connection);
    int found = 0;
    switch (kind) {
        case BUILT_IN_TEXT: found = member->GetBuiltInPropertyText(text); break;
        case BUILT_IN_CAPTION: found = member->GetCaption(text); break;
        default: OVRA_INTERNAL_ERROR(operationName);
    }
    // A member without the text gives the null result and not an empty string. For instance, a
    // member that keeps the base GetBuiltInPropertyText answers 0, so its BUILT_IN_TEXT value is
    // null.
    if (!found) return connection->NullResult();
    return BRN_GUARDED(new OVRAStringResult(connection, text.str()));
}
