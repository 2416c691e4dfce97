// The auxiliary texture service: a boot-created rendering service whose
// switch, constant vector and four textures the scene post-process
// composite lays over the frame when the service is on. Its contents are
// the fighters' effect images: while the match's screen effect service
// draws them, its frame run switches the service on with the fighters'
// composite colour and depth textures (T1, T2 the colour of fighter 0 and
// 1, T3, T4 their depth) and the effects' strength (the screen effect
// service's tail value) in the constant's x; otherwise it is off. The
// global reaches the service (null while no service exists; the composite
// then draws nothing).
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

// The boot step: the service, off and empty, published (null when the heap
// has no room); the shutdown step deletes it and clears the global.
AuxTextureService* CreateAuxTextureService();
void DestroyAuxTextureService();
