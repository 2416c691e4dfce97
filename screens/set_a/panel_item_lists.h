// What the panel base offers its list and selection panels: the three list
// builders (the record store's id table, the game state's entry listing,
// the TableA items of a category), the five comparisons and the sort of
// item lists, and the small queries and steps on the current player's
// record and on the game state that a panel runs when an item is chosen.
// The game state's words are the state module's: the slot records of its
// entries (one per slot 1..10), the catalogue listing, the placement check
// and the item change of one entry.
#pragma once

#include <cstdint>

#include "engine/foundation/table_a.h"
#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_types.h"

class StateModule;

class ScreenSetAPanel;

// {item key (a 16-bit id zero-extended), index in its source table or -1}.
struct ItemPair {
  uint32_t itemKey;
  int32_t itemIndex;
};
// The TableA items of a category (`TableAListItem`, `MotionListEntry`).

// The record store's id entries of the slot (list slot / column) `key` as
// pairs {item id, entry index}, skipping empty entries, items the state's
// catalogue lacks or hides, and with excludeHeld entries a player record
// holds in that slot; the whole array first filled with `fill` (set A 0,
// set B -1). Answers the count.
int32_t CollectIdEntryPairs(ItemPair* array, int32_t sizeBytes, int32_t key, int32_t fill,
                            int32_t excludeHeld);
// 1 when one of the seven player records holds id entry `index` in the slot.
bool IsIdEntryHeld(int32_t column, int32_t index);
int32_t BuildItemList(ScreenSetAPanel* panel, ItemPair* array, int32_t sizeBytes, int32_t key);
int32_t BuildStateEntryList(ScreenSetAPanel* panel, ItemPair* array, int32_t sizeBytes, int32_t key);
// The TableA items of the category; for categories 1 and 2 only those the
// record store lists for the category. 0 when the temporary list cannot be
// had.
int32_t BuildFilteredEntryList(ScreenSetAPanel* panel, TableAListItem* array, int32_t capacity, int32_t key);

using ItemComparison = int32_t (*)(const void* context, const ItemPair* a, const ItemPair* b);
// The tie every comparison of both sets ends in: by item id, ascending.
int32_t CompareItemIds(const ItemPair* a, const ItemPair* b);
// The pairs' values va and vb ascending, ties by item id.
int32_t CompareValuesThenIds(uint32_t va, uint32_t vb, const ItemPair* a, const ItemPair* b);
int32_t CompareItemsByGrade(const void* context, const ItemPair* a, const ItemPair* b);
int32_t CompareItemsByName(const void* context, const ItemPair* a, const ItemPair* b);
int32_t CompareItemsByKindOrder(const void* context, const ItemPair* a, const ItemPair* b);
int32_t CompareItemsByHolder(const void* context, const ItemPair* a, const ItemPair* b);
int32_t CompareItemsByValue(const void* context, const ItemPair* a, const ItemPair* b);
// The id entries' values of the column, larger first, ties by item id
// (CompareItemsByValue in set A's list slot; set B's in its shared row's).
int32_t CompareIdEntryValueInColumn(int32_t column, const ItemPair* a, const ItemPair* b);
// Counts of 0 and 1 leave the array as it is.
void SortPairs(const void* context, ItemPair* array, int32_t count, ItemComparison comparison);
// The comparison of kinds 2..8's sort mode 0..4 (grade, name, kind order,
// value, holder); a mode outside is taken as the nearest of them.
ItemComparison SlotListComparison(int32_t sortMode);

// 1 when one of slot entries 1..10 of the current player's record holds the
// index.
int32_t IsItemEquipped(const ScreenSetAPanel* panel, int32_t value);
int32_t GetCurrentPlayerSlotId(const ScreenSetAPanel* panel, int32_t slot);
int32_t IsGameStateEntrySet();
int32_t GetStateArrayEntryId(const ScreenSetAPanel* panel, int32_t index);
int32_t SelectStateSlot(ScreenSetAPanel* panel, int32_t stateObject, int32_t slot);
int32_t ApplyStateSlotA(ScreenSetAPanel* panel, int32_t slot, int32_t value);
int32_t ApplyStateSlotB(ScreenSetAPanel* panel, int32_t ignored, const uint8_t* newRecord, int32_t argument);
int32_t QueryStateModuleTrue(ScreenSetAPanel* panel, int32_t argument);
// The state module's check of putting the slot record into entry `entry`
// (-1: a new one): the seven-word check record initialised {0, 0, 11, -1,
// 0, -1, -1}, then the placement evaluated; 1 when no refusal bit is set. A
// null check record uses a local one.
int32_t CheckSelectionAllowed(const void* ignored, int32_t* check, int32_t entry, const uint8_t* record,
                              int32_t c, int32_t d);
inline int32_t PrepareSlotRun(const void* ignored, int32_t* check, int32_t entry, const uint8_t* record) {
  return CheckSelectionAllowed(ignored, check, entry, record, -1, -1);
}
// The state module's change of entry `entry` to the record with the check
// record's target and key (StateModuleRun); nothing without a ready state.
void RunStateChange(int32_t entry, const uint8_t* record, const int32_t* check, int32_t restart);
// The state module's entry of a slot (its index, -1 when the slot has none)
// and that entry's 100-byte slot record (null without).
int32_t StateEntryOfSlot(int32_t slot);
uint8_t* StateSlotRecord(int32_t slot);
// The entry the state's sequence gives a slot (EvaluateItemCategory): a
// slot that holds nothing yet still names one (the first), so an item can
// be put into an empty place.
int32_t StateSequenceEntryOfSlot(StateModule* state, int32_t slot);
// The 16-bit id the state holds for slot 1..10 (0 when none or not ready).
uint16_t StateSlotItemId(int32_t slot);
// Words 1..10 of the selection from the state's slot records.
void CollectStateSlotValues(SlotSelection* selection);
// A player record's slot entries as the slot evaluation reads them (all
// unused without a record).
SlotEntryRecord PlayerSlotEntries(const uint8_t* playerRecord);
// Entry i of the record store's id table; null outside 0..999.
uint8_t* IdTableEntry(int32_t i);
// Its level (the third 16-bit value); 0 without an entry.
int32_t IdTableEntryLevel(int32_t i);
// The catalogue record of the key in table (row) 0 or 1 of the current
// state (null when there is none), its name text and target ids (0 / -1
// without a record); the grade and kind bytes of its slot-table record.
const uint8_t* CatalogueRecord(int32_t row, int32_t key);
const uint8_t* CatalogueRecordAt(int32_t row, int32_t slot, int32_t key);
int32_t RecordNameTextId(const uint8_t* record);
int32_t RecordTargetId(const uint8_t* record);
const SlotItemRecord* SlotTableRecordOf(int32_t row, int32_t key);
// The slot item table's record of (slot, key); null without one.
const SlotItemRecord* SlotItemOf(int32_t slot, int32_t key);
