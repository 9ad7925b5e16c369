// The hierarchy base: levels by ordinal, name and date kind, the default member and the
// member set, the placeholders and fillers made on first request, and the insertion of
// surrogate roots for ragged hierarchies whose data has parentless members below the top.
#include "foundation/OVRAHierarchy.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAFillerMember.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRANullMember.h"
#include "foundation/OVRAString.h"

namespace {

//! The dimension's connection, which a hierarchy needs to intern its name.
OVRAConnection* ConnectionOf(OVRADimension* dimension) {
    if (!dimension || !dimension->Connection()) OVRA_INTERNAL_ERROR("OVRAHierarchy::OVRAHierarchy");
    return dimension->Connection();
}

//! The ordinal of `member`'s level.
unsigned LevelOrdinal(const BRNSmartPointer<OVRAMember>& member) { return member->Level()->Ordinal(); }

//! Whether the insertion of surrogate roots would change `roots`: a root below the top
//! level, or a root equal to the one just before it.
bool NeedsSurrogateRoots(const std::vector<BRNSmartPointer<OVRAMember>>& roots) {
    for (size_t i = 0; i < roots.size(); ++i) {
        if (LevelOrdinal(roots[i]) != 0) return true;
        if (i > 0 && roots[i - 1]->IsEqual(roots[i])) return true;
    }
    return false;
}

}  // namespace

OVRAHierarchy::OVRAHierarchy(OVRADimension* dimension, const I18NString& name, int balanced, int ragged,
                             int network, int multiRoot, int parentChild)
    : OVRAElement(ConnectionOf(dimension)), m_dimension(dimension), m_name(dimension->Connection()->AddString(name)),
      m_balanced(balanced), m_ragged(ragged), m_network(network), m_parentChild(parentChild), m_multiRoot(multiRoot) {
}

OVRAHierarchy::~OVRAHierarchy() = default;

ElementType OVRAHierarchy::GetType() { return HIERARCHY_ELEMENT; }

OVRAHierarchy* OVRAHierarchy::HierarchyPtr() { return this; }

// --- structure --------------------------------------------------------------------------------------

std::vector<BRNSmartPointer<OVRALevel>>& OVRAHierarchy::GetLevelList() { return m_levels; }

BRNSmartPointer<OVRADepth> OVRAHierarchy::GetDepth(unsigned depth) {
    return BRN_GUARDED(new OVRADepth(this, depth));
}

BRNSmartPointer<OVRAMember> OVRAHierarchy::DefaultMember() {
    if (m_defaultMember) return m_defaultMember;
    const std::vector<BRNSmartPointer<OVRAMember>>& roots = GetRootMemberList();
    m_defaultMember = roots.empty() ? NullMember() : roots.front();
    return m_defaultMember;
}

int OVRAHierarchy::IsDefaultHierarchy() { return 1; }
int OVRAHierarchy::IsRagged() { return m_ragged; }
int OVRAHierarchy::IsJagged() { return 0; }
int OVRAHierarchy::IsNetwork() { return m_network; }
int OVRAHierarchy::IsBalanced() { return m_balanced; }
int OVRAHierarchy::IsMultiRoot() { return m_multiRoot; }
int OVRAHierarchy::IsParentChild() { return m_parentChild; }

std::vector<BRNSmartPointer<OVRAMember>>& OVRAHierarchy::GetRootMemberList() {
    if (RequiresSurrogateRoots()) InsertSurrogateRootMembers();
    return m_rootMembers;
}

int OVRAHierarchy::IsEqual(BRNSmartPointer<OVRAHierarchy> other) { return other.get() == this ? 1 : 0; }

void OVRAHierarchy::MemberSet(std::vector<BRNSmartPointer<OVRAMember>>& list, unsigned limit) {
    // Every member lies above a target that far down, so each root brings its whole subtree.
    constexpr uint32_t flags = DESCENDANTS_SELF | DESCENDANTS_BEFORE | DESCENDANTS_WITH_START;
    for (const BRNSmartPointer<OVRAMember>& root : GetRootMemberList()) {
        if (list.size() >= limit) break;
        root->DescendantSet(list, flags, static_cast<int>(MEMBER_LIST_NO_LIMIT), limit);
    }
}

