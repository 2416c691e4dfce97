// The slot keys of a record: the eleven selection keys that the record of
// an id names, for a slot evaluation. Least form: the record store's slot
// keys are not built; the keys keep what the caller preset (-1: none).
#pragma once

#include <cstdint>

#include "engine/slots/slot_types.h"

void FillSlotKeys(SlotTable* table, SlotSelection* keys, int32_t recordId);
