// Query requests of kelvo-host. The host owns what the toolkit hands it and deletes it in
// its own order, whatever happens: each object is held by a unique_ptr declared after the
// one it must outlive, so unwinding deletes them newest first.
#include "HostQuery.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "HostErrors.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConnection.h"
#include "host/HXWQuery.h"
#include "host/HXWDescriptions.h"
#include "host/IVKMasterDataset.h"
#include "host/IVKPartialDataset.h"
#include "host/HXWXMLUtil.h"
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

}  // namespace

void HostQuery::Execute(HXWConnection& connection, const BRNIDOM_Document& request, bool xml, std::ostream& out) {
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
    (void)xml;
    (void)out;
    throw std::runtime_error("reading edge rows and cells needs the edge and cell iterators");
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
