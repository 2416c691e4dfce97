// What one paint of the window asked of the graphics library, as the GPU
// plug-in counts it: where the painting time goes. The debug overlay and the
// paint-times file show the last paint's.
#pragma once

#include <cstdint>
#include <optional>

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
  bool replayed = false;   // the frame's calls ran (false: its picture was shown again)
};

// The plug-in, after each paint. Any thread.
void ReportPaintCounts(const PaintCounts& counts);
// The last paint's counts; nothing before the first paint of a plug-in that
// counts, and after it let its window go.
std::optional<PaintCounts> LastPaintCounts();
void ForgetPaintCounts();

}  // namespace zorn
