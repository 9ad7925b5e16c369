// The members list: what it answers from its element without listing the members, the
// one simple list it lists them into when tuples are first needed, and equality by element
// and limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "foundation/OVRALevel.h"
#include "memory/MemLevel.h"
#include "support/RaisedError.h"
#include "tuples/OVRAMembersTupleList.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {

// The test framework builds a fresh fixture for each test, so a list expanded in one test is not
// seen by another.
struct MembersLists : TupleModel {
    // The initializer runs after the TupleModel base is built, so build and products are ready for
    // use.
    MemLevel* sub = build.AddLevel(products, "Sub");  // below the items, without members

    // The default limit lies well above the number of members in the model, so it cuts nothing off
    // unless a test passes a smaller one.
    BRNSmartPointer<OVRAMembersTupleList> MembersOf(OVRAElement* element, uint32_t limit = 100) {
        return new OVRAMembersTupleList(&connection, element, limit);
    }
    BRNSmartPointer<OVRAElement> Depth(OVRAHierarchy* hierarchy, unsigned depth) {
        return new OVRADepth(hierarchy, depth);
    }
};

// Standard output can have just one capture at a time, so this must not be called while another is
// open.
std::string DumpOf(OVRATupleList* list) {
    testing::internal::CaptureStdout();
    list->Dump(0);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

// Order matters here: the checks up to the first IsExpanded must run before Size, which needs the
// tuples and so lists the members.
TEST_F(MembersLists, ShapeEqualityAndDumpLeaveTheMembersUnlisted) {
    BRNSmartPointer<OVRAMembersTupleList> list = MembersOf(item);
    BRNSmartPointer<OVRADimension> dimension;
    BRNSmartPointer<OVRAHierarchy> hierarchy;
    EXPECT_EQ(list->DimensionCount(), 1u);
    // The call fills one entry per dimension. With a dimension count of 1, the address of a single
    // pointer is enough.
    list->GetDimensionList(&dimension);
    list->GetHierarchyList(&hierarchy);
    EXPECT_EQ(dimension.get(), products->Dimension().get());
    EXPECT_EQ(hierarchy.get(), products);
    EXPECT_EQ(list->FindMaxCount(0), 0u);
    EXPECT_EQ(list->IsEqual(MembersOf(item)), 1);
    char text[512] = {};
    EXPECT_EQ(DumpOf(list.get()), std::string("MembersTL (Expanded:F):\n. [0] ") + item->Dump(text) + "\n");
    // This covers the calls above together: had one of them listed the members, the flag would
    // already be 1.
    EXPECT_EQ(list->IsExpanded(), 0);

    EXPECT_EQ(list->Size(), 4u);
    EXPECT_EQ(list->IsExpanded(), 1);
    const std::string dump = DumpOf(list.get());
    // Once expanded, the first line changes from F to T and the simple list is dumped as an
    // indented part below it.
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "MembersTL (Expanded:T):");
    EXPECT_NE(dump.find("\n. SimpleTL"), std::string::npos) << dump;

    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0);
    EXPECT_EQ(cursor->TupleList(), list->GetExpandedTupleListPtr().get()) << "a cursor of the expanded list";
    EXPECT_EQ(cursor->TupleList()->ListType(), SIMPLE_TUPLE_LIST);
    EXPECT_EQ(Read(list.get()), "Tea Coffee Bread Cake");
    // Both calls must return the same object; a list built anew for each call would give two
    // addresses.
    EXPECT_EQ(list->GetExpandedTupleListPtr().get(), list->GetExpandedTupleListPtr().get()) << "listed once";
}

// A parent comes before its children, as in Drinks Tea Coffee. The limit cuts from the end: a
// limit of 3 on the four items leaves out Cake.
TEST_F(MembersLists, TheElementsMembersInHierarchyOrderWithinTheLimit) {
    const struct {
        const char* what;
        BRNSmartPointer<OVRAElement> element;
        uint32_t limit;
        std::string tuples;
        OVRAHierarchy* hierarchy;  //!< null: no hierarchy list (a dimension)
    } cases[] = {
        {"dimension", products->Dimension(), 100, "All Drinks Tea Coffee Food Bread Cake", nullptr},
        {"hierarchy", products, 100, "All Drinks Tea Coffee Food Bread Cake", products},
        {"level", family, 100, "Drinks Food", products},
        {"level within a limit", item, 3, "Tea Coffee Bread", products},
        {"depth", Depth(chain, 1), 100, "A1", chain},
        {"level without members", sub, 100, "", products},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BRNSmartPointer<OVRAMembersTupleList> list = MembersOf(test.element.get(), test.limit);
        EXPECT_EQ(Read(list.get()), test.tuples);
        // The expected size is the number of spaces plus one, so "Tea Coffee Bread" gives 3. Empty
        // text needs its own branch, since it would otherwise count as 1. This works as long as
        // member names contain no spaces.
        EXPECT_EQ(list->Size(), static_cast<uint32_t>(test.tuples.empty() ? 0 : std::count(test.tuples.begin(), test.tuples.end(), ' ') + 1));
        BRNSmartPointer<OVRADimension> dimension;
        list->GetDimensionList(&dimension);
        // The row without a hierarchy is the dimension of products, so products stands in for the
        // missing pointer.
        EXPECT_EQ(dimension.get(), (test.hierarchy ? test.hierarchy : products)->Dimension().get());
        BRNSmartPointer<OVRAHierarchy> hierarchy;
        // A dimension does not settle on one hierarchy, so asking for it is the internal error,
        // while the tuples and the dimension are still answered.
        if (!test.hierarchy) {
            EXPECT_EQ(InternalErrorOf([&] { list->GetHierarchyList(&hierarchy); }),
                      "OVRAMembersTupleList::GetHierarchyList");
            continue;
        }
        list->GetHierarchyList(&hierarchy);
        EXPECT_EQ(hierarchy.get(), test.hierarchy);
    }
}

