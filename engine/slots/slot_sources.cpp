/*
 * Fills slot selections from records and actors through the function table in gSlotRecordStore. An
 * id that IsValidCategory accepts is read as a player record, other ids as a stored record, and
 * both paths end in ApplyAssignment, which decides whether a word is written. Words that no source
 * names keep their old content, so callers preset them; ExportActorSlotEvaluation and
 * GetActorSlotItemField23 do this with -1.
 */
#include "engine/slots/slot_sources.h"

#include "engine/slots/category_ids.h"
#include "engine/slots/slot_table.h"

// Null until set, so the readers here test the store and the function they need before calling it.
const SlotRecordStoreView* gSlotRecordStore = nullptr;

namespace {

void ApplyAssignment(SlotSelection* selection, uint16_t slot, uint16_t id) {
  if (slot == kUnusedSlotHalfword || id == kUnusedSlotHalfword) return;
  // Bounds the write: slot 3 with id 250 sets word 3, while slot 11 is dropped. A second
  // assignment to a slot replaces the first.
  if (slot <= 10) selection->ids[slot] = id;
}

void ApplyStoredRecord(SlotSelection* selection, int32_t id) {
  const SlotRecordStoreView* store = gSlotRecordStore;
  SlotAssignment record[11];
  if (!store || !store->storedSlotRecord || !store->storedSlotRecord(id, &record)) return;
  for (const SlotAssignment& a : record) ApplyAssignment(selection, a.slot, a.itemId);
}

// The entry at index; false outside the table or without it (the index
// comes from an actor's record and is checked by the store).
bool EntryAt(int32_t index, SlotEntryTableEntry* out) {
  const SlotRecordStoreView* store = gSlotRecordStore;
  return store && store->entry && store->entry(index, out);
}

}  // namespace

int32_t CollectRecordSlotValues(SlotSelection* selection, int32_t categoryId) {
  if (!IsValidCategory(categoryId)) {
    ApplyStoredRecord(selection, categoryId);
    return 1;
  }
  const SlotRecordStoreView* store = gSlotRecordStore;
  SlotEntryRecord record;
  // The result is 1 even when nothing could be read, so it does not tell a caller that words were
  // written.
  if (!store || !store->playerSlotEntries || !store->playerSlotEntries(categoryId, &record)) return 1;
  for (const SlotEntry& e : record.entries) {
    SlotAssignment a;
    // The entry contributes only its index here; slot and item id come from the assignment it
    // names.
    if (e.index == kUnusedSlotHalfword || !store->assignment || !store->assignment(e.index, &a)) continue;
    ApplyAssignment(selection, a.slot, a.itemId);
  }
  return 1;
}

int32_t CollectEntrySlotValues(SlotSelection* selection, int32_t entryIndex) {
  SlotEntryTableEntry entry;
  if (!EntryAt(entryIndex, &entry)) return 1;
  if (!IsValidCategory(entry.categoryId)) {
    ApplyStoredRecord(selection, entry.categoryId);
    return 1;
  }
  for (const SlotEntry& e : entry.slots.entries) {
    // Here the entry's own slot and id count, and the index only marks the entry as used.
    if (e.index == kUnusedSlotHalfword) continue;
    ApplyAssignment(selection, e.slot, e.itemId);
  }
  return 1;
}

int32_t CollectActorSlotIds(SlotTable*, SlotSelection* selection, const SlotActor* actor) {
  if (!actor) return 0;
  for (int32_t s = 1; s <= 10; ++s) selection->ids[s] = actor->SlotItemId(s);
  return 1;
}

int32_t ExportActorSlotEvaluation(SlotTable* table, const SlotEvalOutputs* outputs, const SlotActor* actor) {
  SlotSelection selection;
  for (int32_t& id : selection.ids) id = -1;
  // Rejects a null actor before the calls on it below. Word 0 is not collected and stays -1.
  if (!CollectActorSlotIds(table, &selection, actor)) return 0;
  SlotEntryTableEntry entry;
  const bool found = EntryAt(actor->RecordIndex(), &entry);
  return ExportSlotEvaluation(table, outputs, &selection, found ? &entry.slots : nullptr,
                              CategoryOfId(actor->IdWord()));
}

uint8_t GetActorSlotItemField23(SlotTable* table, const SlotActor* actor, int32_t slot) {
  SlotSelection selection;
  for (int32_t& id : selection.ids) id = -1;
  CollectActorSlotIds(table, &selection, actor);
  if (slot < 0 || slot > 10) return 0;
  SlotItemRecord* item = FindSlotItemRecord(table, 0, slot, selection.ids[slot]);
  return item ? item->field23 : 0;
}
