// IVKRowCopy: the host's interface of a detached copy of one iterator row: its rowset and
// row number, its coordinate on each edge and its column values, readable after the
// iterator has moved on.
#pragma once

#include <cstdint>
#include <vector>

#include "core/I18NString.h"
#include "host/IVKObject.h"
#include "host/VKColumnValue.h"

//! A detached copy of one row.
class IVKRowCopy : public IVKObject {
public:
    //! The rowset of the row.
    virtual int32_t GetRowsetId() = 0;
    //! The row's number.
    virtual int32_t GetRowNumber() = 0;
    //! The row's coordinate on the edge named `name`; -1 for none.
    virtual int32_t GetEdgeCoordinate(const I18NString& name) = 0;
    //! The row's coordinate on edge `index`; -1 for none.
    virtual int32_t GetEdgeCoordinate(int32_t index) = 0;
    //! Sets the column-property switches the column operations follow.
    virtual void SetColumnProperties(const VKColumnValue::ColumnProperties& properties) = 0;
    //! Fills `record` with column `index`.
    virtual void GetColumn(int32_t index, VKColumnValue* record) = 0;
    //! Fills entry i of `records` with column i.
    virtual void GetAllColumns(std::vector<VKColumnValue*>& records) = 0;
};
