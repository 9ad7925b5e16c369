// The big list, its cursor and the stop of a request that reaches for its tuples.
#include "tuples/OVRABigTupleList.h"

#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRATupleDump.h"

namespace {
//! The bytes a record takes per dimension.
constexpr uint32_t RECORD_BYTES_PER_DIMENSION = 8;
}  // namespace

// ---- The list ----

OVRABigTupleList::OVRABigTupleList(OVRAConnection* connection, uint32_t dimensionCount)
    : OVRATupleList(connection) {
    m_dimensionCount = dimensionCount;
    OVRAQuery* query = connection ? connection->GetQuery() : nullptr;
    // Without a connection the store gets a null query. The record size follows from the dimension
    // count: three dimensions make 24 bytes.
    m_store.reset(BRN_GUARDED(new OVRABigTupleStore(query, dimensionCount * RECORD_BYTES_PER_DIMENSION)));
}

// The records are given up first; the unique_ptr deletes the store afterwards, when the members
// are destroyed.
OVRABigTupleList::~OVRABigTupleList() {
    m_store->BigTupleStoreRelease();
}

// Neither path may come back. Callers with a result type, such as GetHash, have no return
// statement after this call and rely on that.
void OVRABigTupleList::StopRequest(const char* operationName) {
    OVRAQuery* query = m_connection ? m_connection->GetQuery() : nullptr;
    // A big list stands in only while a request carries the size-limit error.
    if (!query || !query->HasErrors()) OVRA_INTERNAL_ERROR(operationName);
    query->RaiseErrors(operationName);
}

BRNSmartPointer<OVRATupleRef> OVRABigTupleList::Goto(uint32_t position) {
    return BRN_GUARDED(new OVRABigTupleRef(this, position));
}

BRNSmartPointer<OVRATupleIndex> OVRABigTupleList::GetTupleIndex() {
    StopRequest("OVRABigTupleList::GetTupleIndex");
}

void OVRABigTupleList::GetDimensionList(BRNSmartPointer<OVRADimension>* out) {
    // The vector is filled by the first AddTuple, so an empty one means the shape is not yet
    // known. `out` needs room for m_dimensionCount entries.
    if (m_dimensions.empty()) OVRA_INTERNAL_ERROR("OVRABigTupleList::GetDimensionList");
    for (uint32_t d = 0; d < m_dimensionCount; ++d) out[d] = m_dimensions[d];
}

void OVRABigTupleList::GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) {
    if (m_hierarchies.empty()) OVRA_INTERNAL_ERROR("OVRABigTupleList::GetHierarchyList");
    for (uint32_t d = 0; d < m_dimensionCount; ++d) out[d] = m_hierarchies[d];
}

// The first tuple fixes the shape; the dimensions of later tuples are not compared with it.
void OVRABigTupleList::AddTuple(const BRNSmartPointer<OVRAMember>* tuple) {
    if (m_size == 0) {
        // The shape is built in local vectors and swapped in when complete, so an exception on the
        // way leaves the list without a half-filled shape and still at size 0.
        std::vector<BRNSmartPointer<OVRADimension>> dimensions;
        std::vector<BRNSmartPointer<OVRAHierarchy>> hierarchies;
        BRN_GUARDED(dimensions.reserve(m_dimensionCount));
        BRN_GUARDED(hierarchies.reserve(m_dimensionCount));
        for (uint32_t d = 0; d < m_dimensionCount; ++d) {
            dimensions.push_back(tuple[d]->Dimension());
            hierarchies.push_back(tuple[d]->Hierarchy());
        }
        m_dimensions.swap(dimensions);
        m_hierarchies.swap(hierarchies);
    }
    // The count rises after the store has taken the record, so a store that throws would leave the
    // size unchanged.
    m_store->BigTupleStorePut(tuple);
    ++m_size;
}

uint32_t OVRABigTupleList::GetHash() {
    StopRequest("OVRABigTupleList::GetHash");
}

int OVRABigTupleList::IsEqual(BRNSmartPointer<OVRATupleList>) {
    StopRequest("OVRABigTupleList::IsEqual");
}

uint32_t OVRABigTupleList::FindMaxCount(uint32_t) {
    StopRequest("OVRABigTupleList::FindMaxCount");
}

void OVRABigTupleList::CollectLevels(std::set<OVRALevel*>&) {
    StopRequest("OVRABigTupleList::CollectLevels");
}

