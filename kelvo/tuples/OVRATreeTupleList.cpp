// The tree tuple list and its cursor: adding tuples so that they share the prefix they
// have in common with the tuple before, finding leaves by ordinal (with the leaf table or
// from the first-leaf ordinals), the hash and equality of forests, level collection, the
// member sort behind the search order and the tree index, the calculated-tuple scan, the
// debug print and the cursor's ancestor walk.
#include "tuples/OVRATreeTupleList.h"

#include <algorithm>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRASortHelper.h"
#include "tuples/OVRATreeTupleIndex.h"

OVRATreeTupleList::OVRATreeTupleList(OVRAConnection* connection, uint32_t dimensionCount)
    : OVRATupleList(connection) {
    m_dimensionCount = dimensionCount;
}

OVRATreeTupleList::~OVRATreeTupleList() {
    // An empty list has no roots and nothing to release. The last argument is the height of the
    // roots above the leaves; roots exist only after AddTuple has refused a dimension count of 0,
    // so the subtraction cannot wrap here.
    if (m_roots) OVRASetElem::RemoveChildren(m_connection, m_roots, m_dimensionCount - 1);
}

// --- finding leaves ------------------------------------------------------------------------------------

OVRASetElem* OVRATreeTupleList::FirstLeaf() const {
    OVRASetElem* node = m_roots;
    // One step down per dimension after the outermost, so a list of one dimension returns its
    // first root. An empty list returns null, which callers have to expect.
    for (uint32_t d = 1; node && d < m_dimensionCount; ++d) node = node->Children();
    return node;
}

// The table is built on the first call by walking the leaves in list order, and AddTuple clears
// it, so a lookup after an addition pays for the walk again. An ordinal past the end makes `at`
// throw instead of reading outside the table.
OVRASetElem* OVRATreeTupleList::Leaf(uint32_t ordinal) {
    if (m_leafTable.empty() && m_size > 0) {
        BRN_GUARDED(m_leafTable.reserve(m_size));
        for (OVRASetElem* leaf = FirstLeaf(); leaf; leaf = leaf->NextLeafChild()) m_leafTable.push_back(leaf);
    }
    return m_leafTable.at(ordinal);
}

// Finds a leaf without building the leaf table. `depth` is the height of `chain` above the leaves,
// and `ordinal` must not lie before the chain's first tuple.
OVRASetElem* OVRATreeTupleList::FindOrdinal(uint32_t ordinal, OVRASetElem* chain, uint32_t depth) {
    if (!chain || ordinal < chain->GetOrdinal(depth)) OVRA_INTERNAL_ERROR("OVRATreeTupleList::FindOrdinal");
    OVRASetElem* node = chain;
    for (; depth > 0; --depth) {
        while (node->Next() && node->Next()->GetOrdinal(depth) <= ordinal) node = node->Next();
        node = node->Children();
        if (!node) OVRA_INTERNAL_ERROR("OVRATreeTupleList::FindOrdinal");
    }
    for (uint32_t steps = ordinal - node->GetOrdinal(0); steps > 0; --steps) {
        node = node->Next();
        if (!node) OVRA_INTERNAL_ERROR("OVRATreeTupleList::FindOrdinal");
    }
    return node;
}

// One past the last ordinal under `node`, where `depth` is the node's height above the leaves.
// Subtree sizes are not stored: the end is where the next subtree begins, or the list's size when
// no node follows on the way up.
uint32_t OVRATreeTupleList::EndOrdinal(const OVRASetElem* node, uint32_t depth) const {
    // The next node after this subtree, found further up when this one is last of its chain.
    while (node && !node->Next()) {
        node = node->Parent();
        // The height has to rise with the climb, because GetOrdinal is asked about the node
        // reached and not the one passed in.
        ++depth;
    }
    return node ? node->Next()->GetOrdinal(depth) : m_size;
}

// --- the tuple-list interface ------------------------------------------------------------------------------

