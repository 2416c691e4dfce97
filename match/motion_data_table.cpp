#include "match/motion_data_table.h"

#include <new>

#include "engine/core/heap_object.h"

MotionDataTable* gMotionDataTable = nullptr;

MotionDataTable* ConstructMotionDataTable(void* memory) { return new (memory) MotionDataTable(); }

void CreateMotionDataTable() {
  void* memory = AllocHeapBlock(sizeof(MotionDataTable), kAllocObject);
  gMotionDataTable = memory != nullptr ? ConstructMotionDataTable(memory) : nullptr;
}

void DestroyMotionDataTableSingleton() {
  DeleteHeapObject(gMotionDataTable, 1);
  gMotionDataTable = nullptr;
}

void InitMotionResources() {}
