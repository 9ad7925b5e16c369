// The interpreter over an in-memory cube: fragments written word by word and run through
// EvaluateResult and EvaluateSet. Pushes of query elements, jumps with conditions of every
// kind, states, the context member, cell reads, cached constant expressions, the depth
// limit, cancel and exceptions during a run, tuple values that repeat a dimension or a
// hierarchy, and named sets of the request and of the cube.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAInternalError.h"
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
#include "support/ConnectedModel.h"
#include "support/ProgramBuilder.h"
#include "support/RaisedError.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"
#include "support/TupleListDoubles.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! An in-memory query whose cell reads may run a hook first (to nest runs, cancel or raise)
//! and are counted.
class InterpreterQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::AddNamedSetRecord;
    using OVRAQuery::EvaluateNamedSet;

    // The count goes up before the hook runs, so a read whose hook raises or starts another run is
    // already counted. The depth test relies on this: its reads are all still open when the
    // innermost run is refused.
    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) override {
        ++cells;
        if (onCell) onCell(*this);
        return MemQuery::ProviderQuery(cellDomain);
    }
    // Taken from the field so that one test can switch between both comparisons: with 0 a tuple
    // may not repeat a dimension, with 1 it may not repeat a hierarchy.
    int IsMultiHierPerDimSupportOn() override { return byHierarchies; }

    std::function<void(InterpreterQuery&)> onCell;
    int cells = 0;
    int byHierarchies = 0;
};

// The model, the query and the helpers shared by the tests. Member initialisers run in declaration
// order before the constructor's body, so the body can already use the members and the query
// declared at the end of the class.
class Interpreter : public connectedtest::ConnectedModelTest {
protected:
    Interpreter() {
        // Five cells with five different values, so a number read back tells which product and
        // market the read was made for: 4 can only be b with m2. Keep the values distinct when
        // adding cells.
        build.SetCell({a, m1, units}, 1.0);
        build.SetCell({b, m1, units}, 2.0);
        build.SetCell({a, m2, units}, 3.0);
        build.SetCell({b, m2, units}, 4.0);
        build.SetCell({c, m1, units}, 5.0);
        query.SetCube(cube);
        // With this switched on, an evaluation error becomes a message record and the run answers
        // the error result. Each query here whose records are checked sets it to 1; internal
        // errors are raised regardless.
        query.SetBufferError(1);
    }

    // Answers the element's index in the query's list, which is the operand word the push
    // operations expect. An index belongs to the query it was taken from and means nothing in
    // another one. Callers also pass elements that another smart pointer already holds, which
    // works because the reference count lives in the element.
    uint32_t Element(OVRAElement* element) { return query.AddQueryElement(BRNSmartPointer<OVRAElement>(element)); }
    // The three-argument constructor makes an integer with a scale, the two-argument one below a
    // double. The conditional jump treats the two differently, so the choice matters to the
    // callers.
    uint32_t Int(int value, int scale = 0) { return Element(new OVRANumericResult(&connection, value, scale)); }
    uint32_t Double(double value) { return Element(new OVRANumericResult(&connection, value)); }
    uint32_t Text(const char* value) { return Element(new OVRAStringResult(&connection, I18NString(value))); }

    //! The number the fragment at `position` answers; NaN for a result that is not a number.
    double Number(uint64_t position, int shortCut = 0) {
        BRNSmartPointer<OVRAResult> result = query.EvaluateResult(position, shortCut);
        // NaN equals nothing, itself included, so an EXPECT_EQ on this answer fails for a null, an
        // error or a text instead of passing on a leftover 0.
        if (!result->IsNumeric() || result->GetState() != RESULT_OK) return std::nan("");
        double value = 0;
        result->GetValue(value);
        return value;
    }

    //! The codes of the message records.
    std::vector<long> Codes() const {
        std::vector<long> codes;
        for (const auto& record : query.GetMessageRecords()) codes.push_back(record.code);
        return codes;
    }

    //! The members of every tuple of `set`, tuple after tuple.
    static std::vector<OVRAMember*> Tuples(const BRNSmartPointer<OVRASet>& set) {
        // Row boundaries are lost: two one-member tuples c and a give the same list as the single
        // tuple (c, a). Check the tuple size or row count separately where that matters. Members
        // are compared by address, not by name.
        std::vector<OVRAMember*> members;
        for (uint32_t row = 0; row < set->GetRowCount(); ++row) {
            // Tuple() writes through a bare pointer, so the buffer must have the set's tuple size
            // before the call.
            Members tuple(set->GetTupleSize());
            set->Goto(row)->Tuple(tuple.data());
            for (const auto& member : tuple) members.push_back(member.get());
        }
        return members;
    }

