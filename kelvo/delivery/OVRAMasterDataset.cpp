// The master dataset: the description of a query's result and the windows over it.
#include "delivery/OVRAMasterDataset.h"

#include <utility>

#include "core/BRNThrowable.h"
#include "delivery/OVRADescriptions.h"
#include "delivery/OVRAPartialDataset.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAStringIds.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"
#include "util/VOSKI18Nres.h"

namespace {

//! Where a dimension's columns report their base type instead of their data type: from
//! the tenth property on, the eleventh for the measure dimension.
constexpr int BASE_TYPE_FROM = 9;
constexpr int MEASURE_BASE_TYPE_FROM = 10;
//! The data type a column keeps wherever it stands.
constexpr int32_t KEPT_DATA_TYPE = 44;
//! The cell column: variant values of 8 bytes.
constexpr int32_t CELL_DATA_TYPE = BRNDB_VARIANT;
constexpr int32_t CELL_WIDTH = 8;
//! Statuses of suppression flags that leave an edge's row count as it is.
constexpr uint32_t NO_SUPPRESSION = 0;
constexpr uint32_t NO_SUPPRESSION_MARK = 8;

//! The width of a column of base type `type`: -1 for texts, else its bytes.
int32_t ColumnWidth(int32_t type) {
    // The numbers are base types as OVRAProperty::GetBaseType() gives them. An unlisted type ends
    // in an internal error, so a property with a new base type makes the whole description fail
    // until its width is added here.
    switch (type) {
        case 1: return -1;
        case 3: return 1;
        case 6:
        case 13:
        case 14: return 4;
        case 10:
        case 11:
        case 15:
        case 16:
        case 17: return 8;
        case 22: return 88;
        case 59: return 12;
        default: OVRA_INTERNAL_ERROR("OVRAMasterDataset::ProviderGetDatasetInfo");
    }
}

}  // namespace

// Delegates, so that the query counts the dataset once, in the other constructor's body.
OVRAMasterDataset::OVRAMasterDataset(OVRAQuery* query) : OVRAMasterDataset(query, EXECUTE_MODE) {}

OVRAMasterDataset::OVRAMasterDataset(OVRAQuery* query, uint32_t mode) : HXWMasterDataset(query), m_mode(mode) {
    // Runs after the base and the members are built, so a construction that throws before this
    // point leaves the query's count unchanged. The destructor takes back exactly this one count.
    query->DatasetMade();
}

// The base part still exists while this body runs, so its query pointer can be read here; the
// query itself must still be alive too.
OVRAMasterDataset::~OVRAMasterDataset() { GetQuery()->DatasetDeleted(); }

// The downcast holds because both constructors accept only an OVRAQuery and hand that same pointer
// to the base.
OVRAQuery* OVRAMasterDataset::GetQuery() const { return static_cast<OVRAQuery*>(HXWMasterDataset::GetQuery()); }

void OVRAMasterDataset::MakeCurrent() { GetQuery()->Connection()->SetQuery(GetQuery()); }

std::vector<IHXParameterizedQuery*>& OVRAMasterDataset::ProviderGetDetailQueries() {
    MakeCurrent();
    return m_detailQueries;
}

IVKPartialDataset* OVRAMasterDataset::ProviderGetPartialDataset(const std::vector<int32_t>& starts,
                                                                const std::vector<int32_t>& counts,
                                                                std::vector<uint32_t>& sizes, int firstMode,
                                                                int secondMode) {
    MakeCurrent();
    // Leaves before anything is built, so `sizes` stays as the caller passed it.
    if (m_mode == VALIDATION_MODE) return nullptr;
    // Owned here until its coordinates are set: a window that fails is deleted.
    std::unique_ptr<OVRAPartialDataset> partial(
        BRN_GUARDED(new OVRAPartialDataset(this, GetQuery(), firstMode, secondMode)));
    // Two ways out without a window: a false result returns null, and an exception passes through;
    // in both cases the unique_ptr deletes the partial dataset. Only a window whose coordinates
    // were accepted is released to the host.
    if (!partial->SetCoordinates(starts, counts, sizes)) return nullptr;
    return partial.release();
}

// --- the description ------------------------------------------------------------------------------

