// OVRAPartialDataset: a window of coordinates over a query's result. For each edge it
// selects a run of the edge's tuples, and for the last edge, the slicer, at most its one
// tuple. Setting its coordinates is the moment the edges are suppressed for as many rows
// as the window needs, the query's context is handed to the adapter and an adapter with a
// cell cache is told of the window. The partial dataset then hands out edge and cell
// iterators and translates their window positions into tuple ordinals of the edges.
//
// Window positions of edge e: the first n(e) are its context positions, the tuples that
// hold the ancestors of the window's first tuple (made only in mode 2), then come the
// window's own tuples, from its first ordinal on.
//
// The master dataset makes it; the host owns it and deletes the iterators first. It keeps
// plain pointers to the master dataset and the query, which outlive it, and is counted
// among the query's live datasets. Every call of the host first makes the query the
// connection's current query.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "host/HXWPartialDataset.h"

class OVRAMasterDataset;
class OVRAMember;
class OVRAMemberOrdinal;
class OVRAQuery;
class OVRATupleRef;

//! A window over a query's result.
class OVRAPartialDataset : public HXWPartialDataset {
public:
    //! A window of `dataset`, the result of `query`; the host's two mode integers give the
    //! mode (2 for 1 and 1, 1 for 1 and 0, else 0). No coordinates yet.
    OVRAPartialDataset(OVRAMasterDataset* dataset, OVRAQuery* query, int firstMode, int secondMode);
    //! Forgets the edge sets it put on the query's set cache for cell evaluation.
    ~OVRAPartialDataset() override;

    int ReservedOperation() override { return 0; }

    //! Sets the window from one 1-based start (0 also means the first tuple) and one count
    //! (0: to the end) per edge, suppresses the edges as far as the window needs, clamps
    //! the window to the rows left and prepares the query for it; `sizes` receives the
    //! window size of every edge. Answers 1; a bad window raises -5050007.
    int SetCoordinates(const std::vector<int32_t>& starts, const std::vector<int32_t>& counts,
                       std::vector<uint32_t>& sizes);

    // --- the window, for the iterators ---------------------------------------------------------
    //! The query whose result this is.
    OVRAQuery* GetQuery() const { return m_query; }
    //! The number of the query's edges, the slicer last.
    uint32_t GetEdgeCount() const { return m_edgeCount; }
    //! The index of the edge named `name`; the edge count when no edge has that name.
    uint32_t FindEdgeIndex(const I18NString& name) const;
    //! The ordinal of the window's first tuple on `edge`, and the one past its last.
    uint32_t GetBegin(uint32_t edge) const { return m_begin[edge]; }
    uint32_t GetEnd(uint32_t edge) const { return m_end[edge]; }
    //! The number of context positions of `edge`.
    uint32_t GetContextCount(uint32_t edge) const { return static_cast<uint32_t>(m_contextLists[edge].size()); }
    //! The number of window positions of `edge`: its context positions and its window's tuples.
    uint32_t GetPositionCount(uint32_t edge) const;
    //! 1 when the cell iterator is to look ahead over null cells.
    int GetCellFlag() const { return m_cellFlag; }
    //! 0, 1 or 2; only 2 (context positions) changes what the window holds.
    int GetMode() const { return m_mode; }
    //! The tuple ordinal of window position `position` of `edge`.
    uint32_t GetTupleOrdinal(uint32_t edge, uint32_t position) const;
    //! A cursor on the tuple of window position `position` of `edge`; an edge without a
    //! context list, or a position without a valid tuple, is the internal error.
    //! `traceName` labels a debug trace.
    BRNSmartPointer<OVRATupleRef> FetchTuple(const char* traceName, uint32_t edge, uint32_t position);
    //! The member of the context position `position` of `edge`; null for a window tuple.
    BRNSmartPointer<OVRAMember> GetTupleMember(uint32_t edge, uint32_t position) const;
    //! Fills the context list of `edge` from `cursor`, on the window's first tuple: per tuple
    //! position from the innermost out, the rows that show the ancestors of its member.
    void SetupEdgeCaches(uint32_t edge, const BRNSmartPointer<OVRATupleRef>& cursor);
    //! The ancestor search of OVRATupleRef::GetAncestors from `cursor`, its pairs owned by
    //! the answer (and freed when the search raises).
    static std::vector<std::unique_ptr<OVRAMemberOrdinal>> CollectAncestors(OVRATupleRef& cursor,
                                                                            const BRNSmartPointer<OVRAMember>* tuple,
                                                                            uint32_t dimension, int ancestorsOnly);

protected:
    //! The iterator over the rows of the edge named `name`; null for a name no edge has.
    IVKEdgeIterator* ProviderGetEdgeIterator(const I18NString& name) override;
    //! The iterator over the rows of edge `index`; null outside the edges or for an edge
    //! whose window is empty.
    IVKEdgeIterator* ProviderGetEdgeIterator(int32_t index) override;
    //! The iterator over the window's cells, on its first delivered cell; null before
    //! coordinates are set, when an edge but the slicer has no window position, or when no
    //! cell is delivered.
    IVKCellIterator* ProviderGetCellIterator() override;
    //! 0.
    int ProviderIsEmpty() override;
    //! 0.
    int ProviderPause() override;

private:
    //! Makes the query the connection's current query.
    void MakeCurrent();

    OVRAQuery* m_query;
    uint32_t m_edgeCount;
    std::vector<uint32_t> m_begin;  //!< empty until coordinates are set
    std::vector<uint32_t> m_end;
    int32_t m_cellFlag = 0;
    std::vector<std::vector<std::unique_ptr<OVRAMemberOrdinal>>> m_contextLists;
    int32_t m_mode;
    uint32_t m_cellEvalPushes = 0;  //!< edge sets left on the set cache for cell evaluation
};
