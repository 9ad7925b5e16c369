// Set algebra: union, intersection, difference, crossjoin, distinct, subsets, generate,
// filter, the filter by a bit set, the decomposition into crossjoin factors and the
// subset and equality tests. The set decides which operands take part and checks their
// dimensionality; the tuple lists do the tuple work, and the set installs what they give.
#include <algorithm>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"

namespace {

//! Keeps a set on the query's set stack of a generate, with the expression-cache
//! heuristic on while it lives when it could be switched on.
class GenerateScope {
public:
    // The set goes on the stack before the heuristic is asked about it. A constructor that raises
    // never runs its destructor, so the handler pops the set itself.
    GenerateScope(OVRAQuery& query, OVRASet* set) : m_query(query) {
        m_query.CacheData().PushSet(set);
        try {
            m_heuristic = m_query.ExpressionCacheHeuristicOn(set);
        } catch (...) {
            m_query.CacheData().PopSet();
            throw;
        }
    }
    ~GenerateScope() {
        // Undone in the reverse order of the constructor. Any answer other than 1 means there is
        // nothing to switch off.
        if (m_heuristic == 1) m_query.ExpressionCacheHeuristicOff();
        m_query.CacheData().PopSet();
    }
    // A copy would pop the set a second time when it is destroyed.
    GenerateScope(const GenerateScope&) = delete;
    GenerateScope& operator=(const GenerateScope&) = delete;

    //! What ExpressionCacheHeuristicOn answered.
    int Heuristic() const { return m_heuristic; }

private:
    OVRAQuery& m_query;
    int m_heuristic = 0;
};

//! Adds the entries of `entries` to a working list through `add` until `find` says one is
//! there already: its position, or -1 when none was.
template <class Entry, class Find, class Add>
int RepeatedPosition(const std::vector<Entry>& entries, Find find, Add add) {
    // Each entry is looked up before it is added, so a repeat inside `entries` itself is found
    // too: A, B, A gives 2. Entries ahead of the repeat stay in the working list.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (find(entries[i])) return static_cast<int>(i);
        add(entries[i]);
    }
    return -1;
}

}  // namespace

// No lists give a null pointer. A nonzero `all` keeps repeated tuples: {a, b} and {b, c} give four
// tuples with it and three without.
BRNSmartPointer<OVRATupleList> OVRASet::UnionOf(std::vector<BRNSmartPointer<OVRATupleList>>& lists, uint32_t all) {
    if (lists.empty()) return {};
    BRNSmartPointer<OVRATupleList> united = OVRATupleList::CreateUnionTupleList(lists);
    return all ? united : united->Distinct();
}

// The first non-empty inner set becomes the pattern for the rest and is accepted unchecked; each
// later one must pass CheckMap against it. Null and empty sets answer 0 and never become the
// pattern.
int OVRASet::AcceptInnerSet(BRNSmartPointer<OVRASet>& first, const BRNSmartPointer<OVRASet>& inner) {
    if (!inner || inner->IsEmptySet()) return 0;
    if (!first) {
        first = inner;
        return 1;
    }
    return first->CheckMap(inner);
}

// --- union, intersection, difference -------------------------------------------------------------------

BRNSmartPointer<OVRASet> OVRASet::CreateUnionSet(std::vector<BRNSmartPointer<OVRASet>>& sets, uint32_t all) {
    // The result takes its query from the front set, so at least one operand is required.
    if (sets.empty()) OVRA_INTERNAL_ERROR("OVRASet::CreateUnionSet");
    const BRNSmartPointer<OVRASet>& first = sets.front();
    BRNSmartPointer<OVRASet> result(BRN_GUARDED(new OVRASet(first->m_query, 0)));
    // Every set is checked against the first; while the first is empty, against the first
    // that is not, so that no two sets of different shapes are ever joined.
    BRNSmartPointer<OVRASet> reference = first->IsEmptySet() ? BRNSmartPointer<OVRASet>() : first;
    std::vector<BRNSmartPointer<OVRATupleList>> lists;
    BRNSmartPointer<OVRASet> only;
    for (const BRNSmartPointer<OVRASet>& set : sets) {
        // Empty operands add no tuples and are not checked for their dimensions.
        if (set->IsEmptySet()) continue;
        if (!reference) reference = set;
        else if (set.get() != reference.get() && !reference->CheckMap(set)) {
            // One mismatch gives up the whole union: the caller gets an empty set, not the
            // operands gathered so far.
            result->Clear();
            return result;
        }
        BRN_GUARDED(lists.push_back(set->m_tupleList));
        // Overwritten by each non-empty operand, so it is the right one to use below only when
        // exactly one list was gathered.
        only = set;
    }
    // With nothing but empty operands the first one itself is returned, not a new set.
    if (lists.empty()) return first;
    if (lists.size() == 1) {
        // The operand object itself is handed back, so the caller then shares it with whoever else
        // holds it.
        if (all) return only;
        return BRN_GUARDED(new OVRASet(*only));
    }
    result->Update(UnionOf(lists, all), 1);
    return result;
}

