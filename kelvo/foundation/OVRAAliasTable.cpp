// The default alias table: every caption is the object's own, and there are no others.
#include "foundation/OVRAAliasTable.h"

#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

namespace {

//! `object`, or the internal error when there is none.
template <class T>
T& Required(T* object) {
    // Tested before the reference is formed, since the callers use the result at once. All five
    // caption overloads pass through here, so a missing object of any kind is reported under the
    // same operation name.
    if (!object) OVRA_INTERNAL_ERROR("OVRAAliasTable::GetRunLocaleCaption");
    return *object;
}

}  // namespace

OVRAAliasTable::OVRAAliasTable(OVRAConnection* connection) : m_connection(connection) {}

OVRAAliasTable::~OVRAAliasTable() { m_connection = nullptr; }

// Ignores the request, which agrees with HasOtherCaptions answering 0. A table that does keep
// alias data has to replace both.
void OVRAAliasTable::BuildTable(const BRNIDOM_Node&) {}

// A property is the one object asked for its name instead of a caption, and the name may depend on
// the level, so the level is handed on without a check here.
void OVRAAliasTable::GetRunLocaleCaption(OVRAProperty* property, BRNSmartPointer<OVRALevel> level, OVRAString& out) {
    Required(property).GetName(level, out.str());
}

// The number GetCaption returns is dropped. A member that answers 0, such as an aggregate without
// a calculated member, therefore leaves the text as the caller passed it.
void OVRAAliasTable::GetRunLocaleCaption(BRNSmartPointer<OVRAMember> member, OVRAString& out) {
    Required(member.get()).GetCaption(out);
}

void OVRAAliasTable::GetRunLocaleCaption(OVRAMeasure* const measure, OVRAString& out) {
    Required(measure).GetCaption(out);
}

void OVRAAliasTable::GetRunLocaleCaption(BRNSmartPointer<OVRAHierarchy> hierarchy, OVRAString& out) {
    Required(hierarchy.get()).GetCaption(out);
}

void OVRAAliasTable::GetRunLocaleCaption(BRNSmartPointer<OVRADimension> dimension, OVRAString& out) {
    Required(dimension.get()).GetCaption(out);
}

// Clearing matters when a caller uses one map for several objects: entries left from the object
// before would otherwise look like captions of this one. The overloads below keep the same rule.
void OVRAAliasTable::GetRequestedCaptions(const OVRAProperty*, std::map<I18NString, I18NString>& captions) {
    captions.clear();
}

void OVRAAliasTable::GetRequestedCaptions(BRNSmartPointer<OVRAMember>, std::map<I18NString, I18NString>& captions) {
    captions.clear();
}

void OVRAAliasTable::GetRequestedCaptions(OVRAMeasure* const, std::map<I18NString, I18NString>& captions) {
    captions.clear();
}

void OVRAAliasTable::GetRequestedCaptions(BRNSmartPointer<OVRAHierarchy>, std::map<I18NString, I18NString>& captions) {
    captions.clear();
}

void OVRAAliasTable::GetRequestedCaptions(BRNSmartPointer<OVRADimension>, std::map<I18NString, I18NString>& captions) {
    captions.clear();
}

// Cleared for the same reason as the caption maps, so the list of names agrees with there being no
// other captions.
void OVRAAliasTable::GetNameMetadata(std::vector<I18NString>& names) { names.clear(); }

I18NString OVRAAliasTable::GetCurrentAliasTableName() { return VOSKI18Nres::getString(OVRAStr::EmptyText); }

int OVRAAliasTable::HasOtherCaptions() { return 0; }
