// Calls handed to the render thread: any thread asks the render thread to
// call a function with one argument, either at its next opportunity (the
// immediate list) or in the next frame (two frame lists: producers fill the
// write list while the render thread runs the other; the frame boundary
// swaps them). Each list has its own console critical section, so producers
// appending to the write list never wait for the render thread running the
// run list; the swap takes frame lock 0, then frame lock 1.
//
// A queued function runs on the render thread with its list's lock held
// and may queue further calls (the sections are re-entrant); the run loops
// read the count again after every call.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/xapi/xcritical_section.h"

// A function the render thread calls with the queued argument.
using RenderCall = void (*)(uintptr_t argument);

inline constexpr uint32_t kImmediateCallCapacity = 20;
inline constexpr uint32_t kFrameCallCapacity = 32;  // per frame list
inline constexpr uint32_t kRenderQueueSpinCount = 1024;

class RenderCallQueue {
 public:
  // All counts 0, write list 0, run list 1, every slot 0, the three
  // sections initialised; publishes the instance in gRenderCallQueue.
  RenderCallQueue();
  // Clears the global.
  virtual ~RenderCallQueue();
  RenderCallQueue(const RenderCallQueue&) = delete;
  RenderCallQueue& operator=(const RenderCallQueue&) = delete;

  RenderCall immediateFunctions[kImmediateCallCapacity];
  uintptr_t immediateArguments[kImmediateCallCapacity];
  std::atomic<uint32_t> immediateCount;  // read without the lock by RunRenderCalls
  std::atomic<uint32_t> frameCounts[2];
  std::atomic<uint32_t> writeList;  // read by producers before they take its lock
  std::atomic<uint32_t> runList;
  RenderCall frameFunctions[2][kFrameCallCapacity];
  uintptr_t frameArguments[2][kFrameCallCapacity];
  RTL_CRITICAL_SECTION immediateLock;
  RTL_CRITICAL_SECTION frameLocks[2];
};
// The renderer core's name for the same object.

// The one queue; null before the renderer set-up and after shutdown.
extern RenderCallQueue* gRenderCallQueue;

// Appends to the immediate list. Mended: a full list refuses the call (and
// logs it) rather than writing past its slots; answers 1 when queued.
uint32_t QueueRenderCall(RenderCallQueue* queue, RenderCall function, uintptr_t argument);
// Render thread: calls every queued immediate call in order and empties the
// list; answers the number called (0 at once, without the lock, when none).
uint32_t RunRenderCalls(RenderCallQueue* queue);
// Appends to the current write list; refused and logged when it is full.
// Answers 1 when queued.
uint32_t QueueFrameRenderCall(RenderCallQueue* queue, RenderCall function, uintptr_t argument);
// Frame boundary: the write list becomes the run list and the other way round.
void SwapFrameRenderCalls(RenderCallQueue* queue);
// Render thread: calls the run list's non-zero functions in order, clears
// every slot it passed and the list's count; answers the number called.
uint32_t RunFrameRenderCalls(RenderCallQueue* queue);

// Deleting destructor: bit 0 of flags frees the block (kind 1).
RenderCallQueue* DeleteRenderCallQueue(RenderCallQueue* queue, uint32_t flags);
