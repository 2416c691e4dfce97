#include "title/heap_names.h"

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/zlib_entry.h"
#include "title/title_data.h"
#include "ui/services/heap_setup.h"

uint32_t NameHeaps() {
  if (ConfigureMemorySystem() == 0) return 0;
  for (uint32_t i = 0; i < kNamedHeapCount; ++i) SetHeapName(kNamedHeapIndices[i], kHeapNames[i]);
  // zlib's blocks beyond the two static state slots come from the last heap.
  SetInflateHeap(LastHeapIndex());
  return 1;
}
