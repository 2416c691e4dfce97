#include "render/services/slot_remap_table.h"

#include <new>

#include "engine/records/slot_data.h"

SlotTable12* ConstructSharedSlotTable(void* memory) {
  auto* table = new (memory) SlotTable12();
  SlotTable12Init(table);
  SlotRemapTable = table;
  SetParticipantSlotHeader(&table->count);
  return table;
}

void DestroySharedSlotTable(SlotTable12* table) {
  if (SlotRemapTable == table) SlotRemapTable = nullptr;
  SetParticipantSlotHeader(nullptr);
}
