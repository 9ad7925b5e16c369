// The factories of the tuple lists that no other list's own code makes, and the report of
// the query's size limit that they share.
//
// A one-dimension list to be filled is a simple list; the tree list for several dimensions
// and the big list past the query's size limit are not chosen yet, so asking for one of
// those is the internal error until they are.
#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRACrossjoinTupleList.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRATupleList.h"

BRNSmartPointer<OVRATupleList> OVRATupleList::CreateTupleList(OVRAConnection* connection, uint32_t dimensionCount,
                                                              uint32_t) {
    if (dimensionCount == 1) return BRN_GUARDED(new OVRASimpleTupleList(connection, nullptr, 0));
    OVRA_INTERNAL_ERROR("OVRATupleList::CreateTupleList");
}

BRNSmartPointer<OVRATupleList> OVRATupleList::CreateCrossjoinTupleList(std::vector<BRNSmartPointer<OVRATupleList>>& factors) {
    if (factors.empty()) OVRA_INTERNAL_ERROR("OVRATupleList::CreateCrossjoinTupleList");
    return BRN_GUARDED(new OVRACrossjoinTupleList(factors));
}

void OVRATupleList::ReportSizeLimit(OVRAConnection* connection, const char* operationName, int number) {
    OVRAQuery* query = connection ? connection->GetQuery() : nullptr;
    // Lists belong to the sets of a query; one made outside any is a fault of its maker.
    if (!query) OVRA_INTERNAL_ERROR(operationName);
    // One size-limit error tells the request all it needs: a member list that stopped at
    // the limit, and the list then made of it, report it once between them.
    if (query->IsBufferingErrors())
        for (const OVRAQueryMessageRecord& record : query->GetMessageRecords())
            if (record.code == OVRAMsg::SET_SIZE_LIMIT_CODE && record.severity != 0) return;
    query->QueryError(OVRAMsg::SET_SIZE_LIMIT_CODE, OVRAMsg::MemberListLimitMsg, operationName,
                      connection->GetCurrentRequestText(), number);
}
