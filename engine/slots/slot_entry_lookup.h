// The item an entry holds in a slot, looked up in the slot table.
#pragma once

#include <cstdint>

#include "engine/slots/slot_sources.h"
#include "engine/slots/slot_types.h"

// The item id the entry holds for slot 1..10 (its slot entry of that slot
// number); -1 for a null entry or a slot it does not name.
int32_t GetEntrySlotItemId(const SlotEntryTableEntry* entry, int32_t slot);
// The item record of that id in row 0 of the slot; null for a null entry.
SlotItemRecord* FindSlotItemForEntry(SlotTable* table, const SlotEntryTableEntry* entry, int32_t slot);
