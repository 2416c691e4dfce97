/*
 * Edits player records together with the inventory they draw on. A slot entry holds an inventory
 * index and an inline copy of that inventory item; GetSlotItemRef picks one side and SyncSlotItem
 * copies it over the other, so code that changes an index or an item must sync afterwards.
 * RecordDataCompose derives record values from the inline copies and therefore runs after the
 * sync. Removing an inventory entry shifts the later ones down, so RemoveIdEntry also renumbers
 * the slots of the seven players. Catalogue lookups go through the global gSlotDataTables, and
 * most calculations fall back to 0 or leave the record alone without it.
 */
#include "engine/records/player_records.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "base/blob.h"
#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/math/saturating_truncate.h"
#include "engine/records/id_queries.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_data.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/record_store_init.h"
#include "engine/records/state_records.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/game_data_members.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_valuation.h"

namespace {

using PL = PlayerRecordLayout;
using RL = RecordStoreInitLayout;
// Marks a free item or pair, and as a slot's index says that the slot names no inventory entry.
constexpr uint16_t kEmpty = 0xFFFF;

// The range check is what turns an empty slot's index 0xFFFF into null; GetSlotItemRef and
// SyncSlotItem rely on that.
uint8_t* IdEntry(uint8_t* store, int32_t i) {
  return store != nullptr && i >= 0 && i < kIdTableEntries
             ? store + RL::kItemEntries + RL::kItemEntrySize * size_t(i)
             : nullptr;
}

// Checks nothing: callers test the store and keep k below kPairEntryCount.
uint8_t* PairEntry(uint8_t* store, int32_t k) {
  return store + RL::kPairEntries + RL::kSmallEntrySize * size_t(k);
}

void FreeItemEntry(uint8_t* e) {
  StoreBE16(e + 0, kEmpty);
  StoreBE16(e + 2, kEmpty);
  StoreBE16(e + 4, 0);
  StoreBE16(e + 6, 0);
}

// The registry's four service words come before its pairs.
constexpr size_t kRegistryServiceWordBytes = 16;
// The profile's top slot class byte and the catalogue field it comes from.
constexpr size_t kTopSlotClassOffset = 402;
constexpr int32_t kSlotClassField = 21;
// The catalogue item's amount field, and the word of a level record each
// slot kind 1..10 reads its level rate from.
constexpr int32_t kAmountField = 19;
// Indexed by slot number; element 0 is only a filler, since GetIdEntryValue looks here for slots
// 1..10 alone. Slots 4 and 5 share word 12, slots 6 and 7 word 14.
constexpr int32_t kLevelWordOfSlot[11] = {0, 8, 16, 4, 12, 12, 14, 14, 17, 18, 19};
// The value block's derived values: the odd ones from the slot-6 item's
// template, the even ones from the slot-7 item's.
constexpr int32_t kTemplateField = 22;
// The first and last value numbers taken from templates: even values run 4..26 and odd ones 3..25.
constexpr int32_t kFirstTemplateValue = 3;
constexpr int32_t kLastTemplateValue = 26;

int32_t CatalogueValueAt(const uint8_t* record, int32_t mode, int32_t slot, int32_t level) {
  const SlotItemRecord* item = GetSlotCatalogueItem(record, mode, slot);
  return item != nullptr ? ScaledSlotValue(item, level) : 0;
}
int32_t CatalogueRateValue(const uint8_t* record, int32_t mode, int32_t slot, int32_t row, int32_t factor) {
  const SlotItemRecord* item = GetSlotCatalogueItem(record, mode, slot);
  return item != nullptr ? SlotItemRatePercent(item, row, factor) : 0;
}
// Neither pointer is ever null, because SetSlotItemValueHooks puts the default back for a null
// argument; the callers can call without a test.
SlotItemValueAtFn gSlotValueAt = &CatalogueValueAt;
SlotItemRateValueFn gSlotRateValue = &CatalogueRateValue;

// The value template the catalogue item of a slot's inline item selects;
// null without one.
const uint8_t* SlotValueTemplate(uint8_t* record, int32_t slot) {
  if (gSlotDataTables == nullptr) return nullptr;
  // Mode 1 reads the inline copy, so the template follows what the record itself holds.
  const SlotItemRecord* item = GetSlotCatalogueItem(record, 1, slot);
  if (item == nullptr) return nullptr;
  return GetWideRecord(&gSlotDataTables->wideRecords, uint32_t(SlotItemField(*item, kTemplateField)));
}

// The first record other than `ownId` in use, -1 for none.
int32_t FirstOtherRecordInUse(int32_t ownId) {
  // The lowest-numbered record wins. DeletePlayerRecord has to pass the id it is deleting, since
  // that record is still marked in use at that point.
  for (int32_t j = 0; j < 7; ++j)
    if (j != ownId && IsPlayerRecordActive(j) != 0) return j;
  return -1;
}

// Slot 3's entry starts 3 x 10 = 30 bytes into the slot table.
uint8_t* RecordSlotEntry(uint8_t* record, int32_t slot) {
  if (record == nullptr || slot < 0 || slot >= int32_t(PL::kSlotEntryCount)) return nullptr;
  return record + PL::kSlotEntries + PL::kSlotEntrySize * size_t(slot);
}

}  // namespace

