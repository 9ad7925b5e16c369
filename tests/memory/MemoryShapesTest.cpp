// The builder builds each shape of hierarchy, and the adapter answers the toolkit's
// questions about it: the members in hierarchy order, each member's parent, depth, level
// and unique name, the roots, and the levels with their members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRADimension.h"
#include "foundation/OVRAString.h"
#include "memory/MemoryFixture.h"

using namespace memorytest;

namespace {

//! What one member of a hierarchy answers.
struct Row {
    // The children are not given separately: ExpectHierarchy finds them by comparing this name
    // with the parents of the other rows, so both must be spelled alike.
    const char* uniqueName;
    const char* parent;  //!< the parent's unique name; empty for a root
    // Counts the parents above the member, not the levels. In a ragged hierarchy the two differ:
    // Vatican City has depth 1 on level 2.
    unsigned depth;
    int level;  //!< the level's ordinal; -1 in a parent-child hierarchy
};

//! Checks that the hierarchy lists exactly `rows` in hierarchy order, each member
//! answering its row and listing as children the rows that name it as parent, and that
//! Compare orders the adapter's members the same way (fillers sort before every member of
//! their dimension).
void ExpectHierarchy(MemHierarchy* hierarchy, const std::vector<Row>& rows) {
    std::vector<BRNSmartPointer<OVRAMember>> members;
    hierarchy->MemberSet(members, MEMBER_LIST_NO_LIMIT);
    std::vector<std::string> expected;
    for (const Row& row : rows) expected.push_back(row.uniqueName);
    // An assertion, because the loop below indexes the members by row and needs both lists to be
    // equally long. It leaves only this function; the calling test goes on.
    ASSERT_EQ(UniqueNames(members), expected);

    OVRAMember* previous = nullptr;  //!< the adapter's member listed last
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.uniqueName);
        OVRAMember* member = members[i].get();
        BRNSmartPointer<OVRAMember> parent = member->Parent();
        // The parent of a root is an object that is not valid, not a null pointer, so IsValid is
        // asked before its name. The empty text then matches the root's row.
        EXPECT_EQ(parent->IsValid() ? UniqueName(parent.get()) : std::string(), row.parent);
        // Looks at the first character of the parent's name: none means a root. The count covers
        // the direct parent alone, so Tea at depth 2 still answers 1.
        EXPECT_EQ(member->GetParentCount(), *row.parent ? 1u : 0u);
        EXPECT_EQ(member->GetDepth(), row.depth);
        if (row.level >= 0) {
            // The level and the summary level both follow the declared level, even where levels
            // are skipped.
            EXPECT_EQ(member->Level()->Ordinal(), static_cast<unsigned>(row.level));
            EXPECT_EQ(member->GetSummaryLevel(), static_cast<unsigned>(row.level));
        } else {
            // Without levels, the level asked for is again an object that is not valid, and the
            // summary level falls back to the depth.
            EXPECT_EQ(member->GetLevel()->IsValid(), 0);
            EXPECT_EQ(member->GetSummaryLevel(), row.depth);
        }
        if (parent->IsValid()) {
            // The second argument says whether a member counts as its own ancestor, as the two
            // checks of the member against itself below show. With 0, the parent must be a true
            // ancestor.
            EXPECT_EQ(parent->IsAncestorOrSelf(member, 0), 1);
        }
        // The rows are scanned in hierarchy order, so the children come out in the order in which
        // the hierarchy must list them.
        std::vector<std::string> children;
        for (const Row& other : rows)
            if (row.uniqueName == std::string(other.parent)) children.push_back(other.uniqueName);
        std::vector<BRNSmartPointer<OVRAMember>> listed;
        // A distance of 1 keeps the answer to the direct children; grandchildren would make the
        // comparison fail.
        member->DescendantSet(listed, DESCENDANTS_SELF, 1, MEMBER_LIST_NO_LIMIT);
        EXPECT_EQ(UniqueNames(listed), children);
        EXPECT_EQ(member->HasChildren(), children.empty() ? 0 : 1);
        EXPECT_EQ(member->IsAncestorOrSelf(member, 1), 1);
        EXPECT_EQ(member->IsAncestorOrSelf(member, 0), 0);
        EXPECT_EQ(member->Compare(members[i]), 0);
        // Fillers sort before the other members but may be listed after some of them, as below
        // Europe in the ragged test. They are left out of the order check, and previous stays at
        // the last real member: Atlantis is compared with Vatican City.
        if (member->IsFillerMember()) continue;
        if (previous) {
            // Checked both ways round, since a comparison that is right in one direction could
            // still be inconsistent. Neighbours are enough to notice a step out of order.
            EXPECT_LT(previous->Compare(member), 0);
            EXPECT_GT(member->Compare(previous), 0);
        }
        previous = member;
    }
}

