// The aggregation, count and rank operations over sets of an in-memory cube, run as
// programs written word by word: every aggregation kind over lists of values of each sort,
// a number the data source calculated, by rollup and over the value cache, the short-cut
// word, counts inside and outside an aggregate context, ranks by position and by value,
// nested aggregation, and the nested-aggregate and ordered-set caches (their keys, entries
// per instruction, capacity, independent answers and bad tuples on a hit).
// The fragments read cells; counting the cells read shows when a fragment ran.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRADimFlagRules.h"
#include "query/OVRAQueryDimFlag.h"
#include "query/OVRAQueryOrderedSet.h"
#include "query/QueryFixtures.h"
#include "query/RequestFixture.h"
#include "support/CellCountingQuery.h"
#include "support/ConnectedModel.h"
#include "support/ProgramBuilder.h"
#include "support/RaisedError.h"
#include "tuples/OVRASet.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! An in-memory query that counts its cell reads, answers "not applicable" for the cells of
//! one member, and records each aggregation the set algebra hands to the query.
class AggregateQuery : public MemQuery {
public:
    using MemQuery::MemQuery;

    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) override {
        ++cells;
        for (const auto& member : cellDomain)
            if (member.get() == notApplicable) return new OVRAEmptyResult(Connection(), RESULT_NOT_APPLICABLE);
        return MemQuery::ProviderQuery(cellDomain);
    }
    BRNSmartPointer<OVRAResult> AggregateSet(BRNSmartPointer<OVRASet> set, aggregateOp_e kind,
                                             BRNSmartPointer<OVRAMember> measure, uint64_t expression,
                                             int flag) override {
        aggregations.push_back({kind, flag});
        return MemQuery::AggregateSet(set, kind, measure, expression, flag);
    }

    struct Aggregation {
        aggregateOp_e kind;
        int flag;
        bool operator==(const Aggregation&) const = default;
    };
    int cells = 0;
    OVRAMember* notApplicable = nullptr;
    std::vector<Aggregation> aggregations;
};

//! "MaxAggregateCache" in the in-memory provider's configuration (none when empty), until destroyed.
class AggregateCacheSize {
public:
    explicit AggregateCacheSize(const std::string& value) {
        if (!value.empty())
            m_configuration.emplace(querytest::Parameters{{"MaxAggregateCache", value}}, MemConnection::PROVIDER);
    }

private:
    std::optional<querytest::ScopedConfiguration> m_configuration;
};

class AggregateOperations : public connectedtest::ConnectedModelTest {
protected:
    AggregateOperations() {
        for (int i = 0; i < 12; ++i) contexts.push_back(build.AddMember(item, ("p" + std::to_string(i)).c_str()));
        build.SetCell({n1, m1, sales}, 2.0);
        build.SetCell({n2, m1, sales}, 4.0);
        build.SetCell({n3, m1, sales}, 9.0);
        build.SetCell({n4, m1, sales}, 4.0);
        build.SetCell({text, m1, sales}, "x");
        // By market: m1 is worth the context's number, m2 5.5, so a rank of m1 follows the context.
        for (int i = 0; i < 12; ++i) {
            build.SetCell({contexts[i], m1, sales}, static_cast<double>(i));
            build.SetCell({contexts[i], m2, sales}, 5.5);
        }
        query = MakeQuery();
    }

    std::unique_ptr<AggregateQuery> MakeQuery() {
        auto made = std::make_unique<AggregateQuery>(&connection);
        made->SetCube(cube);
        made->SetBufferError(1);
        made->notApplicable = na;
        return made;
    }

    //! A query element of `q` holding `element`, for OP_dimensionElement to push.
    static uint32_t Element(AggregateQuery& q, OVRAElement* element) {
        return q.AddQueryElement(BRNSmartPointer<OVRAElement>(element));
    }
    //! A query element of a set of one-member tuples.
    static uint32_t SetOf(AggregateQuery& q, Members members) { return Element(q, new OVRASet(&q, std::move(members), 0)); }
    //! A query element of one tuple value.
    static uint32_t TupleOf(AggregateQuery& q, Members members) {
        return Element(q, new OVRASet(&q, std::move(members), 1));
    }