TEST_F(MembersLists, EqualListsHaveEqualElementsAndLimits) {
    BRNSmartPointer<OVRAMembersTupleList> level = MembersOf(item, 10);
    const struct {
        const char* what;
        // Returning the base type lets one table hold members lists and a simple list. The last
        // row lists the members of level when it is called, and it stays unequal although the
        // tuples are the same.
        std::function<BRNSmartPointer<OVRATupleList>()> other;
        int equal;
    } cases[] = {
        {"the same level and limit", [&] { return MembersOf(item, 10); }, 1},
        {"another limit", [&] { return MembersOf(item, 20); }, 0},
        {"another level", [&] { return MembersOf(family, 10); }, 0},
        {"the level's hierarchy", [&] { return MembersOf(products, 10); }, 0},
        {"a simple list of the same members", [&] { return level->GetExpandedTupleListPtr(); }, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(level->IsEqual(test.other()), test.equal);
    }
    // The temporary handle from Depth is gone after this statement, so the comparisons below rely
    // on the list keeping its element alive.
    BRNSmartPointer<OVRAMembersTupleList> depth2 = MembersOf(Depth(chain, 2).get());
    EXPECT_EQ(depth2->IsEqual(MembersOf(Depth(chain, 2).get())), 1) << "two depth objects of one depth";
    EXPECT_EQ(depth2->IsEqual(MembersOf(Depth(chain, 1).get())), 0);
    // Equality is decided from the element and the limit, so comparing must not list the members.
    EXPECT_EQ(depth2->IsExpanded(), 0);
    EXPECT_EQ(MembersOf(products->Dimension().get())->IsEqual(MembersOf(products->Dimension().get())), 1);
}

TEST_F(MembersLists, SearchesHashesAndScansAreTheExpandedLists) {
    BRNSmartPointer<OVRAMembersTupleList> list = MembersOf(item);
    // A key has one member per dimension, hence a single entry. Bread is third among the items, so
    // it is found at position 2.
    const Members key{bread};
    std::vector<uint32_t> positions;
    EXPECT_EQ(list->Find(key.data(), 0, 4, &positions), 1);
    EXPECT_EQ(positions, std::vector<uint32_t>{2});
    EXPECT_EQ(list->GetHash(), list->GetExpandedTupleListPtr()->GetHash());
    std::set<OVRALevel*> levels;
    list->CollectLevels(levels);
    EXPECT_EQ(levels, std::set<OVRALevel*>{item});
    BRNSmartPointer<OVRAFlags> calculated, tagged;
    // None of the four items is calculated, so the first result stays a null pointer instead of
    // becoming an all-clear set.
    list->FindCalculatedTuples(0, 4, 0, 4, calculated, tagged);
    EXPECT_FALSE(calculated);
    EXPECT_EQ(Read(list->Distinct().get()), "Tea Coffee Bread Cake");
}

TEST_F(MembersLists, MisuseIsTheInternalError) {
    BRNSmartPointer<OVRAMembersTupleList> list = MembersOf(item);
    Members tuple(1);
    // The expected name is the class that raises the error: Tuple and AddTuple are refused under
    // the base class name, the others under the members list's own.
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRAMembersTupleList::OVRAMembersTupleList", [&] { MembersOf(tea); }},
        {"OVRAMembersTupleList::OVRAMembersTupleList", [&] { MembersOf(nullptr); }},
        {"OVRAMembersTupleList::GetHierarchyList", [&] {
             BRNSmartPointer<OVRAHierarchy> hierarchy;
             MembersOf(products->Dimension().get())->GetHierarchyList(&hierarchy);
         }},
        {"OVRATupleList::Tuple", [&] { list->Tuple(0, tuple.data()); }},
        {"OVRATupleList::Tuple", [&] {
             // Size expands the list first, so this row checks that Tuple is refused in that state
             // too, after the row before tried it unexpanded.
             list->Size();
             list->Tuple(0, tuple.data());
         }},
        {"OVRATupleList::AddTuple", [&] { list->AddTuple(tuple.data()); }},
        {"OVRAMembersTupleList::MembersTupleListPtr", [&] { OVRAMembersTupleList::MembersTupleListPtr(List1({tea})); }},
    };
    for (const auto& test : cases) EXPECT_EQ(InternalErrorOf(test.call), test.operation);
    // The conversion refuses a simple list above, and for a members list it returns the same
    // object, not a copy.
    EXPECT_EQ(OVRAMembersTupleList::MembersTupleListPtr(list).get(), list.get());
}
