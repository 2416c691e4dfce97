/*
 * Turns a view into a draw: each job computes the four corners, then hands view, corners and
 * colour to one pass routine. Jobs A and B skip views of zero alpha and afterwards copy the draw
 * into a per-thread record, which the two readers at the end return. The other jobs share one
 * template and keep no record.
 */
#include "render/render_passes.h"

#include "render/context/render_interface.h"
#include "render/passes/screen_passes.h"
#include "render/views/material.h"
#include "render/views/view_corners.h"
#include "render/views/view_quad.h"

namespace {

thread_local RenderPassDraw tPassA{};
thread_local RenderPassDraw tPassB{};

// Runs after the draw and reads the depth words at that moment, so a state change in between would
// be reported as the draw's own. The count accumulates; the other fields are overwritten.
void Record(RenderPassDraw* pass, const ViewObject& view, const Vector4 corners[4], HandleRef binding) {
  ++pass->draws;
  for (int i = 0; i < 4; ++i) {
    pass->colour[i] = view.colour[i];
    pass->corners[i] = corners[i];
  }
  pass->binding = binding;
  pass->firstUv[0] = view.firstUv[0];
  pass->firstUv[1] = view.firstUv[1];
  pass->secondUv[0] = view.secondUv[0];
  pass->secondUv[1] = view.secondUv[1];
  pass->depthWrite = DepthWrite(gRenderInterface);
  pass->depthEnable = DepthEnable(gRenderInterface);
}

// The enable word of the jobs that test one: the view's alpha.
bool Enabled(const ViewObject& view) { return view.colour[3] != 0; }

// The jobs that draw the view at its corners with its colour and test nothing.
template <class View, class Corners>
void DrawAtViewCorners(View* view, void (*draw)(View*, Corners, const int32_t[4])) {
  if (view == nullptr) return;
  Vector4 corners[4];
  ComputeViewCorners(view, corners);
  // The screen passes name this last parameter viewport, but it receives the view's four colour
  // integers.
  draw(view, corners, view->colour);
}

}  // namespace

void RunRenderPassJobA(ShaderMaterial* view) {
  if (view == nullptr || !Enabled(*view)) return;
  Vector4 corners[4];
  ComputeViewCorners(view, corners);
  EmitViewQuad(view, corners, view->colour);
  Record(&tPassA, *view, corners, view->namedBinding);
}

void RunRenderPassJobB(TexturedMaterial* view) {
  if (view == nullptr || !Enabled(*view)) return;
  Vector4 corners[4];
  ComputeViewCorners(view, corners);
  // A pass that answers 0 leaves the count and the last record as they were; job A has no such
  // test.
  if (RenderBlurFilterPass(view, corners, view->colour)) Record(&tPassB, *view, corners, view->texture);
}

void RunRenderPassJobC(CornerColourMaterial* view) { DrawAtViewCorners(view, EmitViewQuadCornerColours); }

void RunRenderPassJobD(FiveSlotMaterial* view) { DrawAtViewCorners(view, DrawScreenRectPass); }

void RunRenderPassJobE(SixSlotMaterial* view) { DrawAtViewCorners(view, RenderPassCombine); }

void RunRenderPassBlurJob(BlurView* view) { DrawAtViewCorners(view, RenderPassBlur); }

// The reference is to the calling thread's own storage, so its next draw changes the values.
const RenderPassDraw& RenderPassJobADraws() { return tPassA; }
const RenderPassDraw& RenderPassJobBDraws() { return tPassB; }
