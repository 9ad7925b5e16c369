// The filtered view, its cursor and its adjuster for the ancestor search.
//
// Cost: a translation before or after the kept part of the window is arithmetic. Inside it,
// SourceOrdinal from a usable remembered pair is a Skip over the few words between the two
// kept tuples, and without one a rank search (OVRAFlags::Translate); FilteredOrdinal counts
// the bits between the two source ordinals, or those before it. A cursor walking forward
// therefore pays a few words of the bit set per step, and steps its source cursor instead
// of jumping it when the next source ordinal is only a few rows ahead, so that sources
// whose jumps cost more than their steps (unions, trees) are walked at their stepping cost.
#include "tuples/OVRAFilteredTupleList.h"

#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"

namespace {
using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! A source cursor this many rows behind its next position steps there instead of jumping.
constexpr uint32_t NEAR_SOURCE_STEPS = 8;
}  // namespace

// ---- The view ----

OVRAFilteredTupleList::OVRAFilteredTupleList(BRNSmartPointer<OVRATupleList> source, uint32_t windowStart,
                                             BRNSmartPointer<OVRAFlags> flags)
    : OVRATupleList(source ? source->Connection() : nullptr),
      m_source(std::move(source)),
      m_windowStart(windowStart),
      m_flags(std::move(flags)),
      m_windowSize(m_flags ? m_flags->Size() : 0),
      m_keptCount(m_flags ? m_flags->Count() : 0) {
    // A window reaching past the source would make the size and every translation wrong.
    if (!m_source || !m_flags || uint64_t{m_windowStart} + m_windowSize > m_source->Size())
        OVRA_INTERNAL_ERROR("OVRAFilteredTupleList::OVRAFilteredTupleList");
    m_dimensionCount = m_source->DimensionCount();
    // Outside the window nothing is hidden, so only the window's size gives way to its kept count:
    // a source of 10 with a window of 4 that keeps 3 makes a view of 9.
    m_size = m_keptCount + (m_source->Size() - m_windowSize);
}

// Three regions: before the window ordinals agree, past its kept part they shift by the hidden
// count, and inside it the bit set decides. With window start 2 and bits 1,0,1,1, position 5 gives
// 5 - 3 + 4 = 6, and position 4 gives 2 + Translate(2) = 5. The position is not checked; the
// view's size maps to the source's size, which callers use as an exclusive end.
uint32_t OVRAFilteredTupleList::SourceOrdinal(uint32_t position, const OVRAOrdinalPair& remembered) const {
    // The 64-bit copies keep sums such as w + c from wrapping near the top of the 32-bit range.
    const uint64_t w = m_windowStart, c = m_keptCount, n = m_windowSize;
    if (position < w) return position;
    if (position >= w + c) return static_cast<uint32_t>(position - c + n);
    const uint64_t p = remembered.filtered;
    // Skip counts set bits after the remembered source ordinal, so that ordinal must be a kept
    // tuple's. A pair made from a hidden tuple would land one kept tuple short. From the pair 2, 2
    // in the example, position 4 is Skip(2, 0) = 3, again source 5.
    if (p >= w && p < w + c && p <= position)
        return static_cast<uint32_t>(w + m_flags->Skip(static_cast<uint32_t>(position - p),
                                                       static_cast<uint32_t>(remembered.source - w)));
    return static_cast<uint32_t>(w + m_flags->Translate(static_cast<uint32_t>(position - w)));
}

// The inverse of SourceOrdinal for kept tuples. With window start 2 and bits 1,0,1,1, source 4
// gives 2 + Count(0, 2) = 3, and hidden source 3 also gives 2 + Count(0, 1) = 3. Hidden tuples
// after the last kept one give w + c, the first position behind the window.
uint32_t OVRAFilteredTupleList::FilteredOrdinal(uint32_t source, const OVRAOrdinalPair& remembered) const {
    const uint64_t w = m_windowStart, c = m_keptCount, n = m_windowSize;
    if (source < w) return source;
    if (source >= w + n) return static_cast<uint32_t>(c + (source - n));
    const auto i = static_cast<uint32_t>(source - w);
    const uint64_t p = remembered.filtered, s = remembered.source;
    // Unlike in SourceOrdinal, the remembered source tuple may be hidden here: its filtered half
    // is still w plus the bits set before it, so adding or subtracting the bits in between stays
    // exact.
    if (p >= w && p < w + c && s >= w && s < w + n) {
        const auto j = static_cast<uint32_t>(s - w);
        if (i >= j) return static_cast<uint32_t>(p + m_flags->Count(j, i));
        return static_cast<uint32_t>(p - m_flags->Count(i, j));
    }
    return static_cast<uint32_t>(w + m_flags->Count(0, i));
}

