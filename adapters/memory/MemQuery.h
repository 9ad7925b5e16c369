// MemQuery: the in-memory adapter's query. The toolkit's query reads the request,
// compiles and evaluates it; what it cannot know is the value stored in a cell, which it
// asks the adapter for with one member per dimension. Here that is one lookup in the
// cube's table of stored cells.
#pragma once

#include <vector>

#include "core/BRNSmartPointer.h"
#include "query/OVRAQuery.h"

class MemConnection;
class MemCube;

//! A query over the cubes of a MemConnection.
class MemQuery : public OVRAQuery {
public:
    //! A query of `connection`, which becomes its current query.
    explicit MemQuery(MemConnection* connection);

    //! The stored value of the cell given by one member per dimension, in any order; a
    //! dimension left out stands at its default member. A new result each time; the
    //! connection's null result when nothing is stored there.
    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) override;
    //! Keeps a copy of the dimension line the toolkit evaluated.
    void ProviderSetQueryContext(std::vector<BRNSmartPointer<OVRAMember>>& dimLine) override;
    //! The dimension line last handed over; empty before.
    const std::vector<BRNSmartPointer<OVRAMember>>& GetQueryContext() const { return m_queryContext; }

private:
    //! The cube the query runs against: its own, else the connection's default cube (not
    //! the connection's Cube, which is the current query's, and that may be another query).
    MemCube* Cube();

    std::vector<BRNSmartPointer<OVRAMember>> m_queryContext;
};
