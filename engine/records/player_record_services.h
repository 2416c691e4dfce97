// The record chooser's names of the player records' operations, and the few
// reads and writes of the store it needs beside them: a counted entry's
// value, the current-record word and a record's three counters. The
// operations themselves are the records' own (player_record_operations.h,
// player_records.h).
#pragma once

#include <cstdint>

#include "engine/records/player_record_operations.h"
#include "engine/records/player_records.h"

// A slot's value by mode (GetSlotEntryValue).
inline uint32_t GetRecordSlotValue(const uint8_t* record, int32_t mode, int32_t slot) {
  return GetSlotEntryValue(record, mode, slot);
}
// The points the record's slots are worth (SumSlotItemValues), the cost of
// one level step of a slot (GetSlotItemValueAt) and the amount one step
// lowers it (GetSlotItemRateValue: rate row a, factor b).
inline int32_t SumRecordSlotValues(const uint8_t* record, int32_t mode, int32_t base) {
  return SumSlotItemValues(record, mode, base);
}
inline int32_t SlotStepCost(const uint8_t* record, int32_t mode, int32_t slot, int32_t level) {
  return GetSlotItemValueAt(record, mode, slot, level);
}
inline int32_t SlotStepAmount(const uint8_t* record, int32_t mode, int32_t slot, int32_t row,
                              int32_t factor) {
  return GetSlotItemRateValue(record, mode, slot, row, factor);
}
// The value of the record's items (SumSlotItemIdValues).
inline int32_t RecordSlotValueTotal(uint8_t* record) { return SumSlotItemIdValues(record); }
// The record released with its items (DeletePlayerRecord).
inline void ReleaseRecordSlots(uint8_t* record) { DeletePlayerRecord(record); }
// The point pool the chooser spends is the inventory's balance.
inline int32_t GetRecordPool() { return GetRecordStoreBalance(); }
inline void SetRecordPool(int32_t value) { SetRecordStoreBalance(value); }
// A counted entry's 16-bit value (0 / nothing for a null entry).
uint16_t WordEntryValue(const uint8_t* entry);
void SetWordEntryValue(uint8_t* entry, uint16_t value);
// The inventory's selected-record word (its first word); 0 without a store.
int32_t GetCurrentRecordWord();
// A record's three counters (0..2), read from its value block.
int32_t GetRecordCounter(const uint8_t* record, int32_t which);
void SetRecordCounter(uint8_t* record, int32_t which, int32_t value);

// The start-up's, the records service's and the title service's name of
// the rebuild of the table records' slot items from the catalogue's
// templates (BuildTableSlotItems); nothing without the store or the
// catalogue.
inline void RebuildIdEntries() { BuildTableSlotItems(); }
