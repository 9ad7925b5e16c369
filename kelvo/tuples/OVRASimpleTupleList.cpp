// The simple tuple list, its cursor and its index with the hierarchical value order of one
// dimension.
#include "tuples/OVRASimpleTupleList.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_set>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRASingleTupleList.h"
#include "tuples/OVRASortHelper.h"
#include "tuples/OVRATupleDump.h"

namespace {
using MemberVector = std::vector<BRNSmartPointer<OVRAMember>>;
using Values = std::vector<BRNSmartPointer<OVRAResult>>;

//! `list` as a simple list; another kind is the internal error.
OVRASimpleTupleList& SimpleTupleListPtr(OVRATupleList& list) {
    // Both the list's own type code and the cast must agree. A mismatch in either leaves a null
    // pointer and ends in the internal error, so callers can use the reference without a test of
    // their own.
    auto* simple = list.ListType() == SIMPLE_TUPLE_LIST ? dynamic_cast<OVRASimpleTupleList*>(&list) : nullptr;
    if (!simple) OVRA_INTERNAL_ERROR("SimpleTupleListPtr");
    return *simple;
}

//! The connection of the first of `lists`; no list is the internal error.
OVRAConnection* FirstConnection(const std::vector<BRNSmartPointer<OVRATupleList>>& lists) {
    // The check has to sit here because the merging constructor calls this function in its
    // initializer list, before its body could test anything, and front() on an empty vector is
    // undefined.
    if (lists.empty()) OVRA_INTERNAL_ERROR("OVRASimpleTupleList::OVRASimpleTupleList");
    return lists.front()->Connection();
}

//! The value of the fragment at `position` with `member` alone pushed as context.
BRNSmartPointer<OVRAResult> EvaluateAt(OVRAQuery* query, const BRNSmartPointer<OVRAMember>& member,
                                       uint64_t position) {
    query->PushQueryDomain(member);
    // The destructor takes the one pushed member off again even when the evaluation raises, so the
    // query's context is as deep on leaving as on entry. It is built after the push, so a push
    // that raises is not popped.
    struct Pop {
        OVRAQuery* query;
        ~Pop() { query->PopQueryDomains(1); }
    } pop{query};
    return query->EvaluateResult(position, 0);
}

//! Keeps of `covering` only the members of `present` that take part (valid, not
//! calculated) and their ancestors. The others hold no member of the list below them, so
//! leaving them out changes no place in the order, and spares their evaluation.
void KeepAncestorsOrSelf(const MemberVector& present, MemberVector& covering) {
    // Members are hashed and compared by identity of the member, not of the object, since two
    // objects may stand for the same member. This needs equal members to have equal hash indexes.
    struct Key {
        size_t operator()(OVRAMember* m) const { return m->GetHashIndex(); }
    };
    struct Same {
        bool operator()(OVRAMember* a, OVRAMember* b) const { return a == b || a->IsEqual(b); }
    };
    std::unordered_set<OVRAMember*, Key, Same> closure;
    MemberVector held;  // keeps every member the set points at alive
    for (const BRNSmartPointer<OVRAMember>& member : present) {
        if (!member->IsValid() || member->IsCalculated()) continue;
        // Climbs until a member already met: its ancestors are in the set too.
        for (BRNSmartPointer<OVRAMember> m = member; m && BRN_GUARDED(closure.insert(m.get())).second; m = m->Parent())
            BRN_GUARDED(held.push_back(m));
    }
    // Erasing keeps the remaining members in their hierarchy order, which OrderSubSets needs to
    // find each member's descendants right behind it.
    std::erase_if(covering, [&](const BRNSmartPointer<OVRAMember>& m) { return !closure.contains(m.get()); });
}

//! The indexes of `covering` (in hierarchy order) depth first, each member before its
//! descendants and siblings sorted stably by `values` (one per covering member).
std::vector<uint32_t> OrderSubSets(const MemberVector& covering, const Values& values, int ascending) {
    const uint32_t n = static_cast<uint32_t>(covering.size());
    // end[i]: the first index after i's descendants; hierarchy order keeps them together.
    std::vector<uint32_t> end(BRN_GUARDED(std::vector<uint32_t>(n, n)));
    // Holds the chain of members whose descendants are still being read, outermost first. For A,
    // A1, A2, B, with A1 and A2 below A, reading A2 closes A1 (end 2), and reading B closes A2 and
    // A (both end 3). B is never closed and keeps the initial 4, so end becomes 3, 2, 3, 4.
    std::vector<uint32_t> open;
    for (uint32_t j = 0; j < n; ++j) {
        while (!open.empty() && !covering[open.back()]->IsAncestorOrSelf(covering[j].get(), 0)) {
            end[open.back()] = j;
            open.pop_back();
        }
        BRN_GUARDED(open.push_back(j));
    }
    const OVRAValueComparator byValue(ascending, values);
    const auto siblings = [&](uint32_t start, uint32_t limit) {
        std::vector<uint32_t> group;
        // Jumping to end[i] skips everything below i, so the group holds only the topmost members
        // of the range. In the example above, the range 0 to 4 gives 0 and 3, and the range 1 to 3
        // gives 1 and 2.
        for (uint32_t i = start; i < limit; i = end[i]) BRN_GUARDED(group.push_back(i));
        BRN_GUARDED(std::stable_sort(group.begin(), group.end(), byValue));
        return group;
    };
    // An explicit stack: a parent-child hierarchy may be as deep as it is long.
    struct Frame {
        std::vector<uint32_t> group;
        size_t next = 0;
    };
    std::vector<uint32_t> order;
    BRN_GUARDED(order.reserve(n));
    std::vector<Frame> stack;
    BRN_GUARDED(stack.push_back({siblings(0, n)}));
    while (!stack.empty()) {
        // This reference dies with the push at the end of the loop body, which may move the
        // frames. Whatever is needed from the frame must be read, and its next advanced, before
        // that push.
        Frame& top = stack.back();
        if (top.next == top.group.size()) {
            stack.pop_back();
            continue;
        }
        const uint32_t g = top.group[top.next++];
        // Emitting the member before its descendants' frame is pushed puts ancestors first. With
        // values A 5, A1 1, A2 3, B 9 and larger values first, the result is B, A, A2, A1, that is
        // 3, 0, 2, 1.
        order.push_back(g);
        // A member without descendants has end[g] equal to g + 1 and needs no frame. Otherwise the
        // new frame is worked off completely before the next sibling of g is taken.
        if (g + 1 < end[g]) BRN_GUARDED(stack.push_back({siblings(g + 1, end[g])}));
    }
    return order;
}
}  // namespace

