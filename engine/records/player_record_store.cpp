/*
 * Owns the one global record store and turns record numbers and ids into pointers into it.
 * CreatePlayerRecordStore has to come first; until then the accessors answer null. Ids take one of
 * two routes: player ids lead to the player array, others through IdRecordIndex to the id record
 * block.
 */
#include "engine/records/player_record_store.h"

#include <cstring>

#include "engine/records/id_records.h"
#include "engine/records/records_data.h"

PlayerRecordStoreData* gPlayerRecordStore = nullptr;
uint8_t* gRecordStoreSideBlock = nullptr;

uint8_t* GetRecordStoreHeadWords() {
  return gPlayerRecordStore ? gPlayerRecordStore->headWords.data() : nullptr;
}

// A second call keeps the existing store and its contents.
void CreatePlayerRecordStore() {
  if (!gPlayerRecordStore) gPlayerRecordStore = new PlayerRecordStoreData();
}

// Pointers the accessors gave out earlier end here. Clearing the global makes later accessors
// answer null and a second call harmless; the side block is not owned by the store and stays.
void DestroyPlayerRecordStore() {
  delete gPlayerRecordStore;
  gPlayerRecordStore = nullptr;
}

uint8_t* GetPlayerRecord(int32_t n) {
  if (!gPlayerRecordStore || n < 0 || n >= records_data::kPlayerRecordCount) return nullptr;
  return gPlayerRecordStore->players[size_t(n)].data();
}

// Record 2 starts 2 x 420 = 840 bytes into the records part.
uint8_t* GetIdRecordBlockRecord(int32_t index) {
  if (!gPlayerRecordStore || index < 0 || index >= records_data::kRecordCount) return nullptr;
  return gPlayerRecordStore->idRecordBlock.data() + IdRecordBlockLayout::kRecords +
         size_t(index) * IdRecordLayout::kSize;
}

uint8_t* GetIdRecordBlockExtension(int32_t index) {
  if (!gPlayerRecordStore || index < 0 || index >= records_data::kRecordCount) return nullptr;
  return gPlayerRecordStore->idRecordBlock.data() + IdRecordBlockLayout::kExtensions +
         size_t(index) * IdRecordExtensionLayout::kSize;
}

uint8_t* GetRecordById(int32_t id) {
  if (IsValidCategory(id)) return GetPlayerRecord(id);
  uint32_t index = IdRecordIndex(id);
  if (index == records_data::kNoRecordIndex) return nullptr;
  return GetIdRecordBlockRecord(int32_t(index));
}

// Answers the extension, not the record: for a player it lies inside the player record, for other
// ids in a separate array after all the id records.
uint8_t* GetRecordByIdChecked(int32_t id) {
  if (IsValidCategory(id)) {
    uint8_t* player = GetPlayerRecord(id);
    return player ? player + PlayerRecordLayout::kExtension : nullptr;
  }
  // An id without a record has no extension either (the index would be 512).
  uint32_t index = IdRecordIndex(id);
  if (index == records_data::kNoRecordIndex) return nullptr;
  return GetIdRecordBlockExtension(int32_t(index));
}

uint8_t* GetRecordStoreStatics() { return gPlayerRecordStore ? gPlayerRecordStore->statics.data() : nullptr; }
uint8_t* GetRecordStoreBase() { return gPlayerRecordStore ? gPlayerRecordStore->base.data() : nullptr; }

int32_t IsPlayerRecordActive(int32_t n) {
  const uint8_t* record = GetPlayerRecord(n);
  return record && record[PlayerRecordLayout::kInUseByte] != 0 ? 1 : 0;
}

// The first word is an inventory index, and 0xFFFF lies past the inventory's entries, so the slot
// names nothing. The other four words are the inline item copy in its free state.
void ResetSlotTable(uint8_t* entries) {
  if (!entries) return;
  for (size_t i = 0; i < PlayerRecordLayout::kSlotEntryCount; ++i) {
    uint8_t* e = entries + i * PlayerRecordLayout::kSlotEntrySize;
    StoreBE16(e + 0, 0xFFFF);
    StoreBE16(e + 2, 0xFFFF);
    StoreBE16(e + 4, 0xFFFF);
    StoreBE16(e + 6, 0);
    StoreBE16(e + 8, 0);
  }
}

void ResetPlayerRecord(uint8_t* record) {
  if (!record) return;
  // Zeroing has to come first, as it would wipe the 0xFFFF marks.
  std::memset(record, 0, PlayerRecordLayout::kSize);
  ResetSlotTable(record + PlayerRecordLayout::kSlotEntries);
}

void FillPlayerRecordFromId(uint8_t* record, int32_t id) {
  if (record == nullptr) return;
  // A player's own record comes whole: its action-id table (the fighter's
  // stance and moves) lies past the id record part.
  if (IsValidCategory(id) != 0) {
    // Without a stored player record the id falls through to the id record lookup below.
    if (const uint8_t* player = GetPlayerRecord(id)) {
      std::memcpy(record, player, PlayerRecordLayout::kSize);
      return;
    }
  }
  const uint8_t* source = LookupIdRecord(id);
  if (source == nullptr) return;
  std::memcpy(record + PlayerRecordLayout::kIdRecord, source, IdRecordLayout::kSize);
}

// Callers dereference twice, first to the cell and then to the block, so a changed cell is seen by
// holders of this address. The result 1 does not promise a store.
int32_t GetSettingsBlockCell(RecordStoreSettingsBlock*** out) {
  if (out == nullptr) return 0;
  *out = gPlayerRecordStore != nullptr ? &gPlayerRecordStore->settingsCell : nullptr;
  return 1;
}
