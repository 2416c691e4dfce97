#include "runtime/xapi/xtime.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {

// The console's counter runs at about 50 MHz; the host counter is scaled to
// that rate so that 32-bit differences wrap no sooner than on the console.
constexpr uint64_t kHostCounterFrequency = 50'000'000;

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

class HostClock final : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
                  .count();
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

std::mutex gClockMutex;
std::shared_ptr<zorn::xapi::ClockSource> gClock;

std::shared_ptr<zorn::xapi::ClockSource> Clock() {
  std::lock_guard lock(gClockMutex);
  if (!gClock) gClock = std::make_shared<HostClock>();
  return gClock;
}

}  // namespace

namespace zorn::xapi {

void SetClockSource(std::shared_ptr<ClockSource> source) {
  std::lock_guard lock(gClockMutex);
  gClock = source ? std::move(source) : std::make_shared<HostClock>();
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
