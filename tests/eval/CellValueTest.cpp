// The value of a cell over an in-memory cube: the cell domain handed to the adapter for a
// table of contexts (inner and outer members, aggregates, placeholders of every kind, with
// and without measures, before and after execution), the calculated member that applies by
// solve order with its tie-breaks and the format chosen apart from it, a format given to
// an answer that others hold too (constants, shared results, cached values), the adapter's
// own cache of calculated values, nested evaluation to the depth limit, and what Query puts
// back however it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRAFillerMember.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAResult.h"
#include "memory/MemBuilder.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRADimFlagRules.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQueryDimFlag.h"
#include "support/ConnectedModel.h"
#include "support/GroceryModel.h"
#include "support/ProgramBuilder.h"
#include "support/RaisedError.h"
#include "tuples/OVRASet.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! The name a test shows for `member`: placeholders by their kind, aggregates as "agg".
std::string Name(const BRNSmartPointer<OVRAMember>& member) {
    if (member->IsAggregate()) return "agg";
    if (member->IsDummyCalcMember()) return "dummy";
    if (member->IsErrorMember()) return "error";
    if (member->IsNoMember()) return "nomember";
    if (member->IsFillerMember()) return "filler";
    if (!member->IsValid()) return "null";
    I18NString name;
    member->GetName(name);
    return name.toUtf8();
}

//! The names of `members`, separated by blanks.
std::string Names(const Members& members) {
    std::string text;
    for (const BRNSmartPointer<OVRAMember>& member : members) text += (text.empty() ? "" : " ") + Name(member);
    return text;
}

//! An in-memory query that records each cell domain it is asked for and lets a test answer
//! from its own calculated-value cache.
class CellQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::AddDimensionContext;
    using OVRAQuery::SetEdgeOfDimension;
    using OVRAQuery::SetExecuted;

    BRNSmartPointer<OVRAResult> ProviderQuery(Members& cellDomain) override {
        domains.push_back(Names(cellDomain));
        if (onCell) onCell();
        if (answerNothing) return {};
        return MemQuery::ProviderQuery(cellDomain);
    }
    int IsMultiHierPerDimSupportOn() override { return byHierarchies; }
    BRNSmartPointer<OVRAResult> ProviderCacheGet(BRNSmartPointer<OVRACalculatedMember> member,
                                                 OVRAProviderCacheData*& data) override {
        gets.push_back(member->Name().toUtf8());
        std::string evaluating;
        for (const auto& calculated : GetCalculatedMembersUnderEvaluation()) evaluating += calculated->Name().toUtf8() + " ";
        contexts.push_back(Names(GetCellDomain()) + " | " + Name(GetDomainStack().back()) + " | " + evaluating);
        data = cacheData;
        if (handOver) return std::move(cached);
        return cached;
    }
    void ProviderCachePut(BRNSmartPointer<OVRAResult> result, OVRAProviderCacheData* data) override {
        puts.push_back(result.get());
        putData.push_back(data);
    }

    std::vector<std::string> domains;  //!< each cell domain ProviderQuery saw
    std::function<void()> onCell;      //!< run by ProviderQuery before it answers
    int answerNothing = 0;             //!< ProviderQuery answers null
    int byHierarchies = 0;
    BRNSmartPointer<OVRAResult> cached;         //!< what ProviderCacheGet answers
    int handOver = 0;                           //!< ProviderCacheGet gives `cached` up, keeping nothing
    OVRAProviderCacheData* cacheData = nullptr;  //!< the data ProviderCacheGet hands out
    std::vector<std::string> gets;
    //! At each get: the cell domain, the innermost context member and the members under evaluation.
    std::vector<std::string> contexts;
    std::vector<OVRAResult*> puts;
    std::vector<OVRAProviderCacheData*> putData;
};

class CellValue : public connectedtest::ConnectedModelTest, protected GroceryModel {
protected:
    CellValue() : GroceryModel(build) {
        build.SetCell({tea, north, units}, 12.0);
        build.SetCell({coffee, north, units}, 7.0);
        build.SetCell({tea, south, units}, 5.0);
        build.SetCell({tea, south, price}, 3.5);
        query.SetCube(cube);
        query.SetBufferError(1);
    }

