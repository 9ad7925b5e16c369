// What the query does for result delivery: announcing a window's block of cells to an
// adapter with a cell cache, and the dimension line that completes such a block.
#include <utility>

#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "query/OVRATimer.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

// Announces a window of cells to a cell cache, the window being one set, start row and size per
// edge plus the members that fix the dimensions the sets leave open. The overloads form a chain:
// the first gathers those members and starts the timer, the second turns each start row into a
// cursor, and the one taking cursors raises the internal error here. The cursors keep the order of
// the sets, so entry i of the cursors and of the sizes describe the same edge.
void OVRAQuery::SetCache(std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                         std::vector<uint32_t>& sizes) {
    std::vector<BRNSmartPointer<OVRAMember>> dimLine;
    GetCacheDimLine(sets, dimLine);
    std::vector<BRNSmartPointer<OVRAMember>> extra;
    // Started after the dimension line is built, so the measured time covers positioning the
    // cursors and the announcement itself.
    const OVRATimer::Scope timed(this, OVRATimer::SET_CACHE);
    SetCache(0, sets, starts, sizes, dimLine, extra);
}

void OVRAQuery::SetCache(uint32_t depth, std::vector<BRNSmartPointer<OVRASet>>& sets, std::vector<uint32_t>& starts,
                         std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>& dimLine,
                         std::vector<BRNSmartPointer<OVRAMember>>& extra) {
    std::vector<BRNSmartPointer<OVRATupleRef>> cursors;
    for (size_t i = 0; i < sets.size(); ++i) {
        // One empty set leaves the block without cells, so nothing at all is announced.
        if (sets[i]->IsEmptySet()) return;
        BRNSmartPointer<OVRATupleRef> cursor = sets[i]->Goto(starts[i]);
        if (!cursor || !cursor->IsValid()) OVRA_INTERNAL_ERROR("OVRAQuery::SetCache");
        BRN_GUARDED(cursors.push_back(std::move(cursor)));
    }
    SetCache(depth, cursors, sizes, dimLine, extra);
}

void OVRAQuery::SetCache(uint32_t, std::vector<BRNSmartPointer<OVRATupleRef>>&, std::vector<uint32_t>&,
                         std::vector<BRNSmartPointer<OVRAMember>>&, std::vector<BRNSmartPointer<OVRAMember>>&) {
    OVRA_INTERNAL_ERROR("OVRAQuery::SetCache");
}

void OVRAQuery::GetCacheDimLine(std::vector<BRNSmartPointer<OVRASet>>& sets,
                                std::vector<BRNSmartPointer<OVRAMember>>& dimLine) {
    std::vector<BRNSmartPointer<OVRADimension>> covered;
    for (const BRNSmartPointer<OVRASet>& set : sets)
        for (const BRNSmartPointer<OVRADimension>& dimension : set->GetDimensionList())
            BRN_GUARDED(covered.push_back(dimension));
    // Members the caller already put in the line are not compared: with two on entry, only entries
    // from index 2 on can suppress a later member.
    const size_t first = dimLine.size();
    const auto visit = [&](const BRNSmartPointer<OVRAMember>& member) {
        const BRNSmartPointer<OVRADimension> dimension = member->Dimension();
        for (const BRNSmartPointer<OVRADimension>& known : covered)
            if (dimension->IsEqual(known)) return;
        for (size_t i = first; i < dimLine.size(); ++i)
            if (dimension->IsEqual(dimLine[i]->Dimension())) return;
        BRN_GUARDED(dimLine.push_back(member));
    };
    // The first member visited for a dimension wins, so the stack is read from its last entry down
    // and m_dimLine only fills dimensions that neither the sets nor the stack cover.
    for (size_t i = m_domainStack.size(); i-- > 0;) visit(m_domainStack[i]);
    for (const BRNSmartPointer<OVRAMember>& member : m_dimLine) visit(member);
}
