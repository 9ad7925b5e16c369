// The interpreter of query programs, which lives in the query: the run of a fragment with
// its depth limit and cancel test, the entry points that hand back a result or a set, the
// element stack with its pops, and the dispatch of operation codes with the operations of
// control, constants and cell context (the query elements, jumps, constant expressions,
// states, returns and cell reads).
//
// Runs nest: an operation calls into the set algebra, which starts another run on the same
// stacks. Each run works above the element-stack height it began at, and a RunScope puts
// the stacks and the depth back however the run ends, so an exception from the adapter, a
// cancel or an internal error leaves the query as it was before the run.
#include <cmath>
#include <string>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

//! What one run changes, put back when the run ends: the depth, the domain stack and the
//! calculated members under evaluation always, the element stack when the run ends by an
//! exception (on the normal path its results stay for the entry point).
class OVRAQuery::RunScope {
public:
    // The heights and the outer run's base are read here, in the initializers, before the body
    // overwrites the base; the destructor can only put back what was saved at this point.
    explicit RunScope(OVRAQuery& query)
        : m_query(query),
          m_elements(query.m_elementStack.size()),
          m_expressions(query.m_expressionStack.size()),
          m_domains(query.m_domainStack.size()),
          m_calculated(query.m_calcStack.size()),
          m_runBase(query.m_runBase),
          m_keepInvalid(query.m_keepInvalid),
          m_exceptions(std::uncaught_exceptions()) {
        ++query.m_evaluationDepth;
        // From here on Pop refuses to go below the present height, so a nested run can't consume
        // operands that belong to the run that started it.
        query.m_runBase = m_elements;
    }
    ~RunScope() {
        --m_query.m_evaluationDepth;
        m_query.m_runBase = m_runBase;
        m_query.m_keepInvalid = m_keepInvalid;
        // Shrinking never allocates, so none of this can raise.
        if (m_query.m_domainStack.size() > m_domains) m_query.m_domainStack.resize(m_domains);
        if (m_query.m_calcStack.size() > m_calculated) m_query.m_calcStack.resize(m_calculated);
        // A plain run keeps its elements even when it stopped on a query error, so the entry
        // points must drop the leftovers themselves. Only an exception makes the scope cut both
        // stacks.
        if (std::uncaught_exceptions() > m_exceptions) {
            if (m_query.m_elementStack.size() > m_elements) m_query.m_elementStack.resize(m_elements);
            if (m_query.m_expressionStack.size() > m_expressions) m_query.m_expressionStack.resize(m_expressions);
        }
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    OVRAQuery& m_query;
    size_t m_elements;
    size_t m_expressions;
    size_t m_domains;
    size_t m_calculated;
    size_t m_runBase;
    int32_t m_keepInvalid;
    // The number of exceptions in flight at the start. Comparing counts, rather than asking
    // whether there is one, lets a run begun during another unwinding end normally: it starts at
    // 1, ends at 1, and keeps its results.
    int m_exceptions;
};

namespace {

//! Raises the internal error for an operation the interpreter does not run (yet): the
//! message names the code and its mnemonic.
[[noreturn]] void UnrunnableOperation(uint32_t code, const char* why) {
    // The code and mnemonic come first and `why` ends the sentence, so a call passes a bare
    // predicate such as "is never run".
    const std::string operation = std::string("OVRAQuery::Evaluate: operation ") + std::to_string(code) + " (" +
                                  OpcodeTable[code].mnemonic + ") " + why;
    OVRA_INTERNAL_ERROR(operation.c_str());
}

//! The names of the calculated members under evaluation, outermost first, each followed by
//! ": ", with the trailing blanks and colons removed.
I18NString EvaluationChain(const std::vector<BRNSmartPointer<OVRACalculatedMember>>& members) {
    // Two members named A and B first give "A: B: "; the blank loop leaves "A: B:" and the colon
    // loop "A: B". The blanks must go first, since they hide the last colon. An empty list gives
    // an empty string.
    std::u16string chain;
    I18NString name;
    for (const auto& member : members) {
        member->GetName(name);
        chain += name.units();
        chain += u": ";
    }
    while (!chain.empty() && chain.back() == u' ') chain.pop_back();
    while (!chain.empty() && chain.back() == u':') chain.pop_back();
    return I18NString(chain);
}

}  // namespace

// --- the run ----------------------------------------------------------------------------------------

void OVRAQuery::Evaluate(uint64_t position, int shortCut, int keepInvalid, int heuristic) {
    // The depth counts the runs already open, so a limit of 2 admits runs at depths 0, 1 and 2 and
    // refuses the fourth. The test stands before the scope, so a refused run touches neither the
    // stacks nor the depth.
    if (m_evaluationDepth > m_maxEvaluationDepth) {
        QueryError(OVRAMsg::EVALUATION_DEPTH_CODE, OVRAMsg::EvaluationDepthMsg, "OVRAQuery::Evaluate",
                   EvaluationChain(m_calcStack));
        return;
    }
    // Must be built before m_keepInvalid is overwritten, because it saves the outer run's value.
    RunScope scope(*this);
    m_keepInvalid = keepInvalid;
    // Each run starts with the mark clear and OP_memberElement may set it. The scope doesn't
    // restore it, so it can still be read after the run, but a nested run clears what the outer
    // one had marked.
    m_invalidMemberSeen = 0;
    // With an error already recorded no operation is run and nothing is pushed; the entry points
    // then see the flag and answer their error value.
    if (m_hasErrors) return;
    for (;;) {
        // The flag is only polled, so a relaxed load is enough at this spot, which is passed once
        // per operation. Seeing it late costs no more than some further operations.
        if (m_cancel.load(std::memory_order_relaxed)) CheckCancel("OVRAQuery::Evaluate");
        // After the increment `position` names the first operand word, which is what Apply
        // expects; Apply answers the position of the next operation.
        const uint32_t code = Operand(position++);
        SetCurrentOpName(code);
        // Ends the run before the dispatch, so Apply has no case for it.
        if (code == OP_return) break;
        position = Apply(code, position, shortCut, heuristic);
        // Tested after each operation, because an operation that reports a query error still
        // returns normally, often with a filler value on the stack.
        if (m_hasErrors) break;
    }
}

// The word must be exactly 1 and the run itself must allow short cuts: word 1 with shortCut 5
// gives 1, word 2 gives 0. The word is read first, so its bounds are checked in either case.
int OVRAQuery::ShortCutWord(uint64_t position, int shortCut) const {
    return Operand(position) == 1 && shortCut ? 1 : 0;
}

// Program words are read through this check during a run, so a jump beyond the end is caught at
// the next read instead of reading foreign memory.
uint32_t OVRAQuery::Operand(uint64_t position) const {
    if (position >= m_program.Size()) OVRA_INTERNAL_ERROR("OVRAQuery::Evaluate: past the end of the program");
    return m_program[position];
}

BRNSmartPointer<OVRAResult> OVRAQuery::EvaluateResult(uint64_t position, int shortCut) {
    // The run may be nested, with the outer run's operands lying below this height. One result is
    // expected on top of them, not a stack of size one.
    const size_t height = m_elementStack.size();
    Evaluate(position, shortCut, 0, 0);
    if (m_elementStack.size() < height) OVRA_INTERNAL_ERROR("OVRAQuery::EvaluateResult: the stack fell");
    // Tested before the count, since a run stopped by an error may leave any number of elements.
    // They are dropped so that the caller finds its own stack unchanged.
    if (m_hasErrors) {
        DropElements(height);
        return m_connection->ErrorResult();
    }
    // The run ended without an exception, so its scope left the elements in place; they must be
    // dropped before raising here.
    if (m_elementStack.size() != height + 1) {
        DropElements(height);
        OVRA_INTERNAL_ERROR("OVRAQuery::EvaluateResult: not exactly one element left");
    }
    // Works because the scope has already put the outer run's base back; with the inner base still
    // set, the element would count as its operand only by chance of the height.
    BRNSmartPointer<OVRAElement> element = Pop();
    if (element->GetType() != RESULT_ELEMENT)
        OVRA_INTERNAL_ERROR("OVRAQuery::EvaluateResult: the element left is no result");
    return BRNSmartPointer<OVRAResult>(element->ResultPtr());
}

// Follows the same steps as EvaluateResult, but runs with short cuts off and passes on
// `keepInvalid` and `heuristic`. After a query error it hands back a newly allocated set, so a
// caller that must tell an error from an empty answer has to look at the error flag.
BRNSmartPointer<OVRASet> OVRAQuery::EvaluateSet(uint64_t position, int keepInvalid, int heuristic) {
    const size_t height = m_elementStack.size();
    Evaluate(position, 0, keepInvalid, heuristic);
    if (m_elementStack.size() < height) OVRA_INTERNAL_ERROR("OVRAQuery::EvaluateSet: the stack fell");
    if (m_hasErrors) {
        DropElements(height);
        return BRNSmartPointer<OVRASet>(AllocateSet(0));
    }
    if (m_elementStack.size() != height + 1) {
        DropElements(height);
        OVRA_INTERNAL_ERROR("OVRAQuery::EvaluateSet: not exactly one element left");
    }
    BRNSmartPointer<OVRAElement> element = Pop();
    if (element->GetType() == SET_ELEMENT) return BRNSmartPointer<OVRASet>(element->SetPtr());
    // A program may leave a bare member where a set is wanted; it is wrapped as a set of that one
    // member. A result or another element type goes on to the internal error.
    if (element->GetType() == MEMBER_ELEMENT) {
        std::vector<BRNSmartPointer<OVRAMember>> members{BRNSmartPointer<OVRAMember>(element->MemberPtr())};
        return BRNSmartPointer<OVRASet>(BRN_GUARDED(new OVRASet(this, std::move(members), 1)));
    }
    OVRA_INTERNAL_ERROR("OVRAQuery::EvaluateSet: the element left is neither a set nor a member");
}

// --- the element stack ------------------------------------------------------------------------------

void OVRAQuery::Push(BRNSmartPointer<OVRAElement> element, int constant) {
    // Both stacks keep their room between runs, so this allocates only while they grow.
    BRN_GUARDED(m_elementStack.push_back(std::move(element)));
    // The expression stack runs in step with the element stack, with null for an ordinary value.
    // With `constant` set no entry is made, and the caller must follow at once with PushExpression
    // or the two stacks drift apart.
    if (!constant) BRN_GUARDED(m_expressionStack.push_back(nullptr));
}

BRNSmartPointer<OVRAElement> OVRAQuery::Pop() {
    // The bound is the run's base, not zero: with 4 elements at the start of a run, a fifth may be
    // popped but the fourth may not.
    if (m_elementStack.size() <= m_runBase) OVRA_INTERNAL_ERROR("OVRAQuery::Pop: no operand above the run's base");
    BRNSmartPointer<OVRAElement> top = std::move(m_elementStack.back());
    m_elementStack.pop_back();
    // Takes the entry that Push or PushExpression made for this element, so the marks of the
    // elements below stay matched.
    if (!m_expressionStack.empty()) m_expressionStack.pop_back();
    return top;
}

// The second half of pushing a constant: it supplies the entry that Push left out.
void OVRAQuery::PushExpression(OVRAConstantExpression* expression) {
    BRN_GUARDED(m_expressionStack.push_back(expression));
}

// Goes through Pop rather than shrinking the vector, so that the expression stack falls with it.
// `height` must not lie below the current run's base, or Pop raises.
void OVRAQuery::DropElements(size_t height) {
    while (m_elementStack.size() > height) Pop();
}

// Tells which constant expression the top value came from, null for an ordinary value or an empty
// stack. Only the entry is removed; the element stays.
OVRAConstantExpression* OVRAQuery::PopExpression() {
    if (m_expressionStack.empty()) return nullptr;
    OVRAConstantExpression* top = m_expressionStack.back();
    m_expressionStack.pop_back();
    return top;
}

// The operand is already off the stack when its type is tested; the exception then lets the scope
// of the run cut both stacks back.
BRNSmartPointer<OVRAMember> OVRAQuery::PopMember() {
    BRNSmartPointer<OVRAElement> element = Pop();
    if (element->GetType() != MEMBER_ELEMENT) OVRA_INTERNAL_ERROR("OVRAQuery::Evaluate: a member was expected");
    return BRNSmartPointer<OVRAMember>(element->MemberPtr());
}

BRNSmartPointer<OVRASet> OVRAQuery::PopSet() {
    BRNSmartPointer<OVRAElement> element = Pop();
    if (element->GetType() != SET_ELEMENT) OVRA_INTERNAL_ERROR("OVRAQuery::Evaluate: a set was expected");
    return BRNSmartPointer<OVRASet>(element->SetPtr());
}

int OVRAQuery::PopInteger() {
    BRNSmartPointer<OVRAElement> element = Pop();
    if (element->GetType() != RESULT_ELEMENT) OVRA_INTERNAL_ERROR("OVRAQuery::PopInteger: a result was expected");
    OVRAResult* result = element->ResultPtr();
    // Tested before the state, so a missing value isn't an error here: it counts as false for
    // OP_jmpf and as distance 0 for OP_lead.
    if (result->IsMissing()) return 0;
    if (result->GetState() == RESULT_OK) {
        if (result->GetResultType() == BRNDB_SCALED_INTEGER) {
            int value = 0;
            int scale = 0;
            result->GetValue(value, scale);
            return value;
        }
        if (result->GetResultType() == BRNDB_DOUBLE) {
            double value = 0;
            result->GetValue(value);
            // Truncated toward zero; a value beyond the integers saturates rather than overflow.
            if (std::isnan(value)) return 0;
            // The order matters: a NaN fails both comparisons and would reach the cast, which is
            // undefined for values an int can't hold. For example 2.9 gives 2, -2.9 gives -2 and
            // 3e9 gives 2147483647.
            if (value >= 2147483647.0) return 2147483647;
            if (value <= -2147483648.0) return -2147483647 - 1;
            return static_cast<int>(value);
        }
    }
    // Reached by a result that is not missing but either is not in the OK state or has another
    // type. The 0 is a filler for the caller.
    QueryError(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::UnknownOptionValueMsg, "OVRAQuery::Apply()");
    return 0;
}

// --- results and context keys -----------------------------------------------------------------------

OVRANumericResult* OVRAQuery::AllocateNumericResult(int value, int scale) {
    return BRN_GUARDED(new OVRANumericResult(m_connection, value, scale));
}

OVRAEmptyResult* OVRAQuery::AllocateEmptyResult(uint32_t state) {
    return BRN_GUARDED(new OVRAEmptyResult(m_connection, state));
}

// Here `position` names the operation word itself, so the id is one further on; in Apply it is
// already past that word. A position too near the end answers -1 instead of raising as Operand
// does.
int OVRAQuery::IsConstantExpression(uint64_t position) const {
    if (position + 1 >= m_program.Size() || m_program[position] != OP_constantExp) return -1;
    return static_cast<int>(m_program[position + 1]);
}

uint32_t OVRAQuery::BuildContextKey(uint64_t position, std::vector<BRNSmartPointer<OVRAMember>>& key) {
    // Cleared first, so that the early return below leaves an empty key and not the members of an
    // earlier call.
    key.clear();
    const int id = IsConstantExpression(position);
    if (id > 0) {
        OVRAConstantExpression* expression = FindExpression(static_cast<uint32_t>(id));
        if (expression) return expression->BuildKey(m_domainStack, key);
    }
    // Also the way for id 0 and for an id with no expression: the flags are then looked up by
    // program position. Without flags the hash is 0 and the key empty.
    OVRAQueryDimFlag* flags = FindExpressionMapEntry(position);
    if (!flags) return 0;
    return BuildContextKey(*flags, m_domainStack, key);
}

// --- cell reads -------------------------------------------------------------------------------------

BRNSmartPointer<OVRAResult> OVRAQuery::QueryTuple(OVRASet* set, int shortCut) {
    const uint32_t rows = set->GetRowCount();
    if (rows == 0) return m_connection->NullResult();
    if (rows > 1) {
        QueryError(OVRAMsg::MANY_TUPLES_FOR_CELL_CODE, OVRAMsg::ManyTuplesForCellMsg, "OVRAQuery::Evaluate");
        return m_connection->ErrorResult();
    }
    // The tuple adds its members to the context, so the same number must come off after the cell
    // read. If the read raises, the pop is skipped and the scope of the surrounding run cuts the
    // context back.
    const uint32_t size = set->GetTupleSize();
    set->Goto(0)->PushQueryDomain(this);
    BRNSmartPointer<OVRAResult> value = Query(shortCut);
    PopQueryDomains(size);
    return value;
}

// --- the dispatch -----------------------------------------------------------------------------------

uint64_t OVRAQuery::Apply(uint32_t code, uint64_t position, int shortCut, int heuristic) {
    // On entry `position` is the first word after the operation code. Each case must answer the
    // position just past the operand words it read, or the run would take an operand for an
    // operation.
    switch (code) {
        case OP_dimensionElement:
        case OP_hierarchyElement:
        case OP_levelElement:
        case OP_memberElement:
        case OP_integer:
        case OP_float:
        case OP_string:
        case OP_datetime: {
            BRNSmartPointer<OVRAElement> element = GetQueryElement(Operand(position));
            if (!element) OVRA_INTERNAL_ERROR("OVRAQuery::Evaluate: no query element at the index");
            if (code == OP_memberElement && m_invalidMemberAsNull && element->GetType() == MEMBER_ELEMENT &&
                !element->MemberPtr()->IsValid())
                m_invalidMemberSeen = 1;
            Push(std::move(element), 0);
            return position + 1;
        }
        case OP_jmpf: {
            const uint32_t length = Operand(position);
            // The length counts from the word after the operand: at position 10 with length 5 a
            // false condition goes on at 16, a true one at 11. A missing value jumps, and so does
            // 0.5, which PopInteger truncates to 0.
            return PopInteger() == 0 ? position + 1 + length : position + 1;
        }
        case OP_jmp:
            // The length is unsigned, so the jump only goes forward.
            return position + 1 + Operand(position);
        case OP_queryContext: {
            const int cut = ShortCutWord(position, shortCut);
            Push(Query(cut), 0);
            return position + 1;
        }
        case OP_queryElement: {
            const int cut = ShortCutWord(position, shortCut);
            PushQueryDomain(PopMember());
            // The run's scope drops the member should the cell raise.
            BRNSmartPointer<OVRAResult> value = Query(cut);
            PopQueryDomains(1);
            Push(std::move(value), 0);
            return position + 1;
        }
        case OP_querySet: {
            const int cut = ShortCutWord(position, shortCut);
            // The local pointer holds the set while QueryTuple works on the bare pointer, since
            // the stack no longer does.
            BRNSmartPointer<OVRASet> set = PopSet();
            Push(QueryTuple(set.get(), cut), 0);
            return position + 1;
        }
        // Two operand words follow, the id and the length to skip. At position 20 with length 8 a
        // miss goes on at 22, into the body, while a hit pushes the cached value and goes on at
        // 30.
        case OP_constantExp: {
            OVRAConstantExpression* expression = FindExpression(Operand(position));
            if (!expression) OVRA_INTERNAL_ERROR("OVRAQuery::Evaluate: no constant expression of the id");
            const uint32_t length = Operand(position + 1);
            BRNSmartPointer<OVRAElement> cached;
            GetValue(cached, expression, heuristic);
            if (!cached) return position + 2;
            Push(std::move(cached), 1);
            PushExpression(expression);
            return position + 2 + length;
        }
        case OP_constantValue: {
            OVRAConstantExpression* expression = FindExpression(Operand(position));
            if (!expression) OVRA_INTERNAL_ERROR("OVRAQuery::Evaluate: no constant expression of the id");
            // A run with short cuts stores nothing: the value stays on top with the mark it
            // already has.
            if (shortCut) return position + 1;
            // The value is popped and pushed again to exchange its mark for the expression, so it
            // ends up marked just as on a cache hit. It must be stored before the push moves it
            // away.
            BRNSmartPointer<OVRAElement> value = Pop();
            AddValue(expression, value, heuristic);
            Push(std::move(value), 1);
            PushExpression(expression);
            return position + 1;
        }
        case OP_state:
            Push(BRNSmartPointer<OVRAElement>(AllocateEmptyResult(Operand(position))), 0);
            return position + 1;
        case OP_domStkMemb:
            if (m_domainStack.empty()) OVRA_INTERNAL_ERROR("OVRAQuery::Evaluate: the evaluation context is empty");
            // Pushes the member added last to the context, which itself stays unchanged. There is
            // no operand word, so the position is returned as it came.
            Push(m_domainStack.back(), 0);
            return position;
        case OP_qualhierarchy:
        case OP_quallevel:
        case OP_qualmember:
        case OP_qualproperty:
        case OP_qualIdentifier:
        case OP_set:
        case OP_coalesceEmpty:
        case OP_piecewise:
        case OP_defaultProperty:
        case OP_providerDefaultProperty:
        case OP_newSet:
        case OP_expression:
        case OP_dimProperty:
        case OP_lvlProperty:
            UnrunnableOperation(code, "is never run");
        default:
            break;
    }
    // The families are asked in turn and the first to answer a position has run the operation. An
    // empty answer means "not mine", so a family must not touch the stacks before giving it.
    for (auto family : {&OVRAQuery::ApplyMemberOperation, &OVRAQuery::ApplySetOperation,
                        &OVRAQuery::ApplyAggregateOperation, &OVRAQuery::ApplyValueOperation})
        if (const std::optional<uint64_t> next = (this->*family)(code, position, shortCut, heuristic)) return *next;
    UnrunnableOperation(code, "is not built yet");
}
