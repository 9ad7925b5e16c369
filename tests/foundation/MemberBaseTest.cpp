// The member base: what every member answers by its hierarchy (connection, dimension,
// level and level number), the views only other kinds answer, and the member errors that
// reach the connection with the request text first and the member's unique name second.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/MemberTestTree.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "query/QueryFixtures.h"

using querytest::ScopedConfiguration;

// Paris sits two levels below the top, so its number 2 cannot be confused with Europe's 0, and a
// result that is off by one shows. The last check is part of the rule: in a hierarchy with levels,
// none of these answers may leave a report behind.
TEST(MemberBase, AnswersItsConnectionDimensionAndLevelByItsHierarchy) {
    GeographyTree<> tree;
    EXPECT_EQ(tree.paris->Connection(), &tree.connection());
    EXPECT_EQ(tree.paris->Dimension().get(), tree.dimension.get());
    EXPECT_EQ(tree.paris->Level().get(), tree.city.get());
    EXPECT_EQ(tree.paris->GetSummaryLevel(), 2u) << "the level's ordinal";
    EXPECT_EQ(tree.europe->GetSummaryLevel(), 0u);
    EXPECT_TRUE(tree.paris->IsSameLevelOrDepth(tree.lyon));
    EXPECT_FALSE(tree.paris->IsSameLevelOrDepth(tree.spain));
    EXPECT_TRUE(tree.connection().errors.empty());
}

TEST(MemberBase, InAParentChildHierarchyHasNoLevelButItsDepth) {
    GeographyTree<> tree(/*parentChild=*/1);
    // Even a member that would answer a level of its own is asked for none.
    BRNSmartPointer<TreeMember> member =
        tree.france->AddChild<TreeMember>("Nice", tree.model.AddLevel(tree.hierarchy, "City"));

    // Level() answers the hierarchy's null level rather than an empty pointer, so a caller can go
    // on using the result. This single call accounts for the one report checked next.
    EXPECT_EQ(member->Level().get(), tree.hierarchy->NullLevel().get());
    ASSERT_EQ(tree.connection().errors.size(), 1u);
    const ReportedError& error = tree.connection().errors[0];
    EXPECT_EQ(error.code, OVRAMsg::PARENT_CHILD_LEVEL_CODE);
    EXPECT_EQ(error.messageNumber, OVRAMsg::ParentChildLevelMsg);
    EXPECT_EQ(error.operation, "OVRAMember::Level");
    EXPECT_EQ(error.number, 0);
    EXPECT_EQ(error.level, ERROR_LEVEL_ERROR);

    // Without levels the number is the count of steps up to the root: from Paris over France to
    // Europe gives 2, the same figure the regular tree answers as an ordinal.
    EXPECT_EQ(tree.paris->GetSummaryLevel(), 2u) << "the depth";
    EXPECT_TRUE(tree.paris->IsSameLevelOrDepth(tree.lyon));
    EXPECT_TRUE(tree.france->IsSameLevelOrDepth(tree.spain));
    EXPECT_FALSE(tree.france->IsSameLevelOrDepth(tree.paris));
    EXPECT_EQ(tree.connection().errors.size(), 1u) << "depths are compared without asking for levels";
}

TEST(MemberBase, ViewsOfOtherKindsAreTheInternalError) {
    GeographyTree<> tree;
    // Each row pairs a call with the operation name its internal error must carry. The names are
    // compared whole, so the parentheses in the EvalProperty row count, and LevelPtr is expected
    // under the element's name instead of the member's. The calls hold `tree` by reference and
    // must run while it lives.
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRAMember::CalculatedMemberPtr", [&] { tree.paris->CalculatedMemberPtr(); }},
        {"OVRAMember::AggregateMemberPtr", [&] { tree.paris->AggregateMemberPtr(); }},
        {"OVRAMember::GetIndex", [&] { tree.paris->GetIndex(); }},
        {"OVRAMember::EvalProperty()", [&] { tree.paris->EvalProperty(nullptr); }},
        {"OVRAElement::LevelPtr", [&] { tree.paris->LevelPtr(); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InternalErrorOperation(c.call), c.operation);
    }
    EXPECT_EQ(tree.paris->MemberPtr(), tree.paris.get());
    EXPECT_EQ(tree.paris->GetType(), MEMBER_ELEMENT);
}

