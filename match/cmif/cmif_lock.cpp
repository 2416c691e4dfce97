#include "match/cmif/cmif_lock.h"

#include "engine/core/engine_heap.h"

void InitCmifLock(CmifLock* lock) {
  lock->held.store(0, std::memory_order_relaxed);
  RtlInitializeCriticalSectionAndSpinCount(&lock->section, kHeapSpinCount);
}

void EnterCmifLock(CmifLock* lock) {
  RtlEnterCriticalSection(&lock->section);
  lock->held.store(1, std::memory_order_relaxed);
}

void LeaveCmifLock(CmifLock* lock) {
  // Only the holder reads its recursion count; the outermost leave clears `held`.
  if (lock->section.recursionCount <= 1) lock->held.store(0, std::memory_order_relaxed);
  RtlLeaveCriticalSection(&lock->section);
}
