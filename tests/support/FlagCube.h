// A small in-memory cube for the dependency-flag and value-cache suites: Product with two
// hierarchies, Region with one, and the measures, with a few members on each, and a query
// over it by dimensions or, in multi-hierarchy mode, by hierarchies.
#pragma once

#include <memory>

#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "support/ConnectedModel.h"

namespace flagcube {

//! A query that compares sets by hierarchies.
class MultiHierarchyQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    int IsMultiHierPerDimSupportOn() override { return 1; }
};

//! A query whose executed flag a test sets.
template <class Base>
class ExecutableQuery : public Base {
public:
    using Base::Base;
    using Base::SetExecuted;
};

//! The cube: dimensions Product (0), Region (1) and the measures (2); hierarchies Products
//! (0), Brands (1), Regions (2) and the measures' (3).
class FlagCubeTest : public connectedtest::ConnectedModelTest {
protected:
    FlagCubeTest() {
        product = build.AddDimension("Product");
        products = build.AddHierarchy(product, "Products");
        brands = build.AddHierarchy(product, "Brands");
        region = build.AddDimension("Region");
        regions = build.AddHierarchy(region, "Regions");
        MemMember* drinks = build.AddMember(build.AddLevel(products, "Family"), "Drinks");
        item = build.AddLevel(products, "Item");
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        juice = build.AddMember(item, "Juice", drinks);
        cocoa = build.AddMember(item, "Cocoa", drinks);
        brand = build.AddMember(build.AddLevel(brands, "Brand"), "Acme");
        MemMember* world = build.AddMember(build.AddLevel(regions, "Zone"), "World");
        MemLevel* area = build.AddLevel(regions, "Area");
        north = build.AddMember(area, "North", world);
        south = build.AddMember(area, "South", world);
        units = build.AddMeasure("Units");
        price = build.AddMeasure("Price");
    }

    //! A query over the cube, by dimensions or (`multi`) by hierarchies; the connection's current query.
    std::unique_ptr<ExecutableQuery<MemQuery>> MakeQuery() {
        auto query = std::make_unique<ExecutableQuery<MemQuery>>(&connection);
        query->SetCube(cube);
        return query;
    }
    std::unique_ptr<ExecutableQuery<MultiHierarchyQuery>> MakeMultiQuery() {
        auto query = std::make_unique<ExecutableQuery<MultiHierarchyQuery>>(&connection);
        query->SetCube(cube);
        return query;
    }

    MemDimension* product = nullptr;
    MemDimension* region = nullptr;
    MemHierarchy* products = nullptr;
    MemHierarchy* brands = nullptr;
    MemHierarchy* regions = nullptr;
    MemLevel* item = nullptr;
    MemMember* tea = nullptr;
    MemMember* coffee = nullptr;
    MemMember* juice = nullptr;
    MemMember* cocoa = nullptr;
    MemMember* brand = nullptr;
    MemMember* north = nullptr;
    MemMember* south = nullptr;
    MemMember* units = nullptr;
    MemMember* price = nullptr;
};

}  // namespace flagcube
