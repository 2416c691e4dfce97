// The player-record store's start-up initialisers: each constructs one block
// of the store in place, in the order the start-up table runs them. They
// run on a store that has just been created, before anything reads it.
#pragma once

#include <cstddef>
#include <cstdint>

// Offsets of the blocks they construct, relative to the store's item
// inventory (GetRecordStoreBase) and to its statics (GetRecordStoreStatics).
struct RecordStoreInitLayout {
  // Inventory: 1,000 item entries {slot, item id, value, extra} from byte 96,
  // five counted entries {key, count}, one hundred pair entries {first, second}.
  static constexpr size_t kItemEntries = 96;
  static constexpr size_t kItemEntrySize = 8;
  static constexpr int32_t kItemEntryCount = 1000;
  static constexpr size_t kCountedEntries = 8096;
  static constexpr int32_t kCountedEntryCount = 5;
  static constexpr size_t kPairEntries = 8116;
  static constexpr int32_t kPairEntryCount = 100;
  static constexpr size_t kSmallEntrySize = 4;
  // The points balance (s32, kept in 0..999,999,900 by its writers) in the
  // header word in front of the item entries, and the five level rows
  // {points 0..999, level 1..99} after the pair entries.
  static constexpr size_t kBalance = 92;
  static constexpr size_t kLevelRows = 8516;
  static constexpr size_t kLevelRowSize = 8;
  static constexpr int32_t kLevelRowCount = 5;
  // Statics: the remembered pair (two entries {u16 id, word, word} and further
  // words of the game state) and the obtained-item registry's 1,000 pairs.
  static constexpr size_t kRememberedPair = 3348;
  static constexpr size_t kRememberedPairSize = 168;
  static constexpr size_t kRememberedEntrySize = 12;
  static constexpr uint16_t kRememberedIdA = 100;
  static constexpr uint16_t kRememberedIdB = 101;
  static constexpr size_t kObtainedItems = 3532;
  static constexpr int32_t kObtainedItemCount = 1000;
};

// Header member: item entries free (0xFFFF, 0xFFFF, 0, 0), counted entries
// (0xFFFF, 0), pair entries (0xFFFF, 0xFFFF); the other words stay as they are.
void ConstructItemInventory(uint8_t* inventory);
// Record array: each of the seven player records gets its slot table reset,
// then the whole record reset.
void ConstructPlayerRecordArray();
// The store's blocks beside the records: the colour sets at their reset
// state and each of the seven state records at its start values.
void ConstructRecordStoreSideBlocks();
// One slot item of the element block: the free item (0xFFFF, 0xFFFF, 0, 0).
void RecordElementInit(void* element);
// The element block's array initialiser: every element, first to last.
void ConstructRecordElementBlock();
// One element of the obtained-item registry: the free pair (0xFFFF, 0xFFFF).
void ObtainedItemElementInit(void* element);
// The statics' exit-time function: the statics need no tear-down.
void RecordStoreStaticsExit();

// The store's initialisers in start-up order: the inventory, then the record
// array with the colour sets and state records; the element block; the
// statics' record selection (ClearRecordSelection), their default options (FillDefaultRecord,
// and its compact form), then their 1,000 elements first to last, then the exit function (registered once per
// process). Nothing while the store does not exist.
void RunRecordStoreInitialisers();
