// The set operations of the interpreter over an in-memory cube: programs written word by
// word build tuple values and sets, crossjoin, unite, select and order them, and each test
// reads the rows the run pushed. Per-tuple fragments read cells of the cube, so the cell
// count tells how often a fragment ran; a word after the fragment shows where the run goes
// on. Sets pushed as query elements show that the in-place operations change the popped
// set object itself, while named sets and cached values are handed out as copies.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemBuilder.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/QueryFixtures.h"
#include "support/CellCountingQuery.h"
#include "support/ConnectedModel.h"
#include "support/ProgramBuilder.h"
#include "support/RaisedError.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"

namespace {

using Row = std::vector<OVRAMember*>;
using Rows = std::vector<Row>;

//! An in-memory query that counts its cell reads and lets a test add request named sets.
class SetQuery : public CellCountingQuery<MemQuery> {
public:
    using CellCountingQuery<MemQuery>::CellCountingQuery;
    using OVRAQuery::AddNamedSetRecord;

    int IsMultiHierPerDimSupportOn() override { return byHierarchies; }

    int byHierarchies = 0;
};

class SetOperations : public connectedtest::ConnectedModelTest {
protected:
    SetOperations() {
        // Units on m1 give the per-tuple values; m2 holds other numbers, so a fragment read
        // outside the m1 context would show.
        for (auto [member, value] : {std::pair{tea, 2.0}, {coffee, 1.0}, {bread, 4.0}, {drinks, 3.0}, {food, 5.0}})
            build.SetCell({member, m1, units}, value);
        for (MemMember* member : {tea, coffee, bread, drinks, food}) build.SetCell({member, m2, units}, 100.0);
        Renew();
    }

    //! Starts over with a new query (one that has recorded an error runs nothing more).
    void Renew() {
        q = queries.emplace_back(std::make_unique<SetQuery>(&connection)).get();
        q->SetCube(cube);
        q->SetBufferError(1);
    }

    uint32_t Element(OVRAElement* element) { return q->AddQueryElement(BRNSmartPointer<OVRAElement>(element)); }
    Words M(OVRAMember* member) { return {OP_memberElement, Element(member)}; }
    Words Int(int value) { return {OP_integer, Element(new OVRANumericResult(&connection, value, 0))}; }
    Words Double(double value) { return {OP_float, Element(new OVRANumericResult(&connection, value))}; }
    Words Text(const char* value) { return {OP_string, Element(new OVRAStringResult(&connection, I18NString(value)))}; }
    //! Pushes `set` itself, so that a test sees what an operation did to the popped object.
    Words S(const BRNSmartPointer<OVRASet>& set) { return {OP_dimensionElement, Element(set.get())}; }
    //! Pushes a new set of `rows`.
    Words S(const Rows& rows) { return S(SetOf(rows)); }

    //! A new set of the query holding `rows`.
    BRNSmartPointer<OVRASet> SetOf(const Rows& rows) {
        BRNSmartPointer<OVRASet> set(new OVRASet(q, 0));
        for (const Row& row : rows) {
            std::vector<BRNSmartPointer<OVRAMember>> tuple(row.begin(), row.end());
            set->AddTuple(static_cast<uint32_t>(tuple.size()), tuple.data());
        }
        return set;
    }

    //! The program of `parts` one after the other and a return; its position.
    uint64_t Program(std::initializer_list<Words> parts) {
        const uint64_t start = AddCode(*q, Join(parts));
        q->AddCode(OP_return);
        return start;
    }
    //! The set the program of `parts` leaves.
    BRNSmartPointer<OVRASet> Run(std::initializer_list<Words> parts, int keepInvalid = 0) {
        return q->EvaluateSet(Program(parts), keepInvalid, 0);
    }

    //! An inline block: its length word, `body` and the return that closes it.
    static Words Block(const Words& body) {
        Words block{static_cast<uint32_t>(body.size() + 1)};
        block.insert(block.end(), body.begin(), body.end());
        block.push_back(OP_return);
        return block;
    }
    //! The fragment that answers the cell of the tuple in the context.
    static Words CellValue() { return Block({OP_queryContext, 0}); }
    //! The fragment that answers 1 for a tuple with a non-zero cell, else 0.
    Words NonZero() {
        Words body{OP_queryContext, 0, OP_jmpf, 3};
        for (const Words& part : {Int(1), Words{OP_return}, Int(0)}) body.insert(body.end(), part.begin(), part.end());
        return Block(body);
    }

