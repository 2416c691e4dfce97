/*
 * Keeps a centre point that drifts toward the middle of the actors on x and z. Pushes recorded
 * through the block functions hold back the next run of the handler, which then clears them. The
 * global pointer decides which tracker the block functions and the centre getter reach; while it
 * is null, pushes are dropped and the getter hands out a fallback point.
 */
#include "match/stage/play_area_tracker.h"

#include <cmath>
#include <new>

#include "engine/core/heap_object.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/ring_data.h"

PlayAreaTracker* playAreaTracker = nullptr;

namespace {

Vector4 gOrigin{0.0f, 0.0f, 0.0f, 1.0f};

// Moves one axis of the centre; `withHidden` counts actors whose hidden
// byte is set.
void FollowAxis(float* centre, float Vector4::*axis, bool withHidden, float followLimit,
                uint32_t blockIncrease, uint32_t blockDecrease, bool decreaseOnlyWhenOne) {
  // The extremes start from constants, so with no counted actor the midpoint comes from those
  // alone.
  float lo = kPlayAreaRangeLow;
  float hi = kPlayAreaRangeHigh;
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    const Actor* actor = GetActorTableEntry(k);
    if (actor == nullptr || actor->roleCode == 1) continue;
    if (!withHidden && actor->hiddenByte != 0) continue;
    const float v = actor->position.*axis;
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
  const float mid = kPlayAreaHalf * (lo + hi);
  float d;
  // The distance tested is to the extreme on the side the centre would move away from: with lo 2,
  // hi 6, a midpoint of 4 and the centre at 5, d is 1.
  if (*centre > mid) {
    if (decreaseOnlyWhenOne ? blockDecrease == 1 : blockDecrease != 0) return;
    d = hi - *centre;
  } else if (*centre < mid) {
    if (blockIncrease != 0) return;
    d = *centre - lo;
  } else {
    return;
  }
  if (d < followLimit) *centre = std::fma(mid - *centre, kPlayAreaFollowRate, *centre);
}

}  // namespace

PlayAreaTracker::PlayAreaTracker()
    : FrameHandler(kPlayAreaGroup, 1),
      followLimitX(kPlayAreaFollowLimit),
      followLimitZ(kPlayAreaFollowLimit),
      halfWidthX(kPlayAreaHalfWidth),
      halfWidthZ(kPlayAreaHalfWidth),
      defaultLimits{kPlayAreaFollowLimit, kPlayAreaFollowLimit, kPlayAreaHalfWidth, kPlayAreaHalfWidth} {}

void PlayAreaTracker::Run() { UpdatePlayAreaTracker(this); }

// Building a tracker does not publish it: playAreaTracker stays as it was.
PlayAreaTracker* ConstructPlayAreaTracker(void* memory) {
  return memory != nullptr ? new (memory) PlayAreaTracker() : nullptr;
}

PlayAreaTracker* DeletePlayAreaTracker(PlayAreaTracker* tracker, uint32_t flags) {
  // The global is cleared before the delete, so the block functions and the getter do not follow a
  // freed pointer.
  if (tracker == playAreaTracker) playAreaTracker = nullptr;
  return DeleteHeapObject(tracker, flags);
}

void UpdatePlayAreaTracker(PlayAreaTracker* tracker) {
  // This early return also skips the clearing below, so blocks recorded earlier stay set until a
  // run that gets past it.
  if (tracker == nullptr || PlayModeAux != 0) return;
  FollowActorsX(tracker);
  FollowActorsZ(tracker);
  tracker->blockIncreaseX = tracker->blockDecreaseX = 0;
  tracker->blockIncreaseZ = tracker->blockDecreaseZ = 0;
}

void FollowActorsX(PlayAreaTracker* t) {
  FollowAxis(&t->centre.x, &Vector4::x, false, t->followLimitX, t->blockIncreaseX, t->blockDecreaseX, true);
}

// Unlike the x axis, z also counts hidden actors.
void FollowActorsZ(PlayAreaTracker* t) {
  FollowAxis(&t->centre.z, &Vector4::z, true, t->followLimitZ, t->blockIncreaseZ, t->blockDecreaseZ, false);
}

void BlockFollowX(float push) {
  if (playAreaTracker == nullptr) return;
  if (push < 0.0f) playAreaTracker->blockDecreaseX = 1;
  if (push > 0.0f) playAreaTracker->blockIncreaseX = 1;
}

void BlockFollowZ(float push) {
  if (playAreaTracker == nullptr) return;
  if (push < 0.0f) playAreaTracker->blockDecreaseZ = 1;
  if (push > 0.0f) playAreaTracker->blockIncreaseZ = 1;
}

const Vector4* GetPlayAreaCentre() {
  if (playAreaTracker != nullptr) return &playAreaTracker->centre;
  gOrigin = {0.0f, 0.0f, 0.0f, 1.0f};
  return &gOrigin;
}
