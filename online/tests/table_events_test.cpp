// The per-user online table's event queue (the lobby's ring) and records, and the
// online list's slot blocks, as the front end reads and writes them.
#include <gtest/gtest.h>

#include <cstring>

#include "online/per_user_online_table.h"
#include "online/selection_state.h"

namespace {

// Drives the table's event ring through append, peek and pop, then the per-user record accessors
// and the pair list blocks. AppendRingMessage stores a text and a code, the peeks read the entry
// at the head without removing it, and PopTableEvent clears that entry and moves the head on. The
// accessors and StoreUserBlock answer a bad index or a null object with null or 0.
TEST(TableEventsTest, TheQueueHandsOutItsEventsOldestFirst) {
  OnlineLobby table;
  EXPECT_EQ(PeekTableEventKind(&table), kTableEventEmpty);
  EXPECT_EQ(PeekTableEventData(&table), nullptr);
  table.AppendRingMessage("abc", 5);
  table.AppendRingMessage("z", 0);
  EXPECT_EQ(PeekTableEventKind(&table), 5);
  EXPECT_EQ(PeekTableEventData(&table)[2], 'c');
  PopTableEvent(&table);
  // The popped entry is emptied.
  EXPECT_EQ(table.ring.entries[0].code, uint32_t(kTableEventEmpty));
  EXPECT_EQ(table.ring.entries[0].text[2], 0);
  EXPECT_EQ(PeekTableEventKind(&table), 0);
  EXPECT_EQ(PeekTableEventData(&table)[0], 'z');
  PopTableEvent(&table);
  EXPECT_EQ(table.ring.count, 0u);
  // A pop of an empty queue still moves the head, the count stays 0.
  PopTableEvent(&table);
  EXPECT_EQ(table.ring.count, 0u);
  // Two events but three pops: the head goes 0, 1, 2, 3.
  EXPECT_EQ(table.ring.head, 3u);
}

TEST(TableEventsTest, TheQueueHoldsSixtyFourAndWrapsAround) {
  OnlineLobby table;
  // With the head on the last entry, the first append (code 100) lands there and the next (101)
  // wraps to entry 0, where the head stands after one pop.
  table.ring.head = kTableEventCapacity - 1;
  for (int32_t i = 0; i < kTableEventCapacity; ++i) table.AppendRingMessage("", uint32_t(100 + i));
  // The sixty-fifth is dropped.
  table.AppendRingMessage("", 7);
  EXPECT_EQ(table.ring.count, uint32_t(kTableEventCapacity));
  EXPECT_EQ(PeekTableEventKind(&table), 100);
  PopTableEvent(&table);
  EXPECT_EQ(table.ring.head, 0u);
  EXPECT_EQ(PeekTableEventKind(&table), 101);
  EXPECT_EQ(PeekTableEventKind(nullptr), kTableEventEmpty);
  EXPECT_EQ(PeekTableEventData(nullptr), nullptr);
  // This only has to return; a null table leaves nothing to check afterwards.
  PopTableEvent(nullptr);
}

TEST(TableEventsTest, AUsersPlayerRecordAndSlotBlock) {
  OnlineLobby table;
  table.records[1].PlayerImage()[0] = 0x21;
  table.records[1].ExtraBlock()[1099] = 0x42;
  ASSERT_NE(GetTablePlayerRecord(&table, 1), nullptr);
  EXPECT_EQ(GetTablePlayerRecord(&table, 1)[0], 0x21);
  EXPECT_EQ(GetTablePlayerSlotBlock(&table, 1)[1099], 0x42);
  // The nearest indices outside the range, one on either side.
  for (const int32_t user : {-1, kUserSlotRecordCount}) {
    EXPECT_EQ(GetTablePlayerRecord(&table, user), nullptr);
    EXPECT_EQ(GetTablePlayerSlotBlock(&table, user), nullptr);
  }
  EXPECT_EQ(GetTablePlayerRecord(nullptr, 0), nullptr);
}

TEST(PairListBlockTest, AnEntrysBlockIsReplacedOnlyWhenItHasOne) {
  PairListEntry entries[2] = {{0, 0}, {1, 0}};
  uint8_t block[kPairListBlockBytes];
  std::memset(block, 0, sizeof(block));
  SelectionStateObject object;
  object.list = {2, entries};
  object.entryBlocks[1] = block;
  uint8_t source[kPairListBlockBytes];
  std::memset(source, 0x5C, sizeof(source));
  EXPECT_EQ(StoreUserBlock(&object, 1, source), 1);
  // The last byte shows that the copy reaches the end of the block.
  EXPECT_EQ(block[kPairListBlockBytes - 1], 0x5C);
  // No block, past the count, no object, no source.
  EXPECT_EQ(StoreUserBlock(&object, 0, source), 0);
  EXPECT_EQ(StoreUserBlock(&object, 2, source), 0);
  EXPECT_EQ(StoreUserBlock(nullptr, 1, source), 0);
  EXPECT_EQ(StoreUserBlock(&object, 1, nullptr), 0);
  object.list.count = 40;
  object.entryBlocks[1] = nullptr;
  // An index equal to kPairListBlockRoom gives null even though the list count now says 40.
  EXPECT_EQ(GetPairListBlock(&object, kPairListBlockRoom), nullptr);
}

}  // namespace
