// Console time: performance counter, tick count, system and local time.
// Tests replace the host clock with their own through SetClockSource.
#pragma once

#include <memory>

#include "runtime/xapi/xapi_types.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 to 12
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// Milliseconds since start, on 32 bits (wraps after about 49.7 days).
DWORD GetTickCount();
void GetSystemTime(SYSTEMTIME* time);  // UTC
void GetLocalTime(SYSTEMTIME* time);

namespace zorn::xapi {

// Where the time calls take their values from.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual uint64_t PerformanceCounter() = 0;
  virtual uint64_t PerformanceFrequency() = 0;
  virtual uint32_t TickCount() = 0;
  virtual SYSTEMTIME SystemTime() = 0;
  virtual SYSTEMTIME LocalTime() = 0;
};

// Installs a clock for every time call; null restores the host clock.
void SetClockSource(std::shared_ptr<ClockSource> source);

// The fixed clock of scripted runs (ZORN_TEST_CLOCK=fixed, read at the first
// time call; runtime/xapi/xtest_frames.h): it starts at the fixed start date
// and stands still but for SetFixedClockFrame, which puts it `frame`
// refreshes after the start. Its counter runs at the host counter's rate.
std::shared_ptr<ClockSource> MakeFixedClock();
void SetFixedClockFrame(uint64_t frame);
// True while the clock answering the time calls is the fixed one.
bool FixedClockArmed();

}  // namespace zorn::xapi
