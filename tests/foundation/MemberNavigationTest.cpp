// Member navigation over each shape of hierarchy: ancestors, first and last child and
// sibling, siblings by distance, next and previous members across parents (off both
// ends of a level included), cousins, the common ancestor and links. Each table gives
// the member a navigation must answer and the reports it must make.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/MemberNavigationFixture.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "support/CubeModelDoubles.h"
#include "support/MemberDoubles.h"

using namespace navtest;

namespace {
// The fillers above Atlantis as Path spells them: the one ending in 0 is the root at Continent,
// the one ending in 1 is the city's direct parent.
const std::string FILLER_0 = "@FILLER_MEMBER.0";
const std::string FILLER_1 = "@FILLER_MEMBER.1";
}  // namespace

TEST(MemberNavigation, Ancestors) {
    NavCube c;
    // The two levels are looked up once and captured by the cases marked with [&]. The staff case
    // borrows `family` from another hierarchy, since a parent-child hierarchy has no level of its
    // own to pass and must refuse the request anyway.
    auto family = NavCube::LevelOf(c.products, "Family");
    auto item = NavCube::LevelOf(c.products, "Item");
    // A distance counts steps up the actual line: from Tea, 1 is Drinks, 2 is All and 3 leaves the
    // hierarchy. The report's number repeats the distance asked for, while requests by level
    // report 0. A step up need not be one level, as Vatican City's parent is a continent, so
    // asking it for a Country fails though asking for its parent works. The null level is answered
    // with the null member and no report.
    ExpectCases(c, {
        {"distance 0 is the member", [](NavCube& c) { return c.P("All.Drinks.Tea")->Ancestor(0); }, "All.Drinks.Tea",
         {}},
        {"the parent", [](NavCube& c) { return c.P("All.Drinks.Tea")->Parent(); }, "All.Drinks", {}},
        {"two up", [](NavCube& c) { return c.P("All.Drinks.Tea")->Ancestor(2); }, "All", {}},
        {"above the root", [](NavCube& c) { return c.P("All.Drinks.Tea")->Ancestor(3); }, "null",
         {{NO_ANCESTOR_AT_DISTANCE, 3}}},
        {"the parent of a root", [](NavCube& c) { return c.R("South")->Parent(); }, "null",
         {{NO_ANCESTOR_AT_DISTANCE, 1}}},
        {"a negative distance", [](NavCube& c) { return c.P("All.Drinks.Tea")->Ancestor(-1); }, "null",
         {{LEVEL_OR_DISTANCE, -1}}},
        {"INT_MIN", [](NavCube& c) { return c.P("All.Drinks.Tea")->Ancestor(INT_MIN); }, "null",
         {{LEVEL_OR_DISTANCE, INT_MIN}}},
        {"by level", [&](NavCube& c) { return c.P("All.Food.Cake")->Ancestor(family); }, "All.Food", {}},
        {"its own level", [&](NavCube& c) { return c.P("All.Food")->Ancestor(family); }, "All.Food", {}},
        {"a level below", [&](NavCube& c) { return c.P("All.Food")->Ancestor(item); }, "null",
         {{NO_ANCESTOR_AT_LEVEL, 0}}},
        {"the null level", [](NavCube& c) { return c.P("All.Food")->Ancestor(c.products->NullLevel()); }, "null", {}},
        {"a level the ragged line skips",
         [](NavCube& c) { return c.G("Europe.Vatican City")->Ancestor(NavCube::LevelOf(c.places, "Country")); },
         "null", {{NO_ANCESTOR_AT_LEVEL, 0}}},
        {"a ragged parent two levels up", [](NavCube& c) { return c.G("Europe.Vatican City")->Parent(); }, "Europe",
         {}},
        {"an orphan's parent is the filler above it", [](NavCube& c) { return c.G("Atlantis")->Parent(); }, FILLER_1,
         {}},
        {"an orphan's continent is the top filler",
         [](NavCube& c) { return c.G("Atlantis")->Ancestor(NavCube::LevelOf(c.places, "Continent")); }, FILLER_0, {}},
        {"parent-child by distance", [](NavCube& c) { return c.S("Ana.Ben.Dee")->Ancestor(2); }, "Ana", {}},
        {"parent-child by level", [&](NavCube& c) { return c.S("Ana.Ben.Dee")->Ancestor(family); }, "null",
         {{PARENT_CHILD_LEVEL, 0}}},
    });
}

