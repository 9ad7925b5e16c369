// The union view: its parts and shape, the cursor's placing and stepping over empty parts,
// hash and equality, searches and calculated tuples over sub-ranges of the parts, the
// debug print and the ancestor search carried back into earlier parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/RaisedError.h"
#include "tuples/ViewFixture.h"

using namespace tupletest;

namespace {
using UnionLists = ViewModel;
using Lists = std::vector<BRNSmartPointer<OVRATupleList>>;

//! "part:local" of the cursor.
std::string Place(const BRNSmartPointer<OVRATupleRef>& cursor) {
    // UnionTupleRefPtr raises for a cursor of another kind of list, so Place takes union cursors
    // only. The second number counts within the part: with parts of 2, 0 and 3 rows, union
    // position 2 reads "2:0".
    BRNSmartPointer<OVRAUnionTupleRef> place = UnionTupleRefPtr(cursor);
    return std::to_string(place->Part()) + ":" + std::to_string(place->PartCursor()->Ordinal());
}
}  // namespace

// An inner union is replaced by its own parts, so two arguments give three parts here. The parts
// are compared by address, which shows that the union refers to the given lists and does not copy
// them.
TEST_F(UnionLists, PartsOfInnerUnionsAreTakenOverAndEmptyPartsKept) {
    BRNSmartPointer<TestTupleList> p1 = Rows(0, 2), p2 = Rows(2, 0), p3 = Rows(2, 3);
    BRNSmartPointer<OVRAUnionTupleList> list = Union({Union({p1, p2}), p3});
    // An assertion, because the index reads below would run off a shorter vector.
    ASSERT_EQ(list->Parts().size(), 3u);
    EXPECT_EQ(list->Parts()[0].get(), p1.get());
    EXPECT_EQ(list->Parts()[1].get(), p2.get());
    EXPECT_EQ(list->Parts()[2].get(), p3.get());
    // 2 + 0 + 3 rows; the empty part adds nothing to the size though it counts as a part.
    EXPECT_EQ(list->Size(), 5u);
    EXPECT_EQ(list->DimensionCount(), 1u);
    EXPECT_EQ(list->ListType(), 2u);
    EXPECT_STREQ(list->TypeName(), "Union");
    EXPECT_EQ(list->Connection(), &connection);
    EXPECT_EQ(Read(list.get()), "All Drinks Tea Coffee Food");
    // ReadByGoto starts at the last position and jumps backwards, so this crosses the empty part
    // in the direction that Read does not take.
    EXPECT_EQ(ReadByGoto(list.get()), "All Drinks Tea Coffee Food");
    BRNSmartPointer<OVRAHierarchy> hierarchy;
    list->GetHierarchyList(&hierarchy);
    EXPECT_EQ(hierarchy.get(), products);
    // The list goes in as a pointer to its base type and must come back as the same object.
    EXPECT_EQ(UnionTupleListPtr(BRNSmartPointer<OVRATupleList>(list)).get(), list.get());
}

