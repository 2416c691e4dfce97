/*
 * Scans two fixed arrays of big-endian entries inside the caller's block without writing to it;
 * FindWordEntry's result, null included, can go straight to WordEntryValue.
 */
#include "engine/records/record_entry_queries.h"

#include "base/blob.h"
#include "engine/records/record_store_init.h"

using L = RecordStoreInitLayout;

uint8_t* FindWordEntry(uint8_t* base, uint16_t key) {
  if (base == nullptr) return nullptr;
  uint8_t* entries = base + L::kCountedEntries;
  for (int32_t k = 0; k < L::kCountedEntryCount; ++k) {
    uint8_t* e = entries + size_t(k) * L::kSmallEntrySize;
    if (LoadBE16(e) == key) return e;
  }
  // Only comparing the returned entry's key tells a miss from a match on the last entry.
  return entries + size_t(L::kCountedEntryCount - 1) * L::kSmallEntrySize;
}

uint16_t WordEntryValue(const uint8_t* entry) { return entry != nullptr ? LoadBE16(entry + 2) : 0; }

uint32_t CountFilledEntryPairs(const uint8_t* base) {
  if (base == nullptr) return 0;
  uint32_t n = 0;
  for (int32_t i = 0; i < L::kItemEntryCount; ++i) {
    const uint8_t* e = base + L::kItemEntries + size_t(i) * L::kItemEntrySize;
    // One word other than 0xFFFF is enough: {0xFFFF, 5} counts.
    if (LoadBE16(e) != 0xFFFF || LoadBE16(e + 2) != 0xFFFF) ++n;
  }
  return n;
}
