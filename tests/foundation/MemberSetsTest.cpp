// Member sets over each shape of hierarchy: children, descendants under every
// combination of their flags, ascendants and ancestors, siblings and ranges, and the
// query's size limit that every list stops at with one report.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/MemberNavigationFixture.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "host/HXException.h"

using namespace navtest;

namespace {
// The two fillers form a chain in the ragged hierarchy: the first is a root, the second its child,
// and Atlantis hangs below that. They stand in the lists like other members, so the expected paths
// must name them.
const std::string FILLER_0 = "@FILLER_MEMBER.0";
const std::string FILLER_1 = "@FILLER_MEMBER.1";
constexpr uint32_t SELF = DESCENDANTS_SELF, BEFORE = DESCENDANTS_BEFORE, AFTER = DESCENDANTS_AFTER,
                   START = DESCENDANTS_WITH_START;
}  // namespace

TEST(MemberSets, Children) {
    NavCube c;
    // A row holds a label, the call, the expected paths in order and the expected reports. The
    // rows share one cube, so a call must not leave anything behind in it. Europe's row keeps
    // Vatican City between the two countries: children come in the order of the tree, not sorted
    // by level.
    ExpectCases(c, {
        {"all of them", [](NavCube& c, MemberList& l) { c.P("All")->ChildrenSet(l, MEMBER_LIST_NO_LIMIT); },
         {"All.Drinks", "All.Food", "All.Toys"}, {}},
        {"at most one", [](NavCube& c, MemberList& l) { c.P("All")->ChildrenSet(l, 1); }, {"All.Drinks"}, {}},
        {"none at all", [](NavCube& c, MemberList& l) { c.P("All")->ChildrenSet(l, 0); }, {}, {}},
        {"of a leaf, without a report",
         [](NavCube& c, MemberList& l) { c.P("All.Toys")->ChildrenSet(l, MEMBER_LIST_NO_LIMIT); }, {}, {}},
        {"of a ragged parent, on two levels",
         [](NavCube& c, MemberList& l) { c.G("Europe")->ChildrenSet(l, MEMBER_LIST_NO_LIMIT); },
         {"Europe.France", "Europe.Vatican City", "Europe.Spain"}, {}},
        {"of a filler", [](NavCube& c, MemberList& l) { c.places->GetRootMemberList().back()->ChildrenSet(l, 9); },
         {FILLER_1}, {}},
        {"parent-child", [](NavCube& c, MemberList& l) { c.S("Ana")->ChildrenSet(l, MEMBER_LIST_NO_LIMIT); },
         {"Ana.Ben", "Ana.Cy"}, {}},
        {"appended to what the list holds",
         [](NavCube& c, MemberList& l) {
             // West is a root and no child of North, so finding it first shows that the call added
             // to the list and did not rebuild it.
             l.push_back(c.R("West"));
             c.R("North")->ChildrenSet(l, MEMBER_LIST_NO_LIMIT);
         },
         {"West", "North.Oslo", "North.Bergen"}, {}},
    });
}

