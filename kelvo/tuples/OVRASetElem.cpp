// Set-element nodes: taking them from the connection's pool and giving them back, the walks
// over a forest (ordinals, counts, common ancestors, the next leaf and the next sibling in
// the hierarchy), the evaluation context of a node, and the changes of structure that free
// nodes (removal, merging, purging) or copy them.
#include "tuples/OVRASetElem.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"

// --- the pool -------------------------------------------------------------------------------------

OVRASetElemPool::~OVRASetElemPool() {
    // Blocks are raw storage: the nodes in them are never destroyed one by one.
    for (OVRASetElem* block : m_blocks) ::operator delete(static_cast<void*>(block));
}

// Takes a node from the connection's free list, which is chained through m_next, and refills the
// list with a whole block when it is empty.
void* OVRASetElem::operator new(size_t, OVRAConnection* connection) {
    OVRASetElemPool& pool = connection->GetSetElemPool();
    if (!pool.m_free) {
        // Room in the block list first, so that a failed allocation leaves the pool as it was.
        OVRAReserveOneMore(pool.m_blocks);
        void* storage = BRN_GUARDED(::operator new(sizeof(OVRASetElem) * BLOCK_SIZE));
        auto* block = static_cast<OVRASetElem*>(storage);
        // Room was reserved above, so this cannot fail and lose the new storage.
        pool.m_blocks.push_back(block);
        // Each node goes onto the head in array order, so the block's last node is taken first.
        for (uint32_t i = 0; i < BLOCK_SIZE; ++i) pool.m_free = ::new (block + i) OVRASetElem(FreeNode{}, pool.m_free);
    }
    OVRASetElem* node = pool.m_free;
    if (!node) OVRA_INTERNAL_ERROR("OVRASetElem::operator new");
    // The link is read before the constructor runs over the node and resets m_next.
    pool.m_free = node->m_next;
    return node;
}

// The language calls this form only when a constructor raises inside the matching new; nodes in
// use go back through Delete.
void OVRASetElem::operator delete(void* node, OVRAConnection* connection) noexcept {
    // The constructors cannot fail after the member is set, so the node holds nothing.
    static_cast<OVRASetElem*>(node)->Delete(connection);
}

OVRASetElem::OVRASetElem(BRNSmartPointer<OVRAMember> member)
    : m_children(nullptr), m_next(nullptr), m_parent(nullptr), m_member(std::move(member)) {}

// Copies the member alone. The links stay null, and the caller has to connect the copy, as
// DeepCopy does.
OVRASetElem::OVRASetElem(const OVRASetElem& other)
    : m_children(nullptr), m_next(nullptr), m_parent(nullptr), m_member(other.m_member) {}

OVRASetElem::~OVRASetElem() {
    m_member = nullptr;
    m_children = nullptr;
    m_next = nullptr;
    m_parent = nullptr;
}

// Pushes the node onto the free list without running its destructor, so callers clear m_member
// first or the reference would stay held. It overwrites m_next, so a walk must read the successor
// beforehand.
void OVRASetElem::Delete(OVRAConnection* connection) noexcept {
    OVRASetElemPool& pool = connection->GetSetElemPool();
    m_next = pool.m_free;
    pool.m_free = this;
}

// --- ordinals and counting ------------------------------------------------------------------------------

uint32_t OVRASetElem::GetOrdinal(uint32_t depth) const {
    // Follows first children down, so the answer is the ordinal of the leftmost descendant `depth`
    // levels below, or the node's own at depth 0.
    const OVRASetElem* node = this;
    for (uint32_t d = 0; d < depth; ++d) {
        node = node->m_children;
        if (!node) OVRA_INTERNAL_ERROR("OVRASetElem::GetOrdinal()");
    }
    return node->m_ordinal;
}

uint32_t OVRASetElem::GetDetailRowNumber(uint32_t depth) const {
    // Rows count from 1, so ordinal 0 gives 1; nodes above the leaf level give 0.
    return depth == 0 ? m_ordinal + 1 : 0;
}

// Finds the longest chain `depth` levels below this one. For two nodes with 2 and 5 children,
// depth 1 gives 5, or 2 when firstOnly is 1. At depth 0 the whole chain is counted whatever
// firstOnly says.
uint32_t OVRASetElem::FindMaxCount(uint32_t depth, int firstOnly) const {
    if (depth == 0) {
        uint32_t count = 0;
        for (const OVRASetElem* node = this; node; node = node->m_next) ++count;
        return count;
    }
    uint32_t most = 0;
    for (const OVRASetElem* node = this; node; node = node->m_next) {
        if (node->m_children) most = std::max(most, node->m_children->FindMaxCount(depth - 1, firstOnly));
        if (firstOnly == 1) break;
    }
    return most;
}

