// The set: construction, the accessors of its shape and tuples, the installation of new
// lists, the dimensionality checks and the reporting of set errors that the other
// families of set operations share.
#include "tuples/OVRASet.h"

#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRASingleTupleList.h"

// --- construction ---------------------------------------------------------------------------------------

OVRASet::OVRASet(OVRAQuery* query, int isTuple)
    : OVRAElement(query->Connection()),
      m_query(query),
      m_connection(query->Connection()),
      m_isTuple(isTuple ? 1 : 0) {}

// The new set shares the other's tuple list and copies no tuples. The tuple mark and the cached
// dimensions and hierarchies are not taken over; the caches are filled again on demand.
OVRASet::OVRASet(const OVRASet& other)
    : OVRAElement(other.m_connection),
      m_query(other.m_query),
      m_connection(other.m_connection),
      m_tupleList(other.m_tupleList) {}

// `isTuple` decides how the members are read: three members give one row of three dimensions when
// it is set, else three rows of one dimension. As the delegated constructor has finished by then,
// an exception in the body still runs the destructor.
OVRASet::OVRASet(OVRAQuery* query, const std::vector<BRNSmartPointer<OVRAMember>>& members, int isTuple)
    : OVRASet(query, isTuple) {
    const uint32_t count = static_cast<uint32_t>(members.size());
    if (isTuple) {
        m_tupleList = BRN_GUARDED(new OVRASingleTupleList(m_connection, members.data(), count));
    } else {
        m_tupleList = OVRATupleList::CreateTupleList(m_connection, 1, count);
        // AddTuple takes the start of an array of members; with one dimension, the address of a
        // single member is such an array.
        for (const BRNSmartPointer<OVRAMember>& member : members) m_tupleList->AddTuple(&member);
    }
}

OVRASet::OVRASet(OVRAQuery* query, BRNSmartPointer<OVRAElement> element, uint32_t memberLimit)
    : OVRASet(query, 0) {
    m_tupleList = OVRATupleList::CreateMembersTupleList(m_connection, std::move(element), memberLimit);
}

// The list is taken as it is and the set is not marked as a tuple, even when the list has just one
// row.
OVRASet::OVRASet(OVRAQuery* query, BRNSmartPointer<OVRATupleList> list) : OVRASet(query, 0) {
    m_tupleList = std::move(list);
}

OVRASet::~OVRASet() {
    try {
        // Destructors are noexcept by default, so an exception leaving this call would end the
        // process.
        Clear();
    } catch (...) {
        // A destructor reports nothing: the set is gone either way.
    }
}

// --- element -------------------------------------------------------------------------------------------

char* OVRASet::Dump(char* buffer) {
    if (!buffer) OVRA_INTERNAL_ERROR("OVRASet::Dump");
    // Three rows of two dimensions print as "S3x2". The buffer must hold DUMP_BUFFER_SIZE bytes,
    // since that is the bound given to snprintf whatever the caller allocated.
    std::snprintf(buffer, OVRAResult::DUMP_BUFFER_SIZE, "S%ux%u", GetRowCount(), GetTupleSize());
    return buffer;
}

void OVRASet::Dump() {
    if (IsEmptySet()) {
        std::printf("Empty Set\n");
        return;
    }
    m_tupleList->Dump(1);
}

void OVRASet::DumpSet(const char* title, uint32_t count, uint32_t* printed) {
    const uint32_t rows = GetRowCount();
    // A count of 0 means all rows, and a larger count is cut to the rows there are: with 10 rows,
    // counts 0 and 25 both show 10, and 4 shows 4.
    const uint32_t shown = count == 0 || count > rows ? rows : count;
    std::printf("%s: %u rows\n", title ? title : "", rows);
    std::vector<BRNSmartPointer<OVRAMember>> tuple(GetTupleSize());
    I18NString name;
    for (uint32_t row = 0; row < shown; ++row) {
        Goto(row)->Tuple(tuple.data());
        std::printf("%u:", row);
        for (const BRNSmartPointer<OVRAMember>& member : tuple) {
            // Without this, a null member would print the name of the member before it; now it
            // prints as a blank.
            name.clear();
            if (member) member->GetUniqueName(name);
            std::printf(" %s", name.toUtf8().c_str());
        }
        std::printf("\n");
    }
    if (printed) *printed = shown;
}

