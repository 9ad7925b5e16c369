// The walk of a request over the in-memory adapter: a request of 1,000 calculated members
// and 100 named sets compiled, against a walk of the same document that only visits its
// elements; and an edge of up to 10^6 tuples, the crossjoin of two unions of members,
// compiled, run and bound, against a hand-written loop that makes the same pairs of
// members. The edge's time should grow linearly in its rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAStringIds.h"
#include "host/IVKMasterDataset.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"

namespace {

using bench::Word;

// The texts are built by appending: concatenations of temporaries draw false -Wrestrict
// warnings from GCC 12.
std::string Element(uint32_t id, const std::string& content, const std::string& attributes = "") {
    std::string text("<");
    text += Word(id);
    if (!attributes.empty()) text.append(" ").append(attributes);
    text.append(">").append(content).append("</").append(Word(id)).append(">");
    return text;
}

//! `name`="`value`".
std::string Attribute(const std::string& name, const std::string& value) {
    std::string text(name);
    text.append("=\"").append(value).append("\"");
    return text;
}

std::string Item(uint32_t kind, const std::string& text) {
    return Element(OVRAStr::CubeItemElement, text, Attribute(Word(OVRAStr::KindAttr), Word(kind)));
}

std::string Application(uint32_t op, const std::string& arguments) {
    std::string content("<");
    content.append(Word(op)).append("/>").append(arguments);
    return Element(OVRAStr::ApplyElement, content);
}

std::string NameAttribute(const std::string& name) { return Attribute(Word(OVRAStr::NameAttr), name); }

std::string Cube() {
    return Item(OVRAStr::CatalogItemKind, "Catalog") + Item(OVRAStr::SchemaItemKind, "Schema") +
           Item(OVRAStr::CubeItemKind, "Sales");
}

//! A cube of two flat dimensions of `members` members each and one measure.
struct WalkModel : bench::MemoryModel {
    explicit WalkModel(int members) {
        for (const char* name : {"Rows", "Columns"}) {
            MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension(name), name, MEM_MULTI_ROOT);
            MemLevel* level = build.AddLevel(hierarchy, "Item");
            for (int i = 0; i < members; ++i) build.AddMember(level, bench::Name("m", i));
        }
        build.AddMeasure("Units");
    }

    //! The unique name of member `i` of dimension `name`.
    static std::string Member(const std::string& name, int i) {
        return "[" + name + "].[" + name + "].[m" + std::to_string(i) + "]";
    }
};

//! Validates `document` with a new query: the walk runs, nothing is delivered.
void Walk(WalkModel& model, BRNIDOM_Document& document) {
    MemQuery query(&model.connection);
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element root = response.getDocumentElement();
    delete query.Validate(document, root);
}

//! The elements under `node`, counted by visiting each: what any walk of the document costs.
size_t CountElements(const BRNIDOM_Node& node) {
    size_t count = 0;
    for (BRNIDOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling())
        if (child.getNodeType() == BRNIDOM_Node::ELEMENT_NODE) count += 1 + CountElements(child);
    return count;
}

BRNIDOM_Document Parse(const std::string& xml) {
    BRNIDOM_Parser parser;
    parser.parse(xml.data(), xml.size());
    return BRNIDOM_Document(parser.getDocument().holder());
}

void BM_WalkDefinitions(benchmark::State& state) {
    WalkModel model(100);
    std::string definitions;
    const std::string one = Element(OVRAStr::ConstantElement, "1", Word(OVRAStr::KindAttr) + "=\"" +
                                                                Word(OVRAStr::NumberKindWord) + "\"");
    for (int i = 0; i < 1000; ++i)
        definitions += Element(OVRAStr::CalculatedMemberElement,
                               Item(OVRAStr::MemberKindWord, "[Measures].[C" + std::to_string(i) + "]") +
                                   Application(OVRAStr::PlusOpElement,
                                               Item(OVRAStr::MemberKindWord, "[Measures].[Measures].[Units]") + one));
    for (int i = 0; i < 100; ++i) {
        std::string members;
        for (int m = 0; m < 10; ++m) members += Item(OVRAStr::MemberKindWord, WalkModel::Member("Rows", (i + m) % 100));
        definitions += Element(OVRAStr::NamedSetElement, Application(OVRAStr::SetOpElement, members),
                               NameAttribute(bench::Name("S", i)));
    }
    BRNIDOM_Document document =
        Parse(Element(OVRAStr::ValidateRequestElement, Element(OVRAStr::QueryElement, definitions + Cube())));
    Measure(state, [&] { Walk(model, document); },
            [&] { benchmark::DoNotOptimize(CountElements(document)); });
    state.SetLabel("1,000 calculated members, 100 named sets");
}
BENCHMARK(BM_WalkDefinitions)->Unit(benchmark::kMillisecond);

void BM_WalkEdge(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    WalkModel model(members);
    const auto unionOf = [&](const std::string& name) {
        std::string first, second;
        for (int i = 0; i < members; ++i)
            (i < members / 2 ? first : second) += Item(OVRAStr::MemberKindWord, WalkModel::Member(name, i));
        return Application(OVRAStr::UnionSetOpElement,
                           Application(OVRAStr::SetOpElement, first) + Application(OVRAStr::SetOpElement, second));
    };
    const std::string edge = Element(OVRAStr::EdgeElement,
                                     Application(OVRAStr::CrossJoinSetOpElement, unionOf("Rows") + unionOf("Columns")),
                                     NameAttribute("Cells"));
    BRNIDOM_Document document =
        Parse(Element(OVRAStr::ValidateRequestElement, Element(OVRAStr::QueryElement, edge + Cube())));
    std::vector<OVRAMember*> rows, columns;
    for (int i = 0; i < members; ++i) {
        rows.push_back(model.cube->FindMember(WalkModel::Member("Rows", i)));
        columns.push_back(model.cube->FindMember(WalkModel::Member("Columns", i)));
    }
    Measure(
        state, [&] { Walk(model, document); },
        [&] {
            std::vector<BRNSmartPointer<OVRAMember>> pairs;
            pairs.reserve(2 * rows.size() * columns.size());
            for (OVRAMember* row : rows)
                for (OVRAMember* column : columns) {
                    pairs.emplace_back(row);
                    pairs.emplace_back(column);
                }
            benchmark::DoNotOptimize(pairs.data());
        });
    state.SetComplexityN(static_cast<int64_t>(members) * members);
    state.counters["rows"] = static_cast<double>(members) * members;
}
BENCHMARK(BM_WalkEdge)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
