#include "runtime/xapi/xcritical_section.h"

#include <thread>

namespace {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

void RtlInitializeCriticalSection(RTL_CRITICAL_SECTION* section) {
  RtlInitializeCriticalSectionAndSpinCount(section, 0);
}

void RtlInitializeCriticalSectionAndSpinCount(RTL_CRITICAL_SECTION* section, DWORD spinCount) {
  section->lockState.store(0, std::memory_order_relaxed);
  section->owningThread.store(0, std::memory_order_relaxed);
  section->recursionCount = 0;
  section->spinCount = spinCount;
}

void RtlEnterCriticalSection(RTL_CRITICAL_SECTION* section) {
  const uint32_t me = zorn::xapi::CurrentThreadId();
  if (section->owningThread.load(std::memory_order_relaxed) == me) {
    ++section->recursionCount;
    return;
  }
  uint32_t expected = 0;
  if (!section->lockState.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
    bool taken = false;
    for (uint32_t spin = 0; spin < section->spinCount && !taken; ++spin) {
      CpuRelax();
      expected = 0;
      taken = section->lockState.load(std::memory_order_relaxed) == 0 &&
              section->lockState.compare_exchange_weak(expected, 1, std::memory_order_acquire);
    }
    if (!taken) {
      // State 2 tells the holder that someone sleeps on the word.
      while (section->lockState.exchange(2, std::memory_order_acquire) != 0) {
        section->lockState.wait(2, std::memory_order_relaxed);
      }
    }
  }
  section->owningThread.store(me, std::memory_order_relaxed);
  section->recursionCount = 1;
}

void RtlLeaveCriticalSection(RTL_CRITICAL_SECTION* section) {
  const uint32_t me = zorn::xapi::CurrentThreadId();
  if (section->owningThread.load(std::memory_order_relaxed) != me) return;
  if (--section->recursionCount != 0) return;
  section->owningThread.store(0, std::memory_order_relaxed);
  if (section->lockState.exchange(0, std::memory_order_release) == 2) section->lockState.notify_one();
}

BOOL RtlTryEnterCriticalSection(RTL_CRITICAL_SECTION* section) {
  const uint32_t me = zorn::xapi::CurrentThreadId();
  if (section->owningThread.load(std::memory_order_relaxed) == me) {
    ++section->recursionCount;
    return TRUE;
  }
  uint32_t expected = 0;
  if (!section->lockState.compare_exchange_strong(expected, 1, std::memory_order_acquire)) return FALSE;
  section->owningThread.store(me, std::memory_order_relaxed);
  section->recursionCount = 1;
  return TRUE;
}
