/*
 * Reads and edits item entries, counted entries, meter pairs and result counters in place inside
 * the store block the caller passes. Numbers are stored big-endian, so access goes through the
 * load and store helpers. The two entry getters answer a bad index with a shared scratch entry and
 * a log line, while the meter and counter accessors quietly answer zero or do nothing. The adding
 * functions scan from index 0 and reuse the first free entry, so indices stay stable but need not
 * follow the order of adding.
 */
#include "engine/records/item_inventory.h"

#include <algorithm>

#include "base/blob.h"
#include "engine/core/log.h"

namespace {

// Either mark alone makes the entry free, so an item stored with slot or item id 0xFFFF would
// count as free and be overwritten by a later addition.
bool EntryFree(const uint8_t* e) {
  return LoadBE16(e) == kInventoryFreeMark || LoadBE16(e + 2) == kInventoryFreeMark;
}

// Eight bytes outside the store for the answers that name no entry.
alignas(8) uint8_t gInventoryScratch[8];

// Both entry kinds share these eight bytes. The next bad index resets them, so a pointer to them
// should not be kept, nor anything written there be expected to last.
uint8_t* ResetScratch(uint16_t first, uint16_t second) {
  StoreBE16(gInventoryScratch + 0, first);
  StoreBE16(gInventoryScratch + 2, second);
  StoreBE16(gInventoryScratch + 4, 0);
  StoreBE16(gInventoryScratch + 6, 0);
  return gInventoryScratch;
}

}  // namespace

uint8_t* InventoryScratchEntry() { return gInventoryScratch; }

uint8_t* GetIdEntry(uint8_t* inventory, int32_t i) {
  if (inventory == nullptr || i < 0 || i >= ItemInventoryLayout::kEntryCount) {
    // The original address would lie outside the entries: balance, the
    // counted entries or past the store.
    EngineLog().warn("inventory: item entry {} is outside the 1,000 entries", i);
    return ResetScratch(kInventoryFreeMark, kInventoryFreeMark);
  }
  return inventory + ItemInventoryLayout::kEntries + size_t(i) * ItemInventoryLayout::kEntrySize;
}

int32_t AddIdEntry(uint8_t* inventory, uint16_t slot, uint16_t itemId, uint16_t value, uint16_t extra) {
  if (inventory == nullptr) return -1;
  for (int32_t i = 0; i < ItemInventoryLayout::kEntryCount; ++i) {
    uint8_t* e = GetIdEntry(inventory, i);
    if (!EntryFree(e)) continue;
    StoreBE16(e, slot);
    StoreBE16(e + 2, itemId);
    StoreBE16(e + 4, value);
    StoreBE16(e + 6, extra);
    return i;
  }
  return -1;
}

int32_t CountFilledEntryPairs(const uint8_t* inventory) {
  if (inventory == nullptr) return 0;
  int32_t filled = 0;
  for (int32_t i = 0; i < ItemInventoryLayout::kEntryCount; ++i)
    if (!EntryFree(inventory + ItemInventoryLayout::kEntries + size_t(i) * ItemInventoryLayout::kEntrySize))
      ++filled;
  return filled;
}

uint8_t* GetWordEntry(uint8_t* inventory, int32_t k) {
  if (inventory == nullptr || k < 0 || k >= ItemInventoryLayout::kCountedCount) {
    EngineLog().warn("inventory: counted entry {} is outside the five entries", k);
    return ResetScratch(kInventoryFreeMark, 0);
  }
  return inventory + ItemInventoryLayout::kCounted + size_t(k) * ItemInventoryLayout::kCountedSize;
}

// Two passes are needed: the key must be sought in all the entries before a free one is taken, or
// a free entry ahead of the match would give the same key two entries.
int32_t AddWordEntryAmount(uint8_t* inventory, const CountedItemEntry& source) {
  if (inventory == nullptr) return -1;
  for (int32_t k = 0; k < ItemInventoryLayout::kCountedCount; ++k) {
    uint8_t* e = GetWordEntry(inventory, k);
    const uint16_t key = LoadBE16(e);
    // The free mark is tested first so that a source key of 0xFFFF cannot match an empty entry.
    if (key == kInventoryFreeMark || key != source.key) continue;
    // The sum is formed in 32 bits so it cannot wrap before the cap: 9,990 + 20 gives 10,010 and
    // is stored as 9,999.
    const uint32_t sum = uint32_t(LoadBE16(e + 2)) + source.count;
    StoreBE16(e + 2, uint16_t(std::min<uint32_t>(sum, kCountedItemMax)));
    return k;
  }
  for (int32_t k = 0; k < ItemInventoryLayout::kCountedCount; ++k) {
    uint8_t* e = GetWordEntry(inventory, k);
    if (LoadBE16(e) != kInventoryFreeMark) continue;
    StoreBE16(e, source.key);
    StoreBE16(e + 2, source.count);
    return k;
  }
  return -1;
}

MeterPair GetMeterPair(const uint8_t* inventory, int32_t k) {
  using L = RecordStoreInitLayout;
  if (inventory == nullptr || k < 0 || k >= L::kLevelRowCount) return MeterPair{0, 0};
  const uint8_t* row = inventory + L::kLevelRows + size_t(k) * L::kLevelRowSize;
  // The words pass through unsigned form unchanged, so negative values survive storing and
  // reading.
  return MeterPair{int32_t(LoadBE32(row)), int32_t(LoadBE32(row + 4))};
}

void SetMeterPair(uint8_t* inventory, int32_t k, const MeterPair& pair) {
  using L = RecordStoreInitLayout;
  if (inventory == nullptr || k < 0 || k >= L::kLevelRowCount) return;
  uint8_t* row = inventory + L::kLevelRows + size_t(k) * L::kLevelRowSize;
  StoreBE32(row, uint32_t(pair.meter));
  StoreBE32(row + 4, uint32_t(pair.level));
}

int32_t GetResultCounter(const uint8_t* inventory, int32_t which) {
  using L = ItemInventoryLayout;
  if (inventory == nullptr || which < 0 || which >= L::kResultCounterCount) return 0;
  // Counters lie four bytes apart from byte 72, so counter 2 is at byte 80.
  return int32_t(LoadBE32(inventory + L::kResultCounters + 4 * size_t(which)));
}

void SetResultCounter(uint8_t* inventory, int32_t which, int32_t value) {
  using L = ItemInventoryLayout;
  if (inventory == nullptr || which < 0 || which >= L::kResultCounterCount) return;
  StoreBE32(inventory + L::kResultCounters + 4 * size_t(which), uint32_t(value));
}
