// The player records' operations the screen sets use (the
// front-end controllers' store of seven player records, their saved-data
// blocks, the record store's id table of owned items, its balance, points
// and ten saved colours). Each answers 0, 0xFFFF or null, or does nothing,
// when the store or what it names does not exist.
#pragma once

#include <cstdint>

struct SlotItemRecord;

// Slot entry `slot` (0..10) of a player record: its 16-bit id (the index of
// an id-table entry, 0xFFFF empty) followed by four 16-bit fields.
uint16_t GetSlotEntryId(const uint8_t* record, int32_t slot);
// For a slot 0..10: writes the id, then refreshes the inline copy from the
// inventory entry it names (SyncSlotItem mode 0; an id naming no entry
// leaves the copy as it was).
void SetSlotEntryId(uint8_t* record, int32_t slot, uint16_t id);
// The address of field k (0..3) of slot entry `slot`; null out of range.
uint8_t* SlotEntryField(uint8_t* record, int32_t slot, int32_t k);
// Copies a whole player record into player n's record (0..6).
void SetPlayerRecord(int32_t player, const uint8_t* source);
// The player-data flows' step that takes the state's expanded record into a
// player record (CopyRecordFromExpanded); their other record step, applying
// a code's selections, is EquipTemplateItems (below).
void ApplyStateToPlayerRecord(uint8_t* record, const uint8_t* stateData);
// Player n's saved-data block (the store's state record of the player,
// 1,748 bytes); null outside 0..6.
uint8_t* GetPlayerSavedData(int32_t player);
// The record's derived data from its items: the top slot class (byte 402)
// from the slot-10 item's class field; values 4, 6, .., 26 from the value
// template of the slot-7 item and 3, 5, .., 25 from that of the slot-6 item;
// values 55, 56 and 50 from the table-A entries of kinds 4, 6 and 7 in the
// group of the entry value 54 names. What has no source (no catalogue item,
// a template index past the table, no table-A entry) keeps its value.
void RecordDataCompose(uint8_t* record);
// The load flow's repair of player record i in use: its slots' inline
// copies taken again from the inventory entries they name.
void RepairPlayerRecord(int32_t recordIndex);
// The two record steps both screen sets run when they end, after the
// director is told. Which steps they are is not documented, so the call
// changes nothing.
void CallPlayerRecordPair();

// The record store's id table (1,000 entries {slotKey, itemId, entryValue,
// extra} of its base block).
inline constexpr int32_t kIdTableEntries = 1000;
// The value of entry i from the catalogue: the base value plus the level
// rate of the entry's slot kind (the level record of its value), times the
// item's amount (field 19), truncated to 64 bits, its low 32 bits over 100.
// A value past the last level record takes the last one. 0 for an index
// outside 0..999, a null inventory or without the catalogue.
int32_t GetIdEntryValue(uint8_t* inventory, int32_t index);
// The screen sets' form, with the item key they read from the entry: the
// entry's own item decides, the key is not consulted.
inline int32_t GetIdEntryValue(uint8_t* inventory, int32_t index, int32_t /*key*/) {
  return GetIdEntryValue(inventory, index);
}
// For an index below 1,000: entry i freed, the entries after it moved down
// one, and for each moved used entry the player record slot of the entry's
// own slot kind that named it follows it (its inline copy refreshed); a
// slot that named the removed entry is left as it is (it names the entry
// that moved in). 1; 0 and nothing for 1,000 or more.
int32_t RemoveIdEntry(uint8_t* store, int32_t index);
// The number of used entries of (slot, item id).
int32_t RecountEntryPairs(uint8_t* store, int32_t slot, int32_t itemId);
// The index of the first entry of (slot, item id), -1 when none.
int32_t FindIdEntryIndex(uint8_t* store, int32_t slot, int32_t itemId);
// The store's five counted entries {u16 key, u16 count}: the entry with the
// key, or a scratch entry outside the store (a free entry) for a miss; null
// without a store (entry k itself is the inventory's GetWordEntry).
uint8_t* FindWordEntry(uint8_t* base, uint16_t key);
int32_t FindWordEntryIndex(const uint8_t* base, uint16_t key);
// The first entry of (slot, item id); on a miss the inventory's scratch
// entry, reset to the free entry, so a caller that reads it unchecked reads
// value 0 and writes nothing of the store. Its value (0 for a miss).
uint8_t* FindIdEntryPair(uint8_t* store, int32_t slot, int32_t itemId);
uint16_t FindIdEntryValue(uint8_t* store, int32_t slot, int32_t itemId);
// 1 when a used pair entry is (key, id); else the keyed record service's
// answer for the pair (PairKeyedTest).
int32_t FindShortEntryA(uint8_t* store, int32_t key, int32_t id);
// The index of the used pair entry equal to (first, second); else the first
// free entry takes it; -1 when none is free or without a store.
int32_t FindOrAddOwnedPair(uint8_t* store, uint16_t first, uint16_t second);

