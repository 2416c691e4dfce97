/*
 * Passes a record's slots to CollectRecordSlotValues, skipping a null selection.
 */
#include "engine/slots/slot_keys.h"

#include "engine/slots/slot_sources.h"

void FillSlotKeys(SlotTable*, SlotSelection* keys, int32_t recordId) {
  if (keys != nullptr) CollectRecordSlotValues(keys, recordId);
}
