/*
 * Creates, resets, loads and addresses the player-record store, which callers see as raw bytes
 * whose multi-byte fields go through the BE helpers. InitPlayerRecordStore has to run first: it
 * makes the store, zeroes its areas and marks both kinds of slot table free. BuildTableSlotItems
 * can then refill the table records' items from the presets, and LoadRecordStoreImage replaces the
 * inventory, players, colours and state records from an image. IsValidCategory splits the ids
 * between the slot accessors, so for one id at most one of GetPlayerRecordSlots and
 * GetTableSlotItems gives a pointer.
 */
#include "engine/records/player_record_operations.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_data.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_selection.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/records_data.h"
#include "engine/records/state_records.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"

namespace {

// Static storage of the side block and of its holder, for the whole run.
uint8_t gStoreSideBlockStorage[kRecordStoreSideBlockBytes];
StoreSideBlockHandle gStoreSideBlockHolder{nullptr};
// Stays null until InitPlayerRecordStore points it at the holder, which is how GetStoreSideBlock
// can tell that the set-up has not run.
StoreSideBlockHandle* gStoreSideBlockHandle = nullptr;

// Slot and item id take 0xFFFF because 0 is a number a real item may carry; zeroed memory alone
// would therefore not read as a free item.
void FreeTableSlotItem(uint8_t* item) {
  StoreBE16(item + 0, 0xFFFF);
  StoreBE16(item + 2, 0xFFFF);
  StoreBE16(item + 4, 0);
  StoreBE16(item + 6, 0);
}

// The store's flag word: its second head word.
constexpr size_t kStoreFlagWord = 4;
// A table record's top slot class byte and the catalogue field it comes from.
constexpr size_t kTableTopSlotClass = 402;
constexpr int32_t kTableSlotClassField = 21;

}  // namespace

PlayerRecordStoreData* GetRecordStore() { return gPlayerRecordStore; }

uint8_t* GetPlayerRecordArray() { return GetPlayerRecord(0); }

int32_t CountActivePlayerRecords() {
  int32_t n = 0;
  // GetPlayerRecord answers null without a store, and a null record counts as inactive, so the
  // result is then 0.
  for (int32_t i = 0; i < kCategoryCount; ++i) n += IsPlayerRecordActive(i) != 0 ? 1 : 0;
  return n;
}

void SetRecordStoreFlag(uint32_t value) {
  if (uint8_t* head = GetRecordStoreHeadWords()) StoreBE32(head + kStoreFlagWord, value != 0 ? 1u : 0u);
}

uint32_t GetRecordStoreChangedFlag() {
  const uint8_t* head = GetRecordStoreHeadWords();
  return head != nullptr ? LoadBE32(head + kStoreFlagWord) : 0;
}

// Zero in a slot entry means inventory index 0, not the 0xFFFF of an empty slot; ResetPlayerRecord
// is the call that leaves the slots empty.
void ClearPlayerRecord(int32_t i) {
  if (uint8_t* record = GetPlayerRecord(i)) std::memset(record, 0, PlayerRecordLayout::kSize);
}

void SetSavedColourEntry(int32_t i, const uint8_t* source) {
  uint8_t* first = GetColourSets();
  if (source == nullptr || i < 0 || i >= ColourSetLayout::kCount) return;
  std::memcpy(first + size_t(i) * ColourSetLayout::kSize, source, ColourSetLayout::kSize);
}

int32_t GetSideBlockHandle(StoreSideBlockHandle** out) {
  if (out == nullptr) return 0;
  *out = gStoreSideBlockHandle;
  return 1;
}

uint8_t* GetStoreSideBlock() {
  return gStoreSideBlockHandle != nullptr ? gStoreSideBlockHandle->sideBlock : nullptr;
}

void ForgetRecordPair(int32_t id) {
  if (uint8_t* selection = GetRecordSelection()) ResetSelectionIfUsed(selection, id);
}

// The items of all table records form one run, eleven to a record, so record 2 starts at item 2 x
// 11 = 22.
uint8_t* GetTableRecordSlotItems(int32_t tableIndex) {
  if (tableIndex < 0 || tableIndex >= records_data::kRecordCount) return nullptr;
  return GetRecordElementBlock() +
         size_t(tableIndex) * record_data::kTableSlotItemCount * RecordElementBlockLayout::kElementSize;
}

