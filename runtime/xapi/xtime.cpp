/*
 * Answers the console's time calls from one replaceable clock, gClock, which Clock() creates on
 * first use and hands out under gClockMutex. By default it is the host's: the steady clock for
 * counters and ticks, the system clock for dates. In scripted runs it is computed from gFixedFrame
 * and fixed start values alone, so the same frame gives the same time. gFixedClockInUse mirrors
 * gClock and has to change with it.
 */
#include "runtime/xapi/xtime.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string_view>

#include "runtime/xapi/xtest_frames.h"

namespace {

// The console's counter runs at about 50 MHz; the host counter is scaled to
// that rate so that 32-bit differences wrap no sooner than on the console.
constexpr uint64_t kHostCounterFrequency = 50'000'000;

// tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 become 2024 and 1. A leap
// second, which tm may report as 60, is kept at 59.
SYSTEMTIME ToSystemTime(const std::tm& tm, int milliseconds) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(tm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st.wDay = static_cast<WORD>(tm.tm_mday);
  st.wHour = static_cast<WORD>(tm.tm_hour);
  st.wMinute = static_cast<WORD>(tm.tm_min);
  st.wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  st.wMilliseconds = static_cast<WORD>(milliseconds);
  return st;
}

// Counter and ticks measure from start_ on the steady clock, so a change of the host's date does
// not move them. A new HostClock starts both from 0 again.
class HostClock final : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
                  .count();
    // One count lasts 1,000,000,000 / 50,000,000 = 20 ns, so 1 ms gives 50,000 counts. A different
    // frequency must divide 1,000,000,000 evenly, or this integer division changes the rate.
    return static_cast<uint64_t>(ns) / (1'000'000'000 / kHostCounterFrequency);
  }
  uint64_t PerformanceFrequency() override { return kHostCounterFrequency; }
  uint32_t TickCount() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
                  .count();
    return static_cast<uint32_t>(ms);
  }
  SYSTEMTIME SystemTime() override { return Now(false); }
  SYSTEMTIME LocalTime() override { return Now(true); }

 private:
  static SYSTEMTIME Now(bool local) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    if (ms < 0) ms += 1000;
    std::tm tm{};
    if (local) {
      localtime_r(&seconds, &tm);
    } else {
      gmtime_r(&seconds, &tm);
    }
    return ToSystemTime(tm, ms);
  }

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so the leap day falls at a year's end. 2000-03-01 is day 0 of era
  // 5, and 5 * 146097 - 719468 = 11017 days after 1970-01-01.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters on an era's last day:
  // doe 146096 gives 145999 / 365 = 399, where 146000 / 365 would give a year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2 ? 1 : 0);
}

// Lives outside the clocks: replacing the clock does not reset it, and a new fixed clock shows the
// frame set last.
std::atomic<uint64_t> gFixedFrame{0};

// Time that moves only with the game's frames, one refresh each.
class FixedClock final : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override {
    return gFixedFrame.load() * kHostCounterFrequency / zorn::xapi::kFixedClockRefreshHz;
  }
  uint64_t PerformanceFrequency() override { return kHostCounterFrequency; }
  uint32_t TickCount() override {
    return static_cast<uint32_t>(gFixedFrame.load() * 1000 / zorn::xapi::kFixedClockRefreshHz);
  }
  SYSTEMTIME SystemTime() override { return Now(); }
  SYSTEMTIME LocalTime() override { return Now(); }

 private:
  static SYSTEMTIME Now() {
    using namespace zorn::xapi;
    // Computed from the whole frame count rather than by adding rounded steps, so rounding errors
    // do not build up over a long run.
    const uint64_t ms = gFixedFrame.load() * 1000 / kFixedClockRefreshHz;
    const int64_t startDays = DaysFromCivil(kFixedClockStartYear, kFixedClockStartMonth, kFixedClockStartDay);
    const uint64_t seconds = uint64_t(kFixedClockStartHour) * 3600 + ms / 1000;
    const int64_t days = startDays + static_cast<int64_t>(seconds / 86400);
    const uint64_t inDay = seconds % 86400;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, &y, &m, &d);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    // 1970-01-01 was a Thursday (4).
    st.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
    st.wHour = static_cast<WORD>(inDay / 3600);
    st.wMinute = static_cast<WORD>(inDay / 60 % 60);
    st.wSecond = static_cast<WORD>(inDay % 60);
    st.wMilliseconds = static_cast<WORD>(ms % 1000);
    return st;
  }
};

std::mutex gClockMutex;
std::shared_ptr<zorn::xapi::ClockSource> gClock;
// Used only to compare with null; gClock owns the object.
std::atomic<const zorn::xapi::ClockSource*> gFixedClockInUse{nullptr};

// The caller gets its own shared_ptr, so a clock replaced during a time call lives until that call
// is done.
std::shared_ptr<zorn::xapi::ClockSource> Clock() {
  std::lock_guard lock(gClockMutex);
  if (!gClock) {
    // A process test's fixed clock is read from the environment at the first
    // time call, before anything has seen the host's time.
    const char* value = std::getenv(zorn::xapi::kTestClockVariable);
    if (value != nullptr && std::string_view(value) == zorn::xapi::kFixedClockValue) {
      gClock = zorn::xapi::MakeFixedClock();
      gFixedClockInUse.store(gClock.get());
    } else {
      gClock = std::make_shared<HostClock>();
    }
  }
  return gClock;
}

}  // namespace

namespace zorn::xapi {

// A clock installed before the first time call keeps the environment from being read, since
// Clock() then finds gClock set.
void SetClockSource(std::shared_ptr<ClockSource> source) {
  std::lock_guard lock(gClockMutex);
  gClock = source ? std::move(source) : std::make_shared<HostClock>();
  gFixedClockInUse.store(dynamic_cast<FixedClock*>(gClock.get()));
}

std::shared_ptr<ClockSource> MakeFixedClock() { return std::make_shared<FixedClock>(); }

void SetFixedClockFrame(uint64_t frame) { gFixedFrame.store(frame); }

bool FixedClockArmed() {
  // Called for its effect: it makes the choice from the environment if no time call has done so
  // yet.
  Clock();
  return gFixedClockInUse.load() != nullptr;
}

}  // namespace zorn::xapi

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
  if (counter == nullptr) return FALSE;
  counter->QuadPart = static_cast<LONGLONG>(Clock()->PerformanceCounter());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) return FALSE;
  frequency->QuadPart = static_cast<LONGLONG>(Clock()->PerformanceFrequency());
  return TRUE;
}

DWORD GetTickCount() { return Clock()->TickCount(); }

void GetSystemTime(SYSTEMTIME* time) {
  if (time != nullptr) *time = Clock()->SystemTime();
}

void GetLocalTime(SYSTEMTIME* time) {
  if (time != nullptr) *time = Clock()->LocalTime();
}
