/*
 * Passes function and argument pairs to the render thread through fixed arrays. The immediate list
 * is filled and emptied under one lock. Frame calls go to the list writeList names and are run
 * once SwapFrameRenderCalls has exchanged the names; the calls themselves are not copied. A run
 * resets its list's count at the end, so the slots can be filled again only after the last call
 * returns.
 */
#include "render/context/render_call_queue.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"

RenderCallQueue* gRenderCallQueue = nullptr;

namespace {

// Holds a section for a scope.
class SectionHold {
 public:
  explicit SectionHold(RTL_CRITICAL_SECTION* section) : section_(section) {
    RtlEnterCriticalSection(section_);
  }
  ~SectionHold() { RtlLeaveCriticalSection(section_); }
  SectionHold(const SectionHold&) = delete;
  SectionHold& operator=(const SectionHold&) = delete;

 private:
  RTL_CRITICAL_SECTION* section_;
};

// Takes the lock of the list that `which` names and keeps it while that list
// is still the one named: the swap changes the names only with both locks
// held, so once the lock is ours the name stays put.
uint32_t LockNamedList(RenderCallQueue* q, const std::atomic<uint32_t>& which) {
  for (;;) {
    const uint32_t list = which.load(std::memory_order_acquire) & 1;
    RtlEnterCriticalSection(&q->frameLocks[list]);
    // A swap can come between reading the name and getting the lock: a producer that read 0 may
    // find 1 named now, and then lets go of lock 0 and tries lock 1.
    if ((which.load(std::memory_order_acquire) & 1) == list) return list;
    RtlLeaveCriticalSection(&q->frameLocks[list]);
  }
}

}  // namespace

RenderCallQueue::RenderCallQueue() : immediateCount(0), frameCounts{0, 0}, writeList(0), runList(1) {
  for (uint32_t i = 0; i < kImmediateCallCapacity; ++i) {
    immediateFunctions[i] = nullptr;
    immediateArguments[i] = 0;
  }
  for (uint32_t l = 0; l < 2; ++l)
    for (uint32_t i = 0; i < kFrameCallCapacity; ++i) {
      frameFunctions[l][i] = nullptr;
      frameArguments[l][i] = 0;
    }
  RtlInitializeCriticalSectionAndSpinCount(&immediateLock, kRenderQueueSpinCount);
  RtlInitializeCriticalSectionAndSpinCount(&frameLocks[0], kRenderQueueSpinCount);
  RtlInitializeCriticalSectionAndSpinCount(&frameLocks[1], kRenderQueueSpinCount);
  gRenderCallQueue = this;
}

RenderCallQueue::~RenderCallQueue() {
  if (gRenderCallQueue == this) gRenderCallQueue = nullptr;
}

RenderCallQueue* DeleteRenderCallQueue(RenderCallQueue* queue, uint32_t flags) {
  return DeleteHeapObject(queue, flags);
}

// The function must not be null, as RunRenderCalls calls it without a test. Another thread that
// queues during a run waits until the whole list has been called.
uint32_t QueueRenderCall(RenderCallQueue* q, RenderCall function, uintptr_t argument) {
  if (q == nullptr) return 0;
  SectionHold hold(&q->immediateLock);
  const uint32_t n = q->immediateCount.load(std::memory_order_relaxed);
  if (n >= kImmediateCallCapacity) {
    EngineLog().error("render call queue: the immediate list holds {} calls; a call was refused", n);
    return 0;
  }
  q->immediateFunctions[n] = function;
  q->immediateArguments[n] = argument;
  q->immediateCount.store(n + 1, std::memory_order_release);
  return 1;
}

uint32_t RunRenderCalls(RenderCallQueue* q) {
  if (q == nullptr || q->immediateCount.load(std::memory_order_acquire) == 0) return 0;
  SectionHold hold(&q->immediateLock);
  uint32_t called = 0;
  // A call queued from inside a running one takes the next slot and runs in this same pass. The
  // count falls only at the end, so such calls share the 20 slots: after 18 queued calls there is
  // room for 2 more.
  for (uint32_t i = 0; i < q->immediateCount.load(std::memory_order_relaxed); ++i) {
    q->immediateFunctions[i](q->immediateArguments[i]);
    ++called;
  }
  q->immediateCount.store(0, std::memory_order_release);
  return called;
}

uint32_t QueueFrameRenderCall(RenderCallQueue* q, RenderCall function, uintptr_t argument) {
  if (q == nullptr) return 0;
  const uint32_t list = LockNamedList(q, q->writeList);
  uint32_t queued = 0;
  const uint32_t n = q->frameCounts[list].load(std::memory_order_relaxed);
  if (n < kFrameCallCapacity) {
    q->frameFunctions[list][n] = function;
    q->frameArguments[list][n] = argument;
    q->frameCounts[list].store(n + 1, std::memory_order_release);
    queued = 1;
  }
  RtlLeaveCriticalSection(&q->frameLocks[list]);
  // Logged after the lock is released, so a refusal does not hold up other threads.
  if (!queued)
    EngineLog().error("render call queue: frame list {} holds {} calls; a call was refused", list, n);
  return queued;
}

void SwapFrameRenderCalls(RenderCallQueue* q) {
  if (q == nullptr) return;
  RtlEnterCriticalSection(&q->frameLocks[0]);
  RtlEnterCriticalSection(&q->frameLocks[1]);
  // The names start as 0 and 1 and flip together, so they stay different. Counts are left alone:
  // calls not yet run stay in their list, and new ones go behind them.
  q->writeList.store(q->writeList.load(std::memory_order_relaxed) ^ 1, std::memory_order_release);
  q->runList.store(q->runList.load(std::memory_order_relaxed) ^ 1, std::memory_order_release);
  RtlLeaveCriticalSection(&q->frameLocks[1]);
  RtlLeaveCriticalSection(&q->frameLocks[0]);
}

uint32_t RunFrameRenderCalls(RenderCallQueue* q) {
  if (q == nullptr) return 0;
  const uint32_t list = LockNamedList(q, q->runList);
  uint32_t called = 0;
  for (uint32_t i = 0; i < q->frameCounts[list].load(std::memory_order_relaxed); ++i) {
    // A frame call queued from inside this one goes to the write list and runs only after the next
    // swap.
    if (RenderCall f = q->frameFunctions[list][i]) {
      f(q->frameArguments[list][i]);
      ++called;
    }
    q->frameFunctions[list][i] = nullptr;
    q->frameArguments[list][i] = 0;
  }
  q->frameCounts[list].store(0, std::memory_order_release);
  RtlLeaveCriticalSection(&q->frameLocks[list]);
  return called;
}
