// The edge iterator's ancestor stacks: the choice of a kept stack that holds a row, the
// stack of a row entered by a forward step, the rebuilding of a stack from the position
// cache or the cube, the position cache itself, and the ancestor names the host asks for.
//
// A stack changes in place only while it is the front stack; when more than its top row
// must go, the walk goes on with a copy of its kept part at the front and the stack stays
// as it was, for a later visit of its rows. Stacks are rebuilt from the cube only when
// neither a kept stack nor the position cache holds the row.
#include <limits>
#include <memory>
#include <utility>

#include "core/BRNThrowable.h"
#include "delivery/OVRAEdgeIterator.h"
#include "delivery/OVRAPartialDataset.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMember.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRATupleRef.h"

OVRAEdgeItemList& OVRAEdgeIterator::TopEdgeItem() {
    if (m_stacks.Count() == 0) OVRA_INTERNAL_ERROR("OVRAEdgeIterator::TopEdgeItem");
    return *m_stacks.Front()->item;
}

OVRAEdgeItemList* OVRAEdgeIterator::NewEdgeItemList(OVRAEdgeItemList::Entries entries) {
    return m_stacks.InsertFront(
        std::unique_ptr<OVRAEdgeItemList>(BRN_GUARDED(new OVRAEdgeItemList(m_queryEdge, std::move(entries)))));
}

OVRAEdgeItemList* OVRAEdgeIterator::BestEdgeItemList(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal) {
    using Node = OVRACircularList<OVRAEdgeItemList>::Node;
    Node* best = nullptr;
    size_t fewestAbove = std::numeric_limits<size_t>::max();
    // From the least recently used on, so that it wins a tie.
    for (Node* node = m_stacks.Back(); node != m_stacks.End(); node = node->prev) {
        const size_t depth = node->item->MatchDepth(member, ordinal);
        if (depth == 0) continue;
        const size_t above = node->item->Size() - depth;
        if (above < fewestAbove) {
            best = node;
            fewestAbove = above;
        }
    }
    if (best) m_stacks.MoveToFront(best);
    m_stacks.Validate();
    return best ? best->item : nullptr;
}

bool OVRAEdgeIterator::FindEdgeItem(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal) {
    OVRAEdgeItemList* best = BestEdgeItemList(member, ordinal);
    if (!best) return false;
    const size_t depth = best->MatchDepth(member, ordinal);
    if (depth == 0) OVRA_INTERNAL_ERROR("OVRAEdgeIterator::FindEdgeItem");
    const size_t size = best->Size();
    if (depth + 1 == size)
        best->Pop();
    else if (depth < size)
        m_stacks.InsertFront(best->Copy(depth));
    return true;
}

void OVRAEdgeIterator::NextEdgeItem(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal) {
    if (FindEdgeItem(member, ordinal)) return;
    OVRAEdgeItemList* stack = &TopEdgeItem();
    const size_t keep = stack->KeepDepth(member);
    if (keep < stack->Size()) stack = m_stacks.InsertFront(stack->Copy(keep));
    stack->Push(member, ordinal);
}

void OVRAEdgeIterator::Reload(const BRNSmartPointer<OVRATupleRef>& cursor, const BRNSmartPointer<OVRAMember>& member,
                              uint32_t dimension) {
    const uint32_t ordinal = cursor->Ordinal();
    if (FindEdgeItem(member, ordinal)) return;
    OVRAEdgeItemList* stack = nullptr;
    if (const auto cached = m_positionCache.find(CacheKey(ordinal, dimension)); cached != m_positionCache.end()) {
        stack = NewEdgeItemList(cached->second);
    } else {
        std::vector<BRNSmartPointer<OVRAMember>> tuple(m_tupleSize);
        cursor->Tuple(tuple.data());
        // Built aside, so that a failed search leaves the stack list as it was.
        OVRAEdgeItemList::Entries entries;
        for (uint32_t p = 0; p <= dimension; ++p)
            for (const std::unique_ptr<OVRAMemberOrdinal>& pair :
                 OVRAPartialDataset::CollectAncestors(*cursor, tuple.data(), p, 0)) {
                BRNSmartPointer<OVRAEdgeItem> item =
                    BRN_GUARDED(new OVRAEdgeItem(m_queryEdge, pair->GetMember(), pair->GetOrdinal()));
                BRN_GUARDED(entries.push_back(std::move(item)));
            }
        stack = NewEdgeItemList(std::move(entries));
    }
    // The row itself is shown by this tuple, whatever row showed its member first.
    if (const OVRAEdgeItem* top = stack->Top(0); top && top->GetMember()->IsEqual(member)) stack->Pop();
    stack->Push(member, ordinal);
}

