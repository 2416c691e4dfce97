// The record store's item inventory: the owned-item
// entries {slot, item id, value, extra} and the five counted entries {key,
// count} of the store's base block (GetRecordStoreBase), with the look-ups
// and additions the prizes, shops and item lists use. The byte places are
// RecordStoreInitLayout's; the header words in front of the entries are
// named as far as their readers here need them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_store_init.h"

struct ItemInventoryLayout {
  static constexpr size_t kSelectedRecord = 0;  // s32, the player record selected for play
  static constexpr size_t kEntries = RecordStoreInitLayout::kItemEntries;
  static constexpr size_t kEntrySize = RecordStoreInitLayout::kItemEntrySize;
  static constexpr int32_t kEntryCount = RecordStoreInitLayout::kItemEntryCount;
  static constexpr size_t kCounted = RecordStoreInitLayout::kCountedEntries;
  static constexpr size_t kCountedSize = RecordStoreInitLayout::kSmallEntrySize;
  static constexpr int32_t kCountedCount = RecordStoreInitLayout::kCountedEntryCount;
  // The three result counters (s32 each): wins, losses, the third count.
  static constexpr size_t kResultCounters = 72;
  static constexpr int32_t kResultCounterCount = 3;
};

inline constexpr uint16_t kInventoryFreeMark = 0xFFFF;
// The adding path of a counted entry keeps its count at or below this.
inline constexpr uint16_t kCountedItemMax = 9999;

// One counted addition: the entry's key and the amount to add.
struct CountedItemEntry {
  uint16_t key;
  uint16_t count;
};

// The address of entry i. An index outside 0..999 (or a null inventory)
// answers a scratch entry outside the store, reset to the free entry on every
// such call and logged, so an unchecked caller reads a free item and writes
// nowhere that matters.
uint8_t* GetIdEntry(uint8_t* inventory, int32_t i);
// The scratch entry the misses and out-of-range indices answer.
uint8_t* InventoryScratchEntry();
// The first free entry (slot or item id 0xFFFF) takes the four numbers; its index,
// or -1 when all 1,000 are used (nothing stored). A null inventory: -1.
int32_t AddIdEntry(uint8_t* inventory, uint16_t slot, uint16_t itemId, uint16_t value, uint16_t extra);
// The number of used entries; 0 for a null inventory.
int32_t CountFilledEntryPairs(const uint8_t* inventory);
// The address of counted entry k; outside 0..4 the scratch entry, reset to
// a free counted entry (0xFFFF, 0) and logged.
uint8_t* GetWordEntry(uint8_t* inventory, int32_t k);
// Adds the amount to the entry with the key (the sum kept at 9,999 or
// below) and answers its index; else the first free entry takes key and
// amount as they are; -1 when the key is absent and no entry is free, or for
// a null inventory.
int32_t AddWordEntryAmount(uint8_t* inventory, const CountedItemEntry& source);

// Meter pair k (0..4) of the inventory: {meter (shown as a bar), level
// (shown as a number)}, two s32 at 8,516 + 8k. Reads answer 0 and writes do
// nothing for k outside 0..4 or a null inventory.
struct MeterPair {
  int32_t meter;
  int32_t level;
};
MeterPair GetMeterPair(const uint8_t* inventory, int32_t k);
void SetMeterPair(uint8_t* inventory, int32_t k, const MeterPair& pair);

// Result counter `which` of the inventory (0 wins, 1 losses, 2 the third
// count). Reads answer 0 and writes do nothing for `which` outside 0..2 or a
// null inventory.
int32_t GetResultCounter(const uint8_t* inventory, int32_t which);
void SetResultCounter(uint8_t* inventory, int32_t which, int32_t value);