TEST(MemberNavigation, FirstAndLastChildAndSibling) {
    NavCube c;
    // A root has no parent to list children from, so its siblings are the roots themselves. The
    // answer is right but comes with the report about the missing parent at distance 1, which
    // these cases expect. In the ragged hierarchy the roots end with the top filler, after Asia.
    // Atlantis is its filler's only child and hence its own first sibling.
    ExpectCases(c, {
        {"first child", [](NavCube& c) { return c.P("All")->FirstChild(); }, "All.Drinks", {}},
        {"last child", [](NavCube& c) { return c.P("All")->LastChild(); }, "All.Toys", {}},
        {"a leaf has no first child", [](NavCube& c) { return c.P("All.Toys")->FirstChild(); }, "null",
         {{NO_DESCENDANTS, 0}}},
        {"nor a last one", [](NavCube& c) { return c.P("All.Drinks.Tea")->LastChild(); }, "null",
         {{NO_DESCENDANTS, 0}}},
        {"first sibling", [](NavCube& c) { return c.P("All.Food.Cake")->FirstSibling(); }, "All.Food.Bread", {}},
        {"last sibling", [](NavCube& c) { return c.P("All.Food.Cake")->LastSibling(); }, "All.Food.Soup", {}},
        {"of itself", [](NavCube& c) { return c.P("All.Food.Soup")->LastSibling(); }, "All.Food.Soup", {}},
        {"the first root", [](NavCube& c) { return c.R("South")->FirstSibling(); }, "North",
         {{NO_ANCESTOR_AT_DISTANCE, 1}}},
        {"the last root", [](NavCube& c) { return c.R("North")->LastSibling(); }, "West",
         {{NO_ANCESTOR_AT_DISTANCE, 1}}},
        {"the last root of a ragged hierarchy is the top filler",
         [](NavCube& c) { return c.G("Asia")->LastSibling(); }, FILLER_0, {{NO_ANCESTOR_AT_DISTANCE, 1}}},
        {"a ragged parent's last child", [](NavCube& c) { return c.G("Europe")->LastChild(); }, "Europe.Spain", {}},
        {"an orphan is its filler's first child", [](NavCube& c) { return c.G("Atlantis")->FirstSibling(); },
         "Atlantis", {}},
        {"parent-child", [](NavCube& c) { return c.S("Ana.Ben.Eli")->FirstSibling(); }, "Ana.Ben.Dee", {}},
        {"parent-child last child", [](NavCube& c) { return c.S("Ana")->LastChild(); }, "Ana.Cy", {}},
    });
}