TEST_F(UnionLists, CursorsFindTheirPartWhereverThePartsAreEmpty) {
    // Jumping and stepping are two ways to reach a position, and both must name the same part.
    // Empty parts stand at the front, in the middle, in a row and at the end, since each is a
    // place where a cursor could stop on a part without tuples.
    const struct {
        std::vector<size_t> sizes;
        // Empty parts keep their number: in {2, 0, 3} position 2 is "2:0", as part 1 has no
        // position to offer.
        std::string places;  // the part and its position of each union position
    } cases[] = {
        {{2, 0, 3}, "0:0 0:1 2:0 2:1 2:2"},
        {{0, 2, 0, 0, 1, 0, 3, 0}, "1:0 1:1 4:0 6:0 6:1 6:2"},
        {{0, 0, 1}, "2:0"},
        {{1, 1, 1, 1}, "0:0 1:0 2:0 3:0"},
    };
    for (const auto& test : cases) {
        Lists parts;
        size_t first = 0;
        for (const size_t size : test.sizes) {
            // Each part goes on where the one before it ended, so the union as a whole reads like
            // one plain list of the same rows. The sizes of a case may add up to at most twelve,
            // the length of the fixture's row.
            parts.push_back(Rows(first, size));
            first += size;
        }
        BRNSmartPointer<OVRAUnionTupleList> list = Union(parts);
        SCOPED_TRACE(test.places);
        std::string jumped, stepped;
        // Each jump uses a fresh cursor from the list, while the loop below moves a single cursor
        // from the start until it turns invalid.
        for (uint32_t p = 0; p < list->Size(); ++p) jumped += (p ? " " : "") + Place(list->Goto(p));
        for (BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0); cursor->IsValid(); ++*cursor)
            stepped += (stepped.empty() ? "" : " ") + Place(cursor);
        EXPECT_EQ(jumped, test.places);
        EXPECT_EQ(stepped, test.places);
        // By now `first` is the total of the sizes, so this plain list holds what the union should
        // show.
        const std::string names = Read(Rows(0, first).get());
        EXPECT_EQ(Read(list.get()), names);
        EXPECT_EQ(ReadByGoto(list.get()), names);
    }
}

TEST_F(UnionLists, CursorMovesInItsPartAndClones) {
    BRNSmartPointer<OVRAUnionTupleList> list = Union({Rows(0, 2), Rows(2, 0), Rows(2, 3)});
    // Position 2 is the first row of the third part, and position 4, used below, is that part's
    // last row. The move between them stays within one part.
    BRNSmartPointer<OVRATupleRef> cursor = list->Goto(2);
    EXPECT_EQ(cursor->ListType(), 2u);
    EXPECT_EQ(cursor->TupleList(), list.get());
    // The raw address is kept so that a replaced part cursor would show; a jump inside the part
    // must move the existing one.
    const OVRATupleRef* partCursor = UnionTupleRefPtr(cursor)->PartCursor().get();
    cursor->Goto(4);
    EXPECT_EQ(UnionTupleRefPtr(cursor)->PartCursor().get(), partCursor) << "the same part's cursor moved";
    BRNSmartPointer<OVRATupleRef> clone = cursor->Clone();
    // Going back to the first part makes the original change its part, which must not disturb the
    // clone.
    cursor->Goto(0);
    EXPECT_EQ(Place(cursor), "0:0");
    EXPECT_EQ(Place(clone), "2:2") << "the clone stays";
    Members tuple(1);
    clone->Tuple(tuple.data());
    EXPECT_EQ(Name(tuple[0].get()), "Food");
    // Pushes the clone's one member, Food. It is popped again so that the check at the end of the
    // test can tell whether the failing push left anything on the stack.
    clone->PushQueryDomain(&query);
    ASSERT_EQ(query.GetDomainStack().size(), 1u);
    EXPECT_EQ(query.GetDomainStack().back().get(), food);
    query.PopQueryDomains(1);

    // The clone stood on the last tuple, so this step makes it invalid without raising. The first
    // three error cases need it in that state.
    ++*clone;
    EXPECT_EQ(clone->IsValid(), 0);
    // `cursor` is still valid at 0, so its Goto fails for the position alone: 5 is one past the
    // last of five tuples. PushQueryDomain on an invalid cursor is reported under the name of
    // Tuple.
    const struct {
        const char* operation;
        std::function<void()> call;
    } errors[] = {
        {"OVRAUnionTupleRef::operator ++", [&] { ++*clone; }},
        {"OVRAUnionTupleRef::Tuple", [&] { clone->Tuple(tuple.data()); }},
        {"OVRAUnionTupleRef::Tuple", [&] { clone->PushQueryDomain(&query); }},
        {"OVRAUnionTupleRef::Goto", [&] { cursor->Goto(5); }},
        {"OVRAUnionTupleList::Goto", [&] { list->Goto(5); }},
        {"OVRAUnionTupleList::Goto", [&] { Union({Rows(0, 0)})->Goto(0); }},
        {"UnionTupleRefPtr", [&] { UnionTupleRefPtr(Rows(0, 1)->Goto(0)); }},
        {"UnionTupleListPtr", [&] { UnionTupleListPtr(Rows(0, 1)); }},
    };
    // Both the code and the operation are compared, since all the cases share one code and only
    // the operation tells which check raised.
    for (const auto& test : errors) {
        const Raised raised = RaisedBy(test.call);
        EXPECT_EQ(raised.code, INTERNAL_ERROR_CODE) << test.operation;
        EXPECT_EQ(raised.operation, test.operation);
    }
    EXPECT_TRUE(query.GetDomainStack().empty());
}

