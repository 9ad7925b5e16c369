// Timing against a hand-written baseline: a benchmark runs its work in Google Benchmark's
// loop and reports, beside the time, its time per run over the baseline's best run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

//! The best seconds of a few runs of `work`.
template <class Work>
double SecondsPerRun(Work work) {
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

//! Runs `work` in the benchmark's loop and reports its time per run over the baseline's as
//! the counter "ratio_to_baseline".
template <class Work, class Baseline>
void Measure(benchmark::State& state, Work work, Baseline baseline) {
    const double base = SecondsPerRun(baseline);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ratio_to_baseline"] = seconds / static_cast<double>(state.iterations()) / base;
}
