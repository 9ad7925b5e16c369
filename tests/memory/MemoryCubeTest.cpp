// The cube an adapter builds, as the toolkit uses it: unique names resolved by kind,
// stored cells looked up by one member per dimension, member properties, measures, and
// the connection's catalogue of cubes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/OVRADimension.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAResult.h"
#include "memory/MemMeasure.h"
#include "memory/MemQuery.h"
#include "memory/MemoryFixture.h"

using namespace memorytest;

namespace {

//! Products on two levels, a two-month calendar and two measures, with a few stored cells.
struct Shop : Model {
    // The order of declaration matters to the tests: Units comes before Revenue and Jan before
    // Feb, and a query that leaves out the measure or the month is expected to stand at the first
    // of each. Swapping either pair changes what those lookups find.
    Shop() {
        MemDimension* product = build.AddDimension("Product");
        products = build.AddHierarchy(product, "Products", MEM_MULTI_ROOT);
        family = build.AddLevel(products, "Family");
        item = build.AddLevel(products, "Item");
        // No parent is given, so Drinks is a root of its hierarchy and its unique name is
        // [Product].[Products].[Drinks], with no all-member in the path.
        drinks = build.AddMember(family, "Drinks");
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        time = build.AddDimension("Time", MEM_TIME_DIMENSION);
        MemHierarchy* months = build.AddHierarchy(time, "Months", MEM_MULTI_ROOT);
        MemLevel* month = build.AddLevel(months, "Month", DATE_LEVEL_MONTH);
        jan = build.AddMember(month, "Jan");
        feb = build.AddMember(month, "Feb");
        units = build.AddMeasure("Units");
        // The two rollups differ on purpose, so that a test can tell which one GetRollup returns
        // for which argument.
        revenue = build.AddMeasure("Revenue", ROLLUP_SUM, ROLLUP_LAST_PERIOD, FORMAT_STRING_NAMED, "Currency");
        build.SetCell({tea, jan, units}, 4.0);
        build.SetCell({feb, coffee, revenue}, 12.5);  // any order
        // The parent's cell holds text while its child Tea holds the number 4.0 for the same month
        // and measure. Looking up Drinks must therefore give back what was stored there, not
        // something computed from its children.
        build.SetCell({drinks, jan, units}, "n/a");
    }

    //! The stored value of the cell of `members`, as the toolkit asks for it.
    BRNSmartPointer<OVRAResult> Cell(std::vector<BRNSmartPointer<OVRAMember>> members) {
        // No cube is set on the query, so it reads the connection's default cube, which here is
        // the model's one cube. The query ends with this call, while the caller goes on using the
        // returned result.
        MemQuery query(&connection);
        return query.ProviderQuery(members);
    }

    // Plain pointers filled by the constructor and never deleted here. The hierarchy and level of
    // the months are not kept, since no test needs them.
    MemHierarchy* products;
    MemLevel* family;
    MemLevel* item;
    MemMember* drinks;
    MemMember* tea;
    MemMember* coffee;
    MemDimension* time;
    MemMember* jan;
    MemMember* feb;
    MemMember* units;
    MemMember* revenue;
};

//! The number a result holds; NaN-free callers check IsMissing first.
double Number(const BRNSmartPointer<OVRAResult>& result) {
    // The result must hold a number. The text stored for Drinks is read through StringPtr instead,
    // and an empty cell is compared with NullResult.
    return result->NumericPtr()->GetValue();
}

}  // namespace