BRNSmartPointer<OVRATupleRef> OVRATreeTupleList::Goto(uint32_t position) {
    if (position >= m_size) OVRA_INTERNAL_ERROR("OVRATreeTupleList::Goto");
    // Position 0 is reached straight down the first children, so a cursor opened at the start does
    // not cause the leaf table to be built.
    OVRASetElem* leaf = position == 0 ? FirstLeaf() : Leaf(position);
    return BRN_GUARDED(new OVRATreeTupleRef(this, position, leaf));
}

BRNSmartPointer<OVRATupleIndex> OVRATreeTupleList::GetTupleIndex() {
    return BRN_GUARDED(new OVRATreeTupleIndex(this));
}

namespace {
//! Fills `out` from the last entry to the first with `of` each member on the path up from
//! `leaf`; no leaf, or a path of another length than `count`, is the internal error.
template <class T, class Of>
void FillFromPath(const OVRASetElem* leaf, uint32_t count, BRNSmartPointer<T>* out, Of of, const char* operation) {
    if (!leaf) OVRA_INTERNAL_ERROR(operation);
    uint32_t d = count;
    for (const OVRASetElem* node = leaf; node; node = node->Parent()) {
        // Checked before the decrement: a path longer than `count` would otherwise wrap `d` and
        // write outside `out`.
        if (d == 0) OVRA_INTERNAL_ERROR(operation);
        out[--d] = of(*node->Member());
    }
    if (d != 0) OVRA_INTERNAL_ERROR(operation);
}
}  // namespace

// The dimensions are read from the first tuple's members, so an empty list, which has no first
// leaf, ends in the internal error.
void OVRATreeTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    FillFromPath(FirstLeaf(), m_dimensionCount, out, [](OVRAMember& m) { return m.Dimension(); },
                 "OVRATreeTupleList::GetDimensionList");
}

void OVRATreeTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    FillFromPath(FirstLeaf(), m_dimensionCount, out, [](OVRAMember& m) { return m.Hierarchy(); },
                 "OVRATreeTupleList::GetHierarchyList");
}

// Builds the nodes for dimensions `depth` to the last, hangs them under `parent` and returns the
// topmost, leaving the new leaf in m_lastLeaf. `depth` counts from the outermost dimension here
// and must be less than the dimension count. Linking the result to its siblings or to m_roots is
// the caller's part.
OVRASetElem* OVRATreeTupleList::BuildChain(const BRNSmartPointer<OVRAMember>* tuple, uint32_t depth,
                                           OVRASetElem* parent) {
    // Bottom-up: the leaf first, then each member above takes the one below as its child.
    OVRASetElem* below = nullptr;
    OVRASetElem* leaf = nullptr;
    uint32_t top = m_dimensionCount;  // the depth of `below`
    try {
        for (uint32_t d = m_dimensionCount; d-- > depth;) {
            auto* node = new (m_connection) OVRASetElem(tuple[d]);
            if (below) {
                node->SetChildren(below);
                below->SetParent(node);
            } else {
                leaf = node;
            }
            below = node;
            top = d;
        }
    } catch (BRNThrowable& e) {
        // Frees the part already linked. RemoveChildren takes a height above the leaves, so the
        // depth is turned round: with three dimensions and a failure at dimension 0, `top` is 1
        // and the height is 3 - 1 - 1 = 1. The list itself is untouched, since neither the parent
        // link nor m_lastLeaf has been set yet.
        if (below) OVRASetElem::RemoveChildren(m_connection, below, m_dimensionCount - 1 - top);
        BRN_RETHROW(e);
    }
    below->SetParent(parent);
    m_lastLeaf = leaf;
    return below;
}