TEST(MemberSets, DescendantsUnderEveryCombinationOfFlags) {
    // From All, with the families as the target: All lies above it, the items below it.
    const Names families{"All.Drinks", "All.Food", "All.Toys"};
    // Toys has no items, so it never appears as a parent here; the rows with SELF show that it is
    // still listed as a family.
    const Names items{"All.Drinks.Tea", "All.Drinks.Coffee", "All.Food.Bread", "All.Food.Cake", "All.Food.Soup"};
    // The walk lists a family, then its items, then the next family, so this is not the two lists
    // above put one after the other.
    const Names familiesAndItems{"All.Drinks",    "All.Drinks.Tea", "All.Drinks.Coffee", "All.Food",
                                 "All.Food.Bread", "All.Food.Cake",  "All.Food.Soup",     "All.Toys"};
    // The names are taken by value, so putting the start in front leaves the shared lists
    // unchanged.
    auto with = [](const std::string& first, Names rest) {
        rest.insert(rest.begin(), first);
        return rest;
    };
    // The rows cover the sixteen combinations of four flags. START alone gives nothing: it just
    // lifts the exclusion of the starting member from BEFORE, so All appears in the four rows that
    // have both flags. SELF with START still leaves All out, because All is not on the target.
    const struct {
        uint32_t flags;
        Names expected;
    } cases[] = {
        {0, {}},
        {SELF, families},
        {BEFORE, {}},
        {AFTER, items},
        {SELF | BEFORE, families},
        {SELF | AFTER, familiesAndItems},
        {BEFORE | AFTER, items},
        {SELF | BEFORE | AFTER, familiesAndItems},
        {START, {}},
        {SELF | START, families},
        {BEFORE | START, {"All"}},
        {AFTER | START, items},
        {SELF | BEFORE | START, with("All", families)},
        {SELF | AFTER | START, familiesAndItems},
        {BEFORE | AFTER | START, with("All", items)},
        {SELF | BEFORE | AFTER | START, with("All", familiesAndItems)},
    };
    NavCube c;
    // Family lies one step below All, so the level and distance 1 name the same target and must
    // give the same list. That holds because this hierarchy is not ragged; the next test shows
    // where the two part.
    BRNSmartPointer<OVRALevel> family = NavCube::LevelOf(c.products, "Family");
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << test.flags);
        // The calls append, so the two ways of asking need a list each.
        MemberList byDistance, byLevel;
        c.P("All")->DescendantSet(byDistance, test.flags, 1, MEMBER_LIST_NO_LIMIT);
        c.P("All")->DescendantSet(byLevel, test.flags, family, MEMBER_LIST_NO_LIMIT);
        EXPECT_EQ(Paths(byDistance), test.expected) << "by distance";
        EXPECT_EQ(Paths(byLevel), test.expected) << "by level";
    }
    // No combination counts as a mistake, not even those that come out empty.
    EXPECT_EQ(c.TakeReports(), Reports{});
}