TEST_F(UnionLists, EveryPartHasTheUnionsDimensionCount) {
    // A union without parts can be built and has size 0, but it has no part to take a dimension or
    // hierarchy from, so those two calls raise.
    BRNSmartPointer<OVRAUnionTupleList> none = Union({});
    // The odd part stands second, third, or behind a part that came out of an inner union, so
    // comparing only neighbours at one spot would not do. A null part is refused by the
    // constructor too.
    const struct {
        const char* operation;
        std::function<void()> call;
    } errors[] = {
        {"OVRAUnionTupleList::OVRAUnionTupleList", [&] { Union({Rows(0, 1), List2({{north, tea}})}); }},
        {"OVRAUnionTupleList::OVRAUnionTupleList",
         [&] { Union({Rows(0, 1), Rows(1, 1), List2({{north, tea}})}); }},
        {"OVRAUnionTupleList::OVRAUnionTupleList",
         [&] { Union({Union({List2({{north, tea}})}), Rows(0, 1)}); }},
        {"OVRAUnionTupleList::OVRAUnionTupleList", [&] { Union({Rows(0, 1), nullptr}); }},
        {"OVRAUnionTupleList::GetDimensionList",
         [&] {
             BRNSmartPointer<OVRADimension> dimension;
             none->GetDimensionList(&dimension);
         }},
        {"OVRAUnionTupleList::GetHierarchyList",
         [&] {
             BRNSmartPointer<OVRAHierarchy> hierarchy;
             none->GetHierarchyList(&hierarchy);
         }},
    };
    for (const auto& test : errors) {
        const Raised raised = RaisedBy(test.call);
        EXPECT_EQ(raised.code, INTERNAL_ERROR_CODE) << test.operation;
        EXPECT_EQ(raised.operation, test.operation);
    }
    EXPECT_EQ(none->Size(), 0u);
    // List2({}) holds no tuples yet still has two dimensions, so it fits beside the other list.
    EXPECT_EQ(Union({List2({}), List2({{north, tea}})})->DimensionCount(), 2u) << "empty parts count too";
}

