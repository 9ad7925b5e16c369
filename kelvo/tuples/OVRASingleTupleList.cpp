// The single tuple list, its cursor and its index.
#include "tuples/OVRASingleTupleList.h"

#include <algorithm>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRATupleDump.h"

namespace {
//! `list` as a single list; another kind is the internal error.
OVRASingleTupleList& SingleTupleListPtr(OVRATupleList& list) {
    // The kind tag is asked before the cast, and the cast must succeed too, so a list that merely
    // reports the tag is refused as well. A null result ends in the internal error before the
    // dereference below.
    auto* single = list.ListType() == SINGLE_TUPLE_LIST ? dynamic_cast<OVRASingleTupleList*>(&list) : nullptr;
    if (!single) OVRA_INTERNAL_ERROR("SingleTupleListPtr");
    return *single;
}
}  // namespace

// --- the list ------------------------------------------------------------------------------------

OVRASingleTupleList::OVRASingleTupleList(OVRAConnection* connection, const BRNSmartPointer<OVRAMember>* members,
                                         uint32_t count)
    : OVRATupleList(connection),
      m_tuple(BRN_GUARDED(std::vector<BRNSmartPointer<OVRAMember>>(members, members + count))) {
    // The size is 1 whatever `count` is: a count of 0 still makes one tuple, with no members. Size
    // therefore cannot tell an empty tuple, which is why CheckNotEmpty looks at m_tuple.
    m_size = 1;
    m_dimensionCount = count;
}

// Delegates to the constructor above. The kind check runs while the arguments are evaluated, so a
// list of another kind is refused before any member is copied.
OVRASingleTupleList::OVRASingleTupleList(OVRATupleList& list)
    : OVRASingleTupleList(list.Connection(), SingleTupleListPtr(list).Members(), list.DimensionCount()) {}

BRNSmartPointer<OVRATupleRef> OVRASingleTupleList::Goto(uint32_t position) {
    return BRN_GUARDED(new OVRASingleTupleRef(this, position));
}

BRNSmartPointer<OVRATupleIndex> OVRASingleTupleList::GetTupleIndex() {
    return BRN_GUARDED(new OVRASingleTupleIndex(this));
}

void OVRASingleTupleList::CheckNotEmpty(const char* operation) const {
    if (m_tuple.empty()) OVRA_INTERNAL_ERROR(operation);
}

// `out` must have room for DimensionCount entries, as the loop writes one per member.
void OVRASingleTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    CheckNotEmpty("OVRASingleTupleList::GetDimensionList");
    for (size_t d = 0; d < m_tuple.size(); ++d) out[d] = m_tuple[d]->Dimension();
}

void OVRASingleTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    CheckNotEmpty("OVRASingleTupleList::GetHierarchyList");
    for (size_t d = 0; d < m_tuple.size(); ++d) out[d] = m_tuple[d]->Hierarchy();
}

// Each step multiplies by 3, so the order of the members counts: member hashes 5 and 7 give 5 * 3
// + 7 = 22, but 7 and 5 give 26. The cached value needs no reset because the tuple never changes.
uint32_t OVRASingleTupleList::GetHash() {
    if (m_hash) return m_hash;
    uint32_t h = 0;
    for (const BRNSmartPointer<OVRAMember>& member : m_tuple) h = h * 3 + member->GetHashIndex();
    m_hash = h ? h : 1;  // 0 stands for "not computed yet"
    return m_hash;
}

// Cheap tests come first: the same object, then the kind, then the dimension count. The count test
// also keeps the pairwise loop within both tuples.
int OVRASingleTupleList::IsEqual(BRNSmartPointer<OVRATupleList> other) {
    if (other.get() == this) return 1;
    if (other->ListType() != SINGLE_TUPLE_LIST) return 0;
    auto* single = dynamic_cast<OVRASingleTupleList*>(other.get());
    if (!single || single->m_tuple.size() != m_tuple.size()) return 0;
    for (size_t d = 0; d < m_tuple.size(); ++d)
        if (!m_tuple[d]->IsEqual(single->m_tuple[d])) return 0;
    return 1;
}

void OVRASingleTupleList::CollectLevels(std::set<OVRALevel*>& levels) {
    CheckNotEmpty("OVRASingleTupleList::CollectLevels");
    // The set takes plain pointers and does not keep the levels alive. Members that share a level
    // add it once.
    for (const BRNSmartPointer<OVRAMember>& member : m_tuple)
        if (!member->Hierarchy()->IsParentChild()) BRN_GUARDED(levels.insert(member->Level().get()));
}

int OVRASingleTupleList::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                              std::vector<uint32_t>* positions) {
    // Ordinal 0 is inside [0, 1) and [0, 5) but outside [1, 5) and the empty [0, 0).
    if (first > 0 || end == 0) return 0;  // the one ordinal lies outside the range
    // A null entry matches whatever member stands at its dimension, so a tuple of nulls alone is
    // found whenever the range holds ordinal 0.
    for (size_t d = 0; d < m_tuple.size(); ++d)
        if (tuple[d] && !tuple[d]->IsEqual(m_tuple[d])) return 0;
    if (positions) BRN_GUARDED(positions->push_back(0));
    return 1;
}

