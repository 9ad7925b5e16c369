// Hierarchies: levels by ordinal, name and date kind with their reports, the default
// member that is taken once, the member set, the placeholders and fillers made once, and
// surrogate roots for parentless members below the top level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/OVRAFillerMember.h"
#include "foundation/OVRAMessages.h"
#include "support/CubeModelDoubles.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! A product dimension with a three-level hierarchy (family, group, item) and no members yet.
struct Products : CubeModel {
    // Levels are added from the top down, which gives Family ordinal 0, Group 1 and Item 2. The
    // tests below ask for levels and fillers by these numbers, so another order here would change
    // what they mean.
    Products() {
        product = AddDimension("Product");
        lines = AddHierarchy(product, "Lines");
        family = AddLevel(lines, "Family", DATE_LEVEL_NONE);
        group = AddLevel(lines, "Group", DATE_LEVEL_NONE);
        item = AddLevel(lines, "Item", DATE_LEVEL_NONE);
    }
    //! A root member on `level`, which need not be the top level.
    BRNSmartPointer<TreeMember> Root(const char* name, const BRNSmartPointer<LevelDouble>& level) {
        return AddRoot(lines, name, level);
    }
    //! The children of `member`, as the member lists give them.
    static Members Children(const BRNSmartPointer<OVRAMember>& member) {
        Members children;
        // Distance 1 with DESCENDANTS_SELF asks for the members exactly one step down. A filler
        // whose child has children of its own therefore lists only that child.
        member->DescendantSet(children, DESCENDANTS_SELF, 1, MEMBER_LIST_NO_LIMIT);
        return children;
    }

    BRNSmartPointer<DimensionDouble> product;
    BRNSmartPointer<HierarchyDouble> lines;
    BRNSmartPointer<LevelDouble> family, group, item;
};

}  // namespace

// Every getter is called twice on the same hierarchy and must hand back the same object.
// Placeholders are real members that know their hierarchy, but IsValid answers 0 for them.
TEST(Hierarchy, PlaceholdersAreMadeOnceEach) {
    Products model;
    struct Case {
        const char* name;
        // A std::function can hold a pointer to a member function and takes the object as its
        // first argument, so one loop can call all four getters and their flag checks.
        std::function<BRNSmartPointer<OVRAMember>(OVRAHierarchy&)> get;
        std::function<int(OVRAMember&)> flag;
    };
    // The null member has no flag check of its own in this table. Its nullptr makes an empty
    // std::function, which would throw if called, hence the test of c.flag in the loop.
    const Case cases[] = {
        {"null member", &OVRAHierarchy::NullMember, nullptr},
        {"error member", &OVRAHierarchy::ErrorMember, &OVRAMember::IsErrorMember},
        {"no-member", &OVRAHierarchy::NoMember, &OVRAMember::IsNoMember},
        {"dummy calculated member", &OVRAHierarchy::DummyCalcMember, &OVRAMember::IsDummyCalcMember},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BRNSmartPointer<OVRAMember> first = c.get(*model.lines);
        // Fatal on purpose, since the checks after it dereference the pointer.
        ASSERT_TRUE(first);
        EXPECT_EQ(c.get(*model.lines), first);
        EXPECT_EQ(first->IsValid(), 0);
        EXPECT_EQ(first->Hierarchy(), model.lines);
        if (c.flag) {
            EXPECT_EQ(c.flag(*first), 1);
        }
    }
    EXPECT_NE(model.lines->NullMember(), model.lines->ErrorMember());
    // The null level keeps the same rules as the placeholder members: one per hierarchy, not
    // valid, and still tied to its hierarchy.
    BRNSmartPointer<OVRALevel> nullLevel = model.lines->NullLevel();
    EXPECT_EQ(model.lines->NullLevel(), nullLevel);
    EXPECT_EQ(nullLevel->IsValid(), 0);
    EXPECT_EQ(nullLevel->Hierarchy(), model.lines);
}