void OVRATreeTupleList::AddTuple(const BRNSmartPointer<OVRAMember>* tuple) {
    if (m_dimensionCount == 0) OVRA_INTERNAL_ERROR("OVRATreeTupleList::AddTuple");
    // Sets sharing this list see the new tuple: what was derived from the old contents goes.
    m_hash = 0;
    m_leafTable.clear();
    m_searchOrder.clear();

    if (!m_roots) {
        m_roots = BuildChain(tuple, 0, nullptr);
    } else {
        // Without a remembered last leaf, it is found again by taking the last sibling at each
        // depth and going down from there.
        if (!m_lastLeaf) {
            OVRASetElem* node = m_roots;
            for (uint32_t d = 0;; ++d) {
                while (node->Next()) node = node->Next();
                if (d + 1 == m_dimensionCount) break;
                node = node->Children();
            }
            m_lastLeaf = node;
        }
        // The topmost member that differs from the last tuple's decides where the new
        // tuple branches off: it shares exactly the prefix it has in common with that tuple.
        OVRASetElem* attach = m_lastLeaf;
        // Starting from the leaf means that a tuple whose outer members all match still gets a
        // leaf of its own, even when the innermost member matches too. Duplicate tuples therefore
        // stay separate, each with its own ordinal.
        uint32_t firstNew = m_dimensionCount - 1;
        uint32_t d = firstNew;
        // The climb does not stop at the first difference, so the outermost one wins. After (A, B,
        // C), the tuple (A, X, C) branches at dimension 1 and shares A, while (D, B, C) branches
        // at dimension 0 and gets a new B and C, although those members are equal.
        for (OVRASetElem* above = m_lastLeaf->Parent(); above; above = above->Parent()) {
            --d;
            if (!above->Member()->IsEqual(tuple[d])) {
                attach = above;
                firstNew = d;
            }
        }
        OVRASetElem* chain = BuildChain(tuple, firstNew, attach->Parent());
        // `attach` lies on the path of the last tuple, so it is the last of its chain and has no
        // next sibling to lose. It was picked before BuildChain moved m_lastLeaf to the new leaf.
        attach->SetNext(chain);
        if (m_dimensionCount >= 2) m_singlePath = 0;
    }
    // The size before the increment is the new tuple's ordinal, which keeps ordinals consecutive
    // from 0 in the order of addition.
    m_lastLeaf->SetOrdinal(m_size);
    ++m_size;
    m_ordinalsAssigned = 1;
}

// `level` counts up from the leaf: 0 is the innermost dimension. In a list of three dimensions,
// level 2 is dimension 0. Tuple, in contrast, fills its output by dimension, outermost first.
BRNSmartPointer<OVRAMember> OVRATreeTupleList::Member(uint32_t ordinal, uint32_t level) {
    if (ordinal >= m_size || level >= m_dimensionCount) OVRA_INTERNAL_ERROR("OVRATreeTupleList::Member");
    OVRASetElem* node = Leaf(ordinal);
    for (; level > 0; --level) node = node->Parent();
    return node->Member();
}

void OVRATreeTupleList::Tuple(uint32_t ordinal, BRNSmartPointer<OVRAMember>* out) {
    if (ordinal >= m_size) OVRA_INTERNAL_ERROR("OVRATreeTupleList::Tuple");
    uint32_t d = m_dimensionCount;
    for (OVRASetElem* node = Leaf(ordinal); node && d > 0; node = node->Parent()) out[--d] = node->Member();
}

namespace {
// Folds the members parent before children, passing the running value through the recursion, so
// sibling order matters. Leaves hashing to 5 and 7 give 5, then 5 * 3 + 7 = 22; in the other order
// they give 26. Overflow wraps, as unsigned arithmetic does.
uint32_t FoldForest(const OVRASetElem* chain, uint32_t depth, uint32_t h) {
    for (const OVRASetElem* node = chain; node; node = node->Next()) {
        h = h * 3 + node->Member()->GetHashIndex();
        if (depth > 0) h = FoldForest(node->Children(), depth - 1, h);
    }
    return h;
}

// Compares position by position, so the same tuples in another order are not equal. Both chains
// must also run out together, which the final test checks.
int EqualForests(const OVRASetElem* a, const OVRASetElem* b, uint32_t depth) {
    for (; a && b; a = a->Next(), b = b->Next()) {
        if (!a->Member()->IsEqual(b->Member())) return 0;
        if (depth > 0 && !EqualForests(a->Children(), b->Children(), depth - 1)) return 0;
    }
    return a == nullptr && b == nullptr ? 1 : 0;
}
}  // namespace

