// OVRASet: the value of every set expression of a query (edge sets, named sets, the
// arguments and results of the set functions, tuple values). A set owns no tuples: it
// holds a shared reference to one tuple list and caches the list's dimension list,
// hierarchy list and hash. Every operation that changes a set asks the list for a new
// list (or view) and installs it; the lists themselves are never changed, except that
// AddTuple appends to a list that is still being built.
//
// The operations come in families, each in its own source file: construction, accessors
// and the dimensionality checks (OVRASet.cpp); union, intersection, difference,
// crossjoin, subsets, generate and filter (OVRASetAlgebra.cpp); hierarchical and value
// orders, top and bottom selections and ranks (OVRASetOrder.cpp); aggregations, and the
// time-balance and nested-aggregate sets they run over (OVRASetAggregate.cpp).
//
// A set belongs to one query and keeps plain pointers to it and its connection: it must
// not outlive the query in use. Set errors go through the connection to the current
// query, which records them while a request is processed and raises them otherwise; an
// operation that reported an error returns the result its description states. Every
// operation that evaluates an expression per tuple puts the tuple on the query's
// evaluation context and takes it off again through a guard, so an exception (a cancel)
// leaves the context, the set stack and the set cache as they were.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAElement.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMeasure.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "tuples/OVRAAggregateOp.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

class OVRAConnection;
class OVRAQuery;
class OVRAQueryOrderedSet;
class OVRATupleIndex;

//! How a top or bottom selection counts the tuples it keeps.
enum topBottomOp_e : int32_t {
    TOP_BOTTOM_COUNT = 0,    //!< a number of tuples
    TOP_BOTTOM_PERCENT = 1,  //!< until the running sum reaches a percentage of the total
    TOP_BOTTOM_SUM = 2,      //!< until the running sum reaches a value
};

//! The value of a set expression: a front over one shared tuple list.
class OVRASet : public OVRAElement {
public:
    // --- construction ------------------------------------------------------------------------
    //! An empty set of `query`, marked as a tuple value when `isTuple` is non-zero.
    OVRASet(OVRAQuery* query, int isTuple);
    //! A set of the same query sharing `other`'s list; no tuple mark, caches empty.
    OVRASet(const OVRASet& other);
    //! With `isTuple` 0, one one-member tuple per member of `members`, in order; else one
    //! tuple of all the members, marked as a tuple value. The members are copied.
    OVRASet(OVRAQuery* query, const std::vector<BRNSmartPointer<OVRAMember>>& members, int isTuple);
    //! The members of a dimension, hierarchy or level, listed when first used, at most
    //! `memberLimit` of them.
    OVRASet(OVRAQuery* query, BRNSmartPointer<OVRAElement> element, uint32_t memberLimit);
    //! A set of `query` whose tuples are those of `list` (shared; null for an empty set).
    OVRASet(OVRAQuery* query, BRNSmartPointer<OVRATupleList> list);
    //! Empties the set (an exception while doing so is swallowed).
    ~OVRASet() override;
    OVRASet& operator=(const OVRASet&) = delete;

    // --- element -------------------------------------------------------------------------------
    //! SET_ELEMENT.
    ElementType GetType() override { return SET_ELEMENT; }
    //! The set itself.
    OVRASet* SetPtr() override { return this; }
    //! Writes "S<rows>x<tuple size>" into `buffer`; a null buffer is the internal error.
    char* Dump(char* buffer) override;
    //! Prints the set to standard output: "Empty Set" or its list, indented once.
    void Dump();
    //! Prints `title`, the row count and the first `count` rows (all when `count` is 0) of
    //! the set to standard output; `printed`, when given, receives how many rows it printed.
    void DumpSet(const char* title, uint32_t count, uint32_t* printed);

