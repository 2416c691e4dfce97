/*
 * Builds a re-entrant lock from one atomic word, with the holder's thread id and its depth beside
 * it. Enter looks for its own id first, then tries the word once, then spins up to spinCount turns
 * and at last sleeps on the word. Leave undoes one level and, at the last one, frees the word and
 * wakes a sleeper if the word says there may be one.
 */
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

// The calling thread's id, kept where the lock paths reach it without a
// call: every enter and leave needs it.
thread_local uint32_t tCachedThreadId __attribute__((tls_model("initial-exec"))) = 0;

// 0 marks a thread that has not asked yet, so CurrentThreadId runs on the thread's first lock call
// and later calls read the cached id.
inline uint32_t CallingThreadId() {
  uint32_t id = tCachedThreadId;
  if (id == 0) tCachedThreadId = id = zorn::xapi::CurrentThreadId();
  return id;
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
  const uint32_t me = CallingThreadId();
  // A relaxed load is enough: a thread's id is stored here by that thread alone, so a match can't
  // be stale, and any other value just means "not mine".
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
      // The plain load comes first so that spinning threads mostly read the word and don't fight
      // over its cache line; a spurious failure of the weak exchange costs one turn.
      taken = section->lockState.load(std::memory_order_relaxed) == 0 &&
              section->lockState.compare_exchange_weak(expected, 1, std::memory_order_acquire);
    }
    if (!taken) {
      // State 2 tells the holder that someone sleeps on the word.
      while (section->lockState.exchange(2, std::memory_order_acquire) != 0) {
        // A woken thread loops and takes the word with 2, not 1, since others may still sleep; at
        // worst that costs one needless wake later.
        section->lockState.wait(2, std::memory_order_relaxed);
      }
    }
  }
  section->owningThread.store(me, std::memory_order_relaxed);
  section->recursionCount = 1;
}

void RtlLeaveCriticalSection(RTL_CRITICAL_SECTION* section) {
  const uint32_t me = CallingThreadId();
  if (section->owningThread.load(std::memory_order_relaxed) != me) return;
  // After two enters the depth is 2: the first leave brings it to 1 and returns, the second to 0
  // and frees the section.
  if (--section->recursionCount != 0) return;
  // The owner is cleared while the word is still held; done after the release, it could wipe the
  // id the next holder has just stored.
  section->owningThread.store(0, std::memory_order_relaxed);
  if (section->lockState.exchange(0, std::memory_order_release) == 2) section->lockState.notify_one();
}

BOOL RtlTryEnterCriticalSection(RTL_CRITICAL_SECTION* section) {
  const uint32_t me = CallingThreadId();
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
