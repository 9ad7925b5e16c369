// OVRASetElem: a node of the forest in which a tree tuple list keeps its tuples. Nodes of
// the first depth hold members of the first dimension, their children members of the
// second, and so on; the nodes of the last depth (the leaves) stand for whole tuples, a
// tuple being the path from a first-depth node down to its leaf. Siblings form a singly
// linked chain in insertion order, a parent knows only the first node of its children,
// and parents own their child chains.
//
// Nodes are small, numerous and short-lived, so they never come from the general heap one
// by one: the pooled new takes them from their connection's OVRASetElemPool, which
// allocates BLOCK_SIZE at a time, and Delete (and the structure changes that free nodes)
// gives them back. A node does not know its depth: whether its first word is a first
// child or, in a leaf, the ordinal of its tuple follows from where the caller stands.
//
// The class is exported: an adapter may build and walk forests of its own with it. Nodes
// belong to their connection's thread; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"

class OVRAConnection;
class OVRAQuery;

//! A node of a set-element forest: one member, its first child or (in a leaf) its
//! tuple's ordinal, its next sibling and its parent.
class OVRASetElem {
public:
    //! The number of nodes the pool allocates at a time.
    static constexpr uint32_t BLOCK_SIZE = 1000;

    // --- allocation and release ----------------------------------------------------------------
    //! Takes a node from `connection`'s pool, allocating a block first when none is free.
    static void* operator new(size_t size, OVRAConnection* connection);
    //! Runs only when a constructor fails after the node was taken: gives the node back to
    //! the pool and lets the constructor's exception go on.
    static void operator delete(void* node, OVRAConnection* connection) noexcept;
    //! Nodes never go to the general heap.
    static void operator delete(void* node) = delete;

    //! A node for `member`, all links null.
    explicit OVRASetElem(BRNSmartPointer<OVRAMember> member);
    //! A node for the same member as `other`, all links null (a leaf's ordinal 0).
    OVRASetElem(const OVRASetElem& other);
    OVRASetElem& operator=(const OVRASetElem&) = delete;
    //! Releases the member and clears the links.
    ~OVRASetElem();
    //! Puts the node at the head of `connection`'s free list; the member must have been
    //! released first.
    void Delete(OVRAConnection* connection) noexcept;

    // --- links -------------------------------------------------------------------------------
    //! The next node under the same parent; null at the end of the chain.
    OVRASetElem* Next() const { return m_next; }
    //! The first child; null when none. Not for a leaf, whose word is its ordinal.
    OVRASetElem* Children() const { return m_children; }
    //! The parent; null at the first depth.
    OVRASetElem* Parent() const { return m_parent; }
    //! The member the node stands for; empty once marked deleted.
    BRNSmartPointer<OVRAMember> Member() const { return m_member; }
    //! Links `next` after this node.
    void SetNext(OVRASetElem* next) { m_next = next; }
    //! Makes `child` the first child (not for a leaf).
    void SetChildren(OVRASetElem* child) { m_children = child; }
    //! Makes `parent` the parent.
    void SetParent(OVRASetElem* parent) { m_parent = parent; }
    //! Stores the ordinal of a leaf's tuple.
    void SetOrdinal(uint32_t ordinal) { m_ordinal = ordinal; }

    // --- ordinals and counting -------------------------------------------------------------------
    //! The ordinal of the leaf reached `depth` first children down: with the number of
    //! depths below this node, the ordinal of its first tuple. A missing child is the
    //! internal error.
    uint32_t GetOrdinal(uint32_t depth) const;
    //! The 1-based row of a leaf's tuple when `depth` is 0, else 0.
    uint32_t GetDetailRowNumber(uint32_t depth) const;
    //! The longest sibling chain `depth` depths below this chain (this chain itself at 0);
    //! only the first node of each chain is followed when `firstOnly` is 1.
    uint32_t FindMaxCount(uint32_t depth, int firstOnly) const;
    //! The next leaf in tree order after this leaf; null after the last.
    OVRASetElem* NextLeafChild() const;

    // --- members and hierarchy -------------------------------------------------------------------
    //! The common ancestor of every member `depth` depths below this chain; the null member
    //! of the hierarchy when some have none.
    BRNSmartPointer<OVRAMember> FindCommonParent(uint32_t depth) const;
    //! The next node of this chain whose member is not a descendant of this node's member;
    //! null at the end, or when `stop` is given and that node is not below `stop`'s member.
    //! When `link` is given it receives the address of the link that leads to the answer.
    OVRASetElem* NextSiblingOrAncestor(OVRASetElem* stop, int unused, OVRASetElem*** link);
    //! 1 when this node's member is a proper ancestor of `other`'s.
    int IsChild(OVRASetElem* other) const;
    //! This node's member compared with `other`'s: negative, 0 or positive.
    int CompareMember(OVRASetElem* other) const;
    //! Compares the paths from the first depth down to the two nodes, member by member; a
    //! node with a parent sorts after one without.
    int CompareSetElem(OVRASetElem* other) const;
    //! 1 when the member of this node or of one of its ancestors is calculated.
    int HasCalculation() const;
    //! Releases the member; the node stays in its chain until a purge frees it.
    void MarkDeleted() { m_member = nullptr; }

    // --- evaluation context ----------------------------------------------------------------------
    //! The value of the fragment at `position` in this node's context: for each of the
    //! `depth` dimensions below, deepest first, the common ancestor of its members under
    //! this node when valid, then the path from the first depth down to this node; the
    //! context is popped by `popCount` afterwards, also when the evaluation raises.
    BRNSmartPointer<OVRAResult> Evaluate(uint64_t position, uint32_t popCount, uint32_t depth, OVRAQuery* query);

    // --- structure changes (freed nodes go to the connection's pool) -------------------------------
    //! Frees `chain` and `depth` depths below it; `chain` becomes null.
    static void RemoveChildren(OVRAConnection* connection, OVRASetElem*& chain, uint32_t depth);
    //! Merges the next sibling into this node when both stand for the same member (not at
    //! depth 0): its children join this node's, and the seam is merged further down. 1
    //! when merged.
    int MergeElements(OVRAConnection* connection, uint32_t depth);
    //! Frees the marked-deleted leaves `depth` depths below the chain that `*link` leads to,
    //! and the nodes left without children, merging neighbours that become equal. The
    //! number of leaves freed.
    static uint32_t PurgeChildren(OVRAConnection* connection, uint32_t depth, OVRASetElem** link);
    //! A copy of this chain under `parent`, with `depth` - 1 depths below it; leaf ordinals
    //! are not copied.
    OVRASetElem* DeepCopy(OVRAConnection* connection, OVRASetElem* parent, uint32_t depth) const;
    //! Prints `chain` and `depth` depths below it to standard output, indented by ". ".
    static void DumpSetElem(OVRASetElem* chain, uint32_t depth, uint32_t indent);

private:
    //! A free node of a new block, chained before `nextFree`.
    struct FreeNode {};
    OVRASetElem(FreeNode, OVRASetElem* nextFree) : m_children(nullptr), m_next(nextFree), m_parent(nullptr) {}

    //! Pushes the path from the first depth down to this node, this node last.
    void PushElementQueryDomain(OVRAQuery* query);

    union {
        OVRASetElem* m_children;  //!< above the last depth: the first child
        uint32_t m_ordinal;       //!< at the last depth: the ordinal of the tuple
    };
    OVRASetElem* m_next;  //!< the next sibling; in a free node, the next free node
    OVRASetElem* m_parent;
    BRNSmartPointer<OVRAMember> m_member;
};
