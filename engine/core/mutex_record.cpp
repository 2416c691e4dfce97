/*
 * Keeps a critical section together with two words of state, so that MutexInit and MutexRelease
 * can tell whether the section must be left first. Each lock path sets the held word only after it
 * has entered.
 */
#include "engine/core/mutex_record.h"

#include "engine/core/engine_heap.h"

// Both words are read before they are written, so the record must be constructed or zeroed by
// then: garbage in held would leave a section nobody entered.
void MutexInit(MutexRecord* mutex) {
  if (mutex->held.load(std::memory_order_relaxed) != 0) {
    RtlLeaveCriticalSection(&mutex->section);
    mutex->held.store(0, std::memory_order_relaxed);
  }
  if (mutex->initialised != 0) mutex->initialised = 0;
  RtlInitializeCriticalSectionAndSpinCount(&mutex->section, kHeapSpinCount);
  mutex->held.store(0, std::memory_order_relaxed);
  mutex->initialised = 1;
}

void MutexLock(MutexRecord* mutex) {
  RtlEnterCriticalSection(&mutex->section);
  mutex->held.store(1, std::memory_order_relaxed);
}

void MutexUnlock(MutexRecord* mutex) {
  RtlLeaveCriticalSection(&mutex->section);
  mutex->held.store(0, std::memory_order_relaxed);
}

uint32_t MutexTryLock(MutexRecord* mutex) {
  if (RtlTryEnterCriticalSection(&mutex->section) == FALSE) return 0;
  mutex->held.store(1, std::memory_order_relaxed);
  return 1;
}

void MutexRelease(MutexRecord* mutex) {
  if (mutex->held.load(std::memory_order_relaxed) != 0) {
    RtlLeaveCriticalSection(&mutex->section);
    mutex->held.store(0, std::memory_order_relaxed);
  }
  if (mutex->initialised != 0) mutex->initialised = 0;
}
