// File layer benchmarks: 'ZLIB' entry inflation against zlib's own
// uncompress on the same data, 'BPE ' expansion, and path lookups in a
// directory index of 10,000 files.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/directory_index.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/pach.h"
#include "engine/files/zlib_entry.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// The words both kinds of sample data are made of.
const char* const kWords[] = {"fighter ", "ring ",  "rope ",  "motion ",
                              "judge ",   "round ", "punch ", "guard "};

// Game-like data: runs of words and small numbers, compressible but not trivially.
std::vector<uint8_t> SampleData(size_t size) {
  std::vector<uint8_t> v;
  v.reserve(size);
  uint32_t x = 12345;
  while (v.size() < size) {
    // A fixed seed and wrapping 32-bit arithmetic give the same bytes on each call, so the two
    // inflate benchmarks work on identical data.
    x = x * 1103515245u + 12345u;
    // The picks come from bits 8 and up, since the low bits of a generator modulo a power of two
    // repeat quickly.
    if ((x >> 16) % 3 == 0) {
      // Testing the size for each character cuts the last word short, so the result is exactly
      // `size` bytes long.
      for (const char* p = kWords[(x >> 8) % 8]; *p && v.size() < size; ++p) v.push_back(uint8_t(*p));
    } else {
      v.push_back(uint8_t(x >> 24));
    }
  }
  return v;
}

// Text only: byte-pair coding needs byte values the data leaves unused.
std::vector<uint8_t> SampleText(size_t size) {
  std::vector<uint8_t> v;
  v.reserve(size);
  uint32_t x = 999;
  while (v.size() < size) {
    x = x * 1103515245u + 12345u;
    for (const char* p = kWords[(x >> 16) % 8]; *p && v.size() < size; ++p) v.push_back(uint8_t(*p));
    // The size is tested again because the word just added may have filled the buffer. Words and
    // digits leave most byte values free as pair codes.
    if ((x >> 8) % 4 == 0 && v.size() < size) v.push_back(uint8_t('0' + (x >> 20) % 10));
  }
  return v;
}

constexpr size_t kDataSize = 4 * 1024 * 1024;

// The file layer allocates on the engine heaps: one heap over a 64 MB arena
// for the whole run.
void EnsureHeaps() { static engine_test::ArenaHeaps heaps(size_t(64) << 20); }

void BM_ZlibEntryInflate(benchmark::State& state) {
  auto data = SampleData(kDataSize);
  auto entry = fixtures::EncodeZlibEntry(data);
  std::vector<uint8_t> out(data.size());
  // The heaps must stand before the first InflateZlibEntry call.
  EnsureHeaps();
  // One checked run before the timing loop, so that the comparison of 4 MB is not part of the
  // measured time.
  if (InflateZlibEntry(out.data(), uint32_t(out.size()), entry.data(), uint32_t(entry.size())) != 1 ||
      out != data) {
    state.SkipWithError("the entry did not inflate to its data");
    return;
  }
  for (auto _ : state) {
    int32_t ok = InflateZlibEntry(out.data(), uint32_t(out.size()), entry.data(), uint32_t(entry.size()));
    benchmark::DoNotOptimize(ok);
  }
  // Counts inflated bytes, not compressed ones, as BM_ZlibUncompress does, so the two rates
  // compare directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_ZlibEntryInflate)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state) {
  auto data = SampleData(kDataSize);
  auto entry = fixtures::EncodeZlibEntry(data);
  // The zlib stream starts 16 bytes into the entry, and its length is the little-endian word at
  // offset 8.
  uint32_t streamLength = LoadLE32(entry.data() + 8);
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    // uncompress reads the capacity from outLen and overwrites it with the length produced, so it
    // is set anew for each call.
    uLongf outLen = uLongf(out.size());
    int r = uncompress(out.data(), &outLen, entry.data() + 16, streamLength);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

void BM_BpeExpand(benchmark::State& state) {
  auto data = SampleText(kDataSize / 4);
  auto entry = fixtures::EncodeBpeEntry(data);
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    bool ok = BpeExpand(entry.data(), uint32_t(entry.size()), out.data(), uint32_t(out.size()));
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  // Encoded size over plain size: 0.5 would mean that the entry takes half the space of its text.
  state.counters["ratio"] = double(entry.size()) / double(data.size());
}
BENCHMARK(BM_BpeExpand)->Unit(benchmark::kMillisecond);

// Ten index files of 1,000 files each, loaded into one index.
struct TenThousandIndex {
  // The index is given a raw pointer to this storage, so the vector must not be resized while the
  // index is in use.
  std::vector<uint8_t> buffer = std::vector<uint8_t>(256 * 1024);
  DirectoryIndex index;
  std::vector<std::string> paths;
  TenThousandIndex() {
    // Besides serving the loads, this call completes the static heaps before the static index, so
    // at exit the index is destroyed first, while its heaps still exist.
    EnsureHeaps();
    DirectoryIndexInit(&index, {buffer.data(), uint32_t(buffer.size()), 8, 0});
    for (int f = 0; f < 10; ++f) {
      fixtures::DiscDirectorySpec dir;
      char name[8];
      std::snprintf(name, sizeof name, "DR%02d", f);
      dir.name = name;
      for (int i = 0; i < 1000; ++i) {
        char file[8];
        std::snprintf(file, sizeof file, "F%03d", i);
        dir.files.push_back({file, 0, {uint8_t(i)}});
        // Kept in the form the lookup takes, such as "DR03/F042".
        paths.push_back(std::string(name) + "/" + file);
      }
      auto disc = fixtures::BuildDisc({{"idx" + std::to_string(f) + ".arc", {dir}}});
      DirectoryIndexLoadFile(&index, ("game:\\idx" + std::to_string(f) + ".arc").c_str(),
                             disc.files[0].second.data());
    }
  }
  ~TenThousandIndex() { DirectoryIndexDestroy(&index); }
};

void BM_DirectoryLookup(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the index is built once, outside the timing loop.
  static TenThousandIndex idx;
  uint32_t x = 7;
  size_t found = 0;
  FileLocation loc;
  for (auto _ : state) {
    x = x * 1664525u + 1013904223u;
    // Each path drawn is one that was loaded, so a lookup that misses leaves `found` short of the
    // iteration count checked after the loop.
    const std::string& p = idx.paths[(x >> 8) % idx.paths.size()];
    found += size_t(DirectoryIndexFind(&idx.index, p.c_str(), &loc));
  }
  if (found != size_t(state.iterations())) state.SkipWithError("a lookup failed");
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DirectoryLookup);

}  // namespace

BENCHMARK_MAIN();
