// The record sources of slot selections that the record store and the
// match code own, as the slot library reads them: the store's
// slot-assignment table, the player records and stored records by id, the
// boot-created entry table, and an actor's item per slot.
#pragma once

#include <cstdint>

#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_export.h"
#include "engine/slots/slot_types.h"

// A slot assignment {slot, item id, word}; 0xFFFF in slot or id: unused.
struct SlotAssignment {
  uint16_t slot;
  uint16_t itemId;
  uint32_t word;
};

// The boot-created entry table's entry as the slot library reads it: a
// category id and 11 slot entries.
struct SlotEntryTableEntry {
  int16_t categoryId;
  SlotEntryRecord slots;
};

// The record store's views, set by the store at boot. Each copies what it
// reads into *out (the store keeps its tables in saved byte order) and
// answers false when there is nothing to read: the 11 slot entries of a
// player record (ids 0..6), the store's slot assignment an entry's index
// names, the 11 assignments of a stored record, and the entry of the
// boot-created entry table (the actor record table) at an index.
struct SlotRecordStoreView {
  bool (*playerSlotEntries)(int32_t id, SlotEntryRecord* out);
  bool (*assignment)(uint32_t index, SlotAssignment* out);
  bool (*storedSlotRecord)(int32_t id, SlotAssignment (*out)[11]);
  bool (*entry)(int32_t index, SlotEntryTableEntry* out);
};
extern const SlotRecordStoreView* gSlotRecordStore;

// Words of the slots a player record (category 0..6) or the stored record
// of the id names; later entries win. Returns 1.
int32_t CollectRecordSlotValues(SlotSelection* selection, int32_t categoryId);
// Words of the slots entry entryIndex names (its own slot and id for a
// player category, else its category's stored record). Returns 1.
int32_t CollectEntrySlotValues(SlotSelection* selection, int32_t entryIndex);

// An actor as the export reads it: its id word (category x 100 + number),
// its record index and the item it uses in a slot (GetActorSlotItemId).
class SlotActor {
 public:
  virtual ~SlotActor() = default;
  virtual int32_t IdWord() const = 0;
  virtual int32_t RecordIndex() const = 0;
  virtual int32_t SlotItemId(int32_t slot) const = 0;
};

int32_t CollectActorSlotIds(SlotTable* table, SlotSelection* selection, const SlotActor* actor);
// 0 for a null actor; else the evaluation of the actor's items with its
// entry-table record and category. Returns 1.
int32_t ExportActorSlotEvaluation(SlotTable* table, const SlotEvalOutputs* outputs, const SlotActor* actor);
// Field 23 of the actor's item in the slot; 0 without an item.
uint8_t GetActorSlotItemField23(SlotTable* table, const SlotActor* actor, int32_t slot);