uint16_t GetSlotEntryId(const uint8_t* record, int32_t slot) {
  // The cast only lets reader and writers share one lookup; nothing is written through it.
  const uint8_t* e = RecordSlotEntry(const_cast<uint8_t*>(record), slot);
  return e != nullptr ? LoadBE16(e) : kEmpty;
}

// Field k skips the index word and addresses the inline copy: 0 is the slot, 1 the item id at byte
// 4, 2 the value and 3 the extra word.
uint8_t* SlotEntryField(uint8_t* record, int32_t slot, int32_t k) {
  uint8_t* e = RecordSlotEntry(record, slot);
  return e != nullptr && k >= 0 && k < 4 ? e + 2 + 2 * size_t(k) : nullptr;
}

// The sync pulls the newly named inventory item into the inline copy. An id that names no entry is
// stored, but the copy keeps its former contents.
void SetSlotEntryId(uint8_t* record, int32_t slot, uint16_t id) {
  uint8_t* e = RecordSlotEntry(record, slot);
  if (e == nullptr) return;
  StoreBE16(e, id);
  SyncSlotItem(record, 0, slot);
}

void SetPlayerRecord(int32_t player, const uint8_t* source) {
  uint8_t* r = GetPlayerRecord(player);
  if (r != nullptr && source != nullptr && r != source) std::memmove(r, source, PL::kSize);
}

void ApplyStateToPlayerRecord(uint8_t* record, const uint8_t* stateData) {
  // The participant's expanded record: profile, values and the tail bytes;
  // the record's own slot-data words and slot entries stay.
  CopyRecordFromExpanded(record, stateData);
}

uint8_t* GetPlayerSavedData(int32_t player) {
  uint8_t* first = GetPlayerStateRecords();
  if (first == nullptr || player < 0 || player >= PlayerStateRecordLayout::kCount) return nullptr;
  return first + PlayerStateRecordLayout::kSize * size_t(player);
}

// Reads the inline item copies of slots 10, 7 and 6, so these must be in step with the inventory
// before the call.
void RecordDataCompose(uint8_t* record) {
  if (record == nullptr) return;
  if (gSlotDataTables != nullptr) {
    SlotTable* table = &gSlotDataTables->itemTable;
    const uint16_t itemId = LoadBE16(RecordSlotEntry(record, 10) + 4);
    // The item is looked up first so that an unknown one leaves the class byte as it was.
    if (FindSlotItemRecord(table, 0, 10, itemId) != nullptr)
      record[kTopSlotClassOffset] = uint8_t(GetSlotItemField(table, 0, 10, itemId, kSlotClassField));
  }
  uint8_t* values = record + PL::kExtension;
  // Even values from the slot-7 item's template, then odd ones from the
  // slot-6 item's; a slot without a template keeps its values.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const uint8_t* source = SlotValueTemplate(record, pass == 0 ? 7 : 6);
    if (source == nullptr) continue;
    // The first pass copies values 4, 6 .. 26 and the second 3, 5 .. 25, each from the same
    // position in its template. The two sets never overlap.
    for (int32_t v = kFirstTemplateValue + (pass == 0 ? 1 : 0); v <= kLastTemplateValue; v += 2)
      StoreBE16(values + 2 * size_t(v), LoadBE16(source + 2 * size_t(v)));
  }
  TableAEntry entry{};
  // Value 54 selects the table entry from which values 50, 55 and 56 are found. If that lookup
  // fails, those three keep what they had.
  if (CopyTableAEntryIdAB(uint16_t(int16_t(LoadBE16(values + 2 * 54))), 0, 0, &entry) == 0) return;
  // One key taken from the entry drives the three searches below, which keeps the values 55, 56
  // and 50 matched to each other.
  const uint16_t group = TableAEntryLookupKey(entry);
  StoreBE16(values + 2 * 55, FindTableAIdByLookupKey(4, group));
  StoreBE16(values + 2 * 56, FindTableAIdByLookupKey(6, group));
  StoreBE16(values + 2 * 50, FindTableAIdByLookupKey(7, group));
}

