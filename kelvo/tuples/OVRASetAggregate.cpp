// Aggregation over a set: the kind a measure's rollup maps to, the fold of the numeric
// values of an expression evaluated once per tuple (sum, average, extremes, variance and
// standard deviation, counts), the median, and the formats the results get. Also the two
// sets an aggregate runs over: the tuples of the first or last time period of a set, and
// the nested-aggregate set of the inner sets an expression gives per tuple.
//
// Variance and standard deviation are computed with Welford's update, which does not lose
// the small differences of large values as the sum of squares does; a result that is not
// finite is the connection's overflow result, as for every arithmetic fault.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/BRNThrowable.h"
#include "formatting/OVRAFormatCache.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"

namespace {

//! Values whose kind makes an aggregate the error result rather than being skipped.
bool IsTemporal(OVRAResult& value) {
    // Accumulate and Median call this on each value before they test for a number, so one date,
    // time or interval among the tuples turns the whole aggregate into the error result, even if
    // the others are numeric.
    const BRNDBDatatype type = value.GetResultType();
    return type == BRNDB_DATE || type == BRNDB_TIME || type == BRNDB_DT_INTERVAL;
}

//! The format lookup of one aggregation kind, remembering the last answer so that a run of
//! values with the same property sets does not go back to the format cache for each.
class FormatFold {
public:
    // The cache is held by reference, so a fold must not outlive the connection that owns it;
    // Accumulate makes one per call. The kind is part of the operation, so a remembered answer
    // holds for that kind alone.
    FormatFold(OVRAFormatCache& cache, aggregateOp_e kind)
        : m_cache(cache), m_operation{OVRAOperationIdentifier::AGGREGATION, static_cast<uint32_t>(kind)} {}

    //! The set of the aggregate of `left` and `right`.
    uint32_t Combine(uint32_t left, uint32_t right) {
        // Without m_known, a first call with the pair 0 and 0 would match the initial members and
        // return 0 without asking the cache. The match is by position: a swapped pair counts as
        // new.
        if (m_known && left == m_left && right == m_right) return m_result;
        const uint32_t ids[2] = {left, right};
        m_result = m_cache.GetResultProperties(m_operation, ids, 2);
        m_left = left;
        m_right = right;
        m_known = true;
        return m_result;
    }

private:
    OVRAFormatCache& m_cache;
    OVRAOperationIdentifier m_operation;
    bool m_known = false;
    uint32_t m_left = 0, m_right = 0, m_result = 0;
};

//! Whether `list` holds `object` itself.
template <class T>
bool Holds(const std::vector<BRNSmartPointer<T>>& list, const BRNSmartPointer<T>& object) {
    // Compares object identity, not equality: two distinct objects for the same dimension would
    // count as different.
    return std::any_of(list.begin(), list.end(), [&](const BRNSmartPointer<T>& entry) { return entry.get() == object.get(); });
}

//! A new number of `connection`, or the overflow result when it is not finite.
BRNSmartPointer<OVRAResult> NumberOf(OVRAConnection* connection, double value) {
    // Catches infinities and NaN alike, so callers can do plain double arithmetic and leave the
    // range check to this one place.
    if (!std::isfinite(value)) return connection->OverflowResult();
    return BRN_GUARDED(new OVRANumericResult(connection, value));
}

}  // namespace

// --- entry points ------------------------------------------------------------------------------------------

BRNSmartPointer<OVRAResult> OVRASet::AggregateSet(aggregateOp_e kind, uint64_t expression, int flag) {
    BRNSmartPointer<OVRAMember> measure;
    // Other kinds do not depend on a measure, so for them the query receives a null one. It can
    // also be null here, when neither the context nor the cube supplies a measure.
    if (kind == AGGREGATE_BY_ROLLUP) {
        measure = m_query->GetMeasureMemberFromContext();
        if (!measure) {
            if (OVRACube* cube = m_connection->Cube()) measure = cube->GetDefaultMeasure();
        }
        // A calculated measure has no rollup to follow, so it gives the error result unless the
        // query converts unknown rollups to sums. An error member is let through to the query
        // instead of being answered here.
        if (measure && !measure->IsErrorMember() && !m_query->GetConvertUnknownRollupsToSum() &&
            measure->IsCalculated())
            return m_connection->ErrorResult();
    }
    return m_query->AggregateSet(this, kind, measure, expression, flag);
}