    //! The query as every run must leave it.
    void ExpectBalanced(size_t domains) {
        // `domains` is the number of members the test itself pushed and has not popped. A run may
        // push more while it reads a cell, but must take them off again, also when it fails.
        EXPECT_EQ(query.GetElementStackHeight(), 0u);
        EXPECT_EQ(query.GetDomainStack().size(), domains);
        EXPECT_EQ(query.GetEvaluationDepth(), 0u);
        EXPECT_TRUE(query.GetCalculatedMembersUnderEvaluation().empty());
    }

    // The order of these declarations matters, as each initialiser uses a pointer set by an
    // earlier one. Product gets two hierarchies so that a tuple can repeat a dimension without
    // repeating a hierarchy.
    MemDimension* product = build.AddDimension("Product");
    MemHierarchy* products = build.AddHierarchy(product, "Products", MEM_MULTI_ROOT);
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* a = build.AddMember(item, "a");
    MemMember* b = build.AddMember(item, "b");
    MemMember* c = build.AddMember(item, "c");
    MemHierarchy* brands = build.AddHierarchy(product, "Brands");
    MemMember* brand = build.AddMember(build.AddLevel(brands, "Brand"), "x");
    MemHierarchy* markets = build.AddHierarchy(build.AddDimension("Market"), "Markets", MEM_MULTI_ROOT);
    MemLevel* city = build.AddLevel(markets, "City");
    MemMember* m1 = build.AddMember(city, "m1");
    MemMember* m2 = build.AddMember(city, "m2");
    // The cells are stored under this measure, yet no test pushes it: a context of only m1 or m2
    // still reaches them.
    MemMember* units = build.AddMeasure("Units");
    // Declared last, so it is destroyed first, while the connection it points to, held by the base
    // class, still exists.
    InterpreterQuery query{&connection};
};

// Pushing makes no copy: the result that comes back is compared by address with the element put
// in.
TEST_F(Interpreter, QueryElementsArePushedAsTheyAre) {
    struct Case {
        uint32_t code;
        OVRAElement* element;
    };
    BRNSmartPointer<OVRAElement> number(new OVRANumericResult(&connection, 5, 0));
    BRNSmartPointer<OVRAElement> real(new OVRANumericResult(&connection, 2.5));
    BRNSmartPointer<OVRAElement> text(new OVRAStringResult(&connection, I18NString("t")));
    // The date operation is given the plain integer element, which shows that the push does not
    // look at the element's type.
    for (const Case& c : {Case{OP_integer, number.get()}, Case{OP_float, real.get()}, Case{OP_string, text.get()},
                          Case{OP_datetime, number.get()}}) {
        // AddCode appends the words and answers the position of the first one, so many fragments
        // share one program and each is run from its own start.
        const uint64_t at = AddCode(query, {c.code, Element(c.element), OP_return});
        EXPECT_EQ(query.EvaluateResult(at, 0).get(), c.element) << c.code;
    }
    // A member left alone is a one-member tuple value; a dimension, hierarchy or level is no result or set.
    const uint64_t member = AddCode(query, {OP_memberElement, Element(b), OP_return});
    // The same stack content is judged by the entry point: EvaluateSet wraps a lone member into a
    // tuple, whereas a dimension, hierarchy or level is refused by both entry points, each with
    // its own text.
    BRNSmartPointer<OVRASet> tuple = query.EvaluateSet(member, 0, 0);
    EXPECT_EQ(tuple->IsTuple(), 1);
    EXPECT_EQ(Tuples(tuple), (std::vector<OVRAMember*>{b}));
    for (OVRAElement* element : {static_cast<OVRAElement*>(static_cast<OVRADimension*>(product)),
                                 static_cast<OVRAElement*>(products), static_cast<OVRAElement*>(item)}) {
        const uint64_t at = AddCode(query, {OP_dimensionElement, Element(element), OP_return});
        EXPECT_NE(InternalErrorOf([&] { query.EvaluateSet(at, 0, 0); }).find("neither a set nor a member"),
                  std::string::npos);
        EXPECT_NE(InternalErrorOf([&] { query.EvaluateResult(at, 0); }).find("no result"), std::string::npos);
    }
    // Ten runs have ended by now, six of them by an internal error, and none may leave anything on
    // the stacks. Internal errors are raised to the caller and add no message record.
    ExpectBalanced(0);
    EXPECT_TRUE(query.GetMessageRecords().empty());
}

