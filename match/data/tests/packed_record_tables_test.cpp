// The packed record tables: the walks against a linear scan over 14 block
// and 14 bare tables written by the fixture writer, the first slot wins, the
// view of a block walk, the limit test, cut ids, damaged tables; the header
// copies of the first attachment and the slot setters.
#include "match/data/packed_record_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "tools/fixtures/motion_record_writer.h"

namespace {

using fixtures::PackedEntrySpec;

// Builds the same layout as PackedKey without calling it, so the expected keys do not depend on
// the function the walks use.
uint32_t KeyOf(const PackedEntrySpec& e) {
  return (uint32_t(e.id) << 16) | (uint32_t(e.first) << 8) | e.second;
}

// The walks search by halving, so entries have to go into a table in ascending key order.
std::vector<PackedEntrySpec> Sorted(std::vector<PackedEntrySpec> entries) {
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return KeyOf(a) < KeyOf(b); });
  return entries;
}

class PackedTablesTest : public ::testing::Test {
 protected:
  PackedTablesTest() : tables_(std::make_unique<PackedRecordTables>()) {
    ConstructPackedRecordTables(tables_.get());
  }
  std::unique_ptr<PackedRecordTables> tables_;
  // Holds the bytes for as long as the fixture lives, because the attached slots and the views
  // filled from them point into these buffers.
  std::vector<std::vector<uint8_t>> packs_;
  // The returned reference lasts only until packs_ grows again. The bytes themselves stay where
  // they are, since growth moves the inner vectors along with their buffers.
  const std::vector<uint8_t>& Keep(std::vector<uint8_t> bytes) {
    packs_.push_back(std::move(bytes));
    return packs_.back();
  }
};

TEST_F(PackedTablesTest, WalksAgreeWithALinearScan) {
  // The fixed seed gives the same tables on every run.
  std::mt19937 random(1234);
  std::vector<std::vector<PackedEntrySpec>> block(kPackedTableSlots), bare(kPackedTableSlots);
  packs_.reserve(2 * kPackedTableSlots);
  for (uint32_t s = 0; s < kPackedTableSlots; ++s) {
    std::vector<PackedEntrySpec> entries;
    std::vector<uint32_t> keys;
    while (entries.size() < 60) {
      PackedEntrySpec e;
      e.id = uint16_t(random() % 400);
      e.first = uint8_t(random() % 3);
      e.second = uint8_t(random() % 2);
      // Keys are distinct within a slot only. Slots draw from the same 2,400 possible keys, so one
      // key can turn up in several slots, and then the lowest slot has to win.
      if (std::find(keys.begin(), keys.end(), KeyOf(e)) != keys.end()) continue;
      keys.push_back(KeyOf(e));
      // The limit carries the slot number, so the entry a walk returns tells which slot answered.
      e.limit = uint16_t(s);
      e.payload = {uint8_t(s), uint8_t(entries.size())};
      entries.push_back(e);
    }
    block[s] = Sorted(entries);
    // Bare tables reuse the same keys with limits from 100 up, so an answer taken from the wrong
    // kind of table shows in the limit.
    for (auto& e : entries) e.limit = uint16_t(100 + s);
    bare[s] = Sorted(entries);
    AttachBlockTable(tables_.get(), ByteView(Keep(fixtures::WritePackedBlockTable(block[s], {{7, 0}}, 1))),
                     s);
    AttachBareTable(tables_.get(), ByteView(Keep(fixtures::WritePackedBareTable(bare[s]))), s);
  }
  // The reference answer: the lowest slot that holds the key, or -1, found without relying on the
  // order of the entries.
  auto scan = [](const std::vector<std::vector<PackedEntrySpec>>& tables, uint32_t key) -> int32_t {
    for (uint32_t s = 0; s < tables.size(); ++s)
      for (const auto& e : tables[s])
        if (KeyOf(e) == key) return int32_t(s);
    return -1;
  };
  // Ids run to 409 and first selectors to 3, while the tables hold ids below 400 and selectors
  // below 3, so keys that are certainly absent are asked as well. The second selector follows the
  // id's lowest bit.
  for (uint32_t id = 0; id < 410; ++id) {
    for (uint32_t first = 0; first < 4; ++first) {
      const uint32_t key = (id << 16) | (first << 8) | (id & 1);
      const int32_t expected = scan(block, key);
      PackedRecordView view;
      const uintptr_t found = PackedRecordWalk(tables_.get(), id, first, id & 1, &view);
      // An ASSERT rather than an EXPECT, because the checks below read through view.entry, which
      // stays null when nothing is found.
      ASSERT_EQ(found != 0, expected >= 0) << id << " " << first;
      EXPECT_EQ(TestPackedRecord(tables_.get(), id, first, id & 1), expected >= 0 ? 1 : 0);
      if (expected >= 0) {
        EXPECT_EQ(LoadBE32(view.entry), key);
        EXPECT_EQ(LoadBE16(view.entry + 8), uint16_t(expected));  // the slot that holds it first
        EXPECT_EQ(view.headerWordCount, 1u);
        EXPECT_EQ(view.headerFirstHalf, 7u);
        // The first payload byte is the slot number too, which checks that the payload offset is
        // counted from the end of the entries.
        EXPECT_EQ(view.payload[0], uint8_t(expected));
        EXPECT_EQ(view.entryCount, 60u);
      }
      const int32_t expectedBare = scan(bare, key);
      PackedRecordView bareView;
      ASSERT_EQ(BareRecordWalk(tables_.get(), id, first, id & 1, &bareView) != 0, expectedBare >= 0);
      if (expectedBare >= 0) {
        EXPECT_EQ(LoadBE16(bareView.entry + 8), uint16_t(100 + expectedBare));
        EXPECT_EQ(bareView.headerWords, nullptr);
        EXPECT_EQ(bareView.entryData, nullptr);
      }
    }
  }
}

