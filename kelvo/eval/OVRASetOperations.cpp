// The operations of the program that build and transform sets: tuple values and their
// items, heads, tails and subsets, the empty set, crossjoins and unions, filters, orders,
// hierarchical orders, top and bottom selections, distinct sets, differences and
// intersections, named sets and generated sets. The set algebra does the work; these
// operations pop its operands, read its inline words and push what it answers.
//
// Operands are popped last first: an operation of N sets pops them into a vector from the
// back, so the algebra sees them in the order the program wrote them. Operations that
// change a set change the popped object itself and push it again, so every holder of that
// object sees the change; a named set is pushed as a copy sharing its tuple list, and the
// algebra installs a new list rather than write into a shared one, so no named set changes.
//
// Operations with a per-tuple fragment hand its position to the algebra, which runs it
// once per tuple, and go on after the fragment: its length word L counts the words after
// itself, up to and including the fragment's closing return.
#include <vector>

#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"

std::optional<uint64_t> OVRAQuery::ApplySetOperation(uint32_t code, uint64_t position, int, int) {
    switch (code) {
        case OP_tuple:
            ApplyTuple(Operand(position));
            return position + 1;
        case OP_item:
            ApplyItem();
            return position;
        case OP_head:
        case OP_tail: {
            const int count = PopInteger();
            const BRNSmartPointer<OVRASet> set = PopSet();
            BRNSmartPointer<OVRASet> result(AllocateSet(0));
            if (code == OP_head) result->Head(set, count);
            else result->Tail(set, count);
            Push(std::move(result), 0);
            return position;
        }
        case OP_subset: {
            const uint32_t form = Operand(position);
            if (form > 1) OVRA_INTERNAL_ERROR("OVRAQuery::Apply(): subset of an unknown form");
            const int givenCount = form == 1 ? PopInteger() : 0;
            const int start = PopInteger();
            const BRNSmartPointer<OVRASet> set = PopSet();
            // Without a count every row from the start on is taken; the algebra clamps it.
            const int count = form == 1 ? givenCount : static_cast<int>(set->GetRowCount());
            BRNSmartPointer<OVRASet> result(AllocateSet(0));
            result->Subset(set, start, count);
            Push(std::move(result), 0);
            return position + 1;
        }
        case OP_emptySet:
            Push(BRNSmartPointer<OVRASet>(AllocateSet(0)), 0);
            return position;
        case OP_crossJoinSet: {
            std::vector<BRNSmartPointer<OVRASet>> sets = PopSets(Operand(position));
            Push(OVRASet::CreateCrossJoinSet(sets, 0), 0);
            return position + 1;
        }
        case OP_filterSet: {
            const BRNSmartPointer<OVRASet> set = PopSet();
            set->FilterSet(position + 1);
            Push(set, 0);
            return position + 1 + Operand(position);
        }
        case OP_orderSet: {
            const uint32_t ascending = Operand(position);
            const uint32_t hierarchical = Operand(position + 1);
            const BRNSmartPointer<OVRASet> set = PopSet();
            set->OrderSet(ascending, hierarchical, position + 3);
            Push(set, 0);
            return position + 3 + Operand(position + 2);
        }
        case OP_hierarchizeSet: {
            const BRNSmartPointer<OVRASet> set = PopSet();
            set->HierarchizeSet(Operand(position));
            Push(set, 0);
            return position + 1;
        }
        case OP_topCountSet:
        case OP_topPercentSet:
        case OP_topSumSet:
        case OP_bottomCountSet:
        case OP_bottomPercentSet:
        case OP_bottomSumSet: {
            const uint32_t top = code <= OP_topSumSet ? 1 : 0;
            const auto kind = static_cast<topBottomOp_e>((code - OP_topCountSet) % 3);
            const int n = PopInteger();
            const BRNSmartPointer<OVRASet> set = PopSet();
            set->TopBottom(top, kind, n, position + 1);
            Push(set, 0);
            return position + 1 + Operand(position);
        }
        case OP_namedSet: {
            BRNSmartPointer<OVRASet> named = GetNamedSet(Operand(position));
            // The cube's named sets belong to the adapter and may have changed since the
            // program was written.
            if (!named) OVRA_INTERNAL_ERROR("OVRAQuery::Apply(): no named set at the index");
            Push(std::move(named), 0);
            return position + 1;
        }
        case OP_distinctSet: {
            const BRNSmartPointer<OVRASet> set = PopSet();
            set->DistinctSet();
            Push(set, 0);
            return position;
        }
        case OP_unionSet: {
            std::vector<BRNSmartPointer<OVRASet>> sets = PopSets(Operand(position));
            Push(OVRASet::CreateUnionSet(sets, Operand(position + 1)), 0);
            return position + 2;
        }
        case OP_differenceSet:
        case OP_intersectSet: {
            const BRNSmartPointer<OVRASet> other = PopSet();
            const BRNSmartPointer<OVRASet> set = PopSet();
            if (code == OP_differenceSet) set->DifferenceSet(other, Operand(position));
            else set->IntersectSet(other, Operand(position));
            Push(set, 0);
            return position + 1;
        }
        case OP_tupleToSet: {
            const BRNSmartPointer<OVRASet> set = PopSet();
            set->ConvertTupleToSet();
            Push(set, 0);
            return position;
        }
        case OP_generateSet: {
            const BRNSmartPointer<OVRASet> set = PopSet();
            set->GenerateSet(position + 2, Operand(position));
            Push(set, 0);
            return position + 2 + Operand(position + 1);
        }
        default:
            return std::nullopt;
    }
}