TEST_F(Interpreter, ConditionalJumpsTakeTheirConditionAsAnInteger) {
    struct Case {
        const char* name;
        std::vector<uint32_t> condition;
        double expected;  // 1: went on, 2: jumped; NaN: the run ended with an error
        bool reported;
    };
    // The condition becomes an integer first and only 0 jumps: 0.9 turns into 0 and jumps, -2.7
    // turns into -2 and goes on. Int(5, 1) goes on because its integer field 5 is not zero; the
    // scale is not applied.
    const std::vector<Case> cases = {
        {"zero jumps", {OP_integer, Int(0)}, 2, false},
        {"one goes on", {OP_integer, Int(1)}, 1, false},
        {"null jumps", {OP_state, RESULT_NULL}, 2, false},
        {"not applicable jumps", {OP_state, RESULT_NOT_APPLICABLE}, 2, false},
        {"a double is truncated toward zero", {OP_float, Double(0.9)}, 2, false},
        {"a negative double is truncated toward zero", {OP_float, Double(-2.7)}, 1, false},
        {"a scaled integer counts its integer field", {OP_integer, Int(5, 1)}, 1, false},
        {"a text is reported", {OP_string, Text("x")}, std::nan(""), true},
        {"an error state is reported", {OP_state, RESULT_ERROR}, std::nan(""), true},
    };
    for (const Case& c : cases) {
        // A new query for each case starts with no records, so the count checked below belongs to
        // this case alone.
        InterpreterQuery fresh{&connection};
        fresh.SetCube(cube);
        fresh.SetBufferError(1);
        std::vector<uint32_t> words = c.condition;
        // Element indices were taken in `query`; the same elements go to the fresh query.
        if (words[0] != OP_state) words[1] = fresh.AddQueryElement(query.GetQueryElement(words[1]));
        // The index from Int() is valid in `query` only, so the element is fetched there and added
        // to the fresh query under an index of its own.
        const uint32_t one = fresh.AddQueryElement(query.GetQueryElement(Int(1)));
        const uint32_t two = fresh.AddQueryElement(query.GetQueryElement(Int(2)));
        // The start is noted before the condition is written. The AddCode call below answers the
        // position of the jump, and a run from there would find no condition on the stack.
        const uint64_t at = fresh.GetProgram().Size();
        for (uint32_t w : words) fresh.AddCode(w);
        // The offset counts from the word after the operand. Adding 3 skips `OP_integer one
        // OP_return` and lands on the push of 2; without the jump the run pushes 1 and returns
        // before reaching it.
        AddCode(fresh, {OP_jmpf, 3, OP_integer, one, OP_return, OP_integer, two, OP_return});
        BRNSmartPointer<OVRAResult> result = fresh.EvaluateResult(at, 0);
        if (std::isnan(c.expected)) {
            // The connection hands out one shared error result, so the address is enough to
            // recognise it.
            EXPECT_EQ(result.get(), connection.ErrorResult().get()) << c.name;
        } else {
            double value = 0;
            result->GetValue(value);
            EXPECT_EQ(value, c.expected) << c.name;
        }
        // An assertion rather than an expectation, because front() below must not be called on an
        // empty list.
        ASSERT_EQ(fresh.GetMessageRecords().size(), c.reported ? 1u : 0u) << c.name;
        if (c.reported) {
            const auto& record = fresh.GetMessageRecords().front();
            EXPECT_EQ(record.code, OVRAMsg::UNKNOWN_OPTION_VALUE_CODE);
            EXPECT_EQ(record.message.getNumber(), 0x99d12472u);
            EXPECT_STREQ(record.operationName, "OVRAQuery::Apply()");
        }
        EXPECT_EQ(fresh.GetElementStackHeight(), 0u) << c.name;
    }
}

