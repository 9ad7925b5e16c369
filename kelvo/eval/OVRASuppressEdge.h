// OVRASuppressEdge: the state of one edge during one round of the sub-cube suppression.
// The rows of the edge fall in three chunks: I, the rows already checked (before the mark);
// M, the window checked in this round; O, the rows after the window. A sub-cube gives every
// edge one chunk; the object then walks the rows of that chunk with a cursor, knows which of
// them hold a calculated member, and records for each window row whether it has shown a
// cell that cannot be suppressed.
//
// The sub-cube suppression makes one object per edge before the slicer at the start of a
// round and deletes it at the end; an adapter that replaces the sub-cube walk receives the
// objects already set to the chunks of its sub-cube. The calculated-row map of a chunk is
// computed the first time it is read, so a round costs what its window costs, whatever the
// rows left. Used by the thread that drives the query.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAResult.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

class OVRAQuery;

//! The chunks of an edge in a sub-cube.
enum OVRAEdgeChunkType : uint32_t {
    CHUNK_I = 0,  //!< rows already checked: 0 to mark - 1
    CHUNK_M = 1,  //!< the window: mark to mark + midSize - 1
    CHUNK_O = 2,  //!< the rest: mark + midSize to the last row
};

//! What an edge suppresses.
enum OVRAEdgeSuppressionType : uint32_t {
    SUPPRESS_NONE = 0,
    SUPPRESS_ZEROS = 1,
    SUPPRESS_NULLS = 2,
    SUPPRESS_ZEROS_AND_NULLS = 3,
};

//! The pass of the sub-cube suppression.
enum OVRASubCubeMode : uint32_t {
    SUBCUBE_SIMPLE = 0,   //!< calculated rows are skipped
    SUBCUBE_COMPLEX = 1,  //!< only cells on calculated rows are evaluated
};

//! One edge in one round of the sub-cube suppression: its chunks, the current one, a walk
//! over its rows and the result bits of its window.
class OVRASuppressEdge {
public:
    //! The largest window.
    static constexpr uint32_t MAX_WINDOW = 10000000;

    //! Edge `edge` of `query`, which becomes the query's current edge, needing `requested`
    //! rows checked, with its provider suppression flags `flags` (bit 0 nulls, bit 1 zeros).
    OVRASuppressEdge(OVRAQuery* query, uint32_t edge, uint32_t requested, uint32_t flags);
    ~OVRASuppressEdge();
    OVRASuppressEdge(const OVRASuppressEdge&) = delete;
    OVRASuppressEdge& operator=(const OVRASuppressEdge&) = delete;

    //! `m` (at least 1) rounded up to a multiple of 32.
    static uint32_t RoundUp32(uint32_t m) { return ((m - 1) & ~uint32_t{31}) + 32; }

    // --- the fields --------------------------------------------------------------------------
    uint32_t GetEdge() const { return m_edge; }
    uint32_t GetMark() const { return m_mark; }
    uint32_t GetMidSize() const { return m_midSize; }
    uint32_t GetRequested() const { return m_requested; }
    OVRAEdgeSuppressionType GetSuppressionType() const { return m_suppressionType; }
    uint32_t GetCurrentChunkSize() const { return m_currentChunkSize; }
    OVRAEdgeChunkType GetCurrentChunkType() const { return m_currentChunkType; }
    BRNSmartPointer<OVRASet> GetSet() const { return m_set; }
    //! The window's result bits; null without a window.
    BRNSmartPointer<OVRAFlags> GetResultFlags() const { return m_resultFlags; }
    //! The calculated-row map of chunk `type`, computed now when it was not; null when no row
    //! of the chunk is calculated or the chunk is empty.
    BRNSmartPointer<OVRAFlags> GetCalcMap(OVRAEdgeChunkType type);
    //! The window rows with a result, and the window's size; 0 without a window.
    uint32_t GetResultFlagsCount() const { return m_resultFlags ? m_resultFlags->Count() : 0; }
    uint32_t GetResultFlagsSize() const { return m_resultFlags ? m_resultFlags->Size() : 0; }
    //! 1 when every window row has its result, or there is no window.
    int IsResolved() const { return GetResultFlagsCount() == GetResultFlagsSize() ? 1 : 0; }
    //! The first row of the current chunk within the set.
    uint32_t GetCurrentChunkStart() const;