BRNSmartPointer<OVRATupleRef> OVRAFilteredTupleList::Goto(uint32_t position) {
    return BRN_GUARDED(new OVRAFilteredTupleRef(this, position, OVRAOrdinalPair{}));
}

void OVRAFilteredTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    m_source->GetDimensionList(out);
}

void OVRAFilteredTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    m_source->GetHierarchyList(out);
}

// Views that show the same tuples through different windows compare unequal, as the window start
// and the bits are compared, not the tuples shown.
int OVRAFilteredTupleList::IsEqual(BRNSmartPointer<OVRATupleList> other) {
    if (other.get() == this) return 1;
    auto* view = dynamic_cast<OVRAFilteredTupleList*>(other.get());
    if (!view) return 0;
    return m_windowStart == view->m_windowStart && m_flags->IsEqual(view->m_flags) &&
                   m_source->IsEqual(view->m_source)
               ? 1
               : 0;
}

uint32_t OVRAFilteredTupleList::FindMaxCount(uint32_t) {
    return 0;
}

void OVRAFilteredTupleList::CollectLevels(std::set<OVRALevel*>& levels) {
    // Goto(0) on an empty view would send the source cursor to an ordinal the view does not show.
    if (m_size == 0) return;
    Members tuple = BRN_GUARDED(Members(m_dimensionCount));
    // Walks the view rather than asking the source, whose levels could include some that occur
    // only in hidden tuples.
    for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
        cursor->Tuple(tuple.data());
        // Members of parent-child hierarchies add no level to the set.
        for (const BRNSmartPointer<OVRAMember>& member : tuple)
            if (!member->Hierarchy()->IsParentChild()) BRN_GUARDED(levels.insert(member->Level().get()));
    }
}

BRNSmartPointer<OVRATupleList> OVRAFilteredTupleList::ApplyFilter(uint32_t offset, BRNSmartPointer<OVRAFlags> flags) {
    if (flags->Count() == flags->Size()) return this;
    if (offset == 0 && flags->Size() == Size() && flags->Count() == 0) return nullptr;
    // One view over the source, whatever the two windows: views never stack.
    uint32_t windowStart = 0;
    // The offset counts view positions, while the returned window start is a source ordinal. With
    // window start 2 and bits 1,0,1,1, a new filter 0,1 at offset 3 covers sources 4 and 5, so the
    // merged bits are 1,0,0,1, still from 2. A merged window past the source's end is refused by
    // the constructor.
    BRNSmartPointer<OVRAFlags> merged = OVRAFlags::MergeFlags(offset, flags, m_windowStart, m_flags, windowStart);
    return BRN_GUARDED(new OVRAFilteredTupleList(m_source, windowStart, merged));
}

int OVRAFilteredTupleList::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                                std::vector<uint32_t>* positions) {
    // An end past the view is cut to its size, so a caller may pass a large value to search to the
    // end.
    if (end > m_size) end = m_size;
    if (first >= end) return 0;
    const uint32_t s0 = SourceOrdinal(first, OVRAOrdinalPair{});
    const OVRAOrdinalPair start{first, s0};
    // The translated end is the next kept tuple or a later region, so the source range can include
    // hidden tuples; the loop below drops them.
    const uint32_t s1 = SourceOrdinal(end, start);
    std::vector<uint32_t> found;
    // The source always fills a local list, even when the caller wants only yes or no, because its
    // match may be a hidden tuple.
    if (!m_source->Find(tuple, s0, s1, &found)) return 0;
    int any = 0;
    OVRAOrdinalPair remembered = start;
    for (const uint32_t s : found) {
        // The window start is compared first so the subtraction cannot wrap, and the size next
        // because Value raises the internal error outside the bit set.
        if (s >= m_windowStart && s - m_windowStart < m_windowSize && !m_flags->Value(s - m_windowStart)) continue;
        if (!positions) return 1;
        remembered = {FilteredOrdinal(s, remembered), s};
        BRN_GUARDED(positions->push_back(remembered.filtered));
        any = 1;
    }
    return any;
}