TEST_F(Interpreter, JumpsStatesAndTheContextMember) {
    // Offset 2 skips the push of 1, so only 2 is left at the return. Had both been pushed, the run
    // would end in the internal error about not exactly one element left.
    const uint64_t jump = AddCode(query, {OP_jmp, 2, OP_integer, Int(1), OP_integer, Int(2), OP_return});
    EXPECT_EQ(Number(jump), 2);
    // An offset of 0 moves nowhere: the run continues with the word right after the operand.
    const uint64_t nowhere = AddCode(query, {OP_jmp, 0, OP_integer, Int(3), OP_return});
    EXPECT_EQ(Number(nowhere), 3);
    for (uint32_t state : {RESULT_NULL, RESULT_NOT_APPLICABLE, RESULT_DIV_BY_ZERO, RESULT_OVERFLOW,
                           RESULT_NOT_AUTHORISED, RESULT_ERROR}) {
        const uint64_t at = AddCode(query, {OP_state, state, OP_return});
        EXPECT_EQ(query.EvaluateResult(at, 0)->GetState(), state);
    }
    // Run before anything is pushed, because the operation needs at least one member in the
    // context and raises an internal error without it.
    const uint64_t context = AddCode(query, {OP_domStkMemb, OP_return});
    EXPECT_NE(InternalErrorOf([&] { query.EvaluateSet(context, 0, 0); }).find("context is empty"), std::string::npos);
    // The operation answers the member pushed last, here b and not m1, and leaves both in the
    // context, as the balance check for 2 confirms.
    query.PushQueryDomain(m1);
    query.PushQueryDomain(b);
    EXPECT_EQ(Tuples(query.EvaluateSet(context, 0, 0)), (std::vector<OVRAMember*>{b}));
    ExpectBalanced(2);
    EXPECT_TRUE(query.GetMessageRecords().empty());
}

TEST_F(Interpreter, BrokenProgramsAreTheInternalError) {
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        bool asSet;
        const char* raised;
    };
    const uint32_t one = Int(1);
    // Each program breaks one rule that the interpreter checks while running. The text is part of
    // the expected message and tells which check stopped the run, so a case cannot pass because of
    // some other failure.
    const std::vector<Case> cases = {
        {"nothing left for a result", {OP_return}, false, "not exactly one element left"},
        {"nothing left for a set", {OP_return}, true, "not exactly one element left"},
        {"two results left", {OP_integer, one, OP_integer, one, OP_return}, false, "not exactly one element left"},
        {"an operand missing", {OP_jmpf, 0, OP_integer, one, OP_return}, false, "OVRAQuery::Pop"},
        {"a code past the operations", {OPCODE_COUNT + 55, OP_return}, true, "OVRAQuery::SetCurrentOpName"},
        {"an operation never run", {OP_set, OP_return}, true, "operation 34 (set) is never run"},
        {"an element index past the list", {OP_integer, 999, OP_return}, false, "no query element"},
        {"a run past the program's end", {OP_integer, one}, false, "past the end of the program"},
        {"a constant expression that does not exist", {OP_constantExp, 99, 0, OP_return}, false,
         "no constant expression"},
    };
    for (const Case& c : cases) {
        InterpreterQuery fresh{&connection};
        fresh.SetCube(cube);
        const uint32_t element = fresh.AddQueryElement(query.GetQueryElement(one));
        std::vector<uint32_t> words = c.words;
        // The tables carry the index taken in `query`, so each `OP_integer one` pair is rewritten
        // to the fresh query's index. The deliberate 999 does not match and stays. Comparing i + 1
        // with the size keeps the look-ahead inside programs of a single word.
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == OP_integer && words[i + 1] == one) words[i + 1] = element;
        // The operand a run below pops must not be taken from an outer run's results.
        fresh.AddCode(OP_integer);
        fresh.AddCode(element);
        const uint64_t at = fresh.GetProgram().Size();
        for (uint32_t w : words) fresh.AddCode(w);
        const std::string raised = InternalErrorOf([&] {
            if (c.asSet)
                fresh.EvaluateSet(at, 0, 0);
            else
                fresh.EvaluateResult(at, 0);
        });
        EXPECT_NE(raised.find(c.raised), std::string::npos) << c.name << ": " << raised;
        EXPECT_LE(fresh.GetElementStackHeight(), 1u) << c.name;
        EXPECT_EQ(fresh.GetEvaluationDepth(), 0u) << c.name;
    }
}

TEST_F(Interpreter, AfterAnErrorTheEntryPointsAnswerTheErrorResultOrAnEmptySet) {
    // When the jump fails on the text, 7 is still on the stack below it. The entry point has to
    // drop that leftover, or a later run would start on top of it.
    const uint64_t at = AddCode(query, {OP_integer, Int(7), OP_string, Text("x"), OP_jmpf, 0, OP_return});
    EXPECT_EQ(query.EvaluateResult(at, 0).get(), connection.ErrorResult().get());
    EXPECT_EQ(query.GetElementStackHeight(), 0u);
    BRNSmartPointer<OVRASet> set = query.EvaluateSet(at, 0, 0);
    // The failed set run answers a set object without rows, not a null pointer, so a caller can go
    // on without a check.
    EXPECT_EQ(set->GetRowCount(), 0u);
    EXPECT_EQ(set->IsTuple(), 0);
    ExpectBalanced(0);
    // Both runs failed with the same message, yet one record is left: a repeated message is not
    // recorded a second time.
    EXPECT_EQ(Codes(), (std::vector<long>{OVRAMsg::UNKNOWN_OPTION_VALUE_CODE}));
}

