// The factories: the storage a list to be filled gets for its shape and expected count
// within the query's size limit, the one size-limit error a request carries, unions copied
// or shown, and the views and lazy lists the other factories make.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/OVRAMessages.h"
#include "memory/MemLevel.h"
#include "support/RaisedError.h"
#include "tuples/OVRAFilteredTupleList.h"
#include "tuples/OVRAMembersTupleList.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRASingleTupleList.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {

using Lists = std::vector<BRNSmartPointer<OVRATupleList>>;

struct Factories : TupleModel {
    // With buffering on, a size-limit error ends up in GetMessageRecords() and the factory still
    // returns a list. Tests that expect a raised error make their own MemQuery and leave buffering
    // off.
    Factories() { query.SetBufferError(1); }

    // The members become rows here and columns in Single: Simple({tea, bread}) reads "Tea Bread",
    // Single({north, tea}) reads "North*Tea".
    BRNSmartPointer<OVRATupleList> Simple(const Members& members) {
        return new OVRASimpleTupleList(&connection, members.data(), static_cast<uint32_t>(members.size()));
    }
    BRNSmartPointer<OVRATupleList> Single(const Members& tuple) {
        return new OVRASingleTupleList(&connection, tuple.data(), static_cast<uint32_t>(tuple.size()));
    }
    //! A list from CreateTupleList holding `tuples`.
    BRNSmartPointer<OVRATupleList> Created(uint32_t dimensions, const std::vector<Members>& tuples) {
        // The expected count is the exact number of tuples. Each tuple must hold `dimensions`
        // members, because AddTuple gets a bare pointer with no length.
        BRNSmartPointer<OVRATupleList> list =
            OVRATupleList::CreateTupleList(&connection, dimensions, static_cast<uint32_t>(tuples.size()));
        for (const Members& tuple : tuples) list->AddTuple(tuple.data());
        return list;
    }
};

}  // namespace

TEST_F(Factories, AListToFillGetsTheStorageOfItsShapeBelowTheLimit) {
    // The limit is read from the query, so the boundary rows follow whatever value it has.
    const uint32_t limit = query.GetSetSizeLimit();
    const struct {
        const char* what;
        uint32_t dimensions, expected;
        const char* kind;
    } cases[] = {
        {"one dimension, empty", 1, 0, "Simple"},
        {"no dimension", 0, 0, "Tree"},
        {"two dimensions", 2, 5, "Tree"},
        {"one dimension just below the limit", 1, limit - 1, "Simple"},
        {"three dimensions just below the limit", 3, limit - 1, "Tree"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BRNSmartPointer<OVRATupleList> list = OVRATupleList::CreateTupleList(&connection, test.dimensions, test.expected);
        EXPECT_STREQ(list->TypeName(), test.kind);
        EXPECT_EQ(list->Size(), 0u);
        // For a list of no dimension only the kind and the size are checked.
        if (test.dimensions) {
            EXPECT_EQ(list->DimensionCount(), test.dimensions);
        }
    }
    // Even limit - 1 leaves no record, so the error starts exactly at an expected count equal to
    // the limit.
    EXPECT_TRUE(query.GetMessageRecords().empty());
    EXPECT_EQ(Read(Created(2, {{north, tea}, {north, cake}}).get()), "North*Tea North*Cake");
}

TEST_F(Factories, AtTheLimitTheErrorIsReportedOnceAndABigListStandsIn) {
    const uint32_t limit = query.GetSetSizeLimit();
    BRNSmartPointer<OVRATupleList> big = OVRATupleList::CreateTupleList(&connection, 2, limit);
    EXPECT_EQ(big->ListType(), BIG_TUPLE_LIST);
    EXPECT_EQ(big->DimensionCount(), 2u);
    // This is a reference to the query's own records, so the checks after the second call see
    // anything that call adds.
    const std::vector<OVRAQueryMessageRecord>& records = query.GetMessageRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code, OVRAMsg::SET_SIZE_LIMIT_CODE);
    EXPECT_EQ(records[0].message.getNumber(), OVRAMsg::MemberListLimitMsg);
    EXPECT_STREQ(records[0].operationName, "OVRATupleList::CreateTupleList");
    EXPECT_EQ(records[0].message.getParms().at(1), BRNMessageParm(static_cast<int>(limit), BRNMessageParm::INTEGER));

    EXPECT_EQ(OVRATupleList::CreateTupleList(&connection, 1, limit + 5)->ListType(), BIG_TUPLE_LIST);
    EXPECT_EQ(records.size(), 1u) << "the request carries the error once";
    EXPECT_EQ(records[0].repeatCount, 0u);
}

