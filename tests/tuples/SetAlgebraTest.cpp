// Set algebra: unions, intersections, differences and distinct sets with their repeats and
// dimensionality errors, the crossjoin's dimension checks and an adapter's own crossjoin,
// subsets, heads, tails and items, filters, generates, decompositions, deep copies and
// the subset and equality tests.
#include "foundation/OVRAInternalError.h"
#include "tuples/SetFixture.h"

namespace settest {
namespace {

// Google Test builds a new fixture for every test, so the constructor makes the buffer setting
// before any test body creates a set or counts message records.
struct SetAlgebraTest : SetModel {
    SetAlgebraTest() { query.SetBufferError(1); }
};

// With a single non-empty operand there is nothing to merge, so its repeats stay: "a a" comes back
// even with all at 0. In that case the result is a new set over the operand's own tuple list.
TEST_F(SetAlgebraTest, UnionsThatShareTheirOperand) {
    const SetPtr repeats = Set1({a, a});
    std::vector<SetPtr> withEmpty{repeats, Empty()};
    const SetPtr copy = OVRASet::CreateUnionSet(withEmpty, 0);
    EXPECT_EQ(Read(copy), "a a");
    EXPECT_NE(copy.get(), repeats.get());
    EXPECT_EQ(copy->TupleList().get(), repeats->TupleList().get());
    // With all at 1 the non-empty operand itself is returned, so the caller then holds the same
    // object twice, not a copy.
    std::vector<SetPtr> emptyFirst{Empty(), repeats};
    EXPECT_EQ(OVRASet::CreateUnionSet(emptyFirst, 1).get(), repeats.get());

    // When every operand is empty the first one is handed back, whereas an empty vector raises an
    // error that carries the method's name.
    std::vector<SetPtr> empties{Empty(), Empty(), Empty()};
    EXPECT_EQ(OVRASet::CreateUnionSet(empties, 0).get(), empties.front().get());
    std::vector<SetPtr> none;
    EXPECT_EQ(InternalErrorOf([&] { OVRASet::CreateUnionSet(none, 0); }), "OVRASet::CreateUnionSet");
}

TEST_F(SetAlgebraTest, UnionsOfDifferentShapesAreReportedAndEmpty) {
    const struct {
        std::vector<SetPtr> sets;
        std::vector<std::string> reported;
    } cases[] = {
        {{Set1({a}), SetN(2, {{b, m1}})}, {"-5050025/99da6cb7/0"}},
        {{Set1({a}), Set1({m1})}, {"-5050026/99d7209e/0"}},
        // With the first set empty, the first that is not stands in for it.
        {{Empty(), Set1({a}), SetN(2, {{b, m1}})}, {"-5050025/99da6cb7/0"}},
    };
    // The row is copied because the table is const and the sets are passed on as a non-const
    // vector.
    for (auto row : cases) {
        // Records pile up in the query from row to row. The count taken here lets the erase below
        // cut off those of earlier rows, so that each row is compared with its own reports only.
        const size_t before = query.GetMessageRecords().size();
        const SetPtr united = OVRASet::CreateUnionSet(row.sets, 1);
        EXPECT_TRUE(united->IsEmptySet());
        std::vector<std::string> reported = Recorded(query);
        reported.erase(reported.begin(), reported.begin() + static_cast<long>(before));
        EXPECT_EQ(reported, row.reported);
    }
}

TEST_F(SetAlgebraTest, IntersectionsDifferencesAndDistinct) {
    enum Op { INTERSECT, DIFFERENCE, DISTINCT };
    // With all at 0 the result loses its repeats: {a, b, a} without {b} gives "a", with all at 1
    // "a a". A difference with an empty operand is the exception, as it leaves the receiver
    // untouched and "a b a" keeps both a's.
    const struct {
        Op op;
        std::vector<OVRAMember*> receiver, other;
        // Has no effect on the DISTINCT rows, which call a method without this argument.
        uint32_t all;
        std::string expected;
    } cases[] = {
        {INTERSECT, {a, b, a}, {a}, 0, "a"},
        {INTERSECT, {a, b, a}, {a}, 1, "a a"},
        {INTERSECT, {a, b, a, c}, {a, c}, 0, "a c"},
        {INTERSECT, {a}, {b, a}, 0, "a"},
        {INTERSECT, {a}, {b}, 1, ""},
        {INTERSECT, {a, b}, {c, d}, 0, ""},
        {INTERSECT, {a, b}, {}, 0, ""},
        {INTERSECT, {}, {a}, 0, ""},
        {DIFFERENCE, {a, b, a}, {b}, 1, "a a"},
        {DIFFERENCE, {a, b, a}, {b}, 0, "a"},
        {DIFFERENCE, {a, b, a}, {}, 0, "a b a"},
        {DIFFERENCE, {}, {a}, 0, ""},
        {DIFFERENCE, {a, b}, {a, b}, 0, ""},
        {DISTINCT, {a, b, a, b, c}, {}, 0, "a b c"},
        {DISTINCT, {a}, {}, 0, "a"},
    };
    for (const auto& row : cases) {
        const SetPtr receiver = row.receiver.empty() ? Empty() : Set1(row.receiver);
        const SetPtr other = row.other.empty() ? Empty() : Set1(row.other);
        // The operations change their receiver in place, so the operand is read before and after
        // to show that it stays as it was.
        const std::string otherBefore = Read(other);
        if (row.op == INTERSECT) receiver->IntersectSet(other, row.all);
        else if (row.op == DIFFERENCE) receiver->DifferenceSet(other, row.all);
        else receiver->DistinctSet();
        EXPECT_EQ(Read(receiver), row.expected) << row.op << " of " << row.receiver.size() << " all " << row.all;
        EXPECT_EQ(Read(other), otherBefore);
    }
    // Empty operands and empty results are ordinary cases here: no row may leave a message.
    EXPECT_TRUE(Recorded(query).empty());
}

// {a, b, b} intersected with {b} comes to a single b, exactly the operand's content, so the
// receiver takes over that tuple list instead of building an equal one. Comparing pointers is what
// tells the two apart.
TEST_F(SetAlgebraTest, AOneTupleOperandOfAnIntersectionIsShared) {
    const SetPtr other = Set1({b});
    const SetPtr receiver = Set1({a, b, b});
    receiver->IntersectSet(other, 0);
    EXPECT_EQ(receiver->TupleList().get(), other->TupleList().get());
}

TEST_F(SetAlgebraTest, CrossjoinChecksItsFactors) {
    const SetPtr products = Set1({a, b});
    // The first three rows bring the product dimension in twice, once as a whole factor and twice
    // as the second column of a two-dimension factor. For that last shape the reported text
    // depends on byHierarchies.
    const struct {
        std::vector<SetPtr> sets;
        int byHierarchies;
        std::vector<std::string> reported;
    } cases[] = {
        {{products, products}, 0, {"-5050059/99d56302/0"}},
        {{products, SetN(2, {{m1, a}})}, 1, {"-5050069/99d9387c/1"}},
        {{products, SetN(2, {{m1, a}})}, 0, {"-5050059/99d56302/1"}},
        // An empty factor ends the crossjoin before a later repeat is looked at.
        {{products, Empty(), products}, 0, {}},
    };
    for (auto row : cases) {
        // The flag lives in the query and outlasts the row, so each row sets it before the call.
        query.byHierarchies = row.byHierarchies;
        const size_t before = query.GetMessageRecords().size();
        const SetPtr joined = OVRASet::CreateCrossJoinSet(row.sets, 0);
        EXPECT_TRUE(joined->IsEmptySet());
        std::vector<std::string> reported = Recorded(query);
        reported.erase(reported.begin(), reported.begin() + static_cast<long>(before));
        EXPECT_EQ(reported, row.reported) << row.sets.size();
    }
    // Still at its starting value: a crossjoin that fails its checks or has an empty factor is
    // never offered to the query.
    EXPECT_EQ(query.crossjoinOffered, -1);
    std::vector<SetPtr> one{products};
    EXPECT_EQ(OVRASet::CreateCrossJoinSet(one, 0).get(), products.get());
    std::vector<SetPtr> none;
    EXPECT_EQ(InternalErrorOf([&] { OVRASet::CreateCrossJoinSet(none, 0); }), "OVRASet::CreateCrossJoinSet");
}

TEST_F(SetAlgebraTest, TheAdaptersCrossjoinIsTakenOver) {
    // Holds only a*m2, while the full product of the factors would be a*m1 a*m2, so the result
    // shows which of the two was used.
    query.ownCrossjoin = SetN(2, {{a, m2}});
    std::vector<SetPtr> sets{Set1({a}), Set1({m1, m2})};
    const SetPtr joined = OVRASet::CreateCrossJoinSet(sets, 0);
    EXPECT_EQ(query.crossjoinOffered, 2);
    EXPECT_EQ(joined->TupleList().get(), query.ownCrossjoin->TupleList().get());
    // The adapter's tuple list is shared but wrapped in a new set, which must still know its
    // dimensions by position, as the next check shows.
    EXPECT_NE(joined.get(), query.ownCrossjoin.get());
    EXPECT_EQ(joined->GetDimId(1).get(), m1->Dimension().get());
}

TEST_F(SetAlgebraTest, SubsetsThatTakeAllOrNothing) {
    const SetPtr rows = Set1({a, b, c, d, a});
    enum Op { SUBSET, HEAD, TAIL, ITEM };
    // A request that covers all five rows shares the source's tuple list: start 0 with count 10 is
    // cut to five. A start of -1 or 5, or a count of zero or less, gives an empty set; -1 with
    // count 2 is not clipped to "a".
    const struct {
        Op op;
        // Head and Tail use only the count, and Item uses only start, as a zero-based position.
        int start, count;
        bool shared;
        std::string expected;
    } cases[] = {
        {SUBSET, 0, 10, true, "a b c d a"}, {SUBSET, 5, 1, false, ""}, {SUBSET, 0, 0, false, ""},
        {SUBSET, -1, 2, false, ""},         {HEAD, 0, 0, false, ""},    {HEAD, 0, 9, true, "a b c d a"},
        {TAIL, 0, 7, true, "a b c d a"},    {TAIL, 0, 5, true, "a b c d a"}, {TAIL, 0, -2, false, ""},
        {ITEM, 5, 0, false, ""},
    };
    for (const auto& row : cases) {
        // The receiver starts out holding c, so an empty result proves that the old content was
        // replaced.
        const SetPtr receiver = Set1({c});
        switch (row.op) {
            case SUBSET: receiver->Subset(rows, row.start, row.count); break;
            case HEAD: receiver->Head(rows, row.count); break;
            case TAIL: receiver->Tail(rows, row.count); break;
            case ITEM: receiver->Item(rows, row.start); break;
        }
        EXPECT_EQ(Read(receiver), row.expected) << row.op << " " << row.start << " " << row.count;
        EXPECT_EQ(receiver->TupleList().get() == rows->TupleList().get(), row.shared) << row.op;
        // Item marks its receiver as a tuple even when position 5 lies past the last row and
        // nothing was found.
        EXPECT_EQ(receiver->IsTuple(), row.op == ITEM ? 1 : 0);
    }
    const SetPtr item = Empty();
    item->Item(Set1({b}), 0);
    EXPECT_EQ(Read(item), "b");
    EXPECT_EQ(item->IsTuple(), 1);
}

TEST_F(SetAlgebraTest, FilterKeepsTheTuplesWhoseConditionIsTrue) {
    query.cacheOn = 1;
    const SetPtr set = SetN(2, {{a, m1}, {b, m1}, {c, m2}, {d, m2}});
    // Only a value of 1 counts as true: a (1) and d stay, while b (2) and c (null) are dropped. A
    // non-zero value is not enough.
    const uint64_t condition = query.AddByMember(
        {{a, query.Number(1)}, {b, query.Number(2)}, {c, connection.NullResult()}, {d, connection.OneResult()}});
    set->FilterSet(condition);
    EXPECT_EQ(Read(set), "a*m1 d*m2");
    // Filtering with the cache switched on must leave no set cached and no context on the domain
    // stack.
    EXPECT_EQ(query.CacheData().CachedSetCount(), 0u);
    EXPECT_TRUE(query.GetDomainStack().empty());

    const SetPtr none = Set1({b, b});
    none->FilterSet(condition);
    EXPECT_TRUE(none->IsEmptySet());
    // An empty set returns before the condition is evaluated, which the unchanged counter shows.
    const int before = query.evaluations;
    Empty()->FilterSet(condition);
    EXPECT_EQ(query.evaluations, before);
    // ApplyFilter raises in two cases: a set without tuples, even if flags are supplied, and a set
    // with a tuple but empty flags.
    EXPECT_EQ(InternalErrorOf([&] { Empty()->ApplyFilter(0, OVRAFlags::CreateFlags(1)); }), "OVRASet::ApplyFilter");
    EXPECT_EQ(InternalErrorOf([&] { Set1({a})->ApplyFilter(0, {}); }), "OVRASet::ApplyFilter");
}

TEST_F(SetAlgebraTest, GenerateKeepsItsScopeBalanced) {
    query.heuristicAnswer = 1;
    query.cacheOn = 1;
    const SetPtr set = Set1({a, b});
    // The depth is checked inside the inner set because the entry exists only while the generate
    // runs: 1 here, 0 again once it returns.
    const uint64_t nothing = query.AddSet([&](ExpressionQuery& q) {
        EXPECT_EQ(q.CacheData().SetStackDepth(), 1u);
        return SetPtr(new OVRASet(&q, 0));
    });
    set->GenerateSet(nothing, 0);
    EXPECT_TRUE(set->IsEmptySet());
    EXPECT_EQ(query.heuristics, (std::vector<int>{1, 1}));
    // Start and end are called once for the whole generate, not once for each of the two members.
    EXPECT_EQ(query.heuristicStarts, 1);
    EXPECT_EQ(query.heuristicEnds, 1);
    EXPECT_EQ(query.CacheData().SetStackDepth(), 0u);

    // An error raised by the inner set must reach the caller, yet the heuristic end, the set stack
    // and the domain stack are all still unwound. Otherwise a cancelled generate would upset the
    // next one.
    const uint64_t raising = query.AddSet([](ExpressionQuery&) -> SetPtr { OVRA_INTERNAL_ERROR("cancelled"); });
    EXPECT_EQ(InternalErrorOf([&] { Set1({a})->GenerateSet(raising, 0); }), "cancelled");
    EXPECT_EQ(query.heuristicEnds, 2);
    EXPECT_EQ(query.CacheData().SetStackDepth(), 0u);
    EXPECT_TRUE(query.GetDomainStack().empty());

    // An empty receiver never starts the heuristic, so the count stays at the 2 of the earlier
    // generates.
    Empty()->GenerateSet(nothing, 0);
    EXPECT_EQ(query.heuristicStarts, 2);
}

TEST_F(SetAlgebraTest, SubsetAndEqualityTests) {
    // IsSubset asks whether the argument lies within the receiver: {a, b, c} with {c} gives 1.
    // Order matters only to IsEqual, so {a, b} and {b, a} are subset but not equal. An empty
    // argument gives 1 only for an empty receiver.
    const struct {
        SetPtr receiver, other;
        int subset, equal;
    } cases[] = {
        {Set1({a, b}), Set1({b, a}), 1, 0},
        {Set1({a, b}), Set1({a, b}), 1, 1},
        {Set1({a, b}), Set1({a, c}), 0, 0},
        {Set1({a, b, c}), Set1({c}), 1, 0},
        {Set1({a}), Empty(), 0, 0},
        {Empty(), Empty(), 1, 1},
        {Set1({a}), SetN(2, {{a, m1}}), 0, 0},
        {Set1({a}), Set1({m1}), 0, 0},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(row.receiver->IsSubset(row.other), row.subset) << Read(row.receiver) << " / " << Read(row.other);
        EXPECT_EQ(row.receiver->IsEqual(row.other), row.equal) << Read(row.receiver) << " / " << Read(row.other);
    }
    // Sets of different dimensions simply answer 0; unlike in a union, no message is recorded.
    EXPECT_TRUE(Recorded(query).empty());
}

TEST_F(SetAlgebraTest, DecomposeAndDeepCopy) {
    const SetPtr set = SetN(2, {{a, m1}, {b, m2}});
    BRNSmartPointer<OVRAFlags> flags;
    std::vector<SetPtr> factors;
    // The set comes back as one factor over its own tuple list, and the flags pointer stays null.
    set->Decompose(flags, factors);
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_EQ(factors[0]->TupleList().get(), set->TupleList().get());
    EXPECT_FALSE(flags);
    Empty()->Decompose(flags, factors);
    EXPECT_EQ(factors.size(), 1u);

    const SetPtr receiver = Set1({c});
    // Item turns the receiver into a tuple, and the next line has it produce a one-entry dimension
    // list. Both are state that DeepCopy must replace, as the checks for IsTuple 0 and a second
    // dimension show.
    receiver->Item(Set1({c}), 0);
    ASSERT_EQ(receiver->GetDimensionList().size(), 1u);
    receiver->DeepCopy(set);
    // Despite the method's name the tuple list is shared with the source, not duplicated.
    EXPECT_EQ(receiver->TupleList().get(), set->TupleList().get());
    EXPECT_EQ(receiver->IsTuple(), 0);
    EXPECT_EQ(receiver->GetDimId(1).get(), m1->Dimension().get());
    receiver->DeepCopy(Empty());
    EXPECT_TRUE(receiver->IsEmptySet());
}

}  // namespace
}  // namespace settest

