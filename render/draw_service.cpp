/*
 * Ties the shared slot table's lifetime to the SlotRemapTable pointer and frees the two draw
 * buffers, skipping null ones and clearing each pointer so a second release frees neither again.
 */
#include "render/draw_service.h"

#include <new>

#include "engine/core/heap_object.h"
#include "render/services/stage_tables.h"

void* DrawBufferA = nullptr;
void* DrawBufferB = nullptr;

void CreateDrawService() { CreateHeapSingleton(SlotRemapTable, &ConstructSharedSlotTable); }

void DestroyDrawServiceSingleton() { DestroyHeapSingleton(SlotRemapTable, &DestroySharedSlotTable); }

void ReleaseDrawBuffers() {
  DestroyStageLightTable();
  if (DrawBufferA != nullptr) HeapFree(DrawBufferA, kAllocPlain);
  DrawBufferA = nullptr;
  if (DrawBufferB != nullptr) HeapFree(DrawBufferB, kAllocPlain);
  DrawBufferB = nullptr;
}