    //! Records `kinds` ("DRD": per dimension, D independent or R dependent) as the flags of
    //! the fragment at `position`.
    static void Flags(AggregateQuery& q, uint64_t position, const std::string& kinds) {
        OVRAQueryDimFlag flags(&q);
        for (uint32_t i = 0; i < kinds.size(); ++i) flags.SetKind(i, kinds[i] == 'R' ? DIM_FLAG_R : DIM_FLAG_D);
        q.RecordDimFlag(position, flags);
    }

    //! Makes `members` the evaluation context of `q`.
    static void Context(AggregateQuery& q, const Members& members) {
        q.PopQueryDomains(static_cast<unsigned>(q.GetDomainStack().size()));
        for (const auto& member : members) q.PushQueryDomain(member);
    }

    //! An aggregate member of `q` over the one-member tuples of `members`.
    static BRNSmartPointer<OVRAMember> AggregateOf(AggregateQuery& q, Members members, unsigned serial = 1) {
        BRNSmartPointer<OVRACalculatedMember> name(
            new OVRACalculatedMember(&q, "Agg", 1, serial, BRNSmartPointer<OVRAElement>()));
        return new OVRAAggregateMember(&q, name, new OVRASet(&q, std::move(members), 0));
    }

    //! The result as its dump shows it without blanks ("F3.5", "I3(0)", "NULL", "/0").
    static std::string Show(const BRNSmartPointer<OVRAResult>& result) {
        char buffer[OVRAResult::DUMP_BUFFER_SIZE];
        std::string shown = result->Dump(buffer);
        std::erase(shown, ' ');
        return shown;
    }

    //! The members of every tuple of `set`, by name, tuples separated by "|".
    static std::string Tuples(const BRNSmartPointer<OVRASet>& set) {
        std::string shown;
        for (uint32_t row = 0; row < set->GetRowCount(); ++row) {
            Members tuple(set->GetTupleSize());
            set->Goto(row)->Tuple(tuple.data());
            if (row) shown += "|";
            for (size_t i = 0; i < tuple.size(); ++i) {
                I18NString name;
                tuple[i]->GetName(name);
                shown += (i ? "," : "") + name.toUtf8();
            }
        }
        return shown;
    }

    //! The codes of the message records of `q`.
    static std::vector<long> Codes(const AggregateQuery& q) {
        std::vector<long> codes;
        for (const auto& record : q.GetMessageRecords()) codes.push_back(record.code);
        return codes;
    }

    //! Appends the words of a fragment reading the cell of the context.
    static constexpr uint32_t CELL_LENGTH = 3;
    static void CellFragment(AggregateQuery& q) { AddCode(q, {OP_queryContext, 0, OP_return}); }

    //! A program: push the set `set`, aggregation `code` with the word `flag` over the cell
    //! fragment, return. Answers its start.
    static uint64_t AggregationProgram(AggregateQuery& q, uint32_t set, uint32_t code, uint32_t flag) {
        const uint64_t start = AddCode(q, {OP_dimensionElement, set, code, flag, CELL_LENGTH});
        CellFragment(q);
        AddCode(q, {OP_return});
        return start;
    }

    //! A program of a count in `mode` over `set`.
    static uint64_t CountProgram(AggregateQuery& q, uint32_t set, uint32_t mode, uint32_t flag = 0) {
        const uint64_t start = AddCode(q, {OP_dimensionElement, set, OP_count, mode, flag, CELL_LENGTH});
        CellFragment(q);
        AddCode(q, {OP_return});
        return start;
    }

    //! A program ranking `tuple` (a program fragment's words that push it) in `set`, by the
    //! cell fragment when `ordered`, whose flags are `kinds`. Answers its start.
    static uint64_t RankProgram(AggregateQuery& q, std::initializer_list<uint32_t> tuple, uint32_t set, bool ordered,
                                const std::string& kinds = "DDD") {
        const uint64_t start = AddCode(q, tuple);
        const uint64_t rank = AddCode(q, {OP_dimensionElement, set, OP_rank, ordered ? CELL_LENGTH : 0}) + 2;
        if (ordered) {
            CellFragment(q);
            Flags(q, rank + 2, kinds);
        }
        AddCode(q, {OP_return});
        return start;
    }

    //! A program of a nested aggregate whose set expression reads the cell of the context
    //! and then pushes `set`; its flags are `kinds`. Answers its start.
    static uint64_t NestedProgram(AggregateQuery& q, uint32_t set, const std::string& kinds) {
        const uint64_t start = AddCode(q, {OP_queryAggregate, 10});
        AddCode(q, {OP_queryContext, 0, OP_jmpf, 3, OP_dimensionElement, set, OP_return, OP_dimensionElement, set,
                    OP_return});
        Flags(q, start + 2, kinds);
        AddCode(q, {OP_return});
        return start;
    }

