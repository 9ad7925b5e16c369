// The suppress edge: chunks, window, the walk over a chunk's rows and the result bits.
#include "eval/OVRASuppressEdge.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/OVRAInternalError.h"
#include "host/TRZLogger.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"

namespace {

//! The toolkit's debug log of suppression.
void WriteDebugLog(const std::string& text) {
    BRNSmartPointer<TRZLogger> log = TRZLog::getLogger("VOSK", "DataQuery.Suppress", 1);
    if (log && log->isOn()) log->log(I18NString(text.c_str()));
}

// The last letter stands for the value 3, which the two-bit mask in PrintOrderedSpec can yield
// although no chunk has it.
constexpr char CHUNK_LETTERS[] = {'I', 'M', 'O', '?'};

}  // namespace

OVRASuppressEdge::OVRASuppressEdge(OVRAQuery* query, uint32_t edge, uint32_t requested, uint32_t flags)
    : m_query(query), m_edge(edge), m_suppressionType(GetEdgeSuppressType(flags)), m_requested(requested) {
    OVRAQueryEdge* queryEdge = query->GetEdge(edge);
    m_set = queryEdge->GetSet();
    const uint32_t rows = m_set ? m_set->GetRowCount() : 0;
    if (m_suppressionType == SUPPRESS_NONE) {
        m_mark = rows;
    } else {
        // The cap keeps mark <= rows, which the unsigned subtractions in CalculateMidSize and
        // ChunkSize rely on.
        m_mark = std::min(queryEdge->GetZeroCheckMark(), rows);
        m_midSize = CalculateMidSize(m_mark, requested, rows);
    }
    // Only an edge with a window gets result bits. Without one the current size stays 0, so the
    // walk has no rows until SetCurrentChunkType is called.
    if (m_midSize != 0) {
        m_currentChunkType = CHUNK_M;
        m_currentChunkSize = m_midSize;
        m_resultFlags = OVRAFlags::CreateFlags(m_midSize);
    }
}

OVRASuppressEdge::~OVRASuppressEdge() { m_query = nullptr; }

OVRAEdgeSuppressionType OVRASuppressEdge::GetEdgeSuppressType(uint32_t flags) {
    // The flag bits and the enum number the cases differently: flag 1 is nulls, whose enum value
    // is 2, and flag 2 is zeros, whose value is 1. A plain cast would swap them.
    switch (flags & 3u) {
        case 3: return SUPPRESS_ZEROS_AND_NULLS;
        case 1: return SUPPRESS_NULLS;
        case 2: return SUPPRESS_ZEROS;
        default: return SUPPRESS_NONE;
    }
}

uint32_t OVRASuppressEdge::CalculateMidSize(uint32_t mark, uint32_t requested, uint32_t rows) {
    // Twice the missing rows; a mark beyond the request wraps to the cap.
    uint32_t m = (requested - mark) * 2;
    // With mark 50, requested 60 and 1000 rows, the doubled 20 is raised to 100 and rounded to
    // 128, so the window is rows 50 to 177. With only 120 rows the last step cuts it to 70.
    m = std::clamp<uint32_t>(m, 100, MAX_WINDOW);
    m = RoundUp32(m);
    return std::min(m, rows - mark);
}

// --- chunks ------------------------------------------------------------------------------------------

uint32_t OVRASuppressEdge::ChunkSize(OVRAEdgeChunkType type) const {
    switch (type) {
        case CHUNK_I: return m_mark;
        case CHUNK_M: return m_midSize;
        // Cannot wrap, since the mark is at most the row count and the window at most the rows
        // after the mark.
        case CHUNK_O: return m_set ? m_set->GetRowCount() - m_midSize - m_mark : 0;
    }
    OVRA_INTERNAL_ERROR("OVRASuppressEdge::SetCurrentChunkType");
}

