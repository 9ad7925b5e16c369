// The crossjoin view: its order and cursors, flattened factors, the size check against the
// largest ordinal count, searches that look only where the range reaches, the
// calculated-tuple scan against a tuple-by-tuple scan of the same tuples, the ancestor
// search through a factor, and what it asks of its factors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/RaisedError.h"
#include "tuples/OVRACrossjoinTupleList.h"
#include "tuples/ViewFixture.h"

using namespace tupletest;

namespace {

//! A storing list that records the ranges it is searched over, and whose hash and largest
//! counts (100 times `tag` plus the depth) the test chooses.
class FactorDouble : public TestTupleList {
public:
    // The tag plays no part in storing tuples; it only feeds the two answers below.
    FactorDouble(OVRAConnection* connection, uint32_t dimensionCount, uint32_t tag)
        : TestTupleList(connection, dimensionCount), m_tag(tag) {}
    uint32_t GetHash() override { return m_tag; }
    // The result tells which factor was asked and at which depth: tag 7 at depth 1 gives 701.
    uint32_t FindMaxCount(uint32_t depth) override { return 100 * m_tag + depth; }
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override {
        // The range is noted before the real search runs, so the positions found are those of an
        // ordinary storing list.
        searched.emplace_back(first, end);
        return TestTupleList::Find(tuple, first, end, positions);
    }

    // Kept in call order, which lets a test look at the first and second search by index.
    std::vector<std::pair<uint32_t, uint32_t>> searched;  //!< [first, end) of every Find

private:
    uint32_t m_tag;
};

//! A list that only tells its size: enough for the size check of a crossjoin.
class SizedList : public TestTupleList {
public:
    // No tuple is stored, so the base would count none; the size given here is what Size answers
    // instead.
    SizedList(OVRAConnection* connection, uint32_t size) : TestTupleList(connection, 1), m_fixedSize(size) {}
    // Lets a factor claim billions of tuples without using memory for them.
    uint32_t Size() override { return m_fixedSize; }

private:
    uint32_t m_fixedSize;
};

// Adds builders for crossjoins and factors to the view model, whose members and connection they
// use.
struct Crossjoins : ViewModel {
    using Lists = std::vector<BRNSmartPointer<OVRATupleList>>;

    // The constructor does the checks, so an empty factor or a product that is too large makes
    // this call fail or report.
    static BRNSmartPointer<OVRACrossjoinTupleList> Cross(const Lists& factors) {
        return new OVRACrossjoinTupleList(factors);
    }
    //! A factor double of one dimension holding `members`.
    BRNSmartPointer<FactorDouble> Factor(const std::vector<OVRAMember*>& members, uint32_t tag = 1) {
        BRNSmartPointer<FactorDouble> list(new FactorDouble(&connection, 1, tag));
        for (OVRAMember* m : members) {
            // AddTuple takes smart pointers, so the raw member is wrapped for the length of the
            // call.
            const Members tuple{BRNSmartPointer<OVRAMember>(m)};
            list->AddTuple(tuple.data());
        }
        return list;
    }
    //! A copy of `list` in a storing list, read with its cursor.
    BRNSmartPointer<TestTupleList> Copy(OVRATupleList* list) {
        // The copy has as many dimensions as the source and no factors, so its scan has to look at
        // the tuples themselves. That makes it the reference for the calculated scan.
        BRNSmartPointer<TestTupleList> copy(new TestTupleList(&connection, list->DimensionCount()));
        Members tuple(list->DimensionCount());
        // The list needs at least one tuple: on an empty crossjoin Goto(0) raises the internal
        // error instead of giving an invalid cursor.
        for (BRNSmartPointer<OVRATupleRef> cursor = list->Goto(0); cursor->IsValid(); ++*cursor) {
            // One buffer serves all rows. Its smart pointers are overwritten on each pass, after
            // AddTuple has stored the row before.
            cursor->Tuple(tuple.data());
            copy->AddTuple(tuple.data());
        }
        return copy;
    }
};

}  // namespace

