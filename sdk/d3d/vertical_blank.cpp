#include "sdk/d3d/vertical_blank.h"

#include <algorithm>
#include <mutex>

#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"

namespace d3d {
namespace {

uint64_t ConsoleCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return uint64_t(counter.QuadPart);
}

uint64_t ConsoleFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart > 0 ? uint64_t(frequency.QuadPart) : 1;
}

// Built on first use, so a test's clock installed from a static initialiser
// never races the holder's own construction.
struct ClockHolder {
  std::mutex mutex;
  std::shared_ptr<VerticalBlankClock> clock;
};
ClockHolder& Holder() {
  static ClockHolder* holder = new ClockHolder();
  return *holder;
}

}  // namespace

ConsoleVerticalBlankClock::ConsoleVerticalBlankClock() : start_(ConsoleCounter()) {}

uint64_t ConsoleVerticalBlankClock::Current(uint32_t refreshHz) {
  const uint64_t now = ConsoleCounter();
  const uint64_t elapsed = now > start_ ? now - start_ : 0;
  return elapsed * refreshHz / ConsoleFrequency();
}

void ConsoleVerticalBlankClock::WaitFor(uint64_t number, uint32_t refreshHz) {
  if (refreshHz == 0) return;
  const uint64_t frequency = ConsoleFrequency();
  const uint64_t first = Current(refreshHz);
  // The sleeps asked for add up to more than the blanks can take: a console
  // clock that stands still (a test's scripted one) cannot hold the caller.
  const uint64_t budgetMs = (number > first ? number - first + 1 : 1) * (1000 / refreshHz + 1) + 1;
  uint64_t sleptMs = 0;
  for (;;) {
    const uint64_t now = ConsoleCounter();
    const uint64_t elapsed = now > start_ ? now - start_ : 0;
    if (elapsed * refreshHz / frequency >= number) return;
    // Counts stay far below 2^64: 50 MHz ticks times 60 for centuries.
    const uint64_t due = (number * frequency + refreshHz - 1) / refreshHz;
    const uint64_t remainingMs = ((due - elapsed) * 1000 + frequency - 1) / frequency;
    const uint64_t sleepMs = std::max<uint64_t>(remainingMs, 1);
    if (sleptMs + sleepMs > budgetMs) return;
    Sleep(DWORD(sleepMs));
    sleptMs += sleepMs;
  }
}

uint64_t VirtualVerticalBlankClock::Current(uint32_t) { return now_.load(); }

void VirtualVerticalBlankClock::WaitFor(uint64_t number, uint32_t) {
  uint64_t now = now_.load();
  while (now < number && !now_.compare_exchange_weak(now, number)) {
  }
}

void VirtualVerticalBlankClock::Advance(uint64_t count) { now_.fetch_add(count); }

uint32_t VideoModeRefreshRate() {
  XVIDEO_MODE mode;
  XGetVideoMode(&mode);
  return mode.RefreshRate > 0.0f && mode.RefreshRate < kFiftyHertzModeBelow ? kRefreshRate50Hz
                                                                            : kRefreshRate60Hz;
}

uint32_t BlanksForInterval(uint32_t interval) {
  if (interval & kPresentIntervalImmediate) return 0;
  return std::clamp<uint32_t>(interval, 1, kMaxPresentInterval);
}

void SetVerticalBlankClock(std::shared_ptr<VerticalBlankClock> clock) {
  ClockHolder& holder = Holder();
  std::lock_guard lock(holder.mutex);
  holder.clock = std::move(clock);
}

std::shared_ptr<VerticalBlankClock> CurrentVerticalBlankClock() {
  ClockHolder& holder = Holder();
  std::lock_guard lock(holder.mutex);
  // Under a scripted run's fixed console clock, time moves only with the
  // game's frames: the blanks come as soon as they are waited for.
  if (!holder.clock) {
    if (zorn::xapi::FixedClockArmed())
      holder.clock = std::make_shared<VirtualVerticalBlankClock>();
    else
      holder.clock = std::make_shared<ConsoleVerticalBlankClock>();
  }
  return holder.clock;
}

}  // namespace d3d