    //! The rank the program at `at` answers; -1 for a result that is not a rank.
    static int Rank(AggregateQuery& q, uint64_t at) {
        BRNSmartPointer<OVRAResult> result = q.EvaluateResult(at, 0);
        if (result->GetResultType() != BRNDB_SCALED_INTEGER) return -1;
        int value = 0, scale = 0;
        result->GetValue(value, scale);
        return value;
    }

    MemDimension* product = build.AddDimension("Product");
    MemHierarchy* products = build.AddHierarchy(product, "Products", MEM_MULTI_ROOT);
    MemLevel* item = build.AddLevel(products, "Item");
    MemMember* n1 = build.AddMember(item, "n1");
    MemMember* n2 = build.AddMember(item, "n2");
    MemMember* n3 = build.AddMember(item, "n3");
    MemMember* n4 = build.AddMember(item, "n4");
    MemMember* blank = build.AddMember(item, "blank");
    MemMember* text = build.AddMember(item, "text");
    MemMember* na = build.AddMember(item, "na");
    MemHierarchy* markets = build.AddHierarchy(build.AddDimension("Market"), "Markets", MEM_MULTI_ROOT);
    MemLevel* city = build.AddLevel(markets, "City");
    MemMember* m1 = build.AddMember(city, "m1");
    MemMember* m2 = build.AddMember(city, "m2");
    MemMember* sales = build.AddMeasure("Sales", ROLLUP_SUM, ROLLUP_SUM, FORMAT_STRING_ICU_NUMERIC, "0.000");
    std::vector<MemMember*> contexts;
    std::unique_ptr<AggregateQuery> query;
};

// --- aggregations ---------------------------------------------------------------------------------

