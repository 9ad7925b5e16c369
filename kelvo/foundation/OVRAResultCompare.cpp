// Ordering of results (sorting, ranking, top and bottom selections, the comparison
// operators), the logical operators on numeric truth values, and rounding to a count of
// decimal digits.
//
// Compare places errors after every other value (by state among themselves) and a
// missing value beside a present one by the present one's kind; with nulls compared as
// values the missing side stands for the empty value of that kind (the empty text, 0, the
// all-zero time or timestamp). Texts are ordered by the current query's collator, or by
// the collator of the connection's run locale when no query is current.
#include <cfloat>
#include <cmath>

#include "core/I18NCollator.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "host/HXException.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"

namespace {

//! Numbers closer than this are equal.
constexpr double EQUALITY_TOLERANCE = 1e-8;

int CompareNumbers(double a, double b) {
    // NaN (only an adapter's number can be one) sorts after every number and equal to
    // itself, so that sorting stays well defined.
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    if (a == b) return 0;  // equal infinities too, whose difference is NaN
    const double difference = a - b;
    if (difference > -EQUALITY_TOLERANCE && difference < EQUALITY_TOLERANCE) return 0;
    return a < b ? -1 : 1;
}

//! Result types compared as numbers: scaled integer, double, date, day-time interval.
bool IsNumberType(BRNDBDatatype type) {
    return type == BRNDB_SCALED_INTEGER || type == BRNDB_DOUBLE || type == BRNDB_DATE || type == BRNDB_DT_INTERVAL;
}

bool IsDatetimeType(BRNDBDatatype type) {
    return type == BRNDB_DATETIME || type == BRNDB_DATETIME_TZ;
}

[[noreturn]] void RaiseIncomparable() {
    BRN_THROW_OP(HXException::CreateException(OVRAMsg::INCOMPARABLE_VALUES_CODE, OVRAMsg::CATALOGUE,
                                              OVRAMsg::IncomparableValuesMsg),
                 "OVRAResult::Compare()");
}

//! Empty texts are equal and sort first; others by the collator in force.
int CollateTexts(OVRAConnection* connection, const I18NString& a, const I18NString& b) {
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    if (!connection) OVRA_INTERNAL_ERROR("OVRAStringResult::Compare");
    const OVRAQuery* query = connection->GetQuery();
    const int32_t order = query ? query->Collate(a, b) : connection->GetRunLocaleCollator().compare(a, b);
    return (order > 0) - (order < 0);
}

//! Whether `x` is a whole number, or within `tolerance` (relative) of one.
bool IsNearlyWhole(double x, double tolerance, double& whole) {
    whole = std::nearbyint(x);
    return std::fabs(x - whole) <= tolerance * std::fabs(x);
}

}  // namespace

// --- comparison -----------------------------------------------------------------------------

int OVRAResult::Compare(const BRNSmartPointer<OVRAResult>& other, int nullsAsValues) {
    if (!other) OVRA_INTERNAL_ERROR("OVRAResult::Compare()");
    OVRAResult& right = *other;
    const int leftError = IsError(), rightError = right.IsError();
    if (leftError || rightError) {
        if (!leftError) return -1;
        if (!rightError) return 1;
        return OVRACommon::Compare(GetState(), right.GetState());
    }
    const int leftMissing = IsMissing(), rightMissing = right.IsMissing();
    if (leftMissing && rightMissing) return 0;
    if (rightMissing) return nullsAsValues ? CompareWithEmpty() : OrderBesideMissing();
    if (leftMissing) return -(nullsAsValues ? right.CompareWithEmpty() : right.OrderBesideMissing());
    return CompareValues(right);
}

int OVRAResult::OrderBesideMissing() {
    switch (GetResultType()) {
        case BRNDB_STRING: {
            const OVRAQuery* query = m_connection ? m_connection->GetQuery() : nullptr;
            return query && query->GetTextNullOrder() == 0 ? -1 : 1;
        }
        case BRNDB_SCALED_INTEGER:
        case BRNDB_DOUBLE:
            return NumericPtr()->GetValue() < 0.0 ? -1 : 1;
        case BRNDB_DATE:
        case BRNDB_TIME:
        case BRNDB_DATETIME:
        case BRNDB_DATETIME_TZ:
            return 1;
        case BRNDB_DT_INTERVAL:
            return 0;
        default:
            OVRA_INTERNAL_ERROR("OVRAResult::Compare()");
    }
}