TEST_F(Factories, AMemberListAtTheLimitAndTheListMadeOfItReportOnce) {
    MemQuery request(&connection);
    request.SetBufferError(1);
    // What a member list that stops at the limit reports, naming the member.
    request.QueryError(OVRAMsg::SET_SIZE_LIMIT_CODE, OVRAMsg::MemberListLimitMsg, "OVRAMember::GetDescendants",
                       I18NString(), 7, I18NString("[Product].[All]"));
    // The record already held names another operation than CreateTupleList would. The count must
    // still stay at 1, so the once-per-request rule cannot depend on the operation name.
    EXPECT_EQ(OVRATupleList::CreateTupleList(&connection, 1, request.GetSetSizeLimit())->ListType(), BIG_TUPLE_LIST);
    EXPECT_EQ(request.GetMessageRecords().size(), 1u);
}

TEST_F(Factories, OutsideARequestTheLimitIsRaisedAndWithoutAQueryItIsTheInternalError) {
    // The factory is given the connection and no query. The error is raised instead of buffered,
    // which shows that it asks this newer query and not the fixture's buffering one.
    MemQuery request(&connection);
    const Raised raised = RaisedBy([&] { OVRATupleList::CreateTupleList(&connection, 1, request.GetSetSizeLimit()); });
    EXPECT_EQ(raised.code, OVRAMsg::SET_SIZE_LIMIT_CODE);
    EXPECT_EQ(raised.message, OVRAMsg::MemberListLimitMsg);

    // This connection has no query. Even an empty one-dimension list fails, so a query is needed
    // before the count matters, and a null connection ends in the same internal error.
    MemConnection lone;
    EXPECT_EQ(InternalErrorOf([&] { OVRATupleList::CreateTupleList(&lone, 1, 0); }), "OVRATupleList::CreateTupleList");
    EXPECT_EQ(InternalErrorOf([&] { OVRATupleList::CreateTupleList(nullptr, 1, 0); }), "OVRATupleList::CreateTupleList");
}

