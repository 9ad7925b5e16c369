// The current member of a dimension with an evaluation context 30 members deep over 30
// dimensions, asked for every dimension in turn, beside a hand-written scan of the same
// stack that compares dimension pointers.
//
// Growth: one lookup walks the stack from the innermost member until it meets the asked
// dimension, so it costs up to the stack's depth; each step goes through the cube model's
// Dimension() and member comparison, which hand out counted pointers, where the baseline
// compares raw pointers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchBaseline.h"
#include "BenchMemoryQuery.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAMember.h"

namespace {

constexpr uint32_t kDimensions = 30;
constexpr uint32_t kCalls = 10000000;

//! A query of a cube of 30 dimensions with one member of each on its evaluation context.
struct DeepContext : bench::MemoryModel {
    DeepContext() {
        for (uint32_t d = 0; d < kDimensions; ++d) {
            I18NString name("D");
            name += I18NString::fromInt(static_cast<int>(d));
            MemDimension* dimension = build.AddDimension(name);
            MemHierarchy* hierarchy = build.AddHierarchy(dimension, "H");
            MemMember* member = build.AddMember(build.AddLevel(hierarchy, "L"), "m");
            dimensions.push_back(BRNSmartPointer<OVRAElement>(dimension));
            stack.push_back(member);
        }
        query = std::make_unique<MemQuery>(&connection);
        query->SetCube(cube);
        for (const BRNSmartPointer<OVRAMember>& member : stack) query->PushQueryDomain(member);
    }

    std::vector<BRNSmartPointer<OVRAElement>> dimensions;
    std::vector<BRNSmartPointer<OVRAMember>> stack;
    std::unique_ptr<MemQuery> query;
};

//! The baseline: the innermost member of the stack whose dimension is the asked one.
OVRAMember* HandWrittenLookup(const std::vector<OVRAMember*>& stack, const std::vector<OVRADimension*>& owners,
                              const OVRADimension* asked) {
    for (size_t i = stack.size(); i-- > 0;)
        if (owners[i] == asked) return stack[i];
    return nullptr;
}

void BM_GetCurrentMember(benchmark::State& state) {
    DeepContext context;
    std::vector<OVRAMember*> stack;
    std::vector<OVRADimension*> owners;
    std::vector<OVRADimension*> asked;
    for (const BRNSmartPointer<OVRAMember>& member : context.stack) {
        stack.push_back(member.get());
        owners.push_back(member->Dimension().get());
    }
    for (const BRNSmartPointer<OVRAElement>& dimension : context.dimensions)
        asked.push_back(static_cast<OVRADimension*>(dimension.get()));
    Measure(
        state,
        [&] {
            for (uint32_t i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(context.query->GetCurrentMember(context.dimensions[i % kDimensions]).get());
        },
        [&] {
            for (uint32_t i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(HandWrittenLookup(stack, owners, asked[i % kDimensions]));
        });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls);
}
BENCHMARK(BM_GetCurrentMember)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