TEST_F(UnionLists, HashEqualityMaximumCountAndLevels) {
    // The parts are empty lists with a chosen hash and maximum, so the results below depend only
    // on how the union combines them.
    const auto shaped = [&](uint32_t hash, uint32_t maxCount) {
        return BRNSmartPointer<OVRATupleList>(new ShapedList(&connection, hash, maxCount));
    };
    // The hash so far is multiplied by 4 and the next part's hash added: 5 * 4 + 7 = 27, and 3, 1,
    // 2 give 13 and then 54. The order of the parts therefore matters. In the last case 0x40000000
    // * 4 is 2^32, which is 0 in 32 bits.
    const struct {
        Lists parts;
        uint32_t hash;
    } hashes[] = {
        {{shaped(5, 0), shaped(7, 0)}, 27},
        {{shaped(3, 0), shaped(1, 0), shaped(2, 0)}, (3 * 4 + 1) * 4 + 2},
        {{shaped(0x40000000u, 0), shaped(0, 0)}, 1},  // wraps to 0, which stands as 1
    };
    for (const auto& test : hashes) EXPECT_EQ(Union(test.parts)->GetHash(), test.hash);

    BRNSmartPointer<TestTupleList> p1 = Rows(0, 2), p3 = Rows(2, 3);
    BRNSmartPointer<OVRAUnionTupleList> list = Union({p1, p3});
    // Equality goes part by part and not tuple by tuple. The same five tuples split 3 + 2 instead
    // of 2 + 3 are unequal, and so is a union with one more empty part, although both read alike.
    // Separate list objects with equal content do count as equal.
    const struct {
        const char* what;
        BRNSmartPointer<OVRATupleList> other;
        int equal;
    } cases[] = {
        {"itself", list, 1},
        {"equal parts", Union({Rows(0, 2), Rows(2, 3)}), 1},
        {"the same tuples split otherwise", Union({Rows(0, 3), Rows(3, 2)}), 0},
        {"another number of parts", Union({p1, p3, Rows(0, 0)}), 0},
        {"a part differs", Union({p1, Rows(3, 3)}), 0},
        {"not a union", Rows(0, 5), 0},
    };
    for (const auto& test : cases) EXPECT_EQ(list->IsEqual(test.other), test.equal) << test.what;

    // The union answers the largest of its parts' counts, here the 9 in the middle. A ShapedList
    // answers 0 for a depth other than 1, so the second check would show 9 if the union passed on
    // a changed depth.
    BRNSmartPointer<OVRAUnionTupleList> counted = Union({shaped(1, 4), shaped(1, 9), shaped(1, 2)});
    EXPECT_EQ(counted->FindMaxCount(1), 9u);
    EXPECT_EQ(counted->FindMaxCount(0), 0u) << "each part asked at the same depth";

    // The parts add to one set, so a level met in both of them appears once.
    std::set<OVRALevel*> levels;
    Union({List1({tea, drinks}), List1({a, coffee})})->CollectLevels(levels);
    EXPECT_EQ(levels, (std::set<OVRALevel*>{family, item})) << "the parent-child member adds none";
}

TEST_F(UnionLists, FindSearchesEachPartOverItsPieceOfTheRange) {
    // Tea Coffee | (empty) | Tea Coffee Tea
    BRNSmartPointer<OVRAUnionTupleList> list =
        Union({List1({tea, coffee}), List1({}), List1({tea, coffee, tea})});
    BRNSmartPointer<OVRAUnionTupleList> pairs =
        Union({List2({{north, tea}}), List2({{south, tea}, {north, coffee}})});
    // The range is half-open and is cut into one local range per part. For tea in [1, 4) the first
    // part searches its [1, 2) and finds none, and the last searches its [0, 2) and finds local 0,
    // which is union position 2. An end past the size, such as 99, is cut to the size. A null in
    // the key matches any member of that dimension, while {south, coffee} finds nothing because
    // the two never meet in one tuple.
    const struct {
        OVRAUnionTupleList* list;
        Members key;
        uint32_t first, end;
        std::string positions;
    } cases[] = {
        {list.get(), {tea}, 1, 4, "2"},
        {list.get(), {coffee}, 1, 4, "1 3"},
        {list.get(), {tea}, 0, 5, "0 2 4"},
        {list.get(), {tea}, 3, 4, ""},
        {list.get(), {tea}, 4, 5, "4"},
        {list.get(), {tea}, 0, 99, "0 2 4"},
        {list.get(), {tea}, 2, 2, ""},
        {list.get(), {cake}, 0, 5, ""},
        {pairs.get(), {north, nullptr}, 0, 3, "0 2"},
        {pairs.get(), {north, nullptr}, 1, 3, "2"},
        {pairs.get(), {south, coffee}, 0, 3, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(Name(test.key[0].get()) + " in [" + std::to_string(test.first) + ", " +
                     std::to_string(test.end) + ")");
        // Found also checks the return value, that positions are appended, and that a search
        // without a positions vector answers the same.
        EXPECT_EQ(Found(test.list, test.key, test.first, test.end), test.positions);
    }
}

TEST_F(UnionLists, EachPartWritesItsCalculatedTuplesInPlace) {
    const auto calc = [](const char* name, int tag) { return new SuppressedMember(name, tag); };
    // Tea C1+ | (empty) | C2 Coffee C3+
    BRNSmartPointer<OVRAUnionTupleList> list =
        Union({List1({tea, calc("C1", 1)}), List1({}), List1({calc("C2", 0), coffee, calc("C3", 1)})});
    // The tuple at position p sets bit offset + p - first. In {1, 2, 3, 8} C1 at position 1 sets
    // bit 3 and C2 at position 2 sets bit 4, and only C1 is tagged. A bit set is made only when
    // there is a bit to set, so a range with Coffee alone leaves both null, as does an empty range
    // at the very end.
    const struct {
        uint32_t first, count, offset, size;
        std::string bits;  // calculated | tagged
    } cases[] = {
        {0, 5, 0, 5, "1 2 4 | 1 4"},
        {1, 2, 3, 8, "3 4 | 3"},
        {2, 3, 0, 3, "0 2 | 2"},
        {3, 1, 0, 1, "null | null"},
        {5, 0, 0, 1, "null | null"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.first) + "+" + std::to_string(test.count));
        EXPECT_EQ(CalculatedBits(list.get(), test.first, test.count, test.offset, test.size), test.bits);
    }
    BRNSmartPointer<OVRAFlags> calculated, tagged;
    // 4 + 2 goes past the five tuples. The 8 bits would hold both results, so the range alone is
    // what raises.
    const Raised raised = RaisedBy([&] { list->FindCalculatedTuples(4, 2, 0, 8, calculated, tagged); });
    EXPECT_EQ(raised.code, INTERNAL_ERROR_CODE);
    EXPECT_EQ(raised.operation, "OVRAUnionTupleList::FindCalculatedTuples");
}

