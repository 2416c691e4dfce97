// The engine state the title's unit tests run in: the 48 heaps of the
// title's own set-up (made once per process) and a fresh dispatcher.
#pragma once

#include "engine/core/dispatcher.h"
#include "engine/core/thread_heap.h"
#include "title/heap_names.h"

inline void SetUpTitleHeapsOnce() {
  static const bool ready = NameHeaps() != 0;
  (void)ready;
  SetThreadHeap(0);
}

inline void FreshDispatcher() {
  SetUpTitleHeapsOnce();
  CreateEventDispatcher(kPhaseListCapacity);
  ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                           kSerialListCapacity);
}
