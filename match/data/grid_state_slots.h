// State slots (the game state's 100-byte item records) filled from the rule
// data's record grid: one grid record gives one slot. Game thread.
//
// The selection presets' builder (selection_records.h) fills item records
// from another table of the rule data, whose members carry only an item id
// and a category; the grid's records carry the slot's every field.
#pragma once

#include <cstdint>

struct RecordGrid;
struct SlotCatalogue;

// `FillStateSlotFromGridRecord`: the slot from one 68-byte grid record (its
// 16-bit fields big-endian, as the grid's load leaves them); nothing
// without a state or a record.
void FillStateSlotFromGridRecord(const uint8_t* record, uint8_t* slot, SlotCatalogue* state);
// `FillStateSlotsFromGridEntry`: the slots of the grid entry with the value
// in the cell (row, column), record k at slot k for k below 10, then at
// slot n + k. 1 when the entry was found (also with no records), else 0
// (and for a null state or slot base).
int32_t FillStateSlotsFromGridEntry(const RecordGrid* grid, uint8_t* slotBase, SlotCatalogue* state,
                                    int16_t value, uint32_t row, uint32_t column, int32_t n);
