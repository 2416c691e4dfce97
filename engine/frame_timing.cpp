#include "engine/frame_timing.h"

#include <mutex>

#include "engine/clock_data.h"
#include "runtime/xapi/xtime.h"

FrameTimingTable FrameTimings{};

namespace {
// The render thread and the game thread may both make the first call.
std::mutex gSetUpMutex;
}  // namespace

void InitFrameTimingRecord(FrameTimingRecord* record, uint32_t colour) {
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
  record->colour = colour;
}

void FrameTimingStart(FrameTimingRecord* record, int64_t t0) {
  const int64_t w = record->end - record->start;
  record->work = w;
  if (w > record->peak) {
    record->peak = w;
    record->hold = kFrameTimingPeakHold;
  } else {
    record->hold -= 1;
    if (record->hold < 0) record->peak = w;
  }
  record->idle = t0 - record->end;
  record->start = t0;
}

void FrameTimingEnd(FrameTimingRecord* record, int64_t t1) { record->end = t1; }

void ResetFrameTimingsForTests() {
  std::lock_guard lock(gSetUpMutex);
  FrameTimings.frequency = 0;
  FrameTimings.main = FrameTimingRecord{};
  for (auto& r : FrameTimings.records) r = FrameTimingRecord{};
  FrameTimings.initialised.store(0);
  FrameTimings.unitFactor = 0.0f;
}
