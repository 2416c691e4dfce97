// The 2D layer's clip rectangle, in its least form: the render context's
// rectangle test around what a 2D object draws after a clip element.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/saturating_truncate.h"
#include "render/context/render_interface.h"
#include "render/views/display_mode_object.h"

inline constexpr int32_t kClipRect2DScreenWidth = 1280;
inline constexpr int32_t kClipRect2DScreenHeight = 720;

// Turns the rectangle test on with the rectangle (x, y, width, height) in
// 2D units, mapped through the display mode's offset and scale, truncated
// and clamped to the screen. The rectangle command receives left, the
// mapped y + height, right, the mapped y: with a display whose y scale is
// negative that is left, top, right, bottom. Also called SetScreenClipRect.
inline void BeginClipRect2D(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t x2 = int32_t(uint32_t(x) + uint32_t(width));
  const int32_t y2 = int32_t(uint32_t(y) + uint32_t(height));
  float sx = 1.0f, sy = 1.0f, ox = 0.0f, oy = 0.0f;
  if (const DisplayMode* mode = gDisplayModeObject) {
    sx = mode->scale[0];
    sy = mode->scale[1];
    ox = mode->offset[0];
    oy = mode->offset[1];
  }
  auto px = [&](int32_t v) { return std::clamp(TruncateSaturating((float(v) + ox) * sx), 0, kClipRect2DScreenWidth); };
  auto py = [&](int32_t v) { return std::clamp(TruncateSaturating((float(v) + oy) * sy), 0, kClipRect2DScreenHeight); };
  RenderContextOp23(gRenderInterface, 1);
  RenderContextScissorRect(gRenderInterface, px(x), py(y2), px(x2), py(y));
}

// Turns the rectangle test off; the rectangle stays. Also called
// Clear2DClipRect.
inline void EndClipRect2D() { RenderContextOp23(gRenderInterface, 0); }
