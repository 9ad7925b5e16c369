// The single and simple lists: one tuple and one dimension stored and walked, their
// copies and unions, hashes that follow appends, equality, searches within a range,
// common parents and calculations, levels, calculated tuples, debug prints and the
// ancestor walks of their cursors.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "memory/MemLevel.h"
#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "tuples/OVRASimpleTupleList.h"
#include "tuples/OVRASingleTupleList.h"
#include "tuples/TupleFixture.h"

using namespace tupletest;

namespace {
// Exercises two ways of storing tuples: a single list holds one tuple of several members, and a
// simple list holds several members of one dimension. Tests build them from the fixture's members,
// read them back as text through cursors, and compare refused calls by the operation their error
// names. Lists from List1 and List2, of the suites' own kind, serve as the reference for hashes
// and as a foreign kind for copies, unions and equality. Refused calls are expected to raise this
// code.
constexpr long INTERNAL_ERROR = -5050002;

using ListPtr = BRNSmartPointer<OVRATupleList>;

//! A member whose calculation is suppressed, or also tagged, as the test says.
class FlaggedMember : public BareMember {
public:
    // The two flags are set separately, so that a member can be tagged without being suppressed;
    // such a member must not count as calculated.
    FlaggedMember(OVRAHierarchy* hierarchy, const char* name, int suppressed, int tag)
        : BareMember(hierarchy, name), m_suppressed(suppressed), m_tag(tag) {}
    int IsSuppressCalculation() override { return m_suppressed; }
    int GetTag() override { return m_tag; }

private:
    int m_suppressed, m_tag;
};

struct StoredLists : TupleModel {
    // The number of members becomes the number of dimensions; there is one row whatever the size.
    BRNSmartPointer<OVRASingleTupleList> Single(const Members& tuple) {
        return new OVRASingleTupleList(&connection, tuple.data(), static_cast<uint32_t>(tuple.size()));
    }
    // The number of members becomes the number of rows; the dimension count stays 1.
    BRNSmartPointer<OVRASimpleTupleList> Simple(const Members& members) {
        return new OVRASimpleTupleList(&connection, members.data(), static_cast<uint32_t>(members.size()));
    }
    //! What an ancestor search from `row` of `list` at `dimension` found, as "name@row".
    std::string Ancestors(OVRATupleList* list, uint32_t row, uint32_t dimension, int ancestorsOnly) {
        // The cursor writes one member for each dimension, so the buffer needs that many slots
        // before Tuple is called. GetAncestors then takes the filled tuple as its starting point.
        Members tuple(list->DimensionCount());
        BRNSmartPointer<OVRATupleRef> cursor = list->Goto(row);
        cursor->Tuple(tuple.data());
        std::vector<OVRAMemberOrdinal*> found;
        cursor->GetAncestors(tuple.data(), dimension, found, ancestorsOnly);
        std::string text;
        for (OVRAMemberOrdinal* entry : found) {
            text += (text.empty() ? "" : " ") + Name(entry->GetMember().get()) + "@" +
                    std::to_string(entry->GetOrdinal());
            // The entries found belong to the caller, so each is deleted once its name and row are
            // in the text.
            delete entry;
        }
        return text;
    }
};
}  // namespace

