// What the tuple-list suites share: an in-memory cube with a product hierarchy of three
// levels, a multi-root store hierarchy and a parent-child chain, a query of its
// connection, and short ways to make lists of those members and to read lists back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRAMember.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemHierarchy.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "support/TupleListDoubles.h"

namespace tupletest {

//! All > {Drinks > {Tea, Coffee}, Food > {Bread, Cake}} in Product; the roots North and
//! South in Store; A > A1 > A11 in the parent-child Chain.
struct TupleModel : ::testing::Test {
    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
    MemBuilder build{cube};
    MemHierarchy* products = build.AddHierarchy(build.AddDimension("Product"), "Products");
    MemLevel* allLevel = build.AddLevel(products, "Total");
    MemLevel* family = build.AddLevel(products, "Family");
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* all = build.AddMember(allLevel, "All");
    MemMember* drinks = build.AddMember(family, "Drinks", all);
    MemMember* tea = build.AddMember(item, "Tea", drinks);
    MemMember* coffee = build.AddMember(item, "Coffee", drinks);
    MemMember* food = build.AddMember(family, "Food", all);
    MemMember* bread = build.AddMember(item, "Bread", food);
    MemMember* cake = build.AddMember(item, "Cake", food);
    MemHierarchy* stores = build.AddHierarchy(build.AddDimension("Store"), "Stores", MEM_MULTI_ROOT);
    MemLevel* region = build.AddLevel(stores, "Region");
    MemMember* north = build.AddMember(region, "North");
    MemMember* south = build.AddMember(region, "South");
    MemHierarchy* chain = build.AddHierarchy(build.AddDimension("Chain"), "Chain", MEM_PARENT_CHILD);
    MemMember* a = build.AddMember(chain, "A");
    MemMember* a1 = build.AddMember(chain, "A1", a);
    MemMember* a11 = build.AddMember(chain, "A11", a1);
    MemQuery query{&connection};

    //! A one-dimension list of `members`.
    BRNSmartPointer<TestTupleList> List1(const std::vector<OVRAMember*>& members) {
        std::vector<Members> tuples;
        for (OVRAMember* m : members) tuples.push_back({BRNSmartPointer<OVRAMember>(m)});
        return MakeList(&connection, 1, tuples);
    }
    //! A two-dimension list of the pairs.
    BRNSmartPointer<TestTupleList> List2(const std::vector<std::pair<OVRAMember*, OVRAMember*>>& pairs) {
        std::vector<Members> tuples;
        for (const auto& [x, y] : pairs) tuples.push_back({BRNSmartPointer<OVRAMember>(x), BRNSmartPointer<OVRAMember>(y)});
        return MakeList(&connection, 2, tuples);
    }
};

//! The name of a member; "null" for none and "invalid" for a placeholder.
inline std::string Name(OVRAMember* member) {
    if (!member) return "null";
    if (!member->IsValid()) return "invalid";
    I18NString name;
    member->GetName(name);
    return name.toUtf8();
}

//! The tuples of `list` read with a cursor, members joined by "*" and tuples by " ";
//! "none" for no list.
inline std::string Read(OVRATupleList* list) {
    if (!list) return "none";
    std::string text;
    Members tuple(list->DimensionCount());
    for (BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0); cursor->IsValid(); ++*cursor) {
        cursor->Tuple(tuple.data());
        if (!text.empty()) text += " ";
        for (size_t d = 0; d < tuple.size(); ++d) text += (d ? "*" : "") + Name(tuple[d].get());
    }
    return text;
}

//! The set positions of `flags`.
inline std::vector<uint32_t> SetBits(OVRAFlags* flags) {
    std::vector<uint32_t> bits;
    for (uint32_t i = 0; flags && i < flags->Size(); ++i)
        if (flags->Value(i)) bits.push_back(i);
    return bits;
}

}  // namespace tupletest