// --- the list ------------------------------------------------------------------------------------

OVRASimpleTupleList::OVRASimpleTupleList(OVRAConnection* connection, const BRNSmartPointer<OVRAMember>* members,
                                         uint32_t count)
    : OVRATupleList(connection), m_members(BRN_GUARDED(MemberVector(members, members + count))) {
    m_size = count;
    m_dimensionCount = 1;
}

// The kind is checked while the arguments are worked out, so a list of another kind raises before
// anything is copied. The new list has its own vector but shares the member objects.
OVRASimpleTupleList::OVRASimpleTupleList(OVRATupleList& list)
    : OVRASimpleTupleList(list.Connection(), SimpleTupleListPtr(list).Members().data(), list.Size()) {}

// Appends the lists in the order given and keeps duplicates, so lists of 3, 1 and 2 tuples give
// one of 6. Only simple and single lists of one dimension are accepted, because this class stores
// just one member per tuple.
OVRASimpleTupleList::OVRASimpleTupleList(const std::vector<BRNSmartPointer<OVRATupleList>>& lists)
    : OVRATupleList(FirstConnection(lists)) {
    m_dimensionCount = 1;
    size_t total = 0;
    for (const BRNSmartPointer<OVRATupleList>& list : lists) total += list->Size();
    BRN_GUARDED(m_members.reserve(total));
    for (const BRNSmartPointer<OVRATupleList>& list : lists) {
        OVRASimpleTupleList* simple = nullptr;
        OVRASingleTupleList* single = nullptr;
        if (list->DimensionCount() == 1 && list->ListType() == SIMPLE_TUPLE_LIST)
            simple = dynamic_cast<OVRASimpleTupleList*>(list.get());
        else if (list->DimensionCount() == 1 && list->ListType() == SINGLE_TUPLE_LIST)
            single = dynamic_cast<OVRASingleTupleList*>(list.get());
        if (simple)
            m_members.insert(m_members.end(), simple->m_members.begin(), simple->m_members.end());
        else if (single)
            m_members.push_back(single->Members()[0]);
        else
            OVRA_INTERNAL_ERROR("OVRASimpleTupleList::OVRASimpleTupleList");
    }
    m_size = static_cast<uint32_t>(m_members.size());
}

