// Console critical sections: re-entrant locks that live inside the game's
// own objects. An all-zero record is a free, usable lock, so objects that
// clear their memory before initialising it are safe either way.
#pragma once

#include <atomic>

#include "runtime/xapi/xapi_types.h"

struct RTL_CRITICAL_SECTION {
  std::atomic<uint32_t> lockState{0};     // 0 free, 1 held, 2 held with waiters
  std::atomic<uint32_t> owningThread{0};  // console thread id of the holder, 0 when free
  uint32_t recursionCount = 0;            // written only by the holder
  uint32_t spinCount = 0;
};

void RtlInitializeCriticalSection(RTL_CRITICAL_SECTION* section);
void RtlInitializeCriticalSectionAndSpinCount(RTL_CRITICAL_SECTION* section, DWORD spinCount);
// Re-entrant for the holder; every enter needs its leave.
void RtlEnterCriticalSection(RTL_CRITICAL_SECTION* section);
// A leave by a thread that does not hold the section changes nothing.
void RtlLeaveCriticalSection(RTL_CRITICAL_SECTION* section);
// Non-zero when the section was taken (or is already held by the caller).
BOOL RtlTryEnterCriticalSection(RTL_CRITICAL_SECTION* section);