// Each name is parsed three times: with a mask admitting all the kinds, with its own kind alone,
// and with its own kind taken out. Only the last must fail, which shows that the mask decides and
// not just the spelling of the name.
TEST(MemoryCube, UniqueNamesResolveToTheirKindOnly) {
    Shop shop;
    struct Case {
        const char* uniqueName;
        ElementType type;
    };
    // A measure is listed as a member like Tea or Feb, so there is no separate kind for it in the
    // mask.
    const Case cases[] = {
        {"[Product]", DIMENSION_ELEMENT},
        {"[Product].[Products]", HIERARCHY_ELEMENT},
        {"[Product].[Products].[Item]", LEVEL_ELEMENT},
        {"[Product].[Products].[Drinks].[Tea]", MEMBER_ELEMENT},
        {"[Measures].[Measures].[Revenue]", MEMBER_ELEMENT},
        {"[Time].[Months].[Feb]", MEMBER_ELEMENT},
    };
    // The mask has one bit per element type, at the position of the type's value, as the shift by
    // c.type below shows. 30 is 2 + 4 + 8 + 16, so bits 1 to 4 are set.
    const uint32_t ANY = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uniqueName);
        BRNSmartPointer<OVRAElement> element;
        shop.cube->ParseUniqueName(element, ANY, c.uniqueName, 0, 0);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->GetType(), c.type);
        shop.cube->ParseUniqueName(element, 1u << c.type, c.uniqueName, 0, 0);
        EXPECT_TRUE(element) << "its own kind alone";
        // The pointer still holds the element found by the call before. The check that follows
        // passes only if a failed parse clears it, so callers may test the pointer without
        // resetting it themselves.
        shop.cube->ParseUniqueName(element, ANY & ~(1u << c.type), c.uniqueName, 0, 0);
        EXPECT_FALSE(element) << "every other kind";
    }
    BRNSmartPointer<OVRAElement> element;
    // Tea without its parent Drinks, tea in lower case and Product without brackets all fail: a
    // member needs its full path, case counts, and the brackets are part of the name.
    for (const char* unknown : {"[Product].[Products].[Tea]", "[Product].[Products].[Drinks].[tea]", "Product", ""}) {
        shop.cube->ParseUniqueName(element, ANY, unknown, 0, 0);
        EXPECT_FALSE(element) << unknown;
    }
}

// A closing bracket inside a name is doubled, so that it can't be taken for the end of the name.
// A]B becomes [A]]B], and the two brackets of x]]y become four.
TEST(MemoryCube, NamesWithClosingBracketsAreEscaped) {
    Model model;
    MemHierarchy* odd = model.build.AddHierarchy(model.build.AddDimension("A]B"), "H", MEM_MULTI_ROOT);
    MemMember* member = model.build.AddMember(model.build.AddLevel(odd, "L"), "x]]y");
    EXPECT_EQ(UniqueName(member), "[A]]B].[H].[x]]]]y]");
    // The way back: the escaped name must lead to the very same member object, so writing and
    // parsing have to agree on the doubling.
    EXPECT_EQ(model.cube->FindElement("[A]]B].[H].[x]]]]y]"), member);
}

TEST(MemoryCube, StoredCellsAreLookedUpByOneMemberPerDimension) {
    Shop shop;
    EXPECT_EQ(Number(shop.Cell({shop.tea, shop.jan, shop.units})), 4.0);
    EXPECT_EQ(Number(shop.Cell({shop.units, shop.tea, shop.jan})), 4.0) << "in any order";
    EXPECT_EQ(Number(shop.Cell({shop.coffee, shop.feb, shop.revenue})), 12.5);
    // Tested by its type first, because the text is reached through StringPtr, which fits only a
    // string result. ASSERT ends the test before that access if the type is wrong.
    BRNSmartPointer<OVRAResult> text = shop.Cell({shop.drinks, shop.jan, shop.units});
    ASSERT_EQ(text->GetResultType(), BRNDB_STRING);
    EXPECT_EQ(text->StringPtr()->GetText(), "n/a");

    // Nothing stored: the connection's one null result.
    EXPECT_EQ(shop.Cell({shop.coffee, shop.jan, shop.units}), shop.connection.NullResult());
    // The null member of the measure hierarchy counts as a measure that was given. It is not
    // replaced by the default measure, which would have found 4.0 for Tea in Jan.
    EXPECT_EQ(shop.Cell({shop.tea, shop.jan, shop.units->Hierarchy()->NullMember()}), shop.connection.NullResult());
}