// The position is not checked here, so an empty list can still hand out a cursor for position 0.
// Callers test IsValid() before reading, as the loops over Goto(0) do.
BRNSmartPointer<OVRATupleRef> OVRASimpleTupleList::Goto(uint32_t position) {
    return BRN_GUARDED(new OVRASimpleTupleRef(this, position));
}

// Each call makes a new index with no order in it. HierarchicalValueOrder depends on that, as it
// refuses an index whose main order is already filled.
BRNSmartPointer<OVRATupleIndex> OVRASimpleTupleList::GetTupleIndex() {
    return BRN_GUARDED(new OVRASimpleTupleIndex(this));
}

// The first member answers for the whole list, since all its members belong to one dimension. An
// empty list has nothing to ask and raises.
void OVRASimpleTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    if (m_members.empty()) OVRA_INTERNAL_ERROR("OVRASimpleTupleList::GetDimensionList");
    out[0] = m_members[0]->Dimension();
}

void OVRASimpleTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    if (m_members.empty()) OVRA_INTERNAL_ERROR("OVRASimpleTupleList::GetHierarchyList");
    out[0] = m_members[0]->Hierarchy();
}

void OVRASimpleTupleList::AddTuple(const BRNSmartPointer<OVRAMember>* tuple) {
    // The member goes in before the count is raised, so a failed allocation leaves m_size matching
    // the vector.
    BRN_GUARDED(m_members.push_back(tuple[0]));
    ++m_size;
    // Sets that share the list see the new tuple: what was worked out from the old
    // contents no longer holds.
    m_hash = 0;
    m_searchOrder.clear();
}

BRNSmartPointer<OVRAMember> OVRASimpleTupleList::Member(uint32_t ordinal, uint32_t dimension) {
    if (ordinal >= m_size || dimension != 0) OVRA_INTERNAL_ERROR("OVRASimpleTupleList::Member");
    return m_members[ordinal];
}

void OVRASimpleTupleList::Tuple(uint32_t ordinal, BRNSmartPointer<OVRAMember>* out) {
    out[0] = Member(ordinal, 0);
}

// The hash depends on order: member hashes 5 and 7 give 5 * 3 + 7 = 22, the reverse gives 26. An
// empty list hashes to 1. The result is kept until AddTuple resets it.
uint32_t OVRASimpleTupleList::GetHash() {
    if (m_hash) return m_hash;
    uint32_t h = 0;
    for (const BRNSmartPointer<OVRAMember>& member : m_members) h = h * 3 + member->GetHashIndex();
    m_hash = h ? h : 1;  // 0 stands for "not computed yet"
    return m_hash;
}

