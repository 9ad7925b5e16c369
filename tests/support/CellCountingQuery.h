// A query that counts the cells it asks its data source for, so that a test or benchmark
// sees how often a program fragment reading cells ran.
#pragma once

#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"

//! A query of class `Base` (an adapter's query) counting its cell reads.
template <class Base>
class CellCountingQuery : public Base {
public:
    using Base::Base;

    //! Counts the read, then reads as `Base` does.
    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) override {
        ++cells;
        return Base::ProviderQuery(cellDomain);
    }

    int cells = 0;  //!< the cells read since the count was last set
};
