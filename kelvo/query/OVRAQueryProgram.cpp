// The query's program services beside the words themselves: the name of the operation being
// run, the integer constants and constant expressions the encoder makes, the lookup of an
// expression by its id, and the trace of a compiled definition's code.
#include <cstdio>

#include "core/BRNThrowable.h"
#include "eval/OVRAConstantExpression.h"
#include "formatting/OVRAFormatLogText.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAGrowth.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"

void OVRAQuery::SetCurrentOpName(uint32_t opcode) {
    if (opcode >= OPCODE_COUNT) OVRA_INTERNAL_ERROR("OVRAQuery::SetCurrentOpName");
    m_connection->PointCurrentRequestText(&GetOpName(opcode));
}

OVRANumericResult* OVRAQuery::NewIntegerResult(uint32_t value) {
    return BRN_GUARDED(new OVRANumericResult(m_connection, static_cast<int>(value), 0));
}

OVRAConstantExpression* OVRAQuery::NewConstantExpression(uint32_t id) {
    auto expression = BRN_GUARDED(std::make_unique<OVRAConstantExpression>(this, id));
    OVRAReserveOneMore(m_encodingExpressions);
    OVRAConstantExpression* made = expression.release();
    AddExpression(made);
    m_encodingExpressions.push_back(made);
    return made;
}

void OVRAQuery::AddExpression(OVRAConstantExpression* expression) {
    std::unique_ptr<OVRAConstantExpression> owned(expression);
    OVRAReserveOneMore(m_expressions);
    // The first expression of an id answers its lookups, as a walk of the list would find it.
    BRN_GUARDED(m_expressionsById.emplace(expression->GetID(), expression));
    m_expressions.push_back(std::move(owned));
}

OVRAConstantExpression* OVRAQuery::FindExpression(uint32_t id) const {
    auto it = m_expressionsById.find(id);
    return it == m_expressionsById.end() ? nullptr : it->second;
}

void OVRAQuery::LogCode(const I18NString& kind, const I18NString& name, uint64_t start) {
    if (OVRACodeTraceLevel < 1) return;
    // Names come from the request: shown escaped, so that no name can forge a line of the trace.
    const I18NString shownKind = OVRAFormat::LogText("%1", {kind}).GetText();
    const I18NString shownName = OVRAFormat::LogText("%1", {name}).GetText();
    const std::string dump = m_program.Dump(shownKind, shownName, start);
    std::fputs(dump.c_str(), stdout);
}
