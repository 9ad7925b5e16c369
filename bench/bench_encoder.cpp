// Compiling expressions over the in-memory adapter. Function applications, each against a
// hand-written loop that appends the same words through the query's own AddCode and
// AddQueryElement:
//  - set(m1 ... mn): one member reference and a one-member tuple per argument, then the union;
//  - unionSet of n one-member sets;
//  - set of n applications carrying ids, each a cached constant expression of its own;
//  - parent(parent(... m ...)) nested 500 deep, below the encoder's nesting limit.
// The first three run for n = 10^3 and 10^4, so that the complexity fit shows the time
// linear in the number of arguments. Counters: ratio_to_baseline, the time of a run over
// the hand-written loop's.
// References by name, as the arguments of a long member list or union are encoded: n
// distinct member references (each looked up by the adapter, added to the explicit-member
// list and marked in the flags) and n references to the request's n named sets, for n from
// 10^2 to 10^4; both must cost the same per reference whatever n.
// Making n constant expressions, as n applications carrying ids do, for n from 10^3 to 10^5:
// the query's lists of them grow geometrically, so the time is linear in n.
// Each run compiles into a new query (made outside the timing), since a compiled program
// and its query elements stay with the query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchMemoryQuery.h"
#include "query/OVRAOperationTables.h"
#include "query/OVRAQueryDimFlag.h"
#include "query/OVRAQueryElement.h"

namespace {

constexpr int kMembers = 10000;
constexpr int kDepth = 500;

//! A query whose encoder the benchmark drives.
class EncoderQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::AddNamedSetRecord;
    using OVRAQuery::Encode;
    using OVRAQuery::EncodeNamedSet;
};

using bench::Word;

//! A product dimension of kMembers items and a measure.
struct Model {
    bench::MemoryModel model;
    MemHierarchy* products = model.build.AddHierarchy(model.build.AddDimension("Product"), "Products", MEM_MULTI_ROOT);
    MemLevel* item = model.build.AddLevel(products, "Item");
    std::vector<MemMember*> members;
    std::vector<std::string> references;  //!< the request element of each member

    Model() {
        model.build.AddMeasure("Units");
        // Built by appending: GCC 12 misreads "literal" + string as overlapping copies.
        const std::string open = std::string("<")
                                     .append(Word(OVRAStr::CubeItemElement))
                                     .append(" ")
                                     .append(Word(OVRAStr::KindAttr))
                                     .append("=\"")
                                     .append(Word(OVRAStr::MemberKindWord))
                                     .append("\">");
        const std::string close = std::string("</").append(Word(OVRAStr::CubeItemElement)).append(">");
        for (int i = 0; i < kMembers; ++i) {
            members.push_back(model.build.AddMember(item, bench::Name("m", i)));
            I18NString name;
            members.back()->GetUniqueName(name);
            references.push_back(std::string(open).append(name.toUtf8()).append(close));
        }
    }

    std::unique_ptr<EncoderQuery> NewQuery() {
        auto query = std::make_unique<EncoderQuery>(&model.connection);
        query->SetCube(model.cube);
        query->SetBufferError(1);
        return query;
    }
};

Model& TheModel() {
    static Model model;
    return model;
}

//! The application of `opcode` to `arguments`, with an "id" when `id` is not empty.
std::string Apply(uint32_t opcode, const std::string& arguments, const std::string& id = "") {
    const std::string apply = Word(OVRAStr::ApplyElement);
    return "<" + apply + (id.empty() ? "" : " id=\"" + id + "\"") + "><" +
           Word(static_cast<uint32_t>(GetOpcodeElementId(opcode))) + "/>" + arguments + "</" + apply + ">";
}

BRNIDOM_Document Parse(const std::string& xml) {
    BRNIDOM_Parser parser;
    parser.parse(xml.data(), xml.size());
    return parser.getDocument();
}

//! Times `compile` and `baseline` on new queries of the model, neither counting the query's
//! making, and reports the ratio of their times per run.
void Run(benchmark::State& state, const std::function<void(EncoderQuery&)>& compile,
         const std::function<void(EncoderQuery&)>& baseline) {
    Model& model = TheModel();
    double best = 1e30;
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto query = model.NewQuery();
        const auto start = std::chrono::steady_clock::now();
        baseline(*query);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto query = model.NewQuery();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        compile(*query);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
    state.counters["ratio_to_baseline"] = seconds / static_cast<double>(state.iterations()) / best;
}

//! Compiles the expression of `document` as a definition of its own.
void Compile(EncoderQuery& query, const BRNIDOM_Document& document) {
    OVRAQueryElement record;
    record.element = document.getDocumentElement();
    OVRAQueryDimFlag flags(&query);
    uint32_t kind = 0;
    uint32_t status = 1;
    query.Encode(record, kind, 0x40, status, flags, 0);
    benchmark::DoNotOptimize(kind);
}

//! Times compiling the expression `xml` against the hand-written `baseline`, with `n` the
//! number of arguments for the complexity fit.
void CompileAgainst(benchmark::State& state, const std::string& xml, int n,
                    const std::function<void(EncoderQuery&)>& baseline) {
    const BRNIDOM_Document document = Parse(xml);
    Run(state, [&](EncoderQuery& query) { Compile(query, document); }, baseline);
    state.SetComplexityN(n);
}

//! The words of a member pushed by name and made a one-member tuple.
void HandMemberTuple(EncoderQuery& query, MemMember* member) {
    query.AddCode(OP_memberElement);
    query.AddCode(query.AddQueryElement(BRNSmartPointer<OVRAElement>(member)));
    query.AddCode(OP_tuple);
    query.AddCode(1);
}

