// The set algebra of the tuple-list base, written once on top of the interface, and the
// searches the storing kinds share.
//
// Distinct, intersection and difference sort once (the lists' default orders) and merge;
// they never build a list of kept tuples but a bit set of the receiver's size, handed to
// ApplyFilter with offset 0, so the result keeps the receiver's order. Copies are made
// only where a concrete list is needed: a subset, a hierarchized list, the index of a view.
#include <vector>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRAFilteredTupleList.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRATupleIndex.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

namespace {
using Members = std::vector<BRNSmartPointer<OVRAMember>>;

// Makes room for one tuple of that many dimensions. The entries start out null and are filled by
// the Tuple calls.
Members TupleBuffer(uint32_t dimensions) {
    return BRN_GUARDED(Members(dimensions));
}

//! An index of `list` in default order.
BRNSmartPointer<OVRATupleIndex> DefaultOrdered(OVRATupleList& list) {
    BRNSmartPointer<OVRATupleIndex> index = list.GetTupleIndex();
    index->DefaultOrder(1);
    return index;
}

//! The two default orders a merge walks, the bit set of the receiver's positions it
//! keeps, and a buffer for the current tuple of each side.
struct Merge {
    // Sorts both sides before any comparison, so a merge can walk them with one index each and
    // never go back. The bit set is addressed by the receiver's own positions, not by places in
    // the sorted order, which is why callers set mine->Index(i) and not i.
    Merge(OVRATupleList& receiver, OVRATupleList& other)
        : n(receiver.DimensionCount()),
          size(receiver.Size()),
          otherSize(other.Size()),
          mine(DefaultOrdered(receiver)),
          theirs(DefaultOrdered(other)),
          kept(OVRAFlags::CreateFlags(size)),
          a(TupleBuffer(n)),
          b(TupleBuffer(n)) {}

    //! Compares the current tuples, the receiver's first.
    int Compare() const { return OVRATupleList::CompareMembers(n, a.data(), b.data()); }

    // Members are initialised in the order they are declared. The counts have to stay ahead of the
    // bit set and the buffers, which are sized from them.
    const uint32_t n, size, otherSize;
    BRNSmartPointer<OVRATupleIndex> mine, theirs;
    BRNSmartPointer<OVRAFlags> kept;
    Members a, b;
};
}  // namespace

// Gives 0 for equal tuples, else the 1-based dimension of the first difference: (A, B, C) against
// (A, X, C) gives 2. Two null members count as equal, a null against a member as different. It
// tells only where tuples differ, not which comes first; CompareMembers does that.
uint32_t OVRATupleList::CompareTuple(uint32_t n, const BRNSmartPointer<OVRAMember>* a,
                                     const BRNSmartPointer<OVRAMember>* b) {
    for (uint32_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        if (!a[i] || !b[i] || !a[i]->IsEqual(b[i])) return i + 1;
    }
    return 0;
}

// The sign orders two tuples, with the first dimension that differs deciding. Unlike CompareTuple
// it calls through the members of a, so these must not be null.
int OVRATupleList::CompareMembers(uint32_t n, const BRNSmartPointer<OVRAMember>* a,
                                  const BRNSmartPointer<OVRAMember>* b) {
    for (uint32_t i = 0; i < n; ++i)
        if (const int c = a[i]->Compare(b[i])) return c;
    return 0;
}

// Sorting brings equal tuples together, so each one needs comparing only with the last tuple kept.
// For the list B, A, B the order reads A, B, B; the bits of A and of the first B in that order are
// set, and the filter shows two tuples in list order.
BRNSmartPointer<OVRATupleList> OVRATupleList::Distinct() {
    const uint32_t n = DimensionCount();
    BRNSmartPointer<OVRAFlags> kept = OVRAFlags::CreateFlags(Size());
    BRNSmartPointer<OVRATupleIndex> index = DefaultOrdered(*this);
    Members last = TupleBuffer(n), current = TupleBuffer(n);
    index->Tuple(0, last.data());
    kept->Set(index->Index(0));
    for (uint32_t p = 1; p < Size(); ++p) {
        index->Tuple(p, current.data());
        if (CompareMembers(n, current.data(), last.data()) == 0) continue;
        kept->Set(index->Index(p));
        // The swap makes the kept tuple the new one to compare with and frees the old buffer for
        // the next read, without copying members.
        last.swap(current);
    }
    return ApplyFilter(0, kept);
}

// Walks both orders and keeps the receiver's tuples that also occur in the other list. With `all`
// equal to 1 every duplicate in the receiver is kept, else one of each run: A, A, B against A, B
// keeps all three or just one A and B. Duplicates in the other list never add tuples. The first
// row of each order is read before any bound is tested, so both sides are expected to hold tuples.
BRNSmartPointer<OVRATupleList> OVRATupleList::Intersect(BRNSmartPointer<OVRATupleList> other, int all) {
    Merge m(*this, *other);
    uint32_t i = 0, j = 0;
    int matched = 0;
    m.mine->Tuple(i, m.a.data());
    m.theirs->Tuple(j, m.b.data());
    for (;;) {
        const int c = m.Compare();
        if (c > 0) {
            // The other side is behind and moves on. The receiver's tuple differs from the one
            // last matched, so a new run begins.
            matched = 0;
            if (++j == m.otherSize) break;
            m.theirs->Tuple(j, m.b.data());
            continue;
        }
        if (c < 0) {
            matched = 0;
        } else {
            // Only the receiver's side advances after a match. The other tuple stays current, so
            // that further duplicates in the receiver meet it too and `matched` can tell them from
            // the first.
            if (all == 1 || !matched) m.kept->Set(m.mine->Index(i));
            matched = 1;
        }
        if (++i == m.size) break;
        m.mine->Tuple(i, m.a.data());
    }
    return ApplyFilter(0, m.kept);
}