TEST(Hierarchy, LevelsByOrdinalReportAnIndexBeyondTheLevels) {
    Products model;
    EXPECT_EQ(model.lines->Levels(0), model.family);
    EXPECT_EQ(model.lines->Levels(2), model.item);
    // Nothing may be reported up to here, so that the single error counted below can only come
    // from the request for ordinal 3.
    EXPECT_TRUE(model.connection.errors.empty());

    // With three levels the ordinals run from 0 to 2, so 3 is the first one beyond. The caller
    // gets the null level rather than an empty pointer. The macro evaluates each argument once, so
    // this is one request and one report.
    EXPECT_EQ(model.lines->Levels(3), model.lines->NullLevel());
    ASSERT_EQ(model.connection.errors.size(), 1u);
    const ReportedError& report = model.connection.errors[0];
    EXPECT_EQ(report.code, OVRAMsg::LEVEL_OR_DISTANCE_CODE);
    EXPECT_EQ(report.messageNumber, OVRAMsg::LevelOrDistanceMsg);
    EXPECT_EQ(report.operation, "OVRAHierarchy::Levels");
    // The report carries the ordinal that was asked for, and as its text the unique name of the
    // hierarchy.
    EXPECT_EQ(report.number, 3);
    EXPECT_EQ(report.text2, "[Product].[Lines]");
    EXPECT_EQ(report.level, ERROR_LEVEL_ERROR);
}

TEST(Hierarchy, LevelsByNameAndDateKind) {
    CubeModel model;
    auto time = model.AddDimension("Time", 1, 0);
    auto calendar = model.AddHierarchy(time, "Calendar");
    auto year = model.AddLevel(calendar, "Year", DATE_LEVEL_YEAR);
    auto month = model.AddLevel(calendar, "Month", DATE_LEVEL_MONTH);
    model.connection.AddString("Quarter");  // interned, but no level's name

    EXPECT_EQ(calendar->FindLevel("Month"), month);
    // Three kinds of miss: a string the connection knows but no level bears, a name that differs
    // only in case, and a name this test adds nowhere. Each gives an empty pointer, and the check
    // of the errors below shows that none is reported.
    for (const char* name : {"Quarter", "month", "Week"}) EXPECT_FALSE(calendar->FindLevel(name)) << name;
    EXPECT_EQ(calendar->DateLevel(DATE_LEVEL_YEAR), year);
    EXPECT_EQ(calendar->DateLevel(DATE_LEVEL_MONTH), month);
    EXPECT_TRUE(model.connection.errors.empty());

    // A missing date kind is treated differently from a missing name: it is reported, and the
    // answer is the null level instead of an empty pointer.
    EXPECT_EQ(calendar->DateLevel(DATE_LEVEL_QUARTER), calendar->NullLevel());
    ASSERT_EQ(model.connection.errors.size(), 1u);
    EXPECT_EQ(model.connection.errors[0].operation, "OVRAHierarchy::DateLevel");
    EXPECT_EQ(model.connection.errors[0].number, DATE_LEVEL_QUARTER);
    EXPECT_EQ(model.connection.errors[0].code, OVRAMsg::LEVEL_OR_DISTANCE_CODE);

    EXPECT_EQ(calendar->RootLevel(), year);
    // The list starts with one entry to show that GetLevelList adds to what it is given: {month}
    // becomes {month, year, month}. A caller that wants only the levels must pass an empty vector.
    std::vector<BRNSmartPointer<OVRALevel>> levels = {month};
    calendar->GetLevelList(levels);
    EXPECT_EQ(levels, (std::vector<BRNSmartPointer<OVRALevel>>{month, year, month})) << "appended";
}

TEST(Hierarchy, AParentChildHierarchyHasDepthsInsteadOfLevels) {
    CubeModel model;
    auto staff = model.AddHierarchy(model.AddDimension("Staff"), "Reports", 1);
    // The hierarchy has no members at all, yet 7 is answered with a depth of 7 and not with a
    // report as in a hierarchy with levels.
    BRNSmartPointer<OVRAElement> depth = staff->Levels(7);
    ASSERT_EQ(depth->GetType(), DEPTH_ELEMENT);
    EXPECT_EQ(depth->DepthPtr()->GetDepth(), 7u);
    // Both depths live until the comparison is done, so the pointers cannot match or differ
    // through reused memory.
    EXPECT_NE(staff->GetDepth(2), staff->GetDepth(2)) << "a new depth at every request";
    // The answer is an empty pointer, whereas a hierarchy of the level kind that has no levels
    // answers with its null level, as the next test shows.
    EXPECT_FALSE(staff->RootLevel());
    EXPECT_FALSE(staff->FindLevel("Reports"));
    EXPECT_FALSE(staff->DateLevel(DATE_LEVEL_YEAR));
    std::vector<BRNSmartPointer<OVRALevel>> levels;
    staff->GetLevelList(levels);
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(model.connection.errors.empty()) << "none of these is reported";
}

