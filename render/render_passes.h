// The drawing passes of the screen overlays: pass A draws a shader
// material as one quad of its colour, pass B draws a textured material's
// bound texture. Each skips a view whose alpha is 0, computes the view's
// corners (view_corners.h) and hands them to the quad body (view_quad.h),
// which records into the calling thread's command stream. Pass B also
// skips a view whose texture does not resolve.
//
// Each pass also keeps, per thread, what it drew last, so that drawing
// code can be followed without a command stream.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

class ShaderMaterial;
class TexturedMaterial;

struct RenderPassDraw {
  uint32_t draws;      // views drawn by the pass on this thread so far
  int32_t colour[4];   // the last one's colour
  Vector4 corners[4];  // its corners as the quad body received them
  HandleRef binding;   // pass A: its named binding; pass B: its texture
  float firstUv[2];    // its texture coordinates
  float secondUv[2];
  uint32_t depthWrite;   // RenderContextWord76 of the thread's context while drawn
  uint32_t depthEnable;  // RenderContextWord72
};

void RunRenderPassJobA(ShaderMaterial* view);
void RunRenderPassJobB(TexturedMaterial* view);

// What the passes drew on the calling thread.
const RenderPassDraw& RenderPassJobADraws();
const RenderPassDraw& RenderPassJobBDraws();