    //! The value text of `result`: "null", "error", or the number.
    std::string Show(const BRNSmartPointer<OVRAResult>& result) {
        if (result.get() == connection.NullResult().get()) return "null";
        if (result.get() == connection.ErrorResult().get()) return "error";
        if (!result->IsNumeric() || result->GetState() != RESULT_OK) return "state " + std::to_string(result->GetState());
        double value = 0;
        result->GetValue(value);
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    //! The value of the cell of `stack` (bottom first), which is popped again afterwards.
    BRNSmartPointer<OVRAResult> Cell(const Members& stack, int shortCut = 0) {
        for (const BRNSmartPointer<OVRAMember>& member : stack) query.PushQueryDomain(member);
        BRNSmartPointer<OVRAResult> value = query.Query(shortCut);
        query.PopQueryDomains(static_cast<unsigned>(stack.size()));
        return value;
    }

    //! A program fragment that answers a new number `value` each time it runs.
    uint64_t Constant(int value) {
        const uint32_t a = query.AddQueryElement(BRNSmartPointer<OVRAElement>(new OVRANumericResult(&connection, value, 0)));
        const uint32_t zero = query.AddQueryElement(BRNSmartPointer<OVRAElement>(new OVRANumericResult(&connection, 0, 0)));
        return AddCode(query, {OP_integer, a, OP_integer, zero, OP_plus, 0, OP_return});
    }

    //! A calculated member `name` under `parent` with `solveOrder` whose expression is the
    //! fragment at `position`, with the format property set `format` (0 for none).
    BRNSmartPointer<OVRAMember> Calc(const char* name, OVRAElement* parent, int solveOrder, uint64_t position,
                                     uint32_t format = 0) {
        BRNSmartPointer<OVRACalculatedMember> member(
            new OVRACalculatedMember(&query, I18NString(name), solveOrder, ++serial, BRNSmartPointer<OVRAElement>(parent)));
        member->FinalizeConstruction(0, 0, position);
        member->SetFormatPropertySetId(format);
        return BRNSmartPointer<OVRAMember>(member->MemberPtr());
    }

    //! The aggregate member of the two-dimensional set of `tuples`.
    BRNSmartPointer<OVRAMember> Aggregate(const std::vector<Members>& tuples) {
        BRNSmartPointer<OVRASet> set(new OVRASet(&query, 0));
        for (const Members& tuple : tuples) set->AddTuple(static_cast<uint32_t>(tuple.size()), tuple.data());
        return BRNSmartPointer<OVRAMember>(new OVRAAggregateMember(&query, nullptr, set));
    }

    unsigned serial = 0;
    CellQuery query{&connection};
};

TEST_F(CellValue, TheCellDomainOfEachContext) {
    const BRNSmartPointer<OVRAMember> pair = Aggregate({{tea, north}, {coffee, south}});
    const BRNSmartPointer<OVRAMember> filler(new OVRAFillerMember(&connection, regions, regions->RootLevel()));
    struct Row {
        const char* name;
        Members stack;  // bottom first
        int byHierarchies;
        const char* domain;  // what the adapter is handed; "-" when it is not asked
        const char* value;
    };
    const Row rows[] = {
        {"one member per dimension, innermost first", {tea, north, units}, 0, "Units North Tea", "12"},
        {"an outer member of a taken dimension is passed over", {coffee, north, units, tea}, 0, "Tea Units North", "12"},
        {"without a measure the default measure comes last", {tea, south}, 0, "South Tea Units", "5"},
        {"a measure in the context", {tea, south, price}, 0, "Price South Tea", "3.5"},
        {"an aggregate takes both its dimensions", {south, pair}, 0, "agg Units", "null"},
        {"an aggregate after a member of one of its dimensions", {pair, north}, 0, "North agg Units", "null"},
        {"a null member makes the cell null", {tea, regions->NullMember()}, 0, "-", "null"},
        {"a null member by hierarchies too", {tea, regions->NullMember()}, 1, "-", "null"},
        {"a dummy member makes the cell null", {tea, regions->DummyCalcMember()}, 0, "-", "null"},
        {"a dummy member by hierarchies holds its place", {tea, regions->DummyCalcMember()}, 1, "dummy Tea Units",
         "null"},
        {"an outer null member is passed over", {regions->NullMember(), tea, north}, 0, "North Tea Units", "12"},
        {"an error member gives the error result", {tea, regions->ErrorMember()}, 0, "-", "error"},
        {"a filler member gives the error result", {tea, filler}, 0, "-", "error"},
        {"a no-member placeholder reaches the adapter", {tea, regions->NoMember()}, 0, "nomember Tea Units", "null"},
        {"an empty context", {}, 0, "Units", "null"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        query.domains.clear();
        query.byHierarchies = row.byHierarchies;
        EXPECT_EQ(Show(Cell(row.stack)), row.value);
        if (std::string(row.domain) == "-")
            EXPECT_TRUE(query.domains.empty());
        else
            EXPECT_EQ(query.domains, std::vector<std::string>{row.domain});
        EXPECT_TRUE(query.GetCellDomain().empty());
        EXPECT_TRUE(query.GetDomainStack().empty());
    }
}

TEST_F(CellValue, ASlicerMeasureStandsForTheMeasure) {
    query.AddDimensionContext(BRNSmartPointer<OVRAMember>(price));
    EXPECT_EQ(Show(Cell({tea, south})), "5") << "the adapter fills the measure from the dimension line";
    EXPECT_EQ(query.domains, std::vector<std::string>{"South Tea"});
}

TEST_F(CellValue, OnceExecutedTheCellDomainIsGroupedByEdge) {
    // Regions on edge 0, products on edge 1, the measures on the slicer.
    query.SetEdgeOfDimension(regions->Dimension()->GetIndex(), 0);
    query.SetEdgeOfDimension(products->Dimension()->GetIndex(), 1);
    query.SetEdgeOfDimension(units->Dimension()->GetIndex(), 0xFFFFFFFF);
    const Members stack{north, units, tea};
    EXPECT_EQ(Show(Cell(stack)), "12");
    query.SetExecuted(1);
    EXPECT_EQ(Show(Cell(stack)), "12");
    EXPECT_EQ(Show(Cell({north, tea}, 0)), "12");
    EXPECT_EQ(query.domains, (std::vector<std::string>{"Tea Units North", "North Tea Units", "North Tea Units"}));

    CellQuery unbound(&connection);
    unbound.SetCube(cube);
    unbound.SetEdgeOfDimension(regions->Dimension()->GetIndex(), 0);
    unbound.SetExecuted(1);
    unbound.PushQueryDomain(north);
    unbound.PushQueryDomain(tea);
    EXPECT_EQ(InternalErrorOf([&] { unbound.Query(0); }), "OVRAQuery::Query: a dimension of the cell is on no edge");
    EXPECT_TRUE(unbound.domains.empty());
    EXPECT_TRUE(unbound.GetCellDomain().empty());
    unbound.PopQueryDomains(2);
}

TEST_F(CellValue, ANullAnswerOfTheAdapterIsAnInternalError) {
    query.answerNothing = 1;
    EXPECT_EQ(InternalErrorOf([&] { Cell({tea, north, units}); }),
              "OVRAQuery::Query: the adapter's ProviderQuery answered no result");
    EXPECT_TRUE(query.GetCellDomain().empty());
}

TEST_F(CellValue, TheCalculatedMemberOfGreatestSolveOrderApplies) {
    OVRAElement* measures = units->Dimension().get();
    struct Row {
        const char* name;
        std::vector<std::pair<int, OVRAElement*>> members;  // (solve order, parent), bottom first; values 100, 200, ...
        const char* value;
    };
    const Row rows[] = {
        {"the greater solve order nearer the bottom", {{5, products}, {2, measures}}, "100"},
        {"the greater solve order nearer the top", {{2, measures}, {5, products}}, "200"},
        {"equal orders: the higher dimension index, on top", {{5, products}, {5, regions}}, "200"},
        {"equal orders: the higher dimension index, below", {{5, regions}, {5, products}}, "100"},
        {"equal orders with a measure on top: the top one", {{5, products}, {5, measures}}, "200"},
        {"equal orders with a measure below: the top one", {{5, measures}, {5, products}}, "200"},
        {"equal orders with a measure below the higher index", {{5, measures}, {5, regions}}, "200"},
        {"negative solve orders", {{-3, regions}, {-7, products}}, "100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Members stack;
        int value = 100;
        for (const auto& [order, parent] : row.members) {
            stack.push_back(Calc("calc", parent, order, Constant(value)));
            value += 100;
        }
        query.domains.clear();
        EXPECT_EQ(Show(Cell(stack)), row.value);
        EXPECT_TRUE(query.domains.empty());
        EXPECT_TRUE(query.GetCalculatedMembersUnderEvaluation().empty());
    }
}

TEST_F(CellValue, TheFormatComesFromTheGreatestSolveOrderThatHasOne) {
    struct Row {
        const char* name;
        std::vector<std::tuple<int, OVRAElement*, uint32_t>> members;  // (solve order, parent, format), bottom first
        const char* value;
        uint32_t format;
    };
    OVRAElement* measures = units->Dimension().get();
    const Row rows[] = {
        {"the applied member has none: another's", {{1, regions, 7}, {5, products, 0}}, "200", 7},
        {"the applied member's own", {{1, regions, 7}, {5, products, 9}}, "200", 9},
        {"equal orders: the first from the top keeps it", {{3, products, 8}, {3, regions, 9}}, "200", 9},
        {"equal orders, other order", {{3, regions, 9}, {3, products, 8}}, "100", 8},
        {"a lower order with a format beside a measure", {{2, measures, 4}, {6, regions, 0}}, "200", 4},
        {"no format anywhere: the expression's own", {{2, measures, 0}, {6, regions, 0}}, "200", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Members stack;
        int value = 100;
        for (const auto& [order, parent, format] : row.members) {
            stack.push_back(Calc("calc", parent, order, Constant(value), format));
            value += 100;
        }
        const BRNSmartPointer<OVRAResult> result = Cell(stack);
        EXPECT_EQ(Show(result), row.value);
        // Without a format the value keeps the one its expression gave it.
        const uint32_t own = query.EvaluateResult(Constant(1), 0)->GetPropertySetId();
        EXPECT_EQ(result->GetPropertySetId(), row.format ? row.format : own);
    }
}

TEST_F(CellValue, AFormatGoesOnAResultOfTheCellsOwn) {
    // Each answer comes from an object that outlives the cell. The member with the format
    // loses to the one that answers, so it only lends its format: the second of three cells
    // is formatted, the first and the third are not.
    const uint32_t format = 7;
    // A cached value that depends on no dimension, so that every cell finds the same entry.
    OVRAConstantExpression* expression = query.NewConstantExpression(3);
    query.ExpressionsBeingEncoded().clear();
    for (uint32_t unit = 0; unit < query.GetDimensionList().size(); ++unit)
        expression->GetDimFlag()->SetKind(unit, DIM_FLAG_D);
    constexpr uint32_t K = 0xFFFFFFFF;  // in a program: the index of the row's own constant 5
    enum Shared { CONSTANT, TRUE_RESULT, CACHED, NONE };
    struct Row {
        const char* name;
        std::vector<uint32_t> program;
        Shared shared;  // the object behind the answers
        const char* value;
    };
    const Row rows[] = {
        {"a constant of the program", {OP_integer, K, OP_return}, CONSTANT, "5"},
        {"the connection's shared true", {OP_integer, K, OP_integer, K, OP_eq, OP_return}, TRUE_RESULT, "1"},
        // The first cell computes and stores the sum; the others are answered by the cache.
        {"a value of a value cache",
         {OP_constantExp, 3, 8, OP_integer, K, OP_integer, K, OP_plus, 0, OP_constantValue, 3, OP_return}, CACHED,
         "10"},
        {"a value just computed", {OP_integer, K, OP_integer, K, OP_plus, 0, OP_return}, NONE, "10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BRNSmartPointer<OVRAResult> five(new OVRANumericResult(&connection, 5, 0));
        std::vector<uint32_t> program = row.program;
        std::replace(program.begin(), program.end(), K, query.AddQueryElement(BRNSmartPointer<OVRAElement>(five.get())));
        const BRNSmartPointer<OVRAMember> answering = Calc("Answer", products, 5, AddCode(query, program));
        const BRNSmartPointer<OVRAMember> formatting = Calc("Format", regions, 1, Constant(0), format);

        const BRNSmartPointer<OVRAResult> plain = Cell({answering});
        const uint32_t plainFormat = plain->GetPropertySetId();
        ASSERT_NE(plainFormat, format);
        const BRNSmartPointer<OVRAResult> formatted = Cell({formatting, answering});
        const BRNSmartPointer<OVRAResult> plainAgain = Cell({answering});
        EXPECT_EQ(Show(plain), row.value);
        EXPECT_EQ(Show(formatted), row.value);
        EXPECT_EQ(Show(plainAgain), row.value);
        EXPECT_EQ(formatted->GetPropertySetId(), format);
        EXPECT_EQ(plain->GetPropertySetId(), plainFormat) << "the first cell's value keeps its format";
        EXPECT_EQ(plainAgain->GetPropertySetId(), plainFormat) << "the third cell shows no format of the second";

        const BRNSmartPointer<OVRAResult> shared =
            row.shared == CONSTANT      ? five
            : row.shared == TRUE_RESULT ? connection.OneResult()
            : row.shared == CACHED      ? BRNSmartPointer<OVRAResult>(expression->GetCache().front().m_value->ResultPtr())
                                        : nullptr;
        if (!shared) continue;
        EXPECT_EQ(shared->GetPropertySetId(), plainFormat) << "the shared object keeps its format";
        EXPECT_EQ(plainAgain.get(), shared.get()) << "a cell without a format answers the object itself";
        if (row.shared == CACHED) {
            EXPECT_EQ(expression->GetHits(), 2u) << "the second and third cells hit the cache";
        }
    }

    // A result without a value keeps its own format, so it is answered as it is.
    const uint32_t null = query.AddQueryElement(BRNSmartPointer<OVRAElement>(connection.NullResult().get()));
    const BRNSmartPointer<OVRAMember> nothing = Calc("Nothing", products, 5, AddCode(query, {OP_integer, null, OP_return}));
    const BRNSmartPointer<OVRAMember> formatting = Calc("Format", regions, 1, Constant(0), format);
    const uint32_t nullFormat = connection.NullResult()->GetPropertySetId();
    EXPECT_EQ(Cell({formatting, nothing}).get(), connection.NullResult().get());
    EXPECT_EQ(connection.NullResult()->GetPropertySetId(), nullFormat);
}

TEST_F(CellValue, AMeasureOnlyCountsWhenNoCalculatedMemberIsChosenOnIt) {
    OVRAElement* measures = units->Dimension().get();
    const BRNSmartPointer<OVRAMember> rate = Calc("Rate", measures, 1, Constant(3));
    const BRNSmartPointer<OVRAMember> share = Calc("Share", products, 4, Constant(8));
    // The chosen calculated measure names no measure: the default one is added.
    EXPECT_EQ(Show(Cell({north, tea, rate})), "3");
    // A calculated measure that loses to a member of another dimension names the measure.
    EXPECT_EQ(Show(Cell({north, rate, share})), "8");
    EXPECT_EQ(query.contexts, (std::vector<std::string>{"Rate Tea North Units | error | Rate ",
                                                         "Share Rate North | All | Share "}));
}

TEST_F(CellValue, ACalculatedMemberThatFailedToCompileGivesTheErrorResult) {
    const BRNSmartPointer<OVRAMember> broken = Calc("Broken", regions, 9, Constant(1));
    broken->CalculatedMemberPtr()->SetExcludedFlag(1);
    const BRNSmartPointer<OVRAMember> fine = Calc("Fine", products, 1, Constant(2));
    EXPECT_EQ(Show(Cell({broken, fine})), "error");
    EXPECT_EQ(Show(Cell({fine, broken})), "error");
    EXPECT_TRUE(query.gets.empty()) << "nothing is asked of the adapter";
}

TEST_F(CellValue, RecordedErrorsGiveTheErrorResultWithoutRunning) {
    const BRNSmartPointer<OVRAMember> calc = Calc("Calc", regions, 1, Constant(4));
    query.QueryError(OVRAMsg::UNKNOWN_OPTION_VALUE_CODE, OVRAMsg::UnknownOptionValueMsg, "test");
    EXPECT_EQ(Show(Cell({tea, calc})), "error");
    EXPECT_TRUE(query.gets.empty());
    EXPECT_EQ(Show(Cell({tea, north, units})), "12") << "stored values are still read";
}

TEST_F(CellValue, TheAdaptersCacheStandsForTheProgram) {
    const uint32_t six = query.AddQueryElement(BRNSmartPointer<OVRAElement>(new OVRANumericResult(&connection, 6, 0)));
    const BRNSmartPointer<OVRAMember> calc = Calc("Calc", regions, 1, AddCode(query, {OP_integer, six, OP_return}), 5);
    int kept = 0;
    auto* token = reinterpret_cast<OVRAProviderCacheData*>(&kept);
    query.cacheData = token;
    query.cached = new OVRANumericResult(&connection, 42.0);
    const uint32_t own = query.cached->GetPropertySetId();
    const BRNSmartPointer<OVRAResult> hit = Cell({tea, calc});
    EXPECT_EQ(Show(hit), "42") << "the program did not run";
    EXPECT_EQ(hit->GetPropertySetId(), 5u);
    EXPECT_NE(hit.get(), query.cached.get()) << "the adapter keeps its result: the format goes on a copy";
    EXPECT_EQ(query.cached->GetPropertySetId(), own);
    EXPECT_EQ(query.gets, std::vector<std::string>{"Calc"});
    EXPECT_EQ(query.puts, std::vector<OVRAResult*>{hit.get()});
    EXPECT_EQ(query.putData, std::vector<OVRAProviderCacheData*>{token});

    // A result the adapter hands over is the cell's own and takes the format itself.
    query.handOver = 1;
    query.cached = new OVRANumericResult(&connection, 43.0);
    OVRAResult* handed = query.cached.get();
    const BRNSmartPointer<OVRAResult> given = Cell({tea, calc});
    EXPECT_EQ(given.get(), handed);
    EXPECT_EQ(given->GetPropertySetId(), 5u);
    query.handOver = 0;

    query.cached = nullptr;
    query.cacheData = nullptr;
    const BRNSmartPointer<OVRAResult> miss = Cell({tea, calc});
    EXPECT_EQ(Show(miss), "6");
    EXPECT_EQ(query.puts.back(), miss.get());
    EXPECT_EQ(query.putData.back(), nullptr);
}

TEST_F(CellValue, ThePlaceholderHoldsTheMembersPlaceWhileItRuns) {
    struct Row {
        const char* name;
        OVRAElement* parent;
        int byHierarchies;
        const char* context;
    };
    const Row rows[] = {
        {"a calculated measure: the error measure", units->Dimension().get(), 0, "Calc Tea Units | error | Calc "},
        {"another dimension: its default member", regions, 0, "Calc Tea Units | Earth | Calc "},
        {"by hierarchies: the dummy member", regions, 1, "Calc Tea Units | dummy | Calc "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        query.byHierarchies = row.byHierarchies;
        query.contexts.clear();
        EXPECT_EQ(Show(Cell({tea, Calc("Calc", row.parent, 1, Constant(1))})), "1");
        EXPECT_EQ(query.contexts, std::vector<std::string>{row.context});
        EXPECT_TRUE(query.GetCalculatedMembersUnderEvaluation().empty());
        EXPECT_TRUE(query.GetDomainStack().empty());
    }
}

TEST_F(CellValue, NestingStopsAtTheDepthLimitAndPutsEverythingBack) {
    // A member whose expression reads the cell of itself on top of its placeholder.
    const uint64_t position = query.GetProgram().Size();
    const BRNSmartPointer<OVRAMember> self = Calc("Self", regions, 1, position);
    AddCode(query, {OP_memberElement, query.AddQueryElement(BRNSmartPointer<OVRAElement>(self.get())), OP_queryElement,
                    0, OP_return});
    query.PushQueryDomain(tea);
    const size_t height = query.GetElementStackHeight();
    EXPECT_EQ(Show(Cell({self})), "error");
    ASSERT_EQ(query.GetMessageRecords().size(), 1u);
    EXPECT_EQ(query.GetMessageRecords()[0].code, OVRAMsg::EVALUATION_DEPTH_CODE);
    EXPECT_EQ(query.gets.size(), query.GetMaxEvaluationDepth() + 2) << "one get per level, the last refused";
    EXPECT_EQ(query.GetDomainStack().size(), 1u);
    EXPECT_TRUE(query.GetCalculatedMembersUnderEvaluation().empty());
    EXPECT_EQ(query.GetEvaluationDepth(), 0u);
    EXPECT_EQ(query.GetElementStackHeight(), height);
    query.PopQueryDomains(1);
}

TEST_F(CellValue, WhatTheProgramRaisesLeavesTheStacksAsTheyWere) {
    query.onCell = [] { OVRA_INTERNAL_ERROR("raised by the cell"); };
    const BRNSmartPointer<OVRAMember> calc = Calc("Calc", regions, 1, AddCode(query, {OP_queryContext, 0, OP_return}));
    query.PushQueryDomain(tea);
    query.PushQueryDomain(calc);
    EXPECT_EQ(InternalErrorOf([&] { query.Query(0); }), "raised by the cell");
    EXPECT_EQ(query.GetDomainStack().size(), 2u);
    EXPECT_TRUE(query.GetCalculatedMembersUnderEvaluation().empty());
    EXPECT_EQ(query.GetEvaluationDepth(), 0u);
    EXPECT_TRUE(query.GetCellDomain().empty());
    query.PopQueryDomains(2);
}

}  // namespace
