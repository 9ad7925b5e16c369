// The most-recently-used circular list at capacities 10 and 1,000, full: searches for the
// back item (the longest walk, which then moves it to the front), and insertions that each
// evict the back item. Each run is 1,000 operations; the baseline is the same walk or
// insertion on a hand-kept std::vector of the same items, most recent first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchBaseline.h"
#include "delivery/OVRACircularList.h"

namespace {

constexpr int kOperations = 1000;

struct Entry {
    int key;
};

//! A list of `capacity` entries, keys capacity - 1 (front) down to 0 (back).
std::unique_ptr<OVRACircularList<Entry>> Full(uint32_t capacity) {
    auto list = std::make_unique<OVRACircularList<Entry>>(capacity);
    for (uint32_t i = 0; i < capacity; ++i) list->InsertFront(std::make_unique<Entry>(Entry{static_cast<int>(i)}));
    return list;
}

void BM_CircularListSearch(benchmark::State& state) {
    const auto capacity = static_cast<uint32_t>(state.range(0));
    auto list = Full(capacity);
    std::vector<int> hand(capacity);
    for (uint32_t i = 0; i < capacity; ++i) hand[i] = static_cast<int>(capacity - 1 - i);
    Measure(
        state,
        [&] {
            for (int i = 0; i < kOperations; ++i) {
                const int wanted = list->Back()->item->key;
                benchmark::DoNotOptimize(list->FindAndMoveToFront([&](Entry& e) { return e.key == wanted; }));
            }
        },
        [&] {
            for (int i = 0; i < kOperations; ++i) {
                const int wanted = hand.back();
                auto found = std::find(hand.begin(), hand.end(), wanted);
                std::rotate(hand.begin(), found, found + 1);
                benchmark::DoNotOptimize(hand.data());
            }
        });
}

void BM_CircularListInsert(benchmark::State& state) {
    const auto capacity = static_cast<uint32_t>(state.range(0));
    auto list = Full(capacity);
    std::vector<std::unique_ptr<Entry>> hand;
    for (uint32_t i = 0; i < capacity; ++i) hand.push_back(std::make_unique<Entry>(Entry{static_cast<int>(i)}));
    int next = static_cast<int>(capacity);
    Measure(
        state,
        [&] {
            for (int i = 0; i < kOperations; ++i)
                benchmark::DoNotOptimize(list->InsertFront(std::make_unique<Entry>(Entry{next++})));
        },
        [&] {
            for (int i = 0; i < kOperations; ++i) {
                hand.pop_back();
                hand.insert(hand.begin(), std::make_unique<Entry>(Entry{next++}));
                benchmark::DoNotOptimize(hand.data());
            }
        });
}

}  // namespace

BENCHMARK(BM_CircularListSearch)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircularListInsert)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