// Climbs to the nearest node with a next sibling, then goes down as many first children as it
// climbed. In A(a1, a2), B(b1) the walk from a2 goes up to A, across to B and down to b1.
OVRASetElem* OVRASetElem::NextLeafChild() const {
    const OVRASetElem* node = this;
    uint32_t steps = 0;
    while (!node->m_next) {
        node = node->m_parent;
        // No ancestor has a further sibling, so this was the last leaf.
        if (!node) return nullptr;
        ++steps;
    }
    OVRASetElem* leaf = node->m_next;
    // The descent does not test for null, so each branch must reach down to the same level.
    for (; steps > 0; --steps) leaf = leaf->m_children;
    return leaf;
}

// --- members and hierarchy ------------------------------------------------------------------------------

BRNSmartPointer<OVRAMember> OVRASetElem::FindCommonParent(uint32_t depth) const {
    BRNSmartPointer<OVRAMember> common;
    for (const OVRASetElem* node = this; node; node = node->m_next) {
        BRNSmartPointer<OVRAMember> m;
        if (depth == 0) {
            m = node->m_member;
        } else {
            // Nodes above the requested level must have children; a childless one is an internal
            // error.
            if (!node->m_children) OVRA_INTERNAL_ERROR("OVRASetElem::FindCommonParent()");
            m = node->m_children->FindCommonParent(depth - 1);
        }
        if (!common) {
            common = m;
            continue;
        }
        common = common->FindCommonParent(m);
        // Members without a common ancestor give the hierarchy's null member, not a null pointer,
        // which is what lets Evaluate call IsValid on the answer.
        if (!common) return m->Hierarchy()->NullMember();
    }
    return common;
}

// Skips the followers that lie beneath this node's member. In the chain 2005, Q1, Q2, 2006 the
// call on 2005 returns 2006, and `link` ends at the m_next of Q2, the slot that holds it.
OVRASetElem* OVRASetElem::NextSiblingOrAncestor(OVRASetElem* stop, int, OVRASetElem*** link) {
    if (link) *link = &m_next;
    OVRASetElem* s = m_next;
    while (s && m_member->IsAncestorOrSelf(s->m_member.get(), 0)) {
        if (link) *link = &s->m_next;
        s = s->m_next;
    }
    if (!s) return nullptr;
    // A follower outside the member of `stop` ends the search with null, though `link` already
    // points at its slot.
    if (stop && !stop->m_member->IsAncestorOrSelf(s->m_member.get(), 0)) return nullptr;
    return s;
}

// Answers 1 for a descendant at any level and also for the same member, not just for direct
// children.
int OVRASetElem::IsChild(OVRASetElem* other) const {
    return m_member->IsAncestorOrSelf(other->m_member.get(), 0) ? 1 : 0;
}

int OVRASetElem::CompareMember(OVRASetElem* other) const {
    return m_member->Compare(other->m_member);
}

int OVRASetElem::CompareSetElem(OVRASetElem* other) const {
    if (other == this) return 0;
    if (!other) OVRA_INTERNAL_ERROR("OVRASetElem::CompareSetElem()");
    // A node without a parent sorts before one that has a parent.
    if ((m_parent == nullptr) != (other->m_parent == nullptr)) return m_parent ? 1 : -1;
    if (m_parent) {
        // Ancestors decide before the node's own member, from the top level down, so Q2 under 2005
        // is placed by its year against Q1 under 2006.
        const int byParents = m_parent->CompareSetElem(other->m_parent);
        if (byParents) return byParents;
    }
    return CompareMember(other);
}

// Looks at the node and its ancestors up to the root, not at siblings or children.
int OVRASetElem::HasCalculation() const {
    for (const OVRASetElem* node = this; node; node = node->m_parent)
        if (node->m_member->IsCalculated()) return 1;
    return 0;
}

// --- evaluation context ---------------------------------------------------------------------------------

void OVRASetElem::PushElementQueryDomain(OVRAQuery* query) {
    // Parents go first, so the members are pushed from the root down to this node.
    if (m_parent) m_parent->PushElementQueryDomain(query);
    query->PushQueryDomain(m_member);
}

BRNSmartPointer<OVRAResult> OVRASetElem::Evaluate(uint64_t position, uint32_t popCount, uint32_t depth,
                                                  OVRAQuery* query) {
    // The context is the caller's to balance; a raising evaluation must not leave it pushed.
    struct Pop {
        OVRAQuery* query;
        uint32_t count;
        ~Pop() { query->PopQueryDomains(count); }
    };
    // Levels below the node are pushed deepest first: depth 2 pushes the common member for d = 1,
    // then for d = 0, and the node's own path follows on top. A level without a valid common
    // member pushes nothing.
    for (uint32_t d = depth; d-- > 0;) {
        if (!m_children) OVRA_INTERNAL_ERROR("OVRASetElem::FindCommonParent()");
        BRNSmartPointer<OVRAMember> common = m_children->FindCommonParent(d);
        if (common->IsValid()) query->PushQueryDomain(common);
    }
    PushElementQueryDomain(query);
    // The returned result is formed before this is destroyed, so the evaluation still sees the
    // context.
    const Pop pop{query, popCount};
    return query->EvaluateResult(position, 0);
}

// --- structure changes ------------------------------------------------------------------------------------

