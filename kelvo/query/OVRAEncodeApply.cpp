// The encoding of function applications: the frame every application goes through (the
// optional constant-expression frame of an "id", the operation found by name, the argument
// count, the adapter's look at the operation, the flags and the head mark), the helpers
// the layouts are made of, and the layouts of the operations on members, levels,
// hierarchies and time. Sets are in OVRAEncodeApplySets.cpp, values, aggregations and
// properties in OVRAEncodeApplyValues.cpp.
//
// Errors of the request are reported and encoding goes on, so that one request reports
// all its errors; every error path clears the definition's status word. The head mark is
// written on every way out of EncodeApply, so that it always describes the application
// that finished last.
#include <optional>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAApplyFrame.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "util/VOSKI18Nres.h"

namespace {

using namespace OVRAKindMask;

//! The name of the attribute that makes an application a cached constant expression.
const I18NString& IdAttribute() {
    static const I18NString name("id");
    return name;
}

//! The operations that are arithmetic over their operands: they leave the non-arithmetic
//! mark alone.
bool IsArithmetic(uint32_t opcode) {
    return (opcode >= OP_plus && opcode <= OP_divide) || (opcode >= OP_tanhyp && opcode <= OP_power) ||
           opcode == OP_is;
}

}  // namespace

// --- the frame ------------------------------------------------------------------------------------

uint32_t OVRAQuery::EncodeApply(OVRAQueryElement& element, I18NString& operationName, uint32_t, uint32_t& status,
                                OVRAQueryDimFlag& flags, uint32_t cellQueryFlag) {
    static constexpr const char* kOperation = "OVRAQuery::EncodeApply";
    m_headMark = 0;

    // A cached constant expression: 136, its id and a length patched once the body is written.
    bool framed = false;
    uint32_t id = 0;
    uint64_t lengthPosition = 0;
    OVRAConstantExpression* created = nullptr;
    if (element.element.hasAttribute(IdAttribute())) {
        const I18NString text = element.element.getAttribute(IdAttribute());
        bool readable = true;
        const int32_t value = text.empty() ? 0 : m_numericFormat.toLong(text, readable);
        if (!readable) {
            QueryError(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, kOperation, text);
            status = 0;
        } else {
            framed = true;
            id = static_cast<uint32_t>(value);
            AddCode(OP_constantExp);
            AddCode(id);
            lengthPosition = m_program.Size();
            AddCode(0);
            if (!FindExpression(id)) created = NewConstantExpression(id);
        }
    }
    // An application that ends early leaves the frame open (the request fails and is never
    // run) but must not leave its expression on the stack of those being encoded.
    auto abandon = [&] {
        if (created && !m_encodingExpressions.empty() && m_encodingExpressions.back() == created)
            m_encodingExpressions.pop_back();
        m_headMark = 0;
        return 0u;
    };

    std::vector<OVRAQueryElement> arguments;
    GetChildElements(element.element, arguments);
    operationName.clear();
    std::optional<ElementPathScope> operationScope;
    if (!arguments.empty()) {
        GetBaseName(arguments.front().element, operationName);
        operationScope.emplace(*this, arguments.front());
        arguments.erase(arguments.begin());
    }
    const int32_t count = static_cast<int32_t>(arguments.size());

    const OVRAElementOp* operation = FindElementOp(operationName);
    if (!operation) {
        QueryError(OVRAMsg::UNKNOWN_OPERATION_CODE, OVRAMsg::UnknownOperationMsg, kOperation, operationName);
        status = 0;
        if (!arguments.empty()) EncodeChildrenForErrors(arguments.front(), status);
        return abandon();
    }
    if ((operation->leastArgs != -1 && count < operation->leastArgs) ||
        (operation->mostArgs != -1 && count > operation->mostArgs)) {
        QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, kOperation, operationName, count);
        status = 0;
        return abandon();
    }
    ProviderQueryAnalysis(static_cast<applyOp_e>(operation->opcode));

    ApplyFrame frame(*this, operationName, operation->opcode, operation->resultKind, status, flags, cellQueryFlag,
                     arguments);
    frame.created = created;
    if (!frame.MemberLayout() && !frame.SetLayout() && !frame.ValueLayout())
        frame.Error(OVRAMsg::OPERATION_NOT_ENCODABLE_CODE, OVRAMsg::OperationNotEncodableMsg, kOperation,
                    operationName);
    if (frame.abandoned) return abandon();

    if (!IsArithmetic(frame.opcode)) SetNonArithmeticMark(1);
    if (!frame.folded) DeriveApplyDimFlags(frame.opcode, flags, frame.L);
    if (framed) {
        AddCode(OP_constantValue);
        AddCode(id);
        m_program.PatchJump(lengthPosition);
        // Only the application that made the expression gives it its flags: a later one of
        // the same id, even nested inside it, copies nothing.
        if (created && !m_encodingExpressions.empty() && m_encodingExpressions.back() == created) {
            SetExpressionDimFlag(created, flags);
            m_encodingExpressions.pop_back();
        }
    }
    m_headMark = frame.headMark;
    return frame.kind;
}