void RepairPlayerRecord(int32_t recordIndex) {
  uint8_t* record = GetPlayerRecord(recordIndex);
  if (record == nullptr) return;
  // Has to precede RecordDataCompose, which would otherwise derive its values from outdated inline
  // copies.
  SyncAllSlotItems(record, 0);
  RecordDataCompose(record);
}
void CallPlayerRecordPair() {}

// The value is the catalogue amount times a percentage: the base rate, plus a level-dependent word
// for slots 1..10. An amount of 200 at 150 gives 30000 / 100 = 300.
int32_t GetIdEntryValue(uint8_t* inventory, int32_t index) {
  const uint8_t* e = IdEntry(inventory, index);
  SlotDataTables* tables = gSlotDataTables;
  if (e == nullptr || tables == nullptr) return 0;
  const uint16_t slot = LoadBE16(e);
  const uint16_t itemId = LoadBE16(e + 2);
  float k = record_data::kItemValueBase;
  if (slot >= 1 && slot <= 10) {
    const LevelModifierRecord* level = ClampedSearch(tables, int32_t(LoadBE16(e + 4)));
    // A value past the last threshold has no level record: the last one.
    if (level == nullptr && tables->levelModifiers != nullptr && tables->levelModifiers->rows != nullptr &&
        tables->levelModifiers->count > 0)
      level = &tables->levelModifiers->rows[tables->levelModifiers->count - 1];
    if (level != nullptr) k = float(k + level->values[kLevelWordOfSlot[slot]]);
  }
  const int32_t amount =
      GetSlotItemField(&tables->itemTable, 0, int32_t(slot), int32_t(itemId), kAmountField);
  const float p = float(float(amount) * k);
  // The product loses its fraction, is cut to 32 bits and divided as unsigned, so the result
  // rounds down: 199 at 50 is 9950, which gives 99.
  return int32_t(uint32_t(uint64_t(TruncateSaturating64(p))) / 100u);
}

// Closes the gap by moving each later entry down one place and renumbering the player slots that
// named it. A slot naming the removed entry itself is not changed here; DeletePlayerRecord resets
// its record afterwards.
int32_t RemoveIdEntry(uint8_t* store, int32_t index) {
  // An empty slot's index 0xFFFF ends here with 0, so DeletePlayerRecord can pass slot ids without
  // testing them.
  if (store == nullptr || index < 0 || index >= kIdTableEntries) return 0;
  FreeItemEntry(IdEntry(store, index));
  // Must run upward: a slot changed from 8 to 7 is then never met again, while a downward pass
  // would match it at 7 and lower it a second time.
  for (int32_t j = index + 1; j < kIdTableEntries; ++j) {
    uint8_t* moved = IdEntry(store, j);
    // The entry is copied before any slot is synced, because the sync reads the item from its new
    // place. The old place still holds the same bytes, so the kind can be read from it below.
    std::memcpy(IdEntry(store, j - 1), moved, RL::kItemEntrySize);
    const uint16_t kind = LoadBE16(moved);
    if (kind == kEmpty || LoadBE16(moved + 2) == kEmpty) continue;
    // Only the slot of the moved item's own kind can name it.
    if (kind > 10) continue;
    for (int32_t p = 0; p < 7; ++p) {
      uint8_t* record = GetPlayerRecord(p);
      // With entry 5 removed, a slot of kind 3 that named entry 8 becomes 7 when j is 8.
      if (record == nullptr || GetSlotEntryId(record, kind) != uint16_t(j)) continue;
      StoreBE16(RecordSlotEntry(record, kind), uint16_t(j - 1));
      SyncSlotItem(record, 0, kind);
    }
  }
  // The shift leaves the last entry standing twice, so its old place is freed.
  FreeItemEntry(IdEntry(store, kIdTableEntries - 1));
  return 1;
}