void OVRASetElem::RemoveChildren(OVRAConnection* connection, OVRASetElem*& chain, uint32_t depth) {
    OVRASetElem* node = chain;
    while (node) {
        // Read now because Delete reuses m_next for the free list.
        OVRASetElem* next = node->m_next;
        if (depth > 0) RemoveChildren(connection, node->m_children, depth - 1);
        node->m_member = nullptr;
        node->Delete(connection);
        node = next;
    }
    // `chain` refers to the owner's own pointer, so no link to freed nodes remains there.
    chain = nullptr;
}

// Joins the next sibling into this node when both hold the same member, and answers 1 if it did.
// The caller must make sure there is a next sibling.
int OVRASetElem::MergeElements(OVRAConnection* connection, uint32_t depth) {
    if (depth == 0) return 0;  // leaves are never merged
    OVRASetElem* next = m_next;
    if (!next) OVRA_INTERNAL_ERROR("OVRASetElem::MergeElements");
    if (CompareMember(next) != 0) return 0;

    OVRASetElem* lastChild = m_children;
    while (lastChild && lastChild->m_next) lastChild = lastChild->m_next;
    // Without the new parent, a climb from the moved children would reach the node freed below.
    for (OVRASetElem* moved = next->m_children; moved; moved = moved->m_next) moved->m_parent = this;
    if (lastChild)
        lastChild->m_next = next->m_children;
    else
        m_children = next->m_children;

    // The successor is taken over before Delete overwrites the freed node's m_next.
    m_next = next->m_next;
    next->m_member = nullptr;
    next->Delete(connection);

    // Only the seam between the two child chains can bring equal neighbours together. For A(x, y)
    // and A(y, z) that is y beside y, which are merged in turn unless they are leaves.
    if (lastChild && lastChild->m_next) lastChild->MergeElements(connection, depth - 1);
    return 1;
}

// Works on the slot that points at a node, so removing the head of a chain needs no special case.
// The answer counts removed leaves, not the inner nodes that go with them.
uint32_t OVRASetElem::PurgeChildren(OVRAConnection* connection, uint32_t depth, OVRASetElem** link) {
    uint32_t removed = 0;
    if (depth == 0) {
        while (OVRASetElem* node = *link) {
            // A leaf with a null member is one marked as deleted.
            if (node->m_member) {
                link = &node->m_next;
                continue;
            }
            *link = node->m_next;
            node->Delete(connection);
            ++removed;
        }
        return removed;
    }
    OVRASetElem* preceding = nullptr;
    bool removedBefore = false;
    while (OVRASetElem* node = *link) {
        removed += PurgeChildren(connection, depth - 1, &node->m_children);
        // Children were purged first, so a node left with none goes as well. `link` stays put,
        // since its slot now holds the successor.
        if (!node->m_children) {
            *link = node->m_next;
            node->m_member = nullptr;
            node->Delete(connection);
            removedBefore = true;
            continue;
        }
        // Removing a node can make equal members adjacent: in A, B, A an emptied B leaves A beside
        // A, and they are merged.
        if (removedBefore && preceding) {
            if (&preceding->m_next != link) OVRA_INTERNAL_ERROR("OVRASetElem::PurgeChildren");
            removedBefore = false;
            // Merged: the node is gone and the walk goes on after the node it joined.
            if (preceding->MergeElements(connection, depth)) continue;
        }
        removedBefore = false;
        preceding = node;
        link = &node->m_next;
    }
    return removed;
}

// Copies this node and its following siblings under `parent`. Depth counts levels, so 1 copies
// this chain alone and 2 adds the children.
OVRASetElem* OVRASetElem::DeepCopy(OVRAConnection* connection, OVRASetElem* parent, uint32_t depth) const {
    OVRASetElem* first = nullptr;
    OVRASetElem** link = &first;
    try {
        for (const OVRASetElem* source = this; source; source = source->m_next) {
            auto* copy = new (connection) OVRASetElem(*source);
            // The copy is linked in before its children are made, so the handler reaches it
            // through `first` if the recursion raises.
            copy->m_parent = parent;
            *link = copy;
            link = &copy->m_next;
            if (depth > 1 && source->m_children)
                copy->m_children = source->m_children->DeepCopy(connection, copy, depth - 1);
        }
    } catch (BRNThrowable& e) {
        // A copy cut short goes back to the pool whole.
        RemoveChildren(connection, first, depth > 0 ? depth - 1 : 0);
        // A nested call has already freed its own partial chain, and this level's m_children was
        // not yet assigned, so no node is freed twice.
        BRN_RETHROW(e);
    }
    return first;
}

// Prints the chain and `depth` levels below it, one node to a line. Leaves marked for purging show
// as deleted.
void OVRASetElem::DumpSetElem(OVRASetElem* chain, uint32_t depth, uint32_t indent) {
    char text[256];
    for (OVRASetElem* node = chain; node; node = node->m_next) {
        for (uint32_t i = 0; i < indent; ++i) std::printf(". ");
        std::printf("(%p) %s\n", static_cast<void*>(node), node->m_member ? node->m_member->Dump(text) : "deleted");
        if (depth > 0) DumpSetElem(node->m_children, depth - 1, indent + 1);
    }
}
