/*
 * Creates, polls and frees the status indicator, leaving start, readiness and display slot work to
 * a table of optional hooks. Creation constructs the object in a block from the last heap; freeing
 * destroys it, returns the block and clears the caller's pointer. The start hook is called only if
 * it was set before creation.
 */
#include "ui/services/boot/status_indicator.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

namespace {
StatusIndicatorHooks gStatusIndicatorHooks{};
}  // namespace

void SetStatusIndicatorHooks(const StatusIndicatorHooks& hooks) { gStatusIndicatorHooks = hooks; }

const StatusIndicatorHooks& GetStatusIndicatorHooks() { return gStatusIndicatorHooks; }

StatusIndicator* StatusIndicatorInit(void* memory, int32_t mode) {
  auto* indicator = new (memory) StatusIndicator();
  indicator->mode = mode;
  if (gStatusIndicatorHooks.start != nullptr) gStatusIndicatorHooks.start(mode);
  return indicator;
}

uint32_t IsStatusIndicatorReady(const StatusIndicator* indicator) {
  // A null indicator counts as ready, so polling does not wait for one whose allocation failed.
  if (indicator == nullptr) return 1;
  return gStatusIndicatorHooks.ready != nullptr ? gStatusIndicatorHooks.ready() : 1;
}

void ReleaseStatusIndicator(StatusIndicator* indicator) {
  indicator->bundle = nullptr;
  indicator->extra = nullptr;
}

StatusIndicator* CreateTaskStatusIndicator(int32_t mode) {
  ScopedThreadHeap last(LastHeapIndex());
  void* memory = AllocHeapBlock(sizeof(StatusIndicator), kAllocObject);
  return memory != nullptr ? StatusIndicatorInit(memory, mode) : nullptr;
}

void TearDownTaskStatusIndicator(StatusIndicator** indicator) {
  if (gStatusIndicatorHooks.rebuildDisplaySlots != nullptr) gStatusIndicatorHooks.rebuildDisplaySlots();
  FreeTaskStatusIndicator(indicator);
}

void FreeTaskStatusIndicator(StatusIndicator** indicator) {
  // The pointer is nulled at the end, so a second call on it frees nothing.
  if (*indicator != nullptr) {
    ReleaseStatusIndicator(*indicator);
    (*indicator)->~StatusIndicator();
    HeapFree(*indicator, kAllocObject);
  }
  *indicator = nullptr;
}
