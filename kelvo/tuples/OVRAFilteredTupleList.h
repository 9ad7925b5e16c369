// OVRAFilteredTupleList: a view that hides some tuples of another list, its source, without
// copying anything. A bit set covers a window of the source from the window start on:
// inside the window a source tuple stays when its bit is set, before and after it every
// source tuple stays. Filtering a view again does not stack views: the two bit sets are
// composed into one filter over the same source (OVRAFlags::MergeFlags).
//
// Positions of the view (filtered ordinals) and of the source (source ordinals) are turned
// into each other by SourceOrdinal and FilteredOrdinal. Both take a remembered pair, the
// last translation made nearby, so that a forward step costs a Skip over a few words of the
// bit set instead of a rank search from the window start; the cursor and the ancestor
// search's adjuster each keep one pair.
//
// The view holds its source and bit set; a cursor holds its view by plain pointer and its
// source cursor by smart pointer. A view is immutable; it is used by one thread at a time.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

//! A filtered ordinal and the source ordinal it was translated to or from; the next
//! translation nearby starts from it.
struct OVRAOrdinalPair {
    static constexpr uint32_t NONE = 0xFFFFFFFD;  //!< each half of a pair that remembers nothing
    uint32_t filtered = NONE;
    uint32_t source = NONE;
};

//! A view of a source list with the tuples of a window hidden where a bit set is clear.
class OVRAFilteredTupleList : public OVRATupleList {
public:
    //! The view of `source` whose window starts at source ordinal `windowStart` and keeps
    //! the positions set in `flags`; a window past the source's end is the internal error.
    OVRAFilteredTupleList(BRNSmartPointer<OVRATupleList> source, uint32_t windowStart, BRNSmartPointer<OVRAFlags> flags);

    // --- ordinal translation ------------------------------------------------------------------
    //! The source ordinal of filtered ordinal `position`; `remembered` helps when it lies in
    //! the kept part of the window at or before `position`.
    uint32_t SourceOrdinal(uint32_t position, const OVRAOrdinalPair& remembered) const;
    //! The filtered ordinal of source ordinal `source`; a hidden source tuple gives the
    //! filtered ordinal of the next kept one. `remembered` helps when it lies in the kept
    //! part of the window, on either side.
    uint32_t FilteredOrdinal(uint32_t source, const OVRAOrdinalPair& remembered) const;

    // --- the tuple-list interface -----------------------------------------------------------------
    //! A new cursor at `position`, remembering nothing; the position is not checked here.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    uint32_t ListType() override { return FILTERED_TUPLE_LIST; }
    //! The source's.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    //! The source's.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! 1 for another filtered view with the same window start, bit set and source.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    //! Always 0: a view keeps no sibling structure.
    uint32_t FindMaxCount(uint32_t depth) override;
    //! The levels of the members of the tuples the view shows.
    void CollectLevels(std::set<OVRALevel*>& levels) override;
    //! The receiver or nothing as the base decides, else one new view over the same source
    //! with the new filter composed over this one.
    BRNSmartPointer<OVRATupleList> ApplyFilter(uint32_t offset, BRNSmartPointer<OVRAFlags> flags) override;
    //! The source's search over the source range of [first, end), keeping what the view shows.
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    //! The source's decomposition, with this view's bit set; the source alone when the
    //! source reports a bit set of its own.
    void Decompose(BRNSmartPointer<OVRAFlags>& flags, std::vector<BRNSmartPointer<OVRATupleList>>& lists) override;
    //! "FilteredTL (N:.. Sz:..):", the bit set, then the source one step deeper.
    void Dump(uint32_t indent) override;
    //! The source's calculated tuples of the source range, laid at the view's positions.
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override;
    const char* TypeName() override { return "Filtered"; }

    // --- the view's parts -------------------------------------------------------------------------
    //! The list filtered.
    const BRNSmartPointer<OVRATupleList>& Source() const { return m_source; }
    //! The source ordinal where the bit set begins.
    uint32_t WindowStart() const { return m_windowStart; }
    //! Bit i stands for source ordinal WindowStart() + i.
    const BRNSmartPointer<OVRAFlags>& Flags() const { return m_flags; }

private:
    BRNSmartPointer<OVRATupleList> m_source;
    uint32_t m_windowStart;
    BRNSmartPointer<OVRAFlags> m_flags;
    uint32_t m_windowSize;  //!< the bit set's size
    uint32_t m_keptCount;   //!< the bit set's count
};

//! The cursor of a filtered view: a cursor on the source that moves to the source ordinal
//! of each position.
class OVRAFilteredTupleRef : public OVRATupleRef {
public:
    //! A cursor of `list` at `position`, translated starting from `remembered`.
    OVRAFilteredTupleRef(OVRAFilteredTupleList* list, uint32_t position, const OVRAOrdinalPair& remembered);

    uint32_t ListType() override { return FILTERED_TUPLE_LIST; }
    //! The same position and remembered pair, with a clone of the source cursor.
    BRNSmartPointer<OVRATupleRef> Clone() override;
    //! The next position; the source cursor steps there when it is near, else jumps.
    void operator++() override;
    void Goto(uint32_t position) override;
    OVRATupleList* TupleList() override { return m_list; }
    //! The source cursor's.
    void Tuple(BRNSmartPointer<OVRAMember>* out) override;
    //! The source cursor's.
    void PushQueryDomain(OVRAQuery* query) override;
    //! The source cursor's walk, its rows reported in the view's ordinals.
    int GetAncestors(OVRAGetAncestorHelper& helper) override;
    using OVRATupleRef::GetAncestors;

private:
    //! A clone's constructor: the position, pair and source cursor given.
    OVRAFilteredTupleRef(OVRAFilteredTupleList* list, uint32_t position, const OVRAOrdinalPair& remembered,
                         BRNSmartPointer<OVRATupleRef> sourceCursor);
    OVRAFilteredTupleList* List() const { return static_cast<OVRAFilteredTupleList*>(m_list); }
    //! Moves the source cursor forward or back to `source`, stepping when it is near ahead.
    void MoveSource(uint32_t source);

    BRNSmartPointer<OVRATupleRef> m_source;
    OVRAOrdinalPair m_remembered;
};

//! Turns ranges of source ordinals, reported from below a filtered view, into its filtered
//! ordinals; hidden rows come out with count 0.
class OVRAFilteredOrdinalAdjuster : public OVRAOrdinalAdjuster {
public:
    OVRAFilteredOrdinalAdjuster(OVRAGetAncestorHelper& helper, OVRAFilteredTupleList* list);
    void Adjust(uint32_t& first, uint32_t& count) override;

private:
    OVRAFilteredTupleList* m_view;
    OVRAOrdinalPair m_remembered;
};

//! `list` as a filtered view; another kind is the internal error.
BRNSmartPointer<OVRAFilteredTupleList> FilteredTupleListPtr(const BRNSmartPointer<OVRATupleList>& list);
