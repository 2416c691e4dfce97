/*
 * Measures the work, idle and peak spans of frame loops in performance counter ticks and hands
 * them to other threads. The first InitFrameTimingRecord call sets up the shared table under a
 * mutex. After that an owner calls FrameTimingStart and FrameTimingEnd in turn, and the updates
 * take no lock: each field is stored and loaded atomically on its own.
 */
#include "engine/frame_timing.h"

#include <atomic>
#include <mutex>

#include "engine/clock_data.h"
#include "runtime/xapi/xtime.h"

FrameTimingTable FrameTimings{};

namespace {
// The render thread and the game thread may both make the first call.
std::mutex gSetUpMutex;
// Each field has one writer; readers elsewhere load it whole.
template <typename T>
void Store(T& field, T value) {
  std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}
template <typename T>
T Load(const T& field) {
  // atomic_ref needs a non-const object; the cast is used for a load only.
  return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}

}  // namespace

void InitFrameTimingRecord(FrameTimingRecord* record, uint32_t colour) {
  // The acquire pairs with the release store below: a thread that sees 1 also sees the frequency
  // and factor. The second check, under the mutex, keeps a thread that waited there from clearing
  // records already in use.
  if (FrameTimings.initialised.load(std::memory_order_acquire) == 0) {
    std::lock_guard lock(gSetUpMutex);
    if (FrameTimings.initialised.load(std::memory_order_relaxed) == 0) {
      for (auto& r : FrameTimings.records) r = FrameTimingRecord{};
      LARGE_INTEGER frequency;
      QueryPerformanceFrequency(&frequency);
      FrameTimings.frequency = frequency.QuadPart;
      FrameTimings.unitFactor =
          kFrameTimingUnitScale / static_cast<float>(static_cast<double>(FrameTimings.frequency));
      FrameTimings.initialised.store(1, std::memory_order_release);
    }
  }
  Store(record->colour, colour);
}

void FrameTimingStart(FrameTimingRecord* record, int64_t t0) {
  // Both stamps still belong to the previous frame, so the spans are taken before start is
  // overwritten. With start 100, end 160 and t0 200, work is 60 and idle is 40.
  const int64_t w = record->end - record->start;
  Store(record->work, w);
  if (w > record->peak) {
    Store(record->peak, w);
    Store(record->hold, kFrameTimingPeakHold);
  } else {
    // After a peak, hold counts from 30 down to 0 and the 31st call without a larger span makes it
    // -1. From then on the peak follows the current span, until a larger one sets hold to 30
    // again.
    Store(record->hold, record->hold - 1);
    if (record->hold < 0) Store(record->peak, w);
  }
  Store(record->idle, t0 - record->end);
  Store(record->start, t0);
}

void FrameTimingEnd(FrameTimingRecord* record, int64_t t1) { Store(record->end, t1); }

void PublishFrameTimingRecord(FrameTimingRecord* to, const FrameTimingRecord& from) {
  Store(to->work, from.work);
  Store(to->idle, from.idle);
  Store(to->peak, from.peak);
  Store(to->hold, from.hold);
  Store(to->start, from.start);
  Store(to->end, from.end);
  Store(to->colour, from.colour);
}

FrameTimingRecord ReadFrameTimingRecord(const FrameTimingRecord& record) {
  FrameTimingRecord copy;
  copy.work = Load(record.work);
  copy.idle = Load(record.idle);
  copy.peak = Load(record.peak);
  copy.hold = Load(record.hold);
  copy.start = Load(record.start);
  copy.end = Load(record.end);
  copy.colour = Load(record.colour);
  return copy;
}

void ResetFrameTimingsForTests() {
  std::lock_guard lock(gSetUpMutex);
  FrameTimings.frequency = 0;
  FrameTimings.main = FrameTimingRecord{};
  for (auto& r : FrameTimings.records) r = FrameTimingRecord{};
  FrameTimings.initialised.store(0);
  FrameTimings.unitFactor = 0.0f;
}
