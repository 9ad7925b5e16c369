// The in-memory adapter's own suppression: the sub-cube walk and the zero check over the
// stored cells. Instead of evaluating every cell of a sub-cube, each set's window rows are
// mapped from their tuples, and each stored cell is looked up there: a cell whose members
// lie in every window (and on the context's member of every other dimension) keeps its
// rows. A cell nothing is stored in is empty, so only the stored cells need visiting.
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/OVRADimension.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemQuery.h"
#include "tuples/OVRATupleRef.h"

namespace {

using MemberKey = std::vector<OVRAMember*>;

struct MemberKeyHash {
    size_t operator()(const MemberKey& key) const noexcept {
        size_t hash = key.size();
        for (const OVRAMember* member : key) hash = hash * 1000003u ^ std::hash<const OVRAMember*>{}(member);
        return hash;
    }
};

//! The rows [start, start + count) of a set by their tuples, and the cube dimension of each
//! tuple position.
class RowMap {
public:
    RowMap(const BRNSmartPointer<OVRASet>& set, uint32_t start, uint32_t count) {
        for (const BRNSmartPointer<OVRADimension>& dimension : set->GetDimensionList())
            m_dimensions.push_back(dimension->GetIndex());
        std::vector<BRNSmartPointer<OVRAMember>> tuple(m_dimensions.size());
        MemberKey key(m_dimensions.size());
        m_rows.reserve(count);
        BRNSmartPointer<OVRATupleRef> cursor = set->Goto(start);
        for (uint32_t i = 0; i < count && cursor->IsValid(); ++i, ++*cursor) {
            cursor->Tuple(tuple.data());
            for (size_t k = 0; k < tuple.size(); ++k) key[k] = tuple[k].get();
            m_rows.emplace(key, i);
        }
        m_key.resize(m_dimensions.size());
    }
    //! The cube dimensions the set covers.
    const std::vector<unsigned>& Dimensions() const { return m_dimensions; }
    //! The window row of the cell `cell` (one member per cube dimension); false when none.
    bool Find(const MemberKey& cell, uint32_t& row) {
        for (size_t k = 0; k < m_dimensions.size(); ++k) m_key[k] = cell[m_dimensions[k]];
        const auto found = m_rows.find(m_key);
        if (found == m_rows.end()) return false;
        row = found->second;
        return true;
    }

private:
    std::vector<unsigned> m_dimensions;
    std::unordered_map<MemberKey, uint32_t, MemberKeyHash> m_rows;
    MemberKey m_key;
};

//! Per cube dimension that no map covers, the member the cell must stand on: the first of
//! `context` on that dimension, else the dimension's default; null for covered dimensions.
MemberKey FixedMembers(MemCube& cube, const std::vector<RowMap>& maps,
                       const std::vector<BRNSmartPointer<OVRAMember>>& context) {
    std::vector<BRNSmartPointer<OVRADimension>>& dimensions = cube.GetDimensionList();
    MemberKey fixed(dimensions.size(), nullptr);
    std::vector<bool> covered(dimensions.size(), false);
    for (const RowMap& map : maps)
        for (unsigned d : map.Dimensions()) covered[d] = true;
    for (size_t d = 0; d < dimensions.size(); ++d) {
        if (covered[d]) continue;
        for (const BRNSmartPointer<OVRAMember>& member : context)
            if (member->Dimension()->GetIndex() == d) {
                fixed[d] = member.get();
                break;
            }
        if (!fixed[d]) fixed[d] = dimensions[d]->DefaultMember().get();
    }
    return fixed;
}

//! Calls `hit`(rows, value) with the window row of every map for each stored cell that lies
//! in all of them and on the fixed members.
template <class Hit>
void ForEachCellIn(MemCube& cube, std::vector<RowMap>& maps, const MemberKey& fixed, Hit&& hit) {
    std::vector<uint32_t> rows(maps.size());
    cube.ForEachStoredCell([&](const MemberKey& cell, const MemValue& value) {
        for (size_t d = 0; d < fixed.size(); ++d)
            if (fixed[d] && cell[d] != fixed[d]) return;
        for (size_t m = 0; m < maps.size(); ++m)
            if (!maps[m].Find(cell, rows[m])) return;
        hit(rows, value);
    });
}

//! 1 when the current row of `edge` holds a member with a tag.
int TaggedRow(OVRAQuery& query, OVRASuppressEdge& edge) {
    edge.PushQueryDomain(&query);
    const uint32_t d = edge.GetSet()->GetTupleSize();
    const int tagged = query.DomainStackHasTag(d);
    query.PopQueryDomains(d);
    return tagged;
}

}  // namespace

int MemQuery::HasZeroCheck() { return m_suppressionHooks && !Cube()->Facts() ? 1 : 0; }

int MemQuery::HasSingleZeroCheck() { return HasZeroCheck(); }