HXWRowsetInfo::Columns OVRAMasterDataset::DescribeColumns(OVRAQueryEdge& edge, uint32_t dimension, int measure) {
    const I18NString& empty = VOSKI18Nres::getString(OVRAStr::EmptyText);
    const int baseTypeFrom = measure ? MEASURE_BASE_TYPE_FROM : BASE_TYPE_FROM;
    const int count = edge.GetDimensionPropertiesCount(static_cast<int>(dimension));
    HXWRowsetInfo::Columns columns;
    BRN_GUARDED(columns.reserve(static_cast<size_t>(count)));
    for (int p = 0; p < count; ++p) {
        OVRAProperty* property = edge.GetDimensionProperty(static_cast<int>(dimension), p);
        I18NString name;
        property->GetUniqueName(name);
        int32_t type = property->GetDataType();
        // With p counted from 0, property 9 of an ordinary dimension reports its base type, while
        // property 9 of the measure dimension still reports its data type and property 10 is the
        // first to switch. A data type of 44 is kept at every position.
        if (p >= baseTypeFrom && type != KEPT_DATA_TYPE) type = property->GetBaseType();
        // The width follows the base type even where the column reports its data type, so the two
        // values of one column can come from different types.
        const int32_t width = ColumnWidth(property->GetBaseType());
        columns.push_back(BRN_GUARDED(new HXWColumnInfo(this, type, name, property->GetNullable(), width, 0, 0,
                                                        empty, name, empty, empty, nullptr, empty, 0)));
    }
    return columns;
}

std::unique_ptr<HXWEdgeInfo> OVRAMasterDataset::DescribeEdge(uint32_t index) {
    const I18NString& empty = VOSKI18Nres::getString(OVRAStr::EmptyText);
    OVRAQueryEdge& edge = *GetQuery()->GetEdge(index);
    const uint32_t tupleSize = edge.GetDimensionCount();
    const BRNSmartPointer<OVRASet> set = edge.GetSet();
    HXWEdgeInfo::Rowsets rowsets;
    std::vector<OVRARowsetInfo*> made;  // the same rowsets, for their child ids
    // Rowset ids run through all positions of the edge without restarting. A first position with
    // two levels and a second with none give ids 0, 1 and 2, and each rowset is also handed the id
    // before its own: -1, 0 and 1.
    int32_t lastId = -1;

    for (uint32_t d = 0; d < tupleSize; ++d) {
        const BRNSmartPointer<OVRADimension> dimension = set->GetDimId(d);
        const int measure = dimension->IsMeasure() ? 1 : 0;
        const HXWRowsetInfo::Columns columns = DescribeColumns(edge, d, measure);
        const int32_t columnCount = static_cast<int32_t>(columns.size());
        // The pointers are copied into a list of this position's own, from which each is moved
        // into one rowset below. With levels present the list is indexed by level, so it must hold
        // at least one entry per level.
        std::vector<HXWLevelInfo*>& handed = edge.GetLevelInfoVector(d, this);
        HXWRowsetInfo::LevelInfos levelInfos(handed.begin(), handed.end());
        const std::vector<BRNSmartPointer<OVRALevel>>& levels = edge.GetLevels(d);

        const auto add = [&](const I18NString& name, HXWRowsetInfo::LevelInfos infos,
                             const BRNSmartPointer<OVRAHierarchy>& hierarchy) {
            std::unique_ptr<OVRARowsetInfo> rowset(BRN_GUARDED(new OVRARowsetInfo(
                this, name, columnCount, 0, -1, lastId, -1, -1, -1, columns, std::move(infos), measure, 0, empty,
                static_cast<int32_t>(index), d, lastId + 1, dimension, hierarchy)));
            // The plain pointer is noted before ownership moves into `rowsets`. If the second push
            // throws, the rowset is deleted and `made` holds a dead pointer, but the exception
            // leaves DescribeEdge before anyone reads it.
            BRN_GUARDED(made.push_back(rowset.get()));
            BRN_GUARDED(rowsets.push_back(std::move(rowset)));
            // Raised only after both lists hold the rowset, so that lastId stays equal to the
            // index of the last entry in `made`.
            ++lastId;
        };
        // Without levels there is no level to ask for the hierarchy, so it is taken from the
        // member at position d of the set's first tuple. The position gets a single rowset, named
        // after that hierarchy and holding all the level infos.
        if (levels.empty()) {
            std::vector<BRNSmartPointer<OVRAMember>> tuple(tupleSize);
            set->Goto(0)->Tuple(tuple.data());
            const BRNSmartPointer<OVRAHierarchy> hierarchy = tuple[d]->Hierarchy();
            I18NString name;
            hierarchy->GetUniqueName(name);
            add(name, std::move(levelInfos), hierarchy);
            continue;
        }
        for (uint32_t i = 0; i < levels.size(); ++i) {
            const BRNSmartPointer<OVRALevel> level = edge.GetLevel(d, i);
            I18NString name;
            level->GetUniqueName(name);
            HXWRowsetInfo::LevelInfos own;
            BRN_GUARDED(own.push_back(std::move(levelInfos[i])));
            add(name, std::move(own), level->Hierarchy());
        }
    }
    // Ids equal indexes in `made`, so the child of rowset i is i + 1: of three rowsets, 0 gets 1,
    // 1 gets 2 and the last gets none. Writing the bound as i + 1 < size avoids the wrap that size
    // - 1 would have on an empty list. `made` stays usable because `rowsets` still owns the
    // objects here.
    for (size_t i = 0; i + 1 < made.size(); ++i) made[i]->SetChildRowsetId(static_cast<int32_t>(i + 1));

    const uint32_t flags = edge.GetProviderSuppressFlags();
    // The flags are compared as whole values, not bit by bit: 0 and 8 report the edge's coordinate
    // count, while 9 reports -1, as any other value does.
    const int32_t coordinates =
        flags == NO_SUPPRESSION || flags == NO_SUPPRESSION_MARK ? static_cast<int32_t>(edge.GetNumCoord()) : -1;
    // Read before the call below, because the order in which arguments are evaluated is not fixed
    // and the move could empty `rowsets` first.
    const int32_t rowsetCount = static_cast<int32_t>(rowsets.size());
    return std::unique_ptr<HXWEdgeInfo>(BRN_GUARDED(new OVRAEdgeInfo(
        this, coordinates, rowsetCount, std::move(rowsets), edge.GetName(), empty, static_cast<int32_t>(index))));
}

