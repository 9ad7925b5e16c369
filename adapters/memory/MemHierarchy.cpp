// The in-memory hierarchy: its texts and counts, its members' order, and its surrogate roots.
#include "memory/MemHierarchy.h"

#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAString.h"
#include "memory/MemDimension.h"
#include "memory/MemMember.h"

MemHierarchy::MemHierarchy(MemDimension* dimension, const I18NString& name, const I18NString& uniqueName,
                           unsigned shape)
    : OVRAHierarchy(dimension, name, (shape & (MEM_RAGGED | MEM_PARENT_CHILD)) == 0, (shape & MEM_RAGGED) != 0, 0,
                    (shape & MEM_MULTI_ROOT) != 0, (shape & MEM_PARENT_CHILD) != 0),
      m_shape(shape),
      m_uniqueName(uniqueName) {}

char* MemHierarchy::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("MemHierarchy::Dump");
    std::snprintf(buffer, 32, "H[%u.%u]", Dimension()->GetIndex(), GetIndex());
    return buffer;
}

void MemHierarchy::GetUniqueName(I18NString& out) {
    out = m_uniqueName;
}

unsigned MemHierarchy::GetCardinality() {
    return m_memberCount;
}

int MemHierarchy::GetCaption(OVRAString& out) {
    out = GetName();
    return 1;
}

int MemHierarchy::GetDescription(OVRAString&) {
    return 0;
}

uint32_t MemHierarchy::GetHashIndex() {
    return GetIndex();
}

int MemHierarchy::RequiresSurrogateRoots() {
    return m_hasOrphans ? 1 : 0;
}

void MemHierarchy::Attach(MemMember* member, MemMember* parent) {
    if (parent) {
        parent->AddChild(member);
    } else {
        BRN_GUARDED(m_roots.push_back(member));
        AddRootMember(member);
        if (member->GetLevelOrdinal() > 0) m_hasOrphans = m_surrogatesStale = true;
    }
    ++m_memberCount;
    m_orderStale = true;
}

BRNSmartPointer<OVRAMember> MemHierarchy::SurrogateParent(MemMember* orphan) {
    // The fillers learn their children when the root list is prepared; do it before the
    // first answer so that the filler given out as a parent lists this member.
    if (m_surrogatesStale) {
        GetRootMemberList();
        m_surrogatesStale = false;
    }
    return GetFillerMember(orphan->GetLevelOrdinal() - 1);
}

void MemHierarchy::EnsureOrder() {
    if (!m_orderStale) return;
    // Depth first without recursion: parent-child data may nest deeper than the stack allows.
    uint32_t next = 0;
    std::vector<MemMember*> pending(m_roots.rbegin(), m_roots.rend());
    while (!pending.empty()) {
        MemMember* member = pending.back();
        pending.pop_back();
        member->SetOrder(next++);
        const auto& children = member->Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(child->get());
    }
    m_orderStale = false;
}
