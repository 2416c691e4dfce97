// The program's operator new counting every allocation, for the frame
// benchmarks that allow none after their first frame. It replaces the
// program's operator new and delete: only the one source of a benchmark
// program includes it.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<uint64_t> gCountedNews{0};

// The allocations made so far.
inline uint64_t CountedNews() { return gCountedNews.load(); }

// Runs one frame, then the benchmark's frames, and reports the allocations
// made after the first frame as the counter allocationsAfterFirstFrame.
template <typename RunFrame>
void FramesAfterTheFirst(benchmark::State& state, RunFrame runFrame) {
  runFrame();
  const uint64_t before = CountedNews();
  for (auto _ : state) runFrame();
  state.counters["allocationsAfterFirstFrame"] = double(CountedNews() - before);
}

}  // namespace bench_support

// The counting new and its deletes stay out of line: inlined, the compiler
// pairs a malloc or free with the other side's operator and reports a
// mismatched allocation.
[[gnu::noinline]] void* operator new(size_t size) {
  bench_support::gCountedNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
