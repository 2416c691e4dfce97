/*
 * Finds which item an entry holds in a slot and resolves it to its record; the first used slot
 * entry with the slot number wins.
 */
#include "engine/slots/slot_entry_lookup.h"

#include "engine/slots/slot_table.h"

int32_t GetEntrySlotItemId(const SlotEntryTableEntry* entry, int32_t slot) {
  if (!entry || slot < 1 || slot > 10) return -1;
  for (const SlotEntry& e : entry->slots.entries) {
    if (e.index == kUnusedSlotHalfword || e.itemId == kUnusedSlotHalfword) continue;
    if (e.slot == slot) return e.itemId;
  }
  return -1;
}

SlotItemRecord* FindSlotItemForEntry(SlotTable* table, const SlotEntryTableEntry* entry, int32_t slot) {
  if (!entry) return nullptr;
  // A slot without an item passes -1 on as the id.
  return FindSlotItemRecord(table, 0, slot, GetEntrySlotItemId(entry, slot));
}
