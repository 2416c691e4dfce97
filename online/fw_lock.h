// The online library's lock: a thin object over one console critical
// section that can be initialised, released and initialised again; enter
// and leave do nothing while it is not initialised.
#pragma once

#include <cstdint>

#include "runtime/xapi/xcritical_section.h"

class FwLock {
 public:
  FwLock();           // FwLockCtor
  virtual ~FwLock();  // FwLockBaseDtor: releases first
  FwLock(const FwLock&) = delete;
  FwLock& operator=(const FwLock&) = delete;

  uint32_t initialised = 0;              // 1 after FwLockInit, 0 before and after FwLockDtor
  RTL_CRITICAL_SECTION criticalSection;  // all zero while not initialised
};

// Construction: initialised 0, the critical section zero-filled.
void FwLockCtor(FwLock* lock);
// Releases an earlier initialisation, initialises the critical section with a
// spin count of 1024 and sets the flag; always 1.
uint32_t FwLockInit(FwLock* lock);
// The release step: when initialised, zero-fills the critical section and
// clears the flag (no platform call releases it); otherwise nothing.
void FwLockDtor(FwLock* lock);
// The destructor's body: the release step.
void FwLockBaseDtor(FwLock* lock);
// Re-entrant for the holder; nothing while the lock is not initialised.
void FwLockEnter(FwLock* lock);
void FwLockLeave(FwLock* lock);

// Scoped enter/leave.
class FwLockGuard {
 public:
  explicit FwLockGuard(FwLock* lock) : lock_(lock) { FwLockEnter(lock_); }
  ~FwLockGuard() { FwLockLeave(lock_); }
  FwLockGuard(const FwLockGuard&) = delete;
  FwLockGuard& operator=(const FwLockGuard&) = delete;

 private:
  FwLock* lock_;
};
