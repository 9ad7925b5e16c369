// The property family in an in-memory cube: every kind written into a query's program and
// read back as itself, like-named dimension properties told apart by their system flag,
// the words a dimension cannot resolve, and the values each kind gives ordinary,
// parent-child and calculated members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MemberTestTree.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAProperty.h"
#include "memory/MemDimension.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "query/OVRAOperationTables.h"
#include "support/ConnectedModel.h"
#include "support/RaisedError.h"
#include "support/ScriptedQuery.h"

namespace {

using connectedtest::ConnectedModelTest;

//! Product (All > Drinks > Tea on Total, Family, Item) whose items have a Colour of the
//! builder's and a second Colour with the system flag set; Staff, parent-child (Boss >
//! Clerk), with a Rank; built-in caption properties of the items and of the product
//! dimension; and a query whose evaluations are scripted.
class PropertyFamily : public ConnectedModelTest {
protected:
    // The body runs after all the members declared below have their values, so it can use the
    // finished levels and members. Tea gets a value for the builder's Colour alone and the boss
    // alone gets a Rank, which leaves the empty cases the tests need.
    PropertyFamily() {
        build.AddProperty(item, "Colour", BRNDB_STRING);
        build.SetProperty(tea, "Colour", "green");
        systemColour = new OVRALevelProperty(item->GetNameIndex(), BRNDB_STRING, "", 1);
        // Registered under the name that the builder's property already has, with flag 1. Name and
        // flag together identify a dimension property, so a lookup by name alone would be
        // ambiguous here.
        product->AddDimensionProperty("Colour", 1, systemColour);
        caption = new OVRABuiltInLevelProperty(item->GetNameIndex(), BRNDB_STRING, "", 1, BUILT_IN_CAPTION);
        product->AddDimensionProperty("Caption", 0, caption);
        build.AddProperty(staff, "Rank", BRNDB_STRING);
        build.SetProperty(boss, "Rank", "chief");
    }

    // The declaration order matters from here on: each line uses pointers set by the lines above
    // it, and C++ initialises members in the order they are declared. Moving a level above its
    // hierarchy would use a pointer that has no value yet.
    MemDimension* product = build.AddDimension("Product");
    MemHierarchy* products = build.AddHierarchy(product, "Products");
    MemLevel* total = build.AddLevel(products, "Total");
    MemLevel* family = build.AddLevel(products, "Family");
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* all = build.AddMember(total, "All");
    MemMember* drinks = build.AddMember(family, "Drinks", all);
    MemMember* tea = build.AddMember(item, "Tea", drinks);
    MemDimension* staffDimension = build.AddDimension("Staff");
    // This hierarchy has no levels added; its members are hung directly under the hierarchy and
    // under each other.
    MemHierarchy* staff = build.AddHierarchy(staffDimension, "Staff", MEM_PARENT_CHILD);
    MemMember* boss = build.AddMember(staff, "Boss");
    MemMember* clerk = build.AddMember(staff, "Clerk", boss);
    // Null until the constructor's body has created the property, as for the caption below.
    OVRALevelProperty* systemColour = nullptr;
    OVRABuiltInLevelProperty* caption = nullptr;
    ScriptedQuery query{&connection};

    OVRADimensionProperty* Colour() { return product->GetProperty("Colour", 0); }
    // Taking the front is enough because Colour with flag 0 was added to the Item level and to no
    // other.
    OVRALevelProperty* ItemColour() { return Colour()->GetLevelPropertyList().front(); }
    OVRADimensionProperty* SystemColour() { return product->GetProperty("Colour", 1); }
    // The property was added through the hierarchy but is looked up through the dimension, which
    // is where the decoder searches too.
    OVRADimensionProperty* Rank() { return staffDimension->GetProperty("Rank", 0); }

    //! Decodes at the program's position `start`, answering the property and the words it read.
    std::pair<OVRAProperty*, uint64_t> Decode(uint64_t start) {
        // DecodeProperty moves the position it is given, so a copy is passed and the distance from
        // the start is the number of words read.
        uint64_t position = start;
        OVRAProperty* property = OVRAProperty::DecodeProperty(&query, position);
        return {property, position - start};
    }
};

}  // namespace

