#include "title/heap_names.h"

#include "engine/core/engine_heap.h"
#include "engine/core/memory_system.h"
#include "engine/core/thread_heap.h"
#include "engine/files/zlib_entry.h"
#include "runtime/xapi/xmemory.h"
#include "screens/services/heap_setup.h"
#include "title/title_data.h"

uint32_t NameHeaps() {
  // The console libraries take their memory through the title's hooks from
  // here on: the host's allocator until the pools are divided, then the
  // heaps and pools their allocator ids are assigned to.
  static constexpr XMemRoutines kHooks = {HookAlloc, HookFree, HookSize};
  XMemSetRoutines(&kHooks);
  if (ConfigureMemorySystem() == 0) return 0;
  for (uint32_t i = 0; i < kNamedHeapCount; ++i) SetHeapName(kNamedHeapIndices[i], kHeapNames[i]);
  // zlib's blocks beyond the two static state slots come from the last heap.
  SetInflateHeap(LastHeapIndex());
  return 1;
}