TEST(MemberSets, DescendantsByDistanceAndByLevel) {
    NavCube c;
    // Distance counts steps and a level counts position, and the ragged rows set them against each
    // other. From Europe, distance 2 misses Vatican City, which is one step down, while the City
    // level finds it. In the row with limit 3 the caller's limit cuts the list after All, Drinks
    // and Tea and leaves no report.
    ExpectCases(c, {
        {"distance 0 with self is the start alone",
         [](NavCube& c, MemberList& l) { c.P("All")->DescendantSet(l, SELF, 0, MEMBER_LIST_NO_LIMIT); }, {"All"}, {}},
        {"distance 0 after is every descendant",
         [](NavCube& c, MemberList& l) { c.P("All.Food")->DescendantSet(l, AFTER, 0, MEMBER_LIST_NO_LIMIT); },
         {"All.Food.Bread", "All.Food.Cake", "All.Food.Soup"}, {}},
        {"distance 2 with self and before",
         [](NavCube& c, MemberList& l) { c.P("All")->DescendantSet(l, SELF | BEFORE, 2, MEMBER_LIST_NO_LIMIT); },
         {"All.Drinks", "All.Drinks.Tea", "All.Drinks.Coffee", "All.Food", "All.Food.Bread", "All.Food.Cake",
          "All.Food.Soup", "All.Toys"},
         {}},
        {"the own level with self",
         [](NavCube& c, MemberList& l) {
             // Food is itself a family, so the target is zero steps away and SELF keeps the start
             // without START. The items below it would need AFTER.
             c.P("All.Food")->DescendantSet(l, SELF, NavCube::LevelOf(c.products, "Family"), MEMBER_LIST_NO_LIMIT);
         },
         {"All.Food"}, {}},
        {"the limit stops the walk",
         [](NavCube& c, MemberList& l) { c.P("All")->DescendantSet(l, SELF | BEFORE | AFTER | START, 1, 3); },
         {"All", "All.Drinks", "All.Drinks.Tea"}, {}},
        {"ragged by distance: the city right under the continent is one step down",
         [](NavCube& c, MemberList& l) { c.G("Europe")->DescendantSet(l, SELF, 2, MEMBER_LIST_NO_LIMIT); },
         {"Europe.France.Paris", "Europe.France.Lyon", "Europe.Spain.Madrid"}, {}},
        {"ragged by level: it is a city",
         [](NavCube& c, MemberList& l) {
             // Vatican City appears between Lyon and Madrid because the order follows Europe's
             // children: France with its cities, then Vatican City, then Spain.
             c.G("Europe")->DescendantSet(l, SELF, NavCube::LevelOf(c.places, "City"), MEMBER_LIST_NO_LIMIT);
         },
         {"Europe.France.Paris", "Europe.France.Lyon", "Europe.Vatican City", "Europe.Spain.Madrid"}, {}},
        {"below the countries",
         [](NavCube& c, MemberList& l) {
             // What counts as below is decided by the level, not by passing a country on the way
             // down. Vatican City has no country above it and is listed all the same, so the
             // result equals that of the City level.
             c.G("Europe")->DescendantSet(l, AFTER, NavCube::LevelOf(c.places, "Country"), MEMBER_LIST_NO_LIMIT);
         },
         {"Europe.France.Paris", "Europe.France.Lyon", "Europe.Vatican City", "Europe.Spain.Madrid"}, {}},
        {"the filler chain",
         [](NavCube& c, MemberList& l) {
             // The filler is fetched as the last root because it comes after Europe and Asia. A
             // new root placed behind it would break this case and the one for a filler's
             // children.
             BRNSmartPointer<OVRAMember> filler = c.places->GetRootMemberList().back();
             // With the four flags set nothing is left out, so the list is the whole chain: the
             // start, the filler on the target and Atlantis below it.
             filler->DescendantSet(l, SELF | BEFORE | AFTER | START, 1, MEMBER_LIST_NO_LIMIT);
         },
         {FILLER_0, FILLER_1, "Atlantis"}, {}},
        {"a root of a multi-root hierarchy",
         [](NavCube& c, MemberList& l) { c.R("North")->DescendantSet(l, SELF, 1, MEMBER_LIST_NO_LIMIT); },
         {"North.Oslo", "North.Bergen"}, {}},
        {"parent-child by distance",
         [](NavCube& c, MemberList& l) { c.S("Ana")->DescendantSet(l, SELF, 2, MEMBER_LIST_NO_LIMIT); },
         {"Ana.Ben.Dee", "Ana.Ben.Eli", "Ana.Cy.Fay"}, {}},
        {"parent-child by level",
         [](NavCube& c, MemberList& l) {
             // The level is taken from the products, since staff members have no levels to offer.
             // The single report is about the parent-child hierarchy, and the list stays empty.
             c.S("Ana")->DescendantSet(l, SELF, NavCube::LevelOf(c.products, "Family"), MEMBER_LIST_NO_LIMIT);
         },
         {}, {{PARENT_CHILD_LEVEL, 0}}},
    });
}

TEST(MemberSets, AscendantsAndAncestors) {
    NavCube c;
    // Ascendants run from the member up to its root and stop before the null member. Ancestors add
    // one member at most: from Tea, distance 2 reaches All and distance 3 leaves the tree. That
    // case adds nothing, not even the null member, and reports the distance asked for.
    ExpectCases(c, {
        {"ascendants", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->AscendantSet(l); },
         {"All.Drinks.Tea", "All.Drinks", "All"}, {}},
        {"of a root", [](NavCube& c, MemberList& l) { c.R("North")->AscendantSet(l); }, {"North"}, {}},
        {"through the fillers", [](NavCube& c, MemberList& l) { c.G("Atlantis")->AscendantSet(l); },
         {"Atlantis", FILLER_1, FILLER_0}, {}},
        {"parent-child", [](NavCube& c, MemberList& l) { c.S("Ana.Ben.Dee")->AscendantSet(l); },
         {"Ana.Ben.Dee", "Ana.Ben", "Ana"}, {}},
        {"the ancestor two up", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->AncestorSet(l, 2); }, {"All"},
         {}},
        {"distance 0", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->AncestorSet(l, 0); },
         {"All.Drinks.Tea"}, {}},
        {"none that far up", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->AncestorSet(l, 3); }, {},
         {{NO_ANCESTOR_AT_DISTANCE, 3}}},
        {"a negative distance", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->AncestorSet(l, -1); }, {},
         {{LEVEL_OR_DISTANCE, -1}}},
        {"by level",
         [](NavCube& c, MemberList& l) {
             // Family is one level above Tea, so this gives what distance 1 would give, without
             // the caller knowing the number of steps.
             c.P("All.Drinks.Tea")->AncestorSet(l, NavCube::LevelOf(c.products, "Family"));
         },
         {"All.Drinks"}, {}},
        {"a level the line skips",
         [](NavCube& c, MemberList& l) {
             // The line above Vatican City goes straight to Europe. No nearby member is taken in
             // place of the missing country: the list stays empty and the report carries 0, as
             // there is no distance to name.
             c.G("Europe.Vatican City")->AncestorSet(l, NavCube::LevelOf(c.places, "Country"));
         },
         {}, {{NO_ANCESTOR_AT_LEVEL, 0}}},
    });
}

