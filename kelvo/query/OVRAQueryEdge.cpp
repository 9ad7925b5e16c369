// The query edge: binding a set (default properties, the levels present, rowset ids),
// properties per dimension, level descriptions for the host, rowset lookups and the
// cursor cache that makes reading rows in order one step per row.
#include "query/OVRAQueryEdge.h"

#include <set>
#include <utility>

#include "core/BRNThrowable.h"
#include "delivery/OVRAMasterDataset.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAProperty.h"
#include "host/HXWLevelInfo.h"
#include "query/OVRAQuery.h"

namespace {

//! The built-in default properties every position of an edge shows.
constexpr unsigned DEFAULT_PROPERTY_COUNT = 9;

}  // namespace

// Binds a set to one edge of a query and derives from it what delivery reads: properties per tuple
// position, the levels that occur, and rowset ids numbered across the positions. SetSet has to
// come first, since the property, level and rowset lookups work on the lists it builds. Rows are
// then read through a small cache of cursors, which suppression empties whenever it removes rows
// from the set.
OVRAQueryEdge::OVRAQueryEdge(OVRAQuery* query) : m_query(query) {}

OVRAQueryEdge::~OVRAQueryEdge() = default;

void OVRAQueryEdge::SetSuppressFlags(uint32_t flags, int number, I18NString text) {
    m_suppressFlags = flags;
    m_suppressNumber = number;
    m_suppressText = std::move(text);
}

uint32_t OVRAQueryEdge::GetProviderSuppressFlags() { return m_suppressFlags; }

// The build steps append to their lists without clearing them, so a second bind would leave the
// first set's entries in front and shift every position.
void OVRAQueryEdge::SetSet(BRNSmartPointer<OVRASet> set) {
    m_set = std::move(set);
    InitializeDefaultProperties();
    SetLevels();
    // Comes after SetLevels because the ids are numbered from the levels kept there.
    InitializeRowsetInfo();
}

void OVRAQueryEdge::SetQueryActive() { m_query->Connection()->SetQuery(m_query); }

// --- properties ------------------------------------------------------------------------------------

void OVRAQueryEdge::InitializeDefaultProperties() {
    const uint32_t dimensions = GetDimensionCount();
    for (uint32_t i = 0; i < dimensions; ++i) {
        std::vector<OVRAProperty*> properties;
        for (unsigned p = 0; p < DEFAULT_PROPERTY_COUNT; ++p) properties.push_back(OVRACommon::GetDefaultProperty(p));
        m_properties.push_back(std::move(properties));
    }
}

void OVRAQueryEdge::AddDimensionProperty(OVRAProperty* property) {
    const BRNSmartPointer<OVRADimension> dimension = property->Dimension();
    // The positions come from SetSet; before it there are none and the property is added nowhere.
    // Adding the same property twice shows it twice.
    for (uint32_t i = 0; i < m_properties.size(); ++i)
        if (!dimension || dimension->IsEqual(m_set->GetDimId(i))) m_properties[i].push_back(property);
}

int OVRAQueryEdge::GetDimensionPropertiesCount(int dimension) const {
    if (dimension < 0 || static_cast<size_t>(dimension) >= m_properties.size())
        OVRA_INTERNAL_ERROR("OVRAQueryEdge::GetDimensionPropertiesCount");
    return static_cast<int>(m_properties[dimension].size());
}

OVRAProperty* OVRAQueryEdge::GetDimensionProperty(int dimension, int i) const {
    if (dimension < 0 || static_cast<size_t>(dimension) >= m_properties.size() || i < 0 ||
        static_cast<size_t>(i) >= m_properties[dimension].size())
        OVRA_INTERNAL_ERROR("OVRAQueryEdge::GetDimensionProperty");
    return m_properties[dimension][i];
}

// --- levels and rowsets ----------------------------------------------------------------------------

