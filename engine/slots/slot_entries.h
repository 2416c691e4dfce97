// The slot entries of a record as the slot library reads them: a player
// record, a match record or an entry of the boot-created entry table keeps
// eleven of them. The record store owns those records and reads the entries
// against its own tables (engine/records/slot_records.h).
#pragma once

#include <cstdint>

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