// The first match wins. Searching for 0xFFFF in both words finds the first free entry.
int32_t FindIdEntryIndex(uint8_t* store, int32_t slot, int32_t itemId) {
  for (int32_t i = 0; i < kIdTableEntries; ++i) {
    const uint8_t* e = IdEntry(store, i);
    if (e == nullptr) return -1;
    if (LoadBE16(e) == uint16_t(slot) && LoadBE16(e + 2) == uint16_t(itemId)) return i;
  }
  return -1;
}

uint8_t* FindIdEntryPair(uint8_t* store, int32_t slot, int32_t itemId) {
  const int32_t i = FindIdEntryIndex(store, slot, itemId);
  if (i >= 0) return IdEntry(store, i);
  // A miss once answered the entry before the first, whose value field is
  // half of the balance: the scratch entry instead, read as a free entry.
  uint8_t* scratch = InventoryScratchEntry();
  // The scratch entry is wiped at each miss, so whatever a caller writes to it does not reach the
  // inventory and is gone at the next miss.
  FreeItemEntry(scratch);
  return scratch;
}

// A miss reads as 0, because freeing the scratch entry zeroes its value word.
uint16_t FindIdEntryValue(uint8_t* store, int32_t slot, int32_t itemId) {
  return LoadBE16(FindIdEntryPair(store, slot, itemId) + 4);
}

int32_t RecountEntryPairs(uint8_t* store, int32_t slot, int32_t itemId) {
  int32_t n = 0;
  for (int32_t i = 0; i < kIdTableEntries; ++i) {
    const uint8_t* e = IdEntry(store, i);
    if (e == nullptr) break;
    // The two tests against kEmpty keep a search for 0xFFFF from counting free entries.
    if (LoadBE16(e) == uint16_t(slot) && LoadBE16(e + 2) == uint16_t(itemId) && LoadBE16(e) != kEmpty &&
        LoadBE16(e + 2) != kEmpty)
      ++n;
  }
  return n;
}

// The stored pairs are tried first; without a match, or without a store, PairKeyedTest decides the
// answer.
int32_t FindShortEntryA(uint8_t* store, int32_t key, int32_t id) {
  if (store != nullptr) {
    for (int32_t i = 0; i < RL::kPairEntryCount; ++i) {
      const uint8_t* p = PairEntry(store, i);
      if (LoadBE16(p) == uint16_t(key) && LoadBE16(p + 2) == uint16_t(id)) return 1;
    }
  }
  return PairKeyedTest(key, id);
}

// Searches all pairs before adding, since a free pair may lie in front of the one sought and
// stopping there would store it twice. Answers the pair's position, or -1 when nothing is free.
int32_t FindOrAddOwnedPair(uint8_t* store, uint16_t first, uint16_t second) {
  if (store == nullptr) return -1;
  for (int32_t i = 0; i < RL::kPairEntryCount; ++i) {
    const uint8_t* p = PairEntry(store, i);
    const uint16_t a = LoadBE16(p), b = LoadBE16(p + 2);
    if (a != kEmpty && b != kEmpty && a == first && b == second) return i;
  }
  for (int32_t i = 0; i < RL::kPairEntryCount; ++i) {
    uint8_t* p = PairEntry(store, i);
    // One 0xFFFF half is enough to make a pair free here, whereas AddIdPair asks for both.
    if (LoadBE16(p) != kEmpty && LoadBE16(p + 2) != kEmpty) continue;
    StoreBE16(p, first);
    StoreBE16(p + 2, second);
    return i;
  }
  return -1;
}

// Points at the service words in front of the pairs, so the functions taking a registry add those
// 16 bytes back before they index.
uint8_t* GetObtainedItemRegistry() {
  uint8_t* statics = GetRecordStoreStatics();
  return statics != nullptr ? statics + RL::kObtainedItems - kRegistryServiceWordBytes : nullptr;
}

