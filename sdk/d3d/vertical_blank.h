// The vertical blanks of the console's video output, which pace Present: a
// frame presented with interval n is shown at the first vertical blank that
// is at least n blanks after the previous frame's, and Present returns once
// that blank has come. The blanks come at the video mode's refresh rate.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace d3d {

// Refresh rates of the console's video modes: 60 Hz, or 50 Hz for the
// 50 Hz (PAL) modes.
inline constexpr uint32_t kRefreshRate60Hz = 60;
inline constexpr uint32_t kRefreshRate50Hz = 50;
// Video modes whose refresh is below this many hertz are the 50 Hz modes.
inline constexpr float kFiftyHertzModeBelow = 55.0f;
// The longest interval Present honours; larger ones wait this many blanks.
inline constexpr uint32_t kMaxPresentInterval = 4;
// Present's interval flag for "show at once, wait for no blank".
inline constexpr uint32_t kPresentIntervalImmediate = 0x80000000u;

class VerticalBlankClock {
 public:
  virtual ~VerticalBlankClock() = default;
  // The number of the latest vertical blank at this refresh rate (counted
  // from the clock's own start).
  virtual uint64_t Current(uint32_t refreshHz) = 0;
  // Returns once blank `number` has come (at once when it has).
  virtual void WaitFor(uint64_t number, uint32_t refreshHz) = 0;
};

// The blanks as the console clock (QueryPerformanceCounter) sees them; the
// wait sleeps on the console's Sleep.
class ConsoleVerticalBlankClock final : public VerticalBlankClock {
 public:
  ConsoleVerticalBlankClock();
  uint64_t Current(uint32_t refreshHz) override;
  void WaitFor(uint64_t number, uint32_t refreshHz) override;

 private:
  uint64_t start_;
};

// Test hook: blanks that come as soon as they are waited for, so tests and
// benchmarks run unthrottled while every wait is still counted.
class VirtualVerticalBlankClock final : public VerticalBlankClock {
 public:
  uint64_t Current(uint32_t refreshHz) override;
  void WaitFor(uint64_t number, uint32_t refreshHz) override;
  // Lets `count` blanks go by, as a slow frame would.
  void Advance(uint64_t count);

 private:
  std::atomic<uint64_t> now_{0};  // the render thread waits, tests read
};

// The refresh rate of the console's current video mode (XGetVideoMode).
uint32_t VideoModeRefreshRate();
// The number of blanks a present interval waits for at most: 0 for the
// immediate flag, 1 for 0 (the default), at most kMaxPresentInterval.
uint32_t BlanksForInterval(uint32_t interval);

// The clock every device paces Present with (the console clock until a test
// installs another, a virtual one under a scripted run's fixed console
// clock); null restores the console clock.
void SetVerticalBlankClock(std::shared_ptr<VerticalBlankClock> clock);
std::shared_ptr<VerticalBlankClock> CurrentVerticalBlankClock();

}  // namespace d3d