void OVRAFilteredTupleList::Decompose(BRNSmartPointer<OVRAFlags>& flags,
                                      std::vector<BRNSmartPointer<OVRATupleList>>& lists) {
    // The lists may already hold entries of the caller; this mark limits the erase below to what
    // the source appended.
    const size_t before = lists.size();
    BRNSmartPointer<OVRAFlags> sourceFlags;
    m_source->Decompose(sourceFlags, lists);
    if (sourceFlags) {
        // The source's own filter would be lost under ours: report the source undivided.
        lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(before), lists.end());
        BRN_GUARDED(lists.push_back(m_source));
    }
    flags = m_flags;
}

void OVRAFilteredTupleList::Dump(uint32_t indent) {
    for (uint32_t i = 0; i < indent; ++i) std::fputs(". ", stdout);
    std::printf("FilteredTL (N:%u Sz:%u):\n", static_cast<unsigned>(Serial()), static_cast<unsigned>(Size()));
    for (uint32_t i = 0; i <= indent; ++i) std::fputs(". ", stdout);
    m_flags->Dump();
    std::fputs("\n", stdout);
    m_source->Dump(indent + 1);
}

void OVRAFilteredTupleList::FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                                                 BRNSmartPointer<OVRAFlags>& calculated,
                                                 BRNSmartPointer<OVRAFlags>& tagged) {
    static constexpr const char* kOperation = "OVRAFilteredTupleList::FindCalculatedTuples";
    if (uint64_t{first} + count > m_size) OVRA_INTERNAL_ERROR(kOperation);
    if (count == 0) return;
    const uint32_t s0 = SourceOrdinal(first, OVRAOrdinalPair{});
    const OVRAOrdinalPair start{first, s0};
    // The span runs to the source ordinal of the range's end, or to the source's size when the
    // range ends the view, so it also counts hidden tuples.
    const uint32_t span = SourceOrdinal(first + count, start) - s0;
    BRNSmartPointer<OVRAFlags> sourceCalculated, sourceTagged;
    // With offset 0 and size span, bit i of the source's answer stands for source ordinal s0 + i.
    m_source->FindCalculatedTuples(s0, span, 0, span, sourceCalculated, sourceTagged);
    if (!sourceCalculated) return;
    // Only the source's calculated rows are visited; the hidden ones among them are skipped,
    // and the caller's bit sets are made only when a row the view shows needs a bit.
    OVRAOrdinalPair remembered = start;
    // Next moves bit to the next set bit at or after it, and the increment steps past the one just
    // handled.
    for (uint32_t bit = 0; sourceCalculated->Next(bit); ++bit) {
        const uint32_t s = s0 + bit;
        if (s >= m_windowStart && s - m_windowStart < m_windowSize && !m_flags->Value(s - m_windowStart)) continue;
        remembered = {FilteredOrdinal(s, remembered), s};
        // With window start 2, bits 1,0,1,1, first 3 and offset 10, source ordinal 5 is view
        // position 4 and sets bit 10 + 1 = 11.
        const uint64_t b = uint64_t{offset} + (remembered.filtered - first);
        if (b >= size) OVRA_INTERNAL_ERROR(kOperation);
        // A bit set passed in is added to, not replaced; its existing bits stay.
        if (!calculated) calculated = OVRAFlags::CreateFlags(size);
        calculated->Set(static_cast<uint32_t>(b));
        if (!sourceTagged || !sourceTagged->Value(bit)) continue;
        if (!tagged) tagged = OVRAFlags::CreateFlags(size);
        tagged->Set(static_cast<uint32_t>(b));
    }
}

BRNSmartPointer<OVRAFilteredTupleList> FilteredTupleListPtr(const BRNSmartPointer<OVRATupleList>& list) {
    auto* view = dynamic_cast<OVRAFilteredTupleList*>(list.get());
    if (!view) OVRA_INTERNAL_ERROR("FilteredTupleListPtr");
    return view;
}

// ---- The cursor ----

OVRAFilteredTupleRef::OVRAFilteredTupleRef(OVRAFilteredTupleList* list, uint32_t position,
                                           const OVRAOrdinalPair& remembered)
    : OVRATupleRef(position) {
    m_list = list;
    // The position is not checked, so the view's size yields a source cursor at the source's size.
    const uint32_t source = list->SourceOrdinal(position, remembered);
    m_remembered = {position, source};
    m_source = list->Source()->Goto(source);
}

