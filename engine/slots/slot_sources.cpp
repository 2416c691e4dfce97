#include "engine/slots/slot_sources.h"

#include "engine/slots/category_ids.h"
#include "engine/slots/slot_table.h"

const SlotRecordStoreView* gSlotRecordStore = nullptr;
const SlotEntryTable* gSlotEntryTable = nullptr;

namespace {

void ApplyAssignment(SlotSelection* selection, uint16_t slot, uint16_t id) {
  if (slot == kUnusedSlotHalfword || id == kUnusedSlotHalfword) return;
  if (slot <= 10) selection->ids[slot] = id;
}

void ApplyStoredRecord(SlotSelection* selection, int32_t id) {
  if (!gSlotRecordStore || !gSlotRecordStore->storedSlotRecord) return;
  const SlotAssignment* record = gSlotRecordStore->storedSlotRecord(id);
  if (!record) return;
  for (int i = 0; i < 11; ++i) ApplyAssignment(selection, record[i].slot, record[i].itemId);
}

}  // namespace

const SlotEntryTableEntry* GetEntryC(int32_t index) {
  // The index comes from an actor's record: it is checked against the table.
  if (!gSlotEntryTable || !gSlotEntryTable->entries || index < 0 || index >= gSlotEntryTable->count)
    return nullptr;
  return &gSlotEntryTable->entries[index];
}

int32_t CollectRecordSlotValues(SlotSelection* selection, int32_t categoryId) {
  if (!IsValidCategory(categoryId)) {
    ApplyStoredRecord(selection, categoryId);
    return 1;
  }
  const SlotRecordStoreView* store = gSlotRecordStore;
  const SlotEntryRecord* record =
      store && store->playerSlotEntries ? store->playerSlotEntries(categoryId) : nullptr;
  if (!record) return 1;
  for (const SlotEntry& e : record->entries) {
    if (e.index == kUnusedSlotHalfword || e.index >= store->assignmentCount || !store->assignments) continue;
    const SlotAssignment& a = store->assignments[e.index];
    ApplyAssignment(selection, a.slot, a.itemId);
  }
  return 1;
}

int32_t CollectEntrySlotValues(SlotSelection* selection, int32_t entryIndex) {
  const SlotEntryTableEntry* entry = GetEntryC(entryIndex);
  if (!entry) return 1;
  if (!IsValidCategory(entry->categoryId)) {
    ApplyStoredRecord(selection, entry->categoryId);
    return 1;
  }
  for (const SlotEntry& e : entry->slots.entries) {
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
  if (!CollectActorSlotIds(table, &selection, actor)) return 0;
  const SlotEntryTableEntry* entry = GetEntryC(actor->RecordIndex());
  return ExportSlotEvaluation(table, outputs, &selection, entry ? &entry->slots : nullptr,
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