// Only the pairs are freed; the service words in front keep their values.
void ClearObtainedItemRegistry(uint8_t* registry) {
  if (registry == nullptr) return;
  for (int32_t p = 0; p < RL::kObtainedItemCount; ++p) {
    uint8_t* pair = registry + kRegistryServiceWordBytes + RL::kSmallEntrySize * size_t(p);
    StoreBE16(pair, kEmpty);
    StoreBE16(pair + 2, kEmpty);
  }
}

int32_t HasIdPair(const uint8_t* registry, uint16_t slot, uint16_t itemId) {
  if (registry == nullptr) return 0;
  for (int32_t p = 0; p < RL::kObtainedItemCount; ++p) {
    const uint8_t* pair = registry + kRegistryServiceWordBytes + RL::kSmallEntrySize * size_t(p);
    if (LoadBE16(pair) == slot && LoadBE16(pair + 2) == itemId) return 1;
  }
  return 0;
}

void AddIdPair(uint8_t* registry, uint16_t slot, uint16_t itemId) {
  if (registry == nullptr) return;
  for (int32_t p = 0; p < RL::kObtainedItemCount; ++p) {
    uint8_t* pair = registry + kRegistryServiceWordBytes + RL::kSmallEntrySize * size_t(p);
    const uint16_t a = LoadBE16(pair), b = LoadBE16(pair + 2);
    // The duplicate test comes before the free test, so an item registered earlier returns without
    // being added to the inventory again.
    if (a == slot && b == itemId) return;
    // Pairs are filled from the front, so the search for a duplicate can end at the first free
    // one.
    if (a != kEmpty || b != kEmpty) continue;
    StoreBE16(pair, slot);
    StoreBE16(pair + 2, itemId);
    // Reached only for a newly registered pair; a full registry adds nothing to the inventory
    // either.
    AddIdEntry(GetRecordStoreBase(), slot, itemId, 0, 0);
    return;
  }
}

// Mode 0 gives the inventory entry the slot's index names, mode 1 the inline copy behind that
// index. Both sides are four words in the same order, so callers can treat them alike. An index
// outside the inventory, a bad slot or another mode gives null.
uint8_t* GetSlotItemRef(uint8_t* record, int32_t mode, int32_t slot) {
  uint8_t* e = RecordSlotEntry(record, slot);
  if (e == nullptr) return nullptr;
  if (mode == 0) return IdEntry(GetRecordStoreBase(), int32_t(LoadBE16(e)));
  if (mode == 1) return e + 2;
  return nullptr;
}

// The mode names the side to copy from: 0 refreshes the inline copy from the inventory, 1 writes
// the inline copy back into the inventory.
void SyncSlotItem(uint8_t* record, int32_t mode, int32_t slot) {
  const uint8_t* source = GetSlotItemRef(record, mode, slot);
  uint8_t* target = GetSlotItemRef(record, mode == 0 ? 1 : 0, slot);
  // A slot naming no entry has one side only: nothing to keep in step.
  if (source == nullptr || target == nullptr || (mode != 0 && mode != 1)) return;
  for (size_t f = 0; f < 4; ++f) StoreBE16(target + 2 * f, LoadBE16(source + 2 * f));
}

// Slot 0 is left out, as it is in the other loops over slots here.
void SyncAllSlotItems(uint8_t* record, int32_t mode) {
  for (int32_t s = 1; s <= 10; ++s) SyncSlotItem(record, mode, s);
}

int32_t SumSlotItemIdValues(uint8_t* record) {
  if (record == nullptr) return 0;
  int32_t total = 0;
  uint8_t* store = GetRecordStoreBase();
  for (int32_t s = 1; s <= 10; ++s) {
    const uint16_t index = GetSlotEntryId(record, s);
    // Passes over empty slots, whose index is 0xFFFF.
    if (index < kIdTableEntries) total += GetIdEntryValue(store, index);
  }
  return total;
}

uint32_t GetSlotEntryValue(const uint8_t* record, int32_t mode, int32_t slot) {
  const uint8_t* item = GetSlotItemRef(const_cast<uint8_t*>(record), mode, slot);
  return item != nullptr ? LoadBE16(item + 4) : 0;
}

