// Member metadata requests over the in-memory adapter, each beside a hand-written baseline
// over the same members (counter ratio_to_baseline):
//   - pages of 1000 of a request with no constraint over a hierarchy of 1,001,001 members,
//     at the first, a middle and the last page: a page costs what lies before its end, so
//     the time grows with first row + row limit (O(n) in that reach), not with the cube;
//   - a filter of 10^4 member codes over 110,001 members;
//   - the kept-out check of 10^4 children against a list of 10^5 members.
// The last two grow with members + codes + children, never with their product.
// Declaring 10^3 to 10^5 units of measure through the builder costs O(n): the cube's list of
// units grows geometrically.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchBaseline.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXWMetadataQuery.h"
#include "host/HXWMetadataRequest.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "memory/MemObjects.h"
#include "util/VOSKI18Nres.h"

namespace {

constexpr int kGroups = 1000, kItems = 1000;  // the big tree: All > 1000 groups > 1000 items each
constexpr uint32_t kPage = 1000;
constexpr int kCodedGroups = 10000, kCodedItems = 10;  // the coded tree: All > 10^4 groups > 10 items each

using MemberList = std::vector<BRNSmartPointer<OVRAMember>>;

I18NString Numbered(const char* prefix, int n) {
    I18NString text(prefix);
    text += I18NString::fromInt(n);
    return text;
}

std::string Word(uint32_t id) { return VOSKI18Nres::getString(id).toUtf8(); }

//! Two cubes: "Big" with one hierarchy of 10^6 items, "Coded" whose groups have distinct
//! codes and whose items share ten codes, so ten codes pick 10^5 members.
struct Model {
    Model() {
        OVRACommon::Initialize();
        {
            MemCube* cube = connection.AddCube("C", "S", "Big");
            MemBuilder build(cube);
            MemHierarchy* tree = build.AddHierarchy(build.AddDimension("Big"), "Tree");
            root = build.AddMember(build.AddLevel(tree, "(All)"), "All");
            MemLevel* group = build.AddLevel(tree, "Group");
            MemLevel* item = build.AddLevel(tree, "Item");
            for (int g = 0; g < kGroups; ++g) {
                MemMember* parent = build.AddMember(group, Numbered("g", g), root);
                for (int i = 0; i < kItems; ++i) build.AddMember(item, Numbered("i", i), parent);
            }
        }
        MemCube* cube = connection.AddCube("C", "S", "Coded");
        MemBuilder build(cube);
        MemHierarchy* tree = build.AddHierarchy(build.AddDimension("Coded"), "Tree");
        codedRoot = build.AddMember(build.AddLevel(tree, "(All)"), "All");
        MemLevel* group = build.AddLevel(tree, "Group");
        MemLevel* item = build.AddLevel(tree, "Item");
        std::vector<BRNSmartPointer<OVRAMember>> keptOut;
        for (int g = 0; g < kCodedGroups; ++g) {
            MemMember* parent = build.AddMember(group, Numbered("g", g), codedRoot);
            keptOut.emplace_back(parent);
            for (int i = 0; i < kCodedItems; ++i) build.AddMember(item, Numbered("x", i), parent);
        }
        // The groups are kept out below the code "k": none is in the list of items they are checked against.
        cube->DeclareSuppressedChildren("k", std::move(keptOut));
    }