void OVRAQuery::EncodeChildrenForErrors(const OVRAQueryElement& element, uint32_t& status) {
    std::vector<OVRAQueryElement> children;
    GetChildElements(element.element, children);
    if (children.empty()) return;
    ScratchFlags scratch(*this);
    for (OVRAQueryElement& child : children) {
        uint32_t kind = 0;
        Encode(child, kind, ANY_BUT_TUPLE, status, *scratch, 0);
    }
}

void OVRAQuery::NoteDefaultMemberReference(uint64_t argumentStart) {
    // Exactly "120|121 index" then the 13: anything longer is no direct reference, and a
    // start of 0 would be no code of this argument at all.
    if (argumentStart < 1 || m_program.Size() != argumentStart + 3) return;
    const uint32_t code = m_program[argumentStart];
    if (code != OP_dimensionElement && code != OP_hierarchyElement) return;
    const BRNSmartPointer<OVRAElement> element = GetQueryElement(m_program[argumentStart + 1]);
    if (!element) return;
    BRNSmartPointer<OVRADimension> dimension;
    if (code == OP_dimensionElement && element->GetType() == DIMENSION_ELEMENT)
        dimension = element->DimensionPtr();
    else if (code == OP_hierarchyElement && element->GetType() == HIERARCHY_ELEMENT)
        dimension = element->HierarchyPtr()->Dimension();
    if (dimension && !dimension->IsMeasure()) AddReferencedDimension(dimension);
}

// --- the frame's helpers ---------------------------------------------------------------------------

uint32_t OVRAQuery::ApplyFrame::S(size_t i, uint32_t mask, OVRAQueryDimFlag& flags) {
    uint32_t result = 0;
    query.Encode(args[i], result, mask, status, flags, 0);
    return result;
}

void OVRAQuery::ApplyFrame::V(size_t i, OVRAQueryDimFlag& flags, uint32_t cellQueryFlag, uint32_t expected) {
    query.EncodeValue(args[i], expected, status, flags, cellQueryFlag);
}

void OVRAQuery::ApplyFrame::K(BRNSmartPointer<OVRAResult> value) {
    Code(OP_integer);
    Code(query.AddQueryElement(std::move(value)));
}

void OVRAQuery::ApplyFrame::KInteger(uint32_t value) { K(BRNSmartPointer<OVRAResult>(query.NewIntegerResult(value))); }

void OVRAQuery::ApplyFrame::Fold() {
    query.DeriveApplyDimFlags(opcode, F, L);
    L.Reset();
}

uint64_t OVRAQuery::ApplyFrame::OpenBlock() {
    const uint64_t position = query.m_program.Size();
    Code(0);
    return position;
}

void OVRAQuery::ApplyFrame::CloseBlock(uint64_t lengthPosition, const OVRAQueryDimFlag* flags) {
    Code(OP_return);
    query.m_program.PatchJump(lengthPosition);
    if (flags) query.RecordDimFlag(lengthPosition + 1, *flags);
}

void OVRAQuery::ApplyFrame::ValueBlock(size_t i, uint32_t cellQueryFlag) {
    const uint64_t block = OpenBlock();
    if (i < Count()) {
        V(i, L, cellQueryFlag);
        CloseBlock(block, &L);
        return;
    }
    Code(OP_queryContext);
    Code(cellQueryFlag);
    CloseBlock(block, nullptr);
}

bool OVRAQuery::ApplyFrame::IsConstant(size_t i) const {
    if (i >= Count()) return false;
    I18NString name;
    query.GetBaseName(args[i].element, name);
    return name == VOSKI18Nres::getString(OVRAStr::ConstantElement);
}

void OVRAQuery::ApplyFrame::ConstantValues(size_t i, I18NString& kindWord, I18NString& text) const {
    kindWord.clear();
    text.clear();
    query.GetCIValuesKeepText(args[i].element, kindWord, text);
}

void OVRAQuery::ApplyFrame::Error(long code, uint32_t message, const char* operationName, const I18NString& text1,
                                  int number) {
    query.QueryError(code, message, operationName, text1, number);
    status = 0;
}

// --- members, levels, hierarchies and time -------------------------------------------------------

