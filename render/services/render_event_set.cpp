/*
 * Closes the render side's kernel handles at shutdown, nulling each slot as it goes so that a
 * repeated destroy finds nothing left to close there.
 */
#include "render/services/render_event_set.h"

#include "engine/core/heap_object.h"
#include "runtime/xapi/kernel_object.h"

RenderEventSet* gRenderEventSet = nullptr;

void RenderEventSetDestroy(RenderEventSet* set) {
  for (uint32_t index : kRenderEventSetCloseOrder) {
    HANDLE& handle = set->handles[index];
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
  }
  if (gRenderEventSet == set) gRenderEventSet = nullptr;
}

void DestroyRenderEventSetSingleton() { DestroyHeapSingleton(gRenderEventSet, &RenderEventSetDestroy); }
