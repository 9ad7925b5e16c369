// OVRACellIterator: the host's walk over the cells of a partial dataset's window. A cell
// is one window position on every edge but the slicer; the cells go like an odometer, the
// first edge's coordinate changing fastest. A cell is evaluated when the host reads it,
// or at once when the query has a default value: cells equal to the default are not
// delivered, and their numbers are then found by walking (from checkpoints kept every 256
// delivered cells). In windows of three or more edges over stored data the iterator looks
// ahead from a null cell and marks the cells below and to the right of it that the edges'
// tuples show must be null too, so that they are delivered null without evaluation.
//
// The partial dataset makes it and steps it onto its first cell; the host owns it and
// deletes it before the partial dataset. It keeps a plain pointer to the partial dataset.
// Every host call first makes the query the connection's current query.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "delivery/OVRAColumnValue.h"
#include "foundation/OVRAResult.h"
#include "host/HXWIterators.h"

class OVRAPartialDataset;
class OVRAQuery;
class OVRATupleRef;

//! The cells of a window, for the host.
class OVRACellIterator : public HXWCellIterator {
public:
    //! The most cells delivered between two checkpoints of a walk with a default value.
    static constexpr int32_t CHECKPOINT_INTERVAL = 256;

    //! An iterator over the cells of `dataset`, before its first cell; with `cellFlag` it
    //! looks ahead over null cells. A null dataset is the internal error.
    OVRACellIterator(OVRAPartialDataset* dataset, int cellFlag);
    ~OVRACellIterator() override;

    int ReservedOperation() override { return 0; }

    //! The process-wide counts of null, non-null and skipped cells, for traces.
    static void GetCellCounts(uint64_t& nulls, uint64_t& values, uint64_t& skipped);

protected:
    //! The number of delivered cells, counted by walking when there is a default value.
    int32_t ProviderGetNumRows() override;
    //! The 1-based number of the current cell.
    int32_t ProviderGetRowNumber() override;
    //! Steps to the next delivered cell; 0 at the end.
    int ProviderNext() override;
    //! Steps to the previous delivered cell; 0 at the first.
    int ProviderPrevious() override;
    //! Moves to the cell of one tuple ordinal per edge but the slicer, inside the window;
    //! with a default value, to the next delivered cell from there.
    int ProviderGoto(const int32_t* coordinates) override;
    //! Moves to the delivered cell of 0-based number `number`.
    int ProviderGoto(int32_t number) override;
    int ProviderToFirstRow() override;
    int ProviderToLastRow() override;
    //! Takes the host's switches 1, 2, 3, 5, 6, 8 and 9.
    void ProviderSetColumnProperties(const VKColumnValue::ColumnProperties& properties) override;
    //! Fills `record` with the current cell: column 0 its value, state and format.
    void ProviderGetColumn(int32_t index, VKColumnValue* record) override;
    //! Fills entry i of `records` with column i.
    void ProviderGetAllColumns(std::vector<VKColumnValue*>& records) override;
    //! The tuple ordinal of the current cell on the edge named `name`; 0 for a name no edge has.
    int32_t ProviderGetEdgeCoordinate(const I18NString& name) override;
    //! The tuple ordinal of the current cell on edge `index`; 0 outside the edges and for the slicer.
    int32_t ProviderGetEdgeCoordinate(int32_t index) override;

private:
    //! What a move may have to put back.
    struct SavedState {
        std::vector<int32_t> coordinates;
        int32_t cellNumberValid = 0;
        int32_t cellNumber = -1;
        int32_t valueValid = 0;
        BRNSmartPointer<OVRAResult> value;
    };
    //! A place of a walk with a default value: the coordinates of delivered cell `number`.
    struct Checkpoint {
        std::vector<int32_t> coordinates;
        int32_t number;
    };