// A position is built like a number whose digits are factor positions. With factors of 2 and 3
// tuples, South*Tea is (1, 0), so it stands at 1 * 3 + 0 = 3.
TEST_F(Crossjoins, TuplesAreTheCombinationsWithTheLastFactorFastest) {
    const struct {
        const char* what;
        std::function<Lists()> factors;
        uint32_t dimensions;
        std::string tuples;
    } cases[] = {
        {"two by three", [&] { return Lists{List1({north, south}), List1({tea, coffee, bread})}; }, 2,
         "North*Tea North*Coffee North*Bread South*Tea South*Coffee South*Bread"},
        {"a two-dimension factor between", [&] {
             // The two dimensions of the middle factor move together, so the view has 2 * 2 * 1 =
             // 4 tuples and never pairs Tea with A1.
             return Lists{List1({north, south}), List2({{tea, a}, {cake, a1}}), List1({food})};
         }, 4, "North*Tea*A*Food North*Cake*A1*Food South*Tea*A*Food South*Cake*A1*Food"},
        {"one factor", [&] { return Lists{List1({tea, cake})}; }, 1, "Tea Cake"},
        {"factors of one tuple", [&] { return Lists{List1({tea}), List1({north}), List1({a})}; }, 3, "Tea*North*A"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BRNSmartPointer<OVRACrossjoinTupleList> crossjoin = Cross(test.factors());
        EXPECT_EQ(crossjoin->DimensionCount(), test.dimensions);
        // The text is compared in order, so a right set of tuples in a wrong sequence fails too.
        EXPECT_EQ(Read(crossjoin.get()), test.tuples);
        EXPECT_EQ(ReadByGoto(crossjoin.get()), test.tuples);
    }
}

TEST_F(Crossjoins, CursorsCloneJumpAndPushTheirTuple) {
    BRNSmartPointer<OVRACrossjoinTupleList> crossjoin =
        Cross({List1({north, south}), List2({{tea, a}, {cake, a1}, {bread, a11}})});
    // With 3 tuples in the last factor, 4 is 1 * 3 + 1: the second store and the second pair,
    // hence South, Cake, A1.
    BRNSmartPointer<OVRATupleRef> cursor = crossjoin->Goto(4);
    // The buffer needs a slot for each dimension, not for each factor: one from the first factor
    // and two from the second.
    Members tuple(3);
    cursor->Tuple(tuple.data());
    EXPECT_EQ(Name(tuple[0].get()) + Name(tuple[1].get()) + Name(tuple[2].get()), "SouthCakeA1");

    BRNSmartPointer<OVRATupleRef> clone = cursor->Clone();
    ++*clone;
    ++*clone;
    EXPECT_FALSE(clone->IsValid()) << "position 6 is past the end";
    EXPECT_EQ(cursor->Ordinal(), 4u) << "the original does not move with its clone";
    // Jumping back sets both factors anew: 2 is 0 * 3 + 2, the first store with the third pair.
    cursor->Goto(2);
    cursor->Tuple(tuple.data());
    EXPECT_EQ(Name(tuple[0].get()) + Name(tuple[1].get()), "NorthBread");

    // The push starts at the last dimension and works forward, across the border between the
    // factors.
    cursor->PushQueryDomain(&query);
    std::string stack;
    for (const auto& member : query.GetDomainStack()) stack += Name(member.get()) + " ";
    EXPECT_EQ(stack, "A11 Bread North ") << "the first dimension's member ends on top";
    // One pop for each of the three dimensions pushed, so the fixture's query ends the test with
    // the stack it started with.
    query.PopQueryDomains(3);
}

TEST_F(Crossjoins, FactorsThatAreCrossjoinsAddTheirOwnFactors) {
    BRNSmartPointer<TestTupleList> p1 = List1({north, south}), p2 = List1({tea}), p3 = List1({a, a1});
    // The outer view must take over p1 and p2 themselves and not hold this view as one factor.
    BRNSmartPointer<OVRACrossjoinTupleList> inner = Cross({p1, p2});
    BRNSmartPointer<OVRACrossjoinTupleList> outer = Cross({inner, p3});
    // Asserted, because the next lines index into the factors.
    ASSERT_EQ(outer->Factors().size(), 3u);
    EXPECT_EQ(outer->Factors()[0].get(), p1.get());
    EXPECT_EQ(outer->Factors()[2].get(), p3.get());
    // Flattening does not change the order: the inner view's 2 tuples times 2 give the same four
    // rows either way.
    EXPECT_EQ(Read(outer.get()), "North*Tea*A North*Tea*A1 South*Tea*A South*Tea*A1");

    BRNSmartPointer<OVRAFlags> flags;
    std::vector<BRNSmartPointer<OVRATupleList>> lists;
    outer->Decompose(flags, lists);
    EXPECT_EQ(lists.size(), 3u);
    EXPECT_FALSE(flags) << "a crossjoin reports no filter";
}

TEST_F(Crossjoins, MisuseIsTheInternalError) {
    BRNSmartPointer<OVRACrossjoinTupleList> crossjoin = Cross({List1({north, south}), List1({tea})});
    std::vector<BRNSmartPointer<OVRATupleList>> none;
    // The constructor refuses an empty factor and the factory refuses an empty set of factors. The
    // view has 2 tuples, so position 2 is out of reach for both kinds of Goto, and a scan of 2
    // tuples from position 1 would end at 3.
    const struct {
        const char* operation;
        std::function<void()> call;
    } cases[] = {
        {"OVRACrossjoinTupleList::OVRACrossjoinTupleList", [&] { Cross({List1({north}), List1({})}); }},
        {"OVRATupleList::CreateCrossjoinTupleList", [&] { OVRATupleList::CreateCrossjoinTupleList(none); }},
        {"OVRACrossjoinTupleList::Goto", [&] { crossjoin->Goto(2); }},
        {"OVRACrossjoinTupleRef::Goto", [&] { crossjoin->Goto(0)->Goto(2); }},
        {"OVRACrossjoinTupleRef::operator ++", [&] {
             // Position 1 is the last one. The first step moves to the end, which is allowed; the
             // second has nowhere to go and raises the error.
             BRNSmartPointer<OVRATupleRef> cursor = crossjoin->Goto(1);
             ++*cursor;
             ++*cursor;
         }},
        {"OVRACrossjoinTupleRef::Tuple", [&] {
             // A cursor at the end is a legal state, but it has no tuple to read.
             BRNSmartPointer<OVRATupleRef> cursor = crossjoin->Goto(1);
             ++*cursor;
             Members tuple(2);
             cursor->Tuple(tuple.data());
         }},
        {"OVRACrossjoinTupleList::FindCalculatedTuples", [&] { CalculatedBits(crossjoin.get(), 1, 2, 0, 2); }},
        {"OVRATupleList::Member", [&] { crossjoin->Member(0, 0); }},
        {"CrossjoinTupleListPtr", [&] { CrossjoinTupleListPtr(List1({tea})); }},
        {"CrossjoinTupleRefPtr", [&] { CrossjoinTupleRefPtr(List1({tea})->Goto(0)); }},
    };
    for (const auto& test : cases) EXPECT_EQ(InternalErrorOf(test.call), test.operation);
}

// The limit is 4294967293. 2 * 2147483647 is 4294967294 and is reported, 2 * 2147483646 is
// 4294967292 and passes. The case with three factors gives 2^33, whose low 32 bits are 0, so the
// check has to come before the product can wrap.
TEST_F(Crossjoins, AProductPastTheLargestOrdinalCountIsReportedOnceAndLeavesTheViewEmpty) {
    const struct {
        const char* what;
        std::vector<uint32_t> sizes;
        uint32_t size;  //!< the view's, when nothing is reported
        bool reported;
    } cases[] = {
        {"2^16 by 2^16", {65536, 65536}, 0, true},
        {"2^16 by 2^16 by 2, whose 32-bit product would be 0", {65536, 65536, 2}, 0, true},
        {"one past the largest count", {2, 2147483647}, 0, true},
        {"the largest count", {1, 4294967293u}, 4294967293u, false},
        {"just below it", {2, 2147483646}, 4294967292u, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // A new request for each case: a request takes one size-limit error, so a shared one would
        // swallow the reports of the later cases.
        MemQuery request(&connection);
        // Buffering lets the constructor finish after the report, so that the empty view can be
        // examined.
        request.SetBufferError(1);
        Lists factors;
        for (uint32_t size : test.sizes) factors.push_back(new SizedList(&connection, size));
        // Cross is not told about the request, yet its error must end up there.
        BRNSmartPointer<OVRACrossjoinTupleList> crossjoin = Cross(factors);
        EXPECT_EQ(crossjoin->Size(), test.size);
        // The dimensions are still those of the factors, even where the size has dropped to 0.
        EXPECT_EQ(crossjoin->DimensionCount(), test.sizes.size());
        // A reference and not a copy, so the count taken after the second Cross below sees a
        // record added by it.
        const std::vector<OVRAQueryMessageRecord>& records = request.GetMessageRecords();
        ASSERT_EQ(records.size(), test.reported ? 1u : 0u);
        if (!test.reported) continue;
        EXPECT_EQ(records[0].repeatCount, 0u);
        EXPECT_EQ(records[0].code, -5050088);
        EXPECT_EQ(records[0].message.getNumber(), 0x99d6c3c3u);
        // The parameter is the same in the three reported cases although their products differ, so
        // it does not carry the product.
        EXPECT_EQ(records[0].message.getParms().at(1), BRNMessageParm(-2, BRNMessageParm::INTEGER));
        // The view is empty after the report, so not even position 0 exists.
        EXPECT_EQ(InternalErrorOf([&] { crossjoin->Goto(0); }), "OVRACrossjoinTupleList::Goto");
        // The same product is too large again. Neither a second record nor a raised repeat count
        // may come of it.
        Cross(factors);
        EXPECT_EQ(records.size(), 1u) << "a request carries one size-limit error";
        EXPECT_EQ(records[0].repeatCount, 0u);
    }
}

TEST_F(Crossjoins, APastTheLimitProductOutsideARequestIsRaisedAtOnce) {
    // The factors are those of the first reported case above. Buffering is not switched on here,
    // so the error comes straight out of the construction.
    const Raised raised = RaisedBy([&] { Cross({new SizedList(&connection, 65536), new SizedList(&connection, 65536)}); });
    EXPECT_EQ(raised.code, -5050088);
    EXPECT_EQ(raised.message, 0x99d6c3c3u);
}

TEST_F(Crossjoins, FindCombinesTheFactorsHitsInsideTheRange) {
    // 0 North*Tea, 1 North*Coffee, 2 North*Tea, 3 South*Tea, 4 South*Coffee, 5 South*Tea
    BRNSmartPointer<OVRACrossjoinTupleList> crossjoin = Cross({List1({north, south}), List1({tea, coffee, tea})});
    // 0 North*Tea, 1 North*Coffee, 2 North*Bread, 3 North*Tea, 4 North*Coffee, 5 North*Bread
    BRNSmartPointer<OVRACrossjoinTupleList> repeated = Cross({List1({north, north}), List1({tea, coffee, bread})});
    // A null in the key matches any member. For South*Tea the first factor has a hit at 1 and the
    // second has hits at 0 and 2, which combine to 1 * 3 + 0 = 3 and 1 * 3 + 2 = 5.
    const struct {
        const char* what;
        OVRATupleList* list;
        Members key;
        // The end is exclusive and may lie past the size: [0, 4) still holds 3 but not 5, and 99
        // is cut to the 6 tuples there are.
        uint32_t first, end;
        std::string positions;
    } cases[] = {
        {"whole tuple", crossjoin.get(), {south, tea}, 0, 6, "3 5"},
        {"first factor any", crossjoin.get(), {nullptr, tea}, 0, 6, "0 2 3 5"},
        {"second factor any", crossjoin.get(), {north, nullptr}, 0, 6, "0 1 2"},
        {"everything in a window", crossjoin.get(), {nullptr, nullptr}, 2, 5, "2 3 4"},
        {"range before the hits", crossjoin.get(), {south, tea}, 0, 3, ""},
        {"range between the hits", crossjoin.get(), {south, tea}, 4, 5, ""},
        {"range cut after the first hit", crossjoin.get(), {south, tea}, 0, 4, "3"},
        {"end past the size", crossjoin.get(), {south, coffee}, 1, 99, "4"},
        {"a factor without its part", crossjoin.get(), {bread, tea}, 0, 6, ""},
        {"first part twice, second once", repeated.get(), {north, bread}, 0, 6, "2 5"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The positions are compared as text, so they must come in ascending order and without
        // repeats, even when the first part is found twice.
        EXPECT_EQ(Found(test.list, test.key, test.first, test.end), test.positions);
    }
}

TEST_F(Crossjoins, AWildcardSearchAsksEachFactorOnlyForThePositionsTheRangeReaches) {
    // With 100 equal members in each factor and a key of wildcards, every position is a hit, so
    // the size of the searches depends on the range alone.
    std::vector<OVRAMember*> hundred(100, tea);
    BRNSmartPointer<FactorDouble> f0 = Factor(hundred), f1 = Factor(hundred), f2 = Factor(hundred);
    BRNSmartPointer<OVRACrossjoinTupleList> crossjoin = Cross({f0, f1, f2});
    const Members any{nullptr, nullptr, nullptr};
    // 123456 is (12, 34, 56) in factor positions; the range wraps factor 2 back to 0.
    EXPECT_EQ(Found(crossjoin.get(), any, 123456, 123456 + 50), [] {
        // Builds the expected text: all 50 positions from 123456 to 123505, in order.
        std::string text;
        for (uint32_t p = 123456; p < 123506; ++p) text += (text.empty() ? "" : " ") + std::to_string(p);
        return text;
    }());
    // Searching whole factors would find the same positions, so only the recorded ranges can tell
    // the difference: three full searches would ask for 300 positions, twice what is allowed.
    for (const BRNSmartPointer<FactorDouble>& factor : {f0, f1, f2}) {
        uint32_t asked = 0;
        for (const auto& [first, end] : factor->searched) asked += end - first;
        EXPECT_LE(asked, 3u * 50) << "three searches (two Found makes) of at most the range";
    }
    // The last position, 123505, is (12, 35, 5). The first factor therefore stays at 12 and the
    // second covers 34 and 35.
    EXPECT_EQ(f0->searched.front(), std::make_pair(12u, 13u));
    EXPECT_EQ(f1->searched.front(), std::make_pair(34u, 36u));
    // The last factor runs from 56 to its end, which is 44 positions, then starts again at 0 for
    // the remaining 6. This takes two searches, as one from 0 to 100 would ask for too much.
    EXPECT_EQ(f2->searched.front(), std::make_pair(56u, 100u));
    EXPECT_EQ(f2->searched.at(1), std::make_pair(0u, 6u));
}

TEST_F(Crossjoins, TheCalculatedScanMarksWhatATupleByTupleScanMarks) {
    // The array owns the members for the whole test; the raw pointers taken from it are what the
    // list builders accept. The second argument is the tag, and only T1 has one.
    BRNSmartPointer<OVRAMember> held[] = {new SuppressedMember("C1", 0), new SuppressedMember("C2", 0),
                                          new SuppressedMember("T1", 1)};
    OVRAMember *c1 = held[0].get(), *c2 = held[1].get(), *t1 = held[2].get();
    // The spec-sized case: factors of 2, 3 and 2 tuples, the second factor's first two and
    // the third factor's second suppressed.
    BRNSmartPointer<OVRACrossjoinTupleList> small =
        Cross({List1({north, south}), List1({c1, c2, tea}), List1({coffee, c1})});
    // Row 3 is (0, 1, 1) and holds C2, so bit 0 is set. Row 4 is (0, 2, 0), North*Tea*Coffee, and
    // leaves bit 1 clear. Nothing here is tagged, so the second bit set stays null.
    EXPECT_EQ(CalculatedBits(small.get(), 3, 8, 0, 8), "0 2 3 4 5 6 | null");
    // The same rows written from bit 2 on, so each mark moves up by 2.
    EXPECT_EQ(CalculatedBits(small.get(), 3, 8, 2, 12), "2 4 5 6 7 8 | null");

    // No untagged calculated element before a tagged one, so that the first calculated
    // factor gives the marks a tuple-by-tuple scan gives.
    const std::vector<std::pair<const char*, Lists>> shapes = {
        {"three factors", {List1({north, t1, south}), List1({c1, tea, coffee, c2}), List1({bread, c1})}},
        {"tags in a later factor", {List1({north, south, north}), List1({tea, t1, coffee}), List1({c1, bread})}},
        {"nothing calculated", {List1({north, south}), List1({tea, coffee})}},
        {"last factor only", {List1({north, south, north}), List1({tea, c1, coffee})}},
        {"a two-dimension factor", {List1({t1, north}), List2({{tea, c1}, {coffee, cake}, {c2, bread}})}},
    };
    for (const auto& [what, factors] : shapes) {
        SCOPED_TRACE(what);
        BRNSmartPointer<OVRACrossjoinTupleList> crossjoin = Cross(factors);
        // Holds the same tuples in the same order, one by one, as the measure for the scan that
        // works through the factors.
        BRNSmartPointer<TestTupleList> tuples = Copy(crossjoin.get());
        const uint32_t size = crossjoin->Size();
        // Tries every window that fits, since a scan by factors can go wrong at a window that
        // starts or ends inside a combination. The three-factor shape has 24 tuples and so 300
        // windows. The marks start at bit 1, which also shows that bit 0 is left alone.
        for (uint32_t first = 0; first < size; ++first)
            for (uint32_t count = 1; first + count <= size; ++count)
                ASSERT_EQ(CalculatedBits(crossjoin.get(), first, count, 1, count + 1),
                          CalculatedBits(tuples.get(), first, count, 1, count + 1))
                    << "first " << first << ", count " << count;
    }
}

TEST_F(Crossjoins, AncestorsAreSearchedInTheFactorThatHoldsTheDimension) {
    // 0 All*North, 1 All*South, 2 Drinks*North, 3 Drinks*South, 4 Tea*North, 5 Tea*South
    BRNSmartPointer<OVRACrossjoinTupleList> products = Cross({List1({all, drinks, tea}), List1({north, south})});
    // 0 North*All, 1 North*Drinks, 2 North*Tea, 3 South*All, 4 South*Drinks, 5 South*Tea
    BRNSmartPointer<OVRACrossjoinTupleList> stores = Cross({List1({north, south}), List1({all, drinks, tea})});
    // 0 North*Tea, 1 North*Drinks, 2 North*Tea, 3 North*Drinks
    BRNSmartPointer<OVRACrossjoinTupleList> again = Cross({List1({north, north}), List1({tea, drinks})});
    // 0 North*Food*Bread, 1 North*Drinks*Tea, 2 North*Food*Bread, 3 North*Drinks*Tea
    BRNSmartPointer<OVRACrossjoinTupleList> pairs =
        Cross({List1({north, north}), List2({{food, bread}, {drinks, tea}})});
    // An ancestor is reported at the view's row, not at its position in the factor. In the first
    // list each product spans 2 rows, so Drinks, at 1 in its factor, is found at 1 * 2 = 2. In the
    // second, the rows of South begin at 3, so Drinks is found at 3 + 1 = 4.
    const struct {
        const char* what;
        OVRATupleList* list;
        uint32_t row, dimension;
        // With 1 the row's own member is left out: Tea@4 disappears from the second case.
        int ancestorsOnly;
        std::string found;
    } cases[] = {
        {"first factor, rows in blocks", products.get(), 5, 0, 0, "All@0 Drinks@2 Tea@4"},
        {"first factor, ancestors only", products.get(), 5, 0, 1, "All@0 Drinks@2"},
        {"second factor, within one combination", stores.get(), 5, 1, 1, "All@3 Drinks@4"},
        {"second factor, a root of its own", products.get(), 5, 1, 0, "South@5"},
        {"carried into the combination before", again.get(), 2, 1, 0, "Drinks@1 Tea@2"},
        {"the combination before disagrees", pairs.get(), 2, 2, 0, "Bread@2"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Ancestors(test.list, test.row, test.dimension, test.ancestorsOnly), test.found);
    }
}

TEST_F(Crossjoins, WholeListAnswersComeFromTheFactors) {
    // Different tags, 5 and 7, and different widths, 1 and 2, so that an answer shows which factor
    // gave it.
    BRNSmartPointer<FactorDouble> one(new FactorDouble(&connection, 1, 5));
    BRNSmartPointer<FactorDouble> two(new FactorDouble(&connection, 2, 7));
    const Members tuple1{tea}, tuple2{north, a};
    one->AddTuple(tuple1.data());
    two->AddTuple(tuple2.data());
    BRNSmartPointer<OVRACrossjoinTupleList> crossjoin = Cross({one, two});
    // The factors' hashes are folded in order, so swapping them changes the result: 7 * 4 + 5 is
    // 33, not 27.
    EXPECT_EQ(crossjoin->GetHash(), 5u * 4 + 7);
    // Each depth is asked of the factor that holds it, at its own depth.
    const uint32_t depths[] = {0, 1, 2, 3};
    // Depth 2 is the second dimension of the second factor, which is asked at its own depth 1 and
    // answers 701. Depth 3 lies behind the last dimension and gives 0 without an error.
    const uint32_t counts[] = {500, 700, 701, 0};
    for (uint32_t d : depths) EXPECT_EQ(crossjoin->FindMaxCount(d), counts[d]) << "depth " << d;

    // The slots are filled factor by factor: slot 0 from the first, slots 1 and 2 from the second.
    BRNSmartPointer<OVRADimension> dimensions[3];
    crossjoin->GetDimensionList(dimensions);
    EXPECT_EQ(dimensions[0].get(), tea->Dimension().get());
    EXPECT_EQ(dimensions[2].get(), a->Dimension().get());

    EXPECT_EQ(crossjoin->IsEqual(crossjoin), 1);
    // Equality goes by the factors and their order, not by identity: another view of the same
    // factors is equal, while swapped factors, a missing one or a list of another kind are not.
    EXPECT_EQ(crossjoin->IsEqual(Cross({one, two})), 1);
    EXPECT_EQ(crossjoin->IsEqual(Cross({two, one})), 0);
    EXPECT_EQ(crossjoin->IsEqual(Cross({one})), 0);
    EXPECT_EQ(crossjoin->IsEqual(List1({tea})), 0);

    // A set, so levels coming from several factors are merged.
    std::set<OVRALevel*> levels;
    crossjoin->CollectLevels(levels);
    EXPECT_EQ(levels, (std::set<OVRALevel*>{item, region})) << "the chain is parent-child";

    testing::internal::CaptureStdout();
    crossjoin->Dump(1);
    const std::string dump = testing::internal::GetCapturedStdout();
    // Only the header line is compared exactly: one tuple, three dimensions and two factors. The
    // lines of the factors follow it.
    EXPECT_EQ(dump.substr(0, dump.find('\n')),
              ". CrossjoinTL (N:" + std::to_string(crossjoin->Serial()) + " Sz:1 nD:3 nT:2):");
    // The factors are printed one step deeper than the view, so depth 1 becomes 2.
    EXPECT_NE(dump.find("\n. . TestTL"), std::string::npos) << dump;
}

TEST_F(Crossjoins, DistinctAndHierarchizeStayCrossjoinsOfTheFactorsResults) {
    BRNSmartPointer<OVRACrossjoinTupleList> crossjoin = Cross({List1({cake, tea, cake}), List1({south, north})});
    // Each factor drops its own repeats and keeps the first occurrence: Cake, Tea, Cake becomes
    // Cake, Tea, so 3 * 2 tuples shrink to 2 * 2 and Cake stays in front.
    BRNSmartPointer<OVRATupleList> distinct = crossjoin->Distinct();
    EXPECT_EQ(distinct->ListType(), CROSSJOIN_TUPLE_LIST);
    EXPECT_EQ(Read(distinct.get()), "Cake*South Cake*North Tea*South Tea*North");
    // Each factor is ordered by itself and keeps its repeats. The two Cake*North tuples therefore
    // do not end up next to each other, as they would if whole tuples were sorted.
    BRNSmartPointer<OVRATupleList> ordered = crossjoin->Hierarchize(&query, 0);
    EXPECT_EQ(ordered->ListType(), CROSSJOIN_TUPLE_LIST);
    EXPECT_EQ(Read(ordered.get()),
              "Tea*North Tea*South Cake*North Cake*South Cake*North Cake*South");
}
