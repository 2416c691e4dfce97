// The boot-created depth band pass (`DepthBandPass`). Least form: the
// fields a camera rig feeds it each frame.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct DepthBandPass {
  uint32_t enabled = 0;
  Vector4 point{0.0f, 0.0f, 0.0f, 1.0f};
  float fieldOfView = 0.0f;
  float upper = 0.0f;
  float lower = 0.0f;
};

// Null while absent.
inline DepthBandPass* gDepthBandPass = nullptr;
