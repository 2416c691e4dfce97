/*
 * Reads and edits big-endian player records and the record store they refer to. A player's slot
 * entry holds an index into the store's id table plus four fields copied from the entry it names,
 * so the two must change together: setting an id copies the fields again, and removing a table
 * entry renumbers the ids in the player records. Bounds-checked address helpers carry the lookups
 * and give null for a missing store or a bad index, which callers turn into an empty answer.
 */
#include "ui/records/player_records.h"

#include <cstring>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/record_store_init.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_valuation.h"

namespace {

using PL = PlayerRecordLayout;
using RL = RecordStoreInitLayout;
constexpr uint16_t kEmpty = 0xFFFF;

// The one bounds check for the id table. Callers rely on its null both for a missing store and for
// an index outside 0..999.
uint8_t* IdEntry(uint8_t* store, int32_t i) {
  return store != nullptr && i >= 0 && i < kIdTableEntries
             ? store + RL::kItemEntries + RL::kItemEntrySize * size_t(i)
             : nullptr;
}

uint8_t* SlotEntry(uint8_t* record, int32_t slot) {
  if (record == nullptr || slot < 0 || slot >= int32_t(PL::kSlotEntryCount)) return nullptr;
  return record + PL::kSlotEntries + PL::kSlotEntrySize * size_t(slot);
}

}  // namespace

uint16_t GetSlotEntryId(const uint8_t* record, int32_t slot) {
  const uint8_t* e = SlotEntry(const_cast<uint8_t*>(record), slot);
  return e != nullptr ? LoadBE16(e) : kEmpty;
}

// The id takes the first two bytes, so field k starts at byte 2 + 2k: field 0 at 2 and field 3 at
// 8.
uint8_t* SlotEntryField(uint8_t* record, int32_t slot, int32_t k) {
  uint8_t* e = SlotEntry(record, slot);
  return e != nullptr && k >= 0 && k < 4 ? e + 2 + 2 * size_t(k) : nullptr;
}

void SetSlotEntryId(uint8_t* record, int32_t slot, uint16_t id) {
  uint8_t* e = SlotEntry(record, slot);
  if (e == nullptr) return;
  StoreBE16(e, id);
  // The empty id needs no test of its own: 0xFFFF widens to 65535, which is past the table, so the
  // lookup gives null and the empty values below are used.
  const uint8_t* entry = IdEntry(GetRecordStoreBase(), int32_t(id));
  const uint16_t fields[4] = {entry ? LoadBE16(entry) : kEmpty, entry ? LoadBE16(entry + 2) : kEmpty,
                              entry ? LoadBE16(entry + 4) : uint16_t(0),
                              entry ? LoadBE16(entry + 6) : uint16_t(0)};
  for (size_t k = 0; k < 4; ++k) StoreBE16(e + 2 + 2 * k, fields[k]);
}

void SetPlayerRecord(int32_t player, const uint8_t* source) {
  uint8_t* r = GetPlayerRecord(player);
  // The source may overlap the target, which memmove allows; copying a record onto itself is
  // skipped.
  if (r != nullptr && source != nullptr && r != source) std::memmove(r, source, PL::kSize);
}

void ApplyRecordSelections(uint8_t*, int32_t) {}

void ApplyStateToPlayerRecord(uint8_t* record, const uint8_t* stateData) {
  if (record == nullptr || stateData == nullptr) return;
  // The offset of the slot entries serves as the length, so everything ahead of them is replaced
  // and the entries themselves stay. The source must hold at least that many bytes.
  std::memcpy(record, stateData, PL::kSlotEntries);
}

uint8_t* GetPlayerSavedData(int32_t player) {
  uint8_t* first = GetPlayerStateRecords();
  if (first == nullptr || player < 0 || player >= PlayerStateRecordLayout::kCount) return nullptr;
  return first + PlayerStateRecordLayout::kSize * size_t(player);
}

void RecordDataCompose() {}
void CallPlayerRecordPair() {}

int32_t GetIdEntryValue(uint8_t* store, int32_t index, int32_t key) {
  const uint8_t* e = IdEntry(store, index);
  if (e == nullptr || gSlotDataTables == nullptr) return 0;
  const uint16_t slot = LoadBE16(e);
  if (slot == kEmpty || LoadBE16(e + 2) == kEmpty) return 0;
  // The entry's first word selects the item's slot and the caller's key the item within it.
  const SlotItemRecord* item = FindSlotItemRecord(&gSlotDataTables->itemTable, 0, int32_t(slot), key);
  if (item == nullptr) return 0;
  // Integer division drops the odd unit: a scaled value of 301 gives 150.
  return ScaledSlotValue(item, int32_t(LoadBE16(e + 4))) / 2;
}