// Keeps the receiver's tuples that are missing from the other list. With `all` equal to 1
// duplicates among them stay, else the first of each run in sorted order is kept: A, A, B, C
// against B keeps A, A, C or A, C.
BRNSmartPointer<OVRATupleList> OVRATupleList::Difference(BRNSmartPointer<OVRATupleList> other, int all) {
    Merge m(*this, *other);
    Members previous = TupleBuffer(m.n);
    uint32_t j = 0;
    m.theirs->Tuple(j, m.b.data());
    for (uint32_t i = 0; i < m.size; ++i) {
        m.mine->Tuple(i, m.a.data());
        int c = -1;
        // Skips the other side's tuples that sort before the current one. `j` is never reset, as
        // the receiver's next tuple cannot sort earlier. Once the other list is used up,
        // everything left in the receiver counts as missing from it.
        while (j < m.otherSize && (c = m.Compare()) > 0)
            if (++j < m.otherSize) m.theirs->Tuple(j, m.b.data());
        const bool inOther = j < m.otherSize && c == 0;
        if (!inOther && (all == 1 || i == 0 || CompareMembers(m.n, m.a.data(), previous.data()) != 0))
            m.kept->Set(m.mine->Index(i));
        // Done for every tuple, kept or not, so `previous` is the direct neighbour in sorted
        // order. The buffer that comes back is overwritten by the next read.
        previous.swap(m.a);
    }
    return ApplyFilter(0, m.kept);
}

// Copies `count` tuples from `first` into a new list. The sum is taken in 64 bits, so that a large
// `first` cannot wrap round and pass the test. A start at the very end is an error even for a
// count of 0, because the cursor must be valid.
BRNSmartPointer<OVRATupleList> OVRATupleList::Subset(uint32_t first, uint32_t count) {
    if (static_cast<uint64_t>(first) + count > Size()) OVRA_INTERNAL_ERROR("OVRATupleList::Subset");
    BRNSmartPointer<OVRATupleRef> cursor = Goto(first);
    if (!cursor->IsValid()) OVRA_INTERNAL_ERROR("OVRATupleList::Subset");
    const uint32_t n = DimensionCount();
    BRNSmartPointer<OVRATupleList> list = CreateTupleList(m_connection, n, count);
    Members tuple = TupleBuffer(n);
    for (uint32_t k = 0; k < count; ++k, ++*cursor) {
        cursor->Tuple(tuple.data());
        list->AddTuple(tuple.data());
    }
    return list;
}

BRNSmartPointer<OVRATupleList> OVRATupleList::Hierarchize(OVRAQuery* query, int reverse) {
    BRNSmartPointer<OVRATupleIndex> index = GetTupleIndex();
    if (query->ProviderDefaultSortIsChildrenOrder())
        index->DefaultOrder(1);
    else
        index->ChildrenOrder(query);
    // Reversing has to follow the sort, which would otherwise set the order anew.
    if (reverse) index->Reverse();
    return index->Extract(Size());
}

// Avoids a view where none is needed: when every bit is set the list itself is returned, and when
// the bits cover the whole list and none is set the result is null. Callers such as Intersect pass
// that null on, so an empty result has to be expected as a null pointer.
BRNSmartPointer<OVRATupleList> OVRATupleList::ApplyFilter(uint32_t offset, BRNSmartPointer<OVRAFlags> flags) {
    if (flags->Count() == flags->Size()) return this;
    if (offset == 0 && flags->Size() == Size() && flags->Count() == 0) return nullptr;
    return BRN_GUARDED(new OVRAFilteredTupleList(this, offset, flags));
}

BRNSmartPointer<OVRATupleIndex> OVRATupleList::GetTupleIndex() {
    const uint32_t n = DimensionCount();
    BRNSmartPointer<OVRATupleList> copy = CreateTupleList(m_connection, n, Size());
    Members tuple = TupleBuffer(n);
    for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
        cursor->Tuple(tuple.data());
        copy->AddTuple(tuple.data());
    }
    // The copy's own kind must build the index from its storage. If it came back to this base
    // version, the copying would never end.
    return copy->GetTupleIndex();
}

// By default a list cannot be taken apart: it adds itself as the single part and leaves the flags
// as they are.
void OVRATupleList::Decompose(BRNSmartPointer<OVRAFlags>&, std::vector<BRNSmartPointer<OVRATupleList>>& lists) {
    BRN_GUARDED(lists.push_back(this));
}

