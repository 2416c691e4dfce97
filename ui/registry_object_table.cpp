/*
 * Manages the single global table from its construction in supplied memory to its teardown.
 * Creation has to come before the sizes are set, because sizes given without a table are dropped.
 */
#include "ui/registry_object_table.h"

#include <new>

#include "engine/core/heap_object.h"

RegistryObjectTable* gRegistryObjectTable = nullptr;

void ClearSixWords(uint32_t* words) {
  for (int i = 0; i < 6; ++i) words[i] = 0;
}

RegistryObjectTable* ConstructRegistryObjectTable(void* memory) {
  auto* table = new (memory) RegistryObjectTable{};
  ClearSixWords(table->sizes);
  return table;
}

void DestroyRegistryObjectTable(RegistryObjectTable* table) {
  if (table->objects != nullptr) HeapFree(table->objects, kAllocArray);
  // Clearing the pointer and count leaves a valid empty table, so a repeated call frees nothing.
  table->objects = nullptr;
  table->count = 0;
}

void CreateRegistryObjectTable() { CreateHeapSingleton(gRegistryObjectTable, &ConstructRegistryObjectTable); }

void SetRegistryObjectTableSizes(const uint32_t sizes[6]) {
  // A table that could not be made has no words to take the sizes.
  if (gRegistryObjectTable == nullptr) return;
  for (int i = 0; i < 6; ++i) gRegistryObjectTable->sizes[i] = sizes[i];
}

void DestroyRegistryObjectTableSingleton() {
  DestroyHeapSingleton(gRegistryObjectTable, &DestroyRegistryObjectTable);
}