BRNSmartPointer<OVRAResult> OVRASet::DoAggregation(aggregateOp_e kind, RollupType_e rollup, uint64_t expression,
                                                   int flag) {
    // Remembered before the switch overwrites kind, because Accumulate must still know that the
    // kind came from a rollup: only then does it refuse cube-calculated values.
    const bool byRollup = kind == AGGREGATE_BY_ROLLUP;
    if (byRollup) {
        switch (static_cast<uint32_t>(rollup)) {
            case 0:
            case 13:
                // These rollups cannot combine values, but a set whose values are all missing
                // still has a clear answer, null. An empty set counts as all missing, so it gives
                // null too.
                return IsExprEvalToNull(expression, flag) ? m_connection->NullResult() : m_connection->ErrorResult();
            case 1:
            case 2:
            case 3:
            case 15: kind = AGGREGATE_SUM; break;
            case 4: kind = AGGREGATE_MINIMUM; break;
            case 5: kind = AGGREGATE_MAXIMUM; break;
            case 6:
                // With exactly one tuple the average is that tuple's own value, so no averages are
                // averaged. Two or more tuples give the error result, and so does an empty set.
                if (GetRowCount() != 1) return m_connection->ErrorResult();
                kind = AGGREGATE_AVERAGE;
                break;
            case 7:
            case 8:
            case 9:
            case 12:
            case 14: return m_connection->ErrorResult();
            case 10:
            case 11: {
                // The set is first narrowed to one period, then aggregated by the rollup that
                // TimeBalanceSet wrote back through the reference. The result may be this same set
                // when it has no time dimension.
                BRNSmartPointer<OVRASet> narrowed = TimeBalanceSet(rollup);
                // A rollup that is still a period one would send the call below back into this
                // case without end, so it is stopped here.
                if (rollup == ROLLUP_FIRST_PERIOD || rollup == ROLLUP_LAST_PERIOD)
                    OVRA_INTERNAL_ERROR("OVRASet::DoAggregation");
                return narrowed->DoAggregation(AGGREGATE_BY_ROLLUP, rollup, expression, flag);
            }
            default: OVRA_INTERNAL_ERROR("No such aggregation type.");
        }
    }
    if (kind == AGGREGATE_COUNT_TUPLES) {
        const uint32_t rows = GetRowCount();
        // A count above INT_MAX would not fit the int cast below, so it is returned as a double.
        // The expression is never evaluated for this kind: tuples with null values count, and an
        // empty set gives 0.
        if (rows > static_cast<uint32_t>(INT_MAX)) return NumberOf(m_connection, static_cast<double>(rows));
        return BRN_GUARDED(new OVRANumericResult(m_connection, static_cast<int>(rows), 0));
    }
    if (kind == AGGREGATE_MEDIAN) return Median(expression);
    return Accumulate(kind, expression, flag, byRollup);
}

// --- the general fold ----------------------------------------------------------------------------------