    // --- shape -----------------------------------------------------------------------------------
    //! The connection of the set's query.
    OVRAConnection* Connection() const { return m_connection; }
    //! The query the set belongs to.
    OVRAQuery* Query() const { return m_query; }
    //! The tuple list; null for a set never filled or cleared.
    const BRNSmartPointer<OVRATupleList>& TupleList() const { return m_tupleList; }
    //! Non-zero when the set stands for one tuple value.
    int IsTuple() const { return static_cast<int>(m_isTuple); }
    //! Clears the tuple mark; a set without the mark is the internal error.
    void ConvertTupleToSet();
    //! 1 when the set has no list or its list no tuple.
    uint32_t IsEmptySet() const { return !m_tupleList || m_tupleList->Size() == 0 ? 1 : 0; }
    //! The number of tuples; 0 when empty.
    uint32_t GetRowCount() const { return IsEmptySet() ? 0 : m_tupleList->Size(); }
    //! The number of members per tuple; 0 when empty.
    uint32_t GetTupleSize() const { return IsEmptySet() ? 0 : m_tupleList->DimensionCount(); }
    //! The dimension of each tuple position, made once per installed list; empty when the set is.
    std::vector<BRNSmartPointer<OVRADimension>>& GetDimensionList();
    //! The hierarchy of each tuple position, made once per installed list; empty when the set is.
    std::vector<BRNSmartPointer<OVRAHierarchy>>& GetHierarchyList();
    //! The dimension at tuple position `i`; beyond the list is the internal error.
    BRNSmartPointer<OVRADimension> GetDimId(uint32_t i);
    //! The first tuple position of `dimension` (the same object); absent is the internal error.
    uint32_t GetDimIndex(const BRNSmartPointer<OVRADimension>& dimension);
    //! The first tuple position of `hierarchy` (the same object); absent is the internal error.
    uint32_t GetHierIndex(const BRNSmartPointer<OVRAHierarchy>& hierarchy);

