// The rule data's record table set: one entry per pack entry of the project's
// writer, big-endian keys and counts, 112-byte records kept unchanged,
// entries whose bytes run short, and the release each load starts with.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/slots/game_data_members.h"
#include "tools/fixtures/pack_writer.h"

namespace {

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  // The shift is signed so that the loop can end: after the last byte it becomes -8, which an
  // unsigned type could not hold.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// An entry of the key and `count` records, record r filled with seed + r.
std::vector<uint8_t> TableEntry(uint32_t key, uint32_t count, uint8_t seed) {
  std::vector<uint8_t> e;
  PutBE32(e, key);
  PutBE32(e, count);
  // The records follow an 8-byte header, so a table of two is 8 + 2 * 112 = 232 bytes.
  for (uint32_t r = 0; r < count; ++r) e.insert(e.end(), kRecordTableRecordBytes, uint8_t(seed + r));
  return e;
}

class RecordTableSetTest : public ::testing::Test {
 protected:
  RecordTableSetTest() : heaps_(1u << 20, 2, 256) {
    SetThreadHeap(1);
    // Must come before the first load, since a load starts by releasing what the set holds.
    ClearWordPair(&set_);
    heap0Before_ = engine_test::HeapFreeBytes(0);
  }
  ~RecordTableSetTest() override {
    ReleaseRecordTableSet(&set_);
    EXPECT_EQ(engine_test::HeapFreeBytes(0), heap0Before_);
  }
  void Load(const std::vector<uint8_t>& blob) {
    LoadRecordTableSet(&set_, blob.data(), uint32_t(blob.size()));
    EXPECT_EQ(GetThreadHeap(), 1u);
  }
  static std::vector<uint8_t> Pack(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<fixtures::PackEntrySpec> packEntries;
    // The pack's keys are just positions. The key the tests check is the table's own, in the first
    // four bytes of its entry.
    for (size_t i = 0; i < entries.size(); ++i)
      packEntries.push_back({uint16_t(i), fixtures::PackEntryKind::Plain, entries[i]});
    return fixtures::WritePack(packEntries);
  }

  engine_test::ArenaHeaps heaps_;
  uint32_t heap0Before_ = 0;
  RecordTableSet set_{};
};

TEST_F(RecordTableSetTest, EachPackEntryIsATableOfItsRecords) {
  Load(Pack({TableEntry(0x01020304, 2, 0x50), TableEntry(7, 0, 0), TableEntry(0xA0000001, 1, 0x60)}));
  ASSERT_EQ(set_.count, 3u);
  ASSERT_NE(set_.entries, nullptr);
  EXPECT_EQ(set_.entries[0].key, 0x01020304u);
  EXPECT_EQ(set_.entries[0].recordCount, 2u);
  ASSERT_NE(set_.entries[0].records, nullptr);
  EXPECT_EQ(set_.entries[0].records[0], 0x50);
  // Offset 223 is the last byte of the second record, which was filled with 0x50 + 1.
  EXPECT_EQ(set_.entries[0].records[2 * kRecordTableRecordBytes - 1], 0x51);
  EXPECT_EQ(set_.entries[1].key, 7u);
  EXPECT_EQ(set_.entries[1].records, nullptr);  // no records, nothing copied
  EXPECT_EQ(set_.entries[2].key, 0xA0000001u);
  EXPECT_EQ(set_.entries[2].records[kRecordTableRecordBytes - 1], 0x60);
}

TEST_F(RecordTableSetTest, ABlobWithoutTheMagicIsOneEntry) {
  Load(TableEntry(0x11223344, 1, 9));
  ASSERT_EQ(set_.count, 1u);
  EXPECT_EQ(set_.entries[0].key, 0x11223344u);
  EXPECT_EQ(set_.entries[0].records[0], 9);
}

TEST_F(RecordTableSetTest, RecordsPastAnEntrysBytesReadZero) {
  std::vector<uint8_t> shortEntry = TableEntry(1, 1, 0x33);
  // Byte 7 is the lowest byte of the big-endian count, so the 1 becomes 3 while the data still
  // holds 112 of the 336 bytes claimed.
  shortEntry[7] = 3;                              // claims three records
  std::vector<uint8_t> cut = {0, 0, 0, 5, 0, 0};  // the count cut short
  Load(Pack({shortEntry, cut}));
  const RecordTableEntry& e = set_.entries[0];
  ASSERT_EQ(e.recordCount, 3u);
  EXPECT_EQ(e.records[kRecordTableRecordBytes - 1], 0x33);
  for (uint32_t i = kRecordTableRecordBytes; i < 3 * kRecordTableRecordBytes; ++i)
    ASSERT_EQ(e.records[i], 0) << i;
  // The key is complete in the six bytes and is kept; the partial count reads 0.
  EXPECT_EQ(set_.entries[1].key, 5u);
  EXPECT_EQ(set_.entries[1].recordCount, 0u);
}

TEST_F(RecordTableSetTest, CountsTheHeapCannotHoldLeaveTheEntryEmpty) {
  std::vector<uint8_t> huge;
  PutBE32(huge, 2);
  // 0x2000000 * 112 is 0xE0000000, which still fits 32 bits, so here it is the allocation that
  // cannot succeed.
  PutBE32(huge, 0x2000000);  // far more than the heap holds
  std::vector<uint8_t> overflow;
  PutBE32(overflow, 3);
  // Here the size no longer fits: 0xFFFFFFFF * 112 would wrap to 0xFFFFFF90 in 32 bits.
  PutBE32(overflow, 0xFFFFFFFF);
  Load(Pack({huge, overflow, TableEntry(4, 1, 1)}));
  ASSERT_EQ(set_.count, 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(set_.entries[i].records, nullptr);
    // The count is zeroed along with the pointer, so a walk over recordCount does not touch null
    // records. The third entry still loads, since one failure does not end the load.
    EXPECT_EQ(set_.entries[i].recordCount, 0u);
  }
  EXPECT_NE(set_.entries[2].records, nullptr);
}

TEST_F(RecordTableSetTest, ALoadReleasesTheSetBeforeIt) {
  const std::vector<uint8_t> pack = Pack({TableEntry(1, 2, 0), TableEntry(2, 1, 0)});
  Load(pack);
  const uint32_t afterOne = engine_test::HeapFreeBytes(0);
  Load(pack);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), afterOne);
  std::vector<uint8_t> damaged(pack.begin(), pack.begin() + 9);  // directory past the end
  Load(damaged);
  EXPECT_EQ(set_.count, 0u);
  EXPECT_EQ(set_.entries, nullptr);
  Load(pack);
  ReleaseRecordTableSet(&set_);
  EXPECT_EQ(set_.entries, nullptr);
  // After a release the count still says 2 while entries is null, so check the pointer before
  // using the count. The fixture's destructor releases once more, so a second release must change
  // nothing.
  EXPECT_EQ(set_.count, 2u);  // the release keeps the count
  EXPECT_EQ(engine_test::HeapFreeBytes(0), heap0Before_);
}

}  // namespace
