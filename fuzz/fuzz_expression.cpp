// Fuzz target of the expression encoder: any document's root element is encoded as an
// expression, then as a value, by a fresh query over a small in-memory cube (a product
// hierarchy, the measures, a named set and a macro). Nothing may crash or escape but the
// host exception, and after each encoding the element path is back where it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dom/BRNIDOM.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnectRequest.h"
#include "host/HXException.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryDimFlag.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

//! A query with the encoder open to the target.
class EncodingQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::Encode;
    using OVRAQuery::EncodeValue;
};

//! The toolkit and a connected connection whose cube "Sales" is built once.
struct Model {
    Model() {
        OVRACommon::Initialize();
        OVRACommon::InitFormattingService(MemConnection::PROVIDER, "");
        check(OVRAConnectRequest::TryConnect(connection, "en"));
        MemBuilder build(cube);
        MemHierarchy* products = build.AddHierarchy(build.AddDimension("Product"), "Products");
        MemMember* drinks = build.AddMember(build.AddLevel(products, "Family"), "Drinks");
        MemLevel* item = build.AddLevel(products, "Item");
        MemMember* tea = build.AddMember(item, "Tea", drinks);
        build.AddMember(item, "Coffee", drinks);
        build.AddHierarchy(build.AddDimension("Brand"), "Brands");
        build.AddMeasure("Units");
        build.AddNamedSet("Top", products, "", "", {tea});
        build.AddMacro("Rate", BRNDB_DOUBLE, 1.5);
    }

    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Model model;
    BRNIDOM_Parser parser;
    if (!parser.parse(reinterpret_cast<const char*>(data), size)) return 0;
    BRNIDOM_Document document = parser.getDocument();
    OVRAQueryElement record;
    record.element = document.getDocumentElement();
    if (record.element.isNull()) return 0;

    EncodingQuery query(&model.connection);
    query.SetCube(model.cube);
    query.SetBufferError(1);
    OVRAQueryDimFlag flags(&query);
    for (int asValue = 0; asValue < 2; ++asValue) {
        try {
            uint32_t kind = 0;
            uint32_t status = 1;
            if (asValue)
                query.EncodeValue(record, 0, status, flags, 1);
            else
                query.Encode(record, kind, 0x1DE, status, flags, 0);
        } catch (const HXException&) {
            // An internal error or a raised report: the host's to show.
        }
        check(query.GetElementPathDepth() == 0);
    }
    return 0;
}
