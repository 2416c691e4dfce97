#include "engine/records/slot_records.h"

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"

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
