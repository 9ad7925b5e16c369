// The metadata request of kelvo-host. The program makes one call per request, so the
// refresh flag is always set, as the first call of a request must set it, whatever the
// document says; paging the kept lists with further calls is a host's concern.
#include "HostMetadata.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HostTable.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWConnection.h"
#include "host/HXWMetadataQuery.h"
#include "host/HXWMetadataRequest.h"
#include "util/VOSKI18Nres.h"

namespace {

//! Closes the metadata query however the request ends.
struct ClosedAtEnd {
    HXWMetadataQuery& query;
    ~ClosedAtEnd() { query.Close(); }
};

}  // namespace

void HostMetadata::Run(HXWConnection& connection, const BRNIDOM_Document& request, bool xml, std::ostream& out) {
    std::unique_ptr<HXWMetadataQuery> query = connection.NewMetadataQuery();
    ClosedAtEnd closing{*query};
    HXWMetadataRequest::Read(request, *query);
    query->SetRefreshFlag(1);

    BRNIDOM_Document response = BRNIDOM_Document::createEmpty();
    BRNIDOM_Node requestNode = request;
    BRNIDOM_Node responseNode = response;
    query->Execute(requestNode, responseNode);

    if (xml) {
        BRNIDOM_Helper::write(response, out);
        out << '\n';
        return;
    }
    std::vector<std::string> properties;
    for (const I18NString& property : query->GetRequestedProperties()) properties.push_back(property.toUtf8());
    HostTable table(properties);
    const I18NString rowName = VOSKI18Nres::getString(OVRAStr::RowElement);
    const BRNIDOM_Element root = response.getDocumentElement();
    for (BRNIDOM_Node child = root.isNull() ? BRNIDOM_Node() : root.getFirstChild(); !child.isNull();
         child = child.getNextSibling()) {
        if (child.getNodeType() != BRNIDOM_Node::ELEMENT_NODE || !BRNIDOM_Helper::matchesName(child, rowName)) continue;
        const BRNIDOM_Element row = child.toElement();
        std::vector<std::string> texts;
        for (const I18NString& property : query->GetRequestedProperties())
            texts.push_back(row.getAttribute(property).toUtf8());
        table.AddRow(std::move(texts));
    }
    table.Write(out);
}
