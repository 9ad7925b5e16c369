// Dimensions: hierarchies numbered across the cube and refused whole when they cannot be
// numbered, names found as interned texts, the type word asked through the adapter's
// answers, the default member, the member set of every hierarchy, and the dimension
// properties made from the level properties the adapter hands over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAStringIds.h"
#include "support/CubeModelDoubles.h"
#include "util/VOSKI18Nres.h"

// The two dimensions take turns on purpose: numbering within each dimension would give 0, 0, 1, 1
// and not 0 to 3.
TEST(Dimension, HierarchiesAreNumberedAcrossTheCubeInTheOrderAdded) {
    CubeModel model;
    auto shop = model.AddDimension("Shop");
    auto time = model.AddDimension("Time", 1, 0);
    auto region = model.AddHierarchy(shop, "Region");
    auto calendar = model.AddHierarchy(time, "Calendar");
    auto format = model.AddHierarchy(shop, "Format");
    auto fiscal = model.AddHierarchy(time, "Fiscal");
    EXPECT_EQ(region->GetIndex(), 0u);
    EXPECT_EQ(calendar->GetIndex(), 1u);
    EXPECT_EQ(format->GetIndex(), 2u);
    EXPECT_EQ(fiscal->GetIndex(), 3u);
    EXPECT_EQ(model.cube.GetHierarchyCount(), 4u);

    // Fiscal is from the other dimension and only marks the front of the list. What follows must
    // be Shop's own hierarchies in the order added, without Calendar between them.
    std::vector<BRNSmartPointer<OVRAHierarchy>> hierarchies = {fiscal};
    shop->GetHierarchyList(hierarchies);
    EXPECT_EQ(hierarchies, (std::vector<BRNSmartPointer<OVRAHierarchy>>{fiscal, region, format}));
}

// Connection, cube and hierarchy are checked before anything is changed. If the list were extended
// first, a failure would leave a hierarchy in it without a number.
TEST(Dimension, AHierarchyThatCannotBeNumberedIsNotAdded) {
    struct Case {
        const char* situation;
        bool withConnection;
        bool withCube;
        bool withHierarchy;
        const char* operation;
    };
    const Case cases[] = {
        {"no connection", false, true, true, "OVRADimension::AddHierarchy Connection"},
        {"no cube on the connection", true, false, true, "OVRADimension::AddHierarchy Cube"},
        {"no hierarchy", true, true, false, "OVRADimension::AddHierarchy Hierarchy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        CubeModel model;
        auto shop = model.AddDimension("Shop");
        model.AddHierarchy(shop, "Region");
        BRNSmartPointer<OVRADimension> target = shop;
        // This new dimension has no connection and an empty list, so its size before the call is
        // 0, while Shop in the other cases already has one.
        if (!c.withConnection) target = new DimensionDouble(nullptr);
        // Only the connection's link to the cube is cut. The cube itself lives on in the model, so
        // its count can still be read afterwards.
        if (!c.withCube) model.connection.SetDefaultCube(nullptr);
        BRNSmartPointer<OVRAHierarchy> hierarchy;
        // The hierarchy is built on Shop, which has a connection, so its constructor cannot raise
        // before AddHierarchy is tested.
        if (c.withHierarchy) hierarchy = new HierarchyDouble(shop.get(), "Format");
        const size_t before = target->GetHierarchyList().size();

        EXPECT_EQ(InternalErrorOperation([&] { target->AddHierarchy(hierarchy); }), c.operation);
        EXPECT_EQ(target->GetHierarchyList().size(), before) << "the list is as it was";
        // Region, added before the failing call, is the one hierarchy counted.
        EXPECT_EQ(model.cube.GetHierarchyCount(), 1u) << "nothing was counted";
    }
}

// The lookup goes by interned text, and all names share one store. The name Time is thus known to
// the connection, yet it must not be taken for a hierarchy of Shop.
TEST(Dimension, FindHierarchyMatchesInternedNamesExactly) {
    CubeModel model;
    auto shop = model.AddDimension("Shop");
    auto region = model.AddHierarchy(shop, "Region");
    auto format = model.AddHierarchy(shop, "Format");
    model.AddDimension("Time");  // interned, but no hierarchy's name
    EXPECT_EQ(shop->FindHierarchy("Format"), format);
    EXPECT_EQ(shop->FindHierarchy("Region"), region);
    for (const char* name : {"Time", "region", "Nowhere"}) EXPECT_FALSE(shop->FindHierarchy(name)) << name;
}

// The type word must come from calling IsTime and IsMeasure, because an adapter may override them.
// A dimension claiming to be both counts as a measure dimension, so the measure question has
// priority.
TEST(Dimension, TypeWordFollowsTheAdaptersAnswersMeasureFirst) {
    //! A dimension whose adapter answers the kind questions itself.
    class AnsweringDimension : public DimensionDouble {
    public:
        // The base class gets zeros for both flags. Code that read the stored flags would
        // therefore call every such dimension regular and fail three of the four cases.
        AnsweringDimension(OVRAConnection* connection, int time, int measure)
            : DimensionDouble(connection, "Answering", 0, 0, 0), m_time(time), m_measure(measure) {}
        int IsTime() override { return m_time; }
        int IsMeasure() override { return m_measure; }

    private:
        int m_time, m_measure;
    };
    struct Case {
        int time, measure;
        uint32_t word;
    };
    const Case cases[] = {
        {0, 0, OVRAStr::RegularDimensionType},
        {1, 0, OVRAStr::TimeDimensionType},
        {0, 1, OVRAStr::MeasureDimensionType},
        {1, 1, OVRAStr::MeasureDimensionType},
    };
    TestConnection connection;
    for (const Case& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time) + ", measure " + std::to_string(c.measure));
        // The first dimension answers through the flags given to its constructor and the second
        // through its overrides; the same pair of values must give the same word.
        BRNSmartPointer<OVRADimension> flagged(new DimensionDouble(&connection, "Flagged", c.time, c.measure, 0));
        BRNSmartPointer<OVRADimension> answering(new AnsweringDimension(&connection, c.time, c.measure));
        EXPECT_EQ(flagged->GetDimensionType(), VOSKI18Nres::getString(c.word));
        EXPECT_EQ(answering->GetDimensionType(), VOSKI18Nres::getString(c.word));
    }
}

