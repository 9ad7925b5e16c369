// The expression operators of the query program on result values: plus, minus, times,
// divide, concatenation, the string tests, the scientific functions, rounding and power.
// Each operator has a small table of rule rows keyed by the kinds of its two operands; a
// row names actions that run on a stack of at most four results, and the top of the
// stack is the answer. A computed value then gets the format the rules resolve for the
// operator over the operands' formats.
//
// Arithmetic faults are values: a result that is not finite is the connection's overflow
// result, division by zero and arguments outside a function's domain give theirs. The
// operands and the connection's shared results are never changed: an operand answered as
// it is but with a new format is answered as a copy.
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "core/BRNThrowable.h"
#include "core/I18NLocale.h"
#include "formatting/OVRAFormatCache.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"

namespace {

using Ptr = BRNSmartPointer<OVRAResult>;

constexpr const char* kOperation = "OVRAResult::Expression";

//! Operand kinds (GetExpressionType).
enum Kind : uint32_t { NUL = 0, ERR = 1, STR = 2, NUM = 3, DATE = 4, TIME = 5, DTIME = 6, DT = 7, YM = 8 };

//! Actions of the rule rows.
enum Action : uint32_t {
    END = 0,
    CONCATENATE = 1,
    ADD = 2,
    SUBTRACT = 3,
    MULTIPLY = 4,
    DIVIDE = 5,
    DATETIME_ADD_DT = 6,       //!< a datetime plus a day-time interval
    DATETIME_SUBTRACT_DT = 7,  //!< a datetime minus a day-time interval
    DATE_TO_DATETIME = 8,
    DT_ADD = 9,
    DT_SUBTRACT = 10,
    DT_MULTIPLY = 11,  //!< a day-time interval times a number
    DT_DIVIDE = 12,    //!< a day-time interval divided by a number
    TO_DT_INTERVAL = 13,
    YM_ADD = 14,
    YM_SUBTRACT = 15,
    YM_MULTIPLY = 16,  //!< a year-month interval times a number
    YM_DIVIDE = 17,    //!< a year-month interval divided by a number
    TO_YM_INTERVAL = 18,
    TANH = 19,
    COSH = 20,
    SINH = 21,
    TAN = 22,
    COS = 23,
    SIN = 24,
    ATAN = 25,
    ACOS = 26,
    ASIN = 27,
    LOG10 = 28,
    LN = 29,
    EXP = 30,
    SQRT = 31,
    ABS = 32,
    ROUND = 33,
    ROUND_UP = 34,
    ROUND_DOWN = 35,
    POWER = 36,
    POP = 37,
    PUSH_ZERO = 38,
    SWAP = 39,
    PUSH_BLANK = 40,
    CONTAINS = 41,
    STARTS_WITH = 42,
    ENDS_WITH = 43,
    TO_UPPER = 44,
    TO_LOWER = 45,
    LAST_ACTION = TO_LOWER,
};

//! One rule row: the operands' kinds (NUL on the right also stands for no right operand)
//! and up to eight actions, ended by END.
struct RuleRow {
    Kind left;
    Kind right;
    std::array<Action, 8> actions;
};

using Rules = std::span<const RuleRow>;

// The date, datetime and interval arithmetic rows keep their shape, so that what they
// end in (the error result, or the operand unchanged) stays as the rules give it.
constexpr RuleRow PLUS[] = {
    {NUM, NUM,   {ADD}},
    {NUM, NUL,   {POP, PUSH_ZERO, ADD}},
    {NUL, NUM,   {SWAP, POP, PUSH_ZERO, ADD}},
    {DATE, NUL,  {POP}},
    {NUL, DATE,  {SWAP, POP}},
    {DATE, NUM,  {TO_DT_INTERVAL, SWAP, DATE_TO_DATETIME, SWAP, DATETIME_ADD_DT}},
    {DATE, DT,   {SWAP, DATE_TO_DATETIME, SWAP, DATETIME_ADD_DT}},
    {DTIME, NUL, {POP}},
    {NUL, DTIME, {SWAP, POP}},
    {DTIME, NUM, {TO_DT_INTERVAL, DATETIME_ADD_DT}},
    {DTIME, DT,  {DATETIME_ADD_DT}},
    {DT, NUL,    {POP}},
    {NUL, DT,    {SWAP, POP}},
    {DT, DT,     {DT_ADD}},
    {DT, NUM,    {TO_DT_INTERVAL, DT_ADD}},
    {NUM, DT,    {SWAP, TO_DT_INTERVAL, SWAP, DT_ADD}},
    {DT, DATE,   {DATE_TO_DATETIME, SWAP, DATETIME_ADD_DT}},
    {DT, DTIME,  {SWAP, DATETIME_ADD_DT}},
    {YM, NUL,    {POP}},
    {NUL, YM,    {SWAP, POP}},
    {YM, YM,     {YM_ADD}},
    {YM, NUM,    {TO_YM_INTERVAL, YM_ADD}},
    {NUM, YM,    {SWAP, TO_YM_INTERVAL, SWAP, YM_ADD}},
};

constexpr RuleRow MINUS[] = {
    {NUM, NUM,   {SUBTRACT}},
    {NUM, NUL,   {POP, PUSH_ZERO, SUBTRACT}},
    {NUL, NUM,   {SWAP, POP, PUSH_ZERO, SWAP, SUBTRACT}},
    {DATE, NUL,  {POP}},
    {DATE, NUM,  {TO_DT_INTERVAL, SWAP, DATE_TO_DATETIME, SWAP, DATETIME_SUBTRACT_DT}},
    {DATE, DT,   {SWAP, DATE_TO_DATETIME, SWAP, DATETIME_SUBTRACT_DT}},
    {DTIME, NUL, {POP}},
    {DTIME, NUM, {TO_DT_INTERVAL, DATETIME_SUBTRACT_DT}},
    {DTIME, DT,  {DATETIME_SUBTRACT_DT}},
    {DT, NUL,    {POP}},
    {NUL, DT,    {SWAP, POP, PUSH_ZERO, TO_DT_INTERVAL, SWAP, DT_SUBTRACT}},
    {DT, DT,     {DT_SUBTRACT}},
    {DT, NUM,    {TO_DT_INTERVAL, DT_SUBTRACT}},
    {NUM, DT,    {SWAP, TO_DT_INTERVAL, SWAP, DT_SUBTRACT}},
    {YM, NUL,    {POP}},
    {NUL, YM,    {SWAP, POP, PUSH_ZERO, TO_DT_INTERVAL, SWAP, YM_SUBTRACT}},
    {YM, YM,     {YM_SUBTRACT}},
    {YM, NUM,    {TO_YM_INTERVAL, YM_SUBTRACT}},
    {NUM, YM,    {SWAP, TO_YM_INTERVAL, SWAP, YM_SUBTRACT}},
};

constexpr RuleRow TIMES[] = {
    {NUM, NUM, {MULTIPLY}},
    {NUM, NUL, {POP, PUSH_ZERO, MULTIPLY}},
    {NUL, NUM, {SWAP, POP, PUSH_ZERO, MULTIPLY}},
    {DT, NUL,  {POP, PUSH_ZERO, TO_DT_INTERVAL, DT_MULTIPLY}},
    {NUL, DT,  {SWAP, POP, PUSH_ZERO, TO_DT_INTERVAL, DT_MULTIPLY}},
    {DT, NUM,  {DT_MULTIPLY}},
    {NUM, DT,  {SWAP, DT_MULTIPLY}},
    {YM, NUL,  {POP, PUSH_ZERO, TO_YM_INTERVAL, YM_MULTIPLY}},
    {NUL, YM,  {SWAP, POP, PUSH_ZERO, TO_YM_INTERVAL, YM_MULTIPLY}},
    {YM, NUM,  {YM_MULTIPLY}},
    {NUM, YM,  {SWAP, YM_MULTIPLY}},
};

constexpr RuleRow DIVIDES[] = {
    {NUM, NUM, {DIVIDE}},
    {NUM, NUL, {POP, PUSH_ZERO, DIVIDE}},
    {NUL, NUM, {SWAP, POP, PUSH_ZERO, SWAP, DIVIDE}},
    {DT, NUL,  {POP, PUSH_ZERO, TO_DT_INTERVAL, DT_DIVIDE}},
    {DT, NUM,  {DT_DIVIDE}},
    {YM, NUL,  {POP, PUSH_ZERO, TO_DT_INTERVAL, YM_DIVIDE}},
    {YM, NUM,  {YM_DIVIDE}},
};

constexpr RuleRow CONCAT[] = {{STR, STR, {CONCATENATE}}, {STR, NUL, {POP}}, {NUL, STR, {SWAP, POP}}};

//! A string test: a null operand stands for the empty text.
constexpr std::array<RuleRow, 3> StringTest(Action test) {
    return {{{STR, STR, {test}}, {STR, NUL, {POP, PUSH_BLANK, test}}, {NUL, STR, {SWAP, POP, PUSH_BLANK, SWAP, test}}}};
}
constexpr auto CONTAINS_RULES = StringTest(CONTAINS);
constexpr auto STARTS_WITH_RULES = StringTest(STARTS_WITH);
constexpr auto ENDS_WITH_RULES = StringTest(ENDS_WITH);

//! The one-number functions "tanhyp" to "abs", one row each, by their order of codes.
constexpr RuleRow FUNCTIONS[] = {
    {NUM, NUL, {TANH}}, {NUM, NUL, {COSH}}, {NUM, NUL, {SINH}},  {NUM, NUL, {TAN}},  {NUM, NUL, {COS}},
    {NUM, NUL, {SIN}},  {NUM, NUL, {ATAN}}, {NUM, NUL, {ACOS}},  {NUM, NUL, {ASIN}}, {NUM, NUL, {LOG10}},
    {NUM, NUL, {LN}},   {NUM, NUL, {EXP}},  {NUM, NUL, {SQRT}},  {NUM, NUL, {ABS}},
};
static_assert(std::size(FUNCTIONS) == OP_abs - OP_tanhyp + 1);

//! The two-number functions "round" to "power", one row each, by their order of codes.
constexpr RuleRow TWO_NUMBER_FUNCTIONS[] = {
    {NUM, NUM, {ROUND}}, {NUM, NUM, {ROUND_UP}}, {NUM, NUM, {ROUND_DOWN}}, {NUM, NUM, {POWER}}};
static_assert(std::size(TWO_NUMBER_FUNCTIONS) == OP_power - OP_round + 1);

constexpr RuleRow CASE_CHANGES[] = {{STR, NUL, {TO_UPPER}}, {STR, NUL, {TO_LOWER}}};

//! The rule table of an operator; an operator without one is the internal error.
Rules RulesOf(uint32_t op) {
    switch (op) {
        case OP_plus: return PLUS;
        case OP_minus: return MINUS;
        case OP_times: return TIMES;
        case OP_divide: return DIVIDES;
        case OP_concat: return CONCAT;
        case OP_contains: return CONTAINS_RULES;
        case OP_startsWith: return STARTS_WITH_RULES;
        case OP_endsWith: return ENDS_WITH_RULES;
        default: break;
    }
    if (op >= OP_tanhyp && op <= OP_abs) return Rules(FUNCTIONS).subspan(op - OP_tanhyp, 1);
    if (op >= OP_round && op <= OP_power) return Rules(TWO_NUMBER_FUNCTIONS).subspan(op - OP_round, 1);
    if (op >= OP_toUpper && op <= OP_toLower) return Rules(CASE_CHANGES).subspan(op - OP_toUpper, 1);
    OVRA_INTERNAL_ERROR(kOperation);
}

//! The operands and intermediate values of one operator.
class OperandStack {
public:
    void Push(Ptr result) {
        if (m_size == m_entries.size()) OVRA_INTERNAL_ERROR(kOperation);
        m_entries[m_size++] = std::move(result);
    }
    Ptr Pop() {
        if (m_size == 0) OVRA_INTERNAL_ERROR(kOperation);
        return std::move(m_entries[--m_size]);
    }
    Ptr& Top() {
        if (m_size == 0) OVRA_INTERNAL_ERROR(kOperation);
        return m_entries[m_size - 1];
    }
    void Swap() {
        if (m_size < 2) OVRA_INTERNAL_ERROR(kOperation);
        std::swap(m_entries[m_size - 1], m_entries[m_size - 2]);
    }

private:
    std::array<Ptr, 4> m_entries;
    size_t m_size = 0;
};

//! The number a numeric result holds.
double ValueOf(const Ptr& result) { return result->NumericPtr()->GetValue(); }

//! The text a string result holds.
const I18NString& TextOf(const Ptr& result) { return result->StringPtr()->GetText(); }

//! A function of one number and its domain: arguments below `low` or above `high` are
//! outside it.
struct NumberFunction {
    double (*apply)(double);
    double low;
    double high;
};

//! The functions of the actions TANH to ABS, in action order.
constexpr NumberFunction NUMBER_FUNCTIONS[] = {
    {[](double v) { return std::tanh(v); }, -INFINITY, INFINITY},
    {[](double v) { return std::cosh(v); }, -INFINITY, INFINITY},
    {[](double v) { return std::sinh(v); }, -INFINITY, INFINITY},
    {[](double v) { return std::tan(v); }, -INFINITY, INFINITY},
    {[](double v) { return std::cos(v); }, -INFINITY, INFINITY},
    {[](double v) { return std::sin(v); }, -INFINITY, INFINITY},
    {[](double v) { return std::atan(v); }, -INFINITY, INFINITY},
    {[](double v) { return std::acos(v); }, -1.0, 1.0},
    {[](double v) { return std::asin(v); }, -1.0, 1.0},
    {[](double v) { return std::log10(v); }, 0.0, INFINITY},
    {[](double v) { return std::log(v); }, 0.0, INFINITY},
    {[](double v) { return std::exp(v); }, -INFINITY, INFINITY},
    {[](double v) { return std::sqrt(v); }, 0.0, INFINITY},
    {[](double v) { return std::fabs(v); }, -INFINITY, INFINITY},
};
static_assert(std::size(NUMBER_FUNCTIONS) == ABS - TANH + 1);

//! The runs of one operator's actions on the connection of its operands.
class ActionRunner {
public:
    explicit ActionRunner(OVRAConnection* connection) : m_connection(connection) {}

