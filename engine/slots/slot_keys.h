// The slot keys of a record: the eleven selection keys that the record of
// an id names, for a slot evaluation.
#pragma once

#include <cstdint>

#include "engine/slots/slot_types.h"

// The slots the record of recordId names (a player record through the
// store's assignments, else the id's stored record) written into keys;
// keys no slot names keep what the caller preset (-1: none). The table is
// the evaluation the keys are for; it is not read.
void FillSlotKeys(SlotTable* table, SlotSelection* keys, int32_t recordId);
