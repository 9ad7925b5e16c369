// A connected in-memory cube of three dimensions for suites that put its members on query
// edges: a product hierarchy (Family over Item), a region hierarchy (Country over City) and
// a parent-child staff hierarchy, a query over it made once the cube is declared, and the
// crossjoin of its members as a set.
#pragma once

#include <memory>
#include <vector>

#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "support/ConnectedModel.h"
#include "support/TupleListDoubles.h"
#include "tuples/OVRASet.h"

namespace connectedtest {

//! Drinks > {Tea, Coffee} in Products, Land > {Port, Town} in Regions, Boss > Clerk in the
//! parent-child Staff, and a query over the cube.
class ThreeDimensionModelTest : public ConnectedModelTest {
protected:
    ThreeDimensionModelTest() {
        products = build.AddHierarchy(build.AddDimension("Product"), "Products");
        family = build.AddLevel(products, "Family");
        item = build.AddLevel(products, "Item");
        drinks = build.AddMember(family, "Drinks");
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        regions = build.AddHierarchy(build.AddDimension("Region"), "Regions");
        country = build.AddLevel(regions, "Country");
        city = build.AddLevel(regions, "City");
        land = build.AddMember(country, "Land");
        port = build.AddMember(city, "Port", land);
        town = build.AddMember(city, "Town", land);
        staff = build.AddHierarchy(build.AddDimension("Staff"), "Staff", MEM_PARENT_CHILD);
        boss = build.AddMember(staff, "Boss");
        clerk = build.AddMember(staff, "Clerk", boss);
    }

    //! A new query of kind `Q` over the cube, which becomes the query; made once the cube is declared.
    template <class Q = MemQuery>
    Q& MakeQuery() {
        auto made = std::make_unique<Q>(&connection);
        made->SetCube(cube);
        Q& reference = *made;
        query = std::move(made);
        return reference;
    }
    //! The query, made on first use.
    MemQuery& Query() {
        if (!query) MakeQuery();
        return *query;
    }
    //! The crossjoin of `factors`, the last varying fastest, as a set of `owner` (by default the query).
    BRNSmartPointer<OVRASet> Cross(const std::vector<std::vector<OVRAMember*>>& factors, OVRAQuery* owner = nullptr) {
        return new OVRASet(owner ? owner : &Query(), tupletest::MakeList(&connection, static_cast<uint32_t>(factors.size()),
                                                                         tupletest::CrossRows(factors)));
    }

    MemHierarchy* products = nullptr;
    MemLevel* family = nullptr;
    MemLevel* item = nullptr;
    MemMember* drinks = nullptr;
    MemMember* tea = nullptr;
    MemMember* coffee = nullptr;
    MemHierarchy* regions = nullptr;
    MemLevel* country = nullptr;
    MemLevel* city = nullptr;
    MemMember* land = nullptr;
    MemMember* port = nullptr;
    MemMember* town = nullptr;
    MemHierarchy* staff = nullptr;
    MemMember* boss = nullptr;
    MemMember* clerk = nullptr;
    std::unique_ptr<MemQuery> query;
};

}  // namespace connectedtest
