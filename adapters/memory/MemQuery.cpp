// The in-memory query: stored cell values for the toolkit's evaluation, and the blocks of
// cells an announcement asks to be computed at once.
#include "memory/MemQuery.h"

#include <algorithm>
#include <cstdint>

#include "core/BRNThrowable.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemFacts.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

MemQuery::MemQuery(MemConnection* connection) : OVRAQuery(connection) {}

MemQuery::~MemQuery() = default;

BRNSmartPointer<OVRAResult> MemQuery::ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) {
    const std::vector<BRNSmartPointer<OVRAMember>>& domain = WithQueryContext(cellDomain);
    MemCube* cube = Cube();
    if (m_block) {
        std::vector<OVRAMember*> key;
        cube->CellKey(domain, key);
        bool stored = false;
        double value = 0;
        if (m_block->Find(key, stored, value))
            return stored ? cube->CellNumber(value, key) : Connection()->NullResult();
    }
    return cube->CellValue(domain);
}

const std::vector<BRNSmartPointer<OVRAMember>>& MemQuery::WithQueryContext(
    const std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) {
    if (m_queryContext.empty()) return cellDomain;
    // The dimension line stands for the dimensions the cell leaves out: a slicer member
    // names the cells of the whole result. A handful of dimensions each, so the scan is short.
    m_cellAndContext = cellDomain;
    for (const BRNSmartPointer<OVRAMember>& context : m_queryContext) {
        const BRNSmartPointer<OVRADimension> dimension = context->Dimension();
        const bool given = std::any_of(cellDomain.begin(), cellDomain.end(), [&](const BRNSmartPointer<OVRAMember>& m) {
            return m->Dimension().get() == dimension.get();
        });
        if (!given) m_cellAndContext.push_back(context);
    }
    return m_cellAndContext;
}

namespace {
//! An announced block is computed in one pass over the facts once it has at least one cell
//! per this many facts; a smaller one costs less answered cell by cell, each cell walking
//! the facts of its rarest member.
constexpr uint64_t kFactsPerBlockCell = 1024;
}  // namespace

int MemQuery::HasCache() {
    auto* cube = dynamic_cast<MemCube*>(GetCube() ? GetCube() : Connection()->GetDefaultCube());
    return cube && cube->Facts() ? 1 : 0;
}

void MemQuery::SetCache(uint32_t depth, std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                        std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                        std::vector<BRNSmartPointer<OVRAMember>>& extra) {
    MemCube* cube = Cube();
    const MemFacts* facts = cube->Facts();
    std::vector<MemBlockPart> parts;
    if (!facts || !BlockParts(*cube, sets, starts, sizes, dimLine, parts)) {
        m_block.reset();
        m_blockParts.clear();
        // Stored cells gain nothing from a block: the toolkit's default hands on the cursors.
        if (!facts) OVRAQuery::SetCache(depth, sets, starts, sizes, dimLine, extra);
        return;
    }
    // The suppression's checks announce the same block row after row: it is computed once.
    if (m_block && parts == m_blockParts) return;
    const std::vector<BRNSmartPointer<OVRADimension>>& dimensions = cube->GetDimensionList();
    unsigned measureDimension = static_cast<unsigned>(dimensions.size());
    for (size_t index = 0; index < dimensions.size(); ++index)
        if (dimensions[index]->IsMeasure()) measureDimension = static_cast<unsigned>(index);
    // A block costs one pass over all the facts; a small one (the suppression's checks
    // announce blocks down to single cells) is cheaper answered cell by cell.
    const uint64_t worthwhile = facts->Size() / kFactsPerBlockCell;
    uint64_t cells = 1;
    for (const MemBlockPart& part : parts) cells = std::min<uint64_t>(cells * part.tuples.size(), worthwhile + 1);
    if (cells < worthwhile) {
        m_block.reset();
        m_blockParts.clear();
        return;
    }
    auto block = std::make_unique<MemBlock>(parts, measureDimension);
    facts->Compute(*block);
    m_block = std::move(block);
    m_blockParts = std::move(parts);
}

bool MemQuery::BlockParts(MemCube& cube, std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                          std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                          std::vector<MemBlockPart>& parts) {
    std::vector<BRNSmartPointer<OVRADimension>>& dimensions = cube.GetDimensionList();
    std::vector<uint8_t> covered(dimensions.size(), 0);
    // A block that names a dimension twice, or one of another cube, is not computed.
    const auto cover = [&](const BRNSmartPointer<OVRADimension>& dimension, MemBlockPart& part) {
        const unsigned index = dimension->GetIndex();
        if (index >= covered.size() || covered[index] || dimensions[index].get() != dimension.get()) return false;
        covered[index] = 1;
        BRN_GUARDED(part.dimensions.push_back(index));
        return true;
    };
    for (size_t i = 0; i < sets.size(); ++i) {
        MemBlockPart part;
        for (const BRNSmartPointer<OVRADimension>& dimension : sets[i]->GetDimensionList())
            if (!cover(dimension, part)) return false;
        const uint32_t width = sets[i]->GetTupleSize();
        std::vector<BRNSmartPointer<OVRAMember>> members(width);
        const uint32_t end = std::min(sets[i]->GetRowCount(), starts[i] + sizes[i]);
        for (uint32_t row = starts[i]; row < end; ++row) {
            sets[i]->Goto(row)->Tuple(members.data());
            MemTuple tuple;
            for (const BRNSmartPointer<OVRAMember>& member : members) BRN_GUARDED(tuple.push_back(member.get()));
            BRN_GUARDED(part.tuples.push_back(std::move(tuple)));
        }
        BRN_GUARDED(parts.push_back(std::move(part)));
    }
    const auto single = [&](const BRNSmartPointer<OVRAMember>& member) {
        MemBlockPart part;
        if (!cover(member->Dimension(), part)) return false;
        BRN_GUARDED(part.tuples.push_back(MemTuple{member.get()}));
        BRN_GUARDED(parts.push_back(std::move(part)));
        return true;
    };
    for (const BRNSmartPointer<OVRAMember>& member : dimLine)
        if (!single(member)) return false;
    for (size_t index = 0; index < dimensions.size(); ++index)
        if (!covered[index] && !single(dimensions[index]->DefaultMember())) return false;
    return true;
}

void MemQuery::ProviderSetQueryContext(std::vector<BRNSmartPointer<OVRAMember>>& dimLine) {
    m_queryContext = dimLine;
}

MemCube* MemQuery::Cube() {
    OVRACube* own = GetCube() ? GetCube() : Connection()->GetDefaultCube();
    auto* cube = dynamic_cast<MemCube*>(own);
    if (!cube) OVRA_INTERNAL_ERROR("MemQuery::Cube: the query has no in-memory cube");
    return cube;
}
