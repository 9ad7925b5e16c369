// The measure base: what the cube relies on when it owns and updates its measures.
#include "foundation/OVRAMeasure.h"

#include "foundation/OVRAInternalError.h"

OVRAMeasure::~OVRAMeasure() = default;

void OVRAMeasure::UpdateFormatPropertySetId(OVRAConnection* connection) {
    if (!connection) OVRA_INTERNAL_ERROR("OVRAMeasure::UpdateFormatPropertySetId");
    // A measure without a format string keeps the empty property set; parsing format
    // strings arrives with the measure format parser.
}