// Finds the tuples matching a key in which a null member matches anything, limited to positions
// from `first` up to but not including `end`. `order` must hold all positions of the list in
// default order. Without `positions` the first hit ends the search; with it, hits are appended in
// default order, not by position.
int OVRATupleList::IndexedFind(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                               const std::vector<uint32_t>& order, std::vector<uint32_t>* positions) {
    const uint32_t n = DimensionCount();
    const uint32_t size = Size();
    // Only the members before the first null can steer the binary search. For the key (A, null, C)
    // k is 1: the run of A is searched out and C is checked tuple by tuple. With a null in front k
    // is 0, every tuple agrees and the run is the whole list.
    uint32_t k = 0;
    while (k < n && tuple[k]) ++k;
    if (first >= size || first >= end) return 0;

    // A run of the default order agrees with the key on its first k members.
    Members read = TupleBuffer(n);
    uint32_t low = 0, high = size, mid = 0;
    bool found = false;
    while (low < high) {
        mid = low + (high - low) / 2;
        Tuple(order[mid], read.data());
        const int c = CompareMembers(k, tuple, read.data());
        if (c == 0) {
            found = true;
            break;
        }
        if (c < 0)
            high = mid;
        else
            low = mid + 1;
    }
    if (!found) return 0;
    const auto agrees = [&](uint32_t x) {
        Tuple(order[x], read.data());
        return CompareTuple(k, tuple, read.data()) == 0;
    };
    // The binary search may land anywhere inside the run, so both ends are widened from there. The
    // run becomes [low, high).
    low = mid;
    while (low > 0 && agrees(low - 1)) --low;
    high = mid + 1;
    while (high < size && agrees(high)) ++high;

    // Past a null member the run is not ordered by position: every entry is looked at.
    int any = 0;
    for (uint32_t x = low; x < high; ++x) {
        const uint32_t p = order[x];
        if (p < first || p >= end) continue;
        // Member k is null or beyond the key, so checking resumes at k + 1. If no dimension is
        // left there, agreement on the first k members is already a full match.
        if (k + 1 < n) {
            Tuple(p, read.data());
            bool rest = true;
            for (uint32_t d = k + 1; d < n && rest; ++d)
                rest = !tuple[d] || CompareTuple(1, tuple + d, read.data() + d) == 0;
            if (!rest) continue;
        }
        if (!positions) return 1;
        BRN_GUARDED(positions->push_back(p));
        any = 1;
    }
    return any;
}

// Collects one set of members that covers the regular members found in a dimension, which may be
// more than the list shows. Invalid and calculated members are passed over; if no others exist,
// `out` is left alone. The result is 1 in every case.
int OVRATupleList::GetDescendantsForCommonParent(int dimension, std::vector<BRNSmartPointer<OVRAMember>>& out,
                                                 uint32_t flags) {
    const uint32_t d = static_cast<uint32_t>(dimension);
    BRNSmartPointer<OVRAMember> common;
    BRNSmartPointer<OVRAHierarchy> hierarchy;
    BRNSmartPointer<OVRALevel> top, deepest;
    bool parentChild = false, any = false;
    for (uint32_t p = 0; p < Size(); ++p) {
        BRNSmartPointer<OVRAMember> m = Member(p, d);
        if (!m->IsValid() || m->IsCalculated()) continue;
        if (!any) {
            any = true;
            common = m;
            hierarchy = m->Hierarchy();
            parentChild = hierarchy->IsParentChild() != 0;
            if (!parentChild) top = deepest = m->Level();
            continue;
        }
        // Once there is no common ancestor, `common` stays null for the remaining rows, while the
        // level range goes on growing.
        if (common) common = common->FindCommonParent(m);
        if (parentChild) continue;
        BRNSmartPointer<OVRALevel> level = m->Level();
        if (level->Ordinal() < top->Ordinal()) top = level;
        if (level->Ordinal() > deepest->Ordinal()) deepest = level;
    }
    if (!any) return 1;
    // Tested first because the levels were never gathered for a parent-child hierarchy: `top` and
    // `deepest` are still null here.
    if (parentChild) {
        hierarchy->MemberSet(out, MEMBER_LIST_NO_LIMIT);
    } else if (common && common->IsValid()) {
        uint32_t descendantFlags = flags;
        // Flags of 0 ask for a choice by the levels seen. With the common ancestor on level 1 and
        // members on levels 2 and 3, the levels before the deepest are added but not the start;
        // were the ancestor's own level among those seen, the start would be added too.
        if (!descendantFlags) {
            descendantFlags = DESCENDANTS_SELF;
            if (common->Level()->IsEqual(top)) descendantFlags |= DESCENDANTS_WITH_START;
            if (!top->IsEqual(deepest)) descendantFlags |= DESCENDANTS_BEFORE;
        }
        common->DescendantSet(out, descendantFlags, deepest, MEMBER_LIST_NO_LIMIT);
    } else if (top->IsEqual(deepest)) {
        top->MemberSet(out, MEMBER_LIST_NO_LIMIT);
    } else {
        hierarchy->MemberSet(out, MEMBER_LIST_NO_LIMIT);
    }
    return 1;
}