// Region was added first and so became the default hierarchy. Later hierarchies do not replace it;
// only SetDefaultHierarchy does.
TEST(Dimension, DefaultMemberIsTheDefaultHierarchys) {
    CubeModel model;
    auto shop = model.AddDimension("Shop");
    auto region = model.AddHierarchy(shop, "Region");
    auto format = model.AddHierarchy(shop, "Format");
    auto level = model.AddLevel(format, "Format");
    auto big = model.AddRoot(format, "Big", level);
    // A hierarchy without roots answers with its null member, so the default member is an object
    // even here.
    EXPECT_EQ(shop->DefaultMember(), region->NullMember()) << "the first hierarchy has no roots";
    shop->SetDefaultHierarchy(format);
    EXPECT_EQ(shop->DefaultMember(), big);
}

// Within a hierarchy a member comes before its children, and the children before the next root:
// North, Oslo, South. Only then does the second hierarchy follow with Big.
TEST(Dimension, MemberSetListsEveryHierarchyOneAfterAnother) {
    CubeModel model;
    auto shop = model.AddDimension("Shop");
    auto region = model.AddHierarchy(shop, "Region");
    auto format = model.AddHierarchy(shop, "Format");
    auto country = model.AddLevel(region, "Country");
    auto city = model.AddLevel(region, "City");
    auto kind = model.AddLevel(format, "Kind");
    auto north = model.AddRoot(region, "North", country);
    auto oslo = north->AddChild<TreeMember>("Oslo", city);
    auto south = model.AddRoot(region, "South", country);
    auto big = model.AddRoot(format, "Big", kind);

    std::vector<BRNSmartPointer<OVRAMember>> members;
    shop->MemberSet(members, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(members, (std::vector<BRNSmartPointer<OVRAMember>>{north, oslo, south, big}));
}

// --- dimension properties --------------------------------------------------------------------------

namespace {

//! A level property of `level`, of the given data type.
OVRALevelProperty* LevelProperty(const BRNSmartPointer<LevelDouble>& level, BRNDBDatatype type = BRNDB_STRING) {
    // The property does not belong to anyone yet. The caller has to hand it to
    // AddDimensionProperty, which takes it over.
    return new OVRALevelProperty(level->GetNameIndex(), type, "", 1);
}

}  // namespace

// The first level property of a name and flag creates the dimension property, and later ones join
// it in the order added. The system flag is part of the key, so one name can stand for two
// properties.
TEST(DimensionProperty, LevelPropertiesOfOneNameAndFlagShareOneDimensionProperty) {
    CubeModel model;
    auto shop = model.AddDimension("Shop");
    auto region = model.AddHierarchy(shop, "Region");
    auto country = model.AddLevel(region, "Country");
    auto city = model.AddLevel(region, "City");
    OVRALevelProperty* countryColour = LevelProperty(country);
    OVRALevelProperty* cityColour = LevelProperty(city);
    // This one has the same level and name as cityColour; the flag alone keeps them apart.
    OVRALevelProperty* systemColour = LevelProperty(city);
    shop->AddDimensionProperty("Colour", 0, countryColour);
    shop->AddDimensionProperty("Colour", 0, cityColour);
    shop->AddDimensionProperty("Colour", 1, systemColour);

    ASSERT_EQ(shop->GetDimensionPropertyList().size(), 2u) << "one per name and system flag";
    OVRADimensionProperty* colour = shop->GetProperty("Colour", 0);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetLevelPropertyList(), (std::vector<OVRALevelProperty*>{countryColour, cityColour}));
    // The link runs both ways: each level property also knows its dimension property, which it
    // needs for its unique name.
    EXPECT_EQ(countryColour->DimensionProperty(), colour);
    EXPECT_EQ(cityColour->DimensionProperty(), colour);
    EXPECT_EQ(colour->GetName(), I18NString("Colour"));
    EXPECT_EQ(colour->Dimension(), shop);
    // A level property can be found by the level's name or through the level itself.
    EXPECT_EQ(colour->FindLevelProperty("City"), cityColour);
    EXPECT_EQ(colour->GetLevelProperty(country), countryColour);

    OVRADimensionProperty* system = shop->GetProperty("Colour", 1);
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system, colour);
    EXPECT_EQ(system->GetLevelPropertyList(), std::vector<OVRALevelProperty*>{systemColour});
    // A lookup that finds nothing returns null, whether the flag, the case of the name or the
    // whole name is unknown.
    EXPECT_EQ(shop->GetProperty("Colour", 2), nullptr) << "the right name with another flag";
    EXPECT_EQ(shop->GetProperty("colour", 0), nullptr);
    EXPECT_EQ(shop->GetProperty("Never interned", 0), nullptr);
}

