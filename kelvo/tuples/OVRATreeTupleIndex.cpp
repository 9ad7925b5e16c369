// The tree index: default and children orders through the list's member sort, and the
// hierarchical value order over the ancestor closure of the members present.
//
// The hierarchical value order works dimension by dimension on groups of ordinals that
// share their outer members. For one group it gathers the distinct members of the
// dimension and their ancestors up to the dimension's common ancestor, orders the
// siblings of each parent by value (the values of a group of one are never needed) and
// walks the result depth first: a member's own tuples (ordered by the next dimension, in
// the context of the member) come before its children's. The work is bounded by the
// number of tuples times the depth of the hierarchies, never by the size of the member
// ranges between the common ancestor and the members present.
#include "tuples/OVRATreeTupleIndex.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASortHelper.h"
#include "tuples/OVRATreeTupleList.h"
#include "tuples/OVRATupleRef.h"

struct OVRATreeTupleIndex::Node {
    BRNSmartPointer<OVRAMember> member;
    std::vector<uint32_t> ordinals;  //!< the group's tuples whose member this is, ascending
    std::vector<uint32_t> children;  //!< node indexes, in hierarchy order once sorted
    int hasParent;                   //!< 0 for a node of the top group
};

struct OVRATreeTupleIndex::Ordering {
    OVRAQuery* query;
    int ascending;
    uint64_t position;
    std::vector<Expansion> expansions;  //!< per dimension
    std::vector<uint32_t> out;          //!< the ordinals placed so far
};

OVRATreeTupleIndex::OVRATreeTupleIndex(OVRATreeTupleList* list)
    : OVRASmallTupleIndex(list->Connection()), m_list(list) {}

OVRATreeTupleIndex::~OVRATreeTupleIndex() = default;

OVRATupleList* OVRATreeTupleIndex::TupleList() {
    return m_list.get();
}

void OVRATreeTupleIndex::Tuple(uint32_t position, BRNSmartPointer<OVRAMember>* out) {
    if (position >= m_main.size()) OVRA_INTERNAL_ERROR("OVRATreeTupleIndex::Tuple");
    m_list->Tuple(m_main[position], out);
}

void OVRATreeTupleIndex::DefaultOrder(int main) {
    std::vector<uint32_t>& order = Permutation(main);
    if (m_list->Size() == 0) return;
    OVRADefaultOrderSortHelper byMember(m_list.get());
    m_list->MemberSort(byMember, {m_list->FirstLeaf()}, m_list->DimensionCount() - 1, order);
}

void OVRATreeTupleIndex::ChildrenOrder(OVRAQuery*) {
    std::vector<uint32_t>& order = Permutation(1);
    if (m_list->Size() == 0) return;
    OVRAChildrenOrderSortHelper byHierarchy(*m_list);
    m_list->MemberSort(byHierarchy, {m_list->FirstLeaf()}, m_list->DimensionCount() - 1, order);
}

// --- hierarchical value order ----------------------------------------------------------------------------

void OVRATreeTupleIndex::ExpandHierarchies(const std::vector<uint32_t>& ordinals, std::vector<Expansion>& out) {
    const uint32_t n = m_list->DimensionCount();
    BRN_GUARDED(out.resize(n));
    for (uint32_t d = 0; d < n && !ordinals.empty(); ++d) {
        const uint32_t level = n - 1 - d;
        BRNSmartPointer<OVRAMember> common = m_list->Member(ordinals.front(), level);
        BRNSmartPointer<OVRAHierarchy> hierarchy = common->Hierarchy();
        const bool parentChild = hierarchy->IsParentChild() != 0;
        unsigned topLevel = parentChild ? 0 : common->Level()->Ordinal();
        unsigned deepestLevel = topLevel;
        for (uint32_t o : ordinals) {
            BRNSmartPointer<OVRAMember> m = m_list->Member(o, level);
            if (common) common = common->FindCommonParent(m);
            if (parentChild) continue;
            const unsigned ordinal = m->Level()->Ordinal();
            topLevel = std::min(topLevel, ordinal);
            deepestLevel = std::max(deepestLevel, ordinal);
        }
        Expansion& e = out[d];
        if (common && common->IsValid()) {
            e.top = common;
        } else {
            // As the members of the common level, or of the whole hierarchy, would order them.
            e.toRoots = parentChild || topLevel != deepestLevel ? 1 : 0;
        }
        if (!parentChild) {
            e.context = e.top;
            continue;
        }
        // A parent-child dimension is ordered over its whole hierarchy, whose common ancestor
        // is that of its roots.
        BRNSmartPointer<OVRAMember> roots;
        for (const BRNSmartPointer<OVRAMember>& root : hierarchy->GetRootMemberList()) {
            roots = roots ? roots->FindCommonParent(root) : root;
            if (!roots) break;
        }
        if (roots && roots->IsValid()) e.context = roots;
    }
}

