// The cube-model doubles' answers: texts made from their names, and the small model that
// wires them together the way an adapter's load step does.
#include "support/CubeModelDoubles.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "host/HXException.h"

// Only HXException is caught here, so any other exception leaves through the caller. EXPECT_EQ
// records a wrong error code without stopping, and the operation is still returned. The name comes
// from the front entry of the back trace.
std::string InternalErrorOperation(const std::function<void()>& body) {
    try {
        body();
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), OVRAMsg::INTERNAL_ERROR_CODE);
        // A visible placeholder keeps an error without a back trace apart from the empty string
        // that means nothing was raised.
        if (e.getBackTrace().empty()) return "<no back trace>";
        return e.getBackTrace().front().operation;
    }
    return "";
}

// The counter is optional, and since it is written during destruction it must outlive the measure.
MeasureDouble::~MeasureDouble() {
    if (m_destroyed) ++*m_destroyed;
}

// The call is counted even when measuresPerLoad is 0 and nothing is added. Loads accumulate: with
// measuresPerLoad at 2, two calls hand over four new measures. These are made without a
// destruction counter.
void CubeDouble::LoadMeasures() {
    ++loadMeasuresCalls;
    for (int i = 0; i < measuresPerLoad; ++i) AddMeasure(new MeasureDouble);
}

namespace {
//! Writes `text` as the dump of a double.
char* DumpText(char* buffer, const char* text) {
    // The copy is unbounded, so the caller's buffer must hold the text and its terminator, 10
    // bytes for "dimension".
    std::strcpy(buffer, text);
    return buffer;
}
}  // namespace

// --- DimensionDouble ------------------------------------------------------------------------------

char* DimensionDouble::Dump(char* buffer) { return DumpText(buffer, "dimension"); }

// The assignment discards whatever `out` held before, which the hierarchy and level names rely on
// when they build on this one. A dimension named Product gives [Product].
void DimensionDouble::GetUniqueName(I18NString& out) {
    out = "[";
    out.append(GetName()).append("]");
}

// The 1 reports that `out` was filled; GetDescription answers 0 and leaves `out` untouched.
int DimensionDouble::GetCaption(OVRAString& out) {
    out = GetName();
    return 1;
}

int DimensionDouble::GetDescription(OVRAString&) { return 0; }

// The count is taken by fetching the whole member set without a limit, so its cost grows with the
// dimension.
unsigned DimensionDouble::GetCardinality() {
    std::vector<BRNSmartPointer<OVRAMember>> members;
    MemberSet(members, MEMBER_LIST_NO_LIMIT);
    return static_cast<unsigned>(members.size());
}

BRNSmartPointer<OVRALevel> DimensionDouble::GetLowestLevel() {
    BRNSmartPointer<OVRAHierarchy> hierarchy = DefaultHierarchy();
    // Calling back() on an empty level list is undefined, so a dimension without a default
    // hierarchy or without levels answers an empty pointer.
    if (!hierarchy || hierarchy->GetLevelList().empty()) return nullptr;
    return hierarchy->GetLevelList().back();
}

// --- HierarchyDouble ------------------------------------------------------------------------------

HierarchyDouble::HierarchyDouble(OVRADimension* dimension, const I18NString& name, int parentChild)
    : OVRAHierarchy(dimension, name, 1, 0, 0, 0, parentChild) {}

char* HierarchyDouble::Dump(char* buffer) { return DumpText(buffer, "hierarchy"); }

// The dimension must write first because it replaces `out`; the hierarchy then appends its own
// part, as in [Product].[Products].
void HierarchyDouble::GetUniqueName(I18NString& out) {
    Dimension()->GetUniqueName(out);
    out.append(".[").append(GetName()).append("]");
}

unsigned HierarchyDouble::GetCardinality() {
    std::vector<BRNSmartPointer<OVRAMember>> members;
    MemberSet(members, MEMBER_LIST_NO_LIMIT);
    return static_cast<unsigned>(members.size());
}

int HierarchyDouble::GetCaption(OVRAString& out) {
    out = GetName();
    return 1;
}

int HierarchyDouble::GetDescription(OVRAString&) { return 0; }

// --- LevelDouble ---------------------------------------------------------------------------------

char* LevelDouble::Dump(char* buffer) { return DumpText(buffer, "level"); }

unsigned LevelDouble::GetCardinality() {
    std::vector<BRNSmartPointer<OVRAMember>> members;
    MemberSet(members, MEMBER_LIST_NO_LIMIT);
    return static_cast<unsigned>(members.size());
}

// Extends the hierarchy's name by one more part, for instance [Product].[Products].[Item].
int LevelDouble::GetUniqueName(I18NString& out) {
    Hierarchy()->GetUniqueName(out);
    out.append(".[").append(GetName()).append("]");
    return 1;
}

int LevelDouble::GetCaption(OVRAString& out) {
    out = GetName();
    return 1;
}

int LevelDouble::GetDescription(OVRAString&) { return 0; }

// --- CubeModel -------------------------------------------------------------------------------------

CubeModel::CubeModel() : cube(&connection, "Sales") { connection.SetDefaultCube(&cube); }

// Members are destroyed in reverse order of declaration, so the cube goes before the connection.
// Clearing the default first keeps the connection from holding a pointer to a destroyed cube.
CubeModel::~CubeModel() { connection.SetDefaultCube(nullptr); }

BRNSmartPointer<DimensionDouble> CubeModel::AddDimension(const I18NString& name, int isTime, int isMeasure) {
    BRNSmartPointer<DimensionDouble> dimension(new DimensionDouble(&connection, name, isTime, isMeasure, 0));
    cube.AddDimension(dimension);
    return dimension;
}

BRNSmartPointer<HierarchyDouble> CubeModel::AddHierarchy(const BRNSmartPointer<DimensionDouble>& dimension,
                                                         const I18NString& name, int parentChild) {
    BRNSmartPointer<HierarchyDouble> hierarchy(new HierarchyDouble(dimension.get(), name, parentChild));
    dimension->AddHierarchy(hierarchy);
    // A later hierarchy leaves an existing default in place, so GetLowestLevel keeps reading the
    // same one.
    if (!dimension->DefaultHierarchy()) dimension->SetDefaultHierarchy(hierarchy);
    return hierarchy;
}

BRNSmartPointer<LevelDouble> CubeModel::AddLevel(const BRNSmartPointer<HierarchyDouble>& hierarchy,
                                                 const I18NString& name, dateLevel_e kind) {
    // This must stay a reference, as the push_back below has to reach the hierarchy's own list.
    auto& levels = hierarchy->GetLevelList();
    // The ordinal is the list's size before the append: the first level gets 0, the third gets 2.
    BRNSmartPointer<LevelDouble> level(
        new LevelDouble(hierarchy.get(), static_cast<unsigned>(levels.size()), name, kind));
    levels.push_back(level);
    return level;
}

BRNSmartPointer<TreeMember> CubeModel::AddRoot(const BRNSmartPointer<HierarchyDouble>& hierarchy,
                                               const I18NString& name, BRNSmartPointer<OVRALevel> level) {
    // No parent is passed, which makes the member's depth 0 and starts its unique name at the
    // hierarchy.
    BRNSmartPointer<TreeMember> root(new TreeMember(hierarchy.get(), name, level));
    hierarchy->AddRootMember(root);
    return root;
}