int OVRABigTupleList::Find(const BRNSmartPointer<OVRAMember>*, uint32_t, uint32_t, std::vector<uint32_t>*) {
    StopRequest("OVRABigTupleList::Find");
}

void OVRABigTupleList::Dump(uint32_t indent) {
    OVRADumpIndent(indent);
    std::printf("BigTL:\n");
}

// Unlike the other operations that concern the tuples, this one does not stop the request: it
// returns with both flag sets untouched and the caller goes on.
void OVRABigTupleList::FindCalculatedTuples(uint32_t, uint32_t, uint32_t, uint32_t, BRNSmartPointer<OVRAFlags>&,
                                            BRNSmartPointer<OVRAFlags>&) {}

// ---- The cursor ----

OVRABigTupleRef::OVRABigTupleRef(OVRABigTupleList* list, uint32_t position) : OVRATupleRef(position) {
    m_list = list;
}

BRNSmartPointer<OVRATupleRef> OVRABigTupleRef::Clone() {
    // The copy shares the list but has its own position, so the two cursors move independently.
    return BRN_GUARDED(new OVRABigTupleRef(List(), m_position));
}

void OVRABigTupleRef::operator++() {
    // A cursor that is no longer valid stays where it is, so stepping again at the end does no
    // harm.
    if (IsValid()) ++m_position;
}

void OVRABigTupleRef::Goto(uint32_t position) {
    // The position just past the last tuple is refused as well: with five tuples, 4 is the highest
    // accepted.
    if (position >= m_list->Size()) OVRA_INTERNAL_ERROR("OVRABigTupleRef::Goto");
    m_position = position;
}

// Reads into a local record and checks it before touching `out`, so the caller gets a whole tuple
// or an exception. Since this store fills nothing in, a fetch from a list with at least one
// dimension ends in StopRequest.
void OVRABigTupleRef::Fetch(BRNSmartPointer<OVRAMember>* out, const char* operationName) {
    const uint32_t n = m_list->DimensionCount();
    // The n pointers start out null, which is how the check below recognises a member the store
    // did not supply.
    std::vector<BRNSmartPointer<OVRAMember>> record(BRN_GUARDED(std::vector<BRNSmartPointer<OVRAMember>>(n)));
    List()->Store().BigTupleStoreFetch(m_position, record.data());
    for (const BRNSmartPointer<OVRAMember>& member : record)
        if (!member) List()->StopRequest(operationName);
    for (uint32_t d = 0; d < n; ++d) out[d] = std::move(record[d]);
}

void OVRABigTupleRef::Tuple(BRNSmartPointer<OVRAMember>* out) {
    Fetch(out, "OVRABigTupleRef::Tuple");
}

void OVRABigTupleRef::PushQueryDomain(OVRAQuery* query) {
    const uint32_t n = m_list->DimensionCount();
    std::vector<BRNSmartPointer<OVRAMember>> tuple(BRN_GUARDED(std::vector<BRNSmartPointer<OVRAMember>>(n)));
    // Fetching the whole tuple before the first push means that a missing member stops the request
    // with nothing pushed on the query.
    Fetch(tuple.data(), "OVRABigTupleRef::PushQueryDomain");
    // Testing before decrementing lets an unsigned counter run down to 0: n = 3 pushes 2, 1, 0,
    // and n = 0 pushes nothing.
    for (uint32_t d = n; d-- > 0;) query->PushQueryDomain(tuple[d]);
}

// The helper is not consulted and no tuple is fetched, so this call does not stop the request.
int OVRABigTupleRef::GetAncestors(OVRAGetAncestorHelper&) {
    return 0;
}

// ---- Downcasts ----

BRNSmartPointer<OVRABigTupleList> BigTupleListPtr(const BRNSmartPointer<OVRATupleList>& list) {
    // The list type is what makes the static_cast below valid, so it has to be tested first, and
    // the null test has to precede the call to ListType().
    if (!list || list->ListType() != BIG_TUPLE_LIST) OVRA_INTERNAL_ERROR("BigTupleListPtr");
    return static_cast<OVRABigTupleList*>(list.get());
}

BRNSmartPointer<OVRABigTupleRef> BigTupleRefPtr(const BRNSmartPointer<OVRATupleRef>& cursor) {
    if (!cursor || cursor->ListType() != BIG_TUPLE_LIST) OVRA_INTERNAL_ERROR("BigTupleListPtr");
    return static_cast<OVRABigTupleRef*>(cursor.get());
}
