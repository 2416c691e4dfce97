// The quads the in-game screens hand to the blur filter pass, for the tests
// of the screens: a link seam. A test program that links the log
// (gorvane_screens_render_pass_log) has every call to RenderBlurFilterPass from other
// files noted on its way to the real pass; the game links nothing of it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math_types.h"

class TexturedMaterial;

struct RenderPassCall {
  const TexturedMaterial* view;
  Vector4 corners[4];
  int32_t colour[4];
  float firstUv[2];
  float secondUv[2];
};

// The calls noted since the last clear (all threads), oldest first; nothing
// is noted before the first clear.
std::vector<RenderPassCall> RenderPassCalls();
void ClearRenderPassCalls();
// The calls that drew the view.
std::vector<RenderPassCall> RenderPassCallsOf(const TexturedMaterial* view);
