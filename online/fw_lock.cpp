/*
 * Guards one critical section with a flag: FwLockInit sets it, FwLockDtor clears it, and enter and
 * leave pass straight through while it is 0.
 */
#include "online/fw_lock.h"

namespace {

inline constexpr uint32_t kFwLockSpinCount = 1024;

void ZeroCriticalSection(RTL_CRITICAL_SECTION* section) {
  section->lockState.store(0, std::memory_order_relaxed);
  section->owningThread.store(0, std::memory_order_relaxed);
  section->recursionCount = 0;
  section->spinCount = 0;
}

}  // namespace

FwLock::FwLock() { FwLockCtor(this); }

FwLock::~FwLock() { FwLockBaseDtor(this); }

void FwLockCtor(FwLock* lock) {
  lock->initialised = 0;
  ZeroCriticalSection(&lock->criticalSection);
}

uint32_t FwLockInit(FwLock* lock) {
  // Releasing first lets a lock be initialised twice; on a new lock the flag is 0 and this does
  // nothing.
  FwLockDtor(lock);
  RtlInitializeCriticalSectionAndSpinCount(&lock->criticalSection, kFwLockSpinCount);
  lock->initialised = 1;
  return 1;
}

void FwLockDtor(FwLock* lock) {
  if (lock->initialised == 0) return;
  ZeroCriticalSection(&lock->criticalSection);
  lock->initialised = 0;
}

void FwLockBaseDtor(FwLock* lock) { FwLockDtor(lock); }

void FwLockEnter(FwLock* lock) {
  if (lock->initialised) RtlEnterCriticalSection(&lock->criticalSection);
}

void FwLockLeave(FwLock* lock) {
  if (lock->initialised) RtlLeaveCriticalSection(&lock->criticalSection);
}