uint32_t OVRASuppressEdge::ChunkStart(OVRAEdgeChunkType type) const {
    switch (type) {
        case CHUNK_I: return 0;
        case CHUNK_M: return m_mark;
        case CHUNK_O: return m_mark + m_midSize;
    }
    OVRA_INTERNAL_ERROR("OVRASuppressEdge::GetCurrentChunkStart");
}

uint32_t OVRASuppressEdge::GetCurrentChunkStart() const { return ChunkStart(m_currentChunkType); }

void OVRASuppressEdge::SetCurrentChunkType(uint32_t type) {
    if (type > CHUNK_O) OVRA_INTERNAL_ERROR("OVRASuppressEdge::SetCurrentChunkType");
    // The row index is left as it was, so First must be called before rows of the new chunk are
    // read.
    m_currentChunkType = static_cast<OVRAEdgeChunkType>(type);
    m_currentChunkSize = ChunkSize(m_currentChunkType);
}

void OVRASuppressEdge::IsCalcSet(OVRAEdgeChunkType type) {
    // The done mark is kept apart from the map because a null map is a valid answer; testing the
    // map alone would repeat the search for a chunk without calculated rows.
    if (m_calcMapDone[type]) return;
    const uint32_t size = ChunkSize(type);
    if (size != 0) m_set->FindCalculatedTuples(ChunkStart(type), size, m_calcMap[type]);
    m_calcMapDone[type] = 1;
}

BRNSmartPointer<OVRAFlags> OVRASuppressEdge::GetCalcMap(OVRAEdgeChunkType type) {
    if (type > CHUNK_O) OVRA_INTERNAL_ERROR("OVRASuppressEdge::GetCalcMap");
    IsCalcSet(type);
    return m_calcMap[type];
}

int OVRASuppressEdge::IsCalc() {
    IsCalcSet(m_currentChunkType);
    const BRNSmartPointer<OVRAFlags>& map = m_calcMap[m_currentChunkType];
    // The map is indexed from the chunk's start, not the set's, hence the plain current index.
    return map && m_currentIndex < m_currentChunkSize && map->Value(m_currentIndex) ? 1 : 0;
}

int OVRASuppressEdge::GetMode() { return IsCalc(); }

// --- the walk --------------------------------------------------------------------------------------

void OVRASuppressEdge::SkipRows() {
    // The complex pass must visit calculated rows, so nothing is skipped there. The query's mode
    // therefore has to be set before First. If every row of a chunk is calculated, the simple walk
    // ends at once with IsValid 0.
    if (m_query->GetMode() != SUBCUBE_SIMPLE) return;
    IsCalcSet(m_currentChunkType);
    const BRNSmartPointer<OVRAFlags>& map = m_calcMap[m_currentChunkType];
    if (!map) return;
    while (m_currentIndex < m_currentChunkSize && map->Value(m_currentIndex)) ++m_currentIndex;
}

void OVRASuppressEdge::First() {
    m_currentIndex = 0;
    SkipRows();
}

void OVRASuppressEdge::Next() {
    ++m_currentIndex;
    SkipRows();
}

OVRATupleRef& OVRASuppressEdge::GetCurrentTupleRef() {
    if (!IsValid()) OVRA_INTERNAL_ERROR("OVRASuppressEdge::PushQueryDomain");
    const uint32_t target = GetCurrentTupleIndex();
    // The cursor outlives a single walk, because an inner edge is walked again for each row of the
    // edges outside it. From row 53, target 54 is a step and a restart at 50 is a jump; a cursor
    // already on the target is left alone.
    if (!m_cursor || !m_cursor->IsValid()) {
        m_cursor = m_set->Goto(target);
    } else if (m_cursor->Ordinal() + 1 == target) {
        ++*m_cursor;  // the walk's usual step
    } else if (m_cursor->Ordinal() != target) {
        m_cursor->Goto(target);  // a walk started again, or rows skipped: moved, not made anew
    }
    if (!m_cursor->IsValid() || m_cursor->Ordinal() != target) OVRA_INTERNAL_ERROR("OVRASuppressEdge::PushQueryDomain");
    return *m_cursor;
}

