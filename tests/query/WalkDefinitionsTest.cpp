// The definitions a request makes for the life of its query, compiled by the walk over the
// in-memory adapter: calculated members (registration, parents, properties, the program
// they leave), named sets and the default value of cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAProperty.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAOperationTables.h"
#include "query/WalkFixture.h"

using namespace walktest;

namespace {

class WalkDefinitions : public ::testing::Test {
protected:
    WalkModel model;
    // Declared after the model because it takes the address of the model's connection; members end
    // in reverse order, so the query goes before the connection it uses.
    WalkQuery query{&model.connection};

    //! Validates a request of `definitions`; the records stay in the query.
    void Walk(const std::string& definitions) {
        BRNIDOM_Document document = walkRequest(definitions);
        // The dataset that Validate returns is dropped at once, and the document ends with this
        // function. The tests then read messages, registered members and program from the query
        // alone.
        Validate(query, document);
    }

    //! The calculated members registered under the element named `parentName`.
    std::vector<OVRACalculatedMember*> MembersUnder(const std::string& parentName) {
        std::vector<BRNSmartPointer<OVRAMember>> members;
        query.GetCalculatedMembers(members, model.cube->FindElement(parentName));
        std::vector<OVRACalculatedMember*> out;
        // The smart pointers end with this function, so the raw pointers handed back rely on the
        // query keeping its calculated members alive. The order is kept, and the tests index the
        // result in the order of the definitions.
        for (const BRNSmartPointer<OVRAMember>& member : members) out.push_back(member->CalculatedMemberPtr());
        return out;
    }

    //! The number of return words in the program from `from` on.
    size_t Returns(uint64_t from = 1) const {
        size_t count = 0;
        // Compares every word from the start position on with OP_return and does not step from
        // operation to operation, so an operand with the same value would be counted too. Word 0
        // is left out by default.
        for (uint64_t p = from; p < query.GetProgram().Size(); ++p) count += query.GetProgram()[p] == OP_return;
        return count;
    }
};

//! The value of `result` as an integer.
int IntegerOf(const BRNSmartPointer<OVRAResult>& result) {
    int value = 0, scale = 0;
    // The scale is fetched because GetValue fills both, then dropped. The result is therefore
    // meaningful for whole numbers, which is what the tests here use.
    result->GetValue(value, scale);
    return value;
}

}  // namespace

TEST_F(WalkDefinitions, CalculatedMembersTakeTheirSolveOrderAndASerialOnlyWhenTheyAreRegistered) {
    // Four definitions in one request: A is good, B has an unknown parent, C has an empty solve
    // order and D one that is not a number. B stands between A and C on purpose, for the serial
    // check at the end.
    Walk(calculated("[Product].[Products].[Drinks].[A]", number("1"), "", attribute(OVRAStr::SolveOrderAttr, "5")) +
         calculated("[Product].[Products].[Nothing].[B]", number("2")) +
         calculated("[Product].[Products].[Drinks].[C]", number("3"), "", attribute(OVRAStr::SolveOrderAttr, "")) +
         calculated("[Product].[Products].[Food].[D]", number("4"), "", attribute(OVRAStr::SolveOrderAttr, "x7")));

    // The messages follow the order of the definitions: B's parent first, then D's solve order.
    EXPECT_EQ(codes(query), (std::vector<long>{OVRAMsg::CALCULATED_MEMBER_PARENT_CODE, OVRAMsg::INVALID_CONSTANT_CODE}));
    EXPECT_EQ(firstText(query.GetMessageRecords()[1]), "x7") << "an unreadable solve order names its text";
    // D is absent although its parent Food exists, so an unreadable solve order refuses the whole
    // definition and is not replaced by 0.
    EXPECT_EQ(query.registered,
              (std::vector<std::string>{"[Product].[Products].[Drinks].[A]", "[Product].[Products].[Drinks].[C]"}))
        << "the adapter gets the full unique name";
    const std::vector<OVRACalculatedMember*> members = MembersUnder("[Product].[Products].[Drinks]");
    // Stops here on a wrong count, since the lines below index both members.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->Name(), "A");
    EXPECT_EQ(members[0]->GetSolveOrder(), 5);
    EXPECT_EQ(members[1]->GetSolveOrder(), 0) << "an empty solve order is 0";
    // Had B used up a serial, C would be two after A instead of one.
    EXPECT_EQ(members[1]->GetSerial(), members[0]->GetSerial() + 1) << "the failed definition took no serial";
}

