// The rendering service's per-fighter parameter blocks as the 'GLMS' task
// writes them: four row parameters and one extra parameter per fighter
// block. The rendering service is the screen effect service (its effect
// records are the blocks); the boot installs these ports over it. Null
// until then: a write answers 0, as for an actor without a block, and the
// service counts as absent.
#pragma once

#include <cstdint>

class Actor;

struct FighterParamPorts {
  // Stores the value into row 0..3 of the actor's block; 1 when the actor
  // has a block (even for a row outside 0..3), else 0 (also while the
  // service does not exist).
  int32_t (*setSlot)(Actor* actor, int32_t row, float value) = nullptr;
  // Stores the value into the block's extra parameter; 1 / 0 likewise.
  int32_t (*setExtra)(Actor* actor, float value) = nullptr;
  // 1 while the service exists.
  uint32_t (*present)() = nullptr;
};
extern FighterParamPorts gFighterParamPorts;

// 1 while the rendering service exists.
uint32_t RenderingServicePresent();
int32_t SetFighterParamSlot(Actor* actor, int32_t row, float value);
int32_t SetFighterParamExtra(Actor* actor, int32_t row, float value);
