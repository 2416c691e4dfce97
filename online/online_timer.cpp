/*
 * Measures time as a sum of finished running periods plus the current one, if any. Start discards
 * earlier time, while Stop and Resume keep it.
 */
#include "online/online_timer.h"

#include "online/online_data.h"
#include "runtime/xapi/xtime.h"

void TimerStart(OnlineTimer* timer) {
  timer->startTick = GetTickCount();
  timer->accumulated = 0;
  timer->running = 1;
}

void TimerStop(OnlineTimer* timer) {
  if (!timer->running) return;
  // Unsigned subtraction survives a tick wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
  timer->accumulated += GetTickCount() - timer->startTick;
  timer->startTick = 0;
  timer->running = 0;
}

void TimerResume(OnlineTimer* timer) {
  if (timer->running) return;
  timer->startTick = GetTickCount();
  timer->running = 1;
}

float TimerElapsed(const OnlineTimer* timer) {
  const uint32_t now = GetTickCount();
  const uint32_t period = timer->running ? now - timer->startTick : 0;
  const uint32_t total = period + timer->accumulated;
  // A float holds whole numbers exactly only up to 16,777,216, so longer totals are rounded here
  // but not in TimerElapsedMs.
  return float(total) * kOnlineTimeScale;
}

void ClearTriple(OnlineTimer* timer) {
  timer->startTick = 0;
  timer->accumulated = 0;
  timer->running = 0;
}

void OnlineNoOp(const void*) {}

uint32_t TimerElapsedMs(const OnlineTimer* timer) {
  const uint32_t period = timer->running ? GetTickCount() - timer->startTick : 0;
  return period + timer->accumulated;
}
