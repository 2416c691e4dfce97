// TableA: the boot-created table of 116-byte entries keyed like action
// records (a 16-bit id and two sub-key bytes), each with a category, a name
// text id and a list kind. Entries are kept as stored (big-endian) and read
// through the accessors below; copy queries hand out whole entries.
#pragma once

#include <cstdint>

inline constexpr uint32_t kTableAEntrySize = 116;

struct TableAEntry {
  uint8_t bytes[kTableAEntrySize];
};

uint16_t TableAEntryId(const TableAEntry& e);
uint8_t TableAEntryKeyA(const TableAEntry& e);
uint8_t TableAEntryKeyB(const TableAEntry& e);
uint8_t TableAEntryLabelFlag(const TableAEntry& e);
uint16_t TableAEntryCategory(const TableAEntry& e);
uint16_t TableAEntryLookupKey(const TableAEntry& e);
uint16_t TableAEntryNameTextId(const TableAEntry& e);
uint16_t TableAEntryExtraWord(const TableAEntry& e);
uint8_t TableAEntryListKind(const TableAEntry& e);
// The entry's price (signed, byte 108).
int32_t TableAEntryPrice(const TableAEntry& e);

struct TableA {
  uint32_t count;
  TableAEntry* entries;
};

extern TableA* gTableA;

struct TableAListItem {
  const TableAEntry* entry;
  uint32_t nameTextId;
  uint32_t extraWord;
};

// A list the queries append to; appends past the capacity are dropped.
struct TableAList {
  TableAListItem* items;
  uint32_t count;
  uint32_t capacity;
};

// The availability test of the record store and the flagged-action test of
// the fighter code, set by their owners; null answers 0.
extern uint32_t (*gIsCategoryItemAvailable)(int32_t category, int32_t id);
extern uint32_t (*gIsFlaggedAction27xx)(int32_t actionId);

void CreateTableA();
void DestroyTableA();
// Loads the pack's first entry (index 0, whatever its key): a big-endian
// count, then count entries. A count beyond the bytes present is limited to
// the whole entries there; a pack without entries changes nothing.
void LoadTableA(TableA* table, const uint8_t* blob, uint32_t blobSize, uint32_t heapIndex);
// Load callbacks of data files (reached through function pointers).
void ReloadTableA(const uint8_t* blob, uint32_t blobSize);
void IgnoreDataCallback(const uint8_t* blob, uint32_t blobSize);

int32_t CopyTableAEntryIdAB(uint16_t id, uint8_t keyA, uint8_t keyB, TableAEntry* destination);
int32_t CopyTableAEntryIdA(uint16_t id, uint8_t keyA, TableAEntry* destination);
int32_t ForEachTableAEntry(TableAList* out, uint32_t ignored, uint16_t category, uint32_t flags);
int32_t CollectTableAEntriesById(TableAList* out, const uint16_t* ids, uint32_t idCount);
int32_t TableAIndexInCategory(uint16_t category, uint16_t id);
uint16_t FindTableAIdByLookupKey(uint16_t category, uint16_t lookupKey);
// Composes the label of the item's entry into destination.
void RecordDisplayUpdate(const TableAListItem* item, char* destination, uint32_t size);