uint32_t OVRATreeTupleList::GetHash() {
    if (m_hash) return m_hash;
    const uint32_t h = m_roots ? FoldForest(m_roots, m_dimensionCount - 1, 0) : 0;
    // An empty list also ends up with 1, so its hash is not computed again on the next call.
    m_hash = h ? h : 1;  // 0 stands for "not computed yet"
    return m_hash;
}

int OVRATreeTupleList::IsEqual(BRNSmartPointer<OVRATupleList> other) {
    if (other.get() == this) return 1;
    // The type has to be known before the cast below.
    if (other->ListType() != TREE_TUPLE_LIST) return 0;
    auto* tree = static_cast<OVRATreeTupleList*>(other.get());
    // Forests of another depth would read leaf ordinals as children.
    if (tree->m_dimensionCount != m_dimensionCount || tree->m_size != m_size) return 0;
    if (!m_roots) return 1;
    return EqualForests(m_roots, tree->m_roots, m_dimensionCount - 1);
}

uint32_t OVRATreeTupleList::FindMaxCount(uint32_t depth) {
    return m_roots ? m_roots->FindMaxCount(depth, static_cast<int>(m_singlePath)) : 0;
}

// `depth` counts from the outermost dimension. The hierarchy of the chain's first member decides
// for the whole chain whether levels are collected; parent-child hierarchies contribute none,
// though their children are still visited.
void OVRATreeTupleList::SetLevels(OVRASetElem* chain, int& more, uint32_t depth, std::set<OVRALevel*>& levels) {
    if (!chain) return;
    BRNSmartPointer<OVRAHierarchy> hierarchy = chain->Member()->Hierarchy();
    if (!hierarchy) OVRA_INTERNAL_ERROR("OVRATreeTupleList::SetLevels");
    const bool parentChild = hierarchy->IsParentChild() != 0;
    for (OVRASetElem* node = chain; node; node = node->Next()) {
        BRNSmartPointer<OVRAMember> member = node->Member();
        if (!member->Hierarchy()) OVRA_INTERNAL_ERROR("OVRATreeTupleList::SetLevels");
        // The set holds bare pointers and keeps no level alive, so it must not be used beyond the
        // life of the levels themselves.
        if (!parentChild) BRN_GUARDED(levels.insert(member->Level().get()));
        if (depth + 1 < m_dimensionCount && more) SetLevels(node->Children(), more, depth + 1, levels);
    }
    // With m_singlePath at 1, one chain of leaves is enough. Clearing `more` stops further
    // descents throughout the recursion, while the remaining siblings further up still add their
    // own levels.
    if (depth + 1 == m_dimensionCount && m_singlePath == 1) more = 0;
}

void OVRATreeTupleList::CollectLevels(std::set<OVRALevel*>& levels) {
    int more = 1;
    SetLevels(m_roots, more, 0, levels);
}