    // --- reading -------------------------------------------------------------------------------
    //! A cursor at `position`: the list's, or one that is never valid when the set is empty
    //! or the position is at or past the end.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position);
    //! 1 when `tuple` occurs at a position p with first <= p < end (a null member matching
    //! any member); the positions found go to `positions` when given. 0 when empty.
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions = nullptr);
    //! The list's FindMaxCount at `dimension`; 0 when empty.
    uint32_t FindMaxCount(uint32_t dimension);
    //! Adds the levels of the members (parent-child hierarchies skipped); nothing when empty.
    void CollectLevels(std::set<OVRALevel*>& levels);
    //! Sets bit i of `flags` (made with `count` bits when needed) when tuple first + i holds
    //! a member whose calculation is suppressed; nothing when empty.
    void FindCalculatedTuples(uint32_t first, uint32_t count, BRNSmartPointer<OVRAFlags>& flags);
    //! The member of a one-tuple set counted from the last dimension: index 0 is the last
    //! dimension's member. Another index gives the null member of the first member's
    //! hierarchy; a set that is not exactly one tuple is the internal error.
    BRNSmartPointer<OVRAMember> Item(int index);

    // --- changing the tuples ----------------------------------------------------------------------
    //! Appends one tuple of `dimensionCount` members: to the set's list in place (every set
    //! sharing it sees it), or to a new list when the set is empty. A tuple of another size
    //! than the list's is the internal error.
    void AddTuple(uint32_t dimensionCount, const BRNSmartPointer<OVRAMember>* tuple);
    //! Empties the set.
    void Clear();
    //! Takes `other`'s list (shared; tuple mark, hash and caches cleared); an empty `other`
    //! empties this set.
    void DeepCopy(const BRNSmartPointer<OVRASet>& other);
    //! `DeepCopy` that keeps `other`'s tuple mark: the copy stands for the same value, as a
    //! cached value must when it is handed out again.
    void CopyValue(const BRNSmartPointer<OVRASet>& other);

    // --- algebra (OVRASetAlgebra.cpp) -----------------------------------------------------------
    //! The tuples of `sets` in order after checking each against the first; repeats
    //! dropped unless `all` is set. No set is the internal error.
    static BRNSmartPointer<OVRASet> CreateUnionSet(std::vector<BRNSmartPointer<OVRASet>>& sets, uint32_t all);
    //! The crossjoin of `sets`, the last varying fastest; a dimension (or hierarchy) in two
    //! factors is reported and gives an empty set. With `skipQuery` 0 the query may answer
    //! with its own crossjoin first. No set is the internal error.
    static BRNSmartPointer<OVRASet> CreateCrossJoinSet(std::vector<BRNSmartPointer<OVRASet>>& sets, int skipQuery);
    //! Keeps the tuples `other` holds too, every copy when `all` is 1.
    void IntersectSet(const BRNSmartPointer<OVRASet>& other, uint32_t all);
    //! Drops the tuples `other` holds, keeping every remaining copy when `all` is 1.
    void DifferenceSet(const BRNSmartPointer<OVRASet>& other, uint32_t all);
    //! Keeps the first occurrence of each tuple.
    void DistinctSet();
    //! Becomes the `count` tuples of `other` from `start` on (empty when out of range).
    void Subset(const BRNSmartPointer<OVRASet>& other, int start, int count);
    //! Becomes the first `count` tuples of `other`.
    void Head(const BRNSmartPointer<OVRASet>& other, int count);
    //! Becomes the last `count` tuples of `other`.
    void Tail(const BRNSmartPointer<OVRASet>& other, int count);
    //! Becomes the tuple at `index` of `other`, marked as a tuple value.
    void Item(const BRNSmartPointer<OVRASet>& other, int index);
    //! Becomes the union of the sets the fragment at `expression` gives for each tuple;
    //! inner sets of another shape than the first are reported and left out.
    void GenerateSet(uint64_t expression, uint32_t all);
    //! Keeps the tuples for which the fragment at `condition` gives the true result.
    void FilterSet(uint64_t condition);
    //! Hides the tuples of the window from `offset` whose bit in `flags` is clear.
    void ApplyFilter(uint32_t offset, BRNSmartPointer<OVRAFlags> flags);
    //! Appends one set per crossjoin factor of the set to `sets`, and the bit set of a filter
    //! over them to `flags`; nothing for an empty set.
    void Decompose(BRNSmartPointer<OVRAFlags>& flags, std::vector<BRNSmartPointer<OVRASet>>& sets);
    //! 1 when every tuple of `other` is in this set and both have the same dimensions.
    int IsSubset(const BRNSmartPointer<OVRASet>& other);
    //! 1 when both sets hold the same tuples in the same order.
    int IsEqual(const BRNSmartPointer<OVRASet>& other);

    // --- order, top and bottom, rank (OVRASetOrder.cpp) -------------------------------------------
    //! Hierarchical order, backwards when `reverse` is set.
    void HierarchizeSet(uint32_t reverse);
    //! Stable order by the fragment's value per tuple, within parents when `hierarchical`
    //! is set and the tuples allow it.
    void OrderSet(uint32_t ascending, uint32_t hierarchical, uint64_t expression);
    //! Keeps the top (`top` set) or bottom tuples by the fragment's value: `n` tuples, or
    //! until the running sum reaches `n` percent of the total or `n`.
    void TopBottom(uint32_t top, topBottomOp_e operation, int n, uint64_t expression);
    //! The 1-based position of `other`'s one tuple in this set; 0 when absent.
    uint32_t RankSet(const BRNSmartPointer<OVRASet>& other);
    //! The rank by the fragment's value (descending, equal values sharing the best rank) of
    //! `other`'s one tuple; the sorted index is left in `entry`.
    uint32_t NormalRankSet(const BRNSmartPointer<OVRASet>& other, uint64_t expression, OVRAQueryOrderedSet* entry);
    //! The rank of `other`'s one tuple by `order`, an order NormalRankSet sorted for this
    //! set, with the argument checked and reported as NormalRankSet does; 0 when empty.
    uint32_t RankInOrder(const BRNSmartPointer<OVRASet>& other, OVRATupleIndex& order);

    // --- aggregation (OVRASetAggregate.cpp) --------------------------------------------------------
    //! The aggregate of the fragment at `expression` over the set, the measure (for kind 0)
    //! taken from the evaluation context or the cube's default measure.
    BRNSmartPointer<OVRAResult> AggregateSet(aggregateOp_e kind, uint64_t expression, int flag);
    //! The aggregate of `kind`, or by `rollup` when `kind` is 0.
    BRNSmartPointer<OVRAResult> DoAggregation(aggregateOp_e kind, RollupType_e rollup, uint64_t expression, int flag);
    //! The tuples at the first (rollup 10) or last (11) time period the set reaches, with
    //! `rollup` replaced by the rollup to aggregate them with.
    BRNSmartPointer<OVRASet> TimeBalanceSet(RollupType_e& rollup);
    //! The inner sets the fragment at `inner` gives per tuple, each crossed with the tuple's
    //! members of the dimensions the inner set lacks; inner sets of another shape than the
    //! first are reported and left out.
    BRNSmartPointer<OVRASet> NestedAggregateSet(uint64_t inner);