TEST(MemberNavigation, SiblingByDistanceLooksBackForPositiveDistances) {
    NavCube c;
    // The operation is protected, so it is called through a member pointer that Protected hands
    // out. Sibling is inherited there, so the pointer's type belongs to the member base and fits
    // any member, not just a Protected.
    auto sibling = [](const BRNSmartPointer<OVRAMember>& member, int distance) {
        return (member.get()->*Protected::SiblingOp())(distance);
    };
    // The distance is subtracted from the member's position. Cake is at 1 among Bread, Cake and
    // Soup: distance 1 leads to 0, Bread; -1 to 2, Soup; 2 and -2 fall outside at -1 and 3.
    // INT_MIN is included because 1 - INT_MIN does not fit an int, and a wrapped result could land
    // on a real position. Roots are searched among the roots, here without the report about a
    // missing parent that FirstSibling makes.
    ExpectCases(c, {
        {"one back", [&](NavCube& c) { return sibling(c.P("All.Food.Cake"), 1); }, "All.Food.Bread", {}},
        {"one forward", [&](NavCube& c) { return sibling(c.P("All.Food.Cake"), -1); }, "All.Food.Soup", {}},
        {"itself", [&](NavCube& c) { return sibling(c.P("All.Food.Cake"), 0); }, "All.Food.Cake", {}},
        {"before the first", [&](NavCube& c) { return sibling(c.P("All.Food.Cake"), 2); }, "null",
         {{NO_SIBLING, 2}}},
        {"after the last", [&](NavCube& c) { return sibling(c.P("All.Food.Cake"), -2); }, "null",
         {{NO_SIBLING, -2}}},
        {"INT_MIN", [&](NavCube& c) { return sibling(c.P("All.Food.Cake"), INT_MIN); }, "null",
         {{NO_SIBLING, INT_MIN}}},
        {"INT_MAX", [&](NavCube& c) { return sibling(c.P("All.Food.Cake"), INT_MAX); }, "null",
         {{NO_SIBLING, INT_MAX}}},
        {"a root itself", [&](NavCube& c) { return sibling(c.R("South"), 0); }, "South", {}},
        {"the root before", [&](NavCube& c) { return sibling(c.R("South"), 1); }, "North", {}},
        {"before the first root", [&](NavCube& c) { return sibling(c.R("North"), 1); }, "null", {{NO_SIBLING, 1}}},
        {"parent-child", [&](NavCube& c) { return sibling(c.S("Ana.Ben.Dee"), -1); }, "Ana.Ben.Eli", {}},
    });
}