// Sorts by the member at `level`, then recurses into each run of equal members, appending ordinals
// to `out`. Each leaf in `group` is the first leaf below a chain at `level`; callers start with
// the list's first leaf and the outermost level. The helper must place equal members next to each
// other, or their tuples end up in separate runs.
void OVRATreeTupleList::MemberSort(OVRASortHelper& helper, const std::vector<OVRASetElem*>& group, uint32_t level,
                                   std::vector<uint32_t>& out) {
    if (group.empty()) OVRA_INTERNAL_ERROR("OVRATreeTupleList::MemberSort");
    if (level == 0) {
        // `out` may already hold the ordinals of earlier runs, which must stay where they are. An
        // index is kept because an iterator would not survive the growth.
        const size_t start = out.size();
        for (OVRASetElem* leaf : group) {
            // The leaf chain ends where its parent's subtree ends; in a list of one dimension it
            // runs to the end of the list.
            const uint32_t end = leaf->Parent() ? EndOrdinal(leaf->Parent(), 1) : m_size;
            for (uint32_t o = leaf->GetOrdinal(0); o < end; ++o) BRN_GUARDED(out.push_back(o));
        }
        BRN_GUARDED(std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                                     OVRASortBinding{helper, 0}));
        return;
    }
    std::vector<uint32_t> firsts;
    for (OVRASetElem* leaf : group) {
        OVRASetElem* node = leaf;
        for (uint32_t l = 0; l < level; ++l) node = node->Parent();
        // A node is represented by the ordinal of its first tuple, which is all the helper needs
        // to look up the member at this level.
        for (; node; node = node->Next()) BRN_GUARDED(firsts.push_back(node->GetOrdinal(level)));
    }
    BRN_GUARDED(std::stable_sort(firsts.begin(), firsts.end(), OVRASortBinding{helper, level}));
    std::vector<OVRASetElem*> run;
    BRNSmartPointer<OVRAMember> previous;
    for (uint32_t o : firsts) {
        BRNSmartPointer<OVRAMember> m = Member(o, level);
        // One member may head several nodes. For (A, x), (B, y), (A, w) the outer nodes start at
        // 0, 1 and 2 and sort to 0, 2, 1; ordinals 0 and 2 form one run, so x and w are ordered
        // together before B's tuple follows.
        if (previous && !m->IsEqual(previous)) {
            MemberSort(helper, run, level - 1, out);
            run.clear();
        }
        previous = m;
        BRN_GUARDED(run.push_back(Leaf(o)));
    }
    // The loop closes a run only when the next member differs, so the last run is still open here.
    MemberSort(helper, run, level - 1, out);
}

int OVRATreeTupleList::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                            std::vector<uint32_t>* positions) {
    if (m_size == 0) return 0;
    if (m_searchOrder.empty()) {
        OVRADefaultOrderSortHelper byMember(this);
        // Sorted into a local vector and swapped in at the end: an exception on the way leaves
        // m_searchOrder empty, which the next call takes as not built.
        std::vector<uint32_t> order;
        BRN_GUARDED(order.reserve(m_size));
        MemberSort(byMember, {FirstLeaf()}, m_dimensionCount - 1, order);
        m_searchOrder.swap(order);
    }
    return IndexedFind(tuple, first, end, m_searchOrder, positions);
}

// Scans `count` tuples from `ordinal` along one chain and marks those under a member whose
// IsSuppressCalculation is set. `depth` is the height above the leaves. `starts` holds the node to
// begin with at each height, null meaning the first child. The flags are created on the first hit,
// so they stay as passed in when nothing is found.
void OVRATreeTupleList::FindCalculatedMembers(uint32_t depth, uint32_t ordinal, uint32_t count,
                                              std::vector<OVRASetElem*>& starts, uint32_t first, uint32_t offset,
                                              uint32_t size, BRNSmartPointer<OVRAFlags>& calculated,
                                              BRNSmartPointer<OVRAFlags>& tagged) {
    for (OVRASetElem* node = starts[depth]; node && count > 0; node = node->Next()) {
        uint32_t span = 1;
        if (depth > 0) {
            if (ordinal < node->GetOrdinal(depth)) OVRA_INTERNAL_ERROR("OVRATreeTupleList::FindCalculatedMembers");
            // Counted from `ordinal`, not from the node's first tuple, since the scan may begin
            // inside the subtree. If A covers 0 to 2 and B covers 3 to 5, a scan of four tuples
            // from 1 takes 2 from A, and B's 3 are cut to the 2 left.
            span = EndOrdinal(node, depth) - ordinal;
        }
        span = std::min(span, count);
        BRNSmartPointer<OVRAMember> member = node->Member();
        if (!member->IsSuppressCalculation()) {
            if (depth > 0) {
                if (!starts[depth - 1]) starts[depth - 1] = node->Children();
                FindCalculatedMembers(depth - 1, ordinal, span, starts, first, offset, size, calculated, tagged);
            }
        } else {
            // Not descended: the starts set below belong to this node's subtree.
            for (uint32_t below = 0; below < depth; ++below) starts[below] = nullptr;
            if (!calculated) calculated = OVRAFlags::CreateFlags(size);
            // Flag positions are relative to the start of the scan. In a scan from 1, a hit at
            // ordinal 3 sets flags from `offset` + 2.
            calculated->Set(offset + (ordinal - first), span);
            if (member->GetTag()) {
                if (!tagged) tagged = OVRAFlags::CreateFlags(size);
                tagged->Set(offset + (ordinal - first), span);
            }
        }
        count -= span;
        ordinal += span;
        // A start applies only to the first node visited at its height. Left in place, it would
        // send the next parent into the children of the previous one.
        starts[depth] = nullptr;
    }
}