//! The unique names of the members of `level`, in hierarchy order.
std::vector<std::string> LevelMembers(OVRALevel* level) {
    std::vector<BRNSmartPointer<OVRAMember>> members;
    level->MemberSet(members, MEMBER_LIST_NO_LIMIT);
    return UniqueNames(members);
}

}  // namespace

// Items are added across the families out of order, while the listing goes depth first: each
// family is followed by its own items before the next family begins.
TEST(MemoryShapes, RegularHierarchy) {
    Model model;
    MemDimension* product = model.build.AddDimension("Product");
    MemHierarchy* products = model.build.AddHierarchy(product, "Products");
    MemLevel* all = model.build.AddLevel(products, "(All)");
    MemLevel* family = model.build.AddLevel(products, "Family");
    MemLevel* item = model.build.AddLevel(products, "Item");
    MemMember* top = model.build.AddMember(all, "All");
    MemMember* drinks = model.build.AddMember(family, "Drinks", top);
    MemMember* food = model.build.AddMember(family, "Food", top);
    model.build.AddMember(item, "Tea", drinks);
    model.build.AddMember(item, "Bread", food);
    model.build.AddMember(item, "Coffee", drinks);  // added last, listed under its parent

    const char* const ALL = "[Product].[Products].[All]";
    const char* const DRINKS = "[Product].[Products].[All].[Drinks]";
    const char* const FOOD = "[Product].[Products].[All].[Food]";
    ExpectHierarchy(products, {
                                  {ALL, "", 0, 0},
                                  {DRINKS, ALL, 1, 1},
                                  {"[Product].[Products].[All].[Drinks].[Tea]", DRINKS, 2, 2},
                                  {"[Product].[Products].[All].[Drinks].[Coffee]", DRINKS, 2, 2},
                                  {FOOD, ALL, 1, 1},
                                  {"[Product].[Products].[All].[Food].[Bread]", FOOD, 2, 2},
                              });
    // A level lists its members in hierarchy order as well, so Coffee precedes Bread although it
    // was added later.
    EXPECT_EQ(LevelMembers(item), (std::vector<std::string>{"[Product].[Products].[All].[Drinks].[Tea]",
                                                             "[Product].[Products].[All].[Drinks].[Coffee]",
                                                             "[Product].[Products].[All].[Food].[Bread]"}));
    EXPECT_EQ(products->IsBalanced(), 1);
    // The three flags are added up, so a single comparison with 0 covers them together.
    EXPECT_EQ(products->IsRagged() + products->IsMultiRoot() + products->IsParentChild(), 0);
    EXPECT_EQ(products->RequiresSurrogateRoots(), 0);
    // One all-member, two families and three items make 6 for the hierarchy. The dimension has no
    // other hierarchy, so its count is the same.
    EXPECT_EQ(item->GetCardinality(), 3u);
    EXPECT_EQ(products->GetCardinality(), 6u);
    EXPECT_EQ(product->GetCardinality(), 6u);
    EXPECT_EQ(product->GetLowestLevel().get(), item);
    EXPECT_EQ(product->DefaultHierarchy().get(), products);
    EXPECT_EQ(product->DefaultMember().get(), top) << "the first root";
    I18NString unique;
    EXPECT_EQ(item->GetUniqueName(unique), 1);
    EXPECT_EQ(unique, "[Product].[Products].[Item]");
    EXPECT_EQ(products->FindLevel("Family").get(), family);
    EXPECT_EQ(top->HasChildren(), 1);
    // Also shows that a leaf is found by its full path, all-member included, because here All is
    // an ordinary root whose name is part of the path.
    EXPECT_EQ(model.cube->FindMember("[Product].[Products].[All].[Drinks].[Tea]")->HasChildren(), 0);
}

