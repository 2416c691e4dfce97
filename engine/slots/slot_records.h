// What the slot library reads of the records that name items per slot (a
// player record or a record of the same slot-entry layout) and of category
// ids. The record store owns these records; this is the least form.
#pragma once

#include <cstddef>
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

// The store's item table that a slot entry's index names: 1,000 rows of
// {slot, item id, value, extra}, the value a big-endian halfword at +4.
inline constexpr uint16_t kSlotItemTableRows = 1000;
inline constexpr size_t kSlotItemValueOffset = 4;

// Mode 1: the entry's own value (zero-extended). Mode 0: the value of the
// store's item-table row the entry's index names. Slots above 10, indices of
// 1,000 or more (0xFFFF among them), a store that does not exist yet and
// other modes give 0.
uint32_t GetSlotEntryValue(const SlotEntryRecord* record, int32_t mode, int32_t slot);
