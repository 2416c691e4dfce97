// The scene's depth-range object: the near and far view depth of the actors
// that the match camera measures each frame for the rendering side. Null
// while the rendering side has none.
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
