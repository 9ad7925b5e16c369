// Fuzz target of metadata requests: any bytes that parse as a document are read by the
// host's metadata request reader and, when it takes them, answered over a small in-memory
// model by a metadata query. Nothing may crash, and the only errors are the reader's
// malformed request, the answers' cube not found and contradicting constraints, and the
// unique-name errors of a malformed unit constraint.
//
// The model's sales cube has a regular, a multi-root, a ragged and a parent-child
// hierarchy, a hidden hierarchy and level, attribute pairs, children kept out of member
// lists, a member search, a named set, a macro, a unit and a conversion, so the answers
// meet every shape they branch on: unique names, level numbers, tree operators, member
// codes and search texts all come from the input.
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
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemObjects.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

//! A cube whose member search lists the member the search text names, looked up exactly
//! as a unique name: the text is never made into a pattern.
class SearchingCube : public MemCube {
public:
    using MemCube::MemCube;
    void MemberSearch(BRNSmartPointer<OVRAElement>, unsigned, I18NString text, I18NString, I18NString, I18NString,
                      I18NString, I18NString, std::vector<BRNSmartPointer<OVRAMember>>& out) override {
        if (MemMember* found = FindMember(text)) out.emplace_back(found);
    }
};

//! Two catalogs, three cubes; the sales cube holds every hierarchy shape and one of each
//! other object; the connection has a variable.
MemConnection& Model() {
    static MemConnection* connection = [] {
        OVRACommon::Initialize();
        auto* made = new MemConnection();
        MemCube* sales = made->AddCubeOf<SearchingCube>("North", "A", "Sales");
        made->AddCube("North", "B", "[Stock]");
        made->AddCube("South", "A", "Sales");
        MemBuilder build(sales);
        build.AddMeasure("Units");
        build.AddCalendar(build.AddHierarchy(build.AddDimension("Time", MEM_TIME_DIMENSION), "Calendar",
                                             MEM_MULTI_ROOT),
                          2024, 1);
        MemDimension* product = build.AddDimension("Product");
        MemHierarchy* products = build.AddHierarchy(product, "Products");
        MemMember* all = build.AddMember(build.AddLevel(products, "All"), "All Products");
        MemLevel* family = build.AddLevel(products, "Family");
        MemMember* drinks = build.AddMember(family, "Drinks", all);
        build.AddMember(family, "Food", all);
        MemLevel* item = build.AddLevel(products, "Item");
        item->SetHidden(1);
        MemMember* tea = build.AddMember(item, "Tea", drinks);
        tea->SetAttributePairs({"colour", "green", "odd"});
        MemMember* green = build.AddMember(item, "Green", drinks);
        sales->DeclareSuppressedChildren("Drinks", {green, tea});
        MemHierarchy* brands = build.AddHierarchy(product, "Brands");
        brands->SetHidden(1);
        build.AddMember(build.AddLevel(brands, "Brand"), "Acme");
        MemHierarchy* stores = build.AddHierarchy(build.AddDimension("Store"), "Stores", MEM_RAGGED);
        MemLevel* country = build.AddLevel(stores, "Country");
        build.AddLevel(stores, "Region");
        build.AddMember(build.AddLevel(stores, "City"), "Vaduz", build.AddMember(country, "Liechtenstein"));
        MemHierarchy* reports = build.AddHierarchy(build.AddDimension("Staff"), "Reports", MEM_PARENT_CHILD);
        build.AddMember(reports, "Alice", build.AddMember(reports, "Boss"));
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
