// The tuple-list base: serial numbers, the hash of the contents, the operations only
// some kinds support, the defaults every kind inherits and the debug print.
#include <gtest/gtest.h>

#include <functional>

#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {
constexpr long INTERNAL_ERROR = -5050002;

//! A member whose hash key the test chooses.
class HashedMember : public BareMember {
public:
    // There is no hierarchy behind this member, so it suits just those operations that need
    // nothing but its hash key.
    explicit HashedMember(uint32_t hash) : BareMember(nullptr, "hashed"), m_hash(hash) {}
    uint32_t GetHashIndex() override { return m_hash; }

private:
    uint32_t m_hash;
};

//! A list read only through cursors, as views are: it shows a TestTupleList and keeps
//! every default of the base.
class CursorOnlyList : public OVRATupleList {
public:
    // The base is initialised first, while `shown` still holds the list; the move into m_shown
    // comes after. Reading the connection from `shown` is therefore valid here, but the body has
    // to go through m_shown.
    explicit CursorOnlyList(BRNSmartPointer<TestTupleList> shown)
        : OVRATupleList(shown->Connection()), m_shown(std::move(shown)) {
        // Size and width are copied once. Tuples appended to the shown list later would not change
        // what this view reports.
        m_size = m_shown->Size();
        m_dimensionCount = m_shown->DimensionCount();
    }
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override { return m_shown->Goto(position); }
    // A borrowed kind: code that casts on it would meet a different class.
    uint32_t ListType() override { return FILTERED_TUPLE_LIST; }
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override { m_shown->GetDimensionList(out); }
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override { m_shown->GetHierarchyList(out); }
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override { return other.get() == this; }
    // From here on the answers are fixed and empty, so a test about levels, matches or calculated
    // tuples cannot use this list.
    uint32_t FindMaxCount(uint32_t) override { return 0; }
    void CollectLevels(std::set<OVRALevel*>&) override {}
    int Find(const BRNSmartPointer<OVRAMember>*, uint32_t, uint32_t, std::vector<uint32_t>*) override { return 0; }
    void FindCalculatedTuples(uint32_t, uint32_t, uint32_t, uint32_t, BRNSmartPointer<OVRAFlags>&,
                              BRNSmartPointer<OVRAFlags>&) override {}
    const char* TypeName() override { return "CursorOnly"; }

private:
    BRNSmartPointer<TestTupleList> m_shown;
};

using TupleListBase = TupleModel;
}  // namespace

// The differences of 1 and 2 hold because no other list is made in between. An empty list takes a
// number too, and the wrapper takes one of its own besides that of the list it shows.
TEST_F(TupleListBase, EveryNewListTakesTheNextSerialNumber) {
    BRNSmartPointer<TestTupleList> first = List1({tea});
    BRNSmartPointer<TestTupleList> second = List2({});
    BRNSmartPointer<CursorOnlyList> third(new CursorOnlyList(first));
    EXPECT_GT(first->Serial(), 0u);
    EXPECT_EQ(second->Serial(), first->Serial() + 1);
    EXPECT_EQ(third->Serial(), first->Serial() + 2) << "whatever the kind";
}

TEST_F(TupleListBase, HashFoldsTheMembersHashKeysAndIsNeverZero) {
    const auto m = [](uint32_t hash) { return BRNSmartPointer<OVRAMember>(new HashedMember(hash)); };
    const struct {
        const char* what;
        uint32_t dimensions;
        std::vector<Members> tuples;
        // The hash starts at 0 and each key is folded in as hash * 3 + key, tuple after tuple.
        // Keys 2 and 5 give 11, keys 5 and 2 give 17, so order counts. In the last row 0x80000000
        // * 3 wraps to 0x80000000, and adding 1 gives 0x80000001. Since 0 is replaced by 1,
        // different contents can share a hash.
        uint32_t expected;
    } cases[] = {
        {"two one-member tuples", 1, {{m(2)}, {m(5)}}, (0 * 3 + 2) * 3 + 5},
        {"one two-member tuple, in dimension order", 2, {{m(5), m(2)}}, 5 * 3 + 2},
        {"a hash of 0 stands as 1", 1, {{m(0)}}, 1},
        {"an empty list", 2, {}, 1},
        {"arithmetic wraps", 1, {{m(0x80000000u)}, {m(1)}}, 0x80000000u * 3u + 1u},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BRNSmartPointer<TestTupleList> list = MakeList(&connection, test.dimensions, test.tuples);
        EXPECT_EQ(list->GetHash(), test.expected);
        // A view and a stored list with the same tuples must hash alike, whichever way the members
        // are reached.
        BRNSmartPointer<CursorOnlyList> view(new CursorOnlyList(list));
        EXPECT_EQ(view->GetHash(), test.expected) << "read through cursors alike";
    }
}

TEST_F(TupleListBase, KindsWithoutRandomAccessRefuseMembersTuplesAndAppends) {
    BRNSmartPointer<CursorOnlyList> view(new CursorOnlyList(List1({tea, coffee})));
    Members tuple(1);
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRATupleList::AddTuple", [&] { view->AddTuple(tuple.data()); }},
        {"OVRATupleList::Member", [&] { view->Member(0, 0); }},
        {"OVRATupleList::Tuple", [&] { view->Tuple(0, tuple.data()); }},
    };
    // The raised operation names the base class because the view overrides none of the three. Its
    // tuples are reached through Goto.
    for (const auto& test : cases) {
        const Raised raised = RaisedBy(test.call);
        EXPECT_EQ(raised.code, INTERNAL_ERROR) << test.operation;
        EXPECT_EQ(raised.operation, test.operation);
    }
    EXPECT_EQ(view->Size(), 2u) << "nothing was appended";
}

TEST_F(TupleListBase, DefaultsOfTheBase) {
    BRNSmartPointer<TestTupleList> shown = List1({tea, coffee});
    BRNSmartPointer<CursorOnlyList> view(new CursorOnlyList(shown));
    EXPECT_EQ(view->Size(), 2u);
    EXPECT_EQ(view->DimensionCount(), 1u);
    EXPECT_EQ(view->HasCommonParent(), 0);
    EXPECT_EQ(view->HasCalculation(), 0);
    EXPECT_EQ(view->Connection(), &connection);

    BRNSmartPointer<OVRAFlags> flags;
    // The vector starts with one entry so that appending can be told from replacing. A list that
    // does not break down adds itself as its one part.
    std::vector<BRNSmartPointer<OVRATupleList>> parts{shown};
    view->Decompose(flags, parts);
    ASSERT_EQ(parts.size(), 2u) << "appended to what the vector held";
    EXPECT_EQ(parts[1].get(), view.get());
    EXPECT_FALSE(flags) << "no bit set of its own";

    // Capturing has to start before the print and ends with GetCapturedStdout, which returns
    // everything written in between; the comparison therefore covers the complete output.
    testing::internal::CaptureStdout();
    OVRATupleList::Dump2(view.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "huh?\n");
}
