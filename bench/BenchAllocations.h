// Counts every heap allocation of the process, so that a benchmark can tell how many its
// loop made. It replaces the global operator new and delete: include it in exactly one
// source of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
//! The allocations made so far by the whole process.
inline std::atomic<long long> g_allocations{0};
}  // namespace bench

// GCC takes the replaced pair for a mismatch of malloc and delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
