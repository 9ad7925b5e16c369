// Turning a stored value into a result of the connection that asks for it.
#include "memory/MemValue.h"

#include "core/BRNThrowable.h"
#include "foundation/OVRAResult.h"

BRNSmartPointer<OVRAResult> MemValue::MakeResult(OVRAConnection* connection) const {
    if (const double* number = std::get_if<double>(&m_value))
        return BRN_GUARDED(new OVRANumericResult(connection, *number));
    return BRN_GUARDED(new OVRAStringResult(connection, std::get<I18NString>(m_value)));
}
