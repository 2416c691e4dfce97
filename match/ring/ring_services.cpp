/*
 * Answers the display-rate test from the global timing record, and builds and deletes the group 15
 * adapter, in place when the caller's memory is not null.
 */
#include "match/ring/ring_services.h"

#include <new>

#include "engine/core/heap_object.h"
#include "render/display_timing.h"

int32_t IsPalRefreshRate() {
  const uint32_t rate = gDisplayTiming.frameRate;
  return rate == 50 || rate == 25 ? 1 : 0;
}

StageFrameAdapter* ConstructStageFrameAdapter(void* memory) {
  return memory != nullptr ? new (memory) StageFrameAdapter() : nullptr;
}

StageFrameAdapter* DeleteStageFrameAdapter(StageFrameAdapter* adapter, uint32_t flags) {
  return DeleteHeapObject(adapter, flags);
}
