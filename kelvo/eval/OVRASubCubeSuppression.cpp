// The sub-cube suppression: rounds over the edges before the slicer, each round checking a
// window of every edge that still needs rows. The cube of cells is cut into sub-cubes by
// giving every edge one of its chunks (checked rows, window, the rest); each sub-cube with
// at least one window is walked, first by the adapter (or the generic walk that skips the
// calculated rows), then generically over the cells on calculated rows. A cell is
// evaluated only while some window row on its path lacks a result, so the two passes
// together evaluate each cell of a round at most once. At the end of a round the window
// rows that showed nothing are filtered out of the edge set and the edge's mark moves on.
#include <algorithm>
#include <memory>
#include <vector>

#include "eval/OVRADomainStackGuard.h"
#include "eval/OVRASuppressEdge.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "query/OVRATimer.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"

namespace {

//! The most edges before the slicer: two bits each in a 32-bit spec.
constexpr uint32_t MAX_SUPPRESS_EDGES = 16;
constexpr uint32_t M_BITS = 0x55555555u;
constexpr uint32_t O_BITS = 0xAAAAAAAAu;

//! Specs without an O chunk first, then fewer O chunks, then more windows.
bool FlagWordBefore(uint32_t a, uint32_t b) {
    const uint32_t oa = OVRAFlags::CountWdBits(a & O_BITS), ob = OVRAFlags::CountWdBits(b & O_BITS);
    if (oa != ob) return oa < ob;
    return OVRAFlags::CountWdBits(a & M_BITS) > OVRAFlags::CountWdBits(b & M_BITS);
}

//! The window rows of `edge` without a result.
uint32_t Unresolved(const OVRASuppressEdge* edge) {
    return edge->GetResultFlagsSize() - edge->GetResultFlagsCount();
}

//! True when an edge of `edges` from `level` on has a calculated row in its current chunk.
bool CalculatedRowsFrom(const std::vector<OVRASuppressEdge*>& edges, size_t level) {
    for (size_t k = level; k < edges.size(); ++k)
        if (edges[k]->GetCalcMap(edges[k]->GetCurrentChunkType())) return true;
    return false;
}

//! Edges on their window first, the one with the most unresolved rows first among them.
bool CompareSuppressEdges(const OVRASuppressEdge* a, const OVRASuppressEdge* b) {
    if (a->GetCurrentChunkType() != CHUNK_M) return false;
    return b->GetCurrentChunkType() != CHUNK_M || Unresolved(a) > Unresolved(b);
}

}  // namespace

void OVRAQuery::EnumerateCubeSpecs(int level, uint32_t spec, std::vector<uint32_t>& specs) {
    if (level < 0) {
        if (spec & M_BITS) BRN_GUARDED(specs.push_back(spec));
        return;
    }
    for (uint32_t chunk = CHUNK_I; chunk <= CHUNK_O; ++chunk) EnumerateCubeSpecs(level - 1, spec * 4 + chunk, specs);
}

void OVRAQuery::Suppress(const std::vector<uint32_t>& requested) {
    if (GetNumEdges() == 0) return;
    const uint32_t n = GetNumEdges() - 1;
    if (n > MAX_SUPPRESS_EDGES || requested.size() < n) OVRA_INTERNAL_ERROR("OVRAQuery::Suppress");
    bool anyFlags = false;
    for (uint32_t i = 0; i < n; ++i) {
        OVRAQueryEdge* edge = GetEdge(i);
        if (!edge->GetSet() || edge->GetSet()->IsEmptySet()) return;
        anyFlags = anyFlags || (edge->GetProviderSuppressFlags() & 3u) != 0;
    }
    if (!anyFlags) return;

    for (;;) {
        bool needed = false;
        for (uint32_t i = 0; i < n && !needed; ++i) needed = GetEdge(i)->NeedsZeroCheck(requested[i]);
        if (!needed) return;

        std::vector<std::unique_ptr<OVRASuppressEdge>> owned;
        std::vector<OVRASuppressEdge*> edges;
        BRN_GUARDED(owned.reserve(n));
        BRN_GUARDED(edges.reserve(n));
        for (uint32_t i = 0; i < n; ++i) {
            owned.push_back(BRN_GUARDED(std::make_unique<OVRASuppressEdge>(
                this, i, requested[i], GetEdge(i)->GetProviderSuppressFlags())));
            edges.push_back(owned.back().get());
        }

        // The sub-cubes with an empty chunk are left out before the rest are ordered.
        std::vector<uint32_t> specs;
        EnumerateCubeSpecs(static_cast<int>(n) - 1, 0, specs);
        std::erase_if(specs, [&](uint32_t spec) {
            for (uint32_t k = 0; k < n; ++k) {
                OVRASuppressEdge& edge = *edges[n - 1 - k];
                edge.SetCurrentChunkType((spec >> (2 * k)) & 3u);
                if (edge.GetCurrentChunkSize() == 0) return true;
            }
            return false;
        });
        std::sort(specs.begin(), specs.end(), FlagWordBefore);

        for (uint32_t spec : specs)
            if (SuppressSubCube(SUBCUBE_SIMPLE, spec, edges) != 0) break;
        for (uint32_t spec : specs)
            if (SuppressSubCube(SUBCUBE_COMPLEX, spec, edges) != 0) break;

        for (OVRASuppressEdge* suppressEdge : edges) {
            OVRAQueryEdge* edge = GetEdge(suppressEdge->GetEdge());
            if (suppressEdge->GetMidSize() == 0)
                edge->SetZeroCheckMark(suppressEdge->GetMark());
            else
                edge->ApplyZeroCheckResult(suppressEdge->GetMark(), suppressEdge->GetResultFlags());
        }
    }
}

