// Fuzz target of metadata requests: any bytes that parse as a document are read by the
// host's metadata request reader and, when it takes them, answered over a small in-memory
// model by a metadata query. Nothing may crash, and the only errors are the reader's
// malformed request, the answers' cube not found and contradicting constraints, and the
// unique-name errors of a malformed unit constraint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"
#include "host/HXWMetadataQuery.h"
#include "host/HXWMetadataRequest.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemObjects.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

//! Two catalogs, three cubes, one of them with a dimension, a measure, a named set, a
//! macro, a unit and a conversion; the connection has a variable.
MemConnection& Model() {
    static MemConnection* connection = [] {
        OVRACommon::Initialize();
        auto* made = new MemConnection();
        MemCube* sales = made->AddCube("North", "A", "Sales");
        made->AddCube("North", "B", "[Stock]");
        made->AddCube("South", "A", "Sales");
        MemBuilder build(sales);
        MemHierarchy* products = build.AddHierarchy(build.AddDimension("Product"), "Products");
        build.AddMember(build.AddLevel(products, "Family"), "Drinks");
        build.AddMeasure("Units");
        build.AddNamedSet("Top", products, "Top products");
        build.AddMacro("Rate", BRNDB_DOUBLE, 1.5);
        build.AddUnit({"kg", "Kilogram", "kg", "mass"});
        build.AddConversion({"kg-g", "To grams", "", "kg", "g", "", "", 1});
        build.AddVariable({"Year", "Year", "", "", 1, 0, 2, 0, "", "", ""});
        return made;
    }();
    return *connection;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemConnection& connection = Model();
    BRNIDOM_Parser parser;
    if (!parser.parse(reinterpret_cast<const char*>(data), size)) return 0;
    const BRNIDOM_Document request = parser.getDocument();

    std::unique_ptr<HXWMetadataQuery> query = static_cast<HXWConnection&>(connection).NewMetadataQuery();
    try {
        HXWMetadataRequest::Read(request, *query);
    } catch (const HXException& e) {
        check(e.getErrorCode() == HXWMetadataRequest::MALFORMED_REQUEST_CODE);
        return 0;
    }
    // Two calls, the second paging the kept lists.
    for (int call = 0; call < 2; ++call) {
        BRNIDOM_Document response = BRNIDOM_Document::createEmpty();
        BRNIDOM_Node node = response;
        BRNIDOM_Node requestNode = request;
        try {
            query->Execute(requestNode, node);
        } catch (const HXException& e) {
            const long code = e.getErrorCode();
            check(code == OVRAMsg::CUBE_NOT_FOUND_CODE || code == OVRAMsg::METADATA_CONSTRAINTS_CODE ||
                  code == OVRAMsg::NAME_NO_OPEN_MARK_CODE || code == OVRAMsg::NAME_NO_CLOSE_MARK_CODE ||
                  code == OVRAMsg::NAME_BAD_PART_END_CODE);
        }
        check(!response.getDocumentElement().isNull());
        query->SetRefreshFlag(0);
    }
    return 0;
}
