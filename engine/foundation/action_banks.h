// Action record banks and the entry cache. Every action an actor can be in
// is a 16-byte record keyed by action id and two sub-keys; the records come
// from one pack whose entries are banks stored little-endian, converted
// once at load. Look-ups go through a 16-slot cache of recently found
// records in front of a binary search over the banks.
#pragma once

#include <cstdint>

#include "base/blob.h"

struct ActionRecord {
  uint16_t id;
  uint8_t keyA;
  uint8_t keyB;
  uint16_t wordA;
  uint16_t wordB;
  uint16_t firstEvent;
  uint8_t eventCount;
  uint8_t byteC;
  uint16_t bankIndex;  // the index of the bank that holds the record
  uint16_t wordC;
};
static_assert(sizeof(ActionRecord) == 16);

struct ActionEvent {
  uint16_t value;
  int16_t key;
};

inline constexpr uint32_t kActionRecordSize = 16;
inline constexpr uint32_t kActionBankHeaderSize = 8;
inline constexpr uint32_t kActionEventSize = 4;

// One bank: the converted records and events live in one heap block owned
// by the cache; recordCount and eventCount are what the block holds.
struct ActionBank {
  void* block;
  uint32_t recordSize;
  uint32_t recordCount;
  ActionRecord* records;
  ActionEvent* events;
  uint32_t eventCount;
};

inline constexpr int kEntryCacheSlots = 16;

struct EntryCache16 {
  ActionBank* banks;
  uint32_t bankCount;
  const ActionRecord* slots[kEntryCacheSlots];  // most recent first; null ends
};

// Boot-created singleton; null while absent.
extern EntryCache16* gEntryCache16;

void InitEntryCache16(EntryCache16* cache);
// Boot and shutdown of the singleton (on the current heap).
void CreateEntryCache16();
void DestroyEntryCache16Singleton();

// The record for (id, keyA, keyB), or null; inserts a bank hit in the cache.
const ActionRecord* GetCachedEntry(uint16_t id, uint8_t keyA, uint8_t keyB);
// The 16 slots only: the first null slot ends the search.
const ActionRecord* FindCachedEntry(const EntryCache16* cache, uint32_t id, uint32_t keyA, uint32_t keyB);
// The banks only: an exact match in any bank wins; otherwise the last
// record of the id's run in the last bank holding the id; null without one.
const ActionRecord* FindActionRecord(const EntryCache16* cache, uint16_t id, uint8_t keyA, uint8_t keyB);
void InsertCachedEntry(EntryCache16* cache, const ActionRecord* record);

// Builds the banks from a pack blob (a blob without the magic is one bank).
// A bank whose records are not 16 bytes or whose counts run past its bytes
// is rejected (logged) and left empty.
void LoadActionBanks(EntryCache16* cache, const uint8_t* blob, uint32_t blobSize, uint32_t heapIndex);
// Converts one stored bank into bank (allocated on the current heap);
// false, with the bank left empty, when the data is malformed.
bool ConvertActionBank(ActionBank* bank, ByteView data, uint16_t bankIndex);
// Frees every bank's block and the bank array and empties the slots.
void ClearActionBanks(EntryCache16* cache);
// The destructor body: as ClearActionBanks when banks exist, leaving the
// count as it was; nothing without banks.
void DestroyEntryCache16(EntryCache16* cache);
// Load callback of the data file: clear, then load on heap 0.
void ReloadActionBanks(const uint8_t* blob, uint32_t blobSize);

// Receives each code DispatchActionEvents forwards (the facade's action
// service); null forwards nothing.
using FacadeActionQueryFn = void (*)(void* target, const uint8_t* code, uint32_t codeLength);
extern FacadeActionQueryFn gFacadeActionQuery;
// Forwards the record's events whose key equals key, in stored order.
void DispatchActionEvents(const ActionRecord* record, int32_t key, void* target);
