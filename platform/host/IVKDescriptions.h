// The host's interfaces of the descriptions of a result: IVKEdgeInfo describes one edge
// (its coordinate count and its rowsets), IVKRowsetInfo one rowset of an edge (a level of
// a dimension, a dimension without levels, or the cells) with its columns and levels.
// The host reads them from the dataset description it owns.
#pragma once

#include <cstdint>

#include "core/I18NString.h"
#include "host/IVKObject.h"

class HXWColumnInfo;
class HXWLevelInfo;
class IVKRowsetInfo;

//! The description of one edge of a result.
class IVKEdgeInfo : public IVKObject {
public:
    //! The number of coordinates (rows) of the edge; with `recompute` non-zero the provider
    //! may first work out the final count. -1 when it is not known yet.
    virtual int32_t GetNumCoordinates(int recompute) = 0;
    //! The number of rowsets.
    virtual int32_t GetNumRowsets() = 0;
    //! The rowset at `index`; null outside the rowsets.
    virtual IVKRowsetInfo* GetRowsetInfo(int32_t index) = 0;
    //! The edge's name.
    virtual const I18NString& GetName() = 0;
};

//! The description of one rowset of a result.
class IVKRowsetInfo : public IVKObject {
public:
    //! The rowset's name.
    virtual const I18NString& GetName() = 0;
    //! The number of columns.
    virtual int32_t GetNumColumns() = 0;
    //! The number of rows; -1 when not known.
    virtual int32_t GetNumRows() = 0;
    //! The rowset's id within its edge.
    virtual int32_t GetRowsetId() = 0;
    //! The ids of related rowsets; -1 for none.
    virtual int32_t GetChildRowsetId() = 0;
    virtual int32_t GetParentRowsetId() = 0;
    virtual int32_t GetNextRowsetId() = 0;
    virtual int32_t GetHeaderRowsetId() = 0;
    virtual int32_t GetFooterRowsetId() = 0;
    //! The column at `index`; null outside the columns.
    virtual HXWColumnInfo* GetColumnInfo(int32_t index) = 0;
    //! The level description at `index`; null outside the levels.
    virtual HXWLevelInfo* GetLevelInfo(int32_t index) = 0;
    //! Non-zero for a rowset of the measure dimension.
    virtual int IsMeasureRowSet() = 0;
    //! Non-zero for a rowset of a time dimension.
    virtual int IsTimeRowSet() = 0;
    //! The unique names of the rowset's dimension and hierarchy; empty for none.
    virtual const I18NString& GetDimensionUniqueName() = 0;
    virtual const I18NString& GetHierarchyUniqueName() = 0;
};