TEST_F(Interpreter, CellsAreReadInTheContextAMemberOrATupleGives) {
    query.PushQueryDomain(m2);
    const uint64_t context = AddCode(query, {OP_queryContext, 0, OP_return});
    EXPECT_EQ(Number(context), 3);  // the default product, a, with m2
    // The member is put over the context for this one read: b replaces the default product while
    // m2 still applies, giving cell 4. The context is back to m2 alone afterwards.
    const uint64_t member = AddCode(query, {OP_memberElement, Element(b), OP_queryElement, 0, OP_return});
    EXPECT_EQ(Number(member), 4);
    EXPECT_EQ(query.GetDomainStack().size(), 1u);

    struct Case {
        const char* name;
        std::vector<std::vector<OVRAMember*>> tuples;
        double expected;
        bool nullResult;
        bool reported;
    };
    // The tuple's members win over the context: (b, m1) reads 2, although the context holds m2 and
    // b with m2 would be 4.
    const std::vector<Case> cases = {
        {"no tuple is null", {}, 0, true, false},
        {"one tuple is its cell", {{b, m1}}, 2, false, false},
        {"two tuples are an error", {{a, m1}, {b, m1}}, 0, false, true},
    };
    for (const Case& c : cases) {
        std::vector<Members> rows;
        for (const auto& tuple : c.tuples) rows.emplace_back(tuple.begin(), tuple.end());
        BRNSmartPointer<OVRASet> set(rows.empty() ? new OVRASet(&query, 0)
                                                  : new OVRASet(&query, tupletest::MakeList(&connection, 2, rows)));
        // The set travels through the general element push, which puts it on the stack unchanged
        // just as it does a dimension.
        const uint64_t at = AddCode(query, {OP_dimensionElement, Element(set.get()), OP_querySet, 0, OP_return});
        BRNSmartPointer<OVRAResult> result = query.EvaluateResult(at, 0);
        if (c.nullResult) {
            EXPECT_EQ(result.get(), connection.NullResult().get()) << c.name;
        } else if (c.reported) {
            EXPECT_EQ(result.get(), connection.ErrorResult().get()) << c.name;
        } else {
            // Number() runs the fragment a second time, which is harmless here as cell reads are
            // not counted in this test.
            EXPECT_EQ(Number(at), c.expected) << c.name;
        }
        EXPECT_EQ(query.GetDomainStack().size(), 1u) << c.name;
    }
    // Only the case with two tuples may report. It is evaluated once, hence the single record with
    // a repeat count of 0; an empty set gives null silently.
    ASSERT_EQ(query.GetMessageRecords().size(), 1u);
    EXPECT_EQ(query.GetMessageRecords().front().code, OVRAMsg::MANY_TUPLES_FOR_CELL_CODE);
    EXPECT_EQ(query.GetMessageRecords().front().message.getNumber(), 0x99decc38u);
    EXPECT_EQ(query.GetMessageRecords().front().repeatCount, 0u);
}