TEST_F(AggregateOperations, EachKindAggregatesTheFragmentsValues) {
    struct Case {
        const char* name;
        Members values;
        // aggregate (by the measure's sum), avg, max, min, stddev, var, median, sum
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"numbers", {n1, n2, n3}, {"F15", "F5", "F9", "F2", "F3.60555", "F13", "F4", "F15"}},
        {"nulls and texts are passed over", {n1, blank, text, n2}, {"F6", "F3", "F4", "F2", "F1.41421", "F2", "F3", "F6"}},
        {"not applicable is passed over", {na, n3}, {"F9", "F9", "F9", "F9", "/0", "/0", "F9", "F9"}},
        {"no number", {blank, text, na}, {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
        {"empty set", {}, {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
    };
    const uint32_t measureFormat = sales->GetMeasure()->GetFormatPropertySetId();
    for (const Case& c : cases) {
        const uint32_t set = SetOf(*query, c.values);
        for (uint32_t code = OP_aggregate; code <= OP_sum; ++code) {
            const uint64_t at = AggregationProgram(*query, set, code, 0);
            const BRNSmartPointer<OVRAResult> result = query->EvaluateResult(at, 0);
            const auto kind = static_cast<aggregateOp_e>(code - OP_aggregate);
            EXPECT_EQ(Show(result), c.expected[kind]) << c.name << ", " << OpcodeTable[code].mnemonic;
            // The format is the set algebra's for the kind: the kept value's for an extreme.
            BRNSmartPointer<OVRASet> direct(query->GetQueryElement(set)->SetPtr());
            EXPECT_EQ(result->GetPropertySetId(), direct->AggregateSet(kind, at + 5, 0)->GetPropertySetId())
                << c.name << ", " << OpcodeTable[code].mnemonic;
            if (result->IsNumeric() && (kind == AGGREGATE_MAXIMUM || kind == AGGREGATE_MINIMUM)) {
                EXPECT_EQ(result->GetPropertySetId(), measureFormat) << c.name;
            }
        }
    }
    EXPECT_NE(Set(measureFormat), "none");
    EXPECT_TRUE(query->GetMessageRecords().empty());
    EXPECT_EQ(query->GetElementStackHeight(), 0u);
}

TEST_F(AggregateOperations, ANumberTheSourceCalculatedIsOneOnEveryRunOverTheValueCache) {
    // By the measure's rollup such a number cannot be aggregated. The fragment is a cached
    // constant expression that depends on no dimension: the first run stores the number, the
    // second is answered from the value cache.
    const uint32_t id = 4;
    OVRAConstantExpression* expression = query->NewConstantExpression(id);
    query->ExpressionsBeingEncoded().clear();
    for (uint32_t unit = 0; unit < query->GetDimensionList().size(); ++unit)
        expression->GetDimFlag()->SetKind(unit, DIM_FLAG_D);
    const uint32_t calculated = Element(*query, new OVRACubeCalculatedNumericResult(&connection, 2.0));
    const uint32_t set = SetOf(*query, {n1, n2});
    const uint64_t at = AddCode(*query, {OP_dimensionElement, set, OP_aggregate, 0, 8, OP_constantExp, id, 4, OP_integer,
                                         calculated, OP_constantValue, id, OP_return, OP_return});
    for (int run = 0; run < 2; ++run) EXPECT_EQ(Show(query->EvaluateResult(at, 0)), "ERR") << "run " << run;
    EXPECT_GE(expression->GetHits(), 1u) << "the second run was answered from the cache";
    ASSERT_EQ(expression->GetCache().size(), 1u);
    EXPECT_EQ(expression->GetCache().front().m_value->ResultPtr()->NumericPtr()->IsCubeCalculated(), 1);
    EXPECT_EQ(query->GetElementStackHeight(), 0u);
}

TEST_F(AggregateOperations, TheShortCutReachesTheSetAlgebraOnlyWhenWordAndRunAgree) {
    struct Case {
        uint32_t word;
        int runShortCut;
        int expected;
    };
    const Case cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}, {0, 0, 0}};
    const uint32_t set = SetOf(*query, {n1, n2});
    for (const Case& c : cases) {
        for (const uint64_t at : {AggregationProgram(*query, set, OP_sum, c.word), CountProgram(*query, set, 0, c.word)}) {
            query->aggregations.clear();
            query->EvaluateResult(at, c.runShortCut);
            ASSERT_EQ(query->aggregations.size(), 1u);
            EXPECT_EQ(query->aggregations.front().flag, c.expected) << c.word << " " << c.runShortCut;
        }
    }
}

// --- counts ----------------------------------------------------------------------------------------

TEST_F(AggregateOperations, CountsTuplesOrNumericValues) {
    const uint32_t values = SetOf(*query, {n1, blank, text, na, n2, n3, n4});
    // Counting tuples outside an aggregate reads no value at all.
    query->cells = 0;
    EXPECT_EQ(Show(query->EvaluateResult(CountProgram(*query, values, 1), 0)), "I7(0)");
    EXPECT_EQ(query->cells, 0);
    EXPECT_TRUE(query->aggregations.empty());

    // The other modes count the numeric values, reading every one.
    for (const uint32_t mode : {0u, 2u}) {
        query->cells = 0;
        query->aggregations.clear();
        EXPECT_EQ(Show(query->EvaluateResult(CountProgram(*query, values, mode), 0)), "F4") << mode;
        EXPECT_EQ(query->cells, 7) << mode;
        EXPECT_EQ(query->aggregations, (std::vector<AggregateQuery::Aggregation>{{AGGREGATE_COUNT_NUMERIC, 0}}));
    }

    // Inside an aggregate over the set's dimension, the tuples are counted by the set algebra.
    Context(*query, {AggregateOf(*query, {m1, m2})});
    const uint32_t cities = SetOf(*query, {m1, m2});
    query->aggregations.clear();
    EXPECT_EQ(Show(query->EvaluateResult(CountProgram(*query, cities, 1), 0)), "I2(0)");
    EXPECT_EQ(query->aggregations, (std::vector<AggregateQuery::Aggregation>{{AGGREGATE_COUNT_TUPLES, 0}}));
    // An aggregate whose dimensions the context holds below it does not count.
    Context(*query, {AggregateOf(*query, {m1, m2}), m1});
    query->aggregations.clear();
    EXPECT_EQ(Show(query->EvaluateResult(CountProgram(*query, cities, 1), 0)), "I2(0)");
    EXPECT_TRUE(query->aggregations.empty());
    EXPECT_TRUE(query->GetMessageRecords().empty());
}

// --- ranks -----------------------------------------------------------------------------------------

TEST_F(AggregateOperations, RankWithoutOrderingIsThePosition) {
    struct Case {
        const char* name;
        Members tuple;  // one member: a tuple value; more: a set of that many tuples
        int expected;
        std::vector<long> codes;
    };
    const Case cases[] = {
        {"first", {n1}, 1, {}},
        {"third", {n3}, 3, {}},
        {"absent", {n4}, 0, {}},
        {"two tuples", {n1, n2}, -1, {OVRAMsg::RANK_ARGUMENT_CODE}},
        {"no tuple", {}, -1, {OVRAMsg::RANK_ARGUMENT_CODE}},
        {"another dimension", {m1}, -1, {OVRAMsg::SET_DIMENSIONS_CODE}},
    };
    for (const Case& c : cases) {
        auto q = MakeQuery();
        const uint32_t set = SetOf(*q, {n1, n2, n3});
        const uint32_t tuple = c.tuple.size() == 1 ? TupleOf(*q, c.tuple) : SetOf(*q, c.tuple);
        EXPECT_EQ(Rank(*q, RankProgram(*q, {OP_dimensionElement, tuple}, set, false)), c.expected) << c.name;
        EXPECT_EQ(Codes(*q), c.codes) << c.name;
    }
}

TEST_F(AggregateOperations, RankByValueLetsTiesShareTheBestRank) {
    const uint32_t set = SetOf(*query, {n1, n2, n3, n4});
    const std::pair<MemMember*, int> cases[] = {{n3, 1}, {n2, 2}, {n4, 2}, {n1, 4}, {blank, 0}};
    for (const auto& [member, expected] : cases) {
        const uint32_t tuple = TupleOf(*query, {member});
        EXPECT_EQ(Rank(*query, RankProgram(*query, {OP_dimensionElement, tuple}, set, true)), expected)
            << member->GetIndex();
    }
    EXPECT_TRUE(query->GetMessageRecords().empty());
}

// --- nested aggregation ------------------------------------------------------------------------------

TEST_F(AggregateOperations, QueryAggregateRunsOverTheAggregateMembersSet) {
    const uint32_t inner = SetOf(*query, {n1, n2});
    const uint64_t at = NestedProgram(*query, inner, "DDD");
    // Outside an aggregate: the set expression once, in the current context.
    query->cells = 0;
    EXPECT_EQ(Tuples(query->EvaluateSet(at, 0, 0)), "n1|n2");
    EXPECT_EQ(query->cells, 1);

    // Inside one: the set expression per tuple of the aggregate's set, each crossed with
    // the tuple's members of the dimensions the inner set lacks.
    Context(*query, {AggregateOf(*query, {m1, m2})});
    query->cells = 0;
    EXPECT_EQ(Tuples(query->EvaluateSet(at, 0, 0)), "m1,n1|m1,n2|m2,n1|m2,n2");
    EXPECT_EQ(query->cells, 2);

    // An aggregation over it: the sum of the four cells.
    build.SetCell({n1, m2, sales}, 10.0);
    build.SetCell({n2, m2, sales}, 1.0);
    const uint64_t sum = AddCode(*query, {OP_queryAggregate, 10});
    AddCode(*query, {OP_queryContext, 0, OP_jmpf, 3, OP_dimensionElement, inner, OP_return, OP_dimensionElement,
                     inner, OP_return});
    AddCode(*query, {OP_sum, 0, CELL_LENGTH});
    CellFragment(*query);
    AddCode(*query, {OP_return});
    EXPECT_EQ(Show(query->EvaluateResult(sum, 0)), "F17");
    EXPECT_TRUE(query->GetMessageRecords().empty());
}

TEST_F(AggregateOperations, AnAggregateMemberLeftWithoutTuplesIsTheInternalError) {
    // The member keeps the set it was made over; emptied afterwards, there is nothing to
    // aggregate over, though the member still spans its dimension.
    BRNSmartPointer<OVRASet> cities(new OVRASet(query.get(), Members{m1, m2}, 0));
    BRNSmartPointer<OVRACalculatedMember> name(
        new OVRACalculatedMember(query.get(), "Agg", 1, 1, BRNSmartPointer<OVRAElement>()));
    Context(*query, {new OVRAAggregateMember(query.get(), name, cities)});
    cities->Clear();
    const uint64_t at = NestedProgram(*query, SetOf(*query, {n1}), "DDD");
    EXPECT_EQ(InternalErrorOf([&] { query->EvaluateSet(at, 0, 0); }), "OVRASet::NestedAggregateSet");
    EXPECT_EQ(query->GetElementStackHeight(), 0u);
}

// --- the caches ------------------------------------------------------------------------------------

TEST_F(AggregateOperations, CachedAnswersFollowTheDimensionsTheExpressionDependsOn) {
    const BRNSmartPointer<OVRAMember> aggregate = AggregateOf(*query, {m1, m2});
    const uint32_t inner = SetOf(*query, {n1});
    const uint32_t cities = SetOf(*query, {m1, m2});
    const uint32_t tuple = TupleOf(*query, {m1});
    // Each program is asked in the contexts in turn; a miss reads two cells (one per tuple).
    struct Case {
        const char* name;
        std::function<uint64_t()> program;
        std::function<Members(MemMember*)> context;
    };
    const Case cases[] = {
        {"nested, by market", [&] { return NestedProgram(*query, inner, "DRD"); },
         [&](MemMember* p) { return Members{aggregate, p}; }},
        {"nested, by product", [&] { return NestedProgram(*query, inner, "RRD"); },
         [&](MemMember* p) { return Members{aggregate, p}; }},
        {"rank, by product", [&] { return RankProgram(*query, {OP_dimensionElement, tuple}, cities, true, "RDD"); },
         [&](MemMember* p) { return Members{p}; }},
        {"rank, by market", [&] { return RankProgram(*query, {OP_dimensionElement, tuple}, cities, true, "DRD"); },
         [&](MemMember* p) { return Members{p}; }},
    };
    const bool byProduct[] = {false, true, true, false};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const uint64_t at = c.program();
        std::vector<int> reads;
        for (MemMember* p : {contexts[1], contexts[1], contexts[7], contexts[1]}) {
            Context(*query, c.context(p));
            query->cells = 0;
            const bool rank = std::string(c.name).starts_with("rank");
            if (rank) Rank(*query, at);
            else query->EvaluateSet(at, 0, 0);
            reads.push_back(query->cells);
        }
        // A context that differs only in a dimension the expression does not depend on hits.
        const std::vector<int> expected = byProduct[i] ? std::vector<int>{2, 0, 2, 0} : std::vector<int>{2, 0, 0, 0};
        EXPECT_EQ(reads, expected) << c.name;
    }
    EXPECT_TRUE(query->GetMessageRecords().empty());
}