TEST_F(PackedTablesTest, TheLimitIsSignedAgainstUnsignedAndIdsAreCut) {
  PackedEntrySpec zero{5, 1, 2, 0, 0, {}};
  PackedEntrySpec five{6, 0, 0, 5, 0, {}};
  AttachBlockTable(tables_.get(), ByteView(Keep(fixtures::WritePackedBlockTable({zero, five}, {{0, 0}}, 0))),
                   3);
  // Compared as unsigned, -1 would be a huge value and the answer would be 0.
  EXPECT_EQ(IsBelowRecordLimit(tables_.get(), 5, 1, 2, -1), 1);
  EXPECT_EQ(IsBelowRecordLimit(tables_.get(), 6, 0, 0, 5), 0);
  EXPECT_EQ(IsBelowRecordLimit(tables_.get(), 6, 0, 0, 4), 1);
  EXPECT_EQ(IsBelowRecordLimit(tables_.get(), 7, 0, 0, -100), 0);  // not found
  EXPECT_EQ(TestPackedRecord(tables_.get(), 5 + 65536, 1, 2), 1);  // the id is cut to 16 bits
  EXPECT_EQ(TestPackedRecord(tables_.get(), 5, 1, 3), 0);          // another selector
  // A walk without a view still reports the hit.
  EXPECT_NE(PackedRecordWalk(tables_.get(), 5, 1, 2, nullptr), 0u);
  // Cleared by the release's setter.
  SetBlockTable(tables_.get(), ByteView(), 3);
  EXPECT_EQ(TestPackedRecord(tables_.get(), 5, 1, 2), 0);
}

TEST_F(PackedTablesTest, DamagedTablesHoldOnlyTheirWholeEntries) {
  std::vector<PackedEntrySpec> entries;
  for (uint16_t id = 1; id <= 4; ++id) entries.push_back({id, 0, 0, 0, 0, {}});
  std::vector<uint8_t> whole = fixtures::WritePackedBlockTable(entries, {{0, 0}}, 0);
  // Cut inside the third entry: two whole entries remain.
  const size_t entriesAt = kPackedSharedHeaderBytes + 4 + 4 + 4;
  // 74 bytes remain behind the count word: two entries of 32 bytes and 10 bytes of the third. Key
  // 3 therefore has to be missing although its entry has begun.
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(entriesAt + 2 * 32 + 10));
  AttachBlockTable(tables_.get(), ByteView(Keep(cut)), 0);
  EXPECT_EQ(TestPackedRecord(tables_.get(), 1, 0, 0), 1);
  EXPECT_EQ(TestPackedRecord(tables_.get(), 2, 0, 0), 1);
  EXPECT_EQ(TestPackedRecord(tables_.get(), 3, 0, 0), 0);
  // An entry table offset past the bytes, a block shorter than its header
  // and a header index past the header words.
  std::vector<uint8_t> far = whole;
  // This is the high byte of the big-endian entry table offset, which becomes at least 65,280 and
  // lies far beyond the block.
  far[kPackedSharedHeaderBytes] = 0xFF;
  AttachBlockTable(tables_.get(), ByteView(Keep(far)), 1);
  AttachBlockTable(tables_.get(), ByteView(Keep(std::vector<uint8_t>(100, 0))), 2);
  // Header index 200 against a block with a single header word.
  PackedEntrySpec stray{9, 0, 0, 0, 200, {}};
  AttachBlockTable(tables_.get(), ByteView(Keep(fixtures::WritePackedBlockTable({stray}, {{3, 1}}, 0))), 4);
  PackedRecordView view;
  // The walk has to pass the cut table in slot 0, the bad offset in slot 1 and the empty slots 2
  // and 3 before it finds the key in slot 4.
  ASSERT_NE(PackedRecordWalk(tables_.get(), 9, 0, 0, &view), 0u);
  EXPECT_EQ(view.entryData, nullptr);
  // The block's only header word starts with 3, so 0 shows that no other word was read in place of
  // the missing one.
  EXPECT_EQ(view.headerFirstHalf, 0u);
}

TEST_F(PackedTablesTest, TheHeadersComeFromTheFirstAttachmentOnly) {
  std::vector<uint8_t> a = fixtures::WritePackedBlockTable({}, {}, 0);
  std::vector<uint8_t> b = a;
  // The two blocks differ only in their first header byte, so sharedHeader[0] tells which one was
  // copied.
  a[0] = 1;
  b[0] = 2;
  CopySharedHeaderOnce(tables_.get(), ByteView(std::vector<uint8_t>(10, 9)));  // too short: nothing
  // The flag has to stay 0 here, or the attachment of a below could no longer lend its header.
  EXPECT_EQ(tables_->sharedHeaderCopied, 0u);
  AttachBlockTable(tables_.get(), ByteView(Keep(a)), 0);
  AttachBlockTable(tables_.get(), ByteView(Keep(b)), 1);
  // Both ways to the copy share one flag, so this call changes nothing after the attachment of a.
  CopySharedHeaderOnce(tables_.get(), ByteView(Keep(b)));
  EXPECT_EQ(tables_->sharedHeader[0], 1u);
  EXPECT_EQ(tables_->sharedHeaderCopied, 1u);
  PackedRecordTables fresh;
  ConstructPackedRecordTables(&fresh);
  CopySharedHeaderOnce(&fresh, ByteView(Keep(b)));
  EXPECT_EQ(fresh.sharedHeader[0], 2u);
  // Copying the header alone fills no slot.
  EXPECT_EQ(fresh.blockTables[0].size(), 0u);
}

}  // namespace
