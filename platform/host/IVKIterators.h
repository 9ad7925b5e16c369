// IVKIterators: the host's interfaces of the iterators a partial dataset hands out. A row
// iterator walks rows one at a time and fills the host's column records for the current
// row; an edge iterator walks the rows of one edge (members, their rowsets and ordinals),
// a cell iterator the cells of the window. The host owns every iterator it receives and
// deletes it before the partial dataset. Moves answer 1, or 0 when there is no such row,
// leaving the iterator where it was.
#pragma once

#include <cstdint>
#include <vector>

#include "core/I18NString.h"
#include "host/IVKObject.h"
#include "host/VKColumnValue.h"
#include "host/VKOrdinal.h"

class IVKRowCopy;

//! What every iterator of result rows offers the host.
class IVKRowIterator : public IVKObject {
public:
    //! The number of rows.
    virtual int32_t GetNumRows() = 0;
    //! The number of the current row.
    virtual int32_t GetRowNumber() = 0;
    //! Steps to the next row.
    virtual int Next() = 0;
    //! Steps to the previous row.
    virtual int Previous() = 0;
    //! Moves to the first row.
    virtual int ToFirstRow() = 0;
    //! Moves to the last row.
    virtual int ToLastRow() = 0;
    //! A detached copy of the current row; null when the iterator makes none.
    virtual IVKRowCopy* GetRowCopy() = 0;
    //! Sets the column-property switches the column operations follow.
    virtual void SetColumnProperties(const VKColumnValue::ColumnProperties& properties) = 0;
    //! Fills `record` with column `index` of the current row.
    virtual void GetColumn(int32_t index, VKColumnValue* record) = 0;
    //! Fills entry i of `records` with column i of the current row.
    virtual void GetAllColumns(std::vector<VKColumnValue*>& records) = 0;
};

//! An iterator over the rows of one edge of a window.
class IVKEdgeIterator : public IVKRowIterator {
public:
    //! Moves to the row of rowset `rowsetId` shown by the tuple of 1-based `ordinal`.
    virtual int Goto(int32_t rowsetId, int32_t ordinal) = 0;
    //! The same, by the row's address.
    virtual int Goto(const VKOrdinal& ordinal) = 0;
    //! The rowset of the current row; -1 for none.
    virtual int32_t GetRowsetId() = 0;
    //! The 1-based ordinal of the current tuple on the innermost rowset, else 0.
    virtual int32_t GetDetailRowNumber() = 0;
    //! The address of the current row; (-1, -1) for none.
    virtual VKOrdinal GetOrdinal() = 0;
    //! The address of the row above the current row; (-1, -1) for none.
    virtual VKOrdinal GetAncestorOrdinal() = 0;
    //! The cell coordinate of the current row on the innermost rowset, else -1.
    virtual int32_t GetCellCoordinate() = 0;
};

//! An iterator over the cells of a window.
class IVKCellIterator : public IVKRowIterator {
public:
    //! Moves to the cell of one tuple ordinal per edge but the slicer.
    virtual int Goto(const int32_t* coordinates) = 0;
    //! Moves to the cell of 0-based number `number`.
    virtual int Goto(int32_t number) = 0;
    //! The tuple ordinal of the current cell on the edge named `name`.
    virtual int32_t GetEdgeCoordinate(const I18NString& name) = 0;
    //! The tuple ordinal of the current cell on edge `index`.
    virtual int32_t GetEdgeCoordinate(int32_t index) = 0;
};
