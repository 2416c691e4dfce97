// The online library's millisecond stopwatch: three words on the console's
// millisecond tick (GetTickCount, which wraps after 2^32 ms); it can be
// stopped and resumed without losing the time already counted. All zero is
// the stopped, empty timer.
#pragma once

#include <cstdint>

struct OnlineTimer {
  uint32_t startTick = 0;    // tick at which the running period began (0 while stopped)
  uint32_t accumulated = 0;  // milliseconds of earlier running periods
  uint32_t running = 0;      // 1 while running
};

// start = now, accumulated 0, running.
void TimerStart(OnlineTimer* timer);
// When running: the period is added to the accumulated time; stopped.
void TimerStop(OnlineTimer* timer);
// When stopped: running again from now, the accumulated time kept.
void TimerResume(OnlineTimer* timer);
// (now - start while running) + accumulated, in seconds (kOnlineTimeScale),
// as a single-precision product; 0 for a reset timer. Tick arithmetic wraps.
float TimerElapsed(const OnlineTimer* timer);
// Three consecutive words to 0: the reset (and construction) of a timer.
void ClearTriple(OnlineTimer* timer);
// Nothing: the destruction of a timer and of a link-probe record.
void OnlineNoOp(const void* object);
// The elapsed time in whole milliseconds, read from the timer's words (the
// exact back-conversion of TimerElapsed's seconds; tick arithmetic wraps).
uint32_t TimerElapsedMs(const OnlineTimer* timer);
