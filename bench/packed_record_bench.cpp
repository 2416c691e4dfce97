// Packed record tables: a keyed lookup over 14 block tables of 2,000
// entries each, written by the fixture writer (target: under 150 ns a
// lookup). The keys asked spread over all tables, with one miss in ten.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "match/data/packed_record_tables.h"
#include "tools/fixtures/motion_record_writer.h"

namespace {

constexpr uint32_t kEntriesPerTable = 2000;

struct WalkFixture {
  WalkFixture() : tables(std::make_unique<PackedRecordTables>()) {
    ConstructPackedRecordTables(tables.get());
    packs.reserve(kPackedTableSlots);
    for (uint32_t s = 0; s < kPackedTableSlots; ++s) {
      std::vector<fixtures::PackedEntrySpec> entries;
      for (uint32_t k = 0; k < kEntriesPerTable; ++k) {
        fixtures::PackedEntrySpec e;
        // Neighbouring entries share an id and differ in `first`: in table 3, k = 4 and k = 5 both
        // get id 3002, with `first` 0 and 1. Each table thus covers 1,000 ids of its own, and 14
        // tables end at 13,999, within 16 bits.
        e.id = uint16_t(s * (kEntriesPerTable / 2) + k / 2);
        e.first = uint8_t(k % 2);
        e.payload = {uint8_t(s), uint8_t(k)};
        entries.push_back(e);
      }
      packs.push_back(fixtures::WritePackedBlockTable(entries, {{0, 0}}, 0));
      AttachBlockTable(tables.get(), ByteView(packs.back()), s);
    }
    std::mt19937 random(77);
    // One past the highest id stored, so a miss, drawn from the 1,000 ids starting here, matches
    // no table.
    const uint32_t ids = kPackedTableSlots * (kEntriesPerTable / 2);
    for (int i = 0; i < 4096; ++i) {
      const bool miss = random() % 10 == 0;
      queries.push_back({uint32_t(miss ? ids + random() % 1000 : random() % ids), uint32_t(random() % 2)});
    }
  }
  std::unique_ptr<PackedRecordTables> tables;
  std::vector<std::vector<uint8_t>> packs;
  struct Query {
    uint32_t id, first;
  };
  std::vector<Query> queries;
};

void BM_PackedRecordWalk(benchmark::State& state) {
  WalkFixture f;
  size_t i = 0;
  uintptr_t sink = 0;
  for (auto _ : state) {
    // The mask wraps the index over the 4,096 queries built above; it works only while that count
    // is a power of two and the mask one less.
    const WalkFixture::Query& q = f.queries[i++ & 4095];
    sink += PackedRecordWalk(f.tables.get(), q.id, q.first, 0, nullptr);
  }
  // Using the sum keeps the compiler from dropping the lookups.
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PackedRecordWalk);

}  // namespace

BENCHMARK_MAIN();