bool OVRATreeTupleIndex::OrderSubtree(Ordering& ordering, uint32_t dimension, const std::vector<uint32_t>& ordinals,
                                      std::vector<BRNSmartPointer<OVRAMember>>& path) {
    const uint32_t level = m_list->DimensionCount() - 1 - dimension;
    const Expansion& expansion = ordering.expansions[dimension];

    // One node per member, found by hash key: first the members present with their
    // tuples, then the ancestors they climb through, each climb ending at a member
    // already found, at the common ancestor or at a root.
    std::vector<Node> nodes;
    if (ordinals.size() == 1) {
        // One member: its ancestors form a chain of groups of one, which are never valued.
        BRN_GUARDED(nodes.push_back(Node{m_list->Member(ordinals.front(), level), ordinals, {}, 0}));
        return OrderGroup(ordering, dimension, nodes, {0}, path);
    }
    std::unordered_multimap<uint32_t, uint32_t> byKey;
    const auto nodeOf = [&](const BRNSmartPointer<OVRAMember>& m, bool& added) {
        const uint32_t key = m->GetHashIndex();
        for (auto [it, end] = byKey.equal_range(key); it != end; ++it)
            if (nodes[it->second].member->IsEqual(m)) {
                added = false;
                return it->second;
            }
        const auto index = static_cast<uint32_t>(nodes.size());
        BRN_GUARDED(nodes.push_back(Node{m, {}, {}, 0}));
        BRN_GUARDED(byKey.emplace(key, index));
        added = true;
        return index;
    };
    bool added = false;
    for (uint32_t o : ordinals) BRN_GUARDED(nodes[nodeOf(m_list->Member(o, level), added)].ordinals.push_back(o));
    if (nodes.size() == 1) return OrderGroup(ordering, dimension, nodes, {0}, path);
    if (expansion.top || expansion.toRoots) {
        const size_t present = nodes.size();
        for (size_t i = 0; i < present; ++i) {
            uint32_t below = static_cast<uint32_t>(i);
            while (!(expansion.top && nodes[below].member->IsEqual(expansion.top))) {
                BRNSmartPointer<OVRAMember> parent = nodes[below].member->Parent();
                if (!parent || !parent->IsValid()) break;
                const uint32_t above = nodeOf(parent, added);
                BRN_GUARDED(nodes[above].children.push_back(below));
                nodes[below].hasParent = 1;
                if (!added) break;
                below = above;
            }
        }
    }

    // Siblings in member order, which is hierarchy order.
    const auto byMember = [&](uint32_t a, uint32_t b) { return nodes[a].member->Compare(nodes[b].member) < 0; };
    std::vector<uint32_t> tops;
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].hasParent) BRN_GUARDED(tops.push_back(i));
        if (nodes[i].children.size() > 1)
            BRN_GUARDED(std::sort(nodes[i].children.begin(), nodes[i].children.end(), byMember));
    }
    BRN_GUARDED(std::sort(tops.begin(), tops.end(), byMember));
    return OrderGroup(ordering, dimension, nodes, std::move(tops), path);
}

