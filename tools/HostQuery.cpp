// Query requests of kelvo-host. The host owns what the toolkit hands it and deletes it in
// its own order, whatever happens: each object is held by a unique_ptr declared after the
// one it must outlive, so unwinding deletes them newest first.
#include "HostQuery.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "HostErrors.h"
#include "HostGrid.h"
#include "HostResult.h"
#include "HostResultXml.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConnection.h"
#include "host/HXWDescriptions.h"
#include "host/HXWQuery.h"
#include "host/HXWXMLUtil.h"
#include "host/IVKDescriptions.h"
#include "host/IVKIterators.h"
#include "host/IVKMasterDataset.h"
#include "host/IVKPartialDataset.h"
#include "util/VOSKI18Nres.h"

namespace {

//! A query closed before it is deleted, as the host ends its service.
struct ClosedQuery {
    std::unique_ptr<HXWQuery> query;
    ~ClosedQuery() {
        if (query) query->Close();
    }
};

I18NString Text(uint32_t id) { return VOSKI18Nres::getString(id); }

//! How the value of an edge column of data type `type` is stored. An edge column carries its
//! property's data type: the built-in properties have identifiers of their own, whose values
//! are stored as their base type; any other property's type is its values' own.
uint32_t StoredKind(int32_t type) {
    const BRNDBDatatype identifier = static_cast<BRNDBDatatype>(type);
    const unsigned index = OVRACommon::GetDefaultPropertyIndex(identifier);
    if (index == OVRACommon::GetDefaultPropertyIndex(BRNDB_NONE)) return static_cast<uint32_t>(type);
    return static_cast<uint32_t>(OVRACommon::GetDefaultProperty(index)->GetBaseType());
}

HostRowsetInfo CopyRowset(IVKRowsetInfo& rowset) {
    HostRowsetInfo copy;
    copy.id = rowset.GetRowsetId();
    copy.name = rowset.GetName().toUtf8();
    copy.rows = rowset.GetNumRows();
    copy.parent = rowset.GetParentRowsetId();
    copy.child = rowset.GetChildRowsetId();
    copy.next = rowset.GetNextRowsetId();
    copy.dimension = rowset.GetDimensionUniqueName().toUtf8();
    copy.hierarchy = rowset.GetHierarchyUniqueName().toUtf8();
    copy.measure = rowset.IsMeasureRowSet() != 0;
    copy.time = rowset.IsTimeRowSet() != 0;
    for (int32_t c = 0; c < rowset.GetNumColumns(); ++c) {
        const HXWColumnInfo* column = rowset.GetColumnInfo(c);
        if (!column) continue;
        copy.columns.push_back({column->GetName().toUtf8(), column->GetCaption().toUtf8(),
                                column->GetCurrency().toUtf8(), column->GetDataType(), column->GetWidth(),
                                column->IsNullable() != 0});
    }
    for (int32_t l = 0;; ++l) {
        const HXWLevelInfo* level = rowset.GetLevelInfo(l);
        if (!level) break;
        copy.levels.push_back({level->GetOrdinal(), level->GetName().toUtf8()});
    }
    return copy;
}

//! The description's edges and cell rowset, as the result starts.
HostResult CopyDescription(const HXWDatasetInfo& description) {
    HostResult result;
    for (int32_t e = 0; e < description.GetNumEdges(); ++e) {
        IVKEdgeInfo* info = description.GetEdgeInfo(e);
        HostEdge edge;
        edge.name = info->GetName().toUtf8();
        edge.coordinates = info->GetNumCoordinates(0);
        for (int32_t r = 0; r < info->GetNumRowsets(); ++r)
            if (IVKRowsetInfo* rowset = info->GetRowsetInfo(r)) edge.rowsets.push_back(CopyRowset(*rowset));
        result.edges.push_back(std::move(edge));
    }
    if (IVKRowsetInfo* cells = description.GetCellRowsetInfo()) result.cells = CopyRowset(*cells);
    return result;
}

}  // namespace