void OVRASet::IntersectSet(const BRNSmartPointer<OVRASet>& other, uint32_t all) {
    // A failed check leaves this set unchanged, whereas an empty operand clears it.
    if (!CheckMap(other)) return;
    if (IsEmptySet() || other->IsEmptySet()) {
        Clear();
        return;
    }
    const uint32_t otherRows = other->GetRowCount();
    // With one tuple here a single lookup decides: the set stays as it is or becomes empty. This
    // holds for either value of `all`, as {a} with {a, a, b} is {a} both ways.
    if (GetRowCount() == 1) {
        const std::vector<BRNSmartPointer<OVRAMember>> tuple = OnlyTuple("OVRASet::IntersectSet");
        if (!other->Find(tuple.data(), 0, otherRows)) Clear();
        return;
    }
    // The mirrored shortcut is for the case without `all`. This set may hold the tuple several
    // times, and taking over the other's one-row list leaves it once: {a, a, b} with {a} becomes
    // {a}.
    if (!all && otherRows == 1) {
        const std::vector<BRNSmartPointer<OVRAMember>> tuple = other->OnlyTuple("OVRASet::IntersectSet");
        if (Find(tuple.data(), 0, GetRowCount())) Update(other->m_tupleList);
        else Clear();
        return;
    }
    Update(m_tupleList->Intersect(other->m_tupleList, static_cast<int>(all)));
}

void OVRASet::DifferenceSet(const BRNSmartPointer<OVRASet>& other, uint32_t all) {
    // A failed check, nothing to subtract from and nothing to subtract all leave this set as it
    // is.
    if (!CheckMap(other) || IsEmptySet() || other->IsEmptySet()) return;
    Update(m_tupleList->Difference(other->m_tupleList, static_cast<int>(all)));
}

void OVRASet::DistinctSet() {
    // Fewer than two rows cannot hold a duplicate, so the tuple list is left alone.
    if (GetRowCount() >= 2) Update(m_tupleList->Distinct());
}

// --- crossjoin ----------------------------------------------------------------------------------------

