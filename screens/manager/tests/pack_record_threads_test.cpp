// The menu record table loaded on another thread (the file completion's)
// while the game thread looks records up: every lookup sees one whole table,
// the old or the new.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/pack_record_table.h"
#include "tools/fixtures/menu_record_writer.h"

namespace {

std::vector<uint8_t> TableOf(int32_t value, int32_t count) {
  std::vector<fixtures::MenuFileRecordSpec> records;
  for (int32_t k = 0; k < count; ++k) {
    fixtures::MenuFileRecordSpec r;
    r.key = k;
    r.groupKey = k / 4;
    r.valueA = value;
    records.push_back(r);
  }
  return fixtures::WriteMenuRecordPack(records);
}

TEST(PackRecordThreads, LoadsOnAnotherThreadReplaceWholeTables) {
  engine_test::ArenaHeaps heaps(32u << 20);
  PackRecordSetResource resource;
  const std::vector<uint8_t> first = TableOf(1, 64);
  LoadPackRecordSet(&resource, first.data(), uint32_t(first.size()));
  std::atomic<bool> done{false};
  std::thread loader([&] {
    for (int32_t round = 2; round < 40; ++round) {
      const std::vector<uint8_t> pack = TableOf(round, 64);
      LoadPackRecordSet(&resource, pack.data(), uint32_t(pack.size()));
    }
    done.store(true);
  });
  int32_t lastSeen = 1;
  while (!done.load()) {
    // One frame: the take-over, then the whole table is one load's.
    TakeOverPackRecords(&resource.table);
    const PackRecordTable& t = resource.table;
    ASSERT_EQ(t.count, 64);
    const int32_t value = t.records[0].valueA;
    for (int32_t k = 0; k < t.count; ++k) {
      EXPECT_EQ(t.records[k].key, k);
      EXPECT_EQ(t.records[k].valueA, value);
    }
    EXPECT_GE(value, lastSeen);
    lastSeen = value;
    // The lookups of the frame may take over a newer load, never half of one.
    EXPECT_EQ(FindPackRecordInGroup(&resource.table, 15, 63)->key, 63);
    EXPECT_GE(FindPackRecordByTag(&resource, 0, 63, -1)->valueA, value);
  }
  loader.join();
  EXPECT_EQ(FindPackRecord(&resource.table, 63)->valueA, 39);
}

}  // namespace
