// The operations of the program that compute with values: emptiness, arithmetic and
// concatenation, the comparisons, the logical operators, the text predicates, the numeric
// functions, case mapping, member properties, and member identity and ancestry.
//
// The values themselves are computed by the result operators (Expression, Compare,
// BoolCompare); what is decided here is the stack effect, the order of the operands and
// the query's null propagation: mode 0 propagates nothing, mode 1 makes expressions and
// comparisons null beside a null operand, mode 2 expressions only. An answer that null
// propagation decides is the connection's shared null result, and every boolean is one of
// the connection's shared results, so such operations allocate nothing.
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAQuery.h"

namespace {

//! Null in the narrow sense (state 1): a not-applicable value is not.
bool IsNull(OVRAResult& result) {
    return result.GetState() == RESULT_NULL;
}

//! True in the logical operators' sense: a number that is exactly 1.0. Anything that is no
//! number (a text, a state) is not, and is never read as one.
bool IsExactlyOne(OVRAResult& result) {
    return result.GetState() == RESULT_OK && result.IsNumeric() && result.NumericPtr()->GetValue() == 1.0;
}

bool IsDatetimeType(uint32_t type) {
    return type == BRNDB_DATETIME || type == BRNDB_DATETIME_TZ;
}

//! Whether the comparisons may hand the two result types to Compare: both datetimes (with
//! or without a time zone), one type, or neither a text nor a plain datetime.
bool AreComparable(uint32_t left, uint32_t right) {
    if (IsDatetimeType(left) && IsDatetimeType(right)) return true;
    if (left == right) return true;
    const auto textOrDatetime = [](uint32_t type) { return type == BRNDB_STRING || type == BRNDB_DATETIME; };
    return !textOrDatetime(left) && !textOrDatetime(right);
}

}  // namespace

template <typename T>
BRNSmartPointer<T> OVRAQuery::PopView(T* (OVRAElement::*view)()) {
    const BRNSmartPointer<OVRAElement> element = Pop();
    return BRNSmartPointer<T>(((*element).*view)());
}

