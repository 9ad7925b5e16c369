// OVRAZeroCheckParameters: what the classic zero check hands an adapter's own zero check
// (OVRAQuery::ZeroCheck) for each set of a sub-cube: the set, the window of its rows that
// is checked or crossed, the window rows the toolkit evaluates itself, and the bits the
// adapter sets for the rows that have a cell it must not suppress. The first record of a
// call is always the window of the edge being checked. The toolkit makes the records on its
// stack for the length of the call and reads only the result bits afterwards.
#pragma once

#include <cstdint>

#include "core/BRNSmartPointer.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"

//! One set of a zero-check call and the window of it that the call covers.
struct OVRAZeroCheckParameters {
    BRNSmartPointer<OVRASet> m_set;           //!< the set whose rows are checked or crossed; null for none
    uint32_t m_start = 0;                     //!< first row of the window
    uint32_t m_count = 0;                     //!< rows of the window
    BRNSmartPointer<OVRAFlags> m_calculated;  //!< bit i for row m_start + i: evaluated by the toolkit; null for none
    BRNSmartPointer<OVRAFlags> m_result;      //!< bit i: the row keeps; null when the rows are not reported

    //! Assigns the five fields.
    void Set(BRNSmartPointer<OVRASet> set, uint32_t start, uint32_t count, BRNSmartPointer<OVRAFlags> calculated,
             BRNSmartPointer<OVRAFlags> result) {
        m_set = std::move(set);
        m_start = start;
        m_count = count;
        m_calculated = std::move(calculated);
        m_result = std::move(result);
    }
};
