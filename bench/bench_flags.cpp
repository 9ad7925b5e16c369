// Translating and counting on a bit set of 10 million bits, half of them set at random, as
// a filtered view does: random ranks and ranges (a cursor's Goto, a search's translation)
// and sequential ones (a cursor stepping forward). Each toolkit benchmark follows its
// baseline, a hand-written loop over the same words without a rank directory, and reports
// `vs_baseline`: its time per operation divided by the baseline's (below 1 is faster).
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "tuples/OVRAFlags.h"

namespace {

constexpr uint32_t kBits = 10'000'000;
constexpr uint32_t kQueries = 1 << 12;  // random queries, cycled

//! The same bits twice: in the toolkit's bit set and as plain words for the baselines.
struct Data {
    Data() : flags(OVRAFlags::CreateFlags(kBits)), words((kBits + 31) / 32, 0) {
        std::mt19937 random(42);
        for (uint32_t i = 0; i < kBits; ++i)
            if (random() & 1u) {
                flags->Set(i);
                words[i / 32] |= 1u << (i % 32);
            }
        for (uint32_t i = 0; i < kQueries; ++i) {
            ranks.push_back(random() % flags->Count());
            const uint32_t a = random() % kBits, b = random() % kBits;
            ranges.push_back({std::min(a, b), std::max(a, b)});
        }
    }

