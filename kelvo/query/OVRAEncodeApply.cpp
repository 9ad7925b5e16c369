// The encoding of function applications: the argument checks and operand layout of every
// operation of the request vocabulary.
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"

uint32_t OVRAQuery::EncodeApply(OVRAQueryElement&, I18NString&, uint32_t, uint32_t&, OVRAQueryDimFlag&, uint32_t) {
    OVRA_INTERNAL_ERROR("OVRAQuery::EncodeApply: function applications are not built yet");
}
