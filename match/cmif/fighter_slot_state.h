// What the scene load director asks of the 'CMIF' manager: whether the
// state object it keeps for a fighter's slot has a change pending. The
// manager keeps no per-fighter state objects, so nothing is ever pending.
#pragma once

#include <cstdint>

struct ShortParamRecord;

// 0 for a record whose slot index is above 1; otherwise non-zero when the
// fighter's state object exists and its pending word is non-zero.
uint32_t FighterSlotChanged(const void* matchStateService, const ShortParamRecord* record);