// Writes to the side the mode names and then pushes the item to the other, so both hold the
// limited value. In mode 0 a slot that names no entry changes nothing.
void SetSlotEntryValue(uint8_t* record, int32_t mode, int32_t slot, int32_t value) {
  uint8_t* item = GetSlotItemRef(record, mode, slot);
  if (item == nullptr) return;
  const int32_t limited = value > record_data::kSlotValueLimit ? record_data::kSlotValueLimit : value;
  StoreBE16(item + 4, uint16_t(limited));
  SyncSlotItem(record, mode, slot);
}

const SlotItemRecord* GetSlotCatalogueItem(const uint8_t* record, int32_t mode, int32_t slot) {
  const uint8_t* item = GetSlotItemRef(const_cast<uint8_t*>(record), mode, slot);
  if (item == nullptr || gSlotDataTables == nullptr) return nullptr;
  // A free item (an empty slot's copy) has no catalogue item.
  if (LoadBE16(item) == kEmpty || LoadBE16(item + 2) == kEmpty) return nullptr;
  // The search uses the slot asked for, not the slot word stored in the item.
  return FindSlotItemRecord(&gSlotDataTables->itemTable, 0, slot, int32_t(LoadBE16(item + 2)));
}

// Goes through the hook, so a replaced calculation also reaches SumSlotItemValues.
int32_t GetSlotItemValueAt(const uint8_t* record, int32_t mode, int32_t slot, int32_t level) {
  return gSlotValueAt(record, mode, slot, level);
}

int32_t GetSlotItemRateValue(const uint8_t* record, int32_t mode, int32_t slot, int32_t row, int32_t factor) {
  return gSlotRateValue(record, mode, slot, row, factor);
}

void SetSlotItemValueHooks(SlotItemValueAtFn valueAt, SlotItemRateValueFn rateValue) {
  gSlotValueAt = valueAt != nullptr ? valueAt : &CatalogueValueAt;
  gSlotRateValue = rateValue != nullptr ? rateValue : &CatalogueRateValue;
}

int32_t SumSlotItemValues(const uint8_t* record, int32_t mode, int32_t base) {
  if (record == nullptr) return 0;
  int64_t total = 0;
  for (int32_t s = 1; s <= 10; ++s) {
    const uint8_t* item = GetSlotItemRef(const_cast<uint8_t*>(record), mode, s);
    if (item == nullptr) continue;
    uint32_t level = uint32_t(int32_t(LoadBE16(item + 4)) - base);
    if (level > record_data::kSlotValueLimit) level = record_data::kSlotValueLimit;
    total += GetSlotItemValueAt(record, mode, s, int32_t(level));
  }
  // Ten 32-bit values can exceed the int32_t range, so they are summed in 64 bits and held at its
  // ends instead of wrapping.
  return total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : int32_t(total);
}

// Each member is added to the inventory, and the slot then gets the index of its entry.
void EquipTemplateItems(uint8_t* record, int32_t templateId) {
  if (record == nullptr || gSlotDataTables == nullptr) return;
  const SlotPreset* entry = CountSelections(gSlotDataTables, uint32_t(templateId));
  if (entry == nullptr) return;
  uint8_t* inventory = GetRecordStoreBase();
  for (int32_t k = 0; entry->members != nullptr && k < int32_t(entry->count); ++k) {
    const SlotPresetMember& item = entry->members[k];
    const int32_t index = AddIdEntry(inventory, item.slot, item.itemId, 0, 0);
    // Items of kinds above 10 have no slot in the record and stay in the inventory only.
    if (item.slot > 10) continue;
    // A full inventory answers -1: the slot names no entry.
    StoreBE16(RecordSlotEntry(record, item.slot), uint16_t(index));
    SyncSlotItem(record, 0, item.slot);
  }
  // Runs once after the loop, because the derived values depend on several slots together.
  RecordDataCompose(record);
}

