// A small grocery model for the suites of cell values and set caches, declared with the
// in-memory builder into the cube being declared: products on three levels (All; the
// families Drinks and Food; the items Tea, Coffee, Bread and Cake), regions on two (Earth;
// North and South) and the measures Units and Price, in that dimension order. A suite
// derives from it beside its connected model and adds what else it needs.
#pragma once

#include "memory/MemBuilder.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"

//! The grocery model's hierarchies and members.
struct GroceryModel {
    explicit GroceryModel(MemBuilder& build) {
        products = build.AddHierarchy(build.AddDimension("Product"), "Products");
        all = build.AddMember(build.AddLevel(products, "Top"), "All");
        MemLevel* family = build.AddLevel(products, "Family");
        drinks = build.AddMember(family, "Drinks", all);
        food = build.AddMember(family, "Food", all);
        MemLevel* item = build.AddLevel(products, "Item");
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        bread = build.AddMember(item, "Bread", food);
        cake = build.AddMember(item, "Cake", food);
        regions = build.AddHierarchy(build.AddDimension("Region"), "Regions");
        earth = build.AddMember(build.AddLevel(regions, "World"), "Earth");
        MemLevel* area = build.AddLevel(regions, "Area");
        north = build.AddMember(area, "North", earth);
        south = build.AddMember(area, "South", earth);
        units = build.AddMeasure("Units");
        price = build.AddMeasure("Price");
    }

    MemHierarchy* products = nullptr;
    MemMember *all = nullptr, *drinks = nullptr, *food = nullptr;
    MemMember *tea = nullptr, *coffee = nullptr, *bread = nullptr, *cake = nullptr;
    MemHierarchy* regions = nullptr;
    MemMember *earth = nullptr, *north = nullptr, *south = nullptr;
    MemMember *units = nullptr, *price = nullptr;
};