TEST(MemberSets, Siblings) {
    NavCube c;
    // A calculated member is no child of its parent: all the children are its siblings.
    auto* q1 = static_cast<MemMember*>(c.T("2024.Q1").get());
    auto* month = static_cast<MemLevel*>(NavCube::LevelOf(c.calendar, "Month").get());
    // The member is built by hand with Q1 as its parent and Month as its level, but it is not
    // added to Q1's children. Its sibling list therefore has three months even though the flag for
    // including itself is 0.
    BRNSmartPointer<OVRAMember> calculated(new CalculatedMember(q1, month, "[Time].[Calendar].[2024].[Q1].[Calc]"));
    // The second argument of SiblingSet says whether the member itself is included, in its place
    // among the others: Cake stands between Bread and Soup. An only child without that flag gives
    // an empty list and no report.
    ExpectCases(c, {
        {"the others", [](NavCube& c, MemberList& l) { c.P("All.Food.Cake")->SiblingSet(l, 0); },
         {"All.Food.Bread", "All.Food.Soup"}, {}},
        {"with itself", [](NavCube& c, MemberList& l) { c.P("All.Food.Cake")->SiblingSet(l, 1); },
         {"All.Food.Bread", "All.Food.Cake", "All.Food.Soup"}, {}},
        {"an only child has none", [](NavCube& c, MemberList& l) { c.R("South.Rome")->SiblingSet(l, 0); }, {}, {}},
        {"the other roots", [](NavCube& c, MemberList& l) { c.R("South")->SiblingSet(l, 0); }, {"North", "West"}, {}},
        {"all the roots", [](NavCube& c, MemberList& l) { c.R("South")->SiblingSet(l, 1); },
         {"North", "South", "West"}, {}},
        {"appended after what the list holds",
         [](NavCube& c, MemberList& l) {
             // Tea is from another family, so it can only be here because the list held it before
             // the call.
             l.push_back(c.P("All.Drinks.Tea"));
             c.P("All.Food.Cake")->SiblingSet(l, 0);
         },
         {"All.Drinks.Tea", "All.Food.Bread", "All.Food.Soup"}, {}},
        {"the roots replace what the list holds",
         [](NavCube& c, MemberList& l) {
             // The same preparation as above ends differently: the siblings of a root take over
             // the list, and Tea is gone afterwards. Code that gathers several sets in one list
             // must ask for the roots first.
             l.push_back(c.P("All.Drinks.Tea"));
             c.R("South")->SiblingSet(l, 0);
         },
         {"North", "West"}, {}},
        {"the roots of a ragged hierarchy", [](NavCube& c, MemberList& l) { c.G("Europe")->SiblingSet(l, 0); },
         {"Asia", FILLER_0}, {}},
        {"parent-child", [](NavCube& c, MemberList& l) { c.S("Ana.Ben.Dee")->SiblingSet(l, 0); }, {"Ana.Ben.Eli"}, {}},
        {"a calculated member's", [&](NavCube&, MemberList& l) { calculated->SiblingSet(l, 0); },
         {"2024.Q1.Jan", "2024.Q1.Feb", "2024.Q1.Mar"}, {}},
    });
}

