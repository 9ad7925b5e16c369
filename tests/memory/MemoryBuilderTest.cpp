// Declarations the builder rejects: each raises the internal error naming what was wrong
// and leaves the cube as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/OVRADimension.h"
#include "foundation/OVRAResult.h"
#include "memory/MemQuery.h"
#include "memory/MemoryFixture.h"

using namespace memorytest;

namespace {

//! A product hierarchy (All, Family, Item), a parent-child staff hierarchy, one measure,
//! one stored cell, and a second cube to take foreign members from.
struct Declared : Model {
    // The order matters: levels go in from the top down, and a member follows its parent, because
    // AddMember takes the parent as a pointer and checks its level. A member declared without a
    // parent is a root.
    Declared() {
        product = build.AddDimension("Product");
        products = build.AddHierarchy(product, "Products");
        all = build.AddLevel(products, "(All)");
        family = build.AddLevel(products, "Family");
        item = build.AddLevel(products, "Item");
        top = build.AddMember(all, "All");
        drinks = build.AddMember(family, "Drinks", top);
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        // Only the Item level gets this property, and as a number. That is what lets the cases
        // below refuse a weight for Drinks, which is a Family member, and the text "heavy" for
        // Tea.
        build.AddProperty(item, "Weight", BRNDB_DOUBLE);
        build.SetProperty(tea, "Weight", 0.25);
        // Members of a parent-child hierarchy are added to the hierarchy itself, since it refuses
        // declared levels.
        staff = build.AddHierarchy(build.AddDimension("Employee"), "Staff", MEM_PARENT_CHILD);
        ana = build.AddMember(staff, "Ana");
        // This hierarchy stays without levels, so a calendar of two years is refused for its two
        // roots and not for levels already there.
        single = build.AddHierarchy(product, "Single");
        units = build.AddMeasure("Units");
        // A cell needs exactly one member of each dimension, here product, employee and measure.
        build.SetCell({tea, ana, units}, 7.0);

        // The second cube gets a dimension but no measure, because two cases try to add its first
        // one.
        second = connection.AddCube("Catalog", "Schema", "Other");
        MemBuilder other(second);
        foreignDimension = other.AddDimension("Elsewhere");
        foreign = other.AddMember(other.AddLevel(other.AddHierarchy(foreignDimension, "Places"), "Place"), "Far");
    }

    //! What a rejected declaration must leave unchanged, as text.
    std::string Snapshot() {
        std::string text;
        // Each dimension adds its name, cardinality, number of hierarchies and number of
        // properties, so a member, hierarchy or property left behind by a refused call changes a
        // count.
        for (const auto& dimension : cube->GetDimensionList()) {
            text += dimension->GetName().toUtf8() + ":" + std::to_string(dimension->GetCardinality()) + ":" +
                    std::to_string(dimension->GetHierarchyList().size()) + ":" +
                    std::to_string(dimension->GetDimensionPropertyList().size()) + " ";
        }
        // The second cube is counted too, since some cases declare into it: a refused first
        // measure must leave neither a measure nor a dimension there.
        text += "levels " + std::to_string(products->GetLevelList().size()) + " measures " +
                std::to_string(cube->GetMeasureList().size()) + " second cube " +
                std::to_string(second->GetDimensionList().size()) + ":" +
                std::to_string(second->GetMeasureList().size()) + " cubes ";
        // The number of cubes on the connection shows whether a refused AddCube still registered
        // its cube.
        std::vector<OVRACube*> cubes;
        connection.GetCubeList(cubes, "", "", "");
        text += std::to_string(cubes.size());
        // Counts cannot tell whether stored data survived, so the cell set in the constructor is
        // read back by the same three members.
        MemQuery query(&connection);
        std::vector<BRNSmartPointer<OVRAMember>> cell{tea, ana, units};
        BRNSmartPointer<OVRAResult> value = query.ProviderQuery(cell);
        text += " cell " + std::to_string(value->NumericPtr()->GetValue());
        return text;
    }

    // Plain pointers to what the builder returned; this struct never deletes them.
    MemDimension* product;
    MemHierarchy* products;
    MemLevel* all;
    MemLevel* family;
    MemLevel* item;
    MemMember* top;
    MemMember* drinks;
    MemMember* tea;
    MemMember* coffee;
    MemHierarchy* staff;
    MemMember* ana;
    MemHierarchy* single;
    MemMember* units;
    MemCube* second;  //!< a cube with no measure yet
    MemDimension* foreignDimension;
    MemMember* foreign;
};

}  // namespace