// --- shape ---------------------------------------------------------------------------------------------

void OVRASet::ConvertTupleToSet() {
    // Valid once per tuple: the mark is 0 afterwards, so a second call fails. The tuple list
    // stays, and its one row is then read as a set of one.
    if (m_isTuple != 1) OVRA_INTERNAL_ERROR("OVRASet::ConvertTupleToSet");
    m_isTuple = 0;
}

// An empty cache means not yet asked for. The reference is to the cache itself, so AddTuple on an
// empty set, or Update with a null list or changed dimensions, empties what the caller holds.
std::vector<BRNSmartPointer<OVRADimension>>& OVRASet::GetDimensionList() {
    if (IsEmptySet()) {
        m_dimensions.clear();
    } else if (m_dimensions.empty()) {
        // The list writes through a bare pointer and cannot grow the vector, so the entries must
        // exist first.
        BRN_GUARDED(m_dimensions.resize(m_tupleList->DimensionCount()));
        m_tupleList->GetDimensionList(m_dimensions.data());
    }
    return m_dimensions;
}

std::vector<BRNSmartPointer<OVRAHierarchy>>& OVRASet::GetHierarchyList() {
    if (IsEmptySet()) {
        m_hierarchies.clear();
    } else if (m_hierarchies.empty()) {
        BRN_GUARDED(m_hierarchies.resize(m_tupleList->DimensionCount()));
        m_tupleList->GetHierarchyList(m_hierarchies.data());
    }
    return m_hierarchies;
}

BRNSmartPointer<OVRADimension> OVRASet::GetDimId(uint32_t i) {
    const std::vector<BRNSmartPointer<OVRADimension>>& dimensions = GetDimensionList();
    if (i >= dimensions.size()) OVRA_INTERNAL_ERROR("OVRASet::GetDimId");
    return dimensions[i];
}

// Compares object identity, while CheckDimMap uses IsEqual: an equal but separate dimension object
// is not found. If a dimension occurs twice, the first position wins.
uint32_t OVRASet::GetDimIndex(const BRNSmartPointer<OVRADimension>& dimension) {
    const std::vector<BRNSmartPointer<OVRADimension>>& dimensions = GetDimensionList();
    for (uint32_t i = 0; i < dimensions.size(); ++i)
        if (dimensions[i].get() == dimension.get()) return i;
    OVRA_INTERNAL_ERROR("OVRASet::GetDimIndex");
}

uint32_t OVRASet::GetHierIndex(const BRNSmartPointer<OVRAHierarchy>& hierarchy) {
    const std::vector<BRNSmartPointer<OVRAHierarchy>>& hierarchies = GetHierarchyList();
    for (uint32_t i = 0; i < hierarchies.size(); ++i)
        if (hierarchies[i].get() == hierarchy.get()) return i;
    OVRA_INTERNAL_ERROR("OVRASet::GetHierIndex");
}

// --- reading -------------------------------------------------------------------------------------------

BRNSmartPointer<OVRATupleRef> OVRASet::Goto(uint32_t position) {
    // Past the end or on an empty set the caller gets a null cursor, not an error. The empty test
    // comes first because the list pointer may be null after Clear.
    if (!IsEmptySet() && position < m_tupleList->Size()) return m_tupleList->Goto(position);
    return BRN_GUARDED(new OVRANullTupleRef());
}

int OVRASet::Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                  std::vector<uint32_t>* positions) {
    if (IsEmptySet()) return 0;
    return m_tupleList->Find(tuple, first, end, positions);
}

uint32_t OVRASet::FindMaxCount(uint32_t dimension) {
    return IsEmptySet() ? 0 : m_tupleList->FindMaxCount(dimension);
}

