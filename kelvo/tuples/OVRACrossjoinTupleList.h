// OVRACrossjoinTupleList: a view that shows the crossjoin of several tuple lists, its
// factors, without building it. Its tuples are every combination of one tuple from each
// factor, the first factor varying slowest and the last fastest, as nested loops over the
// factors in order; a tuple is the concatenation of the factors' tuples. A list that is
// itself a crossjoin adds its factors rather than itself, so factors are never crossjoins.
//
// Positions are translated with mixed-radix arithmetic: factor k has the stride S(k), the
// product of the sizes of the factors after it, and the crossjoin ordinal of the factor
// positions (p0, ..., pm-1) is the sum of pk * S(k). The size is checked in 64-bit
// arithmetic against the largest count an ordinal can stand for; past it the size-limit
// error is reported once and the view is empty. Searches and the calculated-tuple scan
// look only at the factor positions that the caller's range reaches.
//
// The crossjoin holds its factors; a cursor holds its crossjoin by plain pointer and one
// cursor per factor by smart pointer. A crossjoin is immutable; it is used by one thread at
// a time.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

//! A view of every combination of one tuple from each of its factors.
class OVRACrossjoinTupleList : public OVRATupleList {
public:
    //! The crossjoin of `lists` in order, on the first list's connection; a crossjoin among
    //! them adds its factors. A missing or empty list is the internal error; a product past
    //! the largest ordinal count reports the size-limit error and makes the view empty.
    explicit OVRACrossjoinTupleList(const std::vector<BRNSmartPointer<OVRATupleList>>& lists);

    // --- the tuple-list interface -----------------------------------------------------------------
    //! A new cursor at `position`, which must lie in the crossjoin.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    uint32_t ListType() override { return CROSSJOIN_TUPLE_LIST; }
    //! Each factor fills its part of the array.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    //! Each factor fills its part of the array.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! A new crossjoin of the factors hierarchized; a crossjoin without factors is the internal error.
    BRNSmartPointer<OVRATupleList> Hierarchize(OVRAQuery* query, int reverse) override;
    //! A new crossjoin of the factors' distinct tuples; without factors the internal error.
    BRNSmartPointer<OVRATupleList> Distinct() override;
    //! The factors' hashes folded in order (h * 4 + factor), computed once: never 0.
    uint32_t GetHash() override;
    //! 1 for another crossjoin whose factors equal these, place by place.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    //! The answer of the factor that holds dimension `depth`, asked at its own dimension; 0
    //! past the last dimension.
    uint32_t FindMaxCount(uint32_t depth) override;
    //! Every factor's levels.
    void CollectLevels(std::set<OVRALevel*>& levels) override;
    //! Each factor searched for its part of `tuple` over the positions the range reaches, the
    //! hits combined in ascending crossjoin order; only ordinals in [first, end) are reported.
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    //! Appends every factor; the bit set stays as it is (a crossjoin hides nothing).
    void Decompose(BRNSmartPointer<OVRAFlags>& flags, std::vector<BRNSmartPointer<OVRATupleList>>& lists) override;
    //! "CrossjoinTL (N:.. Sz:.. nD:.. nT:..):", then every factor one step deeper.
    void Dump(uint32_t indent) override;
    //! Marks whole blocks of tuples whose element of a factor is calculated and copies the
    //! pattern of one computed block to the others, so the work grows with the factors'
    //! sizes within the range rather than with their product.
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override;
    const char* TypeName() override { return "Crossjoin"; }

    // --- the factors -------------------------------------------------------------------------------
    //! The factors, in order; none is a crossjoin.
    const std::vector<BRNSmartPointer<OVRATupleList>>& Factors() const { return m_factors; }
    //! The product of the sizes of the factors after `factor`.
    uint32_t Stride(uint32_t factor) const { return m_strides[factor]; }
    //! The number of dimensions of the factors before `factor`.
    uint32_t DimensionBase(uint32_t factor) const { return m_dimensionBases[factor]; }
    //! The factor that holds dimension `dimension`; the number of factors past the last dimension.
    uint32_t FactorOf(uint32_t dimension) const;

private:
    struct Scan;  //!< what one calculated-tuple scan reads and writes
    //! The calculated-tuple scan over factor `k` from ordinal `r` of the crossjoin of
    //! factors k to the last, for `count` tuples, writing from bit `bit`.
    void Walk(Scan& scan, uint32_t k, uint32_t r, uint32_t count, uint32_t bit);
    //! The positions of factor `k` that the crossjoin ordinals [first, end) reach, as at
    //! most two runs (the second after a wrap back to 0): {start, length} pairs.
    void TouchedRuns(uint32_t k, uint32_t first, uint32_t end, uint32_t runs[2][2]) const;