void OVRAQueryEdge::SetLevels() {
    // Without rows there is no tuple to take hierarchies from, so the level lists stay empty and
    // GetLevels raises the internal error for any position.
    if (!m_set || m_set->IsEmptySet()) return;
    const uint32_t dimensions = m_set->GetTupleSize();
    std::vector<BRNSmartPointer<OVRAMember>> tuple(dimensions);
    // The first row stands for the whole set: the hierarchy at each position is read from its
    // members alone.
    m_set->Goto(0)->Tuple(tuple.data());

    // One mark per level of each position's hierarchy: set until a member of the set is
    // found on that level, whatever the number of levels.
    std::vector<std::vector<bool>> absent(dimensions);
    for (uint32_t i = 0; i < dimensions; ++i) {
        m_query->CheckCancel("OVRAQueryEdge::SetLevels");
        const BRNSmartPointer<OVRAHierarchy> hierarchy = tuple[i]->Hierarchy();
        std::vector<BRNSmartPointer<OVRALevel>> levels;
        // A parent-child hierarchy keeps an empty list, which InitializeRowsetInfo takes as the
        // sign to give the hierarchy a single rowset.
        if (!hierarchy->IsParentChild()) levels = hierarchy->GetLevelList();
        absent[i].assign(levels.size(), true);
        m_levels.push_back(std::move(levels));
        m_levelInfos.emplace_back();
    }

    std::set<OVRALevel*> present;
    m_set->CollectLevels(present);
    for (OVRALevel* level : present) {
        std::vector<bool>& marks = absent[m_set->GetHierIndex(level->Hierarchy())];
        const unsigned ordinal = level->Ordinal();
        // The ordinal serves as the index into the hierarchy's level list, so ordinal 2 clears the
        // third mark. A position with an empty list has no marks, and any level collected for it
        // ends here.
        if (ordinal >= marks.size()) OVRA_INTERNAL_ERROR("OVRAQueryEdge::SetLevels");
        marks[ordinal] = false;
    }

    for (uint32_t i = 0; i < dimensions; ++i) {
        std::vector<BRNSmartPointer<OVRALevel>> kept;
        // Filters the hierarchy's own list instead of walking the collected set, which is sorted
        // by pointer, so the levels stay in hierarchy order.
        for (size_t k = 0; k < m_levels[i].size(); ++k)
            if (!absent[i][k]) kept.push_back(m_levels[i][k]);
        m_levels[i].swap(kept);
    }
}

void OVRAQueryEdge::InitializeRowsetInfo() {
    if (!m_set || m_set->IsEmptySet()) return;
    std::vector<BRNSmartPointer<OVRAMember>> tuple;
    // Each id is also the index of its entry in m_rowsetDimension, so the increment and the
    // push_back must stay paired. If position 0 has two levels, position 1 none and position 2
    // one, the ids are 0 and 1, then 2, then 3, and m_rowsetDimension holds 0, 0, 1, 2.
    uint32_t id = 0;
    for (uint32_t i = 0; i < m_levels.size(); ++i) {
        if (!m_levels[i].empty()) {
            for (const BRNSmartPointer<OVRALevel>& level : m_levels[i]) {
                m_rowsetsByLevel[level.get()] = id++;
                m_rowsetDimension.push_back(i);
            }
            continue;
        }
        // The first row is read at most once, and only if some position has no levels.
        if (tuple.empty()) {
            tuple.resize(m_set->GetTupleSize());
            m_set->Goto(0)->Tuple(tuple.data());
        }
        m_rowsetsByHierarchy[tuple[i]->Hierarchy().get()] = id++;
        m_rowsetDimension.push_back(i);
    }
}

const std::vector<BRNSmartPointer<OVRALevel>>& OVRAQueryEdge::GetLevels(uint32_t dimension) const {
    if (dimension >= m_levels.size()) OVRA_INTERNAL_ERROR("OVRAQueryEdge::GetLevels");
    return m_levels[dimension];
}

BRNSmartPointer<OVRALevel> OVRAQueryEdge::GetLevel(uint32_t dimension, uint32_t i) const {
    if (dimension >= m_levels.size() || i >= m_levels[dimension].size()) OVRA_INTERNAL_ERROR("OVRAQueryEdge::GetLevel");
    return m_levels[dimension][i];
}