TEST_F(Interpreter, ConstantExpressionsRunTheirBodyOncePerContext) {
    OVRAConstantExpression* expression = query.NewConstantExpression(7);
    query.ExpressionsBeingEncoded().clear();
    // Each dimension gets flag 1 and the Products hierarchy then 2. The steps below show the
    // effect: a, b and c each have a cached value of their own, while the market stays m1
    // throughout.
    for (const auto& dimension : query.GetDimensionList())
        query.SetFlag(dimension.get(), 1, 0, *expression->GetDimFlag());
    query.SetFlag(products, 2, 0, *expression->GetDimFlag());
    // OP_constantExp looks the value up. When it is cached, offset 4 skips the body
    // `OP_queryContext 0` and `OP_constantValue 7` and lands on the return; otherwise the body
    // reads the cell and OP_constantValue stores the result under expression 7.
    const uint64_t at = AddCode(query, {OP_constantExp, 7, 4, OP_queryContext, 0, OP_constantValue, 7, OP_return});

    struct Step {
        OVRAMember* product;
        int shortCut;
        double value;
        int cells;  // cell reads so far: one per run of the body
    };
    // For c, the two short-cut runs each read the cell (3, then 4) because nothing is kept. The
    // first ordinary run reads it once more (5) and keeps it, so the last step reads nothing.
    const Step steps[] = {
        {a, 0, 1, 1}, {a, 0, 1, 1}, {b, 0, 2, 2}, {a, 0, 1, 2},
        // Under the short cut a cached value still serves, but a new one is not kept.
        {b, 1, 2, 2}, {c, 1, 5, 3}, {c, 1, 5, 4}, {c, 0, 5, 5}, {c, 0, 5, 5},
    };
    // The market stays for the whole loop and each step pushes and pops only its product, which
    // leaves one member for the final balance check.
    query.PushQueryDomain(m1);
    for (const Step& step : steps) {
        query.PushQueryDomain(step.product);
        EXPECT_EQ(Number(at, step.shortCut), step.value);
        EXPECT_EQ(query.cells, step.cells);
        query.PopQueryDomains(1);
    }
    // Every step makes one lookup. Steps 1, 3 and 6 are the first for a, b and c and count as
    // misses; the other six are hits, even steps 7 and 8, which still read their cell. Hits are
    // therefore not the number of saved reads.
    EXPECT_EQ(expression->GetCalls(), 9u);
    // A lookup that finds the entry a short-cut run left without a value counts as a hit.
    EXPECT_EQ(expression->GetHits(), 6u);
    EXPECT_EQ(expression->GetMisses(), 3u);
    ExpectBalanced(1);
}

TEST_F(Interpreter, RunsNestedBeyondTheGreatestDepthAreRefused) {
    struct Case {
        const char* configured;
        int runs;  // nested runs that read their cell
    };
    // A configured 3 lets four runs read: the outermost and three nested in it. Counted the same
    // way, 31 stands for a depth of 30 without configuration and 257 for 256, so a configured
    // 100000 is cut down.
    for (const Case& c : {Case{nullptr, 31}, Case{"3", 4}, Case{"100000", 257}}) {
        // Optional, because the first case must run without any setting. It is built before the
        // query and, as a local of the loop body, ends with the iteration, so one case's setting
        // does not reach the next.
        std::optional<querytest::ScopedConfiguration> configuration;
        if (c.configured)
            configuration.emplace(querytest::Parameters{{querytest::word(OVRAStr::MaxDepthKey), c.configured}},
                                  MemConnection::PROVIDER);
        InterpreterQuery nested{&connection};
        nested.SetCube(cube);
        nested.SetBufferError(1);
        const uint64_t at = AddCode(nested, {OP_queryContext, 0, OP_return});
        // Each cell read starts the same fragment again, so only the depth check ends the
        // recursion. `at` is captured by value and the query comes in as the argument.
        nested.onCell = [at](InterpreterQuery& q) { q.EvaluateResult(at, 0); };
        EXPECT_EQ(nested.EvaluateResult(at, 0).get(), connection.ErrorResult().get());
        // The refused run does not get as far as its cell read, so the count is that of the
        // accepted runs. The refusal is reported once, not again by each run it passes through on
        // the way out.
        EXPECT_EQ(nested.cells, c.runs);
        ASSERT_EQ(nested.GetMessageRecords().size(), 1u);
        const auto& record = nested.GetMessageRecords().front();
        EXPECT_EQ(record.code, OVRAMsg::EVALUATION_DEPTH_CODE);
        EXPECT_EQ(record.message.getNumber(), 0x99dca29au);
        EXPECT_STREQ(record.operationName, "OVRAQuery::Evaluate");
        EXPECT_EQ(record.message.getParms().front().getText(), I18NString());
        EXPECT_EQ(nested.GetElementStackHeight(), 0u);
        EXPECT_EQ(nested.GetEvaluationDepth(), 0u);
    }
}