std::vector<BRNSmartPointer<OVRASet>> OVRAQuery::PopSets(uint32_t count) {
    std::vector<BRNSmartPointer<OVRASet>> sets(count);
    for (uint32_t i = count; i > 0; --i) sets[i - 1] = PopSet();
    return sets;
}

void OVRAQuery::ApplyTuple(uint32_t count) {
    std::vector<BRNSmartPointer<OVRAMember>> members(count);
    uint32_t remaining = count;
    while (remaining > 0) {
        BRNSmartPointer<OVRAMember> member = PopMember();
        --remaining;
        if (!member->IsValid() && !member->IsNoMember() && !m_keepInvalid) {
            // An invalid member makes the whole tuple empty; its other operands still go.
            for (; remaining > 0; --remaining) Pop();
            members.clear();
            break;
        }
        members[remaining] = std::move(member);
    }
    Push(BRNSmartPointer<OVRASet>(AllocateSet(members, 1)), 0);
}

void OVRAQuery::ApplyItem() {
    const int index = PopInteger();
    const BRNSmartPointer<OVRASet> set = PopSet();
    if (!set->IsTuple()) {
        BRNSmartPointer<OVRASet> tuple(AllocateSet(1));
        tuple->Item(set, index);
        Push(std::move(tuple), 0);
        return;
    }
    if (set->IsEmptySet()) {
        const std::vector<BRNSmartPointer<OVRADimension>>& dimensions = GetDimensionList();
        if (dimensions.empty()) OVRA_INTERNAL_ERROR("OVRAQuery::Apply(): item of an empty tuple without a dimension");
        const BRNSmartPointer<OVRAHierarchy> hierarchy = dimensions.front()->DefaultHierarchy();
        if (!hierarchy) OVRA_INTERNAL_ERROR("OVRAQuery::Apply(): item of an empty tuple without a default hierarchy");
        Push(hierarchy->NullMember(), 0);
        return;
    }
    if (set->GetRowCount() != 1) OVRA_INTERNAL_ERROR("OVRAQuery::Apply(): item of a tuple value of several rows");
    // The algebra counts a tuple's members from the last one; the program from the first.
    const int size = static_cast<int>(set->GetTupleSize());
    Push(set->Item(index >= 0 && index < size ? size - 1 - index : -1), 0);
}