TEST(MemberNavigation, NextAndPreviousMembersCrossParents) {
    NavCube c;
    // Positions run along the whole level, whoever the parent is. The items are Tea 0, Coffee 1,
    // Bread 2, Cake 3 and Soup 4, so Tea plus 4 is Soup and plus 5 runs off. A negative distance
    // turns the direction and is reported that way: Cake with NextMember(-4) reports no previous
    // member at 4. INT_MIN has no positive counterpart in an int and is reported as INT_MAX. Among
    // the cities Atlantis is 5, so three back is Vatican City at 2.
    ExpectCases(c, {
        // regular: the items are Tea, Coffee | Bread, Cake, Soup (Toys has none)
        {"next under the same parent", [](NavCube& c) { return c.P("All.Drinks.Tea")->NextMember(1); },
         "All.Drinks.Coffee", {}},
        {"next across parents", [](NavCube& c) { return c.P("All.Drinks.Coffee")->NextMember(1); }, "All.Food.Bread",
         {}},
        {"to the last", [](NavCube& c) { return c.P("All.Drinks.Tea")->NextMember(4); }, "All.Food.Soup", {}},
        {"off the end", [](NavCube& c) { return c.P("All.Drinks.Tea")->NextMember(5); }, "null", {{NO_NEXT, 5}}},
        {"next of the last", [](NavCube& c) { return c.P("All.Food.Soup")->NextMember(1); }, "null", {{NO_NEXT, 1}}},
        {"previous across parents", [](NavCube& c) { return c.P("All.Food.Bread")->PreviousMember(2); },
         "All.Drinks.Tea", {}},
        {"off the start", [](NavCube& c) { return c.P("All.Drinks.Tea")->PreviousMember(1); }, "null",
         {{NO_PREVIOUS, 1}}},
        {"a negative next goes back", [](NavCube& c) { return c.P("All.Food.Cake")->NextMember(-2); },
         "All.Drinks.Coffee", {}},
        {"and reports as previous", [](NavCube& c) { return c.P("All.Food.Cake")->NextMember(-4); }, "null",
         {{NO_PREVIOUS, 4}}},
        {"a negative previous goes forward", [](NavCube& c) { return c.P("All.Drinks.Coffee")->PreviousMember(-3); },
         "All.Food.Soup", {}},
        {"distance 0", [](NavCube& c) { return c.P("All.Food.Cake")->NextMember(0); }, "All.Food.Cake", {}},
        {"next INT_MIN", [](NavCube& c) { return c.P("All.Food.Cake")->NextMember(INT_MIN); }, "null",
         {{NO_PREVIOUS, INT_MAX}}},
        {"previous INT_MIN", [](NavCube& c) { return c.P("All.Food.Cake")->PreviousMember(INT_MIN); }, "null",
         {{NO_NEXT, INT_MAX}}},
        {"next INT_MAX", [](NavCube& c) { return c.P("All.Food.Cake")->NextMember(INT_MAX); }, "null",
         {{NO_NEXT, INT_MAX}}},
        {"a family", [](NavCube& c) { return c.P("All.Drinks")->NextMember(2); }, "All.Toys", {}},
        {"the only top member", [](NavCube& c) { return c.P("All")->NextMember(1); }, "null", {{NO_NEXT, 1}}},
        // ragged: the cities are Paris, Lyon, Vatican City, Madrid | Tokyo | Atlantis
        {"a city right under the continent", [](NavCube& c) { return c.G("Europe.France.Lyon")->NextMember(1); },
         "Europe.Vatican City", {}},
        {"and on", [](NavCube& c) { return c.G("Europe.Vatican City")->NextMember(1); }, "Europe.Spain.Madrid", {}},
        {"over a country without cities", [](NavCube& c) { return c.G("Europe.Spain.Madrid")->NextMember(1); },
         "Asia.Japan.Tokyo", {}},
        {"down the filler chain", [](NavCube& c) { return c.G("Asia.Japan.Tokyo")->NextMember(1); }, "Atlantis", {}},
        {"back up it", [](NavCube& c) { return c.G("Atlantis")->PreviousMember(3); }, "Europe.Vatican City", {}},
        {"back over the country without cities",
         [](NavCube& c) { return c.G("Asia.Japan.Tokyo")->PreviousMember(1); }, "Europe.Spain.Madrid", {}},
        {"the first city", [](NavCube& c) { return c.G("Europe.France.Paris")->PreviousMember(1); }, "null",
         {{NO_PREVIOUS, 1}}},
        {"a country without cities is a country", [](NavCube& c) { return c.G("Europe.Spain")->NextMember(1); },
         "Asia.Nepal", {}},
        // multi-root
        {"the next root", [](NavCube& c) { return c.R("North")->NextMember(1); }, "South", {}},
        {"the previous root", [](NavCube& c) { return c.R("South")->PreviousMember(1); }, "North", {}},
        {"after the last root", [](NavCube& c) { return c.R("West")->NextMember(1); }, "null", {{NO_NEXT, 1}}},
        {"a store in the next root", [](NavCube& c) { return c.R("North.Bergen")->NextMember(1); }, "South.Rome", {}},
        {"the last root has no stores", [](NavCube& c) { return c.R("South.Rome")->NextMember(1); }, "null",
         {{NO_NEXT, 1}}},
        {"back two roots' stores", [](NavCube& c) { return c.R("South.Rome")->PreviousMember(2); }, "North.Oslo", {}},
        // parent-child: the same depth
        {"the same depth across parents", [](NavCube& c) { return c.S("Ana.Ben.Eli")->NextMember(1); }, "Ana.Cy.Fay",
         {}},
        {"parent-child previous", [](NavCube& c) { return c.S("Ana.Cy")->PreviousMember(1); }, "Ana.Ben", {}},
        {"the first at its depth", [](NavCube& c) { return c.S("Ana.Ben.Dee")->PreviousMember(1); }, "null",
         {{NO_PREVIOUS, 1}}},
        // time
        {"into the next year", [](NavCube& c) { return c.T("2024.Q4.Dec")->NextMember(1); }, "2025.Q1.Jan", {}},
        {"back a year of months", [](NavCube& c) { return c.T("2025.Q2.May")->PreviousMember(12); }, "2024.Q2.May", {}},
    });
}