TEST_F(AggregateOperations, AContextDependentOrderingGivesTheContextsRanks) {
    // The ordering reads the cell of m1 and m2 under the context's product: m1 ranks first
    // only where the product's number is above 5.5. The flags say so, and so does every answer.
    const uint32_t cities = SetOf(*query, {m1, m2});
    const uint32_t tuple = TupleOf(*query, {m1});
    const uint64_t at = RankProgram(*query, {OP_dimensionElement, tuple}, cities, true, "RDD");
    std::vector<int> ranks;
    for (int i : {3, 9, 3, 6, 9}) {
        Context(*query, {contexts[i]});
        ranks.push_back(Rank(*query, at));
    }
    EXPECT_EQ(ranks, (std::vector<int>{2, 1, 2, 1, 1}));
}

TEST_F(AggregateOperations, TwoInstructionsKeepTwoEntries) {
    const BRNSmartPointer<OVRAMember> aggregate = AggregateOf(*query, {m1, m2});
    const uint32_t inner = SetOf(*query, {n1});
    const uint32_t cities = SetOf(*query, {m1, m2});
    const uint32_t tuple = TupleOf(*query, {m1});
    const uint64_t nested[] = {NestedProgram(*query, inner, "DRD"), NestedProgram(*query, inner, "DRD")};
    const uint64_t ranks[] = {RankProgram(*query, {OP_dimensionElement, tuple}, cities, true),
                              RankProgram(*query, {OP_dimensionElement, tuple}, cities, true)};
    std::vector<int> reads;
    for (int round = 0; round < 2; ++round) {
        Context(*query, {aggregate});
        for (const uint64_t at : nested) {
            query->cells = 0;
            query->EvaluateSet(at, 0, 0);
            reads.push_back(query->cells);
        }
        Context(*query, {contexts[8]});
        for (const uint64_t at : ranks) {
            query->cells = 0;
            EXPECT_EQ(Rank(*query, at), 1);
            reads.push_back(query->cells);
        }
    }
    EXPECT_EQ(reads, (std::vector<int>{2, 2, 2, 2, 0, 0, 0, 0}));
}