namespace settest {
namespace {

struct SetCompositionTest : SetModel {
    SetCompositionTest() { query.SetBufferError(1); }
    //! A one-dimension set in the storage the factory picks.
    SetPtr Stored(const std::vector<OVRAMember*>& members) {
        // The range constructor wraps each raw pointer in a smart pointer; the closing 0 makes the
        // members rows of one dimension instead of a single tuple.
        return new OVRASet(&query, std::vector<BRNSmartPointer<OVRAMember>>(members.begin(), members.end()), 0);
    }
};

TEST_F(SetCompositionTest, UnionsAndCrossjoinsOfSeveralSets) {
    // For {a, b} and {b, c}, all at 0 drops the second b and keeps the order of first appearance;
    // all at 1 keeps both.
    for (uint32_t all : {0u, 1u}) {
        std::vector<SetPtr> sets{Stored({a, b}), Stored({b, c})};
        EXPECT_EQ(Read(OVRASet::CreateUnionSet(sets, all)), all ? "a b b c" : "a b c");
    }
    std::vector<SetPtr> factors{Stored({a, b}), Stored({m1, m2})};
    const SetPtr joined = OVRASet::CreateCrossJoinSet(factors, 0);
    // The last factor varies fastest.
    EXPECT_EQ(Read(joined), "a*m1 a*m2 b*m1 b*m2");
    EXPECT_EQ(query.crossjoinOffered, 2);
    EXPECT_EQ(joined->GetDimId(1).get(), m1->Dimension().get());
    // Reset so that the next check can tell that a second argument of 1 keeps the crossjoin from
    // being offered, with the same rows as result.
    query.crossjoinOffered = -1;
    EXPECT_EQ(Read(OVRASet::CreateCrossJoinSet(factors, 1)), "a*m1 a*m2 b*m1 b*m2");
    EXPECT_EQ(query.crossjoinOffered, -1);

    const SetPtr tail = Empty();
    tail->Tail(Set1({a, b, c, d, a}), 2);
    EXPECT_EQ(Read(tail), "d a");
    const SetPtr middle = Empty();
    middle->Subset(Set1({a, b, c, d}), 1, 2);
    EXPECT_EQ(Read(middle), "b c");
}

TEST_F(SetCompositionTest, GenerateJoinsTheInnerSetsOfTheFirstShape) {
    // Per product: (product, m1) and (product, m2); for c a set of another shape.
    const uint64_t inner = query.AddSet([&](ExpressionQuery& q) -> SetPtr {
        OVRAMember* product = q.Context().get();
        if (product == c) return SetN(1, {{m1}});
        // The second tuple is a*m2 whichever product is current, so b yields it again and the all
        // flag decides whether that repeat stays.
        return SetN(2, {{product, m1}, {a, m2}});
    });
    for (uint32_t all : {0u, 1u}) {
        // a comes first and fixes the shape at two dimensions; the one-dimension set for c is then
        // left out.
        const SetPtr set = Set1({a, b, c});
        set->GenerateSet(inner, all);
        EXPECT_EQ(Read(set), all ? "a*m1 a*m2 b*m1 a*m2" : "a*m1 a*m2 b*m1");
        EXPECT_EQ(set->GetTupleSize(), 2u);
    }
    // Reported once per generate; the repeat counts up the first record.
    ASSERT_EQ(Recorded(query), std::vector<std::string>{"-5050025/99da6cb7/0"});
    EXPECT_EQ(query.GetMessageRecords().front().repeatCount, 1u);
}

TEST_F(SetCompositionTest, NestedAggregateCrossesTheOuterMembersTheInnerSetLacks) {
    // Over (Product, Time), the inner set is the tuple's quarter's months up to it.
    const uint64_t months = query.AddSet([&](ExpressionQuery& q) -> SetPtr {
        OVRAMember* time = q.Context(1).get();
        if (time == feb) return Set1({jan, feb});
        if (time == apr) return Set1({apr});
        return new OVRASet(&q, 0);
    });
    const SetPtr outer = SetN(2, {{a, feb}, {b, apr}, {c, jan}, {a, feb}});
    const SetPtr nested = outer->NestedAggregateSet(months);
    // a*Feb expands to a*Jan a*Feb and b*Apr to itself, c*Jan has an empty inner set and vanishes,
    // and the second a*Feb expands again since repeats are kept. The outer set must not change.
    EXPECT_EQ(Read(nested), "a*Jan a*Feb b*Apr a*Jan a*Feb");
    EXPECT_EQ(Read(outer), "a*Feb b*Apr c*Jan a*Feb");

    // An inner set over every outer dimension stands alone; one of another shape is left out.
    const uint64_t whole = query.AddSet([&](ExpressionQuery& q) -> SetPtr {
        if (q.Context().get() == b) return Set1({m1});
        return SetN(2, {{q.Context().get(), jan}});
    });
    query.SetBufferError(1);
    // The inner tuples replace the outer ones, so a*Feb becomes a*Jan; b is missing because its
    // inner set has the shape of a market.
    EXPECT_EQ(Read(outer->NestedAggregateSet(whole)), "a*Jan c*Jan a*Jan");
}

TEST_F(SetCompositionTest, SetsMadeFromMembersAndTuples) {
    // A set made from no members still owns a tuple list, one with zero rows.
    const SetPtr none = new OVRASet(&query, std::vector<BRNSmartPointer<OVRAMember>>{}, 0);
    EXPECT_TRUE(none->TupleList());
    EXPECT_EQ(none->GetRowCount(), 0u);
    const SetPtr tuple = new OVRASet(&query, std::vector<BRNSmartPointer<OVRAMember>>{a, m1, jan}, 1);
    EXPECT_EQ(tuple->IsTuple(), 1);
    EXPECT_EQ(Read(tuple), "a*m1*Jan");
    // Item(0) is the last member of the tuple, so this index counts from the end, unlike GetDimId.
    EXPECT_EQ(tuple->Item(0).get(), jan);

    const SetPtr appended = Empty();
    const Members pair{BRNSmartPointer<OVRAMember>(a), BRNSmartPointer<OVRAMember>(m1)};
    // The first tuple added to an empty set fixes its width at two. An equal tuple is then
    // appended as a repeat, but one of three members raises.
    appended->AddTuple(2, pair.data());
    appended->AddTuple(2, pair.data());
    EXPECT_EQ(Read(appended), "a*m1 a*m1");
    const Members triple{BRNSmartPointer<OVRAMember>(a), BRNSmartPointer<OVRAMember>(m1), BRNSmartPointer<OVRAMember>(jan)};
    EXPECT_EQ(InternalErrorOf([&] { appended->AddTuple(3, triple.data()); }), "OVRASet::AddTuple");

    const SetPtr members = new OVRASet(&query, BRNSmartPointer<OVRAElement>(markets), 100u);
    EXPECT_EQ(Read(members), "All m1 m2");
}

TEST_F(SetCompositionTest, TimeBalanceKeepsEveryTupleOfThePeriod) {
    RollupType_e rollup = ROLLUP_LAST_PERIOD;
    const SetPtr set = SetN(2, {{a, jan}, {b, feb}, {c, feb}, {a, jan}});
    // Feb is the latest period present, so both of its tuples stay in their order and the two
    // a*Jan rows go.
    EXPECT_EQ(Read(set->TimeBalanceSet(rollup)), "b*Feb c*Feb");
}

}  // namespace
}  // namespace settest
