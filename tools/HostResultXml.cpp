// The XML rendering of a result. Elements are laid out one per line, indented by depth,
// so that a golden file of a result reads and compares line by line.
#include "HostResultXml.h"

#include <ostream>
#include <string>

#include "HostResult.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAStringIds.h"
#include "util/VOSKI18Nres.h"

namespace {

//! A line break and the indentation of `depth`.
std::string LineAt(int depth) {
    // One blank more than the indentation is allocated, and the first is overwritten by the line
    // break: depth 2 gives five characters, a break and four blanks, while depth 0 gives the bare
    // break. `depth` must not be negative, since the cast would turn it into a huge length.
    std::string line(1 + 2 * static_cast<size_t>(depth), ' ');
    line[0] = '\n';
    return line;
}

//! Builds the document with line breaks and indentation between elements.
class Writer {
public:
    Writer() : m_document(BRNIDOM_Document::create("Result")) {}

    // The element comes back by value, yet what callers append to it has to show up in
    // `m_document`, so this code relies on elements being handles to the document's nodes and not
    // copies of them.
    BRNIDOM_Element Root() const { return m_document.getDocumentElement(); }

    //! A new child `name` of `parent` at `depth`, on a line of its own.
    BRNIDOM_Element Add(BRNIDOM_Element& parent, const char* name, int depth) {
        // The layout is part of the document itself, as text nodes. The break must be appended
        // before the child so that the child's opening tag starts the new line; every parent
        // filled this way then needs Close to put its own closing tag on a line.
        parent.appendChild(m_document.createTextNode(LineAt(depth)));
        BRNIDOM_Element child = m_document.createElement(name);
        parent.appendChild(child);
        return child;
    }
    //! Ends `parent`'s children before its closing tag at `depth`.
    void Close(BRNIDOM_Element& parent, int depth) { parent.appendChild(m_document.createTextNode(LineAt(depth))); }

    const BRNIDOM_Document& Document() const { return m_document; }

private:
    BRNIDOM_Document m_document;
};

void Set(BRNIDOM_Element& element, const char* name, const std::string& value) { element.setAttribute(name, value); }
// Integers and the `? 1 : 0` flags convert to this overload and are written as decimal digits, so
// a set flag reads "1" and a cleared one "0".
void Set(BRNIDOM_Element& element, const char* name, int64_t value) { element.setAttribute(name, std::to_string(value)); }

// Serves the rowsets of an edge at depth 3 as well as the cell rowset at depth 2, so child depths
// are taken relative to `depth`. Columns are written ahead of levels, each in the order the result
// holds them.
void Rowset(Writer& writer, BRNIDOM_Element& parent, const char* name, const HostRowsetInfo& rowset, int depth) {
    BRNIDOM_Element element = writer.Add(parent, name, depth);
    Set(element, "id", rowset.id);
    Set(element, "name", rowset.name);
    Set(element, "rows", rowset.rows);
    Set(element, "parent", rowset.parent);
    Set(element, "child", rowset.child);
    Set(element, "next", rowset.next);
    Set(element, "dimension", rowset.dimension);
    Set(element, "hierarchy", rowset.hierarchy);
    Set(element, "measure", rowset.measure ? 1 : 0);
    Set(element, "time", rowset.time ? 1 : 0);
    for (const HostColumnInfo& column : rowset.columns) {
        BRNIDOM_Element c = writer.Add(element, "Column", depth + 1);
        Set(c, "name", column.name);
        Set(c, "type", column.dataType);
        Set(c, "nullable", column.nullable ? 1 : 0);
        Set(c, "width", column.width);
        Set(c, "caption", column.caption);
        Set(c, "currency", column.currency);
    }
    for (const HostLevelInfo& level : rowset.levels) {
        BRNIDOM_Element l = writer.Add(element, "Level", depth + 1);
        Set(l, "ordinal", level.ordinal);
        Set(l, "name", level.name);
    }
    // Close runs only if a child was added; otherwise it would put a line break inside an element
    // that has no content.
    if (!rowset.columns.empty() || !rowset.levels.empty()) writer.Close(element, depth);
}

// Fills attributes on an element the caller has already added, so row values and cells share one
// form. State and type are written for every value, whereas an empty format, currency, scale or
// property set leaves its attribute out.
void Value(BRNIDOM_Element& element, const HostValue& value) {
    Set(element, "state", value.state);
    Set(element, "type", value.dataType);
    // An empty text in state 0 still sets the attribute, so it stays distinguishable from a value
    // in another state, which has none.
    if (value.state == 0) Set(element, "value", value.text);
    if (!value.format.empty()) Set(element, "format", value.format);
    if (!value.currency.empty()) Set(element, "currency", value.currency);
    if (!value.scale.empty()) Set(element, "scale", value.scale);
    if (!value.propertySet.empty()) Set(element, "propertySet", value.propertySet);
}

}  // namespace