void OVRASet::CollectLevels(std::set<OVRALevel*>& levels) {
    if (!IsEmptySet()) m_tupleList->CollectLevels(levels);
}

void OVRASet::FindCalculatedTuples(uint32_t first, uint32_t count, BRNSmartPointer<OVRAFlags>& flags) {
    if (IsEmptySet()) return;
    // The second result is needed only for the call and is dropped on return. On an empty set
    // `flags` keeps whatever it held.
    BRNSmartPointer<OVRAFlags> tagged;
    m_tupleList->FindCalculatedTuples(first, count, 0, count, flags, tagged);
}

std::vector<BRNSmartPointer<OVRAMember>> OVRASet::OnlyTuple(const char* operationName) {
    if (GetRowCount() != 1) OVRA_INTERNAL_ERROR(operationName);
    std::vector<BRNSmartPointer<OVRAMember>> tuple(GetTupleSize());
    Goto(0)->Tuple(tuple.data());
    return tuple;
}

BRNSmartPointer<OVRAMember> OVRASet::Item(int index) {
    const std::vector<BRNSmartPointer<OVRAMember>> tuple = OnlyTuple("OVRASet::Item");
    const int n = static_cast<int>(tuple.size());
    // Indexes count from the last dimension: in a tuple of three, 0 gives entry 2 and 2 gives
    // entry 0. Index 3 or -1 falls through to the null member of the first entry's hierarchy.
    if (index >= 0 && index < n) return tuple[n - 1 - index];
    return tuple.front()->Hierarchy()->NullMember();
}

uint32_t OVRASet::GetHash() {
    if (IsEmptySet()) return 0;
    if (m_hash == 0) {
        const uint32_t hash = m_tupleList->GetHash();
        // Zero is kept to mean not computed, so a list hash of 0 is stored as 1. Otherwise it
        // would be worked out on every call, and it would look like an empty set's hash.
        m_hash = hash == 0 ? 1 : hash;
    }
    return m_hash;
}

// --- changing the tuples -----------------------------------------------------------------------------

void OVRASet::AddTuple(uint32_t dimensionCount, const BRNSmartPointer<OVRAMember>* tuple) {
    if (IsEmptySet()) {
        // An empty list left by an operation may be shared: the set starts a list of its own,
        // whose dimensions may not be those the caches knew.
        m_tupleList = OVRATupleList::CreateTupleList(m_connection, dimensionCount, 2);
        m_dimensions.clear();
        m_hierarchies.clear();
    } else if (m_tupleList->DimensionCount() != dimensionCount) {
        // Only the number of dimensions is compared here, not which dimensions the members belong
        // to.
        OVRA_INTERNAL_ERROR("OVRASet::AddTuple");
    }
    m_tupleList->AddTuple(tuple);
    m_hash = 0;
}

// Installs a null list, which also drops the caches, the hash and the tuple mark. Other sets
// sharing the old list keep it.
void OVRASet::Clear() { Update({}); }

void OVRASet::DeepCopy(const BRNSmartPointer<OVRASet>& other) {
    // An empty source leaves this set with a null list rather than a share in the source's empty
    // one.
    if (other->IsEmptySet()) {
        Clear();
        return;
    }
    // The caches go too: the other set's dimensions need not be those this set had.
    Update(other->m_tupleList, 1);
}

void OVRASet::CopyValue(const BRNSmartPointer<OVRASet>& other) {
    // Read before DeepCopy, which resets the mark through Update: if `other` is this very set,
    // reading it afterwards would give 0.
    const uint32_t isTuple = other->m_isTuple;
    DeepCopy(other);
    m_isTuple = isTuple;
}

// A caller passing 0 for `dimensionsChanged` promises that the new list has the old dimensions and
// hierarchies, since the caches then stay. The tuple mark is lost in either case, so a caller that
// wants it must set it again, as CopyValue does.
void OVRASet::Update(BRNSmartPointer<OVRATupleList> list, int dimensionsChanged) {
    m_tupleList = std::move(list);
    m_isTuple = 0;
    m_hash = 0;
    if (!m_tupleList || dimensionsChanged) {
        m_dimensions.clear();
        m_hierarchies.clear();
    }
}

