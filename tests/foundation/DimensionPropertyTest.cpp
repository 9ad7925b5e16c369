// What the dimension and level properties a dimension makes answer: the data type their
// level properties share, unique names, the words they encode, the values they give a
// member through the level property of its level, and the built-in kinds' names and values.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "support/CubeModelDoubles.h"

namespace {

//! A member whose adapter answers level properties with the level name id as a number.
class PropertyMember : public TreeMember {
public:
    using TreeMember::TreeMember;
    // Echoing the level name id reveals which level property was asked: a property of City gives
    // City's id, a property without a level gives 0. The smart pointer returned takes over the new
    // result.
    BRNSmartPointer<OVRAResult> EvalProperty(OVRALevelProperty* property) override {
        return new OVRANumericResult(Connection(), static_cast<int>(property->GetLevelNameIndex()), 0);
    }
};

//! The number a result holds; -1 for a result that is no number.
int Number(const BRNSmartPointer<OVRAResult>& result) {
    // NumericPtr is null for results of other kinds, so it must be tested before use. The scale is
    // read only because GetValue delivers both.
    OVRANumericResult* number = result->NumericPtr();
    if (!number) return -1;
    int value = 0, scale = 0;
    number->GetValue(value, scale);
    return value;
}

//! A shop dimension with a region hierarchy (country, city) and a parent-child staff hierarchy.
struct Shops : CubeModel {
    // The members cover the cases that matter for level properties: North and Oslo on different
    // levels, Boss on no level, and 2024 in another dimension.
    Shops() {
        shop = AddDimension("Shop");
        region = AddHierarchy(shop, "Region");
        country = AddLevel(region, "Country");
        city = AddLevel(region, "City");
        staff = AddHierarchy(shop, "Staff", 1);
        north = new PropertyMember(region.get(), "North", country);
        region->AddRootMember(north);
        oslo = north->AddChild<PropertyMember>("Oslo", city);
        // No level is passed, as the levels of a parent-child hierarchy are not named here.
        // Properties for Boss are therefore looked up under name id 0.
        boss = new PropertyMember(staff.get(), "Boss");
        staff->AddRootMember(boss);
        other = AddDimension("Time");
        auto calendar = AddHierarchy(other, "Calendar");
        year = AddRoot(calendar, "2024", AddLevel(calendar, "Year"));
    }
    //! Adds a level property of `level` (empty: of no level) named `name`.
    OVRALevelProperty* Add(const char* name, const BRNSmartPointer<LevelDouble>& level,
                           BRNDBDatatype type = BRNDB_STRING) {
        // A level is tied to its property only by its name id, and 0 stands for no level.
        auto* property = new OVRALevelProperty(level ? level->GetNameIndex() : 0, type, "#,##0", 1);
        // The dimension takes the property over. The pointer returned stays good for the tests
        // because the model holds the dimension for as long as they run.
        shop->AddDimensionProperty(name, 0, property);
        return property;
    }

    BRNSmartPointer<DimensionDouble> shop, other;
    BRNSmartPointer<HierarchyDouble> region, staff;
    BRNSmartPointer<LevelDouble> country, city;
    BRNSmartPointer<PropertyMember> north, oslo, boss;
    BRNSmartPointer<TreeMember> year;
};

}  // namespace

// Two properties of type double keep double, while double and string together give variant. The
// type is asked for after both are added, as each further level property can change the answer.
TEST(DimensionPropertyValues, DataTypeIsSharedByTheLevelPropertiesOrVariant) {
    Shops model;
    model.Add("Size", model.country, BRNDB_DOUBLE);
    model.Add("Size", model.city, BRNDB_DOUBLE);
    EXPECT_EQ(model.shop->GetProperty("Size", 0)->GetDataType(), BRNDB_DOUBLE);
    model.Add("Name", model.country, BRNDB_DOUBLE);
    model.Add("Name", model.city, BRNDB_STRING);
    EXPECT_EQ(model.shop->GetProperty("Name", 0)->GetDataType(), BRNDB_VARIANT);
    EXPECT_EQ(model.shop->GetProperty("Name", 0)->GetBaseType(), BRNDB_VARIANT);

    // Made directly and not through the dimension, this one has an empty list of level properties,
    // a state that AddDimensionProperty does not produce.
    OVRADimensionProperty unfilled(model.shop.get(), 0, 0);
    EXPECT_EQ(unfilled.GetDataType(), BRNDB_NONE) << "no level property, no type";
}

// Only the closing bracket is doubled. Area [km] becomes Area [km]] inside the name, and the
// bracket that ends the part makes three in a row.
TEST(DimensionPropertyValues, UniqueNamesEscapeClosingMarks) {
    Shops model;
    OVRALevelProperty* level = model.Add("Area [km]", model.city);
    I18NString name;
    model.shop->GetProperty("Area [km]", 0)->GetUniqueName(name);
    EXPECT_EQ(name, I18NString("[Shop].[Area [km]]]"));
    level->GetUniqueName(name);
    EXPECT_EQ(name, I18NString("[Shop].[City].[Area [km]]]")) << "dimension, level, then property";
}

