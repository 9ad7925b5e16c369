// The encoder's dispatch and cube-item references over the flag cube: each kind word with
// its push code, named objects, members and sets turned into values, what a reference
// collects (explicit members, referenced defaults, currency and unit, the non-arithmetic
// mark), the error table, cancel, the nesting limit and the encoder's services.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMacro.h"
#include "foundation/OVRAResult.h"
#include "memory/MemBuilder.h"
#include "memory/MemCube.h"
#include "query/EncodeFixture.h"
#include "support/RaisedError.h"
#include "util/VOSKI18Nres.h"

namespace encodetest {
namespace {

//! A macro whose value is the error result of its connection.
class FailingMacro : public OVRAMacro {
public:
    // The connection is kept as a plain pointer and not deleted here, so it has to outlive the
    // macro.
    explicit FailingMacro(OVRAConnection* connection) : m_connection(connection) {}
    const I18NString& GetName() override { return m_name; }
    BRNDBDatatype GetDataType() override { return BRNDB_DOUBLE; }
    // Returns an error result although GetDataType promises a double. The encoder therefore learns
    // of the failure only from the value itself.
    void GetValue(BRNSmartPointer<OVRAResult>& out) override { out = m_connection->ErrorResult(); }

private:
    OVRAConnection* m_connection;
    I18NString m_name = "Broken";
};

// Reads an element through its result, so it only suits elements that hold one, such as those a
// constant push refers to.
std::string Text(const BRNSmartPointer<OVRAElement>& element) {
    I18NString text;
    element->ResultPtr()->GetValue(text);
    return text.toUtf8();
}

// The value starts at 0, so a test that expects a nonzero number also shows that GetValue wrote
// something.
double Number(const BRNSmartPointer<OVRAElement>& element) {
    double value = 0;
    element->ResultPtr()->GetValue(value);
    return value;
}

TEST_F(EncodeTest, EveryKindWordPushesItsObject) {
    struct Row {
        uint32_t kindWord;
        OVRAElement* object;
        uint32_t opcode;
        uint32_t kind;
    };
    // NamedObjectKindWord stands here twice, once for a member and once for a level: with that
    // word the opcode follows the object found, whereas the other words name the kind themselves.
    const std::vector<Row> rows = {
        {OVRAStr::DimensionKindWord, product, OP_dimensionElement, DIMENSION_ELEMENT},
        {OVRAStr::HierarchyKindWord, products, OP_hierarchyElement, HIERARCHY_ELEMENT},
        {OVRAStr::LevelKindWord, item, OP_levelElement, LEVEL_ELEMENT},
        {OVRAStr::MemberKindWord, tea, OP_memberElement, MEMBER_ELEMENT},
        {OVRAStr::AltMemberKindWord, tea, OP_memberElement, MEMBER_ELEMENT},
        {OVRAStr::BehaviourMemberKindWord, tea, OP_memberElement, MEMBER_ELEMENT},
        {OVRAStr::NamedObjectKindWord, coffee, OP_memberElement, MEMBER_ELEMENT},
        {OVRAStr::NamedObjectKindWord, item, OP_levelElement, LEVEL_ELEMENT},
    };
    for (const Row& row : rows) {
        // A new encoder for each row keeps the marks and collected references of one row out of
        // the next.
        MakeEncoder();
        std::string name;
        // The row holds only the base pointer, so the name comes from the fixture object of that
        // kind. Another dimension, hierarchy or level in the rows would need its own branch, or it
        // would be compiled under the name of product, products or item.
        switch (row.object->GetType()) {
            case DIMENSION_ELEMENT: name = Name(product); break;
            case HIERARCHY_ELEMENT: name = Name(products); break;
            case LEVEL_ELEMENT: name = Name(item); break;
            default: name = Name(row.object->MemberPtr()); break;
        }
        const Compiled c = Compile(ci(row.kindWord, name));
        SCOPED_TRACE(word(row.kindWord) + " " + name);
        EXPECT_EQ(c.kind, row.kind);
        // A push is two words: the opcode, then the position of the object among the query's
        // elements.
        EXPECT_EQ(c.words, (std::vector<uint32_t>{row.opcode, static_cast<uint32_t>(IndexOf(row.object))}));
        EXPECT_TRUE(c.records.empty());
        EXPECT_EQ(c.status, 1u);
        // The object's dimension is fixed by the reference itself; the others are untouched.
        EXPECT_EQ(flags->GetEntry(product->GetIndex()), (OVRAQueryDimFlagDetail{DIM_FLAG_D, DIM_FLAG_P}));
        EXPECT_EQ(flags->GetEntry(region->GetIndex()), (OVRAQueryDimFlagDetail{DIM_FLAG_U, DIM_FLAG_NOT_P}));
    }
}

// Top is both a named set and a macro, so the kind of its push shows which is looked up first. The
// failing macro comes last because it stays in the cube's list.
TEST_F(EncodeTest, NamedObjectsAreNamedSetsBeforeMacrosBeforeCubeObjects) {
    build.AddNamedSet("Top", products, "", "", {tea, coffee});
    build.AddNamedSet("Second", products, "", "", {juice});
    build.AddMacro("Top", BRNDB_DOUBLE, 2.0);
    build.AddMacro("Rate", BRNDB_DOUBLE, 1.5);
    build.AddMacro("Label", BRNDB_STRING, "per unit");

    // Second is the second set of the cube and the request has none yet, so its number is 1.
    Compiled c = Compile(ci(OVRAStr::NamedObjectKindWord, "Second"));
    EXPECT_EQ(c.kind, SET_ELEMENT);
    EXPECT_EQ(c.words, (std::vector<uint32_t>{OP_namedSet, 1}));
    // The request's own named sets are numbered before the cube's.
    query->AddNamedSetRecord("Mine", "Definition", 1);
    // Top would be number 0 by the cube alone. Mine now takes 0 and moves it to 1, and the macro
    // of the same name with the value 2.0 is never reached.
    c = Compile(ci(OVRAStr::NamedObjectKindWord, "Top"));
    EXPECT_EQ(c.words, (std::vector<uint32_t>{OP_namedSet, 1}));
    EXPECT_EQ(query->GetNonArithmeticMark(), 1u);

    // A macro leaves no reference to itself in the program. Its value is taken while encoding and
    // pushed as a constant, whose operand is the index of the element holding 1.5.
    c = Compile(ci(OVRAStr::NamedObjectKindWord, "Rate"));
    EXPECT_EQ(c.kind, RESULT_ELEMENT);
    ASSERT_EQ(c.words.size(), 2u);
    EXPECT_EQ(c.words[0], OP_float);
    EXPECT_EQ(Number(query->GetQueryElement(c.words[1])), 1.5);
    c = Compile(ci(OVRAStr::NamedObjectKindWord, "Label"));
    ASSERT_EQ(c.words.size(), 2u);
    EXPECT_EQ(c.words[0], OP_string);
    EXPECT_EQ(Text(query->GetQueryElement(c.words[1])), "per unit");
    EXPECT_TRUE(c.records.empty());

    cube->GetMacroList().push_back(new FailingMacro(&connection));
    // The error result ends in one record under the macro's name, with no words written, kind 0
    // and the status word cleared.
    c = Compile(ci(OVRAStr::NamedObjectKindWord, "Broken"));
    EXPECT_EQ(c.kind, 0u);
    EXPECT_TRUE(c.words.empty());
    EXPECT_EQ(c.status, 0u);
    EXPECT_EQ(c.records, (std::vector<std::string>{"-5050038 0x99d97abc OVRAQuery::CN() [Broken|0|]"}));
}

TEST_F(EncodeTest, InaccessibleBehaviourWords) {
    // The empty word stands for a reference without the attribute. An unknown word such as Other
    // gives 0 just as a missing one does, and is not an error.
    const std::vector<std::pair<std::string, int>> rows = {
        {"", 0},
        {word(OVRAStr::InaccessibleBehaviourWord1), 1},
        {word(OVRAStr::InaccessibleBehaviourWord2), 2},
        {word(OVRAStr::InaccessibleBehaviourWord3), 3},
        {"Other", 0},
    };
    for (const auto& [behaviourWord, expected] : rows) {
        // The attribute is left out altogether for the empty word, since an attribute with an
        // empty value would be a different case.
        const std::string more = behaviourWord.empty() ? "" : attribute(OVRAStr::InaccessibleBehaviourAttr, behaviourWord);
        OVRAQueryElement record = Fragment(ciWord(word(OVRAStr::BehaviourMemberKindWord), Name(tea), more));
        // Starting from -1 proves that a 0 was written by the call and not left over.
        int behaviour = -1;
        EXPECT_EQ(query->GetInaccessibleBehaviourFromCI(record.element, behaviour), 1);
        EXPECT_EQ(behaviour, expected) << behaviourWord;
    }
    OVRAQueryElement constant = Fragment(cn(OVRAStr::IntegerKindWord, "1"));
    int behaviour = 0;
    // Asking a constant for the behaviour is a caller's mistake and not one of the request, so it
    // raises an internal error instead of returning 0.
    EXPECT_EQ(InternalErrorOf([&] { query->GetInaccessibleBehaviourFromCI(constant.element, behaviour); }),
              "OVRAQuery::GetInaccessibleBehaviourFromCI");
}

//! An in-memory cube that keeps the behaviour and mask each unique name was resolved with
//! and may report the names it does not know.
class BehaviourCube : public MemCube {
public:
    using MemCube::MemCube;
    // The arguments are noted before the lookup, so names that turn out to be unknown are recorded
    // as well.
    void ParseUniqueName(BRNSmartPointer<OVRAElement>& element, uint32_t kindMask, const I18NString& uniqueName,
                         int reserved, int inaccessibleMembers) override {
        behaviours.push_back(inaccessibleMembers);
        masks.push_back(kindMask);
        MemCube::ParseUniqueName(element, kindMask, uniqueName, reserved, inaccessibleMembers);
        // An element still empty after the base lookup means the name is unknown. The report goes
        // to the connection at the chosen level, and the lookup itself still returns normally.
        if (!element && reportLevel >= 0)
            Connection()->Error(OVRAMsg::UNEXPECTED_ELEMENT_CODE, OVRAMsg::UnexpectedElementMsg, "BehaviourCube", uniqueName,
                                0, "", static_cast<ErrorLevel_e>(reportLevel));
    }
    // One entry per lookup in call order, parallel to masks, so a test can compare a whole run of
    // references at once.
    std::vector<int> behaviours;
    std::vector<uint32_t> masks;
    int reportLevel = -1;  //!< the level the cube reports an unknown name at; -1 for none
};

// Swaps in a cube that records its lookups, first to see what the encoder passes on and then to
// see who reports an unknown name.
TEST_F(EncodeTest, TheAdapterResolvesNamesAndReportsTheUnknownOnes) {
    BehaviourCube other(&connection, cube->GetSchema(), "Other");
    query->SetCube(&other);
    MemBuilder otherBuild(&other);
    MemHierarchy* shops = otherBuild.AddHierarchy(otherBuild.AddDimension("Shop"), "Shops");
    MemMember* corner = otherBuild.AddMember(otherBuild.AddLevel(shops, "Shop"), "Corner");
    // The flags are made from the query and its cube, so they are built anew once the new cube is
    // set and has its dimension.
    flags = std::make_unique<OVRAQueryDimFlag>(query.get());
    const std::string behaviour = attribute(OVRAStr::InaccessibleBehaviourAttr, word(OVRAStr::InaccessibleBehaviourWord2));
    EXPECT_EQ(Compile(ciWord(word(OVRAStr::BehaviourMemberKindWord), Name(corner), behaviour)).kind, MEMBER_ELEMENT);
    // The attribute counts only for the behaviour kind word.
    EXPECT_EQ(Compile(ciWord(word(OVRAStr::MemberKindWord), Name(corner), behaviour)).kind, MEMBER_ELEMENT);
    // A named object is looked for among every kind the caller accepts.
    EXPECT_EQ(Compile(ci(OVRAStr::NamedObjectKindWord, Name(corner)), 0x18).kind, MEMBER_ELEMENT);
    // Three compiles gave three lookups. The first passes on the 2 of the second behaviour word,
    // the second ignores the same attribute, and the third has none.
    EXPECT_EQ(other.behaviours, (std::vector<int>{2, 0, 0}));
    // The two member words narrow the lookup to 16, which is 0x10. The named object passes the
    // caller's 0x18 through unchanged, which is 24.
    EXPECT_EQ(other.masks, (std::vector<uint32_t>{16, 16, 24}));

    // An unknown name the adapter reported as an error gets no record of the toolkit's;
    // one it only warned of does.
    other.reportLevel = ERROR_LEVEL_ERROR;
    Compiled c = Compile(ci(OVRAStr::MemberKindWord, "[Gone]"));
    // The cube's own record is the only one, yet the reference still counts as failed and clears
    // the status word.
    EXPECT_EQ(c.records, (std::vector<std::string>{"-5050040 0x99dc2db0 BehaviourCube [[Gone]|0|]"}));
    EXPECT_EQ(c.status, 0u);
    other.reportLevel = ERROR_LEVEL_WARNING;
    c = Compile(ci(OVRAStr::MemberKindWord, "[Gone]"));
    // Order matters in this comparison: the cube warns during the lookup, and the encoder adds its
    // record after the lookup came back empty.
    EXPECT_EQ(c.records, (std::vector<std::string>{"-5050040 0x99dc2db0 BehaviourCube [[Gone]|0|]",
                                                   "-5050038 0x99d97abc OVRAQuery::Encode [[Gone]|0|]"}));
    // The query's elements refer to the cube's objects: it goes first.
    flags.reset();
    // Both resets must happen inside the test body. The cube is a local variable and is destroyed
    // before the fixture's members would be.
    query.reset();
}

// Value compiles an expression where a cell value is needed, so a member or set push is followed
// by a query instruction whose operand is the flag given as the second argument.
TEST_F(EncodeTest, MembersAndSetsBecomeCellValues) {
    build.AddNamedSet("Top", products, "", "", {tea});
    Compiled c = Value(ci(OVRAStr::MemberKindWord, Name(tea)), 1);
    EXPECT_EQ(c.words, (std::vector<uint32_t>{OP_memberElement, static_cast<uint32_t>(IndexOf(tea)), OP_queryElement, 1}));
    // The member's own dimension stays fixed; every other becomes the context's.
    EXPECT_EQ(flags->GetEntry(product->GetIndex()), (OVRAQueryDimFlagDetail{DIM_FLAG_D, DIM_FLAG_NOT_P}));
    // The value of tea still varies with the region, so that entry is R, where a mere reference to
    // tea leaves it at U.
    EXPECT_EQ(flags->GetEntry(region->GetIndex()), (OVRAQueryDimFlagDetail{DIM_FLAG_R, DIM_FLAG_NOT_P}));

    // A set takes its own query instruction, and the flag 0 appears as its operand in the same
    // way.
    c = Value(ci(OVRAStr::NamedObjectKindWord, "Top"), 0);
    EXPECT_EQ(c.words, (std::vector<uint32_t>{OP_namedSet, 0, OP_querySet, 0}));

    c = Value(cn(OVRAStr::IntegerKindWord, "4"), 1);
    // A constant is a value already, so no query instruction follows even though the flag is 1.
    // Being independent of the context, it leaves D in all the entries checked below.
    EXPECT_EQ(c.words, (std::vector<uint32_t>{OP_integer, LastIndex()}));
    for (const OVRAQueryDimFlagDetail& entry : flags->Entries())
        EXPECT_EQ(entry, (OVRAQueryDimFlagDetail{DIM_FLAG_D, DIM_FLAG_NOT_P}));

    // A dimension where a value is needed is refused by the name's mask.
    c = Value(ci(OVRAStr::DimensionKindWord, Name(product)));
    EXPECT_TRUE(c.words.empty());
    EXPECT_EQ(c.records.size(), 1u);
    // What gave nothing is merged as a value is: it depends on every context member.
    for (const OVRAQueryDimFlagDetail& entry : flags->Entries())
        EXPECT_EQ(entry, (OVRAQueryDimFlagDetail{DIM_FLAG_R, DIM_FLAG_NOT_P}));
}

TEST_F(EncodeTest, RequestErrorsLeaveTheirRecords) {
    build.AddNamedSet("Top", products, "", "", {tea});
    const std::string plus = word(OVRAStr::PlusOpElement);
    struct Row {
        std::string xml;
        uint32_t mask;
        std::vector<std::string> records;
    };
    // Two refusals look alike but differ. A kind word that cannot fit the mask is reported with
    // -5050039 under that word. A constant, or a named object that turns out to be a set, is
    // reported with -5050063 under its element, followed by what it proved to be.
    const std::vector<Row> rows = {
        {"<Stray><" + plus + "/><Other/></Stray>", 0x1DE,
         // The operation element among the faulty element's children passes unreported.
         {"-5050040 0x99dc2db0 OVRAQuery::Encode [Stray|0|]", "-5050040 0x99dc2db0 OVRAQuery::Encode [Other|0|]"}},
        {"<" + plus + "/>", 0x1DE, {"-5050040 0x99dc2db0 OVRAQuery::Encode [" + plus + "|0|]"}},
        {ciWord("", Name(tea)), 0x1DE, {"-5050039 0x99d99964 OVRAQuery::EncodeCI [|0|]"}},
        {ciWord("Bogus", Name(tea)), 0x1DE, {"-5050039 0x99d99964 OVRAQuery::EncodeCI [Bogus|0|]"}},
        {ci(OVRAStr::DimensionKindWord, Name(product)), 0x10,
         {"-5050039 0x99d99964 OVRAQuery::Encode() [" + word(OVRAStr::DimensionKindWord) + "|0|]"}},
        {ci(OVRAStr::MemberKindWord, "[Product].[NoSuch]"), 0x1DE,
         {"-5050038 0x99d97abc OVRAQuery::Encode [[Product].[NoSuch]|0|]"}},
        {cn(OVRAStr::IntegerKindWord, "3"), 0x40,
         {"-5050063 0x99d13162 OVRAQuery::Encode [" + word(OVRAStr::ConstantElement) + "|0|" +
          word(OVRAStr::ValueAttr) + "]"}},
        {ci(OVRAStr::MemberKindWord, Name(tea)), 0x40,
         {"-5050039 0x99d99964 OVRAQuery::Encode() [" + word(OVRAStr::MemberKindWord) + "|0|]"}},
        {ci(OVRAStr::NamedObjectKindWord, "Top"), 0x10,
         {"-5050063 0x99d13162 OVRAQuery::Encode [" + word(OVRAStr::CubeItemElement) + "|0|" +
          word(OVRAStr::SetOpElement) + "]"}},
    };
    for (const Row& row : rows) {
        // Each row begins with an encoder without errors behind it, so its records are its own.
        MakeEncoder();
        const Compiled c = Compile(row.xml, row.mask);
        SCOPED_TRACE(row.xml);
        EXPECT_EQ(c.kind, 0u);
        // The whole list is compared, so a second record for the same fault would fail the row as
        // surely as a missing one.
        EXPECT_EQ(c.records, row.records);
    }
}

TEST_F(EncodeTest, ErrorsOfCubeItemsClearTheStatusWord) {
    // Once an error cleared it, an operation element is passed over.
    OVRAQueryElement record = Fragment("<" + word(OVRAStr::PlusOpElement) + "/>");
    // Starting at 9, a value the test does not expect back, shows that Encode resets the kind even
    // for an element it passes over.
    uint32_t kind = 9;
    // A status of 0 stands for an error met earlier. With the status still set, the same lone
    // operation element is reported, as the error table above shows.
    uint32_t status = 0;
    query->Encode(record, kind, 0x1DE, status, *flags, 0);
    EXPECT_EQ(kind, 0u);
    EXPECT_TRUE(query->GetMessageRecords().empty());

    EXPECT_EQ(Compile(ciWord("Bogus", Name(tea))).status, 0u);
    EXPECT_EQ(Compile(ci(OVRAStr::MemberKindWord, "[NoSuch]")).status, 0u);
}

TEST_F(EncodeTest, ASecondHierarchyOfADimensionIsReportedAndStillEmitted) {
    // The encoder is deliberately kept across these three compiles, because the clash only shows
    // between references. tea and item lie in one hierarchy of Product, brand in another.
    EXPECT_TRUE(Compile(ci(OVRAStr::MemberKindWord, Name(tea))).records.empty());
    EXPECT_TRUE(Compile(ci(OVRAStr::LevelKindWord, Name(item))).records.empty());
    const Compiled c = Compile(ci(OVRAStr::MemberKindWord, Name(brand)));
    EXPECT_EQ(c.records, (std::vector<std::string>{"-5050029 0x99db8aa9 OVRAQuery::EncodeCI [Product|0|]"}));
    // The record does not stop the encoding: words and kind are those of an ordinary member
    // reference, so the record is the only sign of the clash.
    EXPECT_EQ(c.words, (std::vector<uint32_t>{OP_memberElement, static_cast<uint32_t>(IndexOf(brand))}));
    EXPECT_EQ(c.kind, MEMBER_ELEMENT);

    // By hierarchies both are fine, and each marks its own hierarchy.
    MakeEncoder(1);
    EXPECT_TRUE(Compile(ci(OVRAStr::MemberKindWord, Name(tea))).records.empty());
    EXPECT_TRUE(Compile(ci(OVRAStr::MemberKindWord, Name(brand))).records.empty());
    EXPECT_EQ(flags->Size(), cube->GetHierarchyCount());
    EXPECT_EQ(flags->GetEntry(brands->GetIndex()).kind, DIM_FLAG_D);
    // tea marked this hierarchy one compile earlier, yet it reads U again: the entries describe
    // the latest compile alone.
    EXPECT_EQ(flags->GetEntry(products->GetIndex()).kind, DIM_FLAG_U);
    // A dimension reference has no hierarchy of its own to mark, and the mark lands on the
    // dimension's hierarchy regions.
    Compile(ci(OVRAStr::DimensionKindWord, Name(region)));
    EXPECT_EQ(flags->GetEntry(regions->GetIndex()).kind, DIM_FLAG_D);
}

TEST_F(EncodeTest, MemberReferencesAreCollected) {
    // tea comes twice but is collected once, and the cache keeps the order of first reference:
    // tea, then coffee.
    for (MemMember* member : {tea, coffee, tea}) Compile(ci(OVRAStr::MemberKindWord, Name(member)));
    const auto& explicitMembers = query->GetExplicitMemberCache();
    ASSERT_EQ(explicitMembers.size(), 2u);
    EXPECT_EQ(explicitMembers[0].get(), tea);
    EXPECT_EQ(explicitMembers[1].get(), coffee);

    // tea and coffee belong to Product and were both referenced, but that alone does not count.
    // The dimension is marked as referenced through its default member, as the region shows next.
    EXPECT_FALSE(query->IsDimensionReferenced(product->DefaultMember()->Dimension()));
    Compile(ci(OVRAStr::MemberKindWord, Name(region->DefaultMember().get())));
    EXPECT_TRUE(query->IsDimensionReferenced(region->DefaultMember()->Dimension()));
    EXPECT_FALSE(query->IsDimensionReferenced(product->DefaultMember()->Dimension()));
    EXPECT_FALSE(query->IsDimensionReferenced(nullptr));
}

TEST_F(EncodeTest, CurrencyAndUnitStayOnlyWhileTheMeasuresAgree) {
    MemMember* cost = build.AddMeasure("Cost");
    build.SetMeasureCurrency(units, "EUR");
    build.SetMeasureCurrency(price, "EUR");
    build.SetMeasureCurrency(cost, "USD");
    build.SetMeasureUnit(units, "kg");
    build.SetMeasureUnit(price, "kg");
    MakeEncoder();
    // Each call starts a new collection, so the cases do not affect each other. The answer is
    // currency, slash, unit, and a lone slash means that neither was kept.
    auto codes = [&](std::vector<MemMember*> measures) {
        query->StartMeasureCollection();
        for (MemMember* measure : measures) Compile(ci(OVRAStr::MemberKindWord, Name(measure)));
        I18NString currency, unit;
        query->GetCurrencyCode(currency);
        query->GetUnitOfMeasure(unit);
        return currency.toUtf8() + "/" + unit.toUtf8();
    };
    EXPECT_EQ(codes({units, price}), "EUR/kg");
    // EUR meets USD and kg meets a measure without a unit, so both codes are dropped.
    EXPECT_EQ(codes({units, cost}), "/");
    // Once the measures disagree, the collecting of currencies is switched off for the rest of
    // this collection.
    EXPECT_EQ(query->GetCurrencyCollect(), 0u);
    // A measure without a code after one with it leaves the member without it too.
    EXPECT_EQ(codes({price, cost, price}), "/");
    // A new start does bring the codes back, so a disagreement lasts no longer than its own
    // collection.
    EXPECT_EQ(codes({units}), "EUR/kg");
}

TEST_F(EncodeTest, TheNonArithmeticMark) {
    struct Row {
        std::string xml;
        uint32_t mark;
    };
    // Members differ by dimension: the measure units leaves the mark at 0, while tea sets it.
    // Constants differ too, as a null sets it and a double does not.
    const std::vector<Row> rows = {
        {ci(OVRAStr::MemberKindWord, Name(units)), 0},
        {cn(OVRAStr::DoubleKindWord, "2.5"), 0},
        {ci(OVRAStr::MemberKindWord, Name(tea)), 1},
        {ci(OVRAStr::DimensionKindWord, Name(product)), 1},
        {ci(OVRAStr::HierarchyKindWord, Name(products)), 1},
        {cn(OVRAStr::NullKindWord, ""), 1},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so a 1 left by an earlier one cannot pass for this row's result.
        query->SetNonArithmeticMark(0);
        Compile(row.xml);
        EXPECT_EQ(query->GetNonArithmeticMark(), row.mark) << row.xml;
    }
}

TEST_F(EncodeTest, CancelRaisesAtTheNextElement) {
    // Cancel only leaves a request to stop. Nothing is raised until the encoder comes to an
    // element, which is why the call stands outside RaisedBy.
    static_cast<HXWQuery&>(*query).Cancel();
    const Raised raised = RaisedBy([&] { Compile(cn(OVRAStr::IntegerKindWord, "1")); });
    EXPECT_EQ(raised.code, OVRAMsg::CANCEL_CODE);
    EXPECT_EQ(raised.message, OVRAMsg::CancelMsg);
    // The cancel travels as a raised error alone and must not also appear among the request's
    // messages.
    EXPECT_TRUE(query->GetMessageRecords().empty());
}

//! Conditional expressions nested `depth` deep in their values, a constant at the bottom,
//! built in a document of its own (the parser refuses documents this deep). The conditions
//! are constants, so the recursion stays inside the encoders of this suite.
BRNIDOM_Element Nested(BRNIDOM_Document& document, int depth) {
    auto make = [&](uint32_t id) { return document.createElement(VOSKI18Nres::getString(id)); };
    auto constant = [&] {
        BRNIDOM_Element one = make(OVRAStr::ConstantElement);
        one.setAttribute(VOSKI18Nres::getString(OVRAStr::KindAttr), VOSKI18Nres::getString(OVRAStr::IntegerKindWord));
        one.appendChild(document.createTextNode("1"));
        return one;
    };
    // Building goes from the inside out. Depth 0 returns this constant alone, and each round wraps
    // the expression so far as the value of a new conditional.
    BRNIDOM_Element xml = constant();
    for (int i = 0; i < depth; ++i) {
        BRNIDOM_Element outer = make(OVRAStr::PiecewiseElement);
        outer.setAttribute(VOSKI18Nres::getString(OVRAStr::KindAttr),
                           VOSKI18Nres::getString(OVRAStr::ConditionalKindWord));
        BRNIDOM_Element part = make(OVRAStr::PieceElement);
        // The value comes first in a piece and the condition second. Swapping the two would put
        // the nesting into the conditions.
        part.appendChild(xml);
        part.appendChild(constant());
        outer.appendChild(part);
        BRNIDOM_Element fallback = make(OVRAStr::OtherwiseElement);
        fallback.appendChild(constant());
        outer.appendChild(fallback);
        xml = outer;
    }
    return xml;
}

//! The words of a nesting `depth` deep encoded whole: per level a condition, a jump, the
//! value, a jump and the fallback.
size_t NestedWords(int depth) { return 8 * static_cast<size_t>(depth) + 2; }

TEST_F(EncodeTest, NestingBeyondTheLimitIsReportedOnceAndNotEncoded) {
    // Counts records by how they begin: rfind with position 0 can match only at the start of the
    // text.
    auto count = [](const Compiled& c, const std::string& prefix) {
        return std::count_if(c.records.begin(), c.records.end(),
                             [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
    };
    const int limit = static_cast<int>(OVRAEncoderState::MAX_NESTING);
    BRNIDOM_Document document = BRNIDOM_Document::create("Request");
    // Does the work of the fixture's Compile for an element that is already built, as this nesting
    // cannot go through the parser as text.
    auto compile = [&](int depth) {
        OVRAQueryElement record;
        record.element = Nested(document, depth);
        Compiled c;
        const uint64_t start = query->GetProgram().Size();
        const size_t before = query->GetMessageRecords().size();
        query->Encode(record, c.kind, 0x1DE, c.status, *flags, 0);
        // Only the number of words is wanted here, so the vector is sized to it and its contents
        // mean nothing.
        c.words.resize(query->GetProgram().Size() - start);
        // Records pile up in the query over the three runs, so only those added since this run
        // began are taken.
        for (size_t i = before; i < query->GetMessageRecords().size(); ++i)
            c.records.push_back(Describe(query->GetMessageRecords()[i]));
        return c;
    };
    const Compiled deep = compile(limit + 5);
    EXPECT_EQ(count(deep, "-5050058 0x99dca29a OVRAQuery::Encode [" + word(OVRAStr::ConstantElement) + "|0|]"), 1);
    // The first count fixes the element named in the record, and this one makes sure no further
    // record with the same code stands beside it.
    EXPECT_EQ(count(deep, "-5050058"), 1);
    // Even a nesting of exactly the limit would take more words, so the part beyond the limit was
    // cut off and not merely reported.
    EXPECT_LT(deep.words.size(), NestedWords(limit));
    EXPECT_EQ(deep.status, 0u);

    // The limit holds per definition: the next ones are encoded whole.
    const Compiled shallow = compile(limit - 1);
    // The same encoder goes on after the failed run, so a nesting count left over from it would
    // show here as a false report.
    EXPECT_EQ(count(shallow, "-5050058"), 0);
    EXPECT_EQ(shallow.words.size(), NestedWords(limit - 1));
    EXPECT_EQ(compile(2).words.size(), NestedWords(2));
}

TEST_F(EncodeTest, NamedSetReferences) {
    build.AddNamedSet("Top", products, "", "", {tea});
    build.AddNamedSet("Shared", products, "", "", {coffee});
    // Shared is added twice and also exists in the cube. The request's records take the numbers 0,
    // 1 and 2, and the cube's sets follow from 3.
    query->AddNamedSetRecord("Shared", "Definition", 1);
    query->AddNamedSetRecord("Mine", "Definition", 1);
    query->AddNamedSetRecord("Shared", "Definition", 1);
    auto reference = [&](const std::string& name) {
        const uint64_t start = query->GetProgram().Size();
        // The kind starts as SET_ELEMENT, so the 0 that an unknown name leaves must come from the
        // call.
        uint32_t kind = SET_ELEMENT;
        query->EncodeNamedSet(name, kind);
        std::vector<uint32_t> words;
        for (uint64_t p = start; p < query->GetProgram().Size(); ++p) words.push_back(query->GetProgram()[p]);
        // The kind is appended to the words, so one comparison checks both.
        words.push_back(kind);
        return words;
    };
    EXPECT_EQ(reference("Shared"), (std::vector<uint32_t>{OP_namedSet, 0, SET_ELEMENT}));
    EXPECT_EQ(reference("Mine"), (std::vector<uint32_t>{OP_namedSet, 1, SET_ELEMENT}));
    // Top is the first set of the cube, after three of the request: 3 + 0 = 3.
    EXPECT_EQ(reference("Top"), (std::vector<uint32_t>{OP_namedSet, 3, SET_ELEMENT}));
    // A set added later is found.
    query->AddNamedSetRecord("Late", "Definition", 1);
    build.AddNamedSet("Later", products, "", "", {juice});
    EXPECT_EQ(reference("Late"), (std::vector<uint32_t>{OP_namedSet, 3, SET_ELEMENT}));
    // Late raised the request's sets to four, and Later is the third in the cube, so its number is
    // 4 + 2 = 6.
    EXPECT_EQ(reference("Later"), (std::vector<uint32_t>{OP_namedSet, 6, SET_ELEMENT}));
    // No words are written for an unknown name, so the single 0 is the cleared kind.
    EXPECT_EQ(reference("None"), (std::vector<uint32_t>{0}));
    ASSERT_EQ(query->GetMessageRecords().size(), 1u);
    EXPECT_EQ(Describe(query->GetMessageRecords()[0]), "-5050031 0x99da62c6 OVRAQuery::EncodeNamedSet() [None|0|]");
}

TEST_F(EncodeTest, HierarchiesAreEncodedPerDimension) {
    EXPECT_EQ(query->HierarchyEncoded(tea), 1);
    EXPECT_EQ(query->HierarchyEncoded(coffee), 1);
    EXPECT_EQ(query->HierarchyEncoded(item), 1);
    // brand and brands lie in the second hierarchy of a dimension already seen through products.
    // The answer is 0 for a member as for the hierarchy itself, while regions is in another
    // dimension and does not clash.
    EXPECT_EQ(query->HierarchyEncoded(brand), 0);
    EXPECT_EQ(query->HierarchyEncoded(brands), 0);
    EXPECT_EQ(query->HierarchyEncoded(regions), 1);
    // A dimension does not say which hierarchy is meant, so passing one is an internal error.
    EXPECT_EQ(InternalErrorOf([&] { query->HierarchyEncoded(product); }), "OVRAQuery::HierarchyEncoded");
}

TEST_F(EncodeTest, CurrentTimeMember) {
    query->CurrentTimeMember();
    // Without a time dimension nothing is emitted: a new program already holds one word, and the
    // size stays there.
    EXPECT_EQ(query->GetProgram().Size(), 1u);
    ASSERT_EQ(query->GetMessageRecords().size(), 1u);
    EXPECT_EQ(Describe(query->GetMessageRecords()[0]), "-5050049 0x99d4b3f7 OVRAQuery::CurrentTimeMember [|0|]");

    MemDimension* time = build.AddDimension("Time", MEM_TIME_DIMENSION);
    build.AddCalendar(build.AddHierarchy(time, "Calendar"), 2024, 1);
    // The new encoder starts with no records and an empty program, so the earlier failure does not
    // count in the checks below.
    MakeEncoder();
    query->CurrentTimeMember();
    query->CurrentTimeMember();
    EXPECT_TRUE(query->GetMessageRecords().empty());
    const uint32_t index = static_cast<uint32_t>(IndexOf(time));
    // Each call writes three words and nothing is shared between them: 1 + 3 + 3 = 7.
    ASSERT_EQ(query->GetProgram().Size(), 7u);
    EXPECT_EQ(query->GetProgram()[1], OP_dimensionElement);
    EXPECT_EQ(query->GetProgram()[2], index);
    EXPECT_EQ(query->GetProgram()[3], OP_currentMember);
}

TEST_F(EncodeTest, SameExpressions) {
    const std::string one = cn(OVRAStr::IntegerKindWord, "1");
    const std::string two = cn(OVRAStr::IntegerKindWord, "2");
    struct Row {
        std::string a, b;
        int same;
    };
    // Unknown attributes, comments and white space make no difference. The kind word, the element
    // name, and the number and order of operands do, even for an equality whose sides could be
    // exchanged.
    const std::vector<Row> rows = {
        {one, element(OVRAStr::ConstantElement, "1", attribute(OVRAStr::KindAttr, word(OVRAStr::IntegerKindWord)) +
                                                         " extra=\"x\""),
         1},
        {one, two, 0},
        {one, cn(OVRAStr::NumberKindWord, "1"), 0},
        {one, ci(OVRAStr::MemberKindWord, "1"), 0},
        {application(OVRAStr::EqOpElement, one + two), application(OVRAStr::EqOpElement, one + two), 1},
        {application(OVRAStr::EqOpElement, one + two), application(OVRAStr::EqOpElement, two + one), 0},
        {application(OVRAStr::EqOpElement, one + two), application(OVRAStr::EqOpElement, one), 0},
        {application(OVRAStr::EqOpElement, one + "<!-- note -->" + two), application(OVRAStr::EqOpElement, one + " " + two), 1},
    };
    for (const Row& row : rows) {
        OVRAQueryElement a = Fragment(row.a);
        OVRAQueryElement b = Fragment(row.b);
        EXPECT_EQ(query->IsSameExpression(a.element, b.element), row.same) << row.a << " / " << row.b;
    }
}

TEST_F(EncodeTest, CompiledValuesRunToTheirValues) {
    MemMember* world = static_cast<MemMember*>(region->DefaultMember().get());
    // Only two cells are filled, so a wrong coordinate gives null and not some other number.
    build.SetCell({tea, world, units}, 12.0);
    build.SetCell({coffee, world, price}, 3.5);
    MakeEncoder();
    // Value leaves the program open, so a return is added before the run starts at the first word
    // of this expression.
    auto run = [&](const std::string& xml, uint32_t cellQueryFlag) {
        const uint64_t start = query->GetProgram().Size();
        const Compiled c = Value(xml, cellQueryFlag);
        EXPECT_TRUE(c.records.empty()) << xml;
        query->AddCode(OP_return);
        return query->EvaluateResult(start, 0);
    };
    // The reference names only tea; world and units have to come from the context for the cell
    // with 12 to be found.
    EXPECT_EQ(Number(run(ci(OVRAStr::MemberKindWord, Name(tea)), 0)), 12.0);
    // Price has a cell only under coffee, and coffee is not in the context yet, so this is null.
    // The same reference gives 3.5 once coffee is pushed below.
    EXPECT_EQ(run(ci(OVRAStr::MemberKindWord, Name(price)), 1)->GetState(), RESULT_NULL);
    EXPECT_EQ(Number(run(cn(OVRAStr::DoubleKindWord, "2.25"), 0)), 2.25);
    EXPECT_EQ(Text(run(cn(OVRAStr::StringKindWord, "text"), 0)), "text");
    EXPECT_EQ(run(cn(OVRAStr::NullKindWord, ""), 0)->GetState(), RESULT_NULL);
    // The context member of the product dimension comes from the context.
    query->PushQueryDomain(coffee);
    EXPECT_EQ(Number(run(ci(OVRAStr::MemberKindWord, Name(price)), 0)), 3.5);
    // Takes off the one member pushed above, so the context is left as it was found.
    query->PopQueryDomains(1);
}

}  // namespace
}  // namespace encodetest