    //! Runs one action on the stack.
    void Run(Action action, OperandStack& stack);
    //! The digits of the last rounding; -1 when none ran.
    double RoundingDigits() const { return m_roundingDigits; }

private:
    //! A new number, or the overflow result when the value is not finite.
    Ptr Number(double value) const {
        if (!std::isfinite(value)) return m_connection->OverflowResult();
        return BRN_GUARDED(new OVRANumericResult(m_connection, value));
    }
    //! A new number 1 or 0 (never the shared ones, which the format step must not change).
    Ptr Truth(bool value) const { return BRN_GUARDED(new OVRANumericResult(m_connection, value ? 1 : 0, 0)); }
    Ptr Text(const I18NString& text) const { return BRN_GUARDED(new OVRAStringResult(m_connection, text)); }
    //! The function applied to `value`; the error result outside its domain.
    Ptr Function(const NumberFunction& function, double value) const {
        if (value < function.low || value > function.high) return m_connection->ErrorResult();
        return Number(function.apply(value));
    }
    //! Rounds the value below by the digits popped from the top.
    void Round(OperandStack& stack, double bias);
    //! The case mapping of the current query's locale (the run locale without a query).
    I18NLocale CaseLocale() const;

    OVRAConnection* m_connection;
    double m_roundingDigits = -1.0;
};

void ActionRunner::Run(Action action, OperandStack& stack) {
    switch (action) {
        case CONCATENATE: {
            const Ptr popped = stack.Pop();
            stack.Top() = Text(TextOf(stack.Top()) + TextOf(popped));
            return;
        }
        case ADD: {
            const double popped = ValueOf(stack.Pop());
            stack.Top() = Number(ValueOf(stack.Top()) + popped);
            return;
        }
        case SUBTRACT: {
            const double popped = ValueOf(stack.Pop());
            stack.Top() = Number(ValueOf(stack.Top()) - popped);
            return;
        }
        case MULTIPLY: {
            const double popped = ValueOf(stack.Pop());
            stack.Top() = Number(ValueOf(stack.Top()) * popped);
            return;
        }
        case DIVIDE: {
            const double popped = ValueOf(stack.Pop());
            stack.Top() = popped == 0.0 ? m_connection->DivByZeroResult() : Number(ValueOf(stack.Top()) / popped);
            return;
        }
        case DATETIME_ADD_DT: case DATETIME_SUBTRACT_DT: case DT_ADD: case DT_SUBTRACT: case DT_MULTIPLY:
        case DT_DIVIDE: case YM_ADD: case YM_SUBTRACT: case YM_MULTIPLY: case YM_DIVIDE:
            // Date and interval arithmetic is not supported: every such row ends here.
            stack.Pop();
            stack.Top() = m_connection->ErrorResult();
            return;
        case DATE_TO_DATETIME:
            return;  // the date arithmetic after it gives the error result either way
        case TO_DT_INTERVAL:
            stack.Top() = BRN_GUARDED(new OVRADTIntervalResult(m_connection, ValueOf(stack.Top())));
            return;
        case TO_YM_INTERVAL: stack.Top() = m_connection->ErrorResult(); return;
        case TANH: case COSH: case SINH: case TAN: case COS: case SIN: case ATAN:
        case ACOS: case ASIN: case LOG10: case LN: case EXP: case SQRT: case ABS:
            stack.Top() = Function(NUMBER_FUNCTIONS[action - TANH], ValueOf(stack.Top()));
            return;
        case ROUND: Round(stack, 0.5); return;
        case ROUND_UP: Round(stack, 1.0); return;
        case ROUND_DOWN: Round(stack, 0.0); return;
        case POWER: {
            const double exponent = ValueOf(stack.Pop());
            stack.Top() = Number(std::pow(ValueOf(stack.Top()), exponent));
            return;
        }
        case POP: stack.Pop(); return;
        case PUSH_ZERO: stack.Push(Number(0.0)); return;
        case SWAP: stack.Swap(); return;
        case PUSH_BLANK: stack.Push(m_connection->BlankResult()); return;
        case CONTAINS: {
            const Ptr popped = stack.Pop();
            stack.Top() = Truth(TextOf(stack.Top()).units().find(TextOf(popped).units()) != std::u16string::npos);
            return;
        }
        case STARTS_WITH: {
            const Ptr popped = stack.Pop();
            stack.Top() = Truth(TextOf(stack.Top()).units().starts_with(TextOf(popped).units()));
            return;
        }
        case ENDS_WITH: {
            const Ptr popped = stack.Pop();
            stack.Top() = Truth(TextOf(stack.Top()).units().ends_with(TextOf(popped).units()));
            return;
        }
        case TO_UPPER: stack.Top() = Text(CaseLocale().toUpper(TextOf(stack.Top()))); return;
        case TO_LOWER: stack.Top() = Text(CaseLocale().toLower(TextOf(stack.Top()))); return;
        default: OVRA_INTERNAL_ERROR(kOperation);
    }
}

void ActionRunner::Round(OperandStack& stack, double bias) {
    m_roundingDigits = ValueOf(stack.Pop());
    double rounded = 0.0;
    stack.Top() = OVRAResult::Round(ValueOf(stack.Top()), m_roundingDigits, bias, rounded)
                      ? Number(rounded)
                      : m_connection->ErrorResult();
}

I18NLocale ActionRunner::CaseLocale() const {
    if (OVRAQuery* query = m_connection->GetQuery()) return query->GetLocale();
    I18NLocale locale;
    m_connection->GetRunLocale(locale);
    return locale;
}

}  // namespace

