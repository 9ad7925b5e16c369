// Calculated members in an in-memory cube: where each kind of parent puts them (hierarchy,
// dimension, level, level number, parent), their unique names on every kind of cube, their
// identity and order among ordinary and calculated members, their captions, descriptions,
// level labels and property values taken from the query's program, their measure face,
// and the internal errors and reports of what they cannot do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/MemberTestTree.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRADimensionProperty.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemDimension.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "support/ConnectedModel.h"
#include "support/RaisedError.h"
#include "support/ScriptedQuery.h"
#include "util/VOSKI18Nres.h"

namespace {

using connectedtest::ConnectedModelTest;
using Element = BRNSmartPointer<OVRAElement>;
using Calculated = BRNSmartPointer<OVRACalculatedMember>;

//! A cube that answers a cube type, the second cube-kind flag and the QRV flag as told.
class TypedCube : public OVRACube {
public:
    // The answer typed and the value type are separate on purpose: a cube may write a type and
    // still answer 0. The qrv argument is 1 unless a test sets it, and with 1 the level labels
    // come back empty.
    TypedCube(OVRAConnection* connection, int typed, int type, int vantu, int qrv = 1)
        : OVRACube(connection), m_typed(typed), m_type(type), m_vantu(vantu), m_qrv(qrv) {}
    // Writes the type before answering, even when the answer is 0, so a caller must test the
    // answer before it uses the value.
    int GetCubeType(CubeType_e& type) override {
        type = static_cast<CubeType_e>(m_type);
        return m_typed;
    }
    int IsVantuCube() override { return m_vantu; }
    int IsQRV() override { return m_qrv; }
    void Load() override {}
    void ReservedOperation() override {}
    void PostLoad() override {}
    void ParseUniqueName(BRNSmartPointer<OVRAElement>&, uint32_t, const I18NString&, int, int) override {}

private:
    int m_typed, m_type, m_vantu, m_qrv;
};

//! Product (All > Drinks > Tea, All > Food on the levels Total, Family, Item), the
//! parent-child Staff (Boss > Clerk), the measure Units, and a query whose evaluations
//! are scripted.
class CalculatedMembers : public ConnectedModelTest {
protected:
    //! A calculated member `name` under `parent`, completed with its code at 100 + serial.
    Calculated Calc(const I18NString& name, const Element& parent, unsigned serial = 0, unsigned currency = 0,
                    unsigned unit = 0) {
        // The constructor only stores the name, solve order 3, serial and parent. The level and
        // code position stay unset until the next call, which is why a test of the unfinished
        // state builds its member without this helper.
        Calculated member(new OVRACalculatedMember(&query, name, 3, serial, parent));
        // The code position keys the scripted results of the query. Serial 0 gives 100 and serial
        // 5 gives 105, so these positions stay clear of the small ones the tests use for property
        // code.
        member->FinalizeConstruction(currency, unit, 100 + serial);
        return member;
    }
    //! The unique name of `member`.
    static std::string UniqueName(OVRAMember* member) {
        I18NString name;
        member->GetUniqueName(name);
        return name.toUtf8();
    }
    //! A string result of the connection.
    BRNSmartPointer<OVRAResult> Text(const char* text) { return new OVRAStringResult(&connection, text); }

    // These fields initialise in the order they are declared, and each one passes earlier pointers
    // on: Drinks needs All, and Tea needs Drinks. Moving a line above one it uses would hand over
    // an uninitialised pointer.
    MemDimension* product = build.AddDimension("Product");
    MemHierarchy* products = build.AddHierarchy(product, "Products");
    MemLevel* total = build.AddLevel(products, "Total");
    MemLevel* family = build.AddLevel(products, "Family");
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* all = build.AddMember(total, "All");
    MemMember* drinks = build.AddMember(family, "Drinks", all);
    MemMember* tea = build.AddMember(item, "Tea", drinks);
    MemMember* food = build.AddMember(family, "Food", all);
    // Members here are added to the hierarchy itself, not to a level, so a calculated member under
    // Clerk is expected on the hierarchy's null level.
    MemHierarchy* staff = build.AddHierarchy(build.AddDimension("Staff"), "Staff", MEM_PARENT_CHILD);
    MemMember* boss = build.AddMember(staff, "Boss");
    MemMember* clerk = build.AddMember(staff, "Clerk", boss);
    MemMember* units = build.AddMeasure("Units");
    // Declared last and so destroyed first, while the connection it points to still exists.
    ScriptedQuery query{&connection};
};

const std::string PRODUCTS = "[Product].[Products]";

}  // namespace

