// Set B's item registry resources on packs of the project's writer: the
// records read from the little-endian file, the first of equal keys, the
// look-ups' answers without a record, files that claim more than they hold
// or more than the table takes, and the graphics set's keys; the system
// task poller over the scripted system task, and a poller deleted while its
// operation runs.
#include "screens/set_b/catalogue/item_resources.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/resources/graphics_resource.h"
#include "screens/services/system_task_manager.h"
#include "screens/set_b/catalogue/system_task_poller.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "tools/fixtures/item_registry_writer.h"

namespace {

namespace sbd = set_b_data;

fixtures::ItemRecordSpec Record(uint32_t key, uint16_t base, uint16_t last) {
  fixtures::ItemRecordSpec r;
  r.key = key;
  r.head = uint16_t(base + 100);
  for (size_t k = 0; k < 12; ++k) r.values[k] = uint16_t(base + k);
  r.last = last;
  return r;
}

class ItemResourcesTest : public set_b_test::SetBWorld {
 protected:
  void TearDown() override {
    gSystemTaskScript = SystemTaskScript{};
    while (CallSystemTaskManager(nullptr) == 0) {
    }
    SetBWorld::TearDown();
  }
};

TEST_F(ItemResourcesTest, RecordsAreReadLittleEndianAndTheFirstOfAKeyAnswers) {
  const std::vector<uint8_t> pack = fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile(
      {Record(0x01020304, 10, 9999), Record(77, 500, 42), Record(77, 900, 43)}, 0x1122, 0x3344));
  ItemRecordTable table;
  ItemRecordTableLoad(&table, pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(table.recordCount, 3u);
  EXPECT_EQ(table.headerA, 0x1122);
  EXPECT_EQ(table.headerB, 0x3344);
  EXPECT_EQ(ItemRecordTableContains(&table, 0x01020304), 1);
  EXPECT_EQ(ItemRecordValue(&table, 0x01020304, 0), 10);
  EXPECT_EQ(ItemRecordValue(&table, 0x01020304, 11), 21);
  EXPECT_EQ(ItemRecordHasLastValue(&table, 0x01020304), 0);
  EXPECT_EQ(ItemRecordValue(&table, 77, 3), 503);  // the first record of key 77
  EXPECT_EQ(ItemRecordLastValue(&table, 77), 42);
  EXPECT_EQ(ItemRecordHasLastValue(&table, 77), 1);
  // Without a record.
  EXPECT_EQ(ItemRecordTableContains(&table, 5), 0);
  EXPECT_EQ(ItemRecordValue(&table, 5, 0), kItemRecordNone);
  EXPECT_EQ(ItemRecordValue(&table, 77, 12), kItemRecordNone);
  EXPECT_EQ(ItemRecordLastValue(&table, 5), 0);
  EXPECT_EQ(ItemRecordHasLastValue(&table, 5), 0);
}

TEST_F(ItemResourcesTest, TheLastRecordsBytesAreReadAndNothingAfterThem) {
  // Bytes after the last record (a longer file) are not taken as a record.
  std::vector<uint8_t> file = fixtures::WriteItemRecordFile({Record(1, 1, 1), Record(2, 2, 2)});
  file.insert(file.end(), {0xAA, 0xBB, 0xCC, 0xDD});
  const std::vector<uint8_t> pack = fixtures::WriteItemRecordPack(file, fixtures::PackEntryKind::Zlib);
  ItemRecordTable table;
  ItemRecordTableLoad(&table, pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(table.recordCount, 2u);
  EXPECT_EQ(ItemRecordLastValue(&table, 2), 2);
}

TEST_F(ItemResourcesTest, MalformedFilesLeaveTheTableEmptyOrAsItWas) {
  ItemRecordTable table;
  const std::vector<uint8_t> good =
      fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile({Record(9, 9, 9)}));
  ItemRecordTableLoad(&table, good.data(), uint32_t(good.size()));
  ASSERT_EQ(table.recordCount, 1u);
  // No entry 0: the table is left as it was.
  const std::vector<uint8_t> other = fixtures::WritePack({{5, fixtures::PackEntryKind::Plain, {1, 2, 3}}});
  ItemRecordTableLoad(&table, other.data(), uint32_t(other.size()));
  EXPECT_EQ(table.recordCount, 1u);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  const std::vector<Case> cases = {
      {"claims more than it holds", fixtures::WriteItemRecordFile({Record(1, 1, 1)}, 0, 0, 2)},
      {"claims more than the table takes", fixtures::WriteItemRecordFile({}, 0, 0, sbd::kItemRecordsMax + 1)},
      {"a huge count", fixtures::WriteItemRecordFile({}, 0, 0, 0xFFFFFFFFll)},
      {"shorter than its header", {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemRecordTableLoad(&table, good.data(), uint32_t(good.size()));
    const std::vector<uint8_t> pack = fixtures::WriteItemRecordPack(c.file);
    ItemRecordTableLoad(&table, pack.data(), uint32_t(pack.size()));
    EXPECT_EQ(table.recordCount, 0u);
    EXPECT_EQ(table.records, nullptr);
    EXPECT_EQ(ItemRecordTableContains(&table, 9), 0);
  }
  ItemRecordTableLoad(&table, nullptr, 0);
  ItemRecordTableLoad(nullptr, good.data(), uint32_t(good.size()));
}

TEST_F(ItemResourcesTest, TheGraphicsSetFindsElementsByKeyAndFallsBackToElementZero) {
  ItemGraphicsSet set;
  HandleRef out{};
  // Empty: an empty reference, no element read.
  EXPECT_EQ(ItemGraphicsEntry(&out, &set, 3), nullptr);
  EXPECT_EQ(out.handle, 0u);
  const std::vector<uint8_t> pack = fixtures::WriteItemGraphicsPack({4, 9999, 70});
  ItemGraphicsSetLoad(&set, pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(set.keyCount, 3);
  ASSERT_EQ(set.graphics->refCount, 3);
  // The pack keeps its entries in key order: 4, 70, 9999.
  EXPECT_EQ(set.keys[0], 4u);
  EXPECT_EQ(set.keys[1], 70u);
  EXPECT_EQ(set.keys[2], 9999u);
  ItemGraphicsEntry(&out, &set, 70);
  EXPECT_EQ(out.handle, set.graphics->refs[1].handle);
  ItemGraphicsDefaultEntry(&out, &set);
  EXPECT_EQ(out.handle, set.graphics->refs[2].handle);
  // No element carries the key (a key above 65535 never does): element 0.
  ItemGraphicsEntry(&out, &set, 0x10046);
  EXPECT_EQ(out.handle, set.graphics->refs[0].handle);
  // A second load replaces the keys.
  const std::vector<uint8_t> two = fixtures::WriteItemGraphicsPack({1, 2});
  ItemGraphicsSetLoad(&set, two.data(), uint32_t(two.size()));
  EXPECT_EQ(set.keyCount, 2);
}

TEST_F(ItemResourcesTest, ThePollerFollowsTheSystemTasksEnd) {
  struct Case {
    int32_t result;
    uint32_t fails;
    int32_t state;
  };
  for (const Case c : {Case{0, 0, SystemTaskPoller::kIdle}, Case{1, 0, SystemTaskPoller::kCompleted},
                       Case{2, 0, SystemTaskPoller::kCompleted}, Case{1, 1, SystemTaskPoller::kFailed},
                       Case{0, 1, SystemTaskPoller::kFailed}}) {
    SCOPED_TRACE(testing::Message() << c.result << " " << c.fails);
    gSystemTaskScript = SystemTaskScript{2, c.result, c.fails};
    SystemTaskPoller poller;
    SystemTaskPollerRun(&poller);  // never started: nothing
    EXPECT_EQ(poller.state, SystemTaskPoller::kIdle);
    int32_t subject = 0;
    SystemTaskPollerStart(&poller, &subject, 0);
    EXPECT_EQ(poller.state, SystemTaskPoller::kRunning);
    EXPECT_EQ(RunningSystemTaskSubject(), &subject);
    SystemTaskPollerRun(&poller);
    SystemTaskPollerRun(&poller);
    EXPECT_EQ(poller.state, SystemTaskPoller::kRunning);  // two polls pending
    SystemTaskPollerRun(&poller);
    EXPECT_EQ(poller.state, c.state);
  }
}

TEST_F(ItemResourcesTest, AResultOfThreeOrMoreKeepsPolling) {
  gSystemTaskScript = SystemTaskScript{0, 3, 0};
  SystemTaskPoller poller;
  SystemTaskPollerStart(&poller, nullptr, 1);
  SystemTaskPollerRun(&poller);
  EXPECT_EQ(poller.state, SystemTaskPoller::kRunning);
  poller.result = -1;
  SystemTaskPollerRun(&poller);
  EXPECT_EQ(poller.state, SystemTaskPoller::kRunning);
  poller.result = 2;
  SystemTaskPollerRun(&poller);
  EXPECT_EQ(poller.state, 2);
}

TEST_F(ItemResourcesTest, AStartWhileBusyStillRunsAndAPollerDeletedMidTaskIsNotWritten) {
  gSystemTaskScript = SystemTaskScript{3, 1, 0};
  ScopedThreadHeap heap{LastHeapIndex()};
  SystemTaskPoller* first = NewHeapObject<SystemTaskPoller>();
  ASSERT_NE(first, nullptr);
  SystemTaskPollerStart(first, nullptr, 0);
  SystemTaskPoller second;
  SystemTaskPollerStart(&second, nullptr, 0);  // busy: refused, state 1
  EXPECT_EQ(second.state, 1);
  // The first poller goes while its operation runs: the end writes nothing
  // (under the sanitizers a write into the freed poller fails the test).
  SystemTaskPollerDelete(first, 1);
  for (int32_t f = 0; f < 4; ++f) SystemTaskPollerRun(&second);
  EXPECT_EQ(second.state, 0);  // the running operation ended; its result word was not second's
  EXPECT_EQ(second.result, 0);
}

}  // namespace