BRNSmartPointer<OVRAResult> OVRASet::Accumulate(aggregateOp_e kind, uint64_t expression, int flag, bool byRollup) {
    // The answer when no number takes part: 0 for the numeric count, null for the other kinds. It
    // serves an empty set, a set known to be all null, and one whose values were all skipped.
    const auto noValue = [&]() -> BRNSmartPointer<OVRAResult> {
        if (kind == AGGREGATE_COUNT_NUMERIC) return NumberOf(m_connection, 0.0);
        return m_connection->NullResult();
    };
    if (IsEmptySet()) return noValue();
    if (m_query->AreAllTuplesNull(this, static_cast<uint32_t>(expression))) return noValue();

    const bool extreme = kind == AGGREGATE_MAXIMUM || kind == AGGREGATE_MINIMUM;
    const bool spread = kind == AGGREGATE_VARIANCE || kind == AGGREGATE_STDDEV;
    FormatFold formats(m_connection->GetFormatCache(), kind);
    bool hasFormat = false;
    uint32_t format = 0;
    uint64_t n = 0;
    double sum = 0.0, mean = 0.0, squares = 0.0, current = 0.0;
    {
        // The block ends the guard's life before the result is worked out; the early returns
        // inside the loop release it as well.
        const CacheGuard cached(*this);
        const uint32_t size = GetTupleSize();
        for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
            const BRNSmartPointer<OVRAResult> value = cursor->Evaluate(m_query, size, expression, flag);
            if (IsTemporal(*value)) return m_connection->ErrorResult();
            if (!value->IsNumeric()) continue;
            // In this mode the first numeric value settles the answer as 1, and neither the
            // remaining tuples nor the kind matter.
            if (flag && m_query->GetZeroCheckSuppressFlags() == 1) return NumberOf(m_connection, 1.0);
            OVRANumericResult* number = value->NumericPtr();
            if (byRollup && number->IsCubeCalculated()) return m_connection->ErrorResult();
            const double x = number->GetValue();
            ++n;
            const uint32_t own = value->GetPropertySetId();
            if (extreme) {
                // The first number always replaces, so the initial 0 of current never competes
                // with the data. The comparison is strict: among equal extremes the first one
                // stays, and with it its format.
                const bool replaces = n == 1 || (kind == AGGREGATE_MAXIMUM ? x > current : x < current);
                if (replaces) {
                    current = x;
                    format = own;
                    hasFormat = true;
                }
                // An extreme is one of the values and keeps that value's own format, so it skips
                // the format combination and the sums below.
                continue;
            }
            // The first value is combined with itself, so even a single number gets the format the
            // cache assigns to this kind. After that the running format is the left operand and
            // the new value's the right one.
            format = formats.Combine(hasFormat ? format : own, own);
            hasFormat = true;
            sum += x;
            if (spread) {
                // The first factor uses the mean before this value and the second the mean after
                // it, so the order of these lines matters. For 2, 4, 6 the mean goes 2, 3, 4 and
                // squares goes 0, 2, 8; the variance is then 8 / 2 = 4 and the standard deviation
                // 2.
                const double delta = x - mean;
                mean += delta / static_cast<double>(n);
                squares += delta * (x - mean);
            }
        }
    }
    // Reached with tuples present but no number among them. It also protects the average from
    // dividing by zero.
    if (n == 0) return noValue();

    double result = 0.0;
    switch (kind) {
        case AGGREGATE_AVERAGE: result = sum / static_cast<double>(n); break;
        case AGGREGATE_MAXIMUM:
        case AGGREGATE_MINIMUM: result = current; break;
        case AGGREGATE_SUM: result = sum; break;
        case AGGREGATE_COUNT_NUMERIC: result = static_cast<double>(n); break;
        case AGGREGATE_VARIANCE:
        case AGGREGATE_STDDEV: {
            // The divisor is n - 1, the sample form, so a single value has no spread to compute
            // and gives the division-by-zero result.
            if (n < 2) return m_connection->DivByZeroResult();
            const double variance = std::max(0.0, squares / static_cast<double>(n - 1));
            result = kind == AGGREGATE_VARIANCE ? variance : std::sqrt(variance);
            break;
        }
        default: OVRA_INTERNAL_ERROR("No such aggregation type.");
    }
    BRNSmartPointer<OVRAResult> value = NumberOf(m_connection, result);
    // An overflow result keeps the property set it came with; only a proper number takes the
    // combined format.
    if (hasFormat && value->GetState() == RESULT_OK) value->SetPropertySetId(format);
    return value;
}

BRNSmartPointer<OVRAResult> OVRASet::Median(uint64_t expression) {
    // The results themselves are kept, not just their doubles, because the middle ones supply the
    // format and, for an odd count, the answer.
    std::vector<BRNSmartPointer<OVRAResult>> values;
    {
        const CacheGuard cached(*this);
        if (m_query->AreAllTuplesNull(this, static_cast<uint32_t>(expression))) return m_connection->NullResult();
        const uint32_t size = GetTupleSize();
        for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
            BRNSmartPointer<OVRAResult> value = cursor->Evaluate(m_query, size, expression, 0);
            if (IsTemporal(*value)) return m_connection->ErrorResult();
            // One invalid member met during evaluation makes the whole median null. The temporal
            // test comes first, so a date in the same tuple still gives the error result.
            if (m_query->InvalidMemberSeen()) return m_connection->NullResult();
            if (value->IsNumeric()) BRN_GUARDED(values.push_back(std::move(value)));
        }
    }
    // Largest first. The direction does not change the median, but it decides which of the two
    // middle formats is passed first below.
    BRN_GUARDED(std::stable_sort(values.begin(), values.end(),
                                 [](const BRNSmartPointer<OVRAResult>& a, const BRNSmartPointer<OVRAResult>& b) {
                                     return a->Compare(b, 0) > 0;
                                 }));
    const size_t n = values.size();
    if (n == 0) return m_connection->NullResult();
    // The middle result is returned as evaluated, with its own format: of 9, 7, 3 it is index 1,
    // the 7.
    if (n % 2 == 1) return values[n / 2];
    // For an even count the two middle values are averaged: of 9, 7, 3, 1 these are indexes 1 and
    // 2, giving (7 + 3) * 0.5 = 5.
    const BRNSmartPointer<OVRAResult>& upper = values[n / 2 - 1];
    const BRNSmartPointer<OVRAResult>& lower = values[n / 2];
    BRNSmartPointer<OVRAResult> median =
        NumberOf(m_connection, (upper->NumericPtr()->GetValue() + lower->NumericPtr()->GetValue()) * 0.5);
    if (median->GetState() != RESULT_OK) return median;
    const uint32_t ids[2] = {upper->GetPropertySetId(), lower->GetPropertySetId()};
    median->SetPropertySetId(m_connection->GetFormatCache().GetResultProperties(
        {OVRAOperationIdentifier::AGGREGATION, AGGREGATE_MEDIAN}, ids, 2));
    return median;
}

