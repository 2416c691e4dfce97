// The engine's lock record: a console critical section with a held word
// (1 while a holder is inside) and an initialised word. It lives at the
// bottom of the engine so that every engine object can embed one.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/xapi/xcritical_section.h"

struct MutexRecord {
  RTL_CRITICAL_SECTION section;
  std::atomic<uint32_t> held{0};
  uint32_t initialised = 0;
};

// Releases a held record, then initialises the section with spin count 1024.
void MutexInit(MutexRecord* mutex);
// Enter, then held = 1.
void MutexLock(MutexRecord* mutex);
// Leave, then held = 0.
void MutexUnlock(MutexRecord* mutex);
// Try-enter; on success held = 1. Non-zero when taken.
uint32_t MutexTryLock(MutexRecord* mutex);
// The release of an embedded record when its owner is destroyed: leaves it
// when held, then clears the held and initialised words.
void MutexRelease(MutexRecord* mutex);

// Holds a record for a scope.
class MutexRecordLock {
 public:
  explicit MutexRecordLock(MutexRecord* mutex) : mutex_(mutex) { MutexLock(mutex_); }
  ~MutexRecordLock() { MutexUnlock(mutex_); }
  MutexRecordLock(const MutexRecordLock&) = delete;
  MutexRecordLock& operator=(const MutexRecordLock&) = delete;

 private:
  MutexRecord* mutex_;
};
