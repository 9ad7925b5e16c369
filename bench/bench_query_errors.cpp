// What the query's error records cost: a million warnings with texts recorded while errors
// are buffered (time and the memory each record holds, counted by the allocator below),
// and the error document of ten thousand records that a raised report carries.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BenchConnection.h"
#include "foundation/OVRAMessages.h"
#include "host/HXException.h"

// --- the bytes held on the heap, for the memory per record ----------------------------------
namespace {
std::atomic<long long> liveBytes{0};
}  // namespace

// None of them is inlined, so that the compiler pairs no allocation with the wrong release.
[[gnu::noinline]] void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int kWarnings = 1000000;
constexpr int kDocumentRecords = 10000;

//! A query that lets the benchmark end the buffering of its errors.
class ErrorQuery : public TestQuery {
public:
    using TestQuery::TestQuery;
    using OVRAQuery::EndBufferError;
};

//! Texts like those of member warnings, cycled through.
const std::vector<I18NString>& Texts() {
    static const std::vector<I18NString> texts = [] {
        std::vector<I18NString> t;
        for (int i = 0; i < 1000; ++i) t.emplace_back("[Product].[Family " + std::to_string(i % 37) + "].[Item " +
                                                       std::to_string(i) + "]");
        return t;
    }();
    return texts;
}

void BM_RecordWarnings(benchmark::State& state) {
    bench::Toolkit toolkit;
    bench::BenchConnection connection;
    const auto& texts = Texts();
    long long held = 0;
    for (auto _ : state) {
        ErrorQuery query(&connection);
        query.SetBufferError(1);
        const long long before = liveBytes.load();
        for (int i = 0; i < kWarnings; ++i)
            query.QueryError(OVRAMsg::NO_NEXT_MEMBER_CODE, OVRAMsg::NoNextMemberMsg, "OVRAMember::Lead",
                             texts[i % texts.size()], i, I18NString(), 0);
        held = liveBytes.load() - before;
        benchmark::DoNotOptimize(query.GetMessageRecords().size());
    }
    state.SetItemsProcessed(state.iterations() * kWarnings);
    state.counters["bytes_per_record"] = static_cast<double>(held) / kWarnings;
}
BENCHMARK(BM_RecordWarnings)->Unit(benchmark::kMillisecond);

void BM_ErrorDocument(benchmark::State& state) {
    bench::Toolkit toolkit;
    bench::BenchConnection connection;
    ErrorQuery query(&connection);
    query.SetBufferError(1);
    const auto& texts = Texts();
    for (int i = 0; i < kDocumentRecords; ++i)
        query.QueryError(OVRAMsg::UNKNOWN_EDGE_CODE, OVRAMsg::UnknownEdgeMsg, "OVRAQuery::GetEdge",
                         texts[i % texts.size()], i, I18NString(), 1);
    query.EndBufferError();
    for (auto _ : state) {
        // Each raise appends its own record: the document grows by one record per round.
        try {
            query.QueryError(OVRAMsg::UNKNOWN_EDGE_CODE, OVRAMsg::UnknownEdgeMsg, "OVRAQuery::GetEdge", texts[0]);
        } catch (const HXException& e) {
            benchmark::DoNotOptimize(e.GetDOM().isNull());
        }
    }
    state.counters["records"] = static_cast<double>(query.GetMessageRecords().size());
}
BENCHMARK(BM_ErrorDocument)->Unit(benchmark::kMillisecond);

}  // namespace
