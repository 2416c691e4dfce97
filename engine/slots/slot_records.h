// What the slot library reads of the records that name items per slot (a
// player record or a record of the same slot-entry layout) and of category
// ids. The record store owns these records; this is the least form.
#pragma once

#include <cstdint>

#include "engine/records/id_records.h"

// A slot entry: index into the store's assignment table (0xFFFF unused),
// slot, item id, the entry's own value (a level), one more halfword.
struct SlotEntry {
  uint16_t index;
  uint16_t slot;
  uint16_t itemId;
  uint16_t value;
  uint16_t extra;
};

struct SlotEntryRecord {
  SlotEntry entries[11];
};

inline constexpr uint16_t kUnusedSlotHalfword = 0xFFFF;

// Mode 1: the entry's own value (zero-extended). Slots above 10 and other
// modes give 0 (the record store's id table behind mode 0 is not part of
// this least form).
uint32_t GetSlotEntryValue(const SlotEntryRecord* record, int32_t mode, int32_t slot);