    BRNSmartPointer<OVRAFlags> flags;
    std::vector<uint32_t> words;
    std::vector<uint32_t> ranks;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
};

Data& Bits() {
    static Data data;
    return data;
}

//! Time per iteration of the state's loop, measured around it, by baseline name.
double& BaselineNs(const char* name) {
    static std::vector<std::pair<const char*, double>> times;
    for (auto& [key, ns] : times)
        if (key == name) return ns;
    return times.emplace_back(name, 0.0).second;
}

//! Runs `step` once per iteration; records the time per iteration as the baseline `name`, or
//! reports it against that baseline.
template <class Step>
void Measure(benchmark::State& state, const char* name, bool baseline, Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const double ns = elapsed.count() / static_cast<double>(state.iterations());
    if (baseline)
        BaselineNs(name) = ns;
    else if (BaselineNs(name) > 0)
        state.counters["vs_baseline"] = ns / BaselineNs(name);
    state.SetItemsProcessed(state.iterations());
}

// ---- Hand-written loops over the words ----

uint32_t ScanTranslate(const std::vector<uint32_t>& words, uint32_t rank) {
    for (uint32_t w = 0;; ++w) {
        const auto count = static_cast<uint32_t>(std::popcount(words[w]));
        if (rank < count) {
            uint32_t word = words[w];
            for (; rank; --rank) word &= word - 1;
            return w * 32 + static_cast<uint32_t>(std::countr_zero(word));
        }
        rank -= count;
    }
}

uint32_t ScanCount(const std::vector<uint32_t>& words, uint32_t first, uint32_t end) {
    uint32_t count = 0;
    for (uint32_t p = first; p < end && p % 32; ++p) count += (words[p / 32] >> (p % 32)) & 1u;
    uint32_t w = (first + 31) / 32;
    for (; (w + 1) * 32 <= end; ++w) count += static_cast<uint32_t>(std::popcount(words[w]));
    for (uint32_t p = std::max(first, w * 32); p < end; ++p) count += (words[p / 32] >> (p % 32)) & 1u;
    return count;
}

//! The next set position after `position` (the last set bit wraps round to the first).
uint32_t WalkNext(const std::vector<uint32_t>& words, uint32_t position) {
    uint32_t p = position + 1;
    if (p >= kBits) p = 0;
    uint32_t w = p / 32;
    uint32_t bits = words[w] & ~((1u << (p % 32)) - 1);
    while (!bits) bits = words[w = (w + 1) % words.size()];
    return w * 32 + static_cast<uint32_t>(std::countr_zero(bits));
}

// ---- Translating ranks ----

//! Random ranks, as a cursor's Goto to any position does, translated by `translate`.
template <class Translate>
void TranslateRandom(benchmark::State& state, bool baseline, Translate&& translate) {
    Data& data = Bits();
    uint32_t i = 0;
    Measure(state, "translate random", baseline, [&] { benchmark::DoNotOptimize(translate(data.ranks[i++ % kQueries])); });
}

void BM_TranslateRandom_Baseline(benchmark::State& state) {
    TranslateRandom(state, true, [](uint32_t rank) { return ScanTranslate(Bits().words, rank); });
}
BENCHMARK(BM_TranslateRandom_Baseline)->Unit(benchmark::kMicrosecond);

void BM_TranslateRandom(benchmark::State& state) {
    TranslateRandom(state, false, [](uint32_t rank) { return Bits().flags->Translate(rank); });
}
BENCHMARK(BM_TranslateRandom);

void BM_TranslateSequential_Baseline(benchmark::State& state) {
    Data& data = Bits();
    uint32_t position = kBits - 1;
    Measure(state, "translate sequential", true, [&] {
        position = WalkNext(data.words, position);
        benchmark::DoNotOptimize(position);
    });
}
BENCHMARK(BM_TranslateSequential_Baseline);

// Every rank in turn, as a cursor's Goto to each position would.
void BM_TranslateSequential(benchmark::State& state) {
    Data& data = Bits();
    const uint32_t count = data.flags->Count();
    uint32_t rank = 0;
    Measure(state, "translate sequential", false, [&] {
        benchmark::DoNotOptimize(data.flags->Translate(rank));
        if (++rank == count) rank = 0;
    });
}
BENCHMARK(BM_TranslateSequential);

// A cursor's forward step: the next set bit after the previous one.
void BM_SkipSequential(benchmark::State& state) {
    Data& data = Bits();
    const uint32_t first = data.flags->Translate(0), last = data.flags->Translate(data.flags->Count() - 1);
    uint32_t position = first;
    Measure(state, "translate sequential", false, [&] {
        position = position == last ? first : data.flags->Skip(1, position);
        benchmark::DoNotOptimize(position);
    });
}
BENCHMARK(BM_SkipSequential);

// ---- Counting ranges ----

//! Random ranges, as a search translates the ordinals it found, counted by `count`.
template <class Count>
void CountRandom(benchmark::State& state, bool baseline, Count&& count) {
    Data& data = Bits();
    uint32_t i = 0;
    Measure(state, "count random", baseline, [&] {
        const auto [first, end] = data.ranges[i++ % kQueries];
        benchmark::DoNotOptimize(count(first, end));
    });
}

void BM_CountRandom_Baseline(benchmark::State& state) {
    CountRandom(state, true, [](uint32_t first, uint32_t end) { return ScanCount(Bits().words, first, end); });
}
BENCHMARK(BM_CountRandom_Baseline)->Unit(benchmark::kMicrosecond);

void BM_CountRandom(benchmark::State& state) {
    CountRandom(state, false, [](uint32_t first, uint32_t end) { return Bits().flags->Count(first, end); });
}
BENCHMARK(BM_CountRandom);

//! Source positions ranked in order, each from the previous one, as a forward walk does:
//! the set bits between consecutive positions 3 apart, counted by `count`.
template <class Count>
void CountSequential(benchmark::State& state, bool baseline, Count&& count) {
    uint32_t position = 0;
    Measure(state, "count sequential", baseline, [&] {
        const uint32_t next = position + 3 < kBits ? position + 3 : 0;
        benchmark::DoNotOptimize(next ? count(position, next) : 0);
        position = next;
    });
}

void BM_CountSequential_Baseline(benchmark::State& state) {
    CountSequential(state, true, [](uint32_t first, uint32_t end) { return ScanCount(Bits().words, first, end); });
}
BENCHMARK(BM_CountSequential_Baseline);

void BM_CountSequential(benchmark::State& state) {
    CountSequential(state, false, [](uint32_t first, uint32_t end) { return Bits().flags->Count(first, end); });
}
BENCHMARK(BM_CountSequential);

}  // namespace
