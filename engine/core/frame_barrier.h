// The frame barrier: participants pass FrameCheckpoint once per frame; the
// render thread (master) waits until all have arrived, runs the
// between-frame callbacks while they are parked, and releases them.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xcritical_section.h"

inline constexpr uint32_t kBarrierSlots = 24;
inline constexpr uint32_t kBarrierCallbacks = 6;
inline constexpr uint32_t kBarrierEventNameBytes = 64;

struct ThreadSlot {
  std::atomic<uint64_t> threadId{0};
  HANDLE arrivalEvent = nullptr;
  std::atomic<uint32_t> arrived{0};
  HANDLE releaseEvent = nullptr;
  std::atomic<uint32_t> released{0};
  std::atomic<uint32_t> active{0};
  char arrivalEventName[kBarrierEventNameBytes] = {};
  char releaseEventName[kBarrierEventNameBytes] = {};
  std::atomic<uint32_t> passes{0};
};

using BarrierCallback = void (*)(uintptr_t argument);

class FrameBarrier {
 public:
  // ConstructFrameBarrier: also stores the barrier in gFrameBarrier.
  FrameBarrier();
  virtual ~FrameBarrier();

  FrameBarrier(const FrameBarrier&) = delete;
  FrameBarrier& operator=(const FrameBarrier&) = delete;

  RTL_CRITICAL_SECTION lock;
  std::atomic<uint32_t> slotCount{0};
  ThreadSlot slots[kBarrierSlots];
  std::atomic<BarrierCallback> callbacks[kBarrierCallbacks] = {};
  std::atomic<uintptr_t> callbackArguments[kBarrierCallbacks] = {};
};

extern FrameBarrier* gFrameBarrier;

// 1 when registered; a 25th participant is refused with a log line.
uint32_t RegisterBarrierThread(FrameBarrier* barrier, uint64_t threadId, const char* name);
// 1 when stored; an index above 5 is refused with a log line.
uint32_t RegisterBarrierCallback(FrameBarrier* barrier, BarrierCallback function, uintptr_t argument,
                                 uint32_t index);
void FrameCheckpoint(FrameBarrier* barrier);
void BarrierWaitAll(FrameBarrier* barrier);
void RunBarrierCallbacks(FrameBarrier* barrier);
void BarrierReleaseAll(FrameBarrier* barrier);
ThreadSlot* FindThreadSlot(FrameBarrier* barrier, uint64_t threadId);
// Clears gFrameBarrier; bit 0 of flags frees the object's block.
FrameBarrier* DeleteFrameBarrier(FrameBarrier* barrier, uint32_t flags);