void HostResultXml::Write(const HostResult& result, std::ostream& out) {
    Writer writer;
    BRNIDOM_Element root = writer.Root();
    BRNIDOM_Element description = writer.Add(root, "Description", 1);
    for (size_t e = 0; e < result.edges.size(); ++e) {
        const HostEdge& edge = result.edges[e];
        BRNIDOM_Element element = writer.Add(description, "Edge", 2);
        // The edge's position in `result.edges`; the Rows elements below repeat it as `edge`,
        // which ties the rows to their description.
        Set(element, "index", static_cast<int64_t>(e));
        Set(element, "name", edge.name);
        Set(element, "coordinates", edge.coordinates);
        for (const HostRowsetInfo& rowset : edge.rowsets) Rowset(writer, element, "Rowset", rowset, 3);
        // An edge is closed even when it has no rowsets, unlike the elements that test for
        // children first.
        writer.Close(element, 2);
    }
    Rowset(writer, description, "CellRowset", result.cells, 2);
    writer.Close(description, 1);

    // The property name comes from the string resources and not from a literal. It is fetched
    // once, as it is the same for each row.
    const std::string uniqueName = VOSKI18Nres::getString(OVRAStr::MemberUniqueNameProperty).toUtf8();
    for (size_t e = 0; e < result.edges.size(); ++e) {
        const HostEdge& edge = result.edges[e];
        BRNIDOM_Element rows = writer.Add(root, "Rows", 1);
        Set(rows, "edge", static_cast<int64_t>(e));
        for (const HostEdgeRow& row : edge.rows) {
            BRNIDOM_Element element = writer.Add(rows, "Row", 2);
            Set(element, "rowset", row.rowset);
            Set(element, "ordinal", row.ordinal);
            Set(element, "ancestorRowset", row.ancestorRowset);
            Set(element, "ancestorOrdinal", row.ancestorOrdinal);
            Set(element, "coordinate", row.cellCoordinate);
            // The rowset may not be found on this edge, or may yield no value for the property; in
            // both cases the row is written without a `member` attribute.
            const HostRowsetInfo* rowset = edge.Rowset(row.rowset);
            if (const HostValue* member = rowset ? rowset->Value(row, uniqueName) : nullptr)
                Set(element, "member", member->text);
            for (size_t c = 0; c < row.columns.size(); ++c) {
                BRNIDOM_Element value = writer.Add(element, "Value", 3);
                // Values are identified by their position in the row, counted from 0, and do not
                // carry the column's name.
                Set(value, "column", static_cast<int64_t>(c));
                Value(value, row.columns[c]);
            }
            if (!row.columns.empty()) writer.Close(element, 2);
        }
        if (!edge.rows.empty()) writer.Close(rows, 1);
    }

    BRNIDOM_Element cells = writer.Add(root, "Cells", 1);
    for (const HostCell& cell : result.cellValues) {
        BRNIDOM_Element element = writer.Add(cells, "Cell", 2);
        std::string coordinates;
        for (int32_t c : cell.coordinates) {
            // The separator goes in front of each number but the first, so coordinates 0 and 1
            // give "0 1" with no blank at the end. A cell without coordinates gets an empty
            // attribute.
            if (!coordinates.empty()) coordinates += ' ';
            coordinates += std::to_string(c);
        }
        Set(element, "coordinates", coordinates);
        Value(element, cell.value);
    }
    if (!result.cellValues.empty()) writer.Close(cells, 1);
    writer.Close(root, 0);
    // Nothing reaches `out` before this point, so an exception while the document is being built
    // leaves the stream untouched.
    BRNIDOM_Helper::write(writer.Document(), out);
    out << '\n';
}
