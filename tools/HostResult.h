// HostResult: what kelvo-host read of one executed request, copied out of the toolkit's
// objects as the host reads them: the description (edges, rowsets, columns, levels, the
// cell rowset), every edge row with its columns, and every delivered cell. The renderings
// (the grid, the XML document) work from this copy only, after every toolkit object of
// the request is deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VKColumnValue;
struct HostEdgeRow;

//! One column value as the toolkit delivered it.
struct HostValue {
    uint32_t state = 1;     //!< 0 ok, 1 null, 2 not applicable, higher: errors
    uint32_t dataType = 0;  //!< the value's BRNDBDatatype number; 0 for none
    bool isNumber = false;  //!< an integer or a double, in `number`
    double number = 0;
    std::string text;         //!< the value as text: a text as it is, a number in full, a date as ISO 8601
    std::string format;       //!< the format string (an XML format description); empty when none was given
    std::string currency;     //!< the currency symbol; empty when none
    std::string scale;        //!< the scale symbol; empty when none
    std::string propertySet;  //!< the format property-set id, in decimal; empty when none

    //! The copy of what `record` points at (the toolkit's storage is only valid until its next
    //! read), the value read as `kind` (a BRNDBDatatype; 0: the record's own type).
    static HostValue From(const VKColumnValue& record, uint32_t kind = 0);
};

//! One column of a rowset.
struct HostColumnInfo {
    std::string name, caption, currency;
    int32_t dataType = 0;
    int32_t width = 0;
    bool nullable = false;
};

//! One level shown by a rowset.
struct HostLevelInfo {
    uint32_t ordinal = 0;
    std::string name;
};

//! One rowset: a level of a dimension on an edge, or the cells.
struct HostRowsetInfo {
    int32_t id = -1, rows = -1, parent = -1, child = -1, next = -1;
    std::string name, dimension, hierarchy;
    bool measure = false, time = false;
    std::vector<HostColumnInfo> columns;
    std::vector<HostLevelInfo> levels;

    //! The index of the column named `name`; -1 for none.
    int Column(const std::string& name) const;
    //! The value in the column named `name` of `row`, a row of this rowset; null for none.
    const HostValue* Value(const HostEdgeRow& row, const std::string& name) const;
};

//! One row of an edge: a member of a tuple.
struct HostEdgeRow {
    int32_t rowset = -1;
    int32_t ordinal = -1;          //!< the 1-based ordinal of its tuple
    int32_t ancestorRowset = -1;   //!< the parent row's rowset and ordinal; -1 when none
    int32_t ancestorOrdinal = -1;
    int32_t cellCoordinate = -1;   //!< the tuple's cell coordinate on the innermost dimension; -1 above it
    std::vector<HostValue> columns;
};

//! One edge: its description and rows.
struct HostEdge {
    std::string name;
    int32_t coordinates = 0;
    std::vector<HostRowsetInfo> rowsets;
    std::vector<HostEdgeRow> rows;

    //! The rowset of id `id`; null for none.
    const HostRowsetInfo* Rowset(int32_t id) const;
};

//! One delivered cell.
struct HostCell {
    std::vector<int32_t> coordinates;  //!< per edge but the slicer, the ordinal of its tuple
    HostValue value;
};

//! The whole result; the last edge is the slicer.
struct HostResult {
    std::vector<HostEdge> edges;
    HostRowsetInfo cells;
    std::vector<HostCell> cellValues;
};
