// MemQuery: the in-memory adapter's query. The toolkit's query reads the request,
// compiles and evaluates it; what it cannot know is the value stored in a cell, which it
// asks the adapter for with one member per dimension. Here that is one lookup in the
// cube's table of stored cells, or the aggregate of the facts under the cell.
//
// Over a cube of facts the query declares a cell cache: each block of cells the toolkit
// announces is computed in one pass over the facts, and the cells of the block are then
// answered from it; a cell outside the block is aggregated on its own.
#pragma once

#include <memory>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "eval/OVRASuppressEdge.h"
#include "eval/OVRAZeroCheck.h"
#include "memory/MemFacts.h"
#include "query/OVRAQuery.h"

class MemConnection;
class MemCube;

//! A query over the cubes of a MemConnection.
class MemQuery : public OVRAQuery {
public:
    //! A query of `connection`, which becomes its current query.
    explicit MemQuery(MemConnection* connection);
    ~MemQuery() override;

    //! The stored value of the cell given by one member per dimension, in any order; a
    //! dimension left out stands at the dimension line's member (the query context), else
    //! at its default member. A new result each time; the connection's null result when
    //! nothing is stored there.
    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) override;
    //! Keeps a copy of the dimension line the toolkit evaluated.
    void ProviderSetQueryContext(std::vector<BRNSmartPointer<OVRAMember>>& dimLine) override;
    //! 1 over a cube of facts, whose blocks of cells are worth computing at once.
    int HasCache() override;
    //! Over facts, computes the announced block (rows starts[i] to starts[i] + sizes[i] - 1
    //! of each sets[i], crossed with `dimLine` and the default member of every other
    //! dimension) in one pass; later cells inside it are answered from it. Over stored cells,
    //! the toolkit's default.
    void SetCache(uint32_t depth, std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                  std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                  std::vector<BRNSmartPointer<OVRAMember>>& extra) override;
    using OVRAQuery::SetCache;
    //! The block announced last; null before any, or when it could not be computed.
    const MemBlock* GetBlock() const { return m_block.get(); }
    //! The dimension line last handed over; empty before.
    const std::vector<BRNSmartPointer<OVRAMember>>& GetQueryContext() const { return m_queryContext; }

    // --- suppression: the adapter finds its stored cells itself (MemSuppression.cpp) ---------
    // A round costs the stored cells plus the rows of the chunks: the rows of each set are
    // mapped to their tuples once, then only the stored cells are visited. A cube of facts,
    // or hooks switched off, leaves every cell to the toolkit's generic walk.
    //! Switches the three hooks below on (the default) or off.
    void SetSuppressionHooks(int on) { m_suppressionHooks = on; }
    //! Marks the window rows of the sub-cube that a stored cell keeps; answers 0.
    int ProviderSubCubeSuppress(std::vector<OVRASuppressEdge*>& edges) override;
    //! 1 while the hooks are on and the cube stores cells one by one.
    int HasZeroCheck() override;
    //! As HasZeroCheck: the check serves a single edge too.
    int HasSingleZeroCheck() override;
    //! Sets the result bits of the rows that a stored cell of the crossing keeps.
    void ZeroCheck(int zeros, int nulls, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                   std::vector<OVRAZeroCheckParameters*>& parameters) override;

private:
    //! The cube the query runs against: its own, else the connection's default cube (not
    //! the connection's Cube, which is the current query's, and that may be another query).
    MemCube* Cube();
    //! `cellDomain` with the dimension line's member of every dimension it leaves out.
    const std::vector<BRNSmartPointer<OVRAMember>>& WithQueryContext(
        const std::vector<BRNSmartPointer<OVRAMember>>& cellDomain);

    //! The parts of the block of `sets`, `dimLine` and the other dimensions' default
    //! members into `parts`; false when a dimension is named twice or is another cube's.
    static bool BlockParts(MemCube& cube, std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                           std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                           std::vector<MemBlockPart>& parts);

    std::unique_ptr<MemBlock> m_block;       //!< the block computed last; null before, or when the last was not
    std::vector<MemBlockPart> m_blockParts;  //!< the parts m_block was computed from
    std::vector<BRNSmartPointer<OVRAMember>> m_queryContext;
    std::vector<BRNSmartPointer<OVRAMember>> m_cellAndContext;  //!< WithQueryContext's domain; keeps its room
    int m_suppressionHooks = 1;
};