TEST(MemberSets, Ranges) {
    NavCube c;
    // A range runs along one level from the first member to the last, both included, and crosses
    // parents on the way. From Lyon to Atlantis it passes Vatican City, Madrid and Tokyo. An end
    // that lies before the start gives an empty list without a report, while ends on different
    // levels or in different hierarchies are reported. Between roots the list is right, but two
    // warnings at distance 1 come with it, the kind that asking a root for its parent leaves.
    ExpectCases(c, {
        {"across parents", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->RangeSet(l, c.P("All.Food.Soup")); },
         {"All.Drinks.Tea", "All.Drinks.Coffee", "All.Food.Bread", "All.Food.Cake", "All.Food.Soup"}, {}},
        {"to itself",
         [](NavCube& c, MemberList& l) { c.P("All.Drinks.Coffee")->RangeSet(l, c.P("All.Drinks.Coffee")); },
         {"All.Drinks.Coffee"}, {}},
        {"backwards across parents",
         [](NavCube& c, MemberList& l) { c.P("All.Food.Soup")->RangeSet(l, c.P("All.Drinks.Tea")); }, {}, {}},
        {"backwards under one parent",
         [](NavCube& c, MemberList& l) { c.P("All.Food.Cake")->RangeSet(l, c.P("All.Food.Bread")); }, {}, {}},
        {"to another level", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->RangeSet(l, c.P("All.Drinks")); },
         {}, {{RANGE_LEVELS_DIFFER, 0}}},
        {"to another hierarchy",
         [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->RangeSet(l, c.R("North.Oslo")); }, {},
         {{OTHER_HIERARCHY, 0}}},
        {"to the null member",
         [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->RangeSet(l, c.products->NullMember()); }, {}, {}},
        {"parent-child", [](NavCube& c, MemberList& l) { c.S("Ana.Ben")->RangeSet(l, c.S("Ana.Cy")); }, {},
         {{PARENT_CHILD_LEVEL, 0}}},
        {"from the first to the third root", [](NavCube& c, MemberList& l) { c.R("North")->RangeSet(l, c.R("West")); },
         {"North", "South", "West"}, {{NO_ANCESTOR_AT_DISTANCE, 1}, {NO_ANCESTOR_AT_DISTANCE, 1}}},
        {"across roots", [](NavCube& c, MemberList& l) { c.R("North.Oslo")->RangeSet(l, c.R("South.Rome")); },
         {"North.Oslo", "North.Bergen", "South.Rome"}, {}},
        {"ragged: parents on different levels",
         [](NavCube& c, MemberList& l) { c.G("Europe.France.Paris")->RangeSet(l, c.G("Europe.Vatican City")); },
         {"Europe.France.Paris", "Europe.France.Lyon", "Europe.Vatican City"}, {}},
        {"ragged: over a country without cities to the orphan",
         [](NavCube& c, MemberList& l) { c.G("Europe.France.Lyon")->RangeSet(l, c.G("Atlantis")); },
         {"Europe.France.Lyon", "Europe.Vatican City", "Europe.Spain.Madrid", "Asia.Japan.Tokyo", "Atlantis"}, {}},
        {"into the next year", [](NavCube& c, MemberList& l) { c.T("2024.Q3.Sep")->RangeSet(l, c.T("2025.Q1.Feb")); },
         {"2024.Q3.Sep", "2024.Q4.Oct", "2024.Q4.Nov", "2024.Q4.Dec", "2025.Q1.Jan", "2025.Q1.Feb"}, {}},
        {"appended after what the list holds",
         [](NavCube& c, MemberList& l) {
             // 2025 is a year and the range consists of quarters, so it cannot come from the range
             // itself.
             l.push_back(c.T("2025"));
             // Q4 of 2024 and Q1 of 2025 have different parents but are neighbours on their level,
             // so the range holds just these two.
             c.T("2024.Q4")->RangeSet(l, c.T("2025.Q1"));
         },
         {"2025", "2024.Q4", "2025.Q1"}, {}},
    });
}

