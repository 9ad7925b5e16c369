// The factories of the tuple lists that no other list's own code makes, and the report of
// the query's size limit that they share.
//
// CreateTupleList chooses the storage for a list about to be filled: a simple list for one
// dimension and a tree for several while the expected count stays below the query's size
// limit, else a big list that stands in while the request ends with the size-limit error.
// Views show other lists without copying them, except that a union of one-dimension
// simple and single lists is copied into one simple list.
#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRABigTupleList.h"
#include "tuples/OVRACrossjoinTupleList.h"
#include "tuples/OVRAMembersTupleList.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRATreeTupleList.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRAUnionTupleList.h"

BRNSmartPointer<OVRATupleList> OVRATupleList::CreateTupleList(OVRAConnection* connection, uint32_t dimensionCount,
                                                              uint32_t expectedCount) {
    static constexpr const char* kOperation = "OVRATupleList::CreateTupleList";
    OVRAQuery* query = connection ? connection->GetQuery() : nullptr;
    // Lists belong to the sets of a query; one asked for outside any is a fault of its maker.
    if (!query) OVRA_INTERNAL_ERROR(kOperation);
    if (expectedCount < query->GetSetSizeLimit()) {
        if (dimensionCount == 1) return BRN_GUARDED(new OVRASimpleTupleList(connection, nullptr, 0));
        return BRN_GUARDED(new OVRATreeTupleList(connection, dimensionCount));
    }
    ReportSizeLimit(connection, kOperation, static_cast<int>(expectedCount));
    return BRN_GUARDED(new OVRABigTupleList(connection, dimensionCount));
}

BRNSmartPointer<OVRATupleList> OVRATupleList::CreateCrossjoinTupleList(std::vector<BRNSmartPointer<OVRATupleList>>& factors) {
    if (factors.empty()) OVRA_INTERNAL_ERROR("OVRATupleList::CreateCrossjoinTupleList");
    return BRN_GUARDED(new OVRACrossjoinTupleList(factors));
}

BRNSmartPointer<OVRATupleList> OVRATupleList::CreateUnionTupleList(std::vector<BRNSmartPointer<OVRATupleList>>& parts) {
    static constexpr const char* kOperation = "OVRATupleList::CreateUnionTupleList";
    if (parts.empty()) OVRA_INTERNAL_ERROR(kOperation);
    const uint32_t dimensions = parts.front()->DimensionCount();
    bool copyable = dimensions == 1;
    for (const BRNSmartPointer<OVRATupleList>& part : parts) {
        // A part of another width would write past the tuple arrays sized for the first.
        if (!part || part->DimensionCount() != dimensions) OVRA_INTERNAL_ERROR(kOperation);
        const uint32_t kind = part->ListType();
        copyable = copyable && (kind == SIMPLE_TUPLE_LIST || kind == SINGLE_TUPLE_LIST);
    }
    if (copyable) return BRN_GUARDED(new OVRASimpleTupleList(parts));
    return BRN_GUARDED(new OVRAUnionTupleList(parts));
}

BRNSmartPointer<OVRATupleList> OVRATupleList::CreateMembersTupleList(OVRAConnection* connection,
                                                                     BRNSmartPointer<OVRAElement> element,
                                                                     uint32_t memberLimit) {
    return BRN_GUARDED(new OVRAMembersTupleList(connection, std::move(element), memberLimit));
}

void OVRATupleList::ReportSizeLimit(OVRAConnection* connection, const char* operationName, int number) {
    OVRAQuery* query = connection ? connection->GetQuery() : nullptr;
    if (!query) OVRA_INTERNAL_ERROR(operationName);
    // One size-limit error tells the request all it needs: a member list that stopped at
    // the limit, and the list then made of it, report it once between them.
    if (query->IsBufferingErrors())
        for (const OVRAQueryMessageRecord& record : query->GetMessageRecords())
            if (record.code == OVRAMsg::SET_SIZE_LIMIT_CODE && record.severity != 0) return;
    query->QueryError(OVRAMsg::SET_SIZE_LIMIT_CODE, OVRAMsg::MemberListLimitMsg, operationName,
                      connection->GetCurrentRequestText(), number);
}