TEST(MemberNavigation, SearchesThatLookAboveTheRootsFindNothing) {
    NavCube c;
    // Looking under ancestors beyond the roots there is no member the search could stand
    // under; in a multi-root hierarchy it must not start over from the first root.
    const auto next = Protected::FindNextMemberOp();
    // The argument of these two searches is not a number of members to move. It says how many
    // steps up the ancestor lies under which the neighbour is sought; the move itself is one
    // member.
    const auto previous = Protected::FindPreviousMemberOp();
    // North is a root, so one step up means the roots as a whole, and the next of them is South.
    EXPECT_EQ(Path((c.R("North").get()->*next)(1)), "South");
    EXPECT_EQ(Path((c.R("North").get()->*next)(5)), "null");
    // Two steps up from Rome is again the place above the roots. The search crosses from South to
    // North and comes down at the last store there, Bergen.
    EXPECT_EQ(Path((c.R("South.Rome").get()->*previous)(2)), "North.Bergen") << "under the roots";
    // South does have a neighbour before it, North, yet five steps up lies beyond the roots and
    // the search must answer null instead of settling for a nearer ancestor.
    EXPECT_EQ(Path((c.R("South").get()->*previous)(5)), "null");
    EXPECT_EQ(Path((c.R("North.Oslo").get()->*next)(0)), "North.Bergen") << "under itself there is nothing";
    // The searches themselves stay silent even when they find nothing; the reports about a missing
    // next or previous member show up with NextMember and PreviousMember.
    EXPECT_EQ(c.TakeReports(), Reports{});
}

TEST(MemberNavigation, Cousins) {
    NavCube c;
    // A cousin is found by position: the place of the member and of each ancestor below the
    // anchor's depth is repeated under the anchor. May is second in Q2, and Q2 second in its year,
    // so under 2025 the way leads to Q2 and May, while under 2025.Q3 only the last step counts and
    // gives Aug. Soup is third but Drinks has two children, and M6 is third but FY1's P2 has two
    // months, so both have no cousin. The anchor must lie higher than the member, or the depth
    // report is made.
    ExpectCases(c, {
        {"the same month of another year", [](NavCube& c) { return c.T("2024.Q2.May")->Cousin(c.T("2025")); },
         "2025.Q2.May", {}},
        {"the same place under another quarter", [](NavCube& c) { return c.T("2024.Q2.May")->Cousin(c.T("2025.Q3")); },
         "2025.Q3.Aug", {}},
        {"across parents", [](NavCube& c) { return c.P("All.Food.Cake")->Cousin(c.P("All.Drinks")); },
         "All.Drinks.Coffee", {}},
        {"an anchor with too few children", [](NavCube& c) { return c.P("All.Food.Soup")->Cousin(c.P("All.Drinks")); },
         "null", {{NO_COUSIN, 0}}},
        {"a shorter period on the way", [](NavCube& c) { return c.F("FY2.P2.M6")->Cousin(c.F("FY1")); }, "null",
         {{NO_COUSIN, 0}}},
        {"an anchor as deep", [](NavCube& c) { return c.T("2024.Q2.May")->Cousin(c.T("2025.Q1.Jan")); }, "null",
         {{COUSIN_DEPTH, 0}}},
        {"an anchor deeper", [](NavCube& c) { return c.T("2024.Q2")->Cousin(c.T("2025.Q1.Jan")); }, "null",
         {{COUSIN_DEPTH, 0}}},
        {"the null anchor", [](NavCube& c) { return c.T("2024.Q2")->Cousin(c.calendar->NullMember()); }, "null", {}},
        {"parent-child", [](NavCube& c) { return c.S("Ana.Ben.Eli")->Cousin(c.S("Ana.Cy")); }, "null",
         {{NO_COUSIN, 0}}},
        {"parent-child first", [](NavCube& c) { return c.S("Ana.Ben.Dee")->Cousin(c.S("Ana.Cy")); }, "Ana.Cy.Fay", {}},
    });
}

