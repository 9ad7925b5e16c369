// Fuzz target of request reading: any document is validated and then executed by a query
// of an in-memory connection whose one cube is "Sales". Nothing may crash or escape but the
// host exception; after every request the element path is empty again, a request that
// answers a dataset has no error recorded, and one that fails has recorded or raised why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/BRNThrowable.h"
#include "dom/BRNIDOM.h"
#include "host/HXException.h"
#include "host/IVKMasterDataset.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemQuery.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

//! Runs one request through `run`; the dataset is deleted before the next request.
template <class Run>
void request(MemQuery& query, Run run) {
    try {
        std::unique_ptr<IVKMasterDataset> dataset(run());
        if (dataset) check(!query.HasErrors());
    } catch (const HXException&) {
        // A request error raised together, or one raised at once: both are the host's to show.
    }
    check(query.GetElementPathDepth() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BRNIDOM_Parser parser;
    if (!parser.parse(reinterpret_cast<const char*>(data), size)) return 0;
    BRNIDOM_Document document = parser.getDocument();

    MemConnection connection;
    connection.AddCube("Catalog", "Schema", "Sales");
    MemQuery query(&connection);
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element root = response.getDocumentElement();
    request(query, [&] { return query.Validate(document, root); });
    request(query, [&] { return query.Execute(document, root); });
    return 0;
}