TEST(MemoryBuilder, RejectedDeclarationsChangeNothing) {
    struct Case {
        const char* what;
        // This names the operation that raises the error, which need not be the one the case
        // calls: AddMeasure for a cube that already has a measure fails in MemBuilder::AddMember,
        // while a cube's first measure fails in AddMeasure itself.
        const char* operation;  //!< how the raised operation name starts
        std::function<void(Declared&)> declare;
    };
    // Each case is a near miss of a valid declaration. Drinks cannot be a parent on the Family
    // level because it stands on that level itself, and an Item directly under All skips Family,
    // which a regular hierarchy does not allow. The cast on the null level picks the overload, as
    // AddMember also takes a hierarchy pointer and a bare nullptr would be ambiguous.
    const Case cases[] = {
        {"a parent of another hierarchy", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMember(m.item, "X", m.ana); }},
        {"a parent not above the level", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMember(m.family, "X", m.drinks); }},
        {"a regular hierarchy skipping a level", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMember(m.item, "X", m.top); }},
        {"a regular hierarchy's root below the top", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMember(m.family, "X"); }},
        {"a second root of a single-root hierarchy", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMember(m.all, "Everything"); }},
        {"a sibling of the same name", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMember(m.item, "Tea", m.drinks); }},
        {"a level-based member added to its hierarchy", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMember(m.products, "X"); }},
        {"a member of no level", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMember(static_cast<MemLevel*>(nullptr), "X"); }},
        {"a level of a parent-child hierarchy", "MemBuilder::AddLevel",
         [](Declared& m) { m.build.AddLevel(m.staff, "Rank"); }},
        {"a level named like a root member", "MemBuilder::AddLevel",
         [](Declared& m) { m.build.AddLevel(m.products, "All"); }},
        {"a second dimension of a name", "MemBuilder::AddDimension",
         [](Declared& m) { m.build.AddDimension("Product"); }},
        {"a second hierarchy of a name", "MemBuilder::AddHierarchy",
         [](Declared& m) { m.build.AddHierarchy(m.product, "Products"); }},
        {"a hierarchy of another cube's dimension", "MemBuilder::AddHierarchy",
         [](Declared& m) { m.build.AddHierarchy(m.foreignDimension, "Mine"); }},
        {"a ragged parent-child hierarchy", "MemBuilder::AddHierarchy",
         [](Declared& m) { m.build.AddHierarchy(m.product, "Both", MEM_PARENT_CHILD | MEM_RAGGED); }},
        {"a property declared twice on a level", "MemBuilder::AddProperty",
         [](Declared& m) { m.build.AddProperty(m.item, "Weight", BRNDB_DOUBLE); }},
        {"a property of a type values cannot have", "MemBuilder::AddProperty",
         [](Declared& m) { m.build.AddProperty(m.item, "Launch", BRNDB_DATE); }},
        {"a level-based hierarchy's property without a level", "MemBuilder::AddProperty",
         [](Declared& m) { m.build.AddProperty(m.products, "Colour", BRNDB_STRING); }},
        {"a value of a property the level lacks", "MemBuilder::SetProperty",
         [](Declared& m) { m.build.SetProperty(m.drinks, "Weight", 1.0); }},
        {"a text for a number property", "MemBuilder::SetProperty",
         [](Declared& m) { m.build.SetProperty(m.tea, "Weight", "heavy"); }},
        {"a cell missing a dimension", "MemBuilder::SetCell",
         [](Declared& m) { m.build.SetCell({m.tea, m.units}, 1.0); }},
        {"a cell with two members of one dimension", "MemBuilder::SetCell",
         [](Declared& m) { m.build.SetCell({m.tea, m.coffee, m.units}, 1.0); }},
        {"a cell with a member of another cube", "MemBuilder::SetCell",
         [](Declared& m) { m.build.SetCell({m.foreign, m.ana, m.units}, 1.0); }},
        {"a calendar in a hierarchy with levels", "MemBuilder::AddCalendar",
         [](Declared& m) { m.build.AddCalendar(m.products, 2020, 1); }},
        {"a calendar of years beside each other in a single-root hierarchy", "MemBuilder::AddCalendar",
         [](Declared& m) { m.build.AddCalendar(m.single, 2020, 2); }},
        {"a measure named like its level", "MemBuilder::AddMember",
         [](Declared& m) { m.build.AddMeasure("Measures"); }},
        {"a first measure named like its level", "MemBuilder::AddMeasure",
         [](Declared& m) { MemBuilder(m.second).AddMeasure("Measures"); }},
        {"a first measure while a query of another cube is current", "MemBuilder::AddMeasure",
         [](Declared& m) {
             // The query lives only until the exception leaves the lambda, so it is current during
             // AddMeasure but gone when the second snapshot is taken.
             MemQuery query(&m.connection);
             query.SetCube(m.cube);
             MemBuilder(m.second).AddMeasure("Units");
         }},
        {"a second cube of a name in one schema", "MemConnection::AddCube",
         [](Declared& m) { m.connection.AddCube("Catalog", "Schema", "Sales"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case keeps one case's leftovers out of the next.
        Declared model;
        const std::string before = model.Snapshot();
        const Raised raised = RaisedBy([&] { c.declare(model); });
        EXPECT_EQ(raised.code, OVRAMsg::INTERNAL_ERROR_CODE);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; anything else gives npos.
        EXPECT_EQ(raised.operation.rfind(c.operation, 0), 0u) << raised.operation;
        EXPECT_EQ(model.Snapshot(), before);
    }
}

// A cube is identified by catalog, schema and name together, so changing either of the first two
// makes room for another "Sales".
TEST(MemoryBuilder, SameCubeNamesInOtherSchemasAreOtherCubes) {
    MemConnection connection;
    MemCube* sales = connection.AddCube("Catalog", "Schema", "Sales");
    MemCube* archived = connection.AddCube("Catalog", "Archive", "Sales");
    MemCube* elsewhere = connection.AddCube("Other", "Schema", "Sales");
    EXPECT_NE(sales, archived);
    EXPECT_EQ(connection.FindCube("Catalog", "Archive", "Sales"), archived);
    EXPECT_EQ(connection.FindCube("Other", "Schema", "Sales"), elsewhere);
    // Catalog "Other" and schema "Archive" both exist, but never together; a lookup that matched
    // the parts separately would wrongly find a cube.
    EXPECT_EQ(connection.FindCube("Other", "Archive", "Sales"), nullptr);
    // Adding further cubes does not move the default away from the first.
    EXPECT_EQ(connection.GetDefaultCube(), sales) << "the first cube";
}