TEST(MemoryShapes, RaggedHierarchySkipsLevelsAndHangsOrphansUnderFillers) {
    Model model;
    MemHierarchy* places = model.build.AddHierarchy(model.build.AddDimension("Geography"), "Places",
                                                    MEM_RAGGED | MEM_MULTI_ROOT);
    MemLevel* continent = model.build.AddLevel(places, "Continent");
    MemLevel* country = model.build.AddLevel(places, "Country");
    MemLevel* city = model.build.AddLevel(places, "City");
    MemMember* europe = model.build.AddMember(continent, "Europe");
    // The inner call runs first and returns France, which then becomes the parent of Paris.
    model.build.AddMember(city, "Paris", model.build.AddMember(country, "France", europe));
    model.build.AddMember(city, "Vatican City", europe);  // no country between
    MemMember* atlantis = model.build.AddMember(city, "Atlantis");  // a city without a parent

    EXPECT_EQ(places->RequiresSurrogateRoots(), 1);
    // A filler is named by the ordinal of the level it fills, directly below the hierarchy. The
    // filler of level 1 does not carry its parent, filler 0, in its name.
    const char* const FILLER_0 = "[Geography].[Places].[@FILLER_MEMBER].[0]";
    const char* const FILLER_1 = "[Geography].[Places].[@FILLER_MEMBER].[1]";
    // The orphan's parent is known, and lists it, before the root list was ever asked for.
    BRNSmartPointer<OVRAMember> filler = atlantis->Parent();
    EXPECT_EQ(UniqueName(filler.get()), FILLER_1);
    std::vector<BRNSmartPointer<OVRAMember>> children;
    // Asked right after the build and before any listing of the hierarchy. The filler has to know
    // its child by then, whatever order callers put their questions in.
    filler->DescendantSet(children, DESCENDANTS_SELF, 1, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(UniqueNames(children), std::vector<std::string>{"[Geography].[Places].[Atlantis]"});
    // Two ways to skip a level: Vatican City hangs straight under Europe and gets depth 1 on level
    // 2, whereas Atlantis gets a filler for each level above it and so has depth 2. Its unique
    // name leaves the fillers out.
    ExpectHierarchy(places, {
                                {"[Geography].[Places].[Europe]", "", 0, 0},
                                {"[Geography].[Places].[Europe].[France]", "[Geography].[Places].[Europe]", 1, 1},
                                {"[Geography].[Places].[Europe].[France].[Paris]",
                                 "[Geography].[Places].[Europe].[France]", 2, 2},
                                {"[Geography].[Places].[Europe].[Vatican City]", "[Geography].[Places].[Europe]", 1, 2},
                                {FILLER_0, "", 0, 0},
                                {FILLER_1, FILLER_0, 1, 1},
                                {"[Geography].[Places].[Atlantis]", FILLER_1, 2, 2},
                            });
    // The root list holds filler 0 in place of Atlantis, which is no root once it has been given a
    // parent.
    EXPECT_EQ(UniqueNames(places->GetRootMemberList()),
              (std::vector<std::string>{"[Geography].[Places].[Europe]", FILLER_0}));
    // The level gives its own members only: the fillers stand on levels 0 and 1 and do not show up
    // among the cities.
    EXPECT_EQ(LevelMembers(city), (std::vector<std::string>{"[Geography].[Places].[Europe].[France].[Paris]",
                                                             "[Geography].[Places].[Europe].[Vatican City]",
                                                             "[Geography].[Places].[Atlantis]"}));
    EXPECT_EQ(places->IsRagged(), 1);
    EXPECT_EQ(places->IsBalanced(), 0);
}

// Two roots with no all-member above them. Both regions are added before their stores, but each
// store must be listed directly after its region.
TEST(MemoryShapes, MultiRootHierarchy) {
    Model model;
    MemHierarchy* regions = model.build.AddHierarchy(model.build.AddDimension("Market"), "Regions", MEM_MULTI_ROOT);
    MemLevel* region = model.build.AddLevel(regions, "Region");
    MemLevel* store = model.build.AddLevel(regions, "Store");
    MemMember* north = model.build.AddMember(region, "North");
    MemMember* south = model.build.AddMember(region, "South");
    model.build.AddMember(store, "Oslo", north);
    model.build.AddMember(store, "Rome", south);

    ExpectHierarchy(regions, {
                                 {"[Market].[Regions].[North]", "", 0, 0},
                                 {"[Market].[Regions].[North].[Oslo]", "[Market].[Regions].[North]", 1, 1},
                                 {"[Market].[Regions].[South]", "", 0, 0},
                                 {"[Market].[Regions].[South].[Rome]", "[Market].[Regions].[South]", 1, 1},
                             });
    EXPECT_EQ(UniqueNames(regions->GetRootMemberList()),
              (std::vector<std::string>{"[Market].[Regions].[North]", "[Market].[Regions].[South]"}));
    EXPECT_EQ(regions->IsMultiRoot(), 1);
    // With several roots, the default member is the first one added.
    EXPECT_EQ(regions->DefaultMember().get(), north);
}

TEST(MemoryShapes, ParentChildHierarchyHasDepthsInsteadOfLevels) {
    Model model;
    MemHierarchy* staff = model.build.AddHierarchy(model.build.AddDimension("Employee"), "Staff", MEM_PARENT_CHILD);
    // The null parent makes Ana a root. She is also the one member here with a caption of her own,
    // which the checks at the end rely on.
    MemMember* ana = model.build.AddMember(staff, "Ana", nullptr, "Ana, the boss");
    MemMember* ben = model.build.AddMember(staff, "Ben", ana);
    model.build.AddMember(staff, "Cy", ana);
    // Dee is added after Cy but is listed before him, because she stands under Ben and the listing
    // finishes Ben's branch first.
    model.build.AddMember(staff, "Dee", ben);

    ExpectHierarchy(staff, {
                               {"[Employee].[Staff].[Ana]", "", 0, -1},
                               {"[Employee].[Staff].[Ana].[Ben]", "[Employee].[Staff].[Ana]", 1, -1},
                               {"[Employee].[Staff].[Ana].[Ben].[Dee]", "[Employee].[Staff].[Ana].[Ben]", 2, -1},
                               {"[Employee].[Staff].[Ana].[Cy]", "[Employee].[Staff].[Ana]", 1, -1},
                           });
    EXPECT_EQ(staff->IsParentChild(), 1);
    EXPECT_TRUE(staff->GetLevelList().empty());
    // Where a regular hierarchy would answer with a level, this one answers with a depth.
    EXPECT_EQ(staff->Levels(2)->GetType(), DEPTH_ELEMENT);
    std::vector<BRNSmartPointer<OVRAMember>> second;
    // Depth 1 gathers the members with one parent above them: Ben and Cy, but neither Ana at depth
    // 0 nor Dee at depth 2.
    staff->GetDepth(1)->MemberSet(second, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(UniqueNames(second),
              (std::vector<std::string>{"[Employee].[Staff].[Ana].[Ben]", "[Employee].[Staff].[Ana].[Cy]"}));
    EXPECT_EQ(ana->Level()->IsValid(), 0) << "a member of a parent-child hierarchy has no level";

    OVRAString caption(&model.connection);
    EXPECT_EQ(ana->GetCaption(caption), 1);
    EXPECT_EQ(caption.str(), "Ana, the boss");
    EXPECT_EQ(ben->GetCaption(caption), 1);
    EXPECT_EQ(caption.str(), "Ben") << "the name when no caption was given";
    // Returns 0, in contrast to the 1 of a caption that was found: there is no level whose label
    // could be given.
    EXPECT_EQ(ben->GetLevelLabel(caption), 0);
}

TEST(MemoryShapes, TimeDimensionOfYearsQuartersAndMonths) {
    Model model;
    MemDimension* time = model.build.AddDimension("Time", MEM_TIME_DIMENSION);
    MemHierarchy* calendar = model.build.AddHierarchy(time, "Calendar", MEM_MULTI_ROOT);
    // Starts at 2023 and covers two years, so the last month is December 2024. The builder
    // declares the three levels itself.
    model.build.AddCalendar(calendar, 2023, 2);

    EXPECT_EQ(time->IsTime(), 1);
    EXPECT_EQ(model.cube->GetTimeDimension().get(), time);
    const struct {
        dateLevel_e kind;
        const char* name;
        unsigned members;
    } levels[] = {{DATE_LEVEL_YEAR, "Year", 2}, {DATE_LEVEL_QUARTER, "Quarter", 8}, {DATE_LEVEL_MONTH, "Month", 24}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        // The level is found by its date kind, not by its name or position, so the name is checked
        // separately.
        BRNSmartPointer<OVRALevel> found = calendar->DateLevel(level.kind);
        EXPECT_EQ(found->GetName(), level.name);
        EXPECT_EQ(found->GetCardinality(), level.members);
        // Compares the stated count with the members actually listed, so the two can't drift
        // apart.
        EXPECT_EQ(LevelMembers(found.get()).size(), level.members);
    }
    // 2 years, 8 quarters and 24 months add up to 34.
    EXPECT_EQ(calendar->GetCardinality(), 34u);

    MemMember* march = model.cube->FindMember("[Time].[Calendar].[2024].[Q1].[Mar]");
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(UniqueName(march->Parent().get()), "[Time].[Calendar].[2024].[Q1]");
    EXPECT_EQ(march->GetDepth(), 2u);
    // A level's name has the same form as that of a member directly below the hierarchy, so the
    // lookup has to tell them apart by kind.
    EXPECT_EQ(model.cube->FindMember("[Time].[Calendar].[Month]"), nullptr) << "a level is no member";
    EXPECT_EQ(LevelMembers(calendar->DateLevel(DATE_LEVEL_MONTH).get()).back(), "[Time].[Calendar].[2024].[Q4].[Dec]");
}