void OVRATreeTupleList::FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                                             BRNSmartPointer<OVRAFlags>& calculated,
                                             BRNSmartPointer<OVRAFlags>& tagged) {
    // Added in 64 bits, so a large `first` and `count` cannot wrap round and pass the check.
    if (static_cast<uint64_t>(first) + count > m_size) OVRA_INTERNAL_ERROR("OVRATreeTupleList::FindCalculatedTuples");
    if (count == 0) return;
    const uint32_t top = m_dimensionCount - 1;
    std::vector<OVRASetElem*> starts(BRN_GUARDED(std::vector<OVRASetElem*>(m_dimensionCount, nullptr)));
    if (first == 0) {
        starts[top] = m_roots;
    } else {
        // A scan that begins inside the list needs its start at every height: the leaf and all its
        // ancestors. From 0 the roots suffice, because the null entries below lead to first
        // children.
        OVRASetElem* node = FindOrdinal(first, m_roots, top);
        for (uint32_t d = 0; node; node = node->Parent(), ++d) starts[d] = node;
    }
    FindCalculatedMembers(top, first, count, starts, first, offset, size, calculated, tagged);
}

// Numbers the leaves again in list order, unless that is already done and `force` is 0. A leaf
// count that differs from m_size is the internal error.
void OVRATreeTupleList::AssignOrdinals(int force) {
    if (m_ordinalsAssigned && force == 0) return;
    uint32_t ordinal = 0;
    for (OVRASetElem* leaf = FirstLeaf(); leaf; leaf = leaf->NextLeafChild()) leaf->SetOrdinal(ordinal++);
    m_ordinalsAssigned = 1;
    if (ordinal != m_size) OVRA_INTERNAL_ERROR("OVRATreeTupleList::AssignOrdinals");
}

// Prints the cached hash without computing it, so hI:0 means that GetHash has not run since the
// last addition.
void OVRATreeTupleList::Dump(uint32_t indent) {
    for (uint32_t i = 0; i < indent; ++i) std::printf(". ");
    std::printf("TreeTL (N:%u Sz:%u nD:%u pL:%p hI:%u Ba:%d OA:%d):\n", m_serial, m_size, m_dimensionCount,
                static_cast<void*>(m_lastLeaf), m_hash, static_cast<int>(m_singlePath),
                static_cast<int>(m_ordinalsAssigned));
    if (m_roots) OVRASetElem::DumpSetElem(m_roots, m_dimensionCount - 1, indent + 1);
}

OVRATreeTupleList* TreeTupleListPtr(const BRNSmartPointer<OVRATupleList>& list) {
    if (!list || list->ListType() != TREE_TUPLE_LIST) OVRA_INTERNAL_ERROR("TreeTupleListPtr");
    return static_cast<OVRATreeTupleList*>(list.get());
}

// --- the cursor ---------------------------------------------------------------------------------------------

OVRATreeTupleRef::OVRATreeTupleRef(OVRATreeTupleList* list, uint32_t position, OVRASetElem* leaf)
    : OVRATupleRef(position), m_leaf(leaf) {
    // `leaf` has to be the leaf at `position`; the two are stored as given, without a check.
    m_list = list;
}

BRNSmartPointer<OVRATupleRef> OVRATreeTupleRef::Clone() {
    return BRN_GUARDED(new OVRATreeTupleRef(static_cast<OVRATreeTupleList*>(m_list), m_position, m_leaf));
}

