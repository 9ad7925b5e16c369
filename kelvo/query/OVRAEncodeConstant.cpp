// Constants of a request: CN turns a constant element into a result by its kind word
// (integers, numbers, doubles, booleans, strings, datetimes, null, cube macros), EncodeCN
// writes the push of that result into the program, and GetCNInteger reads a constant as a
// plain integer where an operation needs a number while it is compiled. Numbers are read
// with the query's numeric format; a text it cannot read is reported, and the error
// result goes on in its place.
#include <cmath>
#include <cstdint>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMacro.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "util/VOSKI18Nres.h"

namespace {

const I18NString& text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! The format property set of constants.
constexpr uint32_t CONSTANT_PROPERTY_SET = 2;

//! `value` truncated toward zero, held to the 32-bit range.
int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::trunc(value));
}

}  // namespace

BRNSmartPointer<OVRAResult> OVRAQuery::CN(OVRAQueryElement element) {
    I18NString kind;
    I18NString value;
    GetCIValuesKeepText(element.element, kind, value);
    OVRAConnection* connection = m_connection;
    const I18NNumericFormat& format = m_numericFormat;
    auto invalid = [&](const I18NString& parameter) {
        QueryError(OVRAMsg::INVALID_CONSTANT_CODE, OVRAMsg::InvalidConstantMsg, "OVRAQuery::CN()", parameter);
        return connection->ErrorResult();
    };
    auto integer = [&](int number) { return BRNSmartPointer<OVRAResult>(BRN_GUARDED(new OVRANumericResult(connection, number, 0))); };
    // A double read from the text; the overflow result when it is not finite. The format
    // answers a text it cannot read with its flag, where the reading would have failed.
    auto readDouble = [&](BRNSmartPointer<OVRAResult>& out) {
        if (value.empty()) {
            out = BRN_GUARDED(new OVRANumericResult(connection, 0.0));
            return true;
        }
        bool ok = false;
        const double number = format.toDouble(value, ok);
        if (!ok) {
            out = invalid(value);
            return false;
        }
        if (!std::isfinite(number)) {
            out = connection->OverflowResult();
            return false;
        }
        out = BRN_GUARDED(new OVRANumericResult(connection, number));
        return true;
    };

    BRNSmartPointer<OVRAResult> result;
    if (kind == text(OVRAStr::MacroKindWord)) {
        if (!m_cube) OVRA_INTERNAL_ERROR("OVRAQuery::CN()");
        OVRAMacro* macro = m_cube->GetMacro(value);
        if (!macro) {
            QueryError(OVRAMsg::UNKNOWN_MACRO_CODE, OVRAMsg::UnknownMacroMsg, "OVRAQuery::CN()", value);
            return connection->ErrorResult();
        }
        macro->GetValue(result);
        if (result && result->GetState() == RESULT_OK) return result;
        return invalid(value);
    }
    if (kind.empty() || kind == text(OVRAStr::AltIntegerKindWord) || kind == text(OVRAStr::IntegerKindWord)) {
        if (value.empty()) {
            result = integer(0);
        } else if (format.getNumericType(value) == I18NNumericFormat::INTEGER_NUMBER) {
            result = integer(format.toLong(value));
        } else {
            QueryError(OVRAMsg::NOT_AN_INTEGER_CODE, OVRAMsg::NotAnIntegerMsg, "OVRAQuery::CN()", value, 0, kind, 1);
            return connection->ErrorResult();
        }
    } else if (kind == text(OVRAStr::NumberKindWord) || kind == text(OVRAStr::AltNumberKindWord)) {
        if (value.empty())
            result = integer(0);
        else if (format.getNumericType(value) == I18NNumericFormat::INTEGER_NUMBER)
            result = integer(format.toLong(value));
        else if (!readDouble(result))
            return result;
    } else if (kind == text(OVRAStr::DoubleKindWord)) {
        if (!readDouble(result)) return result;
    } else if (kind == text(OVRAStr::BooleanKindWord)) {
        int truth = 0;
        if (value == text(OVRAStr::TrueWord) || value == text(OVRAStr::AltTrueWord))
            truth = 1;
        else if (value != text(OVRAStr::FalseWord) && value != text(OVRAStr::AltFalseWord))
            QueryError(OVRAMsg::NOT_A_BOOLEAN_CODE, OVRAMsg::NotABooleanMsg, "OVRAQuery::CN()", value);
        result = integer(truth);
    } else if (kind == text(OVRAStr::NullKindWord)) {
        result = connection->NullResult();
    } else if (kind == text(OVRAStr::StringKindWord)) {
        result = BRN_GUARDED(new OVRAStringResult(connection, value));
    } else if (kind == text(OVRAStr::DatetimeKindWord)) {
        BRNDate2 date;
        BRNTime2 time;
        if (!OVRADatetimeResult::TextToDatetime(value, date, time)) return connection->ErrorResult();
        result = BRN_GUARDED(new OVRADatetimeResult(connection, date, time, BRNDB_DATETIME));
    } else {
        return invalid(kind);
    }
    result->SetPropertySetId(CONSTANT_PROPERTY_SET);
    return result;
}

uint32_t OVRAQuery::EncodeCN(OVRAQueryElement& element, OVRAQueryDimFlag& flags) {
    BRNSmartPointer<OVRAResult> result = CN(element);
    const uint32_t state = result->GetState();
    if (state == RESULT_OK) {
        uint32_t push = 0;
        switch (result->GetResultType()) {
            case BRNDB_STRING: push = OP_string; break;
            case BRNDB_SCALED_INTEGER: push = OP_integer; break;
            case BRNDB_DOUBLE: push = OP_float; break;
            case BRNDB_DATETIME:
            case BRNDB_DATETIME_TZ: push = OP_datetime; break;
            default: OVRA_INTERNAL_ERROR("OVRAQuery::EncodeCN");
        }
        AddCode(push);
        AddCode(AddQueryElement(result));
    } else {
        AddCode(OP_state);
        AddCode(state);
        m_encoder.nonArithmeticMark = 1;
    }
    // A constant depends on nothing.
    for (OVRAQueryDimFlagDetail& entry : flags.Entries()) {
        entry.kind = DIM_FLAG_D;
        entry.mark = DIM_FLAG_NOT_P;
    }
    return RESULT_ELEMENT;
}

int32_t OVRAQuery::GetCNInteger(OVRAQueryElement element) {
    BRNSmartPointer<OVRAResult> result = CN(element);
    if (result->GetState() != RESULT_OK) return 0;
    switch (result->GetResultType()) {
        case BRNDB_SCALED_INTEGER: {
            OVRANumericResult* number = result->NumericPtr();
            int value = 0;
            int scale = 0;
            number->GetValue(value, scale);
            return scale == 0 ? value : TruncateToInt(number->GetValue());
        }
        case BRNDB_DOUBLE: return TruncateToInt(result->NumericPtr()->GetValue());
        default: return 0;
    }
}
