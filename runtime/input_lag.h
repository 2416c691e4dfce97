// The lag from a key or pad event to the screen, measured in the program:
// the host's input notes when an event changed a pad, the console input when
// the title's read of that pad first saw the change (the game frame under
// way), and the GPU plug-in when the paint of the first frame that shows
// that game frame's drawing ended. The lag runs from the event to that end.
// Any thread; the host's monotonic clock in nanoseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorn {

// Lags kept for the summary: the recent ones, a few seconds of presses.
inline constexpr size_t kRecentInputLags = 256;
// Samples waiting for their frame's paint at most: a paint that never comes
// (no plug-in) does not keep them without end.
inline constexpr size_t kWaitingInputSamples = 64;
// One refresh of the console's 60 Hz modes, the lag's unit of frames.
inline constexpr double kInputLagFrameMs = 1000.0 / 60.0;

// The console input: the title read, in game frame `gameFrame` (-1 when
// unknown), a pad state that an event at `eventNs` changed.
void NoteInputSampled(uint64_t eventNs, int64_t gameFrame);
// The plug-in: the paint that first shows game frame `gameFrame`'s drawing
// ended at `endNs` (or that drawing shows already): every sample of that
// frame or an earlier one ends there.
void NoteGameFrameShown(int64_t gameFrame, uint64_t endNs);
// The lags that ended since the last call, oldest first (for the paint
// lines); at most kRecentInputLags are kept between calls.
std::vector<uint64_t> TakeEndedInputLags();

struct InputLagSummary {
  size_t count = 0;  // of the recent lags; the others are 0 without any
  double medianMs = 0, p99Ms = 0;
};
// Over the recent lags.
InputLagSummary RecentInputLag();
// The summary of the given lags (nanoseconds): the median and the 99th
// percentile (nearest rank).
InputLagSummary SummariseInputLags(std::vector<uint64_t> lagsNs);

// Forgets the samples and lags (tests).
void ResetInputLagForTests();

}  // namespace zorn
