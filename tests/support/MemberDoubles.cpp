// The member doubles' answers: plain reads of their fields and of their tree.
#include "support/MemberDoubles.h"

#include <algorithm>
#include <cstring>

#include "foundation/OVRAString.h"

namespace {
//! Members order by when they were made; the serial is also their hash key.
uint32_t g_nextSerial = 1;

//! `text` between the unique-name marks.
I18NString Bracketed(const I18NString& text) { return I18NString("[").append(text).append("]"); }
}  // namespace

void RecordingConnection::Error(long code, unsigned long messageNumber, const char* operationName,
                                const I18NString& text1, int number, const I18NString& text2, ErrorLevel_e level) {
    // A null operation name is stored as empty text, because building a std::string from a null
    // pointer is undefined.
    errors.push_back({code, messageNumber, operationName ? operationName : "", text1.toUtf8(), number, text2.toUtf8(),
                      level});
    // Routing comes after recording, so the report is kept even if the base call leaves by an
    // exception.
    OVRAConnection::Error(code, messageNumber, operationName, text1, number, text2, level);
}

// Order and duplicates are kept. Each entry is dereferenced, so the list must hold no empty
// pointers.
std::vector<std::string> UniqueNames(const std::vector<BRNSmartPointer<OVRAMember>>& members) {
    std::vector<std::string> names;
    for (const BRNSmartPointer<OVRAMember>& member : members) {
        I18NString name;
        member->GetUniqueName(name);
        names.push_back(name.toUtf8());
    }
    return names;
}

// --- members -----------------------------------------------------------------------------------------

MemberDouble::MemberDouble(OVRAHierarchy* hierarchy, const I18NString& name, BRNSmartPointer<OVRALevel> level,
                           MemberDouble* parent)
    : OVRAMember(hierarchy ? hierarchy->Connection() : nullptr),
      m_hierarchy(hierarchy),
      m_name(name),
      m_level(std::move(level)),
      m_parent(parent),
      m_serial(g_nextSerial++) {}

char* MemberDouble::Dump(char* buffer) { return std::strcpy(buffer, "member"); }

// Recursion climbs to the root, which writes the hierarchy's name, and each member appends its own
// part on the way back. Tea under Drinks gives [Product].[Products].[Drinks].[Tea].
int MemberDouble::GetUniqueName(I18NString& out) {
    if (m_parent) {
        m_parent->GetUniqueName(out);
    } else {
        // Without a hierarchy nothing else would replace the caller's old text; such a root named
        // Tea yields .[Tea].
        out = I18NString();
        if (m_hierarchy) m_hierarchy->GetUniqueName(out);
    }
    out.append(".").append(Bracketed(m_name));
    return 1;
}

// Equality is object identity, so two members with the same name and parent still differ.
int MemberDouble::IsEqual(BRNSmartPointer<OVRAMember> other) { return other.get() == this; }

BRNSmartPointer<OVRAHierarchy> MemberDouble::Hierarchy() { return m_hierarchy; }

// Asks whether this member lies above `other`, climbing from `other` towards the root. With Tea
// under Drinks, Drinks answers 1 for Tea; Tea answers 1 for itself only when orSelf is set. Null
// or a member of another kind gives 0.
int MemberDouble::IsAncestorOrSelf(OVRAMember* other, int orSelf) {
    auto* member = dynamic_cast<MemberDouble*>(other);
    if (!member) return 0;
    for (MemberDouble* m = orSelf ? member : member->m_parent; m; m = m->m_parent) {
        if (m == this) return 1;
    }
    return 0;
}

int MemberDouble::Compare(BRNSmartPointer<OVRAMember> other) {
    auto* member = dynamic_cast<MemberDouble*>(other.get());
    if (!member) return 1;  // the doubles sort after the toolkit's own kinds
    // The serials are compared rather than subtracted, since an unsigned difference would wrap. A
    // parent exists before its children and so sorts ahead of them.
    return m_serial < member->m_serial ? -1 : (m_serial > member->m_serial ? 1 : 0);
}

unsigned MemberDouble::GetDepth() { return m_parent ? m_parent->GetDepth() + 1 : 0; }

// On 0 `out` keeps its old content, so callers must check the result before reading it.
int MemberDouble::GetDescription(OVRAString& out) {
    if (description.empty()) return 0;
    out = description;
    return 1;
}

int MemberDouble::GetCaption(OVRAString& out) {
    out = m_name;
    return 1;
}

int MemberDouble::GetLevelLabel(OVRAString& out) {
    if (!m_level) return 0;
    out = m_level->GetName();
    return 1;
}

// A root answers its hierarchy's null member instead of an empty pointer, so it needs a hierarchy
// to be asked.
BRNSmartPointer<OVRAMember> TreeMember::GetParent() {
    if (m_parent) return m_parent;
    return m_hierarchy->NullMember();
}

// The limit bounds what this call appends, whatever `out` already holds: four children with limit
// 2 add the first two.
void TreeMember::GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) {
    const size_t count = std::min<size_t>(m_children.size(), limit);
    out.insert(out.end(), m_children.begin(), m_children.begin() + static_cast<std::ptrdiff_t>(count));
}

BRNSmartPointer<OVRAMember> AncestorMember::GetAncestor(unsigned distance) {
    MemberDouble* m = this;
    // Distance 0 answers the member itself. From Tea under the root Drinks, distance 1 reaches
    // Drinks, while distance 2 runs past the root and ends at the null member.
    for (; m && distance > 0; --distance) m = m->StoredParent();
    if (!m) return m_hierarchy->NullMember();
    return m;
}

void AncestorMember::GetDescendants(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags,
                                    BRNSmartPointer<OVRALevel> level, int distance,
                                    BRNSmartPointer<OVRAMember> excluded, uint32_t limit, int reportEmpty) {
    // The fast path an adapter might take for the children; everything else is the toolkit's.
    if (level || distance != 1 || flags != DESCENDANTS_SELF) {
        // The qualified name calls the base directly; a plain virtual call would come back here
        // without end.
        OVRAMember::GetDescendants(out, flags, level, distance, excluded, limit, reportEmpty);
        return;
    }
    for (const BRNSmartPointer<OVRAMember>& child : m_children) {
        // Here the limit bounds the total size of `out`, unlike TreeMember::GetChildren: with
        // three entries present and limit 4, one child is added. A skipped `excluded` child uses
        // up none of it.
        if (out.size() >= limit) break;
        if (!(excluded && child->IsEqual(excluded))) out.push_back(child);
    }
}
