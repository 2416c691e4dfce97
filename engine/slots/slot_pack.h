// Slot table packs: a 'PACH' pack of exactly 20 entries, one per cell of
// rows 0 and 1, slots 1..10 (key row * stride + slot), each a record count
// and that many 196-byte item records, stored little-endian. All records of
// a table live in one heap block, in cell order, starting at the records
// of cell (row 0, slot 1); every append rebuilds that block.
#pragma once

#include <cstdint>

#include "engine/slots/slot_types.h"

// Clears the owner word and count of every cell, frees the record block and
// leaves every cell without records.
void ReleaseSlotTableRecords(SlotTable* table);
// Appends the records of one slot pack; a blob that is not a slot pack is
// ignored, and an entry whose size does not hold its records adds nothing.
void AppendSlotTablePack(SlotTable* table, const uint8_t* data, uint32_t size);
// The slot data's loader: releases the table's records, then appends the
// slot pack each entry of an outer 'PACH' pack holds, in entry order. A
// blob that is not a pack leaves the table empty; an entry that is not a
// slot pack adds nothing.
void LoadSlotTablePacks(SlotTable* table, const uint8_t* data, uint32_t size);
// LoadSlotTablePacks into the game data's slot-item table (nothing while
// the game data tables do not exist): the load callback of its data file.
void LoadSlotItemTable(const uint8_t* data, uint32_t size);
