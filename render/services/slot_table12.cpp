/*
 * Holds the global table pointer, null at start, and resets tables.
 */
#include "render/services/slot_table12.h"

SlotTable12* gSlotTable12 = nullptr;

void SlotTable12Init(SlotTable12* table) {
  if (!table) return;
  table->count = 0;
  for (int32_t& e : table->entries) e = -1;
}
