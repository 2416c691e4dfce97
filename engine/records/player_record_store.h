// The memory of the player-record store: seven player records, the block of
// 175 id records with their extensions, the record statics block saved with
// them, and the id-table sub-object with the progress words. The layouts
// live here with the record store; the screens and controllers that edit the
// records build on these accessors.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/records/record_layouts.h"

struct RecordStoreBaseLayout {
  static constexpr size_t kConditionWords = 8;  // 32-bit words 2..17
  static constexpr size_t kConditionWordCount = 16;
  static constexpr size_t kIdEntries = 96;  // 8-byte entries
  static constexpr size_t kIdEntrySize = 8;
  static constexpr size_t kIdEntryCount = 1058;        // up to the last progress entry, 1057
  static constexpr size_t kProgressFirstEntry = 1052;  // kind k reads entry 1052 + k
  static constexpr size_t kSize = kIdEntries + kIdEntryCount * kIdEntrySize;
};
using RecordStoreBase = RecordImage<RecordStoreBaseLayout::kSize>;

struct IdRecordBlockLayout {
  static constexpr size_t kRecords = 0;
  static constexpr size_t kExtensions = 73500;  // 175 x 420
  static constexpr size_t kSize = kExtensions + 175 * IdRecordExtensionLayout::kSize;
};

// The store's settings block: eight words, of which only the fifth (the
// service word) is read; the front end clears it before a service request.
struct RecordStoreSettingsBlock {
  static constexpr int32_t kWords = 8;
  static constexpr int32_t kServiceWord = 4;
  uint32_t words[kWords] = {};
};

struct PlayerRecordStoreData {
  // The store's seven head words, saved in front of the inventory.
  std::array<uint8_t, 28> headWords{};
  RecordStoreSettingsBlock settings;
  // The settings-block cell: the address of the store's settings block.
  RecordStoreSettingsBlock* settingsCell = &settings;
  std::array<PlayerRecord, 7> players;
  std::array<uint8_t, IdRecordBlockLayout::kSize> idRecordBlock{};
  RecordStatics statics;
  RecordStoreBase base;
};

// Null while the store does not exist.
extern PlayerRecordStoreData* gPlayerRecordStore;
void CreatePlayerRecordStore();
void DestroyPlayerRecordStore();

// Each answers null when the store does not exist or the argument names
// nothing.
uint8_t* GetPlayerRecord(int32_t n);
uint8_t* GetRecordById(int32_t id);
uint8_t* GetRecordByIdChecked(int32_t id);
uint8_t* GetIdRecordBlockRecord(int32_t index);
uint8_t* GetIdRecordBlockExtension(int32_t index);
uint8_t* GetRecordStoreStatics();
uint8_t* GetRecordStoreBase();
uint8_t* GetRecordStoreHeadWords();
// 0 for a null `out`; else *out := the address of the store's settings-block
// cell (null without the store) and 1.
int32_t GetSettingsBlockCell(RecordStoreSettingsBlock*** out);
// The 28-byte side block the saved data carries as its third section; null
// until its owner registers it.
extern uint8_t* gRecordStoreSideBlock;
int32_t IsPlayerRecordActive(int32_t n);
// Zeroes a 752-byte record and resets its eleven slot entries.
void ResetPlayerRecord(uint8_t* record);
// Eleven consecutive 10-byte entries become (0xFFFF, 0xFFFF, 0xFFFF, 0, 0).
void ResetSlotTable(uint8_t* entries);

// Fills the player record from `id`: a player id (0..6) whose record exists
// copies that whole record; any other id fills the id record part from its
// stored id record (nothing when there is none) and leaves the rest.
void FillPlayerRecordFromId(uint8_t* record, int32_t id);
// The player record's name text field.
inline char* GetRecordNameField(uint8_t* record) {
  return reinterpret_cast<char*>(record + PlayerRecordLayout::kIdRecord + IdRecordLayout::kName);
}
