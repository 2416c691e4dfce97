/*
 * Reads and writes fields of player records and of the record store directly in their big-endian
 * bytes. Slot values are decoded into a SlotEntryRecord and looked up there, while step prices
 * come from two replaceable hooks that SumRecordSlotValues reaches through SlotStepCost. The hooks
 * are shared by the whole program, so replacing one changes the price of every record. Without a
 * store the pool, the current-record word and the changed flag read as 0, and writes to the pool
 * and the flag are dropped.
 */
#include "flow/manager/states/player_record_services.h"

#include "base/blob.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "engine/records/slot_records.h"
#include "ui/records/player_records.h"
#include "ui/records/record_data.h"

namespace {

using I = RecordStoreInitLayout;

constexpr size_t kEntryIndex = 0;
constexpr size_t kEntryValue = 6;
constexpr int32_t kPlayerRecords = 7;
constexpr int32_t kFlatStepCost = 1;
constexpr int32_t kFlatStepAmount = 1;
// The counters are the first three words of the record's extension.
constexpr size_t kCounters = PlayerRecordLayout::kExtension;

int32_t FlatCost(const uint8_t*, int32_t, int32_t slot, int32_t) {
  return slot >= 0 && slot <= 10 ? kFlatStepCost : 0;
}
int32_t FlatAmount(const uint8_t*, int32_t, int32_t slot) {
  return slot >= 0 && slot <= 10 ? kFlatStepAmount : 0;
}

SlotStepCostFn gStepCost = &FlatCost;
SlotStepAmountFn gStepAmount = &FlatAmount;

// GetSlotEntryValue takes decoded entries, not raw bytes. The result is a copy, so changing it
// does not touch the record.
SlotEntryRecord ReadEntries(const uint8_t* record) {
  SlotEntryRecord out{};
  const uint8_t* p = record + PlayerRecordLayout::kSlotEntries;
  for (SlotEntry& e : out.entries) {
    e.index = LoadBE16(p + 0);
    e.slot = LoadBE16(p + 2);
    e.itemId = LoadBE16(p + 4);
    e.value = LoadBE16(p + 6);
    e.extra = LoadBE16(p + 8);
    p += PlayerRecordLayout::kSlotEntrySize;
  }
  return out;
}

// Points into the record itself, so writes through it change the record. The slot must already be
// in range; ReleaseRecordSlots passes 1 to 10.
uint8_t* Entry(uint8_t* record, int32_t slot) {
  return record + PlayerRecordLayout::kSlotEntries + size_t(slot) * PlayerRecordLayout::kSlotEntrySize;
}

}  // namespace

int32_t CountActivePlayerRecords() {
  int32_t n = 0;
  for (int32_t i = 0; i < kPlayerRecords; ++i) n += IsPlayerRecordActive(i) != 0 ? 1 : 0;
  return n;
}

uint32_t GetRecordSlotValue(const uint8_t* record, int32_t mode, int32_t slot) {
  if (record == nullptr) return 0;
  const SlotEntryRecord entries = ReadEntries(record);
  return GetSlotEntryValue(&entries, mode, slot);
}

void SetSlotEntryValue(uint8_t* record, int32_t mode, int32_t slot, int32_t value) {
  uint8_t* item = GetSlotItemRef(record, mode, slot);
  if (item == nullptr) return;
  // The cap comes before the narrowing to 16 bits: 65537 is stored as the limit, where a plain
  // cast would leave 1.
  const int32_t limited = value > record_data::kSlotValueLimit ? record_data::kSlotValueLimit : value;
  StoreBE16(item + kSlotItemValueOffset, uint16_t(limited));
  SyncSlotItem(record, mode, slot);
}

void SetSlotStepHooks(SlotStepCostFn cost, SlotStepAmountFn amount) {
  // A null hook brings the flat default back, so both pointers stay callable and the step
  // functions need no null check.
  gStepCost = cost != nullptr ? cost : &FlatCost;
  gStepAmount = amount != nullptr ? amount : &FlatAmount;
}

int32_t SlotStepCost(const uint8_t* record, int32_t mode, int32_t slot, int32_t level) {
  const int32_t cost = gStepCost(record, mode, slot, level);
  // A negative price from a hook counts as 0, so a level can never lower the sum in
  // SumRecordSlotValues.
  return cost > 0 ? cost : 0;
}