// Stops at the first value that is not missing, so only an all-missing set costs a full pass.
int OVRASet::IsExprEvalToNull(uint64_t expression, int flag) {
    if (IsEmptySet()) return 1;
    const CacheGuard cached(*this);
    const uint32_t size = GetTupleSize();
    for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
        const BRNSmartPointer<OVRAResult> value =
            expression ? cursor->Evaluate(m_query, size, expression, flag) : cursor->CellValue(m_query, flag);
        if (!value->IsMissing()) return 0;
    }
    return 1;
}

// --- the sets aggregates run over ------------------------------------------------------------------------

BRNSmartPointer<OVRASet> OVRASet::TimeBalanceSet(RollupType_e& rollup) {
    // The parameter is both input and output: it must name a period rollup on entry, and the
    // measure's rollup replaces it below.
    if (rollup != ROLLUP_FIRST_PERIOD && rollup != ROLLUP_LAST_PERIOD) OVRA_INTERNAL_ERROR("OVRASet::TimeBalanceSet");
    const bool first = rollup == ROLLUP_FIRST_PERIOD;

    const std::vector<BRNSmartPointer<OVRADimension>>& dimensions = GetDimensionList();
    // Only the first time dimension of the tuple is considered; members of a second one play no
    // part in the choice.
    const auto time = std::find_if(dimensions.begin(), dimensions.end(),
                                   [](const BRNSmartPointer<OVRADimension>& d) { return d->IsTime() != 0; });
    const bool hasTime = time != dimensions.end();
    // Without a time dimension this equals the size of the list and is not a valid position, so
    // each use depends on hasTime.
    const uint32_t t = static_cast<uint32_t>(time - dimensions.begin());
    const uint32_t size = GetTupleSize();

    // The best member is the one whose path of ordinals from the top wins at the first depth
    // where the paths differ; a member whose path goes on below the best one's wins too, so a
    // descendant always beats its ancestor, whatever the tuple order.
    BRNSmartPointer<OVRAMember> best;
    if (hasTime) {
        std::vector<int32_t> bestPath, path;
        std::vector<BRNSmartPointer<OVRAMember>> tuple(size);
        OVRAMember* previous = nullptr;
        for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
            cursor->Tuple(tuple.data());
            const BRNSmartPointer<OVRAMember>& m = tuple[t];
            // Neighbouring tuples often share their time member, as in a crossjoin with time on
            // the left. Skipping the repeat saves walking up its ancestors again and cannot change
            // the winner.
            if (previous && m.get() == previous) continue;
            previous = m.get();
            path.clear();
            // The ordinals are gathered from the member up to its topmost valid ancestor and then
            // reversed, so that the comparison starts at the top level.
            for (BRNSmartPointer<OVRAMember> step = m;;) {
                BRN_GUARDED(path.push_back(static_cast<int32_t>(step->GetIndex())));
                BRNSmartPointer<OVRAMember> parent = step->Parent();
                if (!parent || !parent->IsValid()) break;
                step = std::move(parent);
            }
            std::reverse(path.begin(), path.end());
            for (size_t p = 0; p < path.size(); ++p) {
                // For the last period, with best path 0, 3: path 1, 0 wins at depth 0 since 1 > 0,
                // and path 0, 3, 2 wins at depth 2 by being longer. Path 0, 2 loses at depth 1,
                // and path 0 ends without winning. The first tuple wins against the empty best
                // path, so best is set whenever there is a time dimension.
                const bool wins = p >= bestPath.size() || (first ? path[p] < bestPath[p] : path[p] > bestPath[p]);
                if (wins) {
                    bestPath = path;
                    best = m;
                    break;
                }
                if (path[p] != bestPath[p]) break;
            }
        }
    }

    // This runs even when the set has no time dimension, because the caller needs the replacement
    // rollup either way. If no branch applies, rollup stays a period one, which DoAggregation
    // rejects.
    const BRNSmartPointer<OVRAMember> measure = m_query->GetMeasureMemberFromContext();
    if (measure) {
        if (measure->IsErrorMember()) rollup = ROLLUP_ERROR_MEMBER;
        else if (OVRAMeasure* own = measure->GetMeasure()) rollup = own->GetRollup(1);
    }
    // The caller gets this very set, not a copy, so changing the result would change this set.
    if (!hasTime) return this;

    BRNSmartPointer<OVRASet> result(BRN_GUARDED(new OVRASet(m_query, 0)));
    std::vector<BRNSmartPointer<OVRAMember>> tuple(size);
    // A second pass is needed because the winner is known only once all tuples have been seen.
    // Tuples keep their order and repeats, and those at other periods, ancestors of the winner
    // included, are dropped.
    for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
        cursor->Tuple(tuple.data());
        if (tuple[t]->IsEqual(best)) result->AddTuple(size, tuple.data());
    }
    return result;
}