TEST(Hierarchy, RootLevelOfAHierarchyWithoutLevelsIsTheNullLevel) {
    CubeModel model;
    auto empty = model.AddHierarchy(model.AddDimension("Empty"), "Empty");
    EXPECT_EQ(empty->RootLevel(), empty->NullLevel());
}

// The first answer is kept even when it is only the null member. Asking before the roots are there
// fixes that answer until SetDefaultMember(nullptr) clears it; the next request then takes the
// first root.
TEST(Hierarchy, DefaultMemberIsTakenOnceUntilReplaced) {
    Products model;
    BRNSmartPointer<OVRAMember> none = model.lines->DefaultMember();
    EXPECT_EQ(none, model.lines->NullMember()) << "no roots yet";
    auto food = model.Root("Food", model.family);
    EXPECT_EQ(model.lines->DefaultMember(), none) << "kept after roots are added";
    model.lines->SetDefaultMember(nullptr);
    EXPECT_EQ(model.lines->DefaultMember(), food) << "taken again: the first root";
}

TEST(Hierarchy, MemberSetListsEachRootWithItsSubtreeUpToTheLimit) {
    Products model;
    auto food = model.Root("Food", model.family);
    auto fruit = food->AddChild<TreeMember>("Fruit", model.group);
    auto apple = fruit->AddChild<TreeMember>("Apple", model.item);
    auto bread = food->AddChild<TreeMember>("Bread", model.group);
    auto tools = model.Root("Tools", model.family);

    Members all;
    model.lines->MemberSet(all, MEMBER_LIST_NO_LIMIT);
    // Each member comes before its children, and a subtree is finished before the next sibling
    // starts: Apple, below Fruit, precedes Bread.
    EXPECT_EQ(all, (Members{food, fruit, apple, bread, tools}));
    Members first;
    // The limit counts members, not roots: with 1 the list ends at Food, before Food's own
    // children.
    model.lines->MemberSet(first, 1);
    EXPECT_EQ(first, Members{food});
    // The cardinality counts the members of all levels, here two roots and three below them.
    EXPECT_EQ(model.lines->GetCardinality(), 5u);
}

TEST(Hierarchy, FillersAreMadeOncePerLevelThereIsAtTheFirstRequest) {
    Products model;
    // This first request makes the fillers for all three levels, not just for ordinal 0. The
    // levels must therefore be complete before anyone asks for a filler.
    BRNSmartPointer<OVRAMember> top = model.lines->GetFillerMember(0u);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->IsFillerMember(), 1);
    EXPECT_EQ(model.lines->GetFillerMember(model.family), top);
    EXPECT_EQ(model.lines->GetFillerMember(2u)->Level(), model.item);

    model.AddLevel(model.lines, "Variant");
    // Variant has ordinal 3, but the fillers were made while only 0 to 2 existed, so the request
    // ends in the internal error.
    EXPECT_EQ(InternalErrorOperation([&] { model.lines->GetFillerMember(3u); }), "OVRAHierarchy::GetFillerMember")
        << "a level added afterwards gets no filler";
}

