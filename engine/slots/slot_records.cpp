/*
 * Checks record and slot before returning one entry's own halfword value.
 */
#include "engine/slots/slot_records.h"

uint32_t GetSlotEntryValue(const SlotEntryRecord* record, int32_t mode, int32_t slot) {
  if (!record || slot < 0 || slot > 10) return 0;
  if (mode == 1) return record->entries[slot].value;
  return 0;
}