TEST_F(AggregateOperations, EvictionFollowsTheConfiguredCapacity) {
    // Twelve contexts in turn, then back from the last: as many hit as the caches keep.
    const std::pair<std::string, int> cases[] = {{"", 10}, {"-3", 10}, {"0", 0}, {"2", 2}, {"10", 10}};
    std::vector<std::string> firstAnswers;
    for (const auto& [setting, capacity] : cases) {
        const AggregateCacheSize size(setting);
        auto q = MakeQuery();
        const BRNSmartPointer<OVRAMember> aggregate = AggregateOf(*q, {m1, m2});
        const uint32_t cities = SetOf(*q, {m1, m2});
        const uint32_t tuple = TupleOf(*q, {m1});
        const uint64_t nested = NestedProgram(*q, SetOf(*q, {n1}), "RDD");
        const uint64_t rank = RankProgram(*q, {OP_dimensionElement, tuple}, cities, true, "RDD");
        int nestedHits = 0, rankHits = 0;
        std::string answers;
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < 12; ++k) {
                MemMember* p = contexts[pass == 0 ? k : 11 - k];
                Context(*q, {aggregate, p});
                q->cells = 0;
                answers += Tuples(q->EvaluateSet(nested, 0, 0)) + ";";
                if (pass == 1 && q->cells == 0) ++nestedHits;
                Context(*q, {p});
                q->cells = 0;
                answers += std::to_string(Rank(*q, rank)) + ";";
                if (pass == 1 && q->cells == 0) ++rankHits;
            }
        EXPECT_EQ(nestedHits, capacity) << "'" << setting << "'";
        EXPECT_EQ(rankHits, capacity) << "'" << setting << "'";
        // Whatever is kept, the answers are the same.
        firstAnswers.push_back(answers);
        EXPECT_EQ(answers, firstAnswers.front()) << "'" << setting << "'";
        EXPECT_TRUE(q->GetMessageRecords().empty());
    }
}