void BM_SetOfMembers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model& model = TheModel();
    std::string arguments;
    for (int i = 0; i < n; ++i) arguments += model.references[i];
    CompileAgainst(state, Apply(OP_set, arguments), n, [&](EncoderQuery& query) {
        for (int i = 0; i < n; ++i) HandMemberTuple(query, model.members[i]);
        query.AddCode(OP_unionSet);
        query.AddCode(static_cast<uint32_t>(n));
        query.AddCode(1);
    });
}
BENCHMARK(BM_SetOfMembers)->RangeMultiplier(10)->Range(1000, kMembers)->Unit(benchmark::kMillisecond)->Complexity();

void BM_UnionOfSets(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model& model = TheModel();
    std::string arguments;
    for (int i = 0; i < n; ++i) arguments += Apply(OP_set, model.references[i]);
    CompileAgainst(state, Apply(OP_unionSet, arguments), n, [&](EncoderQuery& query) {
        for (int i = 0; i < n; ++i) {
            HandMemberTuple(query, model.members[i]);
            query.AddCode(OP_tupleToSet);
        }
        query.AddCode(OP_unionSet);
        query.AddCode(static_cast<uint32_t>(n));
        query.AddCode(0);
    });
}
BENCHMARK(BM_UnionOfSets)->RangeMultiplier(10)->Range(1000, kMembers)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ApplicationsWithIds(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model& model = TheModel();
    std::string arguments;
    for (int i = 0; i < n; ++i) arguments += Apply(OP_parent, model.references[i], std::to_string(i + 1));
    CompileAgainst(state, Apply(OP_set, arguments), n, [&](EncoderQuery& query) {
        // The hand loop makes the expressions too, without their flags.
        for (int i = 0; i < n; ++i) {
            const auto id = static_cast<uint32_t>(i + 1);
            query.AddCode(OP_constantExp);
            query.AddCode(id);
            query.AddCode(6);
            query.NewConstantExpression(id);
            query.ExpressionsBeingEncoded().pop_back();
            query.AddCode(OP_memberElement);
            query.AddCode(query.AddQueryElement(BRNSmartPointer<OVRAElement>(model.members[i])));
            query.AddCode(OP_parent);
            query.AddCode(OP_constantValue);
            query.AddCode(id);
            query.AddCode(OP_tuple);
            query.AddCode(1);
        }
        query.AddCode(OP_unionSet);
        query.AddCode(static_cast<uint32_t>(n));
        query.AddCode(1);
    });
}
BENCHMARK(BM_ApplicationsWithIds)
    ->RangeMultiplier(10)
    ->Range(1000, kMembers)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_NestedApplications(benchmark::State& state) {
    Model& model = TheModel();
    std::string xml = model.references[0];
    for (int i = 0; i < kDepth; ++i) xml = Apply(OP_parent, xml);
    CompileAgainst(state, Apply(OP_set, xml), kDepth, [&](EncoderQuery& query) {
        query.AddCode(OP_memberElement);
        query.AddCode(query.AddQueryElement(BRNSmartPointer<OVRAElement>(model.members[0])));
        for (int i = 0; i < kDepth; ++i) query.AddCode(OP_parent);
        query.AddCode(OP_tuple);
        query.AddCode(1);
        query.AddCode(OP_tupleToSet);
    });
}
BENCHMARK(BM_NestedApplications)->Unit(benchmark::kMicrosecond);

void BM_EncodeMemberReferences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model& model = TheModel();
    std::string xml = "<List>";
    for (int i = 0; i < n; ++i) xml += model.references[i];
    xml += "</List>";
    const BRNIDOM_Document document = Parse(xml);
    std::vector<OVRAQueryElement> references;
    for (BRNIDOM_Node child = document.getDocumentElement().getFirstChild(); !child.isNull();
         child = child.getNextSibling()) {
        OVRAQueryElement record;
        record.element = child.toElement();
        references.push_back(record);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto query = model.NewQuery();
        OVRAQueryDimFlag flags(query.get());
        state.ResumeTiming();
        for (OVRAQueryElement& reference : references) {
            uint32_t kind = 0;
            uint32_t status = 1;
            query->Encode(reference, kind, 0x1DE, status, flags, 0);
        }
        benchmark::DoNotOptimize(query->GetExplicitMemberCache().size());
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_EncodeMemberReferences)->RangeMultiplier(10)->Range(100, kMembers)->Complexity(benchmark::oN);

void BM_EncodeNamedSetReferences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Model& model = TheModel();
    std::vector<I18NString> names;
    for (int i = 0; i < n; ++i) names.push_back(I18NString("Set") + I18NString::fromInt(i));
    for (auto _ : state) {
        state.PauseTiming();
        auto query = model.NewQuery();
        for (const I18NString& name : names) query->AddNamedSetRecord(name, "Definition", 1);
        state.ResumeTiming();
        for (const I18NString& name : names) {
            uint32_t kind = 6;
            query->EncodeNamedSet(name, kind);
        }
        benchmark::DoNotOptimize(query->GetProgram().Size());
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_EncodeNamedSetReferences)->RangeMultiplier(10)->Range(100, kMembers)->Complexity(benchmark::oN);

void BM_NewConstantExpressions(benchmark::State& state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    Model& model = TheModel();
    for (auto _ : state) {
        state.PauseTiming();
        auto query = model.NewQuery();
        state.ResumeTiming();
        for (uint32_t id = 1; id <= n; ++id) query->NewConstantExpression(id);
        benchmark::DoNotOptimize(query->FindExpression(n));
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_NewConstantExpressions)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