TEST(MemberNavigation, CommonParent) {
    NavCube c;
    // The answer can be one of the two members itself when it is an ancestor of the other or both
    // are the same. Where the lines never meet, in two hierarchies or under two roots, the result
    // is an empty pointer and not the null member, so a caller has to test it before use. Uneven
    // lines are levelled first: Dee at depth 2 and Cy at depth 1 meet in Ana.
    ExpectCases(c, {
        {"two children of one parent",
         [](NavCube& c) { return c.P("All.Drinks.Tea")->FindCommonParent(c.P("All.Drinks.Coffee")); }, "All.Drinks",
         {}},
        {"across parents", [](NavCube& c) { return c.P("All.Drinks.Tea")->FindCommonParent(c.P("All.Food.Bread")); },
         "All", {}},
        {"a member and its ancestor",
         [](NavCube& c) { return c.P("All.Drinks.Tea")->FindCommonParent(c.P("All.Drinks")); }, "All.Drinks", {}},
        {"a member and itself",
         [](NavCube& c) { return c.P("All.Drinks.Tea")->FindCommonParent(c.P("All.Drinks.Tea")); }, "All.Drinks.Tea",
         {}},
        {"members of two hierarchies", [](NavCube& c) { return c.P("All")->FindCommonParent(c.R("North")); },
         "(empty)", {}},
        {"under different roots", [](NavCube& c) { return c.R("North.Oslo")->FindCommonParent(c.R("South.Rome")); },
         "(empty)", {}},
        {"a level one line skips",
         [](NavCube& c) { return c.G("Europe.France.Paris")->FindCommonParent(c.G("Europe.Vatican City")); },
         "Europe", {}},
        {"parent-child cousins", [](NavCube& c) { return c.S("Ana.Ben.Dee")->FindCommonParent(c.S("Ana.Cy.Fay")); },
         "Ana", {}},
        {"parent-child uneven depths", [](NavCube& c) { return c.S("Ana.Ben.Dee")->FindCommonParent(c.S("Ana.Cy")); },
         "Ana", {}},
        {"parent-child ancestor", [](NavCube& c) { return c.S("Ana.Ben.Dee")->FindCommonParent(c.S("Ana.Ben")); },
         "Ana.Ben", {}},
        // The placeholder answers its own ancestors with itself, at depth 0: the climb is counted.
        {"parent-child and a placeholder",
         [](NavCube& c) { return c.S("Ana.Ben.Dee")->FindCommonParent(c.staff->NullMember()); }, "(empty)", {}},
        {"a placeholder and a member",
         [](NavCube& c) { return c.staff->NullMember()->FindCommonParent(c.S("Ana")); }, "null", {}},
    });
}

TEST(MemberNavigation, LinkMemberLinksNothingAndReportsLevelsAndHierarchies) {
    NavCube c;
    BRNSmartPointer<OVRAMember> tea = c.P("All.Drinks.Tea");
    // Each of the four calls answers the null member, so the answer alone does not tell the cases
    // apart; the reports do.
    EXPECT_EQ(Path(tea->LinkMember(NavCube::LevelOf(c.regions, "Store"))), "null");
    // The hierarchy is a raw pointer in the cube and is wrapped as an element explicitly, the type
    // the other targets convert to.
    EXPECT_EQ(Path(tea->LinkMember(BRNSmartPointer<OVRAElement>(c.regions))), "null");
    EXPECT_EQ(Path(tea->LinkMember(c.R("North"))), "null");
    EXPECT_EQ(Path(tea->LinkMember(nullptr)), "null");
    // The records are read directly, because TakeReports would drop the texts, the operation and
    // the error level checked here.
    const std::vector<ReportedError>& errors = c.connection.errors;
    ASSERT_EQ(errors.size(), 2u) << "a member or nothing to link to is not reported";
    EXPECT_EQ(errors[0].code, OVRAMsg::LINK_MEMBER_TO_LEVEL_CODE);
    EXPECT_EQ(errors[0].messageNumber, OVRAMsg::LinkMemberToLevelMsg);
    // The link's target takes the place of the request text, and the member that was to be linked
    // comes second, as the loop below checks for both reports.
    EXPECT_EQ(errors[0].text1, "[Market].[Regions].[Store]");
    EXPECT_EQ(errors[1].code, OVRAMsg::LINK_MEMBER_TO_HIERARCHY_CODE);
    EXPECT_EQ(errors[1].messageNumber, OVRAMsg::LinkMemberToHierarchyMsg);
    EXPECT_EQ(errors[1].text1, "[Market].[Regions]");
    for (const ReportedError& error : errors) {
        EXPECT_EQ(error.text2, "[Product].[Products].[All].[Drinks].[Tea]");
        EXPECT_EQ(error.level, ERROR_LEVEL_ERROR);
        EXPECT_EQ(error.operation, "OVRAMember::LinkMember");
    }
}

