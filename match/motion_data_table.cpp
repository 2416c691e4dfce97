/*
 * Keeps the table as one heap object behind a global pointer, which the create and destroy steps
 * pass to the shared singleton helpers.
 */
#include "match/motion_data_table.h"

#include <new>

#include "engine/core/heap_object.h"

MotionDataTable* gMotionDataTable = nullptr;

MotionDataTable* ConstructMotionDataTable(void* memory) { return new (memory) MotionDataTable(); }

void CreateMotionDataTable() { CreateHeapSingleton(gMotionDataTable, &ConstructMotionDataTable); }

void DestroyMotionDataTableSingleton() {
  DestroyHeapSingleton(gMotionDataTable, &DeleteHeapObject<MotionDataTable>);
}

void InitMotionResources() {}
