#include "engine/records/slot_records.h"

#include "base/blob.h"
#include "engine/records/actor_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/category_ids.h"

static_assert(RecordStoreBaseLayout::kIdEntryCount >= kSlotItemTableRows);

uint32_t GetSlotEntryValue(const SlotEntryRecord* record, int32_t mode, int32_t slot) {
  if (!record || slot < 0 || slot > 10) return 0;
  const SlotEntry& entry = record->entries[slot];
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
  return true;
}

const SlotRecordStoreView kRecordStoreSlotView = {&PlayerSlotEntries, &StoreSlotAssignment, nullptr,
                                                  &ReadActorTableEntry};
