// The placeholder members of a hierarchy: not valid, equal to nothing, navigation that
// answers the placeholder itself and lists that stay empty, all without a report; the
// kinds differ only in their flag, their dump and, for the no-member, a few properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MemberTestTree.h"
#include "foundation/OVRANullMember.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "query/QueryFixtures.h"

using querytest::ScopedConfiguration;

namespace {

//! The four placeholders of `hierarchy` with what tells them apart.
struct Kind {
    // Serves as the trace text, so a failure inside a loop names the placeholder it happened on.
    const char* name;
    BRNSmartPointer<OVRAMember> member;
    // The null member and the error member dump alike, so the dump alone does not identify a kind.
    const char* dump;
    // At most one of the three is 1; the null member has none set and is recognised by being
    // invalid without any flag.
    int error, no, dummyCalc;
};

std::vector<Kind> Kinds(OVRAHierarchy& hierarchy) {
    return {
        {"null member", hierarchy.NullMember(), "NULL", 0, 0, 0},
        {"error member", hierarchy.ErrorMember(), "NULL", 1, 0, 0},
        {"no-member", hierarchy.NoMember(), "NOMEMBER", 0, 1, 0},
        {"dummy calculated member", hierarchy.DummyCalcMember(), "CALC", 0, 0, 1},
    };
}

}  // namespace

TEST(Placeholders, KindsDifferInTheirFlagAndDump) {
    GeographyTree<> tree;
    for (const Kind& kind : Kinds(*tree.hierarchy)) {
        SCOPED_TRACE(kind.name);
        // The reference stays good for the whole pass because the vector returned by Kinds lives
        // until the loop ends and holds a pointer to each member.
        OVRAMember& m = *kind.member;
        EXPECT_EQ(m.IsValid(), 0);
        EXPECT_EQ(m.IsErrorMember(), kind.error);
        EXPECT_EQ(m.IsNoMember(), kind.no);
        EXPECT_EQ(m.IsDummyCalcMember(), kind.dummyCalc);
        EXPECT_EQ(m.IsFillerMember(), 0);
        // The buffer is filled up to its last byte so that a dump without a terminator shows:
        // "NULL" would then read as "NULLxxxxxxxxxxx". The longest dump, "NOMEMBER", needs 9 of
        // the 16 bytes.
        char buffer[16] = "xxxxxxxxxxxxxxx";
        EXPECT_EQ(m.Dump(buffer), buffer);
        EXPECT_STREQ(buffer, kind.dump);
        EXPECT_EQ(m.MemberPtr(), &m);
        EXPECT_EQ(m.Hierarchy().get(), tree.hierarchy.get());
        EXPECT_EQ(m.Dimension().get(), tree.dimension.get());
        // The level is the hierarchy's null level object and not an empty pointer, under both
        // accessors.
        EXPECT_EQ(m.GetLevel().get(), tree.hierarchy->NullLevel().get());
        EXPECT_EQ(m.Level().get(), tree.hierarchy->NullLevel().get());
        // The refusal carries the base class's operation name and holds for every kind, including
        // the dummy calculated member, whose flag does not make it convertible to a calculated
        // member.
        EXPECT_EQ(InternalErrorOperation([&] { m.CalculatedMemberPtr(); }), "OVRAMember::CalculatedMemberPtr");
        EXPECT_EQ(InternalErrorOperation([&] { m.AggregateMemberPtr(); }), "OVRAMember::AggregateMemberPtr");
    }
}

TEST(Placeholders, EqualNothingAndSortBeforeMembers) {
    GeographyTree<> tree;
    BRNSmartPointer<OVRAMember> null = tree.hierarchy->NullMember();
    EXPECT_EQ(null->IsEqual(null), 0) << "not even itself";
    EXPECT_EQ(null->IsEqual(tree.paris), 0);
    EXPECT_EQ(null->Compare(tree.paris), -1);
    // Ordering and equality disagree on purpose of the contract: Compare gives 0 for a placeholder
    // against itself or another kind, while IsEqual gives 0 for "not equal". A result of 0 from
    // Compare must not be read as sameness here.
    EXPECT_EQ(null->Compare(null), 0);
    EXPECT_EQ(null->Compare(tree.hierarchy->NoMember()), 0);
    EXPECT_EQ(null->IsAncestorOrSelf(tree.paris.get(), 1), 0);
    EXPECT_EQ(null->IsAncestorOrSelf(null.get(), 1), 0);

    I18NString text = "kept";
    // A return of 0 goes with an untouched output, which the starting text "kept" makes visible.
    // The three calls on the caption below follow the same rule.
    EXPECT_EQ(null->GetUniqueName(text), 0);
    EXPECT_EQ(text, "kept");
    OVRAString caption(&tree.connection(), "kept");
    EXPECT_EQ(null->GetCaption(caption), 0);
    EXPECT_EQ(null->GetDescription(caption), 0);
    EXPECT_EQ(null->GetLevelLabel(caption), 0);
    EXPECT_EQ(caption.str(), "kept");
    // GetName has no such return value and does overwrite the text, with the string resource for
    // empty text.
    null->GetName(text);
    EXPECT_EQ(text, VOSKI18Nres::getString(OVRAStr::EmptyText));
    EXPECT_EQ(null->GetHashIndex(), 0u);
    EXPECT_EQ(null->GetDepth(), 0u);
    EXPECT_EQ(null->GetParentCount(), 0u);
    EXPECT_EQ(null->HasChildren(), 0);
    // Here the answer is a null pointer without an error, so callers that may hold a placeholder
    // have to check it.
    EXPECT_EQ(null->GetMeasure(), nullptr);
}