uint32_t OVRAResult::GetExpressionType() {
    const uint32_t state = GetState();
    if (state == RESULT_NULL || state == RESULT_NOT_APPLICABLE) return NUL;
    if (state != RESULT_OK) return ERR;
    switch (GetResultType()) {
        case BRNDB_STRING: return STR;
        case BRNDB_SCALED_INTEGER:
        case BRNDB_DOUBLE: return NUM;
        case BRNDB_DATE: return DATE;
        case BRNDB_TIME: return TIME;
        case BRNDB_DATETIME:
        case BRNDB_DATETIME_TZ: return DTIME;
        case BRNDB_DT_INTERVAL: return DT;
        case BRNDB_YM_INTERVAL: return YM;
        default: OVRA_INTERNAL_ERROR("OVRAResult::GetExpressionType");
    }
}

BRNSmartPointer<OVRAResult> OVRAResult::Expression(uint32_t op, const BRNSmartPointer<OVRAResult>& right,
                                                   int zeroCheck) {
    const Rules rules = RulesOf(op);
    const uint32_t leftKind = GetExpressionType();
    const uint32_t rightKind = right ? right->GetExpressionType() : NUL;
    const Ptr left(this);

    if (leftKind == NUL && rightKind == NUL) return left;
    if (leftKind == ERR) return left;
    if (rightKind == ERR) return right;

    OVRAQuery* query = m_connection->GetQuery();
    if (zeroCheck && query && query->GetZeroCheckSuppressFlags() == 1)
        return BRN_GUARDED(new OVRANumericResult(m_connection, 1.0));

    const RuleRow* row = nullptr;
    for (const RuleRow& candidate : rules) {
        if (candidate.left == leftKind && candidate.right == rightKind) {
            row = &candidate;
            break;
        }
    }
    if (!row) return m_connection->ErrorResult();

    OperandStack stack;
    stack.Push(left);
    if (right) stack.Push(right);
    ActionRunner runner(m_connection);
    for (Action action : row->actions) {
        if (action == END) break;
        if (action > LAST_ACTION) OVRA_INTERNAL_ERROR(kOperation);
        runner.Run(action, stack);
    }
    Ptr answer = stack.Top();
    if (answer->GetState() != RESULT_OK) return answer;  // special results carry no format

    const uint32_t ids[] = {m_propertySetId, right ? right->GetPropertySetId() : OVRAFormatCache::NO_CACHE_ID};
    const size_t count = right ? 2 : 1;
    for (size_t i = 0; i < count; ++i)
        if (ids[i] == OVRAFormatCache::NO_CACHE_ID) OVRA_INTERNAL_ERROR(kOperation);
    OVRAFormatCache& cache = m_connection->GetFormatCache();
    uint32_t id = cache.GetResultProperties({OVRAOperationIdentifier::EXPRESSION, op}, ids, count);
    // The rounding decides the decimals the value is shown with.
    if (runner.RoundingDigits() >= 0.0) id = cache.RoundedPropertySet(id, runner.RoundingDigits());
    if (answer->GetPropertySetId() == id) return answer;
    if (answer.get() == this || answer.get() == right.get()) answer = answer->CreateCopy();
    answer->SetPropertySetId(id);
    return answer;
}
