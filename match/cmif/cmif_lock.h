// The lock of the two shared CMIF data holders (the data store and the
// content set): a console critical section and a `held` word that is 1 from
// just after the outermost enter until just before the outermost leave.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/xapi/xcritical_section.h"

struct CmifLock {
  RTL_CRITICAL_SECTION section;
  std::atomic<uint32_t> held{0};
};

// MutexInit's spin count; `held` 0.
void InitCmifLock(CmifLock* lock);
void EnterCmifLock(CmifLock* lock);
void LeaveCmifLock(CmifLock* lock);

// Enter for the guard's lifetime; a null lock is not taken.
class CmifLockGuard {
 public:
  explicit CmifLockGuard(CmifLock* lock) : lock_(lock) {
    if (lock_ != nullptr) EnterCmifLock(lock_);
  }
  ~CmifLockGuard() {
    if (lock_ != nullptr) LeaveCmifLock(lock_);
  }
  CmifLockGuard(const CmifLockGuard&) = delete;
  CmifLockGuard& operator=(const CmifLockGuard&) = delete;

 private:
  CmifLock* lock_;
};
