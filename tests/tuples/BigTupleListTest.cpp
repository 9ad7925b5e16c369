// The big list: it counts what it is given, keeps the shape of its first tuple and no
// member references, and whatever needs its tuples ends the request with the errors the
// request already carries.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/RaisedError.h"
#include "tuples/OVRABigTupleList.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {

// Adds a builder to the tuple model; the members, the connection and the query that the tests name
// come from the base.
struct BigLists : TupleModel {
    //! A big list of the pairs.
    BRNSmartPointer<OVRABigTupleList> Big(const std::vector<std::pair<OVRAMember*, OVRAMember*>>& pairs) {
        BRNSmartPointer<OVRABigTupleList> list(new OVRABigTupleList(&connection, 2));
        for (const auto& [x, y] : pairs) {
            // These smart pointers live for one pass of the loop. The list is handed their address
            // alone, so the member counts can return to their old values only if AddTuple takes no
            // reference.
            const Members tuple{x, y};
            list->AddTuple(tuple.data());
        }
        return list;
    }
};

}  // namespace

TEST_F(BigLists, CountsItsTuplesAndKeepsTheShapeOfTheFirst) {
    // Both counts are read before the list exists, because they are compared with the counts after
    // the temporary tuples of Big are gone.
    const uint32_t northCount = north->getReferenceCount(), teaCount = tea->getReferenceCount();
    // The third tuple repeats the first, so a size of 3 shows that duplicates are counted and not
    // merged.
    BRNSmartPointer<OVRABigTupleList> list = Big({{north, tea}, {south, cake}, {north, tea}});
    EXPECT_EQ(list->Size(), 3u);
    EXPECT_EQ(north->getReferenceCount(), northCount) << "the list holds no member";
    EXPECT_EQ(tea->getReferenceCount(), teaCount);
    EXPECT_EQ(list->Store().RecordSize(), 16u);

    BRNSmartPointer<OVRADimension> dimensions[2];
    BRNSmartPointer<OVRAHierarchy> hierarchies[2];
    list->GetDimensionList(dimensions);
    list->GetHierarchyList(hierarchies);
    EXPECT_EQ(dimensions[0].get(), north->Dimension().get());
    EXPECT_EQ(dimensions[1].get(), tea->Dimension().get());
    EXPECT_EQ(hierarchies[0].get(), stores);
    EXPECT_EQ(hierarchies[1].get(), products);

    // Position 2 is the last of three. One step leads to 3, the end, which a cursor may reach by
    // stepping and which a clone takes over, but to which Goto refuses to jump. The refused jump
    // leaves the cursor usable, as the return to 0 shows.
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(2);
    EXPECT_TRUE(cursor->IsValid());
    ++*cursor;
    EXPECT_FALSE(cursor->IsValid());
    EXPECT_FALSE(cursor->Clone()->IsValid());
    EXPECT_EQ(InternalErrorOf([&] { cursor->Goto(3); }), "OVRABigTupleRef::Goto");
    cursor->Goto(0);
    EXPECT_EQ(cursor->Ordinal(), 0u);

    BRNSmartPointer<OVRAFlags> calculated, tagged;
    // Both outputs stay null instead of becoming empty bit sets, so a caller has to test them
    // before use.
    list->FindCalculatedTuples(0, 3, 0, 3, calculated, tagged);
    EXPECT_FALSE(calculated);
    EXPECT_FALSE(tagged);

    const Members searched{north, tea};
    std::vector<OVRAMemberOrdinal*> found;
    // The searched tuple equals the first one added, yet nothing is found: the list has no members
    // to compare it with.
    OVRAGetAncestorHelper helper(found, searched.data(), 1, 0, 2);
    EXPECT_EQ(cursor->GetAncestors(helper), 0);
    EXPECT_TRUE(found.empty());

    testing::internal::CaptureStdout();
    list->Dump(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ". . BigTL:\n");
}

