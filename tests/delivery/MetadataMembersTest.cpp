// The member and shared-member answers: which members each element and tree operator
// selects, member codes with the children the adapter kept out, member rows on levelled
// and parent-child members, the child count limit, and the shared-member constraints.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "delivery/MetadataCubeFixture.h"
#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRAMessages.h"
#include "support/RaisedError.h"

using namespace metadatatest;

namespace {

using Constraints = std::vector<std::pair<std::string, std::string>>;

// M is the member's unique name in these tests. The constants sit in an unnamed namespace, so the
// measure tests can use the same letters for themselves without a clash.
const std::string D = word(OVRAStr::DimensionUniqueNameAttr), H = word(OVRAStr::HierarchyUniqueNameAttr),
                  L = word(OVRAStr::LevelUniqueNameAttr), N = word(OVRAStr::LevelNumberAttr),
                  M = word(OVRAStr::MemberUniqueNameAttr), T = word(OVRAStr::TreeOperatorConstraint),
                  NAME = word(OVRAStr::MemberNameAttr);

class MetadataMembersTest : public MetadataCubeTest {
protected:
    // With NAME as the only property, a row is a bare member name. First row and row limit keep
    // their defaults, and tests that page set them on the returned request.
    Request Members(const Constraints& constraints, std::vector<std::string> properties = {NAME}) {
        Request request;
        request.type = OVRAStr::MemberRequest;
        request.properties = std::move(properties);
        request.constraints = constraints;
        return request;
    }
};

TEST_F(MetadataMembersTest, ElementsAndTreeOperatorsSelect) {
    const std::string drinksName = "[Product].[Products].[All Products].[Drinks]";
    const std::string q2 = "[Time].[Calendar].[2024].[Q2]";
    using Names = std::vector<std::string>;
    struct Case {
        Constraints constraints;
        std::optional<Names> rows;  //!< none: -5050057
    };
    // Operator bits: 1 children, 2 siblings, 4 parent, 8 the member itself, 16 descendants, 32
    // ancestors from the nearest up. Parts come from the top down whatever the bits' values, so 6
    // on Q2 gives 2024 and then Q1, Q3, Q4. Repeats are kept: 63 on Drinks lists All Products
    // twice, as parent and ancestor, and Tea and Coffee twice, as children and descendants. A top
    // member has no parent, so 4 gives no rows and 12 gives the member alone, without an error.
    const std::vector<Case> table = {
        {{{H, "[Product].[Products]"}}, Names{"All Products", "Drinks", "Tea", "Coffee", "Food", "Bread"}},
        {{{D, "[Product]"}}, Names{"All Products", "Drinks", "Tea", "Coffee", "Food", "Bread", "Acme"}},
        {{{L, "[Product].[Products].[Item]"}}, Names{"Tea", "Coffee", "Bread"}},
        {{{H, "[Staff].[Reports]"}, {N, "1"}}, Names{"Alice"}},
        {{{M, drinksName}}, Names{"Drinks"}},
        {{{M, drinksName}, {T, "1"}}, Names{"Tea", "Coffee"}},
        {{{M, drinksName}, {T, "2"}}, Names{"Food"}},
        {{{M, drinksName}, {T, "4"}}, Names{"All Products"}},
        {{{M, drinksName}, {T, "8"}}, Names{"Drinks"}},
        {{{M, "[Product].[Products].[All Products]"}, {T, "16"}}, Names{"Drinks", "Tea", "Coffee", "Food", "Bread"}},
        {{{M, "[Product].[Products].[All Products].[Drinks].[Tea]"}, {T, "32"}}, Names{"Drinks", "All Products"}},
        {{{M, drinksName}, {T, "63"}}, Names{"All Products", "All Products", "Drinks", "Food", "Tea", "Coffee", "Tea",
                                             "Coffee"}},
        {{{M, "[Product].[Products].[All Products]"}, {T, "4"}}, Names{}},
        {{{M, "[Product].[Products].[All Products]"}, {T, "12"}}, Names{"All Products"}},
        {{{M, "[Time].[Calendar].[2024]"}, {T, "10"}}, Names{"2024", "2025"}},
        {{{M, q2}, {T, "6"}}, Names{"2024", "Q1", "Q3", "Q4"}},
        {{{H, "[Product].[Products]"}, {M, q2}}, std::nullopt},
        {{{L, "[Product].[Products].[Family]"}, {M, drinksName + ".[Tea]"}}, std::nullopt},
        {{{T, "1"}}, std::nullopt},
        {{{M, "[Nowhere]"}, {T, "1"}}, std::nullopt},
    };
    // What the adapter was asked to list: the dimensions, and the children of the products.
    const auto reads = [&] {
        return cube->DimensionListCalls() + allProducts->ChildListCalls() + drinks->ChildListCalls() +
               food->ChildListCalls();
    };
    for (size_t i = 0; i < table.size(); ++i) {
        std::vector<std::string> rows;
        const uint32_t before = reads();
        const Raised raised = RaisedBy([&] { rows = Run(Members(table[i].constraints)); });
        if (table[i].rows) {
            EXPECT_EQ(raised.code, 0) << "case " << i;
            EXPECT_EQ(rows, *table[i].rows) << "case " << i;
            // The first case must move the sum. Without this check, counters that never moved
            // would let the comparison in the error branch pass for nothing.
            if (i == 0) {
                EXPECT_GT(reads(), before) << "the hierarchy's members are read from the adapter";
            }
        } else {
            EXPECT_EQ(raised.code, OVRAMsg::METADATA_CONSTRAINTS_CODE) << "case " << i;
            // Constraints that contradict one another must be refused before any of these lists is
            // read, so a failing request costs the adapter no listing.
            EXPECT_EQ(reads(), before) << "case " << i << ": a list was read before the error";
        }
    }
    const std::vector<std::string> everything = Run(Members({}));
    // The five terms add up to 47 members.
    EXPECT_EQ(everything.size(), 1u + 34u + 7u + 2u + 3u) << "no element: every member of the cube";
    // Without a tree operator an unknown member is passed over, whereas the last case of the table
    // raises for the same name with operator 1.
    EXPECT_EQ(Run(Members({{M, "[Nowhere]"}})), everything) << "a member constraint naming nothing lists everything";
}

TEST_F(MetadataMembersTest, RowsOnLevelledParentChildAndTopMembers) {
    // Ten columns in this order, which the expected rows below follow from the unique name to the
    // code.
    const std::vector<std::string> properties = {
        word(OVRAStr::MemberUniqueNameAttr),  word(OVRAStr::LevelUniqueNameAttr),   word(OVRAStr::LevelNumberAttr),
        word(OVRAStr::ParentLevelNumberAttr), word(OVRAStr::ParentUniqueNameAttr),  word(OVRAStr::HasParentAttr),
        word(OVRAStr::HasChildrenAttr),       word(OVRAStr::MemberTypeAttr),        word(OVRAStr::MemberFlagAttr),
        word(OVRAStr::CodeAttr)};
    // Two pairs of yes and no words are in use: the has-parent column takes the alternative pair,
    // and the has-children column takes TrueWord and FalseWord.
    const std::string yes = word(OVRAStr::AltTrueWord), no = word(OVRAStr::AltFalseWord),
                      t = word(OVRAStr::TrueWord), f = word(OVRAStr::FalseWord),
                      plain = word(OVRAStr::PlainMemberWord), on = word(OVRAStr::MemberFlagOnWord);
    // In a parent-child hierarchy the level name shows "-", yet the level number still counts the
    // depth: Boss 0, Alice 1, Bob 2. A top member has parent level -1, one less than its own, and
    // "-" for its parent's name.
    EXPECT_EQ(Run(Members({{H, "[Staff].[Reports]"}}, properties)),
              (std::vector<std::string>{
                  "[Staff].[Reports].[Boss]|-|0|-1|-|" + no + "|" + t + "|" + plain + "|" + on + "|Boss",
                  "[Staff].[Reports].[Boss].[Alice]|-|1|0|[Staff].[Reports].[Boss]|" + yes + "|" + t + "|" + plain +
                      "|" + on + "|Alice",
                  "[Staff].[Reports].[Boss].[Alice].[Bob]|-|2|1|[Staff].[Reports].[Boss].[Alice]|" + yes + "|" + f +
                      "|" + plain + "|" + on + "|Bob"}));
    // Operator 12 is 4 + 8, so the parent row comes before the row of Food. In a levelled
    // hierarchy the level name is filled, even for the top member.
    EXPECT_EQ(Run(Members({{M, "[Product].[Products].[All Products].[Food]"}, {T, "12"}}, properties)),
              (std::vector<std::string>{
                  "[Product].[Products].[All Products]|[Product].[Products].[All]|0|-1|-|" + no + "|" + t + "|" +
                      plain + "|" + on + "|All Products",
                  "[Product].[Products].[All Products].[Food]|[Product].[Products].[Family]|1|0|"
                  "[Product].[Products].[All Products]|" +
                      yes + "|" + t + "|" + plain + "|" + on + "|Food"}));
}

//! An alias table with two other captions for every member, given out of key order.
class MemberCaptions : public OVRAAliasTable {
public:
    using OVRAAliasTable::OVRAAliasTable;
    // Announces that GetRequestedCaptions has captions to give. They still appear in a row only
    // when the request asks for the caption.
    int HasOtherCaptions() override { return 1; }
    void GetRequestedCaptions(BRNSmartPointer<OVRAMember> member, std::map<I18NString, I18NString>& captions) override {
        I18NString name;
        member->GetName(name);
        // "fr" goes in before "de", but a std::map is walked in key order, so the answer is
        // expected to write "de" first.
        captions["fr"] = "fr " + name.toUtf8();
        captions["de"] = "de " + name.toUtf8();
    }
};

TEST_F(MetadataMembersTest, AttributePairsComeBeforeOtherChildrenAndDropAnOddText) {
    // The fixture has already made a query, so the factory is set first and a new query is then
    // built on the connection. A query made earlier would not be sure to use this alias table.
    connection.makeAliasTable = [](OVRAConnection* c) { return new MemberCaptions(c); };
    query.reset();
    query = NewMetadataQuery(connection);
    // The texts are read two by two as name and value. Five texts make the pairs colour/green and
    // origin/Assam, and the fifth has no partner and gives no element.
    tea->SetAttributePairs({"colour", "green", "origin", "Assam", "stray"});
    Request request = Members({{M, "[Product].[Products].[All Products].[Drinks].[Tea]"}},
                              {NAME, word(OVRAStr::AttributePairElement)});
    // Catalog, schema and cube go in front of the member constraint because this request is passed
    // straight to Execute. The whole text is compared, since the order of child elements is what
    // matters here.
    request.constraints.insert(request.constraints.begin(), {{word(OVRAStr::CatalogNameAttr), "C"},
                                                             {word(OVRAStr::SchemaNameAttr), "S"},
                                                             {word(OVRAStr::CubeNameAttr), "Sales"}});
    const std::string pair = word(OVRAStr::AttributePairElement), key = word(OVRAStr::PairNameElement),
                      value = word(OVRAStr::PairValueElement), row = word(OVRAStr::RowElement);
    // Builds one pair element with its name and value children, in the form in which the answer
    // must write it.
    const auto one = [&](const std::string& k, const std::string& v) {
        return "<" + pair + "><" + key + ">" + k + "</" + key + "><" + value + ">" + v + "</" + value + "></" + pair +
               ">";
    };
    EXPECT_EQ(Execute(*query, request), "<" + word(OVRAStr::ResponseElement) + "><" + row + " " + NAME + "=\"Tea\">" +
                                            one("colour", "green") + one("origin", "Assam") + "</" + row + "></" +
                                            word(OVRAStr::ResponseElement) + ">")
        << "no caption asked, no other captions";

    const std::string caption = word(OVRAStr::CaptionAttr);
    // Asking for the caption adds the other captions as child elements after the pairs. NAME is
    // requested before the caption, yet the row writes the caption attribute first, so attribute
    // order does not follow the request.
    request.properties = {NAME, caption, word(OVRAStr::AttributePairElement)};
    // The parameter key is the caption's own key, such as "de", and hides the element name of the
    // same name declared above.
    const auto other = [&](const std::string& key, const std::string& text) {
        return "<" + word(OVRAStr::OtherCaptionElement) + " " + caption + "=\"" + text + "\" " +
               word(OVRAStr::CaptionKeyAttr) + "=\"" + key + "\"/>";
    };
    EXPECT_EQ(Execute(*query, request), "<" + word(OVRAStr::ResponseElement) + "><" + row + " " + caption +
                                            "=\"Tea\" " + NAME + "=\"Tea\">" + one("colour", "green") +
                                            one("origin", "Assam") + other("de", "de Tea") + other("fr", "fr Tea") +
                                            "</" + row + "></" + word(OVRAStr::ResponseElement) + ">");
}

TEST_F(MetadataMembersTest, MemberCodesKeepTheirMembersAndAddKeptOutChildren) {
    // Two children kept out of the product lists: one new, one already listed.
    MemBuilder build(cube);
    // Green Tea is a new Item under Drinks, and Tea is an existing one. Naming both as kept out
    // shows that a member already in the list gets no second row, while a new one is added.
    MemMember* green = build.AddMember(item, "Green Tea", drinks);
    cube->DeclareSuppressedChildren("Drinks", {green, tea});
    // A code that belongs to no member and has no children must still be answered with a code row.
    cube->DeclareSuppressedChildren("Nothing", {});
    const std::vector<std::string> properties = {NAME, word(OVRAStr::CodeAttr), word(OVRAStr::SuppressedCodeAttr),
                                                 word(OVRAStr::SuppressedParentCodeAttr),
                                                 word(OVRAStr::HasChildrenAttr)};
    Request request = Members({{H, "[Product].[Products]"}}, properties);
    // The codes are given with Tea first, but the answer lists Drinks before Tea, as the hierarchy
    // does.
    request.extra = "<MemberCode>Tea</MemberCode><MemberCode>Drinks</MemberCode><MemberCode>Nothing</MemberCode>";
    const std::string t = word(OVRAStr::TrueWord), f = word(OVRAStr::FalseWord), e = word(OVRAStr::EmptyText);
    // Tea and Green Tea name Drinks as the parent that kept them out. The last two rows stand for
    // the codes Drinks and Nothing, and their has-children column is the empty-text word. Tea was
    // asked as a code too, but gets no such row.
    const std::vector<std::string> rows = {"Drinks|Drinks|" + t + "|" + e + "|" + t,
                                           "Tea|Tea|" + f + "|Drinks|" + f,
                                           "Green Tea|Green Tea|" + f + "|Drinks|" + f,
                                           "Drinks|Drinks|" + t + "|" + e + "|" + e,
                                           "Nothing|Nothing|" + t + "|" + e + "|" + e};
    EXPECT_EQ(Run(request), rows) << "the listed members in list order, new kept-out children, then code rows";
    // One load for each of the three codes, including Tea, which has no declared children. It is
    // checked before the second run, which could add to the count.
    EXPECT_EQ(cube->SuppressedChildLoads(), 3u);

    // The page covers the member rows only: Drinks is skipped, Tea is taken and Green Tea falls
    // outside. Both code rows then follow, so a limit of 1 returns three rows.
    request.firstRow = 1;
    request.rowLimit = 1;
    EXPECT_EQ(Run(request), (std::vector<std::string>{rows[1], rows[3], rows[4]}))
        << "the code rows follow every page";
}

TEST_F(MetadataMembersTest, ChildCountLimitIsThePageReachSaturated) {
    // A level's members are collected up to the page's reach; the rows are those of the page.
    struct Case {
        uint32_t firstRow, rowLimit;
        size_t listed;
    };
    // Item has three members. In 32 bits 1 + 0xffffffff wraps to 0 and 0xfffffff0 + 0x20 wraps to
    // 0x10, so the reach must stop at the top of the range instead. The first of these still lists
    // the two members after the skipped one, and the second lists none because its first row lies
    // far past the end.
    const std::vector<Case> table = {{0, 0, 3}, {1, 1, 1}, {0, 2, 2}, {1, 0xffffffffu, 2}, {0xfffffff0u, 0x20u, 0}};
    for (const Case& c : table) {
        Request request = Members({{L, "[Product].[Products].[Item]"}});
        request.firstRow = c.firstRow;
        request.rowLimit = c.rowLimit;
        EXPECT_EQ(Run(request).size(), c.listed) << c.firstRow << "+" << c.rowLimit;
    }
    // The children of Drinks within first row + row limit, saturated: near the top of the
    // range no child is lost.
    struct Page {
        uint32_t firstRow, rowLimit;
        std::vector<std::string> rows;
    };
    // The pair 0x7ffffff0 and 0x20 adds up to 0x80000010, which does not overflow 32 unsigned bits
    // but is negative when read as signed. It must give an empty page like the pair near the top
    // of the unsigned range.
    const std::vector<Page> pages = {{0, 0, {"Tea", "Coffee"}}, {1, 1, {"Coffee"}},
                                     {0, 1, {"Tea"}}, {1, 0xffffffffu, {"Coffee"}},
                                     {0x7ffffff0u, 0x20u, {}}, {0xfffffff0u, 0x20u, {}}};
    for (const Page& c : pages) {
        Request request = Members({{M, "[Product].[Products].[All Products].[Drinks]"}, {T, "1"}});
        request.firstRow = c.firstRow;
        request.rowLimit = c.rowLimit;
        EXPECT_EQ(Run(request), c.rows) << c.firstRow << "+" << c.rowLimit;
    }
}

//! A cube that replaces the member search: it keeps what it was given and lists the member
//! its text names.
class SearchingCube : public CountingCube {
public:
    using CountingCube::CountingCube;
    // The six texts are recorded in the order of the parameters, so the test can tell which
    // attribute of the request reached which place. Only the first one decides the result.
    void MemberSearch(BRNSmartPointer<OVRAElement> element, unsigned treeOperator, I18NString a, I18NString b,
                      I18NString c, I18NString d, I18NString e, I18NString f,
                      std::vector<BRNSmartPointer<OVRAMember>>& out) override {
        searchedIn = element;
        searchOperator = treeOperator;
        texts = {a.toUtf8(), b.toUtf8(), c.toUtf8(), d.toUtf8(), e.toUtf8(), f.toUtf8()};
        // A name that finds no member adds nothing, so the list stays as it was.
        if (MemMember* found = FindMember(a)) out.emplace_back(found);
    }
    BRNSmartPointer<OVRAElement> searchedIn;
    // Starts at 0, so the value 8 checked later can only have come from a call to MemberSearch.
    unsigned searchOperator = 0;
    std::vector<std::string> texts;
};

TEST_F(MetadataMembersTest, MemberSearchGoesToTheCubeWithItsTextsInOrder) {
    Request request = Members({{H, "[Product].[Products]"}});
    request.extra = "<MemberSearch text=\"Tea\" field=\"name\"/>";
    // CountingCube leaves the search unsupported. The resulting error must reach the caller, and
    // the query must not turn it into an empty list or fall back to the hierarchy's members.
    EXPECT_EQ(RaisedBy([&] { Run(request); }).code, OVRAMsg::INTERNAL_ERROR_CODE)
        << "without a search of the adapter's, the cube's unsupported operation passes through";

    auto owned = std::make_unique<SearchingCube>(&connection, cube->GetSchema(), "Found");
    // The plain pointer is taken before the cube is moved into the connection, which owns it from
    // then on. It stays usable for the checks below as long as the connection keeps the cube.
    SearchingCube* found = owned.get();
    connection.extra = std::move(owned);
    // The second cube needs members of its own: Top is the place to search in, and Leaf is what
    // the search text names.
    MemBuilder build(found);
    MemHierarchy* kinds = build.AddHierarchy(build.AddDimension("Kind"), "Kinds");
    MemMember* top = build.AddMember(build.AddLevel(kinds, "(Top)"), "Top");
    build.AddMember(build.AddLevel(kinds, "Leaf"), "Leaf", top);

    // These replace the first request's constraints, because the cube to search is now Found and
    // must be named. Top with operator 8 would list Top itself if no search took over.
    request.constraints = {{word(OVRAStr::CatalogNameAttr), "C"},
                           {word(OVRAStr::SchemaNameAttr), "S"},
                           {word(OVRAStr::CubeNameAttr), "Found"},
                           {M, "[Kind].[Kinds].[Top]"},
                           {T, "8"}};
    // The attributes are written in reverse, and the numbers 2 to 6 mark where each must arrive:
    // text, field, match, caseSensitive, scope, limit. The cube gets them by name and not by their
    // place in the element.
    request.extra = "<MemberSearch limit=\"6\" scope=\"5\" caseSensitive=\"4\" match=\"3\" field=\"2\" "
                    "text=\"[Kind].[Kinds].[Top].[Leaf]\"/>";
    // Leaf is outside what Top with operator 8 selects, so the rows come from the search alone.
    // The element and the operator are handed to the cube, which decides what to do with them.
    EXPECT_EQ(Rows(Execute(*query, request), request.properties), std::vector<std::string>{"Leaf"});
    EXPECT_EQ(found->texts, (std::vector<std::string>{"[Kind].[Kinds].[Top].[Leaf]", "2", "3", "4", "5", "6"}));
    // An assertion and not an expectation, because the next line dereferences the pointer.
    ASSERT_TRUE(found->searchedIn);
    EXPECT_EQ(found->searchedIn->GetType(), MEMBER_ELEMENT);
    EXPECT_EQ(found->searchOperator, 8u);
}

TEST_F(MetadataMembersTest, SharedMemberConstraints) {
    const std::string SH = word(OVRAStr::SharedHierarchyAttr), SM = word(OVRAStr::SharedMemberAttr),
                      TH = word(OVRAStr::TargetHierarchyAttr), SU = word(OVRAStr::SharedMemberUniqueNameAttr);
    const std::string teaName = "[Product].[Products].[All Products].[Drinks].[Tea]";
    struct Case {
        Constraints constraints;
        std::optional<std::vector<std::string>> rows;
    };
    // The five columns are dimension, shared hierarchy, shared member, target hierarchy and the
    // unique name in the target. Hierarchy and member appear twice because the member is shared
    // with itself.
    const std::vector<std::string> own = {"[Product]|[Product].[Products]|" + teaName + "|[Product].[Products]|" +
                                          teaName};
    // Dimension, shared hierarchy and shared member are all required, and each must resolve and
    // agree with the others. Unlike the member answer, an unknown member name raises here without
    // a tree operator. The target may be left out, but one that is given must exist and belong to
    // the same dimension: Brands is accepted and gives no rows, while Stores raises.
    const std::vector<Case> table = {
        // The in-memory member shares itself only when its own hierarchy is the target.
        {{{D, "[Product]"}, {SH, "[Product].[Products]"}, {SM, teaName}}, std::vector<std::string>{}},
        {{{D, "[Product]"}, {SH, "[Product].[Products]"}, {SM, teaName}, {TH, "[Product].[Products]"}}, own},
        {{{D, "[Product]"}, {SH, "[Product].[Products]"}, {SM, teaName}, {TH, "[Product].[Brands]"}},
         std::vector<std::string>{}},
        {{{SH, "[Product].[Products]"}, {SM, teaName}}, std::nullopt},
        {{{D, "[Product]"}, {SM, teaName}}, std::nullopt},
        {{{D, "[Product]"}, {SH, "[Product].[Products]"}}, std::nullopt},
        {{{D, "[Nowhere]"}, {SH, "[Product].[Products]"}, {SM, teaName}}, std::nullopt},
        {{{D, "[Product]"}, {SH, "[Product].[Products]"}, {SM, "[Nowhere]"}}, std::nullopt},
        {{{D, "[Store]"}, {SH, "[Product].[Products]"}, {SM, teaName}}, std::nullopt},
        {{{D, "[Product]"}, {SH, "[Product].[Brands]"}, {SM, teaName}}, std::nullopt},
        {{{D, "[Product]"}, {SH, "[Product].[Products]"}, {SM, teaName}, {TH, "[Store].[Stores]"}}, std::nullopt},
        {{{D, "[Product]"}, {SH, "[Product].[Products]"}, {SM, teaName}, {TH, "[Nowhere]"}}, std::nullopt},
        {{{D, "[Time]"}, {SH, "[Time].[Calendar]"}, {SM, teaName}}, std::nullopt},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        Request request;
        request.type = OVRAStr::SharedMemberRequest;
        // Four of these words also serve as constraint names above; SU is asked for only as a
        // column.
        request.properties = {D, SH, SM, TH, SU};
        request.constraints = table[i].constraints;
        std::vector<std::string> rows;
        const Raised raised = RaisedBy([&] { rows = Run(request); });
        if (table[i].rows) {
            EXPECT_EQ(raised.code, 0) << "case " << i;
            EXPECT_EQ(rows, *table[i].rows) << "case " << i;
        } else {
            EXPECT_EQ(raised.code, OVRAMsg::METADATA_CONSTRAINTS_CODE) << "case " << i;
        }
    }
}

}  // namespace
