// The host framework's description objects of a result.
#include "host/HXWDescriptions.h"

#include <utility>

namespace {

//! The entry at `index` of `list`, null outside it.
template <typename List>
auto EntryAt(const List& list, int32_t index) -> decltype(list[0].get()) {
    // Both bounds give null instead of reading past the list: with three entries, index 2 gives
    // the last one, while 3 and -1 give null. The sign is tested before the cast, which would turn
    // -1 into a huge unsigned value.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    // The pointer is only lent; the list keeps its smart pointer, so callers must not delete the
    // result.
    return list[static_cast<size_t>(index)].get();
}

}  // namespace

// The counts are stored as given and not compared with the lists. Lookups go by the list's real
// size, so with a count of 5 and four columns, index 4 gives null.
HXWRowsetInfo::HXWRowsetInfo(IVKMasterDataset* owner, const I18NString& name, int32_t numColumns, int32_t numRows,
                             int32_t childRowsetId, int32_t parentRowsetId, int32_t nextRowsetId,
                             int32_t headerRowsetId, int32_t footerRowsetId, Columns columns, LevelInfos levelInfos,
                             int measure, int time, const I18NString& text)
    : m_owner(owner), m_name(name), m_numColumns(numColumns), m_numRows(numRows), m_childRowsetId(childRowsetId),
      m_parentRowsetId(parentRowsetId), m_nextRowsetId(nextRowsetId), m_headerRowsetId(headerRowsetId),
      m_footerRowsetId(footerRowsetId), m_columns(std::move(columns)), m_levelInfos(std::move(levelInfos)),
      m_measure(measure), m_time(time), m_text(text) {}

HXWRowsetInfo::~HXWRowsetInfo() = default;

HXWColumnInfo* HXWRowsetInfo::ProviderGetColumnInfo(int32_t index) { return EntryAt(m_columns, index); }

HXWLevelInfo* HXWRowsetInfo::ProviderGetLevelInfo(int32_t index) { return EntryAt(m_levelInfos, index); }

HXWEdgeInfo::HXWEdgeInfo(IVKMasterDataset* owner, int32_t numCoordinates, int32_t numRowsets, Rowsets rowsets,
                         const I18NString& name, const I18NString& text)
    : m_owner(owner), m_numCoordinates(numCoordinates), m_numRowsets(numRowsets), m_rowsets(std::move(rowsets)),
      m_name(name), m_text(text) {}

HXWEdgeInfo::~HXWEdgeInfo() = default;

IVKRowsetInfo* HXWEdgeInfo::ProviderGetRowsetInfo(int32_t index) { return EntryAt(m_rowsets, index); }

// The cell rowset is taken over by move and kept apart from the edges, so no edge index reaches
// it.
HXWDatasetInfo::HXWDatasetInfo(IVKMasterDataset* owner, int32_t numEdges, Edges edges,
                               std::unique_ptr<HXWRowsetInfo> cellRowset, const I18NString& text1,
                               const I18NString& text2, const I18NString& text3)
    : m_owner(owner), m_numEdges(numEdges), m_edges(std::move(edges)), m_cellRowset(std::move(cellRowset)),
      m_text1(text1), m_text2(text2), m_text3(text3) {}

HXWDatasetInfo::~HXWDatasetInfo() = default;

// The method is const, yet the edge it hands out can be modified.
IVKEdgeInfo* HXWDatasetInfo::GetEdgeInfo(int32_t index) const { return EntryAt(m_edges, index); }
