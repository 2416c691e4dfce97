// The pass jobs: the draw operations of the views. A job computes the
// view's corners (its corner block: BuildViewCorners, the view's corner
// hook TransformViewCorners, ApplyViewScaleOffset when its offset flag is
// set, corner 0's z kept as the first step wrote it) and runs its pass
// routine with the view, the corners and the view's colour record (the
// embedded draw record). Jobs A and B first test the view's enable word
// (its alpha): 0 draws nothing.
//
//   A: a ShaderMaterial through EmitViewQuad (render/views/view_quad.h);
//   B: a TexturedMaterial through the blur filter pass RenderBlurFilterPass;
//   C: a CornerColourMaterial through EmitViewQuadCornerColours;
//   D: a FiveSlotMaterial through DrawScreenRectPass;
//   E: a SixSlotMaterial through RenderPassCombine;
//   the blur job: a BlurView through RenderPassBlur.
// (render/passes/screen_passes.h has the pass routines.)
//
// Jobs A and B also keep, per thread, what they drew last, so that drawing
// code can be followed without a command stream. Everything runs on the
// calling thread and records into its command stream.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

class ShaderMaterial;
class TexturedMaterial;
class CornerColourMaterial;
class FiveSlotMaterial;
class SixSlotMaterial;
class BlurView;

struct RenderPassDraw {
  uint32_t draws;      // views drawn by the pass on this thread so far
  int32_t colour[4];   // the last one's colour
  Vector4 corners[4];  // its corners as the pass routine received them
  HandleRef binding;   // pass A: its named binding; pass B: its texture
  float firstUv[2];    // its texture coordinates
  float secondUv[2];
  uint32_t depthWrite;   // DepthWrite of the thread's context while drawn
  uint32_t depthEnable;  // DepthEnable
};

void RunRenderPassJobA(ShaderMaterial* view);
void RunRenderPassJobB(TexturedMaterial* view);
void RunRenderPassJobC(CornerColourMaterial* view);
void RunRenderPassJobD(FiveSlotMaterial* view);
void RunRenderPassJobE(SixSlotMaterial* view);
void RunRenderPassBlurJob(BlurView* view);

// What the passes drew on the calling thread.
const RenderPassDraw& RenderPassJobADraws();
const RenderPassDraw& RenderPassJobBDraws();
