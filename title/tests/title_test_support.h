// The engine state the title's unit tests run in: the 48 heaps of the
// title's own set-up (made once per process) and a fresh dispatcher.
#pragma once

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/thread_heap.h"
#include "screens/services/heap_setup_data.h"
#include "title/heap_names.h"
#include "title/title_data.h"

inline void SetUpTitleHeapsOnce() {
  static const bool ready = NameHeaps() != 0;
  (void)ready;
  SetThreadHeap(0);
}

// The heaps from the front-end layout's first heap on carved again as the
// start-up carved them, with the names the start-up gave them: a switch to
// the front-end layout re-carves those heaps and clears their names, which
// would leave the next test of the process other heaps than the title's.
inline void RestoreStartUpHeaps() {
  const HeapRegion regions[] = {{0, 0, kHeapSizesKb + kFrontEndFirstHeap}, kHeapRegionEnd};
  RebuildHeaps(kFrontEndFirstHeap, 0, regions, 1);
  for (uint32_t i = 0; i < kNamedHeapCount; ++i)
    if (kNamedHeapIndices[i] >= kFrontEndFirstHeap) SetHeapName(kNamedHeapIndices[i], kHeapNames[i]);
  SetThreadHeap(0);
}

inline void FreshDispatcher() {
  SetUpTitleHeapsOnce();
  engine_test::CreateBootEventDispatcher();
}
