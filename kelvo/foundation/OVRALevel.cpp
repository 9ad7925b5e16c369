// The level base, the null level and the depth of a parent-child hierarchy. A level's and
// a depth's members are found by walking down from each root of the hierarchy: to the
// level, or that many steps down.
#include "foundation/OVRALevel.h"

#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

namespace {

//! The connection of `hierarchy`, which levels and depths are made with.
OVRAConnection* ConnectionOf(OVRAHierarchy* hierarchy, const char* operationName) {
    // The level constructor calls this while initialising its base class, which comes before its
    // members, so a null hierarchy is reported before the initialiser of m_name dereferences it.
    if (!hierarchy) OVRA_INTERNAL_ERROR(operationName);
    return hierarchy->Connection();
}

//! Writes a placeholder's dump text.
char* DumpWord(char* buffer, const char* word, const char* operationName) {
    if (!buffer) OVRA_INTERNAL_ERROR(operationName);
    // The bound of 5 fits a four-letter word and its terminator: "NULL" comes out whole, a longer
    // word would be cut. The caller's buffer must hold that much.
    std::snprintf(buffer, 5, "%s", word);
    return buffer;
}

}  // namespace

// --- OVRALevel ----------------------------------------------------------------------------------

OVRALevel::OVRALevel(OVRAHierarchy* hierarchy, unsigned ordinal, const I18NString& name, dateLevel_e kind)
    : OVRAElement(ConnectionOf(hierarchy, "OVRALevel::OVRALevel")), m_hierarchy(hierarchy), m_ordinal(ordinal),
      m_name(hierarchy->Connection()->AddString(name)), m_dateLevel(kind) {}

OVRALevel::~OVRALevel() = default;

ElementType OVRALevel::GetType() { return LEVEL_ELEMENT; }

OVRALevel* OVRALevel::LevelPtr() { return this; }

unsigned OVRALevel::Ordinal() { return m_ordinal; }

BRNSmartPointer<OVRAResult> OVRALevel::OrdinalResult() {
    // Built on first request with the ordinal held at that moment, then kept, so later calls share
    // one object.
    if (!m_ordinalResult)
        m_ordinalResult = BRN_GUARDED(new OVRANumericResult(Connection(), static_cast<int>(m_ordinal), 0));
    return m_ordinalResult;
}

int OVRALevel::IsValid() { return 1; }

void OVRALevel::MemberSet(std::vector<BRNSmartPointer<OVRAMember>>& list, unsigned limit) {
    const BRNSmartPointer<OVRALevel> self(this);
    // Asking for the roots may first put surrogate roots in place, so the walk can start from a
    // filler instead of the parentless member itself.
    for (const BRNSmartPointer<OVRAMember>& root : m_hierarchy->GetRootMemberList()) {
        // The limit counts the whole list, including what the caller already had in it: with 3
        // entries and a limit of 5 there is room for two more.
        if (list.size() >= limit) break;
        root->DescendantSet(list, DESCENDANTS_SELF, self, limit);
    }
}

// Compares addresses, so two levels with the same name and ordinal still differ, and an empty
// pointer gives 0.
int OVRALevel::IsEqual(BRNSmartPointer<OVRALevel> other) { return other.get() == this ? 1 : 0; }

const I18NString& OVRALevel::GetHALNCode() { return GetName(); }

void OVRALevel::GetHALNKey(I18NString& out) { out = GetName(); }

int OVRALevel::IsHidden() { return 0; }

BRNSmartPointer<OVRAHierarchy> OVRALevel::Hierarchy() const { return m_hierarchy; }

BRNSmartPointer<OVRADimension> OVRALevel::Dimension() const { return m_hierarchy->Dimension(); }

OVRAConnection* OVRALevel::Connection() const { return m_hierarchy->Connection(); }

// The level keeps only the id that AddString gave it; the text is looked up in the connection's
// string set at each call.
const I18NString& OVRALevel::GetName() const { return Connection()->GetStringSet().GetString(m_name); }