    void MakeCurrent();
    //! Before the first cell.
    void Reset();
    void SaveState(int slot);
    void RestoreState(int slot);
    //! Forgets what belonged to the cell left: flags, tuple classes and the skip marks.
    void ForgetCell();
    //! The forward and backward steps, without making the query current.
    int Step();
    int StepBack();
    //! The move to a cell number, without making the query current.
    int GotoNumber(int32_t number);
    //! A cursor on the tuple at edge `edge`'s coordinate, kept while the coordinate stays and
    //! stepped in place to the next tuple.
    OVRATupleRef& CursorAt(uint32_t edge);
    //! 1 plain, 2 calculated: the class of edge `edge`'s tuple at its coordinate.
    uint32_t TupleClass(uint32_t edge);
    //! 1 when some edge's tuple at the current coordinates is calculated.
    bool IsCalculatedCell();
    //! Evaluates the current cell into the current value.
    void QueryCell();
    //! Marks the cells that the null stored cell at the current coordinates shows are null.
    void LookAhead();
    //! The edge-1 position where the run of rows under row `row` ends.
    int32_t RowRunEnd(int32_t row);
    //! The edge-0 positions after `column` whose tuples lie under column `column`'s.
    const std::vector<int32_t>& ColumnRun(int32_t column);
    //! 1 when `value` equals the default value; a value the default cannot be compared
    //! with is not the default.
    bool IsDefaultValue(const BRNSmartPointer<OVRAResult>& value) const;
    //! 1 when the walk with a default value delivers a cell of `value`.
    bool IsDelivered(const BRNSmartPointer<OVRAResult>& value) const;
    //! The place of the current coordinates in iteration order.
    uint64_t Linear(const std::vector<int32_t>& coordinates) const;
    //! Moves to the latest checkpoint at or below `number` (or, with `byPlace`, whose place
    //! is at or below `place`) when that is ahead of where the walk stands.
    void ToCheckpoint(int32_t number, bool byPlace, uint64_t place);
    //! Logs the current cell's coordinates and property-set id when the format log is on.
    void LogResultPropertySetId();

    OVRAPartialDataset* m_partial;
    OVRAQuery* m_query;
    uint32_t m_edgeCount;
    std::vector<int32_t> m_coordinates;
    std::vector<int32_t> m_positionCounts;  //!< P(i): the window positions of edge i
    std::vector<BRNSmartPointer<OVRATupleRef>> m_cursors;  //!< per edge, on the position m_cursorPositions names
    std::vector<int32_t> m_cursorPositions;
    std::vector<bool> m_ownCursors;                    //!< per edge, the cursor is this iterator's own copy
    std::vector<std::vector<uint8_t>> m_positionClasses;  //!< per edge and position, its tuple's class once known
    int32_t m_cellNumberValid = 1;
    int32_t m_cellNumber = -1;
    std::vector<uint32_t> m_tupleClasses;
    uint32_t m_measureEdge;
    uint32_t m_measurePosition;
    int32_t m_valueValid = 0;
    BRNSmartPointer<OVRAResult> m_value;
    int32_t m_storedCell = 0;
    int32_t m_cellCount = -1;
    std::vector<int32_t> m_skip;  //!< per column, the first row that may hold values; empty without the cell flag
    int32_t m_defaultPresent = 0;
    int32_t m_defaultIsNull = 0;
    SavedState m_slots[2];
    std::vector<Checkpoint> m_checkpoints;
    std::vector<int32_t> m_rowRuns;                 //!< per edge-1 position, -1 until known
    std::vector<std::vector<int32_t>> m_columnRuns;  //!< per edge-0 position
    std::vector<bool> m_columnRunKnown;
    OVRAColumnValue m_column;  //!< the value read last, for the host
    I18NString m_currencySymbol;
    I18NString m_scaleSymbol;
    I18NString m_formatText;
    VKColumnValue::ColumnProperties m_switches;
    std::map<uint32_t, std::string> m_propertySetIds;
};