int OVRAResult::CompareWithEmpty() {
    const BRNDBDatatype type = GetResultType();
    if (type == BRNDB_STRING) return CollateTexts(m_connection, StringPtr()->GetText(), I18NString());
    if (IsNumberType(type)) return CompareNumbers(NumericPtr()->GetValue(), 0.0);
    // A missing time or timestamp is the all-zero one, so that it sorts first, as a
    // missing number sorts as 0, rather than making the two incomparable.
    if (type == BRNDB_TIME) return OVRATimeResult::Compare(TimePtr()->GetValue(), BRNTime2{});
    if (IsDatetimeType(type)) return OVRADatetimeResult::Compare(DatetimePtr()->GetValue(), BRNTimestamp2{});
    OVRA_INTERNAL_ERROR("OVRAResult::Compare()");
}

int OVRAResult::CompareValues(OVRAResult& other) {
    const BRNDBDatatype left = GetResultType(), right = other.GetResultType();
    if (left == BRNDB_STRING && right == BRNDB_STRING)
        return CollateTexts(m_connection, StringPtr()->GetText(), other.StringPtr()->GetText());
    if (IsNumberType(left) && IsNumberType(right))
        return CompareNumbers(NumericPtr()->GetValue(), other.NumericPtr()->GetValue());
    if (IsDatetimeType(left) && IsDatetimeType(right))
        return OVRADatetimeResult::Compare(DatetimePtr()->GetValue(), other.DatetimePtr()->GetValue());
    if (left == BRNDB_TIME && right == BRNDB_TIME)
        return OVRATimeResult::Compare(TimePtr()->GetValue(), other.TimePtr()->GetValue());
    RaiseIncomparable();
}

int OVRANumericResult::Compare(const BRNSmartPointer<OVRANumericResult>& other) {
    if (!other) OVRA_INTERNAL_ERROR("OVRANumericResult::Compare");
    return CompareNumbers(GetValue(), other->GetValue());
}

int OVRAStringResult::Compare(const BRNSmartPointer<OVRAStringResult>& other) {
    if (!other) OVRA_INTERNAL_ERROR("OVRAStringResult::Compare");
    return CollateTexts(m_connection, GetText(), other->GetText());
}

// --- logical operators ---------------------------------------------------------------------

int OVRAResult::BoolCompare(uint32_t op, const BRNSmartPointer<OVRAResult>& other) {
    if (op != OP_and && op != OP_or && op != OP_not && op != OP_xor) OVRA_INTERNAL_ERROR("OVRAResult::BoolCompare");
    if (GetState() != RESULT_OK || !IsNumeric()) return 0;
    const double left = NumericPtr()->GetValue();
    if (op == OP_not) return left == 0.0;
    if (!other || other->GetState() != RESULT_OK || !other->IsNumeric()) return 0;
    const double right = other->NumericPtr()->GetValue();
    // Only exactly 1.0 is true and exactly 0.0 false: 2.0 is neither.
    switch (op) {
        case OP_and: return left == 1.0 && right == 1.0;
        case OP_or: return left == 1.0 || right == 1.0;
        default: return (left == 1.0 && right == 0.0) || (left == 0.0 && right == 1.0);
    }
}

// --- rounding --------------------------------------------------------------------------------

int OVRAResult::Round(double value, double digits, double bias, double& output) {
    // Scale by 10^|digits| and divide for negative digits: 100 is exact where 0.01 is not.
    // A power that overflows (|digits| beyond 308) or is NaN cannot scale the value; the
    // tiny factor of very negative digits would give 0 / 0.
    const double power = std::pow(10.0, std::fabs(digits));
    if (!std::isfinite(power)) return 0;
    const bool down = digits < 0.0;
    double x = down ? value / power : value * power;
    if (!std::isfinite(x)) return 0;
    // Scaling may move a value an ulp off the whole number it stands for (1.1 * 100 is
    // 110.00000000000001), or off the half-way one (2.675 * 100 is 267.49999999999997, and
    // the bias then lands an ulp below the whole number). A value not scaled is exact.
    const double tolerance = power == 1.0 ? 0.0 : 4 * DBL_EPSILON;
    double whole;
    if (!IsNearlyWhole(x, tolerance, whole)) {
        x += x < 0.0 ? -bias : bias;
        if (!IsNearlyWhole(x, tolerance, whole)) whole = x > 0.0 ? std::floor(x) : std::ceil(x);
    }
    output = down ? whole * power : whole / power;
    return 1;
}
