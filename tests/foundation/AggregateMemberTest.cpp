// Aggregate members over sets of the in-memory cube: what they read from their set when
// made (also from an empty set, and the error for none), what they ask of their calculated
// member and answer without one, their equality and order beside other kinds, their
// children and descendants (the set's members, never the aggregate itself), the copies of
// their set they hand out, and their dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAString.h"
#include "support/RaisedError.h"
#include "tuples/SetFixture.h"

namespace {

using settest::SetPtr;
using Aggregate = BRNSmartPointer<OVRAAggregateMember>;
using Calculated = BRNSmartPointer<OVRACalculatedMember>;
using MemberList = std::vector<BRNSmartPointer<OVRAMember>>;

// Each test gets its own set and calculated member: the base class is built first, so its query
// and members exist when pairs and sum are made from them. Most tests then set an aggregate with a
// calculated member beside one without, over the same set, to show which answers come from the
// member and which from the set.
struct AggregateMembers : settest::SetModel {
    //! A completed calculated member "name" under `parent` with serial `serial`.
    Calculated Calc(const char* name, OVRAElement* parent, unsigned serial) {
        // The serial matters more than the name: equality, hash index and dump all depend on it,
        // so two members that must differ need different serials.
        Calculated member(new OVRACalculatedMember(&query, name, 1, serial, BRNSmartPointer<OVRAElement>(parent)));
        member->FinalizeConstruction(0, 0, 0);
        return member;
    }
    Aggregate Aggr(const Calculated& member, const SetPtr& set) { return new OVRAAggregateMember(&query, member, set); }

    //! The names of `members`, separated by blanks.
    static std::string Names(const MemberList& members) {
        std::string text;
        // The blank goes in only once there is text, so an empty list reads as "", which the
        // descendants table relies on.
        for (const auto& m : members) text += (text.empty() ? "" : " ") + tupletest::Name(m.get());
        return text;
    }
    static std::string UniqueName(OVRAMember* member) {
        I18NString name;
        return member->GetUniqueName(name) ? name.toUtf8() : "none";
    }

