#include "match/cmif/fighter_slot_state.h"

#include "match/actors/param_record.h"

uint32_t FighterSlotChanged(const void*, const ShortParamRecord* record) {
  if (record == nullptr || record->slot > 1) return 0;
  return 0;  // the manager keeps no per-fighter state object
}