TEST_F(StoredLists, OneTupleStoredAndWalked) {
    BRNSmartPointer<OVRASingleTupleList> list = Single({tea, north});
    EXPECT_EQ(list->ListType(), SINGLE_TUPLE_LIST);
    EXPECT_STREQ(list->TypeName(), "Single");
    EXPECT_EQ(list->Size(), 1u);
    EXPECT_EQ(list->DimensionCount(), 2u);
    EXPECT_EQ(Read(list.get()), "Tea*North");
    BRNSmartPointer<OVRADimension> dimensions[2];
    BRNSmartPointer<OVRAHierarchy> hierarchies[2];
    list->GetDimensionList(dimensions);
    list->GetHierarchyList(hierarchies);
    EXPECT_EQ(dimensions[1], north->Dimension());
    EXPECT_EQ(hierarchies[0].get(), products);

    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0);
    EXPECT_EQ(cursor->ListType(), SINGLE_TUPLE_LIST);
    EXPECT_EQ(cursor->TupleList(), list.get());
    // One member is pushed for each dimension, the last dimension first, which leaves tea above
    // north.
    cursor->PushQueryDomain(&query);
    ASSERT_EQ(query.GetDomainStack().size(), 2u);
    EXPECT_EQ(query.GetDomainStack().back().get(), tea) << "the first dimension's member on top";
    // As many domains are popped as were pushed, so the query's stack is back where it was.
    query.PopQueryDomains(2);
    // The clone is taken before the cursor moves and must keep its own position.
    BRNSmartPointer<OVRATupleRef> clone = cursor->Clone();
    // The first step moves from row 0 to 1, just past the only tuple; the second must leave the
    // position at 1.
    ++*cursor;
    EXPECT_EQ(cursor->IsValid(), 0);
    ++*cursor;
    EXPECT_EQ(cursor->Ordinal(), 1u) << "a cursor that is not valid stays";
    EXPECT_EQ(clone->IsValid(), 1);
    EXPECT_EQ(list->Goto(7)->IsValid(), 0) << "the list hands out a cursor at any position";
    // Moving an existing cursor past the end is an error, although the list itself gives out a
    // cursor at such a position.
    const Raised raised = RaisedBy([&] { cursor->Goto(1); });
    EXPECT_EQ(raised.code, INTERNAL_ERROR);
    EXPECT_EQ(raised.operation, "OVRASingleTupleRef::Goto");
}

TEST_F(StoredLists, OneDimensionStoredAndWalked) {
    BRNSmartPointer<OVRASimpleTupleList> list = Simple({tea, coffee});
    // The temporary array is gone after this statement, so the list must have stored the member
    // itself and not the address of the array.
    list->AddTuple(Members{bread}.data());
    EXPECT_EQ(list->ListType(), SIMPLE_TUPLE_LIST);
    EXPECT_STREQ(list->TypeName(), "Simple");
    EXPECT_EQ(list->Size(), 3u);
    EXPECT_EQ(list->DimensionCount(), 1u);
    EXPECT_EQ(Read(list.get()), "Tea Coffee Bread");
    EXPECT_EQ(list->Member(1, 0).get(), coffee);
    Members tuple(1);
    list->Tuple(2, tuple.data());
    EXPECT_EQ(tuple[0].get(), bread);

    // With one dimension just one domain is pushed, so one is popped below.
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(2);
    cursor->PushQueryDomain(&query);
    ASSERT_EQ(query.GetDomainStack().size(), 1u);
    EXPECT_EQ(query.GetDomainStack().back().get(), bread);
    query.PopQueryDomains(1);
    // Row 3 is the first past the end and shows the same difference: the list gives a cursor that
    // is not valid, the cursor's own Goto raises.
    EXPECT_EQ(list->Goto(3)->IsValid(), 0);
    EXPECT_EQ(RaisedBy([&] { cursor->Goto(3); }).operation, "OVRASimpleTupleRef::Goto");

    const BRNSmartPointer<OVRATupleList> empty = Simple({});
    EXPECT_EQ(Read(empty.get()), "");
    EXPECT_EQ(OVRATupleList::CreateTupleList(&connection, 1, 0)->ListType(), SIMPLE_TUPLE_LIST)
        << "one dimension is stored as a simple list";
}