private:
    //! Keeps the set on the query's set cache for as long as it lives.
    class CacheGuard {
    public:
        explicit CacheGuard(OVRASet& set);
        ~CacheGuard();
        CacheGuard(const CacheGuard&) = delete;
        CacheGuard& operator=(const CacheGuard&) = delete;

    private:
        OVRASet& m_set;
        bool m_pushed;
    };

    //! Installs `list`: tuple mark and hash cleared, caches emptied when the list is null or
    //! `dimensionsChanged` is set.
    void Update(BRNSmartPointer<OVRATupleList> list, int dimensionsChanged = 0);
    //! Reports a set error through the connection; an empty set is the internal error.
    void Error(long code, unsigned long messageNumber, int number, const char* operationName);
    //! 1 when `other` has the same dimensions position by position, else reports why; 1 when
    //! either set is empty.
    int CheckDimMap(const BRNSmartPointer<OVRASet>& other);
    //! The same over hierarchies.
    int CheckHierMap(const BRNSmartPointer<OVRASet>& other);
    //! CheckHierMap when the query combines sets by hierarchies, else CheckDimMap.
    int CheckMap(const BRNSmartPointer<OVRASet>& other);
    //! The one tuple of a rank's argument into `tuple`, else 0 with the argument reported
    //! as not one tuple or of other dimensions (under `operationName`).
    int RankArgument(const BRNSmartPointer<OVRASet>& other, const char* operationName,
                     std::vector<BRNSmartPointer<OVRAMember>>& tuple);
    //! The hash of the tuples, never 0 for a non-empty set; 0 when empty.
    uint32_t GetHash();
    //! The tuple of a one-tuple set, or the internal error naming `operationName`.
    std::vector<BRNSmartPointer<OVRAMember>> OnlyTuple(const char* operationName);
    //! 1 when every value of the fragment (the cell value for 0) is null or not applicable.
    int IsExprEvalToNull(uint64_t expression, int flag);
    //! The general aggregation of kinds 1, 2, 3, 4, 5, 7 and 8.
    BRNSmartPointer<OVRAResult> Accumulate(aggregateOp_e kind, uint64_t expression, int flag, bool byRollup);
    //! The median of the numeric values.
    BRNSmartPointer<OVRAResult> Median(uint64_t expression);
    //! A list of the tuples of `lists` one after the other, without repeats unless `all` is
    //! set; null when there is no list.
    static BRNSmartPointer<OVRATupleList> UnionOf(std::vector<BRNSmartPointer<OVRATupleList>>& lists, uint32_t all);
    //! Whether an inner set of a generate or nested aggregate takes part: not when empty;
    //! the first one that is not becomes `first`; every later one is checked against it
    //! (the error reported on `first`) and left out when the check fails.
    static int AcceptInnerSet(BRNSmartPointer<OVRASet>& first, const BRNSmartPointer<OVRASet>& inner);

    OVRAQuery* m_query;
    OVRAConnection* m_connection;
    BRNSmartPointer<OVRATupleList> m_tupleList;
    std::vector<BRNSmartPointer<OVRADimension>> m_dimensions;
    std::vector<BRNSmartPointer<OVRAHierarchy>> m_hierarchies;
    uint32_t m_isTuple = 0;
    uint32_t m_hash = 0;
};