TEST_F(Interpreter, AnExceptionDuringARunLeavesTheQueryAsItWas) {
    struct Case {
        const char* name;
        std::function<void(InterpreterQuery&)> onCell;
        long code;
    };
    // Three ways out of a cell read: a cancel request, an internal error and an exception with a
    // code of its own. Each must reach the caller with its code unchanged.
    const std::vector<Case> cases = {
        {"cancel", [](InterpreterQuery& q) { q.Cancel(); }, -5},
        {"an internal error", [](InterpreterQuery&) { OVRA_INTERNAL_ERROR("test"); }, OVRAMsg::INTERNAL_ERROR_CODE},
        {"the adapter's own", [](InterpreterQuery&) { throw HXException::CreateException(-77, BRNMessageComponents()); },
         -77},
    };
    for (const Case& c : cases) {
        InterpreterQuery q{&connection};
        q.SetCube(cube);
        q.PushQueryDomain(m1);
        q.onCell = c.onCell;
        const uint32_t one = q.AddQueryElement(query.GetQueryElement(Int(1)));
        const uint32_t member = q.AddQueryElement(BRNSmartPointer<OVRAElement>(b));
        // The hook fires while 1 is on the element stack and b lies over m1 in the context. Both
        // must go while m1, pushed by the test, stays. The words after the read give a cancelled
        // run further instructions at which it can stop.
        const uint64_t at = AddCode(q, {OP_integer, one, OP_memberElement, member, OP_queryElement, 0, OP_integer,
                                        one, OP_return});
        const Raised raised = RaisedBy([&] { q.EvaluateResult(at, 0); });
        EXPECT_EQ(raised.code, c.code) << c.name;
        EXPECT_EQ(q.GetElementStackHeight(), 0u) << c.name;
        EXPECT_EQ(q.GetDomainStack().size(), 1u) << c.name;
        EXPECT_EQ(q.GetEvaluationDepth(), 0u) << c.name;
        if (c.code == -5) {
            EXPECT_EQ(raised.message, OVRAMsg::CancelMsg);
            // With the hook gone and a fragment that reads no cell, a second -5 can only come from
            // the earlier cancel.
            q.onCell = nullptr;
            // The flag stays: every later run is refused at its first instruction.
            const uint64_t plain = AddCode(q, {OP_integer, one, OP_return});
            EXPECT_EQ(RaisedBy([&] { q.EvaluateResult(plain, 0); }).code, -5);
        }
    }
}