    // --- the walk ------------------------------------------------------------------------------
    //! Makes chunk `type` current; a type above 2 is the internal error.
    void SetCurrentChunkType(uint32_t type);
    //! Starts at the chunk's first row; in the simple mode calculated rows are skipped.
    void First();
    //! Steps to the next row, skipping as First does.
    void Next();
    //! 1 while the walk is on a row of the chunk.
    int IsValid() const { return m_currentIndex < m_currentChunkSize ? 1 : 0; }
    //! The current row's index within the current chunk.
    uint32_t GetCurrentIndex() const { return m_currentIndex; }
    //! Pushes the members of the current row on `query`'s evaluation context; the caller pops
    //! as many as the set's tuple size. No row there is the internal error.
    void PushQueryDomain(OVRAQuery* query);
    //! The result bit of the current window row; outside the window the internal error.
    int IsResult() const;
    //! Sets the result bit of the current window row; outside the window the internal error.
    void SetResult();
    //! Applies one cell value to the current row: 0 when the cell may be suppressed, else 1
    //! after setting the row's result bit (1 at once outside the window or when it is set).
    int Suppress(const BRNSmartPointer<OVRAResult>& result);
    //! 1 when the current row of the current chunk is calculated.
    int GetMode();

    // --- traces ----------------------------------------------------------------------------------
    //! Writes one line on the edge to the toolkit's debug log, computing the calculated-row
    //! maps of all three chunks on the way.
    void DumpEdge();
    //! Writes each spec, one letter per edge, to the toolkit's debug log.
    static void PrintOrderedSpec(const std::vector<uint32_t>& specs, uint32_t edgeCount);

private:
    //! The window after `mark` for `requested` rows of `rows`.
    static uint32_t CalculateMidSize(uint32_t mark, uint32_t requested, uint32_t rows);
    //! The size of chunk `type`.
    uint32_t ChunkSize(OVRAEdgeChunkType type) const;
    //! The first row of chunk `type`.
    uint32_t ChunkStart(OVRAEdgeChunkType type) const;
    //! Computes the calculated-row map of chunk `type` when it is not computed yet.
    void IsCalcSet(OVRAEdgeChunkType type);
    //! 1 when the current row is calculated (its map computed first).
    int IsCalc();
    //! Moves past the rows the current mode skips.
    void SkipRows();
    //! The type the flags ask for.
    static OVRAEdgeSuppressionType GetEdgeSuppressType(uint32_t flags);
    //! The current row's position in the set.
    uint32_t GetCurrentTupleIndex() const { return GetCurrentChunkStart() + m_currentIndex; }
    //! The cursor at the current row.
    OVRATupleRef& GetCurrentTupleRef();

    OVRAQuery* m_query;
    uint32_t m_edge;
    OVRAEdgeSuppressionType m_suppressionType;
    BRNSmartPointer<OVRASet> m_set;
    uint32_t m_mark = 0;
    uint32_t m_requested;
    uint32_t m_midSize = 0;
    uint32_t m_currentChunkSize = 0;
    BRNSmartPointer<OVRAFlags> m_resultFlags;
    uint32_t m_calcMapDone[3] = {0, 0, 0};
    BRNSmartPointer<OVRAFlags> m_calcMap[3];
    OVRAEdgeChunkType m_currentChunkType = CHUNK_I;
    BRNSmartPointer<OVRATupleRef> m_cursor;
    uint32_t m_currentIndex = 0;
};