TEST_F(AggregateOperations, EveryNestedAnswerIsAnIndependentCopy) {
    for (const std::string setting : {"0", "10"}) {
        const AggregateCacheSize size(setting);
        auto q = MakeQuery();
        Context(*q, {AggregateOf(*q, {m1, m2})});
        const uint64_t at = NestedProgram(*q, SetOf(*q, {n1, n2}), "DRD");
        BRNSmartPointer<OVRASet> first = q->EvaluateSet(at, 0, 0);
        BRNSmartPointer<OVRASet> second = q->EvaluateSet(at, 0, 0);
        ASSERT_NE(first.get(), second.get());
        first->Head(first, 1);
        EXPECT_EQ(Tuples(first), "m1,n1");
        EXPECT_EQ(Tuples(second), "m1,n1|m1,n2|m2,n1|m2,n2") << setting;
        second->Clear();
        EXPECT_EQ(Tuples(q->EvaluateSet(at, 0, 0)), "m1,n1|m1,n2|m2,n1|m2,n2") << setting;
    }
}

TEST_F(AggregateOperations, ARankOfATupleThatChangesShapeGetsTheSameErrorOnAHit) {
    // The tuple is m1 where the context's cell is 1 or more, else a tuple of another shape;
    // the ordering depends on nothing, so every context shares one cache entry.
    struct Case {
        const char* name;
        std::function<uint32_t(AggregateQuery&)> other;
        long code;
    };
    const Case cases[] = {
        {"two members", [&](AggregateQuery& q) { return TupleOf(q, {m1, n1}); }, OVRAMsg::SET_TUPLE_SIZES_CODE},
        {"two tuples", [&](AggregateQuery& q) { return SetOf(q, {m1, m2}); }, OVRAMsg::RANK_ARGUMENT_CODE},
        {"no tuple", [&](AggregateQuery& q) { return SetOf(q, {}); }, OVRAMsg::RANK_ARGUMENT_CODE},
        {"another dimension", [&](AggregateQuery& q) { return TupleOf(q, {n1}); }, OVRAMsg::SET_DIMENSIONS_CODE},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<long>> codes;
        for (const bool warm : {false, true}) {
            auto q = MakeQuery();
            const uint32_t cities = SetOf(*q, {m1, m2});
            const uint32_t good = TupleOf(*q, {m1});
            const uint32_t bad = c.other(*q);
            const uint64_t at = RankProgram(
                *q, {OP_queryContext, 0, OP_jmpf, 4, OP_dimensionElement, good, OP_jmp, 2, OP_dimensionElement, bad},
                cities, true);
            if (warm) {
                Context(*q, {contexts[8], m1});
                EXPECT_EQ(Rank(*q, at), 1) << c.name;
            }
            Context(*q, {contexts[0], m1});
            q->cells = 0;
            EXPECT_EQ(Show(q->EvaluateResult(at, 0)), Show(connection.ErrorResult())) << c.name;
            EXPECT_EQ(q->cells, warm ? 1 : 3) << c.name << (warm ? ": a hit reads only the tuple's cell" : "");
            codes.push_back(Codes(*q));
        }
        EXPECT_EQ(codes[0], std::vector<long>{c.code}) << c.name;
        EXPECT_EQ(codes[1], codes[0]) << c.name;
    }
}

