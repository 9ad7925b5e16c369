// Levels, the null level and depths: ordinal and depth results made once, the members of a
// level or a depth in hierarchy order up to a limit, and their dumps.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/OVRAResult.h"
#include "support/CubeModelDoubles.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! The number a numeric result holds.
int Number(const BRNSmartPointer<OVRAResult>& result) {
    // Both start at -1, so a GetValue that sets nothing cannot pass for the number 0. A scale of 0
    // means the value has no decimal places.
    int value = -1, scale = -1;
    result->NumericPtr()->GetValue(value, scale);
    EXPECT_EQ(scale, 0);
    return value;
}

//! Two regions with their cities, as levels and as a parent-child hierarchy of one dimension.
struct Regions : CubeModel {
    // The order in which members are added is the order the tests expect back. North has two
    // cities and South one, so a list of cities has to cross from one root to the next.
    Regions() {
        shop = AddDimension("Shop");
        region = AddHierarchy(shop, "Region");
        country = AddLevel(region, "Country");
        city = AddLevel(region, "City");
        north = AddRoot(region, "North", country);
        oslo = north->AddChild<TreeMember>("Oslo", city);
        bergen = north->AddChild<TreeMember>("Bergen", city);
        south = AddRoot(region, "South", country);
        rome = south->AddChild<TreeMember>("Rome", city);

        // The last argument makes this a parent-child hierarchy, so its members are added without
        // a level.
        staff = AddHierarchy(shop, "Staff", 1);
        boss = AddRoot(staff, "Boss");
        clerk = boss->AddChild<TreeMember>("Clerk");
        owner = AddRoot(staff, "Owner");
        deputy = owner->AddChild<TreeMember>("Deputy");
    }
    BRNSmartPointer<DimensionDouble> shop;
    BRNSmartPointer<HierarchyDouble> region, staff;
    BRNSmartPointer<LevelDouble> country, city;
    BRNSmartPointer<TreeMember> north, oslo, bergen, south, rome, boss, clerk, owner, deputy;
};

}  // namespace

TEST(Level, OrdinalResultIsMadeOnce) {
    Regions model;
    BRNSmartPointer<OVRAResult> top = model.country->OrdinalResult();
    EXPECT_EQ(Number(top), 0);
    EXPECT_EQ(model.country->OrdinalResult(), top);
    EXPECT_EQ(Number(model.city->OrdinalResult()), 1);
}

// The cities are gathered root by root: Oslo and Bergen below North, then Rome below South. A
// limit of 2 ends the list before Rome.
TEST(Level, MemberSetListsTheLevelInHierarchyOrderUpToTheLimit) {
    Regions model;
    Members cities;
    model.city->MemberSet(cities, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(cities, (Members{model.oslo, model.bergen, model.rome}));
    Members two;
    model.city->MemberSet(two, 2);
    EXPECT_EQ(two, (Members{model.oslo, model.bergen}));
    Members countries;
    model.country->MemberSet(countries, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(countries, (Members{model.north, model.south}));
    Members none;
    // The null level answers ordinal 0, just like Country. Picking members by ordinal alone would
    // list North and South here.
    model.region->NullLevel()->MemberSet(none, MEMBER_LIST_NO_LIMIT);
    EXPECT_TRUE(none.empty()) << "no member lies on the null level";
}

TEST(Level, BelongsToItsHierarchyAndDimension) {
    Regions model;
    EXPECT_EQ(model.city->Hierarchy(), model.region);
    EXPECT_EQ(model.city->Dimension(), model.shop);
    EXPECT_EQ(model.city->GetName(), I18NString("City"));
    EXPECT_EQ(model.city->IsEqual(model.city), 1);
    EXPECT_EQ(model.city->IsEqual(model.country), 0);
    EXPECT_EQ(model.city->LevelPtr(), model.city.get());
}

TEST(Level, NullLevelIsNoLevelOfTheHierarchy) {
    Regions model;
    BRNSmartPointer<OVRALevel> null = model.region->NullLevel();
    EXPECT_EQ(null->IsValid(), 0);
    EXPECT_EQ(null->Ordinal(), 0u);
    EXPECT_TRUE(null->GetName().empty());
    // Filled with other characters, so that a Dump that forgot the closing zero would not compare
    // equal to "NULL".
    char buffer[8] = "xxxxxxx";
    EXPECT_STREQ(null->Dump(buffer), "NULL");
    I18NString name = "unchanged";
    // The call answers 0 and leaves the string as it was. A caller has to look at the result,
    // since old text is not cleared.
    EXPECT_EQ(null->GetUniqueName(name), 0);
    EXPECT_EQ(name, I18NString("unchanged"));
}

TEST(Depth, DepthsListTheMembersThatManyStepsBelowEachRoot) {
    Regions model;
    BRNSmartPointer<OVRADepth> first = model.staff->GetDepth(1);
    BRNSmartPointer<OVRADepth> second = model.staff->GetDepth(1);
    Members a, b;
    first->MemberSet(a, MEMBER_LIST_NO_LIMIT);
    second->MemberSet(b, MEMBER_LIST_NO_LIMIT);
    // Depth 1 is one step below each root: Clerk under Boss, then Deputy under Owner. Depth 0
    // stands for the roots themselves.
    EXPECT_EQ(a, (Members{model.clerk, model.deputy}));
    EXPECT_EQ(b, a);
    Members roots;
    model.staff->GetDepth(0)->MemberSet(roots, 1);
    EXPECT_EQ(roots, Members{model.boss}) << "stops at the limit";

    // Two depths with the same number are separate objects, and each keeps the result it made, so
    // results may be compared by value but not by pointer across depths.
    EXPECT_NE(first->DepthResult(), second->DepthResult()) << "each depth has its own result";
    EXPECT_EQ(first->DepthResult(), first->DepthResult());
    EXPECT_EQ(Number(first->DepthResult()), 1);
    EXPECT_EQ(first->Hierarchy(), model.staff);
    EXPECT_EQ(first->HierarchyPtr(), model.staff.get());
}

TEST(Depth, DumpShowsDimensionAndHierarchyIndexAndDepth) {
    CubeModel model;
    auto shop = model.AddDimension("Shop");
    model.AddHierarchy(shop, "Region");
    model.AddHierarchy(shop, "Format");
    auto staff = model.AddHierarchy(shop, "Staff", 1);
    char buffer[40];
    // The text reads dimension index, hierarchy index, depth. Shop is the first dimension, so 0;
    // Staff is its third hierarchy, so 2; the last 2 is the depth asked for.
    EXPECT_STREQ(staff->GetDepth(2)->Dump(buffer), "D[0.2 2]");

    OVRADepth loose(nullptr, 5);
    EXPECT_STREQ(loose.Dump(buffer), "D[0.0 5]") << "without a hierarchy both indexes are 0";
}
