// The drawing passes of the screen overlays: pass A draws a material as a
// plain quad, pass B draws a material that shows a graphics resource. A
// material whose alpha is 0 is not drawn; pass B also skips a material
// whose resource does not resolve.
//
// The quads reach the command stream with the view drawing of the render
// context layer; until then each pass keeps, per thread, what it drew
// last, so that the drawing can be followed.
#pragma once

#include <cstdint>

#include "render/views/material.h"

struct RenderPassDraw {
  uint32_t draws;        // materials drawn by the pass on this thread so far
  ScreenView view;       // the last one drawn
  uint32_t depthWrite;   // RenderContextWord76 of the thread's context while drawn
  uint32_t depthEnable;  // RenderContextWord72
};

void RunRenderPassJobA(Material* material);
void RunRenderPassJobB(Material* material);

// What the passes drew on the calling thread.
const RenderPassDraw& RenderPassJobADraws();
const RenderPassDraw& RenderPassJobBDraws();
