// Catalogs, schemas and cubes: the lists the adapter fills, dimensions numbered and found
// by interned name, the measure list that loads itself, the error measure made once, and
// the cube's ownership of its measures, named sets and macros.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/OVRAMacro.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRANamedSet.h"
#include "foundation/OVRAString.h"
#include "support/CubeModelDoubles.h"
#include "tuples/OVRASet.h"

namespace {

//! A named set or macro that counts its destructions.
template <class Base>
class NamedDouble : public Base {
public:
    // The counter is borrowed from the test and written in the destructor, so it must outlive the
    // object.
    NamedDouble(const I18NString& name, int* destroyed) : m_name(name), m_destroyed(destroyed) {}
    // Adding to the counter, instead of setting a flag, lets a double deletion show up as a number
    // that is too high.
    ~NamedDouble() override { ++*m_destroyed; }
    const I18NString& GetName() override { return m_name; }

private:
    I18NString m_name;
    int* m_destroyed;
};

//! A named set that holds nothing but its name: no members, no set.
class NamedSetDouble : public NamedDouble<OVRANamedSet> {
public:
    using NamedDouble::NamedDouble;
    void GetCaption(I18NString&) override {}
    void GetText(I18NString&) override {}
    BRNSmartPointer<OVRAHierarchy> GetHierarchy() override { return nullptr; }
    BRNSmartPointer<OVRADimension> GetDimension() override { return nullptr; }
    BRNSmartPointer<OVRASet> GetSet() override { return {}; }
    void SetSet(BRNSmartPointer<OVRASet>) override {}
    void GetMembers(std::vector<BRNSmartPointer<OVRAMember>>&) override {}
};

//! A macro that holds nothing but its name.
class MacroDouble : public NamedDouble<OVRAMacro> {
public:
    using NamedDouble::NamedDouble;
    BRNDBDatatype GetDataType() override { return BRNDB_STRING; }
    void GetValue(BRNSmartPointer<OVRAResult>&) override {}
};

// Fields other than the year keep their defaults; the tests compare years only.
BRNTimestamp2 Date(uint16_t year) {
    BRNTimestamp2 date;
    date.year = year;
    return date;
}

}  // namespace

// GetCubeList and GetSchemaList come in two forms. Without an argument they give the list itself,
// which the adapter fills; with a vector they append a copy of the entries to it.
TEST(Catalog, ListsAreAppendedToTheCallersListInOrder) {
    OVRACatalog catalog("Retail", "all shops");
    OVRASchema schema(&catalog, "Shops", "", Date(2020));
    TestConnection connection;
    // The cubes live on the stack and the lists hold plain pointers to them, so a catalog or
    // schema must not delete its cubes.
    CubeDouble sales(&connection, "Sales");
    CubeDouble stock(&connection, "Stock");
    catalog.GetSchemaList().push_back(&schema);
    catalog.GetCubeList() = {&sales, &stock};
    schema.GetCubeList().push_back(&stock);

    // The list starts with a cube that the catalog also holds. The result stock, sales, stock
    // shows that old entries stay in front and that duplicates are not removed.
    std::vector<OVRACube*> cubes = {&stock};
    catalog.GetCubeList(cubes);
    EXPECT_EQ(cubes, (std::vector<OVRACube*>{&stock, &sales, &stock})) << "appended, never replaced";
    std::vector<OVRASchema*> schemas;
    catalog.GetSchemaList(schemas);
    EXPECT_EQ(schemas, std::vector<OVRASchema*>{&schema});
    // Since the call appends, a caller who reuses a list has to clear it first.
    cubes.clear();
    schema.GetCubeList(cubes);
    EXPECT_EQ(cubes, std::vector<OVRACube*>{&stock});

    EXPECT_EQ(schema.GetCatalog(), &catalog);
    EXPECT_EQ(schema.GetLastSchemaUpdateDate().year, 2020);
    schema.SetlastSchemaUpdateDate(Date(2024));
    EXPECT_EQ(schema.GetLastSchemaUpdateDate().year, 2024);
}