TEST_F(PropertyFamily, EveryKindIsReadBackAsItselfFromTheWordsItWrote) {
    const I18NString shelf("Shelf");
    // This property exists just in the test and was never made known to the connection. It can be
    // written but not found again, so decoding gives a null pointer while still reading its two
    // words.
    OVRADefaultProperty byName(shelf, nullptr, BRNDB_STRING, BRNDB_STRING, 1, 1);
    const struct {
        const char* what;
        OVRAProperty* property;
        OVRAProperty* decoded;  // what decoding answers
        // The count includes the marker. A dimension property takes 4 words, namely marker,
        // dimension, name and system flag; a level property adds the level's name as the fifth.
        uint64_t words;
    } cases[] = {
        {"a built-in default property", OVRACommon::GetDefaultProperty(6), OVRACommon::GetDefaultProperty(6), 2},
        {"an adapter's default property the connection does not know", &byName, nullptr, 2},
        {"a dimension property", Colour(), Colour(), 4},
        {"its like-named twin with the system flag", SystemColour(), SystemColour(), 4},
        {"a level property", ItemColour(), ItemColour(), 5},
        {"the twin's level property", systemColour, systemColour, 5},
        {"a built-in level property", caption, caption, 5},
        {"a built-in dimension property", product->GetProperty("Caption", 0), product->GetProperty("Caption", 0), 4},
        {"a parent-child property", Rank(), Rank(), 4},
        {"a parent-child level property", Rank()->GetLevelPropertyList().front(),
         Rank()->GetLevelPropertyList().front(), 5},
    };
    EXPECT_EQ(OVRACommon::GetDefaultProperty(6)->GetDataType(), BRNDBDatatype(49));
    std::vector<uint64_t> starts;
    // Everything is written before anything is read, so the second loop finds the references side
    // by side and any miscounted word shifts the ones after it.
    for (const auto& test : cases) {
        starts.push_back(query.GetProgram().Size());
        test.property->Encode(&query);
        EXPECT_EQ(query.GetProgram().Size() - starts.back(), test.words) << test.what;
        // The program dump and every reader that steps over a reference go by the table.
        const uint32_t marker = query.GetProgram()[starts.back()];
        // The marker is used as an index into the opcode table on the next line, so a value
        // outside the table has to end the test first.
        ASSERT_LT(marker, OPCODE_COUNT) << test.what;
        // The table counts the words after the marker, hence the 1 added. If table and encoder
        // disagreed, a reader stepping over the reference would land inside it or past it.
        EXPECT_EQ(1 + OpcodeTable[marker].words, test.words) << test.what << ": the table's inline words";
    }
    // Read back one after another, as the interpreter meets them.
    uint64_t position = starts.front();
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Nothing after a wrong position would mean anything, so the test ends here. This also
        // checks that the unknown default property, decoded as null, was stepped over completely.
        ASSERT_EQ(position, starts[i]);
        EXPECT_EQ(OVRAProperty::DecodeProperty(&query, position), cases[i].decoded);
    }
    EXPECT_EQ(position, query.GetProgram().Size());
}