// These entries are ten bytes each, an inventory index followed by an item copy, while
// GetTableSlotItems leads to eight-byte items without the index; the two need different strides.
uint8_t* GetPlayerRecordSlots(int32_t id) {
  if (IsValidCategory(id) == 0) return nullptr;
  uint8_t* record = GetPlayerRecord(id);
  return record != nullptr ? record + PlayerRecordLayout::kSlotEntries : nullptr;
}

// Player ids are turned away before the index lookup, so a non-null result belongs to a table
// record.
uint8_t* GetTableSlotItems(int32_t id) {
  if (IsValidCategory(id) != 0) return nullptr;
  const uint32_t index = IdRecordIndex(id);
  if (index == records_data::kNoRecordIndex) return nullptr;
  return GetTableRecordSlotItems(int32_t(index));
}

uint8_t* GetTableRecordBlock() {
  return gPlayerRecordStore != nullptr ? gPlayerRecordStore->idRecordBlock.data() : nullptr;
}

int32_t TableRecordCount() { return records_data::kRecordCount; }

// Works in two passes: the first frees every item, so that slots no preset names end up free
// instead of keeping an earlier build's item; the second writes the preset members.
void BuildTableSlotItems() {
  SlotDataTables* tables = gSlotDataTables;
  if (tables == nullptr || GetRecordElementBlock() == nullptr) return;
  for (int32_t t = 0; t < records_data::kRecordCount; ++t) {
    uint8_t* items = GetTableRecordSlotItems(t);
    for (int32_t s = 0; s < record_data::kTableSlotItemCount; ++s)
      FreeTableSlotItem(items + size_t(s) * RecordElementBlockLayout::kElementSize);
  }
  // By now the items are already free, so a catalogue without presets leaves the table records
  // with empty slots.
  if (tables->presets == nullptr || tables->presets->rows == nullptr) return;
  int32_t built = 0;
  for (int32_t f = 0; f < tables->presets->count; ++f) {
    const SlotPreset& entry = tables->presets->rows[f];
    const int32_t id = int32_t(entry.key);
    uint8_t* items = GetTableSlotItems(id);
    if (IsValidCategory(id) != 0 || items == nullptr || entry.members == nullptr) continue;
    ++built;
    // A preset of 14 members has members 0..10 read and the last three ignored.
    const int32_t n =
        entry.count < record_data::kTableSlotItemCount ? entry.count : record_data::kTableSlotItemCount;
    for (int32_t k = 0; k < n; ++k) {
      const SlotPresetMember& d = entry.members[k];
      // The slot number is the item's position in the row, so 11 would land on the next table
      // record's first item. When two members name the same slot, the later one wins.
      if (d.slot >= record_data::kTableSlotItemCount) continue;
      uint8_t* item = items + size_t(d.slot) * RecordElementBlockLayout::kElementSize;
      StoreBE16(item + 0, d.slot);
      StoreBE16(item + 2, d.itemId);
      // The extra word at byte 6 is not written here and keeps the zero from the freeing pass.
      StoreBE16(item + 4, 0);
      if (d.slot != 10) continue;
      // The id is known not to be a player's, so this reaches the id record in the table block;
      // the class is cut to its low eight bits.
      if (uint8_t* profile = GetRecordById(id))
        profile[kTableTopSlotClass] =
            uint8_t(GetSlotItemField(&tables->itemTable, 0, 10, d.itemId, kTableSlotClassField));
    }
  }
  EngineLog().debug("records: {} table records took their templates' items", built);
}