TEST(MemberBase, ErrorsCarryTheRequestTextAndTheMembersUniqueName) {
    GeographyTree<> tree;
    tree.connection().SetCurrentRequestText("MDSCHEMA_MEMBERS");
    // This overload takes no text, so the connection's request text fills the first place; it has
    // to be set before the report is made.
    tree.paris->Error(OVRAMsg::NO_SIBLING_CODE, OVRAMsg::NoSiblingMsg, 3, "OVRATest::Report", ERROR_LEVEL_WARNING);
    OVRAString text(&tree.connection(), "[Geography].[Geo].[City]");
    tree.paris->Error(OVRAMsg::LINK_MEMBER_TO_LEVEL_CODE, OVRAMsg::LinkMemberToLevelMsg, text, 0, "OVRATest::Link",
                      ERROR_LEVEL_ERROR);

    ASSERT_EQ(tree.connection().errors.size(), 2u);
    const ReportedError& first = tree.connection().errors[0];
    EXPECT_EQ(first.code, OVRAMsg::NO_SIBLING_CODE);
    EXPECT_EQ(first.messageNumber, OVRAMsg::NoSiblingMsg);
    EXPECT_EQ(first.operation, "OVRATest::Report");
    EXPECT_EQ(first.text1, "MDSCHEMA_MEMBERS");
    EXPECT_EQ(first.number, 3);
    EXPECT_EQ(first.text2, "[Geography].[Geo].[Europe].[France].[Paris]");
    const ReportedError& second = tree.connection().errors[1];
    EXPECT_EQ(second.text1, "[Geography].[Geo].[City]") << "the text given takes the request text's place";
    EXPECT_EQ(second.text2, "[Geography].[Geo].[Europe].[France].[Paris]");
}

TEST(MemberBase, WarningsStopAtTheQuerysWarningLimitErrorsDoNot) {
    // Declared ahead of the tree and the query, so the limit is in force while both are built and
    // is given up only after they are destroyed.
    ScopedConfiguration configuration(querytest::Parameters{{"WarningLimit", "1"}});
    GeographyTree<> tree;
    querytest::ReaderQuery query(&tree.connection());
    query.SetBufferError(1);
    // The loop index travels as the report's number, so the records tell which warnings got
    // through. With a limit of 1, warning 0 still fits, warning 1 takes the count past the limit,
    // and warnings 2 and 3 are held back by the member. The error below then makes the third
    // record.
    for (int i = 0; i < 4; ++i) {
        tree.paris->Error(OVRAMsg::NO_SIBLING_CODE, OVRAMsg::NoSiblingMsg, i, "OVRATest::Report", ERROR_LEVEL_WARNING);
    }
    tree.paris->Error(OVRAMsg::OTHER_HIERARCHY_CODE, OVRAMsg::OtherHierarchyMsg, 0, "OVRATest::Report",
                      ERROR_LEVEL_ERROR);

    // Once the query counts its warnings past the limit, the member stops handing them on;
    // the error always reaches the connection.
    ASSERT_EQ(tree.connection().errors.size(), 3u);
    EXPECT_EQ(tree.connection().errors[0].number, 0);
    EXPECT_EQ(tree.connection().errors[1].number, 1);
    EXPECT_EQ(tree.connection().errors[2].code, OVRAMsg::OTHER_HIERARCHY_CODE);
    EXPECT_TRUE(query.HasErrors());
}

TEST(MemberBase, AMemberWithoutAHierarchyHasNoConnectionToReportTo) {
    // The null hierarchy is the point here: connection, dimension and level are all reached
    // through it, so each of them must end in the internal error under its own operation name.
    BRNSmartPointer<TreeMember> member(new TreeMember(nullptr, "loose"));
    EXPECT_EQ(InternalErrorOperation([&] { member->Connection(); }), "OVRAMember::Connection");
    EXPECT_EQ(InternalErrorOperation([&] { member->Dimension(); }), "OVRAMember::Dimension");
    EXPECT_EQ(InternalErrorOperation([&] { member->Level(); }), "OVRAMember::Level");
    // Error() needs the connection before it can report anything, so the internal error names
    // Connection and not the "OVRATest::Report" handed in.
    EXPECT_EQ(InternalErrorOperation([&] {
                  member->Error(OVRAMsg::NO_SIBLING_CODE, OVRAMsg::NoSiblingMsg, 0, "OVRATest::Report",
                                ERROR_LEVEL_RAISE);
              }),
              "OVRAMember::Connection");
}