TEST(MemberNavigation, SkippableWarningsAreDroppedWhileMemberWarningsAreSkipped) {
    // The setting is given explicitly, so the fixture does not add its own "no".
    NavCube c({{"SkipMemberWarnings", querytest::word(OVRAStr::TrueText)}});
    // These four navigations fail for different reasons: no parent, no sibling, an anchor too deep
    // and a level asked of a parent-child hierarchy. The tables above expect a report for each
    // kind; here only the null answers may remain.
    EXPECT_EQ(Path(c.P("All")->Parent()), "null");
    EXPECT_EQ(Path((c.R("North").get()->*Protected::SiblingOp())(1)), "null");
    EXPECT_EQ(Path(c.T("2024.Q2")->Cousin(c.T("2025.Q1.Jan"))), "null");
    EXPECT_EQ(Path(c.S("Ana")->Ancestor(NavCube::LevelOf(c.products, "Family"))), "null");
    // The connection records a report before routing it, so an empty list means the warnings were
    // dropped before they reached the connection.
    EXPECT_EQ(c.TakeReports(), Reports{});
    EXPECT_EQ(Path(c.P("All")->NextMember(1)), "null");
    EXPECT_EQ(c.TakeReports(), (Reports{{NO_NEXT, 1}})) << "running off the level is always reported";
}

TEST(MemberNavigation, WorksOnInAQueryThatAlreadyHasErrors) {
    NavCube c;
    MemQuery query(&c.connection);
    query.SetBufferError(1);
    // Asking a leaf for its first child is the cheapest way to put an error into the query; the
    // assertion after it makes sure the precondition of this test really holds.
    EXPECT_EQ(Path(c.P("All.Toys")->FirstChild()), "null");
    ASSERT_EQ(query.HasErrors(), 1);
    // Drops the report made by the set-up, so the final check covers only the navigation that
    // follows.
    c.TakeReports();
    // The member lists of the failing query come out empty, but navigation still finds its
    // way through the hierarchy rather than meeting an internal error.
    EXPECT_EQ(Path(c.P("All")->FirstChild()), "null");
    // From here on the answers are the same as in a query without errors: across parents, among
    // siblings and down to a cousin.
    EXPECT_EQ(Path(c.P("All.Drinks.Coffee")->NextMember(1)), "All.Food.Bread");
    EXPECT_EQ(Path((c.P("All.Food.Cake").get()->*Protected::SiblingOp())(1)), "All.Food.Bread");
    EXPECT_EQ(Path(c.T("2024.Q2.May")->Cousin(c.T("2025"))), "2025.Q2.May");
    // Nothing new may be reported, not even for the first child of All, which came out null
    // although All has children.
    EXPECT_EQ(c.TakeReports(), Reports{});
}

TEST(MemberNavigation, PlaceholdersStayWhereTheyAreWithoutAReport) {
    NavCube c;
    BRNSmartPointer<OVRAMember> null = c.calendar->NullMember();
    BRNSmartPointer<OVRALevel> year = NavCube::LevelOf(c.calendar, "Year");
    // The calls in the braces all run before the first comparison. The distances and levels are
    // ordinary or extreme on purpose, since a placeholder must not even look at them: INT_MIN, for
    // instance, gives the same answer as 1.
    for (const BRNSmartPointer<OVRAMember>& answer :
         {null->Ancestor(year), null->FirstChild(), null->LastChild(), null->NextMember(INT_MIN),
          null->PreviousMember(3), null->FirstSibling(), null->LastSibling(), null->Cousin(c.T("2024")),
          null->FindCommonParent(c.T("2024")), null->ParallelPeriod(year, 1), null->OpeningPeriod(year),
          null->OpeningPeriod(1), null->ClosingPeriod(year), null->ClosingPeriod(1),
          (null.get()->*Protected::SiblingOp())(1)}) {
        // The pointers are compared because Path would read "null" for any member that is not
        // valid, even a different one.
        EXPECT_EQ(answer.get(), null.get());
    }
    // One list serves all the calls: they append, so a single check at the end catches a member
    // added by any of them.
    MemberList list;
    null->ChildrenSet(list, MEMBER_LIST_NO_LIMIT);
    null->AscendantSet(list);
    null->AncestorSet(list, 1);
    null->AncestorSet(list, year);
    null->SiblingSet(list, 1);
    null->RangeSet(list, c.T("2024"));
    null->LastPeriods(list, 3);
    null->PeriodsToDate(list, year);
    null->YTD(list);
    null->QTD(list);
    null->MTD(list);
    null->WTD(list);
    EXPECT_TRUE(list.empty());
    // Taken before the reversed range below, so this check speaks only for calls made on the
    // placeholder.
    EXPECT_EQ(c.TakeReports(), Reports{});
    // The other way round, a range to a placeholder is empty too.
    c.T("2024")->RangeSet(list, null);
    EXPECT_TRUE(list.empty());
}