TEST(MemberSets, ListsStopAtTheQuerysSizeLimitWithOneReport) {
    // The limit is part of the cube's configuration; the queries made in the loop take it from
    // there, which the assertion on GetSetSizeLimit confirms.
    NavCube c({{querytest::word(OVRAStr::MemberListLimitKey), "4"}});
    const struct {
        const char* what;
        std::function<void(NavCube&, MemberList&)> call;
        Names expected;
    } cases[] = {
        {"descendants",
         [](NavCube& c, MemberList& l) {
             // Nine members would fit these flags: All, three families and five items. The first
             // four of the walk remain.
             c.P("All")->DescendantSet(l, SELF | BEFORE | AFTER | START, 1, MEMBER_LIST_NO_LIMIT);
         },
         {"All", "All.Drinks", "All.Drinks.Tea", "All.Drinks.Coffee"}},
        {"a range", [](NavCube& c, MemberList& l) { c.P("All.Drinks.Tea")->RangeSet(l, c.P("All.Food.Soup")); },
         {"All.Drinks.Tea", "All.Drinks.Coffee", "All.Food.Bread", "All.Food.Cake"}},
        {"counting what the list held",
         [](NavCube& c, MemberList& l) {
             // Two entries are already in the list, so the limit of 4 leaves room for two of
             // Food's three items, and Soup is dropped.
             l.push_back(c.T("2024"));
             l.push_back(c.T("2025"));
             c.P("All.Food")->ChildrenSet(l, MEMBER_LIST_NO_LIMIT);
         },
         {"2024", "2025", "All.Food.Bread", "All.Food.Cake"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // A query that has an error gives empty lists from then on, so a case needs a new one. It
        // is made on the same connection, so the calls on the cube's members run under its limit.
        MemQuery query(&c.connection);
        // Without this the limit would be raised as an exception out of the call, as the last test
        // shows.
        query.SetBufferError(1);
        ASSERT_EQ(query.GetSetSizeLimit(), 4u);
        // Earlier cases leave their report on the shared connection. Taking it away here lets the
        // count below be exactly one.
        c.TakeReports();
        MemberList list;
        test.call(c, list);
        EXPECT_EQ(Paths(list), test.expected);
        // A walk that reported again for the members it could not add would give a higher count.
        // The assertion also guards the access to the first entry.
        ASSERT_EQ(c.connection.errors.size(), 1u);
        const ReportedError& error = c.connection.errors[0];
        EXPECT_EQ(error.code, SET_SIZE_LIMIT);
        EXPECT_EQ(error.messageNumber, OVRAMsg::MemberListLimitMsg);
        EXPECT_EQ(error.number, 4) << "the list size";
        // The level stays at raise although the query has only collected the error; buffering
        // changes when it surfaces, not how serious it is.
        EXPECT_EQ(error.level, ERROR_LEVEL_RAISE);
        // The query keeps its own record besides the connection's list, and both must hold the
        // report once.
        EXPECT_EQ(query.GetMessageRecords().size(), 1u) << "recorded once";
    }
}

TEST(MemberSets, TheSizeLimitIsRaisedAtOnceWhileTheQueryDoesNotCollectErrors) {
    NavCube c({{querytest::word(OVRAStr::MemberListLimitKey), "2"}});
    // SetBufferError is not called here, so the query does not hold the error back and the range
    // call throws.
    MemQuery query(&c.connection);
    // The list is declared outside the try block so that its content can be checked after the
    // exception.
    MemberList list;
    try {
        c.P("All.Drinks.Tea")->RangeSet(list, c.P("All.Food.Soup"));
        // This line is reached only if RangeSet returns normally; without it, a limit that raised
        // nothing would get past the check of the error code.
        ADD_FAILURE() << "nothing was raised";
    } catch (const HXException& e) {
        EXPECT_EQ(e.getErrorCode(), SET_SIZE_LIMIT);
    }
    // The call does not undo its work when it throws: Tea and Coffee were added before the limit
    // of 2 was hit. A caller that catches the exception must expect a partly filled list.
    EXPECT_EQ(Paths(list), (Names{"All.Drinks.Tea", "All.Drinks.Coffee"})) << "what was listed stays";
}
