/*
 * Each call of the source takes a fresh reading of the counters and timing records and turns timer
 * ticks into milliseconds. Only the frame rate needs memory between calls: one FrameRateWindow,
 * shared by the copies of the returned function, holds where the current measuring span began and
 * the last rate found.
 */
#include "shell/frame_stats_source.h"

#include <atomic>
#include <memory>
#include <optional>

#include "engine/engine_clock.h"
#include "engine/frame_timing.h"
#include "runtime/input_lag.h"

namespace zorn {

FrameStats ReadTitleFrameStats(FrameRateWindow& window) {
  FrameStats stats;
  stats.frameCount = FrameCount.load(std::memory_order_relaxed);
  if (const std::optional<PaintCounts> paint = LastPaintCounts()) {
    stats.hasPaintCounts = true;
    stats.paint = *paint;
  }
  const InputLagSummary lag = RecentInputLag();
  stats.inputLags = lag.count;
  stats.inputLagMedianMs = lag.medianMs;
  stats.inputLagP99Ms = lag.p99Ms;
  // The table's factor and records are set up once, before the flag.
  if (FrameTimings.initialised.load(std::memory_order_acquire) == 0) return stats;
  const double unit = FrameTimings.unitFactor;
  const FrameTimingRecord game = ReadFrameTimingRecord(FrameTimings.records[0]);
  const FrameTimingRecord render = ReadFrameTimingRecord(FrameTimings.main);
  auto times = [unit](const FrameTimingRecord& r) {
    return FrameStats::ThreadTimes{double(r.work) * unit, double(r.idle) * unit, double(r.peak) * unit};
  };
  stats.hasThreadTimes = true;
  stats.gameThread = times(game);
  stats.renderThread = times(render);
  // From the start of the frame before to the start of this one.
  stats.frameTimeMs = stats.gameThread.workMs + stats.gameThread.idleMs;
  const int64_t ticks = game.start - window.start;
  // A frequency below 2 gives 0 here, and the check below then never closes the window, so no rate
  // is divided by a span of zero ticks.
  const int64_t halfSecond = FrameTimings.frequency / 2;
  // The first reading, or a start earlier than the window's, only opens a new window; a rate found
  // before stays.
  if (window.start == 0 || ticks < 0) {
    window.start = game.start;
    window.frameCount = stats.frameCount;
  } else if (halfSecond > 0 && ticks >= halfSecond) {
    // The subtraction is unsigned and would wrap if the count had gone back, so the old rate is
    // then kept. Example: 30 frames in 500 ms give 30 * 1000 / 500 = 60.
    if (stats.frameCount >= window.frameCount)
      window.framesPerSecond = double(stats.frameCount - window.frameCount) * 1000.0 / (double(ticks) * unit);
    window.start = game.start;
    window.frameCount = stats.frameCount;
  }
  if (window.framesPerSecond > 0.0) {
    stats.framesPerSecond = window.framesPerSecond;
  } else if (stats.frameTimeMs > 0.0) {
    stats.framesPerSecond = 1000.0 / stats.frameTimeMs;
  }
  return stats;
}

std::function<FrameStats()> MakeTitleFrameStatsSource() {
  auto window = std::make_shared<FrameRateWindow>();
  return [window] { return ReadTitleFrameStats(*window); };
}

}  // namespace zorn