// The lookup fills each missing dimension with its default member before it searches. Tea and Jan
// become Tea, Jan, Units, while Units and Tea become the same cell through the first month.
TEST(MemoryCube, ALeftOutDimensionStandsAtItsDefaultMember) {
    Shop shop;
    EXPECT_EQ(Number(shop.Cell({shop.tea, shop.jan})), 4.0) << "the default measure";
    EXPECT_EQ(Number(shop.Cell({shop.units, shop.tea})), 4.0) << "the first month";
    // The default measure Units is filled in here as well, and Tea has no Units in Feb. The lookup
    // does not go on to look for some other measure that has a value; the one cell stored for Feb
    // belongs to Coffee and Revenue.
    EXPECT_EQ(shop.Cell({shop.tea, shop.feb}), shop.connection.NullResult());
}

TEST(MemoryCube, EachLookupMakesANewResultAndStoringAgainReplaces) {
    Shop shop;
    BRNSmartPointer<OVRAResult> first = shop.Cell({shop.tea, shop.jan, shop.units});
    BRNSmartPointer<OVRAResult> second = shop.Cell({shop.tea, shop.jan, shop.units});
    EXPECT_NE(first.get(), second.get()) << "a caller may change its result without touching another's";
    // The same three members name the same cell, so this overwrites 4.0 rather than adding a
    // second value.
    shop.build.SetCell({shop.tea, shop.jan, shop.units}, 9.0);
    EXPECT_EQ(Number(shop.Cell({shop.tea, shop.jan, shop.units})), 9.0);
    // Read before the cell was replaced, this result keeps 4.0. A result is a snapshot of the
    // cell, not a view of it.
    EXPECT_EQ(Number(first), 4.0);
}

// Properties are declared per level and gathered by name in the dimension. Colour on Family and on
// Item makes one dimension property with two level properties; Weight on Item makes a second one.
// That gives two dimension properties from three declarations.
TEST(MemoryCube, PropertiesAnswerPerLevelThroughTheirDimensionProperty) {
    Shop shop;
    shop.build.AddProperty(shop.family, "Colour", BRNDB_STRING);
    shop.build.AddProperty(shop.item, "Colour", BRNDB_STRING);
    shop.build.AddProperty(shop.item, "Weight", BRNDB_DOUBLE);
    shop.build.SetProperty(shop.drinks, "Colour", "blue");
    shop.build.SetProperty(shop.tea, "Colour", "green");
    shop.build.SetProperty(shop.tea, "Colour", "black");  // replaces
    shop.build.SetProperty(shop.tea, "Weight", 0.25);

    BRNSmartPointer<OVRADimension> product = shop.tea->Dimension();
    OVRADimensionProperty* colour = product->GetProperty("Colour", 0);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetLevelPropertyList().size(), 2u) << "one dimension property joins both levels'";
    EXPECT_EQ(product->GetDimensionPropertyList().size(), 2u);

    // Tea and Drinks stand on different levels, yet the same dimension property answers for both,
    // taking the value from the level property that fits the member.
    EXPECT_EQ(colour->Evaluate(shop.tea)->StringPtr()->GetText(), "black");
    EXPECT_EQ(colour->Evaluate(shop.drinks)->StringPtr()->GetText(), "blue");
    // Coffee's level does have Colour, but this member was given no value. The answer is the
    // connection's null result, the same as for a level that lacks the property altogether, so a
    // caller can't tell the two cases apart by it.
    EXPECT_EQ(colour->Evaluate(shop.coffee), shop.connection.NullResult()) << "no value given";
    EXPECT_EQ(Number(product->GetProperty("Weight", 0)->Evaluate(shop.tea)), 0.25);
    EXPECT_EQ(product->GetProperty("Weight", 0)->Evaluate(shop.drinks), shop.connection.NullResult())
        << "the family level has no weight";

    std::vector<OVRAProperty*> listed;
    // With no property to narrow the list, the level gives both of its own: Colour and Weight.
    shop.item->GetPropertyList(listed, nullptr);
    EXPECT_EQ(listed.size(), 2u);
    // Emptied first, so that the check below speaks of the next call alone and not of the two
    // entries already listed.
    listed.clear();
    // The filter is the level property of Weight, which belongs to Item. Family has no
    // counterpart, so nothing is listed.
    shop.family->GetPropertyList(listed, product->GetProperty("Weight", 0)->GetLevelPropertyList()[0]);
    EXPECT_TRUE(listed.empty()) << "asked for a property the level lacks";
}