// --- texts and numbers --------------------------------------------------------------------------------

const I18NString& OVRAHierarchy::GetHALNCode() { return GetName(); }

void OVRAHierarchy::GetHALNKey(I18NString& out) { out = GetName(); }

void OVRAHierarchy::GetUniqueName(I18NString& out, int) { GetUniqueName(out); }

int OVRAHierarchy::GetCaption(I18NString&, OVRAString&) { return 0; }

int OVRAHierarchy::IsHidden() { return 0; }

int OVRAHierarchy::RequiresSurrogateRoots() { return 0; }

// --- the hierarchy in its cube ----------------------------------------------------------------------------

BRNSmartPointer<OVRADimension> OVRAHierarchy::Dimension() const { return m_dimension; }

OVRAConnection* OVRAHierarchy::Connection() const { return m_dimension->Connection(); }

const I18NString& OVRAHierarchy::GetName() const { return Connection()->GetStringSet().GetString(m_name); }

// --- levels ----------------------------------------------------------------------------------------------

BRNSmartPointer<OVRALevel> OVRAHierarchy::RootLevel() {
    if (IsParentChild()) return nullptr;
    // A level-based hierarchy must have levels; one that has none answers its null level
    // rather than read past an empty list.
    if (m_levels.empty()) return NullLevel();
    return m_levels.front();
}

BRNSmartPointer<OVRAElement> OVRAHierarchy::Levels(unsigned i) {
    if (IsParentChild()) return GetDepth(i);
    if (i < m_levels.size()) return m_levels[i]->LevelPtr();
    ReportMissingLevel("OVRAHierarchy::Levels", static_cast<int>(i));
    return NullLevel();
}

BRNSmartPointer<OVRALevel> OVRAHierarchy::FindLevel(const I18NString& name) {
    if (IsParentChild()) return nullptr;
    uint32_t id = 0;
    if (!Connection()->GetStringSet().FindString(name, id)) return nullptr;
    for (const BRNSmartPointer<OVRALevel>& level : m_levels)
        if (level->GetNameIndex() == id) return level;
    return nullptr;
}

BRNSmartPointer<OVRALevel> OVRAHierarchy::DateLevel(dateLevel_e kind) {
    if (IsParentChild()) return nullptr;
    for (const BRNSmartPointer<OVRALevel>& level : m_levels)
        if (level->GetDateLevel() == kind) return level;
    ReportMissingLevel("OVRAHierarchy::DateLevel", kind);
    return NullLevel();
}

void OVRAHierarchy::GetLevelList(std::vector<BRNSmartPointer<OVRALevel>>& out) {
    if (IsParentChild()) return;
    BRN_GUARDED(out.insert(out.end(), m_levels.begin(), m_levels.end()));
}

void OVRAHierarchy::ReportMissingLevel(const char* operationName, int number) {
    OVRAConnection* connection = Connection();
    OVRAString uniqueName(connection);
    GetUniqueName(uniqueName);
    connection->Error(OVRAMsg::LEVEL_OR_DISTANCE_CODE, OVRAMsg::LevelOrDistanceMsg, operationName,
                      connection->GetCurrentRequestText(), number, uniqueName, ERROR_LEVEL_ERROR);
}

// --- members ---------------------------------------------------------------------------------------------

void OVRAHierarchy::SetDefaultMember(BRNSmartPointer<OVRAMember> member) { m_defaultMember = member; }

void OVRAHierarchy::AddRootMember(BRNSmartPointer<OVRAMember> member) { BRN_GUARDED(m_rootMembers.push_back(member)); }

template <class Make>
BRNSmartPointer<OVRAMember> OVRAHierarchy::Placeholder(BRNSmartPointer<OVRAMember>& slot, Make make) {
    if (!slot) slot = BRN_GUARDED(make());
    return slot;
}

BRNSmartPointer<OVRAMember> OVRAHierarchy::NullMember() {
    return Placeholder(m_nullMember, [this] { return new OVRANullMember(Connection(), this); });
}

BRNSmartPointer<OVRAMember> OVRAHierarchy::ErrorMember() {
    return Placeholder(m_errorMember, [this] { return new OVRAErrorMember(Connection(), this); });
}

