// Fuzz target of request reading and the walk: any document is validated and then executed
// by a query of an in-memory connection whose one cube "Sales" has products in two
// hierarchies, staff in a parent-child hierarchy and two measures, so that calculated
// members, named sets, dimension lines and edges compile and run. Nothing may crash or
// escape but the host exception; after every request the element path is empty again and
// no edge is current, a request that answers a dataset has no error recorded and its last
// edge, the slicer, has a set, and one that fails has recorded or raised why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"
#include "host/HXException.h"
#include "foundation/OVRACommon.h"
#include "host/IVKMasterDataset.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryEdge.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

//! Runs one request through `run`; the dataset is deleted before the next request.
template <class Run>
void request(MemQuery& query, Run run) {
    try {
        std::unique_ptr<IVKMasterDataset> dataset(run());
        check(query.GetCurrentEdge() == nullptr);
        if (dataset) {
            check(!query.HasErrors());
            check(query.GetNumEdges() > 0 && query.GetEdge(query.GetNumEdges() - 1)->GetSet());
        }
    } catch (const HXException&) {
        // A request error raised together, or one raised at once: both are the host's to show.
        check(query.GetCurrentEdge() == nullptr);
    }
    check(query.GetElementPathDepth() == 0);
}

//! Declares the products, the staff and the measures of `cube`.
void Declare(MemCube* cube) {
    MemBuilder build(cube);
    MemDimension* product = build.AddDimension("Product");
    MemHierarchy* products = build.AddHierarchy(product, "Products", MEM_MULTI_ROOT);
    MemLevel* family = build.AddLevel(products, "Family");
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* drinks = build.AddMember(family, "Drinks");
    build.AddMember(item, "Tea", drinks);
    build.AddMember(item, "Bread", build.AddMember(family, "Food"));
    build.AddProperty(item, "Colour", BRNDB_STRING);
    build.AddMember(build.AddLevel(build.AddHierarchy(product, "Brands"), "Brand"), "Acme");
    MemHierarchy* staff = build.AddHierarchy(build.AddDimension("Org"), "Staff", MEM_PARENT_CHILD);
    build.AddMember(staff, "Clerk", build.AddMember(staff, "Boss"));
    build.AddMeasure("Units");
    build.AddMeasure("Sales");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Started once for the process: edges are bound to the built-in default properties.
    static const int started = (OVRACommon::Initialize(), 1);
    (void)started;
    BRNIDOM_Parser parser;
    if (!parser.parse(reinterpret_cast<const char*>(data), size)) return 0;
    BRNIDOM_Document document = parser.getDocument();

    MemConnection connection;
    Declare(connection.AddCube("Catalog", "Schema", "Sales"));
    MemQuery query(&connection);
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element root = response.getDocumentElement();
    request(query, [&] { return query.Validate(document, root); });
    request(query, [&] { return query.Execute(document, root); });
    return 0;
}
