// OVRASmallTupleIndex: the tuple index of the lists that keep their tuples in memory (the
// single, simple and tree lists). It keeps the ordering's main permutation, a second
// permutation that only DefaultOrder (0) fills, and one value per list ordinal for the
// value orders; it gives the value order, position lookup, threshold counting, the rank by
// value and reversal. Each kind derives its own index from it, holding the list it orders
// and adding the default, children and hierarchical orders.
//
// An index is ordered once and then read. A rank is answered from tables made from the
// ordering on the first NormalRank: the place of each ordinal in the main permutation and
// the first place of each run of equal values, so ranking every tuple of a list costs one
// pass over it beyond the searches. The orderings of the kinds write the permutations
// through Permutation, which forgets those tables.
//
// An index belongs to the connection of its list and is used by one thread at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/BRNThrowable.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "tuples/OVRATupleIndex.h"

//! The tuple index of the lists that keep their tuples in memory.
class OVRASmallTupleIndex : public OVRATupleIndex {
public:
    //! An empty index of a list of `connection`.
    explicit OVRASmallTupleIndex(OVRAConnection* connection) : OVRATupleIndex(connection) {}

    //! Evaluates the fragment at `position` once per tuple, with the tuple as context, and
    //! sorts the ordinals stably by value; `total` receives the sum of the numeric values.
    //! An evaluation that meets an invalid member marks the index failed and stops: the
    //! permutation stays in list order and `total` is not written.
    void ValueOrder(OVRAQuery* query, int ascending, uint64_t position, double* total) override;
    //! The list ordinal at `position`; past the permutation is the internal error.
    uint32_t Index(uint32_t position) override;
    //! The smallest count of leading positions whose values sum to `threshold` or more (at
    //! least 1, at most all); non-numeric values add nothing. 0 once failed or without values.
    uint32_t CountToThreshold(double threshold) override;
    //! The 1-based place of `tuple`'s first occurrence in the order, equal values sharing
    //! the best place; 0 when the list does not hold it, 1 once failed.
    int NormalRank(const BRNSmartPointer<OVRAMember>* tuple) override;
    void Reverse() override;

    //! 1 once an evaluation of an ordering met an invalid member.
    int Failed() const { return m_failureMark ? 1 : 0; }

protected:
    //! The main permutation (`main` non-zero) or the second one, for an ordering to write;
    //! the rank tables made from the old order are forgotten.
    std::vector<uint32_t>& Permutation(int main);
    //! Marks the index failed: an evaluation of an ordering met an invalid member.
    void MarkFailed();
    //! Fills `order` with the ordinals 0 to `size` - 1.
    static void Ordinals(std::vector<uint32_t>& order, uint32_t size);
    //! Fills `order` with the ordinals 0 to `size` - 1 and sorts them stably with `before`.
    template <class Before>
    static void SortOrdinals(std::vector<uint32_t>& order, uint32_t size, Before before);

    BRNSmartPointer<OVRAResult> m_failureMark;        //!< the null result once failed, else null
    std::vector<uint32_t> m_main;                     //!< position i holds list ordinal m_main[i]
    std::vector<uint32_t> m_second;                   //!< filled only by DefaultOrder (0)
    std::vector<BRNSmartPointer<OVRAResult>> m_values;  //!< the value of each list ordinal

private:
    //! Makes the rank tables from the main permutation and the values.
    void BuildRanks(uint32_t size);

    static constexpr uint32_t NO_PLACE = 0xffffffff;
    std::vector<uint32_t> m_place;     //!< per list ordinal, its first place in m_main; empty until ranked
    std::vector<uint32_t> m_runStart;  //!< per place, the first place of its run of equal values
};

template <class Before>
void OVRASmallTupleIndex::SortOrdinals(std::vector<uint32_t>& order, uint32_t size, Before before) {
    Ordinals(order, size);
    BRN_GUARDED(std::stable_sort(order.begin(), order.end(), before));
}
