// The result base, its typed views and the empty, numeric and string kinds.
#include "foundation/OVRAResult.h"

#include <cmath>
#include <cstdio>

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

OVRAResult::OVRAResult(OVRAConnection* connection) : OVRAElement(connection), m_connection(connection), m_propertySetId(1) {}

void OVRAResult::SetPropertySetId(uint32_t id) {
    if (GetState() == RESULT_OK) m_propertySetId = id;
}

OVRANumericResult* OVRAResult::NumericPtr() { OVRA_INTERNAL_ERROR("OVRAResult::NumericPtr()"); }
OVRAStringResult* OVRAResult::StringPtr() { OVRA_INTERNAL_ERROR("OVRAResult::StringPtr()"); }
OVRADateResult* OVRAResult::DatePtr() { OVRA_INTERNAL_ERROR("OVRAResult::DatePtr()"); }
OVRATimeResult* OVRAResult::TimePtr() { OVRA_INTERNAL_ERROR("OVRAResult::TimePtr()"); }
OVRADatetimeResult* OVRAResult::DatetimePtr() { OVRA_INTERNAL_ERROR("OVRAResult::DatetimePtr()"); }
OVRADTIntervalResult* OVRAResult::DTIntervalPtr() { OVRA_INTERNAL_ERROR("OVRAResult::DTIntervalPtr()"); }
OVRAYMIntervalResult* OVRAResult::YMIntervalPtr() { OVRA_INTERNAL_ERROR("OVRAResult::YMIntervalPtr()"); }

// --- empty ------------------------------------------------------------------------------

OVRAEmptyResult::OVRAEmptyResult(OVRAConnection* connection, uint32_t state) : OVRAResult(connection), m_state(state) {}

char* OVRAEmptyResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRAEmptyResult::Dump");
    const char* text = nullptr;
    switch (m_state) {
        case RESULT_OK: text = "Ok"; break;
        case RESULT_NULL: text = "NULL"; break;
        case RESULT_NOT_APPLICABLE: text = "N/A"; break;
        case RESULT_DIV_BY_ZERO: text = "/0"; break;
        case RESULT_OVERFLOW: text = "OVRFLW"; break;
        case RESULT_NOT_AUTHORISED: text = "SECUR"; break;
        case RESULT_ERROR: text = "ERR"; break;
        default: break;
    }
    if (text)
        std::snprintf(buffer, DUMP_BUFFER_SIZE, "%s", text);
    else
        std::snprintf(buffer, DUMP_BUFFER_SIZE, "S%u", static_cast<unsigned>(m_state));
    return buffer;
}

// --- numeric ----------------------------------------------------------------------------

OVRANumericResult::OVRANumericResult(OVRAConnection* connection, int value, int scale)
    : OVRAResult(connection), m_representation(SCALED_INTEGER), m_value(value), m_scale(scale) {}

OVRANumericResult::OVRANumericResult(OVRAConnection* connection, double value)
    : OVRAResult(connection), m_representation(DOUBLE), m_double(value) {}

void OVRANumericResult::GetValue(int& value, int& scale) {
    const bool ok = GetState() == RESULT_OK;
    value = ok ? m_value : 0;
    scale = ok ? m_scale : 0;
}

double OVRANumericResult::GetValue() {
    if (GetState() != RESULT_OK) return 0.0;
    if (m_representation == DOUBLE) return m_double == 0.0 ? 0.0 : m_double;
    // Powers of ten by repeated multiplication, so that equal inputs give equal doubles
    // wherever the value is computed.
    const long long steps = m_scale < 0 ? -static_cast<long long>(m_scale) : m_scale;
    double power = 1.0;
    for (long long i = 0; i < steps && power != HUGE_VAL; ++i) power *= 10.0;
    return m_scale > 0 ? m_value / power : m_value * power;
}

char* OVRANumericResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRANumericResult::Dump");
    if (m_representation == DOUBLE)
        std::snprintf(buffer, DUMP_BUFFER_SIZE, "F%9g", m_double);
    else
        std::snprintf(buffer, DUMP_BUFFER_SIZE, "I%ld(%ld)", static_cast<long>(m_value), static_cast<long>(m_scale));
    return buffer;
}

// --- string -----------------------------------------------------------------------------

OVRAStringResult::OVRAStringResult(OVRAConnection* connection)
    : OVRAStringResult(connection, VOSKI18Nres::getString(OVRAStr::EmptyText)) {}

OVRAStringResult::OVRAStringResult(OVRAConnection* connection, const I18NString& text)
    : OVRAResult(connection), m_text(connection, text) {}

char* OVRAStringResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRAStringResult::Dump");
    std::snprintf(buffer, DUMP_BUFFER_SIZE, "\"%18.*s\"", static_cast<int>(DUMP_BUFFER_SIZE - 3), m_text.str().c_str());
    return buffer;
}