// Food is on the top level and stays a root. Apple, on ordinal 2, goes under the Group filler,
// which goes under the Family filler, and that one takes Apple's place among the roots. Pear
// climbs to the same Family filler, which is dropped as a repeat of the root before it.
TEST(Hierarchy, SurrogateRootsHangParentlessMembersUnderFillers) {
    Products model;
    model.lines->surrogateRoots = 1;
    auto food = model.Root("Food", model.family);
    auto apple = model.Root("Apple", model.item);
    auto pear = model.Root("Pear", model.item);
    BRNSmartPointer<OVRAMember> familyFiller = model.lines->GetFillerMember(0u);
    BRNSmartPointer<OVRAMember> groupFiller = model.lines->GetFillerMember(1u);

    EXPECT_EQ(model.lines->GetRootMemberList(), (Members{food, familyFiller}));
    EXPECT_EQ(Products::Children(familyFiller), Members{groupFiller});
    EXPECT_EQ(Products::Children(groupFiller), (Members{apple, pear}));
    const BRNSmartPointer<OVRAMember>* storage = model.lines->GetRootMemberList().data();
    EXPECT_EQ(model.lines->GetRootMemberList(), (Members{food, familyFiller})) << "asked again, nothing changes";
    EXPECT_EQ(model.lines->GetRootMemberList().data(), storage)
        << "a caller still walking the roots from the first request keeps a valid place";
    // Hanging the members a second time would leave four children here instead of two.
    EXPECT_EQ(Products::Children(groupFiller).size(), 2u);
}

// Apple and Pear both lead to the Family filler, but Food stands between them. Only neighbours are
// compared, so the filler is listed twice among the roots, while Apple and Pear each appear once
// below the Group filler.
TEST(Hierarchy, SurrogateRootsDropOnlyARepeatOfTheRootJustBefore) {
    Products model;
    model.lines->surrogateRoots = 1;
    auto apple = model.Root("Apple", model.item);
    auto food = model.Root("Food", model.family);
    auto pear = model.Root("Pear", model.item);
    BRNSmartPointer<OVRAMember> familyFiller = model.lines->GetFillerMember(0u);
    EXPECT_EQ(model.lines->GetRootMemberList(), (Members{familyFiller, food, familyFiller}));
    EXPECT_EQ(Products::Children(model.lines->GetFillerMember(1u)), (Members{apple, pear}));
}

// The flag is left as the model sets it up. Apple keeps its place as a root although it lies two
// levels below the top, and no filler joins the list.
TEST(Hierarchy, RootsStayAsTheyAreWithoutSurrogateRoots) {
    Products model;
    auto apple = model.Root("Apple", model.item);
    auto food = model.Root("Food", model.family);
    EXPECT_EQ(model.lines->GetRootMemberList(), (Members{apple, food}));
}

TEST(Hierarchy, SurrogateParentsOfTopLevelMembersAreInternalErrors) {
    //! Exposes the protected surrogate-root steps.
    class Steps : public HierarchyDouble {
    public:
        using HierarchyDouble::FindSurrogateParent;
        using HierarchyDouble::HierarchyDouble;
    };
    CubeModel model;
    auto dimension = model.AddDimension("Product");
    // Built by hand because AddHierarchy of the model returns a HierarchyDouble, which does not
    // open the protected step to the test.
    BRNSmartPointer<Steps> steps(new Steps(dimension.get(), "Lines"));
    dimension->AddHierarchy(steps);
    // Called without an argument, GetLevelList gives the hierarchy's own list by reference, so the
    // levels pushed here become its levels. The ordinals handed to the constructors match the
    // positions in that list.
    auto& levels = steps->GetLevelList();
    levels.push_back(new LevelDouble(steps.get(), 0, "Family", DATE_LEVEL_NONE));
    levels.push_back(new LevelDouble(steps.get(), 1, "Group", DATE_LEVEL_NONE));
    BRNSmartPointer<OVRAMember> top(new TreeMember(steps.get(), "Food", levels[0]));
    BRNSmartPointer<OVRAMember> below(new TreeMember(steps.get(), "Fruit", levels[1]));
    // The parent is the filler one level up: Fruit on ordinal 1 gets the filler of ordinal 0. Food
    // on ordinal 0 has no level above it, so the same call raises.
    EXPECT_EQ(steps->FindSurrogateParent(below), steps->GetFillerMember(0u));
    EXPECT_EQ(InternalErrorOperation([&] { steps->FindSurrogateParent(top); }),
              "OVRAHierarchy::FindSurrogateParent");
}

TEST(Hierarchy, UniqueNameWithANumberIsTheSameForAnyNumber) {
    Products model;
    I18NString plain, withNumber;
    model.lines->GetUniqueName(plain);
    for (int n : {0, 1, -7}) {
        // The string is reused for every number, so the call has to replace the text; appending
        // would fail at the second number.
        model.lines->GetUniqueName(withNumber, n);
        EXPECT_EQ(withNumber, plain) << n;
    }
}
