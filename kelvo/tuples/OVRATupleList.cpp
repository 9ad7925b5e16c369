// What the tuple-list base gives every kind: serial numbers, the fields, the operations
// only some kinds support, the hash of the contents and the debug print.
#include "tuples/OVRATupleList.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"
#include "tuples/OVRAGetAncestorHelper.h"
#include "tuples/OVRATupleRef.h"

namespace {
// Shared by every connection, and so by every thread the host calls in on; only the
// debug prints and the adapter read the numbers, so no ordering is needed.
std::atomic<uint32_t> s_serialCounter{0};
}  // namespace

OVRATupleList::OVRATupleList(OVRAConnection* connection)
    : m_connection(connection), m_serial(s_serialCounter.fetch_add(1, std::memory_order_relaxed) + 1) {}

OVRATupleList::~OVRATupleList() {
    m_connection = nullptr;
}

uint32_t OVRATupleList::Size() {
    return m_size;
}

uint32_t OVRATupleList::DimensionCount() {
    return m_dimensionCount;
}

void OVRATupleList::AddTuple(const BRNSmartPointer<OVRAMember>*) {
    OVRA_INTERNAL_ERROR("OVRATupleList::AddTuple");
}

BRNSmartPointer<OVRAMember> OVRATupleList::Member(uint32_t, uint32_t) {
    OVRA_INTERNAL_ERROR("OVRATupleList::Member");
}

void OVRATupleList::Tuple(uint32_t, BRNSmartPointer<OVRAMember>*) {
    OVRA_INTERNAL_ERROR("OVRATupleList::Tuple");
}

uint32_t OVRATupleList::GetHash() {
    if (m_hash) return m_hash;
    uint32_t h = 0;
    std::vector<BRNSmartPointer<OVRAMember>> tuple(BRN_GUARDED(std::vector<BRNSmartPointer<OVRAMember>>(DimensionCount())));
    for (BRNSmartPointer<OVRATupleRef> cursor = Goto(0); cursor->IsValid(); ++*cursor) {
        cursor->Tuple(tuple.data());
        for (const BRNSmartPointer<OVRAMember>& member : tuple) h = h * 3 + member->GetHashIndex();
    }
    m_hash = h ? h : 1;  // 0 stands for "not computed yet"
    return m_hash;
}

int OVRATupleList::HasCommonParent() {
    return 0;
}

int OVRATupleList::HasCalculation() {
    return 0;
}

void OVRATupleList::Dump(uint32_t) {
    std::printf("huh?\n");
}

void OVRATupleList::Dump2(OVRATupleList* list) {
    list->Dump(0);
}

void OVRATupleList::Prepare(OVRAGetAncestorHelper& helper, OVRATupleRef* cursor) {
    if (!helper.Accepts(cursor)) OVRA_INTERNAL_ERROR("OVRATupleList::Prepare");
}