bool OVRAQuery::ApplyFrame::MemberLayout() {
    switch (opcode) {
        case OP_dimension:
            S(0, HIERARCHY_LEVEL_OR_MEMBER, F);
            break;
        case OP_hierarchy:
            S(0, LEVEL_OR_MEMBER, F);
            break;
        case OP_level: case OP_parent: case OP_firstChild: case OP_lastChild: case OP_previousMember:
        case OP_nextMember: case OP_firstSibling: case OP_lastSibling:
            S(0, MEMBER, F);
            break;
        case OP_levels:
            S(0, HIERARCHY, F);
            V(1, L);
            break;
        case OP_ordinal:
            S(0, LEVEL, F);
            break;
        case OP_ancestor: case OP_ancestorSet:
            S(0, MEMBER, F);
            V(1, L, 0, LEVEL_ELEMENT);
            break;
        case OP_currentMember:
            S(0, DIMENSION_OR_HIERARCHY, F);
            break;
        case OP_defaultMember: {
            const uint64_t start = query.m_program.Size();
            S(0, DIMENSION_OR_HIERARCHY, F);
            Code(OP_defaultMember);
            query.NoteDefaultMemberReference(start);
            return true;
        }
        case OP_rootMembers: case OP_noMember:
            S(0, HIERARCHY, F);
            break;
        case OP_cousin: case OP_rangeSet: case OP_is: case OP_isAncestor:
            S(0, MEMBER, F);
            S(1, MEMBER, L);
            break;
        case OP_linkMember:
            S(0, MEMBER, F);
            S(1, HIERARCHY_OR_LEVEL, L);
            break;
        case OP_lead: case OP_lag:
            S(0, MEMBER, F);
            V(1, L);
            break;
        case OP_parallelPeriod:
            ParallelPeriod();
            break;
        case OP_openingPeriod: case OP_closingPeriod:
            OpeningClosingPeriod();
            break;
        case OP_periodsToDate:
            PeriodsToDate();
            break;
        case OP_lastPeriods:
            V(0, L);
            if (Count() >= 2)
                S(1, MEMBER, F);
            else
                query.CurrentTimeMember();
            break;
        case OP_yTD: case OP_qTD: case OP_mTD: case OP_wTD:
            if (Count() >= 1)
                S(0, MEMBER, F);
            else
                query.CurrentTimeMember();
            break;
        case OP_tuple:
            for (size_t i = 0; i < Count(); ++i) {
                S(i, MEMBER, L);
                Fold();
            }
            folded = true;
            Code(OP_tuple);
            Code(static_cast<uint32_t>(Count()));
            return true;
        case OP_item: {
            const uint32_t first = S(0, SET_OR_TUPLE, F);
            V(1, L);
            kind = first == TUPLE_ELEMENT ? MEMBER_ELEMENT : TUPLE_ELEMENT;
            break;
        }
        default:
            return false;
    }
    Code(opcode);
    return true;
}

void OVRAQuery::ApplyFrame::ParallelPeriod() {
    // Level, index, member on the stack; each may be left out from the end.
    if (Count() == 0) {
        query.CurrentTimeMember();
        Code(OP_parent);
        Code(OP_level);
    } else {
        S(0, LEVEL, F);
    }
    if (Count() < 2)
        K(query.Connection()->OneResult());
    else
        V(1, L);
    if (Count() == 0) {
        query.CurrentTimeMember();
    } else if (Count() < 3) {
        // The current member of the level's hierarchy.
        S(0, LEVEL, F);
        Code(OP_hierarchy);
        Code(OP_currentMember);
    } else {
        S(2, MEMBER, F);
    }
}

void OVRAQuery::ApplyFrame::OpeningClosingPeriod() {
    if (Count() == 0) {
        // The level of the first child of the current time member, then that member.
        query.CurrentTimeMember();
        Code(OP_firstChild);
        Code(OP_level);
        query.CurrentTimeMember();
    } else if (Count() == 1) {
        V(0, L, 0, LEVEL_ELEMENT);
        V(0, L, 0, LEVEL_ELEMENT);
        Code(OP_hierarchy);
        Code(OP_currentMember);
    } else {
        V(0, L, 0, LEVEL_ELEMENT);
        S(1, MEMBER, F);
    }
}

void OVRAQuery::ApplyFrame::PeriodsToDate() {
    // The member first on the stack, the level second.
    if (Count() == 0) {
        query.CurrentTimeMember();
        query.CurrentTimeMember();
        Code(OP_parent);
        Code(OP_level);
    } else if (Count() == 1) {
        const uint64_t start = query.m_program.Size();
        const uint32_t first = S(0, LEVEL_OR_MEMBER, F);
        if (first == MEMBER_ELEMENT) {
            S(0, MEMBER, F);
            Code(OP_parent);
            Code(OP_level);
        } else if (first == LEVEL_ELEMENT) {
            query.m_program.CutBack(start);
            query.CurrentTimeMember();
            S(0, LEVEL, F);
        }
    } else {
        S(0, MEMBER, F);
        S(1, LEVEL, L);
    }
}
