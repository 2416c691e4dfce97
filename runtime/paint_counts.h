// What one paint of the window asked of the graphics library, as the GPU
// plug-in counts it: where the painting time goes. The debug overlay and the
// paint-times file show the last paint's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorn {

struct PaintCounts {
  uint32_t draws = 0;           // draw calls
  uint32_t skippedDraws = 0;    // draws left out: nothing they would draw could show
  uint32_t stateChanges = 0;    // calls that set drawing state: enables, blending, depth, stencil,
                                // viewport, scissor, masks, bindings, vertex formats, samplers
  uint32_t targetChanges = 0;   // render target (framebuffer) switches
  uint32_t programChanges = 0;  // program switches
  uint32_t bufferUploads = 0;   // vertex, index and constant data sent
  uint64_t bufferBytes = 0;
  uint32_t textureUploads = 0;  // texel data sent
  uint64_t textureBytes = 0;
  uint32_t copies = 0;     // pictures copied between textures (resolves, pictures handed back)
  uint32_t readbacks = 0;  // reads from the library: pixels, state queries, waits for it to finish
  // The rasteriser's work: runs of the frame's draws into one target (a
  // pass ends where a draw goes to another), the targets drawn on, and the
  // pixels the draws may shade (each draw's viewport and scissor rectangle
  // within its target, added up).
  uint32_t passes = 0;
  uint32_t targetsDrawn = 0;
  uint64_t pixels = 0;
  uint32_t deadCalls = 0;  // draws, clears and resolves left out: the frame replaces what they draw unread
  bool replayed = false;   // the frame's calls ran (false: its picture was shown again)
};

// Where one paint's time went on the painting thread, the whole loop's
// turn counted: what the loop did since the paint before (slept, and its own
// work: window events, frame handlers, queued calls), then the paint's
// parts. Nanoseconds; the work as the thread's CPU time, the sleeps and the
// swap's wait as host time.
struct PaintTimes {
  uint64_t sleptNs = 0;    // the loop slept in its wait for events
  uint64_t loopCpuNs = 0;  // the loop's own work
  uint64_t takeCpuNs = 0;  // the frame taken and its resource changes applied (copied to the library)
  uint64_t drawCpuNs = 0;  // the frame's calls run and its picture shown in the window
  uint64_t drawNs = 0;     // the same in host time: with the waits for the library's rasteriser
  uint64_t overlayCpuNs = 0;
  uint64_t swapCpuNs = 0;
  uint64_t swapNs = 0;     // the swap in host time: the library's drawing finished and handed over
  uint64_t endNs = 0;      // when the paint ended (the host's monotonic clock)
  int64_t shownGame = -1;  // the game frame whose drawing it showed; -1 for none
  bool newFrame = false;   // the first paint of its frame
};

// The plug-in, after each paint. Any thread.
void ReportPaintCounts(const PaintCounts& counts);
// The message loop, before it paints: how long it slept and worked since
// the last paint. The plug-in takes them into its paint's times.
void ReportPaintLoopTimes(uint64_t sleptNs, uint64_t loopCpuNs);
PaintTimes TakePaintLoopTimes();

// The words a paint's line carries after its CPU time, each " name=value":
// the counts (when given), then the times (when given: the frame shown or
// "-", whether it was its first paint, its end in nanoseconds, the parts in
// microseconds, `draw_wall_us` the draw in host time) and the input lags that ended at it (microseconds,
// separated by commas; none: no word).
std::string PaintLineWords(const PaintCounts* counts, const PaintTimes* times,
                           const std::vector<uint64_t>& lags);
// The last paint's counts; nothing before the first paint of a plug-in that
// counts, and after it let its window go.
std::optional<PaintCounts> LastPaintCounts();
void ForgetPaintCounts();

}  // namespace zorn
