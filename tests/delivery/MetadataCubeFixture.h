// The cube the dimension-to-member metadata answers are tested on, and a reader of their
// responses. The cube has a measure dimension, a time dimension with a two-year calendar
// (multi-root), a regular product hierarchy with one root, a ragged store hierarchy and a
// parent-child staff hierarchy; every request reads back as one text per row listing the
// requested attributes in request order ("-" for one the row lacks).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "delivery/MetadataFixture.h"
#include "memory/MemBuilder.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "support/ParsedDocument.h"

namespace metadatatest {

//! The rows of a response: for each row the requested attributes in request order, joined by
//! "|", "-" standing for an attribute the row does not have.
inline std::vector<std::string> Rows(const std::string& response, const std::vector<std::string>& properties) {
    std::vector<std::string> rows;
    BRNIDOM_Document document = ParseDocument(response);
    BRNIDOM_NodeList list = document.getDocumentElement().getElementsByTagName(VOSKI18Nres::getString(OVRAStr::RowElement));
    for (uint32_t i = 0; i < list.getLength(); ++i) {
        const BRNIDOM_Node node = list.item(i);
        BRNIDOM_Element row(node.holder(), node.xercesNode());
        std::string text;
        for (const std::string& property : properties) {
            if (!text.empty()) text += "|";
            const I18NString name(property.c_str());
            text += row.hasAttribute(name) ? row.getAttribute(name).toUtf8() : "-";
        }
        rows.push_back(text);
    }
    return rows;
}

//! The test cube, served by a counting connection, with a metadata query of its own.
class MetadataCubeTest : public ::testing::Test {
protected:
    MetadataCubeTest() {
        cube = connection.AddCube("C", "S", "Sales");
        MemBuilder build(cube);
        build.AddMeasure("Units");
        time = build.AddDimension("Time", MEM_TIME_DIMENSION);
        calendar = build.AddHierarchy(time, "Calendar", MEM_MULTI_ROOT);
        build.AddCalendar(calendar, 2024, 2);

        product = build.AddDimension("Product");
        products = build.AddHierarchy(product, "Products");
        all = build.AddLevel(products, "All");
        family = build.AddLevel(products, "Family");
        item = build.AddLevel(products, "Item");
        allProducts = build.AddMember(all, "All Products");
        drinks = build.AddMember(family, "Drinks", allProducts);
        food = build.AddMember(family, "Food", allProducts);
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        bread = build.AddMember(item, "Bread", food);
        brands = build.AddHierarchy(product, "Brands");
        build.AddMember(build.AddLevel(brands, "Brand"), "Acme");

        store = build.AddDimension("Store");
        stores = build.AddHierarchy(store, "Stores", MEM_RAGGED);
        MemLevel* country = build.AddLevel(stores, "Country");
        build.AddLevel(stores, "Region");
        MemLevel* city = build.AddLevel(stores, "City");
        build.AddMember(city, "Vaduz", build.AddMember(country, "Liechtenstein"));

        staff = build.AddDimension("Staff");
        reports = build.AddHierarchy(staff, "Reports", MEM_PARENT_CHILD);
        boss = build.AddMember(reports, "Boss");
        alice = build.AddMember(reports, "Alice", boss);
        bob = build.AddMember(reports, "Bob", alice);
    }

    //! Runs `request` on the test query and reads back its rows.
    std::vector<std::string> Run(const Request& request) { return RunOn(*query, request); }
    //! Runs `request`, addressed to the test cube, on `on` and reads back its rows.
    std::vector<std::string> RunOn(HXWMetadataQuery& on, Request request) {
        request.constraints.insert(request.constraints.begin(), {{word(OVRAStr::CatalogNameAttr), "C"},
                                                                 {word(OVRAStr::SchemaNameAttr), "S"},
                                                                 {word(OVRAStr::CubeNameAttr), "Sales"}});
        return Rows(Execute(on, request), request.properties);
    }

    CountingConnection connection;
    MemCube* cube = nullptr;
    MemDimension *time = nullptr, *product = nullptr, *store = nullptr, *staff = nullptr;
    MemHierarchy *calendar = nullptr, *products = nullptr, *brands = nullptr, *stores = nullptr, *reports = nullptr;
    MemLevel *all = nullptr, *family = nullptr, *item = nullptr;
    MemMember *allProducts = nullptr, *drinks = nullptr, *food = nullptr, *tea = nullptr, *coffee = nullptr,
              *bread = nullptr, *boss = nullptr, *alice = nullptr, *bob = nullptr;
    std::unique_ptr<HXWMetadataQuery> query = NewMetadataQuery(connection);
};

}  // namespace metadatatest