    MemConnection connection;
    MemMember* root = nullptr;
    MemMember* codedRoot = nullptr;
    std::unique_ptr<HXWMetadataQuery> query = static_cast<HXWConnection&>(connection).NewMetadataQuery();
};

Model& TheModel() {
    static Model model;
    return model;
}

//! A member request for member names on cube `cube`, as the host reads it.
BRNIDOM_Document Members(const char* cube, uint32_t firstRow, uint32_t rowLimit, const std::string& extra = {}) {
    const std::string xml = "<MetadataRequest type=\"" + Word(OVRAStr::MemberRequest) + "\" firstRow=\"" +
                            std::to_string(firstRow) + "\" rowLimit=\"" + std::to_string(rowLimit) +
                            "\"><Property name=\"" + Word(OVRAStr::MemberNameAttr) + "\"/><Constraint name=\"" +
                            Word(OVRAStr::CatalogNameAttr) + "\" value=\"C\"/><Constraint name=\"" +
                            Word(OVRAStr::CubeNameAttr) + "\" value=\"" + cube + "\"/>" + extra +
                            "</MetadataRequest>";
    BRNIDOM_Parser parser;
    if (!parser.parse(xml.data(), xml.size())) std::abort();
    return parser.getDocument();
}

//! Reads `request` and answers it into a new response document.
void Execute(HXWMetadataQuery& query, const BRNIDOM_Document& request) {
    BRNIDOM_Node requestNode = request;
    HXWMetadataRequest::Read(requestNode, query);
    BRNIDOM_Document response = BRNIDOM_Document::createEmpty();
    BRNIDOM_Node node = response;
    query.Execute(requestNode, node);
    benchmark::DoNotOptimize(response);
}

//! Appends `member` and what lies below it, in hierarchy order, until `out` holds `reach`.
void Walk(MemMember* member, MemberList& out, size_t reach) {
    if (out.size() >= reach) return;
    out.emplace_back(member);
    for (const BRNSmartPointer<MemMember>& child : member->Children()) Walk(child.get(), out, reach);
}

//! One response document with a row of the member name for each of `members`.
void WriteRows(const MemberList& members, size_t first) {
    BRNIDOM_Document document = BRNIDOM_Document::createEmpty();
    BRNIDOM_Element response = document.createElement(VOSKI18Nres::getString(OVRAStr::ResponseElement));
    document.appendChild(response);
    const I18NString& rowName = VOSKI18Nres::getString(OVRAStr::RowElement);
    const I18NString& nameAttr = VOSKI18Nres::getString(OVRAStr::MemberNameAttr);
    for (size_t i = first; i < members.size(); ++i) {
        I18NString name;
        members[i]->GetName(name);
        BRNIDOM_Element row = document.createElement(rowName);
        row.setAttribute(nameAttr, name);
        response.appendChild(row);
    }
    benchmark::DoNotOptimize(response);
}

// A page of the request with no constraint; the argument is the first row. Baseline: a
// walk of the tree up to the page's end, and the page's rows written.
void BM_MemberPage(benchmark::State& state) {
    Model& model = TheModel();
    const auto firstRow = static_cast<uint32_t>(state.range(0));
    const BRNIDOM_Document request = Members("Big", firstRow, kPage);
    Measure(
        state,
        [&] { Execute(*model.query, request); },
        [&] {
            MemberList list;
            Walk(model.root, list, size_t{firstRow} + kPage);
            WriteRows(list, firstRow);
        });
    state.SetComplexityN(int64_t{firstRow} + kPage);
}
BENCHMARK(BM_MemberPage)
    ->Arg(0)
    ->Arg(500000)
    ->Arg(1001001 - 1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

//! The baseline of a code filter: the members in order, kept when their code is wanted.
MemberList HandFiltered(MemMember* root, const std::unordered_set<I18NString>& wanted) {
    MemberList all, kept;
    Walk(root, all, SIZE_MAX);
    for (const BRNSmartPointer<OVRAMember>& member : all) {
        I18NString code;
        member->GetHALNCode(code);
        if (wanted.count(code)) kept.push_back(member);
    }
    return kept;
}

// The codes of the 10^4 groups over the 110,001 members of the coded tree, one page written.
void BM_MemberCodeFilter(benchmark::State& state) {
    Model& model = TheModel();
    std::string codes;
    std::unordered_set<I18NString> wanted;
    for (int g = 0; g < kCodedGroups; ++g) {
        codes += "<MemberCode>g" + std::to_string(g) + "</MemberCode>";
        wanted.insert(Numbered("g", g));
    }
    const BRNIDOM_Document request = Members("Coded", 0, kPage, codes);
    Measure(
        state,
        [&] { Execute(*model.query, request); },
        [&] {
            MemberList kept = HandFiltered(model.codedRoot, wanted);
            kept.resize(kPage);
            WriteRows(kept, 0);
        });
    state.SetItemsProcessed(int64_t{state.iterations()} * (kCodedGroups * (kCodedItems + 1) + kCodedGroups));
}
BENCHMARK(BM_MemberCodeFilter)->Unit(benchmark::kMillisecond);

// Ten codes pick the 10^5 items; the code "k" brings 10^4 kept-out children, each checked
// against that list before it is appended. Baseline: the same filter and a hash check.
void BM_KeptOutCheck(benchmark::State& state) {
    Model& model = TheModel();
    std::string codes;
    std::unordered_set<I18NString> wanted;
    for (int i = 0; i < kCodedItems; ++i) {
        codes += "<MemberCode>x" + std::to_string(i) + "</MemberCode>";
        wanted.insert(Numbered("x", i));
    }
    codes += "<MemberCode>k</MemberCode>";
    const BRNIDOM_Document request = Members("Coded", 0, kPage, codes);
    MemCube* cube = static_cast<MemCube*>(model.connection.FindCube("C", "S", "Coded"));
    Measure(
        state,
        [&] { Execute(*model.query, request); },
        [&] {
            MemberList kept = HandFiltered(model.codedRoot, wanted);
            std::unordered_set<uint32_t> listed;
            for (const BRNSmartPointer<OVRAMember>& member : kept) listed.insert(member->GetHashIndex());
            MemberList children;
            cube->LoadSuppressedMemberChildren("k", children);
            for (const BRNSmartPointer<OVRAMember>& child : children)
                if (listed.insert(child->GetHashIndex()).second) kept.push_back(child);
            kept.resize(kPage);
            WriteRows(kept, 0);
        });
    state.SetItemsProcessed(int64_t{state.iterations()} * (kCodedGroups * kCodedItems + kCodedGroups));
}
BENCHMARK(BM_KeptOutCheck)->Unit(benchmark::kMillisecond);

void BM_DeclareUnits(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::vector<MemUnitFields> units;
    for (int i = 0; i < n; ++i) units.push_back({Numbered("u", i), Numbered("Unit ", i), "kg", ""});
    for (auto _ : state) {
        state.PauseTiming();
        auto connection = std::make_unique<MemConnection>();
        MemBuilder build(connection->AddCube("C", "S", "Units"));
        state.ResumeTiming();
        for (const MemUnitFields& unit : units) build.AddUnit(unit);
        state.PauseTiming();
        connection.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_DeclareUnits)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