// A parent-child hierarchy has no levels to hang a property on, so it is declared on the hierarchy
// itself. Its one level property then answers at name index 0 for members of whatever depth.
TEST(MemoryCube, PropertiesOfAParentChildHierarchyGoByLevelNameZero) {
    Model model;
    MemHierarchy* staff = model.build.AddHierarchy(model.build.AddDimension("Employee"), "Staff", MEM_PARENT_CHILD);
    MemMember* ana = model.build.AddMember(staff, "Ana");
    MemMember* ben = model.build.AddMember(staff, "Ben", ana);
    model.build.AddProperty(staff, "Office", BRNDB_STRING);
    model.build.SetProperty(ben, "Office", "Lyon");

    OVRADimensionProperty* office = ben->Dimension()->GetProperty("Office", 0);
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->GetLevelPropertyList()[0]->GetLevelNameIndex(), 0u);
    EXPECT_EQ(office->Evaluate(ben)->StringPtr()->GetText(), "Lyon");
    // Ben's office is not inherited upwards, and Ana has none of her own.
    EXPECT_EQ(office->Evaluate(ana), model.connection.NullResult());
}

TEST(MemoryCube, MeasuresAreMembersOfTheMeasureDimension) {
    Shop shop;
    BRNSmartPointer<OVRADimension> measures = shop.cube->GetMeasureDimension();
    ASSERT_TRUE(measures);
    EXPECT_EQ(measures.get(), shop.units->Dimension().get());
    EXPECT_EQ(measures->IsMeasure(), 1);
    // Compared as pointers: the default measure is the member itself, not an equal copy.
    EXPECT_EQ(shop.cube->GetDefaultMeasure().get(), shop.units) << "the first measure";
    EXPECT_EQ(shop.cube->GetMeasureList().size(), 2u);
    // An ordinary member answers null here, which is how a caller tells it from a measure.
    EXPECT_EQ(shop.tea->GetMeasure(), nullptr);

    // The cast is unchecked and relies on the adapter making its measures as MemMeasure. A null
    // pointer stays null through it, so the assertion below still catches a missing measure.
    auto* revenue = static_cast<MemMeasure*>(shop.revenue->GetMeasure());
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(shop.cube->GetMeasureList()[1], revenue);
    // Argument 1 gives the first rollup passed to AddMeasure, the sum, and argument 0 gives the
    // second, the last period. Exchanging the two would go unnoticed if both were equal.
    EXPECT_EQ(revenue->GetRollup(1), ROLLUP_SUM);
    EXPECT_EQ(revenue->GetRollup(0), ROLLUP_LAST_PERIOD);
    EXPECT_EQ(revenue->GetFormatString(), "Currency");
    EXPECT_EQ(revenue->GetFormatStringType(), FORMAT_STRING_NAMED);
    I18NString name;
    revenue->GetUniqueName(name);
    EXPECT_EQ(name, "[Measures].[Measures].[Revenue]");

    // The error measure is an error member, but it lives in the same hierarchy as Units, so it can
    // stand wherever a measure is expected.
    BRNSmartPointer<OVRAMember> error = shop.cube->ErrorMeasure();
    EXPECT_EQ(error->IsErrorMember(), 1);
    EXPECT_EQ(error->Hierarchy().get(), shop.units->Hierarchy().get());
}