std::unique_ptr<HXWRowsetInfo> OVRAMasterDataset::DescribeCells() {
    const I18NString& empty = VOSKI18Nres::getString(OVRAStr::EmptyText);
    const I18NString& name = VOSKI18Nres::getString(OVRAStr::ValueAttr);
    I18NString currency;
    GetQuery()->GetCurrencyCode(currency);
    HXWRowsetInfo::Columns columns;
    columns.push_back(BRN_GUARDED(new HXWColumnInfo(this, CELL_DATA_TYPE, name, 1, CELL_WIDTH, 0, 0, empty, name,
                                                    currency, empty, nullptr, empty, 0)));
    // The cell rowset belongs to no edge: it has edge index -1, no level infos, no dimension and
    // no hierarchy, and its one column carries the query's currency code.
    return std::unique_ptr<HXWRowsetInfo>(BRN_GUARDED(new OVRARowsetInfo(this, empty, 1, -1, -1, -1, -1, -1, -1,
                                                                         std::move(columns), {}, 0, 0, empty, -1,
                                                                         0, 0, nullptr, nullptr)));
}

HXWDatasetInfo* OVRAMasterDataset::ProviderGetDatasetInfo() {
    MakeCurrent();
    const I18NString& empty = VOSKI18Nres::getString(OVRAStr::EmptyText);
    const uint32_t edgeCount = GetQuery()->GetNumEdges();
    HXWDatasetInfo::Edges edges;
    BRN_GUARDED(edges.reserve(edgeCount));
    for (uint32_t e = 0; e < edgeCount; ++e) edges.push_back(DescribeEdge(e));
    // Edges and cells are held by owning objects until the dataset info takes them, so an error in
    // any description frees those already made.
    std::unique_ptr<HXWRowsetInfo> cells = DescribeCells();
    return BRN_GUARDED(new HXWDatasetInfo(this, static_cast<int32_t>(edgeCount), std::move(edges), std::move(cells),
                                          empty, empty, empty));
}