    std::vector<BRNSmartPointer<OVRATupleList>> m_factors;
    std::vector<uint32_t> m_strides;         //!< S(k) of each factor
    std::vector<uint32_t> m_dimensionBases;  //!< dimensions before each factor; one entry more, the count
};

//! The cursor of a crossjoin: one cursor per factor, each on the factor's position for the
//! current tuple.
class OVRACrossjoinTupleRef : public OVRATupleRef {
public:
    //! A cursor of `list` at `position`; a position beyond the crossjoin is the internal error.
    OVRACrossjoinTupleRef(OVRACrossjoinTupleList* list, uint32_t position);

    uint32_t ListType() override { return CROSSJOIN_TUPLE_LIST; }
    //! The same position, with a clone of every factor cursor.
    BRNSmartPointer<OVRATupleRef> Clone() override;
    //! The next position: the last factor's cursor steps and carries like an odometer.
    void operator++() override;
    //! Moves every factor cursor to its part of `position`, which must lie in the crossjoin.
    void Goto(uint32_t position) override;
    OVRATupleList* TupleList() override { return m_list; }
    //! Each factor cursor fills its part of the array; a cursor that is not valid is the internal error.
    void Tuple(BRNSmartPointer<OVRAMember>* out) override;
    //! The factor cursors' pushes, from the last factor to the first; a cursor that is not
    //! valid is the internal error.
    void PushQueryDomain(OVRAQuery* query) override;
    //! The walk of the factor that holds the searched dimension, carried back into earlier
    //! combinations of the factors before it while their rows agree with the searched tuple.
    int GetAncestors(OVRAGetAncestorHelper& helper) override;
    using OVRATupleRef::GetAncestors;

    //! The cursor on factor `factor`.
    const BRNSmartPointer<OVRATupleRef>& FactorCursor(uint32_t factor) const { return m_cursors[factor]; }

private:
    //! A clone's constructor: the position and factor cursors given.
    OVRACrossjoinTupleRef(OVRACrossjoinTupleList* list, uint32_t position,
                          std::vector<BRNSmartPointer<OVRATupleRef>> cursors);
    OVRACrossjoinTupleList* List() const { return static_cast<OVRACrossjoinTupleList*>(m_list); }

    std::vector<BRNSmartPointer<OVRATupleRef>> m_cursors;
};

//! Turns ranges of a factor's ordinals, reported from below, into crossjoin ordinals: the
//! rows of the factor's tuples under one combination of the factors before it.
class OVRACrossjoinOrdinalAdjuster : public OVRAOrdinalAdjuster {
public:
    //! The adjuster of a factor of `list` whose positions count from `base` (the combination
    //! of the factors before it times the factor's size) in steps of `stride` rows.
    OVRACrossjoinOrdinalAdjuster(OVRAGetAncestorHelper& helper, OVRACrossjoinTupleList* list, uint32_t base,
                                 uint32_t stride);
    //! first becomes (base + first) * stride, count becomes count * stride.
    void Adjust(uint32_t& first, uint32_t& count) override;

private:
    uint32_t m_base;
    uint32_t m_stride;
};

//! `list` as a crossjoin; another kind is the internal error.
BRNSmartPointer<OVRACrossjoinTupleList> CrossjoinTupleListPtr(const BRNSmartPointer<OVRATupleList>& list);
//! `cursor` as a crossjoin cursor; another kind is the internal error.
BRNSmartPointer<OVRACrossjoinTupleRef> CrossjoinTupleRefPtr(const BRNSmartPointer<OVRATupleRef>& cursor);