std::optional<uint64_t> OVRAQuery::ApplyValueOperation(uint32_t code, uint64_t position, int shortCut, int) {
    const bool inExpressions = m_nullPropagationMode != 0;
    const BRNSmartPointer<OVRAResult> none;
    const auto popResult = [this] { return PopView(&OVRAElement::ResultPtr); };
    switch (code) {
        case OP_isEmpty: {
            const BRNSmartPointer<OVRAResult> a = popResult();
            Push(m_connection->BoolResult(a->IsMissing()), 0);
            return position;
        }
        case OP_plus:
        case OP_minus:
        case OP_times:
        case OP_divide:
        case OP_power: {
            const int cut = ShortCutWord(position, shortCut);
            const BRNSmartPointer<OVRAResult> b = popResult();
            const BRNSmartPointer<OVRAResult> a = popResult();
            const bool nulled = inExpressions && (a->IsMissing() || b->IsMissing());
            Push(nulled ? m_connection->NullResult() : a->Expression(code, b, cut), 0);
            return position + 1;
        }
        case OP_concat: {
            const BRNSmartPointer<OVRAResult> b = popResult();
            const BRNSmartPointer<OVRAResult> a = popResult();
            Push(a->Expression(code, b, 0), 0);
            return position;
        }
        case OP_eq:
        case OP_ne:
        case OP_gt:
        case OP_ge:
        case OP_lt:
        case OP_le: {
            const BRNSmartPointer<OVRAResult> b = popResult();
            const BRNSmartPointer<OVRAResult> a = popResult();
            Push(CompareOperands(code, a, b), 0);
            return position;
        }
        case OP_and:
        case OP_or:
        case OP_xor: {
            const BRNSmartPointer<OVRAResult> b = popResult();
            const BRNSmartPointer<OVRAResult> a = popResult();
            // Null beside null or beside a true operand is null; beside anything else it is computed.
            const bool aNull = IsNull(*a), bNull = IsNull(*b);
            const bool nulled =
                inExpressions && ((bNull && (aNull || IsExactlyOne(*a))) || (aNull && IsExactlyOne(*b)));
            Push(nulled ? m_connection->NullResult() : m_connection->BoolResult(b->BoolCompare(code, a)), 0);
            return position;
        }
        case OP_not: {
            const BRNSmartPointer<OVRAResult> a = popResult();
            const bool nulled = inExpressions && IsNull(*a);
            Push(nulled ? m_connection->NullResult() : m_connection->BoolResult(a->BoolCompare(code, none)), 0);
            return position;
        }
        case OP_contains:
        case OP_startsWith:
        case OP_endsWith: {
            const BRNSmartPointer<OVRAResult> b = popResult();
            const BRNSmartPointer<OVRAResult> a = popResult();
            // The text tests propagate nulls only where comparisons do.
            const bool nulled = m_nullPropagationMode == 1 && (IsNull(*a) || IsNull(*b));
            Push(nulled ? m_connection->NullResult() : a->Expression(code, b, 0), 0);
            return position;
        }
        case OP_tanhyp:
        case OP_coshyp:
        case OP_sinhyp:
        case OP_tan:
        case OP_cos:
        case OP_sin:
        case OP_arctan:
        case OP_arccos:
        case OP_arcsin:
        case OP_log10:
        case OP_ln:
        case OP_exp:
        case OP_sqrt:
        case OP_abs:
        case OP_round:
        case OP_roundUp:
        case OP_roundDown: {
            const int cut = ShortCutWord(position, shortCut);
            // The roundings take their digits as a second operand, which no null rule tests.
            const bool rounding = code == OP_round || code == OP_roundUp || code == OP_roundDown;
            const BRNSmartPointer<OVRAResult> digits = rounding ? popResult() : none;
            const BRNSmartPointer<OVRAResult> a = popResult();
            const bool nulled = inExpressions && a->IsMissing();
            Push(nulled ? m_connection->NullResult() : a->Expression(code, digits, cut), 0);
            return position + 1;
        }
        case OP_toUpper:
        case OP_toLower: {
            const BRNSmartPointer<OVRAResult> a = popResult();
            // Only null: a not-applicable value is mapped like any other.
            const bool nulled = inExpressions && IsNull(*a);
            Push(nulled ? m_connection->NullResult() : a->Expression(code, none, 0), 0);
            return position;
        }
        case OP_propertyValue: {
            const BRNSmartPointer<OVRAMember> member = PopView(&OVRAElement::MemberPtr);
            OVRAProperty* property = OVRAProperty::DecodeProperty(this, position);
            Push(property ? property->Evaluate(member) : m_connection->NullResult(), 0);
            return position;
        }
        case OP_is:
        case OP_isAncestor: {
            const BRNSmartPointer<OVRAMember> b = PopView(&OVRAElement::MemberPtr);
            const BRNSmartPointer<OVRAMember> a = PopView(&OVRAElement::MemberPtr);
            Push(m_connection->BoolResult(code == OP_is ? b->IsEqual(a) : a->IsAncestorOrSelf(b.get(), 0)), 0);
            return position;
        }
        default:
            return std::nullopt;
    }
}

BRNSmartPointer<OVRAResult> OVRAQuery::CompareOperands(uint32_t code, const BRNSmartPointer<OVRAResult>& a,
                                                       const BRNSmartPointer<OVRAResult>& b) {
    // An overflow is its own answer, before any null rule.
    if (a->GetState() == RESULT_OVERFLOW) return a;
    if (b->GetState() == RESULT_OVERFLOW) return b;
    if (m_nullPropagationMode == 1 && (IsNull(*a) || IsNull(*b))) return m_connection->NullResult();
    // Incomparable operands are unequal, and neither greater nor less than each other.
    const bool incomparable = !AreComparable(a->GetResultType(), b->GetResultType());
    const int c = incomparable ? 1 : a->Compare(b, 1);
    bool answer = false;
    switch (code) {
        case OP_eq: answer = c == 0; break;
        case OP_ne: answer = c != 0; break;
        case OP_gt: answer = c >= 1 && !incomparable; break;
        case OP_ge: answer = c >= 0 && !incomparable; break;
        case OP_lt: answer = c < 0; break;
        default: answer = c < 1; break;
    }
    return m_connection->BoolResult(answer ? 1 : 0);
}
