// Expressions of the format rules: applying an expression's own type transformation.
#include "formatting/OVRAFormatExpression.h"

#include "foundation/OVRAInternalError.h"

namespace OVRAFormat {

int32_t Expression::ApplyTypeTransformation() const {
    // Callers ask HasTypeTransformation first; reaching here without one is their fault.
    if (!m_typeTransformation) OVRA_INTERNAL_ERROR("Expression::ApplyTypeTransformation");
    return m_typeTransformation->Apply();
}

}  // namespace OVRAFormat