// Equal means the same members in the same order, duplicates included. A list of another kind is
// unequal even when it holds the same tuples.
int OVRASimpleTupleList::IsEqual(BRNSmartPointer<OVRATupleList> other) {
    if (other.get() == this) return 1;
    if (other->ListType() != SIMPLE_TUPLE_LIST) return 0;
    auto* simple = dynamic_cast<OVRASimpleTupleList*>(other.get());
    if (!simple || simple->m_members.size() != m_members.size()) return 0;
    for (size_t i = 0; i < m_members.size(); ++i)
        if (!m_members[i]->IsEqual(simple->m_members[i])) return 0;
    return 1;
}

void OVRASimpleTupleList::CollectLevels(std::set<OVRALevel*>& levels) {
    if (m_members.empty()) OVRA_INTERNAL_ERROR("OVRASimpleTupleList::CollectLevels");
    // A parent-child hierarchy contributes no levels, and the caller's set stays as it was. Asking
    // the first member is enough because the list has one hierarchy.
    if (m_members[0]->Hierarchy()->IsParentChild()) return;
    for (const BRNSmartPointer<OVRAMember>& member : m_members) BRN_GUARDED(levels.insert(member->Level().get()));
}

// Returns the list positions sorted by member, so C, A, B gives 1, 2, 0, and equal members stay in
// list order. The result is kept for later calls and counts as current while its length equals
// m_size. The returned reference is to the kept vector, so a later AddTuple empties it under the
// caller.
const std::vector<uint32_t>& OVRASimpleTupleList::SearchOrder() {
    if (m_searchOrder.size() == m_size) return m_searchOrder;
    std::vector<uint32_t> order(BRN_GUARDED(std::vector<uint32_t>(m_size)));
    std::iota(order.begin(), order.end(), 0u);
    OVRADefaultOrderSortHelper memberOrder(this);
    BRN_GUARDED(std::stable_sort(order.begin(), order.end(), OVRASortBinding{memberOrder, 0}));
    // The cache is filled only after the sort has succeeded, so an exception cannot leave a
    // half-sorted order that has the right length.
    m_searchOrder.swap(order);
    return m_searchOrder;
}

int OVRASimpleTupleList::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                              std::vector<uint32_t>* positions) {
    if (m_members.empty()) OVRA_INTERNAL_ERROR("OVRASimpleTupleList::Find");
    // A null member matches every tuple in the range, with the end cut to the list's size: first 2
    // and end 10 in a list of 5 give 2, 3 and 4. Positions are appended, not replaced, so a caller
    // that reuses the vector must clear it first.
    if (!tuple[0]) {
        const uint32_t stop = std::min(end, m_size);
        if (first >= stop) return 0;
        if (positions)
            for (uint32_t p = first; p < stop; ++p) BRN_GUARDED(positions->push_back(p));
        return 1;
    }
    return IndexedFind(tuple, first, end, SearchOrder(), positions);
}

// An empty list gives 0 and a single member gives 1. Members that all lack a parent also count as
// having a common one, while a mix of null and real parents does not. On 1, OVRASet::OrderSet
// orders by value alone.
int OVRASimpleTupleList::HasCommonParent() {
    if (m_members.empty()) return 0;
    const BRNSmartPointer<OVRAMember> parent = m_members[0]->Parent();
    for (size_t i = 1; i < m_members.size(); ++i) {
        const BRNSmartPointer<OVRAMember> other = m_members[i]->Parent();
        if (other == parent) continue;
        if (!other || !parent || !other->IsEqual(parent)) return 0;
    }
    return 1;
}

int OVRASimpleTupleList::HasCalculation() {
    for (const BRNSmartPointer<OVRAMember>& member : m_members)
        if (member->IsCalculated()) return 1;
    return 0;
}

void OVRASimpleTupleList::Dump(uint32_t indent) {
    OVRADumpIndent(indent);
    std::printf("SimpleTL (N%u Sz:%u):\n", Serial(), Size());
    char text[OVRA_MEMBER_DUMP_SIZE];
    for (uint32_t i = 0; i < m_size; ++i) {
        OVRADumpIndent(indent + 1);
        std::printf("[%u] %s\n", i, m_members[i]->Dump(text));
    }
}

