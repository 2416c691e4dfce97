#include "screens/manager/load_repair.h"

#include "base/blob.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_init.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "screens/manager/system_flow_controller.h"

namespace {

// The selection table of the slot records (table number 121).
constexpr uint32_t kSelectionTable = 121;
constexpr uint16_t kFree = 0xFFFF;
// A player record's content id (u32).
constexpr size_t kRecordContentIdOffset = 636;

bool DefaultItemRule(int32_t slot, int32_t itemId) {
  SlotDataTables* tables = gSlotDataTables;
  return tables != nullptr && FindSlotItemRecord(&tables->itemTable, 0, slot, itemId) != nullptr;
}

RepairItemRule gItemRule = &DefaultItemRule;
RepairPlayerRecordHook gPlayerHook = nullptr;

}  // namespace

void SetRepairItemRule(RepairItemRule rule) { gItemRule = rule != nullptr ? rule : &DefaultItemRule; }

void SetRepairPlayerRecordHook(RepairPlayerRecordHook hook) { gPlayerHook = hook; }

RepairPlayerRecordHook GetRepairPlayerRecordHook() { return gPlayerHook; }

void RepairLoadedData(SystemFlowController* controller) {
  const SlotPreset* selection =
      gSlotDataTables != nullptr ? CountSelections(gSlotDataTables, kSelectionTable) : nullptr;
  const int32_t count = selection != nullptr ? selection->count : 0;
  if (controller != nullptr) controller->ValidateLoadedData(0);
  if (uint8_t* base = GetRecordStoreBase()) {
    for (int32_t i = 0; i < RecordStoreInitLayout::kItemEntryCount; ++i) {
      uint8_t* entry =
          base + RecordStoreInitLayout::kItemEntries + size_t(i) * RecordStoreInitLayout::kItemEntrySize;
      const uint16_t slot = LoadBE16(entry);
      const uint16_t id = LoadBE16(entry + 2);
      if (slot == kFree || id == kFree || gItemRule(slot, id)) continue;
      // The saved slot names its selection entry (slot - 1): a slot outside
      // the selection has no default to take back and is left.
      if (slot < 1 || slot > count || selection->members == nullptr) continue;
      StoreBE16(entry + 2, selection->members[slot - 1].itemId);
      StoreBE16(entry + 4, 0);
    }
  }
  for (int32_t record = 0; record < 7; ++record) {
    if (IsPlayerRecordActive(record) != 0 && gPlayerHook != nullptr) gPlayerHook(record);
  }
}

uint32_t DiscardStalePlayerRecords(SystemFlowController* controller) {
  if (controller == nullptr) return 0;
  // The storage check's status per record (0 no content, 1 unreadable, 2 not
  // closed, 3 good) and, for a good one, its content id (the stored
  // checksum word).
  const SlotCheckMarks& marks = controller->storageBlock;
  uint32_t changed = 0;
  const auto discard = [&](int32_t i) {
    ClearPlayerRecord(i);
    ForgetRecordPair(i);
    changed = 1;
  };
  for (int32_t i = 0; i < 7; ++i) {
    const uint32_t status = marks.state[i];
    const uint8_t* record = GetPlayerRecord(i);
    if (status == 3 && IsPlayerRecordActive(i) != 0 && record != nullptr &&
        LoadBE32(record + kRecordContentIdOffset) != marks.valueA[i])
      discard(i);
    if (status == 0 && IsPlayerRecordActive(i) != 0) discard(i);
    if (status == 1) discard(i);
  }
  return changed;
}