namespace {
//! An adapter member that counts the parents asked of all its kind.
struct ParentCountingMember : TreeMember {
    using TreeMember::TreeMember;
    // Overriding the parent lookup lets the count include the calls that the base's own navigation
    // makes, not just those of the test. The answer itself is unchanged.
    BRNSmartPointer<OVRAMember> GetParent() override {
        ++parentsAsked;
        return TreeMember::GetParent();
    }
    // Shared by all members of this type, since the cost of a climb is spread over the whole line.
    // It keeps counting across tests, so each test sets it to 0 right before the call it measures.
    static inline size_t parentsAsked = 0;
};

//! A parent-child hierarchy that is one line of DEPTH members below its root.
struct DeepChain {
    // Deep enough that the two ways of climbing cannot be mistaken for one another: one pass asks
    // about 300 parents, while a new climb from every depth would ask 300 * 301 / 2 = 45150.
    static constexpr size_t DEPTH = 300;
    DeepChain() : hierarchy(model.AddHierarchy(model.AddDimension("Staff"), "Reports", 1)) {
        root = new ParentCountingMember(hierarchy.get(), "n0");
        hierarchy->AddRootMember(root);
        // The root is n0 and the loop hangs n1 to n300 below it, each under the one before, so the
        // leaf ends at depth DEPTH and the line has DEPTH + 1 members.
        leaf = root;
        for (size_t i = 1; i <= DEPTH; ++i)
            leaf = leaf->AddChild<ParentCountingMember>("n" + I18NString::fromInt(static_cast<int>(i)));
    }
    // The model has to stay declared before the hierarchy, because fields are initialized in this
    // order and the hierarchy is created from the model.
    CubeModel model;
    BRNSmartPointer<HierarchyDouble> hierarchy;
    BRNSmartPointer<ParentCountingMember> root, leaf;
};
}  // namespace

TEST(MemberNavigation, NextMemberClimbsADeepHierarchyOneStepAtATime) {
    DeepChain chain;
    // Reset after the chain is built, so that parents asked for during the building do not count.
    ParentCountingMember::parentsAsked = 0;
    // With no second branch anywhere, the search has to go all the way up to the root before it
    // can give up, which is the longest climb possible here.
    EXPECT_FALSE(chain.leaf->NextMember(1)->IsValid()) << "the only member at its depth";
    // The bound is 600 for 300 steps, which leaves room for a second pass over the line but not
    // for a climb that starts again at each ancestor.
    EXPECT_LE(ParentCountingMember::parentsAsked, 2 * DeepChain::DEPTH) << "each ancestor asked once, not once per climb";
}

TEST(MemberNavigation, CousinClimbsADeepHierarchyOnce) {
    DeepChain chain;
    ParentCountingMember::parentsAsked = 0;
    // Each member on the line is an only child, so repeating the positions under the root leads
    // back to the leaf itself. It also makes the cousin search work through the full depth, the
    // case in which finding each ancestor from the leaf anew would cost most.
    EXPECT_EQ(chain.leaf->Cousin(chain.root), chain.leaf) << "the one line from the root down";
    EXPECT_LE(ParentCountingMember::parentsAsked, 2 * DeepChain::DEPTH) << "each ancestor asked once, not once per depth";
}