TEST_F(BigLists, WhatNeedsTheTuplesEndsTheRequestWithItsErrors) {
    // With buffering on, the size limit reported next stays on the request as a record and the
    // test runs on. Without that record the calls below would end in the internal error.
    query.SetBufferError(1);
    OVRATupleList::ReportSizeLimit(&connection, "OVRATupleList::CreateTupleList", 60000000);
    BRNSmartPointer<OVRABigTupleList> list = Big({{north, tea}, {south, cake}});
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(1);
    // Two null pointers, so that a member written by a failing call would show.
    Members tuple(2);
    std::set<OVRALevel*> levels;
    // Each call is paired with the operation its error must name. Distinct is listed under
    // GetTupleIndex, since it needs the index first and fails there.
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRABigTupleRef::Tuple", [&] { cursor->Tuple(tuple.data()); }},
        {"OVRABigTupleRef::PushQueryDomain", [&] { cursor->PushQueryDomain(&query); }},
        {"OVRABigTupleList::GetTupleIndex", [&] { list->Distinct(); }},
        {"OVRABigTupleList::GetTupleIndex", [&] { list->GetTupleIndex(); }},
        {"OVRABigTupleList::GetHash", [&] { list->GetHash(); }},
        {"OVRABigTupleList::IsEqual", [&] { list->IsEqual(list); }},
        {"OVRABigTupleList::FindMaxCount", [&] { list->FindMaxCount(0); }},
        {"OVRABigTupleList::CollectLevels", [&] { list->CollectLevels(levels); }},
        {"OVRABigTupleList::Find", [&] { list->Find(tuple.data(), 0, 2, nullptr); }},
    };
    // The cases share one request, one cursor and one tuple, so a side effect of an earlier call
    // would also surface in the later ones.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.operation);
        const Raised raised = RaisedBy(test.call);
        EXPECT_EQ(raised.code, -5050088);
        EXPECT_EQ(raised.message, 0x99d6c3c3u);
        EXPECT_EQ(raised.operation, test.operation);
        EXPECT_TRUE(query.GetDomainStack().empty()) << "nothing was pushed";
        EXPECT_FALSE(tuple[0]) << "no member was handed out";
    }
    // Nine calls have raised the error by now, and the request still has the single record that
    // ReportSizeLimit made.
    EXPECT_EQ(query.GetMessageRecords().size(), 1u) << "the error is not reported again";
}

// No size limit is reported in this test, so the calls that failed with the request's error above
// now name themselves in the internal error.
TEST_F(BigLists, WithoutTheErrorOrOutsideItsKindItIsTheInternalError) {
    BRNSmartPointer<OVRABigTupleList> list = Big({{north, tea}});
    // Without a first tuple there is no shape to give, which is why GetDimensionList fails on this
    // list.
    BRNSmartPointer<OVRABigTupleList> empty(new OVRABigTupleList(&connection, 1));
    Members tuple(2);
    BRNSmartPointer<OVRADimension> dimensions[1];
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRABigTupleRef::Tuple", [&] { list->Goto(0)->Tuple(tuple.data()); }},
        {"OVRABigTupleList::GetHash", [&] { list->GetHash(); }},
        {"OVRATupleList::Member", [&] { list->Member(0, 0); }},
        {"OVRATupleList::Tuple", [&] { list->Tuple(0, tuple.data()); }},
        {"OVRABigTupleList::GetDimensionList", [&] { empty->GetDimensionList(dimensions); }},
        {"BigTupleListPtr", [&] { BigTupleListPtr(List1({tea})); }},
        {"BigTupleListPtr", [&] { BigTupleRefPtr(List1({tea})->Goto(0)); }},
    };
    for (const auto& test : cases) EXPECT_EQ(InternalErrorOf(test.call), test.operation);
    // For a list of the right kind the cast hands back the same object.
    EXPECT_EQ(BigTupleListPtr(list).get(), list.get());
}