// Can run again: an existing store is emptied in place, so pointers into it stay valid. The
// settings block and the statics are left alone.
void InitPlayerRecordStore() {
  if (gPlayerRecordStore == nullptr) {
    CreatePlayerRecordStore();
    gRecordStoreSideBlock = gStoreSideBlockStorage;
  }
  // Covers a store that existed before this call; a side block registered earlier is kept and only
  // zeroed below.
  if (gRecordStoreSideBlock == nullptr) gRecordStoreSideBlock = gStoreSideBlockStorage;
  PlayerRecordStoreData* store = gPlayerRecordStore;
  // The whole store image: head words, inventory, records, colour sets and
  // state records (the statics are not part of it).
  store->headWords.fill(0);
  std::memset(store->base.data(), 0, RecordStoreBaseLayout::kSize);
  for (PlayerRecord& record : store->players) std::memset(record.data(), 0, PlayerRecordLayout::kSize);
  std::memset(GetColourSets(), 0, size_t(ColourSetLayout::kCount) * ColourSetLayout::kSize);
  std::memset(GetPlayerStateRecords(), 0,
              size_t(PlayerStateRecordLayout::kCount) * PlayerStateRecordLayout::kSize);
  std::memset(gRecordStoreSideBlock, 0, kRecordStoreSideBlockBytes);
  store->idRecordBlock.fill(0);
  std::memset(GetRecordElementBlock(), 0, RecordElementBlockLayout::kSize);
  // A static holder stands in for the single-word heap object: it cannot
  // fail and lives as long as the program.
  if (gStoreSideBlockHandle == nullptr) gStoreSideBlockHandle = &gStoreSideBlockHolder;
  // Comes after the fallback above, so the handle and gRecordStoreSideBlock name the same bytes.
  gStoreSideBlockHandle->sideBlock = gRecordStoreSideBlock;
  // The memset above left zeros, which would read as slot 0 and item 0, so each item still has to
  // be marked free. The player slot entries below need the same step for the same reason.
  for (int32_t t = 0; t < records_data::kRecordCount; ++t) {
    uint8_t* items = GetTableRecordSlotItems(t);
    for (int32_t s = 0; s < record_data::kTableSlotItemCount; ++s)
      FreeTableSlotItem(items + size_t(s) * RecordElementBlockLayout::kElementSize);
  }
  for (PlayerRecord& record : store->players)
    ResetSlotTable(record.data() + PlayerRecordLayout::kSlotEntries);
}

// The source must hold a complete image, since no length is passed. The store has to exist
// already; table records, statics, settings and side block are not written.
void LoadRecordStoreImage(const uint8_t* source) {
  PlayerRecordStoreData* store = gPlayerRecordStore;
  if (store == nullptr || source == nullptr) return;
  using S = RecordStoreSectionLayout;
  // Loading and storing with the same byte order leaves the bytes exactly as they stand in the
  // image.
  for (size_t w = 0; w < S::kHeadWordBytes / 4; ++w)
    StoreBE32(store->headWords.data() + 4 * w, LoadBE32(source + S::kHeadWords + 4 * w));
  std::memcpy(store->base.data(), source + S::kBase, RecordStoreBaseLayout::kSize);
  // The store's record area is not one block here: copy it part by part in
  // the order CopyPlayerRecordArea takes.
  const uint8_t* area = source + S::kPlayerRecords;
  for (size_t i = 0; i < store->players.size(); ++i)
    std::memcpy(store->players[i].data(), area + i * PlayerRecordLayout::kSize, PlayerRecordLayout::kSize);
  std::memcpy(GetColourSets(), source + S::kColourSets,
              size_t(ColourSetLayout::kCount) * ColourSetLayout::kSize);
  // State records go through CopyPlayerStateRecord rather than one memcpy because only selected
  // parts of each are taken over. The same offset serves both sides.
  for (int32_t k = 0; k < PlayerStateRecordLayout::kCount; ++k) {
    const size_t at = size_t(k) * PlayerStateRecordLayout::kSize;
    CopyPlayerStateRecord(GetPlayerStateRecords() + at, source + S::kStateRecords + at);
  }
}

void CopyPlayerRecordArea(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  using S = RecordStoreSectionLayout;
  constexpr size_t kRecords = 7 * PlayerRecordLayout::kSize;
  constexpr size_t kColours = size_t(ColourSetLayout::kCount) * ColourSetLayout::kSize;
  constexpr size_t kStateOffset = S::kStateRecords - S::kPlayerRecords;
  // The single memmove below spans records and colour sets, and the state records are addressed
  // from its end. The build stops if the layout ever puts something between them or changes the
  // number of records.
  static_assert(kStateOffset == kRecords + kColours);
  // memmove allows the two areas to overlap, but that covers this part only, not the state records
  // copied below.
  std::memmove(destination, source, kRecords + kColours);
  for (int32_t k = 0; k < PlayerStateRecordLayout::kCount; ++k) {
    const size_t at = kStateOffset + size_t(k) * PlayerStateRecordLayout::kSize;
    CopyPlayerStateRecord(destination + at, source + at);
  }
}

// The outer pointer is followed at each call, so a block exchanged later is picked up. The caller
// keeps i inside the block.
uint8_t GetByteAtOffset(uint8_t* const* block, int32_t i) {
  return block != nullptr && *block != nullptr ? (*block)[i] : 0;
}

void SetByteAtOffset(uint8_t* const* block, int32_t i, uint8_t value) {
  if (block != nullptr && *block != nullptr) (*block)[i] = value;
}