BRNSmartPointer<OVRASet> OVRASet::CreateCrossJoinSet(std::vector<BRNSmartPointer<OVRASet>>& sets, int skipQuery) {
    if (sets.empty()) OVRA_INTERNAL_ERROR("OVRASet::CreateCrossJoinSet");
    // A single factor is returned as the same object, without the repetition test and without
    // asking the query.
    if (sets.size() == 1) return sets.front();
    OVRAQuery* query = sets.front()->m_query;
    BRNSmartPointer<OVRASet> result(BRN_GUARDED(new OVRASet(query, 0)));
    static constexpr const char* kOperation = "OVRASet::CrossJoinSet()";
    // The query holds the working list of dimensions or hierarchies met so far. It is emptied
    // first, since entries left from an earlier crossjoin would be reported as repeated.
    const bool byHierarchies = query->IsMultiHierPerDimSupportOn() != 0;
    if (byHierarchies) query->ClearHierarchies();
    else query->ClearDimensions();

    std::vector<BRNSmartPointer<OVRATupleList>> lists;
    for (const BRNSmartPointer<OVRASet>& set : sets) {
        // One empty factor makes the product empty, so the walk stops here and later factors are
        // not tested for repeats.
        if (set->IsEmptySet()) return result;
        // A dimension (hierarchy) met in an earlier factor is reported by the factor that repeats it.
        const int repeated =
            byHierarchies
                ? RepeatedPosition(set->GetHierarchyList(),
                                   [&](const BRNSmartPointer<OVRAHierarchy>& h) { return query->FindHierarchy(h); },
                                   [&](const BRNSmartPointer<OVRAHierarchy>& h) { query->AddHierarchy(h); })
                : RepeatedPosition(set->GetDimensionList(),
                                   [&](const BRNSmartPointer<OVRADimension>& d) { return query->FindDimension(d); },
                                   [&](const BRNSmartPointer<OVRADimension>& d) { query->AddDimension(d); });
        // The position counts within the list of the factor that repeats: for (Time) and (Product,
        // Time) the second factor reports 1. No product is built after that.
        if (repeated >= 0) {
            if (byHierarchies)
                set->Error(OVRAMsg::CROSSJOIN_HIERARCHY_CODE, OVRAMsg::CrossjoinHierarchyMsg, repeated, kOperation);
            else set->Error(OVRAMsg::CROSSJOIN_DIMENSION_CODE, OVRAMsg::CrossjoinDimensionMsg, repeated, kOperation);
            result->Clear();
            return result;
        }
        BRN_GUARDED(lists.push_back(set->m_tupleList));
    }
    // The query may supply the product itself. Only a null answer leads on to the tuple lists; an
    // empty set is taken as the answer.
    if (!skipQuery) {
        if (const BRNSmartPointer<OVRASet> own = query->CrossjoinSet(sets)) {
            result->Update(own->m_tupleList, 1);
            return result;
        }
    }
    result->Update(OVRATupleList::CreateCrossjoinTupleList(lists), 1);
    return result;
}

// --- subsets -----------------------------------------------------------------------------------------

void OVRASet::Subset(const BRNSmartPointer<OVRASet>& other, int start, int count) {
    const int rows = static_cast<int>(other->GetRowCount());
    // A range outside the source gives an empty set, not an error. An empty source always ends
    // here too, since no start is below zero rows.
    if (start < 0 || start >= rows || count < 1) {
        Clear();
        return;
    }
    // The count is cut to what remains: 10 rows, start 7 and count 5 give 3. Subtracting avoids
    // the overflow that start + count could have, and a request for the whole set then shows as
    // count == rows and shares the list.
    count = std::min(count, rows - start);
    // The tuples come from another set, whose dimensions the caches may not know.
    if (start == 0 && count == rows) Update(other->m_tupleList, 1);
    else Update(other->m_tupleList->Subset(static_cast<uint32_t>(start), static_cast<uint32_t>(count)), 1);
}

// A zero or negative count ends as an empty set through the range test in Subset.
void OVRASet::Head(const BRNSmartPointer<OVRASet>& other, int count) { Subset(other, 0, count); }

void OVRASet::Tail(const BRNSmartPointer<OVRASet>& other, int count) {
    const uint32_t rows = other->GetRowCount();
    // With 10 rows and a count of 3 the start is 7. A negative count turns into a huge unsigned
    // value, so it takes the other branch, where Subset clears the set.
    if (rows > static_cast<uint32_t>(count)) Subset(other, static_cast<int>(rows) - count, count);
    else Subset(other, 0, count);
}

void OVRASet::Item(const BRNSmartPointer<OVRASet>& other, int index) {
    Subset(other, index, 1);
    // Set even when the index was out of range and the set is empty.
    m_isTuple = 1;
}

// --- generate and filter -------------------------------------------------------------------------------

void OVRASet::GenerateSet(uint64_t expression, uint32_t all) {
    if (IsEmptySet()) return;
    // Lives until the function returns, so every inner evaluation finds this set on the stack, and
    // it is taken off again if one of them raises.
    const GenerateScope scope(*m_query, this);
    std::vector<BRNSmartPointer<OVRATupleList>> lists;
    BRNSmartPointer<OVRASet> first;
    for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
        const BRNSmartPointer<OVRASet> inner = cursor->EvaluateSet(m_query, expression, 0, scope.Heuristic());
        // A row whose inner set is refused adds nothing, and the walk goes on with the next row.
        if (AcceptInnerSet(first, inner)) BRN_GUARDED(lists.push_back(inner->m_tupleList));
    }
    // Installed only after the walk, because the cursor runs over the tuples being replaced.
    // Without `all`, tuples produced by several rows are kept once.
    Update(UnionOf(lists, all), 1);
}