BRNSmartPointer<OVRASet> OVRASet::NestedAggregateSet(uint64_t inner) {
    // The caller must rule out an empty set; it is not answered with an empty result.
    if (IsEmptySet()) OVRA_INTERNAL_ERROR("OVRASet::NestedAggregateSet");
    const bool byHierarchies = m_query->IsMultiHierPerDimSupportOn() != 0;
    const uint32_t size = GetTupleSize();
    std::vector<uint32_t> kept;
    std::vector<BRNSmartPointer<OVRATupleList>> parts;
    BRNSmartPointer<OVRASet> first;
    std::vector<BRNSmartPointer<OVRAMember>> tuple(size), outer;
    for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
        const BRNSmartPointer<OVRASet> innerSet = cursor->EvaluateSet(m_query, inner, 0, 0);
        // Read before AcceptInnerSet, which fills first when it takes the first non-empty inner
        // set.
        const bool isFirst = !first;
        if (!AcceptInnerSet(first, innerSet)) continue;
        if (isFirst) {
            // The positions of the outer dimensions the inner sets do not bring, fixed once.
            for (uint32_t i = 0; i < size; ++i) {
                // The comparison follows the query's mode, hierarchies or dimensions. For outer
                // tuples of time and product with inner sets of products, only position 0, time,
                // is kept.
                const bool brought = byHierarchies ? Holds(innerSet->GetHierarchyList(), GetHierarchyList()[i])
                                                   : Holds(innerSet->GetDimensionList(), GetDimensionList()[i]);
                if (!brought) BRN_GUARDED(kept.push_back(i));
            }
        }
        // The inner set is shared, not emptied: it may be a named or cached set.
        BRNSmartPointer<OVRATupleList> part = innerSet->m_tupleList;
        // When the inner sets bring every outer dimension, the outer tuple adds no members and the
        // inner list is used as it is.
        if (!kept.empty()) {
            cursor->Tuple(tuple.data());
            outer.clear();
            for (uint32_t i : kept) BRN_GUARDED(outer.push_back(tuple[i]));
            std::vector<BRNSmartPointer<OVRATupleList>> factors(2);
            // The kept members form a list of one tuple, so the crossjoin has as many tuples as
            // the inner set, each starting with the outer members. Outer (May, Bikes) with inner
            // products A and B gives (May, A) and (May, B).
            factors[0] = OVRATupleList::CreateTupleList(m_connection, static_cast<uint32_t>(kept.size()), 1);
            factors[0]->AddTuple(outer.data());
            factors[1] = std::move(part);
            part = OVRATupleList::CreateCrossjoinTupleList(factors);
        }
        BRN_GUARDED(parts.push_back(std::move(part)));
    }
    BRNSmartPointer<OVRASet> result(BRN_GUARDED(new OVRASet(m_query, 0)));
    // The new dimension order is the kept outer positions followed by the inner ones, so the
    // cached lists are dropped with the install. If no inner set was accepted, the result stays an
    // empty set.
    if (!parts.empty()) result->Update(OVRATupleList::CreateUnionTupleList(parts), 1);
    return result;
}