TEST_F(PropertyFamily, WordsTheDimensionCannotResolveAreTheInternalError) {
    const uint32_t dimension = query.AddQueryElement(BRNSmartPointer<OVRAElement>(product));
    // Added last, so its index is the highest one in use and level + 1 lies just past the list.
    const uint32_t level = query.AddQueryElement(BRNSmartPointer<OVRAElement>(item));
    const uint32_t colour = Colour()->GetNameIndex();
    // The word has an index among the connection's strings but no property has that name, so the
    // failure must come from the dimension's lookup and not from a bad string index.
    const uint32_t unknown = connection.AddString("Weight");
    const std::string decode = "OVRAProperty::DecodeProperty()";
    const struct {
        const char* what;
        std::vector<uint32_t> words;
        // The operation named by the internal error shows which step gave up: the decoder itself,
        // the conversion of the element to a dimension, or the table of default properties.
        std::string operation;
    } cases[] = {
        {"a name the dimension has no property of", {OP_dimProperty, dimension, unknown, 0}, decode},
        {"a system flag the name has no property with", {OP_dimProperty, dimension, colour, 7}, decode},
        {"a level without that property", {OP_lvlProperty, dimension, colour, 0, family->GetNameIndex()}, decode},
        {"an element past the list", {OP_dimProperty, level + 1, colour, 0}, decode},
        {"an element that is no dimension", {OP_dimProperty, level, colour, 0}, "OVRAElement::DimensionPtr"},
        {"a default-property index past the table", {OP_defaultProperty, 15}, "OVRACommon::GetDefaultProperty"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The program keeps growing from case to case, so each one is decoded from where its own
        // words begin.
        const uint64_t start = query.GetProgram().Size();
        for (uint32_t word : test.words) query.AddCode(word);
        EXPECT_EQ(InternalErrorOf([&] { Decode(start); }), test.operation);
    }

    const uint64_t start = query.GetProgram().Size();
    // The marker is a valid opcode but not one that introduces a property. That gives a null
    // pointer after 4 words instead of an error, unlike a property marker whose words cannot be
    // resolved. The casts give the braced list a single element type.
    for (uint32_t word : {uint32_t(OP_dimension), dimension, colour, 0u}) query.AddCode(word);
    EXPECT_EQ(Decode(start), std::make_pair(static_cast<OVRAProperty*>(nullptr), uint64_t(4)))
        << "a marker of no kind names nothing, after its words";
}

TEST_F(PropertyFamily, EachKindsValueForEachKindOfMember) {
    BRNSmartPointer<OVRACalculatedMember> mixed(
        new OVRACalculatedMember(&query, "Mixed", 0, 0, BRNSmartPointer<OVRAElement>(drinks)));
    mixed->FinalizeConstruction(0, 0, 1);
    // The number 20 stands for the place of the expression's code. The scripted query below
    // returns "red" for that same number, so the two have to be changed together.
    mixed->AddPropertyCode(Colour(), 20);
    // No real code runs: the scripted query looks up its answer by position, and a property
    // without an entry or expression stays null.
    query.results = {{20, new OVRAStringResult(&connection, "red")}};
    OVRADimensionProperty* builtIn = product->GetProperty("Caption", 0);
    const struct {
        const char* what;
        OVRAProperty* property;
        OVRAMember* member;
        // Written as Describe prints it: texts in single quotes, and null without them. The quotes
        // keep a text reading null apart from a missing value.
        std::string value;
    } cases[] = {
        {"a level property of the member's level", ItemColour(), tea, "'green'"},
        {"a level property of another level", ItemColour(), drinks, "null"},
        {"a dimension property through the member's level", Colour(), tea, "'green'"},
        {"a dimension property that the member's level lacks", Colour(), drinks, "null"},
        {"a dimension property of another dimension", Colour(), boss, "null"},
        {"the twin the member has no value of", SystemColour(), tea, "null"},
        {"a parent-child member through level name 0", Rank(), boss, "'chief'"},
        {"a parent-child member without a value", Rank(), clerk, "null"},
        {"a calculated member's own expression", Colour(), mixed.get(), "'red'"},
        {"a calculated member without an expression", SystemColour(), mixed.get(), "null"},
        {"the built-in caption of the item level", caption, tea, "'Tea'"},
        {"the built-in dimension caption asks any member", builtIn, drinks, "'Drinks'"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BRNSmartPointer<OVRAResult> value = test.property->Evaluate(test.member);
        EXPECT_EQ(Describe(value), test.value);
        if (test.value == "null") {
            // A missing value has to be the connection's shared null result itself, so another
            // object that merely prints as null fails here.
            EXPECT_EQ(value.get(), connection.NullResult().get());
        }
    }
}
