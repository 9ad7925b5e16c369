// Aggregation over a set: every explicit kind and the kinds rollups map to, over values of
// every sort (numbers, nulls, texts, dates, numbers the data source calculated), with the
// formats the results get; the zero-check shortcut; what stays balanced when an evaluation
// raises; the rollup the query picks for a measure.
#include <cmath>

#include "core/BRNThrowable.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "tuples/SetFixture.h"

namespace settest {
namespace {

using ResultPtr = BRNSmartPointer<OVRAResult>;

// Most tests state only values and an expected text. Over assigns the values to products and
// registers an expression that yields them, Aggregate runs the aggregation over that set, and Show
// turns the result into a string that carries both its sort and its value.
struct SetAggregateTest : SetModel {
    //! A set of the first values.size() products whose expression gives each its value.
    SetPtr Over(const std::vector<ResultPtr>& values, uint64_t& expression) {
        // Value i belongs to product i. There are four products, so a case can hold at most four
        // values; a fifth would read past the array.
        OVRAMember* members[] = {a, b, c, d};
        std::map<OVRAMember*, ResultPtr> given;
        std::vector<OVRAMember*> rows;
        for (size_t i = 0; i < values.size(); ++i) {
            given[members[i]] = values[i];
            rows.push_back(members[i]);
        }
        // The caller gets the position of the new expression through the reference and must pass
        // it to DoAggregation together with the returned set.
        expression = query.AddByMember(given);
        // A case without values uses an empty set, so it tests an aggregation that has no tuple to
        // evaluate.
        return rows.empty() ? Empty() : Set1(rows);
    }
    ResultPtr Aggregate(aggregateOp_e kind, const std::vector<ResultPtr>& values, RollupType_e rollup = ROLLUP_NONE,
                        int flag = 0) {
        uint64_t expression = 0;
        const SetPtr set = Over(values, expression);
        return set->DoAggregation(kind, rollup, expression, flag);
    }
    //! The result as its dump shows it without blanks ("F3.5", "NULL", "ERR", "/0", "OVRFLW").
    static std::string Show(const ResultPtr& result) {
        char buffer[OVRAResult::DUMP_BUFFER_SIZE];
        std::string text = result->Dump(buffer);
        // Blanks are removed so that the expected texts don't depend on the padding of the dump.
        std::erase(text, ' ');
        return text;
    }
    // The second argument is the format property set of the number. The format test uses it to
    // tell apart values that are otherwise alike.
    ResultPtr N(double value, uint32_t setId = 0) { return query.Number(value, setId); }
    ResultPtr Null() { return connection.NullResult(); }
    ResultPtr Text(const char* text) { return new OVRAStringResult(&connection, I18NString(text)); }
    ResultPtr Date() { return new OVRADateResult(&connection, 20240105); }
    ResultPtr CubeCalculated(double value) { return new OVRACubeCalculatedNumericResult(&connection, value); }
};

// Nulls and texts don't enter a number: the average of 2, 4 and null is 6 / 2 = 3. Only the count
// of tuples includes the null. A date turns sum and median into an error, while an error result
// among the values is skipped. The variance divides by n - 1: for 1 to 4 the squared distances
// from 2.5 add up to 5, and 5 / 3 gives 1.66667; a single number would divide by 0. The sum of
// 1e308 twice exceeds the range of a double.
TEST_F(SetAggregateTest, KindsOverMixedValues) {
    const struct {
        aggregateOp_e kind;
        // The rollup matters only for AGGREGATE_BY_ROLLUP. ROLLUP_AVERAGE passes a single value
        // through but gives an error for two. ROLLUP_NONE accepts only values without content, so
        // one number makes it an error. A number calculated by the data source is refused under
        // rollup 3, while an explicit sum adds it like any other: 2 + 1 = 3.
        RollupType_e rollup;
        std::vector<ResultPtr> values;
        // The letter in front tells the sort of the result: the numeric count is a floating-point
        // number (F2), whereas the tuple count is an integer (I3).
        std::string expected;
    } cases[] = {
        {AGGREGATE_SUM, ROLLUP_NONE, {N(1), Null(), N(2.5)}, "F3.5"},
        {AGGREGATE_COUNT_NUMERIC, ROLLUP_NONE, {N(1), Null(), N(2.5)}, "F2"},
        {AGGREGATE_COUNT_TUPLES, ROLLUP_NONE, {N(1), Null(), N(2.5)}, "I3(0)"},
        {AGGREGATE_AVERAGE, ROLLUP_NONE, {N(2), N(4), Null()}, "F3"},
        {AGGREGATE_MAXIMUM, ROLLUP_NONE, {N(3), N(7), N(7)}, "F7"},
        {AGGREGATE_MINIMUM, ROLLUP_NONE, {N(3), N(-7), Text("x")}, "F-7"},
        {AGGREGATE_MINIMUM, ROLLUP_NONE, {Null(), Null()}, "NULL"},
        {AGGREGATE_VARIANCE, ROLLUP_NONE, {N(1), N(2), N(3), N(4)}, "F1.66667"},
        {AGGREGATE_VARIANCE, ROLLUP_NONE, {N(4)}, "/0"},
        {AGGREGATE_STDDEV, ROLLUP_NONE, {N(2), Null()}, "/0"},
        {AGGREGATE_SUM, ROLLUP_NONE, {N(1), Date()}, "ERR"},
        {AGGREGATE_SUM, ROLLUP_NONE, {N(1), Text("2"), connection.ErrorResult()}, "F1"},
        {AGGREGATE_SUM, ROLLUP_NONE, {N(1e308), N(1e308)}, "OVRFLW"},
        {AGGREGATE_SUM, ROLLUP_NONE, {}, "NULL"},
        {AGGREGATE_COUNT_NUMERIC, ROLLUP_NONE, {}, "F0"},
        {AGGREGATE_MEDIAN, ROLLUP_NONE, {N(5), N(1), N(3)}, "F3"},
        {AGGREGATE_MEDIAN, ROLLUP_NONE, {N(5), N(1), N(3), N(7)}, "F4"},
        {AGGREGATE_MEDIAN, ROLLUP_NONE, {Null(), Text("t")}, "NULL"},
        {AGGREGATE_MEDIAN, ROLLUP_NONE, {N(5), Date()}, "ERR"},
        // by rollup
        {AGGREGATE_BY_ROLLUP, ROLLUP_SUM, {N(1), N(2)}, "F3"},
        {AGGREGATE_BY_ROLLUP, static_cast<RollupType_e>(3), {N(1), N(2)}, "F3"},
        {AGGREGATE_BY_ROLLUP, ROLLUP_ERROR_MEMBER, {N(1), N(2)}, "F3"},
        {AGGREGATE_BY_ROLLUP, ROLLUP_MINIMUM, {N(1), N(2)}, "F1"},
        {AGGREGATE_BY_ROLLUP, ROLLUP_MAXIMUM, {N(1), N(2)}, "F2"},
        {AGGREGATE_BY_ROLLUP, ROLLUP_AVERAGE, {N(4)}, "F4"},
        {AGGREGATE_BY_ROLLUP, ROLLUP_AVERAGE, {N(4), N(6)}, "ERR"},
        {AGGREGATE_BY_ROLLUP, ROLLUP_NONE, {Null(), connection.VoidResult()}, "NULL"},
        {AGGREGATE_BY_ROLLUP, ROLLUP_NONE, {Null(), N(1)}, "ERR"},
        {AGGREGATE_BY_ROLLUP, static_cast<RollupType_e>(13), {Null()}, "NULL"},
        {AGGREGATE_BY_ROLLUP, static_cast<RollupType_e>(7), {N(1)}, "ERR"},
        {AGGREGATE_BY_ROLLUP, static_cast<RollupType_e>(14), {N(1)}, "ERR"},
        {AGGREGATE_BY_ROLLUP, static_cast<RollupType_e>(3), {CubeCalculated(2)}, "ERR"},
        {AGGREGATE_SUM, ROLLUP_NONE, {CubeCalculated(2), N(1)}, "F3"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Show(Aggregate(row.kind, row.values, row.rollup)), row.expected)
            << "kind " << row.kind << " rollup " << row.rollup << " over " << row.values.size();
}

// The square of 1e9 + 1 is about 1e18, where neighbouring doubles lie 128 apart, so subtracting
// large sums of squares would lose the small distances. Taken from the mean, the distances are -1,
// 0 and 1, which gives 2 / 2 = 1. For steps of 0.1 it is 0.02 / 2 = 0.01.
TEST_F(SetAggregateTest, VarianceKeepsTheDifferencesOfLargeValues) {
    const struct {
        std::vector<double> values;
        double variance;
    } cases[] = {
        {{1e9 + 1, 1e9 + 2, 1e9 + 3}, 1.0},
        {{1e8 + 0.1, 1e8 + 0.2, 1e8 + 0.3}, 0.01},
        {{5, 5, 5}, 0.0},
    };
    for (const auto& row : cases) {
        std::vector<ResultPtr> values;
        for (double v : row.values) values.push_back(N(v));
        // Neither a variance nor a deviation can be negative, so -1 shows up as a failure if
        // GetValue writes nothing.
        double variance = -1, deviation = -1;
        Aggregate(AGGREGATE_VARIANCE, values)->GetValue(variance);
        Aggregate(AGGREGATE_STDDEV, values)->GetValue(deviation);
        EXPECT_NEAR(variance, row.variance, 1e-6) << row.values[0];
        // The row of equal values matters here: a variance that rounding pushed slightly below 0
        // would have no real square root, and the comparison would fail.
        EXPECT_NEAR(deviation, std::sqrt(row.variance), 1e-6) << row.values[0];
    }
}

TEST_F(SetAggregateTest, ResultsCarryTheFormatsOfTheirValues) {
    constexpr uint32_t general = OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID;
    constexpr uint32_t constant = OVRAFormatCache::QUERY_CONSTANT_PROPERTY_SET_ID;
    // An extreme takes the set of the value it keeps: the first of equal maxima.
    EXPECT_EQ(Aggregate(AGGREGATE_MAXIMUM, {N(3, constant), N(7, general), N(7, constant)})->GetPropertySetId(),
              general);
    EXPECT_EQ(Aggregate(AGGREGATE_MINIMUM, {N(3, constant), N(7, general)})->GetPropertySetId(), constant);

    // A sum folds the sets pairwise with the aggregation's rules, from [p1, p1] on.
    OVRAFormatCache& cache = connection.GetFormatCache();
    const OVRAOperationIdentifier sum{OVRAOperationIdentifier::AGGREGATION, AGGREGATE_SUM};
    // The fold starts by combining the first value's set with itself, not by taking it as it is.
    // The expected value has to repeat that step before it adds the set of the second number.
    const uint32_t first = cache.GetResultProperties(sum, {general, general});
    const uint32_t folded = cache.GetResultProperties(sum, {first, constant});
    // The null between the two numbers takes no part in the fold; otherwise a third lookup would
    // be needed to get the expected set.
    EXPECT_EQ(Aggregate(AGGREGATE_SUM, {N(1, general), Null(), N(2, constant)})->GetPropertySetId(), folded);
    // By rollup, the lookup is that of the kind the rollup maps to.
    EXPECT_EQ(Aggregate(AGGREGATE_BY_ROLLUP, {N(1, general), N(2, constant)}, ROLLUP_SUM)->GetPropertySetId(), folded);
    // The comparisons above would also hold if both sides had found no format at all, so this
    // makes sure that the fold ends in a real one.
    EXPECT_NE(Set(folded), "none");

    // The median of an even count combines the sets of its two middle values.
    const OVRAOperationIdentifier median{OVRAOperationIdentifier::AGGREGATION, AGGREGATE_MEDIAN};
    // Sorted, the values are 1, 3, 5, 7. The middle ones are 3 with the constant set and 5 with
    // the general one; the sets of 1 and 7 don't count. The expected lookup names the set of 5
    // first.
    EXPECT_EQ(Aggregate(AGGREGATE_MEDIAN, {N(5, general), N(1), N(3, constant), N(7)})->GetPropertySetId(),
              cache.GetResultProperties(median, {general, constant}));
    // The count of tuples has no set of its own.
    EXPECT_EQ(Aggregate(AGGREGATE_COUNT_TUPLES, {N(1, general)})->GetPropertySetId(),
              N(0)->GetPropertySetId());
}

// For an odd count no new result is made. The tests compare pointers, so the value keeps its own
// format without any lookup. In the second call the null is left out before the middle is chosen,
// which leaves 3 as the only value.
TEST_F(SetAggregateTest, AnOddMedianIsTheMiddleValueItself) {
    const ResultPtr middle = N(3, OVRAFormatCache::GENERAL_FORMAT_PROPERTY_SET_ID);
    EXPECT_EQ(Aggregate(AGGREGATE_MEDIAN, {N(5), N(1), middle}).get(), middle.get());
    EXPECT_EQ(Aggregate(AGGREGATE_MEDIAN, {Null(), middle}).get(), middle.get());
}

// When only the presence of a number matters, the shortcut answers 1 as soon as one is found:
// null, then 4, and the 5 is never evaluated. In the other two rows the sum is computed in full, 4
// + 5 = 9, with three evaluations. The shortcut needs both the flag of the call and suitable
// suppress flags on the query.
TEST_F(SetAggregateTest, TheZeroCheckOfNullCellsStopsAtTheFirstNumber) {
    const struct {
        uint32_t suppressFlags;
        int flag;
        std::string expected;
        int evaluations;
    } cases[] = {
        {1, 1, "F1", 2},  // null, then a number: the shortcut
        {2, 1, "F9", 3},  // zeros suppressed: computed in full
        {1, 0, "F9", 3},  // no flag: computed in full
    };
    for (const auto& row : cases) {
        query.SetZeroCheckSuppressFlags(row.suppressFlags);
        // The counter runs on through all rows, so each row is measured by the difference.
        const int before = query.evaluations;
        EXPECT_EQ(Show(Aggregate(AGGREGATE_SUM, {Null(), N(4), N(5)}, ROLLUP_NONE, row.flag)), row.expected);
        EXPECT_EQ(query.evaluations - before, row.evaluations) << row.suppressFlags << "/" << row.flag;
        // The flag doesn't end with the choice of the shortcut; it is also handed on to the
        // evaluation of each value.
        EXPECT_EQ(query.flags.back(), row.flag);
    }
    query.SetZeroCheckSuppressFlags(0);
}

// The query claims that all tuples are null, although the expression would give 1 for both. Had it
// been evaluated, the sum and the numeric count would be 2 and the median 1, so the expected texts
// and the evaluation count both show that the claim is enough.
TEST_F(SetAggregateTest, AllTuplesNullEvaluatesNothing) {
    struct NullQuery : ExpressionQuery {
        using ExpressionQuery::ExpressionQuery;
        int AreAllTuplesNull(OVRASet*, uint32_t) override { return 1; }
    } nullQuery{&connection};
    // The set is bound to nullQuery, not to the fixture's query, because the set asks its own
    // query whether the tuples are null.
    const SetPtr set = new OVRASet(&nullQuery, tupletest::MakeList(&connection, 1, {{a}, {b}}));
    const uint64_t expression = nullQuery.AddValue([](ExpressionQuery& q) { return q.Number(1); });
    EXPECT_EQ(Show(set->DoAggregation(AGGREGATE_SUM, ROLLUP_NONE, expression, 0)), "NULL");
    // A count over nothing but nulls is the number 0, while sum and median have no value to give
    // and return null.
    EXPECT_EQ(Show(set->DoAggregation(AGGREGATE_COUNT_NUMERIC, ROLLUP_NONE, expression, 0)), "F0");
    EXPECT_EQ(Show(set->DoAggregation(AGGREGATE_MEDIAN, ROLLUP_NONE, expression, 0)), "NULL");
    EXPECT_EQ(nullQuery.evaluations, 0);
}

TEST_F(SetAggregateTest, ByRollupOfNothingAsksTheCellValue) {
    const SetPtr set = Set1({a, b});
    // The aggregation below runs at position 0, so the values come from this cell function instead
    // of an expression. Only the second product has a number; that one value is enough to turn the
    // rollup into an error.
    query.cell = [&](ExpressionQuery& q) { return q.Context().get() == b ? q.Number(2) : q.Connection()->NullResult(); };
    EXPECT_EQ(Show(set->DoAggregation(AGGREGATE_BY_ROLLUP, ROLLUP_NONE, 0, 1)), "ERR");
    // Both tuples were evaluated and each received the flag of the call: the null of the first
    // doesn't end the search for a value.
    EXPECT_EQ(query.flags, (std::vector<int>{1, 1}));
    // Without a cell function neither product has a value, so the same aggregation gives null
    // instead of an error.
    query.cell = nullptr;
    EXPECT_EQ(Show(set->DoAggregation(AGGREGATE_BY_ROLLUP, ROLLUP_NONE, 0, 0)), "NULL");
    EXPECT_TRUE(query.GetDomainStack().empty());
}

// The values 7, 13 and 14 in the table above are known rollups that end in an error or null
// result. Numbers beyond the known range, on either side, raise instead of returning a result.
TEST_F(SetAggregateTest, AnUnknownRollupIsAnInternalError) {
    EXPECT_EQ(InternalErrorOf([&] { Aggregate(AGGREGATE_BY_ROLLUP, {N(1)}, static_cast<RollupType_e>(16)); }),
              "No such aggregation type.");
    EXPECT_EQ(InternalErrorOf([&] { Aggregate(AGGREGATE_BY_ROLLUP, {N(1)}, static_cast<RollupType_e>(-1)); }),
              "No such aggregation type.");
}

// The raise comes in the middle of the walk, while a tuple is in the context and the set is
// registered in the cache. Both have to be taken back during unwinding, or a later evaluation on
// the same query would see a stale context or a set that is no longer being aggregated.
TEST_F(SetAggregateTest, AnEvaluationThatRaisesLeavesContextAndCacheBalanced) {
    // The checks on the cached set count need the cache switched on; without it the count inside
    // the evaluation would not be 1.
    query.cacheOn = 1;
    const SetPtr set = SetN(2, {{a, m1}, {b, m2}});
    const uint64_t raising = query.AddValue([&](ExpressionQuery& q) -> ResultPtr {
        // This runs during the evaluation and proves that the set was registered at that moment.
        // Without it, the count of 0 afterwards could also mean that nothing was ever cached.
        EXPECT_EQ(q.CacheData().CachedSetCount(), 1u);
        // The first product evaluates normally and only the second raises, so the aggregation has
        // already begun its work when it is interrupted.
        if (q.Context().get() == b) OVRA_INTERNAL_ERROR("cancelled");
        return q.Number(1);
    });
    for (aggregateOp_e kind : {AGGREGATE_SUM, AGGREGATE_MEDIAN}) {
        EXPECT_NE(RaisedBy([&] { set->DoAggregation(kind, ROLLUP_NONE, raising, 0); }).code, 0) << kind;
        EXPECT_TRUE(query.GetDomainStack().empty());
        EXPECT_EQ(query.CacheData().CachedSetCount(), 0u);
    }
    // The same set and query still work after two interrupted runs: 1 + 2 = 3. The ordinary end of
    // an aggregation empties the cache as well.
    EXPECT_EQ(Show(set->DoAggregation(AGGREGATE_SUM, ROLLUP_NONE, Values({{a, 1}, {b, 2}}), 0)), "F3");
    EXPECT_EQ(query.CacheData().CachedSetCount(), 0u);
}

// The rollup depends on the measure and on the set together: Stock sums over products but takes
// the last period once the set has a time member, while Units sums over time too. No measure, or a
// member that isn't one, gives ROLLUP_NONE.
TEST_F(SetAggregateTest, TheMeasureDecidesTheRollup) {
    const SetPtr products = Set1({a, b});
    const SetPtr overTime = SetN(2, {{a, jan}});
    // The table keeps only a raw pointer, so this handle holds the error measure for as long as
    // the rows are used.
    BRNSmartPointer<OVRAMember> errorMember = cube->ErrorMeasure();
    const struct {
        SetPtr set;
        OVRAMember* measure;
        RollupType_e rollup;
    } cases[] = {
        {products, nullptr, ROLLUP_NONE},
        {products, errorMember.get(), ROLLUP_ERROR_MEMBER},
        {products, stock, ROLLUP_SUM},
        {overTime, stock, ROLLUP_LAST_PERIOD},
        {overTime, units, ROLLUP_SUM},
        {products, a, ROLLUP_NONE},
    };
    for (const auto& row : cases) EXPECT_EQ(query.GetRollup(row.set, row.measure), row.rollup) << Read(row.set);
}

// With a calculated measure in the context, aggregating by rollup returns the connection's shared
// error result, which is why the pointers are compared. An explicit kind needs no rollup and still
// computes 2 + 5 = 7.
TEST_F(SetAggregateTest, ACalculatedMeasureHasNoRollupToAggregateBy) {
    const SetPtr set = Set1({a, b});
    const uint64_t expression = Values({{a, 2}, {b, 5}});
    const BRNSmartPointer<OVRAMember> calculated(
        new OVRACalculatedMember(&query, "Margin", 0, 0, BRNSmartPointer<OVRAElement>(units->Dimension())));
    query.PushQueryDomain(calculated);
    // Not even values that are all null are looked at.
    const uint64_t nulls = query.AddByMember({});
    EXPECT_EQ(set->AggregateSet(AGGREGATE_BY_ROLLUP, nulls, 0).get(), connection.ErrorResult().get());
    EXPECT_EQ(Show(set->AggregateSet(AGGREGATE_SUM, expression, 0)), "F7");
    query.PopQueryDomains(1);
}

TEST_F(SetAggregateTest, AggregateByRollupTakesTheMeasureOfTheContext) {
    const SetPtr set = Set1({a, b});
    const uint64_t expression = Values({{a, 2}, {b, 5}});
    // The cube's default measure (Units) sums; with Stock in the context, summed too (no time).
    EXPECT_EQ(Show(set->AggregateSet(AGGREGATE_BY_ROLLUP, expression, 0)), "F7");
    // The error measure leads to ROLLUP_ERROR_MEMBER, which adds the values just as ROLLUP_SUM
    // does, so the result is 7 again.
    query.PushQueryDomain(cube->ErrorMeasure());
    EXPECT_EQ(Show(set->AggregateSet(AGGREGATE_BY_ROLLUP, expression, 0)), "F7");
    query.PopQueryDomains(1);
    // Explicit kinds hand no measure to the query.
    struct MeasureQuery : ExpressionQuery {
        using ExpressionQuery::ExpressionQuery;
        // The override notes the measure and passes the call on unchanged, so the aggregation
        // itself runs as usual.
        ResultPtr AggregateSet(SetPtr set, aggregateOp_e kind, BRNSmartPointer<OVRAMember> measure, uint64_t position,
                               int flag) override {
            measures.push_back(measure.get());
            return ExpressionQuery::AggregateSet(set, kind, measure, position, flag);
        }
        std::vector<OVRAMember*> measures;
    } measured{&connection};
    const SetPtr other = new OVRASet(&measured, tupletest::MakeList(&connection, 1, {{a}}));
    const uint64_t one = measured.AddValue([](ExpressionQuery& q) { return q.Number(1); });
    other->AggregateSet(AGGREGATE_MAXIMUM, one, 0);
    other->AggregateSet(AGGREGATE_BY_ROLLUP, one, 0);
    // The maximum hands over no measure, whereas the rollup resolves one first: with nothing
    // pushed on this query, that is Units.
    EXPECT_EQ(measured.measures, (std::vector<OVRAMember*>{nullptr, units}));
}

}  // namespace
}  // namespace settest

namespace settest {
namespace {

struct TimeBalanceTest : SetModel {};

// A descendant replaces its ancestor whatever their order in the set: Q1 with Jan gives Jan even
// for the last period. Unrelated periods compare by time, so Q2 comes after Mar and Apr after Jan.
// Repeated tuples of the winning period all stay, hence three times Feb.
TEST_F(TimeBalanceTest, TheFirstOrLastPeriodWinsAndDescendantsBeatAncestors) {
    const struct {
        RollupType_e rollup;
        std::vector<OVRAMember*> members;
        std::string expected;
    } cases[] = {
        {ROLLUP_LAST_PERIOD, {jan, feb, mar}, "Mar"},
        {ROLLUP_FIRST_PERIOD, {jan, feb, mar}, "Jan"},
        {ROLLUP_FIRST_PERIOD, {q1, jan}, "Jan"},
        {ROLLUP_FIRST_PERIOD, {jan, q1}, "Jan"},
        {ROLLUP_LAST_PERIOD, {q1, jan}, "Jan"},
        {ROLLUP_LAST_PERIOD, {jan, q1}, "Jan"},
        {ROLLUP_FIRST_PERIOD, {apr, q1, jan}, "Jan"},
        {ROLLUP_FIRST_PERIOD, {q1, jan, apr}, "Jan"},
        {ROLLUP_LAST_PERIOD, {apr, q1, jan}, "Apr"},
        {ROLLUP_LAST_PERIOD, {feb, q2, mar}, "Q2"},
        {ROLLUP_FIRST_PERIOD, {feb, feb, mar, feb}, "Feb Feb Feb"},
    };
    for (const auto& row : cases) {
        // TimeBalanceSet takes the rollup by reference and can replace it, so it gets a copy and
        // the row keeps the value to compare with.
        RollupType_e rollup = row.rollup;
        const SetPtr set = Set1(row.members);
        EXPECT_EQ(Read(set->TimeBalanceSet(rollup)), row.expected) << row.rollup << " " << Read(set);
        EXPECT_EQ(rollup, row.rollup);  // no measure in the context
    }
}

// A set without time has no period to choose, so the very same set comes back. The rollup is
// replaced by the one the measure has for that set, which tells the caller how to aggregate what
// is left.
TEST_F(TimeBalanceTest, TheMeasureOfTheContextGivesTheNextRollup) {
    const SetPtr products = Set1({a, b});
    const struct {
        BRNSmartPointer<OVRAMember> measure;
        RollupType_e rollup;
    } cases[] = {{stock, ROLLUP_SUM}, {cube->ErrorMeasure(), ROLLUP_ERROR_MEMBER}};
    for (const auto& row : cases) {
        query.PushQueryDomain(row.measure);
        RollupType_e rollup = ROLLUP_LAST_PERIOD;
        EXPECT_EQ(products->TimeBalanceSet(rollup).get(), products.get());
        EXPECT_EQ(rollup, row.rollup);
        query.PopQueryDomains(1);
    }
    // Only time-balance rollups may be passed in; a sum raises an internal error instead of
    // returning the set unchanged.
    RollupType_e sum = ROLLUP_SUM;
    EXPECT_EQ(InternalErrorOf([&] { products->TimeBalanceSet(sum); }), "OVRASet::TimeBalanceSet");
}

TEST_F(TimeBalanceTest, AnAggregateByALastPeriodRollupSumsTheLastPeriod) {
    const SetPtr months = Set1({jan, feb, mar});
    const uint64_t values = Values({{jan, 1}, {feb, 2}, {mar, 3}});
    query.PushQueryDomain(stock);
    double value = 0;
    // The set is first narrowed to its last period, so only Mar counts and the result is 3, not 1
    // + 2 + 3 = 6. Stock has to be in the context, because its rollup takes the place of
    // ROLLUP_LAST_PERIOD after the narrowing.
    months->DoAggregation(AGGREGATE_BY_ROLLUP, ROLLUP_LAST_PERIOD, values, 0)->GetValue(value);
    EXPECT_EQ(value, 3.0);
    query.PopQueryDomains(1);
    // Without a measure the rollup stays a time-balance one.
    EXPECT_EQ(InternalErrorOf([&] { months->DoAggregation(AGGREGATE_BY_ROLLUP, ROLLUP_LAST_PERIOD, values, 0); }),
              "OVRASet::DoAggregation");
}

TEST_F(TimeBalanceTest, NestedAggregateOfEmptyInnerSetsIsEmpty) {
    // The expression yields a new empty set for each outer tuple, so two products give two empty
    // inner sets.
    const uint64_t nothing = query.AddSet([](ExpressionQuery& q) { return SetPtr(new OVRASet(&q, 0)); });
    const SetPtr nested = Set1({a, b})->NestedAggregateSet(nothing);
    EXPECT_TRUE(nested->IsEmptySet());
    // There is one entry for each outer tuple: an empty first inner set doesn't keep the second
    // from being evaluated.
    EXPECT_EQ(query.heuristics, (std::vector<int>{0, 0}));
    EXPECT_TRUE(query.GetDomainStack().empty());
    // Empty inner sets are a normal case, but the outer set itself must hold at least one tuple,
    // or the call raises.
    EXPECT_EQ(InternalErrorOf([&] { Empty()->NestedAggregateSet(nothing); }), "OVRASet::NestedAggregateSet");
}

}  // namespace
}  // namespace settest