void MemQuery::ZeroCheck(int zeros, int nulls, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                         std::vector<OVRAZeroCheckParameters*>& parameters) {
    std::vector<RowMap> maps;
    std::vector<OVRAZeroCheckParameters*> records;
    for (OVRAZeroCheckParameters* record : parameters) {
        if (!record->m_set) continue;  // nothing to cross with
        if (record->m_count == 0) return;  // an empty crossing has no cell
        maps.emplace_back(record->m_set, record->m_start, record->m_count);
        records.push_back(record);
    }
    MemCube& cube = *Cube();
    const MemberKey fixed = FixedMembers(cube, maps, dimLine);
    // Per record, the stored zeros of each row: where nulls are values, a row keeps unless
    // every cell it crosses outside the calculated rows is a stored zero.
    std::vector<std::vector<uint32_t>> zeroCounts(records.size());
    if (!nulls)
        for (size_t m = 0; m < records.size(); ++m) zeroCounts[m].assign(records[m]->m_count, 0);
    ForEachCellIn(cube, maps, fixed, [&](const std::vector<uint32_t>& rows, const MemValue& value) {
        const bool zero = zeros && value.IsZero();
        for (size_t m = 0; m < records.size(); ++m) {
            if (!records[m]->m_result) continue;
            if (!zero) records[m]->m_result->Set(rows[m]);
            else if (!nulls) ++zeroCounts[m][rows[m]];
        }
    });
    if (nulls) return;
    for (size_t m = 0; m < records.size(); ++m) {
        OVRAZeroCheckParameters& record = *records[m];
        if (!record.m_result) continue;
        uint64_t crossed = 1;
        for (size_t k = 0; k < records.size(); ++k)
            if (k != m) crossed *= records[k]->m_count - (records[k]->m_calculated ? records[k]->m_calculated->Count() : 0);
        for (uint32_t i = 0; i < record.m_count; ++i)
            if (zeroCounts[m][i] < crossed && !(record.m_calculated && record.m_calculated->Value(i)))
                record.m_result->Set(i);  // a calculated row is the toolkit's
    }
}

int MemQuery::ProviderSubCubeSuppress(std::vector<OVRASuppressEdge*>& edges) {
    if (!HasZeroCheck()) return OVRAQuery::ProviderSubCubeSuppress(edges);
    std::vector<BRNSmartPointer<OVRASet>> sets;
    std::vector<RowMap> maps;
    for (OVRASuppressEdge* edge : edges) {
        sets.push_back(edge->GetSet());
        maps.emplace_back(edge->GetSet(), edge->GetCurrentChunkStart(), edge->GetCurrentChunkSize());
    }
    std::vector<BRNSmartPointer<OVRAMember>> context;
    GetCacheDimLine(sets, context);
    MemCube& cube = *Cube();
    const MemberKey fixed = FixedMembers(cube, maps, context);

    // The stored cells of the sub-cube, by window row of each edge on its window.
    std::vector<std::vector<std::pair<uint32_t, const MemValue*>>> hits(edges.size());
    ForEachCellIn(cube, maps, fixed, [&](const std::vector<uint32_t>& rows, const MemValue& value) {
        for (size_t e = 0; e < edges.size(); ++e)
            if (edges[e]->GetCurrentChunkType() == CHUNK_M) hits[e].emplace_back(rows[e], &value);
    });
    for (size_t e = 0; e < edges.size(); ++e) {
        OVRASuppressEdge& edge = *edges[e];
        if (edge.GetCurrentChunkType() != CHUNK_M) continue;
        // Where nulls are values, a row keeps unless each cell it crosses on rows that are
        // not calculated is a stored zero.
        const bool nullsKeep = edge.GetSuppressionType() == SUPPRESS_ZEROS;
        uint64_t crossed = 1;
        for (size_t f = 0; f < edges.size(); ++f) {
            if (f == e) continue;
            const BRNSmartPointer<OVRAFlags> calculated = edges[f]->GetCalcMap(edges[f]->GetCurrentChunkType());
            crossed *= edges[f]->GetCurrentChunkSize() - (calculated ? calculated->Count() : 0);
        }
        std::sort(hits[e].begin(), hits[e].end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        auto hit = hits[e].begin();
        for (edge.First(); edge.IsValid(); edge.Next()) {
            const uint32_t row = edge.GetCurrentIndex();
            while (hit != hits[e].end() && hit->first < row) ++hit;
            if (edge.GetMode()) continue;  // a calculated row is the toolkit's
            if (TaggedRow(*this, edge)) {
                edge.SetResult();  // a tagged member keeps its row, as the toolkit's walk does
                continue;
            }
            uint64_t zerosSeen = 0;
            for (; hit != hits[e].end() && hit->first == row; ++hit) {
                if (hit->second->IsZero()) ++zerosSeen;
                if (!edge.IsResult()) edge.Suppress(hit->second->MakeResult(Connection()));
            }
            if (nullsKeep && zerosSeen < crossed && !edge.IsResult()) edge.SetResult();
        }
    }
    return 0;
}
