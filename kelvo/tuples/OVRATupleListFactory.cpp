// The factory of lists filled tuple by tuple. The storing kinds it chooses between (the
// simple, tree and big lists) are not part of the toolkit yet, so asking for a new list
// is the internal error until they are.
#include "foundation/OVRAInternalError.h"
#include "tuples/OVRATupleList.h"

BRNSmartPointer<OVRATupleList> OVRATupleList::CreateTupleList(OVRAConnection*, uint32_t, uint32_t) {
    OVRA_INTERNAL_ERROR("OVRATupleList::CreateTupleList");
}
