// The quads the in-game screens hand to the blur filter pass, for the tests
// of the screens. The log (gorvane_screens_render_pass_log) watches the pass
// through its observer from its first clear on; the game links nothing of
// it.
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