void OVRASet::FilterSet(uint64_t condition) {
    if (IsEmptySet()) return;
    BRNSmartPointer<OVRAFlags> flags;
    {
        const CacheGuard cached(*this);
        // One flag for each row, set by the row's ordinal.
        flags = OVRAFlags::CreateFlags(GetRowCount());
        const BRNSmartPointer<OVRAResult> one = m_connection->OneResult();
        const uint32_t size = GetTupleSize();
        for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
            const BRNSmartPointer<OVRAResult> value = cursor->Evaluate(m_query, size, condition, 0);
            // A tuple is kept only when its value compares as equal to the connection's one.
            if (value->Compare(one, 1) == 0) flags->Set(cursor->Ordinal());
        }
        // Applied after the loop, as it replaces the list the cursor has been walking.
        ApplyFilter(0, flags);
    }
}

void OVRASet::ApplyFilter(uint32_t offset, BRNSmartPointer<OVRAFlags> flags) {
    // A missing bit set is an internal error and is not read as a filter that keeps everything.
    if (!flags || !m_tupleList) OVRA_INTERNAL_ERROR("OVRASet::ApplyFilter");
    Update(m_tupleList->ApplyFilter(offset, std::move(flags)));
}

// --- decomposition and tests ---------------------------------------------------------------------------

void OVRASet::Decompose(BRNSmartPointer<OVRAFlags>& flags, std::vector<BRNSmartPointer<OVRASet>>& sets) {
    // Factors are appended, so entries already in `sets` stay, and an empty set adds none.
    if (IsEmptySet()) return;
    std::vector<BRNSmartPointer<OVRATupleList>> lists;
    m_tupleList->Decompose(flags, lists);
    for (BRNSmartPointer<OVRATupleList>& list : lists)
        BRN_GUARDED(sets.push_back(BRNSmartPointer<OVRASet>(new OVRASet(m_query, std::move(list)))));
}

// Answers 1 when each tuple of `other` is found in this set: {a, b, c} asked about {a, b} gives 1,
// the reverse gives 0. Repeated tuples make no difference.
int OVRASet::IsSubset(const BRNSmartPointer<OVRASet>& other) {
    const bool mineEmpty = IsEmptySet(), theirsEmpty = other->IsEmptySet();
    // Two empty sets answer 1; when just one of them is empty the answer is 0.
    if (mineEmpty || theirsEmpty) return mineEmpty && theirsEmpty ? 1 : 0;
    // Sizes are compared first because the loop below indexes both dimension lists with one
    // position. The same dimensions in another order therefore do not match.
    if (GetTupleSize() != other->GetTupleSize()) return 0;
    const std::vector<BRNSmartPointer<OVRADimension>>& mine = GetDimensionList();
    const std::vector<BRNSmartPointer<OVRADimension>>& theirs = other->GetDimensionList();
    for (size_t i = 0; i < mine.size(); ++i)
        if (!mine[i]->IsEqual(theirs[i])) return 0;
    const uint32_t rows = GetRowCount();
    std::vector<BRNSmartPointer<OVRAMember>> tuple(GetTupleSize());
    for (BRNSmartPointer<OVRATupleRef> cursor = other->Goto(0); cursor->IsValid(); ++*cursor) {
        cursor->Tuple(tuple.data());
        if (!Find(tuple.data(), 0, rows)) return 0;
    }
    return 1;
}

int OVRASet::IsEqual(const BRNSmartPointer<OVRASet>& other) {
    // The cheap comparisons come first. Different hashes settle the matter, but equal ones prove
    // nothing, so the tuple lists are still compared at the end.
    if (GetTupleSize() != other->GetTupleSize() || GetRowCount() != other->GetRowCount() ||
        GetHash() != other->GetHash())
        return 0;
    // The row counts are equal by now, so both sets are empty.
    if (IsEmptySet()) return 1;
    const std::vector<BRNSmartPointer<OVRADimension>>& mine = GetDimensionList();
    const std::vector<BRNSmartPointer<OVRADimension>>& theirs = other->GetDimensionList();
    for (size_t i = 0; i < mine.size(); ++i)
        if (!mine[i]->IsEqual(theirs[i])) return 0;
    return m_tupleList->IsEqual(other->m_tupleList);
}
