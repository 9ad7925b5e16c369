// The factory of lists filled tuple by tuple. A one-dimension list is a simple list; the
// other storing kinds it chooses between (the tree list for several dimensions, the big
// list past the query's size limit) are not part of the toolkit yet, so asking for one of
// those is the internal error until they are.
#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRATupleList.h"

BRNSmartPointer<OVRATupleList> OVRATupleList::CreateTupleList(OVRAConnection* connection, uint32_t dimensionCount,
                                                              uint32_t) {
    if (dimensionCount == 1) return BRN_GUARDED(new OVRASimpleTupleList(connection, nullptr, 0));
    OVRA_INTERNAL_ERROR("OVRATupleList::CreateTupleList");
}
