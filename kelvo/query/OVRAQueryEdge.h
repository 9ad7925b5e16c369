// OVRAQueryEdge: one edge (axis) of a query. It holds the edge's set and what result
// delivery needs to hand that set to the host row by row: the levels present per
// dimension of the set, the properties shown per dimension, a rowset id per level (or per
// hierarchy for a dimension without levels on the edge), the host's level descriptions,
// and a small cache of tuple cursors for the rows read last, so that reading rows in order
// costs one cursor step per row.
//
// The query makes its edges (CreateNewOVRAQueryEdge, which an adapter may replace with its
// own edge class), owns them and outlives them; the walk names an edge and binds its set
// once. Suppression marks the edge and may drop its cursors. An edge is used by the thread
// that drives its query.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

class HXWLevelInfo;
class OVRAHierarchy;
class OVRAMasterDataset;
class OVRAProperty;
class OVRAQuery;

//! One edge of a query: its set, levels, properties, rowsets and recent cursors.
class OVRAQueryEdge {
public:
    //! The most cursors the edge keeps.
    static constexpr size_t CURSOR_CACHE_SIZE = 20;

    //! An empty edge of `query`.
    explicit OVRAQueryEdge(OVRAQuery* query);
    virtual ~OVRAQueryEdge();
    OVRAQueryEdge(const OVRAQueryEdge&) = delete;
    OVRAQueryEdge& operator=(const OVRAQueryEdge&) = delete;

    //! Keeps the suppression the request asks of the edge: bit 0 nulls, bit 1 zeros; the
    //! number and text are kept for the adapter.
    virtual void SetSuppressFlags(uint32_t flags, int number, I18NString text);
    //! The suppression flags.
    virtual uint32_t GetProviderSuppressFlags();

    // --- the set --------------------------------------------------------------------------------
    //! Binds `set` and builds the default properties, the levels and the rowsets from it;
    //! called once per edge.
    void SetSet(BRNSmartPointer<OVRASet> set);
    //! The set.
    BRNSmartPointer<OVRASet> GetSet() const { return m_set; }
    //! The number of members per tuple; 0 for an empty set.
    uint32_t GetDimensionCount() const { return m_set ? m_set->GetTupleSize() : 0; }
    //! The number of rows.
    uint32_t GetNumCoord() const { return m_set ? m_set->GetRowCount() : 0; }
    //! 0, whatever the dimension.
    uint32_t GetNumRows(uint32_t) const { return 0; }
    //! Makes the edge's query the connection's current query.
    void SetQueryActive();
    //! The edge's name from the request; FindEdge compares it.
    const I18NString& GetName() const { return m_name; }
    void SetName(const I18NString& name) { m_name = name; }
    //! The request element of the edge.
    const BRNIDOM_Element& GetElement() const { return m_element; }
    void SetElement(const BRNIDOM_Element& element) { m_element = element; }

    // --- properties -------------------------------------------------------------------------------
    //! Shows `property` at each position of its dimension, or at every position when it has none.
    void AddDimensionProperty(OVRAProperty* property);
    //! The number of properties shown at `dimension`; out of range is the internal error.
    int GetDimensionPropertiesCount(int dimension) const;
    //! The `i`-th property of `dimension`; either out of range is the internal error.
    OVRAProperty* GetDimensionProperty(int dimension, int i) const;

    // --- levels and rowsets -----------------------------------------------------------------------
    //! The levels present at `dimension`, in hierarchy order; out of range is the internal error.
    const std::vector<BRNSmartPointer<OVRALevel>>& GetLevels(uint32_t dimension) const;
    //! The `i`-th level present at `dimension`; either out of range is the internal error.
    BRNSmartPointer<OVRALevel> GetLevel(uint32_t dimension, uint32_t i) const;
    //! Fresh host descriptions of the levels present at `dimension`, for `dataset`; the
    //! caller owns them, and the next call for the dimension forgets them.
    std::vector<HXWLevelInfo*>& GetLevelInfoVector(uint32_t dimension, OVRAMasterDataset* dataset);
    //! The rowset of `member`: -1 for none; the entry of its level (or of its hierarchy
    //! when parent-child); 0, made so, for a level or hierarchy not on the edge.
    int GetRowsetId(const BRNSmartPointer<OVRAMember>& member);
    //! The number of rowsets.
    uint32_t GetRowsetCount() const { return static_cast<uint32_t>(m_rowsetDimension.size()); }
    //! The tuple position of the dimension of `rowsetId`; out of range is the internal error.
    uint32_t GetDimIndex(uint32_t rowsetId) const;

    // --- reading rows -----------------------------------------------------------------------------
    //! A cursor at row `index`: a recent one, the step after the cursor of the row before,
    //! or a new one; the cache keeps the 20 used last.
    BRNSmartPointer<OVRATupleRef> FetchTuple(uint32_t index);
    //! Drops the cached cursors.
    void PurgeEdgeCache() { m_cursors.clear(); }
    //! How FetchTuple found its cursors: reused, stepped from the row before, made anew.
    uint32_t GetHitCount() const { return m_hits; }
    uint32_t GetNextCount() const { return m_nexts; }
    uint32_t GetFetchCount() const { return m_fetches; }

    // --- suppression --------------------------------------------------------------------------------
    //! The progress mark of the zero check and sub-cube suppression.
    void SetZeroCheckMark(uint32_t mark) { m_zeroCheckMark = mark; }
    uint32_t GetZeroCheckMark() const { return m_zeroCheckMark; }
    //! Ends a round of the check of the rows from `mark` that `kept` covers: filters the rows
    //! whose bit is clear out of the set, drops the cursors if any went, and moves the mark
    //! past the rows that stayed.
    void ApplyZeroCheckResult(uint32_t mark, const BRNSmartPointer<OVRAFlags>& kept);
    //! True while the mark is short of both `requested` rows and the end of the set.
    bool NeedsZeroCheck(uint32_t requested) const {
        return m_zeroCheckMark < requested && m_zeroCheckMark < GetNumCoord();
    }

private:
    //! The built-in default properties at every position.
    void InitializeDefaultProperties();
    //! The levels at each position that some member of the set is on.
    void SetLevels();
    //! Rowset ids dimension by dimension, level by level.
    void InitializeRowsetInfo();

    OVRAQuery* m_query;
    BRNIDOM_Element m_element;
    I18NString m_name;
    BRNSmartPointer<OVRASet> m_set;
    uint32_t m_suppressFlags = 0;
    int32_t m_suppressNumber = 0;
    I18NString m_suppressText;
    uint32_t m_zeroCheckMark = 0;
    std::vector<std::vector<OVRAProperty*>> m_properties;
    std::vector<std::vector<BRNSmartPointer<OVRALevel>>> m_levels;
    std::vector<std::vector<HXWLevelInfo*>> m_levelInfos;  //!< the host's once handed over
    std::map<OVRALevel*, uint32_t> m_rowsetsByLevel;
    std::map<OVRAHierarchy*, uint32_t> m_rowsetsByHierarchy;
    std::vector<uint32_t> m_rowsetDimension;
    std::vector<BRNSmartPointer<OVRATupleRef>> m_cursors;  //!< most recent first
    uint32_t m_fetches = 0;
    uint32_t m_nexts = 0;
    uint32_t m_hits = 0;
};
