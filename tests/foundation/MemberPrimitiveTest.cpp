// The structural primitives and what the base builds on them: parents and ancestors,
// children and descendant lists. Each pair of defaults is written in terms of the other,
// so an adapter that overrides one of a pair navigates, and one that overrides neither
// gets the internal error instead of a stack overflow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MemberTestTree.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "query/QueryFixtures.h"

using querytest::ScopedConfiguration;
using Names = std::vector<std::string>;

namespace {
// The names grow by appending, one bracketed part for a step down, so PARIS is the full path
// "[Geography].[Geo].[Europe].[France].[Paris]". The tests compare these strings in order, so they
// also fix the order in which a list is walked.
const std::string GEO = "[Geography].[Geo]";
const std::string EUROPE = GEO + ".[Europe]";
const std::string FRANCE = EUROPE + ".[France]";
const std::string PARIS = FRANCE + ".[Paris]";
const std::string LYON = FRANCE + ".[Lyon]";
const std::string SPAIN = EUROPE + ".[Spain]";
}  // namespace

// Whichever call of a pair comes first, the error names the primitive it ends in: GetAncestor(2)
// and Parent() both end in GetParent, and DescendantSet ends in GetChildren. The expected string
// therefore tells which pair is missing, not which method was called.
TEST(MemberPrimitives, AnAdapterOverridingNeitherOfAPairGetsTheInternalError) {
    GeographyTree<BareMember> tree;
    std::vector<BRNSmartPointer<OVRAMember>> list;
    EXPECT_EQ(InternalErrorOperation([&] { tree.paris->GetParent(); }), "OVRAMember::GetParent");
    EXPECT_EQ(InternalErrorOperation([&] { tree.paris->GetAncestor(2); }), "OVRAMember::GetParent");
    EXPECT_EQ(InternalErrorOperation([&] { tree.paris->Parent(); }), "OVRAMember::GetParent");
    EXPECT_EQ(InternalErrorOperation([&] { tree.france->GetChildren(list, MEMBER_LIST_NO_LIMIT); }),
              "OVRAMember::GetChildren");
    EXPECT_EQ(InternalErrorOperation([&] { tree.europe->DescendantSet(list, DESCENDANTS_SELF, 2, 10); }),
              "OVRAMember::GetChildren");
    // Both list calls above share this list, so it also shows that neither added a member before
    // it failed.
    EXPECT_TRUE(list.empty());
    // A placeholder answers both primitives itself, so even here navigation that leaves the
    // tree ends.
    EXPECT_EQ(tree.hierarchy->NullMember()->Parent().get(), tree.hierarchy->NullMember().get());
}