TEST(DimensionProperty, BuiltInLevelPropertiesMakeBuiltInDimensionPropertiesOfTheirKind) {
    CubeModel model;
    auto shop = model.AddDimension("Shop");
    auto region = model.AddHierarchy(shop, "Region");
    auto city = model.AddLevel(region, "City");
    // The name Label does not match the kind, which shows that the kind is taken from the level
    // property handed over and not guessed from the name.
    shop->AddDimensionProperty("Label", 0,
                               new OVRABuiltInLevelProperty(city->GetNameIndex(), BRNDB_STRING, "", 1, BUILT_IN_CAPTION));
    // The cast gives null unless the object really is of the built-in class, so it checks which
    // class the dimension chose to create.
    auto* made = dynamic_cast<OVRABuiltInDimensionProperty*>(shop->GetProperty("Label", 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), BUILT_IN_CAPTION);
    EXPECT_EQ(made->GetVisibleDimensionProperty(), 0);

    // An ordinary level property in the same dimension must still get an ordinary dimension
    // property; the choice is made for each property.
    shop->AddDimensionProperty("Key", 0, LevelProperty(city));
    EXPECT_EQ(dynamic_cast<OVRABuiltInDimensionProperty*>(shop->GetProperty("Key", 0)), nullptr);
}

// A dimension starts with a reference count of 0. If adding a property wrapped it in a temporary
// smart pointer, the count would go to 1 and back to 0, and the dimension would be deleted in the
// middle of the call.
TEST(DimensionProperty, ADimensionNothingHoldsYetSurvivesAddingProperties) {
    TestConnection connection;
    auto* loose = new DimensionDouble(&connection, "Loose", 0, 0, 0);
    loose->AddDimensionProperty("Colour", 0, new OVRALevelProperty(0, BRNDB_STRING, "", 1));
    EXPECT_EQ(loose->getReferenceCount(), 0u) << "no smart pointer was made to it";
    // The first smart pointer takes over the loose dimension and deletes it at the end of the
    // test.
    BRNSmartPointer<OVRADimension> held(loose);
    EXPECT_EQ(held->GetDimensionPropertyList().size(), 1u);
}

// The dimension property owns its level properties, so the same pointer in two places would be
// deleted twice. A property that already has a dimension property is therefore refused.
TEST(DimensionProperty, ALevelPropertyIsHandedOverOnlyOnce) {
    CubeModel model;
    auto shop = model.AddDimension("Shop");
    auto* property = new OVRALevelProperty(0, BRNDB_STRING, "", 1);
    shop->AddDimensionProperty("Colour", 0, property);
    // Flag 0 leads to the dimension property that already holds it, and flag 1 to one that does
    // not exist yet. Both attempts must be refused.
    for (int system : {0, 1}) {
        EXPECT_EQ(InternalErrorOperation([&] { shop->AddDimensionProperty("Colour", system, property); }),
                  "OVRADimension::AddDimensionProperty");
    }
    // The cast gives the null argument a definite pointer type. The name Size is new, so an early
    // creation would show up as a second entry below.
    EXPECT_EQ(InternalErrorOperation([&] { shop->AddDimensionProperty("Size", 0, static_cast<OVRALevelProperty*>(nullptr)); }),
              "OVRADimension::AddDimensionProperty");
    // After three refusals there is still one dimension property with one level property: the
    // checks come before a new entry is made.
    ASSERT_EQ(shop->GetDimensionPropertyList().size(), 1u);
    EXPECT_EQ(shop->GetDimensionPropertyList()[0]->GetLevelPropertyList().size(), 1u);
}