TEST_F(StoredLists, RefusedCallsRaiseTheInternalErrorAndChangeNothing) {
    BRNSmartPointer<OVRASingleTupleList> single = Single({tea});
    // A tuple of no members has no dimension, hierarchy or level to give, so asking for them is
    // refused.
    BRNSmartPointer<OVRASingleTupleList> noTuple = Single({});
    BRNSmartPointer<OVRASimpleTupleList> simple = Simple({tea, coffee});
    BRNSmartPointer<OVRASimpleTupleList> empty = Simple({});
    Members tuple(1);
    BRNSmartPointer<OVRADimension> dimension;
    BRNSmartPointer<OVRAHierarchy> hierarchy;
    std::set<OVRALevel*> levels;
    // Adding to a single list, or reading it by row, is refused under the base class's name.
    // Reading row 2 of a simple list with Tuple is reported under Member's name. An empty simple
    // list refuses Find, whereas an empty OVRASet answers 0, so callers that use the list directly
    // must check for emptiness first.
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRATupleList::AddTuple", [&] { single->AddTuple(tuple.data()); }},
        {"OVRATupleList::Member", [&] { single->Member(0, 0); }},
        {"OVRATupleList::Tuple", [&] { single->Tuple(0, tuple.data()); }},
        {"OVRASingleTupleList::GetDimensionList", [&] { noTuple->GetDimensionList(&dimension); }},
        {"OVRASingleTupleList::GetHierarchyList", [&] { noTuple->GetHierarchyList(&hierarchy); }},
        {"OVRASingleTupleList::CollectLevels", [&] { noTuple->CollectLevels(levels); }},
        {"OVRASimpleTupleList::Member", [&] { simple->Member(2, 0); }},
        {"OVRASimpleTupleList::Member", [&] { simple->Member(0, 1); }},
        {"OVRASimpleTupleList::Member", [&] { simple->Tuple(2, tuple.data()); }},
        {"OVRASimpleTupleList::GetDimensionList", [&] { empty->GetDimensionList(&dimension); }},
        {"OVRASimpleTupleList::GetHierarchyList", [&] { empty->GetHierarchyList(&hierarchy); }},
        {"OVRASimpleTupleList::CollectLevels", [&] { empty->CollectLevels(levels); }},
        {"OVRASimpleTupleList::Find", [&] { empty->Find(tuple.data(), 0, 1, nullptr); }},
    };
    for (const auto& test : cases) {
        const Raised raised = RaisedBy(test.call);
        EXPECT_EQ(raised.code, INTERNAL_ERROR) << test.operation;
        // The operation name tells the refusals apart, since the code is the same for all of them.
        EXPECT_EQ(raised.operation, test.operation);
    }
    // These reads come after all the refused calls and show that none of them left a partial
    // change; the level set passed to two of them is still empty.
    EXPECT_EQ(Read(single.get()), "Tea");
    EXPECT_EQ(Read(simple.get()), "Tea Coffee");
    EXPECT_TRUE(levels.empty());
}