TEST(MemberPrimitives, EitherPrimitiveOfAPairIsEnough) {
    // This adapter lacks GetParent and GetChildren, so the calls below reach it through the
    // defaults: a parent becomes an ancestor at distance 1, and children become the descendants
    // one step down.
    GeographyTree<AncestorMember> byAncestor;  // answers GetAncestor and, for children, GetDescendants
    EXPECT_EQ(byAncestor.paris->GetParent().get(), byAncestor.france.get());
    // A root's parent is the hierarchy's null member, not an empty pointer, so callers can go on
    // navigating from the result.
    EXPECT_EQ(byAncestor.europe->GetParent().get(), byAncestor.hierarchy->NullMember().get());
    EXPECT_EQ(byAncestor.paris->Parent().get(), byAncestor.france.get());
    std::vector<BRNSmartPointer<OVRAMember>> children;
    byAncestor.france->GetChildren(children, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(UniqueNames(children), (Names{PARIS, LYON}));
    std::vector<BRNSmartPointer<OVRAMember>> grandchildren;
    // SELF at distance 2 takes members exactly two steps down. France and Spain are one step down
    // and stay out, and Spain adds nothing because it has no cities here.
    byAncestor.europe->DescendantSet(grandchildren, DESCENDANTS_SELF, 2, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(UniqueNames(grandchildren), (Names{PARIS, LYON}));

    GeographyTree<> byParent;  // answers GetParent and GetChildren
    // Distance 0 takes no step and answers the member itself; distance 2 goes from Paris over
    // France to Europe.
    EXPECT_EQ(byParent.paris->GetAncestor(0).get(), byParent.paris.get());
    EXPECT_EQ(byParent.paris->GetAncestor(2).get(), byParent.europe.get());
    // Three steps already reach the null member: France, Europe, null. The two steps left change
    // nothing, because the null member is its own parent.
    EXPECT_EQ(byParent.paris->GetAncestor(5).get(), byParent.hierarchy->NullMember().get())
        << "the climb stops on the null member above the root";
    // GetAncestor leaves the tree without a report; the warnings of the next test belong to
    // Ancestor.
    EXPECT_TRUE(byParent.connection().errors.empty());
}

TEST(MemberPrimitives, AncestorWarnsOnlyWhenMemberWarningsAreNotSkipped) {
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "reported");
        const std::string value = skip ? querytest::word(OVRAStr::TrueText) : "no";
        // The setting is in place before the tree and its connection are built, and it goes out of
        // scope with the loop pass, so the second pass starts from its own value.
        ScopedConfiguration configuration(querytest::Parameters{{"SkipMemberWarnings", value}});
        GeographyTree<> tree;
        EXPECT_EQ(tree.paris->Ancestor(0).get(), tree.paris.get());
        EXPECT_EQ(tree.paris->Ancestor(1).get(), tree.france.get());
        EXPECT_EQ(tree.paris->Ancestor(-1).get(), tree.hierarchy->NullMember().get());
        // Paris lies two steps below the root, so distance 3 is the first one that leaves the
        // tree. The answer is the same null member as for -1, and only the reports tell the two
        // cases apart.
        EXPECT_EQ(tree.paris->Ancestor(3).get(), tree.hierarchy->NullMember().get());
        EXPECT_EQ(tree.europe->Parent().get(), tree.hierarchy->NullMember().get());

        const auto& errors = tree.connection().errors;
        if (skip) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // Five calls leave three reports, in call order: distance -1, distance 3, and Europe's
        // parent. The assertion stops the test here on another count, since the lines below index
        // the vector.
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_EQ(errors[0].code, OVRAMsg::LEVEL_OR_DISTANCE_CODE);
        EXPECT_EQ(errors[0].messageNumber, OVRAMsg::LevelOrDistanceMsg);
        EXPECT_EQ(errors[0].number, -1);
        EXPECT_EQ(errors[1].code, OVRAMsg::NO_ANCESTOR_AT_DISTANCE_CODE);
        EXPECT_EQ(errors[1].messageNumber, OVRAMsg::NoAncestorAtDistanceMsg);
        EXPECT_EQ(errors[1].number, 3);
        EXPECT_EQ(errors[1].text2, PARIS);
        // Parent() is Ancestor at distance 1, which is why this report carries a 1 and, in the
        // loop below, the operation name of Ancestor.
        EXPECT_EQ(errors[2].number, 1) << "the parent of a root";
        for (const ReportedError& error : errors) {
            EXPECT_EQ(error.level, ERROR_LEVEL_WARNING);
            EXPECT_EQ(error.operation, "OVRAMember::Ancestor");
        }
    }
}

