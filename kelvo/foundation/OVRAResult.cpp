// The result base (typed views, format property set, value accessors) and the empty,
// numeric and string kinds. The date, time and interval kinds are in
// OVRAResultDatetime.cpp, the text conversions in OVRAResultConvert.cpp, comparison and
// rounding in OVRAResultCompare.cpp.
#include "foundation/OVRAResult.h"

#include <cmath>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

// --- base --------------------------------------------------------------------------------

OVRAResult::OVRAResult(OVRAConnection* connection) : OVRAElement(connection), m_connection(connection), m_propertySetId(1) {}

void OVRAResult::SetPropertySetId(uint32_t id) {
    if (GetState() == RESULT_OK) m_propertySetId = id;
}

uint32_t OVRAResult::GetFormat() {
    if (!m_connection) OVRA_INTERNAL_ERROR("OVRAResult::GetFormat");
    return m_connection->GetFormatCache().GetFormatStringId(m_propertySetId);
}

void OVRAResult::CopyAttributes(const BRNSmartPointer<OVRAResult>& other) {
    if (!other) OVRA_INTERNAL_ERROR("OVRAResult::CopyAttributes");
    other->SetPropertySetId(m_propertySetId);
}

BRNSmartPointer<OVRAResult> OVRAResult::CreateCopy() { OVRA_INTERNAL_ERROR("OVRAResult::CreateCopy"); }

OVRANumericResult* OVRAResult::NumericPtr() { OVRA_INTERNAL_ERROR("OVRAResult::NumericPtr()"); }
OVRAStringResult* OVRAResult::StringPtr() { OVRA_INTERNAL_ERROR("OVRAResult::StringPtr()"); }
OVRADateResult* OVRAResult::DatePtr() { OVRA_INTERNAL_ERROR("OVRAResult::DatePtr()"); }
OVRATimeResult* OVRAResult::TimePtr() { OVRA_INTERNAL_ERROR("OVRAResult::TimePtr()"); }
OVRADatetimeResult* OVRAResult::DatetimePtr() { OVRA_INTERNAL_ERROR("OVRAResult::DatetimePtr()"); }
OVRADTIntervalResult* OVRAResult::DTIntervalPtr() { OVRA_INTERNAL_ERROR("OVRAResult::DTIntervalPtr()"); }
OVRAYMIntervalResult* OVRAResult::YMIntervalPtr() { OVRA_INTERNAL_ERROR("OVRAResult::YMIntervalPtr()"); }

// Each accessor goes through its view, so that asking a result of another kind is the
// internal error naming that view.
void OVRAResult::GetValue(I18NString& text) { StringPtr()->GetValue(text); }
void OVRAResult::GetValue(int& value, int& scale) { NumericPtr()->GetValue(value, scale); }
void OVRAResult::GetValue(double& value) { value = NumericPtr()->GetValue(); }
int OVRAResult::GetValue(VKDate& date) { return DatePtr()->GetValue(date); }
void OVRAResult::GetValue(VKTime& time) { TimePtr()->GetValue(time); }
void OVRAResult::GetValue(VKDatetime& datetime) { DatetimePtr()->GetValue(datetime); }
void OVRAResult::GetValue(BRNTimestamp2& timestamp) { DatetimePtr()->GetValue(timestamp); }
void OVRAResult::GetValue(VKDTInterval& interval) { DTIntervalPtr()->GetValue(interval); }
void OVRAResult::GetValue(VKYMInterval& interval) { YMIntervalPtr()->GetValue(interval); }

// --- empty ------------------------------------------------------------------------------

OVRAEmptyResult::OVRAEmptyResult(OVRAConnection* connection, uint32_t state) : OVRAResult(connection), m_state(state) {}

// Copies start with a count of their own (OVRAElement's copy constructor).
BRNSmartPointer<OVRAResult> OVRAEmptyResult::CreateCopy() { return BRN_GUARDED(new OVRAEmptyResult(*this)); }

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
    return Scaled(m_value, m_scale);
}

double OVRANumericResult::Scaled(double digits, long long scale) {
    // 0 times an overflowed power would be NaN.
    if (digits == 0.0) return 0.0;
    const long long steps = scale < 0 ? -scale : scale;
    double power = 1.0;
    for (long long i = 0; i < steps && std::isfinite(power); ++i) power *= 10.0;
    return scale > 0 ? digits / power : digits * power;
}

BRNSmartPointer<OVRAResult> OVRANumericResult::CreateCopy() { return BRN_GUARDED(new OVRANumericResult(*this)); }

BRNSmartPointer<OVRAResult> OVRACubeCalculatedNumericResult::CreateCopy() {
    return BRN_GUARDED(new OVRACubeCalculatedNumericResult(*this));
}

BRNSmartPointer<OVRANumericResult> OVRANumericResult::DeepCopy() {
    // The kinds built on a number (time, interval, date) copy as a plain number.
    BRNSmartPointer<OVRANumericResult> copy = m_representation == DOUBLE
                                                  ? BRN_GUARDED(new OVRANumericResult(m_connection, m_double))
                                                  : BRN_GUARDED(new OVRANumericResult(m_connection, m_value, m_scale));
    CopyAttributes(copy);
    return copy;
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

BRNSmartPointer<OVRAResult> OVRAStringResult::CreateCopy() {
    // The text is a pooled buffer of its own, not shared with this one.
    BRNSmartPointer<OVRAResult> copy(BRN_GUARDED(new OVRAStringResult(m_connection, m_text.str())));
    CopyAttributes(copy);
    return copy;
}

char* OVRAStringResult::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRAStringResult::Dump");
    // At most 18 characters: texts come from the data source and the request, and a
    // dump is a trace line. 18 characters of up to 4 bytes and the quotes fit the buffer.
    constexpr int MAX_CHARACTERS = 18;
    const I18NString& text = m_text.str();
    int32_t end = 0;  // -1 once the whole text is taken
    for (int characters = 0; characters < MAX_CHARACTERS && end != -1; ++characters)
        end = text.incrementOffset(end);
    static_assert(DUMP_BUFFER_SIZE >= 4 * MAX_CHARACTERS + 3, "a dumped text fits the buffer");
    std::snprintf(buffer, DUMP_BUFFER_SIZE, "\"%s\"", text.substr(0, end).toUtf8().c_str());
    return buffer;
}
