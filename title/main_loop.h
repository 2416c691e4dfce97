// The game thread: start-up of every service, thread and singleton in a
// fixed order, the frame loop while a top-level sequence is current, and
// the shutdown.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"

class FrameBarrier;

// The game's frame-time word, copied from the display timing every frame.
extern float GameFrameTime;

// Thread entry; the argument is the GameThread. Ends its thread.
DWORD MainLoop(void* gameThread);

// The shutdown's wait for the online layer, as a barrier participant:
// passes the barrier until pollIdle answers non-zero or `limit` passages
// have gone by, and answers the number of passages. Each passage finishes
// the render service's pass and then kicks the job workers, as a frame does
// (with the job groups off, so no job runs): a worker arrives at the barrier
// only after its kick.
uint32_t DrainBarrierUntilIdle(FrameBarrier* barrier, uint32_t (*pollIdle)(), uint32_t limit);

// Scripted runs on the fixed clock: before a frame, the file requests and
// queued asynchronous jobs posted so far are waited for, so that every load
// lands on the same frame on every run. Waits while `pending` answers
// non-zero, `stepUs` microseconds at a time, at most `limitUs` (a stuck
// request cannot hang the run); answers the number of waits. The step is
// short: a scripted run waits for the other threads on every frame, and
// each wait also wakes the I/O thread from its pass's sleep.
inline constexpr uint32_t kTestFrameSettleStepUs = 50;
inline constexpr uint32_t kTestFrameSettleLimitUs = 5'000'000;  // far above any sample load
uint32_t SettleBackgroundWork(uint32_t (*pending)(), uint32_t stepUs, uint32_t limitUs);
// 1 while a file request or a queued asynchronous job is outstanding.
uint32_t BackgroundWorkPending();
// The same wait once more right after the frame's merge of the threads'
// queues (installed by the game thread): the merge lets the I/O thread do
// one pass, which then ends before the frame's handlers run instead of
// beside them (an actor build or a stage load would otherwise be seen done
// on one frame in one run and on the next in another).
void SettleAfterThreadQueueMerge();