uint32_t OVRAQuery::SuppressSubCube(uint32_t mode, uint32_t spec, const std::vector<OVRASuppressEdge*>& edges) {
    std::vector<OVRASuppressEdge*> list;
    BRN_GUARDED(list.reserve(edges.size()));
    bool empty = false;
    for (size_t k = 0; k < edges.size(); ++k) {
        OVRASuppressEdge* edge = edges[edges.size() - 1 - k];
        edge->SetCurrentChunkType((spec >> (2 * k)) & 3u);
        empty = empty || edge->GetCurrentChunkSize() == 0;
        list.push_back(edge);
    }
    std::sort(list.begin(), list.end(), CompareSuppressEdges);
    if (empty || list.empty() || list.front()->GetCurrentChunkType() != CHUNK_M || Unresolved(list.front()) == 0)
        return 0;
    if (mode == SUBCUBE_SIMPLE) {
        const OVRATimer::Scope timed(this, OVRATimer::PROVIDER_SUPPRESS);
        return static_cast<uint32_t>(ProviderSubCubeSuppress(list));
    }
    const OVRATimer::Scope timed(this, OVRATimer::GENERIC_SUPPRESS);
    return static_cast<uint32_t>(SuppressSubCubeGeneric(SUBCUBE_COMPLEX, list));
}

int OVRAQuery::ProviderSubCubeSuppress(std::vector<OVRASuppressEdge*>& edges) {
    return SuppressSubCubeGeneric(SUBCUBE_SIMPLE, edges);
}

int OVRAQuery::SuppressSubCubeGeneric(uint32_t mode, const std::vector<OVRASuppressEdge*>& edges) {
    if (HasCache())
        for (OVRASuppressEdge* edge : edges)
            SetEdgeWindowCache(edge->GetEdge(), edge->GetCurrentChunkStart(), edge->GetCurrentChunkSize());
    SetMode(mode);
    if (edges.empty() || edges.front()->GetCurrentChunkType() != CHUNK_M) return 0;

    OVRASuppressEdge& first = *edges.front();
    if (mode == SUBCUBE_COMPLEX && !CalculatedRowsFrom(edges, 0)) return 0;
    const uint32_t d = first.GetSet()->GetTupleSize();
    for (first.First(); first.IsValid(); first.Next()) {
        const int need = first.IsResult() ? 0 : 1;
        const OVRADomainStackGuard pushed(*this);
        first.PushQueryDomain(this);
        if (DomainStackHasTag(d)) {
            first.SetResult();  // a row with a tagged member stays without evaluation
            continue;
        }
        SuppressWalk(edges, 1, first.GetMode(), need);
    }
    return 0;
}

uint32_t OVRAQuery::SuppressWalk(const std::vector<OVRASuppressEdge*>& edges, uint32_t level, int calc, int need) {
    // The complex pass evaluates only cells with a calculated row on their path: without
    // one so far or further down, nothing below is its own.
    if (need && !calc && GetMode() == SUBCUBE_COMPLEX && !CalculatedRowsFrom(edges, level)) return 0;
    if (level < edges.size()) {
        OVRASuppressEdge& edge = *edges[level];
        const bool window = edge.GetCurrentChunkType() == CHUNK_M;
        if (!need && !window) return 1;
        const uint32_t d = edge.GetSet()->GetTupleSize();
        uint32_t r = 1;
        for (edge.First(); edge.IsValid(); edge.Next()) {
            r = 0;
            const int rowNeed = need || (window && !edge.IsResult()) ? 1 : 0;
            {
                const OVRADomainStackGuard pushed(*this);
                edge.PushQueryDomain(this);
                if (DomainStackHasTag(d)) {
                    if (window) edge.SetResult();
                } else {
                    r = SuppressWalk(edges, level + 1, calc || edge.GetMode() ? 1 : 0, rowNeed);
                }
            }
            if (r == 1) {
                need = 0;
                if (!window) return 1;
            }
        }
        return r;
    }
    if (!need) return 1;
    if (GetMode() == SUBCUBE_COMPLEX && !calc) return 0;
    const BRNSmartPointer<OVRAResult> value = Query(ShortCut());
    uint32_t r = 1;
    for (OVRASuppressEdge* edge : edges) r &= static_cast<uint32_t>(edge->Suppress(value));
    return r;
}