    static Rows RowsOf(const BRNSmartPointer<OVRASet>& set) {
        Rows rows;
        for (uint32_t row = 0; row < set->GetRowCount(); ++row) {
            std::vector<BRNSmartPointer<OVRAMember>> tuple(set->GetTupleSize());
            set->Goto(row)->Tuple(tuple.data());
            rows.emplace_back();
            for (const auto& member : tuple) rows.back().push_back(member.get());
        }
        return rows;
    }
    //! One one-member row per member.
    static Rows Column(std::initializer_list<OVRAMember*> members) {
        Rows rows;
        for (OVRAMember* member : members) rows.push_back({member});
        return rows;
    }

    std::vector<long> Codes() const {
        std::vector<long> codes;
        for (const auto& record : q->GetMessageRecords()) codes.push_back(record.code);
        return codes;
    }
    void ExpectBalanced(size_t domains = 0) {
        EXPECT_EQ(q->GetElementStackHeight(), 0u);
        EXPECT_EQ(q->GetDomainStack().size(), domains);
        EXPECT_EQ(q->GetEvaluationDepth(), 0u);
    }

    MemDimension* product = build.AddDimension("Product");
    MemHierarchy* products = build.AddHierarchy(product, "Products", MEM_MULTI_ROOT);
    MemLevel* family = build.AddLevel(products, "Family");
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* drinks = build.AddMember(family, "drinks");
    MemMember* food = build.AddMember(family, "food");
    MemMember* tea = build.AddMember(item, "tea", drinks);
    MemMember* coffee = build.AddMember(item, "coffee", drinks);
    MemMember* milk = build.AddMember(item, "milk", drinks);  // no cell
    MemMember* bread = build.AddMember(item, "bread", food);
    MemMember* brand = build.AddMember(build.AddLevel(build.AddHierarchy(product, "Brands"), "Brand"), "x");
    MemHierarchy* markets = build.AddHierarchy(build.AddDimension("Market"), "Markets", MEM_MULTI_ROOT);
    MemLevel* city = build.AddLevel(markets, "City");
    MemMember* m1 = build.AddMember(city, "m1");
    MemMember* m2 = build.AddMember(city, "m2");
    MemMember* units = build.AddMeasure("Units");
    std::vector<std::unique_ptr<SetQuery>> queries;
    SetQuery* q = nullptr;
};

// --- tuple values ----------------------------------------------------------------------------------

TEST_F(SetOperations, TupleValuesKeepProgramOrderAndDropInvalidMembers) {
    OVRAMember* invalid = markets->NullMember().get();
    OVRAMember* none = markets->NoMember().get();
    struct Case {
        const char* name;
        Row members;
        int keepInvalid;
        int byHierarchies;
        Rows expected;
        long code;  // the record, 0 for none
    };
    const std::vector<Case> cases = {
        {"members in program order", {tea, m1, units}, 0, 0, {{tea, m1, units}}, 0},
        {"an invalid member empties the tuple", {tea, invalid, units}, 0, 0, {}, 0},
        {"an invalid member first", {invalid, tea, units}, 0, 0, {}, 0},
        {"kept when the run keeps invalid members", {tea, invalid, units}, 1, 0, {{tea, invalid, units}}, 0},
        {"a no-member placeholder is kept", {tea, none, units}, 0, 0, {{tea, none, units}}, 0},
        {"a dimension twice", {tea, m1, bread}, 0, 0, {}, OVRAMsg::TUPLE_DIMENSION_CODE},
        {"two hierarchies of a dimension", {tea, brand}, 0, 0, {}, OVRAMsg::TUPLE_DIMENSION_CODE},
        {"two hierarchies, compared by hierarchy", {tea, brand}, 0, 1, {{tea, brand}}, 0},
        {"a hierarchy twice", {brand, tea, coffee}, 0, 1, {}, OVRAMsg::TUPLE_HIERARCHY_CODE},
    };
    for (const Case& c : cases) {
        Renew();
        q->byHierarchies = c.byHierarchies;
        Words words;
        for (OVRAMember* member : c.members) words = Join({words, M(member)});
        // Exactly one element is left: every operand was consumed, the invalid member's too.
        BRNSmartPointer<OVRASet> set = Run({words, {OP_tuple, static_cast<uint32_t>(c.members.size())}}, c.keepInvalid);
        EXPECT_EQ(RowsOf(set), c.expected) << c.name;
        // After a record the run ends, and an empty set is answered in place of the tuple value.
        EXPECT_EQ(set->IsTuple(), c.code ? 0 : 1) << c.name;
        EXPECT_EQ(Codes(), c.code ? std::vector<long>{c.code} : std::vector<long>{}) << c.name;
        ExpectBalanced();
    }
}

TEST_F(SetOperations, TupleToSetClearsTheMarkOfThePoppedTuple) {
    BRNSmartPointer<OVRASet> tuple(
        new OVRASet(q, {BRNSmartPointer<OVRAMember>(tea), BRNSmartPointer<OVRAMember>(m1)}, 1));
    BRNSmartPointer<OVRASet> set = Run({S(tuple), {OP_tupleToSet}});
    EXPECT_EQ(set.get(), tuple.get());
    EXPECT_EQ(tuple->IsTuple(), 0);
    EXPECT_EQ(RowsOf(tuple), (Rows{{tea, m1}}));
    BRNSmartPointer<OVRASet> built = Run({M(bread), M(m2), {OP_tuple, 2, OP_tupleToSet}});
    EXPECT_EQ(built->IsTuple(), 0);
    EXPECT_EQ(RowsOf(built), (Rows{{bread, m2}}));
    ExpectBalanced();
}

TEST_F(SetOperations, ItemOfATupleCountsFromItsFirstMember) {
    const Words tuple = Join({M(tea), M(m1), M(units), {OP_tuple, 3}});
    struct Case {
        int index;
        OVRAMember* expected;
    };
    OVRAMember* null = products->NullMember().get();
    for (const Case& c : {Case{0, tea}, Case{1, m1}, Case{2, units}, Case{3, null}, Case{-1, null}}) {
        const uint64_t at = Program({tuple, Int(c.index), {OP_item}});
        BRNSmartPointer<OVRASet> pushed = q->EvaluateSet(at, 0, 0);
        // A member left alone comes back as a one-member tuple value.
        EXPECT_EQ(RowsOf(pushed), (Rows{{c.expected}})) << c.index;
    }
    // An empty tuple value gives the null member of the first dimension's default hierarchy.
    OVRAMember* first = q->GetDimensionList().front()->DefaultHierarchy()->NullMember().get();
    EXPECT_EQ(RowsOf(Run({M(tea), M(markets->NullMember().get()), {OP_tuple, 2}, Int(0), {OP_item}})),
              (Rows{{first}}));
    EXPECT_TRUE(q->GetMessageRecords().empty());
    ExpectBalanced();
}

TEST_F(SetOperations, ACachedTupleValueIsATupleValueOnEveryRun) {
    struct Case {
        const char* name;
        int item;  // the member taken from the tuple, -1 to turn the tuple into a set
        Rows expected;
    };
    const Case cases[] = {
        {"turned into a set", -1, {{tea, m1}}},
        {"its first member", 0, {{tea}}},
        {"its second member", 1, {{m1}}},
    };
    for (const Case& c : cases) {
        Renew();
        OVRAConstantExpression* expression = q->NewConstantExpression(5);
        q->ExpressionsBeingEncoded().clear();
        // The tuple inside a constant-expression frame: the first run stores it, the second
        // is answered from the value cache.
        const Words tuple = Join({M(tea), M(m1), {OP_tuple, 2}});
        const uint64_t at = Program({{OP_constantExp, 5, static_cast<uint32_t>(tuple.size() + 2)}, tuple,
                                     {OP_constantValue, 5},
                                     c.item < 0 ? Words{OP_tupleToSet} : Join({Int(c.item), {OP_item}})});
        for (int run = 0; run < 2; ++run) {
            BRNSmartPointer<OVRASet> set;
            EXPECT_EQ(InternalErrorOf([&] { set = q->EvaluateSet(at, 0, 0); }), "<nothing raised>")
                << c.name << ", run " << run;
            if (!set) continue;
            EXPECT_EQ(RowsOf(set), c.expected) << c.name << ", run " << run;
            ExpectBalanced();
        }
        EXPECT_EQ(expression->GetHits(), 1u) << c.name << ": the second run was answered from the cache";
        ASSERT_EQ(expression->GetCache().size(), 1u) << c.name;
        EXPECT_EQ(expression->GetCache().front().m_value->SetPtr()->IsTuple(), 1)
            << c.name << ": the stored value is still a tuple value";
    }
}

TEST_F(SetOperations, ItemOfASetIsATupleValue) {
    const Rows rows = {{tea, m1}, {bread, m2}};
    BRNSmartPointer<OVRASet> second = Run({S(rows), Int(1), {OP_item}});
    EXPECT_EQ(second->IsTuple(), 1);
    EXPECT_EQ(RowsOf(second), (Rows{{bread, m2}}));
    for (int index : {2, -1}) {
        BRNSmartPointer<OVRASet> beyond = Run({S(rows), Int(index), {OP_item}});
        EXPECT_EQ(beyond->IsTuple(), 1) << index;
        EXPECT_TRUE(beyond->IsEmptySet()) << index;
    }
    // Then the item of that tuple value: the second member of its only tuple.
    EXPECT_EQ(RowsOf(Run({S(rows), Int(1), {OP_item}, Int(1), {OP_item}})), (Rows{{m2}}));
    ExpectBalanced();
}

// --- head, tail, subset -------------------------------------------------------------------------------

TEST_F(SetOperations, HeadTailAndSubsetMakeNewSets) {
    const Rows abc = Column({tea, coffee, bread});
    struct Case {
        const char* name;
        std::vector<Words> operands;  // after the set
        Words operation;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {"head 2", {Int(2)}, {OP_head}, Column({tea, coffee})},
        {"head 0", {Int(0)}, {OP_head}, {}},
        {"head beyond the rows", {Int(9)}, {OP_head}, abc},
        {"head of a truncated double", {Double(1.9)}, {OP_head}, Column({tea})},
        {"tail 2", {Int(2)}, {OP_tail}, Column({coffee, bread})},
        {"tail beyond the rows", {Int(5)}, {OP_tail}, abc},
        {"subset from 1, count 1", {Int(1), Int(1)}, {OP_subset, 1}, Column({coffee})},
        {"subset count clamped", {Int(1), Int(7)}, {OP_subset, 1}, Column({coffee, bread})},
        {"subset without a count runs to the end", {Int(1)}, {OP_subset, 0}, Column({coffee, bread})},
        {"subset from the start, all rows", {Int(0)}, {OP_subset, 0}, abc},
        {"subset from beyond the rows", {Int(3)}, {OP_subset, 0}, {}},
    };
    for (const Case& c : cases) {
        BRNSmartPointer<OVRASet> input = SetOf(abc);
        const uint64_t at = AddCode(*q, S(input));
        for (const Words& operand : c.operands) AddCode(*q, operand);
        Program({c.operation});
        BRNSmartPointer<OVRASet> result = q->EvaluateSet(at, 0, 0);
        EXPECT_EQ(RowsOf(result), c.expected) << c.name;
        EXPECT_NE(result.get(), input.get()) << c.name;
        EXPECT_EQ(RowsOf(input), abc) << c.name;
    }
    EXPECT_TRUE(q->GetMessageRecords().empty());
    ExpectBalanced();
}

// --- empty sets, crossjoins, unions ---------------------------------------------------------------------

TEST_F(SetOperations, EmptySetCrossjoinAndUnionTakeTheirSetsInProgramOrder) {
    BRNSmartPointer<OVRASet> empty = Run({{OP_emptySet}});
    EXPECT_TRUE(empty->IsEmptySet());
    EXPECT_EQ(empty->IsTuple(), 0);

    const Rows drinksItems = Column({tea, coffee});
    const Rows cities = Column({m1, m2});
    EXPECT_EQ(RowsOf(Run({S(drinksItems), S(cities), {OP_crossJoinSet, 2}})),
              (Rows{{tea, m1}, {tea, m2}, {coffee, m1}, {coffee, m2}}));
    EXPECT_EQ(RowsOf(Run({S(cities), S(drinksItems), {OP_crossJoinSet, 2}})),
              (Rows{{m1, tea}, {m1, coffee}, {m2, tea}, {m2, coffee}}));
    EXPECT_EQ(RowsOf(Run({S(Column({bread})), S(cities), S(Column({units})), {OP_crossJoinSet, 3}})),
              (Rows{{bread, m1, units}, {bread, m2, units}}));

    struct Case {
        uint32_t all;
        Rows expected;
    };
    for (const Case& c : {Case{0, Column({bread, tea, coffee})}, Case{1, Column({bread, tea, tea, coffee})}}) {
        BRNSmartPointer<OVRASet> united =
            Run({S(Column({bread, tea})), S(Column({tea})), S(Column({coffee})), {OP_unionSet, 3, c.all}});
        EXPECT_EQ(RowsOf(united), c.expected) << c.all;
    }
    // Tuple values and sets unite alike; the union is an ordinary set.
    BRNSmartPointer<OVRASet> mixed = Run({M(tea), M(m1), {OP_tuple, 2}, S(Rows{{bread, m2}}), {OP_unionSet, 2, 0}});
    EXPECT_EQ(RowsOf(mixed), (Rows{{tea, m1}, {bread, m2}}));
    EXPECT_EQ(mixed->IsTuple(), 0);
    EXPECT_TRUE(q->GetMessageRecords().empty());
    ExpectBalanced();
}

TEST_F(SetOperations, BrokenProgramsAreTheInternalError) {
    BRNSmartPointer<OVRASet> twoRows(new OVRASet(q, 1));
    for (OVRAMember* member : {tea, bread}) {
        BRNSmartPointer<OVRAMember> tuple[] = {BRNSmartPointer<OVRAMember>(member)};
        twoRows->AddTuple(1, tuple);
    }
    struct Case {
        const char* name;
        Words program;
        const char* raised;
    };
    const std::vector<Case> cases = {
        {"a filter of a member", Join({M(tea), {OP_filterSet}, NonZero()}), "a set was expected"},
        {"a union of a member", Join({M(tea), S(Column({bread})), {OP_unionSet, 2, 0}}), "a set was expected"},
        {"an item of a member", Join({M(tea), Int(0), {OP_item}}), "a set was expected"},
        {"a tuple of a set", Join({S(Column({tea})), {OP_tuple, 1}}), "a member was expected"},
        {"a subset of an unknown form", Join({S(Column({tea})), Int(0), {OP_subset, 2}}), "unknown form"},
        {"an item of a tuple value of two rows", Join({S(twoRows), Int(0), {OP_item}}), "several rows"},
    };
    for (const Case& c : cases) {
        const uint64_t at = Program({c.program});
        const std::string raised = InternalErrorOf([&] { q->EvaluateSet(at, 0, 0); });
        EXPECT_NE(raised.find(c.raised), std::string::npos) << c.name << ": " << raised;
        ExpectBalanced();
    }
    EXPECT_TRUE(q->GetMessageRecords().empty());
}

TEST_F(SetOperations, ErrorsOfTheSetAlgebraEndTheRun) {
    struct Case {
        const char* name;
        std::function<std::vector<Words>()> program;  // written into the case's own query
        long code;
    };
    const std::vector<Case> cases = {
        {"a crossjoin repeating a dimension",
         [&] { return std::vector<Words>{S(Column({tea})), S(Column({bread})), {OP_crossJoinSet, 2}}; },
         OVRAMsg::CROSSJOIN_DIMENSION_CODE},
        {"a union of other dimensions",
         [&] { return std::vector<Words>{S(Column({tea})), S(Column({m1})), {OP_unionSet, 2, 0}}; },
         OVRAMsg::SET_DIMENSIONS_CODE},
        {"a difference of other tuple sizes",
         [&] { return std::vector<Words>{S(Column({tea})), S(Rows{{tea, m1}}), {OP_differenceSet, 0}}; },
         OVRAMsg::SET_TUPLE_SIZES_CODE},
        {"an intersection of other dimensions",
         [&] { return std::vector<Words>{S(Column({m1})), S(Column({tea})), {OP_intersectSet, 1}}; },
         OVRAMsg::SET_DIMENSIONS_CODE},
        {"a text for a count", [&] { return std::vector<Words>{S(Column({tea})), Text("2"), {OP_head}}; },
         OVRAMsg::UNKNOWN_OPTION_VALUE_CODE},
    };
    for (const Case& c : cases) {
        Renew();
        const uint64_t at = q->GetProgram().Size();
        for (const Words& part : c.program()) AddCode(*q, part);
        // What follows the failing operation never runs: it would read a cell.
        Program({{OP_queryContext, 0}});
        BRNSmartPointer<OVRASet> set = q->EvaluateSet(at, 0, 0);
        EXPECT_TRUE(set->IsEmptySet()) << c.name;
        EXPECT_EQ(Codes(), std::vector<long>{c.code}) << c.name;
        EXPECT_EQ(q->cells, 0) << c.name;
        ExpectBalanced();
    }

    // A list made from a crossjoin beyond the query's size limit.
    {
        const querytest::ScopedConfiguration limit({{querytest::word(OVRAStr::MemberListLimitKey), "4"}},
                                                   MemConnection::PROVIDER);
        Renew();
    }
    const Words crossjoin = Join({S(Column({tea, coffee, bread})), S(Column({m1, m2})), {OP_crossJoinSet, 2}});
    EXPECT_EQ(RowsOf(Run({crossjoin})).size(), 6u);
    BRNSmartPointer<OVRASet> ordered = Run({crossjoin, Int(5), {OP_head, OP_queryContext, 0}});
    EXPECT_TRUE(ordered->IsEmptySet());
    EXPECT_EQ(Codes(), std::vector<long>{OVRAMsg::SET_SIZE_LIMIT_CODE});
    EXPECT_EQ(q->cells, 0);
    ExpectBalanced();
}

// --- selections and orders by a per-tuple fragment ------------------------------------------------

TEST_F(SetOperations, FragmentsRunOncePerTupleAndTheRunGoesOnAfterThem) {
    struct Case {
        const char* name;
        Rows input;
        std::function<Words()> operation;  // the operands after the set, the code, its words and fragment
        Rows expected;
    };
    // Cells on m1: tea 2, coffee 1, bread 4; milk has none.
    const Rows all = Column({tea, coffee, milk, bread});
    const Rows valued = Column({tea, coffee, bread});
    const std::vector<Case> cases = {
        {"filter keeps the non-zero cells", all, [&] { return Join({{OP_filterSet}, NonZero()}); }, valued},
        {"order ascending", all, [&] { return Join({{OP_orderSet, 1, 0}, CellValue()}); },
         Column({milk, coffee, tea, bread})},
        {"order descending", all, [&] { return Join({{OP_orderSet, 0, 0}, CellValue()}); },
         Column({bread, tea, coffee, milk})},
        {"top count 2", valued, [&] { return Join({Int(2), {OP_topCountSet}, CellValue()}); }, Column({bread, tea})},
        {"top count of a truncated double", valued,
         [&] { return Join({Double(1.9), {OP_topCountSet}, CellValue()}); }, Column({bread})},
        {"top percent 50 of 7", valued, [&] { return Join({Int(50), {OP_topPercentSet}, CellValue()}); },
         Column({bread})},
        {"top sum 5", valued, [&] { return Join({Int(5), {OP_topSumSet}, CellValue()}); }, Column({bread, tea})},
        {"bottom count 2", valued, [&] { return Join({Int(2), {OP_bottomCountSet}, CellValue()}); },
         Column({coffee, tea})},
        {"bottom percent 50 of 7", valued, [&] { return Join({Int(50), {OP_bottomPercentSet}, CellValue()}); },
         Column({coffee, tea, bread})},
        {"bottom sum 3", valued, [&] { return Join({Int(3), {OP_bottomSumSet}, CellValue()}); },
         Column({coffee, tea})},
    };
    for (const Case& c : cases) {
        Renew();
        q->PushQueryDomain(m1);
        // The union after the fragment shows that the run went on with the word after it.
        BRNSmartPointer<OVRASet> result = Run({S(c.input), c.operation(), S(Column({food})), {OP_unionSet, 2, 1}});
        Rows expected = c.expected;
        expected.push_back({food});
        EXPECT_EQ(RowsOf(result), expected) << c.name;
        EXPECT_EQ(q->cells, static_cast<int>(c.input.size())) << c.name;
        EXPECT_TRUE(q->GetMessageRecords().empty()) << c.name;
        q->PopQueryDomains(1);
        ExpectBalanced();
    }
}

TEST_F(SetOperations, OrdersAndHierarchiesKeepChildrenUnderTheirParents) {
    // Cells on m1: drinks 3 (tea 2, coffee 1), food 5 (bread 4).
    const Rows mixed = Column({bread, tea, food, coffee, drinks});
    struct Case {
        const char* name;
        Words operation;
        bool withFragment;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {"hierarchize", {OP_hierarchizeSet, 0}, false, Column({drinks, tea, coffee, food, bread})},
        {"hierarchize backwards", {OP_hierarchizeSet, 1}, false, Column({bread, food, coffee, tea, drinks})},
        {"hierarchical order ascending", {OP_orderSet, 1, 1}, true, Column({drinks, coffee, tea, food, bread})},
        {"hierarchical order descending", {OP_orderSet, 0, 1}, true, Column({food, bread, drinks, tea, coffee})},
        {"plain order descending", {OP_orderSet, 0, 0}, true, Column({food, bread, drinks, tea, coffee})},
        {"plain order ascending", {OP_orderSet, 1, 0}, true, Column({coffee, tea, drinks, bread, food})},
    };
    q->PushQueryDomain(m1);
    for (const Case& c : cases) {
        q->cells = 0;
        BRNSmartPointer<OVRASet> set = SetOf(mixed);
        Run({S(set), c.operation, c.withFragment ? CellValue() : Words{}});
        // In place: the popped set itself is ordered.
        EXPECT_EQ(RowsOf(set), c.expected) << c.name;
        EXPECT_EQ(q->cells, c.withFragment ? 5 : 0) << c.name;
    }
    q->PopQueryDomains(1);
    EXPECT_TRUE(q->GetMessageRecords().empty());
    ExpectBalanced();
}

// --- distinct sets, differences, intersections, generated sets ----------------------------------------

TEST_F(SetOperations, InPlaceOperationsChangeThePoppedSet) {
    const Rows repeated = Column({tea, bread, bread, coffee, tea});
    struct Case {
        const char* name;
        std::function<Words()> operation;  // the words after the set
        Rows expected;
    };
    const std::vector<Case> cases = {
        {"distinct", [] { return Words{OP_distinctSet}; }, Column({tea, bread, coffee})},
        {"difference", [&] { return Join({S(Column({coffee, tea})), {OP_differenceSet, 0}}); }, Column({bread})},
        {"difference keeping repeats", [&] { return Join({S(Column({coffee})), {OP_differenceSet, 1}}); },
         Column({tea, bread, bread, tea})},
        {"intersection", [&] { return Join({S(Column({bread, tea, milk})), {OP_intersectSet, 0}}); },
         Column({tea, bread})},
        {"intersection keeping repeats", [&] { return Join({S(Column({bread, tea})), {OP_intersectSet, 1}}); },
         Column({tea, bread, bread, tea})},
    };
    for (const Case& c : cases) {
        BRNSmartPointer<OVRASet> set = SetOf(repeated);
        // Another holder of the same object sees the change; a copy sharing its list does not.
        BRNSmartPointer<OVRASet> holder = set;
        BRNSmartPointer<OVRASet> copy(new OVRASet(q, 0));
        copy->DeepCopy(set);
        BRNSmartPointer<OVRASet> result = Run({S(set), c.operation()});
        EXPECT_EQ(result.get(), set.get()) << c.name;
        EXPECT_EQ(RowsOf(holder), c.expected) << c.name;
        EXPECT_EQ(RowsOf(copy), repeated) << c.name;
    }
    EXPECT_TRUE(q->GetMessageRecords().empty());
    ExpectBalanced();
}

TEST_F(SetOperations, GenerateUnitesTheSetTheFragmentGivesPerTuple) {
    // Per tuple: the tuple's member crossed with the cities.
    const uint32_t cities = Element(SetOf(Column({m1, m2})).get());
    const Words perTuple = Block({OP_domStkMemb, OP_tuple, 1, OP_dimensionElement, cities, OP_crossJoinSet, 2});
    struct Case {
        uint32_t all;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {0, {{tea, m1}, {tea, m2}, {bread, m1}, {bread, m2}}},
        {1, {{tea, m1}, {tea, m2}, {bread, m1}, {bread, m2}, {tea, m1}, {tea, m2}}},
    };
    for (const Case& c : cases) {
        BRNSmartPointer<OVRASet> set = SetOf(Column({tea, bread, tea}));
        // In place, and the run goes on after the fragment: the tail is taken of the generated set.
        BRNSmartPointer<OVRASet> last = Run({S(set), {OP_generateSet, c.all}, perTuple, Int(1), {OP_tail}});
        EXPECT_EQ(RowsOf(set), c.expected) << c.all;
        EXPECT_EQ(RowsOf(last), Rows{c.expected.back()}) << c.all;
    }
    EXPECT_TRUE(q->GetMessageRecords().empty());
    ExpectBalanced();

    // An inner set of another shape than the first is reported; the run ends after the generate.
    q->PushQueryDomain(m1);
    q->cells = 0;
    const Words crossed = {OP_domStkMemb, OP_tuple, 1, OP_dimensionElement, cities, OP_crossJoinSet, 2, OP_return};
    Words shaped = {OP_queryContext, 0, OP_jmpf, static_cast<uint32_t>(crossed.size())};
    shaped.insert(shaped.end(), crossed.begin(), crossed.end());
    shaped.insert(shaped.end(), {OP_domStkMemb, OP_tuple, 1});
    BRNSmartPointer<OVRASet> mismatched =
        Run({S(Column({tea, milk, bread})), {OP_generateSet, 0}, Block(shaped), {OP_queryContext, 0}});
    EXPECT_TRUE(mismatched->IsEmptySet());
    EXPECT_EQ(Codes(), std::vector<long>{OVRAMsg::SET_TUPLE_SIZES_CODE});
    EXPECT_EQ(q->cells, 2);  // tea and milk; bread's fragment runs nothing after the error
    q->PopQueryDomains(1);
    ExpectBalanced();
}

// --- named sets -------------------------------------------------------------------------------------------

TEST_F(SetOperations, NamedSetsArePushedAsCopies) {
    build.AddNamedSet("Cube", products, "", "", {bread, milk, tea});
    const uint64_t definition = Program({S(Column({m2, m1}))});
    EXPECT_EQ(q->AddNamedSetRecord("Request", "", definition), 0u);
    EXPECT_EQ(RowsOf(Run({{OP_namedSet, 0}})), Column({m2, m1}));
    EXPECT_EQ(RowsOf(Run({{OP_namedSet, 1}})), Column({bread, milk, tea}));

    // A filter on the first use changes neither the named set nor a copy taken before.
    BRNSmartPointer<OVRASet> before = q->GetNamedSet(1);
    q->PushQueryDomain(m1);
    q->cells = 0;
    BRNSmartPointer<OVRASet> both =
        Run({{OP_namedSet, 1, OP_filterSet}, NonZero(), {OP_namedSet, 1, OP_unionSet, 2, 1}});
    EXPECT_EQ(RowsOf(both), Column({bread, tea, bread, milk, tea}));
    EXPECT_EQ(q->cells, 3);
    q->PopQueryDomains(1);
    const uint64_t filtered =
        Program({{OP_namedSet, 1, OP_filterSet}, Block({OP_integer, Element(connection.ZeroResult().get())})});
    EXPECT_TRUE(q->EvaluateSet(filtered, 0, 0)->IsEmptySet());
    EXPECT_EQ(RowsOf(before), Column({bread, milk, tea}));
    EXPECT_EQ(RowsOf(q->GetNamedSet(1)), Column({bread, milk, tea}));
    EXPECT_TRUE(q->GetMessageRecords().empty());

    // The cube's named sets belong to the adapter: an index past them is a broken program.
    const uint64_t past = Program({{OP_namedSet, 2}});
    EXPECT_NE(InternalErrorOf([&] { q->EvaluateSet(past, 0, 0); }).find("no named set"), std::string::npos);
    ExpectBalanced();
}

}  // namespace
