// The grid. Edge rows come as the host reads them: a tuple brings one row for each
// dimension from the first one in which it differs from the tuple before it, the innermost
// row carrying the tuple's cell coordinate. Replaying the rows in order with one current
// member per dimension gives every tuple whole.
#include "HostGrid.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "HostCellText.h"
#include "HostResult.h"
#include "HostTable.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

namespace {

//! A member as the grid shows it.
struct Shown {
    std::string caption;
    std::string uniqueName;
    size_t depth = 0;  //!< its level below the edge's highest level of that dimension
};

//! The tuples of an edge by cell coordinate, each one member per dimension.
struct EdgeTuples {
    std::vector<int32_t> coordinates;  //!< in edge order
    std::map<int32_t, std::vector<Shown>> tuples;
    size_t dimensions = 0;
};

std::string ColumnText(const HostEdgeRow& row, const HostRowsetInfo& rowset, const std::string& name) {
    const HostValue* value = rowset.Value(row, name);
    return value ? value->text : std::string();
}

//! The ordinal of the level a rowset shows; 0 for none.
uint32_t LevelOf(const HostRowsetInfo& rowset) { return rowset.levels.empty() ? 0 : rowset.levels.front().ordinal; }

EdgeTuples Tuples(const HostEdge& edge) {
    EdgeTuples result;
    // Dimensions in the order of the edge's rowsets, each known by its hierarchy.
    std::vector<std::string> hierarchies;
    std::map<std::string, uint32_t> highest;
    for (const HostRowsetInfo& rowset : edge.rowsets) {
        if (std::find(hierarchies.begin(), hierarchies.end(), rowset.hierarchy) == hierarchies.end())
            hierarchies.push_back(rowset.hierarchy);
        const uint32_t level = LevelOf(rowset);
        auto [found, fresh] = highest.emplace(rowset.hierarchy, level);
        if (!fresh) found->second = std::min(found->second, level);
    }
    result.dimensions = hierarchies.size();
    const std::string captionName = VOSKI18Nres::getString(OVRAStr::MemberCaptionProperty).toUtf8();
    const std::string uniqueName = VOSKI18Nres::getString(OVRAStr::MemberUniqueNameProperty).toUtf8();
    std::vector<Shown> current(result.dimensions);
    for (const HostEdgeRow& row : edge.rows) {
        const HostRowsetInfo* rowset = edge.Rowset(row.rowset);
        if (!rowset) continue;
        const size_t dimension =
            std::find(hierarchies.begin(), hierarchies.end(), rowset->hierarchy) - hierarchies.begin();
        Shown& shown = current[dimension];
        shown.caption = ColumnText(row, *rowset, captionName);
        shown.uniqueName = ColumnText(row, *rowset, uniqueName);
        if (shown.caption.empty()) shown.caption = shown.uniqueName;
        shown.depth = LevelOf(*rowset) - highest[rowset->hierarchy];
        if (row.cellCoordinate < 0) continue;
        result.coordinates.push_back(row.cellCoordinate);
        result.tuples[row.cellCoordinate] = current;
    }
    return result;
}

std::string Names(const std::vector<Shown>& tuple) {
    std::string text;
    for (const Shown& member : tuple) text += (text.empty() ? "" : ", ") + member.uniqueName;
    return text;
}

}  // namespace

void HostGrid::Write(const HostResult& result, std::ostream& out) {
    if (result.edges.empty()) return;
    const EdgeTuples slicer = Tuples(result.edges.back());
    if (!slicer.coordinates.empty()) out << "Slicer: " << Names(slicer.tuples.at(slicer.coordinates.front())) << "\n";
    const size_t axes = result.edges.size() - 1;
    std::vector<EdgeTuples> edges;
    for (size_t e = 0; e < axes; ++e) edges.push_back(Tuples(result.edges[e]));
    std::map<std::vector<int32_t>, const HostValue*> cells;
    for (const HostCell& cell : result.cellValues) cells[cell.coordinates] = &cell.value;

    // An edge that is not there stands as one empty tuple, so every grid has a column and a row.
    static const EdgeTuples nothing = [] {
        EdgeTuples one;
        one.coordinates.push_back(-1);
        one.tuples[-1] = {};
        return one;
    }();
    const EdgeTuples& columns = axes > 0 ? edges[0] : nothing;
    const EdgeTuples& rows = axes > 1 ? edges[1] : nothing;

    // The further edges, one page per combination of their tuples, the third edge fastest.
    std::vector<size_t> page(axes > 2 ? axes - 2 : 0, 0);
    for (;;) {
        std::vector<int32_t> key(axes, -1);
        std::string heading;
        bool empty = false;
        for (size_t p = 0; p < page.size(); ++p) {
            const EdgeTuples& further = edges[p + 2];
            if (further.coordinates.empty()) {
                empty = true;
                break;
            }
            key[p + 2] = further.coordinates[page[p]];
            heading += (heading.empty() ? "" : "; ") + Names(further.tuples.at(key[p + 2]));
        }
        if (empty) return;
        if (!heading.empty()) out << "\nPage: " << heading << "\n";

        const size_t rowDimensions = rows.dimensions;
        // The row captions' columns, then one right-aligned column per column tuple.
        std::vector<bool> right(rowDimensions, false);
        right.resize(rowDimensions + columns.coordinates.size(), true);
        HostTable table(std::vector<std::string>(right.size()), right);
        // Header lines: one per dimension of the column tuples.
        for (size_t d = 0; d < columns.dimensions; ++d) {
            std::vector<std::string> line(rowDimensions);
            for (int32_t column : columns.coordinates) line.push_back(columns.tuples.at(column)[d].caption);
            table.AddRow(line);
        }
        if (columns.dimensions > 0) table.AddRule();
        for (int32_t row : rows.coordinates) {
            std::vector<std::string> line;
            for (const Shown& member : rows.tuples.at(row)) line.push_back(std::string(2 * member.depth, ' ') + member.caption);
            line.resize(rowDimensions);
            for (int32_t column : columns.coordinates) {
                if (axes > 0) key[0] = column;
                if (axes > 1) key[1] = row;
                const auto found = cells.find(key);
                line.push_back(found == cells.end() ? "" : HostCellText::Render(*found->second));
            }
            table.AddRow(line);
        }
        table.Write(out);

        size_t p = 0;
        while (p < page.size() && ++page[p] == edges[p + 2].coordinates.size()) page[p++] = 0;
        if (p == page.size()) return;
    }
}