std::vector<HXWLevelInfo*>& OVRAQueryEdge::GetLevelInfoVector(uint32_t dimension, OVRAMasterDataset* dataset) {
    if (dimension >= m_levels.size()) OVRA_INTERNAL_ERROR("OVRAQueryEdge::GetLevelInfoVector");
    // The descriptions handed out before are the host's now: only the list is forgotten.
    std::vector<HXWLevelInfo*>& infos = m_levelInfos[dimension];
    infos.clear();
    // Reserving first means push_back has no need to grow the list, so a description just
    // allocated cannot be lost to a failed growth.
    BRN_GUARDED(infos.reserve(m_levels[dimension].size()));
    for (const BRNSmartPointer<OVRALevel>& level : m_levels[dimension])
        infos.push_back(BRN_GUARDED(new HXWLevelInfo(dataset, level->Ordinal(), level->GetName())));
    return infos;
}

int OVRAQueryEdge::GetRowsetId(const BRNSmartPointer<OVRAMember>& member) {
    if (!member) return -1;
    const BRNSmartPointer<OVRAHierarchy> hierarchy = member->Hierarchy();
    if (hierarchy->IsParentChild()) return static_cast<int>(m_rowsetsByHierarchy[hierarchy.get()]);
    // An invalid member has its rowset looked up under the root level of its hierarchy.
    const BRNSmartPointer<OVRALevel> level = member->IsValid() ? member->GetLevel() : hierarchy->RootLevel();
    return static_cast<int>(m_rowsetsByLevel[level.get()]);
}

uint32_t OVRAQueryEdge::GetDimIndex(uint32_t rowsetId) const {
    if (rowsetId >= m_rowsetDimension.size()) OVRA_INTERNAL_ERROR("OVRAQueryEdge::GetDimIndex");
    return m_rowsetDimension[rowsetId];
}

// --- reading rows ----------------------------------------------------------------------------------

BRNSmartPointer<OVRATupleRef> OVRAQueryEdge::FetchTuple(uint32_t index) {
    // Reading rows 0, 1, 2 and then 1 again costs one fetch, two steps and one hit.
    for (size_t k = 0; k < m_cursors.size(); ++k) {
        if (m_cursors[k]->Ordinal() != index) continue;
        ++m_hits;
        // To the front, the others keeping their order.
        for (; k > 0; --k) std::swap(m_cursors[k], m_cursors[k - 1]);
        return m_cursors.front();
    }
    BRNSmartPointer<OVRATupleRef> cursor;
    // Row 0 has no row before it, and index - 1 would wrap around to the largest unsigned value.
    if (index != 0)
        for (const BRNSmartPointer<OVRATupleRef>& previous : m_cursors)
            if (previous->Ordinal() == index - 1) {
                ++m_nexts;
                // The step is made on a clone because the previous cursor stays cached under its
                // own row, and earlier callers may still hold it.
                cursor = previous->Clone();
                ++*cursor;
                break;
            }
    if (!cursor) {
        ++m_fetches;
        cursor = m_set->Goto(index);
    }
    // New cursors enter at the front and hits move there too, so trimming from the back drops the
    // one unused for longest.
    BRN_GUARDED(m_cursors.insert(m_cursors.begin(), cursor));
    while (m_cursors.size() > CURSOR_CACHE_SIZE) m_cursors.pop_back();
    return cursor;
}

// --- suppression -----------------------------------------------------------------------------------

void OVRAQueryEdge::ApplyZeroCheckResult(uint32_t mark, const BRNSmartPointer<OVRAFlags>& kept) {
    // A clear bit means the row goes. When no bit is clear, the set is left alone and the cached
    // cursors stay usable.
    const uint32_t removed = kept->Size() - kept->Count();
    if (removed != 0) {
        m_set->ApplyFilter(mark, kept);
        PurgeEdgeCache();  // its cursors walk the list the filter replaced
    }
    // The mark counts rows of the filtered set: from mark 100, with 50 rows checked and 8 removed,
    // it moves to 142, the first row not yet checked.
    SetZeroCheckMark(mark + kept->Size() - removed);
}
