// OVRAUnionTupleList: a view that shows several tuple lists one after the other without
// copying them: the tuples of the first part, then those of the second, and so on. Repeats
// are kept; removing them is the set's business. A list that is itself a union adds its
// parts rather than itself, so parts are never unions, and every part has the union's
// dimension count.
//
// The union keeps the running sizes of its parts, so that the part holding a position is
// found by a binary search (after a look at the part a cursor stands on and the next one)
// and never by walking the parts from the first. Searches and the calculated-tuple scan
// hand each part the piece of the range that falls in it.
//
// The union holds its parts; a cursor holds its union by plain pointer and a cursor on the
// current part by smart pointer. A union is immutable; it is used by one thread at a time.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

//! A view of its parts' tuples one after the other.
class OVRAUnionTupleList : public OVRATupleList {
public:
    //! The union of `lists` in order, on the first list's connection; a union among them
    //! adds its parts. A missing list, a part of another dimension count than the first, or
    //! more tuples than an ordinal can count is the internal error.
    explicit OVRAUnionTupleList(const std::vector<BRNSmartPointer<OVRATupleList>>& lists);

    // --- the tuple-list interface -----------------------------------------------------------------
    //! A new cursor at `position`, which must lie in the union.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    uint32_t ListType() override { return UNION_TUPLE_LIST; }
    //! The first part's; a union without parts is the internal error.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    //! The first part's; a union without parts is the internal error.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! The parts' hashes folded in order (h * 4 + part), computed once: never 0.
    uint32_t GetHash() override;
    //! 1 for another union whose parts equal these, place by place.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    //! The largest of the parts' answers at `depth`.
    uint32_t FindMaxCount(uint32_t depth) override;
    //! Every part's levels.
    void CollectLevels(std::set<OVRALevel*>& levels) override;
    //! Each part's search over the piece of [first, end) it holds, positions made union ordinals.
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    //! "UnionTL (N:.. Sz:.. nD:.. nT:..):", then every part one step deeper.
    void Dump(uint32_t indent) override;
    //! Each part writes the bits of the piece of the run it holds at their places.
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override;
    const char* TypeName() override { return "Union"; }

    // --- the parts --------------------------------------------------------------------------------
    //! The parts, in order; none is a union.
    const std::vector<BRNSmartPointer<OVRATupleList>>& Parts() const { return m_parts; }
    //! The union ordinal of the first tuple of `part` (part <= the number of parts).
    uint32_t PartStart(uint32_t part) const { return m_starts[part]; }
    //! The part that holds union ordinal `position`, looking at `hint` and the part after it
    //! first; the number of parts when the position lies beyond the union.
    uint32_t PartOf(uint32_t position, uint32_t hint) const;

private:
    std::vector<BRNSmartPointer<OVRATupleList>> m_parts;
    //! Entry i: the union ordinal of part i's first tuple; one entry more, the size.
    std::vector<uint32_t> m_starts;
};

//! The cursor of a union: the index of the current part and a cursor on it.
class OVRAUnionTupleRef : public OVRATupleRef {
public:
    //! A cursor of `list` at `position`; a position beyond the union is the internal error.
    OVRAUnionTupleRef(OVRAUnionTupleList* list, uint32_t position);

    uint32_t ListType() override { return UNION_TUPLE_LIST; }
    //! The same position and part, with a clone of the part cursor.
    BRNSmartPointer<OVRATupleRef> Clone() override;
    //! The next position: the part cursor steps, and moves to the next part holding tuples
    //! at the end of its own.
    void operator++() override;
    //! Moves the part cursor when the position lies in the current part, else makes one.
    void Goto(uint32_t position) override;
    OVRATupleList* TupleList() override { return m_list; }
    //! The part cursor's; a cursor that is not valid is the internal error.
    void Tuple(BRNSmartPointer<OVRAMember>* out) override;
    //! The part cursor's; a cursor that is not valid is the internal error.
    void PushQueryDomain(OVRAQuery* query) override;
    //! The part cursor's walk, carried back into earlier parts while their rows agree with
    //! the searched tuple before the searched dimension.
    int GetAncestors(OVRAGetAncestorHelper& helper) override;
    using OVRATupleRef::GetAncestors;

    //! The index of the current part.
    uint32_t Part() const { return m_part; }
    //! The cursor on the current part.
    const BRNSmartPointer<OVRATupleRef>& PartCursor() const { return m_partCursor; }

private:
    //! A clone's constructor: the position, part and part cursor given.
    OVRAUnionTupleRef(OVRAUnionTupleList* list, uint32_t position, uint32_t part, BRNSmartPointer<OVRATupleRef> cursor);
    OVRAUnionTupleList* List() const { return static_cast<OVRAUnionTupleList*>(m_list); }

    uint32_t m_part = 0;
    BRNSmartPointer<OVRATupleRef> m_partCursor;
};

//! Turns ordinals of a union's part, reported from below, into union ordinals.
class OVRAUnionOrdinalAdjuster : public OVRAOrdinalAdjuster {
public:
    //! The adjuster of the part of `list` whose first tuple is union ordinal `base`.
    OVRAUnionOrdinalAdjuster(OVRAGetAncestorHelper& helper, OVRAUnionTupleList* list, uint32_t base);
    //! Adds the base to the first ordinal; the count stays.
    void Adjust(uint32_t& first, uint32_t& count) override;

private:
    uint32_t m_base;
};

//! `list` as a union; another kind is the internal error.
BRNSmartPointer<OVRAUnionTupleList> UnionTupleListPtr(const BRNSmartPointer<OVRATupleList>& list);
//! `cursor` as a union cursor; another kind is the internal error.
BRNSmartPointer<OVRAUnionTupleRef> UnionTupleRefPtr(const BRNSmartPointer<OVRATupleRef>& cursor);
