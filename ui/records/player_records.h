// Least form of the player records' operations the screen sets use (the
// front-end controllers' store of seven player records, their saved-data
// blocks, the record store's id table of owned items, its balance, points
// and ten saved colours). Each answers 0, 0xFFFF or null, or does nothing,
// when the store or what it names does not exist.
#pragma once

#include <cstdint>

// Slot entry `slot` (0..10) of a player record: its 16-bit id (the index of
// an id-table entry, 0xFFFF empty) followed by four 16-bit fields.
uint16_t GetSlotEntryId(const uint8_t* record, int32_t slot);
// Writes the id and derives the four fields again from the id entry it
// names (the entry's slot, item id, level and fourth value; all 0xFFFF,
// 0xFFFF, 0, 0 for an empty id or one past the table).
void SetSlotEntryId(uint8_t* record, int32_t slot, uint16_t id);
// The address of field k (0..3) of slot entry `slot`; null out of range.
uint8_t* SlotEntryField(uint8_t* record, int32_t slot, int32_t k);
// Copies a whole player record into player n's record (0..6).
void SetPlayerRecord(int32_t player, const uint8_t* source);
// Least forms of the two record steps of the player-data flows: applying a
// code's selections (nothing to apply here) and taking the state's id
// record and its extension into a player record.
void ApplyRecordSelections(uint8_t* record, int32_t code);
void ApplyStateToPlayerRecord(uint8_t* record, const uint8_t* stateData);
// Player n's saved-data block (the store's state record of the player,
// 1,748 bytes); null outside 0..6.
uint8_t* GetPlayerSavedData(int32_t player);
// Composing the record data of the game data tables (nothing to compose
// while those tables keep their own copies) and the two record steps run
// when a screen set ends.
void RecordDataCompose();
void CallPlayerRecordPair();

// The record store's id table (1,000 entries {slotKey, itemId, entryValue,
// extra} of its base block).
inline constexpr int32_t kIdTableEntries = 1000;
// The sale value of entry i: half the price of its levels (the item's
// slot value times its level), 0 for an index of 1,000 or more, an empty
// entry or without the item data.
int32_t GetIdEntryValue(uint8_t* store, int32_t index, int32_t key);
// Entry i (below 1,000) emptied and the entries after it moved down one;
// player slot entries naming a moved entry follow it, one naming the
// removed entry becomes empty.
void RemoveIdEntry(uint8_t* store, int32_t index);
// The number of entries of (slot, item id) now in the table.
int32_t RecountEntryPairs(uint8_t* store, int32_t slot, int32_t itemId);
// The first entry of (slot, item id), or null; its level.
uint8_t* FindIdEntryPair(uint8_t* store, int32_t slot, int32_t itemId);
uint16_t FindIdEntryValue(uint8_t* store, int32_t slot, int32_t itemId);
// 1 when the id is listed for the key in the store's 100 pair entries.
int32_t FindShortEntryA(uint8_t* store, int32_t key, int32_t id);

// The balance (money, 0..999,999,900 by its writers) and the points (the
// second 16-bit field of word entry 0).
inline constexpr int32_t kBalanceLimit = 999999900;
int32_t GetRecordStoreBalance();
void SetRecordStoreBalance(int32_t value);
int32_t GetRecordStorePoints();
void SetRecordStorePoints(int32_t value);

// Saved colour entry i (0..9): 32 bytes, words 0..3 red, green, blue and
// alpha (0..255), word 4 the level; null outside 0..9.
uint8_t* GetRecordStoreEntry32(int32_t index);
void WriteSavedColourEntry(int32_t index, const uint8_t* source);