TEST(MemoryCube, TheConnectionListsAndFindsItsCubes) {
    MemConnection connection;
    MemCube* sales = connection.AddCube("Shop", "Main", "Sales");
    MemCube* stock = connection.AddCube("Shop", "Main", "Stock");
    MemCube* budget = connection.AddCube("Plan", "Finance", "Budget");

    std::vector<OVRACatalog*> catalogs;
    connection.GetCatalogList(catalogs);
    ASSERT_EQ(catalogs.size(), 2u);
    // Catalogs and cubes are listed in the order they were added: Shop came first, so it is entry
    // 0, and its cubes follow as Sales, then Stock. The vectors are compared with their order.
    EXPECT_EQ(catalogs[0]->GetCubeList(), (std::vector<OVRACube*>{sales, stock}));
    ASSERT_EQ(catalogs[0]->GetSchemaList().size(), 1u);
    EXPECT_EQ(catalogs[0]->GetSchemaList()[0]->GetCubeList(), (std::vector<OVRACube*>{sales, stock}));
    EXPECT_EQ(sales->GetSchema()->GetName(), "Main");
    EXPECT_EQ(sales->GetCatalog()->GetName(), "Shop");

    struct Case {
        const char *catalog, *schema, *cube;
        std::vector<OVRACube*> listed;
    };
    // The parts that are filled in must match together. Plan with Main lists nothing, because Main
    // is a schema of Shop and Plan has only Finance.
    const Case cases[] = {
        {"", "", "", {sales, stock, budget}},
        {"Shop", "", "", {sales, stock}},
        {"", "Finance", "", {budget}},
        {"", "", "Stock", {stock}},
        {"Plan", "Main", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.catalog) + "/" + c.schema + "/" + c.cube);
        std::vector<OVRACube*> cubes;
        connection.GetCubeList(cubes, c.catalog, c.schema, c.cube);
        EXPECT_EQ(cubes, c.listed);
    }
    std::vector<OVRASchema*> schemas;
    connection.GetSchemaList(schemas, "Plan");
    ASSERT_EQ(schemas.size(), 1u);
    EXPECT_EQ(schemas[0]->GetName(), "Finance");

    EXPECT_EQ(connection.FindCube("", "", "Budget"), budget);
    // Budget exists, but under Plan and Finance. A lookup with the wrong catalog and schema gives
    // null instead of falling back to the name alone.
    EXPECT_EQ(connection.FindCube("Shop", "Main", "Budget"), nullptr);
    EXPECT_EQ(connection.FindCube("Shop", "Main", ""), nullptr) << "a cube is named";
}

TEST(MemoryCube, TheBuilderMakesItsCubeTheDefaultWhileItDeclares) {
    MemConnection connection;
    MemCube* first = connection.AddCube("C", "S", "First");
    MemCube* second = connection.AddCube("C", "S", "Second");
    {
        // The inner block is what ends this builder's life. While it stands, Second is the default
        // cube; once it is gone, the default is expected to be First again.
        MemBuilder build(second);
        EXPECT_EQ(connection.GetDefaultCube(), second);
        MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension("D"), "H");
        EXPECT_EQ(hierarchy->GetIndex(), 0u) << "numbered in its own cube";
        EXPECT_EQ(second->GetHierarchyCount(), 1u);
        EXPECT_EQ(first->GetHierarchyCount(), 0u);
    }
    EXPECT_EQ(connection.GetDefaultCube(), first);

    MemBuilder build(second);
    MemQuery query(&connection);
    // The query is now the current one and names First, whereas the builder declares in Second.
    // Its cube outranks the default set by the builder, so numbering a new hierarchy would happen
    // in the wrong cube, and AddHierarchy raises an error instead.
    query.SetCube(first);
    const Raised raised = RaisedBy([&] { build.AddHierarchy(build.AddDimension("E"), "H"); });
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the operation's text begins with that name. It also shows that AddDimension, called first,
    // was not what failed.
    EXPECT_EQ(raised.operation.rfind("MemBuilder::AddHierarchy", 0), 0u)
        << "hierarchies would be numbered in the query's cube";
}