TEST(Placeholders, NavigateToThemselvesAndListNothingWithoutAReport) {
    // Warnings are left switched on, so the empty error list at the end means that none was raised
    // and not that one was suppressed. The setting is declared before the tree and so is in force
    // while the tree is built and used.
    ScopedConfiguration configuration(querytest::Parameters{{"SkipMemberWarnings", "no"}});  // nothing to skip either
    GeographyTree<> tree;
    for (const Kind& kind : Kinds(*tree.hierarchy)) {
        SCOPED_TRACE(kind.name);
        const BRNSmartPointer<OVRAMember>& m = kind.member;
        EXPECT_EQ(m->Parent().get(), m.get());
        // Any distance leads back to the member, even -1, so a negative distance is not reported
        // as an error either.
        for (int distance : {0, 1, 5, -1}) EXPECT_EQ(m->Ancestor(distance).get(), m.get()) << distance;

        // The list starts with one member, and its size of 1 after the three calls shows that they
        // neither add to it nor clear it.
        std::vector<BRNSmartPointer<OVRAMember>> list{tree.asia};
        // The two calls use the two overloads, one with a distance and one with a level, and even
        // the flags that include the starting member do not bring the placeholder into the list.
        m->DescendantSet(list, DESCENDANTS_SELF | DESCENDANTS_WITH_START, 0, MEMBER_LIST_NO_LIMIT);
        m->DescendantSet(list, DESCENDANTS_SELF | DESCENDANTS_WITH_START, tree.city, MEMBER_LIST_NO_LIMIT);
        m->SharedMembers(list, tree.hierarchy);
        EXPECT_EQ(list.size(), 1u);
    }
    EXPECT_TRUE(tree.connection().errors.empty());
}

TEST(Placeholders, AnswerThePrimitivesThemselves) {
    // A placeholder seen as the adapter's member sees it: its own parent, no children.
    struct Open : OVRANullMember {
        using OVRANullMember::GetAncestor;
        using OVRANullMember::GetChildren;
        using OVRANullMember::GetParent;
        using OVRANullMember::OVRANullMember;
    };
    GeographyTree<> tree;
    BRNSmartPointer<Open> null(new Open(&tree.connection(), tree.hierarchy.get()));
    // Since the parent is the object itself, code that climbs through GetParent needs a check for
    // validity to end its loop.
    EXPECT_EQ(null->GetParent().get(), null.get());
    EXPECT_EQ(null->GetAncestor(3).get(), null.get());
    std::vector<BRNSmartPointer<OVRAMember>> children;
    null->GetChildren(children, MEMBER_LIST_NO_LIMIT);
    EXPECT_TRUE(children.empty());
}

TEST(Placeholders, DefaultProperties) {
    GeographyTree<> tree;
    const BRNSmartPointer<OVRAResult> nullResult = tree.connection().NullResult();
    const int ids[] = {6, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 42, 43, 44, 49, 50, 7};
    for (const Kind& kind : Kinds(*tree.hierarchy)) {
        SCOPED_TRACE(kind.name);
        // The null property pointer is accepted because a placeholder has the same answer whatever
        // is asked. The comparison is by address: the connection's shared null result is expected,
        // not a new one that looks the same.
        EXPECT_EQ(kind.member->EvalProperty(nullptr).get(), nullResult.get());
        EXPECT_EQ(kind.member->GetDefaultProperty(I18NString("KEY")).get(), nullResult.get());
        for (int id : ids) {
            BRNSmartPointer<OVRAResult> result = kind.member->GetDefaultProperty(static_cast<BRNDBDatatype>(id));
            // Three kinds answer null for every id, so they are done here; what follows applies to
            // the no-member alone.
            if (!kind.no) {
                EXPECT_EQ(result.get(), nullResult.get()) << id;
                continue;
            }
            // "No member" of a dimension still names the dimension and hierarchy, on level 0.
            switch (id) {
                case 27: EXPECT_EQ(Describe(result), "'[Geography]'"); break;
                case 30: EXPECT_EQ(Describe(result), "'[Geography].[Geo]'"); break;
                // Level 0 is answered with the connection's shared zero result, hence the
                // comparison by address instead of by text.
                case 33: EXPECT_EQ(result.get(), tree.connection().ZeroResult().get()); break;
                default: EXPECT_EQ(result.get(), nullResult.get()) << id;
            }
        }
    }
}