TEST_F(AggregateOperations, ACachedOrderRanksAsTheFirstRankDid) {
    BRNSmartPointer<OVRASet> cities(new OVRASet(query.get(), Members{m1, m2}, 0));
    Context(*query, {contexts[9]});
    const uint64_t ordering = AddCode(*query, {OP_queryContext, 0, OP_return});
    OVRAQueryOrderedSet entry(cities, 1, 0, {}, query.get());
    BRNSmartPointer<OVRASet> first(new OVRASet(query.get(), Members{m2}, 1));
    EXPECT_EQ(cities->NormalRankSet(first, ordering, &entry), 2u);
    struct Case {
        const char* name;
        Members members;
        int isTuple;
        int expected;
        std::vector<long> codes;
    };
    const Case cases[] = {
        {"m1", {m1}, 1, 1, {}},
        {"m2", {m2}, 1, 2, {}},
        {"empty", {}, 0, 0, {OVRAMsg::RANK_ARGUMENT_CODE}},
    };
    for (const Case& c : cases) {
        BRNSmartPointer<OVRASet> tuple(new OVRASet(query.get(), c.members, c.isTuple));
        query->cells = 0;
        EXPECT_EQ(entry.GetRank(tuple), c.expected) << c.name;
        EXPECT_EQ(query->cells, 0) << c.name << ": the order is not sorted again";
        EXPECT_EQ(Codes(*query), c.codes) << c.name;
    }
    OVRAQueryOrderedSet noSet;
    EXPECT_EQ(InternalErrorOf([&] { noSet.GetRank(first); }), "OVRAQueryOrderedSet::GetRank");
    OVRAQueryOrderedSet noOrder(cities, 1, 0, {}, query.get());
    EXPECT_EQ(InternalErrorOf([&] { noOrder.GetRank(first); }), "OVRAQueryOrderedSet::GetRank");
}

TEST(AggregateCaches, ANewRequestStartsWithEmptyCaches) {
    // A rank of the measure in the set of it, by its cell: one cell read per sort.
    connectedtest::FormattingToolkit toolkit;
    requesttest::RequestConnection connection;
    connection.SetPropRunLocale("en");
    CellCountingQuery<requesttest::RequestQuery> query(&connection);
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element root = response.getDocumentElement();
    BRNIDOM_Document request = requesttest::request(OVRAStr::ValidateRequestElement, requesttest::salesQuery());
    std::vector<int> reads;
    for (int round = 0; round < 2; ++round) {
        delete query.Validate(request, root);
        ASSERT_EQ(query.GetProgram().Size(), 1u);
        BRNSmartPointer<OVRAMember> units = query.GetCube()->GetDefaultMeasure();
        const uint32_t set = query.AddQueryElement(new OVRASet(&query, Members{units}, 0));
        const uint32_t tuple = query.AddQueryElement(new OVRASet(&query, Members{units}, 1));
        // The same words at the same positions in each request.
        const uint64_t at = AddCode(query, {OP_dimensionElement, tuple, OP_dimensionElement, set, OP_rank, 3,
                                            OP_queryContext, 0, OP_return, OP_return});
        for (int run = 0; run < 2; ++run) {
            query.cells = 0;
            EXPECT_EQ(query.EvaluateResult(at, 0)->GetType(), RESULT_ELEMENT);
            reads.push_back(query.cells);
        }
    }
    EXPECT_EQ(reads, (std::vector<int>{1, 0, 1, 0})) << "the second request sorts again";
}

}  // namespace
