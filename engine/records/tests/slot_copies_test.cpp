/*
 * Checks the byte-level helpers that reset a slot table and copy slot records and slot blocks,
 * working on plain vectors with no record store created. Marker bytes put in a destination
 * beforehand show which bytes a helper wrote. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/state_records.h"

namespace {

constexpr size_t kTableBytes = PlayerRecordLayout::kSlotEntryCount * PlayerRecordLayout::kSlotEntrySize;

TEST(SlotCopiesTest, ResetSlotTableEmptiesElevenEntriesOnly) {
  // The four bytes past the table are a guard: a reset that ran on into a twelfth entry would
  // change them.
  std::vector<uint8_t> table(kTableBytes + 4, 0x5A);
  ResetSlotTable(table.data());
  for (size_t i = 0; i < PlayerRecordLayout::kSlotEntryCount; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* e = table.data() + i * PlayerRecordLayout::kSlotEntrySize;
    // An empty entry is not all zero: its first halfword is a row index, and row 0 is a real row.
    EXPECT_EQ(LoadBE16(e + 0), 0xFFFF);
    EXPECT_EQ(LoadBE16(e + 2), 0xFFFF);
    EXPECT_EQ(LoadBE16(e + 4), 0xFFFF);
    EXPECT_EQ(LoadBE16(e + 6), 0);
    EXPECT_EQ(LoadBE16(e + 8), 0);
  }
  for (size_t i = kTableBytes; i < table.size(); ++i) EXPECT_EQ(table[i], 0x5A);
}

TEST(SlotCopiesTest, TenRecordCopyIsByteExactAndStopsAtTheTenth) {
  const size_t run = StateItemTableLayout::kItemCount * ItemRecordLayout::kSize;
  std::vector<uint8_t> source(run), destination(run + ItemRecordLayout::kSize, 0xC3);
  // From one 100-byte record to the next the pattern moves by 700, which is 188 modulo 256, so a
  // record copied to a neighbour's place does not match.
  for (size_t i = 0; i < run; ++i) source[i] = uint8_t(i * 7 + 1);
  CopyTenSlotRecords(destination.data(), source.data());
  EXPECT_TRUE(std::equal(source.begin(), source.end(), destination.begin()));
  for (size_t i = run; i < destination.size(); ++i) EXPECT_EQ(destination[i], 0xC3);
}

TEST(SlotCopiesTest, CopyOntoItselfLeavesTheRecord) {
  std::vector<uint8_t> record(ItemRecordLayout::kSize);
  for (size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(i);
  const std::vector<uint8_t> before = record;
  CopySlotRecord(record.data(), record.data());
  EXPECT_EQ(record, before);
}

TEST(SlotCopiesTest, ASlotBlockIsRebuiltFromItsSlotRecordsAndState) {
  std::vector<uint8_t> block(kPlayerSlotBlockBytes, 0xC3), slots(kPlayerSlotBlockState),
      state(kPlayerSlotBlockBytes - kPlayerSlotBlockState);
  for (size_t i = 0; i < slots.size(); ++i) slots[i] = uint8_t(i * 3 + 2);
  // This run falls while the slot bytes rise, so swapped parts would show.
  for (size_t i = 0; i < state.size(); ++i) state[i] = uint8_t(200 - i);
  StateNameBuild(block.data(), slots.data(), state.data());
  EXPECT_TRUE(std::equal(slots.begin(), slots.end(), block.begin()));
  EXPECT_TRUE(std::equal(state.begin(), state.end(), block.begin() + kPlayerSlotBlockState));
  // A missing argument leaves the block.
  std::vector<uint8_t> untouched(kPlayerSlotBlockBytes, 0x11);
  StateNameBuild(untouched.data(), nullptr, state.data());
  // The slot bytes are valid here, so both pointers have to be tested before the first part is
  // written.
  StateNameBuild(untouched.data(), slots.data(), nullptr);
  EXPECT_EQ(untouched, std::vector<uint8_t>(kPlayerSlotBlockBytes, 0x11));
}

}  // namespace