void OVRASimpleTupleList::FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                                               BRNSmartPointer<OVRAFlags>& calculated,
                                               BRNSmartPointer<OVRAFlags>& tagged) {
    // The sum is taken in 64 bits because in 32 bits a large first could wrap round to a small
    // number and pass the check.
    if (static_cast<uint64_t>(first) + count > m_size) OVRA_INTERNAL_ERROR("OVRASimpleTupleList::FindCalculatedTuples");
    for (uint32_t p = first; p < first + count; ++p) {
        OVRAMember& member = *m_members[p];
        if (!member.IsSuppressCalculation()) continue;
        // The flags are created at the first hit, so a pointer that came in null and is still null
        // afterwards means nothing was found. Bits are shifted to the caller's numbering: with
        // first 10 and offset 100, position 12 sets bit 102.
        if (!calculated) calculated = OVRAFlags::CreateFlags(size);
        calculated->Set(offset + (p - first));
        // Only members that passed the test above get here, so a tuple flagged in tagged is also
        // flagged in calculated.
        if (!member.GetTag()) continue;
        if (!tagged) tagged = OVRAFlags::CreateFlags(size);
        tagged->Set(offset + (p - first));
    }
}

// --- the cursor ----------------------------------------------------------------------------------

OVRASimpleTupleRef::OVRASimpleTupleRef(OVRASimpleTupleList* list, uint32_t position) : OVRATupleRef(position) {
    m_list = list;
}

BRNSmartPointer<OVRATupleRef> OVRASimpleTupleRef::Clone() {
    return BRN_GUARDED(new OVRASimpleTupleRef(List(), m_position));
}

void OVRASimpleTupleRef::operator++() {
    // A cursor past the end stays where it is, so repeated steps cannot carry the position further
    // or wrap it back to a valid one.
    if (IsValid()) ++m_position;
}

// Stricter than the list's Goto: a position equal to the size already raises, and the cursor then
// keeps its old place.
void OVRASimpleTupleRef::Goto(uint32_t position) {
    if (position >= m_list->Size()) OVRA_INTERNAL_ERROR("OVRASimpleTupleRef::Goto");
    m_position = position;
}

void OVRASimpleTupleRef::Tuple(BRNSmartPointer<OVRAMember>* out) {
    out[0] = m_list->Member(m_position, 0);
}

// Adds one member to the query's context and leaves it there; taking it off again is up to the
// caller.
void OVRASimpleTupleRef::PushQueryDomain(OVRAQuery* query) {
    query->PushQueryDomain(m_list->Member(m_position, 0));
}

int OVRASimpleTupleRef::GetAncestors(OVRAGetAncestorHelper& helper) {
    OVRATupleList::Prepare(helper, this);  // reads the tuple, so the position is valid past here
    const MemberVector& members = List()->Members();
    // Walks from the cursor's own tuple back to the first, so position 2 visits 2, 1, 0. The test
    // comes before the decrement, which lets the unsigned counter reach 0 without wrapping. A 0
    // from the helper ends the walk early and is passed on.
    for (uint32_t o = m_position + 1; o-- > 0;)
        if (!helper.Update(members[o], o, 1)) return 0;
    return 1;
}

// --- the index -----------------------------------------------------------------------------------

OVRASimpleTupleIndex::OVRASimpleTupleIndex(OVRASimpleTupleList* list)
    : OVRASmallTupleIndex(list->Connection()), m_list(list) {}

void OVRASimpleTupleIndex::DefaultOrder(int main) {
    std::vector<uint32_t>& order = Permutation(main);
    // The index takes a copy, so whatever later happens to its permutation leaves the list's kept
    // search order untouched.
    order = BRN_GUARDED(std::vector<uint32_t>(m_list->SearchOrder()));
}

void OVRASimpleTupleIndex::ChildrenOrder(OVRAQuery*) {
    OVRAChildrenOrderSortHelper hierarchyOrder(*m_list);
    SortOrdinals(Permutation(1), m_list->Size(), OVRASortBinding{hierarchyOrder, 0});
}