TEST_F(CalculatedMembers, ThePlaceFollowsTheParent) {
    // Under a hierarchy or dimension the member sits on the first level with depth 0 and no parent
    // member. Under a member it goes one deeper: All has depth 0, so its child is on Family with
    // depth 1; Drinks has depth 1, so its child is on Item with depth 2. Units is the exception in
    // level, since the child keeps the level of Units although its depth is 1. A dimension as
    // parent leaves the hierarchy out of the unique name, although the member still belongs to
    // Products.
    const struct {
        const char* what;
        Element parent;
        OVRAHierarchy* hierarchy;
        OVRALevel* level;
        unsigned summaryLevel, parentCount;
        OVRAMember* parentMember;  // null: the hierarchy's null member
        std::string uniqueName;
        bool measure;
    } cases[] = {
        {"a dimension", Element(product), products, total, 0, 0, nullptr, "[Product].[Calc]", false},
        {"a hierarchy", Element(products), products, total, 0, 0, nullptr, PRODUCTS + ".[Calc]", false},
        {"a member of the top level", Element(all), products, family, 1, 1, all, PRODUCTS + ".[All].[Calc]", false},
        {"a member of the second level", Element(drinks), products, item, 2, 1, drinks,
         PRODUCTS + ".[All].[Drinks].[Calc]", false},
        {"a member of the measure dimension", Element(units), units->Hierarchy().get(), units->GetLevel().get(), 1, 1,
         units, "[Measures].[Measures].[Units].[Calc]", true},
        {"a member of a parent-child hierarchy", Element(clerk), staff, staff->NullLevel().get(), 2, 1, clerk,
         "[Staff].[Staff].[Boss].[Clerk].[Calc]", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Calculated calc = Calc("Calc", test.parent);
        EXPECT_EQ(calc->Hierarchy().get(), test.hierarchy);
        EXPECT_EQ(calc->Dimension().get(), test.hierarchy->Dimension().get());
        EXPECT_EQ(calc->GetLevel().get(), test.level);
        EXPECT_EQ(calc->GetSummaryLevel(), test.summaryLevel);
        // Depth and summary level must agree for every kind of parent, including the parent-child
        // one, where Boss is 0, Clerk 1 and the new member 2.
        EXPECT_EQ(calc->GetDepth(), test.summaryLevel);
        EXPECT_EQ(calc->GetParentCount(), test.parentCount);
        BRNSmartPointer<OVRAMember> parent = calc->Parent();
        if (test.parentMember) {
            EXPECT_EQ(parent.get(), test.parentMember);
        } else {
            EXPECT_EQ(parent.get(), test.hierarchy->NullMember().get());
        }
        EXPECT_EQ(UniqueName(calc.get()), test.uniqueName);
        // Only the parent from the measure dimension yields a measure face; the other rows must
        // answer null.
        EXPECT_EQ(calc->GetMeasure() != nullptr, test.measure);
        EXPECT_EQ(calc->GetCodePosition(), 100u);
        EXPECT_EQ(calc->HasChildren(), 0);
        // The list starts empty and no limit is set, so an empty result means that nothing was
        // added, in agreement with HasChildren.
        std::vector<BRNSmartPointer<OVRAMember>> children;
        calc->ChildrenSet(children, MEMBER_LIST_NO_LIMIT);
        EXPECT_TRUE(children.empty());
    }
}

TEST_F(CalculatedMembers, UniqueNamesDoubleCloseMarksAndFollowTheCubeType) {
    // The name holds three close marks, one after a and two after b. Doubling gives two and four,
    // and the mark that ends the part makes the last run five long.
    EXPECT_EQ(UniqueName(Calc("a]b]]", Element(products)).get()), PRODUCTS + ".[a]]b]]]]]");

    // Taken from the string resources rather than written out, so the expected names follow the
    // resource.
    const std::string alternate = VOSKI18Nres::getString(OVRAStr::AlternatePartSeparator).toUtf8();
    const std::string drinksName = PRODUCTS + ".[All].[Drinks]";
    // Type 0 drops the path of the parent member and continues from its hierarchy, while types 1
    // and 2 keep the path through All and Drinks. The alternate separator appears for types 0 and
    // 2 only when the second-kind flag is 0; with the flag at 1 the ordinary point returns. In the
    // last row the cube writes type 2 but answers 0, and the name must be the same as without a
    // cube type.
    const struct {
        const char* what;
        int typed, type, vantu;
        Element parent;
        std::string expected;
    } cases[] = {
        {"no cube type", 0, 0, 0, Element(drinks), drinksName + ".[Calc]"},
        {"type 0: after the member's hierarchy", 1, 0, 0, Element(drinks), PRODUCTS + alternate + "[Calc]"},
        {"type 0 of the second kind", 1, 0, 1, Element(drinks), PRODUCTS + ".[Calc]"},
        {"type 2", 1, 2, 0, Element(drinks), drinksName + alternate + "[Calc]"},
        {"type 2 of the second kind", 1, 2, 1, Element(drinks), drinksName + ".[Calc]"},
        {"type 1", 1, 1, 0, Element(drinks), drinksName + ".[Calc]"},
        {"type 0 under a hierarchy", 1, 0, 0, Element(products), PRODUCTS + alternate + "[Calc]"},
        {"a type written but not answered", 0, 2, 0, Element(drinks), drinksName + ".[Calc]"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        TypedCube cube(&connection, test.typed, test.type, test.vantu);
        query.SetCube(&cube);
        EXPECT_EQ(UniqueName(Calc("Calc", test.parent).get()), test.expected);
        // The cube lives on the stack of this iteration, so the query has to let go of it before
        // the closing brace destroys it.
        query.SetCube(nullptr);
    }
}

TEST_F(CalculatedMembers, IdentityIsTheSerialAndTheyFollowOrdinaryMembers) {
    // The first two share name and parent but not the serial; the third shares only the serial
    // with the first. This separates the serial from all that might be mistaken for the identity.
    Calculated first = Calc("Same", Element(drinks), 0);
    Calculated second = Calc("Same", Element(drinks), 1);
    Calculated firstAgain = Calc("Other", Element(food), 0);
    Calculated top = Calc("Top", Element(products), 2);
    Calculated late = Calc("Late", Element(food), 5);
    EXPECT_EQ(first->IsEqual(second), 0) << "equal names, different serials";
    EXPECT_EQ(first->IsEqual(firstAgain), 1) << "the serial is the identity";
    EXPECT_EQ(first->IsEqual(BRNSmartPointer<OVRAMember>(drinks)), 0);
    // The hash index is the serial with the top bit set: 0 gives 0x80000000 and 1 gives
    // 0x80000001.
    EXPECT_EQ(first->GetHashIndex(), 0x80000000u);
    EXPECT_EQ(second->GetHashIndex(), 0x80000001u);

    // Against an ordinary member, the parent's place decides. A member under Drinks comes after
    // Drinks but before Food, while one under Food comes after Drinks. With no parent member to
    // place it, Top follows even All. Between calculated members the serial decides, so two with
    // serial 0 compare equal even under different parents.
    const struct {
        const char* what;
        OVRAMember* member;
        OVRAMember* other;
        int sign;
    } order[] = {
        {"calculated members by serial", first.get(), second.get(), -1},
        {"calculated members by serial, reversed", second.get(), first.get(), 1},
        {"the same serial", first.get(), firstAgain.get(), 0},
        {"after its own parent", first.get(), drinks, 1},
        {"where its parent sorts beside a later member", first.get(), food, -1},
        {"where its parent sorts beside an earlier member", late.get(), drinks, 1},
        {"under a hierarchy, after everything", top.get(), all, 1},
    };
    for (const auto& test : order) {
        const int c = test.member->Compare(test.other);
        // Compare promises a sign, not a size, so the result is reduced to -1, 0 or 1: a result of
        // 7 becomes 1 - 0 = 1, and -3 becomes 0 - 1 = -1.
        EXPECT_EQ((c > 0) - (c < 0), test.sign) << test.what;
    }

    // The second argument says whether the member counts as its own ancestor. Tea is refused even
    // with 1, because sharing the parent Drinks is not ancestry.
    EXPECT_EQ(first->IsAncestorOrSelf(first.get(), 1), 1);
    EXPECT_EQ(first->IsAncestorOrSelf(first.get(), 0), 0);
    EXPECT_EQ(first->IsAncestorOrSelf(tea, 1), 0);
    // Equal serials make the two the same member, so the answer is the member itself although one
    // is under Drinks and the other under Food. With Tea the search meets at Drinks. Top hangs
    // from the hierarchy and has no parent member to share, hence null.
    EXPECT_EQ(first->FindCommonParent(firstAgain).get(), first.get());
    EXPECT_EQ(first->FindCommonParent(BRNSmartPointer<OVRAMember>(tea)).get(), drinks);
    EXPECT_EQ(top->FindCommonParent(BRNSmartPointer<OVRAMember>(tea)).get(), nullptr);

    char buffer[32];
    // The largest 32-bit serial gives the longest text: 4 letters, 10 digits and the terminator
    // need 15 characters of the 32. The text uses the serial and not the name x.
    EXPECT_EQ(std::string(Calc("x", Element(products), 4294967295u)->Dump(buffer)), "Calc4294967295");
}

TEST_F(CalculatedMembers, InternalTrueAndFalseMembersAreTagged) {
    // The mark may stand anywhere in the name, as the first row shows with text on both sides. The
    // final t or f is required: the bare prefix gives 0.
    const struct {
        const char* name;
        int tag;
    } cases[] = {{"a KAV_YRT_INT_t b", 1}, {"KAV_YRT_INT_f", 1}, {"KAV_YRT_INT_", 0}, {"Profit", 0}};
    for (const auto& test : cases) EXPECT_EQ(Calc(test.name, Element(products))->GetTag(), test.tag) << test.name;
}

TEST_F(CalculatedMembers, CaptionsAndDescriptionsComeFromTheirPropertiesOrTheName) {
    OVRAProperty* caption = OVRACommon::GetDefaultProperty(OVRACommon::GetDefaultPropertyIndex(BRNDBDatatype(26)));
    OVRAProperty* description =
        OVRACommon::GetDefaultProperty(OVRACommon::GetDefaultPropertyIndex(BRNDBDatatype(PROPERTY_ID_DESCRIPTION)));
    // No property code is added, so the caption must come from the name. Its doubled mark becomes
    // single and the lone one at the end is kept: a]]b] reads a]b].
    Calculated plain = Calc("a]]b]", Element(products), 0);
    Calculated shown = Calc("Named", Element(products), 1);
    shown->AddPropertyCode(caption, 7);
    shown->AddPropertyCode(description, 8);
    Calculated failing = Calc("Fallback", Element(products), 2);
    // Both properties point to position 9, which answers an error. The caption then falls back to
    // the name, while the description has no fallback and reports 0.
    failing->AddPropertyCode(caption, 9);
    failing->AddPropertyCode(description, 9);
    // Results are keyed by the code position given to AddPropertyCode and must be in place before
    // a caption or description is read.
    query.results = {{7, Text("Shown")}, {8, Text("Said")}, {9, connection.ErrorResult()}};

    const struct {
        const char* what;
        OVRACalculatedMember* member;
        int hasDescription;
        std::string caption, description;
    } cases[] = {
        {"no properties: the name, doubled close marks single", plain.get(), 0, "a]b]", "kept"},
        {"the properties' values", shown.get(), 1, "Shown", "Said"},
        {"values that are not ok", failing.get(), 0, "Fallback", "kept"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The starting text tells an untouched output from a written one. GetDescription must
        // leave it alone when it answers 0, whereas GetCaption writes in every case.
        OVRAString text(&connection, "kept");
        EXPECT_EQ(test.member->GetCaption(text), 1);
        EXPECT_EQ(text.str().toUtf8(), test.caption);
        // Put back because GetCaption has just overwritten it; otherwise the caption could pass
        // for the description.
        text.str() = "kept";
        EXPECT_EQ(test.member->GetDescription(text), test.hasDescription);
        EXPECT_EQ(text.str().toUtf8(), test.description);
    }
    // Evaluating the property object must agree with GetCaption. For a missing description it
    // gives a null result.
    EXPECT_EQ(Describe(caption->Evaluate(shown)), "'Shown'") << "the built-in caption property";
    EXPECT_EQ(Describe(description->Evaluate(plain)), "null");

    shown->SetCaptionFormat("bold");
    I18NString format;
    shown->GetCaptionFormat(format);
    EXPECT_EQ(format, "bold");
}

TEST_F(CalculatedMembers, PropertiesOfTheDimensionAnswerTheDefinitionsValues) {
    build.AddProperty(item, "Colour", BRNDB_STRING);
    build.SetProperty(tea, "Colour", "green");
    OVRADimensionProperty* colour = product->GetProperty("Colour", 0);
    // Colour was added to Item alone, so the front of the list is the Item property.
    OVRALevelProperty* itemColour = colour->GetLevelPropertyList().front();
    Calculated given = Calc("Given", Element(drinks), 0);
    // The dimension property and its level property are separate keys: position 5 answers for the
    // first, and 6 or 7 for the second. Were the first level entry kept, the result would be stale
    // instead of blue.
    given->AddPropertyCode(colour, 5);
    given->AddPropertyCode(itemColour, 6);
    given->AddPropertyCode(itemColour, 7);  // a later position replaces the first
    Calculated silent = Calc("Silent", Element(drinks), 1);
    // It carries code for Colour at a position that has a result, yet lies in Staff. The null
    // expected below therefore comes from the dimension and not from missing code.
    Calculated elsewhere = Calc("Elsewhere", Element(boss), 2);
    elsewhere->AddPropertyCode(colour, 5);
    query.results = {{5, Text("red")}, {6, Text("stale")}, {7, Text("blue")}};

    EXPECT_EQ(Describe(colour->Evaluate(tea)), "'green'") << "an ordinary member through its level";
    EXPECT_EQ(Describe(colour->Evaluate(given)), "'red'");
    EXPECT_EQ(Describe(itemColour->Evaluate(given)), "'blue'");
    EXPECT_EQ(colour->Evaluate(silent), connection.NullResult()) << "no expression given";
    EXPECT_EQ(itemColour->Evaluate(silent), connection.NullResult());
    EXPECT_EQ(colour->Evaluate(elsewhere), connection.NullResult()) << "a member of another dimension";
}

TEST_F(CalculatedMembers, LevelLabelsShowTheLevelWhereTheCubeDoes) {
    // The answer and the label are independent. Under a hierarchy the answer is 1 with an empty
    // label, and with the flag at 1 it is 0 with an empty label. Under Drinks the member sits one
    // level lower, so the label names Item and not Family.
    const struct {
        const char* what;
        Element parent;
        int qrv;
        int answer;
        std::string label;
    } cases[] = {
        {"under a hierarchy", Element(products), 0, 1, ""},
        {"a cube that shows none", Element(drinks), 1, 0, ""},
        {"a cube that shows them", Element(drinks), 0, 1, PRODUCTS + ".[Item]"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        TypedCube cube(&connection, 0, 0, 0, test.qrv);
        query.SetCube(&cube);
        // Starts with text so that the two rows expecting an empty label prove it was cleared.
        OVRAString label(&connection, "kept");
        EXPECT_EQ(Calc("Calc", test.parent)->GetLevelLabel(label), test.answer);
        EXPECT_EQ(label.str().toUtf8(), test.label);
        query.SetCube(nullptr);
    }
}

TEST_F(CalculatedMembers, TheMeasureFaceCarriesTheExpressionsCurrencyAndUnit) {
    // Currency and unit are passed as ids from the connection's string set, so the checks below
    // look the ids up there again.
    Calculated profit = Calc("Profit", Element(units->Hierarchy()), 0, connection.AddString("EUR"),
                             connection.AddString("kg"));
    OVRAMeasure* measure = profit->GetMeasure();
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->IsCalculated(), 1);
    EXPECT_EQ(measure->GetRollup(0), ROLLUP_SUM);
    EXPECT_EQ(connection.GetStringSet().GetString(measure->GetCurrencyCodeId()), "EUR");
    EXPECT_EQ(connection.GetStringSet().GetString(measure->GetUnitOfMeasureId()), "kg");
    I18NString name;
    measure->GetUniqueName(name);
    EXPECT_EQ(name, "[Measures].[Measures].[Profit]");
    EXPECT_EQ(Calc("Share", Element(drinks))->GetMeasure(), nullptr);

    // Built without the helper because FinalizeConstruction must not run: level, code position and
    // the other values are checked as the constructor leaves them. The solve order is already set
    // and may be negative.
    Calculated fresh(new OVRACalculatedMember(&query, "Fresh", -2, 4, Element(products)));
    EXPECT_EQ(fresh->GetSolveOrder(), -2);
    EXPECT_EQ(fresh->GetCodePosition(), 0u) << "until completed";
    EXPECT_EQ(fresh->GetLevel().get(), nullptr);
    EXPECT_EQ(fresh->GetFormatPropertySetId(), 0u);
    EXPECT_EQ(fresh->GetTextId(), 0u);
    EXPECT_EQ(fresh->GetExcludedFlag(), 0);
    EXPECT_EQ(fresh->GetReferencesCalculatedFlag(), 0);
}

TEST_F(CalculatedMembers, SuppressionIsTheQuerysToSay) {
    // The scripted query exempts only this serial, so serial 0 stays suppressed and serial 1 does
    // not.
    query.calculatedSerial = 1;
    EXPECT_EQ(Calc("Off", Element(products), 0)->IsSuppressCalculation(), 1) << "the default for every member";
    EXPECT_EQ(Calc("On", Element(products), 1)->IsSuppressCalculation(), 0);
}

TEST_F(CalculatedMembers, WhatTheyCannotDo) {
    // With buffering on, the refused link is recorded and the call returns a null member, which
    // lets the test inspect both.
    query.SetBufferError(1);
    Calculated calc = Calc("Calc", Element(drinks));
    EXPECT_EQ(calc->LinkMember(Element(products)).get(), products->NullMember().get());
    ASSERT_FALSE(query.GetMessageRecords().empty());
    EXPECT_EQ(query.GetMessageRecords().back().code, OVRAMsg::CALCULATED_LINK_MEMBER_CODE);
    EXPECT_EQ(query.GetMessageRecords().back().severity, 1);

    // Each of these lacks one thing an operation needs. OnLevel has a level as parent, from which
    // no hierarchy, dimension or name is derived. Orphan has no query to evaluate with or to ask
    // about labels. Below hangs from Tea, which is on the last level, so there is no next level to
    // put it on.
    Calculated onLevel(new OVRACalculatedMember(&query, "OnLevel", 0, 1, Element(item)));
    Calculated orphan(new OVRACalculatedMember(nullptr, "Orphan", 0, 2, Element(drinks)));
    Calculated belowTheBottom(new OVRACalculatedMember(&query, "Below", 0, 3, Element(tea)));
    I18NString text;
    OVRAString pooled(&connection);
    const struct {
        const char* operation;
        // The call is wrapped so that it runs inside InternalErrorOf, which returns the operation
        // named by the error; run while the table is built, it would end the test.
        std::function<void()> act;
    } cases[] = {
        {"OVRACalculatedMember::FinalizeConstruction", [&] { belowTheBottom->FinalizeConstruction(0, 0, 1); }},
        {"OVRACalculatedMember::GetUniqueName", [&] { onLevel->GetUniqueName(text); }},
        {"OVRACalculatedMember::Hierarchy", [&] { onLevel->Hierarchy(); }},
        {"OVRACalculatedMember::Dimension", [&] { onLevel->Dimension(); }},
        {"OVRACalculatedMember::Dump", [&] { calc->Dump(nullptr); }},
        {"OVRACalculatedMember::EvalProperty", [&] { orphan->EvalProperty(nullptr); }},
        {"OVRACalculatedMember::GetLevelLabel", [&] { orphan->GetLevelLabel(pooled); }},
    };
    for (const auto& test : cases) EXPECT_EQ(InternalErrorOf(test.act), test.operation);
    // The failure must come before anything is stored, so the member still looks as it did after
    // construction.
    EXPECT_EQ(belowTheBottom->GetLevel().get(), nullptr) << "a refused completion changes nothing";
    EXPECT_EQ(belowTheBottom->GetCodePosition(), 0u);
}
