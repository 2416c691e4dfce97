// The title screen's allocation: on the last heap, allocated from the top;
// the thread's mode and heap are put back afterwards.
#pragma once

#include <new>
#include <utility>

#include "engine/foundation/heap_new.h"

template <typename T, typename... Args>
T* TitleServiceNew(Args&&... args) {
  HeapStateSave heap;
  EnterLastHeapScope(&heap);
  HeapStateSave mode;
  EnterAllocModeScope(&mode, 1);
  void* memory = NewObjectBlock(uint32_t(sizeof(T)));
  T* object = memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
  LeaveAllocScope(&mode);
  LeaveLastHeapScope(&heap);
  return object;
}