BRNSmartPointer<OVRAMember> OVRAHierarchy::NoMember() {
    return Placeholder(m_noMember, [this] { return new OVRANoMember(Connection(), this); });
}

BRNSmartPointer<OVRAMember> OVRAHierarchy::DummyCalcMember() {
    return Placeholder(m_dummyCalcMember, [this] { return new OVRADummyCalcMember(Connection(), this); });
}

BRNSmartPointer<OVRALevel> OVRAHierarchy::NullLevel() {
    if (!m_nullLevel) m_nullLevel = BRN_GUARDED(new OVRANullLevel(this));
    return m_nullLevel;
}

BRNSmartPointer<OVRAMember> OVRAHierarchy::GetFillerMember(unsigned levelOrdinal) {
    if (m_fillerMembers.empty()) {
        // Built aside, so a failure part way leaves no partial list behind.
        std::vector<BRNSmartPointer<OVRAMember>> fillers;
        BRN_GUARDED(fillers.reserve(m_levels.size()));
        for (const BRNSmartPointer<OVRALevel>& level : m_levels)
            fillers.push_back(BRN_GUARDED(new OVRAFillerMember(Connection(), this, level)));
        m_fillerMembers.swap(fillers);
    }
    if (levelOrdinal >= m_fillerMembers.size()) OVRA_INTERNAL_ERROR("OVRAHierarchy::GetFillerMember");
    return m_fillerMembers[levelOrdinal];
}

BRNSmartPointer<OVRAMember> OVRAHierarchy::GetFillerMember(BRNSmartPointer<OVRALevel> level) {
    if (!level) OVRA_INTERNAL_ERROR("OVRAHierarchy::GetFillerMember");
    return GetFillerMember(level->Ordinal());
}

// --- surrogate roots --------------------------------------------------------------------------------------

BRNSmartPointer<OVRAMember> OVRAHierarchy::FindSurrogateParent(BRNSmartPointer<OVRAMember> member) {
    const unsigned ordinal = LevelOrdinal(member);
    if (ordinal == 0) OVRA_INTERNAL_ERROR("OVRAHierarchy::FindSurrogateParent");
    return GetFillerMember(ordinal - 1);
}

BRNSmartPointer<OVRAMember> OVRAHierarchy::FindOrCreateSurrogateRoot(BRNSmartPointer<OVRAMember> member) {
    BRNSmartPointer<OVRAMember> parent = FindSurrogateParent(member);
    if (!parent->IsFillerMember()) OVRA_INTERNAL_ERROR("OVRAHierarchy::FindOrCreateSurrogateRoot");
    // Only this class makes the hierarchy's fillers, so the cast holds.
    static_cast<OVRAFillerMember*>(parent.get())->AddChild(member);
    BRNSmartPointer<OVRAMember> chain = parent;
    while (LevelOrdinal(chain) != 0) {
        BRNSmartPointer<OVRAMember> above = chain->Parent();
        if (!above->IsValid()) break;
        if (above->IsFillerMember()) static_cast<OVRAFillerMember*>(above.get())->AddChild(chain);
        chain = above;
    }
    return chain;
}

void OVRAHierarchy::InsertSurrogateRootMembers() {
    // Every request of the roots comes here. A list already in shape is left alone, so that
    // a caller walking the roots while something below asks for them again keeps a valid
    // place, and a request costs no copy.
    if (!NeedsSurrogateRoots(m_rootMembers)) return;
    std::vector<BRNSmartPointer<OVRAMember>> roots;
    BRN_GUARDED(roots.reserve(m_rootMembers.size()));
    for (const BRNSmartPointer<OVRAMember>& root : m_rootMembers) {
        BRNSmartPointer<OVRAMember> top = root;
        if (LevelOrdinal(root) != 0) {
            top = FindOrCreateSurrogateRoot(root);
            if (LevelOrdinal(top) != 0) OVRA_INTERNAL_ERROR("OVRAHierarchy::InsertSurrogateRootMembers");
        }
        // Only a repeat of the root just before is dropped: the members of one filler that
        // stand together become one root, while a filler whose members are split by another
        // root is listed again there.
        if (!roots.empty() && roots.back()->IsEqual(top)) continue;
        roots.push_back(top);
    }
    m_rootMembers.swap(roots);
}
