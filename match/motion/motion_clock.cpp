/*
 * Advances motion time by the display's frame step times the shared `phaseRate`, and on a 50 Hz
 * display puts the result on a 0.05 grid, so clocks and joint phases meet the same times. It also
 * re-bases a figure on its ground point and fills pose blocks with identity values. No state is
 * kept here: callers own every clock, phase and block.
 */
#include "match/motion/motion_clock.h"

#include <cmath>

#include "engine/math/matrix.h"
#include "engine/math/saturating_truncate.h"
#include "match/fighter/action_request.h"
#include "match/fighter/motion_object.h"
#include "match/fighter/task_sara.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_moho.h"
#include "render/display_timing.h"

float FrameTimeScale() { return gDisplayTiming.frameStep; }

// The added step absorbs float error: 1.1999 gives 23.998 + 0.05, truncated to 24, so 1.2 rather
// than 1.15.
float SnapMotionPhase(float phase) {
  return float(TruncateSaturating(phase * kPhaseSnapScale + kPhaseSnapStep)) * kPhaseSnapStep;
}

float AdvanceMotionPhase(float phase, float timeScale) {
  phase = std::fma(FrameTimeScale() * phaseRate, timeScale, phase);
  if (IsFiftyHertzDisplay()) phase = SnapMotionPhase(phase);
  return phase;
}

void AdvanceMotionClock(float* clock, float rate) {
  if (clock == nullptr) return;
  float c = std::fma(FrameTimeScale() * phaseRate, rate, *clock);
  if (IsFiftyHertzDisplay()) c = float(TruncateSaturating(c * kSnapScale + kClockSnapStep)) * kClockSnapStep;
  *clock = c;
}

void SetMotionTimeFromInt(TaskMCTL* motionControl, int32_t frames) {
  if (motionControl == nullptr || motionControl->framesRef == nullptr) return;
  *motionControl->framesRef = float(frames);
}

void FloatKernelQ(TaskSARA* sara, float height) {
  if (sara == nullptr || sara->owner == nullptr) return;
  MotionObject* owner = sara->owner;
  MoHoJoint* record = sara->pointRecords;
  // A copy, so `ground.y` below is unaffected by the writes to `position`.
  const Vector4 ground = *owner->positionSource;
  owner->position.x = ground.x;
  owner->position.z = ground.z;
  if (record != nullptr) {
    // The record's origin is its rest translation; its far point and anchor
    // (the current translation and its target) keep their place relative
    // to the owner.
    Matrix4& rest = record->restMatrix;
    // Only x and z; y moves below, when a height is given. A repeated call subtracts 0.
    for (int c : {0, 2}) {
      const float origin = rest.at(3, c);
      record->translationCurrent[c] = record->translationCurrent[c] - origin;
      record->translationTarget[c] = record->translationTarget[c] - origin;
      rest.at(3, c) = 0.0f;
    }
  }
  if (height == kNoHeight) return;
  owner->position.y = height;
  if (record == nullptr) return;
  Matrix4& rest = record->restMatrix;
  const float next = (ground.y - height) / owner->scaleA;
  // With ground y 10, height 4, `scaleA` 2 and an old origin y of 1, `next` is 3 and both points
  // shift by 2.
  const float d = next - rest.at(3, 1);
  rest.at(3, 1) = next;
  record->translationCurrent.y = record->translationCurrent.y + d;
  record->translationTarget.y = record->translationTarget.y + d;
}

void InitPoseBlock(JointPoseBlock* block) {
  if (block == nullptr) return;
  const Vector4 unit{0.0f, 0.0f, 0.0f, 1.0f};
  for (PoseJointRecord& j : block->joints) {
    j.rotationA = unit;
    j.rotationB = unit;
    j.pair[0] = 0.0f;
    j.pair[1] = 0.0f;
  }
  block->rotationC = unit;
  block->rotationD = unit;
  MatrixIdentity(&block->matrixA);
  MatrixIdentity(&block->matrixB);
}