// --- errors and checks -----------------------------------------------------------------------------

void OVRASet::Error(long code, unsigned long messageNumber, int number, const char* operationName) {
    // Reporting needs a set that is not empty; the map checks return before this point when either
    // tuple size is 0.
    if (IsEmptySet()) OVRA_INTERNAL_ERROR("OVRASet::Error");
    m_connection->Error(code, messageNumber, operationName, I18NString(), number, I18NString(), ERROR_LEVEL_ERROR);
}

namespace {

//! The check of two sets' position lists: 1 when they agree, else the error reported on
//! `set` through `report` (code and message of a size mismatch, then of a position).
template <class Entry, class Report>
int CheckMaps(const std::vector<Entry>& mine, const std::vector<Entry>& theirs, Report report) {
    // Sizes are compared first so that the loop can index both lists by one counter.
    if (mine.size() != theirs.size()) {
        report(true, 0);
        return 0;
    }
    // Order matters and the first difference ends the check: A, B, C against A, C, B reports
    // position 1 (0-based) and nothing for position 2.
    for (uint32_t i = 0; i < mine.size(); ++i)
        if (!mine[i]->IsEqual(theirs[i])) {
            report(false, static_cast<int>(i));
            return 0;
        }
    return 1;
}

}  // namespace

int OVRASet::CheckDimMap(const BRNSmartPointer<OVRASet>& other) {
    // A set without dimensions agrees with any other, so an empty operand raises no error.
    if (GetTupleSize() == 0 || other->GetTupleSize() == 0) return 1;
    static constexpr const char* kOperation = "OVRASet::CheckDimMap()";
    return CheckMaps(GetDimensionList(), other->GetDimensionList(), [&](bool sizes, int position) {
        if (sizes) Error(OVRAMsg::SET_TUPLE_SIZES_CODE, OVRAMsg::SetTupleSizesMsg, 0, kOperation);
        else Error(OVRAMsg::SET_DIMENSIONS_CODE, OVRAMsg::SetDimensionsMsg, position, kOperation);
    });
}

int OVRASet::CheckHierMap(const BRNSmartPointer<OVRASet>& other) {
    // The same rule as in CheckDimMap, tested before the hierarchy lists are asked for. A mismatch
    // is reported on this set, not on `other`.
    if (GetTupleSize() == 0 || other->GetTupleSize() == 0) return 1;
    static constexpr const char* kOperation = "OVRASet::CheckHierMap()";
    return CheckMaps(GetHierarchyList(), other->GetHierarchyList(), [&](bool sizes, int position) {
        if (sizes) Error(OVRAMsg::SET_TUPLE_SIZES_CODE, OVRAMsg::SetTupleSizesMsg, 0, kOperation);
        else Error(OVRAMsg::SET_HIERARCHIES_CODE, OVRAMsg::SetHierarchiesMsg, position, kOperation);
    });
}

int OVRASet::CheckMap(const BRNSmartPointer<OVRASet>& other) {
    // Comparing hierarchies is the stricter check: two different hierarchies of one dimension pass
    // CheckDimMap but fail CheckHierMap.
    return m_query->IsMultiHierPerDimSupportOn() ? CheckHierMap(other) : CheckDimMap(other);
}

// --- the set cache ---------------------------------------------------------------------------------

OVRASet::CacheGuard::CacheGuard(OVRASet& set) : m_set(set), m_pushed(set.m_query->HasCache() != 0) {
    // The cache receives the set's address, so the set must outlive the guard. If the push throws,
    // the guard was never built and nothing is popped.
    if (m_pushed) m_set.m_query->CacheData().PushCache(&m_set);
}

OVRASet::CacheGuard::~CacheGuard() {
    // Follows the choice stored at construction, so pushes and pops stay paired even if HasCache()
    // changes in between. The pop names no set, so guards must end in the reverse order of their
    // creation, as nested scopes do.
    if (m_pushed) m_set.m_query->CacheData().PopCache();
}
