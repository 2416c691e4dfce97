/*
 * Runs the record in a slot, where the slot's flag chooses between two parallel record arrays:
 * nonzero the first, zero the second. Both entry points answer 0 for a bad index or an empty slot,
 * so 0 need not mean that a record ran.
 */
#include "match/motion/motion_slot_tables.h"

namespace {

bool InTable(const TwoKindSlotTable* table, int32_t i) {
  return table != nullptr && table->flags != nullptr && i >= 0 && i < table->slotCount;
}

}  // namespace

int32_t RunSlotRecord(TwoKindSlotTable* table, int32_t i) {
  if (!InTable(table, i)) return 0;
  if (table->flags[i] != 0) {
    SlotRecordFirst* record = table->first != nullptr ? table->first[i] : nullptr;
    if (record == nullptr || record->IsBusy() != 0) return 0;
    return record->Run();
  }
  SlotRecordSecond* record = table->second != nullptr ? table->second[i] : nullptr;
  return record != nullptr ? record->Run() : 0;
}

// Unlike RunSlotRecord, does not ask a first-kind record whether it is busy.
int32_t RunSlotRecordSecond(TwoKindSlotTable* table, int32_t i) {
  if (!InTable(table, i)) return 0;
  if (table->flags[i] != 0) {
    SlotRecordFirst* record = table->first != nullptr ? table->first[i] : nullptr;
    return record != nullptr ? record->RunSecond() : 0;
  }
  SlotRecordSecond* record = table->second != nullptr ? table->second[i] : nullptr;
  return record != nullptr ? record->RunSecond() : 0;
}