// The distance or level sets a target: SELF takes members on it, BEFORE those above it and AFTER
// those below it. The starting member is left out of BEFORE unless START is given too, but SELF
// keeps it when it is the target itself.
TEST(MemberPrimitives, DescendantListsPickByTheirFlags) {
    GeographyTree<> tree;
    const uint32_t SELF = DESCENDANTS_SELF, BEFORE = DESCENDANTS_BEFORE, AFTER = DESCENDANTS_AFTER,
                   START = DESCENDANTS_WITH_START;
    const struct {
        const char* what;
        uint32_t flags;
        int distance;
        BRNSmartPointer<OVRALevel> level;  // empty: by distance
        // This counts the members a case may add. Limit 2 gives France and Paris, not France and
        // Spain, because the walk goes down to a member's children before it moves on to the next
        // sibling.
        uint32_t limit;
        Names expected;
    } cases[] = {
        {"self at distance 0: the start alone", SELF, 0, {}, 99, {EUROPE}},
        {"after at distance 0: every descendant", AFTER, 0, {}, 99, {FRANCE, PARIS, LYON, SPAIN}},
        {"self and before to distance 2: children and grandchildren", SELF | BEFORE, 2, {}, 99,
         {FRANCE, PARIS, LYON, SPAIN}},
        {"self at distance 1: the children", SELF, 1, {}, 99, {FRANCE, SPAIN}},
        {"with the start", SELF | BEFORE | START, 1, {}, 99, {EUROPE, FRANCE, SPAIN}},
        {"self and after at distance 1", SELF | AFTER, 1, {}, 99, {FRANCE, PARIS, LYON, SPAIN}},
        {"the limit stops the walk", SELF | BEFORE, 2, {}, 2, {FRANCE, PARIS}},
        {"below a negative distance", AFTER, -1, {}, 99, {FRANCE, PARIS, LYON, SPAIN}},
        {"self by level", SELF, 0, tree.city, 99, {PARIS, LYON}},
        {"before a level, start excluded", BEFORE, 0, tree.country, 99, {}},
        {"before a level with the start", BEFORE | START, 0, tree.country, 99, {EUROPE}},
        {"after the top level", AFTER, 0, tree.region, 99, {FRANCE, PARIS, LYON, SPAIN}},
        {"self on the own level keeps the start", SELF, 0, tree.region, 99, {EUROPE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Asia is put in first to show that the call appends instead of clearing the list.
        std::vector<BRNSmartPointer<OVRAMember>> list{tree.asia};
        if (c.level) {
            // The limit counts the whole list, Asia included, so one is added: a case limit of 2
            // is passed as 3 and leaves room for two new members.
            tree.europe->DescendantSet(list, c.flags, c.level, c.limit + 1);
        } else {
            tree.europe->DescendantSet(list, c.flags, c.distance, c.limit + 1);
        }
        Names expected{GEO + ".[Asia]"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(UniqueNames(list), expected) << "appended after what the list held";
    }
    // Neither the negative distance nor a limit set by the caller is reported, unlike a negative
    // distance in Ancestor or the query's own size limit.
    EXPECT_TRUE(tree.connection().errors.empty());
}

TEST(MemberPrimitives, DescendantListsStopAtTheQuerysSizeLimitWithOneReport) {
    ScopedConfiguration configuration(querytest::Parameters{{querytest::word(OVRAStr::MemberListLimitKey), "3"}});
    GeographyTree<> tree;
    querytest::ReaderQuery query(&tree.connection());
    // With buffering on, the query collects the error, so the call returns and its partial list
    // can be checked.
    query.SetBufferError(1);
    ASSERT_EQ(query.GetSetSizeLimit(), 3u);

    std::vector<BRNSmartPointer<OVRAMember>> list;
    // Distance 9 is deeper than the tree, so without a limit the walk would give Europe, France,
    // Paris, Lyon and Spain. The query's limit of 3 cuts it after Paris although the caller asked
    // for no limit.
    tree.europe->DescendantSet(list, DESCENDANTS_SELF | DESCENDANTS_BEFORE | DESCENDANTS_WITH_START, 9,
                               MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(UniqueNames(list), (Names{EUROPE, FRANCE, PARIS}));
    ASSERT_EQ(tree.connection().errors.size(), 1u);
    const ReportedError& error = tree.connection().errors[0];
    EXPECT_EQ(error.code, OVRAMsg::SET_SIZE_LIMIT_CODE);
    EXPECT_EQ(error.messageNumber, OVRAMsg::MemberListLimitMsg);
    EXPECT_EQ(error.number, 3) << "the list size";
    EXPECT_EQ(error.level, ERROR_LEVEL_RAISE);

    // The query now has an error, so lists come out empty and nothing more is reported.
    std::vector<BRNSmartPointer<OVRAMember>> after;
    // The same call on France lists two cities in the next test, so the empty list here comes from
    // the query's error and not from the arguments.
    tree.france->GetDescendants(after, DESCENDANTS_SELF, {}, 1, tree.hierarchy->NullMember(), 9, 1);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(tree.connection().errors.size(), 1u);
}

TEST(MemberPrimitives, DescendantReports) {
    {
        // The two blocks build a tree each, so their error counts start from zero.
        GeographyTree<> tree;
        std::vector<BRNSmartPointer<OVRAMember>> list;
        tree.paris->GetDescendants(list, DESCENDANTS_SELF, {}, 1, tree.hierarchy->NullMember(), 9, 1);
        ASSERT_EQ(tree.connection().errors.size(), 1u) << "a leaf asked for children that must exist";
        EXPECT_EQ(tree.connection().errors[0].code, OVRAMsg::NO_DESCENDANTS_CODE);
        EXPECT_EQ(tree.connection().errors[0].messageNumber, OVRAMsg::NoDescendantsMsg);
        EXPECT_EQ(tree.connection().errors[0].level, ERROR_LEVEL_ERROR);
        // The list and the connection are reused on purpose: two entries show that Paris added
        // none, and a count still at 1 shows that a parent with children reports nothing.
        tree.france->GetDescendants(list, DESCENDANTS_SELF, {}, 1, tree.hierarchy->NullMember(), 9, 1);
        EXPECT_EQ(list.size(), 2u);
        EXPECT_EQ(tree.connection().errors.size(), 1u);
    }
    {
        GeographyTree<> tree(/*parentChild=*/1);
        // A real level is passed, so the report is about the kind of hierarchy and not about an
        // empty level pointer.
        BRNSmartPointer<OVRALevel> level = tree.model.AddLevel(tree.hierarchy, "Any");
        std::vector<BRNSmartPointer<OVRAMember>> list;
        tree.europe->DescendantSet(list, DESCENDANTS_SELF, level, 9);
        EXPECT_TRUE(list.empty());
        ASSERT_EQ(tree.connection().errors.size(), 1u) << "no levels to walk to in a parent-child hierarchy";
        EXPECT_EQ(tree.connection().errors[0].code, OVRAMsg::PARENT_CHILD_LEVEL_CODE);
        // The report names GetDescendants, to which DescendantSet hands the work.
        EXPECT_EQ(tree.connection().errors[0].operation, "OVRAMember::GetDescendants");
    }
}