// Leaf and position move together. Stepping off the last tuple leaves a null leaf, and a cursor
// that is not valid stays as it is.
void OVRATreeTupleRef::operator++() {
    if (!IsValid()) return;
    m_leaf = m_leaf->NextLeafChild();
    ++m_position;
}

void OVRATreeTupleRef::Goto(uint32_t position) {
    auto* list = static_cast<OVRATreeTupleList*>(m_list);
    if (position >= list->Size()) OVRA_INTERNAL_ERROR("OVRATreeTupleRef::Goto");
    // The leaf is found before the position changes, so a failed lookup leaves the cursor on its
    // old tuple.
    m_leaf = position == 0 ? list->FirstLeaf() : list->Leaf(position);
    m_position = position;
}

void OVRATreeTupleRef::Tuple(BRNSmartPointer<OVRAMember>* out) {
    uint32_t d = m_list->DimensionCount();
    for (OVRASetElem* node = m_leaf; node; node = node->Parent()) {
        if (d == 0) OVRA_INTERNAL_ERROR("OVRATreeTupleRef::Tuple");
        out[--d] = node->Member();
    }
    // A cursor that has run off the end has no leaf and fails here, with `d` still at the
    // dimension count.
    if (d != 0) OVRA_INTERNAL_ERROR("OVRATreeTupleRef::Tuple");
}

void OVRATreeTupleRef::PushQueryDomain(OVRAQuery* query) {
    // Pushes from the innermost dimension outwards, one domain per dimension. Nothing is popped
    // here, so the caller has to take the same number off the query again.
    for (OVRASetElem* node = m_leaf; node; node = node->Parent()) query->PushQueryDomain(node->Member());
}

// Offers the helper the nodes of one dimension, from the one above the cursor back to the first of
// its chain. Returns 0 when the helper stops or earlier rows have another prefix, and 1 when the
// walk may go on into rows before this list.
int OVRATreeTupleRef::GetAncestors(OVRAGetAncestorHelper& helper) {
    OVRATupleList::Prepare(helper, this);
    const uint32_t d = helper.RelativeDimension();
    const uint32_t below = m_list->DimensionCount() - 1 - d;
    OVRASetElem* node = m_leaf;
    for (uint32_t l = 0; l < below; ++l) node = node->Parent();

    // The chain from its first node up to and including the node on the cursor's path.
    std::vector<OVRASetElem*> chain;
    OVRASetElem* start = node->Parent() ? node->Parent()->Children() : static_cast<OVRATreeTupleList*>(m_list)->Roots();
    // Siblings are linked forwards only, so they are gathered first and then visited in reverse.
    for (OVRASetElem* n = start; n; n = n->Next()) {
        BRN_GUARDED(chain.push_back(n));
        if (n == node) break;
    }
    auto* list = static_cast<OVRATreeTupleList*>(m_list);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const uint32_t first = (*it)->GetOrdinal(below);
        // The count covers the node's whole subtree, including tuples after the cursor. In a list
        // of six with nodes starting at 0, 2 and 5, a cursor on 5 reports first 5 count 1, first 2
        // count 3, then first 0 count 2.
        const uint32_t count = list->EndOrdinal(*it, below) - first;
        if (!helper.Update((*it)->Member(), first, count)) return 0;
    }
    // Earlier rows belong to this tuple's prefix only while each node above is its chain's first.
    for (OVRASetElem* above = node->Parent(); above; above = above->Parent()) {
        OVRASetElem* first = above->Parent() ? above->Parent()->Children() : list->Roots();
        if (first != above) return 0;
    }
    return 1;
}

OVRATreeTupleRef* TreeTupleRefPtr(const BRNSmartPointer<OVRATupleRef>& cursor) {
    // The type is checked before the cast, and a cursor without a list is refused as well. The
    // pointer returned is bare, so the caller's smart pointer must outlast its use.
    if (!cursor || cursor->ListType() != TREE_TUPLE_LIST || !cursor->TupleList())
        OVRA_INTERNAL_ERROR("TreeTupleRefPtr");
    return static_cast<OVRATreeTupleRef*>(cursor.get());
}