void RemoveIdEntry(uint8_t* store, int32_t index) {
  uint8_t* e = IdEntry(store, index);
  if (e == nullptr) return;
  uint8_t* last = IdEntry(store, kIdTableEntries - 1);
  // Moves only the entries behind the removed one. For index 997 that is two entries, 998 and 999;
  // for index 999 the length is zero and only the clearing below takes effect.
  std::memmove(e, e + RL::kItemEntrySize, size_t(last - e));
  StoreBE16(last, kEmpty);
  StoreBE16(last + 2, kEmpty);
  StoreBE16(last + 4, 0);
  StoreBE16(last + 6, 0);
  // The player records name entries by index: keep them on their entries.
  for (int32_t p = 0; p < 7; ++p) {
    uint8_t* record = GetPlayerRecord(p);
    if (record == nullptr) continue;
    for (int32_t s = 0; s < int32_t(PL::kSlotEntryCount); ++s) {
      const uint16_t id = GetSlotEntryId(record, s);
      // Empty ids must be skipped first, or 0xFFFF would count as a high index and be lowered to
      // 0xFFFE. With index 5 removed, id 4 stays, 5 becomes empty and 6 becomes 5.
      if (id == kEmpty || int32_t(id) < index) continue;
      // Only the id word is written. A moved entry keeps its contents, so the four fields copied
      // from it still match.
      StoreBE16(SlotEntry(record, s), int32_t(id) == index ? kEmpty : uint16_t(id - 1));
    }
  }
}

uint8_t* FindIdEntryPair(uint8_t* store, int32_t slot, int32_t itemId) {
  for (int32_t i = 0; i < kIdTableEntries; ++i) {
    uint8_t* e = IdEntry(store, i);
    if (e == nullptr) return nullptr;
    // Both arguments are cut to 16 bits, so -1 and -1 would match an empty entry; the last test
    // rules that out.
    if (LoadBE16(e) == uint16_t(slot) && LoadBE16(e + 2) == uint16_t(itemId) && LoadBE16(e) != kEmpty)
      return e;
  }
  return nullptr;
}

uint16_t FindIdEntryValue(uint8_t* store, int32_t slot, int32_t itemId) {
  const uint8_t* e = FindIdEntryPair(store, slot, itemId);
  return e != nullptr ? LoadBE16(e + 4) : 0;
}

int32_t RecountEntryPairs(uint8_t* store, int32_t slot, int32_t itemId) {
  int32_t n = 0;
  // Counts by a full scan on each call, so the result reflects removals at once.
  for (int32_t i = 0; i < kIdTableEntries; ++i) {
    const uint8_t* e = IdEntry(store, i);
    if (e == nullptr) break;
    if (LoadBE16(e) == uint16_t(slot) && LoadBE16(e + 2) == uint16_t(itemId) && LoadBE16(e) != kEmpty) ++n;
  }
  return n;
}

int32_t FindShortEntryA(uint8_t* store, int32_t key, int32_t id) {
  if (store == nullptr) return 0;
  for (int32_t i = 0; i < RL::kPairEntryCount; ++i) {
    const uint8_t* p = store + RL::kPairEntries + RL::kSmallEntrySize * size_t(i);
    // Compares the low 16 bits of both arguments and stops at the first match.
    if (LoadBE16(p) == uint16_t(key) && LoadBE16(p + 2) == uint16_t(id)) return 1;
  }
  return 0;
}

int32_t GetRecordStoreBalance() {
  const uint8_t* store = GetRecordStoreBase();
  return store != nullptr ? int32_t(LoadBE32(store + RL::kBalance)) : 0;
}

void SetRecordStoreBalance(int32_t value) {
  // Stores the value as given; keeping it within kBalanceLimit is up to the caller.
  if (uint8_t* store = GetRecordStoreBase()) StoreBE32(store + RL::kBalance, uint32_t(value));
}

int32_t GetRecordStorePoints() {
  const uint8_t* store = GetRecordStoreBase();
  return store != nullptr ? int32_t(LoadBE16(store + RL::kCountedEntries + 2)) : 0;
}

void SetRecordStorePoints(int32_t value) {
  // The field is 16 bits wide, so callers must keep the value within 0..65535.
  if (uint8_t* store = GetRecordStoreBase()) StoreBE16(store + RL::kCountedEntries + 2, uint16_t(value));
}

uint8_t* GetRecordStoreEntry32(int32_t index) {
  uint8_t* first = GetColourSets();
  if (first == nullptr || index < 0 || index >= ColourSetLayout::kCount) return nullptr;
  return first + ColourSetLayout::kSize * size_t(index);
}

void WriteSavedColourEntry(int32_t index, const uint8_t* source) {
  uint8_t* e = GetRecordStoreEntry32(index);
  // The source must supply a full entry and must not overlap the saved one, since memcpy does the
  // copying.
  if (e != nullptr && source != nullptr) std::memcpy(e, source, ColourSetLayout::kSize);
}