bool OVRATreeTupleIndex::OrderGroup(Ordering& ordering, uint32_t dimension, std::vector<Node>& nodes,
                                    std::vector<uint32_t> group, std::vector<BRNSmartPointer<OVRAMember>>& path) {
    const uint32_t n = m_list->DimensionCount();
    OVRAQuery* query = ordering.query;
    if (group.size() >= 2) {
        // Each sibling in the context the whole member ranges would give it: the common
        // ancestor of every dimension below (the deepest first), then its path.
        struct Pop {
            OVRAQuery* query;
            uint32_t count = 0;
            ~Pop() { query->PopQueryDomains(count); }
        };
        std::vector<BRNSmartPointer<OVRAResult>> values;
        BRN_GUARDED(values.reserve(group.size()));
        for (uint32_t g : group) {
            Pop pop{query};
            for (uint32_t e = n; e-- > dimension + 1;) {
                if (!ordering.expansions[e].context) continue;
                query->PushQueryDomain(ordering.expansions[e].context);
                ++pop.count;
            }
            for (const BRNSmartPointer<OVRAMember>& outer : path) {
                query->PushQueryDomain(outer);
                ++pop.count;
            }
            query->PushQueryDomain(nodes[g].member);
            ++pop.count;
            values.push_back(query->EvaluateResult(ordering.position, 0));
            if (query->InvalidMemberSeen()) return false;
        }
        std::vector<uint32_t> byValue(group.size());
        std::iota(byValue.begin(), byValue.end(), 0u);
        BRN_GUARDED(std::stable_sort(byValue.begin(), byValue.end(), OVRAValueComparator(ordering.ascending, values)));
        for (uint32_t& slot : byValue) slot = group[slot];
        group.swap(byValue);
    }
    for (uint32_t g : group) {
        const std::vector<uint32_t>& own = nodes[g].ordinals;
        if (!own.empty()) {
            if (dimension + 1 == n) {
                BRN_GUARDED(ordering.out.insert(ordering.out.end(), own.begin(), own.end()));
            } else {
                BRN_GUARDED(path.push_back(nodes[g].member));
                const bool ok = OrderSubtree(ordering, dimension + 1, own, path);
                path.pop_back();
                if (!ok) return false;
            }
        }
        if (!nodes[g].children.empty() && !OrderGroup(ordering, dimension, nodes, nodes[g].children, path))
            return false;
    }
    return true;
}

bool OVRATreeTupleIndex::OrderByValue(Ordering& ordering, const std::vector<uint32_t>& ordinals) {
    std::vector<BRNSmartPointer<OVRAResult>> values;
    BRN_GUARDED(values.reserve(ordinals.size()));
    for (uint32_t o : ordinals) {
        BRNSmartPointer<OVRATupleRef> cursor = m_list->Goto(o);
        values.push_back(cursor->Evaluate(ordering.query, m_list->DimensionCount(), ordering.position, 0));
        if (ordering.query->InvalidMemberSeen()) return false;
    }
    std::vector<uint32_t> byValue(ordinals.size());
    std::iota(byValue.begin(), byValue.end(), 0u);
    BRN_GUARDED(std::stable_sort(byValue.begin(), byValue.end(), OVRAValueComparator(ordering.ascending, values)));
    for (uint32_t i : byValue) BRN_GUARDED(ordering.out.push_back(ordinals[i]));
    return true;
}

void OVRATreeTupleIndex::HierarchicalValueOrder(OVRAQuery* query, int ascending, uint64_t position) {
    if (!m_main.empty()) OVRA_INTERNAL_ERROR("OVRATreeTupleIndex::HierarchicalValueOrder");
    const uint32_t size = m_list->Size();
    const uint32_t n = m_list->DimensionCount();

    // Only tuples of valid, uncalculated members have a place in the hierarchies.
    std::vector<uint32_t> covered, uncovered;
    std::vector<BRNSmartPointer<OVRAMember>> tuple(n);
    for (uint32_t o = 0; o < size; ++o) {
        m_list->Tuple(o, tuple.data());
        const bool inHierarchy = std::all_of(tuple.begin(), tuple.end(), [](const BRNSmartPointer<OVRAMember>& m) {
            return m->IsValid() && !m->IsCalculated();
        });
        BRN_GUARDED((inHierarchy ? covered : uncovered).push_back(o));
    }

    Ordering ordering{query, ascending, position, {}, {}};
    BRN_GUARDED(ordering.out.reserve(size));
    ExpandHierarchies(covered, ordering.expansions);
    std::vector<BRNSmartPointer<OVRAMember>> path;
    const bool ok = (covered.empty() || OrderSubtree(ordering, 0, covered, path)) && OrderByValue(ordering, uncovered);
    if (!ok) {
        MarkFailed();
        return;
    }
    if (ordering.out.size() != size) OVRA_INTERNAL_ERROR("OVRATreeTupleIndex::HierarchicalValueOrder");
    Permutation(1).swap(ordering.out);
}