// The obtained-item registry of the statics: `registry` is its four service
// words, the 1,000 pairs {slot, item id} follow 16 bytes on; the used pairs
// form a prefix (pairs are only appended, all cleared at once).
uint8_t* GetObtainedItemRegistry();
void ClearObtainedItemRegistry(uint8_t* registry);
// 1 when (slot, item id) is in the registry.
int32_t HasIdPair(const uint8_t* registry, uint16_t slot, uint16_t itemId);
// A pair not yet present takes the first free pair and the item (slot, item
// id, 0, 0) is added to the store's inventory; a present pair: nothing.
void AddIdPair(uint8_t* registry, uint16_t slot, uint16_t itemId);

// A record slot's item: mode 0 the inventory entry its index names (null
// for an index of 1,000 or more), mode 1 its inline copy; null for a slot
// above 10, another mode or no record.
uint8_t* GetSlotItemRef(uint8_t* record, int32_t mode, int32_t slot);
// The item reached with `mode` copied field by field onto the item reached
// with the other mode; skipped when either side does not exist.
void SyncSlotItem(uint8_t* record, int32_t mode, int32_t slot);
void SyncAllSlotItems(uint8_t* record, int32_t mode);
// The sum over slots 1..10 of the sale value of the inventory entry each
// names (0 for a slot naming none).
int32_t SumSlotItemIdValues(uint8_t* record);
// The value field of the slot's item (GetSlotItemRef); 0 without one.
uint32_t GetSlotEntryValue(const uint8_t* record, int32_t mode, int32_t slot);
// When the slot's item exists: its value := the value, at most 100, then
// the other copy follows (SyncSlotItem with the same mode).
void SetSlotEntryValue(uint8_t* record, int32_t mode, int32_t slot, int32_t value);
// The catalogue item of the slot's item (slot table row 0, the item's id);
// null without an item, a catalogue or such a catalogue item.
const SlotItemRecord* GetSlotCatalogueItem(const uint8_t* record, int32_t mode, int32_t slot);
// ScaledSlotValue of the slot's catalogue item at a level, and its rate
// table value (SlotItemRatePercent) for a row and a factor; 0 without one.
int32_t GetSlotItemValueAt(const uint8_t* record, int32_t mode, int32_t slot, int32_t level);
int32_t GetSlotItemRateValue(const uint8_t* record, int32_t mode, int32_t slot, int32_t row, int32_t factor);
// Over slots 1..10 with an item: the value at the level (item value minus
// base, taken unsigned, at most 100). The callers pass mode 1 and base 0.
int32_t SumSlotItemValues(const uint8_t* record, int32_t mode, int32_t base);
// A test seam: replaces the two catalogue look-ups above (null puts the
// catalogue back).
using SlotItemValueAtFn = int32_t (*)(const uint8_t* record, int32_t mode, int32_t slot, int32_t level);
using SlotItemRateValueFn = int32_t (*)(const uint8_t* record, int32_t mode, int32_t slot, int32_t row,
                                        int32_t factor);
void SetSlotItemValueHooks(SlotItemValueAtFn valueAt, SlotItemRateValueFn rateValue);
// The default items of the catalogue's template filed under the id: each
// item added to the inventory, a slot kind 0..10 naming it (a full inventory
// names none); then RecordDataCompose, also for an empty template. Nothing
// without such a template.
void EquipTemplateItems(uint8_t* record, int32_t templateId);
// The record's items removed from the inventory (slots 1..10, each index read
// just before its removal), the inventory's and the game root's selected
// record moved to the first other record in use when it was this one, then
// the record reset.
void DeletePlayerRecord(uint8_t* record);

// The balance (money, 0..999,999,900 by its writers) and the points (the
// second 16-bit field of word entry 0).
inline constexpr int32_t kBalanceLimit = 999999900;
int32_t GetRecordStoreBalance();
void SetRecordStoreBalance(int32_t value);
int32_t GetRecordStorePoints();
void SetRecordStorePoints(int32_t value);

// Saved colour entry i (0..9): 32 bytes, words 0..3 red, green, blue and
// alpha (0..255), word 4 the level; null outside 0..9.
uint8_t* GetSavedColourEntry(int32_t index);
void WriteSavedColourEntry(int32_t index, const uint8_t* source);