TEST_F(Interpreter, TupleValuesMustNotRepeatADimensionOrHierarchy) {
    struct Case {
        const char* name;
        int byHierarchies;
        Members members;
        long code;  // 0: distinct
        int position;
        const char* uniqueName;
        const char* operation;
    };
    // The position counts from 0 and names the member that repeats, not the one it collides with:
    // in (a, m1, b) that is b at 2. In (x, a, c) compared by hierarchy, x and a may stand together
    // and c at 2 is the first repeat.
    const std::vector<Case> cases = {
        {"distinct dimensions", 0, {a, m1}, 0, 0, "", ""},
        {"a dimension twice", 0, {a, m1, b}, OVRAMsg::TUPLE_DIMENSION_CODE, 2, "[Product].[Products].[b]",
         "OVRAQuery::CheckTupleDistinctDimMap"},
        {"two hierarchies of one dimension", 0, {a, brand}, OVRAMsg::TUPLE_DIMENSION_CODE, 1,
         "[Product].[Brands].[x]", "OVRAQuery::CheckTupleDistinctDimMap"},
        {"two hierarchies, compared by hierarchy", 1, {a, brand}, 0, 0, "", ""},
        {"a hierarchy twice", 1, {brand, a, c}, OVRAMsg::TUPLE_HIERARCHY_CODE, 2, "[Product].[Products].[c]",
         "OVRAQuery::CheckTupleHierMap"},
    };
    for (const Case& c : cases) {
        InterpreterQuery q{&connection};
        q.SetCube(cube);
        q.SetBufferError(1);
        q.byHierarchies = c.byHierarchies;
        // No program runs here, so the operation is named by hand; its name is the first parameter
        // of the message checked below.
        q.SetCurrentOpName(OP_tuple);
        // AllocateSet takes a vector that can be changed, while the case is const, hence the copy.
        Members members = c.members;
        BRNSmartPointer<OVRASet> set(q.AllocateSet(members, 1));
        // Holds for the refused tuples too: they keep the tuple mark but have no row. This differs
        // from the set EvaluateSet answers after a failed run, which is no tuple.
        EXPECT_EQ(set->IsTuple(), 1) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(set->GetTupleSize(), c.members.size()) << c.name;
            EXPECT_TRUE(q.GetMessageRecords().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(set->GetRowCount(), 0u) << c.name;
        ASSERT_EQ(q.GetMessageRecords().size(), 1u) << c.name;
        const auto& record = q.GetMessageRecords().front();
        EXPECT_EQ(record.code, c.code) << c.name;
        EXPECT_EQ(record.message.getNumber(),
                  c.code == OVRAMsg::TUPLE_DIMENSION_CODE ? 0x99d93a08u : 0x99dd0f82u) << c.name;
        EXPECT_STREQ(record.operationName, c.operation) << c.name;
        const auto& parms = record.message.getParms();
        ASSERT_EQ(parms.size(), 3u);
        EXPECT_EQ(parms[0].getText(), GetOpName(OP_tuple)) << c.name;
        EXPECT_EQ(parms[1].getInteger(), c.position) << c.name;
        EXPECT_EQ(parms[2].getText().toUtf8(), c.uniqueName) << c.name;
    }
}

TEST_F(Interpreter, NamedSetsAreEvaluatedOnceAndAnsweredAsCopies) {
    // Each set reads a cell first, so the cell count tells how often its program ran.
    const uint64_t first = AddCode(query, {OP_queryContext, 0, OP_jmpf, 0, OP_memberElement, Element(a), OP_return});
    const uint64_t second = AddCode(query, {OP_queryContext, 0, OP_jmpf, 0, OP_memberElement, Element(b), OP_return});
    // The answer is the index under which the set is fetched later, counted from 0 in the order of
    // definition. The program is not run yet.
    EXPECT_EQ(query.AddNamedSetRecord("First", "", first), 0u);
    EXPECT_EQ(query.AddNamedSetRecord("Second", "", second), 1u);
    // The first call runs both programs, with one cell read each. The second finds them evaluated
    // and reads nothing, so the count stays at 2.
    query.EvaluateNamedSet();
    query.EvaluateNamedSet();
    EXPECT_EQ(query.cells, 2);
    build.AddNamedSet("Cube", products, "", "", {c, a});

    EXPECT_EQ(Tuples(query.GetNamedSet(0)), (std::vector<OVRAMember*>{a}));
    EXPECT_EQ(Tuples(query.GetNamedSet(1)), (std::vector<OVRAMember*>{b}));
    // Indices run on from the request's sets to the cube's: 0 and 1 are First and Second, 2 is the
    // cube's set. Past the last one the answer is a null pointer, not an error.
    BRNSmartPointer<OVRASet> cubeSet = query.GetNamedSet(2);
    EXPECT_EQ(Tuples(cubeSet), (std::vector<OVRAMember*>{c, a}));
    EXPECT_FALSE(query.GetNamedSet(3));
    EXPECT_EQ(query.cells, 2);

    // Changing a copy in place changes no named set.
    for (uint32_t index : {0u, 2u}) {
        // One set of the request and one of the cube, because clearing a shared object would empty
        // the set for every later reader.
        BRNSmartPointer<OVRASet> copy = query.GetNamedSet(index);
        const std::vector<OVRAMember*> before = Tuples(copy);
        copy->Clear();
        EXPECT_EQ(Tuples(query.GetNamedSet(index)), before) << index;
    }
    EXPECT_TRUE(query.GetMessageRecords().empty());
}

TEST_F(Interpreter, ANamedSetDefinedThroughItselfIsRaisedAtOnce) {
    // The jump with offset 0 only consumes the cell's value: both outcomes go on at the next word,
    // leaving the member alone on the stack for the set.
    const uint64_t at = AddCode(query, {OP_queryContext, 0, OP_jmpf, 0, OP_memberElement, Element(a), OP_return});
    query.AddNamedSetRecord("Loop", "", at);
    // Evaluating the set reads a cell, and the hook then asks for the same set while its program
    // is still running.
    query.onCell = [](InterpreterQuery& q) { q.GetNamedSet(0); };
    // Raised to the caller although the query buffers errors, unlike the depth limit of ordinary
    // runs, which leaves a record and answers the error result.
    const auto raised = RaisedException<HXException>([&] { query.GetNamedSet(0); });
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->getErrorCode(), OVRAMsg::EVALUATION_DEPTH_CODE);
    // The operation shows that GetNamedSet itself noticed the loop. Code and message number are
    // those of the depth limit, so only the operation and the set's name in the message tell the
    // two apart.
    EXPECT_EQ(raised->getBackTrace().front().operation, "OVRAQuery::GetNamedSet()");
    const BRNMessage& message = raised->GetMessages().getMessages().front();
    EXPECT_EQ(message.getNumber(), 0x99dca29au);
    EXPECT_EQ(message.getParms().front().getText(), I18NString("Loop"));
    ExpectBalanced(0);
}

}  // namespace
