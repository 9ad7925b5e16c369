// The set: empty sets, shape and dumps, cursors, the tuple mark, items of a tuple value,
// appends to shared lists, the dimensionality checks and how their errors are reported.
#include "foundation/OVRAMessages.h"
#include "tuples/SetFixture.h"

namespace settest {
namespace {

// Checks what belongs to a set itself and what belongs to the tuple list it refers to, which
// copies share. Misuse raises an internal error, and InternalErrorOf gives the operation it names.
// Sets that do not fit together are reported in another way: recorded in the query when buffering
// is on, raised otherwise. In both cases the receiver must keep its tuples.
struct SetTest : SetModel {
    char buffer[OVRAResult::DUMP_BUFFER_SIZE];
};

TEST_F(SetTest, EmptySetsBehaveAlike) {
    // One set is made without a list, the other with a two-dimension list of no tuples; the second
    // must still give a tuple size of 0.
    const SetPtr sets[] = {Empty(), new OVRASet(&query, tupletest::MakeList(&connection, 2, {}))};
    for (const SetPtr& set : sets) {
        EXPECT_EQ(set->IsEmptySet(), 1u);
        EXPECT_EQ(set->GetRowCount(), 0u);
        EXPECT_EQ(set->GetTupleSize(), 0u);
        EXPECT_STREQ(set->Dump(buffer), "S0x0");
        EXPECT_FALSE(set->Goto(0)->IsValid());
        EXPECT_TRUE(set->GetDimensionList().empty());
        EXPECT_TRUE(set->GetHierarchyList().empty());
        // The null tuple shows that an empty set answers without reading it.
        EXPECT_EQ(set->Find(nullptr, 0, 10), 0);
        EXPECT_EQ(set->FindMaxCount(0), 0u);
        EXPECT_TRUE(set->IsEqual(Empty()));
    }
}

TEST_F(SetTest, ShapeDumpAndPositions) {
    const SetPtr set = SetN(3, {{a, m1, jan}, {b, m2, feb}});
    EXPECT_STREQ(set->Dump(buffer), "S2x3");
    EXPECT_EQ(set->GetDimId(1).get(), m1->Dimension().get());
    EXPECT_EQ(set->GetDimIndex(jan->Dimension()), 2u);
    EXPECT_EQ(set->GetHierIndex(m2->Hierarchy()), 1u);
    EXPECT_EQ(InternalErrorOf([&] { set->GetDimId(3); }), "OVRASet::GetDimId");
    EXPECT_EQ(InternalErrorOf([&] { SetN(1, {{a}})->GetDimIndex(m1->Dimension()); }), "OVRASet::GetDimIndex");
    EXPECT_EQ(InternalErrorOf([&] { SetN(1, {{a}})->GetHierIndex(m1->Hierarchy()); }), "OVRASet::GetHierIndex");
    EXPECT_EQ(InternalErrorOf([&] { set->Dump(nullptr); }), "OVRASet::Dump");

    EXPECT_TRUE(set->Goto(1)->IsValid());
    // Position 2 is the first past the end; moving there gives a cursor that is not valid, not an
    // error.
    for (uint32_t past : {2u, 3u, 1000u}) EXPECT_FALSE(set->Goto(past)->IsValid()) << past;
    std::vector<uint32_t> positions;
    // Null members match anything, so this looks for b in any market and month. The range excludes
    // its end: 0 to 2 finds row 1, 0 to 1 does not.
    const Members tuple{BRNSmartPointer<OVRAMember>(b), nullptr, nullptr};
    EXPECT_EQ(set->Find(tuple.data(), 0, 2, &positions), 1);
    EXPECT_EQ(positions, std::vector<uint32_t>{1});
    EXPECT_EQ(set->Find(tuple.data(), 0, 1), 0);
}

// Index i reads position 2 - i of the three, so 0 is jan and 2 is a. An index outside gives the
// null member of the first dimension's hierarchy, while a set of two tuples or none is refused.
TEST_F(SetTest, ItemCountsFromTheLastDimension) {
    const SetPtr tuple = SetN(3, {{a, m1, jan}});
    const struct {
        int index;
        OVRAMember* member;
    } cases[] = {{0, jan}, {1, m1}, {2, a}};
    for (const auto& row : cases) EXPECT_EQ(tuple->Item(row.index).get(), row.member) << row.index;
    for (int outside : {3, -1}) EXPECT_EQ(tuple->Item(outside).get(), products->NullMember().get()) << outside;
    EXPECT_EQ(InternalErrorOf([&] { SetN(1, {{a}, {b}})->Item(0); }), "OVRASet::Item");
    EXPECT_EQ(InternalErrorOf([&] { Empty()->Item(0); }), "OVRASet::Item");
}

TEST_F(SetTest, TheTupleMarkIsNotCopied) {
    const SetPtr tuple = Empty();
    // Taking one tuple out of another set is what marks the receiver as a tuple.
    tuple->Item(SetN(2, {{a, m1}}), 0);
    ASSERT_EQ(tuple->IsTuple(), 1);
    const SetPtr copy = new OVRASet(*tuple);
    EXPECT_EQ(copy->IsTuple(), 0);
    EXPECT_EQ(copy->TupleList().get(), tuple->TupleList().get());
    // Only a marked set can be converted, and converting clears the mark.
    EXPECT_EQ(InternalErrorOf([&] { copy->ConvertTupleToSet(); }), "OVRASet::ConvertTupleToSet");
    tuple->ConvertTupleToSet();
    EXPECT_EQ(tuple->IsTuple(), 0);
    EXPECT_EQ(OVRASet(&query, 1).IsTuple(), 1);
}

TEST_F(SetTest, SetsSharingAListSeeItsAppends) {
    const SetPtr set = SetN(2, {{a, m1}});
    const SetPtr sharing = new OVRASet(*set);
    const Members tuple{BRNSmartPointer<OVRAMember>(b), BRNSmartPointer<OVRAMember>(m2)};
    sharing->AddTuple(2, tuple.data());
    EXPECT_EQ(Read(set), "a*m1 b*m2");
    // The array holds two members, so the count of 3 has to be refused before a third is read.
    EXPECT_EQ(InternalErrorOf([&] { set->AddTuple(3, tuple.data()); }), "OVRASet::AddTuple");
    EXPECT_EQ(set->GetRowCount(), 2u);
}

// The reported number is the first position that differs: jan against m1 gives 1, and swapped
// dimensions give 0. An empty set fits anything. The fitting set b*m2 removes nothing, so the
// receiver reads a*m1 in every row.
TEST_F(SetTest, DimensionalityChecksReportOnTheFirstSet) {
    query.SetBufferError(1);
    const SetPtr productMarket = SetN(2, {{a, m1}});
    const struct {
        SetPtr other;
        int byHierarchies;
        std::vector<std::string> reported;
    } cases[] = {
        {SetN(2, {{b, jan}}), 0, {"-5050026/99d7209e/1"}},
        {SetN(1, {{b}}), 0, {"-5050025/99da6cb7/0"}},
        {Empty(), 0, {}},
        {SetN(2, {{b, m2}}), 0, {}},
        {SetN(2, {{m1, a}}), 1, {"-5050051/99d0c3dd/0"}},
        {SetN(1, {{b}}), 1, {"-5050025/99da6cb7/0"}},
    };
    for (const auto& row : cases) {
        const size_t before = query.GetMessageRecords().size();
        query.byHierarchies = row.byHierarchies;
        // DifferenceSet works on its receiver, so each row starts from a new copy.
        const SetPtr receiver = new OVRASet(*productMarket);
        receiver->DifferenceSet(row.other, 0);
        std::vector<std::string> reported = Recorded(query);
        reported.erase(reported.begin(), reported.begin() + static_cast<long>(before));
        EXPECT_EQ(reported, row.reported) << Read(row.other);
        EXPECT_EQ(Read(receiver), "a*m1") << Read(row.other);
    }
}

TEST_F(SetTest, OutsideARequestASetErrorIsRaised) {
    const SetPtr set = SetN(1, {{a}});
    // Buffering is left off here, so the mismatch comes out as an exception.
    const Raised raised = RaisedBy([&] { set->IntersectSet(SetN(1, {{m1}}), 0); });
    EXPECT_EQ(raised.code, OVRAMsg::SET_DIMENSIONS_CODE);
    EXPECT_EQ(raised.message, OVRAMsg::SetDimensionsMsg);
    EXPECT_EQ(Read(set), "a");
}

TEST_F(SetTest, CalculatedTuplesAndLevels) {
    // The second position mixes a market and a month, so levels must be gathered from every tuple
    // and not just the first.
    const SetPtr set = SetN(2, {{a, m1}, {b, jan}});
    std::set<OVRALevel*> levels;
    set->CollectLevels(levels);
    EXPECT_EQ(levels, (std::set<OVRALevel*>{productItem, marketCity, month}));
    BRNSmartPointer<OVRAFlags> flags;
    set->FindCalculatedTuples(0, 2, flags);
    EXPECT_FALSE(flags);
    // The range 0 to 2 lies past the end of an empty set and is still accepted.
    Empty()->FindCalculatedTuples(0, 2, flags);
    EXPECT_FALSE(flags);
}

}  // namespace
}  // namespace settest