// --- OVRANullLevel ------------------------------------------------------------------------------

OVRANullLevel::OVRANullLevel(OVRAHierarchy* hierarchy)
    : OVRALevel(hierarchy, 0, VOSKI18Nres::getString(OVRAStr::EmptyText), DATE_LEVEL_NONE) {}

char* OVRANullLevel::Dump(char* buffer) { return DumpWord(buffer, "NULL", "OVRANullLevel::Dump"); }

// Needs no return statement because the error call is declared noreturn.
unsigned OVRANullLevel::GetCardinality() { OVRA_INTERNAL_ERROR("OVRANullLevel::GetCardinality"); }

// `out` is left untouched, so callers must test the result before using the text.
int OVRANullLevel::GetUniqueName(I18NString&) { return 0; }

int OVRANullLevel::GetCaption(OVRAString&) { return 0; }

int OVRANullLevel::GetDescription(OVRAString&) { return 0; }

void OVRANullLevel::GetPropertyList(std::vector<OVRAProperty*>&, OVRAProperty*) {}

// Tells this placeholder from a real top level, which also has ordinal 0.
int OVRANullLevel::IsValid() { return 0; }

// --- OVRADepth ----------------------------------------------------------------------------------

OVRADepth::OVRADepth(OVRAHierarchy* hierarchy, unsigned depth)
    : OVRAElement(hierarchy ? hierarchy->Connection() : nullptr), m_depth(depth), m_hierarchy(hierarchy) {}

OVRADepth::~OVRADepth() = default;

ElementType OVRADepth::GetType() { return DEPTH_ELEMENT; }

char* OVRADepth::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRADepth::Dump");
    unsigned dimensionIndex = 0;
    unsigned hierarchyIndex = 0;
    // The constructor accepts a null hierarchy, and both indexes then stay 0. Depth 3 of hierarchy
    // 5 in dimension 2 gives "D[2.5 3]"; without a hierarchy it gives "D[0.0 3]".
    if (m_hierarchy) {
        dimensionIndex = m_hierarchy->Dimension()->GetIndex();
        hierarchyIndex = m_hierarchy->GetIndex();
    }
    // Three unsigned numbers and five marks: never more than 36 bytes.
    std::snprintf(buffer, 40, "D[%u.%u %u]", dimensionIndex, hierarchyIndex, m_depth);
    return buffer;
}

OVRAHierarchy* OVRADepth::HierarchyPtr() { return m_hierarchy; }

OVRADepth* OVRADepth::DepthPtr() { return this; }

void OVRADepth::MemberSet(std::vector<BRNSmartPointer<OVRAMember>>& list, unsigned limit) {
    // A depth without a hierarchy has no roots to walk from and leaves the list as it was.
    if (!m_hierarchy) return;
    for (const BRNSmartPointer<OVRAMember>& root : m_hierarchy->GetRootMemberList()) {
        if (list.size() >= limit) break;
        // Passes a number of steps where OVRALevel::MemberSet passes a level: depth 0 selects the
        // roots themselves, depth 2 their grandchildren.
        root->DescendantSet(list, DESCENDANTS_SELF, static_cast<int>(m_depth), limit);
    }
}

BRNSmartPointer<OVRAHierarchy> OVRADepth::Hierarchy() const { return m_hierarchy; }

BRNSmartPointer<OVRAResult> OVRADepth::DepthResult() {
    // Unlike MemberSet, the first request needs a hierarchy: ConnectionOf raises the internal
    // error without one. The kept result stays right because m_depth is set only in the
    // constructor.
    if (!m_depthResult)
        m_depthResult = BRN_GUARDED(
            new OVRANumericResult(ConnectionOf(m_hierarchy, "OVRADepth::DepthResult"), static_cast<int>(m_depth), 0));
    return m_depthResult;
}
