/*
 * Places the shared slot table in the caller's storage; the entries are set to -1 before the
 * pointer and header are published.
 */
#include "render/services/slot_remap_table.h"

#include <new>

#include "engine/records/slot_data.h"

SharedSlotTable* ConstructSharedSlotTable(void* memory) {
  auto* table = new (memory) SharedSlotTable();
  SharedSlotTableInit(table);
  SlotRemapTable = table;
  SetParticipantSlotHeader(&table->count);
  return table;
}

void DestroySharedSlotTable(SharedSlotTable* table) {
  if (SlotRemapTable == table) SlotRemapTable = nullptr;
  SetParticipantSlotHeader(nullptr);
}