HostResult HostQuery::Read(HXWConnection& connection, const BRNIDOM_Document& request) {
    ClosedQuery held{connection.NewQuery()};
    BRNIDOM_Document response = BRNIDOM_Document::create(Text(OVRAStr::ResponseElement));
    BRNIDOM_Node requestNode = request;
    BRNIDOM_Node responseNode = response.getDocumentElement();
    std::unique_ptr<IVKMasterDataset> dataset(held.query->Execute(requestNode, responseNode));
    if (!dataset) throw std::runtime_error("the query gave no result");
    std::unique_ptr<HXWDatasetInfo> description(dataset->GetDatasetInfo());
    // One window over the whole result: every edge from its first tuple to its end.
    const size_t edges = static_cast<size_t>(description->GetNumEdges());
    std::vector<uint32_t> sizes;
    std::unique_ptr<IVKPartialDataset> window(
        dataset->GetPartialDataset(std::vector<int32_t>(edges, 1), std::vector<int32_t>(edges, 0), sizes, 0, 0));
    if (!window) throw std::runtime_error("the result gave no window");
    HostResult result = CopyDescription(*description);

    VKColumnValue record;
    for (size_t e = 0; e < edges; ++e) {
        HostEdge& edge = result.edges[e];
        // The coordinate count once the window has run suppression.
        edge.coordinates = description->GetEdgeInfo(static_cast<int32_t>(e))->GetNumCoordinates(1);
        std::unique_ptr<IVKEdgeIterator> rows(window->GetEdgeIterator(static_cast<int32_t>(e)));
        if (!rows || !rows->ToFirstRow()) continue;
        do {
            HostEdgeRow row;
            const VKOrdinal ordinal = rows->GetOrdinal();
            const VKOrdinal ancestor = rows->GetAncestorOrdinal();
            row.rowset = ordinal.rowsetId;
            row.ordinal = ordinal.ordinal;
            row.ancestorRowset = ancestor.rowsetId;
            row.ancestorOrdinal = ancestor.ordinal;
            row.cellCoordinate = rows->GetCellCoordinate();
            const HostRowsetInfo* rowset = edge.Rowset(row.rowset);
            const size_t columns = rowset ? rowset->columns.size() : 0;
            for (size_t c = 0; c < columns; ++c) {
                rows->GetColumn(static_cast<int32_t>(c), &record);
                row.columns.push_back(HostValue::From(record, StoredKind(rowset->columns[c].dataType)));
            }
            edge.rows.push_back(std::move(row));
        } while (rows->Next());
    }

    // The cell iterator stands on the first delivered cell; a window without cells has none.
    std::unique_ptr<IVKCellIterator> cells(window->GetCellIterator());
    if (cells && !window->IsEmpty()) {
        const size_t axes = edges > 0 ? edges - 1 : 0;
        do {
            HostCell cell;
            for (size_t e = 0; e < axes; ++e) cell.coordinates.push_back(cells->GetEdgeCoordinate(static_cast<int32_t>(e)));
            cells->GetColumn(0, &record);
            cell.value = HostValue::From(record);
            result.cellValues.push_back(std::move(cell));
        } while (cells->Next());
    }
    // The host's order of deletion: iterators (gone above, the cells here), partial dataset,
    // description, master dataset, query.
    cells.reset();
    window.reset();
    description.reset();
    dataset.reset();
    return result;
}

void HostQuery::Execute(HXWConnection& connection, const BRNIDOM_Document& request, bool xml, std::ostream& out) {
    const HostResult result = Read(connection, request);
    if (xml)
        HostResultXml::Write(result, out);
    else
        HostGrid::Write(result, out);
}

HostStatus_e HostQuery::Validate(HXWConnection& connection, const BRNIDOM_Document& request, std::ostream& out,
                                 std::ostream& err) {
    ClosedQuery held{connection.NewQuery()};
    BRNIDOM_Document response = BRNIDOM_Document::create(Text(OVRAStr::ResponseElement));
    BRNIDOM_Node requestNode = request;
    BRNIDOM_Node responseNode = response.getDocumentElement();
    // A dataset in validation mode makes no partial datasets; the host only deletes it.
    std::unique_ptr<IVKMasterDataset> dataset(held.query->Validate(requestNode, responseNode));
    dataset.reset();

    std::vector<BRNIDOM_Element> errors;
    HXWXMLUtil::FindAllDescendantElements(response, Text(OVRAStr::ErrorElement), errors);
    for (const BRNIDOM_Element& error : errors)
        HostErrors::Line(err, "error " + error.getAttribute(Text(OVRAStr::ErrorCodeAttr)).toUtf8() + ": " +
                                  HostErrors::Printable(error.getAttribute(Text(OVRAStr::ErrorMessageAttr)).toUtf8()));
    BRNIDOM_Helper::write(response, out);
    out << '\n';
    return errors.empty() ? HOST_OK : HOST_REQUEST_ERROR;
}