// One constructor takes the connection and leaves the rest empty; the other takes catalog, schema,
// texts and dates but no connection, which must then follow through SetConnection.
TEST(Cube, ConstructorsAndTheConnectionGivenLater) {
    TestConnection connection;
    CubeDouble unnamed(&connection);
    EXPECT_EQ(unnamed.Connection(), &connection);
    EXPECT_TRUE(unnamed.GetName().empty());
    EXPECT_TRUE(unnamed.GetCreateDate().isZero());
    EXPECT_EQ(unnamed.GetSchema(), nullptr);

    OVRACatalog catalog("Retail", "");
    OVRASchema schema(&catalog, "Shops", "", {});
    // Three different years make a mix-up of the creation, data update and schema update dates
    // visible.
    CubeDouble cube(&catalog, &schema, "Sales", "sales by shop", Date(2001), Date(2002), Date(2003));
    EXPECT_EQ(cube.Connection(), nullptr);
    EXPECT_EQ(cube.GetCatalog(), &catalog);
    EXPECT_EQ(cube.GetSchema(), &schema);
    EXPECT_EQ(cube.GetDescription(), I18NString("sales by shop"));
    EXPECT_EQ(cube.GetCreateDate().year, 2001);
    EXPECT_EQ(cube.GetLastDataUpdateDate().year, 2002);
    EXPECT_EQ(cube.GetLastSchemaUpdateDate().year, 2003);

    // A cube of a catalog looks names up once it has its connection.
    cube.SetConnection(&connection);
    // Interned names are looked up through the connection, so FindDimension raises an internal
    // error before this point. Afterwards an unknown name simply gives an empty pointer.
    EXPECT_EQ(cube.Connection(), &connection);
    EXPECT_FALSE(cube.FindDimension("Time"));
}

// One running number covers all kinds of dimension, starting at 0, so the measure dimension takes
// its place in the order like the others.
TEST(Cube, DimensionsAreNumberedInTheOrderAdded) {
    CubeModel model;
    auto time = model.AddDimension("Time", 1, 0);
    auto measures = model.AddDimension("Measures", 0, 1);
    auto shop = model.AddDimension("Shop");
    EXPECT_EQ(time->GetIndex(), 0u);
    EXPECT_EQ(measures->GetIndex(), 1u);
    EXPECT_EQ(shop->GetIndex(), 2u);

    // Shop is already in the list, so the cube's three dimensions land at positions 1 to 3 and the
    // size becomes 1 + 3 = 4.
    std::vector<BRNSmartPointer<OVRADimension>> dimensions = {shop};
    model.cube.GetDimensionList(dimensions);
    ASSERT_EQ(dimensions.size(), 4u) << "appended to the caller's list";
    EXPECT_EQ(dimensions[1], time);
    EXPECT_EQ(dimensions[3], shop);
}

// A name can miss in two ways: the text was not interned at all, or it was interned but belongs to
// no dimension. Both must end in an empty pointer, not in an error.
TEST(Cube, FindDimensionMatchesInternedNamesExactly) {
    CubeModel model;
    auto time = model.AddDimension("Time");
    auto shop = model.AddDimension("Shop");
    model.connection.AddString("Product");  // interned, but no dimension's name
    EXPECT_EQ(model.cube.FindDimension("Shop"), shop);
    EXPECT_EQ(model.cube.FindDimension("Time"), time);
    // Product has an id that matches no dimension. The next two differ from Time only in case or
    // by a trailing blank, which is enough to miss.
    for (const char* name : {"Product", "time", "Time ", "Nowhere"}) {
        EXPECT_FALSE(model.cube.FindDimension(name)) << name;
    }
}

// Before any dimension is added, both getters return an empty pointer, so callers must test the
// result.
TEST(Cube, MeasureAndTimeDimensionsAreTheFirstOfTheirKind) {
    CubeModel model;
    EXPECT_FALSE(model.cube.GetMeasureDimension());
    EXPECT_FALSE(model.cube.GetTimeDimension());
    model.AddDimension("Shop");
    // Fiscal comes before Calendar and is therefore the time dimension, although Shop was added
    // earlier: the order counts only among dimensions of the same kind.
    auto fiscal = model.AddDimension("Fiscal", 1, 0);
    auto measures = model.AddDimension("Measures", 0, 1);
    model.AddDimension("Calendar", 1, 0);
    model.AddDimension("Other measures", 0, 1);
    EXPECT_EQ(model.cube.GetMeasureDimension(), measures);
    EXPECT_EQ(model.cube.GetTimeDimension(), fiscal);
}

// The double counts its loads and adds measuresPerLoad measures at each one, so sizes and counts
// together show when the list was loaded.
TEST(Cube, MeasureListLoadsItselfWhileEmptyOrWhenAnUpdateIsRequired) {
    CubeModel model;
    CubeDouble& cube = model.cube;
    EXPECT_TRUE(cube.GetMeasureList().empty());
    EXPECT_TRUE(cube.GetMeasureList().empty());
    EXPECT_EQ(cube.loadMeasuresCalls, 2) << "an empty list is loaded at every call";

    // The list is still empty, so the next call makes the third load and brings two measures. The
    // call after it finds them and loads nothing.
    cube.measuresPerLoad = 2;
    EXPECT_EQ(cube.GetMeasureList().size(), 2u);
    EXPECT_EQ(cube.GetMeasureList().size(), 2u);
    EXPECT_EQ(cube.loadMeasuresCalls, 3) << "a filled list is not loaded again";

    // A forced load adds to the measures already there: 2 + 2 = 4, at the fourth load. Updating
    // the format property sets brings the fifth.
    cube.updateRequired = 1;
    EXPECT_EQ(cube.GetMeasureList().size(), 4u);
    cube.UpdateMeasureFormatPropertySets();
    EXPECT_EQ(cube.loadMeasuresCalls, 5);
    // The range is evaluated once, before the loop starts, so the list is not asked for again
    // between measures.
    for (OVRAMeasure* measure : cube.GetMeasureList()) EXPECT_EQ(measure->GetFormatPropertySetId(), 1u);
}

