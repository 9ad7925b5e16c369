// The deferred base, which hands its operations to the expanded list, and the members list,
// which answers its shape and equality from its element and lists the members once.
#include "tuples/OVRAMembersTupleList.h"

#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRATupleDump.h"

// ---- The deferred base ----

BRNSmartPointer<OVRATupleRef> OVRADeferredTupleList::Goto(uint32_t position) {
    // Positions need no translation, since row i here is row i of the expanded list. The first
    // call may have to list the members, so even one cursor can be costly.
    return GetExpandedTupleListPtr()->Goto(position);
}

BRNSmartPointer<OVRATupleIndex> OVRADeferredTupleList::GetTupleIndex() {
    return GetExpandedTupleListPtr()->GetTupleIndex();
}

// The size is known only once the members are listed, so asking for it expands the list.
uint32_t OVRADeferredTupleList::Size() {
    return GetExpandedTupleListPtr()->Size();
}

uint32_t OVRADeferredTupleList::DimensionCount() {
    return GetExpandedTupleListPtr()->DimensionCount();
}

void OVRADeferredTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    GetExpandedTupleListPtr()->GetDimensionList(out);
}

void OVRADeferredTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    GetExpandedTupleListPtr()->GetHierarchyList(out);
}

// The hash is taken over the listed tuples, so unlike the members list's own IsEqual it forces the
// expansion.
uint32_t OVRADeferredTupleList::GetHash() {
    return GetExpandedTupleListPtr()->GetHash();
}

int OVRADeferredTupleList::IsEqual(BRNSmartPointer<OVRATupleList> other) {
    return GetExpandedTupleListPtr()->IsEqual(std::move(other));
}

uint32_t OVRADeferredTupleList::FindMaxCount(uint32_t depth) {
    return GetExpandedTupleListPtr()->FindMaxCount(depth);
}

void OVRADeferredTupleList::CollectLevels(std::set<OVRALevel*>& levels) {
    GetExpandedTupleListPtr()->CollectLevels(levels);
}

// Positions appended by the expanded list are valid here as they stand, because both lists number
// their rows alike.
int OVRADeferredTupleList::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                                std::vector<uint32_t>* positions) {
    return GetExpandedTupleListPtr()->Find(tuple, first, end, positions);
}

void OVRADeferredTupleList::FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                                                 BRNSmartPointer<OVRAFlags>& calculated,
                                                 BRNSmartPointer<OVRAFlags>& tagged) {
    GetExpandedTupleListPtr()->FindCalculatedTuples(first, count, offset, size, calculated, tagged);
}

// ---- The members list ----

OVRAMembersTupleList::OVRAMembersTupleList(OVRAConnection* connection, BRNSmartPointer<OVRAElement> element,
                                           uint32_t memberLimit)
    : OVRADeferredTupleList(connection), m_element(std::move(element)), m_memberLimit(memberLimit) {
    // The test reads the field because the parameter has already been moved from; it must come
    // before the switch, which dereferences the element.
    if (!m_element) OVRA_INTERNAL_ERROR("OVRAMembersTupleList::OVRAMembersTupleList");
    // These are the four kinds the later switches handle. Accepting another kind here means adding
    // a case to each of them, or the list fails only when it is first used.
    switch (m_element->GetType()) {
        case DIMENSION_ELEMENT:
        case HIERARCHY_ELEMENT:
        case LEVEL_ELEMENT:
        case DEPTH_ELEMENT:
            break;
        default:
            OVRA_INTERNAL_ERROR("OVRAMembersTupleList::OVRAMembersTupleList");
    }
    // This value does not follow the member count: Size() answers from the expanded list instead.
    m_size = 1;
    m_dimensionCount = 1;
}

// Writes exactly one entry, matching DimensionCount(), so the caller must supply room for one.
// Each kind of element reaches its dimension by its own path, a depth through its hierarchy.
void OVRAMembersTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    switch (m_element->GetType()) {
        case DIMENSION_ELEMENT:
            out[0] = m_element->DimensionPtr();
            return;
        case HIERARCHY_ELEMENT:
            out[0] = m_element->HierarchyPtr()->Dimension();
            return;
        case LEVEL_ELEMENT:
            out[0] = m_element->LevelPtr()->Dimension();
            return;
        case DEPTH_ELEMENT:
            out[0] = m_element->DepthPtr()->Hierarchy()->Dimension();
            return;
        default:
            OVRA_INTERNAL_ERROR("OVRAMembersTupleList::GetDimensionList");
    }
}

