// The record store's reading of the slot entries a record keeps (a player
// record or a record of the same slot-entry layout): an entry's own value,
// or the value of the store's item-table row its index names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_sources.h"

struct FighterOwnItems;

// The store's item table that a slot entry's index names: 1,000 rows of
// {slot, item id, value, extra}, the value a big-endian halfword at +4.
inline constexpr uint16_t kSlotItemTableRows = 1000;
inline constexpr size_t kSlotItemValueOffset = 4;

// Mode 1: the entry's own value (zero-extended). Mode 0: the value of the
// store's item-table row the entry's index names. Slots above 10, indices of
// 1,000 or more (0xFFFF among them), a store that does not exist yet and
// other modes give 0.
uint32_t GetSlotEntryValue(const SlotEntryRecord* record, int32_t mode, int32_t slot);

// The eleven slot entries of a record in the player-record layout (a player
// record or an actor record entry), in the slot library's form.
SlotEntryRecord ReadRecordSlotEntries(const uint8_t* record);

// The actor record table's entry at index (no category, the record's slot
// entries); false outside the table or without it.
bool ReadActorTableEntry(int32_t index, SlotEntryTableEntry* out);
// A computer fighter's own items as slot entries (unused entries after them).
SlotEntryRecord OwnItemSlotEntries(const FighterOwnItems& own);

// The store's views for the slot library (gSlotRecordStore): the player
// records' slot entries, the slot-assignment table of the store's base block
// their indices name, and the actor record table's entries. Each reads what
// is there at the call; an index outside a table, an absent store or table
// reads nothing.
extern const SlotRecordStoreView kRecordStoreSlotView;
