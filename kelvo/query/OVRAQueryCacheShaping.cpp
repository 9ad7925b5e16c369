// How a set becomes cache entries, so that the block later announced covers the cells
// evaluation really asks for: a crossjoin is split into its unfiltered factors, the tuple
// of default members goes in front where cells of the defaults will be read, and a
// one-dimensional set holding a calculated member is widened by the stored members the
// request names on that dimension. Also the merge of a member's listed descendants into the
// set a generate walks, so that entries pushed later include them.
#include <vector>

#include "core/BRNThrowable.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryCacheData.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace {

//! The union of `sets` in order, keeping repeated tuples.
BRNSmartPointer<OVRASet> UnionAll(std::vector<BRNSmartPointer<OVRASet>>& sets) {
    return OVRASet::CreateUnionSet(sets, 1);
}

//! The member of a one-dimensional set at `row`.
BRNSmartPointer<OVRAMember> MemberAt(const BRNSmartPointer<OVRASet>& set, uint32_t row) {
    BRNSmartPointer<OVRAMember> member;
    set->Goto(row)->Tuple(&member);
    return member;
}

//! 1 when `member` is a valid stored member.
bool IsStored(const BRNSmartPointer<OVRAMember>& member) { return member->IsValid() && !member->IsCalculated(); }

}  // namespace

void OVRAQueryCacheData::OptimizeCachedSet(const BRNSmartPointer<OVRASet>& set,
                                           std::vector<BRNSmartPointer<OVRASet>>& out) {
    if (set->IsEmptySet()) {
        BRN_GUARDED(out.push_back(set));
        return;
    }
    // The filter's bit set is dropped: the factors stand unfiltered, as the block may hold
    // more cells than the filtered set reads.
    BRNSmartPointer<OVRAFlags> filter;
    std::vector<BRNSmartPointer<OVRASet>> parts;
    set->Decompose(filter, parts);
    for (const BRNSmartPointer<OVRASet>& part : parts) {
        BRNSmartPointer<OVRASet> shaped = AddDefaultMemberToSet(part);
        if (shaped->GetTupleSize() != 1) {
            BRN_GUARDED(out.push_back(std::move(shaped)));
            continue;
        }
        const uint32_t rows = shaped->GetRowCount();
        BRNSmartPointer<OVRAFlags> calculated = OVRAFlags::CreateFlags(rows);
        shaped->FindCalculatedTuples(0, rows, calculated);
        std::vector<BRNSmartPointer<OVRAMember>> named;
        for (uint32_t row = 0; calculated->Count() > 0 && calculated->Next(row); ++row) {
            if (MemberAt(shaped, row)->GetTag() != 0) continue;
            const BRNSmartPointer<OVRADimension> dimension = shaped->GetDimId(0);
            for (const BRNSmartPointer<OVRAMember>& member : m_query->GetExplicitMemberCache())
                if (member->Dimension()->IsEqual(dimension) && IsStored(member)) BRN_GUARDED(named.push_back(member));
            break;
        }
        if (named.empty()) {
            BRN_GUARDED(out.push_back(std::move(shaped)));
            continue;
        }
        std::vector<BRNSmartPointer<OVRASet>> sets{BRNSmartPointer<OVRASet>(BRN_GUARDED(new OVRASet(m_query, named, 0))),
                                                   shaped};
        BRN_GUARDED(out.push_back(UnionAll(sets)));
    }
}

BRNSmartPointer<OVRASet> OVRAQueryCacheData::AddDefaultMemberToSet(const BRNSmartPointer<OVRASet>& set) {
    if (NonDefaultHierarchySet(set) || set->GetRowCount() == 1) return set;
    const std::vector<BRNSmartPointer<OVRADimension>> dimensions = set->GetDimensionList();
    std::vector<BRNSmartPointer<OVRAMember>> defaults;
    size_t measurePosition = dimensions.size();
    for (size_t i = 0; i < dimensions.size(); ++i) {
        if (dimensions[i]->IsMeasure())
            measurePosition = i;
        else if (!m_query->IsDimensionReferenced(dimensions[i]))
            return set;
        BRN_GUARDED(defaults.push_back(dimensions[i]->DefaultMember()));
    }
    std::vector<BRNSmartPointer<OVRASet>> sets;
    if (measurePosition == dimensions.size()) {
        BRN_GUARDED(sets.push_back(BRNSmartPointer<OVRASet>(BRN_GUARDED(new OVRASet(m_query, defaults, 1)))));
    } else {
        // One tuple of defaults per stored measure the request names.
        for (const BRNSmartPointer<OVRAMember>& member : m_query->GetExplicitMemberCache()) {
            if (!member->Dimension()->IsMeasure() || !IsStored(member)) continue;
            defaults[measurePosition] = member;
            BRN_GUARDED(sets.push_back(BRNSmartPointer<OVRASet>(BRN_GUARDED(new OVRASet(m_query, defaults, 1)))));
        }
        if (sets.empty() || set->GetTupleSize() < 2) return set;
    }
    BRN_GUARDED(sets.push_back(set));
    return UnionAll(sets);
}

int OVRAQueryCacheData::NonDefaultHierarchySet(const BRNSmartPointer<OVRASet>& set) {
    if (set->IsEmptySet()) return 0;
    std::vector<BRNSmartPointer<OVRAMember>> tuple(set->GetTupleSize());
    set->Goto(0)->Tuple(tuple.data());
    for (const BRNSmartPointer<OVRAMember>& member : tuple)
        if (!member->Hierarchy()->IsDefaultHierarchy()) return 1;
    return 0;
}

void OVRAQueryCacheData::MergeDescendantsToCache(BRNSmartPointer<OVRAMember> member,
                                                 std::vector<BRNSmartPointer<OVRAMember>>& descendants) {
    if (descendants.empty() || m_setStack.empty()) return;
    BRNSmartPointer<OVRASet>& top = m_setStack.back();
    if (top->IsEmptySet() || top->GetTupleSize() != 1 || top->GetDimensionList().size() != 1 ||
        !top->GetDimId(0)->IsEqual(member->Dimension()))
        return;
    BRNSmartPointer<OVRASet> listed(BRN_GUARDED(new OVRASet(m_query, descendants, 0)));
    // Repeated listings within one generate would otherwise grow the set without bound.
    if (top->IsSubset(listed)) return;

    std::vector<BRNSmartPointer<OVRAMember>> alone{member};
    BRNSmartPointer<OVRASet> single(BRN_GUARDED(new OVRASet(m_query, alone, 0)));
    if (!top->IsSubset(single)) {
        // Outside the walked set, the descendants join only when all of them lie under its
        // stored members.
        for (const BRNSmartPointer<OVRAMember>& descendant : descendants)
            if (!IsStored(descendant)) return;
        std::vector<uint8_t> matched(descendants.size(), 0);
        size_t left = descendants.size();
        const uint32_t rows = top->GetRowCount();
        for (uint32_t row = 0; row < rows && left > 0; ++row) {
            const BRNSmartPointer<OVRAMember> walked = MemberAt(top, row);
            if (!IsStored(walked)) continue;
            for (size_t i = 0; i < descendants.size(); ++i)
                if (!matched[i] && walked->IsAncestorOrSelf(descendants[i].get(), 1)) {
                    matched[i] = 1;
                    --left;
                }
        }
        if (left > 0) return;
    }
    std::vector<BRNSmartPointer<OVRASet>> sets{top, listed};
    top = UnionAll(sets);
}
