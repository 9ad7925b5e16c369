// Piecewise expressions: a list of pieces, each a value guarded by a condition, and a
// fallback. They compile into a chain of conditional jumps:
//     P, jmpf J1, A, jmp K1, Q, jmpf J2, B, jmp K2, E
// where each J leads to the next condition (or the fallback) and every K to the end. The
// case-like kinds test one operand in every condition and give 0 when no piece holds and
// there is no fallback. The flags of the whole are those of its first part merged with
// every later part, so a part that depends on a dimension makes the whole depend on it.
#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWXMLUtil.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& text(uint32_t id) { return VOSKI18Nres::getString(id); }

}  // namespace

uint32_t OVRAQuery::EncodePiecewise(OVRAQueryElement& element, uint32_t mask, uint32_t& status,
                                    OVRAQueryDimFlag& flags, uint32_t cellQueryFlag) {
    ScratchFlags part(*this);
    I18NString kind = element.element.getAttribute(text(OVRAStr::KindAttr));
    if (kind.empty()) kind = text(OVRAStr::CaseKindWord);
    const bool conditional = kind == text(OVRAStr::ConditionalKindWord);
    if (!conditional && kind != text(OVRAStr::CaseKindWord) && kind != text(OVRAStr::AltCaseKindWord)) {
        QueryError(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::UnknownOptionValueMsg, "OVRAQuery::EncodePiecewise");
        return RESULT_ELEMENT;
    }
    const int caseFlag = conditional ? 0 : 1;

    std::vector<OVRAQueryElement> children;
    GetChildElements(element.element, children);
    std::vector<uint64_t> closingJumps;
    BRNIDOM_Node heldOperand;
    uint32_t pieces = 0;
    uint32_t otherwises = 0;
    bool first = true;
    for (OVRAQueryElement& child : children) {
        I18NString name;
        GetBaseName(child.element, name);
        if (name == text(OVRAStr::PieceElement)) {
            const uint64_t before = m_program.Size();
            EncodePiece(child, caseFlag, heldOperand, mask, status, *part, cellQueryFlag);
            // A piece that wrote nothing has no closing jump to patch.
            if (m_program.Size() > before) BRN_GUARDED(closingJumps.push_back(m_program.Size() - 1));
            if (otherwises)
                QueryError(OVRAMsg::PIECE_AFTER_OTHERWISE_CODE, OVRAMsg::PieceAfterOtherwiseMsg,
                           "OVRAQuery::EncodePiecewise");
            ++pieces;
        } else if (name == text(OVRAStr::OtherwiseElement)) {
            EncodeOtherwise(child, mask, status, *part, cellQueryFlag);
            ++otherwises;
        } else {
            QueryError(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, "OVRAQuery::EncodePiecewise",
                       name);
            continue;
        }
        if (first) flags.Set(*part);
        first = false;
        MergeDimFlags(flags, *part);
        part->Reset();
    }

    const bool countsFit = conditional ? pieces == 1 && otherwises == 1 : pieces >= 1 && otherwises <= 1;
    if (!countsFit)
        QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, "OVRAQuery::EncodePiecewise",
                   text(OVRAStr::PiecewiseElement), static_cast<int>(children.size()));
    if (caseFlag && otherwises == 0) {
        AddCode(OP_integer);
        AddCode(AddQueryElement(BRNSmartPointer<OVRAElement>(m_connection->ZeroResult().get())));
    }
    for (const uint64_t jump : closingJumps) m_program.PatchJump(jump);
    return RESULT_ELEMENT;
}

void OVRAQuery::EncodePiece(OVRAQueryElement& piece, int caseFlag, BRNIDOM_Node& heldOperand, uint32_t,
                            uint32_t& status, OVRAQueryDimFlag& flags, uint32_t cellQueryFlag) {
    std::vector<OVRAQueryElement> children;
    GetChildElements(piece.element, children);
    if (children.size() != 2) {
        QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, "OVRAQuery::EncodePiece",
                   text(OVRAStr::PieceElement), static_cast<int>(children.size()));
        return;
    }
    OVRAQueryElement& value = children[0];
    OVRAQueryElement& condition = children[1];
    const I18NString conditionName = HXWXMLUtil::GetName(condition.element);
    if (conditionName != text(OVRAStr::ApplyElement))
        QueryError(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, "OVRAQuery::EncodePiece",
                   conditionName);

    if (caseFlag) {
        std::vector<OVRAQueryElement> operands;
        GetChildElements(condition.element, operands);
        if (operands.size() < 2) {
            QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, "OVRAQuery::EncodePiece", conditionName,
                       static_cast<int>(operands.size()));
        } else {
            if (heldOperand.isNull()) heldOperand = operands[1].element;
            if (!IsSameExpression(operands[1].element, heldOperand))
                QueryError(OVRAMsg::CASE_OPERAND_CODE, OVRAMsg::CaseOperandMsg, "OVRAQuery::EncodePiece");
        }
    }

    EncodeValue(condition, 0, status, flags, 0);
    AddCode(OP_jmpf);
    const uint64_t skip = m_program.Size();
    AddCode(0);
    ScratchFlags valueFlags(*this);
    EncodeValue(value, 0, status, *valueFlags, cellQueryFlag);
    AddCode(OP_jmp);
    AddCode(0);
    m_program.PatchJump(skip);
    MergeDimFlags(flags, *valueFlags);
}

void OVRAQuery::EncodeOtherwise(OVRAQueryElement& otherwise, uint32_t, uint32_t& status, OVRAQueryDimFlag& flags,
                                uint32_t cellQueryFlag) {
    std::vector<OVRAQueryElement> children;
    GetChildElements(otherwise.element, children);
    // Exactly one value: none would leave the expression without one when no piece holds,
    // a second would stay on the stack beside the first.
    if (children.size() != 1)
        QueryError(OVRAMsg::CHILD_COUNT_CODE, OVRAMsg::ChildCountMsg, "OVRAQuery::EncodeOtherwise",
                   text(OVRAStr::OtherwiseElement), static_cast<int>(children.size()));
    if (!children.empty()) EncodeValue(children[0], 0, status, flags, cellQueryFlag);
}