TEST(MemoryCube, MembersOrderByDimensionThenHierarchyThenHierarchyOrder) {
    Shop shop;
    // This hierarchy is added after Time and the measures, yet belongs to Product. Its member must
    // still sort with Product and behind the hierarchy declared earlier there, so age alone does
    // not settle the order.
    MemHierarchy* other = shop.build.AddHierarchy(static_cast<MemDimension*>(shop.tea->Dimension().get()), "Other");
    MemMember* lone = shop.build.AddMember(shop.build.AddLevel(other, "L"), "Lone");
    EXPECT_LT(shop.coffee->Compare(shop.jan), 0) << "Product comes before Time";
    EXPECT_GT(shop.units->Compare(shop.feb), 0);
    EXPECT_LT(shop.coffee->Compare(lone), 0) << "the first hierarchy of a dimension first";
    EXPECT_LT(shop.jan->Compare(shop.feb), 0);

    // The toolkit's kinds keep their own place beside the adapter's members.
    BRNSmartPointer<OVRAMember> null = shop.tea->Hierarchy()->NullMember();
    // Both directions are checked for their exact values, -1 and 1. If the null member and the
    // adapter's members disagreed about who comes first, a sort mixing them would have no
    // consistent order.
    EXPECT_EQ(null->Compare(shop.tea), -1);
    EXPECT_EQ(shop.tea->Compare(null), 1);

    // Seven members from four hierarchies in three dimensions, so a key that merely numbers
    // members within one hierarchy would collide.
    std::vector<uint32_t> keys;
    for (MemMember* member : {shop.drinks, shop.tea, shop.coffee, shop.jan, shop.feb, shop.units, lone})
        keys.push_back(member->GetHashIndex());
    std::sort(keys.begin(), keys.end());
    // Sorting has brought equal keys next to each other; finding no equal neighbours means there
    // are no duplicates at all.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "hash keys are distinct";
}

TEST(MemoryCube, AQueryReadsTheCellsOfItsOwnCubeElseOfTheDefaultCube) {
    MemConnection connection;
    // Entry 0 holds the members of First and entry 1 those of Second. Both cubes use the same
    // names, but their members are distinct objects, so each query must be given those of the cube
    // it reads.
    std::vector<BRNSmartPointer<OVRAMember>> cells[2];
    for (const char* name : {"First", "Second"}) {
        MemCube* cube = connection.AddCube("C", "S", name);
        MemBuilder build(cube);
        MemMember* member = build.AddMember(build.AddLevel(build.AddHierarchy(build.AddDimension("D"), "H"), "L"), "m");
        MemMember* units = build.AddMeasure("Units");
        // The name is turned into a std::string because comparing two character pointers would
        // compare addresses, not text. First stores 1.0 and Second 2.0, so the number read tells
        // which cube answered.
        build.SetCell({member, units}, name == std::string("First") ? 1.0 : 2.0);
        cells[name == std::string("First") ? 0 : 1] = {member, units};
    }
    MemQuery second(&connection);
    second.SetCube(connection.FindCube("C", "S", "Second"));
    // Made after the other query on purpose: the other one is then no longer current, and must
    // still read its own cube.
    MemQuery plain(&connection);  // current now, without a cube of its own
    EXPECT_EQ(Number(second.ProviderQuery(cells[1])), 2.0) << "not the current query's cube";
    EXPECT_EQ(Number(plain.ProviderQuery(cells[0])), 1.0) << "the default cube";
}
