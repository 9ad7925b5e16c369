// Encoding references by name, as the arguments of a long member list or union are
// encoded: n distinct member references (each one looked up by the adapter, added to the
// explicit-member list and marked in the flags), and n references to the request's n named
// sets. Both must cost the same per reference whatever n, so the time grows linearly.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchMemoryQuery.h"
#include "query/OVRAQueryDimFlag.h"

namespace {

//! A query with the encoder open to the benchmarks.
class EncodingQuery : public MemQuery {
public:
    using MemQuery::MemQuery;
    using OVRAQuery::AddNamedSetRecord;
    using OVRAQuery::Encode;
    using OVRAQuery::EncodeNamedSet;
};

// Looks a word up in the string resources by its id and returns it as UTF-8, so the request text
// below is built from the table's words instead of literals.
std::string Word(uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); }

// Builds the model, the request text and the parsed references once, before the timed loop; each
// iteration then encodes the same n references into a new query.
void BM_EncodeMemberReferences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::MemoryModel model;
    MemHierarchy* products = model.build.AddHierarchy(model.build.AddDimension("Product"), "Products");
    MemMember* all = model.build.AddMember(model.build.AddLevel(products, "Top"), "All");
    MemLevel* level = model.build.AddLevel(products, "Item");
    const std::string open = std::string("<")
                                 .append(Word(OVRAStr::CubeItemElement))
                                 .append(" ")
                                 .append(Word(OVRAStr::KindAttr))
                                 .append("=\"")
                                 .append(Word(OVRAStr::MemberKindWord))
                                 .append("\">");
    const std::string close = std::string("</").append(Word(OVRAStr::CubeItemElement)).append(">");
    std::string xml = "<List>";
    for (int i = 0; i < n; ++i) {
        MemMember* member = model.build.AddMember(level, std::string("M").append(std::to_string(i)), all);
        I18NString name;
        member->GetUniqueName(name);
        // The unique name goes into the element as it stands, without escaping, so generated
        // member names must stay free of characters that XML reserves.
        xml.append(open).append(name.toUtf8()).append(close);
    }
    xml.append("</List>");
    BRNIDOM_Parser parser;
    parser.parse(xml.data(), xml.size());
    BRNIDOM_Document document = parser.getDocument();
    std::vector<OVRAQueryElement> references;
    // Collecting the elements beforehand keeps parsing and the walk over siblings out of the
    // measured time.
    for (BRNIDOM_Node child = document.getDocumentElement().getFirstChild(); !child.isNull();
         child = child.getNextSibling()) {
        OVRAQueryElement record;
        record.element = child.toElement();
        references.push_back(record);
    }
    for (auto _ : state) {
        // The explicit-member list belongs to the query, so a query kept across iterations would
        // already hold these members on the second pass. Making its replacement is not timed.
        state.PauseTiming();
        auto query = std::make_unique<EncodingQuery>(&model.connection);
        query->SetCube(model.cube);
        query->SetBufferError(1);
        OVRAQueryDimFlag flags(query.get());
        state.ResumeTiming();
        for (OVRAQueryElement& reference : references) {
            // Both variables start afresh for each reference, so a value written by one call
            // cannot reach the next; the flags, in contrast, are shared by all n calls.
            uint32_t kind = 0;
            uint32_t status = 1;
            query->Encode(reference, kind, 0x1DE, status, flags, 0);
        }
        benchmark::DoNotOptimize(query->GetExplicitMemberCache().size());
        state.PauseTiming();
        // Destroying the query inside the pause keeps the release of its n entries out of the time
        // per reference.
        query.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_EncodeNamedSetReferences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::MemoryModel model;
    model.build.AddLevel(model.build.AddHierarchy(model.build.AddDimension("Product"), "Products"), "Item");
    std::vector<I18NString> names;
    for (int i = 0; i < n; ++i) names.push_back(I18NString("Set") + I18NString::fromInt(i));
    for (auto _ : state) {
        state.PauseTiming();
        auto query = std::make_unique<EncodingQuery>(&model.connection);
        query->SetCube(model.cube);
        // All n sets are registered before the first reference is encoded, so every lookup, even
        // the first, runs against the full number of sets.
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

}  // namespace

// The range runs n = 100, 1000 and 10000, and the fit to oN reports one coefficient with its RMS
// error; a cost per reference that grew with n would show as a larger error.
BENCHMARK(BM_EncodeMemberReferences)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);
BENCHMARK(BM_EncodeNamedSetReferences)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);