TEST_F(StoredLists, CopiesAndUnions) {
    const ListPtr single = Single({bread});
    const ListPtr pair = Single({tea, north});
    const ListPtr simple = Simple({tea, coffee});
    const ListPtr test = List1({cake});
    // A copy takes only its own kind. A union joins its parts in the order given, keeps duplicates
    // (bread twice gives Bread Bread) and gets nothing from an empty part. It needs at least one
    // part, and each must be a simple or single list of one dimension.
    const struct {
        const char* what;
        std::function<ListPtr()> make;
        std::string expected;  // the tuples, or the operation of the internal error
    } cases[] = {
        {"a copy of a single list", [&] { return ListPtr(new OVRASingleTupleList(*pair)); }, "Tea*North"},
        {"a copy of a simple list", [&] { return ListPtr(new OVRASimpleTupleList(*simple)); }, "Tea Coffee"},
        {"a single copy of another kind", [&] { return ListPtr(new OVRASingleTupleList(*simple)); },
         "SingleTupleListPtr"},
        {"a simple copy of another kind", [&] { return ListPtr(new OVRASimpleTupleList(*single)); },
         "SimpleTupleListPtr"},
        {"a simple and a single list", [&] { return ListPtr(new OVRASimpleTupleList({simple, single})); },
         "Tea Coffee Bread"},
        {"a single and an empty simple list",
         [&] { return ListPtr(new OVRASimpleTupleList({single, Simple({}), single})); }, "Bread Bread"},
        {"a part of two dimensions", [&] { return ListPtr(new OVRASimpleTupleList({simple, pair})); },
         "OVRASimpleTupleList::OVRASimpleTupleList"},
        {"a part of another kind", [&] { return ListPtr(new OVRASimpleTupleList({simple, test})); },
         "OVRASimpleTupleList::OVRASimpleTupleList"},
        {"no part", [&] { return ListPtr(new OVRASimpleTupleList(std::vector<ListPtr>{})); },
         "OVRASimpleTupleList::OVRASimpleTupleList"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListPtr made;
        // The list is assigned inside the call, so after an error there is nothing to read; a code
        // of 0 means that it was made. That is why the failing rows stop before the checks below.
        const Raised raised = RaisedBy([&] { made = c.make(); });
        if (raised.code) {
            EXPECT_EQ(raised.code, INTERNAL_ERROR);
            EXPECT_EQ(raised.operation, c.expected);
            continue;
        }
        EXPECT_EQ(Read(made.get()), c.expected);
        // A copy or union takes its connection from the lists it was made from, as none is passed
        // in.
        EXPECT_EQ(made->Connection(), &connection);
    }
    EXPECT_EQ(Read(simple.get()), "Tea Coffee") << "the parts are left as they were";
}

TEST_F(StoredLists, HashesFoldTheMembersAndFollowAppends) {
    // The base's hash reads the tuples through cursors; the stored kinds must agree with it.
    EXPECT_EQ(Single({tea, north})->GetHash(), List2({{tea, north}})->GetHash());
    EXPECT_EQ(Simple({tea, coffee, bread})->GetHash(), List1({tea, coffee, bread})->GetHash());
    // The order of the members counts: with hash indexes 5 and 7 this gives 5 * 3 + 7 = 22, and
    // the other way round 7 * 3 + 5 = 26.
    EXPECT_EQ(Simple({tea, coffee})->GetHash(), tea->GetHashIndex() * 3 + coffee->GetHashIndex());
    // An empty list hashes to 1, not 0.
    EXPECT_EQ(Simple({})->GetHash(), 1u);

    // A list that sets share is appended to in place: what was worked out before goes.
    BRNSmartPointer<OVRASimpleTupleList> list = Simple({tea, coffee});
    // Hash and search are both run before the append, so that anything the list keeps from them
    // would be out of date afterwards.
    const uint32_t before = list->GetHash();
    EXPECT_EQ(list->Find(Members{cake}.data(), 0, 2, nullptr), 0);
    list->AddTuple(Members{cake}.data());
    EXPECT_NE(list->GetHash(), before);
    EXPECT_EQ(list->GetHash(), Simple({tea, coffee, cake})->GetHash());
    std::vector<uint32_t> positions;
    // The range now takes in row 2, where the new member must be found.
    EXPECT_EQ(list->Find(Members{cake}.data(), 0, 3, &positions), 1);
    EXPECT_EQ(positions, std::vector<uint32_t>{2});
}

// Kind, size, members and their order must all agree. Even one and the same tuple, Tea, is unequal
// when held by a simple list and by a single one, and this is checked from both sides.
TEST_F(StoredLists, EqualWhenOfOneKindWithEqualMembers) {
    const ListPtr simple = Simple({tea, coffee});
    const ListPtr single = Single({tea, north});
    const struct {
        const char* what;
        ListPtr a, b;
        int expected;
    } cases[] = {
        {"the same simple list", simple, simple, 1},
        {"equal members", simple, Simple({tea, coffee}), 1},
        {"another order", simple, Simple({coffee, tea}), 0},
        {"fewer members", simple, Simple({tea}), 0},
        {"another kind", Simple({tea}), Single({tea}), 0},
        {"a simple list of a list of the suites' kind", Simple({tea}), List1({tea}), 0},
        {"the same single list", single, single, 1},
        {"an equal tuple", single, Single({tea, north}), 1},
        {"another member", single, Single({tea, south}), 0},
        {"a shorter tuple", single, Single({tea}), 0},
        {"a single list of another kind", Single({tea}), Simple({tea}), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a->IsEqual(c.b), c.expected) << c.what;
}

TEST_F(StoredLists, SearchesHonourTheirRange) {
    const ListPtr simple = Simple({tea, coffee, bread, tea});
    const ListPtr single = Single({tea, north});
    // Ranges run from first up to but not including end. Tea is at 0 and 3, so 1 to 3 finds
    // nothing and 1 to 4 finds 3. A null member matches every row, with the range cut at the size:
    // 2 to 9 on four rows gives 2 and 3. On a single list, null members are skipped and the others
    // must match.
    const struct {
        const char* what;
        ListPtr list;
        Members tuple;
        uint32_t first, end;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"every occurrence", simple, {tea}, 0, 4, {0, 3}},
        {"occurrences on both sides of the range only", simple, {tea}, 1, 3, {}},
        {"the last ordinal of the range", simple, {tea}, 1, 4, {3}},
        {"not held", simple, {cake}, 0, 4, {}},
        {"a null member: the whole range", simple, {nullptr}, 1, 3, {1, 2}},
        {"a null member: the range cut at the end", simple, {nullptr}, 2, 9, {2, 3}},
        {"a null member: a range past the end", simple, {nullptr}, 4, 9, {}},
        {"a null member: an empty range", simple, {nullptr}, 1, 1, {}},
        {"the tuple", single, {tea, north}, 0, 1, {0}},
        {"every member null", single, {nullptr, nullptr}, 0, 1, {0}},
        {"one member null", single, {nullptr, north}, 0, 5, {0}},
        {"another member", single, {tea, south}, 0, 1, {}},
        {"a range after the tuple", single, {tea, north}, 1, 2, {}},
        {"an empty range", single, {tea, north}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> positions;
        EXPECT_EQ(c.list->Find(c.tuple.data(), c.first, c.end, &positions), c.expected.empty() ? 0 : 1);
        EXPECT_EQ(positions, c.expected);
        // Positions are optional, and leaving them out must not change the answer.
        EXPECT_EQ(c.list->Find(c.tuple.data(), c.first, c.end, nullptr), c.expected.empty() ? 0 : 1)
            << "without positions";
    }
}

TEST_F(StoredLists, CommonParentsAndCalculations) {
    // No parent is named for this member, so beside tea it also breaks the common parent.
    BRNSmartPointer<MemberDouble> calculated(new TreeMember(products, "Calc"));
    calculated->calculated = 1;
    // Members without a parent count as sharing one, so north and south give 1, while a root
    // beside its child gives 0. One member is enough, but an empty list gives 0. A single list
    // gives 0 even for tea and coffee, since its members are positions of one tuple and not rows.
    const struct {
        const char* what;
        ListPtr list;
        int commonParent, calculation;
    } cases[] = {
        {"children of one member", Simple({coffee, tea}), 1, 0},
        {"a member of another parent", Simple({coffee, tea, bread}), 0, 0},
        {"a parent and its child", Simple({drinks, tea}), 0, 0},
        {"roots share having no parent", Simple({north, south}), 1, 0},
        {"a root and a child", Simple({all, drinks}), 0, 0},
        {"one member", Simple({cake}), 1, 0},
        {"empty", Simple({}), 0, 0},
        {"a calculated member", Simple({tea, calculated.get()}), 0, 1},
        {"a single list", Single({tea, coffee}), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.list->HasCommonParent(), c.commonParent);
        EXPECT_EQ(c.list->HasCalculation(), c.calculation);
    }
}

TEST_F(StoredLists, LevelsOfMembersOutsideParentChildHierarchies) {
    // A level is gathered once however many members are on it: tea and coffee both give item.
    // Members of a parent-child hierarchy add none, so a1 is passed over between tea and north.
    const struct {
        const char* what;
        ListPtr list;
        std::set<OVRALevel*> expected;
    } cases[] = {
        {"simple", Simple({tea, drinks, coffee}), {item, family}},
        {"simple over a parent-child hierarchy", Simple({a1, a11}), {}},
        {"single", Single({tea, a1, north}), {item, region}},
    };
    for (const auto& c : cases) {
        std::set<OVRALevel*> levels;
        c.list->CollectLevels(levels);
        EXPECT_EQ(levels, c.expected) << c.what;
    }
}

TEST_F(StoredLists, CalculatedTuplesAreMarkedAtTheirOffset) {
    BRNSmartPointer<OVRAMember> suppressed(new FlaggedMember(products, "Suppressed", 1, 0));
    BRNSmartPointer<OVRAMember> both(new FlaggedMember(products, "Both", 1, 1));
    BRNSmartPointer<OVRAMember> taggedOnly(new FlaggedMember(products, "Tagged", 0, 1));
    const ListPtr simple = Simple({tea, suppressed, both, taggedOnly, coffee});
    // The bit for a row is offset + (row - first): in the run from 1 with offset 10, row 1 sets
    // bit 10 and row 2 sets bit 11. Row 3 is tagged but not suppressed and sets nothing. In a
    // single list the flags of all members are combined, so a tag on one and suppression on
    // another mark the tuple in both sets. An empty run may start at the end, but 4 + 2 goes past
    // five rows and is refused.
    const struct {
        const char* what;
        ListPtr list;
        uint32_t first, count, offset;
        std::vector<uint32_t> calculated, tagged;  // set bits of bit sets of 20 bits
        const char* error;
    } cases[] = {
        {"a run of the simple list", simple, 1, 4, 10, {10, 11}, {11}, nullptr},
        {"a run without calculations", simple, 3, 2, 0, {}, {}, nullptr},
        {"an empty run", simple, 5, 0, 0, {}, {}, nullptr},
        {"a run past the end", simple, 4, 2, 0, {}, {}, "OVRASimpleTupleList::FindCalculatedTuples"},
        {"the single tuple", Single({taggedOnly, suppressed}), 0, 1, 7, {7}, {7}, nullptr},
        {"a single tuple without calculations", Single({tea, taggedOnly}), 0, 1, 7, {}, {}, nullptr},
        {"an empty run of the single list", Single({both}), 1, 0, 7, {}, {}, nullptr},
        {"past the single tuple", Single({both}), 1, 1, 7, {}, {}, "OVRASingleTupleList::FindCalculatedTuples"},
        {"an offset past the bit sets", Single({both}), 0, 1, 20, {}, {}, "OVRASingleTupleList::FindCalculatedTuples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pointers start out null for each row, so a bit set found afterwards was made by
        // this call.
        BRNSmartPointer<OVRAFlags> calculated, tagged;
        const Raised raised =
            RaisedBy([&] { c.list->FindCalculatedTuples(c.first, c.count, c.offset, 20, calculated, tagged); });
        // The operation is empty when nothing was raised, which lets accepted and refused rows
        // share one check.
        EXPECT_EQ(raised.operation, c.error ? c.error : "");
        EXPECT_EQ(SetBits(calculated.get()), c.calculated);
        EXPECT_EQ(SetBits(tagged.get()), c.tagged);
        if (c.calculated.empty()) {
            EXPECT_FALSE(calculated) << "no bit set is made for nothing";
        } else {
            // The size is the total passed in, 20, and not the length of the run; an offset of 20
            // is therefore one past the last bit.
            EXPECT_EQ(calculated->Size(), 20u);
        }
    }
}

TEST_F(StoredLists, DebugPrints) {
    const ListPtr single = Single({tea, north});
    const ListPtr simple = Simple({tea, coffee});
    testing::internal::CaptureStdout();
    // The argument is the depth: 1 puts one dot before the heading and two before the members,
    // while 0 leaves the heading bare.
    single->Dump(1);
    simple->Dump(0);
    OVRATupleList::Dump2(Simple({}).get());
    const std::string n1 = std::to_string(single->Serial()), n2 = std::to_string(simple->Serial());
    // The empty list is made right after the simple one and so has the next serial number. Making
    // another list between them would break the expected text.
    const std::string n3 = std::to_string(simple->Serial() + 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              ". SingleTL (N:" + n1 + " Sz:1):\n. .  [0] M[Tea] [1] M[North]\n" +
                  "SimpleTL (N" + n2 + " Sz:2):\n. [0] M[Tea]\n. [1] M[Coffee]\n" +
                  "SimpleTL (N" + n3 + " Sz:0):\n");
}

// The search goes from the given row towards row 0 and the result lists the topmost ancestor
// first: from A11 at row 2 it gives A@0 A1@1. Unless only ancestors are asked for, the member
// itself comes last. Rows that are not ancestors are passed over, so Drinks finds just itself. A
// single list has no earlier row, so the member is all there can be.
TEST_F(StoredLists, AncestorWalksGoBackRowByRow) {
    const ListPtr rows = Simple({a, a1, a11});
    const ListPtr flat = Simple({tea, north, drinks});
    const ListPtr single = Single({tea, north});
    const struct {
        const char* what;
        ListPtr list;
        uint32_t row, dimension;
        int ancestorsOnly;
        std::string expected;
    } cases[] = {
        {"a chain, ancestors only", rows, 2, 0, 1, "A@0 A1@1"},
        {"a chain with the member", rows, 2, 0, 0, "A@0 A1@1 A11@2"},
        {"from the middle", rows, 1, 0, 0, "A@0 A1@1"},
        {"the first row", rows, 0, 0, 1, ""},
        {"a row whose ancestors lie elsewhere", flat, 2, 0, 0, "Drinks@2"},
        {"the single tuple's first member", single, 0, 0, 0, "Tea@0"},
        {"the single tuple's second member", single, 0, 1, 0, "North@0"},
        {"the single tuple, ancestors only", single, 0, 1, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ancestors(c.list.get(), c.row, c.dimension, c.ancestorsOnly), c.expected) << c.what;
}