OVRAFilteredTupleRef::OVRAFilteredTupleRef(OVRAFilteredTupleList* list, uint32_t position,
                                           const OVRAOrdinalPair& remembered,
                                           BRNSmartPointer<OVRATupleRef> sourceCursor)
    : OVRATupleRef(position), m_source(std::move(sourceCursor)), m_remembered(remembered) {
    m_list = list;
}

// The source cursor is cloned too, so moving either cursor leaves the other where it is.
BRNSmartPointer<OVRATupleRef> OVRAFilteredTupleRef::Clone() {
    return BRN_GUARDED(new OVRAFilteredTupleRef(List(), m_position, m_remembered, m_source->Clone()));
}

void OVRAFilteredTupleRef::operator++() {
    static constexpr const char* kOperation = "OVRAFilteredTupleRef::operator ++";
    if (!IsValid()) OVRA_INTERNAL_ERROR(kOperation);
    ++m_position;
    // Stepping off the last tuple leaves the source cursor and the remembered pair on that tuple,
    // where they still match each other for a later Goto.
    if (!IsValid()) return;
    const uint32_t source = List()->SourceOrdinal(m_position, m_remembered);
    // View order follows source order, so a lower ordinal means the source cursor no longer stands
    // where this cursor left it; MoveSource alone would simply jump back.
    if (source < m_source->Ordinal()) OVRA_INTERNAL_ERROR(kOperation);
    MoveSource(source);
    m_remembered = {m_position, source};
}

void OVRAFilteredTupleRef::Goto(uint32_t position) {
    // SourceOrdinal translates positions past the end without complaint, so the range is checked
    // here.
    if (position >= m_list->Size()) OVRA_INTERNAL_ERROR("OVRAFilteredTupleRef::Goto");
    const uint32_t source = List()->SourceOrdinal(position, m_remembered);
    // The position changes only after the translation has succeeded. A backward move cannot use
    // the remembered pair inside the window and costs a rank search.
    m_position = position;
    MoveSource(source);
    m_remembered = {position, source};
}

void OVRAFilteredTupleRef::MoveSource(uint32_t source) {
    const uint32_t at = m_source->Ordinal();
    // Testing for a backward move first keeps the subtraction from wrapping. From 10, a target of
    // 18 is reached by 8 steps and 19 by a jump; a target equal to the current ordinal takes no
    // step.
    if (source < at || source - at > NEAR_SOURCE_STEPS) {
        m_source->Goto(source);
        return;
    }
    for (uint32_t steps = source - at; steps > 0; --steps) ++*m_source;
}

void OVRAFilteredTupleRef::Tuple(BRNSmartPointer<OVRAMember>* out) {
    m_source->Tuple(out);
}

void OVRAFilteredTupleRef::PushQueryDomain(OVRAQuery* query) {
    m_source->PushQueryDomain(query);
}

int OVRAFilteredTupleRef::GetAncestors(OVRAGetAncestorHelper& helper) {
    OVRATupleList::Prepare(helper, this);
    // The adjuster is a named local so that it lives until the source's walk returns; a temporary
    // would be destroyed before the walk begins.
    const OVRAFilteredOrdinalAdjuster adjuster(helper, List());
    return m_source->GetAncestors(helper);
}

// ---- The adjuster ----

OVRAFilteredOrdinalAdjuster::OVRAFilteredOrdinalAdjuster(OVRAGetAncestorHelper& helper, OVRAFilteredTupleList* list)
    : OVRAOrdinalAdjuster(helper, list), m_view(list) {}

// Translates both ends of the half-open range and subtracts. With window start 2 and bits 1,0,1,1,
// first 3 and count 2 become 3 and 4 - 3 = 1, while hidden source 3 alone becomes 3 with count 0.
void OVRAFilteredOrdinalAdjuster::Adjust(uint32_t& first, uint32_t& count) {
    const uint32_t sourceFirst = first, sourceEnd = first + count;
    first = m_view->FilteredOrdinal(sourceFirst, m_remembered);
    m_remembered = {first, sourceFirst};
    const uint32_t end = m_view->FilteredOrdinal(sourceEnd, m_remembered);
    // The end is remembered because a following range may start near it. It may be a hidden tuple,
    // which FilteredOrdinal accepts, but this pair must not be passed to SourceOrdinal.
    m_remembered = {end, sourceEnd};
    count = end - first;
}
