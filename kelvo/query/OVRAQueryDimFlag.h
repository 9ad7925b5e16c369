// OVRAQueryDimFlag: the dependency flags of one expression, one entry per unit of the query
// (a dimension, or a hierarchy when the query compares sets by hierarchies). The encoder
// fills a map bottom-up while it compiles an expression; constant expressions and inline
// blocks keep theirs, and the value caches read them to build their context keys.
//
// A map is a dense array indexed by the unit's index, sized once from the query's cube
// (all of the cube's hierarchies in multi-hierarchy mode, since a hierarchy's index is its
// position among them all); resets, copies and the rule walks never allocate, and an index
// outside the array is a broken invariant.
#pragma once

#include <cstdint>
#include <vector>

#include "query/OVRADimFlagRules.h"

class OVRAQuery;

//! The flags of one unit.
struct OVRAQueryDimFlagDetail {
    uint32_t kind = DIM_FLAG_U;      //!< DIM_FLAG_U, DIM_FLAG_D or DIM_FLAG_R
    uint32_t mark = DIM_FLAG_NOT_P;  //!< DIM_FLAG_P or DIM_FLAG_NOT_P

    bool operator==(const OVRAQueryDimFlagDetail&) const = default;
};

//! Dependency kind and mark per unit of a query.
class OVRAQueryDimFlag {
public:
    //! One entry per unit of `query`'s cube, each U with mark !P; without a cube, the internal error.
    explicit OVRAQueryDimFlag(OVRAQuery* query);

    //! Every entry back to U with mark !P.
    void Reset();
    //! Copies every entry of `other`; maps of different sizes are the internal error.
    void Set(const OVRAQueryDimFlag& other);
    //! Sets the kind of one entry.
    void SetKind(uint32_t index, uint32_t kind);
    //! Sets the mark of one entry.
    void SetPMark(uint32_t index, uint32_t mark);
    //! A copy of one entry.
    OVRAQueryDimFlagDetail GetEntry(uint32_t index) const;
    //! The number of entries (units).
    uint32_t Size() const { return static_cast<uint32_t>(m_entries.size()); }
    //! The query the map belongs to.
    OVRAQuery* Query() const { return m_query; }

    //! The entries for the rule walks, indexed by unit.
    std::vector<OVRAQueryDimFlagDetail>& Entries() { return m_entries; }
    const std::vector<OVRAQueryDimFlagDetail>& Entries() const { return m_entries; }

private:
    //! The entry at `index`; outside the map, the internal error naming `operation`.
    OVRAQueryDimFlagDetail& At(uint32_t index, const char* operation);

    OVRAQuery* m_query;
    std::vector<OVRAQueryDimFlagDetail> m_entries;
};