void OVRASingleTupleList::Dump(uint32_t indent) {
    OVRADumpIndent(indent);
    std::printf("SingleTL (N:%u Sz:%u):\n", Serial(), Size());
    OVRADumpIndent(indent + 1);
    char text[OVRA_MEMBER_DUMP_SIZE];
    for (size_t d = 0; d < m_tuple.size(); ++d)
        std::printf(" [%u] %s", static_cast<unsigned>(d), m_tuple[d]->Dump(text));
    std::printf("\n");
}

void OVRASingleTupleList::FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                                               BRNSmartPointer<OVRAFlags>& calculated,
                                               BRNSmartPointer<OVRAFlags>& tagged) {
    // The sum is made in 64 bits: with `first` 0xffffffff and `count` 1, a 32-bit sum would wrap
    // to 0 and pass the check.
    if (static_cast<uint64_t>(first) + count > 1) OVRA_INTERNAL_ERROR("OVRASingleTupleList::FindCalculatedTuples");
    if (count == 0) return;
    bool suppressed = false, tag = false;
    // The two conditions are gathered separately over the whole tuple, so one member may be
    // suppressed and another tagged, and both bits are then set.
    for (const BRNSmartPointer<OVRAMember>& member : m_tuple) {
        suppressed = suppressed || member->IsSuppressCalculation();
        tag = tag || member->GetTag();
    }
    if (!suppressed) return;
    if (offset >= size) OVRA_INTERNAL_ERROR("OVRASingleTupleList::FindCalculatedTuples");
    // Flags are made only when there is a bit to set, so a pointer that came in null stays null if
    // nothing is suppressed. Flags that already exist keep their other bits.
    if (!calculated) calculated = OVRAFlags::CreateFlags(size);
    calculated->Set(offset);
    if (!tag) return;
    if (!tagged) tagged = OVRAFlags::CreateFlags(size);
    tagged->Set(offset);
}

// --- the cursor ----------------------------------------------------------------------------------

OVRASingleTupleRef::OVRASingleTupleRef(OVRASingleTupleList* list, uint32_t position) : OVRATupleRef(position) {
    // The cursor holds a plain pointer and does not keep the list alive, unlike the index, so the
    // list must outlive it. List() may cast without a check because only a single list is accepted
    // here.
    m_list = list;
}

BRNSmartPointer<OVRATupleRef> OVRASingleTupleRef::Clone() {
    return BRN_GUARDED(new OVRASingleTupleRef(List(), m_position));
}

void OVRASingleTupleRef::operator++() {
    // The step stops once the cursor has left the tuple, so repeated increments cannot run on or
    // wrap back to 0.
    if (IsValid()) ++m_position;
}

void OVRASingleTupleRef::Goto(uint32_t position) {
    // With a size of 1, only position 0 passes. The place past the end is reached by ++ or by
    // construction, not by this move.
    if (position >= m_list->Size()) OVRA_INTERNAL_ERROR("OVRASingleTupleRef::Goto");
    m_position = position;
}

void OVRASingleTupleRef::Tuple(BRNSmartPointer<OVRAMember>* out) {
    std::copy_n(List()->Members(), m_list->DimensionCount(), out);
}

void OVRASingleTupleRef::PushQueryDomain(OVRAQuery* query) {
    const BRNSmartPointer<OVRAMember>* members = List()->Members();
    // The test reads d before lowering it, so the unsigned counter ends cleanly after 0. Three
    // dimensions are pushed as 2, 1, 0.
    for (uint32_t d = m_list->DimensionCount(); d-- > 0;) query->PushQueryDomain(members[d]);
}

int OVRASingleTupleRef::GetAncestors(OVRAGetAncestorHelper& helper) {
    // Prepare must come first, since the next line reads the searched dimension from the helper to
    // pick the member.
    OVRATupleList::Prepare(helper, this);
    return helper.Update(List()->Members()[helper.RelativeDimension()], 0, 1);
}

// --- the index -----------------------------------------------------------------------------------

OVRASingleTupleIndex::OVRASingleTupleIndex(OVRASingleTupleList* list)
    : OVRASmallTupleIndex(list->Connection()), m_list(list) {}

// Writes the single entry 0 into the chosen permutation; going through Permutation also drops any
// rank tables.
void OVRASingleTupleIndex::DefaultOrder(int main) {
    Ordinals(Permutation(main), m_list->Size());
}

void OVRASingleTupleIndex::ChildrenOrder(OVRAQuery*) {
    DefaultOrder(1);
}

// Nothing is evaluated, so the index gets no values and cannot fail here. CountToThreshold then
// gives 0, while NormalRank still gives 1 for the tuple, as place 0 needs no value.
void OVRASingleTupleIndex::HierarchicalValueOrder(OVRAQuery*, int, uint64_t) {
    DefaultOrder(1);
}

void OVRASingleTupleIndex::Tuple(uint32_t, BRNSmartPointer<OVRAMember>* out) {
    std::copy_n(m_list->Members(), m_list->DimensionCount(), out);
}