TEST_F(UnionLists, DumpPrintsEveryPartOneStepDeeper) {
    BRNSmartPointer<TestTupleList> p1 = Rows(0, 2), p2 = Rows(2, 0);
    BRNSmartPointer<OVRAUnionTupleList> list = Union({p1, p2});
    // Capturing must begin before Dump, which prints to the standard output. The serial numbers
    // are read from the lists because they are not fixed values.
    testing::internal::CaptureStdout();
    list->Dump(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "UnionTL (N:" + std::to_string(list->Serial()) + " Sz:2 nD:1 nT:2):\n. TestTL (N:" +
                  std::to_string(p1->Serial()) + " Sz:2)\n. TestTL (N:" + std::to_string(p2->Serial()) + " Sz:0)\n");
}

TEST_F(UnionLists, AncestorSearchGoesBackIntoEarlierPartsThatAgree) {
    // The numbers after @ are union positions: A1 is local row 0 of its part but is found at 1.
    // With ancestorsOnly the starting row itself is left out, so A11@2 goes. In the last case A
    // would be an ancestor of A1, but its tuple has north where the starting one has south, so the
    // search does not take it.
    const struct {
        const char* what;
        BRNSmartPointer<OVRATupleList> list;
        uint32_t row, dimension;
        int ancestorsOnly;
        std::string expected;
    } cases[] = {
        {"across an empty part", Union({List1({a}), List1({}), List1({a1, a11})}), 2, 0, 0, "A@0 A1@1 A11@2"},
        {"the same, ancestors only", Union({List1({a}), List1({}), List1({a1, a11})}), 2, 0, 1, "A@0 A1@1"},
        {"in the first part", Union({List1({a, a1}), List1({a11})}), 1, 0, 0, "A@0 A1@1"},
        {"an earlier part that agrees", Union({List2({{south, a}}), List2({{south, a1}, {south, a11}})}), 2, 1,
         0, "A@0 A1@1 A11@2"},
        {"an earlier part of another first member",
         Union({List2({{north, a}}), List2({{south, a1}, {south, a11}})}), 2, 1, 0, "A1@1 A11@2"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Ancestors(test.list.get(), test.row, test.dimension, test.ancestorsOnly), test.expected) << test.what;
}