// A list over a dimension passes the constructor but fails here, so callers that need hierarchies
// must not ask such a list.
void OVRAMembersTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    switch (m_element->GetType()) {
        case HIERARCHY_ELEMENT:
            out[0] = m_element->HierarchyPtr();
            return;
        case LEVEL_ELEMENT:
            out[0] = m_element->LevelPtr()->Hierarchy();
            return;
        case DEPTH_ELEMENT:
            out[0] = m_element->DepthPtr()->Hierarchy();
            return;
        default:  // a dimension may have several hierarchies
            OVRA_INTERNAL_ERROR("OVRAMembersTupleList::GetHierarchyList");
    }
}

int OVRAMembersTupleList::IsEqual(BRNSmartPointer<OVRATupleList> other) {
    if (other.get() == this) return 1;
    // The kind is tested before the cast below, which checks nothing itself. A simple list holding
    // the very same members therefore compares unequal.
    if (other->ListType() != MEMBERS_TUPLE_LIST) return 0;
    auto* members = static_cast<OVRAMembersTupleList*>(other.get());
    OVRAElement* mine = m_element.get();
    OVRAElement* theirs = members->m_element.get();
    // Equal types let the one switch below read both elements with the same accessor. Limits 100
    // and 200 make the lists unequal even over a level of 10 members, because deciding otherwise
    // would mean listing them.
    if (mine->GetType() != theirs->GetType() || m_memberLimit != members->m_memberLimit) return 0;
    switch (mine->GetType()) {
        case DIMENSION_ELEMENT:
            return mine->DimensionPtr()->IsEqual(theirs->DimensionPtr());
        case HIERARCHY_ELEMENT:
            return mine->HierarchyPtr()->IsEqual(theirs->HierarchyPtr());
        case LEVEL_ELEMENT:
            return mine->LevelPtr()->IsEqual(theirs->LevelPtr());
        case DEPTH_ELEMENT: {
            // Two separate depth objects are equal when their hierarchies are equal and their
            // depth numbers match; the objects need not be the same.
            OVRADepth* a = mine->DepthPtr();
            OVRADepth* b = theirs->DepthPtr();
            return a->Hierarchy()->IsEqual(b->Hierarchy()) && a->GetDepth() == b->GetDepth() ? 1 : 0;
        }
        default:
            return 0;
    }
}

void OVRAMembersTupleList::Dump(uint32_t indent) {
    OVRADumpIndent(indent);
    std::printf("MembersTL (Expanded:%s):\n", m_expanded ? "T" : "F");
    char text[OVRA_MEMBER_DUMP_SIZE] = {};
    OVRADumpIndent(indent + 1);
    std::printf("[0] %s\n", m_element->Dump(text));
    // Reads the field rather than calling GetExpandedTupleListPtr, so printing a list never causes
    // its members to be listed.
    if (m_expanded) m_expanded->Dump(indent + 1);
}

BRNSmartPointer<OVRATupleList> OVRAMembersTupleList::GetExpandedTupleListPtr() {
    // The pointer itself is the mark that the listing is done. An element without members still
    // gives a list object, of size 0, so it is not listed again on each call.
    if (m_expanded) return m_expanded;
    std::vector<BRNSmartPointer<OVRAMember>> members;
    switch (m_element->GetType()) {
        case DIMENSION_ELEMENT:
            m_element->DimensionPtr()->MemberSet(members, m_memberLimit);
            break;
        case HIERARCHY_ELEMENT:
            m_element->HierarchyPtr()->MemberSet(members, m_memberLimit);
            break;
        case LEVEL_ELEMENT:
            m_element->LevelPtr()->MemberSet(members, m_memberLimit);
            break;
        case DEPTH_ELEMENT:
            m_element->DepthPtr()->MemberSet(members, m_memberLimit);
            break;
        default:
            OVRA_INTERNAL_ERROR("OVRAMembersTupleList::GetExpandedTupleListPtr");
    }
    // The field is set only after the members are gathered and the list is built. If either step
    // throws, it stays null and the next call starts over.
    m_expanded = BRN_GUARDED(new OVRASimpleTupleList(m_connection, members.data(), static_cast<uint32_t>(members.size())));
    return m_expanded;
}

BRNSmartPointer<OVRAMembersTupleList> OVRAMembersTupleList::MembersTupleListPtr(const BRNSmartPointer<OVRATupleList>& list) {
    // Null is tested first so that the kind can be read, and the kind is what makes the unchecked
    // cast below valid.
    if (!list || list->ListType() != MEMBERS_TUPLE_LIST) OVRA_INTERNAL_ERROR("OVRAMembersTupleList::MembersTupleListPtr");
    return static_cast<OVRAMembersTupleList*>(list.get());
}
