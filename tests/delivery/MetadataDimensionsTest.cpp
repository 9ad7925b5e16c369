// The dimension, hierarchy and level answers: how the unique-name constraints narrow the
// lists and when they contradict each other, the attribute words of each kind of
// hierarchy, the parent-child rule of the level lists, and hidden objects.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "delivery/MetadataCubeFixture.h"
#include "foundation/OVRAMessages.h"
#include "query/QueryFixtures.h"
#include "support/RaisedError.h"

using namespace metadatatest;

namespace {

using Constraints = std::vector<std::pair<std::string, std::string>>;

// Each of these words serves both as a property to request and as the name of a constraint, so one
// constant covers both sides of a request.
const std::string D = word(OVRAStr::DimensionUniqueNameAttr), H = word(OVRAStr::HierarchyUniqueNameAttr),
                  L = word(OVRAStr::LevelUniqueNameAttr), N = word(OVRAStr::LevelNumberAttr);

//! A metadata query that answers the level lists of parent-child hierarchies.
class ShowingQuery : public OVRAMetadataQuery {
public:
    using OVRAMetadataQuery::OVRAMetadataQuery;
    // The answer 1 is the sole difference from OVRAMetadataQuery, so a list that changes under
    // this class changes because of the hook.
    int ShowParentChildLevels() override { return 1; }
};

class MetadataDimensionsTest : public MetadataCubeTest {
protected:
    //! The level unique names a level request with `constraints` lists, or what it raised.
    std::vector<std::string> Levels(const Constraints& constraints, Raised& raised) {
        // Paging stays at the Request defaults, firstRow 0 and rowLimit 0, which together mean
        // every row from the start.
        Request request;
        request.type = OVRAStr::LevelRequest;
        request.properties = {L};
        request.constraints = constraints;
        std::vector<std::string> rows;
        // When Run raises, the assignment never happens and `rows` stays empty, so a caller has to
        // look at `raised` to tell an error from an empty list. A code of 0 means nothing was
        // raised.
        raised = RaisedBy([&] { rows = Run(request); });
        return rows;
    }
};

// The cases follow three rules. A name that matches nothing cancels the narrowing instead of
// emptying the list. Names that exist but do not belong together raise the constraints error. A
// level number means something only inside a known hierarchy, so without one it raises too.
TEST_F(MetadataDimensionsTest, ConstraintsNarrowTheLevelListOrContradictEachOther) {
    Raised none;
    // The full list is taken through the same helper, because several cases below expect exactly
    // this list back.
    const std::vector<std::string> everything = Levels({}, none);
    ASSERT_EQ(none.code, 0);
    // The order matters, since the rows are compared as whole vectors: levels follow their depth
    // within a hierarchy, and Products comes before Brands.
    const std::vector<std::string> productLevels = {"[Product].[Products].[All]", "[Product].[Products].[Family]",
                                                    "[Product].[Products].[Item]", "[Product].[Brands].[Brand]"};
    // The first three entries are the levels of Products; the fourth belongs to Brands and must
    // drop out once the hierarchy is named.
    const std::vector<std::string> products(productLevels.begin(), productLevels.begin() + 3);
    const std::vector<std::string> familyOnly = {"[Product].[Products].[Family]"};
    struct Case {
        Constraints constraints;
        std::optional<std::vector<std::string>> rows;  //!< none: -5050057
    };
    // Level numbers count from 0: in Products, All is 0, Family is 1 and Item is 2. So Products
    // with number 2 gives Item, Family with number 1 agrees and gives Family, and Family with
    // number 2 raises. An unknown hierarchy also undoes a valid dimension: [Product] with
    // hierarchy [Nowhere] lists everything, not the four product levels. Add a number to the
    // unknown hierarchy and the request raises, because the number has no hierarchy to count in.
    const std::vector<Case> table = {
        {{{D, "[Product]"}}, productLevels},
        {{{D, "[Nowhere]"}}, everything},
        {{{D, "[Product]"}, {H, "[Product].[Products]"}}, products},
        {{{D, "[Store]"}, {H, "[Product].[Products]"}}, std::nullopt},
        {{{D, "[Product]"}, {H, "[Nowhere]"}}, everything},
        {{{H, "[Product].[Products]"}, {L, "[Product].[Products].[Family]"}}, familyOnly},
        {{{D, "[Store]"}, {L, "[Product].[Products].[Family]"}}, std::nullopt},
        {{{H, "[Product].[Brands]"}, {L, "[Product].[Products].[Family]"}}, std::nullopt},
        {{{D, "[Product]"}, {L, "[Nowhere]"}}, everything},
        {{{H, "[Product].[Products]"}, {N, "2"}}, std::vector<std::string>{"[Product].[Products].[Item]"}},
        {{{N, "1"}}, std::nullopt},
        {{{D, "[Product]"}, {N, "1"}}, std::nullopt},
        {{{H, "[Nowhere]"}, {N, "1"}}, std::nullopt},
        {{{H, "[Product].[Products]"}, {L, "[Product].[Products].[Family]"}, {N, "2"}}, std::nullopt},
        {{{H, "[Product].[Products]"}, {L, "[Product].[Products].[Family]"}, {N, "1"}}, familyOnly},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        Raised raised;
        // The counter keeps growing over the whole test, so each case compares with its own
        // starting value.
        const uint32_t listed = cube->DimensionListCalls();
        const std::vector<std::string> rows = Levels(table[i].constraints, raised);
        if (table[i].rows) {
            EXPECT_EQ(raised.code, 0) << "case " << i;
            EXPECT_EQ(rows, *table[i].rows) << "case " << i;
        } else {
            // Code and message number are both checked, and the unchanged counter shows that the
            // contradiction is found before the dimension list is fetched.
            EXPECT_EQ(raised.code, OVRAMsg::METADATA_CONSTRAINTS_CODE) << "case " << i;
            EXPECT_EQ(raised.message, OVRAMsg::MetadataConstraintsMsg) << "case " << i;
            EXPECT_EQ(cube->DimensionListCalls(), listed) << "case " << i << ": a list was read before the error";
        }
    }
    // Cases that expect `everything` would also pass if both lists were empty, so the size is
    // pinned here. Staff adds 0 because its hierarchy is parent-child and its levels are not
    // listed by default.
    EXPECT_EQ(everything.size(), 11u) << "measures 1, calendar 3, products 3, brands 1, stores 3, staff 0";
    // This proves that the counter does move for a successful list. Without it, the unchanged
    // counts in the error cases would show nothing.
    const uint32_t listed = cube->DimensionListCalls();
    Levels({}, none);
    EXPECT_EQ(cube->DimensionListCalls(), listed + 1) << "the unconstrained list reads the dimensions";
}

TEST_F(MetadataDimensionsTest, DimensionRowsWriteEveryWord) {
    Request request;
    request.type = OVRAStr::DimensionRequest;
    // The order of these ids fixes the columns of the expected rows, which are joined with a bar.
    // Adding or moving an id means changing every expected string below.
    for (uint32_t id : {OVRAStr::DimensionUniqueNameAttr, OVRAStr::DimensionNameAttr, OVRAStr::CaptionAttr,
                        OVRAStr::RegularDimensionAttr, OVRAStr::MeasureDimensionAttr, OVRAStr::TimeDimensionAttr,
                        OVRAStr::DefaultHierarchyAttr, OVRAStr::DescriptionAttr, OVRAStr::CardinalityAttr,
                        OVRAStr::CodeAttr, OVRAStr::BusinessKeyAttr, OVRAStr::DimensionTypeAttr, OVRAStr::HiddenAttr})
        request.properties.push_back(word(id));
    const std::string t = word(OVRAStr::TrueWord), f = word(OVRAStr::FalseWord);
    const std::vector<std::string> rows = Run(request);
    // An assertion rather than an expectation, because the rows are indexed next and a short list
    // would be read past its end.
    ASSERT_EQ(rows.size(), 5u);
    // The three flags after the caption are regular, measure and time, and exactly one is true in
    // each row checked here. The two bars in a row after the default hierarchy enclose an empty
    // description.
    EXPECT_EQ(rows[0], "[Measures]|Measures|Measures|" + f + "|" + t + "|" + f +
                           "|[Measures].[Measures]||1|Measures|Measures|measure|" + f);
    EXPECT_EQ(rows[1], "[Time]|Time|Time|" + f + "|" + f + "|" + t + "|[Time].[Calendar]||34|Time|Time|time|" + f);
    EXPECT_EQ(rows[2], "[Product]|Product|Product|" + t + "|" + f + "|" + f +
                           "|[Product].[Products]||7|Product|Product|regular|" + f);

    // With a single property the row is the bare value without bars, so the constraint alone
    // decides what is compared.
    request.constraints = {{D, "[Staff]"}};
    request.properties = {D};
    EXPECT_EQ(Run(request), std::vector<std::string>{"[Staff]"});
}

TEST_F(MetadataDimensionsTest, HierarchyRowsShowEachShape) {
    Request request;
    request.type = OVRAStr::HierarchyRequest;
    // Fourteen columns in this order. The five flags in the middle are network, ragged, balanced,
    // parent-child and its negation, so the last two must always be opposites.
    for (uint32_t id : {OVRAStr::HierarchyUniqueNameAttr, OVRAStr::DimensionUniqueNameAttr, OVRAStr::HierarchyNameAttr,
                        OVRAStr::NetworkAttr, OVRAStr::RaggedAttr, OVRAStr::BalancedAttr, OVRAStr::ParentChildAttr,
                        OVRAStr::NotParentChildAttr, OVRAStr::DefaultMemberAttr, OVRAStr::RootMemberAttr,
                        OVRAStr::CardinalityAttr, OVRAStr::CodeAttr, OVRAStr::EmptyValueAttr, OVRAStr::FalseValueAttr})
        request.properties.push_back(word(id));
    const std::string t = word(OVRAStr::TrueWord), f = word(OVRAStr::FalseWord),
                      many = word(OVRAStr::MultipleRootsWord);
    const std::vector<std::string> rows = Run(request);
    ASSERT_EQ(rows.size(), 6u);
    // Calendar has several roots, so the root column holds the multiple-roots word, while the
    // default member is still one real member, [2024].
    EXPECT_EQ(rows[1], "[Time].[Calendar]|[Time]|Calendar|" + f + "|" + f + "|" + t + "|" + f + "|" + t +
                           "|[Time].[Calendar].[2024]|" + many + "|34|Calendar||" + f);
    // With a single root the column holds that member's unique name, here the same as the default
    // member.
    EXPECT_EQ(rows[2], "[Product].[Products]|[Product]|Products|" + f + "|" + f + "|" + t + "|" + f + "|" + t +
                           "|[Product].[Products].[All Products]|[Product].[Products].[All Products]|6|Products||" +
                           f);
    // The ragged shape: ragged is true and balanced false, the reverse of Calendar and Products,
    // and it still counts as not parent-child.
    EXPECT_EQ(rows[4], "[Store].[Stores]|[Store]|Stores|" + f + "|" + t + "|" + f + "|" + f + "|" + t +
                           "|[Store].[Stores].[Liechtenstein]|[Store].[Stores].[Liechtenstein]|2|Stores||" + f);
    // A parent-child hierarchy is neither ragged nor balanced in these words, so code must not
    // derive one flag by negating the other.
    EXPECT_EQ(rows[5], "[Staff].[Reports]|[Staff]|Reports|" + f + "|" + f + "|" + f + "|" + t + "|" + f +
                           "|[Staff].[Reports].[Boss]|" + many + "|3|Reports||" + f);
}

TEST_F(MetadataDimensionsTest, ParentChildLevelsOnlyWhenTheHookAnswersOne) {
    Request request;
    request.type = OVRAStr::LevelRequest;
    request.properties = {L, N};
    request.constraints = {{H, "[Staff].[Reports]"}};
    EXPECT_TRUE(Run(request).empty());
    // The hierarchy is known, so the number is accepted and the list is merely empty; no
    // constraints error is raised.
    request.constraints = {{H, "[Staff].[Reports]"}, {N, "1"}};
    EXPECT_TRUE(Run(request).empty()) << "a depth lists nothing by default";
    // A hierarchy with ordinary levels still lists them through the same query, so the empty
    // answers above come from the kind of hierarchy.
    request.constraints = {{H, "[Product].[Products]"}};
    EXPECT_EQ(Run(request), (std::vector<std::string>{"[Product].[Products].[All]|0",
                                                      "[Product].[Products].[Family]|1",
                                                      "[Product].[Products].[Item]|2"}));

    ShowingQuery showing(&connection);
    request.constraints = {{H, "[Staff].[Reports]"}};
    EXPECT_TRUE(RunOn(showing, request).empty())
        << "the in-memory parent-child hierarchy has no levels of its own to show";
    // Turning the hook on must leave ordinary hierarchies alone: number 1 still picks Family.
    request.constraints = {{H, "[Product].[Products]"}, {N, "1"}};
    EXPECT_EQ(RunOn(showing, request),
              std::vector<std::string>{"[Product].[Products].[Family]|1"});
}

TEST_F(MetadataDimensionsTest, HiddenObjectsUseUpTheirPositionsUnlessAskedFor) {
    product->SetHidden(1);
    Request request;
    request.type = OVRAStr::DimensionRequest;
    request.properties = {D, word(OVRAStr::HiddenAttr)};
    // The limit counts positions, not written rows. The first four positions are Measures, Time,
    // Product and Store; the hidden Product is skipped but keeps its place, so Staff does not move
    // up to fill the page.
    request.rowLimit = 4;
    const std::string t = word(OVRAStr::TrueWord), f = word(OVRAStr::FalseWord);
    const std::vector<std::string> shown = {"[Measures]|" + f, "[Time]|" + f, "[Store]|" + f};
    EXPECT_EQ(Run(request), shown) << "switch off: four positions, three rows";
    EXPECT_EQ(cube->HiddenObjectsFlagSeen(), 0);
    {
        // The switch lasts until the end of this block, so the hierarchy request after it runs
        // with the switch off again.
        querytest::ScopedConfiguration on(querytest::Parameters{{"WO2053", word(OVRAStr::TrueText)}});
        EXPECT_EQ(Run(request), (std::vector<std::string>{"[Measures]|" + f, "[Time]|" + f, "[Product]|" + t,
                                                          "[Store]|" + f}));
        EXPECT_EQ(cube->HiddenObjectsFlagSeen(), 1) << "the adapter sees the flag while the answer runs";
        EXPECT_EQ(cube->GetHiddenObjectsFlag(), 0) << "and it is clear afterwards";

        // The switch alone is not enough: without the hidden attribute among the properties,
        // Product is left out again and still uses up its position.
        request.properties = {D};
        EXPECT_EQ(Run(request), (std::vector<std::string>{"[Measures]", "[Time]", "[Store]"}))
            << "hidden attribute not requested";

        request.type = OVRAStr::HierarchyRequest;
        request.properties = {H, word(OVRAStr::HiddenAttr)};
        // The two names exist but contradict each other, which makes the answer leave by an
        // exception; the flag must be cleared on that path as well.
        request.constraints = {{D, "[Store]"}, {H, "[Product].[Products]"}};
        EXPECT_EQ(RaisedBy([&] { Run(request); }).code, OVRAMsg::METADATA_CONSTRAINTS_CODE);
        EXPECT_EQ(cube->GetHiddenObjectsFlag(), 0) << "clear also after an answer that raised";
    }
    stores->SetHidden(1);
    request.type = OVRAStr::HierarchyRequest;
    request.properties = {H};
    // The dimension itself is visible and only its hierarchy is hidden, so the request is valid
    // and answers no rows instead of raising.
    request.constraints = {{D, "[Store]"}};
    EXPECT_TRUE(Run(request).empty());
}

TEST_F(MetadataDimensionsTest, HiddenHierarchiesAndLevelsAreListedWhenAskedFor) {
    brands->SetHidden(1);
    family->SetHidden(1);
    const std::string hidden = word(OVRAStr::HiddenAttr), t = word(OVRAStr::TrueWord), f = word(OVRAStr::FalseWord);
    struct Case {
        uint32_t type;
        std::string name;
        Constraints constraints;
        std::vector<std::string> off, on;  //!< the rows with the switch off and on
    };
    // Hiding Family removes the middle level without disturbing its neighbours, and with the
    // switch on it returns to its own place between All and Item rather than at the end.
    const std::vector<Case> table = {
        {OVRAStr::HierarchyRequest, H, {{D, "[Product]"}}, {"[Product].[Products]|" + f},
         {"[Product].[Products]|" + f, "[Product].[Brands]|" + t}},
        {OVRAStr::LevelRequest, L, {{H, "[Product].[Products]"}},
         {"[Product].[Products].[All]|" + f, "[Product].[Products].[Item]|" + f},
         {"[Product].[Products].[All]|" + f, "[Product].[Products].[Family]|" + t,
          "[Product].[Products].[Item]|" + f}},
    };
    for (const Case& c : table) {
        Request request;
        request.type = c.type;
        request.properties = {c.name, hidden};
        request.constraints = c.constraints;
        // The run with the switch off has to come first, since the configuration below stays in
        // force to the end of the iteration. It is gone again before the next case starts.
        EXPECT_EQ(Run(request), c.off) << c.name;
        querytest::ScopedConfiguration on(querytest::Parameters{{"WO2053", word(OVRAStr::TrueText)}});
        EXPECT_EQ(Run(request), c.on) << c.name;
        EXPECT_EQ(cube->GetHiddenObjectsFlag(), 0) << c.name;
    }
}

}  // namespace