void DeletePlayerRecord(uint8_t* record) {
  if (record == nullptr) return;
  uint8_t* store = GetRecordStoreBase();
  // Each removal renumbers the record's later slots: read each index just
  // before its removal.
  for (int32_t s = 1; s <= 10; ++s) RemoveIdEntry(store, GetSlotEntryId(record, s));
  // Read before the reset at the end, which zeroes the record's own id along with the rest.
  const int32_t ownId = int32_t(LoadBE16(record + IdRecordLayout::kOwnId));
  if (store != nullptr && int32_t(LoadBE32(store + ItemInventoryLayout::kSelectedRecord)) == ownId) {
    const int32_t next = FirstOtherRecordInUse(ownId);
    // Without another record in use, the selection keeps naming this one.
    if (next >= 0) StoreBE32(store + ItemInventoryLayout::kSelectedRecord, uint32_t(next));
  }
  // The game root's selected-record word follows the same rule.
  if (GameRoot* root = GetGameRoot()) {
    // Tested on its own, since this word and the store's may name different records.
    uint32_t& selected = root->head.words[RootHeadWord::kCurrentPlayer];
    if (int32_t(selected) == ownId) {
      const int32_t next = FirstOtherRecordInUse(ownId);
      if (next >= 0) selected = uint32_t(next);
    }
  }
  // Root slot 0's selection code of this record moves to the newly selected
  // record's first entry.
  if (SlotData* slot = GetGameRoot() != nullptr ? GetRootSlot(0) : nullptr;
      slot != nullptr && store != nullptr) {
    if (CategoryOfId(slot->U32(SlotDataLayout::kVariantCode)) == ownId) {
      // Read after the store's word was updated above, so it already names the successor if there
      // is one.
      const int32_t selected = int32_t(LoadBE32(store + ItemInventoryLayout::kSelectedRecord));
      slot->SetU32(SlotDataLayout::kVariantCode, uint32_t(CategoryEntryOffset(selected, 0, 1)));
    }
  }
  // Comes last, because the steps above still need the record's slots and own id.
  ResetPlayerRecord(record);
}

int32_t GetRecordStoreBalance() {
  const uint8_t* store = GetRecordStoreBase();
  return store != nullptr ? int32_t(LoadBE32(store + RL::kBalance)) : 0;
}

// All 32 bits are kept, so a negative balance reads back unchanged.
void SetRecordStoreBalance(int32_t value) {
  if (uint8_t* store = GetRecordStoreBase()) StoreBE32(store + RL::kBalance, uint32_t(value));
}

// The points are the value half of the first counted entry, behind its 16-bit key, and so read as
// 0..65535.
int32_t GetRecordStorePoints() {
  const uint8_t* store = GetRecordStoreBase();
  return store != nullptr ? int32_t(LoadBE16(store + RL::kCountedEntries + 2)) : 0;
}

// Only the low 16 bits are stored: 70000 would read back as 4464. The entry's key is not touched.
void SetRecordStorePoints(int32_t value) {
  if (uint8_t* store = GetRecordStoreBase()) StoreBE16(store + RL::kCountedEntries + 2, uint16_t(value));
}

uint8_t* GetSavedColourEntry(int32_t index) {
  uint8_t* first = GetColourSets();
  if (first == nullptr || index < 0 || index >= ColourSetLayout::kCount) return nullptr;
  return first + ColourSetLayout::kSize * size_t(index);
}

// GetSavedColourEntry does the range and null checks, so a bad index writes nothing.
void WriteSavedColourEntry(int32_t index, const uint8_t* source) {
  uint8_t* e = GetSavedColourEntry(index);
  if (e != nullptr && source != nullptr) std::memcpy(e, source, ColourSetLayout::kSize);
}

// Answers the position of the first counted entry with this key; -1 covers both a missing key and
// a null base.
int32_t FindWordEntryIndex(const uint8_t* base, uint16_t key) {
  if (base == nullptr) return -1;
  using L = RecordStoreInitLayout;
  for (int32_t i = 0; i < L::kCountedEntryCount; ++i)
    if (LoadBE16(base + L::kCountedEntries + size_t(i) * L::kSmallEntrySize) == key) return i;
  return -1;
}

uint8_t* FindWordEntry(uint8_t* base, uint16_t key) {
  if (base == nullptr) return nullptr;
  const int32_t k = FindWordEntryIndex(base, key);
  if (k >= 0) return GetWordEntry(base, k);
  // A miss once answered the bytes in front of the five (item entry 999's
  // tail): the inventory's scratch entry instead, read as a free entry.
  uint8_t* scratch = InventoryScratchEntry();
  // FindIdEntryPair hands out the same scratch entry, so a pointer kept from an earlier miss
  // changes its contents here. The zero value makes a miss read as a count of 0.
  StoreBE16(scratch, 0xFFFF);
  StoreBE16(scratch + 2, 0);
  return scratch;
}