TEST_F(Factories, UnionsOfOneDimensionSimpleAndSingleListsAreCopied) {
    // Bits 0 and 2 of three are set, so Cake drops out and the view reads "Tea Bread". The lambda
    // is called on the spot to pass finished flags to ApplyFilter.
    BRNSmartPointer<OVRATupleList> filtered = Simple({tea, cake, bread})->ApplyFilter(0, [] {
        BRNSmartPointer<OVRAFlags> flags = OVRAFlags::CreateFlags(3);
        flags->Set(0);
        flags->Set(2);
        return flags;
    }());
    // A union here is a concatenation: parts follow each other in order, an empty part adds
    // nothing, and repeats stay ("Tea Tea"). Kind "Simple" marks a copy and "Union" a view over
    // the parts; one filtered or members part is enough to get the view.
    const struct {
        const char* what;
        std::function<Lists()> parts;
        const char* kind;
        std::string tuples;
    } cases[] = {
        {"single then simple", [&] { return Lists{Single({cake}), Simple({tea, bread})}; }, "Simple", "Cake Tea Bread"},
        {"simple lists", [&] { return Lists{Simple({tea}), Simple({}), Simple({north, south})}; }, "Simple",
         "Tea North South"},
        {"one simple list", [&] { return Lists{Simple({tea, tea})}; }, "Simple", "Tea Tea"},
        {"a filtered part", [&] { return Lists{Simple({north}), filtered}; }, "Union", "North Tea Bread"},
        {"a members part", [&] { return Lists{Simple({north}), OVRATupleList::CreateMembersTupleList(&connection, family, 9)}; },
         "Union", "North Drinks Food"},
        {"two-dimension parts", [&] { return Lists{Single({north, tea}), Created(2, {{south, cake}})}; }, "Union",
         "North*Tea South*Cake"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Lists parts = test.parts();
        BRNSmartPointer<OVRATupleList> list = OVRATupleList::CreateUnionTupleList(parts);
        EXPECT_STREQ(list->TypeName(), test.kind);
        EXPECT_EQ(Read(list.get()), test.tuples);
    }
}

TEST_F(Factories, TheViewFactoriesRefuseNoPartsAndPartsOfOtherWidths) {
    Lists none;
    Lists mixed{Simple({tea}), Single({north, tea})};
    // Simple and single parts can take the copying path, so this second mix starts with a
    // two-dimension list from CreateTupleList. Widths 1 and 2 must be refused on either path.
    Lists mixedViews{Created(2, {{north, tea}}), Simple({tea})};
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRATupleList::CreateUnionTupleList", [&] { OVRATupleList::CreateUnionTupleList(none); }},
        {"OVRATupleList::CreateUnionTupleList", [&] { OVRATupleList::CreateUnionTupleList(mixed); }},
        {"OVRATupleList::CreateUnionTupleList", [&] { OVRATupleList::CreateUnionTupleList(mixedViews); }},
        {"OVRATupleList::CreateCrossjoinTupleList", [&] { OVRATupleList::CreateCrossjoinTupleList(none); }},
        {"OVRAMembersTupleList::OVRAMembersTupleList",
         [&] { OVRATupleList::CreateMembersTupleList(&connection, tea, 10); }},
    };
    // The last row passes a member where the other tests pass a level; its error carries the name
    // of the list's constructor, not that of the factory.
    for (const auto& test : cases) EXPECT_EQ(InternalErrorOf(test.call), test.operation);
}

TEST_F(Factories, CrossjoinsAndMembersListsAreMadeAsTheirKinds) {
    // The first factor varies slowest. With two rows in the second factor, row 2 * i + j pairs row
    // i of the first with row j of the second, so row 1 is North*Cake*A1 and row 2 is South*Tea*A.
    Lists factors{Simple({north, south}), Created(2, {{tea, a}, {cake, a1}})};
    BRNSmartPointer<OVRATupleList> crossjoin = OVRATupleList::CreateCrossjoinTupleList(factors);
    EXPECT_EQ(crossjoin->ListType(), CROSSJOIN_TUPLE_LIST);
    EXPECT_EQ(Read(crossjoin.get()), "North*Tea*A North*Cake*A1 South*Tea*A South*Cake*A1");
    // A view's copies go through CreateTupleList: a tree for three dimensions.
    BRNSmartPointer<OVRATupleList> subset = crossjoin->Subset(1, 2);
    EXPECT_EQ(subset->ListType(), TREE_TUPLE_LIST);
    EXPECT_EQ(Read(subset.get()), "North*Cake*A1 South*Tea*A");
    // The index of a crossjoin works on a stored copy of the tuples, and that copy is a tree as
    // well.
    EXPECT_EQ(crossjoin->GetTupleIndex()->TupleList()->ListType(), TREE_TUPLE_LIST);

    // The count cuts the level short: Item has four members, and the first two in hierarchy order
    // are shown.
    BRNSmartPointer<OVRATupleList> members = OVRATupleList::CreateMembersTupleList(&connection, item, 2);
    EXPECT_EQ(members->ListType(), MEMBERS_TUPLE_LIST);
    // This is asked before anything reads the list, so it shows that the factory itself does not
    // expand it.
    EXPECT_EQ(OVRAMembersTupleList::MembersTupleListPtr(members)->IsExpanded(), 0);
    EXPECT_EQ(Read(members.get()), "Tea Coffee");
}