// The position is a place in the main order, not in the list: with an order of 2, 0, 1, position 0
// reads the list's tuple 2. Until an order has been made every position is out of range and
// raises.
void OVRASimpleTupleIndex::Tuple(uint32_t position, BRNSmartPointer<OVRAMember>* out) {
    if (position >= m_main.size()) OVRA_INTERNAL_ERROR("OVRASimpleTupleIndex::Tuple");
    m_list->Tuple(m_main[position], out);
}

// Works in three steps: evaluate the list's members and their ancestors, order them as a tree with
// OrderSubSets, then translate that order into list positions through Find. Ancestors absent from
// the list still take part, as their values decide where their descendants' groups go. The main
// order must be empty on entry and is written only at the very end.
void OVRASimpleTupleIndex::HierarchicalValueOrder(OVRAQuery* query, int ascending, uint64_t position) {
    if (!m_main.empty()) OVRA_INTERNAL_ERROR("OVRASimpleTupleIndex::HierarchicalValueOrder");
    OVRASimpleTupleList& list = *m_list;
    const MemberVector& members = list.Members();
    const uint32_t size = list.Size();

    MemberVector covering;
    list.GetDescendantsForCommonParent(0, covering, DESCENDANTS_SELF | DESCENDANTS_BEFORE | DESCENDANTS_WITH_START);
    KeepAncestorsOrSelf(members, covering);
    Values values(BRN_GUARDED(Values(covering.size())));
    for (size_t i = 0; i < covering.size(); ++i) {
        values[i] = EvaluateAt(query, covering[i], position);
        // Stops at the first invalid member and leaves the permutation empty. OVRASet::OrderSet
        // tests the same query flag and clears the set instead of extracting from this index.
        if (query->InvalidMemberSeen()) {
            MarkFailed();
            return;
        }
    }

    // Each covering member in order brings the positions where the list holds it.
    std::vector<uint32_t> order;
    BRN_GUARDED(order.reserve(size));
    // Marks the positions already in the order. It keeps a position from being entered twice and
    // afterwards shows which ones are still to be added.
    std::vector<char> placed(BRN_GUARDED(std::vector<char>(size, 0)));
    std::vector<uint32_t> found;
    for (const uint32_t i : OrderSubSets(covering, values, ascending)) {
        found.clear();
        // A member may occur several times in the list, or not at all if it is only an ancestor.
        // For the list B, A, B and the member order A, B, the first search brings 1 and the second
        // brings 0 and 2.
        list.Find(&covering[i], 0, size, &found);
        for (const uint32_t p : found)
            if (!placed[p]) {
                placed[p] = 1;
                order.push_back(p);
            }
    }

    // Calculated and invalid members, and any member the covering list missed, follow by value.
    std::vector<uint32_t> rest;
    for (uint32_t p = 0; p < size; ++p)
        if (!placed[p]) BRN_GUARDED(rest.push_back(p));
    Values restValues(BRN_GUARDED(Values(rest.size())));
    for (size_t k = 0; k < rest.size(); ++k) {
        restValues[k] = EvaluateAt(query, members[rest[k]], position);
        if (query->InvalidMemberSeen()) {
            MarkFailed();
            return;
        }
    }
    std::vector<uint32_t> byValue;
    Ordinals(byValue, static_cast<uint32_t>(rest.size()));
    BRN_GUARDED(std::stable_sort(byValue.begin(), byValue.end(), OVRAValueComparator(ascending, restValues)));
    // byValue holds indexes into rest, not list positions, hence the second lookup. If rest is 1,
    // 4 with values 7 and 9 and larger values come first, byValue is 1, 0 and the positions
    // appended are 4, 1.
    for (const uint32_t k : byValue) order.push_back(rest[k]);

    // By now each list position is in the order exactly once. Swapping last means that an
    // exception or a failed evaluation above never leaves a partial order in the index.
    Permutation(1).swap(order);
}