TEST_F(WalkDefinitions, AParentMustResolveToAnElementThatMayHoldACalculatedMember) {
    struct Case {
        const char* name;
        std::string definitions;  //!< the last definition is the one under test
        long code;                //!< 0: accepted
        uint32_t message;
        std::string text;
        // Also decides the expected path of the message: with one definition before it, the
        // failing one is the second of its name.
        size_t before = 0;  //!< the definitions registered before the one under test
        // Copied into the query's switch before the walk; 1 lets one request use several
        // hierarchies of a dimension.
        int multiHierarchy = 0;
    };
    // Puts the Products hierarchy of Product into use and registers one member, so the cases that
    // begin with it expect one registration even when their own definition is refused.
    const std::string first = calculated("[Product].[Products].[Drinks].[A]", number("1"));
    // The same definition under Acme appears twice with different outcomes. After `first` in
    // single-hierarchy mode it fails because Product is already used through Products. Alone in
    // multi-hierarchy mode it fails because Acme is on the last level of Brands. A leaf of the
    // parent-child hierarchy Staff is accepted, so being a leaf is not by itself a reason for
    // refusal.
    const std::vector<Case> cases = {
        {"an unknown parent", calculated("[Product].[Products].[Nothing].[X]", number("1")),
         OVRAMsg::CALCULATED_MEMBER_PARENT_CODE, OVRAMsg::CalculatedMemberParentMsg, "X"},
        {"a calculated parent", first + calculated("[Product].[Products].[Drinks].[A].[X]", number("1")),
         OVRAMsg::CALCULATED_MEMBER_PARENT_CODE, OVRAMsg::CalculatedMemberParentMsg, "X", 1},
        {"another hierarchy of a dimension already used", first + calculated("[Product].[Brands].[Acme].[X]", number("1")),
         OVRAMsg::HIERARCHY_CONFLICT_CODE, OVRAMsg::HierarchyConflictMsg, "Product", 1},
        {"the lowest level of a dimension", calculated("[Product].[Products].[Drinks].[Tea].[X]", number("1")),
         OVRAMsg::CALCULATED_MEMBER_PARENT_LEVEL_CODE, OVRAMsg::CalculatedMemberParentLevelMsg, "X"},
        {"the last level of its own hierarchy", calculated("[Product].[Brands].[Acme].[X]", number("1")),
         OVRAMsg::CALCULATED_MEMBER_PARENT_LEVEL_CODE, OVRAMsg::CalculatedMemberParentLevelMsg, "X", 0, 1},
        {"a leaf of a parent-child hierarchy", calculated("[Org].[Staff].[Boss].[Clerk].[X]", number("1")), 0, 0, ""},
        {"a measure", calculated("[Measures].[Measures].[Units].[X]", number("1")), 0, 0, ""},
        {"a dimension", calculated("[Product].[X]", number("1")), 0, 0, ""},
        {"a hierarchy", calculated("[Product].[Products].[X]", number("1")), 0, 0, ""},
        {"a first child that is no cube item",
         element(OVRAStr::CalculatedMemberElement, number("1") + number("2")), OVRAMsg::UNEXPECTED_ELEMENT_CODE,
         OVRAMsg::UnexpectedElementMsg, word(OVRAStr::ConstantElement)},
        {"a cube item of another kind",
         element(OVRAStr::CalculatedMemberElement,
                 cubeItem(OVRAStr::LevelKindWord, "[Product].[Products].[X]") + number("1")),
         OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE, OVRAMsg::UnexpectedMemberDefinitionMsg, word(OVRAStr::LevelKindWord)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A query of its own for each case, hiding the fixture's, so that hierarchies in use,
        // registrations and messages of one case do not reach the next. The model is shared.
        WalkQuery query(&model.connection);
        // Must be set before Validate, which runs the whole walk.
        query.multiHierarchy = c.multiHierarchy;
        BRNIDOM_Document document = walkRequest(c.definitions);
        Validate(query, document);
        const size_t before = c.before;
        if (c.code == 0) {
            EXPECT_TRUE(query.GetMessageRecords().empty());
            // An accepted definition adds exactly one registration to those made before it.
            EXPECT_EQ(query.registered.size(), before + 1);
            continue;
        }
        // Exactly one message: a refusal must not cause follow-up errors, and the next line needs
        // the record to exist.
        ASSERT_EQ(query.GetMessageRecords().size(), 1u);
        const OVRAQueryMessageRecord& record = query.GetMessageRecords()[0];
        EXPECT_EQ(record.code, c.code);
        EXPECT_EQ(record.message.getNumber(), c.message);
        EXPECT_EQ(firstText(record), c.text);
        // The path carries a position only when an element of the same name stands before it:
        // plain for a lone definition, with [2] when `first` precedes it.
        EXPECT_EQ(record.context.toUtf8(), "//" + word(OVRAStr::QueryElement) + "/" +
                                                word(OVRAStr::CalculatedMemberElement) + (before ? "[2]" : ""));
        EXPECT_EQ(query.registered.size(), before) << "a refused definition registers nothing";
    }
}

TEST_F(WalkDefinitions, AnotherHierarchyOfAUsedDimensionIsAcceptedInMultiHierarchyMode) {
    query.multiHierarchy = 1;
    // The second parent is the hierarchy Brands itself and not its member Acme, because Acme is on
    // the last level of Brands and would be refused in this mode for that reason.
    Walk(calculated("[Product].[Products].[Drinks].[A]", number("1")) +
         calculated("[Product].[Brands].[X]", number("1")));
    EXPECT_TRUE(query.GetMessageRecords().empty());
    EXPECT_EQ(query.registered.size(), 2u);
}

TEST_F(WalkDefinitions, PropertiesAreCompiledBeforeTheValueEachEndingInAReturn) {
    const std::string caption = word(OVRAStr::MemberCaptionProperty);
    const std::string description = word(OVRAStr::DescriptionProperty);
    // The three constants differ (42 for the value, 7 for the caption, 8 for the description), so
    // a mix-up of code positions shows in the results. The caption's format is written with
    // escaped brackets because it travels as text inside the request; parsing turns it back into
    // markup.
    Walk(calculated("[Product].[Products].[Drinks].[A]", number("42"),
                    memberProperty(caption, number("7"), "&lt;fmt/&gt;") + memberProperty(description, number("8"))));

    ASSERT_TRUE(query.GetMessageRecords().empty());
    const std::vector<OVRACalculatedMember*> members = MembersUnder("[Product].[Products].[Drinks]");
    ASSERT_EQ(members.size(), 1u);
    OVRACalculatedMember& member = *members[0];
    // The position where the value's code begins; the code of both properties lies before it.
    const uint64_t start = member.GetCodePosition();
    EXPECT_EQ(Returns(), 3u) << "one return per property and one for the value";
    EXPECT_EQ(Returns(start), 1u) << "the value's code comes last";
    // The word just before the value's code closes the preceding property, so running a property
    // cannot fall through into the value.
    EXPECT_EQ(query.GetProgram()[start - 1], OP_return) << "right after the second property's return";
    // Runs the program from the member's own position, up to its return.
    EXPECT_EQ(IntegerOf(query.EvaluateResult(start, 0)), 42);
    // A property is looked up by the object its name resolves to, so the test resolves the same
    // word through the connection that the walk used.
    EXPECT_EQ(IntegerOf(member.PropertyValue(model.connection.ParsePropertyName(caption, 0))), 7);
    EXPECT_EQ(IntegerOf(member.PropertyValue(model.connection.ParsePropertyName(description, 0))), 8);
    I18NString format;
    member.GetCaptionFormat(format);
    EXPECT_EQ(format, "<fmt/>") << "the caption property gives its format";
}

TEST_F(WalkDefinitions, APropertyWithoutValueOrOfAnUnknownChildIsReported) {
    struct Case {
        const char* name;
        std::string property;
        long code;
        const char* operation;
    };
    const std::string caption = word(OVRAStr::MemberCaptionProperty);
    // The operation names tell which step reports. A property's own content is checked by
    // CalculatedMemberProperty, an unknown name by the connection's lookup, and a child that is no
    // property element at all by EncodeCalculatedMember.
    const std::vector<Case> cases = {
        {"no value", memberProperty(caption, ""), OVRAMsg::CHILD_COUNT_CODE, "OVRAQuery::CalculatedMemberProperty"},
        {"a stray child", memberProperty(caption, number("1") + element(OVRAStr::IgnoredElement)),
         OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE, "OVRAQuery::CalculatedMemberProperty"},
        {"a name that is no property: only the lookup's own report, nothing recorded",
         memberProperty("[Product].[Nothing]", number("1")), OVRAMsg::UNRESOLVED_NAME_CODE,
         "OVRAConnection::ParsePropertyName"},
        {"a third child that is no property", element(OVRAStr::IgnoredElement),
         OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE, "OVRAQuery::EncodeCalculatedMember"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkQuery query(&model.connection);
        BRNIDOM_Document document = walkRequest(calculated("[Product].[Products].[Drinks].[A]", number("1"), c.property));
        Validate(query, document);
        // One message in every case, also where the lookup reports the name itself and the walk
        // must not add a second one.
        ASSERT_EQ(query.GetMessageRecords().size(), 1u);
        EXPECT_EQ(query.GetMessageRecords()[0].code, c.code);
        // Compares the text of the names and not their addresses.
        EXPECT_STREQ(query.GetMessageRecords()[0].operationName, c.operation);
    }
}

TEST_F(WalkDefinitions, TheMemberKeepsItsTextFormatAndMarks) {
    // Escaped because the format is itself markup and is passed in an attribute.
    const std::string format = "&lt;Format&gt;&lt;Decimals&gt;2&lt;/Decimals&gt;&lt;/Format&gt;";
    // Has to be set before the walk, since the adapter acts on it while values compile; its effect
    // is checked on the third member below.
    query.markCompileError = 1;
    // The four members all hang under the dimension Measures, so MembersUnder gives them in this
    // order: Plain 0, Mixed 1, Applied 2, Both 3.
    Walk(calculated("[Measures].[Plain]", number("1"), "",
                    attribute(OVRAStr::CalculatedMemberTextAttr, "the text") + " " +
                        attribute(OVRAStr::CalculatedMemberFormatAttr, format)) +
         calculated("[Measures].[Mixed]", member("[Product].[Products].[Drinks]")) +
         calculated("[Measures].[Applied]", application(OVRAStr::ParentOpElement, member("[Product].[Products].[Drinks].[Tea]"))) +
         calculated("[Measures].[Both]",
                    application(OVRAStr::PlusOpElement, member("[Measures].[Measures].[Units]") +
                                                            member("[Measures].[Measures].[Sales]"))));

    const std::vector<OVRACalculatedMember*> members = MembersUnder("[Measures]");
    ASSERT_EQ(members.size(), 4u);
    // Both adds the stored measures Units and Sales. Its currency and unit are derived from the
    // two operands, and they are expected to come out differently: EUR is kept, while the unit
    // becomes 0.
    OVRAMeasure* both = members[3]->GetMeasure();
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(model.connection.GetStringSet().GetString(both->GetCurrencyCodeId()), "EUR") << "one currency is kept";
    EXPECT_EQ(both->GetUnitOfMeasureId(), 0u) << "two units are none";
    // The flag says more than its name does. It is 0 for a constant and for a sum of stored
    // measures, yet 1 for Mixed, whose value is the stored member Drinks of another dimension.
    EXPECT_EQ(members[3]->GetReferencesCalculatedFlag(), 0) << "arithmetic over stored measures";
    const OVRACalculatedMember& plain = *members[0];
    // The member keeps an id; the text itself lives in the connection's string set.
    EXPECT_EQ(model.connection.GetStringSet().GetString(plain.GetTextId()), "the text");
    EXPECT_NE(plain.GetFormatPropertySetId(), 0u);
    EXPECT_EQ(plain.GetReferencesCalculatedFlag(), 0) << "a constant is arithmetic";
    // The counterpart to the third member: the same setting of the adapter leaves a plain constant
    // unmarked.
    EXPECT_EQ(plain.GetExcludedFlag(), 0);
    EXPECT_EQ(members[1]->GetReferencesCalculatedFlag(), 1) << "a member of another dimension is not";
    EXPECT_EQ(members[1]->GetFormatPropertySetId(), 0u);
    EXPECT_EQ(members[2]->GetExcludedFlag(), 1) << "the adapter marked it while its value compiled";
    // Checked after all four have compiled: a flag left at 1 would make later code look as if it
    // still belonged to a calculated member.
    EXPECT_EQ(query.GetCalculatedMemberCompileFlag(), 0) << "the flag goes back to 0";
    EXPECT_NE(members[0]->GetMeasure(), nullptr) << "completed as a measure";
}

TEST_F(WalkDefinitions, NamedSetsAreRecordedInOrderADuplicateIsReportedAndStillRecorded) {
    // Twice has two set expressions inside one element, which counts as defining the name twice.
    // Other has one set followed by a stray child.
    const std::string set = application(OVRAStr::SetOpElement, member("[Product].[Products].[Drinks]"));
    Walk(element(OVRAStr::NamedSetElement, set + set, attribute(OVRAStr::NameAttr, "Twice")) +
         element(OVRAStr::NamedSetElement, set + element(OVRAStr::IgnoredElement), attribute(OVRAStr::NameAttr, "Other")));

    EXPECT_EQ(codes(query), (std::vector<long>{OVRAMsg::DUPLICATE_NAMED_SET_CODE, OVRAMsg::UNEXPECTED_DEFINITION_CHILD_CODE}));
    EXPECT_EQ(firstText(query.GetMessageRecords()[0]), "Twice");
    EXPECT_EQ(firstText(query.GetMessageRecords()[1]), word(OVRAStr::IgnoredElement));
    // Two records for Twice and one for Other: neither the duplicate nor the stray child keeps a
    // set from being recorded, so record indexes still follow the order of the sets in the
    // request.
    ASSERT_EQ(query.GetNamedSetRecordCount(), 3u);
}

TEST_F(WalkDefinitions, NamedSetsCompileToReturnEndedCodeAndAreEvaluatedOnce) {
    const std::string set = application(OVRAStr::SetOpElement, member("[Product].[Products].[Drinks]") +
                                                          member("[Product].[Products].[Food]"));
    BRNIDOM_Document document = walkRequest(element(OVRAStr::NamedSetElement, set, attribute(OVRAStr::NameAttr, "Families")));
    // Kept in a local, unlike in Walk, so that the dataset is still alive while the named set's
    // rows are read.
    auto dataset = Validate(query, document);
    ASSERT_TRUE(query.GetMessageRecords().empty());
    ASSERT_EQ(query.GetNamedSetRecordCount(), 1u);
    BRNSmartPointer<OVRASet> families = query.GetNamedSet(0);
    // One row for Drinks and one for Food.
    EXPECT_EQ(families->GetRowCount(), 2u);
    // The request defines no calculated member and no property, so the single return word belongs
    // to the set.
    EXPECT_EQ(Returns(), 1u) << "only the named set's code stays";
}

TEST_F(WalkDefinitions, TheDefaultValueIsTheLastConstantAndNullWhenEmpty) {
    struct Case {
        const char* name;
        std::string definition;  //!< empty: no default-value element
        bool set;
        // Needed because a null result and the absence of any default value are different outcomes
        // with different checks below.
        int value;  //!< -1: the null result
        long code;
    };
    // With 1 and then 2 the later constant replaces the earlier, giving 2. In the last case the
    // stray child is reported but the 3 read before it stays in force.
    const std::vector<Case> cases = {
        {"two constants", element(OVRAStr::DefaultValueElement, number("1") + number("2")), true, 2, 0},
        {"an empty element", element(OVRAStr::DefaultValueElement), true, -1, 0},
        {"no element", "", false, 0, 0},
        {"another child", element(OVRAStr::DefaultValueElement, number("3") + element(OVRAStr::IgnoredElement)), true,
         3, OVRAMsg::UNEXPECTED_MEMBER_DEFINITION_CODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkQuery query(&model.connection);
        BRNIDOM_Document document = walkRequest(c.definition);
        Validate(query, document);
        // The error case does not stop here; its value is checked below like the others.
        if (c.code) {
            ASSERT_EQ(codes(query), std::vector<long>{c.code});
            EXPECT_STREQ(query.GetMessageRecords()[0].operationName, "OVRAQuery::DefaultValue()");
            EXPECT_EQ(query.GetMessageRecords()[0].context.toUtf8(),
                      "//" + word(OVRAStr::QueryElement) + "/" + word(OVRAStr::DefaultValueElement));
        } else {
            EXPECT_TRUE(query.GetMessageRecords().empty());
        }
        // Three outcomes are told apart: no element leaves a null pointer, an empty element gives
        // the null result, and a constant gives its own result.
        if (!c.set) {
            EXPECT_EQ(query.GetDefaultValue().get(), nullptr);
        } else if (c.value < 0) {
            // Compares addresses: the query must hold the connection's own null result and not
            // another object that merely has no value.
            EXPECT_EQ(query.GetDefaultValue().get(), model.connection.NullResult().get());
        } else {
            EXPECT_EQ(IntegerOf(query.GetDefaultValue()), c.value);
        }
    }
}