void OVRASuppressEdge::PushQueryDomain(OVRAQuery* query) { GetCurrentTupleRef().PushQueryDomain(query); }

// --- results -----------------------------------------------------------------------------------------

int OVRASuppressEdge::IsResult() const {
    if (m_currentChunkType != CHUNK_M || !m_resultFlags) OVRA_INTERNAL_ERROR("OVRASuppressEdge::IsResult");
    return m_resultFlags->Value(m_currentIndex);
}

void OVRASuppressEdge::SetResult() {
    if (m_currentChunkType != CHUNK_M || !m_resultFlags) OVRA_INTERNAL_ERROR("OVRASuppressEdge::SetResult");
    // Bits are counted from the window's start; Suppress hands them to ApplyZeroCheckResult
    // together with the mark.
    m_resultFlags->Set(m_currentIndex);
}

int OVRASuppressEdge::Suppress(const BRNSmartPointer<OVRAResult>& result) {
    // The chunk test must come first, since IsResult raises the internal error outside the window.
    // Answering 1 here lets SuppressWalk, which ANDs the answers of all edges, ignore edges that
    // need nothing more.
    if (m_currentChunkType != CHUNK_M || IsResult()) return 1;
    const uint32_t state = result->GetState();
    const bool zeros = m_suppressionType == SUPPRESS_ZEROS || m_suppressionType == SUPPRESS_ZEROS_AND_NULLS;
    const bool nulls = m_suppressionType == SUPPRESS_NULLS || m_suppressionType == SUPPRESS_ZEROS_AND_NULLS;
    // Only an exact numeric zero qualifies. A 0.0 on an edge that suppresses nulls alone falls
    // through and marks the row, as do texts and any state other than null.
    if (state == RESULT_OK && zeros && result->IsNumeric() && result->NumericPtr()->GetValue() == 0.0) return 0;
    if (state == RESULT_NULL && nulls) return 0;
    SetResult();
    return 1;
}

// --- traces ------------------------------------------------------------------------------------------

void OVRASuppressEdge::DumpEdge() {
    const OVRAEdgeChunkType current = m_currentChunkType;
    for (OVRAEdgeChunkType type : {CHUNK_I, CHUNK_M, CHUNK_O}) IsCalcSet(type);
    SetCurrentChunkType(current);
    char line[400];
    // The result part reads size/count (unresolved), so 160/12 (148) means 148 window rows still
    // lack a result.
    std::snprintf(line, sizeof line,
                  "Edge %u rows %u zcMark %u type %u mark %u requested %u chunk %c result %u/%u (%u) "
                  "I %u+%u M %u+%u O %u+%u",
                  m_edge, m_set ? m_set->GetRowCount() : 0, m_query->GetEdge(m_edge)->GetZeroCheckMark(),
                  static_cast<unsigned>(m_suppressionType), m_mark, m_requested, CHUNK_LETTERS[current],
                  GetResultFlagsSize(), GetResultFlagsCount(), GetResultFlagsSize() - GetResultFlagsCount(),
                  ChunkStart(CHUNK_I), ChunkSize(CHUNK_I), ChunkStart(CHUNK_M), ChunkSize(CHUNK_M),
                  ChunkStart(CHUNK_O), ChunkSize(CHUNK_O));
    WriteDebugLog(line);
}

void OVRASuppressEdge::PrintOrderedSpec(const std::vector<uint32_t>& specs, uint32_t edgeCount) {
    for (uint32_t spec : specs) {
        std::string text;
        // Edge 0 sits in the highest two bits used. For three edges, spec 18 (binary 01 00 10)
        // prints as MIO.
        for (uint32_t e = 0; e < edgeCount; ++e) text += CHUNK_LETTERS[(spec >> (2 * (edgeCount - 1 - e))) & 3u];
        WriteDebugLog(text);
    }
}
