// The play-area tracker (`PlayAreaTracker`): the centre of the play area,
// whose x and z follow the actors toward the midpoint of the outermost ones
// while the far one stays within the follow limit. The actor placement reads
// the centre and the half-widths and blocks one direction for a frame when
// it pushes a fighter back. One singleton, `playAreaTracker`.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/math/math_types.h"

inline constexpr HandlerGroup kPlayAreaGroup = 16;

class PlayAreaTracker : public FrameHandler {
 public:
  // ConstructPlayAreaTracker: group 16; the centre at the origin, the
  // limits and half-widths from the data.
  PlayAreaTracker();

  // UpdatePlayAreaTracker.
  void Run() override;

  Vector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
  float followLimitX;
  float followLimitZ;
  float halfWidthX;
  float halfWidthZ;
  uint32_t blockIncreaseX = 0;
  uint32_t blockDecreaseX = 0;
  uint32_t blockIncreaseZ = 0;
  uint32_t blockDecreaseZ = 0;
  float defaultLimits[4];
};

extern PlayAreaTracker* playAreaTracker;

PlayAreaTracker* ConstructPlayAreaTracker(void* memory);
PlayAreaTracker* DeletePlayAreaTracker(PlayAreaTracker* tracker, uint32_t flags);
void UpdatePlayAreaTracker(PlayAreaTracker* tracker);
void FollowActorsX(PlayAreaTracker* tracker);
void FollowActorsZ(PlayAreaTracker* tracker);
// A push below 0 blocks the decrease, above 0 the increase, for one frame;
// nothing without the tracker.
void BlockFollowX(float push);
void BlockFollowZ(float push);
// The singleton's centre, or the origin point (reset on every such call).
const Vector4* GetPlayAreaCentre();
