/*
 * Turns the big-endian slot entries of stored records into the slot library's form and reads
 * item-table rows from the record store's base block. Nothing is cached: the store is asked again
 * at each call. The library reaches player records, table rows and actor entries through one view
 * of function pointers, while GetSlotEntryValue answers single values directly.
 */
#include "engine/records/slot_records.h"

#include "base/blob.h"
#include "engine/records/actor_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/fighter_own_items.h"

// The lookups test an index only against kSlotItemTableRows, so this is what keeps row 999 inside
// the base block's id entries.
static_assert(RecordStoreBaseLayout::kIdEntryCount >= kSlotItemTableRows);

uint32_t GetSlotEntryValue(const SlotEntryRecord* record, int32_t mode, int32_t slot) {
  if (!record || slot < 0 || slot > 10) return 0;
  const SlotEntry& entry = record->entries[slot];
  // Mode 1 is answered before the store is touched, so it works while no store exists.
  if (mode == 1) return entry.value;
  if (mode != 0 || entry.index >= kSlotItemTableRows) return 0;
  const uint8_t* base = GetRecordStoreBase();
  if (!base) return 0;
  const size_t row =
      RecordStoreBaseLayout::kIdEntries + size_t(entry.index) * RecordStoreBaseLayout::kIdEntrySize;
  return LoadBE16(base + row + kSlotItemValueOffset);
}

SlotEntryRecord ReadRecordSlotEntries(const uint8_t* record) {
  SlotEntryRecord out{};
  if (!record) return out;
  const uint8_t* p = record + PlayerRecordLayout::kSlotEntries;
  for (SlotEntry& e : out.entries) {
    e = SlotEntry{LoadBE16(p), LoadBE16(p + 2), LoadBE16(p + 4), LoadBE16(p + 6), LoadBE16(p + 8)};
    p += PlayerRecordLayout::kSlotEntrySize;
  }
  return out;
}

namespace {

bool PlayerSlotEntries(int32_t id, SlotEntryRecord* out) {
  const uint8_t* record = IsValidCategory(id) ? GetPlayerRecord(id) : nullptr;
  // On failure *out keeps what it held, so a caller must test the answer before reading it.
  if (!record) return false;
  *out = ReadRecordSlotEntries(record);
  return true;
}

bool StoreSlotAssignment(uint32_t index, SlotAssignment* out) {
  const uint8_t* base = GetRecordStoreBase();
  if (!base || index >= kSlotItemTableRows) return false;
  const uint8_t* row =
      base + RecordStoreBaseLayout::kIdEntries + size_t(index) * RecordStoreBaseLayout::kIdEntrySize;
  *out = SlotAssignment{LoadBE16(row), LoadBE16(row + 2), LoadBE32(row + 4)};
  return true;
}

}  // namespace

// The actor record table keeps the records' images, not the ids they were
// built from: its entries read with no category (they name no stored
// record), their slot entries as the record has them.
bool ReadActorTableEntry(int32_t index, SlotEntryTableEntry* out) {
  const uint8_t* entry = GetEntryC(gActorRecordTableHolder, index);
  if (!entry || !out) return false;
  *out = SlotEntryTableEntry{int16_t(-1), ReadRecordSlotEntries(entry)};
  // A computer fighter's record keeps no items: it wears those of its own
  // data file once that has been read.
  const int32_t id = GetEntryBuiltId(index);
  if (!IsValidCategory(id)) {
    // Until that data is loaded, the entries read from the record stay in place.
    if (const FighterOwnItems* own = LoadedFighterOwnItems(id)) out->slots = OwnItemSlotEntries(*own);
  }
  return true;
}

SlotEntryRecord OwnItemSlotEntries(const FighterOwnItems& own) {
  SlotEntryRecord slots;
  // Every entry is first marked unused, since the next loop fills only the leading ones: with 3
  // items, entries 0 to 2 get indices 0 to 2 and the rest stay unused.
  for (SlotEntry& e : slots.entries) e = SlotEntry{kUnusedSlotHalfword, 0, kUnusedSlotHalfword, 0, 0};
  for (uint32_t k = 0; k < own.count && k < kFighterItemMax; ++k)
    slots.entries[k] = SlotEntry{uint16_t(k), own.items[k].place, own.items[k].itemId, 0, 0};
  return slots;
}

const SlotRecordStoreView kRecordStoreSlotView = {&PlayerSlotEntries, &StoreSlotAssignment, nullptr,
                                                  &ReadActorTableEntry};
