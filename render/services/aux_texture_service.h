// The auxiliary texture service: a boot-created rendering service whose
// switch, constant vector and four textures the scene post-process
// composite binds when the service is on: the fields the composite reads,
// and the global that reaches the service (null while no service exists;
// the composite then draws nothing). The rest of the service comes with the
// boot-created rendering services.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"
#include "sdk/d3d/d3d_types.h"

struct AuxTextureService {
  uint32_t enable = 0;
  Vector4 constant{};
  d3d::Texture* textures[4] = {};  // T1 to T4
};

extern std::atomic<AuxTextureService*> gAuxTextureService;
