// The default alias table over an in-memory cube: every caption in the run locale is the
// object's own (a property's is its name for the level, a built-in one's the level's
// caption and its word), there are no other captions, and an object that is missing is the
// internal error.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRALevelProperty.h"
#include "foundation/OVRAString.h"
#include "memory/MemDimension.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "support/ConnectedModel.h"
#include "support/ParsedDocument.h"
#include "support/RaisedError.h"

namespace {

using connectedtest::ConnectedModelTest;

//! Product > Products (Family, Item) with Drinks > Tea captioned "Green tea", a Colour of
//! the items and their built-in caption property, the measure Units, and the table the
//! connection makes.
class AliasTable : public ConnectedModelTest {
protected:
    // The body runs after all the member initialisers below, so item and product are already set
    // here, and the table was made before these two properties were added.
    AliasTable() {
        build.AddProperty(item, "Colour", BRNDB_STRING);
        caption = new OVRABuiltInLevelProperty(item->GetNameIndex(), BRNDB_STRING, "", 1, BUILT_IN_CAPTION);
        product->AddDimensionProperty("Caption", 0, caption);
    }

    // Members are initialised in the order they are declared, and each line uses pointers from
    // those above it, so this order must be kept.
    MemDimension* product = build.AddDimension("Product");
    MemHierarchy* products = build.AddHierarchy(product, "Products");
    MemLevel* family = build.AddLevel(products, "Family");
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* drinks = build.AddMember(family, "Drinks");
    // Tea is the member whose caption differs from its name, so a table that answered with the
    // name would be caught.
    MemMember* tea = build.AddMember(item, "Tea", drinks, "Green tea");
    MemMember* units = build.AddMeasure("Units");
    OVRABuiltInLevelProperty* caption = nullptr;
    // Owned by the fixture and declared last, so it is destroyed before the base class and its
    // connection.
    std::unique_ptr<OVRAAliasTable> table{connection.ProviderNewAliasTable()};
};

}  // namespace

TEST_F(AliasTable, RunLocaleCaptionsAreTheObjectsOwn) {
    ASSERT_EQ(table->Connection(), &connection);
    MemQuery query(&connection);
    // The doubled bracket in the name comes out as a single one in the caption, "Share]".
    BRNSmartPointer<OVRACalculatedMember> share(
        new OVRACalculatedMember(&query, "Share]]", 0, 0, BRNSmartPointer<OVRAElement>(drinks)));
    OVRAProperty* colour = product->GetProperty("Colour", 0);
    // Each row wraps one overload in a function so that a single loop can check them all. The
    // built-in property is asked twice: for item it gives "Item Caption", while the null level has
    // the hierarchy's caption put in front, "Products Caption".
    const struct {
        const char* what;
        std::function<void(OVRAString&)> ask;
        std::string expected;
    } cases[] = {
        {"a member", [&](OVRAString& out) { table->GetRunLocaleCaption(BRNSmartPointer<OVRAMember>(tea), out); },
         "Green tea"},
        {"a calculated member", [&](OVRAString& out) { table->GetRunLocaleCaption(share, out); }, "Share]"},
        {"a measure", [&](OVRAString& out) { table->GetRunLocaleCaption(units->GetMeasure(), out); }, "Units"},
        {"a hierarchy",
         [&](OVRAString& out) { table->GetRunLocaleCaption(BRNSmartPointer<OVRAHierarchy>(products), out); },
         "Products"},
        {"a dimension",
         [&](OVRAString& out) { table->GetRunLocaleCaption(BRNSmartPointer<OVRADimension>(product), out); },
         "Product"},
        {"a dimension property", [&](OVRAString& out) { table->GetRunLocaleCaption(colour, item, out); }, "Colour"},
        {"a built-in property for its level", [&](OVRAString& out) { table->GetRunLocaleCaption(caption, item, out); },
         "Item Caption"},
        {"a built-in property for an invalid level",
         [&](OVRAString& out) { table->GetRunLocaleCaption(caption, products->NullLevel(), out); },
         "Products Caption"},
    };
    for (const auto& test : cases) {
        // The starting text must be replaced, so a call that leaves its argument alone or appends
        // to it fails.
        OVRAString out(&connection, "before");
        test.ask(out);
        EXPECT_EQ(out.str().toUtf8(), test.expected) << test.what;
    }
}

TEST_F(AliasTable, AMissingObjectIsTheInternalError) {
    OVRAString out(&connection);
    // The casts choose the overload, since a plain nullptr would fit several. The property row
    // still passes a valid level, so only the property is missing.
    const std::function<void()> asks[] = {
        [&] { table->GetRunLocaleCaption(static_cast<OVRAProperty*>(nullptr), item, out); },
        [&] { table->GetRunLocaleCaption(static_cast<OVRAMeasure*>(nullptr), out); },
        [&] { table->GetRunLocaleCaption(BRNSmartPointer<OVRAMember>(), out); },
        [&] { table->GetRunLocaleCaption(BRNSmartPointer<OVRAHierarchy>(), out); },
        [&] { table->GetRunLocaleCaption(BRNSmartPointer<OVRADimension>(), out); },
    };
    // The overloads report the same function name, so one expected text serves all rows.
    for (const auto& ask : asks) EXPECT_EQ(InternalErrorOf(ask), "OVRAAliasTable::GetRunLocaleCaption");
}

TEST_F(AliasTable, TheDefaultTableHasNoOtherCaptions) {
    // The request names an alias table, yet the default table must still report no other captions
    // and no current name.
    const BRNIDOM_Document request = ParseDocument("<Request><AliasTable name=\"French\"/></Request>");
    table->BuildTable(request);
    EXPECT_EQ(table->HasOtherCaptions(), 0) << "the request's alias data is not kept";
    EXPECT_TRUE(table->GetCurrentAliasTableName().empty());

    // Starts with an entry, so the check for an empty map proves that the call cleared it and did
    // not merely add nothing.
    const std::map<I18NString, I18NString> filled{{"French", "Thé vert"}};
    const std::function<void(std::map<I18NString, I18NString>&)> asks[] = {
        [&](auto& captions) { table->GetRequestedCaptions(product->GetProperty("Colour", 0), captions); },
        [&](auto& captions) { table->GetRequestedCaptions(BRNSmartPointer<OVRAMember>(tea), captions); },
        [&](auto& captions) { table->GetRequestedCaptions(units->GetMeasure(), captions); },
        [&](auto& captions) { table->GetRequestedCaptions(BRNSmartPointer<OVRAHierarchy>(products), captions); },
        [&](auto& captions) { table->GetRequestedCaptions(BRNSmartPointer<OVRADimension>(product), captions); },
    };
    for (const auto& ask : asks) {
        // A fresh copy for each call; with one shared map, the first call would empty it and the
        // later ones would prove nothing.
        std::map<I18NString, I18NString> captions = filled;
        ask(captions);
        EXPECT_TRUE(captions.empty());
    }
    // Filled beforehand for the same reason: GetNameMetadata has to remove the names it is given.
    std::vector<I18NString> names{"French", "German"};
    table->GetNameMetadata(names);
    EXPECT_TRUE(names.empty());
}
