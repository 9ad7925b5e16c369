// The in-memory member: the primitives the toolkit's navigation, member sets and default
// properties are built on, answered from the member's fields.
#include "memory/MemMember.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAString.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMeasure.h"

// The parent must already be constructed, because the depth is computed once from it: a root on a
// level of ordinal 2 gets depth 2 and its child depth 3. The constructor does not add the member
// to the parent's children; AddChild does that.
MemMember::MemMember(MemHierarchy* hierarchy, MemLevel* level, MemMember* parent, const I18NString& name,
                     uint32_t serial)
    : OVRAMember(hierarchy->Connection()),
      m_hierarchy(hierarchy),
      m_level(level),
      m_parent(parent),
      m_name(name),
      m_serial(serial),
      // A root below the top level hangs under the fillers of the levels above it.
      m_depth(parent ? parent->m_depth + 1 : GetLevelOrdinal()) {}

char* MemMember::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("MemMember::Dump");
    // The caller's buffer must hold 148 bytes: 36 characters of up to 4 UTF-8 bytes make 144, and
    // "M[", "]" and the terminating zero take 4 more.
    std::snprintf(buffer, 4 * 36 + 4, "M[%s]", m_name.substr(0, 36).toUtf8().c_str());
    return buffer;
}

int MemMember::GetUniqueName(I18NString& out) {
    // SetUniqueName must have been called before this, since the pointer is null until then.
    out = *m_uniqueName;
    return 1;
}

int MemMember::IsEqual(BRNSmartPointer<OVRAMember> other) {
    return other.get() == this ? 1 : 0;
}

BRNSmartPointer<OVRAHierarchy> MemMember::Hierarchy() {
    return m_hierarchy;
}

OVRAMeasure* MemMember::GetMeasure() {
    return m_measure;
}

uint32_t MemMember::GetHashIndex() {
    return m_serial;
}

int MemMember::IsAncestorOrSelf(OVRAMember* other, int orSelf) {
    if (other == this) return orSelf ? 1 : 0;
    auto* member = dynamic_cast<MemMember*>(other);
    if (!member) return 0;
    // Climbs from the other member through the parents given by the data, so the cost grows with
    // its depth and surrogate parents are not visited. A null or foreign member has already given
    // 0.
    for (MemMember* above = member->m_parent; above; above = above->m_parent)
        if (above == this) return 1;
    return 0;
}

int MemMember::Compare(BRNSmartPointer<OVRAMember> other) {
    auto* member = dynamic_cast<MemMember*>(other.get());
    // Placeholders, fillers and calculated members know where they stand beside ours.
    if (!member) return -other->Compare(this);
    if (member == this) return 0;
    // Order positions are numbered within one hierarchy, so members of different hierarchies are
    // placed by their dimension and hierarchy indexes instead.
    if (member->m_hierarchy != m_hierarchy) {
        const int byDimension =
            OVRACommon::Compare(m_hierarchy->Dimension()->GetIndex(), member->m_hierarchy->Dimension()->GetIndex());
        if (byDimension) return byDimension;
        return OVRACommon::Compare(m_hierarchy->GetIndex(), member->m_hierarchy->GetIndex());
    }
    // Must run before either position is read: m_order starts at 0 in each member, so members not
    // yet ordered would compare as equal.
    m_hierarchy->EnsureOrder();
    return OVRACommon::Compare(m_order, member->m_order);
}

unsigned MemMember::GetIndex() {
    m_hierarchy->EnsureOrder();
    return m_order;
}

unsigned MemMember::GetDepth() {
    return m_depth;
}

void MemMember::GetName(I18NString& out) {
    out = m_name;
}

int MemMember::GetDescription(OVRAString& out) {
    if (m_description.empty()) return 0;
    out = m_description;
    return 1;
}

int MemMember::GetCaption(OVRAString& out) {
    out = m_caption.empty() ? m_name : m_caption;
    return 1;
}

int MemMember::GetLevelLabel(OVRAString& out) {
    if (!m_level) return 0;
    out = m_level->GetName();
    return 1;
}

void MemMember::GetAttributePairs(std::vector<I18NString>& out) {
    out.insert(out.end(), m_attributePairs.begin(), m_attributePairs.end());
}

void MemMember::GetCaptionFormat(I18NString& out) {
    out.clear();
}

BRNSmartPointer<OVRAResult> MemMember::EvalProperty(OVRALevelProperty* property) {
    // The builder declares properties with the system flag 0 only, and keys values by name.
    OVRADimensionProperty* named = property ? property->DimensionProperty() : nullptr;
    // A null property, or one without a dimension property, falls through to the null result, as
    // does a name id with no stored value.
    if (named && named->GetSystem() == 0)
        for (const auto& [nameId, value] : m_properties)
            if (nameId == named->GetNameIndex()) return value.MakeResult(Connection());
    return Connection()->NullResult();
}

int MemMember::HasChildren() {
    return m_children.empty() ? 0 : 1;
}

void MemMember::SharedMembers(std::vector<BRNSmartPointer<OVRAMember>>& out,
                              BRNSmartPointer<OVRAHierarchy> hierarchy) {
    out.clear();
    if (hierarchy.get() == m_hierarchy) out.push_back(this);
}

unsigned MemMember::GetParentCount() {
    // Has to agree with GetParent: a root at level ordinal 1 counts its surrogate parent, while
    // one at ordinal 0 or without a level counts none.
    return m_parent || GetLevelOrdinal() > 0 ? 1 : 0;
}

BRNSmartPointer<OVRALevel> MemMember::GetLevel() {
    if (!m_level) return m_hierarchy->NullLevel();
    return m_level;
}

void MemMember::AddChild(MemMember* child) {
    // Takes a counted reference that keeps the child alive. The child's own parent pointer is not
    // touched, so it must have been constructed with this member as its parent.
    BRN_GUARDED(m_children.push_back(child));
}

unsigned MemMember::GetLevelOrdinal() const {
    return m_level ? m_level->Ordinal() : 0;
}

void MemMember::SetPropertyValue(uint32_t nameId, const MemValue& value) {
    // Overwriting in place keeps one entry per name id, which lets EvalProperty stop at its first
    // match.
    for (auto& [id, stored] : m_properties)
        if (id == nameId) {
            stored = value;
            return;
        }
    BRN_GUARDED(m_properties.emplace_back(nameId, value));
}

BRNSmartPointer<OVRAMember> MemMember::GetParent() {
    // A parent from the data wins even below the top level; only a root with a level ordinal above
    // 0 needs a surrogate.
    if (m_parent) return m_parent;
    if (GetLevelOrdinal() > 0) return m_hierarchy->SurrogateParent(this);
    return m_hierarchy->NullMember();
}

void MemMember::GetChildren(std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t limit) {
    ++m_childListCalls;
    // Caps the limit at what exists: of 3 children, a limit of 10 appends 3 and a limit of 2 the
    // first 2. Existing entries of the output stay.
    const size_t count = std::min<size_t>(limit, m_children.size());
    BRN_GUARDED(out.insert(out.end(), m_children.begin(), m_children.begin() + static_cast<std::ptrdiff_t>(count)));
}