TEST(Cube, DestructionDeletesMeasuresNamedSetsAndMacros) {
    // The counters stand outside the inner block because the destructors write to them when the
    // cube goes away at its end.
    int measures = 0, namedSets = 0, macros = 0;
    {
        TestConnection connection;
        CubeDouble cube(&connection);
        // From here on the cube owns the object made with new. The test must not delete it, nor
        // pass the same pointer to the cube twice.
        cube.AddMeasure(new MeasureDouble(&measures));
        cube.AddMeasure(new MeasureDouble(&measures));
        cube.GetNamedSetList().push_back(new NamedSetDouble("Top shops", &namedSets));
        cube.GetMacroList().push_back(new MacroDouble("Rate", &macros));
        EXPECT_EQ(cube.GetMeasureList().size(), 2u);
        // Nothing may be deleted while the cube lives; this separates deletion by the cube's
        // destructor from an early deletion during adding.
        EXPECT_EQ(measures + namedSets + macros, 0);
    }
    EXPECT_EQ(measures, 2);
    EXPECT_EQ(namedSets, 1);
    EXPECT_EQ(macros, 1);
}

TEST(Cube, NamedSetsAndMacrosAreFoundByTheirExactName) {
    int destroyed = 0;
    TestConnection connection;
    CubeDouble cube(&connection);
    auto* first = new NamedSetDouble("Top", &destroyed);
    auto* second = new NamedSetDouble("Top", &destroyed);
    // Bottom stands in front so that a lookup returning simply the first entry would fail. The two
    // sets named Top are told apart by their addresses.
    cube.GetNamedSetList() = {new NamedSetDouble("Bottom", &destroyed), first, second};
    auto* rate = new MacroDouble("Rate", &destroyed);
    cube.GetMacroList().push_back(rate);

    EXPECT_EQ(cube.GetNamedSet("Top"), first) << "the first of two with one name";
    EXPECT_EQ(cube.GetNamedSet("top"), nullptr);
    EXPECT_EQ(cube.GetMacro("Rate"), rate);
    // Top is the name of a named set, so this shows that macros are searched in their own list.
    EXPECT_EQ(cube.GetMacro("Top"), nullptr);
}

// The error measure needs a hierarchy to live in and takes that of the default measure, so the
// default measure must be set before the first call.
TEST(Cube, ErrorMeasureIsMadeOnceInTheDefaultMeasuresHierarchy) {
    CubeModel model;
    auto measures = model.AddDimension("Measures", 0, 1);
    auto hierarchy = model.AddHierarchy(measures, "Measures");
    auto level = model.AddLevel(hierarchy, "Measure");
    model.cube.SetDefaultMeasure(model.AddRoot(hierarchy, "Revenue", level));

    BRNSmartPointer<OVRAMember> error = model.cube.ErrorMeasure();
    ASSERT_TRUE(error);
    // Smart pointers compare by the object they hold, so equality here means the same member came
    // back, not a second one that looks alike.
    EXPECT_EQ(model.cube.ErrorMeasure(), error);
    EXPECT_EQ(error->IsErrorMember(), 1);
    EXPECT_EQ(error->IsValid(), 0);
    EXPECT_EQ(error->Hierarchy(), hierarchy);
}

TEST(Cube, KindAndDefaultsThatMetadataAnswersRead) {
    TestConnection connection;
    CubeDouble cube(&connection);
    // The variable starts at zero, so the 3 read below must have been written by the call. The
    // return value 0 is separate from the type.
    OVRACube::CubeType_e type{};
    EXPECT_EQ(cube.GetCubeType(type), 0);
    EXPECT_EQ(type, 3);
    // The kind word metadata answers show is the adapter's to set; the toolkit leaves it 0.
    EXPECT_EQ(cube.GetCubeKind(), 0u);
    EXPECT_EQ(cube.IsLoaded(), 0);

    // The text starts filled, so finding it empty afterwards proves that the call cleared it and
    // did not merely leave it alone.
    OVRAString period(&connection, "2024");
    cube.GetCurrentPeriod(period);
    EXPECT_TRUE(period.str().empty());
    std::vector<BRNSmartPointer<OVRAMember>> children;
    // The return value 0 together with an untouched list tells the caller that no children were
    // loaded.
    EXPECT_EQ(cube.LoadSuppressedMemberChildren("[Shop].[North]", children), 0);
    EXPECT_TRUE(children.empty());
}