TEST(DimensionPropertyValues, EncodeWritesTheMarkerTheDimensionAndTheNames) {
    Shops model;
    OVRALevelProperty* level = model.Add("Colour", model.city);
    OVRADimensionProperty* dimension = model.shop->GetProperty("Colour", 0);
    TestQuery query(&model.connection);
    // The program may already hold words, so positions are counted from its size at this point.
    const uint64_t start = query.GetProgram().Size();
    dimension->Encode(&query);
    level->Encode(&query);

    // Words 0 to 3 belong to the dimension property and 4 to 8 to the level property. The second
    // has the same layout plus the level's name id at the end, so a reader must know from the
    // marker how many words follow.
    const OVRAProgram& program = query.GetProgram();
    ASSERT_EQ(program.Size() - start, 9u) << "four words, then five";
    EXPECT_EQ(program[start], uint32_t(OP_dimProperty));
    // The program holds a number for the dimension, not a pointer; the query turns that number
    // back into the element.
    EXPECT_EQ(query.GetQueryElement(program[start + 1]), model.shop);
    EXPECT_EQ(program[start + 2], dimension->GetNameIndex());
    EXPECT_EQ(program[start + 3], 0u) << "the system flag";
    EXPECT_EQ(program[start + 4], uint32_t(OP_lvlProperty));
    EXPECT_EQ(query.GetQueryElement(program[start + 5]), model.shop);
    EXPECT_EQ(program[start + 6], dimension->GetNameIndex());
    EXPECT_EQ(program[start + 7], 0u) << "the system flag";
    EXPECT_EQ(program[start + 8], model.city->GetNameIndex());
}

// The dimension property looks for the level property whose name id fits the member's level. Where
// none fits, the answer is the connection's shared null result, so the tests can compare it by
// identity.
TEST(DimensionPropertyValues, MembersAnswerThroughTheLevelPropertyOfTheirLevel) {
    Shops model;
    model.Add("Colour", model.city);
    model.Add("Colour", nullptr);  // what members of the parent-child hierarchy answer
    OVRADimensionProperty* colour = model.shop->GetProperty("Colour", 0);
    const BRNSmartPointer<OVRAResult> null = model.connection.NullResult();

    EXPECT_EQ(Number(colour->Evaluate(model.oslo)), static_cast<int>(model.city->GetNameIndex()));
    EXPECT_EQ(colour->Evaluate(model.north), null) << "the country level has no such property";
    EXPECT_EQ(Number(colour->Evaluate(model.boss)), 0) << "no level: the level property of name id 0";
    EXPECT_EQ(colour->Evaluate(model.year), null) << "a member of another dimension";
    // Entry 0 is the property of City. Asked directly, without the dimension property's search, it
    // must still turn away a member of another dimension.
    EXPECT_EQ(colour->GetLevelPropertyList()[0]->Evaluate(model.year), null);

    // The starting text shows that the format is written in both cases: set for Oslo, and cleared
    // for North, which has no level property here.
    I18NString format = "unchanged";
    colour->GetFormat(model.oslo, format);
    EXPECT_EQ(format, I18NString("#,##0"));
    colour->GetFormat(model.north, format);
    EXPECT_TRUE(format.empty());
}

// An empty element means that this side is not restricted, so two empty ones accept everything.
// Where both are given, each must fit: the right dimension with the wrong level is refused.
TEST(DimensionPropertyValues, ConstraintsCheckTheDimensionAndTheLevelWhereGiven) {
    Shops model;
    OVRALevelProperty* level = model.Add("Colour", model.city);
    OVRADimensionProperty* dimension = model.shop->GetProperty("Colour", 0);
    const BRNSmartPointer<OVRAElement> none;
    EXPECT_EQ(level->CheckConstraints(none, none), 1);
    EXPECT_EQ(level->CheckConstraints(model.shop, model.city), 1);
    EXPECT_EQ(level->CheckConstraints(model.other, none), 0);
    EXPECT_EQ(level->CheckConstraints(model.shop, model.country), 0);
    EXPECT_EQ(dimension->CheckConstraints(model.shop, model.country), 1) << "the level is not looked at";
    EXPECT_EQ(dimension->CheckConstraints(model.other, none), 0);
}

// Built-in properties read the member's own texts and not EvalProperty. With PropertyMember's
// number in the way, a text result proves which path was taken.
TEST(DimensionPropertyValues, BuiltInKindsAnswerFromTheMembersOwnTexts) {
    Shops model;
    auto* caption = new OVRABuiltInLevelProperty(model.city->GetNameIndex(), BRNDB_STRING, "", 1, BUILT_IN_CAPTION);
    auto* text = new OVRABuiltInLevelProperty(model.city->GetNameIndex(), BRNDB_STRING, "", 1, BUILT_IN_TEXT);
    model.shop->AddDimensionProperty("Caption", 0, caption);
    model.shop->AddDimensionProperty("Text", 0, text);

    BRNSmartPointer<OVRAResult> value = caption->Evaluate(model.oslo);
    ASSERT_NE(value->StringPtr(), nullptr);
    EXPECT_EQ(value->StringPtr()->GetText(), I18NString("Oslo"));
    // 2024 belongs to Time, yet it gets an answer from a property of Shop. An ordinary dimension
    // property gives the null result for such a member.
    EXPECT_EQ(model.shop->GetProperty("Caption", 0)->Evaluate(model.year)->StringPtr()->GetText(),
              I18NString("2024"))
        << "the built-in dimension property asks any member directly";
    EXPECT_EQ(text->Evaluate(model.oslo), model.connection.NullResult()) << "the member has no built-in text";

    I18NString name;
    // The name is put together from the level's name and the kind's word, so the same property
    // reads differently for each level.
    caption->GetName(model.city, name);
    EXPECT_EQ(name, I18NString("City Caption"));
    // The null level is a real object that is not valid, whereas the call further down passes no
    // object at all. Both must end at the Region hierarchy.
    model.shop->GetProperty("Text", 0)->GetName(model.region->NullLevel(), name);
    EXPECT_EQ(name, I18NString("Region Text")) << "an invalid level is named by its hierarchy";
    model.shop->GetProperty("Text", 0)->GetName(nullptr, name);
    EXPECT_EQ(name, I18NString("Region Text")) << "no level: the dimension's default hierarchy";
    EXPECT_NE(caption->GetRole(), text->GetRole());
}
