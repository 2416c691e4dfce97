// Display name of a slot item: a kind text chosen by slot and rank index,
// and the item's own name text, put together by one format.
#pragma once

#include <cstdint>

#include "engine/slots/slot_types.h"

// Kind text id of (slot, rank index, field 21); 0 when there is none.
uint32_t SlotItemKindTextId(int32_t slot, uint32_t rankIndex, uint32_t classByte);
// Writes the name into buffer; every missing piece leaves it unchanged.
void FormatSlotItemName(SlotTable* table, char* buffer, uint32_t bufferSize, int32_t slot, int32_t id);
