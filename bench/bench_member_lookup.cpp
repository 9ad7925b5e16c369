// Finding members of a hierarchy of a million members by unique name, as requests name
// them: the in-memory adapter's cube resolves a name with one lookup in its index, so the
// cost must not grow with the hierarchy. Building the hierarchy is measured too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/I18NString.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"

namespace {
constexpr int kFanOut = 100;  // three levels of 100 under each parent: 1,010,100 members

//! `prefix` followed by the decimal digits of `n`.
I18NString Numbered(const char* prefix, int n) {
    I18NString text(prefix);
    text += I18NString::fromInt(n);
    return text;
}

//! A connection whose cube holds one hierarchy of the size asked for.
struct BigCube {
    explicit BigCube(int fanOut) {
        cube = connection.AddCube("Catalog", "Schema", "Big");
        MemBuilder build(cube);
        MemHierarchy* hierarchy = build.AddHierarchy(build.AddDimension("Big"), "Big", MEM_MULTI_ROOT);
        MemLevel* a = build.AddLevel(hierarchy, "A");
        MemLevel* b = build.AddLevel(hierarchy, "B");
        MemLevel* c = build.AddLevel(hierarchy, "C");
        for (int i = 0; i < fanOut; ++i) {
            MemMember* top = build.AddMember(a, Numbered("a", i));
            for (int j = 0; j < fanOut; ++j) {
                MemMember* middle = build.AddMember(b, Numbered("b", j), top);
                for (int k = 0; k < fanOut; ++k) build.AddMember(c, Numbered("c", k), middle);
            }
        }
    }
    MemConnection connection;
    MemCube* cube = nullptr;
};

void BM_BuildMillionMembers(benchmark::State& state) {
    for (auto _ : state) {
        auto big = std::make_unique<BigCube>(kFanOut);
        benchmark::DoNotOptimize(big->cube);
        state.PauseTiming();  // tearing down is not building
        big.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t{state.iterations()} * (kFanOut + kFanOut * kFanOut + kFanOut * kFanOut * kFanOut));
}
BENCHMARK(BM_BuildMillionMembers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LookUpMemberByUniqueName(benchmark::State& state) {
    static BigCube big(kFanOut);
    // Names spread over the whole hierarchy, bottom members mostly, as cells name them.
    std::vector<I18NString> names;
    for (int n = 0; n < 4096; ++n) {
        const int i = (n * 37) % kFanOut, j = (n * 61) % kFanOut, k = (n * 89) % kFanOut;
        I18NString name = Numbered("[Big].[Big].[a", i) + "]";
        if (n % 8 != 0) name += Numbered(".[b", j) + "]";
        if (n % 8 > 1) name += Numbered(".[c", k) + "]";
        names.push_back(name);
    }
    size_t next = 0;
    BRNSmartPointer<OVRAElement> found;
    for (auto _ : state) {
        big.cube->ParseUniqueName(found, 16, names[next], 0, 0);
        benchmark::DoNotOptimize(found.get());
        next = (next + 1) % names.size();
    }
    if (!found) state.SkipWithError("a name did not resolve");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookUpMemberByUniqueName);
}  // namespace