// --- the position cache ----------------------------------------------------------------------------------

void OVRAEdgeIterator::CachePosition() {
    MakeCurrent();
    if (m_stacks.Count() == 0) OVRA_INTERNAL_ERROR("OVRAEdgeIterator::CachePosition");
    const uint64_t key = CacheKey(OrdinalOf(m_position), m_dimension);
    if (m_positionCache.count(key)) return;
    BRN_GUARDED(m_positionCache.emplace(key, m_stacks.Front()->item->GetEntries()));
}

void OVRAEdgeIterator::UncachePosition(const VKOrdinal& ordinal) {
    MakeCurrent();
    if (!IsRowset(ordinal.rowsetId) || ordinal.ordinal <= 0) return;
    const uint32_t dimension = m_queryEdge->GetDimIndex(static_cast<uint32_t>(ordinal.rowsetId));
    m_positionCache.erase(CacheKey(static_cast<uint32_t>(ordinal.ordinal - 1), dimension));
}

// --- ancestor names ------------------------------------------------------------------------------------

void OVRAEdgeIterator::FitAncestorCache() {
    if (m_ancestorCacheSet && m_ancestorDimension == m_dimension) {
        if (m_ancestorPosition == m_position) return;
        // A sibling in the next tuple shares the ancestors collected for the one before.
        if (m_ancestorPosition + 1 == m_position && !m_ancestorCache.empty()) {
            const BRNSmartPointer<OVRAMember> parent = m_current[m_dimension]->Parent();
            if (parent && m_ancestorCache.back()->GetMember()->IsEqual(parent)) {
                m_ancestorPosition = m_position;
                return;
            }
        }
    }
    m_ancestorCacheSet = false;
    m_ancestorCache.clear();
    const BRNSmartPointer<OVRATupleRef> cursor =
        m_partial->FetchTuple("OVRAEdgeIterator::GetAncestorUniqueName", m_edgeIndex, m_position);
    m_ancestorCache = OVRAPartialDataset::CollectAncestors(*cursor, m_current.data(), m_dimension, 1);
    m_ancestorCacheSet = true;
    m_ancestorPosition = m_position;
    m_ancestorDimension = m_dimension;
}

int OVRAEdgeIterator::GetAncestorUniqueName(int32_t rowsetId, I18NString& out) {
    MakeCurrent();
    // The host's rowset id indexes the edge's rowsets: one the edge does not have names nothing.
    if (!IsRowset(rowsetId)) return 0;
    const int32_t currentRowset = ProviderGetRowsetId();
    if (currentRowset < 0) return 0;
    const uint32_t position = m_queryEdge->GetDimIndex(static_cast<uint32_t>(rowsetId));
    if (position != m_queryEdge->GetDimIndex(static_cast<uint32_t>(currentRowset))) {
        const BRNSmartPointer<OVRAMember> outer = m_dimension > 0 ? m_current[m_dimension - 1] : nullptr;
        if (!outer || m_queryEdge->GetRowsetId(outer) != rowsetId) return 0;
        outer->GetUniqueName(out);
        return 1;
    }
    FitAncestorCache();
    BRNSmartPointer<OVRAMember> found;
    if (m_current[m_dimension]->Hierarchy()->IsParentChild()) {
        unsigned deepest = 0;
        for (size_t i = m_ancestorCache.size(); i-- > 0;) {
            const BRNSmartPointer<OVRAMember>& candidate = m_ancestorCache[i]->GetMember();
            const unsigned depth = candidate->GetDepth();
            if (!found || depth > deepest) {
                found = candidate;
                deepest = depth;
            }
        }
    } else {
        for (size_t i = m_ancestorCache.size(); i-- > 0 && !found;)
            if (m_queryEdge->GetRowsetId(m_ancestorCache[i]->GetMember()) == rowsetId)
                found = m_ancestorCache[i]->GetMember();
    }
    if (!found) return 0;
    found->GetUniqueName(out);
    return 1;
}
