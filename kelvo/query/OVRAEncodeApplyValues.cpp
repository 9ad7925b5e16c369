// The layouts of the value operations of function applications: aggregations over a set
// with their set and value blocks, rank, emptiness and coalesceEmpty's chain of jumps,
// arithmetic and the other functions of values, property values, and the expression
// element, which has no encoding inside an expression.
#include <cstddef>
#include <vector>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAApplyFrame.h"
#include "query/OVRADimFlagRules.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "util/VOSKI18Nres.h"

using namespace OVRAKindMask;

namespace {

//! An argument position past every argument: a value block without an argument.
constexpr size_t NO_ARGUMENT = static_cast<size_t>(-1);

//! The count mode of count that counts tuples: no value is evaluated.
constexpr int32_t COUNT_TUPLES = 1;

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

}  // namespace

bool OVRAQuery::ApplyFrame::ValueLayout() {
    switch (opcode) {
        case OP_aggregate: case OP_avg: case OP_max: case OP_min: case OP_sum: case OP_count:
            Aggregation();
            return true;
        case OP_stddev: case OP_var: case OP_median:
            S(0, SET, F);
            Code(opcode);
            Code(w);
            ValueBlock(Count() >= 2 ? 1 : NO_ARGUMENT, w);
            return true;
        case OP_rank:
            S(0, SET_OR_TUPLE, F);
            S(1, SET, L);
            Code(OP_rank);
            if (Count() == 3)
                ValueBlock(2, w);
            else
                Code(0);
            return true;
        case OP_isEmpty: case OP_not: case OP_toUpper: case OP_toLower:
            V(0, F);
            Code(opcode);
            return true;
        case OP_coalesceEmpty:
            CoalesceEmpty();
            return true;
        case OP_minus:
            if (Count() == 1) {
                K(query.Connection()->ZeroResult());
                V(0, F, w);
                Code(OP_minus);
                Code(w);
                return true;
            }
            [[fallthrough]];
        case OP_plus: case OP_times: case OP_divide: case OP_power:
            V(0, F, w);
            V(1, L, w);
            Code(opcode);
            Code(w);
            return true;
        case OP_concat: case OP_eq: case OP_ne: case OP_gt: case OP_ge: case OP_lt: case OP_le: case OP_and:
        case OP_or: case OP_xor: case OP_contains: case OP_startsWith: case OP_endsWith:
            V(0, F);
            V(1, L);
            Code(opcode);
            return true;
        case OP_round: case OP_roundUp: case OP_roundDown:
            V(0, F, w);
            if (Count() >= 2)
                V(1, L);
            else
                KInteger(0);
            Code(opcode);
            Code(w);
            return true;
        case OP_propertyValue:
            PropertyValue();
            return true;
        case OP_expression:
            Expression();
            return true;
        default:
            if (opcode >= OP_tanhyp && opcode <= OP_abs) {
                V(0, F, w);
                Code(opcode);
                Code(w);
                return true;
            }
            return false;
    }
}

void OVRAQuery::ApplyFrame::Aggregation() {
    // The set as a block of its own, whose flags are the application's.
    Code(OP_queryAggregate);
    const uint64_t setBlock = OpenBlock();
    S(0, SET, F);
    CloseBlock(setBlock, &F);
    size_t value = Count() >= 2 ? 1 : NO_ARGUMENT;
    Code(opcode);
    if (opcode == OP_count) {
        // The second argument of count is its mode, not a value.
        const int32_t mode = Count() == 2 ? query.GetCNInteger(args[1]) : 0;
        value = NO_ARGUMENT;
        folded = mode == COUNT_TUPLES;
        Code(static_cast<uint32_t>(mode));
    }
    Code(w);
    ValueBlock(value, w);
}

void OVRAQuery::ApplyFrame::CoalesceEmpty() {
    // a1 isEmpty jmpf J1 ... a(n-1) isEmpty jmpf J(n-1) an, then from the last test back to
    // the first: jmp K, the test's J lands here, a copy of its argument, K lands after it.
    // The first argument that is not empty is evaluated again and is the result.
    const size_t last = Count() - 1;
    std::vector<uint64_t> tests(last);
    for (size_t i = 0; i < last; ++i) {
        V(i, F);
        Code(OP_isEmpty);
        Code(OP_jmpf);
        tests[i] = query.m_program.Size();
        Code(0);
    }
    V(last, F);
    for (size_t i = last; i-- > 0;) {
        Code(OP_jmp);
        const uint64_t skip = query.m_program.Size();
        Code(0);
        query.m_program.PatchJump(tests[i]);
        V(i, F);
        query.m_program.PatchJump(skip);
    }
    // Its result is a value wherever a kind is checked, so that it cannot stand for a set.
    kind = RESULT_ELEMENT;
}

void OVRAQuery::ApplyFrame::PropertyValue() {
    static constexpr const char* kOperation = "OVRAQuery::EncodeApply";
    const auto reports = query.ReportMark();
    I18NString kindWord, text;
    query.GetCIValues(args[0].element, kindWord, text);
    if (kindWord != Text(OVRAStr::PropertyKindWord))
        Error(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, kOperation, kindWord);
    OVRAProperty* property = query.Connection()->ParsePropertyName(text, 0);
    if (!property) {
        // Nothing is emitted: unless the connection said why, the request says so here.
        if (query.ReportMark() == reports)
            Error(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, "OVRAQuery::Encode", text);
        status = 0;
        kind = 0;
        abandoned = true;
        return;
    }
    if (Count() == 2) {
        S(1, MEMBER, F);
    } else if (BRNSmartPointer<OVRADimension> dimension = property->Dimension()) {
        // The property of the current member of its dimension depends on that member.
        Code(OP_dimensionElement);
        Code(query.AddQueryElement(dimension));
        Code(OP_currentMember);
        query.SetFlag(dimension.get(), DIM_FLAG_R, DIM_FLAG_NOT_P, F);
    } else {
        Code(OP_domStkMemb);
        for (OVRAQueryDimFlagDetail& entry : F.Entries()) entry.kind = DIM_FLAG_R;
    }
    Code(OP_propertyValue);
    property->Encode(&query);
}

void OVRAQuery::ApplyFrame::Expression() {
    static constexpr const char* kOperation = "OVRAQuery::EncodeApply";
    I18NString kindWord, text;
    if (IsConstant(0)) ConstantValues(0, kindWord, text);
    // An expression definition belongs to the request's top level; inside an expression it
    // would leave its operand missing.
    if (kindWord != Text(OVRAStr::StringKindWord))
        Error(OVRAMsg::EXPRESSION_NOT_STRING_CODE, OVRAMsg::ExpressionNotStringMsg, kOperation);
    else
        Error(OVRAMsg::OPERATION_NOT_ENCODABLE_CODE, OVRAMsg::OperationNotEncodableMsg, kOperation, name);
    kind = 0;
}
