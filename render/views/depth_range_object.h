// The scene's depth-range object (the boot-created depth band pass): the
// near and far view depth of what is shown, for the rendering side. The
// match camera measures the actors into it each frame, the presented
// actor's camera rig its one actor (the field of view as the extra float).
// Null while the rendering side has none.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct DepthRangeObject {
  uint32_t enabled = 1;
  Vector4 vector{0.0f, 0.0f, 0.0f, 1.0f};
  float farDepth = 0.0f;
  float nearDepth = 0.0f;
  float extra = 0.0f;
};

extern DepthRangeObject* gDepthRangeObject;