    // Two tuples over products and markets: the first column is a then b, the second m1 then m2.
    SetPtr pairs = SetN(2, {{a, m1}, {b, m2}});
    Calculated sum = Calc("Sum", allProducts, 7);
};

TEST_F(AggregateMembers, ReadsDimensionsAndFirstTupleHierarchiesAndListsTupleMembersAsChildren) {
    // Made directly because Aggr passes no rollup measure, which should then read as null.
    Aggregate aggr(new OVRAAggregateMember(&query, sum, pairs, units));
    ASSERT_EQ(aggr->GetDimensionCount(), 2u);
    ASSERT_EQ(aggr->GetHierarchyCount(), 2u);
    EXPECT_EQ(aggr->GetDimensionList()[0].get(), products->Dimension().get());
    EXPECT_EQ(aggr->GetDimensionList()[1].get(), markets->Dimension().get());
    EXPECT_EQ(aggr->GetHierarchyList()[0].get(), products);
    EXPECT_EQ(aggr->GetHierarchyList()[1].get(), markets);
    EXPECT_EQ(aggr->GetRollupMeasure().get(), units);
    EXPECT_EQ(Aggr(sum, pairs)->GetRollupMeasure().get(), nullptr);
    EXPECT_EQ(aggr->GetCalculatedMember(), sum.get());
    EXPECT_EQ(aggr->IsAggregate(), 1);
    EXPECT_EQ(aggr->AggregateMemberPtr(), aggr.get());
    EXPECT_EQ(aggr->MemberPtr(), aggr.get());

    // Place and measure come from the set's first member, not from the calculated member.
    Aggregate overTime = Aggr(Calc("T", allProducts, 8), Set1({q1, q2}));
    // T stands under All of the products while the set holds quarters, so the two possible sources
    // give different answers here.
    EXPECT_EQ(overTime->Hierarchy().get(), times);
    EXPECT_EQ(overTime->Dimension().get(), times->Dimension().get());
    Aggregate overMeasures = Aggr(sum, Set1({stock, units}));
    EXPECT_EQ(overMeasures->GetMeasure(), stock->GetMeasure());

    MemberList children;
    // The limit counts members, not tuples: 1 stops inside the first tuple, after a and before m1.
    aggr->ChildrenSet(children, 1);
    EXPECT_EQ(Names(children), "a");
    children.clear();
    aggr->ChildrenSet(children, MEMBER_LIST_NO_LIMIT);
    // The list runs tuple by tuple, so each product is followed by its market.
    EXPECT_EQ(Names(children), "a m1 b m2");
    EXPECT_EQ(aggr->HasChildren(), 1);
}

TEST_F(AggregateMembers, OverAnEmptySetAnswersFromItsCalculatedMemberOrNothing) {
    Calculated measure = Calc("Ratio", units->Dimension().get(), 9);
    Aggregate named = Aggr(measure, Empty());
    EXPECT_EQ(named->GetDimensionCount(), 0u);
    EXPECT_EQ(named->GetHierarchyCount(), 0u);
    EXPECT_EQ(named->Hierarchy().get(), measure->Hierarchy().get());
    EXPECT_EQ(named->Dimension().get(), units->Dimension().get());
    // Without this check the next comparison would also pass if both measures were null.
    ASSERT_NE(measure->GetMeasure(), nullptr);
    EXPECT_EQ(named->GetMeasure(), measure->GetMeasure());
    // HasChildren says 1 even for an empty set, although ChildrenSet then adds nothing, so it is
    // no promise that a child will be found.
    EXPECT_EQ(named->HasChildren(), 1);
    MemberList children;
    named->ChildrenSet(children, MEMBER_LIST_NO_LIMIT);
    EXPECT_TRUE(children.empty());

    Aggregate bare = Aggr(Calculated(), Empty());
    EXPECT_EQ(bare->Hierarchy().get(), nullptr);
    EXPECT_EQ(bare->Dimension().get(), nullptr);
    EXPECT_EQ(bare->GetMeasure(), nullptr);

    // An empty set is accepted, but a null set pointer is an internal error of the constructor.
    EXPECT_EQ(InternalErrorOf([&] { Aggr(sum, SetPtr()); }), "OVRAAggregateMember::OVRAAggregateMember");
}

TEST_F(AggregateMembers, AsksItsCalculatedMemberAndAnswersEmptyWithoutOne) {
    Aggregate named = Aggr(sum, pairs);
    Aggregate bare = Aggr(Calculated(), pairs);

    EXPECT_EQ(UniqueName(named.get()), UniqueName(sum.get()));
    EXPECT_EQ(UniqueName(bare.get()), "none");
    // Serial 7 gives 0x80000007: the serial with the top bit set.
    EXPECT_EQ(named->GetHashIndex(), 7u + 0x80000000u);
    EXPECT_EQ(bare->GetHashIndex(), 0u);
    EXPECT_EQ(named->GetDepth(), sum->GetDepth());
    EXPECT_EQ(bare->GetDepth(), 0u);
    EXPECT_EQ(named->GetParentCount(), 1u);
    EXPECT_EQ(bare->GetParentCount(), 0u);
    EXPECT_EQ(named->GetLevel().get(), sum->GetLevel().get());
    EXPECT_EQ(bare->GetLevel().get(), nullptr);
    EXPECT_EQ(named->Parent().get(), allProducts);
    // With no calculated member the parent is the null member of the hierarchy read from the set's
    // first member, not a null pointer.
    EXPECT_EQ(bare->Parent().get(), products->NullMember().get());
    // With neither a calculated member nor a set member there is no hierarchy to take a null
    // member from, so asking for the parent raises the error.
    EXPECT_EQ(InternalErrorOf([&] { Aggr(Calculated(), Empty())->Parent(); }), "OVRAAggregateMember::GetParent");
    EXPECT_EQ(named->FindCommonParent(a).get(), allProducts);
    EXPECT_EQ(bare->FindCommonParent(a).get(), nullptr);
    EXPECT_EQ(named->IsAncestorOrSelf(sum.get(), 1), 1);
    EXPECT_EQ(bare->IsAncestorOrSelf(a, 1), 0);

    // The starting text shows that GetName leaves its argument alone when there is no calculated
    // member, and replaces it when there is one.
    I18NString name("unchanged");
    bare->GetName(name);
    EXPECT_EQ(name.toUtf8(), "unchanged");
    named->GetName(name);
    EXPECT_EQ(name.toUtf8(), "Sum");
    OVRAString caption(&connection);
    EXPECT_EQ(bare->GetCaption(caption), 0);
    EXPECT_EQ(named->GetCaption(caption), 1);
    EXPECT_EQ(caption.str().toUtf8(), "Sum");
}

TEST_F(AggregateMembers, EqualOnlyToAggregatesWithAnEqualCalculatedMember) {
    Aggregate named = Aggr(sum, pairs);
    struct Case {
        const char* what;
        BRNSmartPointer<OVRAMember> other;
        int equal;
    };
    // Only the calculated members decide: the first row is equal despite a different set, while
    // the second is unequal although name and set are the same, because serial 8 is not 7.
    const Case cases[] = {
        {"other set, same serial", Aggr(Calc("Sum", allProducts, 7), Set1({c})), 1},
        {"same set, other serial", Aggr(Calc("Sum", allProducts, 8), pairs), 0},
        {"no calculated member", Aggr(Calculated(), pairs), 0},
        {"its calculated member", sum, 0},
        {"an ordinary member", a, 0},
        {"null", BRNSmartPointer<OVRAMember>(), 0},
    };
    for (const Case& test : cases) EXPECT_EQ(named->IsEqual(test.other), test.equal) << test.what;
    // Asked from the other side, the aggregate without a calculated member must not claim equality
    // either.
    EXPECT_EQ(Aggr(Calculated(), pairs)->IsEqual(named), 0);
}

TEST_F(AggregateMembers, OrdersBesideOrdinaryMembersInBothDirections) {
    // The adapter's member asks the aggregate back; the aggregate must end the exchange.
    Aggregate named = Aggr(sum, pairs);
    EXPECT_LT(named->Compare(a), 0);  // as its calculated member does: by its parent All
    EXPECT_GT(a->Compare(named), 0);
    EXPECT_EQ(named->Compare(a), sum->Compare(a));
    Aggregate bare = Aggr(Calculated(), pairs);
    // With no calculated member to order by, both directions answer 0, so the two sides still
    // agree.
    EXPECT_EQ(bare->Compare(a), 0);
    EXPECT_EQ(a->Compare(bare), 0);
}

TEST_F(AggregateMembers, DescendantsAreTheSetMembersAndTheirsButNeverItself) {
    Aggregate quarters = Aggr(Calc("H", y2024, 3), Set1({q1, q2}));
    struct Case {
        uint32_t flags;
        int distance;
        const char* names;
    };
    // Distance 0 is the aggregate itself, 1 the set's quarters and 2 their months. Self at 0 is
    // therefore empty, self and after lists each quarter followed by its months, and before 2
    // would cover 0 and 1 but leaves out the aggregate, giving Q1 Q2.
    const Case cases[] = {
        {DESCENDANTS_SELF, 0, ""},
        {DESCENDANTS_SELF | DESCENDANTS_AFTER, 0, "Q1 Jan Feb Mar Q2 Apr"},
        {DESCENDANTS_SELF, 1, "Q1 Q2"},
        {DESCENDANTS_SELF, 2, "Jan Feb Mar Apr"},
        {DESCENDANTS_BEFORE, 2, "Q1 Q2"},
    };
    for (const Case& test : cases) {
        MemberList out;
        quarters->DescendantSet(out, test.flags, test.distance, MEMBER_LIST_NO_LIMIT);
        EXPECT_EQ(Names(out), test.names) << test.flags << " at " << test.distance;
    }
    MemberList byLevel;
    // Naming the month level must give the same list as distance 2.
    quarters->DescendantSet(byLevel, DESCENDANTS_SELF, month, MEMBER_LIST_NO_LIMIT);
    EXPECT_EQ(Names(byLevel), "Jan Feb Mar Apr");
    MemberList limited;
    // The limit of 3 is used up by the months of Q1, so Apr is cut off.
    quarters->DescendantSet(limited, DESCENDANTS_SELF, 2, 3);
    EXPECT_EQ(Names(limited), "Jan Feb Mar");
}

TEST_F(AggregateMembers, HandsOutANewCopyOfItsSetEachTime) {
    Aggregate named = Aggr(sum, pairs);
    SetPtr first = named->GetSet();
    SetPtr second = named->GetSet();
    EXPECT_NE(first.get(), pairs.get());
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(settest::Read(first), "a*m1 b*m2");
    // Both copies are changed on purpose; the set passed in and a later copy must still hold both
    // tuples.
    first->Clear();
    second->Head(second, 1);
    EXPECT_EQ(settest::Read(pairs), "a*m1 b*m2");
    EXPECT_EQ(settest::Read(named->GetSet()), "a*m1 b*m2");
    EXPECT_EQ(Aggr(sum, Empty())->GetSet()->IsEmptySet(), 1u);
}

TEST_F(AggregateMembers, DumpsTheSerialOrTheKindAlone) {
    // The buffer starts full of x, so the comparisons hold only if Dump ends its own text. The
    // second, shorter dump must also cut off the 7 left by the first.
    char buffer[16] = "xxxxxxxxxxxxxxx";
    EXPECT_STREQ(Aggr(sum, pairs)->Dump(buffer), "Aggr7");
    EXPECT_STREQ(Aggr(Calculated(), pairs)->Dump(buffer), "Aggr");
    EXPECT_EQ(InternalErrorOf([&] { Aggr(sum, pairs)->Dump(nullptr); }), "OVRAAggregateMember::Dump");
}

}  // namespace