int32_t SlotStepAmount(const uint8_t* record, int32_t mode, int32_t slot, int32_t, int32_t) {
  const int32_t amount = gStepAmount(record, mode, slot);
  return amount > 0 ? amount : 0;
}

int32_t SumRecordSlotValues(const uint8_t* record, int32_t mode, int32_t) {
  if (record == nullptr) return 0;
  // Replaced hooks may return large prices, so the sum runs in 64 bits and is capped at INT32_MAX
  // on return.
  int64_t total = 0;
  for (int32_t slot = 1; slot <= 7; ++slot) {
    const int32_t levels = int32_t(GetRecordSlotValue(record, mode, slot));
    // Levels count from 1, so a slot of value 0 adds nothing. At the flat price, values 3 and 2 in
    // two slots give 3 + 2 = 5.
    for (int32_t level = 1; level <= levels; ++level) total += SlotStepCost(record, mode, slot, level);
  }
  return total > INT32_MAX ? INT32_MAX : int32_t(total);
}

int32_t RecordSlotValueTotal(const uint8_t* record) {
  if (record == nullptr) return 0;
  int32_t total = 0;
  // Slots 8 to 10 count here although SumRecordSlotValues stops at 7; slot 0 is in neither.
  for (int32_t slot = 1; slot <= 10; ++slot) total += int32_t(GetRecordSlotValue(record, 0, slot));
  return total;
}

// Slot 0 keeps its entry and its row. Without a store the entries are still cleared and just the
// table rows are skipped.
void ReleaseRecordSlots(uint8_t* record) {
  if (record == nullptr) return;
  uint8_t* base = GetRecordStoreBase();
  for (int32_t slot = 1; slot <= 10; ++slot) {
    uint8_t* e = Entry(record, slot);
    // The item-table row the entry names is freed with it.
    const uint16_t index = LoadBE16(e + kEntryIndex);
    // The index was read before the entry is overwritten below, as it is the link to the row. An
    // index past the table names no row, so nothing outside the table is written.
    if (base != nullptr && index < kSlotItemTableRows) {
      uint8_t* row = base + I::kItemEntries + size_t(index) * I::kItemEntrySize;
      StoreBE16(row + 0, 0xFFFF);
      StoreBE16(row + 2, 0xFFFF);
      StoreBE16(row + 4, 0);
      StoreBE16(row + 6, 0);
    }
    StoreBE16(e + 0, 0xFFFF);
    StoreBE16(e + 2, 0xFFFF);
    StoreBE16(e + 4, 0xFFFF);
    StoreBE16(e + 6, 0);
    StoreBE16(e + 8, 0);
  }
}

int32_t GetRecordPool() {
  const uint8_t* base = GetRecordStoreBase();
  return base != nullptr ? int32_t(LoadBE32(base + I::kBalance)) : 0;
}

void SetRecordPool(int32_t value) {
  if (uint8_t* base = GetRecordStoreBase()) StoreBE32(base + I::kBalance, uint32_t(value));
}

uint16_t WordEntryValue(const uint8_t* entry) { return entry != nullptr ? LoadBE16(entry + 2) : 0; }

void SetWordEntryValue(uint8_t* entry, uint16_t value) {
  if (entry != nullptr) StoreBE16(entry + 2, value);
}

int32_t GetCurrentRecordWord() {
  const uint8_t* base = GetRecordStoreBase();
  return base != nullptr ? int32_t(LoadBE32(base)) : 0;
}

int32_t GetRecordCounter(const uint8_t* record, int32_t which) {
  if (record == nullptr || which < 0 || which > 2) return 0;
  // The counters are 32-bit words, so counter 2 starts 8 bytes into the extension.
  return int32_t(LoadBE32(record + kCounters + size_t(which) * 4));
}

void SetRecordCounter(uint8_t* record, int32_t which, int32_t value) {
  if (record == nullptr || which < 0 || which > 2) return;
  StoreBE32(record + kCounters + size_t(which) * 4, uint32_t(value));
}

void SetRecordStoreFlag(uint32_t value) {
  // Any non-zero value is stored as 1, so setting 7 reads back as 1.
  if (uint8_t* statics = GetRecordStoreStatics())
    StoreBE32(statics + RecordStaticsLayout::kChangedWord, value != 0 ? 1u : 0u);
}

uint32_t GetRecordStoreChangedFlag() {
  const uint8_t* statics = GetRecordStoreStatics();
  return statics != nullptr ? LoadBE32(statics + RecordStaticsLayout::kChangedWord) : 0;
}
