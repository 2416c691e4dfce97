// The 2D layer's clip rectangle: the render context's rectangle test around
// what a 2D object draws after a clip element.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/saturating_truncate.h"
#include "render/context/render_interface.h"
#include "render/views/display_mode_object.h"

inline constexpr int32_t kClipRect2DScreenWidth = 1280;
inline constexpr int32_t kClipRect2DScreenHeight = 720;

// The rectangle command's four values for the rectangle (x, y, width,
// height) in 2D units: left, top, right, bottom (right = x + width, bottom
// = y + height), each mapped through the display mode's offset and scale,
// truncated and clamped to the screen.
inline void ClipRect2DPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t out[4]) {
  const int32_t x2 = int32_t(uint32_t(x) + uint32_t(width));
  const int32_t y2 = int32_t(uint32_t(y) + uint32_t(height));
  float sx = 1.0f, sy = 1.0f, ox = 0.0f, oy = 0.0f;
  if (const DisplayMode* mode = gDisplayModeObject) {
    sx = mode->scale[0];
    sy = mode->scale[1];
    ox = mode->offset[0];
    oy = mode->offset[1];
  }
  auto px = [&](int32_t v) {
    return std::clamp(TruncateSaturating((float(v) + ox) * sx), 0, kClipRect2DScreenWidth);
  };
  auto py = [&](int32_t v) {
    return std::clamp(TruncateSaturating((float(v) + oy) * sy), 0, kClipRect2DScreenHeight);
  };
  out[0] = px(x);
  out[1] = py(y);
  out[2] = px(x2);
  out[3] = py(y2);
}

// Turns the rectangle test on with the rectangle of ClipRect2DPixels (also
// called SetScreenClipRect).
inline void BeginClipRect2D(int32_t x, int32_t y, int32_t width, int32_t height) {
  int32_t r[4];
  ClipRect2DPixels(x, y, width, height, r);
  SetScissorEnable(gRenderInterface, 1);
  RenderContextScissorRect(gRenderInterface, r[0], r[1], r[2], r[3]);
}

// Turns the rectangle test off; the rectangle stays. Also called
// Clear2DClipRect.
inline void EndClipRect2D() { SetScissorEnable(gRenderInterface, 0); }
